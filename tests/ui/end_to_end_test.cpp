// A user's first session: build a catalogue through the real window, then search as they type.
#include "catalogue/store/ini_file.h"
#include "core/tunaris_core.h"
#include "support/mp3_builder.h"
#include "ui/dialogs/directory_select_form.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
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

// Shows the window with no catalogue yet and builds one of music through New Database.
void startWithNewDatabase(TTunarisformular& w, const std::string& music)
{
    w.show();
    AnswerNextModal([](QWidget* m) { m->close(); }); // "Please Build first an Database!"
    w.FormCreate();
    AnswerNextModal([&](QWidget* d) {
        qobject_cast<QFileDialog*>(d)->setDirectory(QString::fromStdString(music));
        static_cast<QDialog*>(d)->accept();
        acceptMessage(nullptr);
    });
    menuEntry(&w, "NewDatabase")->trigger();
}

TEST(EndToEnd, BuildCatalogueThenTypeAhead)
{
    FreshHome home;
    const std::string music = home.dir.mkdir("Music/fixtures");
    for (const char* f : {"id3v11.mp3", "vbr_tagged.mp3", "tagged.wma", "cbr64.mp3"})
        std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/" + f, music + "/" + f);

    TTunarisformular w;
    CheckTable(w);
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
    menuEntry(&w, "NewDatabase")->trigger();
    EXPECT_TRUE(report.startsWith("Scan finished after")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("4 new songs catalogized.")) << report.toStdString();
    EXPECT_EQ(w.Core().state.table.Anzahl, 4);
    EXPECT_TRUE(std::filesystem::exists(home.folders.SettingsFolder + "mp3.db"));
    EXPECT_EQ(TMemIniFile(home.folders.IniFileName).ReadString("Verzeichnisse", "LastUsed", ""), home.dir / "Music");

    // Typing into Title searches on every key.
    ClickInto(child<QComboBox>(&w, "Titel"));
    TypeKeys("Bench");
    const TResultGrid& grid = w.Core().state.erg;
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(cell(grid, 0, 0), "Title");
    EXPECT_EQ(cell(grid, 1, 0), "Bench Title");
    EXPECT_EQ(cell(grid, 1, 2), "Bench Artist");
    EXPECT_TRUE(w.windowTitle().startsWith("Search finished in")) << w.windowTitle().toStdString();
    EXPECT_TRUE(w.windowTitle().endsWith("1 files found")) << w.windowTitle().toStdString();

    // A new term typed over the old one widens the result; Enter runs the full search.
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeKeys("Title");
    EXPECT_EQ(grid.RowCount(), 4);
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(w.windowTitle().endsWith("3 files found")) << w.windowTitle().toStdString();

    // "Sort Results ... by Artist" orders the shown rows.
    menuEntry(&w, "SortbyArtist1")->trigger();
    EXPECT_EQ(cell(grid, 1, 2), "Bench Artist");
    EXPECT_EQ(cell(grid, 3, 2), "Wma Artist");

    // A double click on the "Filename" caption sorts by path.
    QHeaderView* header = child<TResultGridView>(&w, "erg")->horizontalHeader();
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(6) + 5, header->height() / 2));
    EXPECT_EQ(cell(grid, 1, 0), "Short Title"); // id3v11.mp3
    EXPECT_EQ(cell(grid, 2, 0), "Wma Title");   // tagged.wma
    EXPECT_EQ(cell(grid, 3, 0), "Bench Title"); // vbr_tagged.mp3

    // A restart shows the catalogue in the caption and runs the initial search.
    w.close();
    TTunarisformular again;
    CheckTable(again);
    again.show();
    again.FormCreate();
    EXPECT_EQ(child<QComboBox>(&again, "Titel")->currentText(), "Title");
    EXPECT_TRUE(again.windowTitle().endsWith("3 files found")) << again.windowTitle().toStdString();
}

// The save dialog answered with path, then the scope question with item 0 or 1.
void answerSaveAndScope(const std::string& path, int scope, QString* report)
{
    AnswerNextModal([=](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(d, nullptr);
        // The user types the name over what the box holds.
        ClickInto(d->findChild<QLineEdit*>("fileNameEdit"));
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeKeys(QString::fromStdString(path));
        AnswerNextModal([=](QWidget* q) {
            q->findChild<QRadioButton*>(QString("Radio%1").arg(scope))->click();
            acceptMessage(report);
            click(q, "OkButton");
        });
        PressKey(Qt::Key_Return);
    });
}

// Renaming a fixture tree after its tags, then both duplicate-titles files.
TEST(EndToEnd, RenameATreeThenWriteBothDuplicateFiles)
{
    FreshHome home;
    const std::string music = home.dir.mkdir("Music");
    auto song = [&](const std::string& rel, const char* title, const char* artist) {
        std::filesystem::create_directories(std::filesystem::path(music + "/" + rel).parent_path());
        Mp3Builder().frames(MpegHeader{}, 3).id3v1(title, artist, "Album", "2001").writeTo(music + "/" + rel);
    };
    song("A/Track01.mp3", "Morning", "Lake");
    song("A/Track02.mp3", "Same", "One");
    song("B/Track03.mp3", "Same", "Two");

    TTunarisformular w;
    CheckTable(w);
    startWithNewDatabase(w, music);
    ASSERT_EQ(w.Core().state.table.Anzahl, 3);

    // The rename dialog's defaults: "%t - %a" over the folder the tree shows (the base folder).
    QString summary;
    ASSERT_TRUE(menuEntry(&w, "ReplaceFilenamewithTagInformations1")->isEnabled());
    AnswerNextModal([&](QWidget* r) {
        ASSERT_EQ(r->objectName(), "RenameForm");
        AnswerNextModal([&](QWidget* f) {
            ASSERT_EQ(f->objectName(), "DirectorySelectForm");
            acceptMessage(&summary);
            click(f, "OkButton");
        });
        click(r, "Okbut");
    });
    menuEntry(&w, "ReplaceFilenamewithTagInformations1")->trigger();
    EXPECT_EQ(summary, "3 files renamed\n0 files without Tag informations\n0 files gave Errors");
    EXPECT_TRUE(std::filesystem::exists(music + "/A/Morning - Lake.mp3"));
    EXPECT_TRUE(std::filesystem::exists(music + "/A/Same - One.mp3"));
    EXPECT_TRUE(std::filesystem::exists(music + "/B/Same - Two.mp3"));
    EXPECT_FALSE(std::filesystem::exists(music + "/A/Track01.mp3"));

    // The duplicate titles of the whole catalogue as CSV, then as HTML.
    QString report;
    const std::string csv = home.dir / "dup.csv", html = home.dir / "dup.html";
    answerSaveAndScope(csv, 0, &report);
    menuEntry(&w, "CreateDuplicateTitlesFile1")->trigger();
    EXPECT_EQ(report, "2 duplicate Titles found.");
    EXPECT_EQ(ReadFileBytes(csv), "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
                                  "\"" +
                                      music + "/B/Same - Two.mp3\";\"Same\";\"Album\";\"Two\"\r\n"
                                              "\"" +
                                      music + "/A/Same - One.mp3\";\"Same\";\"Album\";\"One\"\r\n");
    report.clear();
    answerSaveAndScope(html, 0, &report);
    menuEntry(&w, "CreateDuplicateTitlesFileinHTML1")->trigger();
    EXPECT_EQ(report, "2 duplicate Titles found.");
    EXPECT_NE(ReadFileBytes(html).find("<tr><td>Same</td><td>Two</td><td>Album</td><td>" + music +
                                       "/B/Same - Two.mp3</td></tr>"),
              std::string::npos)
        << ReadFileBytes(html);
    EXPECT_TRUE(std::filesystem::exists(home.dir / "formate.css"));
}

} // namespace

namespace {

TEST(EndToEnd, TypingInTheMiddleKeepsTheCursor)
{
    FreshHome home;
    TTunarisformular w;
    CheckTable(w);
    w.show();
    QLineEdit* edit = child<QComboBox>(&w, "Titel")->lineEdit();
    edit->setText("Bnch");
    ClickInto(child<QComboBox>(&w, "Titel"));
    edit->setCursorPosition(1);
    TypeKeys("e"); // each key adds the term to the history
    EXPECT_EQ(edit->text(), "Bench");
    EXPECT_EQ(edit->cursorPosition(), 2);
    EXPECT_GT(child<QComboBox>(&w, "Titel")->count(), 0);
}

} // namespace

namespace {

// Answers the scope question with `choice`, then the folder dialog (adding its start
// folder and pressing OK, or Cancel), then accepts the report into *report.
void answerScopeAndFolders(int choice, bool ok, QString* report)
{
    AnswerNextModal([=](QWidget* d) {
        ASSERT_NE(d->findChild<QRadioButton*>("Radio1"), nullptr) << d->objectName().toStdString();
        d->findChild<QRadioButton*>(choice ? "Radio1" : "Radio0")->click();
        AnswerNextModal([=](QWidget* f) {
            auto* form = qobject_cast<TDirectorySelectForm*>(f);
            ASSERT_NE(form, nullptr);
            form->AddClick();
            if (report) acceptMessage(report);
            f->findChild<QPushButton*>(ok ? "OkButton" : "CancelButton")->click();
        });
        d->findChild<QPushButton*>("OkButton")->click();
    });
}

TEST(EndToEnd, AppendAndClearThroughTheRealDialogs)
{
    FreshHome home;
    const std::string music = home.dir.mkdir("Music");
    for (const char* f : {"id3v11.mp3", "tagged.wma"})
        std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/" + f, music + "/" + f);
    TTunarisformular w;
    CheckTable(w);
    startWithNewDatabase(w, music);
    ASSERT_EQ(w.Core().state.table.Anzahl, 2);

    // Cancel in the folder dialog ends Append without a trace; searching works afterwards.
    answerScopeAndFolders(1, false, nullptr);
    menuEntry(&w, "AppendtoDatabase1")->trigger();
    EXPECT_FALSE(w.Core().state.buildflag);
    child<QComboBox>(&w, "Titel")->setEditText("Title");
    menuEntry(&w, "Search1")->trigger();
    EXPECT_TRUE(w.windowTitle().endsWith("2 files found")) << w.windowTitle().toStdString();

    // A new file in a chosen folder is appended.
    std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/vbr_tagged.mp3", music + "/new.mp3");
    QString report;
    answerScopeAndFolders(1, true, &report);
    menuEntry(&w, "AppendtoDatabase1")->trigger();
    EXPECT_TRUE(report.endsWith("1 new Songs found.")) << report.toStdString();
    EXPECT_EQ(w.Core().state.table.Anzahl, 3);

    // A vanished file leaves the catalogue through Clear, once the question is answered Yes.
    std::filesystem::remove(music + "/id3v11.mp3");
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Remove the songs whose files are missing from the catalogue?");
        acceptMessage(&report);
        box->findChild<QPushButton*>("YesButton")->click();
    });
    menuEntry(&w, "ClearfromSongsmissing1")->trigger();
    EXPECT_TRUE(report.endsWith("1 Songs deleted.")) << report.toStdString();
    EXPECT_EQ(w.Core().state.table.Anzahl, 2);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(statusPanel(&w, i)->text().isEmpty());
}

} // namespace

namespace {

// With no base folder yet, the folder dialogs open in the music folder, else at home.
TEST(EndToEnd, FirstFolderDialogsOpenInTheMusicFolderElseAtHome)
{
    FreshHome home;
    auto startFolders = [] {
        TTunarisformular w;
        CheckTable(w);
        w.show();
        AnswerNextModal([](QWidget* m) { m->close(); }); // "Please Build first an Database!"
        w.FormCreate();
        QString browser, folders;
        AnswerNextModal([&](QWidget* d) {
            browser = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
            static_cast<QDialog*>(d)->reject();
        });
        menuEntry(&w, "NewDatabase")->trigger();
        AnswerNextModal([&](QWidget* d) {
            d->findChild<QRadioButton*>("Radio1")->click();
            AnswerNextModal([&](QWidget* f) {
                folders = qobject_cast<TDirectorySelectForm*>(f)->Directory();
                f->findChild<QPushButton*>("CancelButton")->click();
            });
            d->findChild<QPushButton*>("OkButton")->click();
        });
        menuEntry(&w, "AppendtoDatabase1")->trigger();
        return std::pair{browser.toStdString(), folders.toStdString()};
    };
    const std::string dir = home.dir / "";
    const std::string at = dir.substr(0, dir.size() - 1);
    EXPECT_EQ(startFolders(), (std::pair{at, at}));
    const std::string music = home.dir.mkdir("Music");
    EXPECT_EQ(startFolders(), (std::pair{music, music}));
}

} // namespace
