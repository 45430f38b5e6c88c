#include "core/groups/cover_search_commands.h"

#include "core/core_internal.h"
#include "core/groups/search_commands.h"

namespace {

void coverCommand(Frontend& frontend, TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes, TSearchmode mode)
{
    const std::string& term = mode == TitleCovers ? boxes.Titel : boxes.Artist;
    if (TermsAreBlank(term, {}, {}, {})) {
        const std::string& question = mode == TitleCovers ? Texts().TitleFieldEmpty : Texts().ArtistFieldEmpty;
        if (!frontend.Confirm(question, 0)) return;
    }
    if (buildflag) {
        frontend.ShowMessage(TMsgKind::Error, Texts().WaitForOperation, 900);
        return;
    }
    ctx.State.Searchmode = mode;
    RunSearch(frontend, ctx, boxes.Titel, boxes.Artist, boxes.Album, boxes.Userfeldcombo, boxes.MaxErg);
}

} // namespace

void SearchCoversClick(Frontend& frontend, TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes)
{
    coverCommand(frontend, ctx, buildflag, boxes, TitleCovers);
}

void SearchCoversbyArtist1Click(Frontend& frontend, TSearchContext& ctx, bool buildflag, const TSearchBoxes& boxes)
{
    coverCommand(frontend, ctx, buildflag, boxes, ArtistCovers);
}

void SearchDuplicateTitlesofanArtist1Click(Frontend& frontend, TSearchContext& ctx, bool buildflag,
                                           const TSearchBoxes& boxes)
{
    coverCommand(frontend, ctx, buildflag, boxes, ArtistDuplicateTitles);
}

void TCoverSearchCommands::run(void (*command)(Frontend&, TSearchContext&, bool, const TSearchBoxes&))
{
    TSearchBoxes b;
    b.Titel = frontend.SearchText(TSearchBox::Titel);
    b.Artist = frontend.SearchText(TSearchBox::Artist);
    b.Album = frontend.SearchText(TSearchBox::Album);
    b.Userfeldcombo = frontend.SearchText(TSearchBox::Userfeldcombo);
    b.MaxErg = frontend.MaxErg();
    TSearchContext ctx = core.SearchContext();
    command(frontend, ctx, state.buildflag, b);
}

void TCoverSearchCommands::SearchCoversClick() { run(&::SearchCoversClick); }
void TCoverSearchCommands::SearchCoversbyArtist1Click() { run(&::SearchCoversbyArtist1Click); }
void TCoverSearchCommands::SearchDuplicateTitlesofanArtist1Click() { run(&::SearchDuplicateTitlesofanArtist1Click); }
