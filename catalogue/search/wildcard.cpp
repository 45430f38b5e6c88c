#include "catalogue/search/wildcard.h"

#include "catalogue/search/search_error.h"
#include "catalogue/store/search_columns.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tags/codepage.h"

#include <cstddef>

namespace {

// '*' and '?' glob over the whole text, one backtrack point (the last '*'): O(text x mask).
template <class C>
bool globMatch(const C* p, size_t m, const C* s, size_t n)
{
    size_t pi = 0, si = 0, star = SIZE_MAX, mark = 0;
    while (si < n) {
        if (pi < m && p[pi] == C('*')) {
            star = pi++;
            mark = si;
        } else if (pi < m && (p[pi] == C('?') || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (star != SIZE_MAX) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < m && p[pi] == C('*')) ++pi;
    return pi == m;
}

// The matcher keeps at most eight '*' pending. It backtracks exhaustively, so it
// reaches the ninth '*' exactly when the mask before it fits some beginning of the
// text (that mask followed by '*' fits the whole text); a full match must pass there.
template <class C>
bool compareWild(const C* p, size_t m, const C* s, size_t n, bool& tooDeep)
{
    tooDeep = false;
    size_t stars = 0;
    for (size_t i = 0; i < m; ++i)
        if (p[i] == C('*') && ++stars == 9) {
            std::basic_string<C> prefix(p, i);
            prefix += C('*');
            tooDeep = globMatch(prefix.data(), prefix.size(), s, n);
            return false;
        }
    return globMatch(p, m, s, n);
}

[[noreturn]] void tooManyLevels(const std::string& mask, const std::string& s)
{
    throw ESearchError(Format("CompareWildString(%s, %s)\r\ntoo many levels of '*'", {mask, s}));
}

std::string utf8Of(std::u32string_view s)
{
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

struct UpperTable {
    unsigned char t[256];
    UpperTable()
    {
        for (int c = 0; c < 256; ++c) t[c] = kAsciiUpper[static_cast<size_t>(c)];
        // Windows-1252 letters à..þ (not ÷) have their capitals 0x20 below.
        for (int c = 0xE0; c <= 0xFE; ++c)
            if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 32);
        t[0x9A] = 0x8A; // š
        t[0x9C] = 0x8C; // œ
        t[0x9E] = 0x8E; // ž
        t[0xFF] = 0x9F; // ÿ
    }
};
const UpperTable kUpper;

} // namespace

unsigned char AnsiUpper(unsigned char c)
{
    return kUpper.t[c];
}

std::string AnsiUpperText(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(AnsiUpper(static_cast<unsigned char>(c)));
    return out;
}

char32_t UnicodeUpper1252(char32_t c)
{
    if (c < 0x80) return kAsciiUpper[c];
    int b = UnicodeToCp1252(c);
    return b < 0 ? c : Cp1252ToUnicode(AnsiUpper(static_cast<unsigned char>(b)));
}

bool CompareWildString(std::string_view Mask, std::string_view S)
{
    bool tooDeep;
    bool r = compareWild(Mask.data(), Mask.size(), S.data(), S.size(), tooDeep);
    if (tooDeep) tooManyLevels(AnsiToUtf8(Mask), AnsiToUtf8(S));
    return r;
}

bool CompareWildText(std::string_view Mask, std::string_view S)
{
    return CompareWildString(AnsiUpperText(Mask), AnsiUpperText(S));
}

bool CompareWildString32(std::u32string_view Mask, std::u32string_view S)
{
    bool tooDeep;
    bool r = compareWild(Mask.data(), Mask.size(), S.data(), S.size(), tooDeep);
    if (tooDeep) tooManyLevels(utf8Of(Mask), utf8Of(S));
    return r;
}
