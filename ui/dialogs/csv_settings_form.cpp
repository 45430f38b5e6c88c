/*
 * Edits the settings for reading a CSV title list: the file, the separator, and which of columns 1
 * to 7 hold title, album and artist. The saved state is loaded when the dialog is built and stored
 * again in done, which every way of closing passes through. Columns, CsvFile and Separator read
 * the controls as they stand, and SaveFailure reports the result of the last save.
 */
#include "ui/dialogs/csv_settings_form.h"

#include "platform/paths.h"
#include "ui/widgets/dialog_buttons.h"
#include "ui/widgets/file_filters.h"
#include "ui/widgets/form_state_widgets.h"
#include "ui/widgets/hint_switch.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
QComboBox* columnBox(QWidget* parent, const char* name)
{
    auto* b = new QComboBox(parent);
    b->setObjectName(name);
    // Index 0 means the column is unused, so each later index equals its column number.
    b->addItem(QObject::tr("Not used"));
    for (int i = 1; i <= 7; ++i) b->addItem(QString::number(i));
    b->setCurrentIndex(0);
    return b;
}
} // namespace

TCSVSettingsForm::TCSVSettingsForm(const std::string& iniFile, QWidget* parent) : QDialog(parent), iniFile_(iniFile)
{
    setObjectName("CSVSettingsForm");
    setWindowTitle(tr("CSV Settings"));
    auto* g = new QGridLayout(this);
    titlebox_ = columnBox(this, "Titlebox");
    albumbox_ = columnBox(this, "Albumbox");
    artistbox_ = columnBox(this, "Artistbox");
    filename_ = new QLineEdit(this);
    filename_->setObjectName("Filename");
    browse_ = new QToolButton(this);
    browse_->setObjectName("FilenameButton");
    browse_->setText("...");
    csvchar_ = new QLineEdit(";", this);
    csvchar_->setObjectName("Csvchar");

    // place lets the file row put the line edit and the browse button side by side, while the
    // label still focuses the edit.
    auto addRow = [&](int row, const QString& label, QWidget* field, QLayout* place = nullptr) {
        auto* l = new QLabel(label, this);
        l->setBuddy(field);
        g->addWidget(l, row, 0);
        if (place) g->addLayout(place, row, 1);
        else g->addWidget(field, row, 1);
    };
    addRow(0, tr("Title Column:"), titlebox_);
    addRow(1, tr("Album Column:"), albumbox_);
    addRow(2, tr("Artist Column:"), artistbox_);
    auto* file = new QHBoxLayout;
    file->addWidget(filename_, 1);
    file->addWidget(browse_);
    addRow(3, tr("CSV-File:"), filename_, file);
    addRow(4, tr("CSV Separator:"), csvchar_);
    g->addLayout(OkCancelRow(this, tr("&Ok"), "OkButton", tr("&Cancel"), "CancelButton").Row, 5, 0, 1, 2);
    connect(browse_, &QToolButton::clicked, this, &TCSVSettingsForm::browseClick);

    // Called once every control and its default value exist.
    LoadFormSettings(this, iniFile_, "CSVSettingsForm");
    FollowOwnerHints(this);
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

TCsvListColumns TCSVSettingsForm::Columns() const
{
    // A box at index 3 gives column 3; Not used (index 0) and no current item (index -1) both give
    // 0.
    return {titlebox_->currentIndex() > 0 ? titlebox_->currentIndex() : 0,
            albumbox_->currentIndex() > 0 ? albumbox_->currentIndex() : 0,
            artistbox_->currentIndex() > 0 ? artistbox_->currentIndex() : 0};
}

std::string TCSVSettingsForm::CsvFile() const { return filename_->text().toStdString(); }

std::string TCSVSettingsForm::Separator() const { return csvchar_->text().toStdString(); }

void TCSVSettingsForm::done(int result)
{
    // accept, reject, Escape and the close box all end here, so the state is saved whether or not
    // the user confirms. Each close replaces the earlier error.
    saveFailure_ = SaveFormSettings(this, iniFile_, "CSVSettingsForm");
    QDialog::done(result);
}

void TCSVSettingsForm::browseClick()
{
    // The file dialog opens in the folder of the file name now typed in.
    QFileDialog d(this, QString(), QString::fromStdString(ExtractFilePath(CsvFile())), QtFileFilter("CSV-Dateien|*.csv"));
    d.setObjectName("OpenDialog");
    d.setFileMode(QFileDialog::ExistingFile);
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    // Only the first chosen file is used; a cancelled file dialog leaves the field unchanged.
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) filename_->setText(d.selectedFiles().first());
}
