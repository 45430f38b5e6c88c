/*
 * Shows one checkable entry per result-grid column and hides or shows the grid's columns by those
 * marks when OK is pressed. The marks are restored from the settings file by LoadFormSettings and
 * stored by SaveFormSettings, both under section kSection. A failed save is kept for SaveFailure
 * and not reported here. ApplySavedColumns applies stored marks without opening the dialog,
 * reading booleans "liste0", "liste1", ... from the file.
 */
#include "ui/dialogs/spalten_form.h"

#include "catalogue/lists/result_grid.h"
#include "catalogue/store/ini_file.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_state_widgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kSection = "SpaltenFormular";
}

TSpaltenForm::TSpaltenForm(TResultGrid& grid, const std::string& iniFile, QWidget* parent)
    : QDialog(parent), grid_(grid), iniFile_(iniFile)
{
    setObjectName("SpaltenForm");
    setWindowTitle(tr("Col selection"));
    auto* v = new QVBoxLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName("Liste");
    v->addWidget(liste_, 1);
    auto* h = new QHBoxLayout;
    auto* cancel = DialogButton(this, tr("Cancel"), "Cancelbut");
    auto* ok = DialogButton(this, tr("Ok"), "okbut", true);
    h->addWidget(cancel);
    h->addWidget(ok);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &TSpaltenForm::okbutClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The current captions, hidden columns included, then the marks stored last.
    for (int c = 0; c < grid_.AllColCount(); ++c) {
        // Row 0 of each column holds its caption. Every entry starts checked, so a column with no
        // stored mark stays shown.
        auto* it = new QListWidgetItem(QString::fromStdString(grid_.Cells(c, 0)), liste_);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    // Runs after the entries exist, so the stored marks overwrite the checked defaults set just
    // above.
    LoadFormSettings(this, iniFile_, kSection);
    setFixedSize(QSize(160, 260).expandedTo(sizeHint()));
    ok->setFocus();
}

void TSpaltenForm::okbutClick()
{
    SetzeWerte();
    accept();
}

void TSpaltenForm::SetzeWerte()
{
    for (int i = 0; i < liste_->count(); ++i) {
        // List row i stands for grid column i, which holds because the constructor filled the list
        // in column order.
        if (liste_->item(i)->checkState() == Qt::Checked) grid_.UnHideColumn(i);
        else grid_.HideColumn(i);
    }
    // Stored only on the OK path; Cancel leaves the file as it was.
    saveFailure_ = SaveFormSettings(this, iniFile_, kSection);
}

void ApplySavedColumns(TResultGrid& grid, const std::string& iniFile)
{
    const TMemIniFile ini(iniFile);
    const int n = grid.ColCount();
    for (int i = 0; i < n; ++i) {
        // A missing key reads as true, so a column that was never unmarked stays visible. The loop
        // runs to ColCount, not AllColCount.
        if (ini.ReadBool("Spaltenformular", "liste" + std::to_string(i), true)) grid.UnHideColumn(i);
        else grid.HideColumn(i);
    }
}
