/*
 * Tests the duplicate-song search command through the fixture's fake frontend, which answers the
 * folder and mode dialogs and records every call. The tagged helper writes small MP3s whose ID3v1
 * title and artist decide which songs count as duplicates. The column helper reads the result grid
 * below its caption row. The tests check the dialog order, the found rows and the message, and
 * that a cancelled dialog leaves the grid as it was.
 */
#include "catalogue/lists/duplicates.h"
#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_run.h"
#include "core/groups/duplicate_commands.h"
#include "support/core_fixture.h"
#include "support/mp3_builder.h"

namespace {

class DuplicateSearch : public CoreFixture {
protected:
    // Writes three default MPEG frames and an ID3v1 tag with the given title and artist (album and
    // year fixed) to music + rel, so only title and artist vary between songs.
    void tagged(const std::string& rel, const std::string& title, const std::string& artist)
    {
        Mp3Builder().frames(MpegHeader{}, 3).id3v1(title, artist, "Album", "2001").writeTo(music + rel);
    }
    // Collects one grid column from row 1 to the last row; row 0 holds the captions and is
    // skipped.
    std::vector<std::string> column(int col) const
    {
        std::vector<std::string> out;
        for (int row = 1; row < core->state.erg.RowCount(); ++row) out.push_back(core->state.erg.Cells(col, row));
        return out;
    }
};

TEST_F(DuplicateSearch, PairsModeOverTheBaseFolderWhenNoneIsChosen)
{
    // a and d share title X and artist P; c has title X but artist Q, so in title-and-artist mode
    // only one pair matches.
    tagged("a.mp3", "X", "P");
    tagged("b.mp3", "Y", "Q");
    tagged("c.mp3", "X", "Q");
    tagged("d.mp3", "X", "P");
    // Stale captions and a stale row "old" show that the search rewrites the captions and drops
    // earlier results.
    WriteGridCaptions(core->state.erg, "Genre");
    core->state.erg.SetRowCount(5);
    core->state.erg.SetCells(0, 4, "old");
    // An empty folder list makes the search use the base folder, which appears as the dialog's
    // start folder music.
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{});
    fe.radioAnswers = {kDuplicateTitleAndArtist};
    core->Dispatch([&] { core->duplicates.SearchDoubleSongsinafolder1Click(); });
    EXPECT_EQ(fe.calls, (std::vector<std::string>{
                            "SelectFolders: " + music,
                            "ChooseRadio(Tunaris): Select Mode | Duplettes only if same title or same Title and "
                            "Artist? | Only Title | Title and Artist",
                            "ShowMessage(Information,0): 1 Dupletten found",
                        }));
    // Column 6 holds the path; only d.mp3, the later of the matching pair, is listed.
    EXPECT_EQ(column(6), std::vector<std::string>{music + "d.mp3"});
    EXPECT_EQ(core->state.erg.Cells(0, 0), "Title");
    // zeile is the next free row: the caption row plus one result gives 2.
    EXPECT_EQ(core->state.zeile, 2);
}

TEST_F(DuplicateSearch, NoneFoundAndCancelledDialogs)
{
    tagged("a.mp3", "X", "P");
    tagged("b.mp3", "Y", "P");
    WriteGridCaptions(core->state.erg, "Genre");
    core->state.erg.SetRowCount(3);
    core->state.erg.SetCells(0, 1, "kept");

    // Either dialog cancelled: the grid stays.
    fe.selectFoldersAnswers.push_back(std::nullopt);
    core->Dispatch([&] { core->duplicates.SearchDoubleSongsinafolder1Click(); });
    // radioAnswers -1 stands for the mode choice being cancelled after a folder was chosen.
    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music});
    fe.radioAnswers = {-1};
    core->Dispatch([&] { core->duplicates.SearchDoubleSongsinafolder1Click(); });
    EXPECT_EQ(core->state.erg.Cells(0, 1), "kept");
    EXPECT_TRUE(fe.messages().empty());

    fe.selectFoldersAnswers.push_back(std::vector<std::string>{music});
    // Titles X and Y differ, so the title-only mode finds none; the grid shrinks to its caption
    // row and zeile goes back to 1.
    fe.radioAnswers = {kDuplicateOnlyTitle};
    core->Dispatch([&] { core->duplicates.SearchDoubleSongsinafolder1Click(); });
    EXPECT_EQ(fe.messages(), std::vector<std::string>{"0 Dupletten found"});
    EXPECT_EQ(core->state.erg.RowCount(), 1);
    EXPECT_EQ(core->state.zeile, 1);
}

} // namespace
