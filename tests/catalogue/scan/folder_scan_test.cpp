/*
 * Tests the recursive folder walk and its helpers. Recorder turns each callback into
 * "folder-relative-to-root|name", so a whole walk can be compared as one vector, and makeTree
 * builds the tree most tests walk. ScanFiles reports the matching files of a folder, sorted
 * without case, before it enters its subfolders. ScanDirectories reports folders instead, and both
 * walks share one TScanControl whose abort flag outlasts a single walk. Linked folders are entered
 * only when their target has not been walked already. DriveReady, MatchesMask and ClearReadOnly
 * are checked on their own.
 */
#include "catalogue/scan/folder_scan.h"

#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {
// Every callback as "folder-relative-to-root|name".
struct Recorder {
    // The prefix cut from each reported folder. It must end in the separator, so that files of the
    // top folder come out as "|a.mp3".
    std::string root;
    std::vector<std::string> seen;
    ScanCallback callback()
    {
        // The lambda captures this, so the Recorder must outlive every call of the callback it
        // returns.
        return [this](const std::string& folder, const TScanEntry& e) {
            seen.push_back(folder.substr(root.size()) + "|" + e.Name);
            return true;
        };
    }
};

// b.MP3, a.mp3 and B.mp3 differ only in case. c.txt and song.mp3x must not match "*.mp3", and
// Live.mp3 is a folder whose name does match it.
void makeTree(const TempFolder& tmp)
{
    tmp.write("m/b.MP3");
    tmp.write("m/a.mp3");
    tmp.write("m/B.mp3");
    tmp.write("m/c.txt");
    tmp.write("m/song.mp3x");
    tmp.mkdir("m/Live.mp3");
    tmp.write("m/Live.mp3/x.mp3");
    tmp.write("m/sub/z.wma");
    tmp.write("m/sub/y.mp3");
}
} // namespace

TEST(FolderScan, FilesInSortedOrderWithTheMaskWithoutCase)
{
    TempFolder tmp;
    makeTree(tmp);
    // The walk gives the same result whether or not the start folder ends in a separator.
    for (const std::string& start : {tmp / "m", tmp / "m/"}) {
        SCOPED_TRACE(start);
        Recorder r{tmp / "m/"};
        ScanFiles(start, "*.mp3", r.callback());
        // Names equal without case keep byte order, so B.mp3 comes before b.MP3. Subfolders come
        // after all files of their parent.
        EXPECT_EQ(r.seen, (std::vector<std::string>{"|a.mp3", "|B.mp3", "|b.MP3", "Live.mp3/|x.mp3", "sub/|y.mp3"}));
    }
    Recorder all{tmp / "m/"};
    ScanFiles(tmp / "m", "*.*", all.callback());
    // The eight files makeTree writes; the folder Live.mp3 is not reported as a file.
    EXPECT_EQ(all.seen.size(), 8u);
    Recorder none{""};
    // An empty start path and a missing folder both report nothing and do not throw.
    ScanFiles("", "*.mp3", none.callback());
    ScanFiles(tmp / "missing", "*.mp3", none.callback());
    EXPECT_TRUE(none.seen.empty());
}

TEST(FolderScan, DirectoriesMatchingTheMaskAreReportedTwice)
{
    TempFolder tmp;
    makeTree(tmp);
    Recorder r{tmp / "m/"};
    ScanDirectories(tmp / "m", "*.mp3", r.callback());
    // Live.mp3 is reported once as a matching entry of m and once more when the subfolders are
    // walked. sub does not match the mask, so it comes only the second time.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"|Live.mp3", "|Live.mp3", "|sub"}));
}

TEST(FolderScan, CancelStopsThisWalkAndTheNext)
{
    TempFolder tmp;
    makeTree(tmp);
    Recorder r{tmp / "m/"};
    TScanControl control;
    ScanFiles(
        tmp / "m", "*.mp3",
        [&](const std::string& f, const TScanEntry& e) {
            r.callback()(f, e);
            // The flag is raised from inside the callback, during the first folder.
            control.ScanAborted = true; // Cancel pressed while the first file was added
            return true;
        },
        control);
    // The files of the folder being read are still reported; no folder below is entered.
    EXPECT_EQ(r.seen, (std::vector<std::string>{"|a.mp3", "|B.mp3", "|b.MP3"}));
    r.seen.clear();
    // The control is reused without being reset, so this second walk reports nothing at all.
    ScanFiles(tmp / "m", "*.wma", r.callback(), control);
    EXPECT_TRUE(r.seen.empty());
}

TEST(FolderScan, LinkToAnAncestorIsNotEnteredAgain)
{
    TempFolder tmp;
    makeTree(tmp);
    // back leads to an ancestor, self to its own folder, and dangling to nothing. linked leads
    // outside m and is walked like any other folder.
    std::filesystem::create_directory_symlink(tmp / "m", tmp / "m/sub/back");
    std::filesystem::create_directory_symlink(tmp / "m/sub", tmp / "m/sub/self");
    std::filesystem::create_directory_symlink(tmp / "other", tmp / "m/dangling");
    tmp.write("elsewhere/e.mp3");
    std::filesystem::create_directory_symlink(tmp / "elsewhere", tmp / "m/linked");
    Recorder r{tmp / "m/"};
    ScanFiles(tmp / "m", "*.mp3", r.callback());
    EXPECT_EQ(r.seen, (std::vector<std::string>{"|a.mp3", "|B.mp3", "|b.MP3", "linked/|e.mp3", "Live.mp3/|x.mp3", "sub/|y.mp3"}));
    Recorder d{tmp / "m/"};
    ScanDirectories(tmp / "m", "*.*", d.callback());
    // "*.*" matches every folder entry of a folder first; then each subfolder is reported and walked.
    EXPECT_EQ(d.seen, (std::vector<std::string>{"|.", "|..", "|linked", "|Live.mp3", "|sub", "|linked", "linked/|.",
                                                "linked/|..", "|Live.mp3", "Live.mp3/|.", "Live.mp3/|..", "|sub", "sub/|.",
                                                "sub/|..", "sub/|back", "sub/|self"}));
}

TEST(FolderScan, AFolderReachedByManyLinksIsWalkedOnce)
{
    TempFolder tmp;
    // Two links to one album beside it: its songs come once, by the first path in order.
    tmp.write("m/album/1.mp3");
    tmp.write("m/album/2.mp3");
    // Both links sort after album, so album is walked first under its own name and the links are
    // skipped.
    std::filesystem::create_directory_symlink(tmp / "m/album", tmp / "m/b-link");
    std::filesystem::create_directory_symlink(tmp / "m/album", tmp / "m/c-link");
    // A chain of 20 levels, each linking twice to the next: 2^20 paths to the last song.
    for (int level = 0; level < 20; ++level) {
        const std::string here = "m/chain/" + std::to_string(level);
        tmp.mkdir(here);
        for (const char* name : {"/x", "/y"})
            std::filesystem::create_directory_symlink(tmp / ("m/chain/" + std::to_string(level + 1)), tmp / (here + name));
    }
    tmp.write("m/chain/20/deep.mp3");
    Recorder r{tmp / "m/"};
    ScanFiles(tmp / "m", "*.mp3", r.callback());
    std::string deep = "chain/0/";
    // Only the x link of each level is followed. Without the check for folders already walked,
    // deep.mp3 would be reached 2^20 times.
    for (int level = 0; level < 20; ++level) deep += "x/";
    EXPECT_EQ(r.seen, (std::vector<std::string>{"album/|1.mp3", "album/|2.mp3", deep + "|deep.mp3"}));

    Recorder d{tmp / "m/"};
    ScanDirectories(tmp / "m", "*.mp3", d.callback());
    // Neither link to album is reported, because its target was already walked.
    EXPECT_EQ(std::count(d.seen.begin(), d.seen.end(), "|b-link") + std::count(d.seen.begin(), d.seen.end(), "|c-link"), 0);
    // The real folders chain/1 to chain/20 are not reported either, since each was already reached
    // through an x link.
    EXPECT_EQ(d.seen.size(), 3u + 20u) << "album, chain, chain/0, then one link per level";
}

TEST(FolderScan, UnreadableFolderIsSkipped)
{
    TempFolder tmp;
    makeTree(tmp);
    tmp.write("m/locked/l.mp3");
    // Every folder leading to the songs gets full permissions, so only m/locked cannot be read.
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
    for (const char* f : {"m", "m/sub", "m/Live.mp3"}) std::filesystem::permissions(tmp / f, std::filesystem::perms::all);
    std::filesystem::permissions(tmp / "m/locked", std::filesystem::perms::none);
    // The child process returns 0 only when the walk skipped locked and DriveReady refused it.
    EXPECT_EQ(RunInChild([&] {
                  Recorder r{tmp / "m/"};
                  ScanFiles(tmp / "m", "*.mp3", r.callback());
                  bool ok = r.seen == std::vector<std::string>{"|a.mp3", "|B.mp3", "|b.MP3", "Live.mp3/|x.mp3", "sub/|y.mp3"};
                  return ok && !DriveReady(tmp / "m/locked/") ? 0 : 1;
              }),
              0);
}

TEST(FolderScan, DriveReady)
{
    TempFolder tmp;
    tmp.write("f.mp3");
    // True for an existing folder; false for a file, a missing folder and an empty path.
    EXPECT_TRUE(DriveReady(tmp.path()));
    EXPECT_FALSE(DriveReady(tmp / "f.mp3"));
    EXPECT_FALSE(DriveReady(tmp / "missing/"));
    EXPECT_FALSE(DriveReady(""));
}

TEST(FolderScan, Masks)
{
    struct Row {
        const char* name;
        const char* mask;
        bool match;
    };
    // Matching ignores case, and '*' may match nothing, as with ".mp3". "*.*" also matches a name
    // without a dot, while '?' needs exactly one character.
    const Row rows[] = {
        {"a.mp3", "*.mp3", true},
        {"X.MP3", "*.mp3", true},
        {"a.mp3x", "*.mp3", false},
        {"mp3", "*.mp3", false},
        {".mp3", "*.mp3", true},
        {"a.b.mp3", "*.mp3", true},
        {"noext", "*.*", true},
        {"a.wma", "*.mp3", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"a.mp3", "*", true},
        {"a*b", "a*b", true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + r.mask);
        EXPECT_EQ(MatchesMask(r.name, r.mask), r.match);
    }
}

TEST(FolderScan, ClearReadOnly)
{
    TempFolder tmp;
    std::string f = tmp.write("r.mp3");
    ::chmod(f.c_str(), 0444);
    ClearReadOnly(f);
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    // Starting from 0444, ClearReadOnly adds only the owner's write bit.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // A missing file raises no error.
    ClearReadOnly(tmp / "missing"); // ignored
}
