/*
 * Checks the HTML report writers. The page head and the style sheet must match fixed byte counts
 * and digests. HtmlEscape must turn markup characters into entities. WriteReportCss must put the
 * sheet beside a page without ever replacing what already stands under that name, and must throw
 * with the sheet's path where it cannot write. GridToHtml must render only the grid's shown
 * columns, escaped, with CRLF line ends. Each test builds its files in its own TempFolder, so the
 * tests share no state.
 */
#include "export/html/html_report.h"

#include "catalogue/lists/result_grid.h"
#include "export/report_file.h"
#include "support/temp_folder.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Gets a SHA-256 digest as hex text by writing the bytes to a temporary file and running the
// sha256sum tool on it. Returns an empty string when the tool cannot be started or prints nothing,
// so a comparison with a digest then fails instead of crashing.
std::string Sha256Of(const std::string& bytes)
{
    TempFolder tmp;
    const std::string f = tmp.write("bytes", bytes);
    std::string out;
    if (FILE* p = ::popen(("sha256sum '" + f + "'").c_str(), "r")) {
        char buf[128];
        // The output line starts with the 64 hex digits of the digest and then names the file;
        // only the digits are kept.
        if (std::fgets(buf, sizeof buf, p)) out = std::string(buf).substr(0, 64);
        ::pclose(p);
    }
    return out;
}

TEST(HtmlReport, HeadAndStyleSheetAreTheKnownBytes)
{
    const std::string head = HtmlReportHead("Tunaris");
    // Size and digest together pin every byte of the head, so any change to its text, even in
    // whitespace, fails here.
    EXPECT_EQ(head.size(), 481u);
    EXPECT_EQ(Sha256Of(head), "b00504d5094abc8c84331fd2b3a867b9816ed5da5583033963e028d26eb200b4");
    // The name passes through escaping before it goes into the title, and " Report" is appended:
    // "A<B" becomes "A&lt;B Report".
    EXPECT_NE(HtmlReportHead("A<B").find("<title>A&lt;B Report</title>"), std::string::npos);

    TempFolder tmp;
    // The sheet is named after the page's folder, not after the page: a page at tmp/page.html puts
    // formate.css in tmp.
    WriteReportCss(tmp / "page.html");
    const std::string css = ReadFileBytes(tmp / "formate.css");
    EXPECT_EQ(css.size(), 1612u);
    EXPECT_EQ(Sha256Of(css), "95eb94e2d60b5c2f481e4798e06bb4bafd1e03999f080d61c3348880cfe4f980");
    EXPECT_EQ(fs::directory_entry(tmp / "formate.css").is_regular_file(), true);
}

TEST(HtmlReport, EscapeTurnsMarkupIntoText)
{
    // Bytes outside ASCII pass unchanged. Text that is already an entity is escaped again, so
    // "&amp;" becomes "&amp;amp;".
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"Motörhead", "Motörhead"},
        {"A & B", "A &amp; B"},
        {"<script>document.title='X'</script>", "&lt;script&gt;document.title=&#39;X&#39;&lt;/script&gt;"},
        {"\"Q\" 'R'", "&quot;Q&quot; &#39;R&#39;"},
        {"&amp;", "&amp;amp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(HtmlEscape(c.in), c.out);
    }
}

TEST(HtmlReport, StyleSheetIsNeverReplaced)
{
    TempFolder tmp;
    // An edited sheet, a link (also one pointing nowhere) and a folder of that name stay.
    const std::string edited = tmp.write("a/formate.css", "body { color: red }");
    WriteReportCss(tmp / "a/one.html");
    WriteReportCss(tmp / "a/two.html");
    // Neither of the two pages replaced the edited sheet.
    EXPECT_EQ(ReadFileBytes(edited), "body { color: red }");

    tmp.mkdir("b");
    // The link dangles: following it would create elsewhere.css. The checks after the call show
    // that the link was neither followed nor replaced.
    fs::create_symlink(tmp / "elsewhere.css", tmp / "b/formate.css");
    WriteReportCss(tmp / "b/page.html");
    EXPECT_TRUE(fs::is_symlink(tmp / "b/formate.css"));
    EXPECT_FALSE(fs::exists(tmp / "elsewhere.css"));

    // A directory under the sheet's name is neither removed nor filled.
    tmp.mkdir("c/formate.css");
    WriteReportCss(tmp / "c/page.html");
    EXPECT_TRUE(fs::is_directory(tmp / "c/formate.css"));
    EXPECT_TRUE(fs::is_empty(tmp / "c/formate.css"));

    // Two pages in one new folder share one sheet and no temporary file is left.
    tmp.mkdir("d");
    WriteReportCss(tmp / "d/one.html");
    WriteReportCss(tmp / "d/two.html");
    EXPECT_EQ(ReadFileBytes(tmp / "d/formate.css").size(), 1612u);
    // There is exactly one entry in d. The second call found the sheet already in place, and
    // neither write left a temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "d"), {}), 1);
}

TEST(HtmlReport, StyleSheetInAnUnwritableFolderThrowsAndLeavesNothing)
{
    TempFolder tmp;
    // Only read and search rights remain, so creating any file in the folder fails.
    fs::permissions(tmp.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    // The lambda's return value tells the outcomes apart: 0 if the error names the sheet's path, 2
    // if it names another path, 1 if nothing was thrown.
    EXPECT_EQ(RunInChild([&] {
                  try {
                      WriteReportCss(tmp / "page.html");
                  } catch (const EReportFileError& e) {
                      return e.Path() == tmp / "formate.css" ? 0 : 2;
                  }
                  return 1;
              }),
              0);
    // Write rights come back before the emptiness check, so the folder can be listed and later
    // removed.
    fs::permissions(tmp.path(), fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST(HtmlReport, GridPageHasTheDisplayedColumnsEscaped)
{
    TResultGrid grid;
    const char* captions[] = {"Title", "Album", "Artist", "Year", "Duration", "Genre", "Path"};
    // Row 0 holds the captions. SetCells takes the column first, then the row.
    for (int c = 0; c < 7; ++c) grid.SetCells(c, 0, captions[c]);
    grid.SetRowCount(3);
    const char* row1[] = {"<b>x</b>", "A & B", "\"Q\" 'R'", "1999", "00:01:05", "", "/m/a<b.mp3"};
    const char* row2[] = {"Motörhead", "", "", "", "00:00:00", "Rock", "/m/c.mp3"};
    for (int c = 0; c < 7; ++c) {
        grid.SetCells(c, 1, row1[c]);
        grid.SetCells(c, 2, row2[c]);
    }
    // Column 3, Year, is hidden, so its caption and its "1999" are missing from the expected page.
    grid.HideColumn(3);
    // An empty cell still gives an empty td, so every row keeps six cells under the six captions.
    EXPECT_EQ(GridToHtml(grid, "Tunaris"),
              "<!DOCTYPE html>\r\n"
              "<html>\r\n"
              "<head><meta charset=\"utf-8\"><title>Tunaris</title></head>\r\n"
              "<body>\r\n"
              "<table border=\"1\">\r\n"
              "<tr><th>Title</th><th>Album</th><th>Artist</th><th>Duration</th><th>Genre</th><th>Path</th></tr>\r\n"
              "<tr><td>&lt;b&gt;x&lt;/b&gt;</td><td>A &amp; B</td><td>&quot;Q&quot; &#39;R&#39;</td><td>00:01:05</td>"
              "<td></td><td>/m/a&lt;b.mp3</td></tr>\r\n"
              "<tr><td>Motörhead</td><td></td><td></td><td>00:00:00</td><td>Rock</td><td>/m/c.mp3</td></tr>\r\n"
              "</table>\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

} // namespace
