#pragma once
// Soundex codes: the first character, then the digits of the further letters,
// cut at or padded with "0" to a given length.
#include <locale.h>
#include <string>
#include <string_view>

// The collation order of one locale for UTF-8 texts; the process locale is never changed.
class TCollation {
public:
    // The environment's (LC_ALL, LC_COLLATE, LANG), else C.UTF-8, else C.
    TCollation();
    // A named locale ("C.UTF-8"); Valid() is false when it does not exist.
    explicit TCollation(const char* name);
    ~TCollation();
    TCollation(const TCollation&) = delete;
    TCollation& operator=(const TCollation&) = delete;

    bool Valid() const { return loc_ != nullptr; }
    // Negative, zero or positive; byte order when the locale does not exist.
    int Compare(std::string_view a, std::string_view b) const;

private:
    locale_t loc_ = nullptr;
};

// The user's collation, taken from the environment once, at its first use.
const TCollation& UserCollation();

// On UTF-8 text (one character per code point).
std::string Soundex(std::string_view text, int length);
bool SoundexSimilar(std::string_view a, std::string_view b, int length);
// The two codes in a collation: negative, zero or positive.
int SoundexCompare(std::string_view a, std::string_view b, int length, const TCollation& collation = UserCollation());

// On Windows-1252 bytes (one character per byte); the code is 1252 bytes too.
std::string SoundexAnsi(std::string_view bytes, int length);
// Score of one character: 1..6 a digit, 0 vowels and every non-letter, -1 H and W.
int SoundexScore(unsigned char c);
