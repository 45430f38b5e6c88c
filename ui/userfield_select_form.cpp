/*
 * Builds a fixed-size dialog around the list "liste": OK, Enter on the default button or a
 * double-click on an item accepts, and Cancel rejects.
 */
#include "ui/userfield_select_form.h"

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
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName("Button2");
    // Cancel never becomes the default when focused, so Enter keeps going to OK.
    cancel->setAutoDefault(false);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(liste_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    setFixedSize(205, 264);
}
