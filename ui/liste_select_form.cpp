/*
 * Lets the user pick one or more fields from a list in a fixed-size dialog. OK accepts and Cancel
 * rejects; SelectedRows then reports the picked row numbers.
 */
#include "ui/liste_select_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TListeSelectform::TListeSelectform(QWidget* parent) : QDialog(parent)
{
    setObjectName("ListeSelectform");
    setWindowTitle(tr("Select Field for List"));
    auto* v = new QVBoxLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName("Liste");
    // Extended selection allows Shift and Ctrl picks, so several rows can come back.
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(liste_, 1);
    auto* h = new QHBoxLayout;
    auto* ok = new QPushButton(tr("&Ok"), this);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    // Keeps Cancel from becoming the default button when it has focus, so Enter still presses OK.
    cancel->setAutoDefault(false);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(207, 333);
}

QList<int> TListeSelectform::SelectedRows() const
{
    QList<int> rows;
    for (QListWidgetItem* it : liste_->selectedItems()) rows << liste_->row(it);
    // selectedItems comes in no guaranteed row order; sorting gives ascending rows, e.g. picks of
    // rows 4 then 1 give {1, 4}.
    std::sort(rows.begin(), rows.end());
    return rows;
}
