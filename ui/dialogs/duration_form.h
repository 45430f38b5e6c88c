#pragma once
// The duration dialog: the length range a search applies.
#include <QDialog>

#include <string>
#include <system_error>

class QCheckBox;
class QSpinBox;

struct TDurationRange {
    bool Useduration = false;
    int Startlength = 0; // seconds
    int Endlength = 0;
};

class TDurationForm : public QDialog {
    Q_OBJECT
public:
    // iniFile: the settings file that keeps the range.
    explicit TDurationForm(const std::string& iniFile, QWidget* parent = nullptr);
    // The range as chosen; valid after OK.
    TDurationRange Range() const;
    // Why the dialog's state could not be stored when it closed; empty when it was.
    std::error_code SaveFailure() const { return saveFailure_; }

    QSpinBox* MinStart() const { return minStart_; }
    QSpinBox* SecStart() const { return secStart_; }
    QSpinBox* MinEnd() const { return minEnd_; }
    QSpinBox* SecEnd() const { return secEnd_; }
    QCheckBox* UseDuration() const { return useDuration_; }

public slots:
    void Button1Click();

private:
    QSpinBox* minStart_;
    QSpinBox* secStart_;
    QSpinBox* minEnd_;
    QSpinBox* secEnd_;
    QCheckBox* useDuration_;
    std::string iniFile_;
    std::error_code saveFailure_;
};
