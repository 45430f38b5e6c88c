/*
 * Holds the shared state, the context and every command group, and runs each command through
 * Dispatch. Dispatch first settles an open removal pass, then runs the command with errors shown
 * as messages, then performs a close that was put off while the catalogue was busy, and can check
 * table consistency. TBusyGuard raises the busy depth that RefuseWhileOperation and FormCloseQuery
 * test. Start reads the settings, the histories and the catalogue; Close stores the type-ahead
 * limit and saves the histories.
 */
#include "core/tunaris_core.h"

#include "catalogue/lists/song_row.h"
#include "catalogue/search/search_history.h"
#include "catalogue/search/sort.h"
#include "catalogue/store/catalogue_file.h"
#include "catalogue/store/ini_file.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/store/write_failure.h"
#include "core/core_internal.h"
#include "export/csv_settings.h"

#include <exception>
#include <stdexcept>
#include <utility>

TTunarisCore::TTunarisCore(Frontend& fe, TCoreContext ctx, TPlayerPort* playerPort)
    : frontend(fe),
      context(std::move(ctx)),
      maintenance(*this, state, context, fe),
      search(*this, state, context, fe),
      covers(*this, state, context, fe),
      sort(*this, state, context, fe),
      evaluation(*this, state, context, fe),
      userField(*this, state, context, fe),
      player(*this, state, context, fe, playerPort),
      rename(*this, state, context, fe),
      duplicates(*this, state, context, fe),
      copyList(*this, state, context, fe),
      evaluationExports(*this, state, context, fe),
      duplicateTitles(*this, state, context, fe),
      exports(*this, state, context, fe),
      clipboard(*this, state, context, fe)
{
    // Scans report progress through the frontend from the first command on.
    state.scan.progress = &frontend;
    WriteGridCaptions(state.erg, UserFieldCaption(context.UserFieldNumber));
}

TTunarisCore::~TTunarisCore() = default;

// Nested guards each add one to the depth and each destructor takes one away, so the depth returns
// to its value before the outermost guard.
TBusyGuard::TBusyGuard(TTunarisCore& core) : core_(core) { ++core_.state.buildflag.depth_; }

TBusyGuard::~TBusyGuard() { --core_.state.buildflag.depth_; }

void TTunarisCore::RemovalPass::settle()
{
    // The gap [gapBegin, gapEnd) is closed by moving the records behind it down to gapBegin. For
    // example, n=10, gapBegin=3, gapEnd=5 moves 5 records and leaves n=8 with an empty gap, so a
    // second call does nothing.
    if (gapEnd > gapBegin) {
        if (n > gapEnd) table.MoveRecords(gapBegin, gapEnd, n - gapEnd);
        n -= gapEnd - gapBegin;
        gapEnd = gapBegin;
    }
}

void TTunarisCore::Dispatch(const std::function<void()>& command)
{
    // A command that runs inside a removal pass's event processing sees the table
    // exactly as the pass describes it at this point.
    if (removal_) removal_->settle();
    // Errors of the command end here as messages; they never reach the caller.
    showingErrors(command);
    // A close asked for while the catalogue was busy runs here, once the last busy
    // command has returned: closing writes settings, which may fail like any command.
    if (closePending_ && !state.buildflag) {
        closePending_ = false;
        showingErrors([this] { frontend.CloseMainWindow(); });
    }
    // A mismatch throws from outside showingErrors, so it reaches the caller of Dispatch instead
    // of a message box.
    if (context.CheckTableAfterCommands)
        if (std::string d = state.table.CheckConsistency(); !d.empty()) throw std::logic_error("Song table out of step: " + d);
}

void TTunarisCore::showingErrors(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EWriteFailure& e) {
        ShowWriteFailure(frontend, e);
    } catch (const std::exception& e) {
        frontend.ShowMessage(TMsgKind::Error, e.what(), 0);
    } catch (...) {
        frontend.ShowMessage(TMsgKind::Error, "Unknown error", 0);
    }
}

bool TTunarisCore::RefuseWhileOperation()
{
    if (!state.buildflag) return false;
    frontend.ShowMessage(TMsgKind::Error, Texts().WaitForOperation, 900);
    return true;
}

bool TTunarisCore::FormCloseQuery()
{
    // Any running scan is told to stop even when the close is put off; Dispatch closes the window
    // once the busy command returns.
    state.scan.Control.ScanAborted = true;
    if (!state.buildflag) return true;
    closePending_ = true;
    return false;
}

TSearchContext TTunarisCore::SearchContext()
{
    TSearchContext ctx{state.table, state.erg, state.searchState, state.searchOptions, state.StoredSortMode, context.DecimalSeparator, {}};
    // The user field comes from the context, since the check marks do not hold it.
    ctx.Options.UserFieldNumber = context.UserFieldNumber;
    return ctx;
}

bool TTunarisCore::Start(const TMemIniFile& ini)
{
    // The check marks are read first; the settings below then fill the rest of the state.
    search.ReadSearchOptions();
    context.UserFieldNumber = ReadUserFieldNumber(ini);
    context.Csv = ReadCsvExportSettings(ini);
    state.StoredSortMode = ReadSortMode(ini);
    WriteGridCaptions(state.erg, UserFieldCaption(context.UserFieldNumber));
    TSearchState& st = state.searchState;
    st.Useduration = ini.ReadBool("DurationSettings", "UseDuration", false);
    const int minStart = ini.ReadInteger("DurationSettings", "MinStart", 0);
    state.Ntypeahead = ini.ReadInteger("TypeAhead", "NumberOfResults", 10);
    // The start bound defaults to 0 minutes and 0 seconds, the end bound to 100 minutes and 0
    // seconds.
    st.Startlength = DurationSeconds(minStart, ini.ReadInteger("DurationSettings", "SecStart", 0));
    st.Endlength =
        DurationSeconds(ini.ReadInteger("DurationSettings", "MinEnd", 100), ini.ReadInteger("DurationSettings", "SecEnd", 0));
    frontend.ShowUserFieldCaption(UserFieldCaption(context.UserFieldNumber));
    maintenance.LoadBaseFolder();
    // The catalogue's file name must be set before LoadCatalogue reads it.
    state.table.Datenbank = context.SettingsFolder + "mp3.db";
    search.LoadSearchHistories();
    bool loaded = false;
    // Going through Dispatch shows a load error as a message; loaded then stays false.
    Dispatch([&] { loaded = LoadCatalogue(state.table, frontend); });
    return loaded;
}

void TTunarisCore::ShowPreview()
{
    TResultGrid& g = state.erg;
    const TSongTable& t = state.table;
    // The preview needs 8 rows; a catalogue of 7 songs or fewer shows nothing.
    if (t.Anzahl <= 7) return;
    TGridUpdate batch(g);
    g.SetRowCount(8);
    // Records 1 to 3 (not 0 to 2), as the program has always shown them.
    for (int r = 1; r <= 3; ++r) WriteSongRow(g, r, t.Songs[r]);
    for (int col = 0; col < g.AllColCount(); ++col)
        if (!g.IsHiddenColumn(col)) g.SetCells(col, 4, "...");
    // Rows 5 to 7 show the last three records: with Anzahl 20, records 17, 18 and 19.
    for (int r = 5; r <= 7; ++r) WriteSongRow(g, r, t.Songs[t.Anzahl - 8 + r]);
    g.SetSelection({0, 0, 0, 0});
}

TWriteFailures TTunarisCore::Close(TMemIniFile& ini)
{
    // Only written into ini here; writing the file is left to the caller.
    ini.WriteInteger("TypeAhead", "NumberOfResults", state.Ntypeahead);
    TWriteFailures failures;
    // If saving throws, the error is shown and an empty failure list is returned.
    Dispatch([&] { failures = search.SaveSearchHistories(); });
    return failures;
}
