#pragma once
// The catalogue commands' scan of a folder tree: one walk for both masks, the files
// read by a few threads ahead of the adds, the adds in walk order on the calling thread.
#include "catalogue/scan/file_to_record.h"

#include <string>

// Adds the "*.mp3" files and then the "*.wma" files of StartFolder and every folder
// below it, with the same result as AddFile called in the order of ScanFiles with
// each mask. Cancel (ctx.Control.ScanAborted, raised while the progress lets the
// window handle its input) ends the adds at once and the reading within one batch.
void ScanSongFiles(TAddFileContext& ctx, const std::string& StartFolder);
