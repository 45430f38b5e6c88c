// Clipboard texts of the result grid and the file-copy payload.
#include "catalogue/lists/result_grid.h"
#include "export/clipboard_text.h"

#include <gtest/gtest.h>

namespace {

// Captions in grid column order, 0 to 6; gridWithRow writes them as row 0, so every text under
// test sees a caption row above the data row.
const char* const kCaptions[7] = {"Title", "Album", "Artist", "Year", "Duration", "Genre", "Filename"};

// Builds a two-row grid with the captions in row 0 and the given values in row 1; row is read by
// index 0 to 6, so it must hold at least seven values.
TResultGrid gridWithRow(const std::vector<std::string>& row)
{
    TResultGrid g;
    g.SetRowCount(2);
    for (int c = 0; c < 7; ++c) {
        g.SetCells(c, 0, kCaptions[c]);
        g.SetCells(c, 1, row[c]);
    }
    return g;
}

TEST(ClipboardText, CsvOfOneRowHasCaptionsFirstAndASemicolonAfterEveryCell)
{
    TResultGrid g = gridWithRow({"Hush", "Paper Boats", "Lena", "1999", "00:03:07", "Folk", "/m/a b.mp3"});
    EXPECT_EQ(GridToCsvText(g), "Title;Album;Artist;Year;Duration;Genre;Filename;\r\n"
                                "Hush;Paper Boats;Lena;1999;00:03:07;Folk;/m/a b.mp3;\r\n");
    // Hidden columns drop out of both texts; the CSV line keeps its trailing semicolon while the
    // tab text ends each line without a tab.
    g.HideColumn(1);
    g.HideColumn(5);
    EXPECT_EQ(GridToCsvText(g), "Title;Artist;Year;Duration;Filename;\r\nHush;Lena;1999;00:03:07;/m/a b.mp3;\r\n");
    EXPECT_EQ(GridToTabText(g), "Title\tArtist\tYear\tDuration\tFilename\r\nHush\tLena\t1999\t00:03:07\t/m/a b.mp3\r\n");
}

TEST(ClipboardText, CsvOfAnEmptyResultHoldsTheNaRow)
{
    // The empty Genre stays an empty cell between two semicolons; no marker is added around it.
    TResultGrid g = gridWithRow({"n/a", "n/a", "n/a", "n/a", "n/a", "", "n/a"});
    EXPECT_EQ(GridToCsvText(g), "Title;Album;Artist;Year;Duration;Genre;Filename;\r\nn/a;n/a;n/a;n/a;n/a;;n/a;\r\n");
}

TEST(ClipboardText, DetailsOfASongEndWithTheUserFieldAndNoLineBreak)
{
    TResultGrid g = gridWithRow({"Hush", "Paper Boats", "Lena", "1999", "00:03:07", "Folk", "/m/a.mp3"});
    // The details list Artist, Album, Title, Duration, Year and Genre in that order, not in grid
    // column order; the filename is left out.
    EXPECT_EQ(SongDetailsText(g, 1, {}), "Artist: Lena\r\nAlbum: Paper Boats\r\nTitle: Hush\r\nDuration: 00:03:07\r\n"
                                         "Year: 1999\r\nGenre: Folk");
    // The four given strings replace the captions of Artist, Title, Duration and Year in that
    // order; Album and Genre keep theirs.
    EXPECT_EQ(SongDetailsText(g, 1, {"Interpret", "Titel", "Dauer", "Jahr"}),
              "Interpret: Lena\r\nAlbum: Paper Boats\r\nTitel: Hush\r\nDauer: 00:03:07\r\nJahr: 1999\r\nGenre: Folk");
}

TEST(ClipboardText, FileCopyPayloadKeepsThePathsOwnBytes)
{
    const std::string path = "/home/u/Music/A b#1 caf\xE9 ~x_y-z.mp3";
    const std::string uri = "file:///home/u/Music/A%20b%231%20caf%E9%20~x_y-z.mp3";
    // The blank, the '#' and the byte above ASCII are percent-encoded, while '~', '_', '-' and '/'
    // stay as they are; the single byte becomes %E9 as it stands.
    EXPECT_EQ(FileUri(path), uri);
    const TFileClipboard p = FileClipboardPayload(path);
    // The uri list ends with CRLF, the GNOME form starts with "copy" and a newline and has no
    // final break, and the plain text is the path unchanged.
    EXPECT_EQ(p.UriList, uri + "\r\n");
    EXPECT_EQ(p.GnomeCopiedFiles, "copy\n" + uri);
    EXPECT_EQ(p.Text, path);
    // A literal '%' becomes %25, so an existing escape is not kept, and each byte of a multibyte
    // character is encoded on its own.
    EXPECT_EQ(FileUri("/a/%25/\xC3\xA4"), "file:///a/%2525/%C3%A4");
}

} // namespace
