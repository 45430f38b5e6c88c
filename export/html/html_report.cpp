/*
 * Supplies the HTML pieces that the export pages share. AppendHtmlEscaped scans a text once,
 * copying runs of plain bytes in bulk and stopping only at the five markup characters and at bytes
 * of 0x80 or more, which it checks as UTF-8; HtmlEscape wraps it to return a fresh string.
 * HtmlReportHead builds the report pages' head, WriteReportCss puts the style sheet beside a
 * written page, and GridToHtml emits a grid as a page line by line, either to a callback or into
 * one string.
 */
#include "export/html/html_report.h"

#include "catalogue/lists/result_grid.h"
#include "export/report_file.h"
#include "platform/paths.h"
#include "platform/unicode.h"

#include <cerrno>
#include <sys/stat.h>

void AppendHtmlEscaped(std::string& out, std::string_view text)
{
    // plain marks where the bytes not yet copied to out begin; each entity or replacement first
    // flushes text[plain, i). Example: for "a<b" it flushes "a", adds "&lt;" and sets plain to 2,
    // and the final append adds "b".
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            // Paths are bytes; the page is UTF-8: what is not shows as U+FFFD, as in the window.
            size_t next = i;
            // NextUtf8 moves next past the sequence starting at i. A valid sequence stays in the
            // plain run untouched; only one reported as 0xFFFD is replaced, by the three UTF-8
            // bytes EF BF BD.
            if (NextUtf8(text, next) == 0xFFFD) {
                out.append(text, plain, i - plain);
                out += "\xEF\xBF\xBD";
                plain = next;
            }
            // next - 1, because the loop's ++i then lands on the first byte after the sequence.
            i = next - 1;
            continue;
        }
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&#39;"; break;
        // Any other byte below 0x80 stays in the plain run and is not copied on its own.
        default: continue;
        }
        out.append(text, plain, i - plain);
        out += entity;
        plain = i + 1;
    }
    out.append(text, plain, text.size() - plain);
}

std::string HtmlEscape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendHtmlEscaped(out, text);
    return out;
}

std::string HtmlReportHead(std::string_view appTitle)
{
    std::string head =
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
        "<html lang=\"de\">\r\n"
        "<head>  <meta name=\"generator\" content=\"HTML Tidy for Windows (vers 1st March 2005), see www.w3.org\">\r\n"
        // The doubled quote before '>' is the page's own; browsers read past it.
        "  <meta http-equiv=\"CONTENT-TYPE\" content=\"text/html; charset=utf-8\"\">\r\n"
        "  <meta name=\"language\" content=\"de\">\r\n"
        "  <meta name=viewport content=\"width=device-width, initial-scale=1\">\r\n"
        "  <link rel=\"stylesheet\" type=\"text/css\" href=\"formate.css\">\r\n"
        "  <title>";
    // The title is escaped like any cell, so markup characters in it stay text.
    head += HtmlEscape(appTitle);
    head +=
        " Report</title>\r\n"
        "</head>\r\n"
        "\r\n"
        "<body>\r\n";
    return head;
}

// Kept as users have always received it, odd values ("1,4em", "#CCCCC") included:
// a sheet already beside older pages must look the same as a new one.
const std::string_view kReportCss =
    "body {\r\n\tcolor: #444;\r\n\tfont-size: 80%;\r\n\tfont-family: \"Trebuchet MS\", Verdana, Helvetica, Arial, sans-serif;\r\n}\r\n"
    "table {\tcolor: #111111;\r\n\tline-height: 1,4em;\r\n\ttext-align: left;\r\n\tmargin-bottom: 1em;\r\n\tborder-style: solid;\r\n"
    "\tborder-collapse: collapse;\tborder-width: 2px;\r\n\tfont-size: 12px;\r\n\tbackground-color: #CCCCC;\r\n}\r\n"
    "th {\r\n\tbackground-color: #4CAF50;\r\n\tcolor: white;\tborder-style: solid;\r\n\tborder-collapse: collapse;\r\n"
    "\tborder-width: 1px;\r\n\tborder-color: black;\r\n\tfont-size: 14px;\r\n\tpadding: 5px;\r\n}"
    "td {\r\n\tborder-style: solid;\r\n\tborder-collapse: collapse;\r\n\tborder-width: 1px;\r\n\tborder-color: black;\r\n"
    "\tfont-size: 12px;\r\n\tpadding: 5px;\tfont-family: \"Segoe UI\";\r\n}\r\n"
    "p {\r\n\tcolor: #111111;\r\n\tline-height: 1.4em;\r\n\ttext-align: justify;\r\n\tmargin-bottom: ;\tfont-size: 14px;\r\n}\r\n"
    "li {\r\n\tcolor: #111111;\r\n\tline-height: 1.4em;\r\n\ttext-align: justify;\r\n\tmargin-bottom: 0.7em;\r\n}\r\n"
    "ul {\tcolor: #111111;\r\n\tline-height: 1.4em;\r\n\ttext-align: justify;\r\n\tmargin-bottom: 0.7em;\r\n}\r\n"
    "h1 {\r\n\tcolor: navy;\r\n\ttext-align: center;\tfont-size: 22px;\r\n}\r\n"
    "h2 {\r\n\tcolor: #080808;\r\n\tfont-size: 20px;\r\n}\r\n"
    "h3 {\r\n\tcolor: #101010;\r\n}\r\n"
    "code {\tfont-family: Lucida Console,Courier;\r\n}\r\n"
    "img {\r\n\tmargin-right: 30px;\r\n\tmargin-left: 30px;\r\n}\r\n"
    "a {\r\n\ttext-decoration: none;\tfont-family: Arial;\r\n}\r\n"
    "a:link {\r\n\tcolor: #2114CE;\r\n\tfont-weight: bold;\r\n\tfont-family: Arial;\r\n}\r\n"
    "a:visited {\r\n\tcolor: #5A5783;\tfont-weight: bold;\r\n\tfont-family: Arial;\r\n}\r\n"
    "a:active {\r\n\tcolor: #000080;\r\n\tfont-weight: bold;\r\n\tfont-family: Arial;\r\n}"
    "a:hover {\r\n\tcolor: #D21014;\r\n\ttext-decoration: underline;\r\n\tfont-family: Arial;\r\n}\r\n"
    "tr:nth-child(even) {background-color: #f2f2f2}";

void WriteReportCss(const std::string& htmlPath)
{
    const std::string cssPath = ExtractFilePath(htmlPath) + "formate.css";
    struct stat st {};
    // lstat does not follow a link, so a link of that name counts as present even when its target
    // is missing; any entry found, file or folder, ends the call without writing anything.
    if (::lstat(cssPath.c_str(), &st) == 0) return;
    TReportFile css;
    css.Open(cssPath);
    css.Line(kReportCss);
    // Another writer may have placed a sheet meanwhile; it stays.
    css.CommitNoReplace();
}

void GridToHtml(const TResultGrid& grid, std::string_view appTitle,
                const std::function<void(std::string_view line)>& addLine)
{
    addLine("<!DOCTYPE html>");
    addLine("<html>");
    addLine("<head><meta charset=\"utf-8\"><title>" + HtmlEscape(appTitle) + "</title></head>");
    addLine("<body>");
    addLine("<table border=\"1\">");
    std::string row;
    // Row 0 uses header cells and every later row uses data cells; the same hidden columns are
    // skipped in each row, so all rows keep the same number of cells.
    for (int r = 0; r < grid.RowCount(); ++r) {
        const char* open = r == 0 ? "<th>" : "<td>";
        const char* close = r == 0 ? "</th>" : "</td>";
        row = "<tr>";
        for (int c = 0; c < grid.AllColCount(); ++c) {
            if (grid.IsHiddenColumn(c)) continue;
            row += open;
            row += HtmlEscape(grid.CellView(c, r));
            row += close;
        }
        row += "</tr>";
        addLine(row);
    }
    addLine("</table>");
    addLine("</body>");
    addLine("</html>");
}

std::string GridToHtml(const TResultGrid& grid, std::string_view appTitle)
{
    std::string page;
    GridToHtml(grid, appTitle, [&](std::string_view line) {
        page += line;
        // Every line, the last one included, ends with CR LF.
        page += "\r\n";
    });
    return page;
}
