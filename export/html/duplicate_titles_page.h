#pragma once
// The duplicate-titles file as an HTML page, written whole or not at all.
#include "catalogue/lists/duplicates.h"
#include "export/duplicate_titles.h"

#include <string>
#include <vector>

// The report head, then a table of title, artist, album and file with every text
// escaped; "formate.css" is written beside the page when missing. Returns the entries
// written; throws EReportFileError as the CSV writer does.
size_t WriteDuplicateTitlesHtml(const std::string& path, const std::vector<TDuplicateTitleGroup>& groups,
                                const TDuplicateTitlesTexts& texts = {});
