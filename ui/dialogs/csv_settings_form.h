#pragma once
// The settings of a copy list made from a CSV list of titles: the file, its separator
// and which columns hold title, album and artist. Remembered in section "CSVSettingsForm".
#include "catalogue/lists/copy_list.h"

#include <QDialog>

#include <string>
#include <system_error>

class QComboBox;
class QLineEdit;
class QToolButton;

class TCSVSettingsForm : public QDialog {
    Q_OBJECT
public:
    // Loads the saved state; closing the dialog either way saves it.
    TCSVSettingsForm(const std::string& iniFile, QWidget* parent = nullptr);

    QComboBox* Titlebox() const { return titlebox_; }
    QComboBox* Albumbox() const { return albumbox_; }
    QComboBox* Artistbox() const { return artistbox_; }
    QLineEdit* Filename() const { return filename_; }
    QToolButton* FilenameBrowse() const { return browse_; }
    QLineEdit* Csvchar() const { return csvchar_; }

    TCsvListColumns Columns() const;
    std::string CsvFile() const;
    std::string Separator() const;
    // Why the dialog's state could not be stored when it closed; empty when it was.
    std::error_code SaveFailure() const { return saveFailure_; }

    void done(int result) override;

private:
    void browseClick();

    QComboBox* titlebox_;
    QComboBox* albumbox_;
    QComboBox* artistbox_;
    QLineEdit* filename_;
    QToolButton* browse_;
    QLineEdit* csvchar_;
    std::string iniFile_;
    std::error_code saveFailure_;
};
