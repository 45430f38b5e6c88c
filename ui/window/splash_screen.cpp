/*
 * Shows a borderless, always-on-top box with one centred message, and closes it from its own
 * timer. SetzeNachricht places the text and draws it at once. Every 200 ms, CloseTimerTimer
 * redraws the text; once Aktiv is false, it stops the timer and closes the box, which deletes the
 * widget.
 */
#include "ui/window/splash_screen.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

QPointer<TSplashScreen> SplashScreen;

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName("SplashScreen");
    // Closing deletes the widget, which empties every QPointer to it, SplashScreen included.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(480, 240);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setAutoFillBackground(true);

    Nachricht = new QLabel(this);
    Nachricht->setObjectName("Nachricht");
    Nachricht->setAlignment(Qt::AlignCenter);
    QFont font("Tahoma");
    font.setPixelSize(37);
    Nachricht->setFont(font);

    CloseTimer = new QTimer(this);
    CloseTimer->setObjectName("CloseTimer");
    CloseTimer->setInterval(200);
    connect(CloseTimer, &QTimer::timeout, this, &TSplashScreen::CloseTimerTimer);
    CloseTimer->start();
    FormCreate();
}

TSplashScreen::~TSplashScreen() = default;

void TSplashScreen::FormCreate()
{
    Aktiv = true;
    centreOnScreen();
    Farbe = 255;
    QPalette pal = Nachricht->palette();
    // The low byte of Farbe is red, the next byte green and the third blue.
    pal.setColor(QPalette::WindowText, QColor(Farbe & 0xFF, (Farbe >> 8) & 0xFF, (Farbe >> 16) & 0xFF));
    Nachricht->setPalette(pal);
}

void TSplashScreen::centreOnScreen()
{
    if (const QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

void TSplashScreen::SetzeNachricht(const QString& Text)
{
    Nachricht->setText(Text);
    Nachricht->adjustSize();
    Nachricht->move((width() - Nachricht->width()) / 2, (height() - Nachricht->height()) / 2);
    centreOnScreen();
    show();
    repaint();
    // Pending events are handled here, so the text is on screen before this returns.
    QApplication::processEvents();
}

void TSplashScreen::CloseTimerTimer()
{
    Nachricht->repaint();
    QApplication::processEvents();
    if (!Aktiv) {
        CloseTimer->stop();
        close();
    }
}
