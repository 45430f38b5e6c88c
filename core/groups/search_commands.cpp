/*
 * Runs the Search menu's commands against the core state. The search commands set NormalSearch,
 * build a TSearchContext from the core and pass the four box texts to RunSearch. RunSearch writes
 * the histories, runs the engine and sets the caption, the layout and the player buttons from the
 * outcome. The option items toggle check marks and then re-read all six options into
 * state.searchOptions. The history files are loaded at the start, and a file that could not be
 * read is remembered per box, so that saving reports it instead of writing over it.
 */
#include "core/groups/search_commands.h"

#include "catalogue/search/search.h"
#include "catalogue/search/search_error.h"
#include "catalogue/search/search_history.h"
#include "catalogue/store/song_fields.h"
#include "core/core_internal.h"
#include "core/menu_items.h"

// Only the six check marks are read here; the user field number is added by the core's
// SearchContext.
TSearchOptions SearchOptionsFromChecks(const TMenuPort& menu)
{
    TSearchOptions o;
    o.SearchatanyPosition = menu.Checked(kSearchatanyPosition);
    o.SearchinFilenametoo = menu.Checked(kSearchinFilenametoo1);
    o.OnlyoneTitleperArtist = menu.Checked(kOnlyoneTitleperArtist1);
    o.SoundexSearch = menu.Checked(kSoundexSearch);
    o.Wildcards = menu.Checked(kWildcards);
    o.Regularexpression = menu.Checked(kRegularexpression);
    return o;
}

std::string SearchCaption(const TSearchOutcome& outcome, char decimalSeparator)
{
    const TTexts& t = Texts();
    switch (outcome.Kind) {
    case TSearchOutcome::NotRun: break;
    // NotRun breaks out to the empty string at the end; each other kind returns its own formatted
    // text.
    case TSearchOutcome::NothingFound: return Format(t.NothingFound, {outcome.Seconds}, decimalSeparator);
    case TSearchOutcome::Found:
        // LimitReached picks the "more" wording, since Count then stops at the limit rather than
        // at all matches.
        return Format(outcome.LimitReached ? t.FilesFoundMore : t.FilesFound,
                      {outcome.Seconds, static_cast<long long>(outcome.Count)}, decimalSeparator);
    }
    return {};
}

void RunSearch(Frontend& frontend, TSearchContext& ctx, std::string_view Title, std::string_view Artist,
               std::string_view Album, std::string_view UserField, int Max)
{
    // A limit of 0 or less returns before anything is touched; type-ahead item 0 stores 0, so that
    // keystrokes then do nothing here.
    if (Max <= 0) return;
    frontend.SetCaption(Texts().Searching);
    // A look-up for a list leaves the four histories alone.
    if (ctx.State.Searchmode != Searchforlist) {
        AddToHistory(frontend, TSearchBox::Titel, std::string(Title));
        AddToHistory(frontend, TSearchBox::Album, std::string(Album));
        AddToHistory(frontend, TSearchBox::Artist, std::string(Artist));
        AddToHistory(frontend, TSearchBox::Userfeldcombo, std::string(UserField));
    }
    const TSearchOutcome outcome = Search(ctx, Title, Artist, Album, UserField, Max);
    // The user field caption and the layout are set only when songs were found, before the result
    // caption.
    if (outcome.Kind == TSearchOutcome::Found) {
        frontend.ShowUserFieldCaption(UserFieldCaption(ctx.Options.UserFieldNumber));
        frontend.LayoutResults();
    }
    // A search that did not run keeps the "Searching" caption.
    if (outcome.Kind != TSearchOutcome::NotRun) frontend.SetCaption(SearchCaption(outcome, ctx.DecimalSeparator));
    if (outcome.Kind == TSearchOutcome::Found) {
        frontend.SetPositionTimer(true);
        frontend.SetPlayerButtonsEnabled(true);
    }
}

void TSearchCommands::search(int limit)
{
    // Resetting the mode on each search keeps an earlier list look-up from suppressing the
    // histories.
    state.searchState.Searchmode = NormalSearch;
    TSearchContext ctx = core.SearchContext();
    RunSearch(frontend, ctx, frontend.SearchText(TSearchBox::Titel), frontend.SearchText(TSearchBox::Artist),
              frontend.SearchText(TSearchBox::Album), frontend.SearchText(TSearchBox::Userfeldcombo), limit);
}

void TSearchCommands::SuchbuttonClick()
{
    // The empty-catalogue check comes before the busy check, so an empty catalogue gets the build
    // message even while a command runs.
    if (state.table.Anzahl < 1) {
        frontend.ShowMessage(TMsgKind::Error, Texts().BuildFirst, 900);
        return;
    }
    if (core.RefuseWhileOperation()) return;
    search(frontend.MaxErg());
}

void TSearchCommands::KayUpSearch(int key)
{
    // Enter takes the full path, with its checks and the MaxErg limit instead of the type-ahead
    // limit.
    if (key == kKeyEnter) {
        SuchbuttonClick();
        return;
    }
    // Deliberately checks neither `Anzahl` nor `buildflag`: it runs during a catalogue command.
    if (TermsAreBlank(frontend.SearchText(TSearchBox::Titel), frontend.SearchText(TSearchBox::Artist),
                      frontend.SearchText(TSearchBox::Album), frontend.SearchText(TSearchBox::Userfeldcombo))) {
        // Blank terms empty the result cells instead of running a search with nothing to match.
        state.erg.ClearNormalCells();
        return;
    }
    // A term still being typed may not be valid yet ("(" of a regular expression): the
    // error goes to the caption, so that no box takes the next keys.
    try {
        search(state.Ntypeahead);
    } catch (const ESearchError& e) {
        // On one line: each line break (CR LF or either alone) becomes a blank.
        std::string line;
        for (const char* c = e.what(); *c; ++c)
            if (*c == '\n' || *c == '\r') {
                line += ' ';
                // A CR LF pair gives one blank: "a\r\nb" becomes "a b", while "a\n\rb" becomes "a
                // b".
                if (*c == '\r' && c[1] == '\n') ++c;
            } else {
                line += *c;
            }
        frontend.SetCaption(line);
    }
}

void TSearchCommands::NTypeAheadSettingsClick(int tag)
{
    static const int kLimits[7] = {0, 10, 20, 50, 100, 200, 500};
    // A tag outside 0..6 switches type-ahead off without touching any check mark.
    const bool known = tag >= 0 && tag < 7;
    if (known) frontend.SetChecked(kTypeAheadItems[tag], true);
    // For example, tag 3 gives a limit of 50 and tag 0 gives 0, which switches type-ahead off.
    state.Ntypeahead = known ? kLimits[tag] : 0;
}

void TSearchCommands::ReadSearchOptions()
{
    state.searchOptions = SearchOptionsFromChecks(frontend);
}

void TSearchCommands::toggleOption(const char* item, const char* excluded)
{
    toggle(item);
    // The excluded item is cleared only when this item ended up checked; unchecking leaves the
    // other as it is.
    if (excluded && frontend.Checked(item)) frontend.SetChecked(excluded, false);
    ReadSearchOptions();
}

void TSearchCommands::SearchatanyPositionClick() { toggleOption(kSearchatanyPosition); }
void TSearchCommands::SearchinFilenametoo1Click() { toggleOption(kSearchinFilenametoo1); }
void TSearchCommands::OnlyoneTitleperArtist1Click() { toggleOption(kOnlyoneTitleperArtist1); }
void TSearchCommands::SoundexSearchClick() { toggleOption(kSoundexSearch); }
// Wildcard masks and regular expressions exclude each other.
void TSearchCommands::WildcardsearchClick() { toggleOption(kWildcards, kRegularexpression); }
void TSearchCommands::SearchregexClick() { toggleOption(kRegularexpression, kWildcards); }

void TSearchCommands::ResetsearchbuttonClick()
{
    frontend.SetSearchText(TSearchBox::Titel, "");
    frontend.SetSearchText(TSearchBox::Artist, "");
    frontend.SetSearchText(TSearchBox::Album, "");
    ResetResultGrid(state.erg);
    // The question defaults to No; only a Yes also clears the histories of all four boxes.
    if (frontend.Confirm(Texts().ClearHistoryToo, 0, TDefaultAnswer::No))
        clearHistories({TSearchBox::Titel, TSearchBox::Artist, TSearchBox::Album, TSearchBox::Userfeldcombo});
}

void TSearchCommands::clearHistories(std::initializer_list<TSearchBox> boxes)
{
    for (TSearchBox b : boxes) frontend.SetHistory(b, {});
}

void TSearchCommands::itles1Click() { clearHistories({TSearchBox::Titel}); }
void TSearchCommands::Album1Click() { clearHistories({TSearchBox::Album}); }
void TSearchCommands::Artists1Click() { clearHistories({TSearchBox::Artist}); }
void TSearchCommands::Userfield2Click() { clearHistories({TSearchBox::Userfeldcombo}); }
void TSearchCommands::AllFields1Click()
{
    clearHistories({TSearchBox::Artist, TSearchBox::Album, TSearchBox::Titel, TSearchBox::Userfeldcombo});
}

void TSearchCommands::selectAsSearch(TSearchBox box, int column)
{
    // The marked row, as for the pop-up's other commands (a right-click marks the row
    // under the mouse); with no song marked there is nothing to take.
    const int row = state.erg.Row();
    // Row 0 holds the captions, so a marked caption row or a row past the end takes nothing.
    if (row < 1 || row >= state.erg.RowCount()) return;
    const std::string text = state.erg.Cells(column, row);
    // The other two of the three boxes are blanked so that the search runs on this term alone; the
    // user field box keeps its text.
    for (TSearchBox b : {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist})
        frontend.SetSearchText(b, b == box ? text : std::string());
    SuchbuttonClick();
}

void TSearchCommands::SelectTitelasSearch1Click() { selectAsSearch(TSearchBox::Titel, 0); }
// Grid columns: 0 title, 1 album, 2 artist, the same numbers the result sorts use.
void TSearchCommands::SelectArtistasSearch1Click() { selectAsSearch(TSearchBox::Artist, 2); }
void TSearchCommands::SelectAlbumasSearch1Click() { selectAsSearch(TSearchBox::Album, 1); }

void TSearchCommands::LoadSearchHistories()
{
    // The order must match kHistoryFiles, since index i pairs a box with its file.
    const TSearchBox boxes[3] = {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> list;
        const std::error_code ec = LoadHistoryFile(context.SettingsFolder + kHistoryFiles[i], list);
        // A missing file counts as no error, as on a first start; any other error is kept so that
        // saving will not overwrite the file.
        unreadHistories_[i] = ec == std::errc::no_such_file_or_directory ? std::error_code() : ec;
        // After a failed read the box keeps the history it already had.
        if (ec) continue;
        SortHistory(list);
        frontend.SetHistory(boxes[i], list);
    }
}

TWriteFailures TSearchCommands::SaveSearchHistories()
{
    const TSearchBox boxes[3] = {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist};
    TWriteFailures failures;
    for (int i = 0; i < 3; ++i) {
        const std::string file = context.SettingsFolder + kHistoryFiles[i];
        // When a file could not be read, the read error stands as its failure and SaveHistoryFile
        // is not called for it.
        failures.Add(file, unreadHistories_[i] ? unreadHistories_[i] : SaveHistoryFile(file, frontend.History(boxes[i])));
    }
    return failures;
}

void TSearchCommands::SetDurationRange(bool useDuration, int32_t startLength, int32_t endLength)
{
    TSearchState& st = state.searchState;
    // The three values are stored as given, with no check that the start lies below the end.
    st.Useduration = useDuration;
    st.Startlength = startLength;
    st.Endlength = endLength;
}
