#pragma once
// Window-test helpers: a fresh home and data folder per test, and answers to modal dialogs.
#include "catalogue/data_folder.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>

// HOME and the XDG folders point into a new temporary folder; the data folder follows.
class FreshHome {
public:
    FreshHome()
    {
        ::setenv("HOME", dir.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        InitDataFolders(TFolderEnvironment::FromProcess());
    }
    TempFolder dir;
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
