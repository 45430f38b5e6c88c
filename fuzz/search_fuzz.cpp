// libFuzzer target: the search in every mode with every option over random records
// and terms. A plain wildcard title search must list exactly the songs the
// backtracking reference matcher accepts.
#include "catalogue/search.h"
#include "catalogue/song_fields.h"
#include "catalogue/wildcard.h"
#include "fuzz/fuzz_support.h"
#include "support/fake_frontend.h"
#include "support/literal_wildcard.h"

#include <algorithm>

namespace {

std::vector<std::string> splitLines(std::string_view s)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t eol = s.find('\n', pos);
        if (eol == std::string_view::npos) eol = s.size();
        out.emplace_back(s.substr(pos, eol - pos));
        pos = eol + 1;
    }
    return out;
}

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5 || size > 1 << 14) return 0;
    const uint8_t flags = data[0], mode = data[1] % 5;
    const int max = 1 + data[2] % 64;
    UserFieldNumber = data[3] % kUserFieldCount;
    const uint8_t duration = data[4];
    const std::vector<std::string> lines = splitLines(std::string_view(reinterpret_cast<const char*>(data + 5), size - 5));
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

    FakeFrontend fe;
    fe.checks = {{"SearchatanyPosition", flags & 1}, {"SearchinFilenametoo1", flags & 2}, {"OnlyoneTitleperArtist1", flags & 4},
                 {"SoundexSearch", flags & 8},      {"Wildcards", flags & 16},           {"Regularexpression", flags & 32}};
    TResultGrid grid;
    WriteGridCaptions(grid, FieldNames[UserFieldNumber]);
    TSearchState state;
    state.Searchmode = TSearchmode(mode);
    state.Useduration = duration & 1;
    state.Startlength = (duration >> 1) & 7;
    state.Endlength = (duration >> 4) * 20;
    TSearchContext ctx{table, grid, fe, state, ScratchFolder() + "tunaris.ini", '.', [] { return 0.0; }};
    try {
        Search(ctx, terms[0], terms[1], terms[2], terms[3], max);
    } catch (const ESearchError&) {
        return 0;
    }
    Check(grid.RowCount() >= 2, "the grid keeps its caption row and one more");

    // The differential check: a plain wildcard search on the title alone.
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
