// The copy list window and the CSV list settings dialog.
#include "catalogue/search/search_run.h"
#include "catalogue/store/ini_file.h"
#include "core/tunaris_core.h"
#include "ui/dialogs/copy_form.h"
#include "ui/dialogs/csv_settings_form.h"
#include "ui/services/info_dialog.h"
#include "ui/ui_test_support.h"
#include "ui/window/tunarisformular.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

void clickRow(QListWidget* list, int row)
{
    // Clicks the centre of the row's rectangle in the viewport, so the selection changes as it
    // would for a user.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST(CopyForm, ListKeepsPathBytesAndDeletesTheMarkedEntry)
{
    QWidget owner;
    owner.setProperty("ShowHint", false);
    TCopyForm form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form, kStateWaitMs));
    EXPECT_EQ(form.windowTitle(), "List of to copied Files");
    EXPECT_EQ(form.Action()->title(), "Action");
    EXPECT_TRUE(form.Kopieren()->isDefault());
    EXPECT_EQ(form.Kopieren()->toolTip(), "Copy");
    EXPECT_EQ(form.Kopieren()->whatsThis(), "Copy the files in the list to a new Location");
    EXPECT_EQ(form.Alldelete()->text(), "Delete all");
    // The owner's ShowHint of false is expected to carry over to the form.
    EXPECT_FALSE(form.property("ShowHint").toBool());

    // These include a raw 0xE9 byte and a repeated path, and both come back unchanged and in
    // order.
    const std::vector<std::string> paths = {"/m/a.mp3", "/m/caf\xE9.mp3", "/m/a.mp3"};
    for (const std::string& p : paths) form.AddItem(p);
    EXPECT_EQ(form.Items(), paths);

    QTest::mouseClick(form.Delete(), Qt::LeftButton);
    EXPECT_EQ(form.Liste()->count(), 3) << "nothing marked, nothing deleted";
    clickRow(form.Liste(), 1);
    // Only the marked row 1 goes, and both copies of "/m/a.mp3" remain.
    QTest::mouseClick(form.Delete(), Qt::LeftButton);
    EXPECT_EQ(form.Items(), (std::vector<std::string>{"/m/a.mp3", "/m/a.mp3"}));
    QTest::mouseClick(form.Alldelete(), Qt::LeftButton);
    EXPECT_EQ(form.Liste()->count(), 0);
}

TEST(CSVSettingsForm, ChoicesAreRememberedAcrossUsesEvenAfterCancel)
{
    FreshHome home;
    {
        TCSVSettingsForm d(home.folders.IniFileName);
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d, kStateWaitMs));
        EXPECT_EQ(d.windowTitle(), "CSV Settings");
        EXPECT_EQ(d.Titlebox()->currentText(), "Not used");
        // Eight choices, with "Not used" as the default.
        EXPECT_EQ(d.Titlebox()->count(), 8);
        EXPECT_EQ(d.Csvchar()->text(), ";");
        d.Titlebox()->setCurrentIndex(1);
        d.Artistbox()->setCurrentIndex(2);
        QTest::mouseClick(d.Csvchar(), Qt::LeftButton);
        // Ctrl+A selects the existing ";", so the typed ",;" replaces it instead of appending to
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), ",;");
        QTest::mouseClick(d.Filename(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "/lists/best of.csv");
        // Escape cancels the dialog, yet the choices made so far are expected to be saved when it
        // is destroyed at the end of this scope.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    TMemIniFile ini(home.folders.IniFileName);
    EXPECT_TRUE(ini.SectionExists("CSVSettingsForm"));
    TCSVSettingsForm d(home.folders.IniFileName);
    EXPECT_EQ(d.Columns().Title, 1);
    // The untouched album box keeps its default index 0.
    EXPECT_EQ(d.Columns().Album, 0);
    EXPECT_EQ(d.Columns().Artist, 2);
    EXPECT_EQ(d.Separator(), ",;");
    EXPECT_EQ(d.CsvFile(), "/lists/best of.csv");
}

TEST(CSVSettingsForm, BrowseOffersCsvFiles)
{
    FreshHome home;
    TCSVSettingsForm d(home.folders.IniFileName);
    d.show();
    QStringList filters;
    AnswerNextModal([&](QWidget* w) {
        auto* f = qobject_cast<QFileDialog*>(w);
        // Reads the filters only when the modal really is a file dialog. It is closed either way,
        // so the click returns.
        if (f) filters = f->nameFilters();
        w->close();
    });
    QTest::mouseClick(d.FilenameBrowse(), Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{"CSV-Dateien (*.csv)"});
}

} // namespace

namespace {

// The copy list and the about box as the main window runs them.
struct CopyListWindowTest : ::testing::Test {
    FreshHome home;
    TTunarisformular w;

    void SetUp() override
    {
        CheckTable(w);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
        TResultGrid& erg = w.Core().state.erg;
        ResetResultGrid(erg);
        erg.SetRowCount(3);
        // Paths sit in column 6 of rows 1 and 2, and only row 2 is selected.
        erg.SetCells(6, 1, "/m/one.mp3");
        erg.SetCells(6, 2, "/m/two.mp3");
        erg.SetSelection({0, 2, 6, 2});
    }
};

TEST_F(CopyListWindowTest, EntriesFillAndShowTheOneCopyWindow)
{
    for (const char* name : {"ZurKopierlistehonzufgen1", "AppendtoCopylist1", "AppendallSongstoCopylist1", "ShowCopyList1",
                             "CopyfromCSVList1", "Info1", "Donate1"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(menuEntry(&w, name)->isEnabled());
    }
    // No copy window shows before an entry asks for it.
    const auto shownCopyForms = [&] {
        const QList<TCopyForm*> forms = w.findChildren<TCopyForm*>();
        return std::count_if(forms.begin(), forms.end(), [](TCopyForm* f) { return f->isVisible(); });
    };
    EXPECT_EQ(shownCopyForms(), 0);
    // Appends the marked row, /m/two.mp3, and shows the form.
    menuEntry(&w, "ZurKopierlistehonzufgen1")->trigger();
    TCopyForm* form = child<TCopyForm>(&w, "CopyForm");
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    menuEntry(&w, "AppendallSongstoCopylist1")->trigger();
    // Appending all songs adds rows 1 and 2 after the entry already present, so duplicates are
    // kept.
    EXPECT_EQ(form->Items(), (std::vector<std::string>{"/m/two.mp3", "/m/one.mp3", "/m/two.mp3"}));
    // The second entry reused the one form instead of creating another.
    EXPECT_EQ(w.findChildren<TCopyForm*>(), QList<TCopyForm*>{form});

    // Copy asks for the target folder; cancelling it copies nothing.
    QString dialog, title;
    AnswerNextModal([&](QWidget* d) {
        dialog = d->objectName();
        title = d->windowTitle();
        d->close();
    });
    QTest::mouseClick(form->Kopieren(), Qt::LeftButton);
    EXPECT_EQ(dialog, "Selectdir");
    EXPECT_EQ(title, "Select Target-folder");
    // Closing the folder question copies nothing, and the title stays as it was.
    EXPECT_EQ(form->windowTitle(), "List of to copied Files");
}

TEST_F(CopyListWindowTest, CsvListThroughTheSettingsDialog)
{
    const std::string file = home.dir.write("list.csv", "Hush;Lena\r\n");
    // Chooses column 1 for the title, points the dialog at the CSV file and confirms with OK.
    AnswerNextModal([&](QWidget* d) {
        auto* s = static_cast<TCSVSettingsForm*>(d);
        s->Titlebox()->setCurrentIndex(1);
        s->Filename()->setText(QString::fromStdString(file));
        click(d, "OkButton");
    });
    menuEntry(&w, "CopyfromCSVList1")->trigger();
    // An empty catalogue finds nothing: the list stays empty and says so.
    EXPECT_TRUE(child<TCopyForm>(&w, "CopyForm")->Items().empty());
    // With nothing found, the title reports 0 songs.
    EXPECT_EQ(child<TCopyForm>(&w, "CopyForm")->windowTitle(), "Tunaris - 0 Songs");
    EXPECT_TRUE(child<TCopyForm>(&w, "CopyForm")->isVisible());
}

TEST_F(CopyListWindowTest, AboutBoxAndDonationPage)
{
    std::vector<QUrl> opened;
    // Replaces the URL opener, so no browser starts and each URL is recorded.
    w.OpenUrl = [&](const QUrl& u) {
        opened.push_back(u);
        return true;
    };
    menuEntry(&w, "Donate1")->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");

    // Set before opening the box, so its label shows this address.
    w.homepage = "https://tunaris.invalid/en/";
    menuEntry(&w, "Info1")->trigger();
    QPointer<Tinfodialog> box = w.findChild<Tinfodialog*>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->Zipname, "tunaris.zip");
    EXPECT_EQ(box->Homepagelabel()->text(), "Homepage: https://tunaris.invalid/en/");
    EXPECT_EQ(menuEntry(&w, "Info1")->shortcut(), QKeySequence(Qt::Key_F10));
    QTest::mouseClick(box->Okbut(), Qt::LeftButton);
    // The QPointer turns null once the box is deleted, so this waits until OK has destroyed it.
    QTRY_VERIFY(box.isNull());
}

} // namespace
