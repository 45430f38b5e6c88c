// Every CSV file the main window writes follows the CSV settings in use: the CSV
// export, the missing-tags list and the duplicate-titles file, each run as its menu
// item runs it and read back from disk.
#include "catalogue/lists/missing_tags.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "export/csv_settings.h"
#include "export/csv_text_exports.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CsvSettingsCommands : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // One title twice; a marker inside a value, a separator inside another, an empty artist.
        SetSongs(core->state.table, {{"It's", "", "A, B", 61, music + "1.mp3"}, {"It's", "Bob", "", 62, music + "2.mp3"}});
    }
};

TEST_F(CsvSettingsCommands, EveryCsvFileTakesTheSeparatorAndMarkerInUse)
{
    const std::string m = music;
    struct Command {
        const char* name;
        std::function<void(const std::string& path)> run;
        std::string tabNoMarker, commaApostrophe; // the file's bytes under each setting
    };
    const Command commands[] = {
        {"CSV export",
         [&](const std::string& path) {
             fe.radioAnswers = {0};
             fe.fieldAnswers = {std::vector<bool>{true, true}};
             fe.saveAnswers = {path};
             core->Dispatch([&] { core->exports.CsvexporTClick(); });
         },
         "Title\tAlbum\r\nIt's\tA, B\r\nIt's\t\r\n", "'Title','Album'\r\n'It''s','A, B'\r\n'It''s',''\r\n"},
        {"missing tags",
         [&](const std::string& path) {
             fe.missingTagsAnswers = {TMissingTagsChoice{{false, true, false}, true, false}};
             fe.saveAnswers = {path};
             core->Dispatch([&] { core->evaluationExports.MissingTagsClick(); });
         },
         "Filename\tTitle\tAlbum\tArtist\r\n" + m + "1.mp3\tIt's\tA, B\t\r\n",
         "'Filename','Title','Album','Artist'\r\n'" + m + "1.mp3','It''s','A, B',''\r\n"},
        {"duplicate titles",
         [&](const std::string& path) {
             fe.saveAnswers = {path};
             fe.radioAnswers = {0};
             core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); });
         },
         // In the order the sort by title leaves the group.
         "Filename\tTitle\tAlbum\tArtist\r\n" + m + "2.mp3\tIt's\t\tBob\r\n" + m + "1.mp3\tIt's\tA, B\t\r\n",
         "'Filename','Title','Album','Artist'\r\n'" + m + "2.mp3','It''s','','Bob'\r\n'" + m +
             "1.mp3','It''s','A, B',''\r\n"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / (std::string(c.name) + ".csv");
        context().Csv = {"\t", ""};
        c.run(path);
        EXPECT_EQ(ReadFileBytes(path), c.tabNoMarker);
        context().Csv = {",", "'"};
        c.run(path);
        EXPECT_EQ(ReadFileBytes(path), c.commaApostrophe);
        // Nothing but the command's own report was shown.
        for (const std::string& message : fe.messages()) EXPECT_EQ(message.find("File ist in Use"), std::string::npos);
    }
}

// A core started without the program's main() takes the stored values at its start.
TEST_F(CsvSettingsCommands, TheStartReadsTheStoredSettings)
{
    ASSERT_TRUE(SaveDatabase(settingsFolder() + "mp3.db", core->state.table.Anzahl, core->state.table));
    SaveCsvExportSettings(iniFile(), {"\t", ""});
    ASSERT_TRUE(core->Start(TMemIniFile(iniFile())));
    const std::string path = tmp / "started.csv";
    fe.radioAnswers = {0};
    fe.fieldAnswers = {std::vector<bool>{true, true}};
    fe.saveAnswers = {path};
    core->Dispatch([&] { core->exports.CsvexporTClick(); });
    EXPECT_EQ(ReadFileBytes(path), "Title\tAlbum\r\nIt's\tA, B\r\nIt's\t\r\n");
}

} // namespace
