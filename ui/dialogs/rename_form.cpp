/*
 * Asks how to rename files: a naming mode, whether to cover the whole database or chosen
 * subfolders, and a format string. Choosing a mode rewrites the format string with that mode's
 * pattern. Only the format string is loaded on construction and saved on every close; both radio
 * groups start from their defaults each time. Choice returns the pattern as UTF-8 together with
 * the two checked ids.
 */
#include "ui/dialogs/rename_form.h"

#include "catalogue/store/data_folder.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/form_state_widgets.h"
#include "ui/widgets/hint_switch.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

constexpr const char* kSection = "RenameForm";

// Builds a titled box of radio buttons named after the box plus their index, with ids equal to
// that index. checked must be a valid index, since its button is checked without a test.
QButtonGroup* radioGroup(QDialog* d, QVBoxLayout* v, const char* name, const QString& caption,
                         const QStringList& items, int checked)
{
    auto* box = new QGroupBox(caption, d);
    box->setObjectName(name);
    auto* bv = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QString("%1%2").arg(name).arg(i));
        group->addButton(r, i);
        bv->addWidget(r);
    }
    group->button(checked)->setChecked(true);
    v->addWidget(box);
    return group;
}

// Of the window's controls only the pattern is kept between runs.
std::vector<std::unique_ptr<TFormControl>> storedControls(QWidget* w, TFormControls& pointers)
{
    std::vector<std::unique_ptr<TFormControl>> kept;
    // Controls other than Formatstr are discarded here; the returned vector owns the ones kept.
    for (auto& c : FormControlsOf(w))
        if (c->Name() == "Formatstr") kept.push_back(std::move(c));
    // The raw pointers in pointers stay valid only while the returned vector lives, which is why
    // callers hold it in kept.
    for (const auto& c : kept) pointers.push_back(c.get());
    return kept;
}

} // namespace

TRenameForm::TRenameForm(const std::string& iniFile, QWidget* parent) : QDialog(parent), iniFile_(iniFile)
{
    setObjectName(kSection);
    setWindowTitle(tr("Rename Files"));
    auto* v = new QVBoxLayout(this);
    modus_ = radioGroup(this, v, "Modus", tr("Filename Format"),
                        {tr("Filename = Title + Artist"), tr("Filename = Artist + Title")}, 0);
    selektion_ = radioGroup(this, v, "Selektion", tr("Selection"),
                            {tr("Whole Database"), tr("Subfolders of a specified Folder")}, 1);
    auto* row = new QHBoxLayout;
    cancelbut_ = DialogButton(this, tr("Cancel"), "Cancelbut");
    okbut_ = DialogButton(this, tr("Ok"), "Okbut", true);
    // Cancel is placed before Ok in the row.
    row->addWidget(cancelbut_);
    row->addWidget(okbut_);
    v->addLayout(row);
    auto* label = new QLabel(tr("Format String"), this);
    // The default pattern is the one mode 0 sets.
    formatstr_ = new QLineEdit("%t - %a", this);
    formatstr_->setObjectName("Formatstr");
    formatstr_->setToolTip(tr("Use %t for title, %a for artist, %r for album/record, %d for release Date, %n for Track-Nr"));
    label->setBuddy(formatstr_);
    v->addWidget(label);
    v->addWidget(formatstr_);
    connect(okbut_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbut_, &QPushButton::clicked, this, &QDialog::reject);
    // Clicking a mode overwrites whatever pattern was typed or loaded.
    connect(modus_, &QButtonGroup::idClicked, this, &TRenameForm::ModusClick);
    setTabOrder(modus_->button(0), selektion_->button(0));
    setTabOrder(selektion_->button(0), cancelbut_);
    setTabOrder(cancelbut_, okbut_);
    setTabOrder(okbut_, formatstr_);
    okbut_->setFocus();

    TFormControls controls;
    auto kept = storedControls(this, controls);
    // The loaded pattern may differ from the one mode 0 sets, since the mode itself is not stored.
    LoadFormSettings(controls, iniFile_, kSection);
    setFixedSize(sizeHint().expandedTo(QSize(330, 0)));
}

void TRenameForm::done(int result)
{
    TFormControls controls;
    auto kept = storedControls(this, controls);
    // Runs on accept, reject, Escape and the close box alike, so the pattern is saved even after
    // Cancel.
    saveFailure_ = SaveFormSettings(controls, iniFile_, kSection);
    QDialog::done(result);
}

TRenameChoice TRenameForm::Choice() const
{
    // The ids are radio positions, 0 or 1 in each group.
    return {formatstr_->text().toUtf8().toStdString(), modus_->checkedId(), selektion_->checkedId()};
}

void TRenameForm::ModusClick()
{
    switch (modus_->checkedId()) {
    case 0: formatstr_->setText("%t - %a"); break;
    case 1: formatstr_->setText("%a - %t"); break;
    default: break;
    }
}

void TRenameForm::showEvent(QShowEvent* e)
{
    FollowOwnerHints(this);
    QDialog::showEvent(e);
    // Focus goes to Ok after the base handler, so Enter confirms by default.
    okbut_->setFocus();
}
