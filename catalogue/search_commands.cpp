// The user's side of the search: the Search command, the type-ahead search, the
// options of the Search menu, clearing boxes and histories, select-as-search and
// the listing of a folder's songs.
#include "catalogue/core_internal.h"
#include "catalogue/core_texts.h"
#include "catalogue/data_folder.h"
#include "catalogue/search.h"
#include "catalogue/search_history.h"
#include "catalogue/song_fields.h"
#include "platform/paths.h"
#include "tags/codepage.h"

void TTunarisCore::search(int limit)
{
    // Sets the mode before the context is built. The boxes go to Search in the order title,
    // artist, album, user field.
    searchState.Searchmode = NormalSearch;
    TSearchContext ctx{table, erg, frontend, searchState, IniFileName, UserDecimalSeparator, {}};
    Search(ctx, frontend.SearchText(TSearchBox::Titel), frontend.SearchText(TSearchBox::Artist),
           frontend.SearchText(TSearchBox::Album), frontend.SearchText(TSearchBox::Userfeldcombo), limit);
}

void TTunarisCore::SuchbuttonClick()
{
    // Refuses to search an empty table or while buildflag is set, each with a message shown for
    // 900.
    Dispatch([this] {
        if (table.Anzahl < 1) {
            frontend.ShowMessage(TMsgKind::Error, TextBuildFirst, 900);
            return;
        }
        if (buildflag) {
            frontend.ShowMessage(TMsgKind::Error, TextWaitForOperation, 900);
            return;
        }
        search(frontend.MaxErg());
    });
}

void TTunarisCore::KayUpSearch(int key)
{
    // Enter runs the full search with the MaxErg limit. Every other key runs the type-ahead search
    // with the Ntypeahead limit.
    if (key == kKeyEnter) {
        SuchbuttonClick();
        return;
    }
    Dispatch([this] {
        if (TermsAreBlank(frontend.SearchText(TSearchBox::Titel), frontend.SearchText(TSearchBox::Artist),
                          frontend.SearchText(TSearchBox::Album), frontend.SearchText(TSearchBox::Userfeldcombo))) {
            // When every box is blank, the normal cells are cleared instead of searching.
            erg.ClearNormalCells();
            return;
        }
        search(Ntypeahead);
    });
}

void TTunarisCore::NTypeAheadSettingsClick(int tag)
{
    static const int kLimits[7] = {0, 10, 20, 50, 100, 200, 500};
    Dispatch([this, tag] {
        const bool known = tag >= 0 && tag < 7;
        if (known) frontend.SetChecked(kTypeAheadItems[tag], true);
        // For example, tag 3 selects 50. An unknown tag sets 0 and checks no menu item.
        Ntypeahead = known ? kLimits[tag] : 0;
    });
}

void TTunarisCore::SearchatanyPositionClick() { Dispatch([this] { toggle("SearchatanyPosition"); }); }
void TTunarisCore::SearchinFilenametoo1Click() { Dispatch([this] { toggle("SearchinFilenametoo1"); }); }
void TTunarisCore::OnlyoneTitleperArtist1Click() { Dispatch([this] { toggle("OnlyoneTitleperArtist1"); }); }

void TTunarisCore::SoundexSearchClick()
{
    Dispatch([this] {
        toggle("SoundexSearch");
        // Soundex mirrors the menu check. RestoreSoundexMirror re-reads it without toggling.
        Soundex = frontend.Checked("SoundexSearch");
    });
}

void TTunarisCore::RestoreSoundexMirror() { Soundex = frontend.Checked("SoundexSearch"); }

void TTunarisCore::WildcardsearchClick()
{
    Dispatch([this] {
        toggle("Wildcards");
        // Wildcards and regular expression exclude each other. Turning one on clears the other;
        // turning it off leaves the other as it is.
        if (frontend.Checked("Wildcards")) frontend.SetChecked("Regularexpression", false);
    });
}

void TTunarisCore::SearchregexClick()
{
    Dispatch([this] {
        toggle("Regularexpression");
        if (frontend.Checked("Regularexpression")) frontend.SetChecked("Wildcards", false);
    });
}

void TTunarisCore::ResetsearchbuttonClick()
{
    Dispatch([this] {
        frontend.SetSearchText(TSearchBox::Titel, "");
        frontend.SetSearchText(TSearchBox::Artist, "");
        frontend.SetSearchText(TSearchBox::Album, "");
        // The boxes and the grid are cleared whether or not the user also agrees to clear the
        // histories.
        ResetResultGrid(erg);
        if (frontend.Confirm(TextClearHistoryToo, 0))
            clearHistories({TSearchBox::Titel, TSearchBox::Artist, TSearchBox::Album, TSearchBox::Userfeldcombo});
    });
}

void TTunarisCore::clearHistories(std::initializer_list<TSearchBox> boxes)
{
    for (TSearchBox b : boxes) frontend.SetHistory(b, {});
}

void TTunarisCore::itles1Click() { Dispatch([this] { clearHistories({TSearchBox::Titel}); }); }
void TTunarisCore::Album1Click() { Dispatch([this] { clearHistories({TSearchBox::Album}); }); }
void TTunarisCore::Artists1Click() { Dispatch([this] { clearHistories({TSearchBox::Artist}); }); }
void TTunarisCore::Userfield2Click() { Dispatch([this] { clearHistories({TSearchBox::Userfeldcombo}); }); }
void TTunarisCore::AllFields1Click()
{
    Dispatch([this] {
        clearHistories({TSearchBox::Artist, TSearchBox::Album, TSearchBox::Titel, TSearchBox::Userfeldcombo});
    });
}

void TTunarisCore::selectAsSearch(TSearchBox box, int column)
{
    Dispatch([this, box, column] {
        // Takes the cell in the given column of row tracknr, puts it in one box and empties the
        // other two. The user-field box is left as it is.
        const std::string text = erg.Cells(column, tracknr);
        for (TSearchBox b : {TSearchBox::Titel, TSearchBox::Album, TSearchBox::Artist})
            frontend.SetSearchText(b, b == box ? text : std::string());
        SuchbuttonClick();
    });
}

// Columns 0, 1 and 2 hold title, album and artist, the same layout the folder listing writes.
void TTunarisCore::SelectTitelasSearch1Click() { selectAsSearch(TSearchBox::Titel, 0); }
void TTunarisCore::SelectArtistasSearch1Click() { selectAsSearch(TSearchBox::Artist, 2); }
void TTunarisCore::SelectAlbumasSearch1Click() { selectAsSearch(TSearchBox::Album, 1); }

void TTunarisCore::ListofSongsofafolder1Click()
{
    Dispatch([this] {
        std::optional<std::string> folder = frontend.BrowseFolder(TextBrowseWindowTitle, TextChooseStartFolder, SelectdirPath);
        if (!folder) return;
        // Remembered as the start folder of the next browse.
        SelectdirPath = *folder;
        const std::string p = *folder;
        TGridUpdate update(erg);
        // Row 0 is not written; data rows start at 1.
        int row = 1;
        for (int32_t i = 0; i < table.Anzahl; ++i) {
            const Datenrecord& r = table.Songs[i];
            if (!IsUnderFolder(r.Dateiname.Bytes(), p)) continue;
            erg.SetCells(0, row, AnsiToUtf8(r.Titel.Bytes()));
            erg.SetCells(1, row, AnsiToUtf8(r.Album.Bytes()));
            erg.SetCells(2, row, AnsiToUtf8(r.Artist.Bytes()));
            erg.SetCells(3, row, AnsiToUtf8(r.Jahr.Bytes()));
            erg.SetCells(4, row, FormatDuration(r.Laenge));
            erg.SetCells(5, row, "");
            erg.SetCells(6, row, std::string(r.Dateiname.Bytes()));
            ++row;
        }
        // The row count includes row 0, and the caption shows row - 1. For example, three songs
        // found leave row at 4, so four rows are set and the caption shows 3.
        erg.SetRowCount(row);
        frontend.SetCaption(Fmt(TextSongsFound, {static_cast<long long>(row - 1)}));
    });
}
