#pragma once
// The column dialog: which result columns are shown.
#include <QDialog>

#include <string>

class QListWidget;
class TResultGrid;

class TSpaltenForm : public QDialog {
    Q_OBJECT
public:
    // iniFile: the settings file that keeps the marks.
    TSpaltenForm(TResultGrid& grid, const std::string& iniFile, QWidget* parent = nullptr);
    QListWidget* Liste() const { return liste_; }

public slots:
    void okbutClick();

private:
    void SetzeWerte();

    TResultGrid& grid_;
    std::string iniFile_;
    QListWidget* liste_;
};

// Hides the columns switched off in the column dialog (at start).
void ApplySavedColumns(TResultGrid& grid, const std::string& iniFile);
