/*
 * Writes the duplicate-titles report as an HTML table: the shared report head, a caption row, then
 * one row per entry of every group in group order, with each cell escaped by htmlRow. The page is
 * committed before the style sheet is written beside it.
 */
#include "export/html/duplicate_titles_page.h"

#include "export/html/html_report.h"
#include "export/report_file.h"

#include <initializer_list>
#include <string_view>

namespace {

// cell names the tag, so "th" gives <th>text</th> for each value; the same helper builds both the
// caption row and the data rows.
std::string htmlRow(const char* cell, std::initializer_list<std::string_view> texts)
{
    const std::string open = std::string("<") + cell + ">", close = std::string("</") + cell + ">";
    std::string row = "<tr>";
    for (std::string_view t : texts) row += open + HtmlEscape(t) + close;
    return row + "</tr>";
}

} // namespace

size_t WriteDuplicateTitlesHtml(const std::string& path, const std::vector<TDuplicateTitleGroup>& groups,
                                const TDuplicateTitlesTexts& texts)
{
    TReportFile file;
    file.Open(path);
    file.Line(HtmlReportHead(texts.AppTitle));
    file.Line("<table>");
    file.Line(htmlRow("th", {texts.Title, texts.Artist, texts.Album, texts.Filename}));
    for (const auto& group : groups)
        for (const auto& e : group) file.Line(htmlRow("td", {e.Title, e.Artist, e.Album, e.Path}));
    file.Line("</table>\r\n</body>\r\n</html>");
    file.Commit();
    WriteReportCss(file.Target());
    return DuplicateTitleCount(groups);
}
