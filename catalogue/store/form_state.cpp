#include "catalogue/store/form_state.h"

#include "catalogue/store/data_folder.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/store/write_failure.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <algorithm>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace {

const char kPresenceKey[] = "SektionVorhanden";
const char kCheckSection[] = "Check";
// Spelled as stored in existing settings files.
const char kCompletionKey[] = "WroteSuccesful";

void saveControl(TMemIniFile& ini, const std::string& section, const TFormControl& c)
{
    const std::string name = c.Name();
    switch (c.Kind()) {
    case TFormControlKind::NumericEdit: ini.WriteFloat(section, name, c.Value()); break;
    case TFormControlKind::Memo: break;
    // Texts are quoted where needed by WriteString itself.
    case TFormControlKind::Edit: ini.WriteString(section, name, c.Text()); break;
    case TFormControlKind::ComboBox:
        ini.WriteString(section, name, c.Text());
        ini.WriteInteger(section, name + "I", c.ItemIndex());
        break;
    case TFormControlKind::CheckBox:
    case TFormControlKind::MenuItem: ini.WriteBool(section, name, c.Checked()); break;
    case TFormControlKind::RadioGroup:
    case TFormControlKind::ListBox: ini.WriteInteger(section, name, c.ItemIndex()); break;
    case TFormControlKind::CheckListBox: {
        const int n = c.Count();
        ini.WriteInteger(section, name, n);
        for (int i = 0; i < n; ++i) ini.WriteBool(section, name + std::to_string(i), c.ItemChecked(i));
        break;
    }
    case TFormControlKind::DateTimePicker: ini.WriteFloat(section, name, c.Value()); break;
    case TFormControlKind::TrackBar: ini.WriteInteger(section, name, c.Position()); break;
    }
}

// A missing key leaves the control as it is; a value that is no number reads as the
// control's current value.
void loadControl(const TMemIniFile& ini, const std::string& section, TFormControl& c)
{
    const std::string name = c.Name();
    const bool has = ini.ValueExists(section, name);
    switch (c.Kind()) {
    case TFormControlKind::ComboBox:
        // The index first, then the text, which so wins over the index.
        if (ini.ValueExists(section, name + "I")) c.SetItemIndex(ini.ReadInteger(section, name + "I", c.ItemIndex()));
        if (has) c.SetText(ini.ReadString(section, name, c.Text()));
        break;
    case TFormControlKind::NumericEdit:
    case TFormControlKind::DateTimePicker:
        if (has) c.SetValue(ini.ReadFloat(section, name, c.Value()));
        break;
    case TFormControlKind::Memo: break;
    case TFormControlKind::Edit:
        if (has) c.SetText(ini.ReadString(section, name, c.Text()));
        break;
    case TFormControlKind::CheckBox:
    case TFormControlKind::MenuItem:
        if (has) c.SetChecked(ini.ReadBool(section, name, c.Checked()));
        break;
    case TFormControlKind::RadioGroup:
    case TFormControlKind::ListBox:
        if (has) c.SetItemIndex(ini.ReadInteger(section, name, c.ItemIndex()));
        break;
    case TFormControlKind::CheckListBox: {
        // Items beyond either the stored or the current count keep their state.
        const int n = std::min(ini.ReadInteger(section, name, c.Count()), c.Count());
        for (int i = 0; i < n; ++i) {
            const std::string key = name + std::to_string(i);
            if (ini.ValueExists(section, key)) c.SetItemChecked(i, ini.ReadBool(section, key, c.ItemChecked(i)));
        }
        break;
    }
    case TFormControlKind::TrackBar:
        if (has) c.SetPosition(ini.ReadInteger(section, name, c.Position()));
        break;
    }
}

// Copies a file over another through a temporary file and a rename; the reason when the
// source cannot be read or the target not written. The copy is always the user's own to
// read and write, so a later copy can replace it; a new one is no more open to others
// than its source.
std::error_code copyFileOver(const std::string& from, const std::string& to)
{
    std::string bytes;
    if (std::error_code ec = ReadExistingFile(from, bytes)) return ec;
    struct stat src {
    }, dst{};
    const bool isNew = ::stat(to.c_str(), &dst) != 0;
    if (std::error_code ec = AtomicWriteFile(to, bytes)) return ec;
    if (isNew ? ::stat(from.c_str(), &src) == 0 : ::stat(to.c_str(), &src) == 0)
        ::chmod(to.c_str(), (src.st_mode & 0777) | S_IRUSR | S_IWUSR);
    return {};
}

} // namespace

std::string FormSection(const std::string& name)
{
    return name.substr(0, name.find('_'));
}

std::string SettingsBackupName(const std::string& iniPath)
{
    return ChangeFileExt(iniPath, ".bak");
}

std::error_code SaveFormSettings(const TFormControls& controls, const std::string& iniPath, const std::string& name)
{
    const std::string section = FormSection(name);
    try {
        TMemIniFile ini(iniPath);
        ini.WriteBool(section, kPresenceKey, true);
        ini.WriteInteger(kCheckSection, kCompletionKey, 1);
        for (const TFormControl* c : controls) saveControl(ini, section, *c);
        return ini.UpdateFileError();
    } catch (const std::bad_alloc&) {
        // A settings save never interrupts the window that is closing: it reports.
        return std::make_error_code(std::errc::not_enough_memory);
    } catch (...) {
        return std::make_error_code(std::errc::io_error);
    }
}

bool LoadFormSettings(const TFormControls& controls, const std::string& iniPath, const std::string& name,
                      TWriteFailures* failures)
{
    const std::string section = FormSection(name);
    auto ini = std::make_unique<TMemIniFile>(iniPath);
    bool present = ini->ReadBool(section, kPresenceKey, false);
    const bool complete = ini->ReadInteger(kCheckSection, kCompletionKey, 0) != 0;
    const std::string backup = SettingsBackupName(iniPath);
    if (ini->ReadFailed()) {
        // A file that cannot be read is neither replaced nor backed up.
    } else if (!complete) {
        // An unfinished write: fall back on the last file that loaded complete.
        ini.reset();
        static_cast<void>(copyFileOver(backup, iniPath));
        ini = std::make_unique<TMemIniFile>(iniPath);
        present = ini->ReadBool(section, kPresenceKey, false);
    } else if (const std::error_code ec = copyFileOver(iniPath, backup); ec && failures) {
        failures->Add(backup, ec);
    }
    if (!present) return false;
    for (TFormControl* c : controls) loadControl(*ini, section, *c);
    return true;
}
