#pragma once
// The Files menu's catalogue commands (New Database, Append, Synchronize, Replace,
// Clear), Cancel, the scan options of the Settings menu and the base folder.
#include "core/command_group.h"

#include <string>

class TBusyGuard;
struct Datenrecord;
struct TFileState;

class TMaintenanceCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    void NewDatabaseClick();
    void AppendToDatabase();
    void Synchronize1Click();
    void ReplaceTagsClick();
    // "Clear from Songs missing" (the design's name for the handler).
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
    // Runs a catalogue command unless one is running already; the body raises the
    // busy flag through busy once its dialogs are answered.
    void runCatalogueCommand(void (TMaintenanceCommands::*body)(TBusyGuard& busy));
    void newDatabase(TBusyGuard& busy);
    void appendToDatabase(TBusyGuard& busy);
    void synchronize(TBusyGuard& busy);
    void replaceTags(TBusyGuard& busy);
    void clearMissing(TBusyGuard& busy);
    // The end message's line on files a record cannot hold, when the scan met any.
    std::string tooLongLine() const;
    void rereadSong(int32_t i, const std::string& path, const TFileState& st, int& changed);
};
