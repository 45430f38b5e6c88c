/*
 * Keeps a non-modal list of file paths, with buttons to remove one or all of them and a field for
 * an album title. Paths go in through AddItem and come out through Items with their bytes
 * unchanged, while the list only shows a UTF-8 reading of them. Only Delete and Delete all are
 * connected here; the Copy button and the album field are reached through the accessors.
 */
#include "ui/dialogs/copy_form.h"

#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/hint_switch.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCopyForm::TCopyForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("CopyForm");
    setWindowTitle(tr("List of to copied Files"));
    setModal(false);
    auto* h = new QHBoxLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName("Liste");
    liste_->setSelectionMode(QAbstractItemView::SingleSelection);
    SetHint(liste_, tr("File List|List of to copied files"));
    h->addWidget(liste_, 1);

    action_ = new QGroupBox(tr("Action"), this);
    action_->setObjectName("GroupBox1");
    auto* v = new QVBoxLayout(action_);
    // Copy is the default button, so Enter presses it.
    kopieren_ = DialogButton(action_, tr("Copy"), "Kopieren", true);
    SetHint(kopieren_, tr("Copy|Copy the files in the list to a new Location"));
    delete_ = DialogButton(action_, tr("Delete"), "Delete");
    SetHint(delete_, tr("Delete|Deletes marked item form the list"));
    alldelete_ = DialogButton(action_, tr("Delete all"), "Alldelete");
    SetHint(alldelete_, tr("Delete All|Clears the list"));
    auto* albumLabel = new QLabel(tr("Album title:"), action_);
    album_ = new QLineEdit(action_);
    album_->setObjectName("Album");
    albumLabel->setBuddy(album_);
    for (QWidget* w : std::initializer_list<QWidget*>{kopieren_, delete_, alldelete_, albumLabel, album_}) v->addWidget(w);
    v->addStretch();
    h->addWidget(action_);

    connect(delete_, &QPushButton::clicked, this, &TCopyForm::DeleteClick);
    connect(alldelete_, &QPushButton::clicked, this, &TCopyForm::AlldeleteClick);
    resize(560, 320);
}

void TCopyForm::AddItem(const std::string& path)
{
    // Keeping the raw bytes in the item lets a path that is not valid UTF-8 come back exactly as
    // it was given.
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    auto* item = new QListWidgetItem(QString::fromUtf8(bytes), liste_);
    item->setData(Qt::UserRole, bytes);
}

std::vector<std::string> TCopyForm::Items() const
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(liste_->count()));
    for (int i = 0; i < liste_->count(); ++i) out.push_back(liste_->item(i)->data(Qt::UserRole).toByteArray().toStdString());
    return out;
}

void TCopyForm::showEvent(QShowEvent* e)
{
    // Runs before the base handler on every show, not only the first.
    FormShow();
    QDialog::showEvent(e);
}

void TCopyForm::FormShow() { FollowOwnerHints(this); }

void TCopyForm::DeleteClick()
{
    // Single selection means at most one item is marked; with none, nothing happens. Deleting the
    // item also takes it out of the list.
    const QList<QListWidgetItem*> marked = liste_->selectedItems();
    if (!marked.isEmpty()) delete marked.first();
}

void TCopyForm::AlldeleteClick() { liste_->clear(); }
