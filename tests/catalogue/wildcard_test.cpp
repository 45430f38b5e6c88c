/*
 * Tests the wildcard matchers: CompareWildString compares bytes exactly, CompareWildText also
 * matches Windows-1252 letters of a different case, and CompareWildString32 works on code points.
 * literalCompareWild is a backtracking reference; a fixed-seed random run checks CompareWildString
 * against it on 200000 masks and texts. Wherever the reference runs out of its eight '*' slots,
 * CompareWildString must throw ESearchError rather than answer.
 */
#include "catalogue/wildcard.h"

#include "catalogue/search.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The backtracking matcher as first written: at most eight pending '*', each
// retried with one more character; the linear one must agree with it everywhere.
struct LiteralTooDeep {};

bool literalCompareWild(const std::string& mask, const std::string& s)
{
    size_t m = 0, p = 0;
    struct Pending {
        // mask is where the '*' stands; str is where the text resumes after what that star has
        // taken so far.
        size_t mask, str;
    } stack[8];
    int depth = 0;
    while (m < mask.size() || p < s.size()) {
        bool fail = false;
        if (m < mask.size() && mask[m] == '*') {
            // A ninth pending '*' has no slot; "**a**" already uses four.
            if (depth == 8) throw LiteralTooDeep{};
            stack[depth++] = {m, p};
            ++m;
            continue;
        }
        if (m < mask.size() && mask[m] == '?') {
            if (p == s.size()) fail = true;
            else ++m, ++p;
        } else if (m == mask.size() || p == s.size() || mask[m] != s[p]) {
            fail = true;
        } else {
            ++m, ++p;
        }
        if (!fail) continue;
        // On a mismatch the newest star takes one more character. For "a*b" against "axxb", the
        // star first takes nothing, then "x", then "xx", and then 'b' matches.
        if (depth == 0) return false;
        Pending top = stack[--depth];
        // A star that already reaches the end of the text can take no more and is dropped for the
        // one before it.
        while (top.str == s.size()) {
            if (depth == 0) return false;
            top = stack[--depth];
        }
        ++top.str;
        m = top.mask + 1;
        p = top.str;
        stack[depth++] = top;
    }
    return true;
}

TEST(Wildcard, Cases)
{
    struct Case {
        std::string mask, text;
        bool match;
    } cases[] = {
        {"*", "", true},          {"", "", true},           {"", "a", false},       {"?", "", false},
        {"a*b", "ab", true},      {"a*b", "axxb", true},    {"a*b", "axxbc", false}, {"*LOVE*", "I LOVE YOU", true},
        {"LOVE*", "I LOVE", false}, {"?a?", "bab", true},   {"**a**", "a", true},   {"*a*a*a*a*a*a*a*b", std::string(40, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask + " / " + c.text);
        EXPECT_EQ(CompareWildString(c.mask, c.text), c.match);
    }
    // Windows-1252 bytes: é E9, É C9.
    EXPECT_TRUE(CompareWildText("*\xE9t\xE9*", "L'\xC9T\xC9"));
    EXPECT_FALSE(CompareWildString("*\xE9t\xE9*", "L'\xC9T\xC9"));
}

TEST(Wildcard, NinthStarMessageShowsUpperCasedTexts)
{
    try {
        CompareWildText("*********", "abc");
        FAIL();
    } catch (const ESearchError& e) {
        // The mask has nine '*', and the text appears upper-cased in the message: "abc" is shown
        // as "ABC".
        EXPECT_STREQ(e.what(), "CompareWildString(*********, ABC)\r\ntoo many levels of '*'");
    }
}

TEST(Wildcard, AgreesWithTheBacktrackingMatcher)
{
    // The fixed seed makes every run draw the same 200000 cases.
    std::mt19937 rng(7);
    const char maskChars[] = "ab?***";
    int tooDeep = 0;
    for (int n = 0; n < 200000; ++n) {
        std::string mask, text;
        int ml = rng() % 18, tl = rng() % 10;
        // Odd n draws from all six characters, three of them '*', so those masks often pass eight
        // stars; even n uses only "ab?*".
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
            // Where the reference overflows, the tested matcher must also throw, not return an
            // answer.
            EXPECT_THROW(CompareWildString(mask, text), ESearchError) << mask << " / " << text;
        } else {
            ASSERT_EQ(CompareWildString(mask, text), expected) << mask << " / " << text;
        }
    }
    // More than 1000 cases hit the reference's limit.
    EXPECT_GT(tooDeep, 1000); // the error path was really exercised
}

TEST(Wildcard, CodePoints)
{
    EXPECT_TRUE(CompareWildString32(U"/M/?/*", U"/M/€/X.MP3"));
    EXPECT_EQ(UnicodeUpper1252(U'ÿ'), U'Ÿ');
    // ÿ has an upper case in Windows-1252 and changes; ł has none there and stays as it is.
    EXPECT_EQ(UnicodeUpper1252(U'ł'), U'ł');
}

} // namespace
