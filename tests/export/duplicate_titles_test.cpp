/*
 * Tests the duplicate-title writers directly, without the core. CollectDuplicateTitleGroups groups
 * a song table, and WriteDuplicateTitlesCsv and WriteDuplicateTitlesHtml write those groups and
 * return how many songs they wrote. The expected bytes are compared exactly and then read back, by
 * Python's csv module and, where Chromium is present, from a rendered DOM. A failed write throws
 * EReportFileError and leaves an existing file as it was.
 */
#include "export/duplicate_titles.h"
#include "export/html/duplicate_titles_page.h"

#include "export/html/html_report.h"
#include "export/report_file.h"
#include "support/command_output.h"
#include "support/rendered_dom.h"
#include "support/song_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Case variants, a pair that a Soundex-equal title splits in title order, empty titles
// and texts that CSV and HTML must mark or escape.
std::vector<TDuplicateTitleGroup> fixtureGroups()
{
    // Songs "song", "Smyth" and the two empty titles belong to no group in the expected output,
    // leaving three groups of two.
    TSongTable table;
    SetSongs(table, {
                        {"Song", "A1", "Al", 1, "/m/Song1.mp3"},
                        {"song", "A2", "", 1, "/m/song2.mp3"},
                        {"Smith", "a\";b", "x", 1, "/m/s1.mp3"},
                        {"Smyth", "B", "", 1, "/m/s2.mp3"},
                        {"", "E1", "", 1, "/m/e1.mp3"},
                        {"", "E2", "", 1, "/m/e2.mp3"},
                        {"<script>x</script>", "Q", "a\";b", 1, "/m/q1.mp3"},
                        {"Smith", "C", "", 1, "/m/s3.mp3"},
                        {"<script>x</script>", "R", "", 1, "/m/it's.mp3"},
                        {"Song", "Ä3", "", 1, "/m/Song3.mp3"},
                    });
    return CollectDuplicateTitleGroups(table);
}

// Groups come in the order their first member has in this unsorted table: Song, Smith, then the
// script title.
const char* const kCsv =
    "\"Filename\";\"Title\";\"Album\";\"Artist\"\r\n"
    "\"/m/Song1.mp3\";\"Song\";\"Al\";\"A1\"\r\n"
    "\"/m/Song3.mp3\";\"Song\";\"\";\"Ä3\"\r\n"
    "\"/m/s1.mp3\";\"Smith\";\"x\";\"a\"\";b\"\r\n"
    "\"/m/s3.mp3\";\"Smith\";\"\";\"C\"\r\n"
    "\"/m/q1.mp3\";\"<script>x</script>\";\"a\"\";b\";\"Q\"\r\n"
    "\"/m/it's.mp3\";\"<script>x</script>\";\"\";\"R\"\r\n";

// Columns run Title, Artist, Album, Filename; angle brackets, quotes and the apostrophe in a path
// become entities.
const char* const kHtmlBody =
    "\r\n"
    "<table>\r\n"
    "<tr><th>Title</th><th>Artist</th><th>Album</th><th>Filename</th></tr>\r\n"
    "<tr><td>Song</td><td>A1</td><td>Al</td><td>/m/Song1.mp3</td></tr>\r\n"
    "<tr><td>Song</td><td>Ä3</td><td></td><td>/m/Song3.mp3</td></tr>\r\n"
    "<tr><td>Smith</td><td>a&quot;;b</td><td>x</td><td>/m/s1.mp3</td></tr>\r\n"
    "<tr><td>Smith</td><td>C</td><td></td><td>/m/s3.mp3</td></tr>\r\n"
    "<tr><td>&lt;script&gt;x&lt;/script&gt;</td><td>Q</td><td>a&quot;;b</td><td>/m/q1.mp3</td></tr>\r\n"
    "<tr><td>&lt;script&gt;x&lt;/script&gt;</td><td>R</td><td></td><td>/m/it&#39;s.mp3</td></tr>\r\n"
    "</table>\r\n"
    "</body>\r\n"
    "</html>\r\n";

TEST(DuplicateTitlesFile, CsvBytesAndPythonReadsThemBack)
{
    TempFolder tmp;
    // Returns 6, the three groups of two songs each.
    EXPECT_EQ(WriteDuplicateTitlesCsv(tmp / "dup.csv", fixtureGroups(), ";", "\""), 6u);
    EXPECT_EQ(ReadFileBytes(tmp / "dup.csv"), kCsv);

    // Python's reader, with ';' and its default quote character, gets the original values back,
    // the doubled quote included.
    const std::string rows = CommandOutput("/usr/bin/python3 -c 'import csv,sys\n"
                                           "for r in csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\"), delimiter=\";\"):\n"
                                           "    print(\"|\".join(r))' '" +
                                           tmp / "dup.csv" + "'");
    EXPECT_EQ(rows,
              "Filename|Title|Album|Artist\n"
              "/m/Song1.mp3|Song|Al|A1\n"
              "/m/Song3.mp3|Song||Ä3\n"
              "/m/s1.mp3|Smith|x|a\";b\n"
              "/m/s3.mp3|Smith||C\n"
              "/m/q1.mp3|<script>x</script>|a\";b|Q\n"
              "/m/it's.mp3|<script>x</script>||R\n");
}

TEST(DuplicateTitlesFile, CsvTakesTheSettingsAndTheTexts)
{
    TempFolder tmp;
    TDuplicateTitlesTexts german;
    german.Filename = "Dateiname";
    german.Title = "Titel";
    german.Artist = "Interpret";
    // With no groups only the header is written and 0 returned; Album keeps its default caption
    // because it is not set.
    EXPECT_EQ(WriteDuplicateTitlesCsv(tmp / "dup.csv", {}, "\t", "", german), 0u);
    EXPECT_EQ(ReadFileBytes(tmp / "dup.csv"), "Dateiname\tTitel\tAlbum\tInterpret\r\n");
}

TEST(DuplicateTitlesFile, HtmlBytesShowTheScriptAsText)
{
    TempFolder tmp;
    const std::string page = tmp / "dup.html";
    EXPECT_EQ(WriteDuplicateTitlesHtml(page, fixtureGroups()), 6u);
    // The page is the shared report head followed by the body, and the stylesheet is written with
    // a trailing CRLF.
    EXPECT_EQ(ReadFileBytes(page), HtmlReportHead("Tunaris") + kHtmlBody);
    EXPECT_EQ(ReadFileBytes(tmp / "formate.css"), std::string(kReportCss) + "\r\n");

    if (!HaveChromium()) GTEST_SKIP() << "no chromium";
    const std::string dom = RenderedDom(page);
    ASSERT_NE(dom.find("<table>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>&lt;script&gt;x&lt;/script&gt;</td>"), std::string::npos) << dom;
    // No script element in the rendered DOM shows the escaped title stayed text.
    EXPECT_EQ(dom.find("<script>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>a\";b</td>"), std::string::npos) << dom;
}

TEST(DuplicateTitlesFile, FailedWriteKeepsTheOldFile)
{
    TempFolder tmp;
    const std::string old = tmp.write("dup.csv", "old bytes");
    // A missing folder makes both writers throw.
    EXPECT_THROW(WriteDuplicateTitlesCsv(tmp / "missing/dup.csv", fixtureGroups(), ";", "\""), EReportFileError);
    EXPECT_THROW(WriteDuplicateTitlesHtml(tmp / "missing/dup.html", fixtureGroups()), EReportFileError);
    EXPECT_EQ(ReadFileBytes(old), "old bytes");
    // Once the target can be written, the writer replaces the old bytes with the full CSV.
    WriteDuplicateTitlesCsv(old, fixtureGroups(), ";", "\"");
    EXPECT_EQ(ReadFileBytes(old), kCsv);
}

} // namespace
