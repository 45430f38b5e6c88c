/*
 * Builds a fixed-size dialog that edits the main window's search-box order and hint switch through
 * the TSurfaceSettings interface. The constructor copies the current values from that interface
 * into six radio buttons and a check box. KopierenClick writes them back, asks the window to
 * re-lay itself out and closes with accept. In the shown code nothing is written back on any other
 * way of closing.
 */
#include "ui/dialogs/settings_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TSettingsForm::TSettingsForm(QWidget* parent, TSurfaceSettings& mainWindow) : QDialog(parent), main_(&mainWindow)
{
    setObjectName("SettingsForm");
    setWindowTitle(tr("Settings"));
    auto* v = new QVBoxLayout(this);
    auto* box = new QGroupBox(tr("Order"), this);
    box->setObjectName("Positionen");
    box->setToolTip(tr("Sequence of search feilds in Mainform"));
    auto* bv = new QVBoxLayout(box);
    positionen_ = new QButtonGroup(box);
    positionen_->setObjectName("PositionenGroup");
    static const char* const items[] = {
        QT_TR_NOOP("Title - Album - Artist"), QT_TR_NOOP("Title - Artist - Album"), QT_TR_NOOP("Album - Title - Artist"),
        QT_TR_NOOP("Album - Artist - Title"), QT_TR_NOOP("Artist - Album - Title"), QT_TR_NOOP("Artist - Title - Album")};
    // Button ids 0..5 equal the indices into items, so the checked id is the position mode passed
    // to SetPosmode.
    for (int i = 0; i < 6; ++i) {
        auto* r = new QRadioButton(tr(items[i]), box);
        positionen_->addButton(r, i);
        bv->addWidget(r);
    }
    v->addWidget(box);
    contexthint_ = new QCheckBox(tr("Enable Popup-Hints"), this);
    contexthint_->setObjectName("Contexthint");
    contexthint_->setToolTip(tr("Enable or Disable the contextual hints"));
    v->addWidget(contexthint_);
    auto* ok = DialogButton(this, tr("&Ok"), "Kopieren", true);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &TSettingsForm::KopierenClick);

    // A stored mode outside 0..5 finds no button and leaves all six unchecked; checkedId is then
    // -1.
    if (QAbstractButton* b = positionen_->button(main_->Posmode())) b->setChecked(true);
    contexthint_->setChecked(main_->ShowHint());
    setFixedSize(sizeHint().expandedTo(QSize(184, 215)));
}

void TSettingsForm::KopierenClick()
{
    // checkedId is -1 when no radio button is checked; the window's mode is then left as it was.
    if (positionen_->checkedId() >= 0) main_->SetPosmode(positionen_->checkedId());
    main_->SetShowHint(contexthint_->isChecked());
    // Runs after both setters, so the new layout sees the new order and the new hint state
    // together.
    main_->Reallign();
    accept();
}
