/*
 * Tests the text helpers the exports build on. CsvField wraps a value in the marker and doubles
 * each copy of the marker inside it, and CsvLine joins the fields with the separator.
 * EscapeSettingValue and UnescapeSettingValue carry separators and markers through a settings file
 * that trims blanks. AlignedCell pads or cuts a text to a width counted in characters, with
 * Utf8Length doing the counting. Each table of cases runs under SCOPED_TRACE, so a failing case
 * names itself.
 */
#include "export/csv.h"
#include "export/text_table.h"

#include <gtest/gtest.h>

namespace {

TEST(Csv, LinesForEverySeparatorAndMarker)
{
    // The values hold a quote, an apostrophe, both default separators, an empty string and a tab,
    // so each case shows what is doubled and what is left alone inside a field.
    const std::vector<std::string> values = {"Don't \"stop\"", "a;b,,c", "", "x\ty"};
    struct Case {
        const char* name;
        std::string separator, marker, line;
    } cases[] = {
        {"defaults", ";", "\"", "\"Don't \"\"stop\"\"\";\"a;b,,c\";\"\";\"x\ty\""},
        {"two-character separator", ",,", "\"", "\"Don't \"\"stop\"\"\",,\"a;b,,c\",,\"\",,\"x\ty\""},
        {"no separator", "", "\"", "\"Don't \"\"stop\"\"\"\"a;b,,c\"\"\"\"x\ty\""},
        {"no marker", ";", "", "Don't \"stop\";a;b,,c;;x\ty"},
        {"tab, no marker", "\t", "", "Don't \"stop\"\ta;b,,c\t\tx\ty"},
        {"apostrophe marker", ";", "'", "'Don''t \"stop\"';'a;b,,c';'';'x\ty'"},
        {"two-character marker", ";", "''", "''Don't \"stop\"'';''a;b,,c'';'''';''x\ty''"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> fields;
        // With an empty marker the value passes through unchanged, so in the "no marker" case the
        // inner quotes and separators stay bare.
        for (const auto& v : values) fields.push_back(CsvField(v, c.marker));
        EXPECT_EQ(CsvLine(fields, c.separator), c.line);
    }
    EXPECT_EQ(CsvField("Don't", "'"), "'Don''t'");
    // A two-character marker is doubled as a whole: "a''b" becomes "a''''b" inside the wrapping,
    // while the single apostrophe of "Don't" in the case table stays single.
    EXPECT_EQ(CsvField("a''b", "''"), "''a''''b''");
    // An empty field list gives an empty line with no separator.
    EXPECT_EQ(CsvLine({}, ";"), "");
    EXPECT_EQ(CsvLine({"\"Title\"", "\"Year\""}, std::string(kDefaultCsvSeparator)), "\"Title\";\"Year\"");
    EXPECT_EQ(CsvField("x", kDefaultCsvStringDelimiter), "\"x\"");
}

TEST(Csv, SettingValuesSurviveAFileThatTrimsBlanks)
{
    struct Case {
        std::string value, stored;
    } cases[] = {
        {";", ";"},
        {"\t", "\\t"},
        {" ", "\\s"},
        {"\"", "\""},
        {"", ""},
        {"\\", "\\\\"},
        {"\\t", "\\\\t"}, // a backslash and a t as typed
        {"||", "||"},
        {" ; ", "\\s;\\s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A tab is stored as \t, a blank as \s and a backslash doubled, so "\t" typed as two
        // characters becomes "\\t" and reads back as two characters.
        EXPECT_EQ(EscapeSettingValue(c.value), c.stored);
        EXPECT_EQ(UnescapeSettingValue(c.stored), c.value);
        // What the settings file keeps has no blank or tab to trim.
        EXPECT_EQ(c.stored.find_first_of(" \t"), std::string::npos);
    }
    // Values written before escaping existed, and backslashes before anything else.
    EXPECT_EQ(UnescapeSettingValue(";"), ";");
    // An unknown escape and a trailing lone backslash are kept as they stand, so values stored
    // before escaping read back unchanged.
    EXPECT_EQ(UnescapeSettingValue("\\x"), "\\x");
    EXPECT_EQ(UnescapeSettingValue("a\\"), "a\\");
}

TEST(TextTable, CellsHaveExactlyTheirWidthInCharacters)
{
    struct Case {
        std::string text;
        size_t width;
        std::string cell;
    } cases[] = {
        {"Title", 3, "Tit"},
        {"None", 1, "N"},
        {"", 1, " "},
        {"", 0, ""},
        {"Motörhead", 5, "Motör"},
        {"Motörhead", 12, "Motörhead   "},
        {"ÄÖÜ", 2, "ÄÖ"},
        {"ab", 34, "ab" + std::string(32, ' ')},
        {std::string(40, 'c'), 41, std::string(40, 'c') + " "},
        {"ab\xC3\xA4"
         "cd",
         3, "ab\xC3\xA4"},
        {"ab\xC3\xA4"
         "cd",
         2, "ab"},
        {"ab\xC3\xA4"
         "cd",
         7, "ab\xC3\xA4"
            "cd  "},
        {"a\xff"
         "b",
         2, "a\xff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Shorter texts are padded with blanks and longer ones cut, so "" at width 1 becomes one
        // blank and "ab" followed by a multibyte character keeps it whole at width 3 but drops it
        // at width 2.
        EXPECT_EQ(AlignedCell(c.text, c.width), c.cell);
        // Every result is exactly width characters long, whatever bytes the text holds.
        EXPECT_EQ(Utf8Length(AlignedCell(c.text, c.width)), c.width);
    }
    EXPECT_EQ(Utf8Length("Motörhead"), 9u);
    // A byte that starts no valid sequence counts as one character, so "a\xff" counts 2, as the
    // last table case also relies on.
    EXPECT_EQ(Utf8Length("a\xff"), 2u);
    EXPECT_EQ(Utf8Length("ab\xC3\xA4"
                         "cd\xE2\x82\xAC"),
              6u);
}

} // namespace
