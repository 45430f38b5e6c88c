/*
 * Asks which empty tags to report, whether to cover the selection or the whole database, and
 * whether to report by folder. Every choice starts from the defaults set in the constructor.
 * AskMissingTagsChoice runs the dialog modally and reads Choices only after OK.
 */
#include "ui/dialogs/export_missing_tags_form.h"

#include "ui/widgets/dialog_buttons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TExportmissingtagsform::TExportmissingtagsform(QWidget* parent)
    : QDialog(parent), exportRange_(new QButtonGroup(this))
{
    setObjectName("Exportmissingtagsform");
    setWindowTitle(tr("List Songs with missing Tags"));
    auto* v = new QVBoxLayout(this);

    auto* tags = new QGroupBox(tr("List Songs with empty Tags"), this);
    auto* tagsLayout = new QVBoxLayout(tags);
    auswahl_ = new QListWidget(tags);
    auswahl_->setObjectName("auswahl");
    // The item order Titel, Artist, Album is the order of the Switches that Choices returns.
    for (const QString& item : {tr("Titel"), tr("Artist"), tr("Album")}) {
        auto* it = new QListWidgetItem(item, auswahl_);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    tagsLayout->addWidget(auswahl_);
    v->addWidget(tags);

    v->addWidget(RadioGroupBox(this, tr("Export Range"), "ExportRange", {tr("Only Selection"), tr("Whole Database")},
                               1, exportRange_));

    foldermode_ = new QCheckBox(tr("Only Folders with Number of Files"), this);
    foldermode_->setObjectName("foldermode");
    // Folder mode starts on, while the three tags start unchecked.
    foldermode_->setChecked(true);
    v->addWidget(foldermode_);

    v->addLayout(OkCancelRow(this, tr("Ok"), "okbut", tr("Cancel"), "Cancelbut").Row);
    setFixedSize(sizeHint().expandedTo(QSize(244, 280)));
}

TMissingTagsChoice TExportmissingtagsform::Choices() const
{
    auto checked = [this](int i) { return auswahl_->item(i)->checkState() == Qt::Checked; };
    TMissingTagsChoice c;
    c.Switches = {checked(0), checked(1), checked(2)};
    // True only when the button with id 1, Whole Database, is checked.
    c.WholeDatabase = exportRange_->checkedId() == 1;
    c.FolderMode = foldermode_->isChecked();
    return c;
}

std::optional<TMissingTagsChoice> AskMissingTagsChoice(QWidget* parent)
{
    TExportmissingtagsform d(parent);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.Choices();
}
