/*
 * Tests how InitDataFolders and related helpers derive the settings, program, documents and music
 * folders from a TFolderEnvironment. envIn builds a fake home and program file inside a
 * TempFolder, so every expected path is built from that temporary root. The fixture field f holds
 * the latest result. Cases cover the per-user default, the XDG variables and user-dirs.dirs,
 * portable mode set off by an ini file beside the program, the write probe in the program folder,
 * and QuoteIfNeeded.
 */
#include "catalogue/store/data_folder.h"

#include "platform/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {
// What the last InitDataFolders found.
class DataFolder : public ::testing::Test {
protected:
    TDataFolders f;
};

// The program file only has to exist. Its name, without any extension, names the settings folder
// and the ini file.
TFolderEnvironment envIn(const TempFolder& tmp, const std::string& program = "bin/tunaris")
{
    TFolderEnvironment env;
    env.Home = tmp / "home";
    env.ProgramPath = tmp / program;
    tmp.mkdir("home");
    tmp.write(program, "#!");
    return env;
}
} // namespace

TEST_F(DataFolder, PerUserFolders)
{
    TempFolder tmp;
    TFolderEnvironment env = envIn(tmp);
    f = InitDataFolders(env);
    // With no XDG variables, the default is a fixed folder under home/.local/share, ending in a
    // slash like every folder here.
    EXPECT_EQ(f.SettingsFolder, tmp / "home/.local/share/Korvath/tunaris/");
    EXPECT_TRUE(DirectoryExists(f.SettingsFolder));
    EXPECT_EQ(f.IniFileName, f.SettingsFolder + "tunaris.ini");
    EXPECT_EQ(f.ProgramFolder, tmp / "bin/");
    EXPECT_EQ(f.DocumentsFolder, tmp / "home/Documents/");
    EXPECT_EQ(f.MusicFolder, tmp / "home/Music/");
    EXPECT_FALSE(f.PortableMode);
    // With no TmpDir set, the temp folder falls back to /tmp/; a set one gets a trailing slash.
    EXPECT_EQ(GetTempDir(env), "/tmp/");
    env.TmpDir = tmp / "t";
    EXPECT_EQ(GetTempDir(env), tmp / "t/");
}

TEST_F(DataFolder, ProgramNameAndXdgDataHome)
{
    TempFolder tmp;
    TFolderEnvironment env = envIn(tmp, "bin/music.bin");
    env.XdgDataHome = tmp / "data";
    f = InitDataFolders(env);
    // The '.bin' extension is dropped from the program name, and XDG_DATA_HOME takes the place of
    // home/.local/share.
    EXPECT_EQ(f.SettingsFolder, tmp / "data/Korvath/music/");
    EXPECT_EQ(f.IniFileName, tmp / "data/Korvath/music/music.ini");
    env.XdgDataHome = "relative/data"; // not absolute: ignored
    EXPECT_EQ(GetSettingsFolder(env), tmp / "home/.local/share/Korvath/music/");
}

TEST_F(DataFolder, UserDirsFile)
{
    TempFolder tmp;
    TFolderEnvironment env = envIn(tmp);
    env.XdgConfigHome = tmp / "cfg";
    tmp.write("cfg/user-dirs.dirs",
              "# written by xdg-user-dirs-update\n"
              "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
              "XDG_MUSIC_DIR=\"/srv/Musik mit \\\"Anf\\\"\"\n"
              "XDG_VIDEOS_DIR=\"$HOME/\"\n");
    // $HOME expands to env.Home, and a slash is appended.
    EXPECT_EQ(UserDirFolder(env, "DOCUMENTS", "Documents"), tmp / "home/Dokumente/");
    // Backslash-escaped quotes inside the quoted value become plain quotes.
    EXPECT_EQ(UserDirFolder(env, "MUSIC", "Music"), "/srv/Musik mit \"Anf\"/");
    EXPECT_EQ(UserDirFolder(env, "VIDEOS", "Videos"), tmp / "home/");
    // A key that is not in the file falls back to home plus the given default name.
    EXPECT_EQ(UserDirFolder(env, "DOWNLOAD", "Downloads"), tmp / "home/Downloads/");
}

TEST_F(DataFolder, PortableModeUsesTheProgramFolder)
{
    TempFolder tmp;
    TFolderEnvironment env = envIn(tmp);
    // An ini file named after the program, in the program's folder, switches on portable mode.
    tmp.write("bin/tunaris.ini", "[Check]\r\n");
    f = InitDataFolders(env);
    EXPECT_TRUE(f.PortableMode);
    EXPECT_EQ(f.SettingsFolder, tmp / "bin/");
    EXPECT_EQ(f.IniFileName, tmp / "bin/tunaris.ini");
    // The per-user folder is created all the same.
    EXPECT_TRUE(DirectoryExists(tmp / "home/.local/share/Korvath/tunaris/"));
}

TEST_F(DataFolder, WriteProbeLeavesTheProgramFolderAsItWas)
{
    TempFolder tmp;
    TFolderEnvironment env = envIn(tmp);
    f = InitDataFolders(env);
    // The probe file written to test the program folder is removed again afterwards.
    EXPECT_FALSE(FileExists(tmp / "bin/temp-test"));
    // Someone else's file of that name is not touched.
    tmp.write("bin/temp-test", "mine");
    f = InitDataFolders(env);
    EXPECT_EQ(ReadFileBytes(tmp / "bin/temp-test"), "mine");
}

TEST_F(DataFolder, QuoteIfNeededQuotesOnlyTextsWithBlanksOrQuotesAtTheirEnds)
{
    const struct {
        const char* text;
        const char* written;
    } rows[] = {
        {"", ""},
        {"/music/x", "/music/x"},
        {"a \"b\" c", "a \"b\" c"},
        {"/music/x ", "\"/music/x \""},
        {" a", "\" a\""},
        {"\ta", "\"\ta\""},
        {"\"", "\"\"\""},
        {"\"quoted\"", "\"\"quoted\"\""},
        {"end\"", "\"end\"\""},
    };
    // Only whitespace or a quote at either end causes quoting. Inner quotes are never doubled, so
    // "quoted" just gains an outer pair.
    for (const auto& r : rows) EXPECT_EQ(QuoteIfNeeded(r.text), r.written) << r.text;
}
