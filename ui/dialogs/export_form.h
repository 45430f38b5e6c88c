#pragma once
// The "CSV Delimiters" dialog: the separator and the string marker of every CSV file.
#include "export/csv_settings.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class Texportformular : public QDialog {
    Q_OBJECT
public:
    // Shows the values in use; after OK, Settings() holds the typed ones.
    explicit Texportformular(const TCsvExportSettings& current, QWidget* parent = nullptr);
    TCsvExportSettings Settings() const;

    QLineEdit* trenner() const { return trenner_; }
    QLineEdit* stringdelimiter() const { return stringdelimiter_; }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }

private:
    QLineEdit* trenner_;
    QLineEdit* stringdelimiter_;
    QPushButton* button1_;
    QPushButton* button2_;
};
