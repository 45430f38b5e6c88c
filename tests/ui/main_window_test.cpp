#include "ui/tunarisformular.h"

#include <QMenuBar>
#include <QTableWidget>
#include <gtest/gtest.h>

TEST(MainWindow, StartsWithCaptionRowAndClosesCleanly)
{
    auto* w = new TTunarisformular;
    w->show();
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&Files", "Export", "&Search", "&Action", "&Evaluation", "&Sort", "&Settings", "Stil", "&Help"}));
    QStringList captions;
    for (int c = 0; c < 5; ++c) captions << w->erg()->item(0, c)->text();
    EXPECT_EQ(captions, (QStringList{"Title", "Album", "Artist", "Year", "Duration"}));
    EXPECT_EQ(w->erg()->item(1, 0)->text(), "n/a");
    EXPECT_TRUE(w->close());
    delete w;
}
