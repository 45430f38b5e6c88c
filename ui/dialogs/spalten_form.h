#pragma once
// The column dialog: which result columns are shown.
#include <QDialog>

#include <string>
#include <system_error>

class QListWidget;
class TResultGrid;

class TSpaltenForm : public QDialog {
    Q_OBJECT
public:
    // iniFile: the settings file that keeps the marks.
    TSpaltenForm(TResultGrid& grid, const std::string& iniFile, QWidget* parent = nullptr);
    QListWidget* Liste() const { return liste_; }
    // Why the dialog's state could not be stored when it closed; empty when it was.
    std::error_code SaveFailure() const { return saveFailure_; }

public slots:
    void okbutClick();

private:
    void SetzeWerte();

    TResultGrid& grid_;
    std::string iniFile_;
    QListWidget* liste_;
    std::error_code saveFailure_;
};

// Hides the columns switched off in the column dialog (at start).
void ApplySavedColumns(TResultGrid& grid, const std::string& iniFile);
