// The HTML export through the real window: Ctrl+H, the task dialog and the save dialog.
#include "core/tunaris_core.h"
#include "platform/paths.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(HtmlExportWindow, CtrlHResultAsksTheSaveDialogAndAddsTheExtension)
{
    FreshHome home;
    TTunarisformular w;
    CheckTable(w);
    w.show();
    w.activateWindow();
    // The window has to be active, or the Ctrl+H pressed below would not reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kStateWaitMs));
    EXPECT_TRUE(menuEntry(&w, "ExportasHTML1")->isEnabled());
    EXPECT_TRUE(menuEntry(&w, "LaunchBrowser")->isEnabled());

    QString title, filter;
    const std::string target = home.dir / "name";
    // The answers are nested. The outer one takes the task box and queues the file dialog's answer
    // before it clicks "Result", because that click runs the save dialog modally.
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        AnswerNextModal([&](QWidget* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            ClickInto(child<QLineEdit>(dialog, "fileNameEdit"));
            // The name is typed with no extension. The file read back as target + ".html" shows
            // the export adds it.
            TypeKeys(QString::fromStdString(target));
            PressKey(Qt::Key_Return);
        });
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Result") b->click();
    });
    // Focus goes to the grid's viewport before the key press, so Ctrl+H runs from the result grid.
    ClickInto(child<TResultGridView>(&w, "erg")->viewport());
    PressKey(Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(title, "Save SQL Script");
    EXPECT_EQ(filter, "HTML (*.html)");
    const std::string page = ReadFileBytes(target + ".html");
    EXPECT_NE(page.find("<title>Tunaris Report</title>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Title</th><th>Album</th>"), std::string::npos) << page;
    // The stylesheet is written next to the page, in the same folder.
    EXPECT_TRUE(FileExists(home.dir / "formate.css"));
}

// The save dialog asks before it replaces a file, about the name the export writes (the
// default extension added); nothing is written before the answer.
struct ReplaceQuestion : ::testing::Test {
    FreshHome home;
    TTunarisformular w;
    // name is declared before target, which is built from it, so it is initialised first.
    const std::string name = home.dir / "name";
    const std::string target = name + ".html";
    const std::string css = home.dir / "formate.css";

    void SetUp() override
    {
        CheckTable(w);
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // A file already holds "kept", so any write before the answer would show up as changed
        // bytes.
        home.dir.write("name.html", "kept");
    }
    void expectNothingWritten()
    {
        EXPECT_EQ(ReadFileBytes(target), "kept");
        EXPECT_FALSE(FileExists(css));
    }
};

TEST_F(ReplaceQuestion, EnterAnswersNoAndTheDialogKeepsTheName)
{
    QStringList asked;
    bool escaped = false;
    ExportResultAsHtml(w, "Result", [&](QFileDialog* d) {
        SaveOverAFile(d, QString::fromStdString(name), [&](QMessageBox* box) {
            asked = QuestionWords(box);
            expectNothingWritten();
            // Return goes to the question box while it is open. The file below stays "kept", with
            // no stylesheet.
            PressKey(Qt::Key_Return);
        });
        // The dialog is still the one to answer; a click brings its window back to the keys.
        EXPECT_EQ(QApplication::activeModalWidget(), d);
        ClickInto(child<QLineEdit>(d, "fileNameEdit"));
        EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(d, "fileNameEdit"));
        EXPECT_EQ(child<QLineEdit>(d, "fileNameEdit")->text().toStdString(), name);
        // Escape should close the file dialog itself; escaped records whether it did before the
        // fallback reject.
        PressKey(Qt::Key_Escape);
        escaped = !d->isVisible();
        // The reject runs only if Escape failed, so the export call still returns.
        if (d->isVisible()) d->reject();
    });
    EXPECT_TRUE(escaped);
    EXPECT_EQ(asked, QStringList({"Confirm", "name.html already exists.\nDo you want to replace it?", "&Yes", "&No", "&No"}));
    expectNothingWritten();
}

TEST_F(ReplaceQuestion, YesReplacesTheFileWithTheExport)
{
    ExportResultAsHtml(w, "Result", [&](QFileDialog* d) {
        SaveOverAFile(d, QString::fromStdString(name), [&](QMessageBox* box) {
            expectNothingWritten();
            ClickInto(child<QPushButton>(box, "YesButton"));
        });
        // Answering Yes also ends the file dialog.
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible()) d->reject();
    });
    // After Yes, the old "kept" bytes are replaced by the report, and the stylesheet appears
    // beside it.
    EXPECT_NE(ReadFileBytes(target).find("<title>Tunaris Report</title>"), std::string::npos);
    EXPECT_TRUE(FileExists(css));
}

} // namespace
