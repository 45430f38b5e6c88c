/*
 * Checks conversion between UTF-8 and UTF-16 in both directions. Malformed input in either form
 * becomes U+FFFD instead of failing.
 */
#include "platform/unicode.h"

#include <gtest/gtest.h>

TEST(Unicode, Utf8AndUtf16)
{
    struct Row {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    } rows[] = {
        {"ascii", "abc", u"abc"},
        {"umlaut", "M\xC3\xB6tley", u"M\u00F6tley"},
        {"euro", "\xE2\x82\xAC", u"\u20AC"},
        {"outside the BMP", "\xF0\x9F\x8E\xB5", u"\U0001F3B5"},
        {"empty", "", u""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // A character above the BMP becomes a surrogate pair and must come back as one four-byte
        // sequence.
        EXPECT_EQ(Utf8ToUtf16(r.utf8), r.utf16);
        EXPECT_EQ(Utf16ToUtf8(r.utf16), r.utf8);
    }
}

TEST(Unicode, BrokenInputBecomesReplacementCharacters)
{
    const std::string fffd = "\xEF\xBF\xBD";
    struct Row {
        const char* what;
        std::string in;
        std::string out;
    } rows[] = {
        {"lone continuation byte", "a\x80z", "a" + fffd + "z"},
        {"cut sequence", "a\xC3", "a" + fffd},
        {"overlong slash", "\xC0\xAF", fffd},
        {"encoded surrogate", "\xED\xA0\x80", fffd},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", fffd},
        {"Latin-1 byte", "Caf\xE9!", "Caf" + fffd + "!"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Each malformed sequence yields exactly one replacement character, and the bytes around
        // it are kept.
        EXPECT_EQ(SanitizeUtf8(r.in), r.out);
    }
    // Unpaired surrogates also become U+FFFD: a high one followed by an ordinary character, or a
    // low one alone.
    EXPECT_EQ(Utf16ToUtf8(u"a\xD800z"), "a" + fffd + "z");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDC00')), fffd);
}
