/*
 * Runs the title-cover, artist-cover and duplicate-title searches through one routine that takes
 * the mode. The routine reads the search boxes and asks first when the term is blank. It refuses
 * while a catalogue command is busy, then runs the search with the mode set in a fresh search
 * context.
 */
#include "core/groups/cover_search_commands.h"

#include "core/core_internal.h"
#include "core/groups/search_commands.h"

void TCoverSearchCommands::run(TSearchmode mode)
{
    const std::string titel = frontend.SearchText(TSearchBox::Titel);
    const std::string artist = frontend.SearchText(TSearchBox::Artist);
    // Only the title-cover mode tests the title box; the two other modes test the artist box.
    const std::string& term = mode == TitleCovers ? titel : artist;
    if (TermsAreBlank(term, {}, {}, {})) {
        const std::string& question = mode == TitleCovers ? Texts().TitleFieldEmpty : Texts().ArtistFieldEmpty;
        // A No ends the command; a Yes searches with the blank term.
        if (!frontend.Confirm(question, 0, TDefaultAnswer::Yes)) return;
    }
    if (core.RefuseWhileOperation()) return;
    TSearchContext ctx = core.SearchContext();
    ctx.State.Searchmode = mode;
    RunSearch(frontend, ctx, titel, artist, frontend.SearchText(TSearchBox::Album),
              frontend.SearchText(TSearchBox::Userfeldcombo), frontend.MaxErg());
}

void TCoverSearchCommands::SearchCoversClick() { run(TitleCovers); }
void TCoverSearchCommands::SearchCoversbyArtist1Click() { run(ArtistCovers); }
void TCoverSearchCommands::SearchDuplicateTitlesofanArtist1Click() { run(ArtistDuplicateTitles); }
