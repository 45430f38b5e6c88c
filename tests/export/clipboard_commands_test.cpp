// The clipboard commands over the fake frontend: the format question, what each format
// puts on the clipboard, and the commands that need a marked song.
#include "catalogue/search/search_run.h"
#include "catalogue/texts/texts.h"
#include "export/clipboard_text.h"
#include "export/html/html_report.h"
#include "support/core_fixture.h"

#include <gtest/gtest.h>

namespace {

// Sets up one result row whose title holds markup and whose path holds a blank, marks that row and
// selects its columns 0 to 6.
class ClipboardCommands : public CoreFixture {
protected:
    TResultGrid& erg() { return core->state.erg; }

    void SetUp() override
    {
        CoreFixture::SetUp();
        ResetResultGrid(erg());
        const char* row[] = {"<script>alert(1)</script>", "Best of", "Lena", "1999", "00:03:05", "Pop", "/m/a b.mp3"};
        for (int c = 0; c < 7; ++c) erg().SetCells(c, 1, row[c]);
        erg().SetSelection({0, 1, 6, 1});
        erg().SetRow(1);
    }
};

TEST_F(ClipboardCommands, EachFormatOfTheWholeResult)
{
    // The expected HTML is made by the same function over the same grid.
    const std::string html = GridToHtml(erg(), "Tunaris");
    struct Case {
        int button;
        TClipboardPayload expected;
    } cases[] = {
        {0, {GridToTabText(erg()), html, {}, {}}},
        {1, {GridToCsvText(erg()), {}, {}, {}}},
        {2, {GridToTabText(erg()), html, {}, {}}},
        {3, {GridToTabText(erg()), html, {}, {}}},
        {4, {GridToTabText(erg()), {}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        fe.clipboard.reset();
        fe.buttonAnswers.push_back(c.button);
        run([this] { core->Dispatch([&] { core->clipboard.CopyClipboardButtonClick(); }); });
        EXPECT_EQ(fe.calls.back(), "ChooseButton(Tunaris): Export Selection in the Windows-Clipboard | Format of the "
                                   "Text? | HTML | CSV | Excel (XLS) | Word (DOC) | Text");
        ASSERT_TRUE(fe.clipboard);
        EXPECT_EQ(fe.clipboard->Text, c.expected.Text);
        EXPECT_EQ(fe.clipboard->Html, c.expected.Html);
        EXPECT_TRUE(fe.clipboard->UriList.empty());
    }
    // The tab text starts with the heading row.
    EXPECT_EQ(fe.clipboard->Text.substr(0, 6), "Title\t");
    // The markup of the title is escaped in the HTML.
    EXPECT_NE(html.find("&lt;script&gt;"), std::string::npos);
    EXPECT_TRUE(fe.messages().empty());
}

TEST_F(ClipboardCommands, CancelAndARefusingClipboard)
{
    // Button -1 cancels: the clipboard stays empty and no message is shown.
    fe.buttonAnswers.push_back(-1);
    run([this] { core->Dispatch([&] { core->clipboard.CopyClipboardButtonClick(); }); });
    EXPECT_FALSE(fe.clipboard);
    EXPECT_TRUE(fe.messages().empty());

    // When the clipboard refuses, Excel and Word each give a message, the HTML format none.
    fe.clipboardTakes = false;
    fe.buttonAnswers = {2, 3, 0};
    for (int i = 0; i < 3; ++i) run([this] { core->Dispatch([&] { core->clipboard.CopyClipboardButtonClick(); }); });
    EXPECT_EQ(fe.messages(), (std::vector<std::string>{"For Excel Export, MS Excel must installed on this Computer!",
                                                       "For Word Export, MS Word must installed on this Computer!"}));
}

TEST_F(ClipboardCommands, MarkedSongsPathFileAndDetails)
{
    run([this] { core->Dispatch([&] { core->clipboard.CopyFilenametoClipboard1Click(); }); });
    ASSERT_TRUE(fe.clipboard);
    EXPECT_EQ(fe.clipboard->Text, "/m/a b.mp3");
    EXPECT_TRUE(fe.clipboard->UriList.empty());

    run([this] { core->Dispatch([&] { core->clipboard.CopyFiletoClipboard1Click(); }); });
    // The file command gives a file URI with the blank percent-encoded and a CR LF after it, the
    // same URI after "copy" in the GNOME form, and the plain path as text.
    EXPECT_EQ(fe.clipboard->UriList, "file:///m/a%20b.mp3\r\n");
    EXPECT_EQ(fe.clipboard->GnomeCopiedFiles, "copy\nfile:///m/a%20b.mp3");
    EXPECT_EQ(fe.clipboard->Text, "/m/a b.mp3");

    TTexts german;
    german.Artist = "Künstler";
    german.Title = "Titel";
    german.Duration = "Dauer";
    german.Year = "Jahr";
    InstallTexts(german);
    // The labels come from the installed texts; each line ends in CR LF but the last one, whose
    // label is the user-field heading.
    run([this] { core->Dispatch([&] { core->clipboard.InfosindieZwischenablagekopieren1Click(); }); });
    InstallTexts({});
    EXPECT_EQ(fe.clipboard->Text, "Künstler: Lena\r\nAlbum: Best of\r\nTitel: <script>alert(1)</script>\r\n"
                                  "Dauer: 00:03:05\r\nJahr: 1999\r\n" +
                                      erg().Cells(5, 0) + ": Pop");

    // No marked song: the path and file commands leave the clipboard alone.
    fe.clipboard.reset();
    // With the selection on the heading row no song is marked, so neither command puts anything on
    // the clipboard.
    erg().SetSelection({0, 0, 6, 0});
    run([this] { core->Dispatch([&] { core->clipboard.CopyFilenametoClipboard1Click(); }); });
    run([this] { core->Dispatch([&] { core->clipboard.CopyFiletoClipboard1Click(); }); });
    EXPECT_FALSE(fe.clipboard);
}

} // namespace
