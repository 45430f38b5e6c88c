/*
 * Asks whether to process the whole database or chosen folders, then turns that answer into the
 * folders to process.
 */
#include "catalogue/scope_question.h"

#include "catalogue/core_texts.h"

int AskWholeDatabaseOrFolders(Frontend& frontend)
{
    return frontend.ChooseRadio(TextApplicationTitle, TextProcessDatabase, TextWholeOrFolders,
                                {TextWholeDatabase, TextSelectFolders});
}

std::optional<std::vector<std::string>> ScopeFolders(Frontend& frontend, int choice, const std::string& baseFolder)
{
    // Choice 0 yields just baseFolder.
    if (choice == 0) return std::vector<std::string>{baseFolder};
    return frontend.SelectFolders(baseFolder);
}
