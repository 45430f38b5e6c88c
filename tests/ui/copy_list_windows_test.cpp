// The copy list window and the CSV list settings dialog.
#include "catalogue/ini_file.h"
#include "ui/copy_form.h"
#include "ui/csv_settings_form.h"
#include "ui/ui_test_support.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

TEST(CopyForm, ListKeepsPathBytesAndDeletesTheMarkedEntry)
{
    QWidget owner;
    owner.setProperty("ShowHint", false);
    TCopyForm form(&owner);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "List of to copied Files");
    EXPECT_EQ(form.Action()->title(), "Action");
    EXPECT_TRUE(form.Kopieren()->isDefault());
    EXPECT_EQ(form.Kopieren()->toolTip(), "Copy");
    EXPECT_EQ(form.Kopieren()->whatsThis(), "Copy the files in the list to a new Location");
    EXPECT_EQ(form.Alldelete()->text(), "Delete all");
    EXPECT_FALSE(form.property("ShowHint").toBool());

    const std::vector<std::string> paths = {"/m/a.mp3", "/m/caf\xE9.mp3", "/m/a.mp3"};
    for (const std::string& p : paths) form.AddItem(p);
    EXPECT_EQ(form.Items(), paths);

    QTest::mouseClick(form.Delete(), Qt::LeftButton);
    EXPECT_EQ(form.Liste()->count(), 3) << "nothing marked, nothing deleted";
    clickRow(form.Liste(), 1);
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        EXPECT_EQ(d.windowTitle(), "CSV Settings");
        EXPECT_EQ(d.Titlebox()->currentText(), "Not used");
        EXPECT_EQ(d.Titlebox()->count(), 8);
        EXPECT_EQ(d.Csvchar()->text(), ";");
        d.Titlebox()->setCurrentIndex(1);
        d.Artistbox()->setCurrentIndex(2);
        QTest::mouseClick(d.Csvchar(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), ",;");
        QTest::mouseClick(d.Filename(), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "/lists/best of.csv");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    TMemIniFile ini(home.folders.IniFileName);
    EXPECT_TRUE(ini.SectionExists("CSVSettingsForm"));
    TCSVSettingsForm d(home.folders.IniFileName);
    EXPECT_EQ(d.Columns().Title, 1);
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
        if (f) filters = f->nameFilters();
        w->close();
    });
    QTest::mouseClick(d.FilenameBrowse(), Qt::LeftButton);
    EXPECT_EQ(filters, QStringList{"CSV-Dateien (*.csv)"});
}

} // namespace
