/*
 * Writes the duplicate-title groups as CSV through a report file. The file is opened, filled line
 * by line with marked fields, and committed only after the last entry.
 */
#include "export/duplicate_titles.h"

#include "export/csv.h"
#include "export/report_file.h"

size_t WriteDuplicateTitlesCsv(const std::string& path, const std::vector<TDuplicateTitleGroup>& groups,
                               std::string_view separator, std::string_view delimiter,
                               const TDuplicateTitlesTexts& texts)
{
    // Every field gets the marker, the head line included, before CsvLine joins the four.
    auto line = [&](std::string_view a, std::string_view b, std::string_view c, std::string_view d) {
        return CsvLine({CsvField(a, delimiter), CsvField(b, delimiter), CsvField(c, delimiter), CsvField(d, delimiter)},
                       separator);
    };
    TReportFile file;
    file.Open(path);
    file.Line(line(texts.Filename, texts.Title, texts.Album, texts.Artist));
    for (const auto& group : groups)
        for (const auto& e : group) file.Line(line(e.Path, e.Title, e.Album, e.Artist));
    // Reached only when every line was written; an exception before it leaves the file
    // uncommitted.
    file.Commit();
    // The count comes from the groups, not from the lines written.
    return DuplicateTitleCount(groups);
}
