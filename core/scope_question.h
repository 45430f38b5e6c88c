#pragma once
// The scope question of the catalogue commands: the whole catalogue or chosen folders.
#include "catalogue/ports/dialog_port.h"
#include "catalogue/ports/question_port.h"

#include <optional>
#include <string>
#include <vector>

// 0 whole catalogue, 1 chosen folders, -1 cancelled.
int AskWholeDatabaseOrFolders(TQuestionPort& questions);

// The folders to work on for a scope answer: the base folder alone for 0; for 1 the
// folder dialog opened on the base folder, nothing when it is not left with OK.
std::optional<std::vector<std::string>> ScopeFolders(TDialogPort& dialogs, int choice, const std::string& baseFolder);
