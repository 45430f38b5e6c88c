#include "ui/dialogs/userfield_select_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kWidth = 205, kHeight = 264;
} // namespace

TUserfieldslect::TUserfieldslect(QWidget* parent) : QDialog(parent)
{
    setObjectName("Userfieldslect");
    setWindowTitle(tr("Select Userfield"));
    auto* v = new QVBoxLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName("liste");
    v->addWidget(liste_, 1);
    v->addLayout(OkCancelRow(this, tr("&Ok"), "Button1", tr("&Cancel"), "Button2").Row);
    connect(liste_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    setFixedSize(kWidth, kHeight);
}

void TUserfieldslect::showEvent(QShowEvent* e)
{
    // Wider than laid out where the caption or an entry needs it (the German field names
    // are long); the list may scroll, so room for its bar is kept.
    const QMargins margins = layout()->contentsMargins();
    const int entries = liste_->sizeHintForColumn(0) + 2 * liste_->frameWidth() +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, liste_->verticalScrollBar()) +
                        margins.left() + margins.right();
    setFixedSize(std::max({kWidth, entries, CaptionWidth(this)}), kHeight);
    QDialog::showEvent(e);
}
