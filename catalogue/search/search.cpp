/*
 * Prepares the four terms and runs one search whose song limit is one for a list look-up and Max
 * otherwise. Each term goes from UTF-8 to single-byte text, is cut to length, is upper-cased
 * unless the run keeps case, and is trimmed. The grid is reset to "n/a" only after all four terms
 * are prepared. The mode's walk then fills the grid, and the run's outcome is returned.
 */
#include "catalogue/search/search.h"

#include "catalogue/search/cover_search.h"
#include "catalogue/search/term_matcher.h"
#include "tags/codepage.h"
#include "tags/text_helpers.h"

#include <string>

namespace {
// Terms are cut to what a record field can hold.
constexpr size_t kMaxTermLength = 255;
} // namespace

TSearchOutcome Search(TSearchContext& ctx, std::string_view Title, std::string_view Artist, std::string_view Album,
                      std::string_view UserField, int Max)
{
    if (Max <= 0) return {};
    if (TermsAreBlank(Title, Artist, Album, UserField)) ctx.Grid.ClearNormalCells();

    const TSearchState& st = ctx.State;
    // A look-up for a list takes one song.
    TSearchRun run(ctx, st.Searchmode == Searchforlist ? 1 : Max, Max);
    // This is read after the run is built, because TermsKeepCase depends on the regex and wildcard
    // flags that the constructor takes from the options.
    const bool upperCase = !run.TermsKeepCase();
    auto prepare = [&](std::string_view utf8) {
        std::string t = Utf8ToAnsi(utf8);
        if (t.size() > kMaxTermLength) t.resize(kMaxTermLength);
        if (upperCase)
            for (char& c : t) c = static_cast<char>(UpperAscii(c));
        return TrimControl(t);
    };

    run.SetTerms(prepare(Title), prepare(Artist), prepare(Album), prepare(UserField));
    ResetResultGrid(ctx.Grid);
    switch (st.Searchmode) {
    case TitleCovers: SearchTitleCovers(run); break;
    case ArtistCovers: SearchArtistCovers(run); break;
    case ArtistDuplicateTitles: SearchArtistDuplicateTitles(run); break;
    default: run.SearchNormal(); break;
    }
    return run.Outcome();
}
