// The copy list's commands over the fake frontend: songs of the grid and of a CSV title
// list into the list, and the Copy button copying and stamping them.
#include "catalogue/lists/copy_list.h"
#include "catalogue/search/search.h"
#include "catalogue/texts/german_texts.h"
#include "catalogue/texts/texts.h"
#include "support/core_fixture.h"
#include "support/leftover_files.h"
#include "support/special_files.h"
#include "support/unprivileged.h"
#include "tags/id3v1_tag.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class CopyListCommands : public CoreFixture {
protected:
    void add(const std::string& path, const std::string& title, const std::string& artist)
    {
        push(path, title);
        EditSong(core->state.table, core->state.table.Anzahl - 1, [&](Datenrecord& r) {
            SetRecordText(r.Titel, title);
            SetRecordText(r.Artist, artist);
        });
    }
    // All songs in the grid, in catalogue order.
    void showAll()
    {
        fe.maxErg = 100;
        core->Dispatch([&] { core->search.SuchbuttonClick(); });
    }
    TCopyListCommands& cl() { return core->copyList; }
};

TEST_F(CopyListCommands, MarkedSongsAreCopiedStampedAndReported)
{
    const std::vector<std::string> sources = {song("a/one.mp3"), song("b/two.mp3"), song("c/three.mp3")};
    const std::string original = ReadFileBytes(sources[0]);
    for (size_t i = 0; i < sources.size(); ++i) add(sources[i], "Song " + std::to_string(i), "Lena");
    showAll();
    core->state.erg.SetSelection({0, 1, 6, 3});
    run([&] { cl().ZurKopierlistehonzufgen1Click(); });
    EXPECT_EQ(fe.copyList, sources);
    EXPECT_EQ(fe.copyListShown, 1);

    const std::string target = tmp.mkdir("player");
    fe.copyListAlbum = "  Best of ";
    fe.folderAnswers.push_back(target);
    run([&] { cl().KopierenClick(); });
    EXPECT_EQ(fe.calls.back(), "BrowseFolder(): Select Target-folder | ");
    EXPECT_EQ(fe.copyListCaptions, (std::vector<std::string>{"Copy File " + target + "/one.mp3",
                                                             "Copy File " + target + "/two.mp3",
                                                             "Copy File " + target + "/three.mp3", "Copy finished!"}));
    EXPECT_TRUE(fe.messages().empty());
    const char* names[] = {"one.mp3", "two.mp3", "three.mp3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        TID3v1Tag v1;
        ASSERT_EQ(v1.ReadFromFile(target + "/" + names[i]), MP3ERR_None);
        EXPECT_EQ(v1.Album(), "Best of");
        EXPECT_EQ(v1.Track(), std::to_string(i + 1));
    }
    EXPECT_EQ(ReadFileBytes(sources[0]), original);

    // A folder that cannot take the copies: still "Copy finished!", then one error listing them.
    fe.copyListCaptions.clear();
    fe.folderAnswers.push_back(tmp / "no such folder");
    run([&] { cl().KopierenClick(); });
    EXPECT_EQ(fe.copyListCaptions, std::vector<std::string>{"Copy finished!"});
    ASSERT_EQ(fe.messages().size(), 1u);
    EXPECT_EQ(fe.messages()[0].rfind("3 files could not be copied:\n" + sources[0] + ": ", 0), 0u) << fe.messages()[0];
    EXPECT_NE(fe.calls.back().find("ShowMessage(Error,900)"), std::string::npos);

    // Cancel in the folder dialog copies nothing.
    fe.copyListCaptions.clear();
    fe.folderAnswers.push_back(std::nullopt);
    run([&] { cl().KopierenClick(); });
    EXPECT_TRUE(fe.copyListCaptions.empty());
}

// Bytes the process has written so far, or -1.
long long BytesWritten(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
        if (key == "wchar:") return value;
    return -1;
}

TEST_F(CopyListCommands, CopyCutShortLeavesNothingAndEarlierLeftoversGo)
{
    // A large song, so the copy is killed well before its end.
    const std::string big = music + "big.mp3";
    constexpr long long kSize = 512ll << 20;
    std::ofstream(big).close();
    std::filesystem::resize_file(big, kSize);
    const std::string target = tmp.mkdir("player");
    fe.copyList = {big};
    const pid_t pid = ::fork();
    if (pid == 0) {
        fe.folderAnswers.push_back(target);
        run([&] { cl().KopierenClick(); });
        ::_exit(0);
    }
    const long long start = BytesWritten(pid);
    ASSERT_GE(start, 0) << "no /proc/PID/io";
    while (BytesWritten(pid) >= 0 && BytesWritten(pid) < start + (32ll << 20)) ::usleep(100);
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ran to its end";
    EXPECT_TRUE(std::filesystem::is_empty(target));

    // Where the copies had names: this user's unheld ones go with the next copy.
    LeftoverFiles left(target, ".tunaris-copy-0000ABCD", ".tunaris-copy-1111ABCD", ".tunaris-copy-2222ABCD");
    const std::string other = tmp.write("player/.tunaris-copy-not-ours");
    fe.copyList = {song("a/one.mp3")};
    fe.folderAnswers.push_back(target);
    run([&] { cl().KopierenClick(); });
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_TRUE(std::filesystem::exists(target + "/one.mp3"));
    EXPECT_TRUE(left.OwnRemoved());
    EXPECT_TRUE(left.OthersKept());
    EXPECT_TRUE(std::filesystem::exists(other));
}

// A copy whose name in the target folder is a FIFO or a device node is listed as
// failed with the reason and leaves it there; the other songs are copied.
TEST_F(CopyListCommands, ATargetThatIsNoRegularFileIsListedAndKept)
{
    const std::vector<std::string> sources = {song("a/one.mp3"), song("b/two.mp3")};
    for (const TSpecialTarget& t : SpecialTargets()) {
        SCOPED_TRACE(t.name);
        const std::string target = tmp.mkdir(std::string("player-") + std::to_string(int(t.kind)));
        if (!MakeSpecial(t.kind, target + "/one.mp3")) continue; // no right to make a device node here
        fe.calls.clear();
        fe.copyList = sources;
        fe.folderAnswers.push_back(target);
        run([&] { cl().KopierenClick(); });
        EXPECT_EQ(fe.messages(), std::vector<std::string>{"1 files could not be copied:\n" + sources[0] + ": " +
                                                          Texts().NotRegularFile});
        EXPECT_TRUE(IsSpecial(t.kind, target + "/one.mp3"));
        EXPECT_EQ(ReadFileBytes(target + "/two.mp3"), ReadFileBytes(sources[1]));
        for (const auto& e : std::filesystem::directory_iterator(target))
            EXPECT_EQ(e.path().filename().string().rfind(".tunaris-copy-", 0), std::string::npos) << e.path();
    }
}

// A target that is busy (a mount point, which no rename replaces) is listed with the
// in-use text; a failure of another kind with the system's reason.
TEST_F(CopyListCommands, ATargetInUseIsListedWithTheInUseText)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a private mount";
    const std::vector<std::string> sources = {song("a/one.mp3"), song("b/two.mp3")};
    fe.copyList = sources;
    const std::string target = tmp.mkdir("player");
    const std::string held = tmp.write("player/one.mp3", "held");
    const std::string other = tmp.write("other", "other");
    tmp.mkdir("player/two.mp3/inside");
    const int code = RunInChild(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(other.c_str(), held.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return 99;
            fe.folderAnswers.push_back(target);
            run([&] { cl().KopierenClick(); });
            const std::string expected = "2 files could not be copied:\n" + sources[0] + ": " + Texts().FileInUse +
                                         "\n" + sources[1] + ": " + std::error_code(EISDIR, std::generic_category()).message();
            if (fe.messages() == std::vector<std::string>{expected}) return 0;
            for (const std::string& m : fe.messages()) std::fprintf(stderr, "%s\n", m.c_str());
            return 1;
        },
        false);
    if (code == 99) GTEST_SKIP() << "cannot mount here";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadFileBytes(held), "held");
}

TEST_F(CopyListCommands, OnlyPathsEnterTheList)
{
    add(music + "x.mp3", "Hush", "Lena");
    // An empty result: the grid's "n/a" row is marked, but it is no song.
    fe.SetSearchText(TSearchBox::Titel, "nothing like this");
    core->Dispatch([&] { core->search.SuchbuttonClick(); });
    ASSERT_EQ(core->state.erg.Cells(6, 1), "n/a");
    core->state.erg.SetSelection({0, 1, 6, 1});
    run([&] { cl().ZurKopierlistehonzufgen1Click(); });
    run([&] { cl().AppendallSongstoCopylist1Click(); });
    EXPECT_TRUE(fe.copyList.empty());
    EXPECT_EQ(fe.copyListShown, 2);
    EXPECT_TRUE(fe.messages().empty());

    core->state.erg.SetSelection({0, 0, 6, 0});
    run([&] { cl().ZurKopierlistehonzufgen1Click(); });
    EXPECT_EQ(fe.calls.back(), "ShowMessage(Error,900): No Song marked!");
    EXPECT_EQ(fe.copyListShown, 2);
}

TEST_F(CopyListCommands, CsvListLooksUpOneSongPerLine)
{
    const std::string longTitle = "Long title " + std::string(49, 'x');
    ASSERT_EQ(longTitle.size(), 60u);
    add(music + "other/alpha.mp3", "Alpha", "Other");
    add(music + "lena/alpha.mp3", "Alpha", "Lena");
    add(music + "lena/long.mp3", longTitle, "Lena"); // the record keeps the first 50 characters
    add(music + "lena/beta.mp3", "Beta", "Lena");
    fe.copyList = {"/earlier.mp3"};
    fe.histories[0] = {"kept"};

    struct Line {
        std::string text;
        std::string found; // "" adds nothing
    } lines[] = {
        {"alpha,x;lena", music + "lena/alpha.mp3"},      // two separators, title and artist
        {longTitle + ",;Lena", music + "lena/long.mp3"}, // searched by its first 50 characters
        {"Beta", ""},                                    // the artist column is missing
        {"", ""},                                        // empty line
        {"Gamma,;Lena", ""},                             // no song of that title
        {"\"Beta\",;Lena", ""},                          // quotes stay part of the field
        {"beta,;", music + "lena/beta.mp3"},             // an empty artist searches the title alone
    };
    std::string csv;
    std::vector<std::string> expected = fe.copyList;
    for (const Line& l : lines) {
        csv += l.text + "\r\n";
        if (!l.found.empty()) expected.push_back(l.found);
    }
    const std::string file = tmp.write("list.csv", csv);
    fe.csvListAnswers.push_back(TCsvListSettings{{1, 0, 3}, ",;", file});
    run([&] { cl().CopyfromCSVList1Click(); });

    EXPECT_EQ(fe.copyList, expected);
    EXPECT_EQ(core->state.searchState.Searchmode, Searchforlist);
    // The caption after line 0 and at the end, counting the whole list.
    EXPECT_EQ(fe.copyListCaptions, (std::vector<std::string>{"Tunaris - 2 Songs", "Tunaris - 4 Songs"}));
    EXPECT_GE(fe.copyListShown, 2);
    EXPECT_EQ(fe.histories[0], std::vector<std::string>{"kept"}) << "list look-ups leave the histories alone";
    EXPECT_TRUE(fe.messages().empty());
}

TEST_F(CopyListCommands, CsvListCancelAndUnreadableFile)
{
    add(music + "x.mp3", "Hush", "Lena");
    fe.csvListAnswers.push_back(std::nullopt);
    run([&] { cl().CopyfromCSVList1Click(); });
    EXPECT_EQ(core->state.searchState.Searchmode, NormalSearch);
    EXPECT_TRUE(fe.copyListCaptions.empty());

    // A list that cannot be read, or none chosen, is named with the reason in the
    // program's language.
    const std::string missing = tmp / "missing.csv";
    const std::string noSuchFile = std::strerror(ENOENT);
    struct Case {
        bool german;
        std::string file, shown;
    };
    const Case cases[] = {
        {false, missing, "Cannot open file \"" + missing + "\": " + noSuchFile},
        {false, tmp.path(), "Cannot open file \"" + tmp.path() + "\": " + std::strerror(EISDIR)},
        {true, "", "Die Datei \"\" kann nicht geöffnet werden: " + noSuchFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        InstallTexts(c.german ? GermanTexts() : TTexts{});
        fe.calls.clear();
        fe.csvListAnswers.push_back(TCsvListSettings{{1, 0, 0}, ";", c.file});
        run([&] { cl().CopyfromCSVList1Click(); });
        EXPECT_EQ(fe.messages(), std::vector<std::string>{c.shown});
        EXPECT_TRUE(fe.copyList.empty());
    }
    InstallTexts({});
}

TEST(CsvListTerm, CutToWhatARecordFieldHolds)
{
    EXPECT_EQ(TagstringTerm(std::string(60, 'x')), std::string(50, 'x'));
    // 50 single-byte characters, not 50 bytes of UTF-8: each "\xC3\xA4" is one.
    std::string umlauts, expected;
    for (int i = 0; i < 60; ++i) umlauts += "\xC3\xA4";
    for (int i = 0; i < 50; ++i) expected += "\xC3\xA4";
    EXPECT_EQ(TagstringTerm(umlauts), expected);
}

} // namespace
