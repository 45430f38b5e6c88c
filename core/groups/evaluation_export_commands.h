#pragma once
// The Evaluation menu's commands that write files: the missing-tags list, the
// statistics pages and the folder summary page.
#include "core/command_group.h"

class TEvaluationExportCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // "Create Missing Tags file": the songs with a missing title, artist or album as CSV.
    void MissingTagsClick();
    // "Summary ...": songs per artist (1), album (2), genre (3), year (4) or minute (5).
    void StatisticsClick(int tag);
    // "Folder Summary in HTML ...": alphabetical (1), by songs (2), length (3) or depth (4).
    void FolderSummary(int tag);
};
