#pragma once
// The Evaluation menu's commands that write files: the missing-tags list, the
// statistics pages and the folder summary page. The window wires them; each use
// makes a group over the core (it holds nothing of its own).
#include "catalogue/commands/command_group.h"
#include "catalogue/ports/frontend.h"

#include <string>

class TTunarisCore;

// Opens a page just written, when the `LaunchBrowser` option is checked.
void OpenWrittenPage(Frontend& frontend, const std::string& path);

class TEvaluationExports : public TCommandGroup {
public:
    explicit TEvaluationExports(TTunarisCore& core);

    // "Create Missing Tags file": the songs with a missing title, artist or album as CSV.
    void MissingTagsClick();
    // "Summary ...": songs per artist (1), album (2), genre (3), year (4) or minute (5).
    void StatisticsClick(int tag);
    // "Folder Summary in HTML ...": alphabetical (1), by songs (2), length (3) or depth (4).
    void FolderSummary(int tag);
};
