// libFuzzer target: the SQL exports fed hostile record text. The input is the catalogue
// export's fields (two bytes, a bit a field), the user field of the selection export,
// then the songs' fields split at zero bytes (0x01 stands for a zero byte inside a
// field). Each script, replayed line by line into a database in memory, and the
// export's own database hold one row per song, every value the bytes the export writes
// for it; no statement of the script is refused and no line holds two.
#include "catalogue/store/song_fields.h"
#include "export/sql/sql_exports.h"
#include "fuzz/fuzz_songs.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "tags/text_helpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// Closes the connection when it goes.
struct TConnection {
    sqlite3* db = nullptr;
    explicit TConnection(const std::string& path)
    {
        Check(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "the database opens");
    }
    ~TConnection() { sqlite3_close(db); }
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;
};

// Runs one line of the script: a single statement that SQLite takes.
void replayLine(sqlite3* db, const std::string& line)
{
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, line.c_str(), static_cast<int>(line.size()), &st, &tail) != SQLITE_OK || !st) {
        std::fprintf(stderr, "%s\n%.300s\n", sqlite3_errmsg(db), line.c_str());
        Check(false, "SQLite takes every line of the script");
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    Check(rc == SQLITE_DONE, "every statement of the script runs");
    Check(std::all_of(tail, line.c_str() + line.size(), [](char c) { return c == ' '; }), "a line holds one statement");
}

// The script's lines, each ended by CR LF and free of control bytes, run in order.
void replay(sqlite3* db, const std::string& script)
{
    for (size_t pos = 0; pos < script.size();) {
        const size_t end = script.find("\r\n", pos);
        Check(end != std::string::npos, "every line ends with CR LF");
        const std::string line = script.substr(pos, end - pos);
        Check(std::none_of(line.begin(), line.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }),
              "no control byte in a line");
        replayLine(db, line);
        pos = end + 2;
    }
}

// The table's rows in id order, the id as its digits and every other value's bytes.
TRows tableRows(sqlite3* db, const char* table)
{
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("select * from ") + table + " order by id";
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK, "the table is there");
    TRows rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            Check(sqlite3_column_type(st, c) == (c == 0 ? SQLITE_INTEGER : SQLITE_TEXT), "ids are numbers, values text");
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            row.emplace_back(text, static_cast<size_t>(sqlite3_column_bytes(st, c)));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    Check(rc == SQLITE_DONE, "the table reads to its end");
    return rows;
}

// The replayed script and the export's own database both hold the rows expected.
void checkTables(const TSqlFiles& files, const char* table, const TRows& expected)
{
    std::string script;
    Check(ReadWholeFile(files.Script, script), "read the script back");
    TConnection memory(":memory:");
    replay(memory.db, script);
    Check(tableRows(memory.db, table) == expected, "the replayed script holds every value as written");
    TConnection own(files.Database);
    Check(tableRows(own.db, table) == expected, "the export's database holds every value as written");
}

void checkCatalogue(const TSongTable& table, const std::vector<bool>& fields, const TSqlFiles& files)
{
    TRows expected;
    int missing = 0;
    for (int i = 0; i < table.Anzahl; ++i) {
        const Datenrecord& r = table.Songs[static_cast<size_t>(i)];
        if (TrimControl(r.Titel.Bytes()).empty()) {
            ++missing;
            continue;
        }
        std::vector<std::string> row{std::to_string(i)};
        for (int k = 0; k < kExportFieldCount; ++k)
            if (fields[static_cast<size_t>(k)]) row.push_back(FieldValue(k, r));
        row.emplace_back(r.Dateiname.Bytes());
        expected.push_back(std::move(row));
    }
    const TSqlExportResult result = WriteCatalogueSql(table, fields, files);
    Check(result.Missing == missing, "every song without a title is counted");
    Check(result.Errors == 0, "the database takes every statement");
    checkTables(files, "TunarisComplete", expected);
}

void checkSelection(const TSongTable& table, int userField, const TSqlFiles& files)
{
    TResultGrid grid = FuzzResultGrid(table, userField);
    const int errors = WriteSelectionSql(grid, userField > 0 ? UserFieldCaption(userField) : std::string(), files);
    Check(errors == 0, "the database takes every statement of the selection");
    // The grid after the export, which set blank years and durations to "0".
    TRows expected;
    for (int r = 1; r < grid.RowCount(); ++r) {
        std::vector<std::string> row{std::to_string(r)};
        for (int col : {0, 1, 2, 4, 3, 6}) row.emplace_back(grid.CellView(col, r));
        if (userField > 0) row.emplace_back(grid.CellView(5, r));
        expected.push_back(std::move(row));
    }
    checkTables(files, "TunarisSelection", expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3 || size > 1 << 15) return 0;
    std::vector<bool> fields(kExportFieldCount);
    for (int k = 0; k < kExportFieldCount; ++k) fields[static_cast<size_t>(k)] = ((data[0] | data[1] << 8) >> k) & 1;
    const int userField = data[2] % kUserFieldCount;
    const TSongTable table = FuzzSongTable(SplitFields(std::string_view(reinterpret_cast<const char*>(data + 3), size - 3)));

    const TSqlFiles files = SqlFilesFor(ScratchFolder() + "songs.sql");
    checkCatalogue(table, fields, files);
    checkSelection(table, userField, files);
    return 0;
}
