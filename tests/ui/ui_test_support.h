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
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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

// A loaded machine may take many seconds for what an idle one does at once: every wait for
// a state has a deadline of a minute.
constexpr int kStateWaitMs = 60000;

// Runs `answer` on the next modal dialog once it is shown (polled from the event loop). An
// answer whose dialog never comes ends with its test, so it answers no dialog of another.
inline void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QObject::connect(timer, &QTimer::timeout, [timer, answer, clock, test] {
        const bool testOver = ::testing::UnitTest::GetInstance()->current_test_info() != test;
        QWidget* w = testOver ? nullptr : QApplication::activeModalWidget();
        if (!w && !testOver && clock->elapsed() < kStateWaitMs) return;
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
        EXPECT_TRUE(QTest::qWaitForWindowActive(top, kStateWaitMs));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kStateWaitMs));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(menuEntry(&w, entryName)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, kStateWaitMs));
}

// Makes the window the active one and waits until a widget of it has the focus: activation
// and focus come as events of their own, and keys sent before them go elsewhere.
inline bool TakeKeyboard(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitFor(
        [window] {
            QWidget* focus = QApplication::focusWidget();
            return window->isActiveWindow() && focus && (focus == window || window->isAncestorOf(focus));
        },
        kStateWaitMs);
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

// Shows w, which starts without a catalogue, and builds one through Ctrl+N (the folder
// browser answered) of a music folder in home with three sub-folders of one song each.
// atScanStop runs where the scan first lets pending events through; the call returns
// when New Database has.
inline void BuildCatalogueDuring(TTunarisformular& w, FreshHome& home, std::function<void()> atScanStop)
{
    const std::string music = home.dir.mkdir("Music");
    for (const char* folder : {"a", "b", "c"})
        std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/cbr64.mp3", home.dir.mkdir("Music/" + std::string(folder)) + "/1.mp3");
    w.show();
    AnswerNextModal([](QWidget* m) { m->close(); }); // "Please Build first an Database!"
    w.FormCreate();

    auto started = std::make_shared<bool>(false);
    QObject::connect(&w, &QWidget::windowTitleChanged, &w, [&w, started, atScanStop](const QString& title) {
        if (*started || title != "Tunaris - New Scan") return;
        *started = true;
        QMetaObject::invokeMethod(&w, atScanStop, Qt::QueuedConnection);
    });
    AnswerNextModal([music](QWidget* d) {
        qobject_cast<QFileDialog*>(d)->setDirectory(QString::fromStdString(music));
        static_cast<QDialog*>(d)->accept();
    });
    ClickInto(child<QWidget>(&w, "erg"));
    PressKey(Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(*started);
}

// The text of the next message box, which is then closed.
inline void ReadNextMessage(QString& text)
{
    AnswerNextModal([&text](QWidget* m) {
        auto* box = qobject_cast<QMessageBox*>(m);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->close();
    });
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
        EXPECT_TRUE(QTest::qWaitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); }, kStateWaitMs));
        question(box);
    });
    PressKey(Qt::Key_Return);
    EXPECT_TRUE(*asked) << "no question before the file was replaced";
}
