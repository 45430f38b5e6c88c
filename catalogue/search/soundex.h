#pragma once
// Soundex codes: the first character, then the digits of the further letters,
// cut at or padded with "0" to a given length.
#include <string>
#include <string_view>

// On UTF-8 text (one character per code point).
std::string Soundex(std::string_view text, int length);
bool SoundexSimilar(std::string_view a, std::string_view b, int length);
// The two codes in the user's collation: negative, zero or positive.
int SoundexCompare(std::string_view a, std::string_view b, int length);

// On Windows-1252 bytes (one character per byte); the code is 1252 bytes too.
std::string SoundexAnsi(std::string_view bytes, int length);
// Score of one character: 1..6 a digit, 0 vowels and every non-letter, -1 H and W.
int SoundexScore(unsigned char c);

// Collation of two UTF-8 texts in the user's locale (LC_COLLATE of the environment
// unless set here; the process locale is never changed).
int CollateUtf8(std::string_view a, std::string_view b);
// Pins the collation locale ("C.UTF-8" in tests); false when it does not exist.
bool SetCollationLocale(const char* name);
