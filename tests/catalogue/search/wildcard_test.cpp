/*
 * Checks CompareWildString on fixed cases, then against literalCompareWild, a backtracking
 * reference, over 200000 random masks, including where the reference gives up for depth. It also
 * covers the case-folding CompareWildText with its nine-star message and the code-point variants.
 */
#include "catalogue/search/wildcard.h"

#include "catalogue/search/search.h"
#include "support/literal_wildcard.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(Wildcard, Cases)
{
    struct Case {
        std::string mask, text;
        bool match;
    } cases[] = {
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"?", "", false},
        {"a*b", "ab", true},
        {"a*b", "axxb", true},
        {"a*b", "axxbc", false},
        {"*LOVE*", "I LOVE YOU", true},
        {"LOVE*", "I LOVE", false},
        {"?a?", "bab", true},
        {"**a**", "a", true},
        {"*a*a*a*a*a*a*a*b", std::string(40, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " / " + c.text);
        EXPECT_EQ(CompareWildString(c.mask, c.text), c.match);
    }
    // Windows-1252 bytes: é E9, É C9.
    EXPECT_TRUE(CompareWildText("*\xE9t\xE9*", "L'\xC9T\xC9"));
    // CompareWildString keeps case, so é and É differ.
    EXPECT_FALSE(CompareWildString("*\xE9t\xE9*", "L'\xC9T\xC9"));
}

TEST(Wildcard, NinthStarMessageShowsUpperCasedTexts)
{
    try {
        CompareWildText("*********", "abc");
        FAIL();
    } catch (const ESearchError& e) {
        EXPECT_STREQ(e.what(), "CompareWildString(*********, ABC)\r\ntoo many levels of '*'");
    }
}

TEST(Wildcard, AgreesWithTheBacktrackingMatcher)
{
    std::mt19937 rng(7);
    const char maskChars[] = "ab?***";
    int tooDeep = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string mask, text;
        int ml = rng() % 18, tl = rng() % 10;
        // Odd iterations draw from all six mask characters, which makes stars common. Even ones
        // use only the first four, which include a single star.
        for (int i = 0; i < ml; ++i) mask += maskChars[rng() % (n % 2 ? 6 : 4)];
        for (int i = 0; i < tl; ++i) text += "ab"[rng() % 2];
        bool expectThrow = false, expected = false;
        try {
            expected = literalCompareWild(mask, text);
        } catch (LiteralTooDeep) {
            expectThrow = true;
            ++tooDeep;
        }
        if (expectThrow) {
            EXPECT_THROW(CompareWildString(mask, text), ESearchError) << mask << " / " << text;
        } else {
            ASSERT_EQ(CompareWildString(mask, text), expected) << mask << " / " << text;
        }
    }
    EXPECT_GT(tooDeep, 1000); // the error path was really exercised
}

TEST(Wildcard, CodePoints)
{
    EXPECT_TRUE(CompareWildString32(U"/M/?/*", U"/M/€/X.MP3"));
    EXPECT_EQ(UnicodeUpper1252(U'ÿ'), U'Ÿ');
    // ł has no Windows-1252 form and stays unchanged.
    EXPECT_EQ(UnicodeUpper1252(U'ł'), U'ł');
}

} // namespace
