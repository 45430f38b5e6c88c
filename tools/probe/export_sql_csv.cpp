// Export kinds sql, sql-selection, csv, text and filenames.
#include "tools/probe/probe_export.h"

#include "catalogue/search/search.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "core/core_context.h"
#include "export/csv_text_exports.h"
#include "export/report_file.h"
#include "export/song_folders.h"
#include "export/sql/sql_exports.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// --folder may repeat, so its values are collected in a list. Any other key keeps its last value,
// and get falls back to def when a key is absent.
struct Options {
    std::map<std::string, std::string> values;
    std::vector<std::string> folders;
    std::string get(const char* key, const std::string& def = "") const
    {
        auto it = values.find(key);
        return it == values.end() ? def : it->second;
    }
};

// Arguments are read as key and value pairs. With an odd count the last key is left out and the
// call returns false: {"--title", "x", "--max"} stores --title and then fails.
bool parse(const ProbeArgs& args, Options& o)
{
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--folder") o.folders.push_back(args[i + 1]);
        else o.values[args[i]] = args[i + 1];
    }
    return args.size() % 2 == 0;
}

// "all" (the default) or numbers separated by commas.
std::vector<bool> fieldMarks(const std::string& text)
{
    // "all" starts every mark as set, and numbers only add to it. So "1,3" marks fields 1 and 3,
    // while "all,2" marks every field. Numbers outside 0 to kExportFieldCount-1 are ignored.
    std::vector<bool> marks(kExportFieldCount, text == "all");
    std::stringstream in(text);
    for (std::string n; std::getline(in, n, ',');)
        if (!n.empty() && n != "all") {
            int k = std::atoi(n.c_str());
            if (k >= 0 && k < kExportFieldCount) marks[k] = true;
        }
    return marks;
}

int userField(const Options& o)
{
    int n = std::atoi(o.get("--userfield", "0").c_str());
    // Any number outside 0 to kUserFieldCount-1 falls back to 0.
    return n >= 0 && n < kUserFieldCount ? n : 0;
}

// The result grid of a title search, as the window would show it.
void searchGrid(TSongTable& table, TResultGrid& grid, const Options& o)
{
    // The captions are written before the search, with the caption of the chosen user field. Only
    // a title is searched, matched at any position, and --max caps the hits, 1000000 when absent.
    const int number = userField(o);
    TSearchOptions options;
    options.SearchatanyPosition = true;
    options.UserFieldNumber = static_cast<uint8_t>(number);
    TSearchState state;
    WriteGridCaptions(grid, UserFieldCaption(number));
    TSearchContext ctx{table, grid, state, options, 0, '.', {}};
    Search(ctx, o.get("--title"), "", "", "", std::atoi(o.get("--max", "1000000").c_str()));
}

// A probe exits with 2 when its options are not in pairs and with 1 when the catalogue cannot be
// loaded or the export throws. Otherwise it exits with what the body returns.
template <typename Body>
int withCatalogue(const char* kind, const std::string& db, const ProbeArgs& args, Body body)
{
    Options o;
    TSongTable table;
    if (!parse(args, o)) {
        std::fprintf(stderr, "export %s: options come in pairs\n", kind);
        return 2;
    }
    if (LoadDatabase(db, table) != TLoadResult::Loaded) {
        std::fprintf(stderr, "export %s: cannot load %s\n", kind, db.c_str());
        return 1;
    }
    try {
        return body(table, o);
    } catch (const std::exception& e) {
        PrintValue("error", e.what());
        return 1;
    }
}

// The error is printed here, and each SQL kind returns 1 when this fails, before anything is
// written.
bool distinct(const TSqlFiles& files)
{
    if (SqlFilesDistinct(files)) return true;
    PrintValue("error", "Script, database and error file must be three different files.");
    return false;
}

// Without --folder, SongsInFolders gets a single empty name.
std::vector<std::string> folders(const Options& o) { return o.folders.empty() ? std::vector<std::string>{""} : o.folders; }

ProbeExportKind sqlKind("sql", [](const std::string& db, const std::string& out, const ProbeArgs& args) {
    return withCatalogue("sql", db, args, [&](TSongTable& table, const Options& o) {
        const TSqlFiles files = SqlFilesFor(out);
        if (!distinct(files)) return 1;
        const TSqlExportResult r = WriteCatalogueSql(table, fieldMarks(o.get("--fields", "all")), files);
        // The missing and error counts are only printed: the kind exits with 0 whatever they are.
        PrintValue("missing", std::to_string(r.Missing));
        PrintValue("errors", std::to_string(r.Errors));
        return 0;
    });
});

ProbeExportKind sqlSelectionKind("sql-selection", [](const std::string& db, const std::string& out, const ProbeArgs& args) {
    return withCatalogue("sql-selection", db, args, [&](TSongTable& table, const Options& o) {
        const TSqlFiles files = SqlFilesFor(out);
        if (!distinct(files)) return 1;
        TResultGrid grid;
        searchGrid(table, grid, o);
        const int number = userField(o);
        // A user field caption is passed only for numbers above 0.
        const int errors = WriteSelectionSql(grid, number > 0 ? UserFieldCaption(number) : "", files);
        // The grid holds its captions as well as the found songs, so one is taken off its row
        // count.
        PrintValue("rows", std::to_string(grid.RowCount() - 1));
        PrintValue("missing", "0");
        PrintValue("errors", std::to_string(errors));
        return 0;
    });
});

ProbeExportKind csvKind("csv", [](const std::string& db, const std::string& out, const ProbeArgs& args) {
    return withCatalogue("csv", db, args, [&](TSongTable& table, const Options& o) {
        TCsvExportSettings settings;
        settings.CsvSeparator = o.get("--sep", settings.CsvSeparator);
        settings.CsvStringDelimiter = o.get("--marker", settings.CsvStringDelimiter);
        TReportFile file;
        file.Open(out);
        // Songs are taken in SongMajor order, whereas the text kind uses FolderMajor. --sep and
        // --marker override the settings' defaults only when they are given.
        const int count = WriteSongsCsv(file, table, SongsInFolders(table, folders(o), TFolderOrder::SongMajor),
                                        fieldMarks(o.get("--fields", "all")), settings);
        file.Commit();
        PrintValue("songs", std::to_string(count));
        return 0;
    });
});

ProbeExportKind textKind("text", [](const std::string& db, const std::string& out, const ProbeArgs& args) {
    return withCatalogue("text", db, args, [&](TSongTable& table, const Options& o) {
        const std::vector<int32_t> songs = SongsInFolders(table, folders(o), TFolderOrder::FolderMajor);
        const int number = userField(o);
        TReportFile file;
        file.Open(out);
        // The column widths are measured over the same songs and the same user field that are then
        // written.
        WriteTextTable(file, table, songs, TextTableWidths(table, songs, number), number);
        file.Commit();
        PrintValue("songs", std::to_string(songs.size()));
        return 0;
    });
});

ProbeExportKind filenamesKind("filenames", [](const std::string& db, const std::string& out, const ProbeArgs& args) {
    return withCatalogue("filenames", db, args, [&](TSongTable& table, const Options& o) {
        TResultGrid grid;
        searchGrid(table, grid, o);
        TReportFile file;
        file.Open(out);
        WriteFileList(file, grid);
        file.Commit();
        PrintValue("rows", std::to_string(grid.RowCount() - 1));
        return 0;
    });
});

} // namespace
