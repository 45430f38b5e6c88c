#include "catalogue/store/column_scan.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TUNARIS_COLUMN_SIMD 1
#endif

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// A byte pattern and three of its positions whose bytes a vector pass compares
// before the whole pattern is.
struct TPattern {
    const char* Bytes;
    size_t Len;
    size_t At[3];
};

// The first q in [from, end - Len] where the pattern occurs in t, or kNone.
using TFind = size_t (*)(const char* t, size_t from, size_t end, const TPattern& pat);

#ifdef TUNARIS_COLUMN_SIMD

// The first confirmed position among the block's candidates (bit k: position p + k).
inline size_t confirm(uint32_t mask, const char* t, size_t p, size_t last, const TPattern& pat)
{
    while (mask) {
        const size_t q = p + static_cast<size_t>(__builtin_ctz(mask));
        if (q > last) return kNone;
        if (std::memcmp(t + q, pat.Bytes, pat.Len) == 0) return q;
        mask &= mask - 1;
    }
    return kNone;
}

// Reads up to 31 bytes past end - 1: the column's tail covers them.
__attribute__((target("avx2"))) size_t findAvx2(const char* t, size_t from, size_t end, const TPattern& pat)
{
    if (end < from || end - from < pat.Len) return kNone;
    const size_t last = end - pat.Len;
    const __m256i a = _mm256_set1_epi8(pat.Bytes[pat.At[0]]);
    const __m256i b = _mm256_set1_epi8(pat.Bytes[pat.At[1]]);
    const __m256i c = _mm256_set1_epi8(pat.Bytes[pat.At[2]]);
    for (size_t p = from; p <= last; p += 32) {
        const char* s = t + p;
        const __m256i x = _mm256_cmpeq_epi8(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + pat.At[0])));
        const __m256i y = _mm256_cmpeq_epi8(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + pat.At[1])));
        const __m256i z = _mm256_cmpeq_epi8(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + pat.At[2])));
        const uint32_t mask = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_and_si256(x, y), z)));
        if (mask) {
            const size_t q = confirm(mask, t, p, last, pat);
            if (q != kNone) return q;
        }
    }
    return kNone;
}

// Reads up to 15 bytes past end - 1.
size_t findSse2(const char* t, size_t from, size_t end, const TPattern& pat)
{
    if (end < from || end - from < pat.Len) return kNone;
    const size_t last = end - pat.Len;
    const __m128i a = _mm_set1_epi8(pat.Bytes[pat.At[0]]);
    const __m128i b = _mm_set1_epi8(pat.Bytes[pat.At[1]]);
    const __m128i c = _mm_set1_epi8(pat.Bytes[pat.At[2]]);
    for (size_t p = from; p <= last; p += 16) {
        const char* s = t + p;
        const __m128i x = _mm_cmpeq_epi8(a, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pat.At[0])));
        const __m128i y = _mm_cmpeq_epi8(b, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pat.At[1])));
        const __m128i z = _mm_cmpeq_epi8(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pat.At[2])));
        const uint32_t mask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(x, y), z)));
        if (mask) {
            const size_t q = confirm(mask, t, p, last, pat);
            if (q != kNone) return q;
        }
    }
    return kNone;
}

TFind chooseFind(TColumnScanner s)
{
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2");
    switch (s) {
    case TColumnScanner::Widest: return avx2 ? findAvx2 : findSse2;
    case TColumnScanner::Sse2: return findSse2;
    case TColumnScanner::Avx2: return avx2 ? findAvx2 : nullptr;
    }
    return nullptr;
}

#else

size_t findPortable(const char* t, size_t from, size_t end, const TPattern& pat)
{
    if (end < from || end - from < pat.Len) return kNone;
    const void* q = memmem(t + from, end - from, pat.Bytes, pat.Len);
    return q ? static_cast<size_t>(static_cast<const char*>(q) - t) : kNone;
}

TFind chooseFind(TColumnScanner s)
{
    return s == TColumnScanner::Widest ? findPortable : nullptr;
}

#endif

// The widest the processor has, chosen once at start.
const TFind kFind = chooseFind(TColumnScanner::Widest);

// The song whose slot holds byte q, searching upwards from song i (whose slot starts
// at or before q) up to song last - 1. Hits of a common needle lie close together:
// the search gallops before it halves.
inline int32_t songAt(const uint32_t* start, int32_t i, int32_t last, size_t q)
{
    int64_t lo = i, hi = i + 1, step = 1;
    while (hi < last && start[hi] <= q) {
        lo = hi;
        hi += step;
        step *= 2;
    }
    hi = std::min<int64_t>(hi, last);
    return static_cast<int32_t>(std::upper_bound(start + lo + 1, start + hi, q) - start) - 1;
}

void scanAnyPosition(TFind find, const TSearchColumnView& col, std::string_view needle, int32_t first, int32_t last,
                     std::vector<int32_t>& out)
{
    const size_t m = needle.size();
    const TPattern pat{needle.data(), m, {0, m / 2, m - 1}};
    const size_t end = col.Start[last];
    size_t p = col.Start[first];
    int32_t i = first;
    for (size_t q; i < last && (q = find(col.Text, p, end, pat)) != kNone;) {
        i = songAt(col.Start, i, last, q);
        // A needle without '\0' never crosses a slot's end; the test keeps it so.
        if (q + m < col.Start[i + 1]) out.push_back(i);
        p = col.Start[++i];
    }
}

// A slot start other than the first of the range follows the '\0' that ends the slot
// before it: "\0" + needle finds them all, and a few '\0' inside texts, which the
// start offsets sort out.
void scanStarting(TFind find, const TSearchColumnView& col, std::string_view needle, int32_t first, int32_t last,
                  std::vector<int32_t>& out)
{
    const size_t m = needle.size();
    const uint32_t* start = col.Start;
    if (m < start[first + 1] - start[first] && std::memcmp(col.Text + start[first], needle.data(), m) == 0)
        out.push_back(first);
    std::string bytes(1, '\0');
    bytes += needle;
    const TPattern pat{bytes.data(), m + 1, {0, 1, m}};
    const size_t end = start[last];
    size_t p = start[first];
    int32_t i = first;
    for (size_t q; (q = find(col.Text, p, end, pat)) != kNone;) {
        i = songAt(start, i, last, q + 1);
        if (start[i] == q + 1) {
            out.push_back(i);
            p = start[i + 1] - 1;
        } else {
            p = q + 1;
        }
    }
}

} // namespace

bool ColumnScannerAvailable(TColumnScanner s) { return chooseFind(s) != nullptr; }

bool ColumnNeedleUsable(std::string_view needle)
{
    return !needle.empty() && needle.find('\0') == std::string_view::npos;
}

void ScanColumn(const TSearchColumnView& col, std::string_view needle, TColumnMatch how, int32_t first, int32_t last,
                std::vector<int32_t>& out, TColumnScanner scanner)
{
    if (first >= last) return;
    const TFind chosen = scanner == TColumnScanner::Widest ? nullptr : chooseFind(scanner);
    const TFind find = chosen ? chosen : kFind;
    if (how == TColumnMatch::AnyPosition) scanAnyPosition(find, col, needle, first, last, out);
    else scanStarting(find, col, needle, first, last, out);
}
