#pragma once
// What the fuzz programs share: the run's folders, a scratch folder in memory that goes
// when the process ends, whole-file helpers and a check that ends the run (libFuzzer
// then keeps the input).
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

// Called from each program's LLVMFuzzerInitialize, before libFuzzer reads its flags.
// The first folder argument is where a run keeps what it finds (fuzz/run-<name>/ in
// the README's command): it is made when missing, and crash files go there too
// instead of the current folder. A flag -artifact_prefix of the caller's own wins; a
// file as first argument (an input run again) changes nothing.
inline int StartFuzzRun(int* argc, char*** argv)
{
    static std::vector<char*> args;
    static std::string prefix;
    std::string folder;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = (*argv)[i];
        if (arg.starts_with("-artifact_prefix=")) return 0;
        if (folder.empty() && !arg.starts_with("-")) folder = arg;
    }
    if (folder.empty()) return 0;
    std::error_code ec;
    if (folder.ends_with('/')) std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    if (!folder.ends_with('/')) folder += '/';
    prefix = "-artifact_prefix=" + folder;
    args.assign(*argv, *argv + *argc);
    args.push_back(prefix.data());
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
    return 0;
}

// Removes folder once this process has ended, however it ends: libFuzzer leaves through
// _Exit after a crash, a timeout or Ctrl-C, where no exit handler runs. A shell in a
// session of its own (so Ctrl-C does not reach it) waits until the pipe's last writer,
// this process, is gone.
inline void RemoveWhenProcessEnds(const std::string& folder)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        ::setsid();
        ::dup2(fds[0], 0);
        ::execl("/bin/sh", "sh", "-c", "read -r line; rm -rf -- \"$1\"", "sh", folder.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[0]); // the write end stays open, closed on exec, until the process ends
}

// A private folder under /dev/shm (or TUNARIS_FUZZ_DIR), made once per process, ending
// in '/', removed when the process ends.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        const char* base = std::getenv("TUNARIS_FUZZ_DIR");
        std::string tmpl = std::string(base && *base ? base : "/dev/shm") + "/tunaris-fuzz-XXXXXX";
        if (!::mkdtemp(tmpl.data())) std::abort();
        RemoveWhenProcessEnds(tmpl);
        return tmpl + "/";
    }();
    return folder;
}

// The pieces of s between the bytes `at` (one more piece than there are such bytes).
inline std::vector<std::string> SplitAt(std::string_view s, char at)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t end = s.find(at, pos);
        if (end == std::string_view::npos) end = s.size();
        out.emplace_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

inline void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}
