/*
 * Tests the writers of the missing-tags CSV, the statistics page and the folder-summary page
 * directly, without the core or any dialog. statisticsPage and folderPage build a song table from
 * specs, sort it, collect the groups or folder entries, order them, write the file into the test's
 * temporary folder and return its bytes, so each case compares a whole file. An expected page is
 * pageStart(), then the case's rows, then kPageEnd. The style sheet formate.css is written beside
 * the HTML pages but not beside the CSV list. The last test renders both pages and checks that
 * names holding markup stay text.
 */
#include "export/html/evaluation_pages.h"

#include "catalogue/search/sort.h"
#include "catalogue/search/soundex.h"
#include "export/html/html_report.h"
#include "export/report_file.h"
#include "support/rendered_dom.h"
#include "support/song_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// Every expected page ends with this closing sequence, CR LF line ends included.
const std::string kPageEnd = "</table>\r\n</body>\r\n</html>\r\n";

// The report head followed by the table's opening tag; a case's body rows go between this and
// kPageEnd.
std::string pageStart()
{
    return HtmlReportHead("Tunaris") + "\r\n<table>\r\n";
}

// n is cast to size_t, so callers pass a count of zero or more.
std::vector<SongSpec> repeated(const SongSpec& song, int n)
{
    return std::vector<SongSpec>(static_cast<size_t>(n), song);
}

// Concatenates the parts in the order given, so a case can be built from groups of repeated songs.
std::vector<SongSpec> joined(std::initializer_list<std::vector<SongSpec>> parts)
{
    std::vector<SongSpec> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The statistics command's steps from the sort on: sort for the kind, collect, order, write.
std::string statisticsPage(const TempFolder& tmp, const std::vector<SongSpec>& songs, int kind, int minimum,
                           int order, bool soundex, const TEvaluationTexts& texts = {})
{
    TSongTable t;
    SetSongs(t, songs);
    SortDatabase(t, StatisticSortMode(kind));
    auto groups = CollectStatisticGroups(t, kind, minimum, soundex);
    SortStatisticGroups(groups, order);
    // Every call writes the same file, so each case overwrites the previous case's page.
    const std::string path = tmp / "stats.html";
    WriteStatisticsHtml(path, kind, groups, texts, "Tunaris");
    return ReadFileBytes(path);
}

std::string folderPage(const TempFolder& tmp, const std::vector<SongSpec>& songs, int order)
{
    TSongTable t;
    SetSongs(t, songs);
    SortDatabase(t, 6);
    TFolderSummary summary = CollectFolderSummary(t);
    SortFolderSummary(summary.Entries, order);
    const std::string path = tmp / "folders.html";
    // Empty texts give the English headings the cases expect, such as Level 1 and Total Length.
    WriteFolderSummaryHtml(path, summary, {}, "Tunaris");
    return ReadFileBytes(path);
}

class EvaluationPages : public ::testing::Test {
protected:
    // A fresh temporary folder per test; the pages and the style sheet are written into it.
    TempFolder tmp;
};

TEST_F(EvaluationPages, StatisticsPages)
{
    // Only the case that hands these texts in gets German headings; the other cases use the
    // default texts.
    TEvaluationTexts german;
    german.Artist = "Künstler";
    german.StatisticsNumberOfSongs = "Anzahl der Stücke";
    // In the first case, minimum 10 drops Nine's 9 songs and keeps Ten's 10, so the minimum is
    // inclusive; with minimum 1, both groups appear.
    struct Case {
        const char* name;
        std::vector<SongSpec> songs;
        // Order 1 sorts by count ascending: B and D with 1, then C with 2, then E and A with 3,
        // with E ahead of A.
        int kind, minimum, order;
        bool soundex;
        // body holds only the rows: 185 and 239 seconds fall in the 3-minute bucket and 240 in the
        // 4-minute one, and in genres &, < and > are escaped.
        std::string body;
        // Defaults to empty texts, so only the last case sets this field.
        TEvaluationTexts texts{};
    } cases[] = {
        {"minimum 10 against 9 songs",
         joined({repeated({"t", "Nine"}, 9), repeated({"t", "Ten"}, 10)}), kStatisticArtist, 10, 0, false,
         "  <tr><th>Artist</th><th>Number of Songs</th></tr>\r\n"
         "  <tr>\r\n  <td>Ten</td><td align=\"right\">10</td>\r\n  </tr>\r\n"},
        {"minimum 1 lists every group",
         joined({repeated({"t", "Nine"}, 9), repeated({"t", "Ten"}, 10)}), kStatisticArtist, 1, 0, false,
         "  <tr><th>Artist</th><th>Number of Songs</th></tr>\r\n"
         "  <tr>\r\n  <td>Nine</td><td align=\"right\">9</td>\r\n  </tr>\r\n"
         "  <tr>\r\n  <td>Ten</td><td align=\"right\">10</td>\r\n  </tr>\r\n"},
        {"minimum 0, years", {{"a", "", "", 1, "", "1981"}, {"b", "", "", 1, "", "1980"}, {"c", "", "", 1, "", "1981"}}, kStatisticYear, 0, 0, false, "  <tr><th>Year</th><th>Number of Songs</th></tr>\r\n"
                                                                                                                                                      "  <tr>\r\n  <td>1980</td><td align=\"right\">1</td>\r\n  </tr>\r\n"
                                                                                                                                                      "  <tr>\r\n  <td>1981</td><td align=\"right\">2</td>\r\n  </tr>\r\n"},
        {"by count, ties as the quicksort leaves them",
         joined({repeated({"t", "", "A"}, 3), repeated({"t", "", "B"}, 1), repeated({"t", "", "C"}, 2),
                 repeated({"t", "", "D"}, 1), repeated({"t", "", "E"}, 3)}),
         kStatisticAlbum, 0, 1, false,
         "  <tr><th>Album</th><th>Number of Songs</th></tr>\r\n"
         "  <tr>\r\n  <td>B</td><td align=\"right\">1</td>\r\n  </tr>\r\n"
         "  <tr>\r\n  <td>D</td><td align=\"right\">1</td>\r\n  </tr>\r\n"
         "  <tr>\r\n  <td>C</td><td align=\"right\">2</td>\r\n  </tr>\r\n"
         "  <tr>\r\n  <td>E</td><td align=\"right\">3</td>\r\n  </tr>\r\n"
         "  <tr>\r\n  <td>A</td><td align=\"right\">3</td>\r\n  </tr>\r\n"},
        {"durations by the minute", {{"a", "", "", 185}, {"b", "", "", 239}, {"c", "", "", 240}}, kStatisticDuration, 0, 0, false, "  <tr><th>Duration</th><th>Number of Songs</th></tr>\r\n"
                                                                                                                                   "  <tr>\r\n  <td>00:03:00 - 00:03:59</td><td align=\"right\">2</td>\r\n  </tr>\r\n"
                                                                                                                                   "  <tr>\r\n  <td>00:04:00 - 00:04:59</td><td align=\"right\">1</td>\r\n  </tr>\r\n"},
        // The sort swaps the two equal codes, so Meier comes first and names the group.
        {"Meier and Mayer with Soundex", {{"a", "Mayer"}, {"b", "Meier"}}, kStatisticArtist, 0, 0, true, "  <tr><th>Artist</th><th>Number of Songs</th></tr>\r\n"
                                                                                                         "  <tr>\r\n  <td>Meier</td><td align=\"right\">2</td>\r\n  </tr>\r\n"},
        {"Soundex off keeps them apart", {{"a", "Mayer"}, {"b", "Meier"}}, kStatisticArtist, 0, 0, false, "  <tr><th>Artist</th><th>Number of Songs</th></tr>\r\n"
                                                                                                          "  <tr>\r\n  <td>Meier</td><td align=\"right\">1</td>\r\n  </tr>\r\n"
                                                                                                          "  <tr>\r\n  <td>Mayer</td><td align=\"right\">1</td>\r\n  </tr>\r\n"},
        {"genres, names escaped", {{"a", "", "", 1, "", "", "R&B <live>"}}, kStatisticGenre, 0, 0, false, "  <tr><th>Genre</th><th>Number of Songs</th></tr>\r\n"
                                                                                                          "  <tr>\r\n  <td>R&amp;B &lt;live&gt;</td><td align=\"right\">1</td>\r\n  </tr>\r\n"},
        {"texts handed in", {{"a", "Ä"}}, kStatisticArtist, 0, 0, false, "  <tr><th>Künstler</th><th>Anzahl der Stücke</th></tr>\r\n"
                                                                         "  <tr>\r\n  <td>Ä</td><td align=\"right\">1</td>\r\n  </tr>\r\n",
         german},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statisticsPage(tmp, c.songs, c.kind, c.minimum, c.order, c.soundex, c.texts),
                  pageStart() + c.body + kPageEnd);
    }
    // Writing a statistics page also writes the style sheet beside it.
    EXPECT_EQ(ReadFileBytes(tmp / "formate.css"), std::string(kReportCss) + "\r\n");
}

// A1 (10 s) and Z (20 s) make /m/A 2 songs and 00:00:30, while /m/A/B is its own row with 1 song
// and 00:00:05; an empty Level 2 cell is written as &nbsp;.
TEST_F(EvaluationPages, FolderPageShowsTheLevelsBelowTheShallowestFolder)
{
    // /m/A is split by /m/A/B in path order and still one entry.
    EXPECT_EQ(folderPage(tmp, {{"t", "", "", 10, "/m/A/A1.mp3"}, {"t", "", "", 5, "/m/A/B/x.mp3"}, {"t", "", "", 20, "/m/A/Z.mp3"}}, 1),
              pageStart() +
                  "  <tr>\r\n"
                  "    <th>Level 1</th><th>Level 2</th><th>Number of Songs</th><th>Total Length</th>\r\n"
                  "  </tr>\r\n"
                  "  <tr>\r\n"
                  "    <td>A</td><td>&nbsp;</td><td align=\"right\">2</td><td align=\"right\">00:00:30</td>\r\n"
                  "  </tr>\r\n"
                  "  <tr>\r\n"
                  "    <td>A</td><td>B</td><td align=\"right\">1</td><td align=\"right\">00:00:05</td>\r\n"
                  "  </tr>\r\n" +
                  kPageEnd);
}

// /a.mp3 sits in the root, so its Level 1 cell is empty; /m holds 2,000,000,000 + 2,000,000,000 +
// 7 = 4,000,000,007 seconds, beyond int32, shown as 1111111:06:47, so the totals are summed
// without 32-bit overflow.
TEST_F(EvaluationPages, FolderPageWithASongInTheRootAndHugeTotals)
{
    const int32_t big = 2'000'000'000;
    EXPECT_EQ(folderPage(tmp, {{"t", "", "", 61, "/a.mp3"}, {"t", "", "", big, "/m/b.mp3"}, {"t", "", "", big, "/m/c.mp3"}, {"t", "", "", 7, "/m/d.mp3"}}, 3),
              pageStart() +
                  "  <tr>\r\n"
                  "    <th>Level 1</th><th>Level 2</th><th>Number of Songs</th><th>Total Length</th>\r\n"
                  "  </tr>\r\n"
                  "  <tr>\r\n"
                  "    <td></td><td>&nbsp;</td><td align=\"right\">1</td><td align=\"right\">00:01:01</td>\r\n"
                  "  </tr>\r\n"
                  "  <tr>\r\n"
                  "    <td></td><td>m</td><td align=\"right\">3</td><td align=\"right\">1111111:06:47</td>\r\n"
                  "  </tr>\r\n" +
                  kPageEnd);
}

TEST_F(EvaluationPages, MissingTagsCsv)
{
    // The column heads are handed in; the writer adds no heads of its own.
    const std::array<std::string, 4> header{"Filename", "Title", "Album", "Artist"};
    TMissingTagList songs{false, 2, {{"/m/a/2.mp3", "Two", "X", ""}, {"/m/a/3.mp3", "Say \"Hi\"; now", "", "R"}}};
    // The folder list's rows carry a count, which the writer appends unquoted after the last
    // column.
    TMissingTagList folders{true, 3, {{"/m/A/", "1", "", "R", 2}, {"/m/B/", "b1", "", "S", 1}}};
    struct Case {
        const char* name;
        const TMissingTagList& list;
        // separator goes between cells and marker around each cell; a marker inside a value is
        // doubled, as in "Say ""Hi""; now", and a separator inside a value stays text.
        std::string separator, marker, expected;
    } cases[] = {
        {"songs, default settings", songs, ";", "\"",
         "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
         "\"/m/a/2.mp3\";\"Two\";\"X\";\"\"\r\n"
         "\"/m/a/3.mp3\";\"Say \"\"Hi\"\"; now\";\"\";\"R\"\r\n"},
        {"folders with their counts", folders, ";", "\"",
         "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
         "\"/m/A/\";\"1\";\"\";\"R\";2\r\n"
         "\"/m/B/\";\"b1\";\"\";\"S\";1\r\n"},
        {"tab and no marker", folders, "\t", "",
         "Filename\tTitle\tAlbum\tArtist\r\n/m/A/\t1\t\tR\t2\r\n/m/B/\tb1\t\tS\t1\r\n"},
        {"nothing missing", TMissingTagList{}, ";", "\"", "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = tmp / "missing.csv";
        WriteMissingTagsCsv(path, header, c.list, c.separator, c.marker);
        EXPECT_EQ(ReadFileBytes(path), c.expected);
    }
    // A CSV list writes no style sheet.
    EXPECT_FALSE(std::filesystem::exists(tmp / "formate.css"));
}

TEST_F(EvaluationPages, AListThatCannotBeWrittenThrows)
{
    // A missing folder makes both writers throw EReportFileError.
    EXPECT_THROW(WriteMissingTagsCsv(tmp / "no folder/missing.csv", {"a", "b", "c", "d"}, {}, ";", "\""),
                 EReportFileError);
    EXPECT_THROW(WriteStatisticsHtml(tmp / "no folder/stats.html", kStatisticArtist, {}, {}, "Tunaris"),
                 EReportFileError);
}

TEST_F(EvaluationPages, MarkupInNamesStaysTextInABrowser)
{
    const std::string evil = "<script>document.title='owned'</script><b>x</b>";
    statisticsPage(tmp, {{"t", evil}}, kStatisticArtist, 0, 0, false);
    // The folder's "/"s split it into levels; a shallower folder shows them all.
    folderPage(tmp, {{"t", "", "", 1, "/m/" + evil + "/a.mp3"}, {"t", "", "", 1, "/m/a.mp3"}}, 1);
    const std::vector<std::string> pages = {"stats.html", "folders.html"};
    // Both pages are rendered in one call, and the DOM a browser builds is searched rather than
    // the file bytes.
    const std::vector<std::string> doms = RenderedDoms({tmp / pages[0], tmp / pages[1]});
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(pages[i]);
        const std::string& dom = doms[i];
        // Without a table the page did not render, and the absence checks below would pass on
        // nothing, so the test stops here.
        ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
        // No script or b element may be created from the names.
        EXPECT_EQ(dom.find("<script"), std::string::npos);
        EXPECT_EQ(dom.find("<b>"), std::string::npos);
        // The script text has to be present as escaped text.
        EXPECT_NE(dom.find("&lt;script&gt;document.title='owned'&lt;"), std::string::npos) << dom;
        EXPECT_NE(dom.find("<title>Tunaris Report</title>"), std::string::npos);
    }
}

} // namespace
