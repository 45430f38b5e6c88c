// The CSV Delimiters dialog as the window opens it: OK stores what was typed, Cancel nothing.
#include "export/csv_settings.h"
#include "ui/dialogs/export_form.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The window's "CSV Delimiters ..." entry, chosen with the mouse from its menu; the
// dialog it opens is answered by `answer`.
struct ExportForm : ::testing::Test {
    // Declared before w, so the fresh folders exist when the window is built from them. The window
    // is destroyed first.
    FreshHome home;
    TTunarisformular w{home.folders};

    void SetUp() override
    {
        CheckTable(w);
        w.show();
        // The window must be exposed on screen, because the menu is popped up at a point mapped
        // from it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
    }
    // Opens the dialog as a user would: pops up the menu holding the entry and clicks the entry.
    // The answer runs inside the modal loop. If it leaves the dialog open, reject() ends it so the
    // click can return. answered proves the dialog did open.
    void openDelimiters(std::function<void(Texportformular&)> answer)
    {
        bool answered = false;
        AnswerNextModal([&](QWidget* m) {
            auto* d = qobject_cast<Texportformular*>(m);
            ASSERT_NE(d, nullptr);
            answered = true;
            answer(*d);
            if (d->isVisible()) d->reject();
        });
        QAction* entry = menuEntry(&w, "CSVDelimiters1");
        QMenu* menu = nullptr;
        // The owning menu is found by searching for the one that lists the action. The entry's own
        // name gives no menu.
        for (QMenu* m : w.menuBar()->findChildren<QMenu*>())
            if (m->actions().contains(entry)) menu = m;
        ASSERT_NE(menu, nullptr);
        // Popped at the window's top-left corner; the click then lands at the centre of the
        // entry's rectangle inside it.
        menu->popup(w.mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu, kStateWaitMs));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        EXPECT_TRUE(answered);
    }
    // Replaces an edit's text as a user does: click, select all, paste.
    static void paste(QLineEdit* edit, const QString& text)
    {
        // Pasting lets a tab character into the edit. A typed Tab would move focus to the next
        // control instead.
        QApplication::clipboard()->setText(text);
        ClickInto(edit);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }
};

TEST_F(ExportForm, OkStoresATabSeparator)
{
    // Hints are turned off first, so the dialog can be seen to take the window's ShowHint setting.
    w.SetShowHint(false);
    openDelimiters([&](Texportformular& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, kStateWaitMs));
        EXPECT_EQ(d.windowTitle(), "CSV Export Settings");
        // The dialog's fixed size in pixels, checked exactly.
        EXPECT_EQ(d.size(), QSize(271, 117));
        EXPECT_EQ(d.trenner()->text(), ";");
        EXPECT_EQ(d.stringdelimiter()->text(), "\"");
        EXPECT_EQ(d.Button1()->text(), "OK");
        EXPECT_TRUE(d.Button1()->isDefault());
        EXPECT_EQ(d.Button2()->text(), "Cancel");
        EXPECT_FALSE(d.property("ShowHint").toBool());

        paste(d.trenner(), "\t");
        ClickInto(d.stringdelimiter());
        // Ctrl+A selects the default quote, so the typed apostrophe replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TypeKeys("'");
        ClickInto(d.Button1());
        // result() can still be read here because the dialog object lives until the answer
        // returns.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    // OK updates both the running core's CSV settings and the settings file on disk.
    EXPECT_EQ(w.Core().context.Csv.CsvSeparator, "\t");
    EXPECT_EQ(w.Core().context.Csv.CsvStringDelimiter, "'");
    const TCsvExportSettings stored = LoadCsvExportSettings(home.folders.IniFileName);
    EXPECT_EQ(stored.CsvSeparator, "\t");
    EXPECT_EQ(stored.CsvStringDelimiter, "'");
}

TEST_F(ExportForm, CancelChangesNothing)
{
    openDelimiters([&](Texportformular& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d, kStateWaitMs));
        // Two characters are pasted here, so a change would be visible if Cancel kept it.
        paste(d.trenner(), "||");
        ClickInto(d.Button2());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(w.Core().context.Csv.CsvSeparator, ";");
    // Cancel leaves the separator at its default ";" and writes no settings file at all.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(home.folders.IniFileName)));
}

} // namespace

namespace {

// The window's export entries are wired and enabled.
TEST(ExportMenu, EntriesAreEnabled)
{
    FreshHome home;
    // The window is built from the fresh folders, so its menu state does not depend on the user's
    // real settings.
    TTunarisformular w(home.folders);
    CheckTable(w);
    for (const char* name : {"ExportallTagsasSQLScript1", "ExportasSQL1", "ExportasCSVFile1", "ExportasText1",
                             "ExportFilenames", "CSVDelimiters1"})
        EXPECT_TRUE(menuEntry(&w, name)->isEnabled()) << name;
    EXPECT_EQ(menuEntry(&w, "ExportasText1")->shortcut(), QKeySequence("Ctrl+T"));
    // The file-name export is also reachable from the grid's popup menu: the same action sits in
    // both.
    EXPECT_TRUE(child<QMenu>(&w, "PopupMenu1")->actions().contains(menuEntry(&w, "ExportFilenames")));
}

} // namespace
