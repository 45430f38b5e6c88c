/*
 * Prepares one search term and tests fields against it. The constructor computes everything per
 * search once: the UTF-8 form, the Soundex code, the upper-cased wildcard mask in bytes and in
 * code points with its longest literal run, or the compiled PCRE2 pattern. Primary tests
 * Windows-1252 record fields and converts to UTF-8 only when a regex meets a non-ASCII field.
 * PrimaryPath tests UTF-8 paths. SoundexSimilar checks a field's digits against the stored code as
 * they are produced. The destructor frees the PCRE2 handles, and copying is disabled so they are
 * never freed twice.
 */
#include "catalogue/search/term_matcher.h"

#include "catalogue/search/search_error.h"
#include "catalogue/search/soundex.h"
#include "catalogue/search/wildcard.h"
#include "catalogue/store/song_fields.h"
#include "platform/format.h"
#include "platform/unicode.h"
#include "tags/codepage.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Per-record budget of the regular-expression engine: far above what a sane
// expression needs on 255 characters, far below a runaway backtrack.
constexpr uint32_t kRegexMatchLimit = 1000000;

bool startsWithUpper(std::string_view f, std::string_view t)
{
    // t is upper-cased already, so only f is folded.
    if (t.size() > f.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (UpperAscii(f[i]) != static_cast<unsigned char>(t[i])) return false;
    return true;
}

inline uint64_t load8(const char* p)
{
    uint64_t v;
    // memcpy reads eight bytes at any alignment without breaking aliasing rules.
    std::memcpy(&v, p, 8);
    return v;
}

// Whether t (upper-cased already) occurs in f upper-cased (ASCII letters only). Eight
// bytes at a time look for the first character in either case; the bytes up to 7
// past the end of f must be readable (record fields always are: more of the record
// follows).
bool containsUpper(std::string_view f, std::string_view t)
{
    const size_t m = t.size();
    if (m > f.size()) return false;
    const unsigned char first = static_cast<unsigned char>(t[0]);
    const bool letter = first >= 'A' && first <= 'Z';
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    // Setting bit 0x20 on every byte turns A..Z into a..z, so one compare finds the first letter
    // in either case. A non-letter first byte is compared exactly.
    const uint64_t fold = letter ? kOnes * 0x20 : 0;
    const uint64_t want = kOnes * (letter ? first | 0x20 : first);
    const char* d = f.data();
    const size_t last = f.size() - m; // last possible start
    for (size_t p = 0; p <= last; p += 8) {
        const uint64_t x = (load8(d + p) | fold) ^ want;
        uint64_t hits = (x - kOnes) & ~x & (kOnes * 0x80);
        while (hits) {
            const size_t q = p + (static_cast<size_t>(__builtin_ctzll(hits)) >> 3);
            hits &= hits - 1;
            // Hits come in ascending order, so once one lies past the last possible start, no
            // later one can fit.
            if (q > last) return false;
            size_t k = 1;
            while (k < m && UpperAscii(d[q + k]) == static_cast<unsigned char>(t[k])) ++k;
            if (k == m && UpperAscii(d[q]) == first) return true;
        }
    }
    return false;
}

// Whether needle (upper-cased with the full Windows-1252 mapping) occurs in f so upper-cased.
bool containsFolded(std::string_view f, std::string_view needle)
{
    const size_t m = needle.size();
    if (m > f.size()) return false;
    const unsigned char first = static_cast<unsigned char>(needle[0]);
    // Byte by byte, because the full Windows-1252 mapping is not the same bit flip for every
    // letter.
    for (size_t p = 0, last = f.size() - m; p <= last; ++p) {
        if (AnsiUpper(static_cast<unsigned char>(f[p])) != first) continue;
        size_t k = 1;
        while (k < m && AnsiUpper(static_cast<unsigned char>(f[p + k])) == static_cast<unsigned char>(needle[k])) ++k;
        if (k == m) return true;
    }
    return false;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

void decodeUpper32(std::u32string& out, std::string_view utf8)
{
    out.clear();
    size_t i = 0;
    while (i < utf8.size()) out += UnicodeUpper1252(NextUtf8(utf8, i));
}

} // namespace

std::string FoldedKey(std::string_view bytes)
{
    return AnsiUpperText(bytes);
}

TTermMatcher::TTermMatcher(std::string term, Kind kind, bool soundex) : term_(std::move(term)), kind_(kind)
{
    termUtf8_ = AnsiToUtf8(term_);
    if (soundex) soundexCode_ = SoundexAnsi(term_, kSearchSoundexLength);
    if (kind_ == Wild) {
        maskUpper_ = FoldedKey(term_);
        decodeUpper32(mask32_, termUtf8_);
        // A field that lacks the mask's longest literal run cannot match. Only a
        // mask that cannot reach a ninth '*' may skip the matcher, which raises it.
        if (std::count(maskUpper_.begin(), maskUpper_.end(), '*') <= 8) {
            // Splits the mask at '*' and '?' and keeps the first longest run. For example,
            // "AB*CDE?F" gives the runs AB, CDE and F, so wildNeedle_ becomes CDE.
            size_t b = 0;
            while (b < maskUpper_.size()) {
                size_t e = maskUpper_.find_first_of("*?", b);
                if (e == std::string::npos) e = maskUpper_.size();
                if (e - b > wildNeedle_.size()) wildNeedle_ = maskUpper_.substr(b, e - b);
                b = e + 1;
            }
        }
    }
    if (kind_ == Regex) compile();
    // The buffer is reused for every non-ASCII field a regex tests.
    utf8Buf_.reserve(1024);
}

TTermMatcher::~TTermMatcher()
{
    if (match_) pcre2_match_data_free(match_);
    if (mctx_) pcre2_match_context_free(mctx_);
    if (code_) pcre2_code_free(code_);
}

bool TTermMatcher::Primary(std::string_view f)
{
    switch (kind_) {
    case Regex:
        // ASCII bytes are identical in UTF-8, so an ASCII field needs no conversion.
        if (isAscii(f)) return regexMatch(f);
        AnsiToUtf8Into(utf8Buf_, f);
        return regexMatch(utf8Buf_);
    case Wild: {
        // The cheap substring test rejects most fields before the glob runs.
        if (!wildNeedle_.empty() && !containsFolded(f, wildNeedle_)) return false;
        char buf[256];
        // A field longer than 256 bytes is matched on its first 256 only.
        size_t n = std::min(f.size(), sizeof buf);
        for (size_t i = 0; i < n; ++i) buf[i] = static_cast<char>(AnsiUpper(static_cast<unsigned char>(f[i])));
        return CompareWildString(maskUpper_, std::string_view(buf, n));
    }
    case Starting: return startsWithUpper(f, term_);
    case AnyPosition: return containsUpper(f, term_);
    }
    return false;
}

bool TTermMatcher::PrimaryPath(std::string_view path)
{
    switch (kind_) {
    case Regex: return regexMatch(path);
    case Wild:
        decodeUpper32(path32_, path);
        return CompareWildString32(mask32_, path32_);
    // Only ASCII letters of the path are folded; non-ASCII bytes must match exactly.
    case Starting: return startsWithUpper(path, termUtf8_);
    case AnyPosition: return containsUpper(path, termUtf8_);
    }
    return false;
}

bool TTermMatcher::SoundexSimilar(std::string_view f) const
{
    if (f.empty()) return false;
    char code[kSearchSoundexLength];
    unsigned char first = static_cast<unsigned char>(f[0]);
    code[0] = static_cast<char>(UpperAscii(static_cast<char>(first)));
    // The first character is compared as upper-case ASCII, not scored, matching the first
    // character of SoundexAnsi's code.
    if (code[0] != soundexCode_[0]) return false;
    size_t size = 1;
    int previous = SoundexScore(first);
    for (size_t i = 1; i < f.size() && size < kSearchSoundexLength; ++i) {
        int s = SoundexScore(static_cast<unsigned char>(f[i]));
        if (s > 0 && s != previous) {
            // Returns at the first digit that differs from the stored code, without building the
            // whole code.
            if (soundexCode_[size] != '0' + s) return false;
            ++size;
        }
        if (s != -1) previous = s;
    }
    // Any digits the term has beyond the field's must be padding. For example, a stored code of 1
    // followed by digits 2 and 3 fails against a field that yields only 2.
    for (; size < kSearchSoundexLength; ++size)
        if (soundexCode_[size] != '0') return false;
    return true;
}

void TTermMatcher::compile()
{
    int err = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(termUtf8_.data()), termUtf8_.size(),
                          PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &err, &offset, nullptr);
    if (!code_) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        compileError_ = Format("Regular expression %s: %s at offset %d",
                               {termUtf8_, std::string(reinterpret_cast<char*>(msg)), static_cast<long long>(offset)});
        return;
    }
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE); // the interpreter serves when JIT is unavailable
    match_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    mctx_ = pcre2_match_context_create(nullptr);
    // A search that exceeds the limit makes pcre2_match return an error, which regexMatch throws
    // as ESearchError.
    pcre2_set_match_limit(mctx_, kRegexMatchLimit);
}

bool TTermMatcher::regexMatch(std::string_view subject)
{
    // Like the engine the search was written for, a bad expression fails at the
    // first record it is tested on, not before.
    if (!code_) throw ESearchError(compileError_);
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, match_, mctx_);
    // rc is 0 when a match succeeded but the match data was too small to hold every group. That is
    // still a match.
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    PCRE2_UCHAR msg[256];
    pcre2_get_error_message(rc, msg, sizeof msg);
    throw ESearchError(Format("Regular expression %s: %s", {termUtf8_, std::string(reinterpret_cast<char*>(msg))}));
}
