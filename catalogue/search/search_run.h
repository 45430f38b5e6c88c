#pragma once
// One search run: the linear walk over the catalogue in memory that collects the
// songs matching up to four terms and writes them into the result grid. It takes its
// options as values and never talks to the user; it answers what it found.
#include "catalogue/lists/result_grid.h"
#include "catalogue/search/column_candidates.h"
#include "catalogue/store/datenrecord.h"
#include "catalogue/store/song_table.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// What searches keep between them: the mode of the next one, the Soundex choice of the
// last one and the duration range.
struct TSearchState {
    TSearchmode Searchmode = NormalSearch;
    // The Soundex fallback of the last search that took the options: a look-up for a
    // list takes none of them and keeps this one.
    bool LastSoundex = false;
    // Duration range in seconds, both bounds included (the duration dialog sets it).
    bool Useduration = false;
    int32_t Startlength = 0;
    int32_t Endlength = 0;
};

// The duration dialog's range for each of its minute and second fields.
constexpr int kDurationFieldMax = 99999;

// Minutes and seconds as the dialog would hold them (each field within its range) in
// seconds: settings edited by hand cannot overflow it.
int32_t DurationSeconds(int64_t minutes, int64_t seconds);

// The Search menu's options, the one copy of its check marks (the search commands
// read the marks at the start and whenever one toggles), and the user field the
// fourth term is matched against.
struct TSearchOptions {
    bool SearchatanyPosition = true;
    bool SearchinFilenametoo = false;
    bool OnlyoneTitleperArtist = false;
    bool SoundexSearch = false;
    bool Wildcards = false;
    bool Regularexpression = false;
    uint8_t UserFieldNumber = 0; // 0..14
};

// Seconds on a monotonic clock; tests inject a fixed one.
using TSearchClock = std::function<double()>;

// What one search works on.
struct TSearchContext {
    TSongTable& Table;
    TResultGrid& Grid; // erg
    TSearchState& State;
    TSearchOptions Options;
    int StoredSortMode = 0;      // the order the cover walks leave the catalogue in
    char DecimalSeparator = '.'; // the user's, for the "%.3f" of the caption the command writes
    TSearchClock Clock;          // empty: the steady clock
    // Walk every record even where a search column could lead the walk: the plain
    // search the column scans are checked against.
    bool RecordsOnly = false;
};

// How a search ended; the search command turns it into the caption.
struct TSearchOutcome {
    enum TKind {
        NotRun,
        NothingFound,
        Found
    };
    TKind Kind = NotRun;
    int Count = 0;             // rows written
    bool LimitReached = false; // Count equals the search's Max: there may be more songs
    double Seconds = 0;
};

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

    // Terms as single-byte text (Windows-1252), prepared as Search leaves them.
    void SetTerms(std::string title, std::string artist, std::string album, std::string userField);
    // Regular expressions and wildcard masks match as typed; the other terms upper-cased.
    bool TermsKeepCase() const { return regex_ || wildcard_; }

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
    const TSearchOutcome& Outcome() const { return outcome_; }

    // For the cover walks.
    TSearchContext& Context() { return ctx_; }
    TSongTable& Table() { return ctx_.Table; }
    TSearchState& State() { return ctx_.State; }
    int Limit() const { return limit_; }
    int Count() const { return static_cast<int>(results_.size()); }
    int ResultIndex(int k) const { return results_[k]; }
    // Appends record index to the results; true when the limit is now reached.
    bool Collect(int index);
    bool ArtistListed(int index) const;
    // Copies of the collected results, taken before the catalogue is re-sorted.
    void Materialize();
    std::string_view ResultTitle(int k) const;

private:
    // The candidates of field f's search column, ascending, where the term's kind, the
    // options and the column allow; else none, and the walk visits every song.
    std::optional<TColumnCandidates> candidates(TSearchField f);
    bool fieldMatches(TTermMatcher* m, int index, int field);
    TTermMatcher* matcher(TSearchField f) const;
    bool columnMayLead(TSearchField f) const;
    bool matchesAll(int index);
    int songCount() const;
    const Datenrecord& result(int k) const;
    double elapsed() const;

    TSearchContext& ctx_;
    int limit_;
    int max_;
    // How this run matches, from the options and the mode when it starts.
    bool regex_ = false;
    bool wildcard_ = false;
    bool starting_ = false;
    bool soundex_ = false;
    bool onlyOnePerArtist_ = false; // skip a result whose title and artist are both listed
    double start_;
    std::vector<int32_t> results_;
    std::unordered_set<std::string> titleKeys_;
    std::unordered_set<std::string> artistKeys_;
    std::unique_ptr<TTermMatcher> title_, artist_, album_, user_;
    // The results once the catalogue order may change.
    std::vector<Datenrecord> snapshot_;
    TSearchOutcome outcome_;
};
