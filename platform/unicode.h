#pragma once
// UTF-8 is the core's text form; UTF-16 appears only at file-format boundaries.
#include <string>
#include <string_view>

std::string Utf16ToUtf8(std::u16string_view s); // unpaired surrogates become U+FFFD
std::u16string Utf8ToUtf16(std::string_view s); // invalid bytes become U+FFFD
// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes the code point at s[i] and advances i; invalid bytes give U+FFFD.
char32_t NextUtf8(std::string_view s, size_t& i);
// Makes arbitrary bytes valid UTF-8 (invalid bytes become U+FFFD).
std::string SanitizeUtf8(std::string_view s);
