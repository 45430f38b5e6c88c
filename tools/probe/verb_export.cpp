// `export KIND DB OUT ...` runs one export over a catalogue file without windows and
// prints what it counted. The kinds register themselves in their own files.
#include "tools/probe/probe_export.h"

#include <cstdio>
#include <map>

namespace {

std::map<std::string, ProbeExportKind::Run>& kinds()
{
    static std::map<std::string, ProbeExportKind::Run> table;
    return table;
}

int exportVerb(const ProbeArgs& args)
{
    if (args.size() < 3 || !kinds().count(args[0])) {
        std::fprintf(stderr, "export: usage: export KIND DB OUT [options]; kinds:");
        for (const auto& [name, run] : kinds()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    return kinds()[args[0]](args[1], args[2], ProbeArgs(args.begin() + 3, args.end()));
}

ProbeVerb reg("export", "KIND DB OUT [--title T] [--userfield N] [--fields K,K..] [--folder F] [--sep S] [--marker M]",
              exportVerb);

} // namespace

ProbeExportKind::ProbeExportKind(const char* name, Run run) { kinds()[name] = std::move(run); }
