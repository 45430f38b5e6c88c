#pragma once
// The Files menu's catalogue commands (New Database, Append, Synchronize, Replace,
// Clear), Cancel, the scan options of the Settings menu and the base folder.
#include "core/command_group.h"

#include <string>

struct Datenrecord;
struct TFileState;

class TMaintenanceCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    void NewDatabaseClick();
    void AppendToDatabase();
    void Synchronize1Click();
    void ReplaceTagsClick();
    // The handler of "Clear from Songs missing".
    void CleardeletedfilesbuttonClick();
    void CanceladdfilesbuttonClick();
    void ClearStatusPanels();

    // The four scan options (check items, flipped here).
    void FolderMode1Click();
    void UseFilesizeClick();
    void UseFiledateClick();
    void UmbenennenClick();

    // The base folder from and to the settings file ([Verzeichnisse] "LastUsed").
    void LoadBaseFolder();
    void SaveBaseFolder(const std::string& path);

private:
    // Runs a catalogue command unless the catalogue is busy, holding `buildflag` until
    // it returns.
    void runCatalogueCommand(void (TMaintenanceCommands::*body)());
    void newDatabase();
    void appendToDatabase();
    void synchronize();
    void replaceTags();
    void clearMissing();
    // The end message's line on files a record cannot hold, when the scan met any.
    std::string tooLongLine() const;
    // The line on files renamed before a cancel, when there were any.
    std::string renamedLine() const;
    // Whether Cancel Add Files (or closing the window) stopped the running command.
    bool cancelled() const;
    // A stopped command says so, with what it did until then; the caption keeps the
    // song count that Cancel put there.
    void reportCancelled(const std::string& message);
    void rereadSong(int32_t i, const std::string& path, const TFileState& st, int& changed);
};
