// The HTML export through the real window: Ctrl+H, the task dialog and the save dialog.
#include "core/tunaris_core.h"
#include "platform/paths.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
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
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, kStateWaitMs));
    EXPECT_TRUE(menuEntry(&w, "ExportasHTML1")->isEnabled());
    EXPECT_TRUE(menuEntry(&w, "LaunchBrowser")->isEnabled());

    QString title, filter;
    const std::string target = home.dir / "name";
    AnswerNextModal([&](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        AnswerNextModal([&](QWidget* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            ClickInto(child<QLineEdit>(dialog, "fileNameEdit"));
            TypeKeys(QString::fromStdString(target));
            PressKey(Qt::Key_Return);
        });
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Result") b->click();
    });
    ClickInto(child<TResultGridView>(&w, "erg")->viewport());
    PressKey(Qt::Key_H, Qt::ControlModifier);

    EXPECT_EQ(title, "Save SQL Script");
    EXPECT_EQ(filter, "HTML (*.html)");
    const std::string page = ReadFileBytes(target + ".html");
    EXPECT_NE(page.find("<title>Tunaris Report</title>"), std::string::npos);
    EXPECT_NE(page.find("<tr><th>Title</th><th>Album</th>"), std::string::npos) << page;
    EXPECT_TRUE(FileExists(home.dir / "formate.css"));
}

} // namespace
