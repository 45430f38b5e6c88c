/*
 * Implements every Frontend call without a window: most calls do nothing, the caption is kept, and
 * the dialog and question answers come from public fields a caller may set. The fixed answers
 * steer the core's commands down one path. Confirm says yes, the radio question picks 0, the
 * single list choice is cancelled, the search boxes are empty and only the file size and file date
 * items are checked. Callers script the export, rename, folder and statistics dialogs by filling
 * the optional fields before running a command.
 */
#pragma once
// NullFrontend: the headless port of benchmarks and the developers console, with fixed answers.
// Every user of it drives a whole core, so it answers for every role.
#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/ports/frontend.h"
#include "core/menu_items.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Answers every question as a user who wants the whole catalogue and reads nothing.
class NullFrontend : public Frontend {
public:
    // Scripted answers of the export dialogs (the same every time they are asked).
    std::optional<std::string> saveAnswer;
    // Answer of every ChooseButton call; -1 unless a caller sets another value.
    int buttonAnswer = -1;
    // These dialog answers start empty, so each dialog answers nullopt until a caller fills it;
    // the rename command, for one, then returns at once.
    std::optional<std::vector<bool>> fieldAnswer;
    std::optional<std::vector<int>> listItemsAnswer;
    std::optional<TMissingTagsChoice> missingTagsAnswer;
    std::optional<TStatisticsChoice> statisticsAnswer;
    std::optional<TRenameChoice> renameAnswer;
    std::optional<TFolderSelection> folderAnswer;

    // --- Progress and cancel ---
    void ProcessPendingEvents() override {}
    // The caption is kept so that a caller can read the last progress or search text back through
    // Caption().
    void SetCaption(const std::string& text) override { caption_ = text; }
    std::string Caption() const override { return caption_; }
    void SetStatusPanel(int, const std::string&) override {}
    void ShowWaitNote(const std::string&) override {}
    void HideWaitNote() override {}
    void SetBusyCursor(bool) override {}
    void CloseMainWindow() override {}

    // --- Questions ---
    void ShowMessage(TMsgKind, const std::string&, int) override {}
    // Always yes: for example, a rename summary with errors goes on to SaveDialog, and the reset
    // command clears all histories.
    bool Confirm(const std::string&, int, TDefaultAnswer) override { return true; }
    // Answer 0 picks the whole catalogue in AskWholeDatabaseOrFolders, so ScopeFolders takes the
    // base folder alone.
    int ChooseRadio(const std::string&, const std::string&, const std::string&, const std::vector<std::string>&) override
    {
        return 0;
    }
    int ChooseButton(const std::string&, const std::string&, const std::string&,
                     const std::vector<std::string>&) override
    {
        return buttonAnswer;
    }
    // Cancelled, so UserField1Click keeps the current field and only searches again.
    std::optional<int> ChooseListItem(const std::string&, const std::vector<std::string>&, int) override
    {
        return std::nullopt;
    }
    std::optional<std::vector<int>> ChooseListItems(const std::string&, const std::vector<std::string>&) override
    {
        return listItemsAnswer;
    }
    std::optional<std::vector<bool>> ChooseFields(const std::string&) override { return fieldAnswer; }

    // --- Dialogs ---
    std::optional<std::string> SaveDialog(const std::string&, int) override { return saveAnswer; }
    void OpenDocument(const std::string&) override {}
    std::optional<std::string> BrowseFolder(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    // Cancelled, so a scope answer of 1 would yield no folders.
    std::optional<std::vector<std::string>> SelectFolders(const std::string&) override { return std::nullopt; }
    std::optional<TFolderSelection> SelectFoldersWithTree(const std::string&) override { return folderAnswer; }
    std::optional<TMissingTagsChoice> AskMissingTags() override { return missingTagsAnswer; }
    std::optional<TStatisticsChoice> AskStatistics() override { return statisticsAnswer; }
    std::optional<TRenameChoice> AskRename() override { return renameAnswer; }

    // --- Search boxes ---
    std::string SearchText(TSearchBox) const override { return {}; }
    void SetSearchText(TSearchBox, const std::string&) override {}
    // Every history reads as empty, so saved history files come out empty unless the file could
    // not be read at the start.
    std::vector<std::string> History(TSearchBox) const override { return {}; }
    void SetHistory(TSearchBox, const std::vector<std::string>&) override {}
    // The Search command therefore asks for at most 10 results.
    int MaxErg() const override { return 10; }
    void ShowUserFieldCaption(const std::string&) override {}
    void LayoutResults() override {}

    // --- Menu items ---
    bool Checked(const std::string& item) const override { return item == kUseFilesize || item == kUseFiledate; }
    // Check marks are ignored, so Checked keeps its fixed answers whatever a command sets.
    void SetChecked(const std::string&, bool) override {}
    void SetActionEnabled(const std::string&, bool) override {}
    void SetActionVisible(const std::string&, bool) override {}

    // --- Player view ---
    void SetPositionTimer(bool) override {}
    void SetPlayerButtonsEnabled(bool) override {}
    void SetPlayerControlsVisible(bool) override {}
    void SetPositionBarMaximum(int64_t) override {}
    void SetPositionBarPosition(int64_t) override {}
    void SetVolumeBarPosition(int) override {}
    int VolumeBarMaximum() const override { return 100; }
    void ShowCover(const std::vector<uint8_t>&) override {}
    void SetPlayerHint(const std::string&) override {}
    void SetWindowHint(const std::string&) override {}
    void ShowBalloonHint(const std::string&) override {}

    // --- Copy list ---
    void CopyListAdd(const std::string&) override {}
    std::vector<std::string> CopyListItems() const override { return {}; }
    std::string CopyListAlbum() const override { return {}; }
    void SetCopyListCaption(const std::string&) override {}
    void ShowCopyList() override {}
    std::optional<TCsvListSettings> CsvListSettings() override { return std::nullopt; }

    // --- Clipboard ---
    bool PutOnClipboard(const TClipboardPayload&) override { return true; }

private:
    std::string caption_;
};
