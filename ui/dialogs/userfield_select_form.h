#pragma once
// A single-choice list with OK and Cancel (the user-field chooser).
#include <QDialog>

class QListWidget;

class TUserfieldslect : public QDialog {
    Q_OBJECT
public:
    explicit TUserfieldslect(QWidget* parent = nullptr);
    QListWidget* liste() const { return liste_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    QListWidget* liste_;
};
