/*
 * Asks whether to process the whole catalogue or chosen folders, and turns answer 0 into the base
 * folder alone; any other answer opens the folder dialog.
 */
#include "core/scope_question.h"

#include "catalogue/texts/texts.h"

int AskWholeDatabaseOrFolders(TQuestionPort& questions)
{
    return questions.ChooseRadio(Texts().ApplicationTitle, Texts().ProcessDatabase, Texts().WholeOrFolders,
                                 {Texts().WholeDatabase, Texts().SelectFolders});
}

std::optional<std::vector<std::string>> ScopeFolders(TDialogPort& dialogs, int choice, const std::string& baseFolder)
{
    if (choice == 0) return std::vector<std::string>{baseFolder};
    return dialogs.SelectFolders(baseFolder);
}
