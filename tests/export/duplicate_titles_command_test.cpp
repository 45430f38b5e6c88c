
/*
 * Runs the duplicate-titles command through the core's dispatcher while a fake front end answers
 * the save dialog and the source choice, then checks the written file, the messages and the
 * catalogue's order. Source 0 takes the whole catalogue and source 1 the rows of the result grid.
 * Groups are compared case-sensitively, as the left-out "song" shows. Cancelling, an unwritable
 * target and a running catalogue command each leave the old file, the messages and the song order
 * as the tests expect.
 */
#include "catalogue/lists/duplicates.h"
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "catalogue/search/sort.h"
#include "support/core_fixture.h"
#include "support/song_fixture.h"

#include <filesystem>
#include <fstream>

namespace {

// The refusal shown when the command is started during another catalogue command.
const std::string kWait = "Please wait until Database Operation is finished!";

class DuplicateTitlesCommand : public CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // In path order; the stored mode sorts by artist.
        SetSongs(core->state.table, {
                                        {"Song", "Zed", "", 1, "/m/1.mp3"},
                                        {"Other", "Amy", "", 1, "/m/2.mp3"},
                                        {"Song", "Bob", "", 1, "/m/3.mp3"},
                                        {"song", "Cid", "", 1, "/m/4.mp3"},
                                        {"<b>", "Dan", "a\";b", 1, "/m/5.mp3"},
                                        {"<b>", "Eve", "", 1, "/m/6.mp3"},
                                    });
        // The catalogue path points into the settings folder, like a catalogue loaded at the
        // start.
        core->state.table.Datenbank = settingsFolder() + "mp3.db";
        core->state.StoredSortMode = 2; // as read at the start
    }
    std::string out(const char* name) { return tmp / name; }
    // The order the stored sort mode gives the catalogue as it is now.
    std::vector<std::string> storedOrder()
    {
        // Sorts a copy, so computing the expected order leaves the live table untouched.
        TSongTable t = core->state.table;
        RestoreSortMode(t, core->state.StoredSortMode);
        std::vector<std::string> out;
        for (int i = 0; i < t.Anzahl; ++i) out.emplace_back(t.Songs[i].Dateiname.Bytes());
        return out;
    }
    // The command over the whole catalogue into path.
    void wholeCatalogue(const std::string& path, int tag)
    {
        fe.saveAnswers = {path};
        fe.radioAnswers = {0};
        // The tag chooses the CSV or the HTML writer; the save dialog is answered before the
        // source choice.
        core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(tag); });
    }
    void writeOld(const std::string& path)
    {
        std::ofstream(path, std::ios::binary) << "old bytes";
    }
};

TEST_F(DuplicateTitlesCommand, WholeCatalogueCsvLeavesTheStoredOrder)
{
    // Taken before the command runs, so the check after it shows the stored order was restored,
    // not merely left alone.
    const std::vector<std::string> expected = storedOrder();
    wholeCatalogue(out("d.csv"), kDuplicateTitlesCsv);
    // Four members: "Song" twice and "<b>" twice, while "song", which differs only in case, and
    // "Other" join no group.
    ASSERT_EQ(fe.messages(), std::vector<std::string>{"4 duplicate Titles found."});
    EXPECT_EQ(fe.calls.front(), "SaveDialog(csv,5)");
    // The marker doubles the quote inside an album, and the groups follow the title sort, "<b>"
    // before "Song", not the stored artist order.
    EXPECT_EQ(ReadFileBytes(out("d.csv")), "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
                                           "\"/m/5.mp3\";\"<b>\";\"a\"\";b\";\"Dan\"\r\n"
                                           "\"/m/6.mp3\";\"<b>\";\"\";\"Eve\"\r\n"
                                           "\"/m/1.mp3\";\"Song\";\"\";\"Zed\"\r\n"
                                           "\"/m/3.mp3\";\"Song\";\"\";\"Bob\"\r\n");
    EXPECT_EQ(paths(), expected);
}

TEST_F(DuplicateTitlesCommand, GridRowsAsHtmlLeaveTheCatalogueAlone)
{
    const std::vector<std::string> before = paths();
    TResultGrid& erg = core->state.erg;
    WriteGridCaptions(erg, "Genre");
    erg.SetRowCount(5);
    // Column 0 holds the title, 6 the filename and 2 the artist; the titles "b" and "" appear
    // twice each, so both form groups.
    const char* rows[4][3] = {{"b", "/g/1.mp3", "A1"}, {"", "/g/2.mp3", "A2"}, {"b", "/g/3.mp3", "A3"}, {"", "/g/4.mp3", "A4"}};
    for (int r = 0; r < 4; ++r) {
        erg.SetCells(0, r + 1, rows[r][0]);
        erg.SetCells(6, r + 1, rows[r][1]);
        erg.SetCells(2, r + 1, rows[r][2]);
    }
    fe.saveAnswers = {out("d.html")};
    fe.radioAnswers = {1};
    core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesHtml); });
    ASSERT_EQ(fe.messages(), std::vector<std::string>{"4 duplicate Titles found."});
    EXPECT_EQ(fe.calls.front(), "SaveDialog(html,4)");
    const std::string html = ReadFileBytes(out("d.html"));
    // Members in the order the grid's own sort left them.
    EXPECT_NE(html.find("<tr><td></td><td>A4</td><td></td><td>/g/4.mp3</td></tr>\r\n"
                        "<tr><td></td><td>A2</td><td></td><td>/g/2.mp3</td></tr>\r\n"
                        "<tr><td>b</td><td>A1</td><td></td><td>/g/1.mp3</td></tr>\r\n"
                        "<tr><td>b</td><td>A3</td><td></td><td>/g/3.mp3</td></tr>\r\n"
                        "</table>\r\n</body>\r\n</html>\r\n"),
              std::string::npos)
        << html;
    // The HTML writer puts formate.css beside the page.
    EXPECT_TRUE(std::filesystem::exists(out("formate.css")));
    // The grid's rows now run "", "", "b", "b", and the command leaves that title sort in place.
    EXPECT_EQ(erg.Cells(0, 3), "b"); // the grid stays sorted by title
    EXPECT_EQ(paths(), before);
}

TEST_F(DuplicateTitlesCommand, CancelAtEitherDialogKeepsTheOldFileAndTheOrder)
{
    const std::vector<std::string> before = paths();
    writeOld(out("d.csv"));
    // The first run cancels at the save dialog; the second answers it and cancels at the source
    // choice.
    fe.saveAnswers = {std::nullopt};
    core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); });
    fe.saveAnswers = {out("d.csv")};
    fe.radioAnswers = {-1};
    core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesCsv); });
    EXPECT_EQ(ReadFileBytes(out("d.csv")), "old bytes");
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_EQ(paths(), before);
}

TEST_F(DuplicateTitlesCommand, AFileThatCannotBeWrittenIsReported)
{
    const std::vector<std::string> expected = storedOrder();
    // The folder "missing" does not exist, so opening the target fails.
    wholeCatalogue(out("missing/d.html"), kDuplicateTitlesHtml);
    // The error names the target path and the system's reason.
    EXPECT_EQ(fe.calls.back(), "ShowMessage(Error,900): " + out("missing/d.html") + ": No such file or directory");
    EXPECT_EQ(paths(), expected);
}

TEST_F(DuplicateTitlesCommand, RefusedWhileACatalogueCommandRuns)
{
    song("a.mp3");
    fe.folderAnswers = {music};
    // The hook dispatches the duplicate command from inside NewDatabaseClick's pending-event
    // processing, that is, while that command is still running.
    fe.onPendingEvents[1] = [&] { core->Dispatch([&] { core->duplicateTitles.CreateDuplicateTitlesFile1Click(kDuplicateTitlesHtml); }); };
    core->Dispatch([&] { core->maintenance.NewDatabaseClick(); });
    ASSERT_FALSE(fe.messages().empty());
    EXPECT_EQ(fe.messages().front(), kWait);
    // The refused command never reaches its save dialog.
    for (const auto& c : fe.calls) EXPECT_EQ(c.find("SaveDialog"), std::string::npos) << c;
}

} // namespace
