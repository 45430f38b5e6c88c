#pragma once
// The duplicate-titles file: every group of songs sharing a title, as CSV (the HTML
// page is export/html/duplicate_titles_page.h), written whole or not at all.
#include "catalogue/lists/duplicates.h"

#include <string>
#include <string_view>
#include <vector>

// The texts the two files show.
struct TDuplicateTitlesTexts {
    std::string AppTitle = "Tunaris"; // the page's title reads AppTitle + " Report"
    std::string Title = "Title";
    std::string Artist = "Artist";
    std::string Album = "Album";
    std::string Filename = "Filename";
};

// Head "Filename", "Title", "Album", "Artist", then one line per entry (path, title,
// album, artist), every field marked by delimiter. Returns the entries written;
// throws EReportFileError when the file cannot be written (an old one stays as it was).
size_t WriteDuplicateTitlesCsv(const std::string& path, const std::vector<TDuplicateTitleGroup>& groups,
                               std::string_view separator, std::string_view delimiter,
                               const TDuplicateTitlesTexts& texts = {});
