/*
 * Asks whether to export the whole database or chosen folders, and turns the answer into a folder
 * list under the base folder. It returns nullopt when the question was cancelled.
 */
#include "export/export_folders.h"

#include "catalogue/scope_question.h"
#include "catalogue/tunaris_core.h"

std::optional<std::vector<std::string>> ChooseExportFolders(TTunarisCore& core)
{
    const int choice = AskWholeDatabaseOrFolders(core.frontend);
    if (choice < 0) return std::nullopt;
    return ScopeFolders(core.frontend, choice, core.state.Mp3basedir);
}
