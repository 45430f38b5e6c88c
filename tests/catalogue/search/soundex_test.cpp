#include "catalogue/search/soundex.h"

#include "tags/codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Soundex, Codes)
{
    struct Case {
        std::string text;
        int length;
        std::string code;
    } cases[] = {
        {"ROBERT", 4, "R163"},
        {"RUPERT", 4, "R163"},
        {"ASHCRAFT", 4, "A261"},    // H between S and C does not separate them
        {"TYMCZAK", 4, "T522"},     // Y separates nothing but is not written
        {"PFISTER", 4, "P236"},     // F repeats P's digit
        {"THE BEATLES", 4, "T134"}, // the blank counts as 0 and separates
        {"robert", 4, "R163"},
        {"ROBERT", 30, "R163" + std::string(26, '0')},
        {"", 4, ""},
        {"1999", 4, "1000"},
        {"ébène", 4, "é150"}, // a first letter outside A..Z stays as it is
        {"Tim", 30, "T5" + std::string(28, '0')},
        {"BBBBBBB", 4, "B000"},
        {"BABABA", 4, "B110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Soundex(c.text, c.length), c.code);
        EXPECT_EQ(AnsiToUtf8(SoundexAnsi(Utf8ToAnsi(c.text), c.length)), c.code);
    }
    EXPECT_TRUE(SoundexSimilar("Robert", "Rupert", 30));
    EXPECT_FALSE(SoundexSimilar("Robert", "Robert Smith", 30));
}

TEST(Soundex, CompareCollatesTheCodes)
{
    const TCollation c("C.UTF-8");
    ASSERT_TRUE(c.Valid());
    EXPECT_LT(SoundexCompare("Abba", "Beatles", 250, c), 0);
    EXPECT_EQ(SoundexCompare("Robert", "Rupert", 250, c), 0);
    EXPECT_GT(SoundexCompare("Rupertson", "Rupert", 250, c), 0);
    EXPECT_LT(SoundexCompare("", "A", 250, c), 0);
}

} // namespace
