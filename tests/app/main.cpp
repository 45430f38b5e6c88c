// Start-up tests: GoogleTest inside one QApplication (offscreen); some also run the built program.
#include "support/runtime_folder.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    UseTestRuntimeFolder();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
