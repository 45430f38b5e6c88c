/*
 * Tests the SQLite wrapper and the SQL text helpers. Opening fails with a message and leaves the
 * wrapper closed. Exec runs only the first statement, and it throws on a refused statement or
 * after Close. Prepared inserts and quoted literals store awkward text byte for byte. The quoting
 * helpers build literals, identifiers and user field column names that a real table accepts. Each
 * test opens a database in a fresh temp folder, and most check the stored rows with a separate
 * query after Close.
 */
#include "export/sql/sql_text.h"
#include "export/sql/sqlite_db.h"

#include "support/sqlite_query.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sqlite3.h>

namespace fs = std::filesystem;

namespace {

// Opens path on a fresh wrapper and returns the exception text, after checking that the wrapper
// reports closed. It returns "opened" when nothing was thrown, so a successful open shows up as a
// mismatch in the caller's comparison.
std::string OpenError(const std::string& path)
{
    TSqliteDb db;
    try {
        db.Open(path);
    } catch (const std::runtime_error& e) {
        EXPECT_FALSE(db.IsOpen());
        return e.what();
    }
    return "opened";
}

// What is no database gets SQLite's text; what the system refuses is told as every
// failed write is: the file and the system's reason.
TEST(SqliteDb, OpenFailsWithTheMessageForWhatIsNoDatabase)
{
    TempFolder tmp;
    const std::string text = tmp.write("notes.db", std::string(4096, 't'));
    EXPECT_EQ(OpenError(text), "Failed to open database \"" + text + "\" : file is not a database");
    // The failed open must leave the non-database file's bytes untouched.
    EXPECT_EQ(ReadFileBytes(text), std::string(4096, 't'));

    const std::string folder = tmp.mkdir("folder.db");
    EXPECT_EQ(OpenError(folder), folder + ": Is a directory");

    // A folder the user may not write into.
    const std::string dir = tmp.mkdir("locked");
    // Others may read and search the temp folder and locked, but no one may write into locked, so
    // the child's open is refused.
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(RunInChild([&] {
                  return OpenError(dir + "/x.db") == dir + "/x.db: Permission denied" ? 0 : 1;
              }),
              0);
    // Owner rights come back so the folder can be checked and removed; it must be empty, as the
    // refused open created no file.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST(SqliteDb, ExecRunsOneStatementAndThrowsOnRefusal)
{
    TempFolder tmp;
    const std::string path = tmp / "x.db";
    TSqliteDb db;
    db.Open(path);
    db.Exec("Create Table if not exists T (id Nativeint,Titel Varchar[30],Album Varchar [30]);");
    db.Exec("insert into T values (1,'a','b');");
    db.Exec("select * from T;"); // a row is a success too
    // Empty text, like text holding only a comment, has no statement and is refused.
    EXPECT_THROW(db.Exec(""), ESqliteError);
    EXPECT_THROW(db.Exec("-- nothing"), ESqliteError);
    EXPECT_THROW(db.Exec("insert into Missing values (1);"), ESqliteError);
    // T already exists, and this create has no "if not exists".
    EXPECT_THROW(db.Exec("Create Table T (x);"), ESqliteError);
    db.Exec("insert into T values (2,'c','d'); insert into T values (3,'e','f');"); // the first only
    db.Close();
    // Row 3 is absent because Exec ran only the first of the two inserts.
    EXPECT_EQ(Query(path, "select * from T order by id"), (std::vector<std::string>{"1|a|b", "2|c|d"}));
    // After Close, Exec throws rather than reopening.
    EXPECT_THROW(db.Exec("select 1;"), ESqliteError);
}

TEST(SqliteDb, BoundInsertsAndLiteralsStoreHostileTextUnchanged)
{
    // Quotes, a statement-ending payload, a newline, non-ASCII bytes and the empty string must all
    // come back unchanged.
    const std::vector<std::string> hostile = {"a'b", "); drop table Other; --", "/m/x\"y.mp3", "/m/a;b'c\nd<e.mp3",
                                              "Motörhead", "", "''"};
    TempFolder tmp;
    const std::string path = tmp / "x.db";
    TSqliteDb db;
    db.Open(path);
    db.Exec("Create Table Other (x);");
    db.Exec("Create Table Lines (id Nativeint,v Varchar[255]);");
    db.Exec("Create Table Bound (id Nativeint,v Varchar[255]);");
    db.Exec("Begin Transaction;");
    {
        TSqliteStatement insert = db.Prepare("insert into Bound values (?,?)");
        for (size_t i = 0; i < hostile.size(); ++i) {
            db.Exec("insert into Lines values (" + std::to_string(i) + "," + SqlLiteral(hostile[i]) + ");");
            // One prepared statement is reused: placeholders 1 and 2 are rebound each pass, and
            // Step inserts the current values.
            insert.BindInt(1, static_cast<int64_t>(i));
            insert.BindText(2, hostile[i]);
            insert.Step();
        }
    }
    db.Exec("Commit;");
    // A missing table is refused already at Prepare.
    EXPECT_THROW(db.Prepare("insert into Nowhere values (?)"), ESqliteError);
    db.Close();

    std::vector<std::string> expected;
    for (size_t i = 0; i < hostile.size(); ++i) expected.push_back(std::to_string(i) + "|" + hostile[i]);
    EXPECT_EQ(Query(path, "select id, v from Lines order by id"), expected);
    EXPECT_EQ(Query(path, "select id, v from Bound order by id"), expected);
    EXPECT_EQ(Query(path, "select typeof(id) from Bound limit 1"), std::vector<std::string>{"integer"});
    // Other still exists, because the drop text was stored as data.
    EXPECT_EQ(Query(path, "select count(*) from sqlite_master where name = 'Other'"), std::vector<std::string>{"1"});
}

TEST(SqlText, QuotingAndTheUserFieldColumn)
{
    EXPECT_EQ(SqlLiteral("C'd"), "'C''d'");
    EXPECT_EQ(SqlLiteral(""), "''");
    // Control bytes go in as char(...), at most 127 to a call, as SQLite takes no more.
    auto calls = [](std::initializer_list<int> counts) {
        std::string s;
        for (int n : counts) {
            if (!s.empty()) s += "||";
            s += "char(9";
            for (int i = 1; i < n; ++i) s += ",9";
            s += ")";
        }
        return s;
    };
    // The 5 bytes a, NUL, tab, b and a quote give 'a', then char(0,9) for the two control bytes,
    // then 'b''' with the quote doubled.
    EXPECT_EQ(SqlLiteral(std::string("a\0\tb'", 5)), "'a'||char(0,9)||'b'''");
    EXPECT_EQ(SqlLiteral(std::string(127, '\t')), calls({127}));
    EXPECT_EQ(SqlLiteral(std::string(128, '\t')), calls({127, 1}));
    // The 255 tabs after x are split 127, 127 and 1.
    EXPECT_EQ(SqlLiteral("x" + std::string(255, '\t')), "'x'||" + calls({127, 127, 1}));
    EXPECT_EQ(SqlQuotedIdentifier("a\"b"), "\"a\"\"b\"");

    // A name matching a fixed column of the selection table, in any letter case, gets "_2"; other
    // names are only quoted, with inner quotes doubled.
    struct Case {
        std::string name, column;
    } cases[] = {
        {"Genre", "\"Genre\""},
        {"Dauer", "\"Dauer_2\""},
        {"ALBUM", "\"ALBUM_2\""},
        {"filename", "\"filename_2\""},
        {"ID", "\"ID_2\""},
        {"Original-Künstler", "\"Original-Künstler\""},
        {"Titelü", "\"Titelü\""},
        {"Bit\"rate", "\"Bit\"\"rate\""},
    };
    TempFolder tmp;
    TSqliteDb db;
    db.Open(tmp / "x.db");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SqlUserFieldColumn(c.name), c.column);
        // The whole selection table can be made with it.
        db.Exec("Drop Table if exists TunarisSelection;");
        db.Exec("Create Table if not exists TunarisSelection (id Nativeint,Titel Varchar[30],Album Varchar [30],"
                "Artist Varchar[30],Dauer varchar[5],Erscheinungsjahr varchar[4],Filename Varchar[255]," +
                c.column + " Varchar[255]);");
        db.Exec("insert into TunarisSelection values (1,'t','a','r','00:01:00','1999','/m/a.mp3','u');");
    }
}

} // namespace
