/*
 * Runs one search over the song table. The constructor fixes how terms match from the mode and
 * options, and SetTerms builds one matcher per non-empty term. A walk tests each song with the
 * four field checks and hands hits to AddResult. AddResult skips repeated title and artist pairs
 * when one per artist applies, and Collect appends the index until the limit. FillResultGrid then
 * writes the rows or reports nothing found, and FinishSearch records the outcome and empties the
 * lists. The cover walks call Collect, ArtistListed and Materialize directly, and Materialize
 * copies the results before the catalogue is re-sorted.
 */
#include "catalogue/search/search_run.h"

#include "catalogue/lists/song_row.h"
#include "catalogue/search/term_matcher.h"
#include "catalogue/store/song_fields.h"
#include "catalogue/texts/texts.h"
#include "platform/elapsed.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

int32_t DurationSeconds(int64_t minutes, int64_t seconds)
{
    // Each field is clamped to 0..kDurationFieldMax before combining, so the largest result is
    // 99999*60 + 99999 = 6099939, well within int32_t. A negative field counts as 0.
    return static_cast<int32_t>(std::clamp<int64_t>(minutes, 0, kDurationFieldMax) * 60 + std::clamp<int64_t>(seconds, 0, kDurationFieldMax));
}

namespace {

// Names which record text fieldMatches reads; FUser goes through Options.UserFieldNumber instead
// of a fixed field.
enum Field {
    FTitle,
    FAlbum,
    FArtist,
    FUser
};

// The single-byte text of a user field as the matchers see it; numbers are written
// into scratch, which leaves room to read past their end.
std::string_view userFieldBytes(const Datenrecord& r, int number, char (&scratch)[64])
{
    // Numbers 1 to 6 and 8 to 12 answer the record's stored bytes directly. Numbers 7, 13 and 14
    // are built by UserFieldValue and copied into scratch, at most 64 - 8 = 56 bytes, so the
    // zeroed tail the caller provides stays after them. Any other number answers an empty view. A
    // view into scratch is valid only while the caller's array lives.
    switch (number) {
    case 1: return r.Genre.Bytes();
    case 2: return r.Composer.Bytes();
    case 3: return r.Publisher.Bytes();
    case 4: return r.Copyright.Bytes();
    case 5: return r.Comment.Bytes();
    case 6: return r.Track.Bytes();
    case 8: return r.Jahr.Bytes();
    case 9: return r.OrigArtist.Bytes();
    case 10: return r.OrigReleaseYear.Bytes();
    case 11: return r.OrigAlbumTitel.Bytes();
    case 12: return r.OrigLyricst.Bytes();
    case 7:
    case 13:
    case 14: {
        const std::string v = UserFieldValue(r, number); // ASCII digits and colons
        const size_t n = std::min(v.size(), sizeof scratch - 8);
        std::memcpy(scratch, v.data(), n);
        return std::string_view(scratch, n);
    }
    default: return {};
    }
}

} // namespace

bool TermsAreBlank(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    // Any byte above the space ends the check, including every byte of 0x80 or more. A term made
    // only of accented letters therefore does not count as blank.
    for (std::string_view s : {a, b, c, d})
        for (char ch : s)
            if (static_cast<unsigned char>(ch) > ' ') return false;
    return true;
}

void ResetResultGrid(TResultGrid& grid)
{
    TGridUpdate update(grid);
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    // Row 0 keeps the captions and row 1 holds the placeholders.
    grid.SetRowCount(2);
    // The user-field cell too: a value left by an earlier result would belong to no song.
    for (int c = 0; c < TResultGrid::kColumns; ++c) grid.SetCells(c, 1, "n/a");
}

void WriteGridCaptions(TResultGrid& grid, const std::string& userFieldName)
{
    TGridUpdate update(grid);
    const TTexts& t = Texts();
    // Column 1 has no entry in the texts and gets the fixed caption "Album". Column 5 shows the
    // user field name passed in.
    const std::string* texts[7] = {&t.Title, nullptr, &t.Artist, &t.Year, &t.Duration, &userFieldName, &t.Filename};
    for (int c = 0; c < 7; ++c) grid.SetCells(c, 0, texts[c] ? *texts[c] : std::string("Album"));
}

TSearchRun::TSearchRun(TSearchContext& ctx, int limit, int max) : ctx_(ctx), limit_(limit), max_(max)
{
    TSearchState& st = ctx_.State;
    const TSearchOptions& o = ctx_.Options;
    if (st.Searchmode == Searchforlist) {
        // A look-up of one song for a list: each field starts with its term.
        starting_ = true;
        soundex_ = st.LastSoundex;
        onlyOnePerArtist_ = true;
    } else {
        regex_ = o.Regularexpression;
        wildcard_ = o.Wildcards;
        starting_ = !o.SearchatanyPosition;
        soundex_ = st.LastSoundex = o.SoundexSearch;
        // The artist-cover walk lists a title once per artist, the duplicate titles of an
        // artist every time.
        onlyOnePerArtist_ = st.Searchmode == ArtistCovers ||
                            (st.Searchmode != ArtistDuplicateTitles && o.OnlyoneTitleperArtist);
    }
    // An injected Clock serves both this start time and elapsed(), so the two readings always come
    // from the same source.
    start_ = ctx_.Clock ? ctx_.Clock() : SteadySeconds();
}

TSearchRun::~TSearchRun() = default;

double TSearchRun::elapsed() const
{
    return (ctx_.Clock ? ctx_.Clock() : SteadySeconds()) - start_;
}

void TSearchRun::SetTerms(std::string title, std::string artist, std::string album, std::string userField)
{
    // Regular expressions take precedence over wildcards, and wildcards over starting matches.
    // With none of these set, a term matches at any position. The Soundex fallback goes to every
    // matcher alike.
    TTermMatcher::Kind kind = regex_      ? TTermMatcher::Regex
                              : wildcard_ ? TTermMatcher::Wild
                              : starting_ ? TTermMatcher::Starting
                                          : TTermMatcher::AnyPosition;
    auto make = [&](std::string t) -> std::unique_ptr<TTermMatcher> {
        // An empty term gets no matcher, and fieldMatches then lets every song pass that field.
        if (t.empty()) return nullptr;
        return std::make_unique<TTermMatcher>(std::move(t), kind, soundex_);
    };
    title_ = make(std::move(title));
    artist_ = make(std::move(artist));
    album_ = make(std::move(album));
    user_ = make(std::move(userField));
}

bool TSearchRun::DurationMatches(int index) const
{
    const TSearchState& st = ctx_.State;
    if (!st.Useduration) return true;
    int32_t l = ctx_.Table.Songs[index].Laenge;
    // With a range of 120..180, a song whose Laenge is 180 passes and one of 181 does not.
    return st.Startlength <= l && l <= st.Endlength;
}

bool TSearchRun::fieldMatches(TTermMatcher* m, int index, int field)
{
    // A field without a term passes at once; otherwise the duration range is checked before any
    // text is read.
    if (!m) return true;
    if (!DurationMatches(index)) return false;
    const Datenrecord& r = ctx_.Table.Songs[index];
    if (field == FUser) {
        const int number = ctx_.Options.UserFieldNumber;
        // UserFieldNumber 0 selects no field, so a fourth term then matches no song at all.
        if (number == 0) return false;
        char scratch[64] = {};
        return m->Primary(userFieldBytes(r, number, scratch));
    }
    // The user field is tried only with Primary. Title, album and artist also fall back to Soundex
    // when the run uses it, and the title last to its file path when SearchinFilenametoo is set.
    std::string_view f = field == FTitle ? r.Titel.Bytes() : field == FAlbum ? r.Album.Bytes()
                                                                             : r.Artist.Bytes();
    if (m->Primary(f)) return true;
    if (soundex_ && m->SoundexSimilar(f)) return true;
    return field == FTitle && ctx_.Options.SearchinFilenametoo && m->PrimaryPath(r.Dateiname.Bytes());
}

bool TSearchRun::TitleMatches(int index) { return fieldMatches(title_.get(), index, FTitle); }
bool TSearchRun::AlbumMatches(int index) { return fieldMatches(album_.get(), index, FAlbum); }
bool TSearchRun::ArtistMatches(int index) { return fieldMatches(artist_.get(), index, FArtist); }
bool TSearchRun::UserFieldMatches(int index) { return fieldMatches(user_.get(), index, FUser); }

TTermMatcher* TSearchRun::matcher(TSearchField f) const
{
    switch (f) {
    case TSearchField::Title: return title_.get();
    case TSearchField::Album: return album_.get();
    case TSearchField::Artist: return artist_.get();
    }
    return nullptr;
}

bool TSearchRun::columnMayLead(TSearchField f) const
{
    const TTermMatcher* m = matcher(f);
    // Regular expressions, wildcards and RecordsOnly runs always walk the records.
    // ColumnNeedleUsable decides last whether the term's text suits a column scan.
    if (!m || ctx_.RecordsOnly) return false;
    if (m->TermKind() != TTermMatcher::Starting && m->TermKind() != TTermMatcher::AnyPosition) return false;
    // A title may match on its path instead, which the column does not hold.
    if (f == TSearchField::Title && ctx_.Options.SearchinFilenametoo) return false;
    return ColumnNeedleUsable(m->Term());
}

int TSearchRun::songCount() const
{
    // Anzahl and the vector's size can differ, so the smaller of the two bounds every walk and
    // every index stays inside both.
    return std::min<int>(ctx_.Table.Anzahl, static_cast<int>(ctx_.Table.Songs.size()));
}

std::optional<TColumnCandidates> TSearchRun::candidates(TSearchField f)
{
    if (!columnMayLead(f)) return std::nullopt;
    const TSearchColumnView col = ctx_.Table.SearchColumn(f);
    // A column without text, or with a count other than songCount, is refused, and the walk falls
    // back to visiting every record.
    if (!col.Text || col.Count != songCount()) return std::nullopt;
    return TColumnCandidates(col, *matcher(f), soundex_);
}

bool TSearchRun::matchesAll(int index)
{
    // The checks short-circuit in title, album, artist, user order, so the user field, which may
    // be built in scratch, is read last.
    return TitleMatches(index) && AlbumMatches(index) && ArtistMatches(index) && UserFieldMatches(index);
}

void TSearchRun::SearchNormal()
{
    const int n = songCount();
    // A result passes every term, so one field's column may lead the walk: the
    // longest term's, likely the rarest.
    size_t longest = 0;
    TSearchField leadField = TSearchField::Title;
    // Only a strictly longer term replaces the leader, so ties keep the earlier field in title,
    // album, artist order.
    for (TSearchField f : {TSearchField::Title, TSearchField::Album, TSearchField::Artist})
        if (columnMayLead(f) && matcher(f)->Term().size() > longest) {
            longest = matcher(f)->Term().size();
            leadField = f;
        }
    // longest stays 0 when no field may lead. Even when one may, candidates can still answer none,
    // and both cases fall through to the record walk below.
    if (longest > 0) {
        if (std::optional<TColumnCandidates> songs = candidates(leadField)) {
            for (int i = songs->Next(0); i < n; i = songs->Next(i + 1))
                if (matchesAll(i) && !AddResult(i)) return;
            FillResultGrid();
            return;
        }
    }
    // Records are 1368 bytes apart, beyond what the hardware prefetcher follows:
    // fetch the lines of the first field with a term (up to 32 characters of it)
    // well ahead of the walk.
    const char* base = reinterpret_cast<const char*>(ctx_.Table.Songs.data());
    // With no title, album or artist term, the title's offset is still the one prefetched.
    const size_t field = title_    ? offsetof(Datenrecord, Titel)
                         : album_  ? offsetof(Datenrecord, Album)
                         : artist_ ? offsetof(Datenrecord, Artist)
                                   : offsetof(Datenrecord, Titel);
    constexpr int kAhead = 16;
    for (int i = 0; i < n; ++i) {
        // Prefetching stops kAhead records before the end, so no address beyond the last record is
        // formed. The builtin is only a hint and changes no result.
        if (i + kAhead < n) {
            const char* p = base + static_cast<size_t>(i + kAhead) * sizeof(Datenrecord) + field;
            __builtin_prefetch(p);
            __builtin_prefetch(p + 32);
        }
        if (matchesAll(i) && !AddResult(i)) return;
    }
    FillResultGrid();
}

bool TSearchRun::ArtistListed(int index) const
{
    // The sets are filled by Collect only when one per artist or the title-cover mode applies;
    // otherwise they are empty and this answers false.
    return artistKeys_.count(FoldedKey(ctx_.Table.Songs[index].Artist.Bytes())) > 0;
}

bool TSearchRun::Collect(int index)
{
    results_.push_back(index);
    // Only the look-ups need the case-folded sets.
    if (onlyOnePerArtist_ || ctx_.State.Searchmode == TitleCovers) {
        const Datenrecord& r = ctx_.Table.Songs[index];
        titleKeys_.insert(FoldedKey(r.Titel.Bytes()));
        artistKeys_.insert(FoldedKey(r.Artist.Bytes()));
    }
    // With limit 1, as in a list look-up, the first collected song already ends the walk.
    return static_cast<int>(results_.size()) >= limit_;
}

bool TSearchRun::AddResult(int index)
{
    if (onlyOnePerArtist_) {
        const Datenrecord& r = ctx_.Table.Songs[index];
        // Title and artist are looked up in separate sets, so the two keys need not come from the
        // same earlier result. Skipping answers true, and the walk goes on.
        if (titleKeys_.count(FoldedKey(r.Titel.Bytes())) && artistKeys_.count(FoldedKey(r.Artist.Bytes())))
            return true;
    }
    // At the limit the grid is filled here, and false tells the walk to stop.
    if (Collect(index)) {
        FillResultGrid();
        return false;
    }
    return true;
}

void TSearchRun::Materialize()
{
    // The copies are taken once: a second call, or a call with no results, does nothing. From then
    // on, result() reads the copies.
    if (!snapshot_.empty() || results_.empty()) return;
    snapshot_.reserve(results_.size());
    for (int32_t i : results_) snapshot_.push_back(ctx_.Table.Songs[i]);
}

const Datenrecord& TSearchRun::result(int k) const
{
    return snapshot_.empty() ? ctx_.Table.Songs[results_[k]] : snapshot_[k];
}

std::string_view TSearchRun::ResultTitle(int k) const { return result(k).Titel.Bytes(); }

void TSearchRun::WriteResultRow(int& row, int k)
{
    // row advances after the write, so a caller writing several rows can pass one counter.
    WriteSongRow(ctx_.Grid, row++, result(k), ctx_.Options.UserFieldNumber);
}

void TSearchRun::FillResultGrid()
{
    if (results_.empty()) {
        ReportNothingFound();
        return;
    }
    {
        TGridUpdate update(ctx_.Grid);
        // One caption row plus one row per result: three results give four rows, written from row
        // 1.
        ctx_.Grid.SetRowCount(Count() + 1);
        int row = 1;
        for (int k = 0; k < Count(); ++k) WriteResultRow(row, k);
    }
    // FinishSearch reads the row count just set, so it must come after the block.
    FinishSearch();
}

void TSearchRun::FinishSearch()
{
    outcome_.Kind = TSearchOutcome::Found;
    outcome_.Count = ctx_.Grid.RowCount() - 1;
    // This compares with Max, not the run's limit. A list look-up with limit 1 and Max 50 that
    // finds one song reports that the limit was not reached.
    outcome_.LimitReached = outcome_.Count == max_;
    outcome_.Seconds = elapsed();
    results_.clear();
    snapshot_.clear();
}

void TSearchRun::ReportNothingFound()
{
    outcome_.Kind = TSearchOutcome::NothingFound;
    outcome_.Count = 0;
    outcome_.Seconds = elapsed();
    results_.clear();
    snapshot_.clear();
}
