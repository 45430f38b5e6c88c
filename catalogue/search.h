#pragma once
// The search engine: one linear walk over the catalogue in memory that writes the
// songs matching up to four terms into the result grid, and the caption.
#include "catalogue/datenrecord.h"
#include "catalogue/frontend.h"
#include "catalogue/result_grid.h"
#include "catalogue/song_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// The search fields of the main window: set by each search from the menu (and by
// the cover walks), kept until the next search sets them again.
struct TSearchState {
    TSearchmode Searchmode = NormalSearch;
    bool Isregex = false;
    bool Iswildcard = false;
    bool Isstarting = false;
    bool Issoundex = false;
    bool SearchinFilenametoo = false;
    bool Onlyonetitle_artist = false;
    // Duration range in seconds, both bounds included (the duration dialog sets it).
    bool Useduration = false;
    int32_t Startlength = 0;
    int32_t Endlength = 0;
};

// Message texts of the search (the language switch overwrites them).
extern std::string TextSearching;          // "Tunaris: Searching ..."
extern std::string TextNothingFound;       // "Search finished in %.3f s, nothing found"
extern std::string TextFilesFound;         // "Search finished in %.3f s, %d files found"
extern std::string TextFilesFoundMore;     // ... "There might be more Songs. ..."
extern std::string TextDatabaseSorted;     // "Datebase was sorted in %.1f s"
extern std::string TextTitleFieldEmpty;    // "Title Field ist empty. ... Continue?"
extern std::string TextArtistFieldEmpty;   // "Artist Field ist empty. ... Continue?"
// Captions of the grid's row 0 (column 1 is always "Album", column 5 the user field).
extern std::string TextTitle;              // "Title"
extern std::string TextArtist;             // "Artist"
extern std::string TextYear;               // "Year"
extern std::string TextDuration;           // "Duration"
extern std::string TextFilename;           // "Filename"

// Seconds on a monotonic clock; tests inject a fixed one.
using TSearchClock = std::function<double()>;

// What one search needs of the main window.
struct TSearchContext {
    TSongTable& Table;
    TResultGrid& Grid;   // erg
    Frontend& Ui;
    TSearchState& State;
    std::string IniFile;          // settings file (RestoreSortMode after the cover walks)
    char DecimalSeparator = '.';  // the user's, for "%.3f"
    TSearchClock Clock;           // empty: the steady clock
};

// Thrown when a wildcard mask or a regular expression ends a search; the text is
// what the user sees.
class ESearchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one search in the mode ctx.State.Searchmode with terms as the boxes hold
// them (UTF-8); the options come from the Search menu's check items (Frontend::
// Checked: "SearchatanyPosition", "SearchinFilenametoo1", "OnlyoneTitleperArtist1",
// "SoundexSearch", "Wildcards", "Regularexpression"). Max <= 0 does nothing. Errors of the wildcard and regular-expression
// matchers propagate as ESearchError with the grid in its "n/a" state.
void Search(TSearchContext& ctx, std::string_view Title, std::string_view Artist, std::string_view Album,
            std::string_view UserField, int Max);

// The grid's "n/a" state: top-left cell selected, two rows, all seven cells of row 1 "n/a".
void ResetResultGrid(TResultGrid& grid);

// True when the texts hold nothing but blanks and control characters.
bool TermsAreBlank(std::string_view a, std::string_view b, std::string_view c, std::string_view d);

// Writes the captions of row 0 (column 5 from the user field name).
void WriteGridCaptions(TResultGrid& grid, const std::string& userFieldName);

class TTermMatcher;

// The data of one search run, shared by the walks, collectors and grid writers.
class TSearchRun {
public:
    TSearchRun(TSearchContext& ctx, int limit, int max);
    ~TSearchRun();
    TSearchRun(const TSearchRun&) = delete;
    TSearchRun& operator=(const TSearchRun&) = delete;

    // Terms as single-byte text (Windows-1252), prepared as Search step 8 leaves them.
    void SetTerms(std::string title, std::string artist, std::string album, std::string userField);

    void SearchNormal();
    bool DurationMatches(int index) const;
    bool TitleMatches(int index);
    bool AlbumMatches(int index);
    bool ArtistMatches(int index);
    bool UserFieldMatches(int index);
    bool AddResult(int index);
    void FillResultGrid();
    void WriteResultRow(int& row, int k);
    void FinishSearch();
    void ReportNothingFound();

    // For the cover walks.
    TSearchContext& Context() { return ctx_; }
    TSongTable& Table() { return ctx_.Table; }
    TSearchState& State() { return ctx_.State; }
    int Limit() const { return limit_; }
    int Count() const { return static_cast<int>(results_.size()); }
    int ResultIndex(int k) const { return results_[k]; }
    // Appends record index to the seven lists; true when the limit is now reached.
    bool Collect(int index);
    bool ArtistListed(int index) const;
    // Snapshot of the collected results' texts, taken before the catalogue is re-sorted.
    void Materialize();
    std::string_view ResultTitle(int k) const;

private:
    bool fieldMatches(TTermMatcher* m, int index, int field);
    double elapsed() const;

    TSearchContext& ctx_;
    int limit_;
    int max_;
    double start_;
    std::vector<int32_t> results_;
    std::unordered_set<std::string> titleKeys_;
    std::unordered_set<std::string> artistKeys_;
    std::unique_ptr<TTermMatcher> title_, artist_, album_, user_;
    // Texts of the results once the catalogue order may change (7 per result).
    std::vector<std::string> snapshot_;
    bool finished_ = false;
};
