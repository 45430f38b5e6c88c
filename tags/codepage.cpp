/*
 * Converts tag text between code pages and UTF-8. Code pages 0 and 1252 use a built-in
 * Windows-1252 table in both directions. 65001 is only sanitised as UTF-8. Any other number is
 * mapped to an iconv encoding name and run through convertAll, with a fallback to the 1252 path
 * when iconv cannot open that encoding. Bytes that cannot be decoded become U+FFFD; characters
 * that cannot be encoded become '?'.
 */
#include "tags/codepage.h"

#include "platform/unicode.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <iconv.h>
#include <vector>

// Code page 0 takes the Windows-1252 path in both converters.
const TCodePage DefaultCodePage{"System default", 0, 0};

namespace {

// 0x80..0x9F of Windows-1252; the five holes map to the C1 controls as Windows does.
const char16_t kHigh1252[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Maps Windows code page numbers to iconv names. The ISO range works by arithmetic: 28592 gives
// "ISO-8859-2". Any other number gets a "CP" prefix, for example 1251 gives "CP1251"; if
// iconv_open rejects the name, the caller falls back.
std::string iconvName(uint32_t cp)
{
    switch (cp) {
    case 65001: return "UTF-8";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 1200: return "UTF-16LE";
    case 1201: return "UTF-16BE";
    case 20127: return "ASCII";
    case 932: return "CP932";
    case 936: return "GBK";
    case 949: return "CP949";
    case 950: return "BIG5";
    case 51932: return "EUC-JP";
    case 50220: return "ISO-2022-JP";
    default: break;
    }
    if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
    if (cp == 28603) return "ISO-8859-13";
    if (cp == 28605) return "ISO-8859-15";
    return "CP" + std::to_string(cp);
}

// Owns one iconv descriptor. iconv_open reports failure as (iconv_t)-1, which ok() checks and the
// destructor must not close.
struct Iconv {
    iconv_t cd;
    Iconv(const std::string& to, const std::string& from) : cd(iconv_open(to.c_str(), from.c_str())) {}
    ~Iconv()
    {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
};

} // namespace

char32_t Cp1252ToUnicode(uint8_t b)
{
    // Only 0x80..0x9F differ from Latin-1; every other byte is its own code point.
    return b >= 0x80 && b < 0xA0 ? kHigh1252[b - 0x80] : b;
}

int UnicodeToCp1252(char32_t cp)
{
    // ASCII and 0xA0..0xFF map to themselves; anything else is a linear search of the 32-entry
    // table.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh1252[i] == cp) return 0x80 + i;
    return -1;
}

std::string AnsiToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80) out += static_cast<char>(b);
        else AppendUtf8(out, Cp1252ToUnicode(b));
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // ASCII is copied byte by byte. Other bytes are decoded so the whole sequence is consumed,
        // giving one '?' per missing character rather than one per byte.
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int c = UnicodeToCp1252(NextUtf8(utf8, i));
        out += c < 0 ? '?' : static_cast<char>(c);
    }
    return out;
}

namespace {

// Runs all of input through cv. Where cv cannot convert, skip appends a replacement
// for the sequence at the given input offset and returns how many bytes it covers.
std::string convertAll(Iconv& cv, std::string_view input, const std::function<size_t(std::string&, size_t)>& skip)
{
    std::string out;
    // Allows four output bytes per input byte plus slack. If that still runs out, E2BIG keeps what
    // was written and the loop continues with the remaining input.
    std::vector<char> buf(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = buf.size();
        // iconv moves in and inLeft past what it converted and o past what it wrote, even when it
        // stops with an error.
        size_t r = iconv(cv.cd, &in, &inLeft, &o, &oLeft);
        out.append(buf.data(), static_cast<size_t>(o - buf.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // On EILSEQ or EINVAL the callback writes a replacement and reports the bytes it
            // covers; min keeps that within the remaining input.
            size_t n = std::min(inLeft, skip(out, static_cast<size_t>(in - input.data())));
            in += n;
            inLeft -= n;
            // Resets the shift state, so conversion resumes in the initial state after the skipped
            // bytes.
            iconv(cv.cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Stateful encodings (ISO-2022-JP) end with a shift back to their initial state.
    char* o = buf.data();
    size_t oLeft = buf.size();
    // The flush call writes any closing shift sequence; a failure only drops that tail.
    if (iconv(cv.cd, nullptr, nullptr, &o, &oLeft) != static_cast<size_t>(-1))
        out.append(buf.data(), static_cast<size_t>(o - buf.data()));
    return out;
}

} // namespace

std::string CodePageToUtf8(uint32_t codePage, std::string_view bytes)
{
    if (codePage == 0 || codePage == 1252) return AnsiToUtf8(bytes);
    if (codePage == 65001) return SanitizeUtf8(bytes);
    Iconv cv("UTF-8", iconvName(codePage));
    // An encoding iconv does not know falls back to Windows-1252.
    if (!cv.ok()) return AnsiToUtf8(bytes);
    // Undecodable or truncated sequence: one replacement character per byte.
    return convertAll(cv, bytes, [](std::string& out, size_t) {
        AppendUtf8(out, 0xFFFD);
        return size_t{1};
    });
}

std::string Utf8ToCodePage(uint32_t codePage, std::string_view utf8)
{
    if (codePage == 0 || codePage == 1252) return Utf8ToAnsi(utf8);
    if (codePage == 65001) return SanitizeUtf8(utf8);
    Iconv cv(iconvName(codePage), "UTF-8");
    if (!cv.ok()) return Utf8ToAnsi(utf8);
    // Sanitising first means iconv sees only valid UTF-8, and NextUtf8 in the callback walks whole
    // sequences of the same buffer whose offsets iconv reports.
    const std::string clean = SanitizeUtf8(utf8);
    // A character the code page lacks: '?' for its whole UTF-8 sequence.
    return convertAll(cv, clean, [&clean](std::string& out, size_t at) {
        out += '?';
        size_t next = at;
        // Example: a missing two-byte character such as U+00E9 gives one '?' and skips both bytes.
        NextUtf8(clean, next);
        return next - at;
    });
}
