/*
 * Lets the user walk the folder tree on the left and collect folders in a list on the right.
 * SetDirectory refills the left list with a parent entry and the subfolders, each carrying its
 * absolute path. Opening an entry, by activation or Enter, calls SetDirectory with that path.
 * Typed characters build a prefix that moves the current entry to the first matching name. Add
 * puts the shown folder into the selection, and Selection returns the collected entries in order.
 */
#include "ui/dialogs/directory_select_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Holds each entry's absolute path; the shown text is only the folder name or "..".
constexpr int kPathRole = Qt::UserRole + 1;
}

TDirectorySelectForm::TDirectorySelectForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("DirectorySelectForm");
    setWindowTitle(tr("Select Folders"));
    auto* v = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    split->setObjectName("Splitter1");
    auto* left = new QWidget(split);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(0, 0, 0, 0);
    path_ = new QLabel(left);
    path_->setObjectName("DirPath");
    path_->setTextFormat(Qt::PlainText);
    path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lv->addWidget(path_);
    dirListe_ = new QListWidget(left);
    dirListe_->setObjectName("DirListe");
    // The filter sees keys before the list does, for Enter and type-ahead.
    dirListe_->installEventFilter(this);
    lv->addWidget(dirListe_);
    listView1_ = new QListWidget(split);
    listView1_->setObjectName("ListView1");
    listView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    split->addWidget(left);
    split->addWidget(listView1_);
    split->setStretchFactor(0, 1);
    // Starting widths that together fill the 633-pixel window width.
    split->setSizes({383, 250});
    v->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = DialogButton(this, tr("&Add to Selection"), "AddButton");
    auto* del = DialogButton(this, tr("Delete from Selection"), "DeleteButton");
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch(1);
    buttons->addLayout(OkCancelRow(this, tr("&Ok"), "OkButton", tr("Cancel"), "CancelButton").Row);
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TDirectorySelectForm::AddClick);
    connect(del, &QPushButton::clicked, this, &TDirectorySelectForm::DeleteClick);
    connect(dirListe_, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { openEntry(dirListe_->row(it)); });
    resize(633, 385);
    // The dialog starts in the home folder.
    SetDirectory(QDir::homePath());
}

// Lists the folder's subfolders at once (no background watcher), the parent first.
void TDirectorySelectForm::SetDirectory(const QString& folder)
{
    QDir dir(folder);
    // A folder that does not exist leaves the current listing as it is.
    if (!dir.exists()) return;
    directory_ = QDir::cleanPath(dir.absolutePath());
    path_->setText(directory_);
    dirListe_->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
    // The root has no parent, so it gets no ".." entry.
    if (!dir.isRoot()) {
        auto* up = new QListWidgetItem(style()->standardIcon(QStyle::SP_FileDialogToParent), "..", dirListe_);
        QDir parent(directory_);
        parent.cdUp();
        up->setData(kPathRole, parent.absolutePath());
    }
    const QStringList subs =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& s : subs) {
        auto* it = new QListWidgetItem(icon, s, dirListe_);
        it->setData(kPathRole, dir.absoluteFilePath(s));
    }
    // Marking the first entry lets Enter act right away.
    if (dirListe_->count() > 0) dirListe_->setCurrentRow(0);
}

QStringList TDirectorySelectForm::Selection() const
{
    QStringList out;
    for (int i = 0; i < listView1_->count(); ++i) out << listView1_->item(i)->text();
    return out;
}

// Adds the shown folder, not a marked entry; the same folder can be added more than once.
void TDirectorySelectForm::AddClick() { listView1_->addItem(directory_); }

void TDirectorySelectForm::DeleteClick()
{
    const auto sel = listView1_->selectedItems();
    // takeItem removes the item from the list, and delete frees it.
    if (!sel.isEmpty()) delete listView1_->takeItem(listView1_->row(sel.first()));
}

void TDirectorySelectForm::openEntry(int row)
{
    // currentRow is -1 for an empty list, which this guard ignores.
    if (row < 0 || row >= dirListe_->count()) return;
    SetDirectory(dirListe_->item(row)->data(kPathRole).toString());
}

void TDirectorySelectForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Focus is set after the base handler so the folder list is ready for typing.
    dirListe_->setFocus();
}

bool TDirectorySelectForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == dirListe_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter opens the marked folder and starts a new prefix.
            suchtext_.clear();
            openEntry(dirListe_->currentRow());
            // Consuming the key keeps the list from handling Enter a second time.
            return true;
        }
        const QString t = k->text();
        // Only printable characters typed without Ctrl or Alt extend the prefix; code points below
        // 32 are control keys.
        if (!t.isEmpty() && t.at(0).unicode() >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The prefix keeps growing until Enter clears it.
            suchtext_ += t;
            for (int i = 0; i < dirListe_->count(); ++i)
                if (dirListe_->item(i)->text().startsWith(suchtext_, Qt::CaseInsensitive)) {
                    dirListe_->setCurrentRow(i);
                    break;
                }
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
