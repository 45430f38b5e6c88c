#pragma once
// Kinds of the console's `export` verb: each takes the catalogue file, the output
// file and its own options.
#include "tools/probe/probe.h"

#include <functional>
#include <string>

struct ProbeExportKind {
    using Run = std::function<int(const std::string& db, const std::string& out, const ProbeArgs& options)>;
    ProbeExportKind(const char* name, Run run);
};
