/*
 * Drives the main window through its menus, tool bar, keys and dialogs, and checks what it shows
 * and the files it writes. MainWindowTest builds one window per test in a fresh home. The
 * MainWindowStart and MainWindowClose tests first write a catalogue with writeCatalogue, then call
 * FormCreate as the program's start does, and read back the settings, history and backup files.
 * Modal boxes are handled by queuing AnswerNextModal or ReadNextMessage before the step that opens
 * them. ShownMessages collects the text of every message box through an application-wide event
 * filter. Several tests call ApplyStyle(0) before the window goes.
 */
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/form_state.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/texts/texts.h"
#include "core/busy_guard.h"
#include "core/tunaris_core.h"
#include "support/special_files.h"
#include "support/unprivileged.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>

namespace {

// Members are built in declaration order, so the window is made inside the fresh home and
// destroyed before the home.
struct MainWindowTest : ::testing::Test {
    FreshHome home;
    std::unique_ptr<TTunarisformular> w = std::make_unique<TTunarisformular>();
    MainWindowTest() { CheckTable(*w); }

    // Texts of the checked entries in the "Stil1" menu. The list is empty when no entry matches
    // the current style number.
    QStringList checkedStyles() const
    {
        QStringList out;
        for (QAction* a : w->menuBar()->findChild<QMenu*>("Stil1")->actions())
            if (a->isChecked()) out << a->text();
        return out;
    }
};

TEST_F(MainWindowTest, MenusToolBarAndPopupAsLaidOut)
{
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Files", "Export", "&Search", "&Action", "&Evaluation", "&Sort", "&Settings", "Stil", "&Help"}));

    // 28 buttons and 8 separators; each button triggers the entry whose hint it carries.
    const auto items = child<QToolBar>(w.get(), "ToolBar1")->actions();
    // 36 actions: 28 buttons plus 8 separators.
    EXPECT_EQ(items.size(), 36);
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](QAction* a) { return a->isSeparator(); }), 8);
    // The tool bar's first item is the menu's NewDatabase action itself, not a copy, so both share
    // state and hint.
    EXPECT_EQ(items.first(), menuEntry(w.get(), "NewDatabase"));
    EXPECT_EQ(menuEntry(w.get(), "NewDatabase")->toolTip(), "New Database");
    // Hints as the entries carry them: short part as tool tip, the rest as the long hint.
    struct HintCase {
        const char* entry;
        const char* tip;
        const char* longHint;
    };
    const HintCase hints[] = {
        {"NewDatabase", "New Database", "Empty Database and build a new one"},
        {"ClearSearchFields1", "Clear Search Fields", "Empty the Search Comboboxes  and the History"},
        {"CopyfromCSVList1", "CSV Import;Creates an Export List of all Filenames from a List with CSV seperated Titles",
         "CSV Import;Creates an Export List of all Filenames from a List with CSV seperated Titles"},
        {"Close1", "Close", ""}, // no hint of its own
        {"SortwholeDatabase1", "Sort Database", "Sort the whole Databsse"},
    };
    for (const auto& h : hints) {
        SCOPED_TRACE(h.entry);
        EXPECT_EQ(menuEntry(w.get(), h.entry)->toolTip(), h.tip);
        EXPECT_EQ(menuEntry(w.get(), h.entry)->whatsThis(), h.longHint);
    }
    // The catalogue commands below run for real; a held busy state makes them only say so.
    TBusyGuard busy(w->Core());
    int synchronized = 0;
    QObject::connect(menuEntry(w.get(), "Synchronize1"), &QAction::triggered, [&] { ++synchronized; });
    AnswerNextModal([](QWidget* box) { box->close(); });
    // widgetForAction gives the tool bar's button for the entry. Clicking it must fire the menu
    // entry's triggered signal exactly once.
    qobject_cast<QToolButton*>(child<QToolBar>(w.get(), "ToolBar1")->widgetForAction(menuEntry(w.get(), "Synchronize1")))->click();
    EXPECT_EQ(synchronized, 1);

    QStringList popup;
    for (QAction* a : child<QMenu>(w.get(), "PopupMenu1")->actions()) popup << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(popup, (QStringList{"&Play Song", "Play Songlist", "-", "Copy Filename to Clipboard", "Copy File to Clipboard",
                                  "Copy Infos about marked Song into the Clipboard",
                                  "Copy Infos about all Songs into the Clipboard", "&Open Folder in Explorer",
                                  "Export List of Filenames of all songs", "-", "&Append Song to Copylist",
                                  "Append all Songs to Copylist", "-", "Select Titel as Search",
                                  "Select Artist as Search", "Select Album as Search"}));
    // Seven result-sort entries and six whole-database sort entries. The first result-sort entry
    // carries F2.
    EXPECT_EQ(child<QMenu>(w.get(), "SortResulstspopupmenu")->actions().size(), 7);
    EXPECT_EQ(child<QMenu>(w.get(), "SortWholeDatabasePopup")->actions().size(), 6);
    EXPECT_EQ(child<QMenu>(w.get(), "SortResulstspopupmenu")->actions()[0]->shortcut(), QKeySequence(Qt::Key_F2));

    // Initial checks, captions with their trailing blank, and commands of later work disabled.
    EXPECT_TRUE(menuEntry(w.get(), "SearchatanyPosition")->isChecked());
    EXPECT_TRUE(menuEntry(w.get(), "UseFilesize")->isChecked());
    EXPECT_TRUE(menuEntry(w.get(), "UseFiledate")->isChecked());
    EXPECT_FALSE(menuEntry(w.get(), "Wildcards")->isChecked());
    // The trailing blank in this caption is part of the expected text.
    EXPECT_EQ(menuEntry(w.get(), "OnlyoneTitleperArtist1")->text(), "Only one Title per Artist ");
    EXPECT_FALSE(menuEntry(w.get(), "Test1")->isEnabled());
    EXPECT_TRUE(menuEntry(w.get(), "Search1")->isEnabled());
    for (const char* name : {"Titel", "Album", "Artist", "Userfeldcombo", "MaxErg", "Bild", "erg", "StatusBar1"})
        EXPECT_NE(w->findChild<QWidget*>(name), nullptr) << name;
}

TEST_F(MainWindowTest, StyleNumbersAreStoredAndCheckedAsTheirEntry)
{
    struct Case {
        int style;
        QStringList checked;
    };
    // 0, 16 and -5 check no entry, -1 checks "Standard", and 3 and 14 check their entries. Each
    // number is stored exactly as given. The default 99 would show if nothing were written.
    const Case cases[] = {{0, {}}, {-1, {"Standard"}}, {3, {"Windows 10"}}, {14, {"Windows XP"}}, {16, {}}, {-5, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        w->ApplyStyle(c.style);
        EXPECT_EQ(w->WindowsStil(), c.style);
        EXPECT_EQ(checkedStyles(), c.checked);
        EXPECT_EQ(TMemIniFile(home.folders.IniFileName).ReadInteger("Stil", "Stilnummer", 99), c.style);
    }
    // The menu entry applies its own number.
    menuEntry(w.get(), "Office2016Black1")->trigger();
    EXPECT_EQ(w->WindowsStil(), 6);
    EXPECT_EQ(checkedStyles(), QStringList{"Office 2016 Black"});
    w->ApplyStyle(0);
}

TEST_F(MainWindowTest, StyleFromSettingsAtStartAndUnwritableSettingsDoNotStopIt)
{
    {
        TMemIniFile ini(home.folders.IniFileName);
        ini.WriteInteger("Stil", "Stilnummer", 16);
        ASSERT_TRUE(ini.UpdateFile());
    }
    // The catalogue is empty at start, so FormCreate shows the build-first message. It is accepted
    // here so the start can go on.
    AnswerNextModal([](QWidget* m) { static_cast<QDialog*>(m)->accept(); }); // "Please Build first an Database!"
    w->FormCreate();
    // The stored 16 is applied, though no menu entry matches it, so none is checked.
    EXPECT_EQ(w->WindowsStil(), 16);
    EXPECT_TRUE(checkedStyles().isEmpty());
    EXPECT_EQ(w->windowTitle(), "Tunaris, 0 Songs catalogized");

    // A settings file that cannot be written: the style picked still applies, and the
    // message names the file and the reason.
    std::string& iniFile = w->Core().context.IniFileName;
    // The settings file is made read-only before the style change, so writing the style number
    // must fail.
    ASSERT_EQ(::chmod(iniFile.c_str(), 0444), 0);
    const std::string before = ReadFileBytes(iniFile);
    QString told;
    w->show();
    // Queued before the pick, so the failure message is caught instead of blocking.
    ReadNextMessage(told);
    PickMenuEntry(*w, "Stil1", "Office2013White1");
    EXPECT_EQ(checkedStyles(), QStringList{"Office 2013 White"});
    EXPECT_EQ(told.toStdString(), iniFile + ": read-only");
    // The file keeps its bytes and the message names it. It is made writable again before
    // ApplyStyle(0) stores a style once more.
    EXPECT_EQ(ReadFileBytes(iniFile), before);
    ASSERT_EQ(::chmod(iniFile.c_str(), 0644), 0);
    w->ApplyStyle(0);
}

TEST_F(MainWindowTest, PosmodePlacesBoxesAndLabels)
{
    // x positions of Titel, Album and Artist for posmodes 0 to 5, drawn from three slots at 16,
    // 208 and 375. Posmode 4, for example, puts Artist at 16, Album at 208 and Titel at 375. Each
    // label shares its box's x.
    const int expected[6][3] = {{16, 208, 375}, {16, 375, 208}, {208, 16, 375}, {375, 16, 208}, {375, 208, 16}, {208, 375, 16}};
    for (int p = 0; p < 6; ++p) {
        SCOPED_TRACE(p);
        w->SetPosmode(p);
        w->Reallign();
        EXPECT_EQ(child<QComboBox>(w.get(), "Titel")->x(), expected[p][0]);
        EXPECT_EQ(child<QComboBox>(w.get(), "Album")->x(), expected[p][1]);
        EXPECT_EQ(child<QComboBox>(w.get(), "Artist")->x(), expected[p][2]);
        EXPECT_EQ(child<QLabel>(w.get(), "Titellabel")->x(), expected[p][0]);
        EXPECT_EQ(child<QLabel>(w.get(), "Albumlabel")->x(), expected[p][1]);
        EXPECT_EQ(child<QLabel>(w.get(), "Artistlabel")->x(), expected[p][2]);
    }
    // Any other value leaves the boxes where they are.
    w->SetPosmode(6);
    w->Reallign();
    EXPECT_EQ(child<QComboBox>(w.get(), "Titel")->x(), 208);
    EXPECT_EQ(child<QComboBox>(w.get(), "Artist")->x(), 16);
}

TEST_F(MainWindowTest, TabFollowsTheOrderSurfaceGaveTheBoxes)
{
    w->show();
    AnswerNextModal([](QWidget* settings) {
        // The fifth radio sets posmode 4. "Kopieren" confirms the settings dialog.
        settings->findChildren<QRadioButton*>().at(4)->click(); // "Artist - Album - Title"
        click(settings, "Kopieren");
    });
    menuEntry(w.get(), "Surface1")->trigger();
    ASSERT_EQ(w->Posmode(), 4);
    // Posmode 4 sets the boxes left to right as Artist, Album, Titel, and Tab from Artist follows
    // that order to the user-field box.
    ClickInto(child<QComboBox>(w.get(), "Artist"));
    const QWidget* expected[] = {child<QComboBox>(w.get(), "Album"), child<QComboBox>(w.get(), "Titel"), child<QComboBox>(w.get(), "Userfeldcombo")};
    for (const QWidget* next : expected) {
        PressKey(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, PanelWidthsFollowTheGridAndRememberedWidthsStay)
{
    w->show();
    TResultGrid& g = w->Core().state.erg;
    // The long title widens column 0 above 100 pixels once the layout runs.
    g.SetCells(0, 1, "A rather long title of a song");
    w->resize(1000, 600);
    w->LayoutResults();
    const int width = child<TResultGridView>(w.get(), "erg")->viewport()->width();
    // d is the width of "1984" in the status font plus 16. Panels 0 and 2 get (width - 2d)/5 - 8,
    // and panel 3 gets d. Panels 4 and 5 share 2(width - 2d)/5 - 8 + 3d. With width 960 and d 50,
    // that gives 164 each for panels 0 and 2, 50 for panel 3, and 486 for panels 4 and 5 together.
    const int d = QFontMetrics(w->statusBar()->font()).horizontalAdvance("1984") + 16;
    EXPECT_EQ(w->PanelWidth(0), (width - 2 * d) / 5 - 8);
    EXPECT_EQ(w->PanelWidth(2), (width - 2 * d) / 5 - 8);
    EXPECT_EQ(w->PanelWidth(3), d);
    // The position panel takes what its text needs beyond 3d from the path panel.
    EXPECT_GE(w->PanelWidth(4), 3 * d);
    EXPECT_EQ(w->PanelWidth(4) + w->PanelWidth(5), ((width - 2 * d) * 2) / 5 - 8 + 3 * d);
    EXPECT_GT(child<TResultGridView>(w.get(), "erg")->columnWidth(0), 100);

    // With remembered widths on, the hand-set 40 survives a longer text and a resize, while the
    // status panels still follow the new viewport.
    menuEntry(w.get(), "RememberColumnWidths1")->trigger();
    ASSERT_TRUE(menuEntry(w.get(), "RememberColumnWidths1")->isChecked());
    child<TResultGridView>(w.get(), "erg")->setColumnWidth(0, 40);
    g.SetCells(0, 1, "An even longer title that would widen the column a lot");
    w->resize(900, 600);
    w->LayoutResults();
    EXPECT_EQ(child<TResultGridView>(w.get(), "erg")->columnWidth(0), 40);
    EXPECT_EQ(w->PanelWidth(3), d);
    EXPECT_EQ(w->PanelWidth(0), (child<TResultGridView>(w.get(), "erg")->viewport()->width() - 2 * d) / 5 - 8);
}

TEST_F(MainWindowTest, WheelScrollsTheGridOnlyOverTheGrid)
{
    w->show();
    TResultGrid& g = w->Core().state.erg;
    // 200 rows give the vertical bar room to move; row 0 is left as the header.
    g.SetRowCount(200);
    for (int r = 1; r < 200; ++r) g.SetCells(0, r, std::to_string(r));
    QApplication::processEvents();
    QScrollBar* bar = child<TResultGridView>(w.get(), "erg")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 10);
    bar->setValue(20);

    const QPoint overGrid = child<TResultGridView>(w.get(), "erg")->viewport()->mapToGlobal(QPoint(20, 20));
    // FormMouseWheel returns true when it handled the wheel. -120, one notch down, moves
    // wheelScrollLines rows; +120 moves them back.
    EXPECT_TRUE(w->FormMouseWheel(overGrid, -120));
    EXPECT_EQ(bar->value(), 20 + QApplication::wheelScrollLines());
    EXPECT_TRUE(w->FormMouseWheel(overGrid, 120));
    EXPECT_EQ(bar->value(), 20);

    const QPoint overPanel = child<QWidget>(w.get(), "Panel2")->mapToGlobal(QPoint(10, 10));
    // Over Panel2 or the status bar it returns false, and the grid stays at 20.
    EXPECT_FALSE(w->FormMouseWheel(overPanel, -120));
    const QPoint overStatus = w->statusBar()->mapToGlobal(QPoint(5, 5));
    EXPECT_FALSE(w->FormMouseWheel(overStatus, -120));
    EXPECT_EQ(bar->value(), 20);

    // A sideways wheel over the grid keeps its normal effect: the grid scrolls sideways.
    g.SetCells(6, 1, std::string(400, 'x'));
    w->LayoutResults();
    QApplication::processEvents();
    QScrollBar* side = child<TResultGridView>(w.get(), "erg")->horizontalScrollBar();
    ASSERT_GT(side->maximum(), 0);
    side->setValue(0);
    const QPoint local(20, 20);
    // A purely sideways delta (-120, 0) sent straight to the viewport must move only the
    // horizontal bar.
    QWheelEvent tilt(local, child<TResultGridView>(w.get(), "erg")->viewport()->mapToGlobal(local), QPoint(), QPoint(-120, 0), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child<TResultGridView>(w.get(), "erg")->viewport(), &tilt);
    EXPECT_GT(side->value(), 0);
    EXPECT_EQ(bar->value(), 20);
    // The up-and-down wheel event itself goes through the window's rule.
    QWheelEvent down(local, child<TResultGridView>(w.get(), "erg")->viewport()->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child<TResultGridView>(w.get(), "erg")->viewport(), &down);
    EXPECT_EQ(bar->value(), 20 + QApplication::wheelScrollLines());
}

// Each key is shown on one entry only, and does what that entry shows.
TEST_F(MainWindowTest, EveryShortcutBelongsToOneEntry)
{
    // Maps each shortcut's text to the first entry found with it. emplace reports false for a
    // second owner, and the failure names both entries.
    std::map<QString, QString> owner;
    for (QAction* a : w->findChildren<QAction*>()) {
        if (a->shortcut().isEmpty()) continue;
        const QString key = a->shortcut().toString();
        const auto [it, first] = owner.emplace(key, a->objectName());
        EXPECT_TRUE(first) << key.toStdString() << " on " << it->second.toStdString() << " and "
                           << a->objectName().toStdString();
    }

    // Pairs that differ only by Shift, so Ctrl and Ctrl+Shift with the same letter must reach
    // different entries.
    const struct {
        const char* entry;
        QKeyCombination key;
    } keys[] = {{"NewDatabase", Qt::CTRL | Qt::Key_N},
                {"OnlyoneTitleperArtist1", Qt::CTRL | Qt::SHIFT | Qt::Key_N},
                {"SearchatanyPosition", Qt::CTRL | Qt::Key_P},
                {"CopyInfoaboutmarkedSong1", Qt::CTRL | Qt::SHIFT | Qt::Key_P}};
    std::map<QString, int> runs;
    for (const auto& k : keys)
        QObject::connect(menuEntry(w.get(), k.entry), &QAction::triggered, [&runs, name = QString(k.entry)] { ++runs[name]; });
    w->show();
    for (const auto& k : keys) {
        SCOPED_TRACE(k.entry);
        // A refusal's box took the focus with it when it closed.
        ClickInto(child<TResultGridView>(w.get(), "erg")->viewport());
        runs.clear();
        // NewDatabase opens a modal box. Without a queued close, the key press would not return.
        if (QString(k.entry) == "NewDatabase") AnswerNextModal([](QWidget* box) { box->close(); });
        PressKey(Qt::Key(k.key.key()), k.key.keyboardModifiers());
        // Exactly one entry, the expected one, ran once.
        EXPECT_EQ(runs, (std::map<QString, int>{{k.entry, 1}}));
    }
}

TEST_F(MainWindowTest, HintSwitchSilencesTooltips)
{
    w->show();
    const QPoint at(5, 5);
    // Hints off, then on. A tooltip event sent to the Titel box shows a tip only when hints are
    // on. Hiding first keeps a tip from the last pass from counting.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        QToolTip::hideText();
        w->SetShowHint(on);
        QHelpEvent e(QEvent::ToolTip, at, child<QComboBox>(w.get(), "Titel")->mapToGlobal(at));
        QApplication::sendEvent(child<QComboBox>(w.get(), "Titel"), &e);
        EXPECT_EQ(QToolTip::isVisible(), on);
    }
    QToolTip::hideText();
}

TEST_F(MainWindowTest, ClearStatusPanelsAndToggles)
{
    // All six status panels are filled, then all must be cleared.
    for (int i = 0; i < 6; ++i) statusPanel(w.get(), i)->setText("x");
    w->ClearStatusPanels();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(statusPanel(w.get(), i)->text().isEmpty());

    // Option toggles flip once per click, whether the window or the core sets the mark.
    for (const char* name : {"RememberColumnWidths1", "Verzeichnismode", "SoundexSearch", "UseFilesize"}) {
        SCOPED_TRACE(name);
        const bool before = menuEntry(w.get(), name)->isChecked();
        menuEntry(w.get(), name)->trigger();
        EXPECT_NE(menuEntry(w.get(), name)->isChecked(), before);
    }
    // Wildcards and regular expressions exclude each other.
    menuEntry(w.get(), "Wildcards")->trigger();
    menuEntry(w.get(), "Regularexpression")->trigger();
    EXPECT_FALSE(menuEntry(w.get(), "Wildcards")->isChecked());
    EXPECT_TRUE(menuEntry(w.get(), "Regularexpression")->isChecked());
}

TEST_F(MainWindowTest, MessageBoxesSpeakTheProgramsLanguage)
{
    QString text, caption;
    QStringList buttons;
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        // The box's only button, OK, ends it.
        box->buttons().first()->click();
    });
    w->Core().frontend.ShowMessage(TMsgKind::Error, "Please Build first an Database!", 900);
    EXPECT_EQ(text, "Please Build first an Database!");
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(buttons, QStringList{"OK"});

    for (bool yes : {true, false}) {
        AnswerNextModal([yes](QWidget* m) {
            auto* box = qobject_cast<QMessageBox*>(m);
            for (QAbstractButton* b : box->buttons())
                if (b->text() == (yes ? "&Yes" : "&No")) b->click();
        });
        // The two passes click &Yes and &No, and Confirm returns true and false in turn.
        EXPECT_EQ(w->Core().frontend.Confirm("Clear also the history list?", 0, TDefaultAnswer::Yes), yes);
    }
    // Escape closes the confirm box as No, even though the default answer is Yes.
    AnswerNextModal([](QWidget* m) { QTest::keyClick(m, Qt::Key_Escape); });
    EXPECT_FALSE(w->Core().frontend.Confirm("Clear also the history list?", 0, TDefaultAnswer::Yes));
}

TEST_F(MainWindowTest, ClosingStoresWindowSettings)
{
    // Each setting changed here is read back from the ini file after closing.
    w->SetPosmode(4);
    w->SetShowHint(false);
    menuEntry(w.get(), "N50results1")->trigger();
    menuEntry(w.get(), "RememberColumnWidths1")->trigger();
    w->Core().state.erg.SetColWidths(2, 77);
    // Column 2 is hidden after its width is set. The close stores width 77 and leaves the column
    // visible again.
    w->Core().state.erg.HideColumn(2);
    child<QComboBox>(w.get(), "Titel")->setEditText("abc");
    w->show();
    menuEntry(w.get(), "Close1")->trigger(); // "&Close"
    EXPECT_FALSE(w->isVisible());
    const TMemIniFile ini(home.folders.IniFileName);
    EXPECT_EQ(ini.ReadInteger("Positions", "Posmode", -1), 4);
    EXPECT_FALSE(ini.ReadBool("Hints", "EnableHints", true));
    EXPECT_EQ(ini.ReadInteger("TypeAhead", "NumberOfResults", -1), 50);
    EXPECT_EQ(ini.ReadInteger("Columns", "Width2", -1), 77);
    EXPECT_TRUE(ini.ReadBool("Tunarisformular", "N50results1", false));
    EXPECT_EQ(ini.ReadString("Tunarisformular", "Titel", ""), "abc");
    EXPECT_FALSE(w->Core().state.erg.IsHiddenColumn(2));
}

} // namespace

namespace {

// Writes count songs numbered 0 upward, with length 61*i seconds and a path /m/<i>.mp3 each, as
// the catalogue the start loads.
void writeCatalogue(const FreshHome& home, int count)
{
    TSongTable t;
    for (int i = 0; i < count; ++i) {
        Datenrecord r{};
        SetRecordText(r.Titel, "Song " + std::to_string(i));
        SetRecordText(r.Artist, "Artist " + std::to_string(i));
        r.Laenge = 61 * i;
        r.Dateiname.SetBytes("/m/" + std::to_string(i) + ".mp3");
        t.Add(r);
    }
    ASSERT_TRUE(SaveDatabase(home.folders.SettingsFolder + "mp3.db", t.Anzahl, t));
}

TEST(MainWindowStart, ControlsComeBackAfterARestart)
{
    FreshHome home;
    writeCatalogue(home, 3);
    {
        TTunarisformular w;
        CheckTable(w);
        w.show();
        // Any box the start shows is closed, so FormCreate can return.
        AnswerNextModal([](QWidget* m) { m->close(); });
        w.FormCreate();
        child<QComboBox>(&w, "Titel")->setEditText("Song");
        child<QSpinBox>(&w, "MaxErg")->setValue(25);
        menuEntry(&w, "N200results1")->trigger();
        menuEntry(&w, "SoundexSearch")->trigger();
        menuEntry(&w, "SearchatanyPosition")->trigger();
        menuEntry(&w, "Windows81")->trigger();
        w.SetPosmode(2);
        // Closing writes the settings. The brace then destroys this window before the second one
        // is built from them.
        w.close();
    }
    TTunarisformular w;
    CheckTable(w);
    w.show();
    w.FormCreate();
    EXPECT_EQ(child<QComboBox>(&w, "Titel")->currentText(), "Song");
    EXPECT_EQ(child<QSpinBox>(&w, "MaxErg")->value(), 25);
    EXPECT_TRUE(menuEntry(&w, "N200results1")->isChecked());
    EXPECT_FALSE(menuEntry(&w, "N10results1")->isChecked());
    EXPECT_EQ(w.Core().state.Ntypeahead, 200);
    EXPECT_TRUE(menuEntry(&w, "SoundexSearch")->isChecked());
    EXPECT_TRUE(w.Core().state.searchOptions.SoundexSearch);
    EXPECT_FALSE(menuEntry(&w, "SearchatanyPosition")->isChecked());
    EXPECT_EQ(w.WindowsStil(), 2);
    EXPECT_TRUE(menuEntry(&w, "Windows81")->isChecked());
    // Posmode 2 puts Album in the leftmost slot, at 16.
    EXPECT_EQ(child<QComboBox>(&w, "Album")->x(), 16); // Posmode 2: Album - Title - Artist
    // The initial search ran with the restored text and limit.
    EXPECT_TRUE(w.windowTitle().endsWith("3 files found")) << w.windowTitle().toStdString();
    // Style 0 is applied again before the window goes, as in the other start tests.
    w.ApplyStyle(0);
}

// Ctrl+C in the grid is the copy reflex, and Enter often follows it: the question of
// "Clear from Songs missing" behind that key must answer No to it.
TEST(MainWindowStart, CtrlCInTheGridThenEnterRemovesNoSong)
{
    FreshHome home;
    writeCatalogue(home, 3); // songs of a drive that is not there
    TTunarisformular w;
    CheckTable(w);
    w.FormCreate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
    auto* grid = child<TResultGridView>(&w, "erg");
    // A click on a row-1 cell gives the grid focus, so Ctrl+C goes to it.
    ClickInto(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
    ASSERT_EQ(QApplication::focusWidget(), grid);

    QString asked, pressed;
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        asked = box->text();
        // Records the object name of the button the key ends up pressing.
        QObject::connect(box, &QMessageBox::buttonClicked, [&](QAbstractButton* b) { pressed = b->objectName(); });
        EXPECT_TRUE(TakeKeyboard(box));
        PressKey(Qt::Key_Return);
        // The fallback reject keeps the modal from blocking when Return did not reach the box.
        if (box->isVisible()) box->reject(); // the key went elsewhere: no wait for ever
    });
    PressKey(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(asked, "Remove the songs whose files are missing from the catalogue?");
    // NoButton pressed and still three songs show that Return picked No and nothing was removed.
    EXPECT_EQ(pressed, "NoButton");
    EXPECT_EQ(w.Core().state.table.Anzahl, 3);
    w.ApplyStyle(0);
}

TEST(MainWindowStart, StatusPanelsHaveTheirWidthsOnceTheWindowShows)
{
    FreshHome home;
    writeCatalogue(home, 3);
    TTunarisformular w;
    CheckTable(w);
    // As the program starts: the window's start-up work, then the window shows.
    w.FormCreate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, kStateWaitMs));
    const int width = child<TResultGridView>(&w, "erg")->viewport()->width();
    // Same d as in the panel-width test: the width of "1984" plus 16.
    const int d = QFontMetrics(w.statusBar()->font()).horizontalAdvance("1984") + 16;
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        // The same share rule as PanelWidthsFollowTheGridAndRememberedWidthsStay, here measured on
        // the panel widgets after a real start and show.
        EXPECT_EQ(statusPanel(&w, i)->width(), (width - 2 * d) / 5 - 8);
        EXPECT_GT(statusPanel(&w, i)->width(), 100);
    }
    // The position panel takes what its text needs beyond 3d from the path panel.
    EXPECT_GE(statusPanel(&w, 4)->width(), 3 * d);
    EXPECT_EQ(statusPanel(&w, 4)->width() + statusPanel(&w, 5)->width(), ((width - 2 * d) * 2) / 5 - 8 + 3 * d);
    w.ApplyStyle(0);
}

// Texts of every message box shown, whoever answers it.
class ShownMessages : public QObject {
public:
    QStringList texts;
    bool closeEach = false;
    // Records a box's text when it is shown. With closeEach, it queues the close so the box closes
    // from inside its own modal loop. It returns false so the show goes on as usual.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (auto* box = qobject_cast<QMessageBox*>(o); box && e->type() == QEvent::Show) {
            texts << box->text();
            if (closeEach) QMetaObject::invokeMethod(box, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

// A start over a read-only settings file leaves a backup the next start can refresh; a
// backup that cannot be refreshed is told by name when the window starts, and kept.
TEST(MainWindowStart, TheSettingsBackupIsRefreshedAtEachStartOrTheStartSaysWhyNot)
{
    FreshHome home;
    writeCatalogue(home, 3);
    const TDataFolders& f = home.folders;
    const std::string backup = SettingsBackupName(f.IniFileName);
    // One start: a window is built, shown and started with the filter installed, so every box
    // closes itself. The joined texts come back through told. The window is destroyed when the
    // lambda returns.
    auto start = [](QString& told) {
        TTunarisformular w;
        CheckTable(w);
        w.show();
        ShownMessages shown;
        shown.closeEach = true;
        qApp->installEventFilter(&shown);
        w.FormCreate();
        qApp->removeEventFilter(&shown);
        told = shown.texts.join("\n");
    };
    const std::string first = "[Check]\r\nWroteSuccesful=1\r\n[TypeAhead]\r\nNumberOfResults=20\r\n";
    const std::string second = "[Check]\r\nWroteSuccesful=1\r\n[TypeAhead]\r\nNumberOfResults=50\r\n";
    QString told;
    // Each pass makes the settings writable, writes new content, then makes the file read-only. A
    // start must copy that content to the backup without a message. The second pass shows the copy
    // is refreshed, not only made once.
    for (const std::string& settings : {first, second}) {
        ::chmod(f.IniFileName.c_str(), 0644);
        std::ofstream(f.IniFileName, std::ios::binary | std::ios::trunc) << settings;
        ASSERT_EQ(::chmod(f.IniFileName.c_str(), 0444), 0);
        start(told);
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        EXPECT_EQ(ReadFileBytes(backup), settings);
    }

    // A read-only backup beside a writable settings file: the start names the backup with the
    // read-only reason and leaves its second-pass bytes.
    ASSERT_EQ(::chmod(backup.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(f.IniFileName.c_str(), 0644), 0);
    std::ofstream(f.IniFileName, std::ios::binary | std::ios::trunc) << first;
    start(told);
    EXPECT_EQ(told.toStdString(), backup + ": " + Texts().ReadOnlyFile);
    EXPECT_EQ(ReadFileBytes(backup), second);
}

TEST(MainWindowStart, FifosInTheDataFolderDoNotHoldUpTheStart)
{
    FreshHome home;
    const TDataFolders& f = home.folders;
    // FIFOs stand in place of the catalogue, the title history and the settings. Opening a FIFO
    // for reading blocks while it has no writer, so the start must not simply open them.
    for (const std::string& path : {f.SettingsFolder + "mp3.db", f.SettingsFolder + "titel.txt", f.IniFileName})
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    TTunarisformular w;
    CheckTable(w);
    w.show();
    ShownMessages shown;
    qApp->installEventFilter(&shown);
    AnswerNextModal([](QWidget* m) { m->close(); });
    w.FormCreate();
    qApp->removeEventFilter(&shown);
    // Exactly one message, naming mp3.db, and an empty catalogue.
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains("mp3.db")) << shown.texts[0].toStdString();
    EXPECT_EQ(w.Core().state.table.Anzahl, 0);

    // Closing writes no file in place of a FIFO: it says so and keeps them.
    shown.texts.clear();
    shown.closeEach = true;
    qApp->installEventFilter(&shown);
    w.close();
    qApp->removeEventFilter(&shown);
    ASSERT_EQ(shown.texts.size(), 1);
    // One close message lists the settings file and then titel.txt, joined by a newline. All three
    // paths are still FIFOs afterwards.
    EXPECT_EQ(shown.texts[0].toStdString(),
              f.IniFileName + ": not a regular file\n" + f.SettingsFolder + "titel.txt: not a regular file");
    for (const std::string& path : {f.SettingsFolder + "mp3.db", f.SettingsFolder + "titel.txt", f.IniFileName}) {
        struct stat st {};
        EXPECT_TRUE(::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << path;
    }
}

// Closing writes every file it can, and tells in one message each one it could not, by name
// and reason; the window closes all the same, and what was not written keeps its bytes.
TEST(MainWindowClose, EveryFileThatCanBeIsWrittenAndEachFailureIsToldByName)
{
    // Settings content from before the session. When writing the settings fails, the file must
    // still hold exactly these bytes.
    const std::string oldIni = "[Check]\r\nWroteSuccesful=1\r\n[Tunarisformular]\r\nSektionVorhanden=1\r\nMaxErg=7\r\n";
    struct Case {
        const char* name;
        // Spoils the data folder; false when this machine cannot.
        std::function<bool(const TDataFolders&)> spoil;
        std::vector<std::string> failed; // in the data folder, in the order they are written
        std::string reason;
        bool backupFailsAtStart = false; // the start cannot refresh the settings backup either
    };
    // A marker compared against the failed names. It is swapped for f.IniFileName when the
    // expected message is built.
    const std::string ini = "the settings file"; // named after the program
    const std::vector<Case> cases = {
        {"read-only settings", [](const TDataFolders& f) { return ::chmod(f.IniFileName.c_str(), 0444) == 0; }, {ini}, Texts().ReadOnlyFile},
        {"settings as a FIFO",
         [](const TDataFolders& f) {
             std::filesystem::remove(f.IniFileName);
             return MakeSpecial(TSpecialKind::Fifo, f.IniFileName);
         },
         {ini},
         Texts().NotRegularFile},
        {"title history as a FIFO",
         [](const TDataFolders& f) { return MakeSpecial(TSpecialKind::Fifo, f.SettingsFolder + "titel.txt"); },
         {"titel.txt"},
         Texts().NotRegularFile},
        // Last: the data folder stays a small tmpfs for the rest of this process.
        {"full disk",
         [](const TDataFolders& f) {
             const std::string db = ReadFileBytes(f.SettingsFolder + "mp3.db");
             const std::string old = ReadFileBytes(f.IniFileName);
             // A 64k tmpfs over the data folder. The catalogue and the settings are copied back
             // in, then filler grows until a write fails, so the close's writes find no space.
             if (!MountSmallTmpfs(f.SettingsFolder, "64k")) return false;
             std::ofstream(f.SettingsFolder + "mp3.db", std::ios::binary) << db;
             std::ofstream(f.IniFileName, std::ios::binary) << old;
             std::ofstream filler(f.SettingsFolder + "filler", std::ios::binary);
             while (filler << 'x') filler.flush();
             return true;
         },
         {ini, "titel.txt", "album.txt", "artist.txt"},
         std::make_error_code(std::errc::no_space_on_device).message(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshHome home;
        const TDataFolders& f = home.folders;
        writeCatalogue(home, 3);
        // Each case starts from the same old settings.
        std::ofstream(f.IniFileName, std::ios::binary) << oldIni;
        // A case the machine cannot set up is skipped with a note on stderr.
        if (!c.spoil(f)) {
            std::cerr << "skipped: " << c.name << " cannot be made here\n";
            continue;
        }
        TTunarisformular w;
        CheckTable(w);
        w.show();
        QString toldAtStart;
        // Queued before FormCreate, so the backup failure reported at start is caught.
        if (c.backupFailsAtStart) ReadNextMessage(toldAtStart);
        w.FormCreate();
        if (c.backupFailsAtStart) {
            EXPECT_EQ(toldAtStart.toStdString(), SettingsBackupName(f.IniFileName) + ": " + c.reason);
        }
        // Typing "Abba" and Return makes this session's search terms. The expected album.txt below
        // holds an empty line, then A, Ab, Abb and Abba.
        ClickInto(child<QComboBox>(&w, "Album"));
        TypeKeys("Abba");
        PressKey(Qt::Key_Return);
        QString told;
        ReadNextMessage(told);
        // Queued with ReadNextMessage above, so the close message does not block.
        PressKey(Qt::Key_W, Qt::ControlModifier); // Files > Close
        EXPECT_FALSE(w.isVisible());

        std::string expected;
        // One line per failed file, in write order: full path, ": ", then the reason. The
        // read-only case, for example, gives "<settings path>: " followed by Texts().ReadOnlyFile.
        for (const std::string& name : c.failed)
            expected += (expected.empty() ? "" : "\n") + (name == ini ? f.IniFileName : f.SettingsFolder + name) + ": " + c.reason;
        EXPECT_EQ(told.toStdString(), expected);
        // Settings written: the Album key holds "Abba". Settings failed: the old bytes remain,
        // unless the path is a FIFO that cannot be read this way.
        const bool iniFailed = c.failed.front() == ini;
        if (!iniFailed) {
            EXPECT_EQ(TMemIniFile(f.IniFileName).ReadString("Tunarisformular", "Album", ""), "Abba");
        } else if (!IsSpecial(TSpecialKind::Fifo, f.IniFileName)) {
            EXPECT_EQ(ReadFileBytes(f.IniFileName), oldIni);
        }
        // This session's terms reach every history file that could be written.
        const std::map<std::string, std::string> histories = {
            {"titel.txt", "\r\n"}, {"album.txt", "\r\nA\r\nAb\r\nAbb\r\nAbba\r\n"}, {"artist.txt", "\r\n"}};
        for (const auto& [name, bytes] : histories) {
            SCOPED_TRACE(name);
            const std::string path = f.SettingsFolder + name;
            // A failed history is still a FIFO in the FIFO cases, and absent on the full disk.
            if (std::find(c.failed.begin(), c.failed.end(), name) == c.failed.end()) EXPECT_EQ(ReadFileBytes(path), bytes);
            else if (c.name != std::string("full disk")) EXPECT_TRUE(IsSpecial(TSpecialKind::Fifo, path));
            else EXPECT_FALSE(std::filesystem::exists(path));
        }
        ::umount2(f.SettingsFolder.c_str(), MNT_DETACH); // the tmpfs, where there is one
    }
}

TEST_F(MainWindowTest, TheProgramIconOnTheWindowAndTheTaskDialogs)
{
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // The same cache key: the window uses the application's icon, not a copy of its own.
    EXPECT_EQ(w->windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QImage icon = QApplication::windowIcon().pixmap(32).toImage();
    // The scope question of Append, and the duplicate-mode question after the folder dialog.
    std::vector<QImage> shown;
    // Records the pixmap of the box's "Icon" label, or a null image when there is none, checks the
    // window icon against it, then rejects the box.
    auto takeIcon = [&shown](QWidget* d) {
        auto* label = d->findChild<QLabel*>("Icon");
        shown.push_back(label ? label->pixmap().toImage() : QImage());
        EXPECT_EQ(d->windowIcon().pixmap(32).toImage(), shown.back());
        static_cast<QDialog*>(d)->reject();
    };
    AnswerNextModal(takeIcon);
    menuEntry(w.get(), "AppendtoDatabase1")->trigger();
    // The duplicate search opens a folder dialog first. Its answer queues takeIcon before OK,
    // because OK opens the duplicate-mode question modally.
    AnswerNextModal([&](QWidget* folders) {
        AnswerNextModal(takeIcon);
        click(folders, "OkButton");
    });
    menuEntry(w.get(), "SearchDoubleSongsinafolder1")->trigger();
    ASSERT_EQ(shown.size(), 2u);
    // Both task dialogs show the 32-pixel application icon.
    for (const QImage& s : shown) EXPECT_EQ(s, icon);
}

} // namespace

namespace {

// The start-up preview, written where the start calls it: the first three records
// after record 0, "..." and the last three; tag texts decoded, paths as their bytes.
TEST(MainWindowStart, PreviewShowsPathsAsTheirOwnBytes)
{
    FreshHome home;
    TSongTable t;
    for (int i = 0; i < 8; ++i) {
        Datenrecord r{};
        // Record 1 has a non-ASCII title and path, so decoded tag text and raw path bytes can both
        // be checked.
        SetRecordText(r.Titel, i == 1 ? "Café" : "Song " + std::to_string(i));
        r.Laenge = 61;
        r.Dateiname.SetBytes(i == 1 ? "/m/Café.mp3" : "/m/" + std::to_string(i) + ".mp3");
        t.Add(r);
    }
    ASSERT_TRUE(SaveDatabase(home.folders.SettingsFolder + "mp3.db", t.Anzahl, t));
    {
        // The user field column hidden by the column dialog.
        TMemIniFile ini(home.folders.IniFileName);
        // liste5 false hides column 5, and its preview cells stay empty.
        ini.WriteBool("Spaltenformular", "liste5", false);
        ASSERT_TRUE(ini.UpdateFile());
    }
    TTunarisformular w;
    CheckTable(w);
    w.show();
    w.FormCreate();
    w.Core().ShowPreview(); // the initial search has replaced it
    const TResultGrid& g = w.Core().state.erg;
    // 8 rows: header row 0, records 1 to 3 in rows 1 to 3, "..." in row 4, and records 5 to 7 in
    // rows 5 to 7. Record 0 is not shown.
    ASSERT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Cells(0, 1), "Café");
    EXPECT_EQ(g.Cells(6, 1), "/m/Café.mp3");
    // 61 seconds shown as 00:01:01.
    EXPECT_EQ(g.Cells(4, 1), "00:01:01");
    EXPECT_EQ(g.Cells(5, 1), "");
    EXPECT_EQ(g.Cells(6, 3), "/m/3.mp3");
    EXPECT_EQ(g.Cells(3, 4), "...");
    EXPECT_TRUE(g.IsHiddenColumn(5));
    EXPECT_EQ(g.Cells(5, 4), "");
    EXPECT_EQ(g.Cells(6, 5), "/m/5.mp3");
    EXPECT_EQ(g.Cells(6, 7), "/m/7.mp3");
    // The preview leaves the selection at cell 0,0.
    EXPECT_EQ(g.Selection(), (TGridRect{0, 0, 0, 0}));
}

// The save dialog starts in the documents folder once the start has run to its end;
// a start stopped by a broken catalogue leaves the dialog its own default.
TEST(MainWindowStart, SaveDialogStartsInTheDocumentsFolderOnlyAfterACompleteStart)
{
    FreshHome home;
    std::filesystem::create_directories(home.folders.DocumentsFolder);
    // Starts a window over a good or a broken catalogue, opens the duplicate-titles save dialog
    // and returns the folder it shows, with a trailing slash to compare against DocumentsFolder.
    auto saveDialogFolder = [](bool brokenCatalogue) {
        TTunarisformular w;
        CheckTable(w);
        w.show();
        AnswerNextModal([](QWidget* m) { m->close(); }); // the size message, or "Please Build first an Database!"
        w.FormCreate();
        // The "0 Songs" title appears only when the start ran to its end.
        EXPECT_EQ(w.windowTitle() == "Tunaris, 0 Songs catalogized", !brokenCatalogue);
        QString folder;
        AnswerNextModal([&folder](QWidget* d) {
            folder = qobject_cast<QFileDialog*>(d)->directory().absolutePath();
            static_cast<QDialog*>(d)->reject();
        });
        menuEntry(&w, "CreateDuplicateTitlesFile1")->trigger();
        return folder.toStdString() + "/";
    };
    // First: a dialog that was shown once may remember its folder for the process.
    const std::string db = home.folders.SettingsFolder + "mp3.db";
    // Bytes that are no catalogue make the start stop early.
    std::ofstream(db, std::ios::binary) << "no catalogue";
    EXPECT_NE(saveDialogFolder(true), home.folders.DocumentsFolder);
    std::filesystem::remove(db);
    EXPECT_EQ(saveDialogFolder(false), home.folders.DocumentsFolder);
}

// Closing the window while a scan runs stops the scan; the window closes, with its settings
// written, once the command has returned.
TEST_F(MainWindowTest, ClosingDuringAScanClosesOnceTheCommandHasReturned)
{
    bool openWhileBusy = false;
    QString report;
    // The callback runs while the scan is under way. It queues the report, asks to close, and
    // records that the window is still open at that moment.
    BuildCatalogueDuring(*w, home, [&] {
        ReadNextMessage(report);
        w->close(); // the close box
        openWhileBusy = w->isVisible();
    });
    EXPECT_TRUE(openWhileBusy);
    EXPECT_TRUE(report.startsWith("New Database cancelled after")) << report.toStdString();
    EXPECT_FALSE(w->isVisible());
    // The EnableHints key shows the settings were written on the delayed close.
    EXPECT_TRUE(TMemIniFile(home.folders.IniFileName).ValueExists("Hints", "EnableHints"));
}

} // namespace
