/*
 * Checks the two evaluation dialogs on their own: how each is set up when built, and what its Ask
 * function returns once a scripted user has answered it. Each modal run needs its answer queued
 * with AnswerNextModal before the Ask call, because that call only returns after the dialog
 * closes. OK yields a filled optional. Cancel and the close box yield an empty one. Each new
 * dialog starts from its defaults, not from the last answer.
 */
#include "ui/dialogs/export_missing_tags_form.h"
#include "ui/dialogs/statistik_form.h"
#include "ui_test_support.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Members are built before each test body and destroyed after it, so every test runs in a home of
// its own.
struct EvaluationDialogs : ::testing::Test {
    FreshHome home;
};

TEST_F(EvaluationDialogs, MissingTagsDefaults)
{
    // Built directly rather than through the Ask function, so its defaults can be read without a
    // modal run.
    TExportmissingtagsform d;
    EXPECT_EQ(d.windowTitle(), "List Songs with missing Tags");
    ASSERT_EQ(d.auswahl()->count(), 3);
    EXPECT_EQ(d.auswahl()->item(0)->text(), "Titel");
    EXPECT_EQ(d.auswahl()->item(2)->text(), "Album");
    EXPECT_EQ(child<QRadioButton>(&d, "ExportRange1")->text(), "Whole Database");
    EXPECT_EQ(child<QCheckBox>(&d, "foldermode")->text(), "Only Folders with Number of Files");
    EXPECT_TRUE(child<QPushButton>(&d, "okbut")->isDefault());
    const TMissingTagsChoice c = d.Choices();
    // All three switches start off, while both the whole-database scope and folder mode start on.
    EXPECT_FALSE(c.Switches.Title || c.Switches.Artist || c.Switches.Album);
    EXPECT_TRUE(c.WholeDatabase);
    EXPECT_TRUE(c.FolderMode);
}

TEST_F(EvaluationDialogs, MissingTagsAnswers)
{
    AnswerNextModal([](QWidget* d) {
        auto* f = static_cast<TExportmissingtagsform*>(d);
        QListWidget* list = f->auswahl();
        // The click gives the list focus on row 1, and Space then toggles that row's check. Row 1
        // comes back below as Switches.Artist.
        ClickInto(list->viewport(), list->visualItemRect(list->item(1)).center());
        PressKey(Qt::Key_Space);
        child<QRadioButton>(d, "ExportRange0")->click();
        child<QCheckBox>(d, "foldermode")->click();
        click(d, "okbut");
    });
    // A nullptr parent is enough here: the queued answer finds the dialog as the next modal
    // widget, whatever its parent.
    const auto c = AskMissingTagsChoice(nullptr);
    ASSERT_TRUE(c.has_value());
    EXPECT_FALSE(c->Switches.Title);
    EXPECT_TRUE(c->Switches.Artist);
    EXPECT_FALSE(c->Switches.Album);
    EXPECT_FALSE(c->WholeDatabase);
    EXPECT_FALSE(c->FolderMode);

    // Nothing is kept: the next dialog starts from the defaults; Cancel and the close box give nothing.
    AnswerNextModal([](QWidget* d) {
        // FolderMode is on again although the previous answer turned it off, which shows the
        // choice is not carried over.
        EXPECT_TRUE(static_cast<TExportmissingtagsform*>(d)->Choices().FolderMode);
        click(d, "Cancelbut");
    });
    EXPECT_FALSE(AskMissingTagsChoice(nullptr).has_value());
    AnswerNextModal([](QWidget* d) { d->close(); });
    EXPECT_FALSE(AskMissingTagsChoice(nullptr).has_value());
}

TEST_F(EvaluationDialogs, StatisticsDefaultsAndAnswers)
{
    {
        // The inner scope destroys this dialog before the modal runs below, so only one statistics
        // form exists at a time.
        TStatistikform d;
        EXPECT_EQ(d.windowTitle(), "Statistics");
        EXPECT_EQ(child<QRadioButton>(&d, "Sorttype1")->text(), "By Count");
        EXPECT_EQ(d.Choices().Order, 1);
        EXPECT_EQ(d.Choices().Minimum, 10);
        EXPECT_TRUE(child<QPushButton>(&d, "OkButton")->isDefault());
        EXPECT_EQ(child<QPushButton>(&d, "CancelButton")->text(), "&Cancel");
    }
    AnswerNextModal([](QWidget* d) {
        child<QRadioButton>(d, "Sorttype0")->click();
        auto* spin = static_cast<TStatistikform*>(d)->NumValues();
        // Clicks near the left edge to put focus in the spin box's text. Ctrl+A then selects the
        // default 10, so typing "3" replaces it instead of adding to it.
        ClickInto(spin, QPoint(5, spin->height() / 2));
        PressKey(Qt::Key_A, Qt::ControlModifier);
        TypeKeys("3");
        click(d, "OkButton");
    });
    auto c = AskStatisticsChoice(nullptr);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->Order, 0);
    EXPECT_EQ(c->Minimum, 3);

    AnswerNextModal([](QWidget* d) {
        // After 3 was accepted above, this dialog still shows 10.
        EXPECT_EQ(static_cast<TStatistikform*>(d)->Choices().Minimum, 10);
        click(d, "CancelButton");
    });
    EXPECT_FALSE(AskStatisticsChoice(nullptr).has_value());
    AnswerNextModal([](QWidget* d) { d->close(); });
    EXPECT_FALSE(AskStatisticsChoice(nullptr).has_value());
}

} // namespace
