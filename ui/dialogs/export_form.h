#pragma once
// The "CSV Delimiters" dialog: the separator and the string marker of every CSV file.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TTunarisCore;

class Texportformular : public QDialog {
    Q_OBJECT
public:
    // Shows the core's current values; OK stores the typed ones and writes them to the
    // settings file (a failed write is reported, the values stay for this run).
    explicit Texportformular(TTunarisCore& core, QWidget* parent = nullptr);

    QLineEdit* trenner() const { return trenner_; }
    QLineEdit* stringdelimiter() const { return stringdelimiter_; }
    QPushButton* Button1() const { return button1_; }
    QPushButton* Button2() const { return button2_; }

private:
    void Button1Click();

    TTunarisCore& core_;
    QLineEdit* trenner_;
    QLineEdit* stringdelimiter_;
    QPushButton* button1_;
    QPushButton* button2_;
};
