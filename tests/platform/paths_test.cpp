/*
 * Checks path helpers that split a path at '/' only into folder, name and extension, and that add
 * or remove trailing delimiters and change extensions. It also checks whether a path lies under a
 * folder by whole components, and it tests existence checks and creating chains of folders.
 */
#include "platform/paths.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

TEST(Paths, Parts)
{
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        const char* ext;
    } rows[] = {
        {"/music/a/Song.mp3", "/music/a/", "Song.mp3", ".mp3"},
        {"/music/a.b/Song", "/music/a.b/", "Song", ""},
        {"/music/Live.mp3/", "/music/Live.mp3/", "", ""},
        {"Song.tar.MP3", "", "Song.tar.MP3", ".MP3"},
        {"/", "/", "", ""},
        {"", "", "", ""},
        {"/x/.hidden", "/x/", ".hidden", ".hidden"},
        {"C:\\Musik\\a.mp3", "", "C:\\Musik\\a.mp3", ".mp3"}, // '\' and ':' are no separators here
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        // The folder keeps its trailing '/'. The extension starts at the last '.' of the name part
        // only, so a dot inside a folder is ignored and ".hidden" is entirely extension. A path
        // ending in '/' has an empty name.
        EXPECT_EQ(ExtractFilePath(r.path), r.folder);
        EXPECT_EQ(ExtractFileName(r.path), r.name);
        EXPECT_EQ(ExtractFileExt(r.path), r.ext);
    }
    // The extension after the last dot of the name is replaced. A name without a dot gets the
    // extension appended, and an empty extension removes the last one.
    EXPECT_EQ(ChangeFileExt("/d/tunaris.ini", ".bak"), "/d/tunaris.bak");
    EXPECT_EQ(ChangeFileExt("/d.x/tunaris", ".bak"), "/d.x/tunaris.bak");
    EXPECT_EQ(ChangeFileExt("a.b.c", ""), "a.b");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/m"), "/m/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/m/"), "/m/");
    // An empty path becomes "/", and trimming never removes the root itself.
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/m//"), "/m");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(Paths, IsUnderFolderOnComponentBoundaries)
{
    struct Row {
        const char* path;
        const char* folder;
        bool under;
    } rows[] = {
        {"/m/Music/a.mp3", "/m/Music", true},
        {"/m/Music/a.mp3", "/m/Music/", true},
        {"/m/Music/sub/a.mp3", "/m/Music/", true},
        {"/m/Music", "/m/Music/", true},
        {"/m/Music2/a.mp3", "/m/Music", false},
        {"/m/Musi", "/m/Music", false},
        {"/m/music/a.mp3", "/m/Music", false}, // bytes, not letter case
        {"/anything", "/", true},
        {"relative/a", "/", false},
        {"/m/a.mp3", "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.path) + " in " + r.folder);
        // Matching is by whole components: "/m/Music2" is not under "/m/Music", the folder itself
        // counts as under, and an empty folder matches nothing.
        EXPECT_EQ(IsUnderFolder(r.path, r.folder), r.under);
    }
}

TEST(Paths, ExistenceAndForceDirectories)
{
    TempFolder tmp;
    const std::string dir = tmp.path();
    tmp.write("file", "x");
    EXPECT_TRUE(FileExists(dir + "file"));
    // FileExists is false for a folder, and DirectoryExists is false for a file.
    EXPECT_FALSE(FileExists(dir));
    EXPECT_TRUE(DirectoryExists(dir));
    EXPECT_FALSE(DirectoryExists(dir + "file"));
    EXPECT_FALSE(FileExists(dir + "none"));

    EXPECT_TRUE(ForceDirectories(dir + "a/b/c/"));
    EXPECT_TRUE(DirectoryExists(dir + "a/b/c"));
    // An existing chain is still a success. A regular file in the way, or at the target, gives
    // false.
    EXPECT_TRUE(ForceDirectories(dir + "a/b/c"));
    EXPECT_FALSE(ForceDirectories(dir + "file/sub"));
    EXPECT_FALSE(ForceDirectories(dir + "file"));
}
