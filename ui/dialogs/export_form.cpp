/*
 * Shows the CSV separator and string marker from the settings passed in and returns the typed
 * values through Settings. It keeps no state of its own; the caller decides what to do with the
 * values after OK.
 */
#include "ui/dialogs/export_form.h"

#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/hint_switch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Texportformular::Texportformular(const TCsvExportSettings& csv, QWidget* parent) : QDialog(parent)
{
    setObjectName("exportformular");
    setWindowTitle(tr("CSV Export Settings"));
    auto* g = new QGridLayout(this);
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
    FollowOwnerHints(this);
    // A fixed size, so the window cannot be resized.
    setFixedSize(271, 117);
}

TCsvExportSettings Texportformular::Settings() const
{
    // Text is returned as typed, including an empty field, converted to UTF-8.
    return {trenner_->text().toStdString(), stringdelimiter_->text().toStdString()};
}
