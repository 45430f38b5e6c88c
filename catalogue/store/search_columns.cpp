/*
 * Keeps each search column as one byte vector of folded field texts, each followed by at least one
 * zero, plus a vector of start offsets. Build reserves room for the longest possible texts and
 * appends every record in one pass. Rewrite replaces a single slot in place while the new text
 * fits, and Check compares every slot with a fresh fold. On little-endian hosts texts are copied
 * and folded eight bytes at a time straight from the record.
 */
#include "catalogue/store/search_columns.h"

#include "platform/memory.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

// The columns' fields, reached without a call per record.
constexpr Tagstring Datenrecord::*kMembers[3] = {&Datenrecord::Titel, &Datenrecord::Album, &Datenrecord::Artist};

// The column's folding, one byte at a time.
inline void foldInto(char* out, std::string_view b)
{
    for (size_t k = 0; k < b.size(); ++k) out[k] = FoldSearchByte(b[k]);
}

// Eight bytes folded at once: ASCII a-z lose their 0x20 bit, every other byte stays.
inline uint64_t foldWord(uint64_t w)
{
    constexpr uint64_t kOnes = 0x0101010101010101u, kHigh = 0x8080808080808080u;
    const uint64_t low7 = w & ~kHigh;
    // No sum carries into the next byte: low7 is at most 0x7F, so adding 0x1F stays below 0x100.
    const uint64_t atLeastA = low7 + (0x80 - 'a') * kOnes;   // high bit: (b & 0x7F) >= 'a'
    const uint64_t aboveZ = low7 + (0x80 - 'z' - 1) * kOnes; // high bit: (b & 0x7F) > 'z'
    // Example 'q' (0x71): 0x71 + 0x1F has its high bit set, 0x71 + 0x05 does not, and 0x71 itself
    // has none, so lower is 0x80. Shifted down it is 0x20, giving 0x51, 'Q'. Bytes of 0x80 and up
    // are excluded by ~w.
    const uint64_t lower = atLeastA & ~aboveZ & ~w & kHigh;
    return w ^ (lower >> 2);
}

// A text field's slot written as seven whole words: its folded bytes, then zeros up to
// 56 bytes. The zeros beyond the slot land where the next slot or the tail goes.
constexpr size_t kSlotWords = 7;
static_assert(kSlotWords * 8 >= sizeof(Tagstring::Chars) + 1);

inline void foldSlotWords(char* out, const char* chars, size_t len)
{
    for (size_t j = 0; j < kSlotWords; ++j) {
        uint64_t w;
        std::memcpy(&w, chars + 8 * j, 8);
        const size_t have = len > 8 * j ? len - 8 * j : 0;
        // Little-endian, so the low bytes come first. Example len 10: word 0 is kept whole, word 1
        // keeps its low two bytes, later words become zero, and bytes past the text never reach
        // the column.
        const uint64_t keep = have >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * have)) - 1;
        w = foldWord(w) & keep;
        std::memcpy(out + 8 * j, &w, 8);
    }
}

} // namespace

std::string_view SearchFieldBytes(const Datenrecord& r, TSearchField f)
{
    // Indexes kMembers in enum order: Title, Album, Artist.
    return (r.*kMembers[static_cast<int>(f)]).Bytes();
}

void TSearchColumn::Clear()
{
    Text.assign(kColumnTail, '\0');
    Start.assign(1, 0);
}

bool TSearchColumn::Append(const Datenrecord* songs, size_t n, TSearchField field)
{
    const int f = static_cast<int>(field);
    static_assert(offsetof(Datenrecord, Artist) + 1 + kSlotWords * 8 <= sizeof(Datenrecord));
    const size_t begin = Start.back();
    // Room for the longest texts first, cut back to the real length after.
    const size_t most = begin + n * (sizeof(Tagstring::Chars) + 1);
    // The worst-case bound is cheap. The real lengths are only summed when that bound could pass
    // 32 bits.
    if (most + kColumnTail > std::numeric_limits<uint32_t>::max()) {
        size_t end = begin;
        for (size_t i = 0; i < n; ++i) end += SearchFieldBytes(songs[i], field).size() + 1;
        if (end + kColumnTail > std::numeric_limits<uint32_t>::max()) return false;
    }
    // Sized for the worst case, so the 56-byte writes of every slot stay inside the vector; after
    // a Reset this needs no reallocation.
    Text.resize(most + kColumnTail);
    char* text = Text.data();
    size_t at = begin;
    // The field's byte offset inside a record, taken from the first record and reused for all.
    const size_t offset = reinterpret_cast<const char*>(&(songs->*kMembers[f]).Chars) - reinterpret_cast<const char*>(songs);
    for (size_t i = 0; i < n; ++i) {
        const std::string_view b = SearchFieldBytes(songs[i], field);
        if constexpr (std::endian::native == std::endian::little)
            foldSlotWords(text + at, reinterpret_cast<const char*>(&songs[i]) + offset, b.size());
        else
            foldInto(text + at, b), text[at + b.size()] = '\0';
        // Each slot is written 56 bytes wide, but at advances only by the length plus one. The
        // next slot overwrites the excess zeros, and the last slot's excess falls into the tail.
        at += b.size() + 1;
        Start.push_back(static_cast<uint32_t>(at));
    }
    // Cut back to the real length; the tail stays zero.
    Text.resize(at + kColumnTail);
    return true;
}

void TSearchColumn::Reset(int32_t count)
{
    *this = TSearchColumn{};
    Start.reserve(static_cast<size_t>(count) + 1);
    AdviseHugePages(Start.data(), Start.capacity() * sizeof(uint32_t));
    const size_t longest = static_cast<size_t>(count) * (sizeof(Tagstring::Chars) + 1) + kColumnTail;
    if (longest <= std::numeric_limits<uint32_t>::max()) {
        Text.reserve(longest);
        AdviseHugePages(Text.data(), Text.capacity());
    }
    Clear();
}

bool TSearchColumn::Rewrite(size_t i, std::string_view b)
{
    const size_t begin = Start[i], room = Start[i + 1] - begin;
    // The slot's room includes its zeros, and the text needs one of them. Example: room 8 takes 7
    // bytes but not 8.
    if (b.size() + 1 > room) return false;
    char* slot = Text.data() + begin;
    foldInto(slot, b);
    // Zeroing the rest stops the stale end of a longer old text from matching.
    std::memset(slot + b.size(), 0, room - b.size());
    return true;
}

std::string TSearchColumn::Check(const Datenrecord* songs, int32_t count, TSearchField f) const
{
    const std::string name = f == TSearchField::Title ? "title" : f == TSearchField::Album ? "album"
                                                                                           : "artist";
    if (Start.size() != static_cast<size_t>(count) + 1)
        return name + " column has " + std::to_string(Start.size()) + " starts for " + std::to_string(count) + " songs";
    if (Start[0] != 0 || Text.size() < Start.back() + kColumnTail) return name + " column has no room for its tail";
    for (int32_t i = 0; i < count; ++i) {
        const size_t begin = Start[i], end = Start[i + 1];
        std::string_view b = SearchFieldBytes(songs[i], f);
        // The slot must be longer than the text, so at least one zero ends it.
        bool same = end > begin && end - begin > b.size();
        for (size_t k = 0; same && k < end - begin; ++k)
            same = Text[begin + k] == (k < b.size() ? FoldSearchByte(b[k]) : '\0');
        if (!same) return name + " column differs from song " + std::to_string(i);
    }
    for (size_t k = Start.back(); k < Text.size(); ++k)
        if (Text[k] != '\0') return name + " column has bytes after its last slot";
    return {};
}

bool TSearchColumn::Build(const Datenrecord* songs, int32_t count, TSearchField f)
{
    Reset(count);
    if (Append(songs, static_cast<size_t>(count), f)) return true;
    *this = TSearchColumn{};
    return false;
}

TSearchColumnView TSearchColumn::View() const
{
    if (Start.empty()) return {};
    return {Text.data(), Start.data(), static_cast<int32_t>(Start.size() - 1)};
}
