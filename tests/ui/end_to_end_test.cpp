// A user's first session: build a catalogue through the real window, then search as they type.
#include "catalogue/ini_file.h"
#include "catalogue/tunaris_core.h"
#include "ui/result_grid_view.h"
#include "ui/tunarisformular.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The grid the window shows: captions in row 0, songs from row 1.
std::string cell(const TResultGrid& g, int row, int col) { return g.Cells(col, row); }

// Accepts the next message box and remembers its text.
void acceptMessage(QString* text)
{
    AnswerNextModal([text](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        if (text) *text = box->text();
        box->buttons().first()->click();
    });
}

TEST(EndToEnd, BuildCatalogueThenTypeAhead)
{
    FreshHome home;
    const std::string music = home.dir.mkdir("Music/fixtures");
    for (const char* f : {"id3v11.mp3", "vbr_tagged.mp3", "tagged.wma", "cbr64.mp3"})
        std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/" + f, music + "/" + f);

    TTunarisformular w;
    w.show();
    QString message;
    acceptMessage(&message);
    w.FormCreate();
    EXPECT_EQ(message, "Please Build first an Database!");
    EXPECT_EQ(w.windowTitle(), "Tunaris, 0 Songs catalogized");

    // New Database: the folder browser is answered with the music folder, then the report is read.
    QString report;
    AnswerNextModal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        fd->setDirectory(QString::fromStdString(home.dir / "Music"));
        static_cast<QDialog*>(fd)->accept();
        acceptMessage(&report);
    });
    w.Action("NewDatabase")->trigger();
    EXPECT_TRUE(report.startsWith("Scan finished after")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("4 new songs catalogized.")) << report.toStdString();
    EXPECT_EQ(w.Core().table.Anzahl, 4);
    EXPECT_TRUE(std::filesystem::exists(SettingsFolder + "mp3.db"));
    EXPECT_EQ(TMemIniFile(IniFileName).ReadString("Verzeichnisse", "LastUsed", ""), home.dir / "Music");

    // Typing into Title searches on every key.
    QTest::keyClicks(w.Titel()->lineEdit(), "Bench");
    const TResultGrid& grid = w.Core().erg;
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), "Title");
    EXPECT_EQ(cell(grid, 1, 0), "Bench Title");
    EXPECT_EQ(cell(grid, 1, 2), "Bench Artist");
    EXPECT_TRUE(w.windowTitle().startsWith("Search finished in")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith("1 files found")) << w.windowTitle().toStdString();

    // Deleting back to "Ti..." widens the result; Enter runs the full search.
    w.Titel()->lineEdit()->clear();
    QTest::keyClicks(w.Titel()->lineEdit(), "Title");
    EXPECT_EQ(grid.RowCount(), 4);
    QTest::keyClick(w.Titel()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(w.windowTitle().endsWith("3 files found")) << w.windowTitle().toStdString();

    // "Sort Results ... by Artist" orders the shown rows.
    w.Action("SortbyArtist1")->trigger();
    EXPECT_EQ(cell(grid, 1, 2), "Bench Artist");
    EXPECT_EQ(cell(grid, 3, 2), "Wma Artist");

    // A double click on the "Filename" caption sorts by path.
    QHeaderView* header = w.erg()->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(6) + 5, header->height() / 2));
    EXPECT_EQ(cell(grid, 1, 0), "Short Title"); // id3v11.mp3
    EXPECT_EQ(cell(grid, 2, 0), "Wma Title");   // tagged.wma
    EXPECT_EQ(cell(grid, 3, 0), "Bench Title"); // vbr_tagged.mp3

    // A restart shows the catalogue in the caption and runs the initial search.
    w.close();
    TTunarisformular again;
    again.show();
    again.FormCreate();
    EXPECT_EQ(again.Titel()->currentText(), "Title");
    EXPECT_TRUE(again.windowTitle().endsWith("3 files found")) << again.windowTitle().toStdString();
}

} // namespace

namespace {

TEST(EndToEnd, TypingInTheMiddleKeepsTheCursor)
{
    FreshHome home;
    TTunarisformular w;
    w.show();
    QLineEdit* edit = w.Titel()->lineEdit();
    edit->setText("Bnch");
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, "e"); // each key adds the term to the history
    EXPECT_EQ(edit->text(), "Bench");
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_GT(w.Titel()->count(), 0);
}

} // namespace
