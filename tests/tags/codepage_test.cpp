#include "tags/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, DefaultIsSystemDefault)
{
    EXPECT_EQ(DefaultCodePage.Description, "System default");
    EXPECT_EQ(DefaultCodePage.CodePage, 0u);
    EXPECT_EQ(DefaultCodePage.Index, 0);
}

TEST(CodePage, Windows1252RoundTripsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_EQ(Utf8ToAnsi(utf8), all);
    EXPECT_EQ(CodePageToUtf8(0, all), utf8);
    EXPECT_EQ(Utf8ToCodePage(1252, utf8), all);

    // The holes of 1252 decode to the C1 controls, as Windows does.
    for (uint8_t b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        SCOPED_TRACE(int(b));
        EXPECT_EQ(Cp1252ToUnicode(b), char32_t(b));
        EXPECT_EQ(UnicodeToCp1252(b), int(b));
    }
    EXPECT_EQ(AnsiToUtf8("\x80\x9F\xE9"), "\u20AC\u0178\u00E9");
}

TEST(CodePage, UnencodableBecomesQuestionMark)
{
    const struct {
        uint32_t page;
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {0, "a\u0416b", "a?b"},          // Cyrillic Zhe is not in 1252
        {0, "\U0001F600", "?"},          // one '?' per character, not per byte
        {0, "x\xFFy", "x?y"},            // invalid UTF-8
        {1251, "\u0416\u00E9", "\xC6?"}, // e acute is not in 1251
        {20866, "\u0416", "\xF6"},       // KOI8-R
        {28595, "\u0416", "\xB6"},       // ISO-8859-5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToCodePage(c.page, c.utf8), c.bytes);
    }
}

TEST(CodePage, IconvPagesDecodeAndMarkUndecodableBytes)
{
    EXPECT_EQ(CodePageToUtf8(1251, "\xC6\xE8\xE7\xED\xFC"), "\u0416\u0438\u0437\u043D\u044C");
    EXPECT_EQ(CodePageToUtf8(20866, "\xF6\xC9"), "\u0416\u0438");
    EXPECT_EQ(CodePageToUtf8(1251, "a\x98"
                                   "b"),
              "a\uFFFDb")
        << "0x98 is undefined in 1251";
    EXPECT_EQ(CodePageToUtf8(65001, "ok\xC3"), "ok\uFFFD");
    EXPECT_EQ(CodePageToUtf8(932, "\x82\xA0"), "\u3042");
    EXPECT_EQ(Utf8ToCodePage(932, "\u3042"), "\x82\xA0");
    // An unknown page falls back to the system code page.
    EXPECT_EQ(CodePageToUtf8(99999, "\xE9"), "\u00E9");
    EXPECT_EQ(Utf8ToCodePage(99999, "\u00E9"), "\xE9");
    // A stateful encoding ends back in its initial state.
    EXPECT_EQ(Utf8ToCodePage(50220, "\u3042"), "\x1B$B$\"\x1B(B");
}
