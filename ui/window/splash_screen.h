#pragma once
// The borderless window that says the catalogue is loading; it closes itself once told
// (Aktiv false) at its next timer tick.
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
    ~TSplashScreen() override;

    QTimer* CloseTimer = nullptr;
    QLabel* Nachricht = nullptr;
    int Farbe = 255; // blue-green-red: 255 is pure red
    bool Aktiv = true;

    // Shows the text centred and draws it before returning.
    void SetzeNachricht(const QString& Text);
    void CloseTimerTimer();

private:
    void FormCreate();
    void centreOnScreen();
};

// The splash while it exists; empty once it has closed.
extern QPointer<TSplashScreen> SplashScreen;
