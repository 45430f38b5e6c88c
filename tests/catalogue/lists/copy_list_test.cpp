// The copy list's copy step on a temporary tree, and the splitting of CSV title lists.
#include "catalogue/lists/copy_list.h"
#include "catalogue/texts/copy_list_texts.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"
#include "tags/id3v2_mutagen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// A missing fixture reads as empty, which SetUp asserts against.
std::string fixture(const std::string& name) { return ReadFileBytes(std::string(TUNARIS_TEST_DATA) + "/" + name); }

// ID3v1 album and track as mutagen's own v1 parser reads them.
std::map<std::string, std::string> mutagenV1(const std::string& path)
{
    // Reads the last 128 bytes, the ID3v1 block, with mutagen's parser and prints album= and
    // track= lines, empty when a frame is absent.
    const std::string cmd = "/usr/bin/python3 -c '"
                            "import sys\nfrom mutagen.id3 import ParseID3v1\n"
                            "f = open(sys.argv[1], \"rb\"); f.seek(-128, 2); t = ParseID3v1(f.read(128)) or {}\n"
                            "print(\"album=\" + (str(t[\"TALB\"]) if \"TALB\" in t else \"\"))\n"
                            "print(\"track=\" + (str(t[\"TRCK\"]) if \"TRCK\" in t else \"\"))' '" +
                            path + "'";
    std::map<std::string, std::string> out;
    FILE* p = ::popen(cmd.c_str(), "r");
    char line[512];
    while (p && std::fgets(line, sizeof line, p)) {
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        const auto eq = s.find('=');
        // Each key=value line goes into the map; lines without = are ignored.
        if (eq != std::string::npos) out[s.substr(0, eq)] = s.substr(eq + 1);
    }
    if (p) ::pclose(p);
    return out;
}

std::vector<std::string> entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Sorted so the checks do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

class CopyList : public ::testing::Test {
protected:
    void SetUp() override
    {
        mp3 = fixture("cbr64.mp3");
        wma = fixture("tagged.wma");
        ASSERT_FALSE(mp3.empty());
        ASSERT_FALSE(wma.empty());
        // Three copies of one mp3; b.MP3 checks that an upper-case extension still counts.
        for (const char* n : {"a.mp3", "b.MP3", "c.mp3"}) songs.push_back(tmp.write(std::string("src/") + n, mp3));
        dst = tmp.mkdir("dst");
    }

    TempFolder tmp;
    std::string mp3, wma, dst;
    std::vector<std::string> songs;
};

TEST_F(CopyList, AlbumAndTracksAreStampedIntoTheCopiesOnly)
{
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen missing";
    std::vector<std::string> shown;
    // The album is trimmed, so "  Best of " becomes "Best of". Tracks follow list position from 1,
    // and the callback gets each target path in order.
    const TCopyListResult r = CopyListFiles(songs, dst, "  Best of ", [&](const std::string& d) { shown.push_back(d); });
    EXPECT_EQ(r.Copied, 3);
    EXPECT_TRUE(r.Failed.empty());
    EXPECT_EQ(shown, (std::vector<std::string>{dst + "/a.mp3", dst + "/b.MP3", dst + "/c.mp3"}));
    const char* names[] = {"a.mp3", "b.MP3", "c.mp3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        const std::string copy = dst + "/" + names[i];
        const MutagenView v2 = ReadWithMutagen(copy);
        ASSERT_TRUE(v2.ok);
        EXPECT_EQ(v2.fields.at("album"), "Best of");
        EXPECT_EQ(v2.fields.at("track"), std::to_string(i + 1));
        // Both the ID3v2 and the ID3v1 tag carry album and track.
        const auto v1 = mutagenV1(copy);
        EXPECT_EQ(v1.at("album"), "Best of");
        EXPECT_EQ(v1.at("track"), std::to_string(i + 1));
        // Only the copies are stamped; the sources stay byte-identical.
        EXPECT_EQ(ReadFileBytes(songs[i]), mp3);
    }
    EXPECT_EQ(entries(dst), (std::vector<std::string>{"a.mp3", "b.MP3", "c.mp3"}));
}

TEST_F(CopyList, TheSameSongTwiceIsCopiedTwiceAndTheSecondTrackWins)
{
    if (!MutagenAvailable()) GTEST_SKIP() << "mutagen missing";
    // An existing file of that name is overwritten. The second copy of a.mp3 then overwrites the
    // first, so track is 2 and one file remains.
    tmp.write("dst/a.mp3", "an older file of that name");
    const TCopyListResult r = CopyListFiles({songs[0], songs[0]}, dst, "Best of");
    EXPECT_EQ(r.Copied, 2);
    EXPECT_EQ(ReadWithMutagen(dst + "/a.mp3").fields.at("track"), "2");
    EXPECT_EQ(entries(dst), std::vector<std::string>{"a.mp3"});
}

TEST_F(CopyList, WithoutAnAlbumTheCopiesAreByteIdentical)
{
    // An album of blanks stamps nothing.
    const TCopyListResult r = CopyListFiles(songs, dst, "   ");
    EXPECT_EQ(r.Copied, 3);
    for (const char* n : {"a.mp3", "b.MP3", "c.mp3"}) EXPECT_EQ(ReadFileBytes(dst + "/" + n), mp3) << n;
}

TEST_F(CopyList, AWmaCopyIsNeverStamped)
{
    const std::string song = tmp.write("src/song.wma", wma);
    const TCopyListResult r = CopyListFiles({song}, dst, "Best of");
    EXPECT_EQ(r.Copied, 1);
    EXPECT_EQ(ReadFileBytes(dst + "/song.wma"), wma);
}

TEST_F(CopyList, ATargetThatIsTheSourceIsSkippedAndLeftUntouched)
{
    // The hard link makes dst/b.MP3 the same file as the source. Copying into the source folder
    // gives two skips, and copying b.MP3 onto its link gives one.
    fs::create_hard_link(songs[1], dst + "/b.MP3");
    const TCopyListResult r = CopyListFiles({songs[0], songs[1]}, tmp / "src", "Best of");
    const TCopyListResult r2 = CopyListFiles({songs[1]}, dst, "Best of");
    EXPECT_EQ(r.Skipped, 2);
    EXPECT_EQ(r.Copied, 0);
    EXPECT_EQ(r2.Skipped, 1);
    EXPECT_TRUE(r.Failed.empty());
    for (const std::string& s : songs) EXPECT_EQ(ReadFileBytes(s), mp3);
    EXPECT_EQ(entries(tmp / "src"), (std::vector<std::string>{"a.mp3", "b.MP3", "c.mp3"}));
}

TEST_F(CopyList, FailedCopiesAreReportedAndLeaveNothingBehind)
{
    // The tree must be reachable for the unprivileged child; the target folder is read-only.
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod((tmp / "src").c_str(), 0755);
    ::chmod(dst.c_str(), 0555);
    const std::string missing = tmp / "src/gone.mp3";
    const int rc = RunInChild([&] {
        const TCopyListResult r = CopyListFiles({songs[0], missing}, dst, "Best of");
        if (r.Copied != 0 || r.Failed.size() != 2) return 1;
        if (r.Failed[0].Source != songs[0] || r.Failed[0].Reason.empty() || r.Failed[1].Source != missing) return 2;
        const std::string text = CopyFailureMessage(r, TCopyListTexts().CopyFailed, '.');
        if (text.rfind("2 files could not be copied:\n" + songs[0] + ": ", 0) != 0) return 3;
        return 0;
    });
    // RunInChild gives 99 when it could not drop rights.
    ASSERT_NE(rc, 99) << "could not drop rights";
    EXPECT_EQ(rc, 0);
    // No partial target is left behind.
    EXPECT_TRUE(entries(dst).empty());
    EXPECT_EQ(ReadFileBytes(songs[0]), mp3);
}

TEST(CopyListMessages, FailureListNamesTheFirstFew)
{
    TCopyListResult r;
    for (int i = 0; i < 7; ++i) r.Failed.push_back({"/m/" + std::to_string(i) + ".mp3", "Permission denied"});
    // With a limit of 2 only the first two failures are listed, then a line of the given
    // character; the header still counts all 7.
    EXPECT_EQ(CopyFailureMessage(r, "%d files could not be copied:", '.', 2),
              "7 files could not be copied:\n/m/0.mp3: Permission denied\n/m/1.mp3: Permission denied\n...");
}

TEST(CsvList, SplitStringSplitsAtEveryDelimiter)
{
    struct Case {
        const char* text;
        const char* delimiters;
        // Every delimiter character splits and quotes are not special. An empty text gives no
        // fields, while a lone delimiter gives two empty ones.
        std::vector<std::string> fields;
    } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {"\"a;b\";c", ";", {"\"a", "b\"", "c"}},
        {"abc", "", {"abc"}},
        {"", ";", {}},
        {";", ";", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitString(c.text, c.delimiters), c.fields);
    }
}

TEST(CsvList, LinesThatWouldSearchNothingAreSkipped)
{
    const std::string longTitle(60, 'x');
    struct Case {
        const char* name;
        std::string line;
        std::string separators;
        TCsvListColumns columns;
        bool searches;
        TCsvListTerms terms;
    } cases[] = {
        {"title and artist, two separators", "Hush,Lena;x", ",;", {1, 0, 2}, true, {"Hush", "", "Lena"}},
        {"album only", "a;Paper Boats", ";", {0, 2, 0}, true, {"", "Paper Boats", ""}},
        {"long title kept whole for the search to cut", longTitle + ";b", ";", {1, 0, 0}, true, {longTitle, "", ""}},
        {"missing column", "Hush", ";", {1, 0, 2}, false},
        {"empty line", "", ";", {1, 0, 0}, false},
        {"blank fields", "  ; \t", ";", {1, 2, 0}, false},
        {"no column chosen", "Hush;Lena", ";", {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = CsvListTerms(c.line, c.separators, c.columns);
        ASSERT_EQ(t.has_value(), c.searches);
        if (!t) continue;
        EXPECT_EQ(t->Title, c.terms.Title);
        EXPECT_EQ(t->Album, c.terms.Album);
        EXPECT_EQ(t->Artist, c.terms.Artist);
    }
}

} // namespace
