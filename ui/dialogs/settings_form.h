#pragma once
// The surface dialog: the order of the search boxes and the hint switch.
#include <QDialog>

class QButtonGroup;
class QCheckBox;

// What the dialog reads and changes of the main window; the window implements it, so
// the dialog needs no window header.
class TSurfaceSettings {
public:
    virtual int Posmode() const = 0;
    virtual void SetPosmode(int p) = 0;
    virtual bool ShowHint() const = 0;
    virtual void SetShowHint(bool on) = 0;
    virtual void Reallign() = 0;

protected:
    ~TSurfaceSettings() = default;
};

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    TSettingsForm(QWidget* parent, TSurfaceSettings& mainWindow);
    QButtonGroup* Positionen() const { return positionen_; }
    QCheckBox* Contexthint() const { return contexthint_; }

public slots:
    void KopierenClick();

private:
    TSurfaceSettings* main_;
    QButtonGroup* positionen_;
    QCheckBox* contexthint_;
};
