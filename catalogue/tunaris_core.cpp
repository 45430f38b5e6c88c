/*
 * Carries out the main window's commands on the shared song table and result grid. Every click
 * handler runs its work through Dispatch, which first closes any open gap of a removal pass and
 * turns a thrown exception into an error message. OperationScope counts the catalogue commands
 * that are running, and a close that FormCloseQuery put off is carried out when the outermost
 * scope ends.
 */
#include "catalogue/tunaris_core.h"

#include "catalogue/catalogue_file.h"
#include "catalogue/core_internal.h"
#include "catalogue/core_texts.h"
#include "catalogue/data_folder.h"
#include "catalogue/folder_scan.h"
#include "catalogue/ini_file.h"
#include "catalogue/search_history.h"
#include "catalogue/song_fields.h"

#include <exception>
#include <stdexcept>

const char* const TTunarisCore::kTypeAheadItems[7] = {"Keineabgeschaltet1", "N10results1",  "N20results1", "N50results1",
                                                      "N100results1",       "N200results1", "N500results1"};

TTunarisCore::TTunarisCore(Frontend& fe) : frontend(fe) { WriteGridCaptions(erg, UserFieldCaption()); }

TTunarisCore::~TTunarisCore() = default;

TTunarisCore::OperationScope::OperationScope(TTunarisCore& core) : core_(core) { ++core_.operationDepth_; }

// Every scope end lowers buildflag, a nested one too, but only the outermost end, back at depth 0,
// carries out the pending close.
TTunarisCore::OperationScope::~OperationScope()
{
    core_.buildflag = false;
    if (--core_.operationDepth_ == 0 && core_.closePending_) {
        core_.closePending_ = false;
        core_.frontend.CloseMainWindow();
    }
}

// Moves the tail down over the removed records in [gapBegin, gapEnd): with n 10 and gap 3..5,
// records 5..9 move to 3..7, n becomes 8 and the gap is left empty at 3. memmove is used because
// the ranges overlap; nothing moves when the gap reaches the end.
void TTunarisCore::RemovalPass::settle()
{
    if (gapEnd > gapBegin) {
        auto& s = table.Songs;
        if (n > gapEnd) std::memmove(&s[gapBegin], &s[gapEnd], static_cast<size_t>(n - gapEnd) * sizeof(Datenrecord));
        n -= gapEnd - gapBegin;
        gapEnd = gapBegin;
    }
}

void TTunarisCore::Dispatch(const std::function<void()>& command)
{
    // A command that runs inside a removal pass's event processing sees the table
    // exactly as the pass describes it at this point.
    if (removal_) removal_->settle();
    // The exception stops here: its text is shown and the caller carries on as if the command had
    // returned.
    try {
        command();
    } catch (const std::exception& e) {
        frontend.ShowMessage(TMsgKind::Error, e.what(), 0);
    } catch (...) {
        frontend.ShowMessage(TMsgKind::Error, "Unknown error", 0);
    }
}

bool TTunarisCore::RefuseWhileOperation()
{
    if (!DatabaseOperationRunning()) return false;
    frontend.ShowMessage(TMsgKind::Error, TextWaitForOperation, 900);
    return true;
}

bool TTunarisCore::FormCloseQuery()
{
    // ScanAborted is raised even when the close is refused, so the running scan stops and the end
    // of its scope then closes the window.
    ScanAborted = true;
    if (!DatabaseOperationRunning()) return true;
    closePending_ = true;
    return false;
}

void TTunarisCore::LoadBaseFolder()
{
    TMemIniFile ini(IniFileName);
    // Without a stored entry, the base folder is MusicFolder.
    Mp3basedir = ini.ReadString("Verzeichnisse", "LastUsed", MusicFolder);
    SelectdirPath = Mp3basedir;
}

void TTunarisCore::SaveBaseFolder(const std::string& path)
{
    TMemIniFile ini(IniFileName);
    ini.WriteString("Verzeichnisse", "LastUsed", path);
    // The folder members change only after the file is written; a failed write throws and leaves
    // the old folder in use.
    if (!ini.UpdateFile()) throw std::runtime_error("Cannot write the settings file " + IniFileName);
    Mp3basedir = path;
    SelectdirPath = path;
}

void TTunarisCore::toggle(const char* item) { frontend.SetChecked(item, !frontend.Checked(item)); }

void TTunarisCore::FolderMode1Click() { Dispatch([this] { toggle("Verzeichnismode"); }); }
void TTunarisCore::UseFilesizeClick() { Dispatch([this] { toggle("UseFilesize"); }); }
void TTunarisCore::UseFiledateClick() { Dispatch([this] { toggle("UseFiledate"); }); }
void TTunarisCore::UmbenennenClick() { Dispatch([this] { toggle("Umbenennen"); }); }

void TTunarisCore::ClearStatusPanels()
{
    for (int i = 0; i < 6; ++i) frontend.SetStatusPanel(i, "");
}

void TTunarisCore::CanceladdfilesbuttonClick()
{
    Dispatch([this] {
        ScanAborted = true;
        // The songs catalogued so far are saved, and the caption shows their count.
        SaveCatalogue(table, frontend);
        frontend.SetCaption(Fmt(TextSongCountCaption, {static_cast<long long>(table.Anzahl)}));
        buildflag = false;
    });
}

void TTunarisCore::LoadSearchHistories()
{
    const TSearchBox boxes[3] = {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> list;
        // kHistoryFiles[i] belongs to boxes[i]; a file that cannot be loaded leaves its box as it
        // is.
        if (!LoadHistoryFile(SettingsFolder + kHistoryFiles[i], list)) continue;
        SortHistory(list);
        frontend.SetHistory(boxes[i], list);
    }
}

void TTunarisCore::SaveSearchHistories()
{
    const TSearchBox boxes[3] = {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist};
    for (int i = 0; i < 3; ++i) SaveHistoryFile(SettingsFolder + kHistoryFiles[i], frontend.History(boxes[i]));
}

void TTunarisCore::UserField1Click()
{
    Dispatch([this] {
        // Entry 0 is left out, so a list index is the field number minus one: choosing index 2
        // stores field 3.
        std::vector<std::string> items(FieldNames.begin() + 1, FieldNames.end());
        std::optional<int> chosen = frontend.ChooseListItem(TextSelectUserfield, items, int(UserFieldNumber) - 1);
        if (chosen) {
            UserFieldNumber = static_cast<uint8_t>(*chosen + 1);
            TMemIniFile ini(IniFileName);
            WriteUserFieldNumber(ini);
            if (!ini.UpdateFile()) throw std::runtime_error("Cannot write the settings file " + IniFileName);
            // The label follows through ShowUserFieldCaption; the grid's column head is ours.
            erg.SetCells(5, 0, UserFieldCaption());
            ShowUserFieldCaption();
        }
        // The search runs again whether or not a field was chosen.
        SuchbuttonClick();
    });
}
