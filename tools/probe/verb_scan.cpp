// `scan DIR DB` builds a catalogue as New Database does, without windows: the "*.mp3"
// files, then the "*.wma" files, each added, then DB written.
#include "tools/probe/probe.h"

#include "catalogue/scan/scan_pipeline.h"
#include "catalogue/store/catalogue_file.h"
#include "platform/format.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {
int scan(const ProbeArgs& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "scan: usage: scan DIR DB\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    auto readers = std::make_unique<TReaders>();
    TSongTable table;
    TAddFileContext ctx{table, *readers}; // no windows: no progress, no Cancel
    ScanSongFiles(ctx, args[0]);
    if (!WriteCatalogueOrTell("scan", args[1], table)) return 1;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PrintValue("songs", std::to_string(table.Anzahl));
    PrintValue("seconds", Format("%.3f", {seconds}));
    PrintValue("files_per_second", Format("%.0f", {seconds > 0 ? table.Anzahl / seconds : 0.0}));
    return 0;
}

ProbeVerb reg("scan", "DIR DB", scan);
} // namespace
