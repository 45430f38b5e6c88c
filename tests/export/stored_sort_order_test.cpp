// The commands that put the catalogue back into the stored sort order, run while the
// settings file cannot be read: the order read at the start comes back, and no command
// stops over the settings file (or aborts the program).
#include "catalogue/lists/statistics.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "core/menu_items.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

class StoredSortOrder : public CoreFixture {
protected:
    // Title, artist and path orders all differ; the stored mode is the artist order.
    void SetUp() override
    {
        CoreFixture::SetUp();
        TSongTable songs;
        SetSongs(songs, {
                            {"Song", "Zed", "", 60, "/m/1.mp3"},
                            {"Other", "Amy", "", 60, "/m/2.mp3"},
                            {"Song", "Bob", "", 60, "/m/3.mp3"},
                            {"Other", "Cid", "", 60, "/m/4.mp3"},
                        });
        ASSERT_TRUE(SaveDatabase(settingsFolder() + "mp3.db", songs.Anzahl, songs));
        SaveSortMode(iniFile(), 2);
        ASSERT_TRUE(core->Start(TMemIniFile(iniFile())));
        // From here on the settings file cannot be read.
        fs::remove(iniFile());
        fs::create_directory(iniFile());
    }
};

TEST_F(StoredSortOrder, RestoredFromTheModeReadAtStartWhenTheSettingsFileCannotBeRead)
{
    const std::vector<std::string> byArtist = {"/m/2.mp3", "/m/3.mp3", "/m/4.mp3", "/m/1.mp3"};
    fe.searchTexts = {"Song", "", "Zed", ""};
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"append",
         [&] {
             fe.radioAnswers = {0};
             core->Dispatch([&] { core->maintenance.AppendToDatabase(); });
         }},
        {"covers by title", [&] { core->Dispatch([&] { core->covers.SearchCoversClick(); }); }},
        {"covers by artist", [&] { core->Dispatch([&] { core->covers.SearchCoversbyArtist1Click(); }); }},
        {"duplicate titles of an artist", [&] { core->Dispatch([&] { core->covers.SearchDuplicateTitlesofanArtist1Click(); }); }},
        {"statistics",
         [&] {
             fe.statisticsAnswers = {TStatisticsChoice{1, 1}};
             fe.saveAnswers = {tmp / "stat.html"};
             core->Dispatch([&] { core->evaluationExports.StatisticsClick(kStatisticArtist); });
         }},
        {"folder summary",
         [&] {
             fe.saveAnswers = {tmp / "folders.html"};
             core->Dispatch([&] { core->evaluationExports.FolderSummary(kFolderOrderDepth); });
         }},
        // Last: the old program aborted here.
        {"duplicate titles file",
         [&] {
             fe.saveAnswers = {tmp / "dup.csv"};
             fe.radioAnswers = {0};
             core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SortDatabase(core->state.table, 6);
        fe.calls.clear();
        c.run();
        EXPECT_EQ(paths(), byArtist);
        for (const std::string& call : fe.calls) EXPECT_EQ(call.find("settings file"), std::string::npos) << call;
    }
    EXPECT_TRUE(fs::exists(tmp / "dup.csv"));
}

} // namespace
