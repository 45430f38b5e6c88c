/*
 * Tests TTermMatcher directly, one matcher per term and kind. Primary runs on a record field,
 * PrimaryPath on a file path, and SoundexSimilar on a field's whole code; a bad regular expression
 * throws only when it is tested. The matcher helper prepares terms as the search would, converting
 * them to Windows-1252 and upper-casing ASCII for the plain kinds.
 */
#include "catalogue/search/term_matcher.h"

#include "catalogue/search/search_error.h"
#include "tags/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A record field: Windows-1252 bytes with readable bytes behind them, as in a record.
struct Field {
    std::string bytes;
    // view() stops before the eight padding NUL bytes, so those bytes can only be reached by
    // reading past its end.
    explicit Field(const std::string& utf8) : bytes(Utf8ToAnsi(utf8)) { bytes.append(8, '\0'); }
    std::string_view view() const { return std::string_view(bytes.data(), bytes.size() - 8); }
};

TTermMatcher matcher(const std::string& utf8Term, TTermMatcher::Kind kind, bool soundex = false)
{
    std::string t = Utf8ToAnsi(utf8Term);
    // Starting and AnyPosition terms are upper-cased in ASCII here, while Wild and Regex terms
    // stay as given.
    if (kind == TTermMatcher::Starting || kind == TTermMatcher::AnyPosition)
        for (char& c : t) c = static_cast<char>(UpperAscii(c));
    return TTermMatcher(t, kind, soundex);
}

} // namespace

TEST(TermMatcher, PrimaryTestOfEachKind)
{
    using K = TTermMatcher::Kind;
    struct Row {
        K kind;
        const char* term;
        const char* field;
        bool match;
    } rows[] = {
        {K::Starting, "love", "Lovesong", true},
        {K::Starting, "song", "Lovesong", false},
        {K::AnyPosition, "song", "Lovesong", true},
        {K::AnyPosition, "SONGS", "Lovesong", false},
        {K::AnyPosition, "é", "CAFÉ", false}, // plain tests fold ASCII letters only
        {K::AnyPosition, "é", "café", true},
        {K::Wild, "*SONG", "lovesong", true}, // masks fold every Windows-1252 letter
        {K::Wild, "caf?", "CAFÉ", true},
        {K::Wild, "love", "Lovesong", false}, // the whole field
        {K::Regex, "^Love", "Lovesong", true},
        {K::Regex, "^love", "Lovesong", false}, // expressions keep case
        {K::Regex, "é$", "Café", true},         // on the field as UTF-8
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.term) + " / " + r.field);
        TTermMatcher m = matcher(r.term, r.kind);
        EXPECT_EQ(m.Primary(Field(r.field).view()), r.match);
    }
}

TEST(TermMatcher, PathsAreMatchedOnTheirOwnBytes)
{
    const std::string path = "/m/Café/Song.mp3"; // UTF-8 on the disk
    // The terms are Windows-1252 yet match the UTF-8 path, accented ones included. /m/cafe fails
    // because e and é differ.
    EXPECT_TRUE(matcher("/m/caf", TTermMatcher::Starting).PrimaryPath(path));
    EXPECT_TRUE(matcher("café/song", TTermMatcher::AnyPosition).PrimaryPath(path));
    EXPECT_TRUE(matcher("*CAFÉ*", TTermMatcher::Wild).PrimaryPath(path));
    EXPECT_TRUE(matcher("Café/S", TTermMatcher::Regex).PrimaryPath(path));
    EXPECT_FALSE(matcher("/m/cafe", TTermMatcher::Starting).PrimaryPath(path));
}

TEST(TermMatcher, SoundexComparesTheWholeCodeOfTheField)
{
    TTermMatcher m = matcher("ROBERT", TTermMatcher::AnyPosition, true);
    EXPECT_TRUE(m.SoundexSimilar(Field("Rupert").view()));
    EXPECT_TRUE(m.SoundexSimilar(Field("rubert").view()));
    EXPECT_FALSE(m.SoundexSimilar(Field("Rupert Jones").view()));
    // An empty field is never similar.
    EXPECT_FALSE(m.SoundexSimilar(Field("").view()));
}

TEST(TermMatcher, BadExpressionFailsAtTheFirstTestNotBefore)
{
    TTermMatcher m = matcher("(unclosed", TTermMatcher::Regex);
    // Both calls throw, so the first failure does not use the error up.
    EXPECT_THROW(m.Primary(Field("x").view()), ESearchError);
    EXPECT_THROW(m.PrimaryPath("/x"), ESearchError);
}
