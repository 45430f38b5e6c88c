#pragma once
// "Replace Filename with Tag Informations" of the Files menu: the dialogs, the pass over
// the chosen folders, the summaries and the failure list.
#include "catalogue/lists/rename_files.h"
#include "core/command_group.h"

#include <string>
#include <vector>

class TRenameCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    void ReplaceFilenamewithTagInformations1Click();

    // The pass over folders in order with counters and failures kept across them: after
    // each folder the catalogue is saved and the summary shown. Any way out, an error
    // included, saves the catalogue once more when a file moved since the last save,
    // and moved paths follow in the result grid.
    TRenameRun RenameFolders(const std::vector<std::string>& folders, const std::string& pattern);

    // Replaces the one safe move (tests inject failures here).
    TMoveFile MoveHook;

private:
    void showSummary(const TRenameRun& run);
};
