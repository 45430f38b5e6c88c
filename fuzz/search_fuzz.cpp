// libFuzzer target: the search in every mode with every option over random records
// and terms. Walking every record and letting the search columns lead the walk give
// the same grid and outcome (or the same error). A plain wildcard title search must
// list exactly the songs the backtracking reference matcher accepts.
#include "catalogue/search/search.h"
#include "catalogue/search/wildcard.h"
#include "catalogue/store/song_fields.h"
#include "fuzz/fuzz_support.h"
#include "support/literal_wildcard.h"

#include <algorithm>

namespace {

std::string upper1252(std::string s)
{
    for (char& c : s) c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
    return s;
}

// Terms the search takes exactly as given: ASCII letters, digits, blanks inside, masks.
// Few '*': the backtracking reference takes time exponential in them.
bool plainTerm(const std::string& t)
{
    if (t.empty() || t.size() > 40 || t.front() == ' ' || t.back() == ' ') return false;
    if (std::count(t.begin(), t.end(), '*') > 3) return false;
    return std::all_of(t.begin(), t.end(), [](char c) { return c == ' ' || c == '*' || c == '?' || (c > ' ' && c < 0x7F); });
}

// What a search leaves: its outcome (or error) and every cell of the grid.
struct TSearchResult {
    std::string Error;
    TSearchOutcome::TKind Kind = TSearchOutcome::NotRun;
    int Count = 0;
    bool LimitReached = false;
    int Rows = 0;
    std::vector<std::string> Cells;

    bool operator==(const TSearchResult& o) const = default;
};

TSearchResult runSearch(TSongTable& table, TResultGrid& grid, const TSearchState& start, const TSearchOptions& options,
                        bool recordsOnly, const std::string (&terms)[4], int max)
{
    TSearchState state = start;
    TSearchContext ctx{table, grid, state, options, 0, '.', [] { return 0.0; }};
    ctx.RecordsOnly = recordsOnly;
    TSearchResult r;
    try {
        const TSearchOutcome o = Search(ctx, terms[0], terms[1], terms[2], terms[3], max);
        r.Kind = o.Kind;
        r.Count = o.Count;
        r.LimitReached = o.LimitReached;
    } catch (const ESearchError& e) {
        r.Error = e.what();
    }
    r.Rows = grid.RowCount();
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int c = 0; c < TResultGrid::kColumns; ++c) r.Cells.push_back(grid.Cells(c, row));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) { return StartFuzzRun(argc, argv); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > 1 << 14) return 0;
    const uint8_t flags = data[0], mode = data[1] % 5;
    const int max = 1 + data[2] % 64;
    const uint8_t userField = uint8_t(data[3] % kUserFieldCount);
    const uint8_t duration = data[4];
    const std::vector<std::string> lines = SplitAt(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5), '\n');
    std::string terms[4];
    for (size_t i = 0; i < 4 && i < lines.size(); ++i) terms[i] = lines[i];

    TSongTable table;
    for (size_t i = 4; i + 3 < lines.size() && table.Anzahl < 40; i += 4) {
        Datenrecord r{};
        r.Titel.SetBytes(lines[i]);
        r.Artist.SetBytes(lines[i + 1]);
        r.Album.SetBytes(lines[i + 2]);
        r.Genre.SetBytes(lines[i + 2]);
        r.Dateiname.SetBytes("/m/" + lines[i + 3] + ".mp3");
        r.Laenge = int32_t(lines[i].size() * 7);
        table.Add(r);
    }

    Check(table.CheckConsistency().empty(), "columns and path table follow the records");

    TSearchOptions options;
    options.SearchatanyPosition = flags & 1;
    options.SearchinFilenametoo = flags & 2;
    options.OnlyoneTitleperArtist = flags & 4;
    options.SoundexSearch = flags & 8;
    options.Wildcards = flags & 16;
    options.Regularexpression = flags & 32;
    options.UserFieldNumber = userField;
    TSearchState state;
    state.Searchmode = TSearchmode(mode);
    state.Useduration = duration & 1;
    state.Startlength = (duration >> 1) & 7;
    state.Endlength = (duration >> 4) * 20;

    // The cover walks sort the catalogue: each search gets its own copy.
    TSongTable walked = table;
    TResultGrid grid, walkedGrid;
    WriteGridCaptions(grid, UserFieldCaption(userField));
    WriteGridCaptions(walkedGrid, UserFieldCaption(userField));
    const TSearchResult led = runSearch(table, grid, state, options, false, terms, max);
    const TSearchResult all = runSearch(walked, walkedGrid, state, options, true, terms, max);
    Check(led == all, "the search columns leading the walk find what walking every record finds");
    Check(table.CheckConsistency().empty(), "columns and path table follow the search");
    if (!led.Error.empty()) return 0;
    Check(grid.RowCount() >= 2, "the grid keeps its caption row and one more");

    // The reference check: a plain wildcard search on the title alone.
    const bool plainWildcard = (flags & (2 | 4 | 8 | 16 | 32)) == 16 && mode == NormalSearch && !state.Useduration;
    if (!plainWildcard || !plainTerm(terms[0]) || !terms[1].empty() || !terms[2].empty() || !terms[3].empty()) return 0;
    std::vector<std::string> expected;
    try {
        for (int i = 0; i < table.Anzahl; ++i)
            if (literalCompareWild(upper1252(terms[0]), upper1252(std::string(table.Songs[size_t(i)].Titel.Bytes()))))
                expected.push_back(RecordText(table.Songs[size_t(i)].Titel));
    } catch (LiteralTooDeep) {
        return 0; // the linear matcher may refuse such a mask; the tests cover where
    }
    if (int(expected.size()) > max) expected.resize(size_t(max));
    std::vector<std::string> shown;
    for (int r = 1; r < grid.RowCount(); ++r) shown.push_back(grid.Cells(0, r));
    if (expected.empty()) expected.push_back("n/a");
    Check(shown == expected, "the wildcard search lists what the reference matcher accepts");
    return 0;
}
