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

    TSearchState& st = ctx.State;
    int limit;
    if (st.Searchmode == Searchforlist) {
        // A look-up of one song for a list; Issoundex stays as the last search left it.
        st.Onlyonetitle_artist = true;
        limit = 1;
        st.Iswildcard = false;
        st.Isstarting = true;
        st.Isregex = false;
    } else {
        const TSearchOptions& o = ctx.Options;
        st.Onlyonetitle_artist = o.OnlyoneTitleperArtist;
        limit = Max;
        st.Iswildcard = o.Wildcards;
        st.Isstarting = !o.SearchatanyPosition;
        st.Isregex = o.Regularexpression;
        st.Issoundex = o.SoundexSearch;
    }
    const bool upperCase = !(st.Isregex || st.Iswildcard);
    auto prepare = [&](std::string_view utf8) {
        std::string t = Utf8ToAnsi(utf8);
        if (t.size() > kMaxTermLength) t.resize(kMaxTermLength);
        if (upperCase)
            for (char& c : t) c = static_cast<char>(UpperAscii(c));
        return TrimControl(t);
    };

    TSearchRun run(ctx, limit, Max);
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
