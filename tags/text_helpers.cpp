/*
 * Implements the trimming and number-parsing rules declared in the header, working on the
 * string_view without copying until the result is built.
 */
#include "tags/text_helpers.h"

#include <cstdint>

std::string TrimControl(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

int StrToIntDef(std::string_view s, int def)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    // The sign comes before a "$" or "0x" prefix; a sign after the prefix is not a digit, so the
    // result is def.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "-", "$" or "0x", gives def.
    if (i == s.size()) return def;
    uint64_t v = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return def;
        v = v * (hex ? 16 : 10) + static_cast<uint64_t>(d);
        // Hexadecimal takes all 32 bits (so "$FFFFFFFF" is -1); decimal must fit the signed range.
        if (v > (hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull))) return def;
    }
    // Hexadecimal keeps the low 32 bits as a signed value, so "$FFFFFFFF" becomes -1 and "-$1"
    // also becomes -1. Decimal "-2147483648" reaches 0x80000000 and negates to INT_MIN.
    int64_t r = hex ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v))) : static_cast<int64_t>(v);
    return static_cast<int>(negative ? -r : r);
}
