/*
 * Stands in for the user interface in tests, with each method doing one of three things: appending
 * a line to `calls`, storing what it was given in a public field, or popping the next scripted
 * answer from a queue. A test fills the queues beforehand and reads the fields and `calls`
 * afterwards. Every answer goes through take, so a question the test did not script throws
 * std::logic_error instead of getting an invented reply. ProcessPendingEvents counts its calls and
 * runs everyPendingEvent and then any action keyed to that count, which lets a test act in the
 * middle of a long operation. SetChecked keeps each radio group exclusive, the type-ahead items
 * forming the first group.
 */
#pragma once
// A scripted Frontend for tests: answers come from queues, every call is recorded,
// and an action can run on the N-th ProcessPendingEvents (how a test presses Cancel).
// It implements every role port, in one section per role.
#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/ports/frontend.h"
#include "core/menu_items.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class FakeFrontend : public Frontend {
public:
    // Only messages, questions, dialogs, wait notes and OpenDocument are logged here; setters such
    // as SetCaption, SetChecked or SetStatusPanel only update their own fields, so tests check
    // those fields instead.
    std::vector<std::string> calls; // "ShowMessage(Information,900): text", ...

    // Gives the kind label used in ShowMessage's log line; "?" is reached only for a value outside
    // the four named enumerators.
    static const char* kindName(TMsgKind k)
    {
        switch (k) {
        case TMsgKind::Information: return "Information";
        case TMsgKind::Warning: return "Warning";
        case TMsgKind::Error: return "Error";
        case TMsgKind::Confirmation: return "Confirmation";
        }
        return "?";
    }

    template <class Q>
    static typename Q::value_type take(Q& q, const std::string& what)
    {
        // An empty queue means the code under test asked something the test did not expect, so
        // this throws with `what` naming the question rather than returning a default answer.
        if (q.empty()) throw std::logic_error("FakeFrontend: unexpected " + what);
        // Copied before pop_front, which destroys the front element.
        auto a = q.front();
        q.pop_front();
        return a;
    }

    // Messages only, in order (what the user saw in message boxes).
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        // Keeps entries starting with "ShowMessage" and cuts everything up to the first ": ", e.g.
        // "ShowMessage(Warning,900): Disk full" becomes "Disk full".
        for (const auto& c : calls)
            if (c.rfind("ShowMessage", 0) == 0) out.push_back(c.substr(c.find(": ") + 2));
        return out;
    }

    // --- Progress and cancel ---
    std::map<int, std::function<void()>> onPendingEvents; // 1-based call number -> action
    // Runs before the numbered action of the same call.
    std::function<void(int)> everyPendingEvent;           // runs on each call with its number
    int pendingEventsCount = 0;
    std::string caption;
    std::vector<std::string> captions; // every caption set, in order
    std::map<int, std::string> statusPanels;
    bool waitNoteShown = false;
    bool busyCursor = false;
    int closeMainWindowCount = 0;
    std::function<void()> onCloseMainWindow; // runs on each CloseMainWindow (a closing that fails, say)

    void ProcessPendingEvents() override
    {
        // Counted before either hook runs, so the first call passes 1 and looks up key 1; the
        // count only grows, so each keyed action runs at most once.
        ++pendingEventsCount;
        if (everyPendingEvent) everyPendingEvent(pendingEventsCount);
        if (auto it = onPendingEvents.find(pendingEventsCount); it != onPendingEvents.end()) it->second();
    }
    void SetCaption(const std::string& text) override
    {
        // Caption() returns only the latest text, while `captions` keeps the whole sequence.
        caption = text;
        captions.push_back(text);
    }
    std::string Caption() const override { return caption; }
    // Only the latest text per panel index is kept.
    void SetStatusPanel(int index, const std::string& text) override { statusPanels[index] = text; }
    void ShowWaitNote(const std::string& text) override
    {
        calls.push_back("ShowWaitNote: " + text);
        // Reflects only the last Show or Hide; the log keeps the pairs in order.
        waitNoteShown = true;
    }
    void HideWaitNote() override
    {
        calls.push_back("HideWaitNote");
        waitNoteShown = false;
    }
    void SetBusyCursor(bool busy) override { busyCursor = busy; }
    void CloseMainWindow() override
    {
        ++closeMainWindowCount;
        if (onCloseMainWindow) onCloseMainWindow();
    }

    // --- Questions ---
    std::deque<bool> confirmAnswers;                              // answers for Confirm; an empty queue is a test error
    std::deque<int> radioAnswers;                                 // ChooseRadio
    std::deque<int> buttonAnswers;                                // ChooseButton
    std::deque<std::optional<int>> listAnswers;                   // ChooseListItem
    std::deque<std::optional<std::vector<int>>> listItemsAnswers; // ChooseListItems
    std::deque<std::optional<std::vector<bool>>> fieldAnswers;    // ChooseFields

    void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) override
    {
        calls.push_back(std::string("ShowMessage(") + kindName(kind) + "," + std::to_string(helpContext) + "): " + text);
    }
    bool Confirm(const std::string& text, int helpContext, TDefaultAnswer defaultAnswer) override
    {
        // Any default other than No is logged as ",Yes".
        calls.push_back("Confirm(" + std::to_string(helpContext) +
                        (defaultAnswer == TDefaultAnswer::No ? ",No" : ",Yes") + "): " + text);
        // Logged before taking, so even when take throws the question is already in `calls`.
        return take(confirmAnswers, "Confirm: " + text);
    }
    int ChooseRadio(const std::string& caption_, const std::string& instruction, const std::string& text,
                    const std::vector<std::string>& options) override
    {
        // Options are joined with " | " after the instruction and text, e.g. "ChooseRadio(Cap):
        // Pick | Body | A | B".
        std::string c = "ChooseRadio(" + caption_ + "): " + instruction + " | " + text;
        for (const auto& o : options) c += " | " + o;
        calls.push_back(c);
        return take(radioAnswers, "ChooseRadio: " + instruction);
    }
    int ChooseButton(const std::string& caption_, const std::string& title, const std::string& text,
                     const std::vector<std::string>& buttons) override
    {
        std::string c = "ChooseButton(" + caption_ + "): " + title + " | " + text;
        for (const auto& b : buttons) c += " | " + b;
        calls.push_back(c);
        return take(buttonAnswers, "ChooseButton: " + title);
    }
    std::optional<int> ChooseListItem(const std::string& caption_, const std::vector<std::string>& items,
                                      int selected) override
    {
        // The preselected index is part of the log line, so tests can check which item was offered
        // as the default.
        std::string c = "ChooseListItem(" + caption_ + "," + std::to_string(selected) + "):";
        for (const auto& i : items) c += " " + i;
        calls.push_back(c);
        return take(listAnswers, "ChooseListItem: " + caption_);
    }
    std::optional<std::vector<int>> ChooseListItems(const std::string& caption_,
                                                    const std::vector<std::string>& items) override
    {
        std::string c = "ChooseListItems(" + caption_ + "):";
        for (const auto& i : items) c += " " + i;
        calls.push_back(c);
        return take(listItemsAnswers, "ChooseListItems: " + caption_);
    }
    std::optional<std::vector<bool>> ChooseFields(const std::string& caption_) override
    {
        calls.push_back("ChooseFields(" + caption_ + ")");
        return take(fieldAnswers, "ChooseFields");
    }

    // --- Dialogs ---
    std::deque<std::optional<std::string>> saveAnswers;                       // SaveDialog
    std::vector<std::string> openedDocuments;                                 // OpenDocument, in order
    std::deque<std::optional<std::string>> folderAnswers;                     // BrowseFolder
    std::deque<std::optional<std::vector<std::string>>> selectFoldersAnswers; // SelectFolders
    std::deque<std::optional<TFolderSelection>> folderTreeAnswers;            // SelectFoldersWithTree
    std::deque<std::optional<TMissingTagsChoice>> missingTagsAnswers;         // AskMissingTags
    std::deque<std::optional<TStatisticsChoice>> statisticsAnswers;           // AskStatistics
    std::deque<std::optional<TRenameChoice>> renameAnswers;                   // AskRename

    std::optional<std::string> SaveDialog(const std::string& defaultExt, int fileType) override
    {
        calls.push_back("SaveDialog(" + defaultExt + "," + std::to_string(fileType) + ")");
        return take(saveAnswers, "SaveDialog");
    }
    void OpenDocument(const std::string& path) override
    {
        calls.push_back("OpenDocument: " + path);
        // Kept apart from `calls` so a test can compare just the opened paths.
        openedDocuments.push_back(path);
    }
    std::optional<std::string> BrowseFolder(const std::string& windowTitle, const std::string& title,
                                            const std::string& start) override
    {
        calls.push_back("BrowseFolder(" + windowTitle + "): " + title + " | " + start);
        return take(folderAnswers, "BrowseFolder: " + title);
    }
    std::optional<std::vector<std::string>> SelectFolders(const std::string& start) override
    {
        calls.push_back("SelectFolders: " + start);
        return take(selectFoldersAnswers, "SelectFolders");
    }
    std::optional<TFolderSelection> SelectFoldersWithTree(const std::string& start) override
    {
        calls.push_back("SelectFoldersWithTree: " + start);
        return take(folderTreeAnswers, "SelectFoldersWithTree");
    }
    std::optional<TMissingTagsChoice> AskMissingTags() override
    {
        calls.push_back("AskMissingTags");
        return take(missingTagsAnswers, "AskMissingTags");
    }
    std::optional<TStatisticsChoice> AskStatistics() override
    {
        calls.push_back("AskStatistics");
        return take(statisticsAnswers, "AskStatistics");
    }
    std::optional<TRenameChoice> AskRename() override
    {
        calls.push_back("AskRename");
        return take(renameAnswers, "AskRename");
    }

    // --- Search boxes ---
    std::array<std::string, 4> searchTexts;
    std::array<std::vector<std::string>, 4> histories;
    // Returned as is by MaxErg, 10 until a test changes it.
    int maxErg = 10;
    std::string userFieldCaption; // the user-field label's text
    int layoutResultsCount = 0;

    // The box's enum value indexes the four-element arrays, so only boxes whose value is 0 to 3
    // fit.
    std::string SearchText(TSearchBox box) const override { return searchTexts[static_cast<int>(box)]; }
    void SetSearchText(TSearchBox box, const std::string& text) override { searchTexts[static_cast<int>(box)] = text; }
    std::vector<std::string> History(TSearchBox box) const override { return histories[static_cast<int>(box)]; }
    void SetHistory(TSearchBox box, const std::vector<std::string>& items) override
    {
        histories[static_cast<int>(box)] = items;
    }
    int MaxErg() const override { return maxErg; }
    void ShowUserFieldCaption(const std::string& text) override { userFieldCaption = text; }
    void LayoutResults() override { ++layoutResultsCount; }

    // --- Menu items ---
    std::map<std::string, bool> checks;
    // Radio groups of menu items: checking one unchecks the others.
    std::vector<std::vector<std::string>> radioGroups{
        std::vector<std::string>(std::begin(kTypeAheadItems), std::end(kTypeAheadItems))};
    std::map<std::string, bool> actionEnabled, actionVisible;

    // An item never set counts as unchecked.
    bool Checked(const std::string& item) const override
    {
        auto it = checks.find(item);
        return it != checks.end() && it->second;
    }
    void SetChecked(const std::string& item, bool checked) override
    {
        // Checking first sets every member of each group holding the item to false, itself
        // included, then sets the item true; unchecking touches only the item. With group {A,B,C}
        // and B checked, SetChecked(C,true) leaves A and B false and C true.
        if (checked)
            for (const auto& g : radioGroups)
                for (const auto& name : g)
                    if (name == item)
                        for (const auto& other : g) checks[other] = false;
        checks[item] = checked;
    }
    void SetActionEnabled(const std::string& item, bool enabled) override { actionEnabled[item] = enabled; }
    void SetActionVisible(const std::string& item, bool visible) override { actionVisible[item] = visible; }

    // --- Player view ---
    bool positionTimer = true;
    bool playerButtons = false;
    bool playerControlsVisible = false;
    // Start at 100 and 50 so a test can see whether the code moved them; the setters only store,
    // with no clamping.
    int64_t positionBarMax = 100, positionBarPos = 50; // the built-in layout's bars
    int volumeBarPos = 50, volumeBarMax = 100;
    std::vector<std::vector<uint8_t>> covers; // every picture handed to `Bild`
    std::string playerHint, windowHint;
    std::vector<std::string> balloons; // every balloon hint shown

    void SetPositionTimer(bool enabled) override { positionTimer = enabled; }
    void SetPlayerButtonsEnabled(bool enabled) override { playerButtons = enabled; }
    void SetPlayerControlsVisible(bool visible) override { playerControlsVisible = visible; }
    void SetPositionBarMaximum(int64_t ms) override { positionBarMax = ms; }
    void SetPositionBarPosition(int64_t ms) override { positionBarPos = ms; }
    void SetVolumeBarPosition(int position) override { volumeBarPos = position; }
    // Returns volumeBarMax, which tests may change to check scaling of volume positions.
    int VolumeBarMaximum() const override { return volumeBarMax; }
    // Every call is kept in order, so a test can count covers and compare their bytes.
    void ShowCover(const std::vector<uint8_t>& bytes) override { covers.push_back(bytes); }
    void SetPlayerHint(const std::string& text) override { playerHint = text; }
    void SetWindowHint(const std::string& text) override { windowHint = text; }
    void ShowBalloonHint(const std::string& text) override { balloons.push_back(text); }

    // --- Copy list ---
    std::vector<std::string> copyList;         // the copy window's list
    std::string copyListAlbum;                 // its album title box
    std::vector<std::string> copyListCaptions; // every caption of the copy window, in order
    // Counts ShowCopyList calls; it does not check that the list holds anything.
    int copyListShown = 0;
    std::deque<std::optional<TCsvListSettings>> csvListAnswers; // CsvListSettings

    void CopyListAdd(const std::string& path) override { copyList.push_back(path); }
    // Returns whatever CopyListAdd appended plus anything the test put in `copyList` directly.
    std::vector<std::string> CopyListItems() const override { return copyList; }
    std::string CopyListAlbum() const override { return copyListAlbum; }
    // No current copy-window caption is kept, only the sequence.
    void SetCopyListCaption(const std::string& text) override { copyListCaptions.push_back(text); }
    void ShowCopyList() override { ++copyListShown; }
    std::optional<TCsvListSettings> CsvListSettings() override
    {
        calls.push_back("CsvListSettings");
        return take(csvListAnswers, "CsvListSettings");
    }

    // --- Clipboard ---
    std::optional<TClipboardPayload> clipboard; // what was put there last
    bool clipboardTakes = true;                 // false: the clipboard refuses

    bool PutOnClipboard(const TClipboardPayload& payload) override
    {
        // When clipboardTakes is false, the earlier payload stays and false is returned, so a test
        // can see that a refused copy left the clipboard unchanged.
        if (clipboardTakes) clipboard = payload;
        return clipboardTakes;
    }
};
