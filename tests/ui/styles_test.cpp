// Every "Stil" entry, picked while results show, leaves the grid readable and the
// disabled menu entries marked: measured on the pixels the window draws.
#include "core/tunaris_core.h"
#include "support/song_fixture.h"
#include "ui/dialogs/settings_form.h"
#include "ui/window/result_grid_view.h"
#include "ui/window/tunarisformular.h"
#include "ui_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

double luminance(QRgb c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Background (the most frequent colour) and text (the colour farthest from it) of a
// rectangle holding one line of text.
struct Ink {
    QRgb background = 0;
    QRgb text = 0;
};

Ink inkOf(const QImage& image, const QRect& r)
{
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000];
    Ink ink;
    ink.background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    double best = 0;
    for (const auto& [colour, n] : counts)
        if (double c = contrast(colour, ink.background); c > best) {
            best = c;
            ink.text = colour;
        }
    return ink;
}

TEST(Styles, EveryEntryKeepsRowsReadableAndDisabledEntriesMarked)
{
    FreshHome home;
    TTunarisformular w;
    CheckTable(w);
    SetSongs(w.Core().state.table, {{"Wavelength", "Artist A"}, {"Wanderer", "Artist B"}, {"Wildflower", "Artist C"}});
    w.show();
    menuEntry(&w, "Search1")->trigger();
    ASSERT_EQ(w.Core().state.erg.RowCount(), 4);
    TResultGridView* view = child<TResultGridView>(&w, "erg");
    w.Core().state.erg.SetRow(3);

    QMenu* files = w.menuBar()->findChild<QMenu*>("Files1");
    QAction* disabled = menuEntry(&w, "Test1");
    QAction* enabled = menuEntry(&w, "CreateDuplicateTitlesFile1"); // no icon, like "Test"
    ASSERT_FALSE(disabled->isEnabled());
    enabled->setEnabled(true);

    const QList<QAction*> entries = w.menuBar()->findChild<QMenu*>("Stil1")->actions();
    ASSERT_EQ(entries.size(), 16);
    for (QAction* entry : entries) {
        SCOPED_TRACE(entry->text().toStdString());
        entry->trigger();
        QApplication::processEvents();

        const QImage grid = view->viewport()->grab().toImage();
        const char* rows[] = {"plain", "banded", "selected"};
        for (int row = 0; row < 3; ++row) {
            SCOPED_TRACE(rows[row]);
            const Ink ink = inkOf(grid, view->visualRect(view->model()->index(row, 0)).adjusted(2, 2, -2, -2));
            EXPECT_GE(contrast(ink.text, ink.background), 4.5)
                << std::hex << ink.text << " on " << ink.background;
        }

        files->popup(w.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        const QImage menu = files->grab().toImage();
        const Ink on = inkOf(menu, files->actionGeometry(enabled).adjusted(2, 2, -2, -2));
        const Ink off = inkOf(menu, files->actionGeometry(disabled).adjusted(2, 2, -2, -2));
        files->hide();
        EXPECT_EQ(on.background, off.background);
        EXPECT_GE(contrast(on.text, on.background), 4.5) << std::hex << on.text << " on " << on.background;
        // The disabled entry stands back from the enabled ones.
        EXPECT_LT(contrast(off.text, off.background), contrast(on.text, on.background) / 1.5)
            << std::hex << off.text << " against " << on.text << " on " << on.background;

        // Icons of the tool bar and the player, and the marks of check boxes and radio
        // buttons, stand out from what they are drawn on.
        auto expectVisible = [](QWidget* widget, QRect r, const char* what) {
            const Ink ink = inkOf(widget->grab().toImage(), r);
            EXPECT_GE(contrast(ink.text, ink.background), 3.0)
                << what << ": " << std::hex << ink.text << " on " << ink.background;
        };
        for (const char* name : {"Close1Button", "PlaySong1Button", "PlayList1Button", "PlayerButton0",
                                 "PlayerButton1", "PlayerButton2", "PlayerButton3"}) {
            QWidget* b = w.findChild<QWidget*>(name);
            ASSERT_NE(b, nullptr) << name;
            expectVisible(b, b->rect().adjusted(3, 3, -3, -3), name);
        }
        QMenu* search = w.menuBar()->findChild<QMenu*>("Search2");
        search->popup(w.mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        // The check mark's column, left of the entry's text.
        const QRect checked = search->actionGeometry(menuEntry(&w, "SearchatanyPosition"));
        expectVisible(search, QRect(checked.left() + 4, checked.top(), 20, checked.height()), "checked entry");
        search->hide();
        TSettingsForm settings(&w, w);
        settings.show();
        QApplication::processEvents();
        auto indicator = [](QAbstractButton* b, QStyle::SubElement e) {
            QStyleOptionButton o;
            o.initFrom(b);
            return b->style()->subElementRect(e, &o, b);
        };
        for (QAbstractButton* b : settings.findChildren<QAbstractButton*>()) {
            if (auto* c = qobject_cast<QCheckBox*>(b)) {
                c->setChecked(true);
                expectVisible(c, indicator(c, QStyle::SE_CheckBoxIndicator), "checked box");
                c->setChecked(false);
                expectVisible(c, indicator(c, QStyle::SE_CheckBoxIndicator).adjusted(-2, -2, 2, 2), "empty box");
            } else if (auto* r = qobject_cast<QRadioButton*>(b); r && r->isChecked()) {
                expectVisible(r, indicator(r, QStyle::SE_RadioButtonIndicator), "radio dot");
            }
        }
    }
    w.ApplyStyle(0);
}

// Spread of the luminance of a set of colours: how far its lines stand apart from its body.
double spread(const std::vector<QRgb>& colours)
{
    double sum = 0, squares = 0;
    for (QRgb c : colours) {
        sum += luminance(c);
        squares += luminance(c) * luminance(c);
    }
    const double n = std::max<size_t>(colours.size(), 1);
    return std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
}

// On the dark schemes every tool-bar icon stands out from the bar and keeps its lines apart
// from its body: a page with dark lines must not turn into a blank white box.
TEST(Styles, DarkSchemesKeepEveryToolBarIconVisibleWithItsLines)
{
    FreshHome home;
    TTunarisformular w;
    w.show();
    for (int style : {6, 12}) {
        SCOPED_TRACE(style);
        w.ApplyStyle(style);
        QApplication::processEvents();
        for (QToolButton* b : w.findChild<QToolBar*>("ToolBar1")->findChildren<QToolButton*>()) {
            if (b->icon().isNull()) continue;
            SCOPED_TRACE(b->objectName().toStdString());
            const QImage drawn = b->grab().toImage();
            const QRect at = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(16, 16), b->rect());
            const QImage icon = b->icon().pixmap(16, b->isEnabled() ? QIcon::Normal : QIcon::Disabled).toImage();
            const Ink ink = inkOf(drawn, at);
            EXPECT_GE(contrast(ink.text, ink.background), 3.0) << std::hex << ink.text << " on " << ink.background;
            // The opaque pixels of the icon, as the platform gives it and as drawn on the bar.
            std::vector<QRgb> given, shown;
            for (int y = 0; y < std::min(16, icon.height()); ++y)
                for (int x = 0; x < std::min(16, icon.width()); ++x)
                    if (qAlpha(icon.pixel(x, y)) == 255) {
                        given.push_back(icon.pixel(x, y));
                        shown.push_back(drawn.pixel(at.left() + x, at.top() + y));
                    }
            EXPECT_GE(spread(shown), spread(given) / 2);
        }
    }
    w.ApplyStyle(0);
}

// The "Stil" entries are one choice: the menu draws them as single-choice marks, and picking
// one takes the mark from the other.
TEST(Styles, StyleEntriesAreSingleChoiceMarks)
{
    // Records how the menu asks each entry's mark to be drawn.
    struct TMarkRecorder : QProxyStyle {
        std::map<QString, QStyleOptionMenuItem::CheckType> marks;
        void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
        {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(o); item && e == CE_MenuItem)
                const_cast<TMarkRecorder*>(this)->marks[item->text.section('\t', 0, 0)] = item->checkType;
            QProxyStyle::drawControl(e, o, p, w);
        }
    };
    FreshHome home;
    TTunarisformular w;
    w.show();
    QMenu* stil = w.menuBar()->findChild<QMenu*>("Stil1");
    auto* recorder = new TMarkRecorder;
    stil->setStyle(recorder);
    auto open = [&] {
        ClickInto(w.menuBar(), w.menuBar()->actionGeometry(stil->menuAction()).center());
        QTRY_VERIFY(stil->isVisible());
    };
    open();
    stil->grab();
    ASSERT_EQ(recorder->marks.size(), 16u);
    for (const auto& [entry, mark] : recorder->marks) EXPECT_EQ(mark, QStyleOptionMenuItem::Exclusive) << entry.toStdString();

    // Clicked like a user does: the other entry loses its mark, and the picked one keeps it
    // when clicked again.
    auto click = [&](const char* name) { PickMenuEntry(w, "Stil1", name); };
    auto checked = [&] {
        QStringList names;
        for (QAction* a : stil->actions())
            if (a->isChecked()) names << a->objectName();
        return names;
    };
    click("Office2016Black1");
    EXPECT_EQ(checked(), QStringList{"Office2016Black1"});
    click("Windows71");
    EXPECT_EQ(checked(), QStringList{"Windows71"});
    click("Windows71");
    EXPECT_EQ(checked(), QStringList{"Windows71"});
    EXPECT_EQ(w.WindowsStil(), 1);
    stil->setStyle(nullptr);
    delete recorder;
    w.ApplyStyle(0);
}

} // namespace
