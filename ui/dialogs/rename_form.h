#pragma once
// The rename dialog: the name pattern and the scope of renaming files after their tags.
#include "catalogue/ports/dialog_port.h"

#include <QDialog>

#include <string>
#include <system_error>

class QButtonGroup;
class QLineEdit;
class QPushButton;

class TRenameForm : public QDialog {
    Q_OBJECT
public:
    // Restores the pattern stored last (section "RenameForm").
    explicit TRenameForm(const std::string& iniFile, QWidget* parent = nullptr);

    QButtonGroup* Modus() const { return modus_; }
    QButtonGroup* Selektion() const { return selektion_; }
    QLineEdit* Formatstr() const { return formatstr_; }
    QPushButton* Okbut() const { return okbut_; }
    QPushButton* Cancelbut() const { return cancelbut_; }

    TRenameChoice Choice() const;
    // Why the dialog's state could not be stored when it closed; empty when it was.
    std::error_code SaveFailure() const { return saveFailure_; }
    // Stores the pattern, whichever way the dialog closes; the radio groups start at their
    // defaults each time.
    void done(int result) override;

public slots:
    // Item 0 sets the pattern "%t - %a", item 1 "%a - %t".
    void ModusClick();

protected:
    // The hints show as the owning main window shows its own.
    void showEvent(QShowEvent* e) override;

private:
    std::string iniFile_;
    QButtonGroup* modus_;
    QButtonGroup* selektion_;
    QLineEdit* formatstr_;
    QPushButton* okbut_;
    QPushButton* cancelbut_;
    std::error_code saveFailure_;
};
