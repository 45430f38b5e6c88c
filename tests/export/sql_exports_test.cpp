// The SQL script and database exports of the catalogue and of the result grid.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "export/sql/sql_exports.h"
#include "support/command_output.h"
#include "support/core_fixture.h"
#include "support/failing_calls.h"
#include "support/leftover_files.h"
#include "support/sqlite_query.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs SQL on a database file through a connection of its own, creating the file if it is missing.
// The error text of a failing statement is printed with the failure. Tests use it to lay down old
// tables and views before an export.
void RunSql(const std::string& dbPath, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Builds the field dialog's answer: kExportFieldCount flags, true only at the given field indexes.
std::vector<bool> Marks(std::initializer_list<int> fields)
{
    std::vector<bool> m(kExportFieldCount, false);
    for (int k : fields) m[k] = true;
    return m;
}

// Output of the sqlite3 shell given commands on its input.
std::string Shell(const std::string& db, const std::string& input)
{
    // The commands go through a file beside the database and are fed to the shell on its input.
    // Errors are merged into the result, so a clean run shows as an empty string.
    const std::string in = db + ".in";
    std::ofstream(in, std::ios::binary) << input;
    std::string out;
    FILE* p = ::popen(("sqlite3 '" + db + "' < '" + in + "' 2>&1").c_str(), "r");
    char buf[4096];
    // Reads until the output ends. If popen fails, the result is empty.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (p) ::pclose(p);
    return out;
}

// The rows of the export's table after a connection of its own has rolled back what
// a killed writer left in its journal.
std::vector<std::string> TableAfterRecovery(const std::string& db)
{
    sqlite3* c = nullptr;
    // Opening the database and reading its schema makes SQLite roll back a journal that a killed
    // writer left behind, before Query reads the table.
    if (sqlite3_open(db.c_str(), &c) == SQLITE_OK) sqlite3_exec(c, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(c);
    return Query(db, "select * from TunarisComplete order by id");
}

// Another connection holding a lock on the database while it lives.
class HeldLock {
public:
    // Runs sql, which begins a transaction, on a separate connection, so its lock lasts until the
    // object is destroyed.
    HeldLock(const std::string& db, const char* sql)
    {
        sqlite3_open(db.c_str(), &c_);
        EXPECT_EQ(sqlite3_exec(c_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(c_);
    }
    ~HeldLock()
    {
        // Rolling back ends the transaction and releases the lock before the connection closes.
        sqlite3_exec(c_, "rollback;", nullptr, nullptr, nullptr);
        sqlite3_close(c_);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;

private:
    sqlite3* c_ = nullptr;
};

// A file with the immutable flag while it lives (root only; not every file system has it).
class ImmutableFile {
public:
    explicit ImmutableFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        // made_ stays false when the open or the ioctl fails, so the destructor clears only a flag
        // this object set.
        made_ = fd_ >= 0 && set(FS_IMMUTABLE_FL);
    }
    ~ImmutableFile()
    {
        if (made_) set(0);
        if (fd_ >= 0) ::close(fd_);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Made() const { return made_; }

private:
    bool set(int flag)
    {
        int flags = 0;
        if (::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
        // Clears the immutable bit and then ors in flag, keeping every other inode flag, so set(0)
        // removes only the immutable bit.
        flags = (flags & ~FS_IMMUTABLE_FL) | flag;
        return ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    int fd_;
    bool made_ = false;
};

// Dies the moment a caption of the command is shown.
class KillingFrontend : public FakeFrontend {
public:
    std::string killAt;
    // Records the caption as the fake front end does. When it equals killAt, the process gets
    // SIGKILL, which ends it at once without any handler or destructor running.
    void SetCaption(const std::string& text) override
    {
        FakeFrontend::SetCaption(text);
        if (text == killAt) ::raise(SIGKILL);
    }
};

class SqlExport : public CoreFixture {
protected:
    // push takes only a path and a title. Length and year are then set on the record just added,
    // at index Anzahl - 1.
    void add(const std::string& path, const std::string& title, int seconds, const std::string& year = "")
    {
        push(path, title);
        EditSong(core->state.table, core->state.table.Anzahl - 1, [&](Datenrecord& r) {
            r.Laenge = seconds;
            r.Jahr.SetBytes(year);
        });
    }
    std::string out(const std::string& name) { return tmp / name; }
    // Songs with long paths and titles: their script and table take some hundred kB.
    void addMany(int n)
    {
        // A path of about 68 characters and a title of about 37 give each song a statement of over
        // a hundred bytes.
        for (int i = 0; i < n; ++i)
            add("/m/" + std::string(60, 'p') + std::to_string(i) + ".mp3", "Title " + std::string(30, 't') + std::to_string(i), i);
    }
    // The old database and script a failed export must leave as they were.
    void writeOldFiles(const std::string& db, const std::string& script)
    {
        // A two-column table of three rows under the export's table name. Any kept row reads
        // "n|old n", so a surviving old table is easy to tell from a new one.
        RunSql(db, "drop table if exists TunarisComplete; create table TunarisComplete (id Nativeint, Title Varchar[5]);"
                   "insert into TunarisComplete values (1, 'old 1'), (2, 'old 2'), (3, 'old 3');");
        std::ofstream(script, std::ios::binary) << "old script";
    }
    // Queues the answers for the field dialog and the save dialog, then runs the catalogue export
    // through the core's dispatcher.
    void exportCatalogue(const std::string& script, std::initializer_list<int> fields)
    {
        fe.fieldAnswers.push_back(Marks(fields));
        fe.saveAnswers.push_back(script);
        core->Dispatch([this] { core->exports.ExportallTagsasSQLScript1Click(); });
    }
    // The selection export asks only for a file name, so no field answer is queued.
    void exportSelection(const std::string& script)
    {
        fe.saveAnswers.push_back(script);
        core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
    }
    // The grid of all songs as a search shows them.
    void showAllSongs(int userField = 0)
    {
        // Fills the result grid as a search shows it: captions in row 0 and song i in row i + 1,
        // so the selection export has rows to write.
        TResultGrid& g = core->state.erg;
        WriteGridCaptions(g, UserFieldCaption(userField));
        g.SetRowCount(core->state.table.Anzahl + 1);
        for (int i = 0; i < core->state.table.Anzahl; ++i)
            WriteSongRow(g, i + 1, core->state.table.Songs[i], userField);
    }
};

TEST_F(SqlExport, CatalogueScriptDatabaseAndMessage)
{
    add("/m/a.mp3", "Ab", 65, "1999");
    add("/m/b.mp3", "  ", 10);
    add("/m/x\"y.mp3", "C'd", 3600);
    const std::string p = out("all.sql");
    exportCatalogue(p, {0, 9, 10});

    // The song with the blank title "  " (index 1) gets no row and counts as one file with missing
    // tag information. id keeps each song's index, so the rows are 0 and 2. A single quote is
    // doubled and a double quote stays as it is. Each Varchar length is the longest value written,
    // for example 3 for C'd and 10 for the third file name.
    EXPECT_EQ(ReadFileBytes(p),
              "Drop Table if exists TunarisComplete;\r\n"
              "Begin Transaction;\r\n"
              "Create Table if not exists TunarisComplete (id Nativeint,Title Varchar[3],Duration Varchar[8],"
              "Year Varchar[4],Filename Varchar[10]);\r\n"
              "insert into TunarisComplete values (0,'Ab','00:01:05','1999','/m/a.mp3');\r\n"
              "insert into TunarisComplete values (2,'C''d','01:00:00','','/m/x\"y.mp3');\r\n"
              "Commit;\r\n");
    // The database beside the script, with the same name and the .db extension, holds the same
    // rows.
    EXPECT_EQ(Query(out("all.db"), "select * from TunarisComplete order by id"),
              (std::vector<std::string>{"0|Ab|00:01:05|1999|/m/a.mp3", "2|C'd|01:00:00||/m/x\"y.mp3"}));
    // No statement was refused, so no error file is written.
    EXPECT_FALSE(fs::exists(out("all.errror")));
    ASSERT_EQ(fe.messages().size(), 1u);
    EXPECT_NE(fe.messages()[0].find(" s\n1 Files with Missing Tag Informations\n0 SQL Statemants gave Errors"),
              std::string::npos)
        << fe.messages()[0];
    EXPECT_EQ(fe.captions.back(), "1 Files with Missing Tag Information");
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "ChooseFields(SQL Export Settings)"), fe.calls.end());
    EXPECT_NE(std::find(fe.calls.begin(), fe.calls.end(), "SaveDialog(sql,2)"), fe.calls.end());
}

TEST_F(SqlExport, KilledExportLeavesTheOldTableWhole)
{
    addMany(1000);
    const std::string folder = tmp.mkdir("out") + "/";
    const std::string db = folder + "k.db", script = folder + "k.sql";
    const std::vector<std::string> oldRows{"1|old 1", "2|old 2", "3|old 3"};
    // Kills the export at its first song, early and late in the run. The old files are written
    // again before each run.
    for (int song : {0, 100, 900}) {
        SCOPED_TRACE("killed at song " + std::to_string(song));
        writeOldFiles(db, script);
        // The export runs in a forked copy, so SIGKILL ends only that copy. The copy builds its
        // own core on the dying front end, with the same context and a copy of the table.
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillingFrontend killer;
            killer.killAt = "Processing Song " + std::to_string(song) + " of 1000";
            TTunarisCore child(killer, core->context);
            child.state.table = core->state.table;
            killer.fieldAnswers.push_back(Marks({0}));
            killer.saveAnswers.push_back(script);
            child.Dispatch([&] { child.exports.ExportallTagsasSQLScript1Click(); });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // If the caption never showed, the export ran to its end and the run proves nothing, so
        // this is a hard failure.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the export ran to its end";
        // The three old rows come back after the journal is rolled back, because the new table was
        // never committed.
        EXPECT_EQ(TableAfterRecovery(db), oldRows);
        EXPECT_EQ(ReadFileBytes(script), "old script");
        std::vector<std::string> names;
        // SQLite may leave a journal that no longer matters; the script's temporary file had no name.
        for (auto& e : fs::directory_iterator(folder))
            if (e.path().filename() != "k.db-journal") names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        // Apart from the journal, the folder holds just the database and the script.
        EXPECT_EQ(names, (std::vector<std::string>{"k.db", "k.sql"}));
    }
}

TEST_F(SqlExport, FullDiskKeepsTheOldTableAndWritesNoErrorFileWithoutTheScript)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    // The new table and the script each need more than the file system holds.
    addMany(3000);
    const std::string mnt = tmp.mkdir("small");
    // The return values name the check that failed. 99 means the small file system could not be
    // mounted and turns into a skip.
    const int code = RunInChild(
        [&] {
            if (!MountSmallTmpfs(mnt, "256k")) return 99;
            const std::string db = mnt + "/full.db", script = mnt + "/full.sql";
            writeOldFiles(db, script);
            exportCatalogue(script, {0, 1, 2});
            if (TableAfterRecovery(db) != std::vector<std::string>{"1|old 1", "2|old 2", "3|old 3"}) return 1;
            if (ReadFileBytes(script) != "old script") return 2;
            if (fs::exists(mnt + "/full.errror")) return 3;
            // The file that met the full disk first: the database at its commit, or the script.
            const std::string full = std::string(": ") + std::strerror(ENOSPC);
            // Exactly one message, naming either file together with the ENOSPC text.
            if (fe.messages().size() != 1 ||
                (fe.messages()[0] != db + full && fe.messages()[0] != script + full))
                return 4;
            return 0;
        },
        false);
    if (code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(code, 0) << "1 table changed, 2 script changed, 3 error file written, 4 message";
}

// Only the database meets the full disk (it lies there through the user's own link):
// its commit fails, the user is told the system's reason, the old table stays and the
// script and the error file stay as they were.
TEST_F(SqlExport, AFailedCommitShowsTheSystemsReason)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    addMany(300);
    const std::string mnt = tmp.mkdir("small"), folder = tmp.mkdir("out") + "/";
    const int code = RunInChild(
        [&] {
            if (!MountSmallTmpfs(mnt, "64k")) return 99;
            const std::string db = folder + "c.db", script = folder + "c.sql";
            // The database's name is a link into the small mount, so only the database meets the
            // full disk. The script and the error file are in the ordinary folder.
            fs::create_symlink(mnt + "/c.db", db);
            writeOldFiles(db, script);
            // The mount is filled before the export, so the database's commit finds no space.
            FillUp(mnt);
            exportCatalogue(script, {0, 1, 2});
            if (TableAfterRecovery(db) != std::vector<std::string>{"1|old 1", "2|old 2", "3|old 3"}) return 1;
            if (ReadFileBytes(script) != "old script") return 2;
            if (fs::exists(folder + "c.errror")) return 3;
            if (fe.messages() != std::vector<std::string>{db + ": " + std::strerror(ENOSPC)}) return 4;
            // The message is shown as an error: the last recorded call starts with this prefix.
            if (fe.calls.empty() || fe.calls.back().rfind("ShowMessage(Error,900): ", 0) != 0) return 5;
            return 0;
        },
        false);
    if (code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
    EXPECT_EQ(code, 0) << "1 table changed, 2 script changed, 3 error file written, 4 message, 5 not an error";
}

// A commit the disk fails (the journal cannot be deleted, or the database's sync fails)
// stores no row: the export fails, naming the database and the reason, the old script
// and table stay and no error file is written. The console exits with the same message.
TEST_F(SqlExport, ACommitTheDiskFailsEndsTheExportAndKeepsTheOldScript)
{
    addMany(30);
    showAllSongs();
    const std::vector<std::string> oldRows{"1|old 1", "2|old 2", "3|old 3"};
    const std::string db = out("c.db"), script = out("c.sql"), eio = std::string(": ") + std::strerror(EIO);
    struct Case {
        const char* call;
        const char* nameEnd;
    };
    // Each case makes one call fail with EIO: deleting the database's journal, which ends a
    // commit, or the sync of the database during its commit. Each case runs for both the catalogue
    // and the selection export.
    for (const Case& c : {Case{"unlink", ".db-journal"}, Case{"fsync", ".db"}}) {
        for (const bool catalogue : {true, false}) {
            SCOPED_TRACE(std::string(c.call) + (catalogue ? ", catalogue" : ", selection"));
            writeOldFiles(db, script);
            fe.calls.clear();
            {
                TFailingCall failing(c.call, c.nameEnd);
                catalogue ? exportCatalogue(script, {0, 1}) : exportSelection(script);
            }
            EXPECT_EQ(fe.messages(), std::vector<std::string>{db + eio});
            EXPECT_EQ(fe.calls.back().rfind("ShowMessage(Error,900): ", 0), 0u) << fe.calls.back();
            EXPECT_EQ(ReadFileBytes(script), "old script");
            EXPECT_FALSE(fs::exists(out("c.errror")));
            EXPECT_EQ(TableAfterRecovery(db), oldRows);
            // The selection export's table was not created either.
            EXPECT_EQ(Query(db, "select count(*) from sqlite_master where name = 'TunarisSelection'"),
                      std::vector<std::string>{"0"});
        }
    }

    // The console export reads a saved catalogue, so one is saved first.
    core->state.table.Datenbank = out("songs.db");
    SaveCatalogue(core->state.table, fe);
    writeOldFiles(db, script);
    std::string shown;
    {
        TFailingCall failing("unlink", ".db-journal");
        // The console program runs under the same injected failure. echo appends the exit code, so
        // message and code are compared as one string.
        shown = CommandOutput(TFailingCall::Preload() + TUNARIS_PROBE + " export sql '" + out("songs.db") + "' '" +
                              script + "' 2>&1; echo exit=$?");
    }
    // On the console the same message follows "error=" and the exit code is 1.
    EXPECT_EQ(shown, "error=" + db + eio + "\nexit=1\n");
    EXPECT_EQ(ReadFileBytes(script), "old script");
    EXPECT_EQ(TableAfterRecovery(db), oldRows);
}

// The script's temporary file meets a failing disk (a refused write or sync, a full
// disk): the export fails naming the script and the reason before the database commits,
// so the old table and the old script stay and no error file is written.
TEST_F(SqlExport, AScriptTheDiskFailsLeavesTheOldTableAndScript)
{
    addMany(300);
    showAllSongs();
    const std::string folder = tmp.mkdir("out") + "/", mnt = tmp.mkdir("small");
    const std::string db = folder + "s.db", script = folder + "s.sql";
    struct Case {
        const char* name;
        const char* call; // injected, or nullptr for the script on a full tmpfs
        int err;
    };
    for (const Case& c : {Case{"failed write", "write", EIO}, Case{"failed sync", "fsync", EIO},
                          Case{"full disk", nullptr, ENOSPC}}) {
        for (const bool catalogue : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (catalogue ? ", catalogue" : ", selection"));
            const int code = RunInChild(
                [&] {
                    fs::remove(script);
                    // The full-disk case puts the script's name as a link into a small mount and
                    // needs root. Without either, it returns 99.
                    if (!c.call) {
                        if (::geteuid() != 0 || !MountSmallTmpfs(mnt, "256k")) return 99;
                        fs::create_symlink(mnt + "/s.sql", script);
                    }
                    writeOldFiles(db, script);
                    fe.calls.clear();
                    if (c.call) {
                        // The script's temporary file is the folder's one unnamed file.
                        TFailingCall failing(c.call, folder + "#* (deleted)");
                        catalogue ? exportCatalogue(script, {0, 1, 2}) : exportSelection(script);
                    } else {
                        FillUp(mnt);
                        catalogue ? exportCatalogue(script, {0, 1, 2}) : exportSelection(script);
                    }
                    if (fe.messages() != std::vector<std::string>{script + ": " + std::strerror(c.err)}) return 1;
                    if (TableAfterRecovery(db) != std::vector<std::string>{"1|old 1", "2|old 2", "3|old 3"} ||
                        Query(db, "select count(*) from sqlite_master where name = 'TunarisSelection'") !=
                            std::vector<std::string>{"0"})
                        return 2;
                    if (ReadFileBytes(script) != "old script") return 3;
                    if (fs::exists(folder + "s.errror")) return 4;
                    return 0;
                },
                false);
            // A case that cannot run is reported and the loop goes on, since GTEST_SKIP would end
            // the whole test.
            if (code == 99) {
                std::printf("[  SKIPPED ] %s: needs root and a tmpfs mount\n", c.name);
                continue;
            }
            EXPECT_EQ(code, 0) << "1 message, 2 table changed, 3 script changed, 4 error file written";
        }
    }
}

// A script the rename could not replace (another user's in a shared folder, an immutable
// one) is refused by name before anything is written, as is an error file the export
// would have to replace; the console exits with the same message.
TEST_F(SqlExport, AScriptTheUserMayNotReplaceIsRefusedBeforeAnythingIsWritten)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave another user's script and to make a file immutable";
    add("/m/a.mp3", "A", 1);
    showAllSongs();
    const std::vector<std::string> oldRows{"1|old 1", "2|old 2", "3|old 3"};
    const std::string denied = std::string(": ") + std::strerror(EPERM);
    // Others may enter tmp, so a process of another user reaches the shared folder.
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string shared = tmp.mkdir("shared") + "/";
    ::chmod(shared.c_str(), 01777);
    for (const bool catalogue : {true, false}) {
        SCOPED_TRACE(catalogue ? "catalogue" : "selection");
        // The user's own database beside root's script.
        const std::string db = shared + "s.db", script = shared + "s.sql";
        writeOldFiles(db, script);
        // The database goes to uid 65534, while the script stays root's with mode 0644. In the
        // sticky folder it is not the child's to replace, and the expected message names it with
        // EPERM.
        ASSERT_EQ(::chown(db.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(script.c_str(), 0644), 0);
        const int code = RunInChild([&] {
            fe.calls.clear();
            catalogue ? exportCatalogue(script, {0}) : exportSelection(script);
            return fe.messages() == std::vector<std::string>{script + denied} ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "the message";
        EXPECT_EQ(ReadFileBytes(script), "old script");
        EXPECT_EQ(Query(db, "select * from TunarisComplete order by id"), oldRows);
        // Two entries, the database and the script: no error file and no journal were made.
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 2) << "no error file, no journal";
        // The database is removed, so the next round lays it down again and hands it over again.
        fs::remove(db);
    }

    const std::string db = out("i.db"), script = out("i.sql");
    writeOldFiles(db, script);
    // An immutable script cannot be renamed over either, and it gives the same EPERM message.
    ImmutableFile immutable(script);
    if (!immutable.Made()) GTEST_SKIP() << "the file system takes no immutable flag";
    for (const bool catalogue : {true, false}) {
        SCOPED_TRACE(catalogue ? "immutable, catalogue" : "immutable, selection");
        fe.calls.clear();
        catalogue ? exportCatalogue(script, {0}) : exportSelection(script);
        EXPECT_EQ(fe.messages(), std::vector<std::string>{script + denied});
        EXPECT_EQ(ReadFileBytes(script), "old script");
        EXPECT_EQ(TableAfterRecovery(db), oldRows);
    }
    core->state.table.Datenbank = out("songs.db");
    SaveCatalogue(core->state.table, fe);
    EXPECT_EQ(CommandOutput(std::string(TUNARIS_PROBE) + " export sql '" + out("songs.db") + "' '" + script +
                            "' 2>&1; echo exit=$?"),
              "error=" + script + denied + "\nexit=1\n");
    EXPECT_EQ(TableAfterRecovery(db), oldRows);

    // An error file the export would replace after its first refused statement: refused
    // then, before the commit, so the view stays and so does the old script.
    const std::string errors = out("e.errror");
    // A view under the table's name makes the export's statements fail, so an error file would
    // have to be written. The immutable old error file must stop the export before its commit.
    RunSql(out("e.db"), "create view TunarisComplete as select 1 as x;");
    std::ofstream(out("e.sql"), std::ios::binary) << "old script";
    std::ofstream(errors, std::ios::binary) << "old errors";
    ImmutableFile lockedErrors(errors);
    ASSERT_TRUE(lockedErrors.Made());
    fe.calls.clear();
    exportCatalogue(out("e.sql"), {0});
    EXPECT_EQ(fe.messages(), std::vector<std::string>{errors + denied});
    EXPECT_EQ(ReadFileBytes(out("e.sql")), "old script");
    EXPECT_EQ(ReadFileBytes(errors), "old errors");
    // The view is still there, so nothing was committed.
    EXPECT_EQ(Query(out("e.db"), "select type from sqlite_master where name = 'TunarisComplete'"),
              std::vector<std::string>{"view"});
}

// Another connection's lock on the database (a write lock, a read transaction, an
// exclusive lock) is the in-use refusal, with both old files kept, in the window and on
// the console.
TEST_F(SqlExport, ADatabaseAnotherConnectionLocksIsRefusedAsInUse)
{
    addMany(30);
    showAllSongs();
    const std::vector<std::string> oldRows{"1|old 1", "2|old 2", "3|old 3"};
    const std::string folder = tmp.mkdir("out") + "/";
    const std::string db = folder + "l.db", script = folder + "l.sql";
    struct Lock {
        const char* name;
        const char* sql;
    };
    // A begin immediate holds a reserved lock and begin exclusive an exclusive one. A plain begin
    // followed by a select holds a shared lock while the transaction lasts.
    const Lock locks[] = {{"write lock", "begin immediate;"},
                          {"read transaction", "begin; select count(*) from TunarisComplete;"},
                          {"exclusive lock", "begin exclusive;"}};
    for (const Lock& lock : locks) {
        for (const bool catalogue : {true, false}) {
            SCOPED_TRACE(std::string(lock.name) + (catalogue ? ", catalogue" : ", selection"));
            writeOldFiles(db, script);
            fe.calls.clear();
            {
                // The lock lasts only for the export inside this block, so the checks after it
                // read the database freely.
                HeldLock held(db, lock.sql);
                catalogue ? exportCatalogue(script, {0, 1}) : exportSelection(script);
            }
            EXPECT_EQ(fe.messages(), std::vector<std::string>{Texts().FileInUse});
            EXPECT_EQ(fe.calls.back().rfind("ShowMessage(Error,900): ", 0), 0u) << fe.calls.back();
            EXPECT_EQ(ReadFileBytes(script), "old script");
            EXPECT_EQ(TableAfterRecovery(db), oldRows);
            EXPECT_EQ(Query(db, "select count(*) from sqlite_master where name = 'TunarisSelection'"),
                      std::vector<std::string>{"0"});
            std::vector<std::string> names;
            for (auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            // Only the two old files remain: no journal and no error file.
            EXPECT_EQ(names, (std::vector<std::string>{"l.db", "l.sql"}));
        }
    }

    core->state.table.Datenbank = out("songs.db");
    SaveCatalogue(core->state.table, fe);
    writeOldFiles(db, script);
    // Both console export kinds run under the write lock and must print the in-use text and exit
    // with 1.
    for (const char* kind : {"sql", "sql-selection"}) {
        SCOPED_TRACE(kind);
        HeldLock held(db, locks[0].sql);
        EXPECT_EQ(CommandOutput(std::string(TUNARIS_PROBE) + " export " + kind + " '" + out("songs.db") + "' '" + script +
                                "' 2>&1; echo exit=$?"),
                  "error=" + Texts().FileInUse + "\nexit=1\n");
    }
    EXPECT_EQ(ReadFileBytes(script), "old script");
    EXPECT_EQ(TableAfterRecovery(db), oldRows);
}

// Another user's database in a shared folder, which the user may read but not write, is
// refused by name before anything is written: SQLite would open it for reading only
// and refuse every statement.
TEST_F(SqlExport, AnotherUsersDatabaseIsRefusedBeforeAnythingIsWritten)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a database the user may not write";
    add("/m/a.mp3", "A", 1);
    showAllSongs();
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string folder = tmp.mkdir("shared") + "/";
    ::chmod(folder.c_str(), 01777);
    const std::string db = folder + "s.db", script = folder + "s.sql";
    writeOldFiles(db, script);
    ::chmod(db.c_str(), 0644);
    // The script belongs to uid 65534, so the refusal must come from the database alone. The
    // message names it with EACCES.
    ASSERT_EQ(::chown(script.c_str(), 65534, 65534), 0);
    for (const bool catalogue : {true, false}) {
        SCOPED_TRACE(catalogue ? "catalogue" : "selection");
        const int code = RunInChild([&] {
            fe.calls.clear();
            catalogue ? exportCatalogue(script, {0}) : exportSelection(script);
            return fe.messages() == std::vector<std::string>{db + ": " + std::strerror(EACCES)} ? 0 : 1;
        });
        EXPECT_EQ(code, 0) << "the message";
        EXPECT_EQ(ReadFileBytes(script), "old script");
        EXPECT_EQ(Query(db, "select * from TunarisComplete order by id"),
                  (std::vector<std::string>{"1|old 1", "2|old 2", "3|old 3"}));
        // Two entries: no error file and no journal were made.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2) << "no error file, no journal";
    }
}

// Text of a damaged record with control bytes (a zero among them) replays from the
// script in the sqlite3 shell, one statement a line, to the same bytes the database
// holds, which are the record's own.
TEST_F(SqlExport, ControlBytesReplayToTheRecordsText)
{
    // 18 bytes with a zero among them, so the length is given explicitly; the literal alone would
    // stop at the zero.
    const std::string damaged("Be\0fore\x01\x1f\r\nafter\x7f'", 18);
    add("/m/a.mp3", "x", 1);
    EditSong(core->state.table, 0, [&](Datenrecord& r) { r.Titel.SetBytes(damaged); });
    showAllSongs();
    // The uppercase hex of the damaged title's bytes, in the form SQLite's hex() prints them.
    const std::string hex = "426500666F7265011F0D0A61667465727F27";
    struct Export {
        const char* name;
        std::function<void(const std::string&)> run;
        const char* table;
        const char* column;
    };
    const std::vector<Export> exports = {
        {"catalogue", [&](const std::string& p) { exportCatalogue(p, {0}); }, "TunarisComplete", "Title"},
        {"selection",
         [&](const std::string& p) {
             fe.saveAnswers.push_back(p);
             core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
         },
         "TunarisSelection", "Titel"},
    };
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        const std::string p = out(std::string(e.name) + ".sql");
        e.run(p);
        const std::string script = ReadFileBytes(p);
        size_t lines = 0;
        // Counts the lines by their CRLF endings.
        for (size_t at = 0; (at = script.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
        // Bytes below 0x20 may appear only as the CR and LF that end each line. Control bytes
        // inside a value must not appear raw in the script, so each statement stays on one line.
        EXPECT_EQ(std::count_if(script.begin(), script.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                  long(2 * lines))
            << script;
        const std::string fresh = out(std::string(e.name) + "-replayed.db");
        // The shell prints nothing when every statement of the script succeeds.
        EXPECT_EQ(Shell(fresh, ".read '" + p + "'\n"), "");
        const std::string query = std::string("select hex(") + e.column + ") from " + e.table + ";\n";
        // The replayed database and the exported one must both give back the record's bytes.
        EXPECT_EQ(Shell(fresh, query), hex + "\n");
        EXPECT_EQ(Shell(out(std::string(e.name) + ".db"), query), hex + "\n");
    }
}

// Runs of control bytes of every length a record can hold, in a file name and in a
// comment, replay in the sqlite3 shell to the record's bytes: SQLite takes at most 127
// arguments to char(), and a value of single bytes that alternate makes the longest
// chain of ||.
TEST_F(SqlExport, LongControlRunsReplayToTheRecordsBytes)
{
    // Gives 255 bytes that switch between two values at every byte.
    auto alternating = [](char first, char second) {
        std::string s;
        for (int i = 0; i < 255; ++i) s += i % 2 ? second : first;
        return s;
    };
    // The lengths lie around the 127 arguments that char() takes at most: 1, 127, 128, 130 and
    // 255. The last text mixes zero bytes, a quote and DEL bytes.
    const std::vector<std::string> texts = {
        std::string(1, '\t'),
        std::string(127, '\t'),
        std::string(128, '\t'),
        std::string(130, '\t'),
        std::string(255, '\t'),
        alternating('\t', 'x'),
        alternating('x', '\x1f'),
        std::string(128, '\0') + "a'" + std::string(125, '\x7f'),
    };
    auto hex = [](const std::string& s) {
        std::string h;
        for (unsigned char c : s) h += "0123456789ABCDEF"[c >> 4], h += "0123456789ABCDEF"[c & 15];
        return h;
    };
    for (const std::string& t : texts) {
        ASSERT_LE(t.size(), 255u);
        // Each text serves as both the file name and the comment, so one record checks both
        // columns.
        push(t, "t");
        EditSong(core->state.table, core->state.table.Anzahl - 1, [&](Datenrecord& r) { r.Comment.SetBytes(t); });
    }
    std::string expected;
    for (int i = 0; i < core->state.table.Anzahl; ++i) {
        const Datenrecord& r = core->state.table.Songs[i];
        ASSERT_EQ(r.Comment.Bytes(), r.Dateiname.Bytes());
        expected += hex(std::string(r.Comment.Bytes())) + "|" + hex(std::string(r.Dateiname.Bytes())) + "\n";
    }
    ASSERT_EQ(core->state.table.Anzahl, int(texts.size()));
    const std::string p = out("runs.sql");
    // The second run of the script must replay without errors, so no statement may go past
    // SQLite's limits.
    exportCatalogue(p, {7});
    ASSERT_EQ(fe.messages().size(), 1u);
    EXPECT_NE(fe.messages()[0].find("\n0 SQL Statemants gave Errors"), std::string::npos) << fe.messages()[0];

    const std::string fresh = out("runs-replayed.db");
    EXPECT_EQ(Shell(fresh, ".read '" + p + "'\n"), "");
    const std::string query = "select hex(Comment), hex(Filename) from TunarisComplete order by id;\n";
    EXPECT_EQ(Shell(fresh, query), expected);
    EXPECT_EQ(Shell(out("runs.db"), query), expected);
}

TEST_F(SqlExport, NamedFilesOfAnEarlierExportGoWithTheNextExportIntoTheFolder)
{
    add("/m/a.mp3", "A", 1);
    const std::string folder = tmp.mkdir("out");
    // Files named like earlier temporary files. left.OwnRemoved and left.OthersKept report on them
    // after the export.
    LeftoverFiles left(folder, ".old.csv.tmp0000ABCD", ".s.sql.tmp1111ABCD", ".s.sql.tmp2222ABCD");
    // A name like theirs but with lowercase hex digits must stay as an ordinary file.
    const std::string unlike = tmp.write("out/.s.sql.tmp0000abcd");
    exportCatalogue(folder + "/s.sql", {0});
    EXPECT_TRUE(fs::exists(folder + "/s.sql"));
    EXPECT_TRUE(left.OwnRemoved());
    EXPECT_TRUE(left.OthersKept());
    EXPECT_TRUE(fs::exists(unlike));
}

TEST_F(SqlExport, ReplayedScriptGivesTheSameRowsAndHostileTextStaysText)
{
    add("/m/it's \"here\"; now\n<b>.mp3", "a'b", 1, "2001");
    add("/m/2.mp3", "); drop table Other; --", 2);
    add("/m/3.mp3", "\"quoted\" ';", 3);
    const std::string p = out("hostile.sql");
    // Both databases start with the same Other table, so a dropped or changed table would show as
    // a difference between the dumps.
    RunSql(out("hostile.db"), "create table Other (x); insert into Other values (7);");
    exportCatalogue(p, {0, 1, 2, 9, 10, 14});

    const std::string fresh = out("fresh.db");
    RunSql(fresh, "create table Other (x); insert into Other values (7);");
    EXPECT_EQ(Shell(fresh, ".read '" + p + "'\n"), "");
    // Quote mode prints every value as an SQL literal, so the two dumps compare byte for byte.
    const std::string dump = ".mode quote\nselect * from TunarisComplete order by id;\nselect * from Other;\n";
    const std::string ours = Shell(out("hostile.db"), dump);
    EXPECT_EQ(Shell(fresh, dump), ours);
    // The would-be statement is stored as a title, and Other still holds its row 7.
    EXPECT_NE(ours.find("'); drop table Other; --'"), std::string::npos) << ours;
    EXPECT_NE(ours.find("\n7\n"), std::string::npos) << "Other survives: " << ours;
}

TEST_F(SqlExport, RefusedStatementsAreCountedAndKeptInOrder)
{
    add("/m/a.mp3", "A", 1);
    add("/m/b.mp3", "B", 2);
    const std::string p = out("view.sql");
    // A view under the export's table name: dropping a table refuses it and inserting into it
    // fails.
    RunSql(out("view.db"), "create table T (x); create view TunarisComplete as select x from T;");
    exportCatalogue(p, {0});

    ASSERT_EQ(fe.messages().size(), 1u);
    // Three statements were refused, the drop and both inserts, and the error file lists them in
    // the order they ran.
    EXPECT_NE(fe.messages()[0].find("\n3 SQL Statemants gave Errors"), std::string::npos) << fe.messages()[0];
    EXPECT_EQ(ReadFileBytes(out("view.errror")),
              "Drop Table if exists TunarisComplete;\r\n"
              "insert into TunarisComplete values (0,'A','/m/a.mp3');\r\n"
              "insert into TunarisComplete values (1,'B','/m/b.mp3');\r\n");

    // A later run without errors leaves the older error file alone.
    RunSql(out("view.db"), "drop view TunarisComplete;");
    fe.calls.clear();
    exportCatalogue(p, {0});
    EXPECT_NE(fe.messages()[0].find("\n0 SQL Statemants gave Errors"), std::string::npos) << fe.messages()[0];
    // A run with no refused statement does not delete the older error file.
    EXPECT_TRUE(fs::exists(out("view.errror")));
}

TEST_F(SqlExport, NothingIsWrittenWhenTheDatabaseCannotBeOpenedOrNamesCollide)
{
    add("/m/a.mp3", "A", 1);
    // The database name is taken by a text file, so SQLite refuses to open it.
    std::ofstream(out("text.db")) << "just some text, no database at all, long enough to have a header\n";
    exportCatalogue(out("text.sql"), {0});
    ASSERT_EQ(fe.messages().size(), 1u);
    EXPECT_EQ(fe.messages()[0].rfind("Failed to open database \"" + out("text.db") + "\" : ", 0), 0u)
        << fe.messages()[0];
    // Neither a script nor an error file was written.
    EXPECT_FALSE(fs::exists(out("text.sql")));
    EXPECT_FALSE(fs::exists(out("text.errror")));

    // A script named x.db would share its name with its own database, and one named x.errror with
    // its own error file. Both are refused before anything is written.
    for (const char* name : {"x.db", "x.errror"}) {
        std::ofstream(out("x.db")) << "keep";
        fe.calls.clear();
        exportCatalogue(out(name), {0});
        EXPECT_EQ(fe.messages(), (std::vector<std::string>{"Script, database and error file must be three different files."}))
            << name;
        EXPECT_EQ(ReadFileBytes(out("x.db")), "keep") << name;
        EXPECT_FALSE(fs::exists(out("x.errror")) && std::string(name) == "x.db") << name;
    }
    // One file under two names through a link.
    fs::create_symlink(out("y.db"), out("y.sql"));
    std::ofstream(out("y.db")) << "keep";
    fe.calls.clear();
    exportCatalogue(out("y.sql"), {0});
    EXPECT_EQ(fe.messages().size(), 1u);
    EXPECT_EQ(ReadFileBytes(out("y.db")), "keep");
}

TEST_F(SqlExport, CancelWritesNothing)
{
    add("/m/a.mp3", "A", 1);
    // An empty answer cancels the dialog. The three dispatches cancel the field dialog, then the
    // save dialog of each export.
    fe.fieldAnswers.push_back(std::nullopt);
    core->Dispatch([this] { core->exports.ExportallTagsasSQLScript1Click(); });
    fe.fieldAnswers.push_back(Marks({0}));
    fe.saveAnswers.push_back(std::nullopt);
    core->Dispatch([this] { core->exports.ExportallTagsasSQLScript1Click(); });
    fe.saveAnswers.push_back(std::nullopt);
    core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_TRUE(fs::is_empty(tmp / "Music"));
    // Only the two folders the fixture made remain in tmp.
    EXPECT_EQ(std::count_if(fs::directory_iterator(tmp.path()), fs::directory_iterator(), [](auto&) { return true; }), 2)
        << "only the data and music folders";
}

TEST_F(SqlExport, SelectionWithGermanUserFieldNames)
{
    add("/m/a.mp3", "Ab", 65, "");
    add("/m/b.mp3", "Cd", 0, "1999");
    TTexts german;
    // Renaming field 7 to the selection table's own column name "Dauer" makes the export name the
    // user-field column Dauer_2.
    german.FieldNames[7] = "Dauer";
    german.FieldNames[9] = "Original-K\xC3\xBCnstler";
    InstallTexts(german);
    for (auto [field, column] : {std::pair{7, "Dauer_2"}, std::pair{9, "Original-K\xC3\xBCnstler"}}) {
        context().UserFieldNumber = static_cast<uint8_t>(field);
        showAllSongs(field);
        // A blank duration in row 2 must be written as 0, and must also be set to 0 in the grid.
        core->state.erg.SetCells(4, 2, " ");
        const std::string p = out("sel" + std::to_string(field) + ".sql");
        fe.calls.clear();
        fe.saveAnswers.push_back(p);
        core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
        ASSERT_EQ(fe.messages().size(), 1u);
        EXPECT_NE(fe.messages()[0].find(" s\n0 SQL Statemants gave Errors"), std::string::npos) << fe.messages()[0];
        const std::string db = out("sel" + std::to_string(field) + ".db");
        EXPECT_EQ(Query(db, "select name from pragma_table_info('TunarisSelection') where cid = 7"),
                  std::vector<std::string>{column});
        EXPECT_EQ(Query(db, "select id, Titel, Dauer, Erscheinungsjahr from TunarisSelection order by id"),
                  (std::vector<std::string>{"1|Ab|00:01:05|0", "2|Cd|0|1999"}));
        EXPECT_EQ(core->state.erg.Cells(3, 1), "0") << "blank year set in the grid";
        EXPECT_EQ(core->state.erg.Cells(4, 2), "0") << "blank duration set in the grid";
    }
    // Restores the default texts so that later tests see the usual captions.
    InstallTexts({});
    EXPECT_EQ(fe.captions.back(), "Create SQL-Lite Database");
}

TEST_F(SqlExport, SelectionOfAnEmptyResultIsOneNotAvailableRow)
{
    ResetResultGrid(core->state.erg);
    const std::string p = out("na.sql");
    fe.saveAnswers.push_back(p);
    core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
    // An empty result gives one row with id 1 and n/a in every column, both in the database and in
    // the script.
    EXPECT_EQ(Query(out("na.db"), "select * from TunarisSelection"),
              std::vector<std::string>{"1|n/a|n/a|n/a|n/a|n/a|n/a"});
    EXPECT_NE(ReadFileBytes(p).find("insert into TunarisSelection values (1,'n/a','n/a','n/a','n/a','n/a','n/a');\r\n"),
              std::string::npos);
}

} // namespace
