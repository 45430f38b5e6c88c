#pragma once
// What the fuzz programs share: a scratch folder in memory, whole-file helpers and a
// check that ends the run (libFuzzer then keeps the input).
#include <cstdio>
#include <cstdlib>
#include <string>

// A private folder under /dev/shm (or TMPDIR), made once per process, ending in '/'.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("TUNARIS_FUZZ_DIR");
        std::string tmpl = std::string(base && *base ? base : "/dev/shm") + "/tunaris-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        return tmpl + "/";
    }();
    return folder;
}

inline void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}
