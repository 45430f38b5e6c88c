#include "export/sql/sql_exports.h"

#include "catalogue/store/song_fields.h"
#include "catalogue/store/write_failure.h"
#include "export/report_file.h"
#include "export/sql/sql_text.h"
#include "export/sql/sqlite_db.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "tags/text_helpers.h"

#include <sys/stat.h>

#include <algorithm>
#include <optional>

namespace {

const char* const kCatalogueTable = "TunarisComplete";
const char* const kSelectionTable = "TunarisSelection";

// Column names of the catalogue table by export field; fields 9 and 10 have fixed widths.
const char* const kCatalogueColumns[kExportFieldCount] = {
    "Title", "Album", "Artist", "Genre", "Composer", "Publisher", "Copyright",
    "Comment", "Tracknumber", "Duration", "Year", "OriginalArtist", "OriginalReleaseYear",
    "OriginalAlbumTitel", "OriginalLyricist"};

size_t storedLength(const Datenrecord& r, int field)
{
    switch (field) {
    case 0: return r.Titel.Bytes().size();
    case 1: return r.Album.Bytes().size();
    case 2: return r.Artist.Bytes().size();
    case 3: return r.Genre.Bytes().size();
    case 4: return r.Composer.Bytes().size();
    case 5: return r.Publisher.Bytes().size();
    case 6: return r.Copyright.Bytes().size();
    case 7: return r.Comment.Bytes().size();
    case 8: return r.Track.Bytes().size();
    case 9: return 8;
    case 10: return 4;
    case 11: return r.OrigArtist.Bytes().size();
    case 12: return r.OrigReleaseYear.Bytes().size();
    case 13: return r.OrigAlbumTitel.Bytes().size();
    case 14: return r.OrigLyricst.Bytes().size();
    default: return 0;
    }
}

bool checked(const std::vector<bool>& fields, int k) { return static_cast<size_t>(k) < fields.size() && fields[k]; }

std::string insertPlaceholders(const char* tableName, int values)
{
    std::string sql = std::string("insert into ") + tableName + " values (?";
    for (int v = 1; v < values; ++v) sql += ",?";
    return sql + ")";
}

bool sameFile(const std::string& a, const std::string& b)
{
    if (a == b) return true;
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A statement SQLite refused for the file itself (another program's lock, a full disk,
// an I/O error) ends the export as every failed write does; the database rolls back.
void throwFileFailure(const TSqliteDb& db, const std::string& file)
{
    if (const std::error_code ec = db.FileFailure()) throw EWriteFailure(file, ec);
}

// Runs the inserts of one export through one prepared statement. When it cannot be
// prepared (the table definition failed, the name is a view), every insert fails.
class TBoundInserts {
public:
    TBoundInserts(TSqliteDb& db, const char* tableName, int values, const std::string& file) : db_(db), file_(file)
    {
        try {
            stmt_.emplace(db.Prepare(insertPlaceholders(tableName, values)));
        } catch (const ESqliteError&) {
            throwFileFailure(db, file);
        }
    }
    // False when SQLite refused the row.
    template <typename Bind>
    bool Run(Bind bind)
    {
        if (!stmt_) return false;
        try {
            bind(*stmt_);
            stmt_->Step();
            return true;
        } catch (const ESqliteError&) {
            throwFileFailure(db_, file_);
            return false;
        }
    }

private:
    TSqliteDb& db_;
    const std::string& file_;
    std::optional<TSqliteStatement> stmt_;
};

// A statement line run through Exec; false when SQLite refused it for its content.
bool execLine(TSqliteDb& db, const std::string& line, const std::string& file)
{
    try {
        db.Exec(line);
        return true;
    } catch (const ESqliteError&) {
        throwFileFailure(db, file);
        return false;
    }
}

// A file replaced once the database has committed: refused now, with the rights its
// rename will have, so that it cannot fail after the commit.
void checkReplaceable(const std::string& path)
{
    std::error_code ec = CheckWriteTarget(path);
    const std::string target = ec ? path : ResolveWriteTarget(path, ec);
    if (!ec) ec = RefuseRenameTarget(target);
    if (ec) throw EWriteFailure(path, ec);
}

// Both files of the pair can be written, checked before either is: a refused one
// leaves neither changed.
void checkPair(const TSqlFiles& files)
{
    checkReplaceable(files.Script);
    // The database is written where it lies; SQLite's journal lies beside it under a
    // longer name.
    std::error_code ec = CheckWriteTarget(files.Database);
    const std::string database = ec ? files.Database : ResolveWriteTarget(files.Database, ec);
    if (!ec) ec = RefuseInPlaceTarget(database);
    if (!ec) ec = CheckWriteTarget(database + "-journal");
    if (ec) throw EWriteFailure(files.Database, ec);
}

} // namespace

TSqlFiles SqlFilesFor(const std::string& script)
{
    return {script, ChangeFileExt(script, ".db"), ChangeFileExt(script, ".errror")};
}

bool SqlFilesDistinct(const TSqlFiles& f)
{
    return !sameFile(f.Script, f.Database) && !sameFile(f.Script, f.Errors) && !sameFile(f.Database, f.Errors);
}

std::string CatalogueTableDefinition(const TSongTable& table, const std::vector<bool>& fields)
{
    size_t widths[kExportFieldCount] = {};
    size_t filename = 0;
    for (int i = 0; i < table.Anzahl; ++i) {
        const Datenrecord& r = table.Songs[i];
        for (int k = 0; k < kExportFieldCount; ++k) widths[k] = std::max(widths[k], storedLength(r, k));
        filename = std::max(filename, r.Dateiname.Bytes().size());
    }
    widths[9] = 8;
    widths[10] = 4;
    std::string line = std::string("Create Table if not exists ") + kCatalogueTable + " (id Nativeint,";
    for (int k = 0; k < kExportFieldCount; ++k)
        if (checked(fields, k))
            line += std::string(kCatalogueColumns[k]) + " Varchar[" + std::to_string(widths[k]) + "],";
    return line + "Filename Varchar[" + std::to_string(filename) + "]);";
}

TSqlExportResult WriteCatalogueSql(const TSongTable& table, const std::vector<bool>& fields, const TSqlFiles& files,
                                   const std::function<void(int, int)>& progress)
{
    checkPair(files);
    TSqlExportResult result;
    TSqliteDb db;
    db.Open(files.Database);
    TReportFile script, errors;
    script.Open(files.Script);
    auto refused = [&](const std::string& line) {
        if (result.Errors++ == 0) {
            checkReplaceable(files.Errors);
            errors.Open(files.Errors);
        }
        errors.Line(line);
    };
    auto run = [&](const std::string& line, bool ok) {
        script.Line(line);
        if (!ok) refused(line);
    };
    auto exec = [&](const std::string& line) { run(line, execLine(db, line, files.Database)); };

    // The database drops the old table inside the transaction, so it keeps it until the
    // new one is whole; the script keeps its order.
    const std::string drop = std::string("Drop Table if exists ") + kCatalogueTable + ";";
    const std::string begin = "Begin Transaction;";
    const bool begun = execLine(db, begin, files.Database);
    run(drop, execLine(db, drop, files.Database));
    run(begin, begun);
    exec(CatalogueTableDefinition(table, fields));
    int values = 2;
    for (int k = 0; k < kExportFieldCount; ++k) values += checked(fields, k) ? 1 : 0;
    TBoundInserts inserts(db, kCatalogueTable, values, files.Database);
    std::vector<std::string> texts(values - 1);
    const std::string head = std::string("insert into ") + kCatalogueTable + " values (";
    std::string line;
    for (int i = 0; i < table.Anzahl; ++i) {
        const Datenrecord& r = table.Songs[i];
        if (TrimControl(r.Titel.Bytes()).empty()) {
            ++result.Missing;
            continue;
        }
        if (progress && i % 100 == 0) progress(i, table.Anzahl);
        size_t n = 0;
        for (int k = 0; k < kExportFieldCount; ++k)
            if (checked(fields, k)) texts[n++] = FieldValue(k, r);
        texts[n] = r.Dateiname.Bytes();
        const bool ok = inserts.Run([&](TSqliteStatement& st) {
            st.BindInt(1, i);
            for (size_t v = 0; v < texts.size(); ++v) st.BindText(static_cast<int>(v) + 2, texts[v]);
        });
        line = head;
        line += std::to_string(i);
        for (const std::string& t : texts) {
            line += ',';
            AppendSqlLiteral(line, t);
        }
        line += ");";
        run(line, ok);
    }
    // Both files are whole on disk before the database commits: a full disk or a failed
    // write rolls the database back, and only the renames come after the commit.
    const std::string commit = "Commit;";
    script.Line(commit);
    script.Finish();
    if (result.Errors > 0) errors.Finish();
    if (!execLine(db, commit, files.Database)) {
        refused(commit);
        errors.Finish();
    }
    // The error file only beside a complete script.
    script.Commit();
    if (result.Errors > 0) errors.Commit();
    db.Close();
    return result;
}

int WriteSelectionSql(TResultGrid& grid, const std::string& userFieldName, const TSqlFiles& files)
{
    const bool user = !userFieldName.empty();
    // Title, album, artist, duration, year, path, then the user field.
    static const int kColumns[] = {0, 1, 2, 4, 3, 6, 5};
    const int values = user ? 7 : 6;
    const std::string drop = std::string("Drop Table if exists ") + kSelectionTable + ";";
    std::string create = std::string("Create Table if not exists ") + kSelectionTable +
                         " (id Nativeint,Titel Varchar[30],Album Varchar [30],Artist Varchar[30],Dauer varchar[5],"
                         "Erscheinungsjahr varchar[4],Filename Varchar[255]";
    if (user) create += "," + SqlUserFieldColumn(userFieldName) + " Varchar[255]";
    create += ");";

    checkPair(files);
    TReportFile script;
    script.Open(files.Script);
    script.Line(drop);
    script.Line(create);
    script.Line("Begin Transaction;");
    {
        TGridUpdate update(grid);
        for (int r = 1; r < grid.RowCount(); ++r) {
            for (int col : {3, 4})
                if (TrimControl(grid.CellView(col, r)).empty()) grid.SetCells(col, r, "0");
            std::string line = std::string("insert into ") + kSelectionTable + " values (" + std::to_string(r);
            for (int v = 0; v < values; ++v) line += "," + SqlLiteral(grid.CellView(kColumns[v], r));
            script.Line(line + ");");
        }
    }
    script.Line("Commit;");
    script.Finish();

    TSqliteDb db;
    try {
        db.Open(files.Database);
    } catch (const EWriteFailure& e) {
        // The script stands on its own when the database cannot be opened; another
        // program's lock is a refusal that keeps both old files.
        if (!FileInUse(e.Reason())) script.Commit();
        throw;
    } catch (const ESqliteError&) {
        script.Commit();
        throw;
    }
    int errors = 0;
    for (const std::string& line : {std::string("Begin Transaction;"), drop, create})
        errors += execLine(db, line, files.Database) ? 0 : 1;
    {
        TBoundInserts inserts(db, kSelectionTable, values + 1, files.Database);
        for (int r = 1; r < grid.RowCount(); ++r) {
            const bool ok = inserts.Run([&](TSqliteStatement& st) {
                st.BindInt(1, r);
                for (int v = 0; v < values; ++v) st.BindText(v + 2, grid.CellView(kColumns[v], r));
            });
            errors += ok ? 0 : 1;
        }
    }
    errors += execLine(db, "Commit;", files.Database) ? 0 : 1;
    // A database that failed its file has thrown above and kept the old script; the
    // script is on disk already, only its rename is left.
    script.Commit();
    db.Close();
    return errors;
}
