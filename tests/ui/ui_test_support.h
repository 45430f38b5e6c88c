#pragma once
// Window-test helpers: a fresh home and data folder per test, answers to modal dialogs,
// and mouse and keys delivered the way the window system delivers them.
#include "catalogue/store/data_folder.h"
#include "core/tunaris_core.h"
#include "support/temp_folder.h"
#include "ui/window/tunarisformular.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

// Every command of the window's core must leave the song table's search columns and
// path table in step.
inline void CheckTable(TTunarisformular& w) { w.Core().context.CheckTableAfterCommands = true; }

// HOME and the XDG folders point into a new temporary folder; the data folder follows.
class FreshHome {
public:
    FreshHome()
    {
        ::setenv("HOME", dir.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        folders = InitDataFolders(TFolderEnvironment::FromProcess());
    }
    TempFolder dir;
    TDataFolders folders;
};

// Runs `answer` on the next modal dialog once it is shown (polled from the event loop).
inline void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, clock] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w && clock->elapsed() < 5000) return;
        timer->stop();
        timer->deleteLater();
        if (w) answer(w);
    });
    timer->start(10);
}

// The child widget of that object name (a failure when there is none).
template <class T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline void click(QWidget* w, const char* button) { child<QPushButton>(w, button)->click(); }

// A menu entry of the main window (main menu, pop-up or drop-down) by its component name.
inline QAction* menuEntry(QWidget* w, const QString& name) { return w->findChild<QAction*>(name); }
// One of the main window's six status panels.
inline QLabel* statusPanel(QWidget* w, int i) { return w->findChild<QLabel*>(QString("StatusPanel%1").arg(i)); }

// Clicks into a widget through its window, as a mouse does: the press reaches the child
// under the point (the line edit of a box, say), and the focus goes where a click puts it.
inline void ClickInto(QWidget* w, QPoint pos = {})
{
    QWidget* top = w->window();
    if (!top->isActiveWindow()) {
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    }
    if (pos.isNull()) pos = w->rect().center();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, pos));
}

// Opens a menu of the window's menu bar and clicks one of its entries, as a mouse does.
inline void PickMenuEntry(QMainWindow& w, const char* menuName, const char* entryName)
{
    QMenu* menu = w.menuBar()->findChild<QMenu*>(menuName);
    ASSERT_NE(menu, nullptr) << menuName;
    if (!menu->isVisible()) ClickInto(w.menuBar(), w.menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(menuEntry(&w, entryName)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
}

// Keys go to the focus widget, as a keyboard's do; never straight to an inner widget.
inline void TypeKeys(const QString& text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    QTest::keyClicks(focus, text);
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no widget has the focus";
    QTest::keyClick(focus, key, modifiers);
}

// Ctrl+H on the result grid, then the task dialog's button captioned `result`: the HTML
// export of the search result. `save` answers its save dialog.
inline void ExportResultAsHtml(QWidget& w, const QString& result, std::function<void(QFileDialog*)> save)
{
    AnswerNextModal([result, save](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        AnswerNextModal([save](QWidget* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            save(dialog);
        });
        for (QAbstractButton* b : box->buttons())
            if (b->text() == result) b->click();
    });
    ClickInto(child<QAbstractScrollArea>(&w, "erg")->viewport());
    PressKey(Qt::Key_H, Qt::ControlModifier);
}

// A question as asked: its caption, text and buttons, then its default button again.
inline QStringList QuestionWords(QMessageBox* box)
{
    QStringList out{box->windowTitle(), box->text()};
    for (QAbstractButton* b : box->buttons()) out << b->text();
    out << box->defaultButton()->text();
    return out;
}

// Types `name` over the save dialog's name box and presses Enter; `question` answers the
// question the dialog asks before it replaces a file (a failure when none comes).
inline void SaveOverAFile(QFileDialog* d, const QString& name, std::function<void(QMessageBox*)> question)
{
    ClickInto(child<QLineEdit>(d, "fileNameEdit"));
    PressKey(Qt::Key_A, Qt::ControlModifier);
    TypeKeys(name);
    auto asked = std::make_shared<bool>(false);
    AnswerNextModal([asked, question](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        *asked = true;
        // Keys pressed before the question has the focus would reach the dialog beneath.
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); }));
        question(box);
    });
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(*asked) << "no question before the file was replaced";
}
