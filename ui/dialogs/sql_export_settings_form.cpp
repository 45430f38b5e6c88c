/*
 * Offers a fixed list of 15 export fields as check boxes, all unchecked at first. All and None set
 * every mark at once. The caller reads the result through Fields after the dialog closes. Fields
 * reports the marks in the order of the fields table, so index 0 is Title and index 14 is
 * OriginalLyrist.
 */
#include "ui/dialogs/sql_export_settings_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

TSqlExportsettingsform::TSqlExportsettingsform(QWidget* parent) : QDialog(parent)
{
    setObjectName("SqlExportsettingsform");
    setWindowTitle(tr("SQL Export Settings"));
    auto* g = new QGridLayout(this);
    liste_ = new QListWidget(this);
    liste_->setObjectName("liste");
    // QT_TR_NOOP only marks the strings for extraction and leaves the array untranslated; tr(f) in
    // the loop translates each one at run time.
    static const char* const fields[] = {QT_TR_NOOP("Title"), QT_TR_NOOP("Album"), QT_TR_NOOP("Artist"), QT_TR_NOOP("Genre"), QT_TR_NOOP("Composer"),
                                         QT_TR_NOOP("Publisher"), QT_TR_NOOP("Copyright"), QT_TR_NOOP("Comment"), QT_TR_NOOP("Tracknumber"), QT_TR_NOOP("Duration"),
                                         QT_TR_NOOP("Year"), QT_TR_NOOP("OriginalArtist"), QT_TR_NOOP("OriginalReleaseYear"), QT_TR_NOOP("OriginalAlbumTitel"),
                                         QT_TR_NOOP("OriginalLyrist")};
    for (const char* f : fields) {
        auto* it = new QListWidgetItem(tr(f), liste_);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    g->addWidget(liste_, 0, 0, 1, 2);
    auto* all = DialogButton(this, tr("&All"), "AllButton");
    auto* none = DialogButton(this, tr("&None"), "NoneButton");
    g->addWidget(all, 1, 0);
    g->addWidget(none, 1, 1);
    g->addLayout(OkCancelRow(this, tr("&Ok"), "OkButton", tr("&Cancel"), "CancelButton").Row, 2, 0, 1, 2);
    connect(all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAll(false); });
    setFixedSize(sizeHint().expandedTo(QSize(204, 310)));
}

void TSqlExportsettingsform::setAll(bool on)
{
    // Changes only check states, so the entries' order and flags stay as the constructor built
    // them.
    for (int i = 0; i < liste_->count(); ++i) liste_->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

std::vector<bool> TSqlExportsettingsform::Fields() const
{
    std::vector<bool> out;
    // One bool per list row in row order; with the constructor's list that is 15 values.
    for (int i = 0; i < liste_->count(); ++i) out.push_back(liste_->item(i)->checkState() == Qt::Checked);
    return out;
}
