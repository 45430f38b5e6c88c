/*
 * Builds Soundex codes from either Windows-1252 bytes (one character per byte) or UTF-8 text (one
 * character per code point), and compares them through a per-locale collation. Both builders
 * upper-case the first character, pass the rest to one shared scoring loop that appends one digit
 * per scored letter, and pad with '0' up to the length. TCollation owns a locale_t opened for
 * LC_COLLATE only, so strcoll_l sorts without touching the process locale. UserCollation creates
 * one instance at first use and keeps it for the process lifetime.
 */
#include "catalogue/search/soundex.h"

#include "catalogue/store/search_columns.h"
#include "platform/unicode.h"

#include <clocale>
#include <cstdint>
#include <locale.h>
#include <string.h>

namespace {

// Scores of 'A'..'Z'; lower-case letters score the same.
constexpr int8_t kLetterScore[26] = {
    0,
    1,
    2,
    3,
    0,
    1,
    2,
    -1,
    0,
    2,
    2,
    4,
    5,
    5,
    0,
    1,
    2,
    6,
    2,
    3,
    0,
    1,
    -1,
    2,
    0,
    2,
};

template <class Append>
void soundexScores(int firstScore, std::string_view rest, int length, size_t& size, Append append)
{
    // previous starts at the first character's score, so a second letter scoring the same as the
    // first adds no digit. A -1 letter leaves previous unchanged, so equal scores on both sides of
    // it still collapse into one digit.
    int previous = firstScore;
    for (unsigned char c : rest) {
        int s = SoundexScore(c);
        if (s > 0 && s != previous) {
            append(static_cast<char>('0' + s));
            // size counts the first character too and is shared with the caller, which pads from
            // it afterwards.
            if (static_cast<int>(++size) == length) return;
        }
        if (s != -1) previous = s;
    }
}

} // namespace

int SoundexScore(unsigned char c)
{
    if (c >= 'a' && c <= 'z') return kLetterScore[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kLetterScore[c - 'A'];
    // Every non-letter, including every byte from 0x80 up, scores 0. A 0 resets previous, so the
    // same digit can appear again after a vowel or separator.
    return 0;
}

std::string SoundexAnsi(std::string_view bytes, int length)
{
    std::string code;
    // Empty input gives an empty code, not a padded one.
    if (bytes.empty()) return code;
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    code += static_cast<char>(kAsciiUpper[first]);
    size_t size = 1;
    if (static_cast<int>(size) != length)
        soundexScores(SoundexScore(first), bytes.substr(1), length, size, [&](char d) { code += d; });
    // For example, length 4 with one digit found leaves size 2, so "00" is appended to reach four
    // characters.
    if (static_cast<int>(size) < length) code.append(length - size, '0');
    return code;
}

std::string Soundex(std::string_view text, int length)
{
    std::string code;
    if (text.empty()) return code;
    size_t i = 0;
    char32_t first = NextUtf8(text, i);
    // A non-ASCII first character scores 0 and is kept as its own UTF-8 bytes, so the code can be
    // longer in bytes than length.
    int firstScore = first < 0x80 ? SoundexScore(static_cast<unsigned char>(first)) : 0;
    AppendUtf8(code, first < 0x80 ? static_cast<char32_t>(kAsciiUpper[first]) : first);
    // Non-ASCII characters score 0 whatever their byte values, so the further
    // characters can be scored byte by byte only when they are mapped to 0 first.
    std::string rest;
    rest.reserve(text.size() - i);
    while (i < text.size()) {
        char32_t c = NextUtf8(text, i);
        rest += c < 0x80 ? static_cast<char>(c) : '0';
    }
    size_t size = 1;
    if (static_cast<int>(size) != length)
        soundexScores(firstScore, rest, length, size, [&](char d) { code += d; });
    if (static_cast<int>(size) < length) code.append(length - size, '0');
    return code;
}

bool SoundexSimilar(std::string_view a, std::string_view b, int length)
{
    return Soundex(a, length) == Soundex(b, length);
}

int SoundexCompare(std::string_view a, std::string_view b, int length, const TCollation& collation)
{
    return collation.Compare(Soundex(a, length), Soundex(b, length));
}

TCollation::TCollation()
{
    loc_ = newlocale(LC_COLLATE_MASK, "", nullptr);
    // Falls back to C.UTF-8, then C, when the environment names a locale that cannot be opened.
    if (!loc_) loc_ = newlocale(LC_COLLATE_MASK, "C.UTF-8", nullptr);
    if (!loc_) loc_ = newlocale(LC_COLLATE_MASK, "C", nullptr);
}

// No fallback here: a missing locale leaves loc_ null, and Compare then uses plain byte order.
TCollation::TCollation(const char* name) : loc_(newlocale(LC_COLLATE_MASK, name, nullptr)) {}

TCollation::~TCollation()
{
    if (loc_) freelocale(loc_);
}

int TCollation::Compare(std::string_view a, std::string_view b) const
{
    // Copies are needed because strcoll_l and strcmp require NUL-terminated strings, which a
    // string_view need not be.
    std::string x(a), y(b);
    int r = loc_ ? strcoll_l(x.c_str(), y.c_str(), loc_) : strcmp(x.c_str(), y.c_str());
    return r < 0 ? -1 : r > 0 ? 1
                              : 0;
}

const TCollation& UserCollation()
{
    // A function-local static, initialised once on the first call; the language makes that first
    // initialisation thread-safe.
    static const TCollation user;
    return user;
}
