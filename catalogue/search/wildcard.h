#pragma once
// Wildcard masks: '*' any run of characters, '?' one character, the whole text
// must fit the whole mask. Linear in text x mask.
#include <string>
#include <string_view>

// At most eight '*' may be pending: a mask whose ninth '*' can be reached by the
// text throws ESearchError "CompareWildString(%s, %s)\r\ntoo many levels of '*'".
// One character per byte (Windows-1252).
bool CompareWildString(std::string_view Mask, std::string_view S);
// Both sides upper-cased with full Windows-1252 case mapping first.
bool CompareWildText(std::string_view Mask, std::string_view S);
// The same on code points (paths are UTF-8).
bool CompareWildString32(std::u32string_view Mask, std::u32string_view S);

// Upper case of a Windows-1252 byte for every letter that has both cases in the
// code page (a-z, the accented letters, š œ ž ÿ).
unsigned char AnsiUpper(unsigned char c);
// AnsiUpper on every byte.
std::string AnsiUpperText(std::string_view s);
char32_t UnicodeUpper1252(char32_t c);
