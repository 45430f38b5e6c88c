/*
 * Drives the program's dialogs through their real Qt widgets, clicking and typing as a user would,
 * and checks both what each dialog hands back and what it leaves in the settings file. Each test
 * gets its own FreshHome, whose folders hold the settings file that the dialogs read and write. A
 * modal dialog is answered by a callback that AnswerNextModal registers before the call that opens
 * it; the callback runs on the shown dialog and ends it by a click, a key, or the close box. Tests
 * that need the main window build a TTunarisformular and pass it to CheckTable before anything
 * else.
 */
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/ini_file.h"
#include "core/tunaris_core.h"
#include "ui/dialogs/ask_scope_dialog.h"
#include "ui/dialogs/directory_select_form.h"
#include "ui/dialogs/duration_form.h"
#include "ui/dialogs/liste_select_form.h"
#include "ui/dialogs/rename_form.h"
#include "ui/dialogs/settings_form.h"
#include "ui/dialogs/spalten_form.h"
#include "ui/dialogs/sql_export_settings_form.h"
#include "ui/window/qt_frontend.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

// gtest builds a new fixture for every test, so each test starts with a fresh home.
struct DialogTest : ::testing::Test {
    FreshHome home;
};

TEST_F(DialogTest, RadioChoiceAnswersIndexOrMinusOne)
{
    // The answer is an index into this list, so the second label answers 1.
    const std::vector<std::string> options{"Whole Database", "Let me select the Folders to parse"};
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        int expected;
    };
    // Every way of leaving without OK answers -1, even after Radio1 was picked, so a choice counts
    // only when OK confirms it.
    const Case cases[] = {
        {"OK with the preselected first", [](QWidget* d) { click(d, "OkButton"); }, 0},
        {"OK with the second", [](QWidget* d) { child<QRadioButton>(d, "Radio1")->click(); click(d, "OkButton"); }, 1},
        {"Cancel", [](QWidget* d) { child<QRadioButton>(d, "Radio1")->click(); click(d, "CancelButton"); }, -1},
        {"Escape", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, -1},
        {"close box", [](QWidget* d) { d->close(); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must be registered first, because AskRadioChoice does not return until the
        // modal dialog is closed.
        AnswerNextModal(c.act);
        EXPECT_EQ(AskRadioChoice(nullptr, "Tunaris", "Process the Database",
                                 "Parse the whole Database or manual selected Folders?", options),
                  c.expected);
    }
}

TEST_F(DialogTest, FolderDialogListsTypesAheadAndCollects)
{
    // "zeta/inner" also creates zeta, and only zeta shows at the top level, since the list holds
    // only the direct subfolders.
    for (const char* f : {"Alpha", "music", "Musik", "Mumble", "zeta/inner"}) home.dir.mkdir(std::string("base/") + f);
    TDirectorySelectForm d;
    d.SetDirectory(QString::fromStdString(home.dir / "base"));
    QStringList entries;
    for (int i = 0; i < d.DirListe()->count(); ++i) entries << d.DirListe()->item(i)->text();
    // ".." comes first, then the names sorted without regard to case: "mum" sorts before "mus",
    // and "music" before "Musik" because c comes before k.
    EXPECT_EQ(entries, (QStringList{"..", "Alpha", "Mumble", "music", "Musik", "zeta"}));

    // "m", "u" selects the first entry beginning with "mu" in any case; "s" narrows it.
    QTest::keyClicks(d.DirListe(), "mu");
    // Mumble is the first entry in list order that starts with "mu".
    EXPECT_EQ(d.DirListe()->currentItem()->text(), "Mumble");
    QTest::keyClicks(d.DirListe(), "s");
    // Adding "s" makes the prefix "mus", and music is the first entry that matches it.
    EXPECT_EQ(d.DirListe()->currentItem()->text(), "music");
    EXPECT_EQ(d.Suchtext(), "mus");
    // Enter opens the marked folder and starts a new prefix.
    QTest::keyClick(d.DirListe(), Qt::Key_Return);
    EXPECT_TRUE(d.Suchtext().isEmpty());
    EXPECT_EQ(d.Directory(), QString::fromStdString(home.dir / "base/music"));
    QTest::keyClicks(d.DirListe(), ".");
    // In the new folder, ".." is the only entry that starts with ".".
    EXPECT_EQ(d.DirListe()->currentItem()->text(), "..");

    // Adding twice lists twice; Delete removes the selected entry.
    d.AddClick();
    d.AddClick();
    EXPECT_EQ(d.Selection().size(), 2);
    // Row 1 is the second copy of the same folder, so one copy remains after the delete.
    d.ListView1()->setCurrentRow(1);
    d.DeleteClick();
    // AddClick adds the folder that is open, which is base/music after the Return.
    EXPECT_EQ(d.Selection(), QStringList{QString::fromStdString(home.dir / "base/music")});
}

TEST_F(DialogTest, FolderSelectionThroughThePort)
{
    home.dir.mkdir("base/a");
    TTunarisformular w;
    CheckTable(w);
    Frontend& ui = w.Core().frontend;
    AnswerNextModal([](QWidget* d) { click(d, "OkButton"); });
    // SelectFolders distinguishes two outcomes: an engaged optional means OK, and nullopt means
    // the dialog was dropped.
    auto none = ui.SelectFolders(home.dir / "base");
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty()); // OK with an empty list hands over no folders

    // The close box and Cancel both discard a folder that was already added.
    for (bool viaCloseBox : {false, true}) {
        AnswerNextModal([viaCloseBox](QWidget* d) {
            static_cast<TDirectorySelectForm*>(d)->AddClick();
            if (viaCloseBox) d->close();
            else click(d, "CancelButton");
        });
        EXPECT_FALSE(ui.SelectFolders(home.dir / "base").has_value());
    }

    AnswerNextModal([](QWidget* d) {
        static_cast<TDirectorySelectForm*>(d)->AddClick();
        click(d, "OkButton");
    });
    auto one = ui.SelectFolders(home.dir / "base");
    ASSERT_TRUE(one.has_value());
    // With no folder opened, AddClick adds the start folder that was passed in.
    EXPECT_EQ(*one, std::vector<std::string>{home.dir / "base"});

    // The folder browser and the list chooser.
    AnswerNextModal([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(fd, nullptr);
        // The folder the browser shows when it is accepted becomes the answer.
        fd->setDirectory(QString::fromStdString(home.dir / "base/a"));
        static_cast<QDialog*>(fd)->accept();
    });
    auto folder = ui.BrowseFolder("Search ...", "Choose MP3 Start Folder", home.dir / "base");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, home.dir / "base/a");
    AnswerNextModal([](QWidget* d) { d->close(); });
    // Closing the browser answers nullopt, whatever caption it was given.
    EXPECT_FALSE(ui.BrowseFolder("Search ...", "", home.dir.path()).has_value());

    AnswerNextModal([](QWidget* d) {
        // Row 2 is "Publisher", so the answer is its index, 2.
        child<QListWidget>(d, "liste")->setCurrentRow(2);
        click(d, "Button1");
    });
    EXPECT_EQ(ui.ChooseListItem("Select Userfield", {"Genre", "Composer", "Publisher"}, 0), 2);
    AnswerNextModal([](QWidget* d) { click(d, "Button2"); });
    EXPECT_FALSE(ui.ChooseListItem("Select Userfield", {"Genre"}, 0).has_value());
}

TEST_F(DialogTest, ColumnDialogHidesStoresAndRestores)
{
    TResultGrid grid;
    // The captions give seven columns, with Genre as the sixth.
    WriteGridCaptions(grid, "Genre");
    {
        TSpaltenForm d(grid, home.folders.IniFileName);
        QStringList items;
        for (int i = 0; i < d.Liste()->count(); ++i) items << d.Liste()->item(i)->text();
        EXPECT_EQ(items, (QStringList{"Title", "Album", "Artist", "Year", "Duration", "Genre", "Filename"}));
        d.Liste()->item(1)->setCheckState(Qt::Unchecked);
        // Cancel leaves the grid unchanged, and the unchecked box is not carried into the next
        // dialog.
        click(&d, "Cancelbut");
        EXPECT_FALSE(grid.IsHiddenColumn(1));
    }
    {
        TSpaltenForm d(grid, home.folders.IniFileName);
        EXPECT_EQ(d.Liste()->item(1)->checkState(), Qt::Checked);
        d.Liste()->item(1)->setCheckState(Qt::Unchecked);
        // OK hides the column at once and stores the choice, which a new grid then reads back from
        // the same file.
        click(&d, "okbut");
        EXPECT_TRUE(grid.IsHiddenColumn(1));
    }
    TResultGrid later; // a later start
    ApplySavedColumns(later, home.folders.IniFileName);
    EXPECT_TRUE(later.IsHiddenColumn(1));
    EXPECT_FALSE(later.IsHiddenColumn(0));
    {
        // Unchecking everything hides 0..5; the last shown column stays.
        TSpaltenForm d(grid, home.folders.IniFileName);
        EXPECT_EQ(d.Liste()->item(1)->checkState(), Qt::Unchecked);
        for (int i = 0; i < 7; ++i) d.Liste()->item(i)->setCheckState(Qt::Unchecked);
        click(&d, "okbut");
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(grid.IsHiddenColumn(i)) << i;
        // Index 6 is Filename, the last entry in the list.
        EXPECT_FALSE(grid.IsHiddenColumn(6));
    }
}

TEST_F(DialogTest, NoSettingsFileShowsEveryColumn)
{
    TResultGrid grid;
    ApplySavedColumns(grid, home.folders.IniFileName);
    // With no saved choice, nothing is hidden and all seven columns remain.
    EXPECT_EQ(grid.ColCount(), 7);
}

TEST_F(DialogTest, DurationDialogStoresWholeNumbersTheWindowReads)
{
    TTunarisformular w;
    CheckTable(w);
    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TDurationForm*>(d);
        // The defaults start at 2 minutes and end at 59 seconds past the end minute.
        EXPECT_EQ(f->MinStart()->value(), 2);
        EXPECT_EQ(f->SecEnd()->value(), 59);
        f->UseDuration()->setChecked(true);
        click(d, "Button1");
    });
    w.DurationSearchClick();
    EXPECT_TRUE(w.Core().state.searchState.Useduration);
    // The range is kept in seconds: 2 min 0 s gives 120, and 3 min 59 s gives 3×60+59 = 239.
    EXPECT_EQ(w.Core().state.searchState.Startlength, 120);
    EXPECT_EQ(w.Core().state.searchState.Endlength, 239);
    const TMemIniFile ini(home.folders.IniFileName);
    // The values are stored as plain digits, so the same key can also be read back with
    // ReadInteger, as MinEnd is.
    EXPECT_EQ(ini.ReadString("DurationSettings", "MinStart", ""), "2");
    EXPECT_EQ(ini.ReadString("DurationSettings", "SecEnd", ""), "59");
    EXPECT_EQ(ini.ReadInteger("DurationSettings", "MinEnd", 0), 3);

    // Cancel changes nothing; the stored values come back in the next dialog.
    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TDurationForm*>(d);
        EXPECT_TRUE(f->UseDuration()->isChecked());
        f->MinStart()->setValue(9);
        // Button2 cancels, so the 9 typed into MinStart reaches neither the search state nor the
        // file.
        click(d, "Button2");
    });
    w.DurationSearchClick();
    EXPECT_EQ(w.Core().state.searchState.Startlength, 120);
    EXPECT_EQ(TMemIniFile(home.folders.IniFileName).ReadString("DurationSettings", "MinStart", ""), "2");
    AnswerNextModal([](QWidget* d) {
        static_cast<TDurationForm*>(d)->UseDuration()->setChecked(false);
        // The close box works like Cancel: the unchecked box is dropped, and Useduration stays
        // true.
        d->close();
    });
    w.DurationSearchClick();
    EXPECT_TRUE(w.Core().state.searchState.Useduration);

    // A settings file that cannot take the range: the range applies, and a message says why.
    const std::string& iniFile = home.folders.IniFileName;
    // Making the file read-only makes the store fail while the dialog itself still accepts.
    ASSERT_EQ(::chmod(iniFile.c_str(), 0444), 0);
    const std::string before = ReadFileBytes(iniFile);
    QString told;
    AnswerNextModal([&told](QWidget* d) {
        static_cast<TDurationForm*>(d)->UseDuration()->setChecked(false);
        // Registered from inside the dialog, so it catches the message box that follows the
        // dialog's OK.
        ReadNextMessage(told);
        click(d, "Button1");
    });
    w.DurationSearchClick();
    // The new range still takes effect, the message names the file, and the file keeps its bytes.
    EXPECT_FALSE(w.Core().state.searchState.Useduration);
    EXPECT_EQ(told.toStdString(), iniFile + ": read-only");
    EXPECT_EQ(ReadFileBytes(iniFile), before);
}

TEST_F(DialogTest, SurfaceDialogSetsOrderAndHintsOnlyOnOk)
{
    TTunarisformular w;
    CheckTable(w);
    // A known starting state, so the test can check that the dialog shows it.
    w.SetPosmode(0);
    w.SetShowHint(true);
    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TSettingsForm*>(d);
        EXPECT_EQ(f->Positionen()->checkedId(), 0);
        EXPECT_TRUE(f->Contexthint()->isChecked());
        f->Positionen()->button(3)->click();
        f->Contexthint()->setChecked(false);
        // Closing discards both the new order and the cleared hint box.
        d->close();
    });
    w.Surface1Click();
    EXPECT_EQ(w.Posmode(), 0);
    EXPECT_TRUE(w.ShowHint());

    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TSettingsForm*>(d);
        f->Positionen()->button(3)->click();
        f->Contexthint()->setChecked(false);
        // "Kopieren" is this dialog's OK button, and only it applies the changes.
        click(d, "Kopieren");
    });
    w.Surface1Click();
    EXPECT_EQ(w.Posmode(), 3);
    EXPECT_FALSE(w.ShowHint());
    EXPECT_EQ(child<QComboBox>(&w, "Titel")->x(), 375); // realigned at once
}

TEST_F(DialogTest, ExportFieldChooserStartsEmptyEveryTime)
{
    // Two rounds: the second form starts with every field unchecked even though the first one
    // ended with a check, so no choice carries over.
    for (int round = 0; round < 2; ++round) {
        TSqlExportsettingsform d;
        EXPECT_EQ(d.liste()->count(), 15);
        EXPECT_EQ(d.Fields(), std::vector<bool>(15, false));
        // Fields() returns one flag per list entry, in list order.
        EXPECT_EQ(d.liste()->item(13)->text(), "OriginalAlbumTitel");
        click(&d, "AllButton");
        EXPECT_EQ(d.Fields(), std::vector<bool>(15, true));
        click(&d, "NoneButton");
        // "None" clears every box first, so only item 2 is checked when OK is clicked.
        d.liste()->item(2)->setCheckState(Qt::Checked);
        click(&d, "OkButton");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(d.Fields()[2]);
    }
    TSqlExportsettingsform d;
    click(&d, "CancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(DialogTest, ListChooserReturnsSelectedRowsInOrder)
{
    TListeSelectform d;
    d.Liste()->addItems({"Abba", "Beatles", "Cure", "Doors"});
    d.Liste()->item(3)->setSelected(true);
    d.Liste()->item(1)->setSelected(true);
    // The rows were selected as 3 then 1, but SelectedRows returns them in row order.
    EXPECT_EQ(d.SelectedRows(), (QList<int>{1, 3}));
    click(&d, "OkButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    TListeSelectform c;
    click(&c, "CancelButton");
    EXPECT_EQ(c.result(), QDialog::Rejected);
}

} // namespace

TEST_F(DialogTest, RenameDialogModeSetsPatternAndOnlyThePatternIsKept)
{
    TTunarisformular w;
    CheckTable(w);
    // With hints off, the tooltip check inside the dialog must find no tooltip.
    w.SetShowHint(false);
    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TRenameForm*>(d);
        EXPECT_EQ(f->windowTitle(), "Rename Files");
        EXPECT_EQ(f->focusWidget(), f->Okbut());
        EXPECT_EQ(f->Formatstr()->text(), "%t - %a");
        EXPECT_EQ(f->Selektion()->checkedId(), 1);
        // Hints follow the main window's switch.
        QToolTip::hideText();
        // A hand-made tooltip event, with the same point in local and global coordinates, stands
        // in for the mouse resting on the field.
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), f->Formatstr()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(f->Formatstr(), &e);
        EXPECT_FALSE(QToolTip::isVisible());
        // A radio button takes clicks on its circle and text, not on the space beside.
        auto radio = [](QButtonGroup* g, int i) {
            QAbstractButton* b = g->button(i);
            ClickInto(b, QPoint(6, b->height() / 2));
        };
        // Choosing a mode overwrites the pattern with that mode's default: 1 gives "%a - %t" and 0
        // gives "%t - %a".
        radio(f->Modus(), 1);
        EXPECT_EQ(f->Formatstr()->text(), "%a - %t");
        radio(f->Modus(), 0);
        EXPECT_EQ(f->Formatstr()->text(), "%t - %a");
        radio(f->Modus(), 1);
        radio(f->Selektion(), 0);
        ClickInto(f->Formatstr());
        // End puts the cursor after "%a - %t", so the pattern becomes "%a - %t %n".
        PressKey(Qt::Key_End);
        TypeKeys(" %n");
        ClickInto(f->Okbut());
    });
    TRenameChoice choice;
    {
        // The form is made and run directly, and its Choice is copied out before the block ends
        // and destroys it.
        TRenameForm f(w.Core().context.IniFileName, &w);
        ASSERT_EQ(f.exec(), QDialog::Accepted);
        choice = f.Choice();
    }
    EXPECT_EQ(choice.Pattern, "%a - %t %n");
    EXPECT_EQ(choice.Modus, 1);
    EXPECT_EQ(choice.Selektion, 0);
    const TMemIniFile ini(w.Core().context.IniFileName);
    EXPECT_EQ(ini.ReadString("RenameForm", "formatstr", ""), "%a - %t %n");
    // Only the pattern is stored; the two radio groups return to their defaults, which the next
    // dialog shows as 0 and 1.
    EXPECT_FALSE(ini.ValueExists("RenameForm", "Modus"));
    EXPECT_FALSE(ini.ValueExists("RenameForm", "Selektion"));

    // The next dialog brings back the pattern, the radio groups their defaults; Cancel
    // and Escape still keep what was typed.
    w.SetShowHint(true);
    // The Cancel round stores "%r", so the Escape round opens with "%r" already in the field.
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape);
        AnswerNextModal([escape](QWidget* d) {
            auto* f = static_cast<TRenameForm*>(d);
            EXPECT_EQ(f->Formatstr()->text(), escape ? "%r" : "%a - %t %n");
            EXPECT_EQ(f->Modus()->checkedId(), 0);
            EXPECT_EQ(f->Selektion()->checkedId(), 1);
            QToolTip::hideText();
            QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), f->Formatstr()->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(f->Formatstr(), &e);
            // With hints back on, the same tooltip event now shows a tip.
            EXPECT_TRUE(QToolTip::isVisible());
            QToolTip::hideText();
            f->Formatstr()->setText("%r");
            if (escape) {
                ClickInto(f->Formatstr());
                PressKey(Qt::Key_Escape);
            } else {
                ClickInto(f->Cancelbut());
            }
        });
        TRenameForm f(w.Core().context.IniFileName, &w);
        EXPECT_EQ(f.exec(), QDialog::Rejected);
    }
    // Read with the key "Formatstr", while the earlier read used "formatstr"; both give the stored
    // pattern.
    EXPECT_EQ(TMemIniFile(w.Core().context.IniFileName).ReadString("RenameForm", "Formatstr", ""), "%r");
}
