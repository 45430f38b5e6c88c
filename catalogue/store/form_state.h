#pragma once
// The form-state store: each window keeps what the user last entered or chose in its
// own section of the settings file. The rules per kind of control live here; the
// window layer hands over its controls through TFormControl.
#include <string>
#include <system_error>
#include <vector>

class TWriteFailures;

enum class TFormControlKind {
    NumericEdit,    // Value as a float
    Memo,           // never stored
    Edit,           // Text
    ComboBox,       // Text under Name, ItemIndex under Name+"I"
    CheckBox,       // Checked
    RadioGroup,     // ItemIndex
    ListBox,        // ItemIndex
    CheckListBox,   // item count under Name, Checked of item i under Name+i
    MenuItem,       // Checked
    DateTimePicker, // DateTime (TDateTime) as a float
    TrackBar,       // Position
};

// One control of a window as the store sees it. Each kind uses only its own accessors.
class TFormControl {
public:
    virtual ~TFormControl() = default;
    virtual TFormControlKind Kind() const = 0;
    virtual std::string Name() const = 0;

    virtual std::string Text() const { return {}; }
    virtual void SetText(const std::string&) {}
    virtual int ItemIndex() const { return -1; }
    virtual void SetItemIndex(int) {}
    virtual bool Checked() const { return false; }
    virtual void SetChecked(bool) {}
    virtual double Value() const { return 0; }
    virtual void SetValue(double) {}
    virtual int Position() const { return 0; }
    virtual void SetPosition(int) {}
    virtual int Count() const { return 0; }
    virtual bool ItemChecked(int) const { return false; }
    virtual void SetItemChecked(int, bool) {}
};

// The controls a window owns, in the order they were created.
using TFormControls = std::vector<TFormControl*>;

// The section of a window name: cut before the first "_", so "RenameForm_2" shares "RenameForm".
std::string FormSection(const std::string& name);
// The backup twin of the settings file: its extension replaced by ".bak".
std::string SettingsBackupName(const std::string& iniPath);

// Writes every control's state into the window's section together with the presence
// and completion marks, in one atomic write. The reason of a failure, empty on success;
// the file on disk then keeps its previous content.
[[nodiscard]] std::error_code SaveFormSettings(const TFormControls& controls, const std::string& iniPath,
                                               const std::string& name);
// Restores the controls from the window's section. A file without its completion mark
// is first replaced by the ".bak" copy (when there is one); a file with it refreshes the
// ".bak" copy, and a refresh that fails goes into failures (when given) to be told.
// Returns the section's presence mark; without it no control changes.
bool LoadFormSettings(const TFormControls& controls, const std::string& iniPath, const std::string& name,
                      TWriteFailures* failures = nullptr);
