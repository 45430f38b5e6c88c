#pragma once
// The pieces every HTML page of the exports shares: escaping, the report head, the
// style sheet beside the page, and the result grid as a plain HTML table.
#include <functional>
#include <string>
#include <string_view>

class TResultGrid;

// & < > " ' as entities, so tag texts and paths stay text in a page; bytes that are
// not UTF-8 become U+FFFD.
std::string HtmlEscape(std::string_view text);
// The same, appended to out (no string of its own per value).
void AppendHtmlEscaped(std::string& out, std::string_view text);

// The eleven head lines, each ended by CR LF, up to and including "<body>";
// the title reads appTitle + " Report". A page adds the head as one line.
std::string HtmlReportHead(std::string_view appTitle);

// The style sheet's text as written (without the CR LF a file adds after it).
extern const std::string_view kReportCss;

// Writes "formate.css" beside the page at htmlPath unless an entry of that name is
// there already: a sheet the user edited, a link or a folder stays untouched.
// Throws EReportFileError when a new sheet cannot be written. The pages call it once
// they are written, with the file written (TReportFile::Target: a link resolved), so
// the sheet lies beside the page and a page that cannot be written is told first.
void WriteReportCss(const std::string& htmlPath);

// The grid as a page of its own: one table row per grid row (row 0 as header
// cells), the displayed columns in order, every cell escaped.
void GridToHtml(const TResultGrid& grid, std::string_view appTitle,
                const std::function<void(std::string_view line)>& addLine);
// The same page as text, CR LF after each line.
std::string GridToHtml(const TResultGrid& grid, std::string_view appTitle);
