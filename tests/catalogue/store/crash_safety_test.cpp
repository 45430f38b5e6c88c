// Tag rebuilds and catalogue saves killed (SIGKILL) at random points: every song keeps
// its audio, the catalogue is the old or the new one, and no temporary file stays in
// the music folder; the data folder's leftovers go at the next start.
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/data_folder.h"
#include "platform/files.h"
#include "support/id3v2_builder.h"
#include "support/mp3_builder.h"
#include "support/temp_folder.h"
#include "tags/id3v2_tag.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs body in a child until it is killed; true when SIGKILL ended it.
bool KilledChild(const std::function<void()>& body, const std::function<void(pid_t)>& killer)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    if (pid < 0) return false;
    killer(pid);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TSongTable Catalogue(int songs, const std::string& db)
{
    TSongTable t;
    t.Datenbank = db;
    for (int i = 0; i < songs; ++i) {
        Datenrecord r{};
        r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
        SetRecordText(r.Titel, "Song " + std::to_string(i) + " of " + std::to_string(songs));
        t.Add(r);
    }
    return t;
}

} // namespace

TEST(CrashSafety, KilledTagRebuildsLeaveEverySongWhole)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TempFolder tmp;
    const std::string music = tmp.mkdir("music/");
    // Audio of several copy chunks, so kills also land between chunks.
    const std::string audio = Str(Mp3Builder().frames(MpegHeader{}, 2700).id3v1("v1 title").bytes());
    std::vector<std::string> songs;
    for (int i = 0; i < 3; ++i)
        songs.push_back(tmp.write("music/" + std::to_string(i) + ".mp3", Str(Id3v2Builder(3).text("TIT2", "orig").bytes()) + audio));

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A rebuild passes about eight steps; the child dies at one of them.
        const int killAt = 1 + int(rng() % (songs.size() * 8));
        const unsigned childSeed = unsigned(rng());
        ASSERT_TRUE(KilledChild(
            [&] {
                int steps = 0;
                const TRebuildFaultHook countSteps = [&](const std::string&) {
                    if (++steps == killAt) ::raise(SIGKILL);
                };
                std::mt19937 titles(childSeed);
                for (;;)
                    for (const auto& song : songs) {
                        TID3v2Tag tag;
                        if (tag.ReadFromFile(song) != MP3ERR_None) ::_exit(1);
                        tag.SetRebuildFaultHook(countSteps);
                        // Without padding every write is a rebuild.
                        tag.SetUsePadding(false);
                        tag.SetTitle(std::string(1 + titles() % 3000, char('a' + titles() % 26)));
                        if (tag.WriteToFile(song) != MP3ERR_None) ::_exit(2);
                    }
            },
            [](pid_t) {}));
        for (const auto& song : songs) {
            TID3v2Tag tag;
            ASSERT_EQ(tag.ReadFromFile(song), MP3ERR_None) << song;
            EXPECT_EQ(ReadFileBytes(song).substr(tag.Size()), audio) << song;
        }
        ASSERT_EQ(FolderNames(music), (std::vector<std::string>{"0.mp3", "1.mp3", "2.mp3"}));
    }
}

TEST(CrashSafety, KilledCatalogueSavesLeaveTheOldOrTheNewFile)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    TempFolder tmp;
    TFolderEnvironment env;
    env.Home = tmp.mkdir("home");
    env.ProgramPath = tmp.write("bin/tunaris", "#!");
    const std::string dataFolder = InitDataFolders(env).SettingsFolder;
    const std::string db = dataFolder + "mp3.db";
    const TSongTable older = Catalogue(300, db), newer = Catalogue(700, db);
    ASSERT_TRUE(SaveDatabase(db, older.Anzahl, older));
    const std::string olderBytes = ReadFileBytes(db);
    ASSERT_TRUE(SaveDatabase(db, newer.Anzahl, newer));
    const std::string newerBytes = ReadFileBytes(db);

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto delay = std::chrono::microseconds(rng() % 20000);
        ASSERT_TRUE(KilledChild(
            [&] {
                for (int i = 0;; ++i) {
                    const TSongTable& t = i % 2 ? newer : older;
                    if (!SaveDatabase(db, t.Anzahl, t)) ::_exit(1);
                }
            },
            [&](pid_t pid) {
                std::this_thread::sleep_for(delay);
                ::kill(pid, SIGKILL);
            }));
        const std::string now = ReadFileBytes(db);
        EXPECT_TRUE(now == olderBytes || now == newerBytes) << now.size() << " bytes";
    }
    // A save cut short where the file system names its temporary file at once.
    tmp.write("home/.local/share/Korvath/tunaris/.mp3.db.tmp0000ABCD", olderBytes.substr(0, 5000));
    InitDataFolders(env);
    EXPECT_EQ(FolderNames(dataFolder), std::vector<std::string>{"mp3.db"});
}
