#include "ui/dialogs/userfield_select_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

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
    setFixedSize(205, 264);
}
