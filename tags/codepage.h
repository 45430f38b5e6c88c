#pragma once
// Code pages for single-byte tag and record text. Code page 0 is Windows-1252,
// decoded and encoded exactly as Windows does; other numbers go through iconv.
#include <cstdint>
#include <string>
#include <string_view>

struct TCodePage {
    std::string Description;
    uint32_t CodePage = 0;
    int32_t Index = 0;
};

extern const TCodePage DefaultCodePage;

// Single-byte (or multi-byte for DBCS pages) text to UTF-8. Undecodable bytes become U+FFFD.
std::string CodePageToUtf8(uint32_t codePage, std::string_view bytes);
// UTF-8 to the code page; characters it lacks become '?'.
std::string Utf8ToCodePage(uint32_t codePage, std::string_view utf8);

// The system code page (Windows-1252) in both directions, the hot path.
std::string AnsiToUtf8(std::string_view bytes);
std::string Utf8ToAnsi(std::string_view utf8);
char32_t Cp1252ToUnicode(uint8_t b);
// The 1252 byte of a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t cp);
