#pragma once
// A page as headless Chromium builds it (its --dump-dom output), with a profile of its own.
#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

inline bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

inline std::string RenderedDom(const std::string& page)
{
    TempFolder profile;
    const std::string cmd = "timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                            profile.path() + "' --dump-dom 'file://" + page + "' 2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}
