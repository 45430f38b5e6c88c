#pragma once
// Where pages land when headless Chromium opens them as a browser does (redirects followed):
// per page the final address and the id of the section at the top of the view ("-" none).
#include "support/command_output.h"
#include "support/rendered_dom.h"

#include <sstream>
#include <string>
#include <vector>

struct TLanding {
    std::string url;
    std::string section;
};

inline std::vector<TLanding> LandedSections(const std::vector<std::string>& urls)
{
    std::string cmd = "timeout 600 /usr/bin/python3 '" TUNARIS_TEST_DATA "/../support/landed_section.py'";
    for (const std::string& u : urls) cmd += " '" + u + "'";
    std::vector<TLanding> landed;
    std::istringstream lines(CommandOutput(cmd));
    TLanding l;
    while (lines >> l.url >> l.section) landed.push_back(l);
    return landed;
}
