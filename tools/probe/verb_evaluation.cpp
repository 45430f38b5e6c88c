// `missingtags`, `stats` and `folders`: the evaluation files of a catalogue file, as
// the Evaluation menu writes them (the catalogue is sorted in memory only).
#include "tools/probe/probe.h"

#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/search/search_run.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/texts/texts.h"
#include "export/csv.h"
#include "export/html/evaluation_pages.h"
#include "platform/format.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

// Every result other than Loaded, including a missing file, gives the same message. The callers
// then exit 1.
bool load(const char* verb, const std::string& db, TSongTable& table)
{
    if (LoadDatabase(db, table) == TLoadResult::Loaded) return true;
    std::fprintf(stderr, "%s: cannot load %s\n", verb, db.c_str());
    return false;
}

// Prints the seconds elapsed since t0, to three decimals.
void printSeconds(Clock::time_point t0)
{
    PrintValue("seconds", Format("%.3f", {std::chrono::duration<double>(Clock::now() - t0).count()}));
}

int missingTags(const ProbeArgs& args)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "missingtags: usage: missingtags DB OUT.csv [--title] [--artist] [--album] [--folders] "
                             "[--sep C] [--marker C]\n");
        return 2;
    }
    TMissingTagSwitches switches;
    bool folders = false;
    std::string sep(kDefaultCsvSeparator), marker(kDefaultCsvStringDelimiter);
    // Options start after DB and OUT. A --sep or --marker with no following value is reported as
    // an unknown option.
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--title") switches.Title = true;
        else if (args[i] == "--artist") switches.Artist = true;
        else if (args[i] == "--album") switches.Album = true;
        else if (args[i] == "--folders") folders = true;
        else if (args[i] == "--sep" && i + 1 < args.size()) sep = args[++i];
        else if (args[i] == "--marker" && i + 1 < args.size()) marker = args[++i];
        else {
            std::fprintf(stderr, "missingtags: unknown option %s\n", args[i].c_str());
            return 2;
        }
    }
    TSongTable table;
    if (!load("missingtags", args[0], table)) return 1;
    TResultGrid grid;
    WriteGridCaptions(grid, "None");
    // Timing starts after loading, so the seconds cover only collecting and writing.
    const auto t0 = Clock::now();
    // WriteMissingTagsCsv calls the lambda with its sink, and the returned count is printed.
    const int32_t count =
        WriteMissingTagsCsv(args[1], MissingTagsHeader(grid), folders, sep, marker, [&](const TMissingTagSink& sink) {
            return EmitMissingTagsOfCatalogue(table, switches, folders, sink);
        });
    PrintValue("count", std::to_string(count));
    printSeconds(t0);
    return 0;
}

int stats(const ProbeArgs& args)
{
    // std::atoi returns 0 for missing or non-numeric text, so the range check below rejects those
    // as a usage error.
    const int kind = args.size() >= 3 ? std::atoi(args[2].c_str()) : 0;
    if (kind < kStatisticArtist || kind > kStatisticDuration) {
        std::fprintf(stderr, "stats: usage: stats DB OUT.html KIND(1-5) [--by-count] [--min N] [--soundex]\n");
        return 2;
    }
    // By default groups are ordered with 0 and have a minimum of 10. --by-count switches the order
    // to 1, and --min replaces the minimum.
    TStatisticsChoice choice{0, 10};
    bool soundex = false;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--by-count") choice.Order = 1;
        else if (args[i] == "--min" && i + 1 < args.size()) choice.Minimum = std::atoi(args[++i].c_str());
        else if (args[i] == "--soundex") soundex = true;
        else {
            std::fprintf(stderr, "stats: unknown option %s\n", args[i].c_str());
            return 2;
        }
    }
    TSongTable table;
    if (!load("stats", args[0], table)) return 1;
    const auto t0 = Clock::now();
    // The sort happens only in memory; the catalogue file is never written.
    SortDatabase(table, StatisticSortMode(kind));
    std::vector<Eintragrecord> groups = CollectStatisticGroups(table, kind, choice.Minimum, soundex);
    SortStatisticGroups(groups, choice.Order);
    WriteStatisticsHtml(args[1], kind, groups, Texts().Evaluation, Texts().ApplicationTitle);
    PrintValue("groups", std::to_string(groups.size()));
    printSeconds(t0);
    return 0;
}

int folders(const ProbeArgs& args)
{
    // ORDER counts only when exactly three arguments are given. Any extra argument makes the order
    // 0, which fails the range check.
    const int order = args.size() == 3 ? std::atoi(args[2].c_str()) : 0;
    if (order < kFolderOrderAlphabetical || order > kFolderOrderDepth) {
        std::fprintf(stderr, "folders: usage: folders DB OUT.html ORDER(1-4)\n");
        return 2;
    }
    TSongTable table;
    if (!load("folders", args[0], table)) return 1;
    const auto t0 = Clock::now();
    SortDatabase(table, 6);
    TFolderSummary summary = CollectFolderSummary(table);
    // If any song has no folder, nothing is written and the verb exits 1 with that text.
    if (summary.HasSongWithoutFolder()) {
        std::fprintf(stderr, "folders: %s\n", Texts().Evaluation.NoSubfolders.c_str());
        return 1;
    }
    SortFolderSummary(summary.Entries, order);
    WriteFolderSummaryHtml(args[1], summary, Texts().Evaluation, Texts().ApplicationTitle);
    PrintValue("folders", std::to_string(summary.Entries.size()));
    PrintValue("min_depth", std::to_string(summary.MinDepth));
    PrintValue("max_depth", std::to_string(summary.MaxDepth));
    printSeconds(t0);
    return 0;
}

ProbeVerb regMissing("missingtags", "DB OUT.csv [--title] [--artist] [--album] [--folders] [--sep C] [--marker C]",
                     missingTags);
ProbeVerb regStats("stats", "DB OUT.html KIND [--by-count] [--min N] [--soundex]", stats);
ProbeVerb regFolders("folders", "DB OUT.html ORDER", folders);

} // namespace
