/*
 * Shows the global splash screen with a two-line message and checks its size, window flags, font
 * and close timer, and that the label and the red text sit centred. It then clears the active flag
 * and waits for the screen to close itself and reset the global pointer.
 */
#include "ui/window/splash_screen.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>

namespace {
// Counts only strongly red pixels; blended edge pixels under these thresholds are left out.
bool isRed(QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; }
} // namespace

TEST(SplashScreen, RedTwoLinesCentredAndNotModal)
{
    SplashScreen = new TSplashScreen;
    TSplashScreen* s = SplashScreen;
    s->SetzeNachricht("Loading Database\nPlase Wait ...");
    EXPECT_TRUE(s->isVisible());
    EXPECT_FALSE(s->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(s->size(), QSize(480, 240));
    EXPECT_TRUE(s->windowFlags().testFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_EQ(s->CloseTimer->interval(), 200);
    EXPECT_TRUE(s->CloseTimer->isActive());
    EXPECT_EQ(s->Nachricht->font().family(), "Tahoma");
    EXPECT_EQ(s->Nachricht->font().pixelSize(), 37);

    const QRect label = s->Nachricht->geometry();
    EXPECT_LE(std::abs(label.left() - (480 - label.right() - 1)), 1);
    EXPECT_LE(std::abs(label.top() - (240 - label.bottom() - 1)), 1);

    // The red text: two bands of rows, centred left to right.
    const QImage shot = s->grab().toImage();
    // Rows holding a red pixel form bands, and a band starts each time a red row follows a non-red
    // one, so two text lines give two bands. Meanwhile left and right track the outermost red
    // columns for the centring check.
    int left = shot.width(), right = -1, bands = 0;
    bool inBand = false;
    for (int y = 0; y < shot.height(); ++y) {
        bool redRow = false;
        for (int x = 0; x < shot.width(); ++x)
            if (isRed(shot.pixel(x, y))) {
                redRow = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        if (redRow && !inBand) ++bands;
        inBand = redRow;
    }
    EXPECT_EQ(bands, 2);
    ASSERT_GE(right, 0);
    EXPECT_LE(std::abs(left - (shot.width() - 1 - right)), 4) << left << " " << right;

    // Told to go, it closes itself at a following tick and clears the pointer (a generous
    // deadline for a loaded machine: how soon is the benchmarks' business).
    s->Aktiv = false;
    QElapsedTimer clock;
    clock.start();
    while (SplashScreen && clock.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Flushes deferred deletions, which processEvents outside a running event loop does not carry
    // out, before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(SplashScreen.isNull());
}
