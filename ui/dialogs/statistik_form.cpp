/*
 * Asks for a sort order and a minimum entry count for statistics output and returns them as a
 * TStatisticsChoice. AskStatisticsChoice builds a fresh dialog on the stack, runs it modally and
 * reads Choices only after OK.
 */
#include "ui/dialogs/statistik_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

TStatistikform::TStatistikform(QWidget* parent) : QDialog(parent), sorttype_(new QButtonGroup(this))
{
    setObjectName("Statistikform");
    setWindowTitle(tr("Statistics"));
    auto* v = new QVBoxLayout(this);

    v->addWidget(RadioGroupBox(this, tr("Sort"), "Sorttype", {tr("By Name"), tr("By Count")}, 1, sorttype_));

    auto* label = new QLabel(tr("Minimal Number of Entries for Output:"), this);
    v->addWidget(label);
    numValues_ = new QSpinBox(this);
    numValues_->setObjectName("NumValues");
    // The lower bound 0 keeps negative counts out; the upper bound is the largest int, and the
    // value starts at 10 each time.
    numValues_->setRange(0, std::numeric_limits<int>::max());
    numValues_->setValue(10);
    label->setBuddy(numValues_);
    v->addWidget(numValues_);

    v->addLayout(OkCancelRow(this, tr("Ok"), "OkButton", tr("&Cancel"), "CancelButton").Row);
    setFixedSize(sizeHint());
}

TStatisticsChoice TStatistikform::Choices() const
{
    // checkedId is -1 if no button of sorttype_ is checked.
    return {sorttype_->checkedId(), numValues_->value()};
}

std::optional<TStatisticsChoice> AskStatisticsChoice(QWidget* parent)
{
    TStatistikform d(parent);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Choices();
}
