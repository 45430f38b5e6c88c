/*
 * Writes the evaluation results to disk: the statistics page, the folder summary page and the
 * missing-tags CSV list. Both HTML pages go through startPage and endPage, so each opens its file
 * with the report head and a table, adds its rows, then commits before the style sheet goes beside
 * it. The CSV writer builds each line in one reused buffer and commits only after the emit
 * callback has handed over every line.
 */
#include "export/html/evaluation_pages.h"

#include "catalogue/store/song_fields.h"
#include "export/csv.h"
#include "export/html/html_report.h"
#include "export/report_file.h"

#include <algorithm>

namespace {

// Picks the first column's caption for each statistic kind; the album and genre captions are fixed
// words, and an unknown kind yields an empty caption.
std::string statisticsHead(int kind, const TEvaluationTexts& texts)
{
    switch (kind) {
    case kStatisticArtist: return texts.Artist;
    case kStatisticAlbum: return "Album";
    case kStatisticGenre: return "Genre";
    case kStatisticYear: return texts.Year;
    case kStatisticDuration: return texts.Duration;
    default: return {};
    }
}

std::string th(std::string_view text)
{
    return "<th>" + HtmlEscape(text) + "</th>";
}

// Not escaped: this file passes only counts and formatted durations through it.
std::string rightCell(std::string_view text)
{
    return "<td align=\"right\">" + std::string(text) + "</td>";
}

// The page's head as its first line; endPage puts the style sheet beside the page.
void startPage(TReportFile& page, const std::string& path, std::string_view appTitle)
{
    page.Open(path);
    page.Line(HtmlReportHead(appTitle));
    page.Line("<table>");
}

void endPage(TReportFile& page)
{
    page.Line("</table>");
    page.Line("</body>");
    page.Line("</html>");
    page.Commit();
    WriteReportCss(page.Target());
}

} // namespace

void WriteStatisticsHtml(const std::string& path, int kind, const std::vector<Eintragrecord>& groups,
                         const TEvaluationTexts& texts, std::string_view appTitle)
{
    TReportFile page;
    startPage(page, path, appTitle);
    page.Line("  <tr>" + th(statisticsHead(kind, texts)) + th(texts.StatisticsNumberOfSongs) + "</tr>");
    for (const Eintragrecord& g : groups) {
        page.Line("  <tr>");
        page.Line("  <td>" + HtmlEscape(g.Name) + "</td>" + rightCell(std::to_string(g.Anzahl)));
        page.Line("  </tr>");
    }
    endPage(page);
}

void WriteFolderSummaryHtml(const std::string& path, const TFolderSummary& summary, const TEvaluationTexts& texts,
                            std::string_view appTitle)
{
    const int minDepth = summary.MinDepth, maxDepth = summary.MaxDepth;
    TReportFile page;
    startPage(page, path, appTitle);
    page.Line("  <tr>");
    std::string line = "    ";
    // Caption columns are numbered from 1. With MinDepth 2 and MaxDepth 4 there are three
    // captions: texts.Level followed by 1, 2 and 3.
    for (int d = minDepth; d <= maxDepth; ++d) line += th(texts.Level + std::to_string(d - minDepth + 1));
    line += th(texts.FolderNumberOfSongs) + th(texts.TotalLength);
    page.Line(line);
    page.Line("  </tr>");
    for (const FolderEintragrecord& e : summary.Entries) {
        const std::vector<std::string_view> levels =
            e.Depth > 0 ? SplitFolderLevels(e.Name) : std::vector<std::string_view>{};
        const int c = static_cast<int>(levels.size());
        page.Line("  <tr>");
        line = "    ";
        // Level cells start at MinDepth, so the upper levels all folders share are dropped; the
        // min with c-1 keeps at least the last level when levels has no more than MinDepth
        // entries. Example: MinDepth 2, MaxDepth 4 and four levels give cells for levels 2 and 3
        // and one &nbsp; cell for depth 4, which makes three cells under three captions.
        for (int p = std::max(0, std::min(minDepth, c - 1)); p < c; ++p)
            line += "<td>" + HtmlEscape(levels[static_cast<size_t>(p)]) + "</td>";
        for (int p = c; p <= maxDepth; ++p) line += "<td>&nbsp;</td>";
        line += rightCell(std::to_string(e.Anzahl)) + rightCell(FormatDuration(e.Laenge));
        page.Line(line);
        page.Line("  </tr>");
    }
    endPage(page);
}

int32_t WriteMissingTagsCsv(const std::string& path, const std::array<std::string, 4>& header, bool folderMode,
                            std::string_view separator, std::string_view marker, const TMissingTagEmit& emit)
{
    TReportFile file;
    file.Open(path);
    std::string line;
    // Header fields get the same quoting as data fields, with a separator between fields but none
    // before the first.
    for (size_t k = 0; k < header.size(); ++k) {
        if (k > 0) line += separator;
        AppendCsvField(line, header[k], marker);
    }
    file.Line(line);
    // emit calls this sink once per line, and each line is written at once rather than collected;
    // the line buffer is reused, so its capacity carries over from line to line.
    const int32_t count = emit([&](const TMissingTagLine& l) {
        line.clear();
        AppendCsvField(line, l.Path, marker);
        for (const std::string* text : {&l.Title, &l.Album, &l.Artist}) {
            line += separator;
            AppendCsvField(line, *text, marker);
        }
        if (folderMode) {
            line += separator;
            line += std::to_string(l.Count);
        }
        file.Line(line);
    });
    file.Commit();
    return count;
}

void WriteMissingTagsCsv(const std::string& path, const std::array<std::string, 4>& header,
                         const TMissingTagList& list, std::string_view separator, std::string_view marker)
{
    WriteMissingTagsCsv(path, header, list.FolderMode, separator, marker, [&](const TMissingTagSink& sink) {
        for (const TMissingTagLine& l : list.Lines) sink(l);
        return list.Count;
    });
}
