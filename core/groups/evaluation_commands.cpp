/*
 * Lists in the result grid every catalogue song whose path lies under a folder the user picks, in
 * table order. The picked folder also becomes the folder browser's next start path.
 */
#include "core/groups/evaluation_commands.h"

#include "catalogue/lists/song_row.h"
#include "core/core_internal.h"
#include "platform/paths.h"

#include <optional>

void TEvaluationCommands::ListofSongsofafolder1Click()
{
    std::optional<std::string> folder =
        frontend.BrowseFolder(Texts().BrowseWindowTitle, Texts().ChooseStartFolder, state.SelectdirPath);
    if (!folder) return;
    state.SelectdirPath = *folder;
    const std::string p = *folder;
    TResultGrid& erg = state.erg;
    TGridUpdate update(erg);
    // Song rows are written from row 1 on.
    int row = 1;
    for (int32_t i = 0; i < state.table.Anzahl; ++i) {
        const Datenrecord& r = state.table.Songs[i];
        if (!IsUnderFolder(r.Dateiname.Bytes(), p)) continue;
        WriteSongRow(erg, row++, r);
    }
    // The row count is one past the last written row, so with no match one row is left and the
    // caption reports 0.
    erg.SetRowCount(row);
    frontend.SetCaption(Fmt(Texts().SongsFound, {static_cast<long long>(row - 1)}));
}
