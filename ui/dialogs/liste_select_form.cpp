/*
 * Shows a list the caller fills, lets the user pick several entries and returns their row numbers.
 */
#include "ui/dialogs/liste_select_form.h"

#include "ui/widgets/dialog_buttons.h"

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
    liste_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->addWidget(liste_, 1);
    v->addLayout(OkCancelRow(this, tr("&Ok"), "OkButton", tr("&Cancel"), "CancelButton").Row);
    setFixedSize(207, 333);
}

QList<int> TListeSelectform::SelectedRows() const
{
    QList<int> rows;
    for (QListWidgetItem* it : liste_->selectedItems()) rows << liste_->row(it);
    // selectedItems gives no guaranteed order, so sorting yields list order: rows 4 and 1 come
    // back as 1, 4.
    std::sort(rows.begin(), rows.end());
    return rows;
}
