#include "catalogue/store/column_scan.h"

#include "catalogue/search/search.h"
#include "catalogue/search/sort.h"
#include "tags/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Pieces of field texts: case variants, Windows-1252 letters, bytes next to the case
// bit, Soundex look-alikes, regular-expression and wildcard characters, and '\0'.
const std::vector<std::string> kPieces = {
    "love", "LOVE", "Love", "the ", "The ", "wall", "Wall", "qu", "QU", "\xE9t\xE9", "\xC9T\xC9", "\xFF",
    "\x80", " ", "a", "b", "Z", "@", "`", "[", "{", "robert", "Rupert", "tim",
    "Tina", "x", "?", "*", "(", "aaa", std::string("\0", 1), "e", "E", "st", "ST", "."};

std::string randomText(std::mt19937& rng, int maxPieces)
{
    std::string t;
    for (int k = static_cast<int>(rng() % (maxPieces + 1)); k > 0; --k) {
        const std::string& p = kPieces[rng() % kPieces.size()];
        // '\0' only now and then, as a hostile file might hold it.
        if (p == std::string_view("\0", 1) && rng() % 4) continue;
        t += p;
    }
    return t;
}

void setText(Tagstring& s, std::mt19937& rng)
{
    s.SetBytes(randomText(rng, 6));
    // A length byte past the capacity reads as the capacity.
    if (rng() % 50 == 0) s.Len = 200;
}

Datenrecord randomSong(std::mt19937& rng)
{
    Datenrecord r{};
    setText(r.Titel, rng);
    setText(r.Album, rng);
    setText(r.Artist, rng);
    setText(r.Genre, rng);
    setText(r.Composer, rng);
    setText(r.Track, rng);
    r.Comment.SetBytes(randomText(rng, 8));
    r.Jahr.SetBytes(std::to_string(1990 + rng() % 40));
    r.Laenge = static_cast<int32_t>(rng() % 400);
    r.Dateiname.SetBytes("/m/" + randomText(rng, 4) + ".mp3");
    return r;
}

// The only writes to the table: a fill, and what it goes through between searches
// (adds, removals, sorts, tag replaces).
void addSongs(TSongTable& t, std::mt19937& rng, int count, bool anywhere)
{
    for (; count > 0; --count) {
        const int32_t at = anywhere ? static_cast<int32_t>(rng() % (t.Anzahl + 1)) : t.Anzahl;
        t.Add(randomSong(rng));
        // The new last song moves to `at`, the ones from there one place on.
        std::vector<uint32_t> from(static_cast<size_t>(t.Anzahl - at));
        for (size_t k = 0; k < from.size(); ++k) from[k] = k == 0 ? static_cast<uint32_t>(from.size() - 1) : static_cast<uint32_t>(k - 1);
        t.Reorder(at, from);
    }
}

void changeTable(TSongTable& t, std::mt19937& rng)
{
    switch (rng() % 4) {
    case 0: addSongs(t, rng, 1 + static_cast<int>(rng() % 5), true); break;
    case 1:
        for (int k = 1 + static_cast<int>(rng() % 5); k > 0 && t.Anzahl > 0; --k) {
            const int32_t i = static_cast<int32_t>(rng() % t.Anzahl);
            t.MoveRecords(i, i + 1, t.Anzahl - i - 1);
            t.Truncate(t.Anzahl - 1);
        }
        break;
    case 2: SortDatabase(t, static_cast<int>(rng() % 8)); break;
    case 3:
        for (int k = 1 + static_cast<int>(rng() % 5); k > 0 && t.Anzahl > 0; --k) {
            const int32_t i = static_cast<int32_t>(rng() % t.Anzahl);
            Datenrecord r = t.Songs[static_cast<size_t>(i)];
            Tagstring* fields[] = {&r.Titel, &r.Album, &r.Artist};
            setText(*fields[rng() % 3], rng);
            t.Change(i, r);
        }
        break;
    }
}

std::string asciiUpper(std::string s)
{
    for (char& c : s) c = FoldSearchByte(c);
    return s;
}

TEST(ColumnScan, FindsWhatTheFoldedTextsHold)
{
    std::mt19937 rng(5);
    std::vector<Datenrecord> songs;
    for (int i = 0; i < 400; ++i) songs.push_back(randomSong(rng));
    TSearchColumn column;
    ASSERT_TRUE(column.Build(songs.data(), static_cast<int32_t>(songs.size()), TSearchField::Title));
    const TSearchColumnView view = column.View();
    // Each vector width the processor has, round by round.
    for (int round = 0; round < 4000; ++round) {
        const TColumnScanner scanner = round % 2 ? TColumnScanner::Avx2 : TColumnScanner::Sse2;
        if (!ColumnScannerAvailable(scanner)) continue;
        const std::string_view source = songs[rng() % songs.size()].Titel.Bytes();
        std::string needle = randomText(rng, 2);
        if (!source.empty() && rng() % 2) {
            const size_t at = rng() % 2 ? 0 : rng() % source.size();
            needle = asciiUpper(std::string(source.substr(at, 1 + rng() % 6)));
        }
        if (!ColumnNeedleUsable(needle)) continue;
        const int32_t first = static_cast<int32_t>(rng() % songs.size());
        const int32_t last = first + static_cast<int32_t>(rng() % (songs.size() - first + 1));
        for (TColumnMatch how : {TColumnMatch::AnyPosition, TColumnMatch::Starting}) {
            SCOPED_TRACE(needle + (how == TColumnMatch::Starting ? " starting" : " any position") + ", scanner " +
                         std::to_string(static_cast<int>(scanner)));
            std::vector<int32_t> expected, found;
            for (int32_t i = first; i < last; ++i) {
                const size_t at = asciiUpper(std::string(songs[i].Titel.Bytes())).find(needle);
                if (how == TColumnMatch::Starting ? at == 0 : at != std::string::npos) expected.push_back(i);
            }
            ScanColumn(view, needle, how, first, last, found, scanner);
            ASSERT_EQ(found, expected);
        }
    }
}

struct TQuery {
    std::string Terms[4]; // title, artist, album, user field: UTF-8 as the boxes hold them
    TSearchOptions Options;
    TSearchState State;
    int Max = 10;
};

// What a search leaves: its outcome and every cell of the grid.
struct TResult {
    std::string Error;
    TSearchOutcome::TKind Kind = TSearchOutcome::NotRun;
    int Count = 0;
    bool LimitReached = false;
    std::vector<std::string> Cells;

    bool operator==(const TResult& o) const = default;
};

TResult runSearch(TSongTable& table, const TQuery& q, bool recordsOnly)
{
    TResultGrid grid;
    TSearchState state = q.State;
    TSearchContext ctx{table, grid, state, q.Options, 0, '.', [] { return 0.0; }};
    ctx.RecordsOnly = recordsOnly;
    TResult r;
    try {
        const TSearchOutcome o = Search(ctx, q.Terms[0], q.Terms[1], q.Terms[2], q.Terms[3], q.Max);
        r.Kind = o.Kind;
        r.Count = o.Count;
        r.LimitReached = o.LimitReached;
    } catch (const std::exception& e) {
        r.Error = e.what();
    }
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int c = 0; c < TResultGrid::kColumns; ++c) r.Cells.push_back(grid.Cells(c, row));
    return r;
}

// A term from a song's own text (so that searches find something), or made up.
std::string randomTerm(std::mt19937& rng, const TSongTable& t)
{
    std::string bytes;
    if (rng() % 3 && t.Anzahl > 0) {
        const Datenrecord& r = t.Songs[rng() % t.Anzahl];
        const std::string_view fields[] = {r.Titel.Bytes(), r.Album.Bytes(), r.Artist.Bytes(),
                                           r.Genre.Bytes(), r.Comment.Bytes(), r.Dateiname.Bytes()};
        const std::string_view f = fields[rng() % 6];
        if (!f.empty()) {
            const size_t at = rng() % 2 ? 0 : rng() % f.size();
            bytes = f.substr(at, 1 + rng() % 8);
        }
    } else {
        bytes = randomText(rng, 2);
    }
    for (char& c : bytes)
        if (rng() % 3 == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) c ^= 0x20;
    return AnsiToUtf8(bytes);
}

// covers: the cover walks too, which sort the catalogue (slow on large ones).
TQuery randomQuery(std::mt19937& rng, const TSongTable& t, bool covers)
{
    TQuery q;
    const TSearchmode modes[] = {NormalSearch, Searchforlist, NormalSearch, TitleCovers, ArtistCovers,
                                 ArtistDuplicateTitles};
    q.State.Searchmode = modes[rng() % (covers ? std::size(modes) : 3)];
    q.State.LastSoundex = rng() % 2; // what a list look-up keeps
    q.State.Useduration = rng() % 4 == 0;
    q.State.Startlength = static_cast<int32_t>(rng() % 300);
    q.State.Endlength = q.State.Startlength + static_cast<int32_t>(rng() % 200);
    TSearchOptions& o = q.Options;
    o.SearchatanyPosition = rng() % 2;
    o.SoundexSearch = rng() % 3 == 0;
    o.SearchinFilenametoo = rng() % 4 == 0;
    o.OnlyoneTitleperArtist = rng() % 3 == 0;
    const int kind = static_cast<int>(rng() % 10);
    o.Wildcards = kind == 0;
    o.Regularexpression = kind == 1;
    o.UserFieldNumber = static_cast<uint8_t>(rng() % 15);
    for (std::string& term : q.Terms)
        if (rng() % 2) term = randomTerm(rng, t);
    if (o.Wildcards)
        for (std::string& term : q.Terms)
            if (!term.empty()) term.insert(rng() % (term.size() + 1), rng() % 2 ? "*" : "?");
    const int limits[] = {1, 2, 5, 1000};
    q.Max = limits[rng() % std::size(limits)];
    return q;
}

// Every mode and option, over random catalogues that change between searches: the
// search led by the columns writes what the walk over every record writes.
TEST(SearchColumnsDifferential, SameRowsInTheSameOrderAsTheRecordWalk)
{
    std::mt19937 rng(23);
    struct Phase {
        int songs;
        int rounds;
    } phases[] = {{0, 100}, {150, 3000}, {9000, 200}}; // the last beyond the scanners' first block
    int found = 0, total = 0;
    for (const Phase& phase : phases) {
        TSongTable table;
        addSongs(table, rng, phase.songs, false);
        for (int round = 0; round < phase.rounds; ++round) {
            if (round % 5 == 4) changeTable(table, rng);
            const TQuery q = randomQuery(rng, table, phase.songs < 1000);
            SCOPED_TRACE(testing::Message() << phase.songs << " songs, round " << round << ", mode "
                                            << q.State.Searchmode << ", terms '" << q.Terms[0] << "' '" << q.Terms[1]
                                            << "' '" << q.Terms[2] << "' '" << q.Terms[3] << "'");
            // The cover walks sort the catalogue and sort it back: each gets its own copy,
            // left in the same order.
            const bool sorts = q.State.Searchmode != NormalSearch && q.State.Searchmode != Searchforlist;
            TSongTable copy;
            if (sorts) copy = table;
            const TResult walk = runSearch(sorts ? copy : table, q, true);
            const TResult led = runSearch(table, q, false);
            ASSERT_TRUE(led == walk) << "rows " << led.Count << " vs " << walk.Count << ", error '" << led.Error
                                     << "' vs '" << walk.Error << "'";
            if (sorts) {
                // An empty table has no record array at all: memcmp must not see its null pointer.
                ASSERT_TRUE(table.Songs.empty() ||
                            std::memcmp(copy.Songs.data(), table.Songs.data(), table.Songs.size() * sizeof(Datenrecord)) == 0);
            }
            found += walk.Kind == TSearchOutcome::Found;
            ++total;
        }
    }
    // The generator must give searches that find something, and some that do not.
    EXPECT_GT(found, total / 5);
    EXPECT_LT(found, total * 4 / 5);
}

} // namespace
