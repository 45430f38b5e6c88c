/*
 * Asks for folders and then a comparison mode, and reads the MP3 files of those folders afresh.
 * The duplicates it finds are written into the result grid, and the next free row is kept in
 * state.zeile for the message's count.
 */
#include "core/groups/duplicate_commands.h"

#include "catalogue/lists/duplicates.h"
#include "core/core_internal.h"

#include <optional>

int AskDuplicateMode(TQuestionPort& questions)
{
    const TTexts& t = Texts();
    // The order of the two choices fixes the returned index: OnlyTitle is 0 and TitleAndArtist is
    // 1.
    return questions.ChooseRadio(t.ApplicationTitle, t.DuplicateSelectMode, t.DuplicateModeQuestion,
                                 {t.OnlyTitle, t.TitleAndArtist});
}

void TDuplicateCommands::SearchDoubleSongsinafolder1Click()
{
    std::optional<std::vector<std::string>> folders = frontend.SelectFolders(state.Mp3basedir);
    if (!folders) return;
    const int mode = AskDuplicateMode(frontend);
    if (mode < 0) return;
    // Confirming with no folder marked scans the base music folder.
    if (folders->empty()) folders->push_back(state.Mp3basedir);
    const std::vector<TDuplicateFile> found = FindDuplicateFiles(DuplicateCandidates(*folders), mode, state.readers);
    state.zeile = WriteDuplicateRows(state.erg, found);
    // zeile is the next row to write, so zeile minus one is the number of rows written, for
    // example 3 when zeile is 4.
    frontend.ShowMessage(TMsgKind::Information,
                         Fmt(Texts().DuplettesFound, {static_cast<long long>(state.zeile - 1)}), 0);
}
