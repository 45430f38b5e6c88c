// `rename DB FOLDER PATTERN` renames the songs of DB in FOLDER after their tags, prints
// each move and writes DB back; `doubles [--pairs] FOLDER...` runs the folder duplicate
// search; `dupfile DB OUT.csv|OUT.html` writes the duplicate-titles file of the whole
// catalogue.
#include "tools/probe/probe.h"

#include "catalogue/lists/duplicates.h"
#include "catalogue/lists/rename_files.h"
#include "catalogue/search/search_run.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "export/csv.h"
#include "export/duplicate_titles.h"
#include "export/html/duplicate_titles_page.h"
#include "platform/format.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Seconds on the monotonic clock, so a change of the system clock does not skew the timings.
double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Any load result but Loaded is reported with the verb's name and gives false.
bool load(const std::string& verb, const std::string& db, TSongTable& table)
{
    if (LoadDatabase(db, table) == TLoadResult::Loaded) return true;
    std::fprintf(stderr, "%s: cannot load %s\n", verb.c_str(), db.c_str());
    return false;
}

// Order: load, check that the catalogue can be written, rename the files, print the run, then
// commit. Exactly three arguments are needed.
int renameVerb(const ProbeArgs& args)
{
    if (args.size() != 3) {
        std::fprintf(stderr, "rename: usage: rename DB FOLDER PATTERN\n");
        return 2;
    }
    TSongTable table;
    if (!load("rename", args[0], table)) return 1;
    // The given path is set as the table's file, so Prepare and Commit act on the file just
    // loaded.
    table.Datenbank = args[0];
    const auto start = std::chrono::steady_clock::now();
    // A catalogue that cannot take the new names is found out before any file moves.
    TCatalogueWrite save;
    // Prepare gets the current song count; its failure is told through TellCatalogueFailure and
    // ends the verb before RenameFolderSongs touches any file.
    if (!TellCatalogueFailure("rename", table.Datenbank, save.Prepare(table.Datenbank, table.Anzahl))) return 1;
    TRenameRun run;
    RenameFolderSongs(table, args[1], args[2], run);
    // What moved is told before the save, which may still fail.
    PrintValue("renamed", std::to_string(run.Renamed));
    PrintValue("unchanged", std::to_string(run.Unchanged));
    PrintValue("without_tags", std::to_string(run.WithoutTags));
    PrintValue("errors", std::to_string(run.Errors));
    for (const std::string& f : run.Failures) PrintValue("failed", f);
    for (const auto& [from, to] : run.Moves) {
        PrintValue("moved", from);
        PrintValue("to", to);
    }
    // The flush puts the printed moves out even when the commit then fails and the verb returns 1.
    std::fflush(stdout);
    // With no moves the commit is skipped and DB is left as it was.
    if (!run.Moves.empty() && !TellCatalogueFailure("rename", table.Datenbank, save.Commit(table))) return 1;
    PrintValue("seconds", Format("%.3f", {secondsSince(start)}));
    return 0;
}

// Only a leading "--pairs" switches the match from title alone to title and artist; it is removed
// before the folder list is checked, and "--pairs" in a later place is taken as a folder.
int doublesVerb(const ProbeArgs& args)
{
    ProbeArgs folders = args;
    int mode = kDuplicateOnlyTitle;
    if (!folders.empty() && folders.front() == "--pairs") {
        mode = kDuplicateTitleAndArtist;
        folders.erase(folders.begin());
    }
    if (folders.empty()) {
        std::fprintf(stderr, "doubles: usage: doubles [--pairs] FOLDER...\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto readers = std::make_unique<TReaders>();
    TResultGrid grid;
    WriteGridCaptions(grid, "");
    const int zeile = WriteDuplicateRows(grid, FindDuplicateFiles(DuplicateCandidates(folders), mode, *readers));
    // The time is taken before printing, so it covers only the search and the filling of the grid.
    const double seconds = secondsSince(start);
    // Each grid row becomes one tab-separated line, each cell passed through EscapeValue.
    for (int row = 0; row < grid.RowCount(); ++row) {
        std::string line;
        for (int col = 0; col < grid.AllColCount(); ++col) line += (col ? "\t" : "") + EscapeValue(grid.Cells(col, row));
        std::printf("%s\n", line.c_str());
    }
    PrintValue("found", std::to_string(zeile - 1));
    PrintValue("seconds", Format("%.3f", {seconds}));
    return 0;
}

// Exactly two arguments. The table is sorted with mode 0 before the groups are collected.
int dupfileVerb(const ProbeArgs& args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "dupfile: usage: dupfile DB OUT.csv|OUT.html\n");
        return 2;
    }
    TSongTable table;
    if (!load("dupfile", args[0], table)) return 1;
    const auto start = std::chrono::steady_clock::now();
    SortDatabase(table, 0);
    const std::vector<TDuplicateTitleGroup> groups = CollectDuplicateTitleGroups(table);
    const std::string& out = args[1];
    // Only a name ending exactly in ".html" gets HTML: for "dup.html" (size 8) characters 3 to 7
    // are compared. "dup.HTML" or "dup.htm" gets CSV with the default separator and string
    // delimiter.
    const bool html = out.size() >= 5 && out.compare(out.size() - 5, 5, ".html") == 0;
    const size_t count = html ? WriteDuplicateTitlesHtml(out, groups)
                              : WriteDuplicateTitlesCsv(out, groups, kDefaultCsvSeparator, kDefaultCsvStringDelimiter);
    PrintValue("count", std::to_string(count));
    PrintValue("seconds", Format("%.3f", {secondsSince(start)}));
    return 0;
}

ProbeVerb renameReg("rename", "DB FOLDER PATTERN", renameVerb);
ProbeVerb doublesReg("doubles", "[--pairs] FOLDER...", doublesVerb);
ProbeVerb dupfileReg("dupfile", "DB OUT.csv|OUT.html", dupfileVerb);

} // namespace
