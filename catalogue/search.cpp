/*
 * Searches the song table for records whose title, album, artist and user field match typed terms,
 * and shows the hits in the result grid. Search reads the options from the window, or forces them
 * for a list look-up, turns each non-empty term into a TTermMatcher and passes a TSearchRun to the
 * chosen mode. A matcher tests a field's Windows-1252 bytes by regular expression, wildcard mask,
 * prefix or substring, with Soundex and path fallbacks. TSearchRun collects hit indexes up to its
 * limit, then fills the grid and a caption with the elapsed time.
 */
#include "catalogue/search.h"

#include "catalogue/cover_search.h"
#include "catalogue/search_history.h"
#include "catalogue/song_fields.h"
#include "catalogue/soundex.h"
#include "catalogue/wildcard.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tags/codepage.h"
#include "tags/text_helpers.h"

// pcre2.h needs the code unit width set before inclusion; 8 selects the byte-oriented functions
// used here on UTF-8 subjects.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <chrono>
#include <cstring>

// Caption texts filled by Format: %.3f takes the elapsed seconds and %d the number of rows found.
std::string TextSearching = "Tunaris: Searching ...";
std::string TextNothingFound = "Search finished in %.3f s, nothing found";
std::string TextFilesFound = "Search finished in %.3f s, %d files found";
std::string TextFilesFoundMore = "Search finished in %.3f s, %d files found. There might be more Songs. Refine your "
                                 "search or increase the limit of displayed songs";
std::string TextDatabaseSorted = "Datebase was sorted in %.1f s";
std::string TextTitleFieldEmpty =
    "Title Field ist empty. Search will find any title with empty Title, this may take long. Continue?";
std::string TextArtistFieldEmpty =
    "Artist Field ist empty. Search will find any title with empty Artist, this may take long. Continue?";
std::string TextTitle = "Title";
std::string TextArtist = "Artist";
std::string TextYear = "Year";
std::string TextDuration = "Duration";
std::string TextFilename = "Filename";

namespace {

// The term's code and the field's computed code both have this many characters, padded with '0'.
constexpr int kSearchSoundexLength = 30;
// Terms are cut to this many Windows-1252 bytes after conversion, before trimming.
constexpr size_t kMaxTermLength = 255;
// Per-record budget of the regular-expression engine: far above what a sane
// expression needs on 255 characters, far below a runaway backtrack.
constexpr uint32_t kRegexMatchLimit = 1000000;

// Upper-cases only a to z; every other byte, 0x80 and above included, maps to itself, while the
// full Windows-1252 folding is left to AnsiUpper.
struct AsciiUpper {
    unsigned char t[256];
    AsciiUpper()
    {
        for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    }
};
const AsciiUpper kAscii;

inline unsigned char up(char c)
{
    return kAscii.t[static_cast<unsigned char>(c)];
}

bool startsWithUpper(std::string_view f, std::string_view t)
{
    if (t.size() > f.size()) return false;
    // Folds f through the ASCII table but compares t as given, so t must already be upper-case:
    // "beatles" starts with "BEA", not with "bea".
    for (size_t i = 0; i < t.size(); ++i)
        if (up(f[i]) != static_cast<unsigned char>(t[i])) return false;
    return true;
}

inline uint64_t load8(const char* p)
{
    uint64_t v;
    // memcpy reads eight bytes from any alignment without breaking aliasing rules.
    std::memcpy(&v, p, 8);
    return v;
}

// Whether t (upper-cased already) occurs in f upper-cased (ASCII letters only). Eight
// bytes at a time look for the first character in either case; the bytes up to 7
// past the end of f must be readable (record fields always are: more of the record
// follows).
bool containsUpper(std::string_view f, std::string_view t)
{
    const size_t m = t.size();
    if (m > f.size()) return false;
    const unsigned char first = static_cast<unsigned char>(t[0]);
    // The 0x20 bit is folded only for a letter, so 'b' and 'B' both hit; any other first byte is
    // searched exactly.
    const bool letter = first >= 'A' && first <= 'Z';
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    const uint64_t fold = letter ? kOnes * 0x20 : 0;
    // Example: first 'B' gives want bytes of 0x62; a byte 'B' (0x42) or 'b' (0x62), or-ed with
    // 0x20, becomes 0x62 and XORs to zero.
    const uint64_t want = kOnes * (letter ? first | 0x20 : first);
    const char* d = f.data();
    // Starts past last cannot hold all m bytes, but the block loads still read up to 7 bytes
    // beyond f.
    const size_t last = f.size() - m; // last possible start
    for (size_t p = 0; p <= last; p += 8) {
        const uint64_t x = (load8(d + p) | fold) ^ want;
        // Sets the high bit of each zero byte of x; a byte above a real zero can be flagged
        // falsely through the borrow, which the check of d[q] below rejects.
        uint64_t hits = (x - kOnes) & ~x & (kOnes * 0x80);
        while (hits) {
            // On a little-endian machine the lowest set bit is the earliest flagged byte, so
            // candidates come in rising order.
            const size_t q = p + (static_cast<size_t>(__builtin_ctzll(hits)) >> 3);
            hits &= hits - 1;
            // Candidates rise, so the first one past last ends the search.
            if (q > last) return false;
            size_t k = 1;
            while (k < m && up(d[q + k]) == static_cast<unsigned char>(t[k])) ++k;
            // The rest of t is compared first, then the first byte is confirmed, since it may be a
            // false hit of the zero-byte test.
            if (k == m && up(d[q]) == first) return true;
        }
    }
    return false;
}

// Whether needle (upper-cased with the full Windows-1252 mapping) occurs in f so upper-cased.
bool containsFolded(std::string_view f, std::string_view needle)
{
    const size_t m = needle.size();
    if (m > f.size()) return false;
    // needle must not be empty; Primary only calls this when wildNeedle_ has characters.
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    // Each start is tried byte by byte, folding f's bytes as they are read instead of copying the
    // field.
    for (size_t p = 0, last = f.size() - m; p <= last; ++p) {
        if (AnsiUpper(static_cast<unsigned char>(f[p])) != first) continue;
        size_t k = 1;
        while (k < m && AnsiUpper(static_cast<unsigned char>(f[p + k])) == static_cast<unsigned char>(needle[k])) ++k;
        if (k == m) return true;
    }
    return false;
}

// Windows-1252 bytes as UTF-8, into a buffer that keeps its capacity.
void ansiToUtf8Into(std::string& out, std::string_view bytes)
{
    out.clear();
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        // Bytes below 0x80 are the same in UTF-8 and are copied as they are; the others are
        // appended as their Windows-1252 code point.
        if (b < 0x80) out += ch;
        else AppendUtf8(out, Cp1252ToUnicode(b));
    }
}

// True for an empty string too; an ASCII field can go to PCRE2 unconverted, since ASCII is valid
// UTF-8.
bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void decodeUpper32(std::u32string& out, std::string_view utf8)
{
    // Each code point NextUtf8 steps over passes through UnicodeUpper1252; the wildcard path test
    // compares these with the mask decoded the same way.
    out.clear();
    size_t i = 0;
    while (i < utf8.size()) out += UnicodeUpper1252(NextUtf8(utf8, i));
}

// The single-byte text of a user field as the matchers see it; numbers are written
// into scratch, which leaves room to read past their end.
std::string_view userFieldBytes(const Datenrecord& r, int number, char (&scratch)[64])
{
    // Numbers 1 to 6 and 8 to 12 give stored text fields, 7, 13 and 14 a value formatted by
    // UserFieldValue, and any other number an empty view.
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
        const std::string v = UserFieldValue(r); // ASCII digits and colons
        // At most 56 bytes are kept, so 8 bytes of scratch always follow the view for
        // containsUpper's block loads.
        const size_t n = std::min(v.size(), sizeof scratch - 8);
        std::memcpy(scratch, v.data(), n);
        return std::string_view(scratch, n);
    }
    default: return {};
    }
}

// A folded copy through AnsiUpper, the key of the title and artist sets, so "Abba" and "ABBA" give
// one key.
std::string foldedKey(std::string_view bytes)
{
    std::string k(bytes);
    for (char& c : k) c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
    return k;
}

double steadySeconds()
{
    // Monotonic, so wall-clock changes do not affect the elapsed time; only differences of these
    // values are used.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// One prepared term: the primary test of its kind, the Soundex fallback and the
// file-name test, with everything per-search computed once.
class TTermMatcher {
public:
    // SetTerms picks Regex before Wild before Starting; AnyPosition is the remaining case.
    enum Kind { Regex, Wild, Starting, AnyPosition };

    TTermMatcher(std::string term, Kind kind, bool soundex) : term_(std::move(term)), kind_(kind)
    {
        // termUtf8_ serves PCRE2 and the path tests, which see UTF-8; term_ stays Windows-1252 for
        // the field tests.
        termUtf8_ = AnsiToUtf8(term_);
        // SoundexSimilar reads this code up to index kSearchSoundexLength - 1 and is called only
        // under the same Issoundex flag passed in here.
        if (soundex) soundexCode_ = SoundexAnsi(term_, kSearchSoundexLength);
        if (kind_ == Wild) {
            // The mask is folded for field tests and decoded to upper-cased code points for path
            // tests.
            maskUpper_ = foldedKey(term_);
            decodeUpper32(mask32_, termUtf8_);
            // A field that lacks the mask's longest literal run cannot match. Only a
            // mask that cannot reach a ninth '*' may skip the matcher, which raises it.
            if (std::count(maskUpper_.begin(), maskUpper_.end(), '*') <= 8) {
                // Example: "*BEAT*LES?" splits into "", "BEAT", "LES" and ""; "BEAT" is kept as
                // longest, and a tie keeps the earlier run.
                size_t b = 0;
                while (b < maskUpper_.size()) {
                    size_t e = maskUpper_.find_first_of("*?", b);
                    if (e == std::string::npos) e = maskUpper_.size();
                    if (e - b > wildNeedle_.size()) wildNeedle_ = maskUpper_.substr(b, e - b);
                    b = e + 1;
                }
            }
        }
        if (kind_ == Regex) compile();
        // Reserved once, so converting non-ASCII fields for the regex rarely reallocates.
        utf8Buf_.reserve(1024);
    }
    ~TTermMatcher()
    {
        // Each pointer stays null when compile failed or the kind is not Regex.
        if (match_) pcre2_match_data_free(match_);
        if (mctx_) pcre2_match_context_free(mctx_);
        if (code_) pcre2_code_free(code_);
    }
    TTermMatcher(const TTermMatcher&) = delete;
    TTermMatcher& operator=(const TTermMatcher&) = delete;

    // On the Windows-1252 bytes of a record field.
    bool Primary(std::string_view f)
    {
        switch (kind_) {
        case Regex:
            // ASCII fields go to PCRE2 directly; others are converted into utf8Buf_, reused from
            // record to record.
            if (isAscii(f)) return regexMatch(f);
            ansiToUtf8Into(utf8Buf_, f);
            return regexMatch(utf8Buf_);
        case Wild: {
            // The literal pre-test rejects most records before the full wildcard comparison.
            if (!wildNeedle_.empty() && !containsFolded(f, wildNeedle_)) return false;
            char buf[256];
            // Only the first 256 bytes of the field are folded and compared.
            size_t n = std::min(f.size(), sizeof buf);
            for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(AnsiUpper(static_cast<unsigned char>(f[i])));
            return CompareWildString(maskUpper_, std::string_view(buf, n));
        }
        // Search's prepare upper-cased term_, so these compare without case on ASCII letters only.
        case Starting: return startsWithUpper(f, term_);
        case AnyPosition: return containsUpper(f, term_);
        }
        return false;
    }

    // On a path: the file system's bytes, UTF-8 in practice.
    bool PrimaryPath(std::string_view path)
    {
        switch (kind_) {
        // Paths go to PCRE2 unconverted; PCRE2_MATCH_INVALID_UTF lets subjects with invalid UTF-8
        // be matched instead of rejected.
        case Regex: return regexMatch(path);
        case Wild:
            decodeUpper32(path32_, path);
            return CompareWildString32(mask32_, path32_);
        // termUtf8_ is the upper-cased term in the path's encoding; only ASCII letters of the path
        // are folded.
        case Starting: return startsWithUpper(path, termUtf8_);
        case AnyPosition: return containsUpper(path, termUtf8_);
        }
        return false;
    }

    // Soundex of the field (upper-cased, which the code does not see) equals the term's.
    bool SoundexSimilar(std::string_view f) const
    {
        // An empty field has no first letter and never matches.
        if (f.empty()) return false;
        char code[kSearchSoundexLength];
        unsigned char first = static_cast<unsigned char>(f[0]);
        // The first letter stays a letter, upper-cased, and must equal the first character of the
        // term's code.
        code[0] = static_cast<char>(up(static_cast<char>(first)));
        if (code[0] != soundexCode_[0]) return false;
        size_t size = 1;
        int previous = SoundexScore(first);
        for (size_t i = 1; i < f.size() && size < kSearchSoundexLength; ++i) {
            int s = SoundexScore(static_cast<unsigned char>(f[i]));
            // A digit is added only for a positive score differing from the previous one, so
            // adjacent letters of one group give one digit; a 0 score resets the run, while -1
            // leaves previous as it was.
            if (s > 0 && s != previous) {
                // Returns at the first digit differing from the term's code instead of building
                // the whole code.
                if (soundexCode_[size] != '0' + s) return false;
                ++size;
            }
            if (s != -1) previous = s;
        }
        // Positions the field did not reach must be '0' in the term's code, its padding.
        for (; size < kSearchSoundexLength; ++size)
            if (soundexCode_[size] != '0') return false;
        return true;
    }

private:
    void compile()
    {
        int err = 0;
        PCRE2_SIZE offset = 0;
        code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(termUtf8_.data()), termUtf8_.size(),
                              PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &offset, nullptr);
        // A failed compile leaves code_ null and records the message with PCRE2's error offset.
        if (!code_) {
            PCRE2_UCHAR msg[256];
            pcre2_get_error_message(err, msg, sizeof msg);
            compileError_ = Format("Regular expression %s: %s at offset %d",
                                   {termUtf8_, std::string(reinterpret_cast<char*>(msg)), static_cast<long long>(offset)});
            return;
        }
        pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE); // the interpreter serves when JIT is unavailable
        // Match data sized from the pattern, reused for every record.
        match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
        mctx_ = pcre2_match_context_create(nullptr);
        // The limit caps backtracking per call; reaching it makes pcre2_match return an error,
        // which regexMatch throws.
        pcre2_set_match_limit(mctx_, kRegexMatchLimit);
    }

    bool regexMatch(std::string_view subject)
    {
        // Like the engine the search was written for, a bad expression fails at the
        // first record it is tested on, not before.
        if (!code_) throw ESearchError(compileError_);
        int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match_, mctx_);
        // Any non-negative result counts as a match, including 0, which PCRE2 returns when the
        // match data has too few slots.
        if (rc >= 0) return true;
        // Every other negative code, the match limit among them, ends the search with an
        // ESearchError.
        if (rc == PCRE2_ERROR_NOMATCH) return false;
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(rc, msg, sizeof msg);
        throw ESearchError(Format("Regular expression %s: %s", {termUtf8_, std::string(reinterpret_cast<char*>(msg))}));
    }

    // Windows-1252, upper-cased by Search for Starting and AnyPosition, kept as typed otherwise.
    std::string term_;
    Kind kind_;
    std::string termUtf8_;
    std::string soundexCode_;
    std::string maskUpper_;
    // Empty when the mask has more than eight '*' or no literal run.
    std::string wildNeedle_;
    std::u32string mask32_;
    // Scratch for decoded paths, reused from record to record.
    std::u32string path32_;
    std::string utf8Buf_;
    pcre2_code* code_ = nullptr;
    pcre2_match_data* match_ = nullptr;
    pcre2_match_context* mctx_ = nullptr;
    // Set by a failed compile, thrown at the first regex test.
    std::string compileError_;
};

namespace {
// FUser tests the numbered user field, with no Soundex or path fallback.
enum Field { FTitle, FAlbum, FArtist, FUser };
}

bool TermsAreBlank(std::string_view a, std::string_view b, std::string_view c, std::string_view d)
{
    // True when every byte of all four terms is a space or control byte, empty terms included;
    // bytes of 0x80 and above count as text.
    for (std::string_view s : {a, b, c, d})
        for (char ch : s)
            if (static_cast<unsigned char>(ch) > ' ') return false;
    return true;
}

void ResetResultGrid(TResultGrid& grid)
{
    TGridUpdate update(grid);
    grid.SetSelection(TGridRect{0, 0, 0, 0});
    // Row 0 holds the captions and row 1 is the single placeholder row.
    grid.SetRowCount(2);
    // The user-field cell too: a value left by an earlier result would belong to no song.
    for (int c = 0; c < TResultGrid::kColumns; ++c) grid.SetCells(c, 1, "n/a");
}

void WriteGridCaptions(TResultGrid& grid, const std::string& userFieldName)
{
    TGridUpdate update(grid);
    const std::string* texts[7] = {&TextTitle, nullptr, &TextArtist, &TextYear, &TextDuration, &userFieldName, &TextFilename};
    // Column 1 is always captioned "Album", the only column without a text variable.
    for (int c = 0; c < 7; ++c) grid.SetCells(c, 0, texts[c] ? *texts[c] : std::string("Album"));
}

TSearchRun::TSearchRun(TSearchContext& ctx, int limit, int max) : ctx_(ctx), limit_(limit), max_(max)
{
    // ctx_.Clock, when set, replaces the steady clock, and elapsed uses the same source, so the
    // difference stays consistent.
    start_ = ctx_.Clock ? ctx_.Clock() : steadySeconds();
}

TSearchRun::~TSearchRun() = default;

double TSearchRun::elapsed() const
{
    return (ctx_.Clock ? ctx_.Clock() : steadySeconds()) - start_;
}

void TSearchRun::SetTerms(std::string title, std::string artist, std::string album, std::string userField)
{
    const TSearchState& st = ctx_.State;
    TTermMatcher::Kind kind = st.Isregex      ? TTermMatcher::Regex
                              : st.Iswildcard ? TTermMatcher::Wild
                              : st.Isstarting ? TTermMatcher::Starting
                                              : TTermMatcher::AnyPosition;
    auto make = [&](std::string t) -> std::unique_ptr<TTermMatcher> {
        // An empty term gives no matcher, and fieldMatches then lets every record through for that
        // field.
        if (t.empty()) return nullptr;
        return std::make_unique<TTermMatcher>(std::move(t), kind, st.Issoundex);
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
    // Both bounds are inclusive: with Startlength 120 and Endlength 180, lengths 120 and 180 pass
    // and 181 fails.
    return st.Startlength <= l && l <= st.Endlength;
}

bool TSearchRun::fieldMatches(TTermMatcher* m, int index, int field)
{
    // A field without a term matches with no duration test; every field that has a term tests the
    // duration, so it filters only when at least one term is set.
    if (!m) return true;
    if (!DurationMatches(index)) return false;
    const Datenrecord& r = ctx_.Table.Songs[index];
    if (field == FUser) {
        // With no user field chosen, a user-field term matches nothing.
        if (UserFieldNumber == 0) return false;
        // Zeroed, so the bytes past a formatted value that containsUpper's block loads read are
        // defined.
        char scratch[64] = {};
        return m->Primary(userFieldBytes(r, UserFieldNumber, scratch));
    }
    std::string_view f = field == FTitle ? r.Titel.Bytes() : field == FAlbum ? r.Album.Bytes() : r.Artist.Bytes();
    // The primary test comes first, then Soundex, then for the title the path, each tried only
    // when the one before fails.
    if (m->Primary(f)) return true;
    if (ctx_.State.Issoundex && m->SoundexSimilar(f)) return true;
    return field == FTitle && ctx_.State.SearchinFilenametoo && m->PrimaryPath(r.Dateiname.Bytes());
}

bool TSearchRun::TitleMatches(int index) { return fieldMatches(title_.get(), index, FTitle); }
bool TSearchRun::AlbumMatches(int index) { return fieldMatches(album_.get(), index, FAlbum); }
bool TSearchRun::ArtistMatches(int index) { return fieldMatches(artist_.get(), index, FArtist); }
bool TSearchRun::UserFieldMatches(int index) { return fieldMatches(user_.get(), index, FUser); }

void TSearchRun::SearchNormal()
{
    ctx_.State.SearchinFilenametoo = ctx_.Ui.Checked("SearchinFilenametoo1");
    // Bounded by both Anzahl and the vector's size, so neither is exceeded.
    const int n = std::min<int>(ctx_.Table.Anzahl, static_cast<int>(ctx_.Table.Songs.size()));
    // Records are 1368 bytes apart, beyond what the hardware prefetcher follows:
    // fetch the lines of the first field with a term (up to 32 characters of it)
    // well ahead of the walk.
    const char* base = reinterpret_cast<const char*>(ctx_.Table.Songs.data());
    // Prefetches the first field with a term, in the order title, album, artist; title when none
    // has one.
    const size_t field = title_ ? offsetof(Datenrecord, Titel)
                         : album_ ? offsetof(Datenrecord, Album)
                         : artist_ ? offsetof(Datenrecord, Artist)
                                   : offsetof(Datenrecord, Titel);
    constexpr int kAhead = 16;
    for (int i = 0; i < n; ++i) {
        // No prefetch past the last record, so the address stays inside the table.
        if (i + kAhead < n) {
            const char* p = base + static_cast<size_t>(i + kAhead) * sizeof(Datenrecord) + field;
            __builtin_prefetch(p);
            __builtin_prefetch(p + 32);
        }
        // Evaluated left to right with short-circuit, so later fields are tested only on records
        // that passed the earlier ones.
        if (TitleMatches(i) && AlbumMatches(i) && ArtistMatches(i) && UserFieldMatches(i))
            if (!AddResult(i)) return;
    }
    // Reached only when the limit was not hit; AddResult fills the grid itself when it is.
    FillResultGrid();
}

bool TSearchRun::ArtistListed(int index) const
{
    // Looks for the record's folded artist among the collected artists, which Collect only gathers
    // with Onlyonetitle_artist or TitleCovers.
    return artistKeys_.count(foldedKey(ctx_.Table.Songs[index].Artist.Bytes())) > 0;
}

bool TSearchRun::Collect(int index)
{
    results_.push_back(index);
    const TSearchState& st = ctx_.State;
    // Only the look-ups need the case-folded sets.
    if (st.Onlyonetitle_artist || st.Searchmode == TitleCovers) {
        const Datenrecord& r = ctx_.Table.Songs[index];
        titleKeys_.insert(foldedKey(r.Titel.Bytes()));
        artistKeys_.insert(foldedKey(r.Artist.Bytes()));
    }
    // True once the count reaches limit_, for example at the first hit of a list look-up, whose
    // limit is 1.
    return static_cast<int>(results_.size()) >= limit_;
}

bool TSearchRun::AddResult(int index)
{
    if (ctx_.State.Onlyonetitle_artist) {
        const Datenrecord& r = ctx_.Table.Songs[index];
        // Skips the record when its title is among collected titles and its artist among collected
        // artists; the sets are separate, so with (A, X) and (B, Y) collected, (A, Y) is skipped
        // too.
        if (titleKeys_.count(foldedKey(r.Titel.Bytes())) && artistKeys_.count(foldedKey(r.Artist.Bytes())))
            return true;
    }
    // False only when the limit is reached, after the grid is filled, which makes SearchNormal
    // stop.
    if (Collect(index)) {
        FillResultGrid();
        return false;
    }
    return true;
}

void TSearchRun::Materialize()
{
    // Runs once per result set: a later call does nothing while a snapshot exists, and an empty
    // result needs none.
    if (!snapshot_.empty() || results_.empty()) return;
    // Seven strings per result in grid column order, addressed as k * 7 + column.
    snapshot_.reserve(results_.size() * 7);
    for (int32_t i : results_) {
        const Datenrecord& r = ctx_.Table.Songs[i];
        snapshot_.push_back(AnsiToUtf8(r.Titel.Bytes()));
        snapshot_.push_back(AnsiToUtf8(r.Album.Bytes()));
        snapshot_.push_back(AnsiToUtf8(r.Artist.Bytes()));
        snapshot_.push_back(AnsiToUtf8(r.Jahr.Bytes()));
        snapshot_.push_back(FormatDuration(r.Laenge));
        snapshot_.push_back(UserFieldValue(r));
        // The path is kept as its bytes, unconverted, just as the unsnapshotted row writes it.
        snapshot_.push_back(std::string(r.Dateiname.Bytes()));
    }
}

std::string_view TSearchRun::ResultTitle(int k) const
{
    // With a snapshot the title is UTF-8; without one it is the record's Windows-1252 bytes, so
    // the encoding depends on whether Materialize ran.
    if (!snapshot_.empty()) return snapshot_[static_cast<size_t>(k) * 7];
    return ctx_.Table.Songs[results_[k]].Titel.Bytes();
}

void TSearchRun::WriteResultRow(int& row, int k)
{
    TResultGrid& g = ctx_.Grid;
    if (!snapshot_.empty()) {
        // Grid columns: title, album, artist, year, duration, user value, path.
        for (int c = 0; c < 7; ++c) g.SetCells(c, row, snapshot_[static_cast<size_t>(k) * 7 + c]);
    } else {
        const Datenrecord& r = ctx_.Table.Songs[results_[k]];
        // One buffer serves the four text columns, so a row needs one allocation for them.
        std::string buf;
        buf.reserve(256);
        ansiToUtf8Into(buf, r.Titel.Bytes());
        g.SetCells(0, row, buf);
        ansiToUtf8Into(buf, r.Album.Bytes());
        g.SetCells(1, row, buf);
        ansiToUtf8Into(buf, r.Artist.Bytes());
        g.SetCells(2, row, buf);
        ansiToUtf8Into(buf, r.Jahr.Bytes());
        g.SetCells(3, row, buf);
        g.SetCells(4, row, FormatDuration(r.Laenge));
        g.SetCells(5, row, UserFieldValue(r));
        g.SetCells(6, row, r.Dateiname.Bytes());
    }
    // row is advanced here, so callers pass the same counter for consecutive rows.
    ++row;
}

void TSearchRun::FillResultGrid()
{
    // An empty result only sets the nothing-found caption and leaves ResetResultGrid's placeholder
    // row.
    if (results_.empty()) {
        ReportNothingFound();
        return;
    }
    {
        TGridUpdate update(ctx_.Grid);
        // One row per result after the caption row.
        ctx_.Grid.SetRowCount(Count() + 1);
        int row = 1;
        for (int k = 0; k < Count(); ++k) WriteResultRow(row, k);
    }
    FinishSearch();
}

void TSearchRun::FinishSearch()
{
    ShowUserFieldCaption();
    ctx_.Ui.LayoutResults();
    const double seconds = elapsed();
    // Counts grid rows, not results_, less the caption row.
    const int count = ctx_.Grid.RowCount() - 1;
    // The "more" text is chosen when the rows reach max_, the caller's Max, not the run's limit; a
    // list look-up with limit 1 and Max 100 gets the plain text.
    const std::string& text = count == max_ ? TextFilesFoundMore : TextFilesFound;
    ctx_.Ui.SetCaption(Format(text, {seconds, static_cast<long long>(count)}, ctx_.DecimalSeparator));
    // With results and snapshot cleared, a second FillResultGrid would report nothing found.
    results_.clear();
    snapshot_.clear();
    ctx_.Ui.SetPositionTimer(true);
    ctx_.Ui.SetPlayerButtonsEnabled(true);
}

void TSearchRun::ReportNothingFound()
{
    ctx_.Ui.SetCaption(Format(TextNothingFound, {elapsed()}, ctx_.DecimalSeparator));
    results_.clear();
    snapshot_.clear();
}

void Search(TSearchContext& ctx, std::string_view Title, std::string_view Artist, std::string_view Album,
            std::string_view UserField, int Max)
{
    // A Max of zero or less returns before any caption or grid change.
    if (Max <= 0) return;
    // Blank terms clear the normal cells first; the search still runs.
    if (TermsAreBlank(Title, Artist, Album, UserField)) ctx.Grid.ClearNormalCells();
    ctx.Ui.SetCaption(TextSearching);

    TSearchState& st = ctx.State;
    int limit;
    // A list look-up forces a prefix search for one result, skips repeated title and artist pairs,
    // and leaves the history untouched.
    if (st.Searchmode == Searchforlist) {
        // A look-up of one song for a list; Issoundex stays as the last search left it.
        st.Onlyonetitle_artist = true;
        limit = 1;
        st.Iswildcard = false;
        st.Isstarting = true;
        st.Isregex = false;
    } else {
        st.Onlyonetitle_artist = ctx.Ui.Checked("OnlyoneTitleperArtist1");
        limit = Max;
        AddToHistory(ctx.Ui, TSearchBox::Titel, std::string(Title));
        AddToHistory(ctx.Ui, TSearchBox::Album, std::string(Album));
        AddToHistory(ctx.Ui, TSearchBox::Artist, std::string(Artist));
        AddToHistory(ctx.Ui, TSearchBox::Userfeldcombo, std::string(UserField));
        st.Iswildcard = ctx.Ui.Checked("Wildcards");
        // Prefix search is the default: it is off only when the any-position box is checked.
        st.Isstarting = !ctx.Ui.Checked("SearchatanyPosition");
        st.Isregex = ctx.Ui.Checked("Regularexpression");
        st.Issoundex = ctx.Ui.Checked("SoundexSearch");
    }
    // Only prefix and substring terms are upper-cased here; wildcard masks are folded by the
    // matcher and regular expressions keep their case.
    const bool upperCase = !(st.Isregex || st.Iswildcard);
    auto prepare = [&](std::string_view utf8) {
        // The UTF-8 term becomes Windows-1252 to compare with record bytes, is cut to 255 bytes,
        // upper-cased through the ASCII table when needed, then passed to TrimControl.
        std::string t = Utf8ToAnsi(utf8);
        if (t.size() > kMaxTermLength) t.resize(kMaxTermLength);
        if (upperCase)
            for (char& c : t) c = static_cast<char>(up(c));
        return TrimControl(t);
    };

    TSearchRun run(ctx, limit, Max);
    run.SetTerms(prepare(Title), prepare(Artist), prepare(Album), prepare(UserField));
    ResetResultGrid(ctx.Grid);
    // Each mode gets the prepared run; any mode without a case here, the list look-up included,
    // runs the normal search.
    switch (st.Searchmode) {
    case TitleCovers: SearchTitleCovers(run); break;
    case ArtistCovers: SearchArtistCovers(run); break;
    case ArtistDuplicateTitles: SearchArtistDuplicateTitles(run); break;
    default: run.SearchNormal(); break;
    }
}
