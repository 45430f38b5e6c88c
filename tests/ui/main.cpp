// Window tests: GoogleTest inside one QApplication (offscreen).
#include "support/runtime_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    UseTestRuntimeFolder();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The player tests run on GStreamer, the backend the program is built for.
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
