#pragma once
// The Search menu: the Search command, the type-ahead search, the search options,
// clearing boxes and histories, select-as-search (the grid's pop-up menu) and the
// histories' files. The option items keep the core's one copy of the search options in
// step with their check marks; the search command passes that copy to the engine, keeps
// the histories and writes the caption from what the engine answers.
#include "catalogue/search/search_run.h"
#include "catalogue/store/write_failure.h"
#include "core/command_group.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

// Key codes KayUpSearch tells apart (the window passes the key as it is pressed).
constexpr int kKeyEnter = 13;

// The Search menu's check marks (the user field is the core context's, see SearchContext).
TSearchOptions SearchOptionsFromChecks(const TMenuPort& menu);

// The caption that tells how a search ended; empty when it did not run.
std::string SearchCaption(const TSearchOutcome& outcome, char decimalSeparator);

// A search as the user starts it, with the options in ctx.Options: the caption
// "Searching", the histories (unless it is a look-up for a list), the engine, then the
// caption and the result layout. Errors of the engine propagate.
void RunSearch(Frontend& frontend, TSearchContext& ctx, std::string_view Title, std::string_view Artist,
               std::string_view Album, std::string_view UserField, int Max);

class TSearchCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    void SuchbuttonClick();
    // Key released in a search box (key pressed in `MaxErg`); the name keeps its old
    // spelling "Kay".
    void KayUpSearch(int key);
    // A type-ahead radio item: its Tag 0..6.
    void NTypeAheadSettingsClick(int tag);
    void SearchatanyPositionClick();
    void SearchinFilenametoo1Click();
    void OnlyoneTitleperArtist1Click();
    void SoundexSearchClick();
    void WildcardsearchClick();
    void SearchregexClick();
    void ResetsearchbuttonClick();
    // Clear history of the title box; the item is named `itles1`, without its "T".
    void itles1Click();
    void Album1Click();
    void Artists1Click();
    void Userfield2Click();
    void AllFields1Click();
    void SelectTitelasSearch1Click();
    void SelectArtistasSearch1Click();
    void SelectAlbumasSearch1Click();
    // The duration dialog's range (seconds, both bounds included) for the searches that follow.
    void SetDurationRange(bool useDuration, int32_t startLength, int32_t endLength);
    // The histories of the title, album and artist boxes from and to the data folder.
    void LoadSearchHistories();
    // Writes each of the three files, whatever befell the others; answers those that
    // could not be written. A file that was there at the start but could not be read is
    // not written over: it is answered with the reason it could not be read.
    [[nodiscard]] TWriteFailures SaveSearchHistories();
    // The search options from the check marks as the window has restored them (at the
    // start; the option items read them again whenever one toggles).
    void ReadSearchOptions();

private:
    void search(int limit);
    void selectAsSearch(TSearchBox box, int column);
    void clearHistories(std::initializer_list<TSearchBox> boxes);
    // Flips an option's check mark (and clears the one it excludes), then reads the options.
    void toggleOption(const char* item, const char* excluded = nullptr);

    // Why each history file (title, album, artist) could not be read at the start.
    std::array<std::error_code, 3> unreadHistories_;
};
