#pragma once
// A page as headless Chromium builds it (its --dump-dom output), with a profile of its own.
#include "support/command_output.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <string>

inline bool HaveChromium() { return std::system("command -v chromium >/dev/null 2>&1") == 0; }

inline std::string RenderedDom(const std::string& page)
{
    TempFolder profile;
    const std::string cmd = "timeout 120 chromium --headless --no-sandbox --disable-gpu --user-data-dir='" +
                            profile.path() + "' --dump-dom 'file://" + page + "' 2>/dev/null";
    return CommandOutput(cmd);
}
