/*
 * Asks for a length range in minutes and seconds, plus a switch that says whether the search uses
 * it. The saved values are loaded when the dialog is built and stored only when OK is pressed.
 * Range turns the two minute-and-second pairs into the start and end lengths through
 * DurationSeconds.
 */
#include "ui/dialogs/duration_form.h"

#include "catalogue/search/search_run.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_state_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Whole numbers only, so the main window reads the stored values back as integers.
QSpinBox* field(QWidget* parent, const char* name, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // The arrows are hidden; values are typed, limited to 0 through kDurationFieldMax.
    s->setRange(0, kDurationFieldMax);
    s->setValue(value);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}
} // namespace

TDurationForm::TDurationForm(const std::string& iniFile, QWidget* parent) : QDialog(parent), iniFile_(iniFile)
{
    setObjectName("DurationForm");
    setWindowTitle(tr("Search by Duration"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(tr("From .. Minutes .. Seconds"), this), 0, 0, 1, 4);
    // The defaults are 2 min 0 s to 3 min 59 s, set before the saved settings are loaded.
    minStart_ = field(this, "MinStart", 2);
    secStart_ = field(this, "SecStart", 0);
    g->addWidget(minStart_, 1, 0);
    g->addWidget(new QLabel(tr("Min"), this), 1, 1);
    g->addWidget(secStart_, 1, 2);
    g->addWidget(new QLabel(tr("s"), this), 1, 3);
    g->addWidget(new QLabel(tr("Until .. Minutes .. Seconds"), this), 2, 0, 1, 4);
    minEnd_ = field(this, "MinEnd", 3);
    secEnd_ = field(this, "SecEnd", 59);
    g->addWidget(minEnd_, 3, 0);
    g->addWidget(new QLabel(tr("Min"), this), 3, 1);
    g->addWidget(secEnd_, 3, 2);
    g->addWidget(new QLabel(tr("s"), this), 3, 3);
    useDuration_ = new QCheckBox(tr("Use Duration as Search criteria"), this);
    useDuration_->setObjectName("UseDuration");
    g->addWidget(useDuration_, 4, 0, 1, 4);
    auto* ok = DialogButton(this, tr("&Ok"), "Button1", true);
    auto* cancel = DialogButton(this, tr("&Cancel"), "Button2");
    g->addWidget(ok, 5, 0, 1, 2);
    g->addWidget(cancel, 5, 2, 1, 2);
    connect(ok, &QPushButton::clicked, this, &TDurationForm::Button1Click);
    // Cancel rejects without saving, so edits do not reach the stored settings.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadFormSettings(this, iniFile_, "DurationSettings");
    // The fixed size is at least 189 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(189, 180)));
}

void TDurationForm::Button1Click()
{
    // Saved before accept, so the stored values match what Range returns after OK.
    saveFailure_ = SaveFormSettings(this, iniFile_, "DurationSettings");
    accept();
}

TDurationRange TDurationForm::Range() const
{
    // The switch is reported as it is; the lengths are filled in even when it is off.
    return {useDuration_->isChecked(), DurationSeconds(minStart_->value(), secStart_->value()),
            DurationSeconds(minEnd_->value(), secEnd_->value())};
}
