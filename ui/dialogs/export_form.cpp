#include "ui/dialogs/export_form.h"

#include "core/tunaris_core.h"
#include "export/csv_settings.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/hint_switch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Texportformular::Texportformular(TTunarisCore& core, QWidget* parent) : QDialog(parent), core_(core)
{
    setObjectName("exportformular");
    setWindowTitle(tr("CSV Export Settings"));
    auto* g = new QGridLayout(this);
    const TCsvExportSettings& csv = core.context.Csv;
    trenner_ = new QLineEdit(QString::fromStdString(csv.CsvSeparator), this);
    trenner_->setObjectName("trenner");
    stringdelimiter_ = new QLineEdit(QString::fromStdString(csv.CsvStringDelimiter), this);
    stringdelimiter_->setObjectName("stringdelimiter");
    auto addRow = [&](int row, const QString& label, QLineEdit* edit) {
        auto* l = new QLabel(label, this);
        l->setBuddy(edit);
        g->addWidget(l, row, 0);
        g->addWidget(edit, row, 1);
    };
    addRow(0, tr("Separator:"), trenner_);
    addRow(1, tr("Stringmarker:"), stringdelimiter_);
    TOkCancel buttons = OkCancelRow(this, tr("OK"), "Button1", tr("Cancel"), "Button2");
    button1_ = buttons.Ok;
    button2_ = buttons.Cancel;
    g->addLayout(buttons.Row, 2, 0, 1, 2);
    // The values are stored before the dialog closes.
    disconnect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    connect(button1_, &QPushButton::clicked, this, &Texportformular::Button1Click);
    connect(button1_, &QPushButton::clicked, this, &QDialog::accept);
    FollowOwnerHints(this);
    setFixedSize(271, 117);
}

void Texportformular::Button1Click()
{
    core_.Dispatch([this] {
        TCsvExportSettings& csv = core_.context.Csv;
        csv.CsvSeparator = trenner_->text().toStdString();
        csv.CsvStringDelimiter = stringdelimiter_->text().toStdString();
        SaveCsvExportSettings(core_.context.IniFileName, csv);
    });
}
