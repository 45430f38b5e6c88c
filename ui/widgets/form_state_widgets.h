#pragma once
// The widget side of the form-state store: finds a window's controls by objectName and
// hands them to the store's per-kind rules.
#include "catalogue/store/form_state.h"
#include "catalogue/store/write_failure.h"

#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

// Adapters for the controls a window owns, in creation order: named QLineEdit,
// QComboBox, QCheckBox, radio groups (QButtonGroup, or a QGroupBox holding QRadioButtons),
// QListWidget (a check list when its items carry check states), QAction, QSpinBox,
// QDoubleSpinBox, QDateTimeEdit and QSlider. Child dialogs and main windows are windows of
// their own and are left out; so are unnamed objects and Qt's inner parts ("qt_...").
std::vector<std::unique_ptr<TFormControl>> FormControlsOf(QObject* window);

// The reason of a failed write, empty on success.
[[nodiscard]] std::error_code SaveFormSettings(QWidget* window, const std::string& iniPath, const std::string& name);
bool LoadFormSettings(QWidget* window, const std::string& iniPath, const std::string& name,
                      TWriteFailures* failures = nullptr);

// Runs a dialog that stores its state in the settings file when it closes (SaveFailure()
// answers why it could not); a failed store is told, naming the file. Answers exec()'s result.
template <class Dialog>
int ExecStoringDialog(Dialog& dialog, TQuestionPort& messages, const std::string& iniFile)
{
    const int result = dialog.exec();
    if (const std::error_code ec = dialog.SaveFailure()) ShowWriteFailure(messages, iniFile, ec);
    return result;
}
