// Every export command that cannot write its file says which file and why: a missing
// folder, a folder the user may not write into, a full disk, a target that is no
// regular file.
#include "catalogue/search/search_run.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/texts/german_texts.h"
#include "catalogue/texts/texts.h"
#include "export/csv_text_exports.h"
#include "export/html/html_exports.h"
#include "export/html/song_lists.h"
#include "export/sql/sql_exports.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/command_output.h"
#include "support/core_fixture.h"
#include "support/failing_calls.h"
#include "support/song_fixture.h"
#include "support/special_files.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct RestoreEnglishTexts {
    ~RestoreEnglishTexts() { InstallTexts({}); }
};

struct ExportRun {
    const char* name;             // the file name the save dialog is answered with
    bool html;                    // a page with the style sheet beside it
    std::function<void()> answer; // the dialogs' answers before the save dialog's
    std::function<void()> run;
};

class ExportWriteFailures : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        SetSongs(core->state.table, {
                                        {"One", "Ann", "Best", 61, music + "A/1.mp3", "1999", "Pop"},
                                        {"One", "Bob", "", 62, music + "A/2.mp3", "", "Pop"},
                                        {"Two", "Ann", "Best", 63, music + "B/3.mp3", "2001", "Rock"},
                                    });
        ResetResultGrid(core->state.erg);
        for (int c = 0; c < 7; ++c) core->state.erg.SetCells(c, 1, c == 6 ? music + "A/1.mp3" : "x");
    }

    std::vector<ExportRun> exports()
    {
        TTunarisCore& c = *core;
        const std::vector<bool> fields(kExportFieldCount, true);
        return {
            {"songs.csv", false, [this, fields] { fe.radioAnswers = {0}; fe.fieldAnswers = {fields}; },
             [&c] { c.Dispatch([&c] { c.exports.CsvexporTClick(); }); }},
            {"songs.txt", false, [this] { fe.radioAnswers = {0}; }, [&c] { c.Dispatch([&c] { c.exports.ExportasText1Click(); }); }},
            {"names.txt", false, [] {}, [&c] { c.Dispatch([&c] { c.exports.ExportFilenamesClick(); }); }},
            {"missing.csv", false, [this] { fe.missingTagsAnswers = {TMissingTagsChoice{{false, true, false}, true, false}}; },
             [&c] { c.Dispatch([&] { c.evaluationExports.MissingTagsClick(); }); }},
            {"duplicates.csv", false, [this] { fe.radioAnswers = {0}; },
             [&c] { c.Dispatch([&] { c.duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); }); }},
            {"duplicates.html", true, [this] { fe.radioAnswers = {0}; },
             [&c] { c.Dispatch([&] { c.duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesHtml); }); }},
            {"result.html", true, [this] { fe.buttonAnswers = {0}; }, [&c] { c.Dispatch([&] { c.exports.ExportasHTML1Click(); }); }},
            {"database.html", true, [this, fields] { fe.radioAnswers = {0}; fe.fieldAnswers = {fields}; },
             [&c] { c.Dispatch([&] { c.exports.ExportDatabaseasHTML1Click(); }); }},
            {"grid.html", false, [] {}, [&c] { c.Dispatch([&] { c.exports.ExportTableasHTML1Click(); }); }},
            {"tracks.html", true, [this] { fe.selectFoldersAnswers = {std::vector<std::string>{music}}; },
             [&c] { c.Dispatch([&] { c.exports.ExportAlbumsTracklistasHTML1Click(); }); }},
            {"artists.html", true, [this, fields] { fe.listItemsAnswers = {std::vector<int>{0}}; fe.fieldAnswers = {fields}; },
             [&c] { c.Dispatch([&] { c.exports.ListByArtistGenre(kListByArtist); }); }},
            {"statistics.html", true, [this] { fe.statisticsAnswers = {TStatisticsChoice{1, 1}}; },
             [&c] { c.Dispatch([&] { c.evaluationExports.StatisticsClick(kStatisticArtist); }); }},
            {"folders.html", true, [] {}, [&c] { c.Dispatch([&] { c.evaluationExports.FolderSummary(kFolderOrderDepth); }); }},
            {"catalogue.sql", false, [this, fields] { fe.fieldAnswers = {fields}; },
             [&c] { c.Dispatch([&c] { c.exports.ExportallTagsasSQLScript1Click(); }); }},
            {"selection.sql", false, [] {}, [&c] { c.Dispatch([&c] { c.exports.ExportasSQL1Click(); }); }},
        };
    }

    // Each export into folder: what each showed, its messages after its name, one
    // record per export.
    std::string runAll(const std::string& folder)
    {
        std::string out;
        for (const ExportRun& e : exports()) {
            fe.calls.clear();
            e.answer();
            fe.saveAnswers = {folder + "/" + e.name};
            e.run();
            out += e.name;
            for (const std::string& call : fe.calls)
                if (call.rfind("ShowMessage", 0) == 0) out += " | " + call;
            out += kRecordEnd;
        }
        return out;
    }

    // runAll in a child process (its answers and messages stay there); what it showed
    // comes back through a pipe. The exit code is 99 when prepare failed.
    std::string runAllInChild(const std::string& folder, const std::function<bool()>& prepare, bool dropRoot,
                              int& code)
    {
        int fds[2];
        if (::pipe(fds) != 0) return "no pipe";
        code = RunInChild(
            [&] {
                ::close(fds[0]);
                if (!prepare()) return 99;
                const std::string text = runAll(folder);
                return ::write(fds[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 98;
            },
            dropRoot);
        ::close(fds[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        ::close(fds[0]);
        return text;
    }

    // Each export showed one error naming its file (an SQL export its script, its
    // database or its error file) and the system's reason.
    void expectEachNamesItsFile(const std::string& shown, const std::string& folder, int err)
    {
        expectEachNamesItsFile(shown, folder, std::string(std::strerror(err)));
    }

    void expectEachNamesItsFile(const std::string& shown, const std::string& folder, const std::string& reasonText)
    {
        const std::vector<ExportRun> runs = exports();
        size_t at = 0;
        for (const ExportRun& e : runs) {
            SCOPED_TRACE(e.name);
            const size_t end = shown.find(kRecordEnd, at);
            ASSERT_NE(end, std::string::npos);
            const std::string record = shown.substr(at, end - at);
            at = end + 1;
            const std::string file = folder + "/" + e.name;
            const std::string said = std::string(e.name) + " | ShowMessage(Error,900): ";
            const std::string reason = ": " + reasonText;
            if (ExtractFileExt(file) == ".sql" && (record == said + ChangeFileExt(file, ".db") + reason ||
                                                   record == said + ChangeFileExt(file, ".errror") + reason))
                continue;
            EXPECT_EQ(record, said + file + reason);
        }
        EXPECT_EQ(at, shown.size());
    }

    // The error messages shown since fe.calls was cleared (help context 900 left out).
    std::vector<std::string> errorsShown() const
    {
        const std::string error = "ShowMessage(Error,900): ";
        std::vector<std::string> out;
        for (const std::string& call : fe.calls)
            if (call.rfind("ShowMessage(Error", 0) == 0) out.push_back(call.rfind(error, 0) == 0 ? call.substr(error.size()) : call);
        return out;
    }

    static constexpr char kRecordEnd = '\x1e';
};

TEST_F(ExportWriteFailures, AMissingFolderIsNamedWithTheFileAndTheReason)
{
    const std::string folder = tmp / "no/such/folder";
    int code = 0;
    const std::string shown = runAllInChild(
        folder, [] { return true; }, false, code);
    ASSERT_EQ(code, 0);
    expectEachNamesItsFile(shown, folder, ENOENT);
    EXPECT_FALSE(fs::exists(tmp / "no"));
    EXPECT_FALSE(core->state.buildflag);
}

TEST_F(ExportWriteFailures, AFolderTheUserMayNotWriteIntoIsNamedWithTheFileAndTheReason)
{
    // The user (nobody) reaches the folder but may not write into it; old files stay.
    fs::permissions(tmp.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    for (const std::string& sub : {std::string("data"), std::string("Music")})
        fs::permissions(tmp / sub, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    const std::string folder = tmp.mkdir("locked");
    tmp.write("locked/songs.csv", "old");
    tmp.write("locked/result.html", "old page");
    ::chmod(folder.c_str(), 0555);
    int code = 0;
    const std::string shown = runAllInChild(
        folder, [] { return ::geteuid() != 0; }, true, code);
    if (code == 99) GTEST_SKIP() << "cannot run as another user here";
    ASSERT_EQ(code, 0);
    expectEachNamesItsFile(shown, folder, EACCES);
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(ReadFileBytes(folder + "/songs.csv"), "old");
    EXPECT_EQ(ReadFileBytes(folder + "/result.html"), "old page");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 2);
}

TEST_F(ExportWriteFailures, AFullDiskIsNamedWithTheFileAndTheReason)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string folder = tmp.mkdir("small");
    int code = 0;
    const std::string shown = runAllInChild(
        folder,
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
                return false;
            FillUp(folder);
            return true;
        },
        false, code);
    if (code == 99) GTEST_SKIP() << "cannot mount a tmpfs here";
    ASSERT_EQ(code, 0);
    expectEachNamesItsFile(shown, folder, ENOSPC);
}

// A target whose owner write bit is clear is refused by name, also for root (whom the
// system would let write), and keeps its bytes and mode; an SQL export writes neither
// file of its pair.
TEST_F(ExportWriteFailures, AReadOnlyTargetIsRefusedAndKept)
{
    RestoreEnglishTexts english;
    const std::string folder = tmp.mkdir("kept");
    for (const ExportRun& e : exports()) {
        tmp.write(std::string("kept/") + e.name, std::string("old ") + e.name);
        ::chmod((folder + "/" + e.name).c_str(), 0444);
    }
    expectEachNamesItsFile(runAll(folder), folder, "read-only");
    for (const ExportRun& e : exports()) {
        SCOPED_TRACE(e.name);
        const std::string file = folder + "/" + e.name;
        EXPECT_EQ(ReadFileBytes(file), std::string("old ") + e.name);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    }
    EXPECT_FALSE(fs::exists(folder + "/catalogue.db"));
    EXPECT_FALSE(fs::exists(folder + "/selection.db"));

    SwitchToGerman();
    fe.calls.clear();
    fe.saveAnswers = {folder + "/names.txt"};
    core->Dispatch([this] { core->exports.ExportFilenamesClick(); });
    EXPECT_EQ(errorsShown(), std::vector<std::string>{folder + "/names.txt: schreibgeschützt"});
}

// A FIFO or a device node under the name answered (also reached through a link) is
// refused by name and stays; nothing is written beside it, no temporary file is left.
TEST_F(ExportWriteFailures, ATargetThatIsNoRegularFileIsRefusedAndKept)
{
    RestoreEnglishTexts english;
    for (const TSpecialTarget& t : SpecialTargets()) {
        SCOPED_TRACE(t.name);
        const std::string folder = tmp.mkdir(std::string("special-") + std::to_string(int(t.kind)));
        bool made = true;
        for (const ExportRun& e : exports()) made = made && MakeSpecial(t.kind, folder + "/" + e.name);
        if (!made) continue; // no right to make a device node here
        const auto before = std::distance(fs::directory_iterator(folder), {});
        expectEachNamesItsFile(runAll(folder), folder, "not a regular file");
        for (const ExportRun& e : exports()) EXPECT_TRUE(IsSpecial(t.kind, folder + "/" + e.name)) << e.name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), before);
    }

    SwitchToGerman();
    const std::string fifo = tmp / "names.txt";
    ASSERT_TRUE(MakeSpecial(TSpecialKind::Fifo, fifo));
    fe.calls.clear();
    fe.saveAnswers = {fifo};
    core->Dispatch([this] { core->exports.ExportFilenamesClick(); });
    EXPECT_EQ(errorsShown(), std::vector<std::string>{fifo + ": keine regul\xc3\xa4re Datei"});
    EXPECT_TRUE(IsSpecial(TSpecialKind::Fifo, fifo));
}

// The console says so too: no success, and the FIFO is still there.
TEST_F(ExportWriteFailures, TheConsoleRefusesAFifoAsTarget)
{
    core->state.table.Datenbank = tmp / "a.db";
    SaveCatalogue(core->state.table, fe);
    ASSERT_TRUE(fs::is_regular_file(tmp / "a.db"));
    const std::string fifo = tmp / "out.csv";
    ASSERT_TRUE(MakeSpecial(TSpecialKind::Fifo, fifo));
    const std::string out = CommandOutput(std::string(TUNARIS_PROBE) + " export csv '" + tmp / "a.db" + "' '" + fifo +
                                          "' 2>&1; echo exit=$?");
    EXPECT_EQ(out, "error=" + fifo + ": not a regular file\nexit=1\n");
    EXPECT_TRUE(IsSpecial(TSpecialKind::Fifo, fifo));
}

// The console's scan and sort name why they could not write the catalogue, as the
// window does: the file and the reason.
TEST_F(ExportWriteFailures, TheConsoleNamesWhyACatalogueWasNotWritten)
{
    song("A/1.mp3");
    const std::string db = tmp / "a.db";
    core->state.table.Datenbank = db;
    SaveCatalogue(core->state.table, fe);
    const std::string readOnly = tmp.write("kept.db", "old");
    ::chmod(readOnly.c_str(), 0444);
    const std::string fifo = tmp / "fifo.db";
    ASSERT_TRUE(MakeSpecial(TSpecialKind::Fifo, fifo));
    const std::string probe = TUNARIS_PROBE;
    auto scan = [&](const std::string& out) { return probe + " scan '" + music + "' '" + out + "'"; };
    auto sort = [&](const std::string& out) { return probe + " sort '" + db + "' 2 '" + out + "'"; };
    struct Case {
        std::string command, verb, target, reason;
    };
    for (const Case& c : {Case{scan(readOnly), "scan", readOnly, "read-only"},
                          Case{sort(readOnly), "sort", readOnly, "read-only"},
                          Case{scan(fifo), "scan", fifo, "not a regular file"},
                          Case{sort(fifo), "sort", fifo, "not a regular file"}}) {
        SCOPED_TRACE(c.verb + " " + c.reason);
        EXPECT_EQ(CommandOutput(c.command + " 2>&1; echo exit=$?"), c.verb + ": " + c.target + ": " + c.reason + "\nexit=1\n");
    }
    EXPECT_EQ(ReadFileBytes(readOnly), "old");
    EXPECT_TRUE(IsSpecial(TSpecialKind::Fifo, fifo));

    if (::geteuid() != 0) return; // a full disk needs a tmpfs of its own
    const std::string small = tmp.mkdir("small");
    const int code = RunInChild(
        [&] {
            if (!MountSmallTmpfs(small, "64k")) return 99;
            FillUp(small);
            const std::string out = small + "/new.db";
            const std::string expected = "scan: " + out + ": " + std::strerror(ENOSPC) + "\nexit=1\n";
            return CommandOutput(scan(out) + " 2>&1; echo exit=$?") == expected && !fs::exists(out) ? 0 : 1;
        },
        false);
    if (code != 99) {
        EXPECT_EQ(code, 0) << "a full disk";
    }
}

// The console's rename moves no file before it knows the catalogue can take the new names
// (a read-only one, a full disk), and when the save fails after all it still prints every
// move, so the user learns which files the catalogue no longer names.
TEST_F(ExportWriteFailures, TheConsoleRenamesNothingBeforeItKnowsTheCatalogueCanBeWritten)
{
    const std::vector<std::string> songs = {song("A/1.mp3"), song("B/2.mp3")};
    const std::string probe = TUNARIS_PROBE;
    auto scan = [&](const std::string& db) {
        return CommandOutput(probe + " scan '" + music + "' '" + db + "' >/dev/null 2>&1; echo $?") == "0\n";
    };
    auto rename = [&](const std::string& db) {
        return probe + " rename '" + db + "' '" + music + "' '%t - %a' 2>&1; echo exit=$?";
    };
    auto unmoved = [&] { return std::all_of(songs.begin(), songs.end(), [](const std::string& s) { return fs::exists(s); }); };

    const std::string readOnly = tmp / "kept.db";
    ASSERT_TRUE(scan(readOnly));
    const std::string before = ReadFileBytes(readOnly);
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
    EXPECT_EQ(CommandOutput(rename(readOnly)), "rename: " + readOnly + ": read-only\nexit=1\n");
    EXPECT_TRUE(unmoved());
    EXPECT_EQ(ReadFileBytes(readOnly), before);

    if (::geteuid() == 0) { // a full disk needs a tmpfs of its own
        const std::string small = tmp.mkdir("small");
        const int code = RunInChild(
            [&] {
                if (!MountSmallTmpfs(small, "64k")) return 99;
                const std::string db = small + "/full.db";
                if (!scan(db)) return 2;
                FillUp(small);
                if (CommandOutput(rename(db)) != "rename: " + db + ": " + std::strerror(ENOSPC) + "\nexit=1\n") return 3;
                return unmoved() ? 0 : 4;
            },
            false);
        if (code != 99) {
            EXPECT_EQ(code, 0) << "2 no catalogue, 3 output, 4 a song moved";
        }
    }

    const std::string db = tmp / "songs.db";
    ASSERT_TRUE(scan(db));
    const std::string old = ReadFileBytes(db);
    std::string shown;
    {
        TFailingCall failing("rename", "/songs.db");
        shown = CommandOutput(TFailingCall::Preload() + rename(db));
    }
    const std::string name = "Short Title - Some Artist.mp3";
    EXPECT_EQ(shown, "renamed=2\nunchanged=0\nwithout_tags=0\nerrors=0\nmoved=" + songs[0] + "\nto=" + music + "A/" + name +
                         "\nmoved=" + songs[1] + "\nto=" + music + "B/" + name + "\nrename: " + db + ": " +
                         std::strerror(EIO) + "\nexit=1\n");
    EXPECT_TRUE(fs::exists(music + "A/" + name) && fs::exists(music + "B/" + name));
    EXPECT_EQ(ReadFileBytes(db), old);
}

// A legal name of up to 255 bytes is written by every export: the temporary file's name
// is no longer than the target's. An SQL script whose database leaves no room for
// SQLite's journal name ("-journal" added) is refused before either file is written.
TEST_F(ExportWriteFailures, LongestLegalNamesAreWritten)
{
    RestoreEnglishTexts english;
    const std::string folder = tmp.mkdir("long");
    for (const ExportRun& e : exports()) {
        for (const size_t length : {size_t(243), size_t(255)}) {
            const std::string name = std::string(length - std::strlen(e.name), 'n') + e.name;
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(length));
            const bool refused = ExtractFileExt(name) == ".sql" && length == 255;
            fe.calls.clear();
            e.answer();
            fe.saveAnswers = {folder + "/" + name};
            e.run();
            const std::string database = ChangeFileExt(folder + "/" + name, ".db");
            EXPECT_EQ(errorsShown(), refused ? std::vector<std::string>{database + ": " + std::strerror(ENAMETOOLONG)}
                                             : std::vector<std::string>{});
            EXPECT_EQ(fs::is_regular_file(folder + "/" + name), !refused);
            if (refused) {
                EXPECT_FALSE(fs::exists(database));
            }
        }
    }
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_FALSE(IsAtomicWriteTempName(entry.path().filename().string())) << entry.path();
}

// An SQL export checks both names of its pair before it writes either: a script or a
// database that cannot be written leaves no half pair behind.
TEST_F(ExportWriteFailures, AnSqlPairIsCheckedBeforeEitherFileIsWritten)
{
    RestoreEnglishTexts english;
    const std::vector<bool> fields(kExportFieldCount, true);
    struct Case {
        const char* name;
        bool catalogue;      // else the selection
        std::string script;  // the name answered
        std::string planted; // a read-only file (or a FIFO when fifo) there before, if any
        bool fifo;
        std::string refused; // the name the message names
        std::string reason;
    };
    const std::string folder = tmp.mkdir("pairs") + "/";
    // ".s" to ".db" makes a 255-byte script name a 256-byte database name.
    const std::string longest = std::string(253, 'p') + ".s";
    const std::vector<Case> cases = {
        {"catalogue, read-only script", true, "c.sql", "c.sql", false, "c.sql", "read-only"},
        {"selection, read-only script", false, "s.sql", "s.sql", false, "s.sql", "read-only"},
        {"catalogue, database a FIFO", true, "c.sql", "c.db", true, "c.db", "not a regular file"},
        {"selection, database a FIFO", false, "s.sql", "s.db", true, "s.db", "not a regular file"},
        {"catalogue, database name too long", true, longest, "", false, std::string(253, 'p') + ".db", std::strerror(ENAMETOOLONG)},
        {"selection, database name too long", false, longest, "", false, std::string(253, 'p') + ".db", std::strerror(ENAMETOOLONG)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directory(folder);
        if (c.fifo) {
            ASSERT_TRUE(MakeSpecial(TSpecialKind::Fifo, folder + c.planted));
        } else if (!c.planted.empty()) {
            tmp.write("pairs/" + c.planted, "old");
            ::chmod((folder + c.planted).c_str(), 0444);
        }
        fe.calls.clear();
        fe.fieldAnswers = {fields};
        fe.saveAnswers = {folder + c.script};
        if (c.catalogue) core->Dispatch([this] { core->exports.ExportallTagsasSQLScript1Click(); });
        else core->Dispatch([this] { core->exports.ExportasSQL1Click(); });
        EXPECT_EQ(errorsShown(), std::vector<std::string>{folder + c.refused + ": " + c.reason});
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), c.planted.empty() ? 0 : 1);
        if (c.fifo) {
            EXPECT_TRUE(IsSpecial(TSpecialKind::Fifo, folder + c.planted));
        } else if (!c.planted.empty()) {
            EXPECT_EQ(ReadFileBytes(folder + c.planted), "old");
        }
    }
}

// A page saved through a link is written where the link points, and its style sheet
// goes beside it, not beside the link.
TEST_F(ExportWriteFailures, ThroughALinkTheStyleSheetGoesBesideThePageWritten)
{
    const std::string pages = tmp.mkdir("pages"), links = tmp.mkdir("links");
    for (const ExportRun& e : exports()) {
        if (!e.html) continue;
        SCOPED_TRACE(e.name);
        fs::remove(pages + "/formate.css");
        fs::remove(links + "/formate.css");
        fs::create_symlink(pages + "/" + e.name, links + "/" + e.name);
        fe.calls.clear();
        e.answer();
        fe.saveAnswers = {links + "/" + e.name};
        e.run();
        for (const std::string& call : fe.calls) EXPECT_EQ(call.find("ShowMessage(Error"), std::string::npos) << call;
        EXPECT_TRUE(fs::is_regular_file(pages + "/" + e.name));
        EXPECT_TRUE(fs::is_symlink(links + "/" + e.name));
        EXPECT_TRUE(fs::is_regular_file(pages + "/formate.css"));
        EXPECT_FALSE(fs::exists(links + "/formate.css"));
    }
}

} // namespace
