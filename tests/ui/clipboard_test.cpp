// The clipboard through the offscreen platform: what the window puts there reads back unchanged.
#include "catalogue/result_grid.h"
#include "export/clipboard_text.h"
#include "export/html_report.h"
#include "ui/clipboard_put.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

TEST(Clipboard, FileCopyRoundTripKeepsTheUriBytes)
{
    const std::string path = "/tmp/My Songs/#1 caf\xE9.mp3";
    PutOnClipboard(ClipboardPayloadOf(FileClipboardPayload(path)));
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    const QByteArray uri = "file:///tmp/My%20Songs/%231%20caf%E9.mp3";
    EXPECT_EQ(m->data("text/uri-list"), uri + "\r\n");
    EXPECT_EQ(m->data("x-special/gnome-copied-files"), "copy\n" + uri);
    EXPECT_TRUE(m->text().startsWith("/tmp/My Songs/#1 caf"));
    EXPECT_FALSE(m->hasHtml());
}

TEST(Clipboard, HtmlAndTextTogetherWithAScriptTitleShownAsText)
{
    TResultGrid g;
    g.SetRowCount(2);
    g.SetCells(0, 0, "Title");
    g.SetCells(0, 1, "<script>alert(1)</script>");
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
