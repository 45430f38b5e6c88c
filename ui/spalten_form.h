#pragma once
// The column dialog: which result columns are shown.
#include <QDialog>

class QListWidget;
class TResultGrid;

class TSpaltenForm : public QDialog {
    Q_OBJECT
public:
    TSpaltenForm(TResultGrid& grid, QWidget* parent = nullptr);
    QListWidget* Liste() const { return liste_; }

public slots:
    void okbutClick();

private:
    void SetzeWerte();

    TResultGrid& grid_;
    QListWidget* liste_;
};

// Hides the columns switched off in the column dialog (at start).
void ApplySavedColumns(TResultGrid& grid);
