#pragma once
// The file and folder dialogs and the commands' own forms, and opening what a command wrote.
#include <optional>
#include <string>
#include <vector>

struct TMissingTagsChoice;
struct TStatisticsChoice;

// What the rename dialog was left with: the pattern text and the two radio indexes
// (-1: none).
struct TRenameChoice {
    std::string Pattern;
    int Modus = 0;
    int Selektion = 1;
};

// The folder dialog's answer on OK: its selection list in order (possibly empty) and
// the folder selected in its tree.
struct TFolderSelection {
    std::vector<std::string> Folders;
    std::string Directory;
};

class TDialogPort {
public:
    virtual ~TDialogPort() = default;

    // The main window's one save dialog `FileSaveDialog1`: `defaultExt` without a dot,
    // `fileType` 1..5 (all, SQL, text, HTML, CSV). The chosen path, or nothing on Cancel.
    virtual std::optional<std::string> SaveDialog(const std::string& defaultExt, int fileType) = 0;
    // Opens a file or folder with the desktop's program for it; the result is not looked at.
    virtual void OpenDocument(const std::string& path) = 0;
    // The folder browser `Selectdir`: the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> BrowseFolder(const std::string& windowTitle, const std::string& title,
                                                    const std::string& start) = 0;
    // The folder dialog `TDirectorySelectForm` opened on `start`: the entries of its
    // selection list in order on OK (possibly none), nothing on any other result.
    virtual std::optional<std::vector<std::string>> SelectFolders(const std::string& start) = 0;
    // The folder dialog opened on `start`, as SelectFolders, with the tree's folder too.
    virtual std::optional<TFolderSelection> SelectFoldersWithTree(const std::string& start) = 0;
    // The missing-tags dialog `TExportmissingtagsform`: its choices on OK, nothing otherwise.
    virtual std::optional<TMissingTagsChoice> AskMissingTags() = 0;
    // The statistics dialog `TStatistikform`: its choices on OK, nothing otherwise.
    virtual std::optional<TStatisticsChoice> AskStatistics() = 0;
    // The rename dialog `TRenameForm`: its choice on OK, nothing on any other result.
    virtual std::optional<TRenameChoice> AskRename() = 0;
};
