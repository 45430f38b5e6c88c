#pragma once
// A page as headless Chromium builds it (its --dump-dom output), with a profile of its own.
#include "support/command_output.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <string>
#include <vector>

inline bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

inline std::string RenderedDom(const std::string& page)
{
    TempFolder profile;
    const std::string cmd = "timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                            profile.path() + "' --dump-dom 'file://" + page + "' 2>/dev/null";
    return CommandOutput(cmd);
}

// The pages as one headless Chromium builds them, in their order: a browser's start costs a
// loaded machine many seconds, a page little.
inline std::vector<std::string> RenderedDoms(const std::vector<std::string>& pages)
{
    std::string cmd = "timeout 600 /usr/bin/python3 '" TUNARIS_TEST_DATA "/../support/landed_section.py' --dom";
    for (const std::string& p : pages) cmd += " 'file://" + p + "'";
    const std::string out = CommandOutput(cmd);
    std::vector<std::string> doms;
    for (size_t start = 0, end; (end = out.find('\0', start)) != std::string::npos; start = end + 1)
        doms.push_back(out.substr(start, end - start));
    doms.resize(pages.size());
    return doms;
}
