// `sort DB MODE OUT` sorts a catalogue file with the catalogue sort and writes it to OUT.
#include "tools/probe/probe.h"

#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "platform/format.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// MODE goes through atoi, so non-numeric text sorts with mode 0. Only the sort is timed, not the
// load or the write; a failed write is told by WriteCatalogueOrTell and gives exit code 1.
int sortVerb(const ProbeArgs& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "sort: usage: sort DB MODE OUT\n");
        return 2;
    }
    TSongTable table;
    if (LoadDatabase(args[0], table) != TLoadResult::Loaded) {
        std::fprintf(stderr, "sort: cannot load %s\n", args[0].c_str());
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    SortDatabase(table, std::atoi(args[1].c_str()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WriteCatalogueOrTell("sort", args[2], table)) return 1;
    PrintValue("songs", std::to_string(table.Anzahl));
    PrintValue("seconds", Format("%.3f", {seconds}));
    return 0;
}

ProbeVerb reg("sort", "DB MODE OUT", sortVerb);

} // namespace
