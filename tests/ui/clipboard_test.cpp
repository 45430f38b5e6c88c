// The clipboard through the offscreen platform: what the window puts there reads back unchanged.
#include "catalogue/lists/result_grid.h"
#include "catalogue/search/search_run.h"
#include "core/tunaris_core.h"
#include "export/clipboard_text.h"
#include "export/html/html_report.h"
#include "ui/services/clipboard_put.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(Clipboard, FileCopyRoundTripKeepsTheUriBytes)
{
    // The path holds a space, a '#' and a lone 0xE9 byte that is not valid UTF-8.
    const std::string path = "/tmp/My Songs/#1 caf\xE9.mp3";
    PutOnClipboard(ClipboardPayloadOf(FileClipboardPayload(path)));
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    // Each of these bytes is percent-encoded on its own (%20, %23, %E9), so the exact path bytes
    // can be recovered.
    const QByteArray uri = "file:///tmp/My%20Songs/%231%20caf%E9.mp3";
    // Lines of the URI list end in CRLF. The copied-files form puts the word copy on its own line
    // and gives the URI with no line end.
    EXPECT_EQ(m->data("text/uri-list"), uri + "\r\n");
    EXPECT_EQ(m->data("x-special/gnome-copied-files"), "copy\n" + uri);
    // Only the prefix is compared, because the text form of the 0xE9 byte is left open.
    EXPECT_TRUE(m->text().startsWith("/tmp/My Songs/#1 caf"));
    EXPECT_FALSE(m->hasHtml());
}

TEST(Clipboard, HtmlAndTextTogetherWithAScriptTitleShownAsText)
{
    TResultGrid g;
    g.SetRowCount(2);
    // SetCells takes the column first and the row second. Row 0 holds "Title", and row 1 holds
    // markup that must end up as text.
    g.SetCells(0, 0, "Title");
    g.SetCells(0, 1, "<script>alert(1)</script>");
    // The last two parts stay empty, and the test checks below that no URI list is put.
    PutOnClipboard({GridToTabText(g), GridToHtml(g, "Tunaris"), {}, {}});
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasHtml());
    EXPECT_TRUE(m->html().contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_FALSE(m->html().contains("<script>"));
    EXPECT_EQ(m->text().toStdString(), GridToTabText(g));
    EXPECT_FALSE(m->hasFormat("text/uri-list"));
}

} // namespace

namespace {

// The window's clipboard entries, with the format question answered the way a user does.
struct ClipboardWindowTest : ::testing::Test {
    FreshHome home;
    TTunarisformular w;

    void SetUp() override
    {
        CheckTable(w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
        TResultGrid& erg = w.Core().state.erg;
        ResetResultGrid(erg);
        // Seven cells for row 1, with the file path in column 6. The selection covers that whole
        // row.
        const char* row[] = {"<script>alert(1)</script>", "Best of", "Lena", "1999", "00:03:05", "", "/m/a b.mp3"};
        for (int c = 0; c < 7; ++c) erg.SetCells(c, 1, row[c]);
        erg.SetSelection({0, 1, 6, 1});
        // A known text on the clipboard shows whether an entry later replaced it.
        QGuiApplication::clipboard()->setText("before");
    }
};

TEST_F(ClipboardWindowTest, EveryEntryOfBothMenusIsEnabled)
{
    for (const char* name : {"CopytoClipboard1", "CopyInfosaboutallSongsintheClipboard1", "CopyFilenametoClipboard2",
                             "CopyFilenametoClipboard1", "CopyFiletoClipboard2", "CopyFiletoClipboard1",
                             "CopyInfoaboutmarkedSong1", "InfosindieZwischenablagekopieren1"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(menuEntry(&w, name)->isEnabled());
    }
    EXPECT_EQ(menuEntry(&w, "CopyFiletoClipboard2")->whatsThis(),
              "Copies the File to the Clipboard it can inserted in a folder via the Explorer");
}

TEST_F(ClipboardWindowTest, CancelEscapeAndTheCloseBoxLeaveTheClipboardAlone)
{
    const std::function<void(QWidget*)> answers[] = {
        [](QWidget* box) {
            // Removing '&' drops the mnemonic marker from a label such as "&Cancel".
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
                if (b->text().remove('&') == "Cancel") b->click();
        },
        [](QWidget* box) {
            if (TakeKeyboard(box)) {
                PressKey(Qt::Key_Escape);
            } else {
                // Closing the box anyway lets the modal end, so the remaining steps still run.
                ADD_FAILURE() << "the question never got the keyboard";
                box->close();
            }
        },
        [](QWidget* box) { box->close(); },
    };
    for (const auto& answer : answers) {
        QString title;
        AnswerNextModal([&](QWidget* box) {
            title = box->windowTitle();
            answer(box);
        });
        // Each pass triggers the same entry and answers its question one of the three ways.
        menuEntry(&w, "CopytoClipboard1")->trigger();
        EXPECT_EQ(title, "Tunaris");
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    }
}

TEST_F(ClipboardWindowTest, HtmlChoiceShowsAScriptTitleAsText)
{
    QStringList buttons;
    AnswerNextModal([&](QWidget* box) {
        // Collects every button's label before clicking, so the full set of offered formats can be
        // checked.
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) buttons << b->text();
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
            if (b->text() == "HTML") b->click();
    });
    menuEntry(&w, "CopyInfosaboutallSongsintheClipboard1")->trigger();
    for (const char* b : {"HTML", "CSV", "Excel (XLS)", "Word (DOC)", "Text"}) EXPECT_TRUE(buttons.contains(b)) << b;
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->html().contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_FALSE(m->html().contains("<script>"));
    // The HTML choice still puts the grid's tab-separated text beside the HTML.
    EXPECT_EQ(m->text().toStdString(), GridToTabText(w.Core().state.erg));
}

TEST_F(ClipboardWindowTest, MarkedSongsFileAndPathFromThePopUp)
{
    menuEntry(&w, "CopyFiletoClipboard1")->trigger();
    // The selected row's path, with its space encoded as %20.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data("text/uri-list"), "file:///m/a%20b.mp3\r\n");
    menuEntry(&w, "CopyFilenametoClipboard1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/m/a b.mp3");
    // The file name entry replaces the earlier file payload with plain text only.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/uri-list"));
}

} // namespace
