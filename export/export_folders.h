#pragma once
// The folders a folder export works on.
#include <optional>
#include <string>
#include <vector>

class TTunarisCore;

// Asks for the whole catalogue or chosen folders: the base folder alone, or the
// folders chosen in the folder dialog; nothing when the user cancels either question.
std::optional<std::vector<std::string>> ChooseExportFolders(TTunarisCore& core);
