#pragma once
// The main window without the window: the settings context, the shared state, the
// command groups (one per menu, each a file pair over the state) and the one
// dispatcher every command runs through. The Qt window owns one and routes its menu
// actions and key events to the groups.
//
// Adding a command group: a class deriving from TCommandGroup in its own file pair
// (groups/), one member below, and its entries' rows in the window's menu table. Commands never
// dispatch themselves: the window's entry points run each through Dispatch once.
#include "catalogue/ports/frontend.h"
#include "catalogue/store/write_failure.h"
#include "core/catalogue_state.h"
#include "core/core_context.h"
#include "core/groups/clipboard_commands.h"
#include "core/groups/copy_list_commands.h"
#include "core/groups/cover_search_commands.h"
#include "core/groups/duplicate_commands.h"
#include "core/groups/duplicate_title_commands.h"
#include "core/groups/evaluation_commands.h"
#include "core/groups/evaluation_export_commands.h"
#include "core/groups/export_commands.h"
#include "core/groups/maintenance_commands.h"
#include "core/groups/player_commands.h"
#include "core/groups/rename_commands.h"
#include "core/groups/search_commands.h"
#include "core/groups/sort_commands.h"
#include "core/groups/user_field_commands.h"

#include <functional>

class TMemIniFile;

class TTunarisCore {
public:
    // The internal player plays through `player` (none: it plays nothing).
    TTunarisCore(Frontend& frontend, TCoreContext context, TPlayerPort* player = nullptr);
    ~TTunarisCore();
    TTunarisCore(const TTunarisCore&) = delete;
    TTunarisCore& operator=(const TTunarisCore&) = delete;

    Frontend& frontend;
    TCoreContext context;
    TCatalogueState state;

    // --- Command groups, by menu ---
    TMaintenanceCommands maintenance;            // Files: catalogue commands; Action: Cancel; scan options
    TSearchCommands search;                      // Search: search, options, histories; type-ahead
    TCoverSearchCommands covers;                 // Search: cover and duplicate-title searches
    TSortCommands sort;                          // Sort: results and whole database
    TEvaluationCommands evaluation;              // Evaluation
    TUserFieldCommands userField;                // Settings: user field
    TPlayerCommands player;                      // Action: playing; the player, its bars and timers
    TRenameCommands rename;                      // Files: rename files from tags
    TDuplicateCommands duplicates;               // Evaluation: duplicate songs in folders
    TCopyListCommands copyList;                  // Action and pop-up: the copy list
    TEvaluationExportCommands evaluationExports; // Evaluation: missing tags, statistics, folder summary
    TDuplicateTitleCommands duplicateTitles;     // Files: duplicate titles as CSV or HTML
    TExportCommands exports;                     // Export: HTML, SQL, CSV and text exports
    TClipboardCommands clipboard;                // Action and pop-up: the clipboard

    // --- The dispatcher ---
    // Runs one command: an exception ends it and its text is shown as an error message.
    // A command started while a catalogue command processes window events sees the
    // song table exactly as that command has left it so far.
    // Afterwards the song table is checked when context.CheckTableAfterCommands is set.
    void Dispatch(const std::function<void()>& command);
    // The one busy check: shows "Please wait until Database Operation is finished!" and
    // returns true while `buildflag` is raised. Every command that must not start during
    // a catalogue command or a busy export asks it first.
    bool RefuseWhileOperation();
    // The window is asked to close: raises ScanAborted. True when it may close now;
    // false while `buildflag` is raised: the dispatcher closes the window
    // (CloseMainWindow) as soon as the last busy command has returned.
    bool FormCloseQuery();

    // --- Start and close ---
    // The core's part of the program start, over the settings store: the user field,
    // the CSV separator and marker, the duration range, the type-ahead limit, the base folder, the histories and the
    // search options (the window has restored the check marks before). Then the
    // catalogue is loaded: false when it could not be (wrong size, unreadable, too large;
    // start-up ends there, and the old file goes aside before the first save).
    bool Start(const TMemIniFile& ini);
    // The preview of the loaded catalogue: its first and last records (more than 7).
    void ShowPreview();
    // The core's part of closing: the type-ahead limit into ini, then the histories, each
    // file written whatever befell the others. Answers the files that could not be.
    [[nodiscard]] TWriteFailures Close(TMemIniFile& ini);

    // The context of a search over this core's catalogue and grid, with its options.
    TSearchContext SearchContext();

private:
    friend class TMaintenanceCommands;
    friend class TBusyGuard;
    struct RemovalPass;

    // Runs work; an exception it throws is shown as an error message.
    void showingErrors(const std::function<void()>& work);

    // The removal pass in progress, whose gap is closed before any other command runs.
    RemovalPass* removal_ = nullptr;
    bool closePending_ = false;
};
