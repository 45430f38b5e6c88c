// The missing-tags list, the statistics pages and the folder summary over the fake frontend.
#include "catalogue/lists/song_row.h"
#include "catalogue/search/sort.h"
#include "catalogue/texts/texts.h"
#include "core/busy_guard.h"
#include "core/menu_items.h"
#include "core/tunaris_core.h"
#include "export/html/html_report.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// As the missing-tags dialog's answer over the SetUp songs, this yields only Alpha, the one song
// with an empty artist, even though Mid's album is empty too, as the catalogue case below expects.
const TMissingTagsChoice kArtistSongs{{false, true, false}, true, false};

// Each test starts from the four songs of SetUp and sets the answer for every dialog a command
// will open before running that command.
class EvaluationExportsTest : public CoreFixture {
protected:
    // The group's commands, each run through the core's dispatcher as the window runs it.
    struct Commands {
        TTunarisCore& core;
        void MissingTagsClick()
        {
            // The lambda captures this, so the Commands object, often the temporary that exports()
            // returns, has to outlive the dispatched call.
            core.Dispatch([this] { core.evaluationExports.MissingTagsClick(); });
        }
        void StatisticsClick(int tag)
        {
            core.Dispatch([this, tag] { core.evaluationExports.StatisticsClick(tag); });
        }
        void FolderSummary(int tag)
        {
            core.Dispatch([this, tag] { core.evaluationExports.FolderSummary(tag); });
        }
    };
    // A new Commands per call is cheap because it only holds a reference to the core, which
    // outlives it.
    Commands exports() { return Commands{*core}; }
    TSongTable& table() { return core->state.table; }

    // Songs in neither title, artist, album nor path order.
    void SetUp() override
    {
        CoreFixture::SetUp();
        SetSongs(table(), {
                              {"Zeta", "Mayer", "B", 200, "/m/B/z.mp3", "1999", "Pop"},
                              {"Alpha", "", "A", 185, "/m/A/a.mp3", "2001", "Rock"},
                              {"Mid", "Meier", "", 239, "/m/A/Sub/m.mp3", "1999", "Pop"},
                              {"Beta", "Adams", "A", 240, "/m/A/b.mp3", "2001", "Rock"},
                          });
    }

    // The titles in the table's current row order, compared before and after a command to see
    // whether the command reordered the catalogue.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < core->state.table.Anzahl; ++i) out.push_back(title(i));
        return out;
    }
    // The order the stored sort mode gives the catalogue as it is now.
    std::vector<std::string> restoredTitles()
    {
        // Sorting a copy gives the expected order without touching the table under test.
        TSongTable copy = table();
        RestoreSortMode(copy, core->state.StoredSortMode);
        std::vector<std::string> out;
        for (int i = 0; i < copy.Anzahl; ++i) out.emplace_back(copy.Songs[i].Titel.Bytes());
        return out;
    }
    // Flattened row by row over all columns, row 0 included, so a change to any cell or to the row
    // count shows up.
    std::vector<std::string> gridCells() const
    {
        const TResultGrid& g = core->state.erg;
        std::vector<std::string> out;
        for (int r = 0; r < g.RowCount(); ++r)
            for (int c = 0; c < g.AllColCount(); ++c) out.push_back(g.Cells(c, r));
        return out;
    }
    // directory_iterator throws if the out folder does not exist, which is why CancelWritesNothing
    // creates the folder first.
    std::vector<std::string> outFiles() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(tmp / "out")) out.push_back(e.path().filename());
        return out;
    }
    // Creates the out folder on demand and returns the full path of a file inside it.
    std::string out(const std::string& name) { return tmp.mkdir("out") + "/" + name; }
};

TEST_F(EvaluationExportsTest, MissingTagsWritesTheListReadingTableAndGridOnly)
{
    // Grid rows 1 and 2 get Songs[1] and Songs[2], which are Alpha and Mid in SetUp's order, so
    // these two form the selection the second case reads.
    for (int r = 1; r <= 2; ++r) WriteSongRow(core->state.erg, r, table().Songs[static_cast<size_t>(r)]);
    core->state.erg.SetRowCount(3);
    // Snapshots taken before both runs, because the list must be built from the table and the grid
    // without changing either of them.
    const auto before = titles();
    const auto grid = gridCells();
    // expected is the exact bytes of the file and count is the number in the caption; in the
    // folder case each row ends with that folder's count, 1 for /m/A/ (Alpha) and 1 for /m/A/Sub/
    // (Mid).
    struct Case {
        const char* name;
        TMissingTagsChoice choice;
        std::string expected;
        int count;
    } cases[] = {
        {"catalogue", kArtistSongs,
         "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n\"/m/A/a.mp3\";\"Alpha\";\"A\";\"\"\r\n", 1},
        {"selection folders", {{false, true, true}, false, true}, "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n\"/m/A/\";\"Alpha\";\"A\";\"\";1\r\n"
                                                                  "\"/m/A/Sub/\";\"Mid\";\"\";\"Meier\";1\r\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = out(std::string(c.name) + ".csv");
        // One answer per dialog for this run: the choice first, then the path for the save
        // chooser.
        fe.missingTagsAnswers = {c.choice};
        fe.saveAnswers = {path};
        exports().MissingTagsClick();
        EXPECT_EQ(ReadFileBytes(path), c.expected);
        // The number in the caption is the count of data rows written, 1 in the first case and 2
        // in the second.
        EXPECT_EQ(fe.caption, std::to_string(c.count) + " Files with incomplete Tags found.");
        EXPECT_EQ(fe.messages(), std::vector<std::string>{});
    }
    // The second recorded call is the save chooser, which offers csv files.
    EXPECT_EQ(fe.calls[1], "SaveDialog(csv,5)");
    EXPECT_EQ(titles(), before);
    EXPECT_EQ(gridCells(), grid);
    // None of these commands writes the table's Datenbank file.
    EXPECT_FALSE(fs::exists(table().Datenbank));
}

TEST_F(EvaluationExportsTest, MissingTagsRunsDuringACatalogueCommand)
{
    // The guard keeps a catalogue command marked as running for the whole test; the missing-tags
    // list runs anyway, unlike the pages in PagesAreRefusedDuringACatalogueCommand.
    TBusyGuard scan(*core);
    fe.missingTagsAnswers = {kArtistSongs};
    fe.saveAnswers = {out("list.csv")};
    exports().MissingTagsClick();
    EXPECT_TRUE(fs::exists(tmp / "out/list.csv"));
    EXPECT_EQ(fe.caption, "1 Files with incomplete Tags found.");
}

TEST_F(EvaluationExportsTest, MissingTagsFileThatCannotBeWrittenIsNamedWithTheReason)
{
    // A known caption shows that a failed write leaves the caption untouched.
    fe.caption = "before";
    fe.missingTagsAnswers = {kArtistSongs};
    fe.saveAnswers = {tmp / "no/such/folder/list.csv"};
    exports().MissingTagsClick();
    // The error message names the path, followed by the system's reason why the file could not be
    // opened.
    EXPECT_EQ(fe.calls.back(), "ShowMessage(Error,900): " + tmp / "no/such/folder/list.csv: No such file or directory");
    EXPECT_EQ(fe.caption, "before");
}

// Every way a command can be left before writing: nothing is written, the caption
// stays, and the catalogue is in the stored order (or untouched when it was never sorted).
TEST_F(EvaluationExportsTest, CancelWritesNothing)
{
    // outFiles() lists this folder, so it has to exist even when no case writes into it.
    tmp.mkdir("out");
    struct Case {
        const char* name;
        std::function<void(FakeFrontend&)> answers;
        std::function<void(Commands&)> run;
        // sorted marks the cases that are cancelled after the command has already put the
        // catalogue into the stored order; cancelling an earlier dialog leaves the rows as they
        // were.
        bool sorted;
    } cases[] = {
        {"missing tags dialog", [](FakeFrontend& f) { f.missingTagsAnswers = {std::nullopt}; },
         [](Commands& e) { e.MissingTagsClick(); }, false},
        {"missing tags save dialog",
         [](FakeFrontend& f) {
             f.missingTagsAnswers = {kArtistSongs};
             f.saveAnswers = {std::nullopt};
         },
         [](Commands& e) { e.MissingTagsClick(); }, false},
        {"statistics dialog", [](FakeFrontend& f) { f.statisticsAnswers = {std::nullopt}; },
         [](Commands& e) { e.StatisticsClick(kStatisticAlbum); }, false},
        {"statistics save dialog",
         [](FakeFrontend& f) {
             f.statisticsAnswers = {TStatisticsChoice{1, 0}};
             f.saveAnswers = {std::nullopt};
         },
         [](Commands& e) { e.StatisticsClick(kStatisticAlbum); }, true},
        {"folder save dialog", [](FakeFrontend& f) { f.saveAnswers = {std::nullopt}; },
         [](Commands& e) { e.FolderSummary(kFolderOrderDepth); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = titles();
        fe.caption = "before";
        // Clearing the calls lets each case's messages be checked on their own.
        fe.calls.clear();
        c.answers(fe);
        Commands e = exports();
        c.run(e);
        EXPECT_EQ(outFiles(), std::vector<std::string>{});
        EXPECT_EQ(fe.caption, "before");
        EXPECT_EQ(fe.messages(), std::vector<std::string>{});
        EXPECT_EQ(titles(), c.sorted ? restoredTitles() : before);
        // Leave the catalogue out of order again for the next case.
        table().Reorder(0, {3, 1, 2, 0});
    }
}

TEST_F(EvaluationExportsTest, PagesLeaveTheCatalogueInTheStoredOrder)
{
    struct Case {
        int statistic; // 0: the folder summary
        int order;
    } cases[] = {{kStatisticArtist}, {kStatisticAlbum}, {kStatisticGenre}, {kStatisticYear}, {kStatisticDuration}, {0, kFolderOrderAlphabetical}, {0, kFolderOrderNumSongs}, {0, kFolderOrderTotalLength}, {0, kFolderOrderDepth}};
    for (const Case& c : cases) {
        // A label built from both fields, to tell the cases apart in failure output.
        SCOPED_TRACE(c.statistic * 10 + c.order);
        // The rows are put out of order before each page, so the final checks show that the
        // command sorted them.
        table().Reorder(0, {3, 1, 2, 0});
        const std::string path = out("page.html");
        fe.saveAnswers = {path};
        if (c.statistic) {
            fe.statisticsAnswers = {TStatisticsChoice{1, 1}};
            exports().StatisticsClick(c.statistic);
        } else {
            exports().FolderSummary(c.order);
        }
        // The html save chooser is the last call the command makes, so writing the page raises no
        // further dialog.
        EXPECT_EQ(fe.calls.back(), "SaveDialog(html,4)");
        // rfind with position 0 returns 0 only when the file starts with the report head.
        EXPECT_EQ(ReadFileBytes(path).rfind(HtmlReportHead("Tunaris"), 0), 0u);
        EXPECT_EQ(titles(), restoredTitles());
        // With this fixture the stored order is by title, so the restored order and this literal
        // order agree.
        EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Beta", "Mid", "Zeta"}));
        EXPECT_EQ(fe.messages(), std::vector<std::string>{});
    }
    EXPECT_FALSE(fs::exists(table().Datenbank));
}

TEST_F(EvaluationExportsTest, StatisticsUseTheSoundexOption)
{
    // The first pass expects Mayer and Meier as two groups, so the option starts off; one click
    // turns it on for the second pass.
    for (bool soundex : {false, true}) {
        if (soundex) core->search.SoundexSearchClick();
        const std::string path = out("artists.html");
        fe.statisticsAnswers = {TStatisticsChoice{0, 0}};
        fe.saveAnswers = {path};
        exports().StatisticsClick(kStatisticArtist);
        const std::string page = ReadFileBytes(path);
        // With Soundex one group, named after whichever comes first in the sort.
        const bool meier = page.find("<td>Meier</td>") != std::string::npos;
        const bool mayer = page.find("<td>Mayer</td>") != std::string::npos;
        // Mayer and Meier share a Soundex code, so with the option on the page names only one of
        // them, with a count of 2.
        EXPECT_EQ(meier + mayer, soundex ? 1 : 2);
        EXPECT_NE(page.find(soundex ? "\">2</td>" : "\">1</td>"), std::string::npos);
    }
}

TEST_F(EvaluationExportsTest, PageOpensOnlyWithLaunchBrowser)
{
    for (bool launch : {false, true}) {
        // Each pass sets the option and clears the list of opened documents, so only this pass's
        // pages are compared.
        fe.checks[kLaunchBrowser] = launch;
        fe.openedDocuments.clear();
        const std::string stats = out("stats.html"), folders = out("folders.html");
        fe.statisticsAnswers = {TStatisticsChoice{}};
        // The two commands take the save answers in order, the statistics page first and the
        // folder summary second; only the statistics command asks its own dialog.
        fe.saveAnswers = {stats, folders};
        exports().StatisticsClick(kStatisticYear);
        exports().FolderSummary(kFolderOrderAlphabetical);
        const std::vector<std::string> opened = launch ? std::vector<std::string>{stats, folders} : std::vector<std::string>{};
        EXPECT_EQ(fe.openedDocuments, opened);
    }
}

TEST_F(EvaluationExportsTest, StyleSheetIsWrittenOnceBesideThePages)
{
    // The style sheet is written beside the page, in the out folder.
    const std::string css = out("formate.css");
    fe.statisticsAnswers = {TStatisticsChoice{}};
    fe.saveAnswers = {out("stats.html")};
    exports().StatisticsClick(kStatisticGenre);
    EXPECT_EQ(ReadFileBytes(css), std::string(kReportCss) + "\r\n");
    // Changing the sheet shows whether the second page rewrites it; the page must leave it alone.
    std::ofstream(css) << "edited";
    fe.saveAnswers = {out("folders.html")};
    exports().FolderSummary(kFolderOrderNumSongs);
    EXPECT_EQ(ReadFileBytes(css), "edited");
    EXPECT_TRUE(fs::exists(tmp / "out/folders.html"));
}

TEST_F(EvaluationExportsTest, PagesAreRefusedDuringACatalogueCommand)
{
    // While a catalogue command is marked as running, both page commands stop at the wait message,
    // before any dialog.
    TBusyGuard scan(*core);
    exports().StatisticsClick(kStatisticArtist);
    exports().FolderSummary(kFolderOrderDepth);
    EXPECT_EQ(fe.calls, std::vector<std::string>(2, "ShowMessage(Error,900): " + Texts().WaitForOperation));
}

TEST_F(EvaluationExportsTest, EmptyCatalogueAsksNothing)
{
    // With no songs, both commands return before they open any dialog or show any message.
    table().Truncate(0);
    exports().StatisticsClick(kStatisticArtist);
    exports().FolderSummary(kFolderOrderDepth);
    EXPECT_EQ(fe.calls, std::vector<std::string>{});
}

TEST_F(EvaluationExportsTest, SongWithoutFolderShowsTheSubfolderMessage)
{
    // Song 1 now has a file name with no folder in it.
    EditSong(table(), 1, [](Datenrecord& r) { r.Dateiname.SetBytes("loose.mp3"); });
    exports().FolderSummary(kFolderOrderAlphabetical);
    EXPECT_EQ(fe.calls, std::vector<std::string>{"ShowMessage(Error,0): " + Texts().Evaluation.NoSubfolders});
    // Even on this early exit, the catalogue ends in the stored order.
    EXPECT_EQ(titles(), restoredTitles());
}

// A settings file that cannot be read: the page is written and the catalogue comes back
// in the stored order the program read at its start.
TEST_F(EvaluationExportsTest, UnreadableSettingsFileChangesNothing)
{
    core->state.StoredSortMode = 4; // by duration
    // A folder in the place of the settings file makes reading that file fail.
    fs::create_directories(iniFile());
    const std::string path = out("folders.html");
    fe.saveAnswers = {path};
    exports().FolderSummary(kFolderOrderAlphabetical);
    EXPECT_EQ(fe.messages(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(path));
    // Ascending duration: Alpha 185, Zeta 200, Mid 239 and Beta 240 seconds.
    EXPECT_EQ(titles(), (std::vector<std::string>{"Alpha", "Zeta", "Mid", "Beta"}));
}

} // namespace
