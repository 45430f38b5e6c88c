#pragma once
// The surface dialog: the order of the search boxes and the hint switch.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class TTunarisformular;

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsForm(TTunarisformular* mainWindow);
    QButtonGroup* Positionen() const { return positionen_; }
    QCheckBox* Contexthint() const { return contexthint_; }

public slots:
    void KopierenClick();

private:
    TTunarisformular* main_;
    QButtonGroup* positionen_;
    QCheckBox* contexthint_;
};
