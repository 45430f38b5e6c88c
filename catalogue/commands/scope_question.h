#pragma once
// The scope question of the catalogue commands: the whole catalogue or chosen folders.
#include "catalogue/ports/frontend.h"

#include <optional>
#include <string>
#include <vector>

// 0 whole catalogue, 1 chosen folders, -1 cancelled.
int AskWholeDatabaseOrFolders(Frontend& frontend);

// The folders to work on for a scope answer: the base folder alone for 0; for 1 the
// folder dialog opened on the base folder, nothing when it is not left with OK.
std::optional<std::vector<std::string>> ScopeFolders(Frontend& frontend, int choice, const std::string& baseFolder);
