/*
 * Sorts the song table by one field and sorts the result grid's rows by a column. QuickSortSongs
 * builds one Entry per record in the range, holding a cached key and the record's offset from lo.
 * It sorts the entries with the mode's comparator and then reorders the records in one step. Modes
 * 0, 2 and 7 compare Soundex codes in a collation, mode 4 compares the duration, and modes 1, 3, 5
 * and 6 compare the field's bytes. Any other mode compares nothing as smaller. FindSongByFileName
 * binary-searches file names and needs the table sorted by them bytewise.
 */
#include "catalogue/search/sort.h"

#include "catalogue/search/soundex.h"
#include "catalogue/store/quick_sort.h"
#include "platform/elapsed.h"
#include "platform/unicode.h"
#include "tags/codepage.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// Byte comparison of two stored strings: unsigned bytes, a prefix first.
int compareBytes(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    // memcmp is skipped when either string is empty. "AB" sorts before "ABC" as the shorter
    // prefix, and the byte 0xE9 sorts after 'z' because bytes compare unsigned.
    if (int c = n ? std::memcmp(a.data(), b.data(), n) : 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1
                                                          : 0;
}

std::string_view sortField(const Datenrecord& r, int mode)
{
    // Mode 4 and unknown modes answer an empty view, and modes 5 and 6 both read the file name.
    switch (mode) {
    case 0: return r.Titel.Bytes();
    case 1: return r.Album.Bytes();
    case 2: return r.Artist.Bytes();
    case 3: return r.Jahr.Bytes();
    case 5:
    case 6: return r.Dateiname.Bytes();
    case 7: return r.Genre.Bytes();
    default: return {};
    }
}

bool isSoundexMode(int mode)
{
    return mode == 0 || mode == 2 || mode == 7;
}

// The first eight bytes, zero-padded, as a big-endian number: a different prefix
// decides the byte order; an equal one needs the whole strings.
uint64_t prefixKey(std::string_view s)
{
    uint64_t k = 0;
    // "AB" gives 0x4142000000000000. Because the padding is zeros, "AB" and "AB" followed by a NUL
    // get the same key, and the full comparison decides between them.
    for (size_t i = 0; i < 8; ++i) k = (k << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
    return k;
}

// One slot of the sort: the record's cached key and where the record came from.
struct Entry {
    uint64_t Key;
    // The record's offset from lo, not its index in the table.
    uint32_t Index;
};

struct DurationKeys {
    bool operator()(const Entry& a, const Entry& b) const { return a.Key < b.Key; }
};

struct NeverLess {
    // Answers false for every pair, so no entry is ever smaller than another.
    bool operator()(const Entry&, const Entry&) const { return false; }
};

// Soundex codes of length 250, compared in the given collation. A code is its first
// character and its non-zero digits (the rest is the padding "0", which sorts below
// every digit). Codes with the same first character order by their digits; for two
// first characters the collation is asked once whether it alone decides.
class SoundexKeys {
public:
    SoundexKeys(const Datenrecord* songs, int lo, int hi, int mode, std::vector<Entry>& entries,
                const TCollation& collation)
        : collation_(collation)
    {
        const int n = hi - lo + 1;
        tailOffset_.resize(n);
        tailLength_.resize(n);
        first_.resize(n);
        bool present[256] = {};
        for (int k = 0; k < n; ++k) {
            std::string_view f = sortField(songs[lo + k], mode);
            tailOffset_[k] = static_cast<uint32_t>(tails_.size());
            // A code that is empty or begins with NUL collates as the empty text.
            if (f.empty() || f[0] == '\0') {
                first_[k] = -1;
                tailLength_[k] = 0;
                entries[k] = Entry{0, static_cast<uint32_t>(k)};
                continue;
            }
            std::string code = SoundexAnsi(f, kSoundexSortLength);
            // len is the position of the last character other than '0'; 0 or npos means the code
            // is its first character alone, so nothing is stored. A code "R163" followed by zeros
            // gives len 3 and the tail "163".
            size_t len = code.find_last_not_of('0');
            len = len == std::string::npos || len == 0 ? 0 : len; // digits after the first character
            tails_.append(code, 1, len);
            const unsigned char fc = static_cast<unsigned char>(code[0]);
            first_[k] = fc;
            present[fc] = true;
            tailLength_[k] = static_cast<uint8_t>(len);
            // The first character fills the top byte and the first seven tail digits the bytes
            // below, padded with '0'. Equal first characters thus order by key, and only equal
            // keys compare whole tails.
            uint64_t key = uint64_t{fc} << 56;
            for (size_t i = 0; i < 7; ++i)
                key |= uint64_t(i < len ? static_cast<unsigned char>(code[1 + i]) : '0') << (48 - 8 * i);
            entries[k] = Entry{key, static_cast<uint32_t>(k)};
        }
        classifyFirstCharacters(present);
    }

    bool operator()(const Entry& a, const Entry& b) const
    {
        const int fa = first_[a.Index], fb = first_[b.Index];
        // Empty codes sort before all others and tie among themselves.
        if (fa < 0 || fb < 0) return fa < 0 && fb >= 0;
        if (fa == fb) {
            if (a.Key != b.Key) return a.Key < b.Key;
            // Equal keys share their first seven digits, so the stored tails decide bytewise. A
            // shorter tail sorts first, which matches its '0' padding sorting below every digit.
            return compareBytes(tail(a.Index), tail(b.Index)) < 0;
        }
        // A stored verdict for the pair of first characters answers without the collation. 0 means
        // the pair is undecided, and the rebuilt full codes go to the collation.
        int8_t d = decided_[fa * 256 + fb];
        if (d != 0) return d < 0;
        return collation_.Compare(fullCode(a.Index), fullCode(b.Index)) < 0;
    }

private:
    std::string_view tail(uint32_t k) const { return std::string_view(tails_).substr(tailOffset_[k], tailLength_[k]); }

    // Rebuilds the padded code: the first character converted from Windows-1252 to UTF-8, then the
    // tail, then '0' up to the full sort length.
    std::string fullCode(uint32_t k) const
    {
        std::string code;
        AppendUtf8(code, Cp1252ToUnicode(static_cast<uint8_t>(first_[k])));
        code.append(tail(k));
        code.append(kSoundexSortLength - 1 - tail(k).size(), '0');
        return code;
    }

    void classifyFirstCharacters(const bool (&present)[256])
    {
        // Only characters that occur are paired, each unordered pair once, and both directions are
        // stored. A pair on which the collation ties, or whose four answers disagree, stays 0.
        decided_.assign(256 * 256, 0);
        std::vector<int> chars;
        for (int c = 0; c < 256; ++c)
            if (present[c]) chars.push_back(c);
        auto code = [](int c, char fill) {
            std::string s;
            AppendUtf8(s, Cp1252ToUnicode(static_cast<uint8_t>(c)));
            s.append(kSoundexSortLength - 1, fill);
            return s;
        };
        for (int a : chars)
            for (int b : chars) {
                if (a >= b) continue;
                // The lowest and highest digit tails on both sides: when all four
                // orders agree, the first characters decide for every tail.
                int s1 = collation_.Compare(code(a, '0'), code(b, '0'));
                int s2 = collation_.Compare(code(a, '0'), code(b, '6'));
                int s3 = collation_.Compare(code(a, '6'), code(b, '0'));
                int s4 = collation_.Compare(code(a, '6'), code(b, '6'));
                if (s1 != 0 && s1 == s2 && s1 == s3 && s1 == s4) {
                    decided_[a * 256 + b] = static_cast<int8_t>(s1);
                    decided_[b * 256 + a] = static_cast<int8_t>(-s1);
                }
            }
    }

    std::string tails_;
    std::vector<uint32_t> tailOffset_;
    std::vector<uint8_t> tailLength_;
    // int16_t leaves room for -1, the mark of an empty code, beside the byte values 0 to 255.
    std::vector<int16_t> first_;
    // 256 by 256 verdicts indexed first * 256 + second: negative means less, positive greater, and
    // 0 means ask the collation.
    std::vector<int8_t> decided_;
    const TCollation& collation_;
};

std::string soundexOfField(const Datenrecord& r, int mode)
{
    // SongLess rebuilds both codes on every comparison, whereas QuickSortSongs computes them once
    // per record through SoundexKeys.
    return AnsiToUtf8(SoundexAnsi(sortField(r, mode), kSoundexSortLength));
}

// Ordinal order of UTF-16 code units on UTF-8 texts: code points compare alike
// except that characters above U+FFFF (surrogates) sort below U+E000..U+FFFF.
bool utf16Less(std::string_view a, std::string_view b)
{
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    while (i < n && a[i] == b[i]) ++i;
    // When one text is a prefix of the other, the shorter sorts first.
    if (i == n) return a.size() < b.size();
    while (i > 0 && (static_cast<unsigned char>(a[i]) & 0xC0) == 0x80) --i;
    size_t ia = i, ib = i;
    char32_t ca = NextUtf8(a, ia), cb = NextUtf8(b, ib);
    auto unit = [](char32_t c, int which) -> uint32_t {
        // Unit 0 is the character itself or its high surrogate; unit 1 is 0 or its low surrogate.
        if (c < 0x10000) return which == 0 ? c : 0;
        return which == 0 ? 0xD800 + ((c - 0x10000) >> 10) : 0xDC00 + ((c - 0x10000) & 0x3FF);
    };
    for (int w = 0; w < 2; ++w)
        if (unit(ca, w) != unit(cb, w)) return unit(ca, w) < unit(cb, w);
    return compareBytes(a.substr(i), b.substr(i)) < 0;
}

} // namespace

bool SongLess(const Datenrecord& a, const Datenrecord& b, int mode, const TCollation& collation)
{
    // Compares one pair in the same orders as QuickSortSongs: mode 4 compares Laenge as signed,
    // and modes that are not listed compare as equal.
    if (isSoundexMode(mode)) return collation.Compare(soundexOfField(a, mode), soundexOfField(b, mode)) < 0;
    if (mode == 4) return a.Laenge < b.Laenge;
    if (mode == 1 || mode == 3 || mode == 5 || mode == 6) return compareBytes(sortField(a, mode), sortField(b, mode)) < 0;
    return false;
}

void QuickSortSongs(TSongTable& table, int lo, int hi, int mode, const TCollation& collation)
{
    // Bounds outside the vector, or fewer than two records, leave the table unchanged.
    if (lo < 0 || hi >= static_cast<int>(table.Songs.size()) || lo >= hi) return;
    const int n = hi - lo + 1;
    std::vector<Entry> entries(n);
    const Datenrecord* songs = table.Songs.data();
    if (isSoundexMode(mode)) {
        SoundexKeys keys(songs, lo, hi, mode, entries, collation);
        HoareQuickSort(entries.data(), 0, n - 1, keys);
    } else {
        for (int k = 0; k < n; ++k) {
            const Datenrecord& r = songs[lo + k];
            // Laenge is shifted by 2^31, so -1 becomes 0x7FFFFFFF and 0 becomes 0x80000000; the
            // unsigned keys keep signed order.
            uint64_t key = mode == 4 ? static_cast<uint64_t>(static_cast<int64_t>(r.Laenge) + (int64_t{1} << 31))
                                     : prefixKey(sortField(r, mode));
            entries[k] = Entry{key, static_cast<uint32_t>(k)};
        }
        if (mode == 4) {
            HoareQuickSort(entries.data(), 0, n - 1, DurationKeys{});
        } else if (mode == 1 || mode == 3 || mode == 5 || mode == 6) {
            // Prefix keys first, then the whole fields of the records lo + Index.
            struct ByteKeys {
                const Datenrecord* songs;
                int lo;
                int mode;
                bool operator()(const Entry& a, const Entry& b) const
                {
                    if (a.Key != b.Key) return a.Key < b.Key;
                    return compareBytes(sortField(songs[lo + a.Index], mode), sortField(songs[lo + b.Index], mode)) < 0;
                }
            };
            HoareQuickSort(entries.data(), 0, n - 1, ByteKeys{songs, lo, mode});
        } else {
            HoareQuickSort(entries.data(), 0, n - 1, NeverLess{});
        }
    }
    std::vector<uint32_t> from(n);
    // from[k] is the offset from lo of the entry that sorted into place k. The records are
    // reordered only after every comparison, so the comparators always read unmoved records.
    for (int k = 0; k < n; ++k) from[k] = entries[k].Index;
    table.Reorder(lo, from);
}

double SortDatabase(TSongTable& table, int mode)
{
    const TElapsed elapsed;
    const int n = std::min<int>(table.Anzahl, static_cast<int>(table.Songs.size()));
    // Fewer than two songs are not sorted; the answer is the seconds measured by TElapsed either
    // way.
    if (n >= 2) QuickSortSongs(table, 0, n - 1, mode);
    return elapsed.Seconds();
}

// Sorts again by storedMode and drops the elapsed seconds.
void RestoreSortMode(TSongTable& table, int storedMode) { SortDatabase(table, storedMode); }

int FindSongByFileName(const TSongTable& table, std::string_view path)
{
    // Needs the table ordered bytewise by file name, as modes 5 and 6 leave it. An exact match
    // answers its index, otherwise -1. With duplicate names, any one of them may be found.
    int lo = 0, hi = std::min<int>(table.Anzahl, static_cast<int>(table.Songs.size())) - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int c = compareBytes(path, table.Songs[mid].Dateiname.Bytes());
        if (c < 0) hi = mid - 1;
        else if (c == 0) return mid;
        else lo = mid + 1;
    }
    return -1;
}

bool RowLess(const TResultGrid& grid, int rowA, int rowB, int column)
{
    // Rows are grid rows, and row 0 holds the captions, so callers pass data rows from 1.
    return utf16Less(grid.CellView(column, rowA), grid.CellView(column, rowB));
}

void SortResults(TResultGrid& grid, int column, int& Sortmodus)
{
    // An index permutation of the data rows is sorted and then applied once from row 1, where
    // order[k] stands for row k + 1. Sortmodus takes the column even when fewer than two rows
    // exist.
    const int n = grid.RowCount() - 1;
    if (n >= 2) {
        std::vector<int32_t> order(n);
        for (int k = 0; k < n; ++k) order[k] = k;
        HoareQuickSort(order.data(), 0, n - 1,
                       [&](int32_t x, int32_t y) { return RowLess(grid, x + 1, y + 1, column); });
        grid.PermuteRows(1, order);
    }
    Sortmodus = column;
}
