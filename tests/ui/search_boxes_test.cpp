// The search boxes and the result grid under mouse and keyboard input as the window
// system delivers it: clicks go through the window, keys to the focus widget.
#include "catalogue/store/song_fields.h"
#include "core/tunaris_core.h"
#include "support/song_fixture.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct SearchBoxes : ::testing::Test {
    FreshHome home;
    std::unique_ptr<TTunarisformular> w = std::make_unique<TTunarisformular>();
    SearchBoxes() { CheckTable(*w); }

    void SetUp() override
    {
        // Twelve songs: term "1" finds songs 1, 10, 11 and 12 in every field.
        std::vector<SongSpec> songs;
        for (int i = 1; i <= 12; ++i) {
            const std::string n = std::to_string(i);
            SongSpec s{"Song " + n, "Artist " + n, "Album " + n};
            s.Genre = "Genre " + n;
            songs.push_back(s);
        }
        SetSongs(w->Core().state.table, songs);
        w->Core().context.UserFieldNumber = 1; // genre
        w->show();
    }

    // The caption's hit count, without the time taken: "3 files found", "nothing found" ...
    std::string found() const { return w->windowTitle().section(" s, ", 1).toStdString(); }
    void clearBoxes()
    {
        for (QComboBox* b : {child<QComboBox>(w.get(), "Titel"), child<QComboBox>(w.get(), "Album"), child<QComboBox>(w.get(), "Artist"), child<QComboBox>(w.get(), "Userfeldcombo")}) b->setEditText("");
    }
};

TEST_F(SearchBoxes, EveryBoxSearchesAsTheUserTypesAndOnEnter)
{
    const std::string kMore = ". There might be more Songs. Refine your search or increase the limit of displayed songs";
    const std::string kFour = "4 files found";
    // Digits only in the result limit; each key there runs the type-ahead search.
    ClickInto(child<QSpinBox>(w.get(), "MaxErg"));
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeKeys("x2y");
    EXPECT_EQ(child<QSpinBox>(w.get(), "MaxErg")->value(), 2);

    struct Box {
        const char* name;
        QComboBox* box;
        int column;
        const char* first;
    } boxes[] = {{"Titel", child<QComboBox>(w.get(), "Titel"), 0, "Song 1"},
                 {"Album", child<QComboBox>(w.get(), "Album"), 1, "Album 1"},
                 {"Artist", child<QComboBox>(w.get(), "Artist"), 2, "Artist 1"},
                 {"Userfeldcombo", child<QComboBox>(w.get(), "Userfeldcombo"), 5, "Genre 1"}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        clearBoxes();
        ClickInto(b.box);
        ASSERT_EQ(QApplication::focusWidget(), b.box);
        TypeKeys("1");
        EXPECT_EQ(b.box->currentText(), "1");
        EXPECT_EQ(found(), kFour);
        EXPECT_EQ(w->Core().state.erg.Cells(b.column, 1), b.first);

        // Enter searches with the result limit.
        PressKey(Qt::Key_Return);
        EXPECT_EQ(found(), "2 files found" + kMore);
        EXPECT_EQ(b.box->currentText(), "1");

        // The arrows run the type-ahead search although the text stays; keys that do not
        // type leave the results, and so does a release whose press went elsewhere (the
        // Enter that closed a message box).
        const struct {
            Qt::Key key;
            bool searches;
        } keys[] = {{Qt::Key_Left, true}, {Qt::Key_Right, true}, {Qt::Key_Shift, false}, {Qt::Key_Control, false}, {Qt::Key_F5, false}, {Qt::Key_End, false}};
        for (const auto& k : keys) {
            w->setWindowTitle("-");
            PressKey(k.key);
            EXPECT_EQ(found(), k.searches ? kFour : "") << k.key;
        }
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(found(), "");

        // A key in the result limit searches too, before it changes the field; a modifier does not.
        ClickInto(child<QSpinBox>(w.get(), "MaxErg"));
        PressKey(Qt::Key_Shift);
        EXPECT_EQ(found(), "");
        PressKey(Qt::Key_End);
        EXPECT_EQ(found(), kFour);
    }
    // Erasing the last character leaves blank boxes: the rows are emptied.
    clearBoxes();
    ClickInto(child<QComboBox>(w.get(), "Artist"));
    TypeKeys("1");
    PressKey(Qt::Key_Backspace);
    EXPECT_EQ(w->Core().state.erg.Cells(2, 1), "");
}

// Enter that picks a history entry from a box's drop-down list searches for it: its press
// goes to the list, its release to the box once the list has closed.
TEST_F(SearchBoxes, EnterOnAHistoryEntrySearchesForIt)
{
    child<QComboBox>(w.get(), "Titel")->addItems({"Song 12", "Song 3"});
    clearBoxes();
    ClickInto(child<QComboBox>(w.get(), "Titel"));
    PressKey(Qt::Key_Down, Qt::AltModifier);
    QWidget* list = QApplication::focusWidget();
    ASSERT_NE(list, child<QComboBox>(w.get(), "Titel")) << "the drop-down list did not open";
    w->setWindowTitle("-");
    PressKey(Qt::Key_Down);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), child<QComboBox>(w.get(), "Titel"));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(child<QComboBox>(w.get(), "Titel")->currentText(), "Song 3");
    EXPECT_EQ(found(), "1 files found");
    EXPECT_EQ(w->Core().state.erg.Cells(0, 1), "Song 3");
}

// A history entry picked with the mouse from a box's drop-down list searches as Enter does.
TEST_F(SearchBoxes, AHistoryEntryPickedWithTheMouseSearchesForIt)
{
    QComboBox* titel = child<QComboBox>(w.get(), "Titel");
    titel->addItems({"Song 12", "Song 3"});
    clearBoxes();
    // The box's arrow opens the list.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, titel->mapTo(w.get(), QPoint(titel->width() - 6, titel->height() / 2)));
    QAbstractItemView* list = titel->view();
    QTRY_VERIFY(list->isVisible());
    w->setWindowTitle("-");
    const QPoint entry = list->visualRect(list->model()->index(1, 0)).center();
    QWindow* popup = list->window()->windowHandle();
    QTest::mouseMove(popup, list->viewport()->mapTo(list->window(), entry));
    QTest::qWait(QApplication::doubleClickInterval());
    QTest::mouseClick(popup, Qt::LeftButton, {}, list->viewport()->mapTo(list->window(), entry));
    QTRY_VERIFY(!list->isVisible());
    EXPECT_EQ(titel->currentText(), "Song 3");
    EXPECT_EQ(found(), "1 files found");
    EXPECT_EQ(w->Core().state.erg.Cells(0, 1), "Song 3");

    // A click that picks nothing searches nothing.
    w->setWindowTitle("-");
    ClickInto(child<QComboBox>(w.get(), "Album"));
    EXPECT_EQ(w->windowTitle(), "-");
}

TEST_F(SearchBoxes, DoubleClickedOrRightClickedRowIsTheOneSelectAsSearchTakes)
{
    ClickInto(child<QComboBox>(w.get(), "Titel"));
    TypeKeys("Song");
    PressKey(Qt::Key_Return);
    const TResultGrid& grid = w->Core().state.erg;
    ASSERT_EQ(grid.Cells(2, 2), "Artist 2");

    TResultGridView* view = child<TResultGridView>(w.get(), "erg");
    const QRect row2 = view->visualRect(view->model()->index(1, 0));
    QTest::mouseDClick(view->window()->windowHandle(), Qt::LeftButton, {},
                       view->viewport()->mapTo(view->window(), row2.center()));
    EXPECT_EQ(w->Core().state.tracknr, 2);

    menuEntry(w.get(), "SelectArtistasSearch1")->trigger();
    EXPECT_EQ(child<QComboBox>(w.get(), "Artist")->currentText(), "Artist 2");
    EXPECT_EQ(child<QComboBox>(w.get(), "Titel")->currentText(), "");
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(2, 1), "Artist 2");
    EXPECT_EQ(found(), "1 files found");

    // A right-click marks the row the pop-up then acts on, whichever row played.
    clearBoxes();
    ClickInto(child<QComboBox>(w.get(), "Titel"));
    TypeKeys("Song");
    PressKey(Qt::Key_Return);
    const QRect row3 = view->visualRect(view->model()->index(2, 0));
    QTest::mouseClick(view->window()->windowHandle(), Qt::RightButton, {},
                      view->viewport()->mapTo(view->window(), row3.center()));
    QTRY_VERIFY(child<QMenu>(w.get(), "PopupMenu1")->isVisible());
    child<QMenu>(w.get(), "PopupMenu1")->close();
    menuEntry(w.get(), "SelectTitelasSearch1")->trigger();
    EXPECT_EQ(child<QComboBox>(w.get(), "Titel")->currentText(), "Song 3");
    EXPECT_EQ(found(), "1 files found");
}

} // namespace
