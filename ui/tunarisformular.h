/*
 * Exposes the result table and six status labels that the constructor creates.
 */
#pragma once
#include <QMainWindow>

class QLabel;
class QTableWidget;

// The main window.
class TTunarisformular : public QMainWindow {
    Q_OBJECT
public:
    explicit TTunarisformular(QWidget* parent = nullptr);
    ~TTunarisformular() override;

    QTableWidget* erg() const { return erg_; }
    // No bounds check: i must be 0 to 5.
    QLabel* StatusPanel(int i) const { return panels_[i]; }

private:
    QTableWidget* erg_ = nullptr;
    QLabel* panels_[6] = {};
};
