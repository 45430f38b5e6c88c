#pragma once
// The port through which commands talk to the user. The windows implement it with
// Qt; tests implement it with a scripted fake.
#include <cstdint>
#include "catalogue/lists/copy_list.h"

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

enum class TMsgKind { Information, Warning, Error, Confirmation };

// What one clipboard write holds; the formats left empty are not offered.
struct TClipboardPayload {
    std::string Text;             // text/plain (UTF-8)
    std::string Html;             // text/html
    std::string UriList;          // text/uri-list
    std::string GnomeCopiedFiles; // x-special/gnome-copied-files
};

// The four search boxes of the main window, in the order the search engine reads them.
enum class TSearchBox { Titel = 0, Album = 1, Artist = 2, Userfeldcombo = 3 };

class Frontend {
public:
    virtual ~Frontend() = default;

    virtual void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const std::string& text, int helpContext) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetStatusPanel(int index, const std::string& text) = 0;
    // Lets the window handle pending input (where Cancel can be pressed).
    virtual void ProcessPendingEvents() = 0;

    // A choice between radio buttons with OK and Cancel (the first preselected):
    // the index of the chosen button, -1 for Cancel, Escape or the close box.
    virtual int ChooseRadio(const std::string& caption, const std::string& instruction, const std::string& text,
                            const std::vector<std::string>& options) = 0;
    // The folder browser `Selectdir`: the chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> BrowseFolder(const std::string& windowTitle, const std::string& title,
                                                    const std::string& start) = 0;
    // The folder dialog `TDirectorySelectForm` opened on `start`: the entries of its
    // selection list in order on OK (possibly none), nothing on any other result.
    virtual std::optional<std::vector<std::string>> SelectFolders(const std::string& start) = 0;
    // A single-choice list with OK and Cancel: on OK the selected index (-1 with no
    // entry selected), nothing on Cancel. `selected` is preselected (-1: none).
    virtual std::optional<int> ChooseListItem(const std::string& caption, const std::vector<std::string>& items,
                                              int selected) = 0;
    // A non-modal information note shown while the program works ("please wait").
    virtual void ShowWaitNote(const std::string& text) = 0;
    virtual void HideWaitNote() = 0;

    // The player-position timer `Timer1` and the player's buttons.
    virtual void SetPositionTimer(bool enabled) = 0;
    virtual void SetPlayerButtonsEnabled(bool enabled) = 0;
    // Fits the result grid's columns (unless their widths are remembered) and the
    // status panels, as a search that found songs ends.
    virtual void LayoutResults() = 0;

    // Check marks of menu items, by the item's component name (catalogue/commands/menu_items.h).
    // Setting a radio item checks it and unchecks the other items of its group.
    virtual bool Checked(const std::string& item) const = 0;
    virtual void SetChecked(const std::string& item, bool checked) = 0;

    // Texts and drop-down lists (histories) of the search boxes, and the result limit `MaxErg`.
    virtual std::string SearchText(TSearchBox box) const = 0;
    virtual void SetSearchText(TSearchBox box, const std::string& text) = 0;
    virtual std::vector<std::string> History(TSearchBox box) const = 0;
    virtual void SetHistory(TSearchBox box, const std::vector<std::string>& items) = 0;
    virtual int MaxErg() const = 0;

    // The caption of the user-field search box's label.
    virtual void ShowUserFieldCaption(const std::string& caption) = 0;

    // Closes the main window (a close asked for while a catalogue command ran).
    virtual void CloseMainWindow() = 0;

    // --- Shared by the exports and reports ---
    // The main window's one save dialog `FileSaveDialog1`: `defaultExt` without a dot,
    // `fileType` 1..5 (all, SQL, text, HTML, CSV). The chosen path, or nothing on Cancel.
    virtual std::optional<std::string> SaveDialog(const std::string& defaultExt, int fileType) = 0;
    // One button per text plus Cancel: the index of the button pressed, -1 for Cancel,
    // Escape or the close box.
    virtual int ChooseButton(const std::string& caption, const std::string& title, const std::string& text,
                             const std::vector<std::string>& buttons) = 0;
    // The export field chooser: the marks of export fields 0..14 on OK, nothing on Cancel.
    virtual std::optional<std::vector<bool>> ChooseFields(const std::string& caption) = 0;
    // The list chooser: the marked entries' indices in list order on OK, nothing on Cancel.
    // An empty caption keeps the chooser's own.
    virtual std::optional<std::vector<int>> ChooseListItems(const std::string& caption,
                                                            const std::vector<std::string>& items) = 0;
    // Opens a file or folder with the desktop's program for it; the result is not looked at.
    virtual void OpenDocument(const std::string& path) = 0;
    virtual void SetBusyCursor(bool busy) = 0;

    // --- Copy list ---
    // The copy list window `CopyForm` (lives for the whole run): its paths in list
    // order, the album title typed into it, its caption, and showing it modelessly.
    virtual void CopyListAdd(const std::string& path) = 0;
    virtual std::vector<std::string> CopyListItems() const = 0;
    virtual std::string CopyListAlbum() const = 0;
    virtual void SetCopyListCaption(const std::string& text) = 0;
    virtual void ShowCopyList() = 0;
    // The CSV list settings dialog: its choices on OK, nothing on any other result.
    virtual std::optional<TCsvListSettings> CsvListSettings() = 0;

    // --- Clipboard ---
    // Replaces the clipboard's content; false when the clipboard did not take it.
    virtual bool PutOnClipboard(const TClipboardPayload& payload) = 0;

    // --- Evaluation ---
    // The missing-tags dialog `TExportmissingtagsform`: its choices on OK, nothing otherwise.
    virtual std::optional<TMissingTagsChoice> AskMissingTags() = 0;
    // The statistics dialog `TStatistikform`: its choices on OK, nothing otherwise.
    virtual std::optional<TStatisticsChoice> AskStatistics() = 0;
    // --- Player and song information ---
    // The hint of the player's controls ("\n" breaks the lines).
    virtual void SetPlayerHint(const std::string& text) = 0;
    // The window's hint, "short|long" like the menu hints.
    virtual void SetWindowHint(const std::string& text) = 0;
    // The window's balloon hint at the pointer ("short|long"); it hides after two seconds.
    virtual void ShowBalloonHint(const std::string& text) = 0;
    // The picture box `Bild` shows these undecoded picture bytes; what cannot be shown
    // (no JPEG, damaged, empty) empties it.
    virtual void ShowCover(const std::vector<uint8_t>& bytes) = 0;
    // The position bar `ProgressBar1`, in milliseconds.
    virtual void SetPositionBarMaximum(int64_t ms) = 0;
    virtual void SetPositionBarPosition(int64_t ms) = 0;
    // The volume bar `ProgressBar2`, in its own units.
    virtual void SetVolumeBarPosition(int position) = 0;
    virtual int VolumeBarMaximum() const = 0;
    // `Player`, `ProgressBar1`, `ProgressBar2`, `Label4` and `Label5` together.
    virtual void SetPlayerControlsVisible(bool visible) = 0;
    // Menu items by their component name.
    virtual void SetActionEnabled(const std::string& item, bool enabled) = 0;
    virtual void SetActionVisible(const std::string& item, bool visible) = 0;
    // --- Rename files from tags ---
    // The rename dialog `TRenameForm`: its choice on OK, nothing on any other result.
    virtual std::optional<TRenameChoice> AskRename() = 0;
    // The folder dialog opened on `start`, as SelectFolders, with the tree's folder too.
    virtual std::optional<TFolderSelection> SelectFoldersWithTree(const std::string& start) = 0;
};
