#pragma once
// Compact copies of the title, album and artist of every song, folded as the plain and
// starts-with searches fold them (ASCII a-z upper-cased, every other byte as it is),
// back to back in song order: a search then scans a few megabytes instead of touching
// every 1368-byte record.
#include "catalogue/store/datenrecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TSearchField {
    Title,
    Album,
    Artist
};

// Readable zero bytes after the last slot, so scanners may load whole vectors.
inline constexpr size_t kColumnTail = 64;

// Song i's slot is Text[Start[i]] up to Text[Start[i + 1]]: its folded text, then one
// or more '\0'. A needle without '\0' found inside a slot lies inside that song's text.
// Text is null when the column is not available; a search then walks the records.
struct TSearchColumnView {
    const char* Text = nullptr;
    const uint32_t* Start = nullptr; // Count + 1 entries
    int32_t Count = 0;
};

std::string_view SearchFieldBytes(const Datenrecord& r, TSearchField f);

// ASCII a-z upper-cased, every other byte as it is. The columns fold their texts and
// the searches the terms they look for with this one table: were the two to differ, a
// search would miss songs without a word.
inline constexpr std::array<unsigned char, 256> kAsciiUpper = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return t;
}();

inline unsigned char UpperAscii(char c)
{
    return kAsciiUpper[static_cast<unsigned char>(c)];
}
// The column's folding of one byte.
inline char FoldSearchByte(char c)
{
    return static_cast<char>(UpperAscii(c));
}

// The storage of one column.
struct TSearchColumn {
    std::vector<char> Text;
    std::vector<uint32_t> Start;

    // From songs[0..count-1]; false (and the column empty) when the texts would not fit
    // 32-bit offsets, in which case searches walk the records.
    bool Build(const Datenrecord* songs, int32_t count, TSearchField f);
    TSearchColumnView View() const;

    // No songs: one start and the tail.
    void Clear();
    // Empty, with room for count songs of the longest texts, so filling it never moves
    // it; the pages beyond the texts' real length are never touched and take no memory.
    void Reset(int32_t count);
    // Appends the slots of songs[0..n-1]; false when the offsets would pass 32 bits.
    // Every byte after the last slot is '\0', so the old tail becomes the padding.
    bool Append(const Datenrecord* songs, size_t n, TSearchField f);
    // Song i's slot takes its new text when it fits; false when it does not.
    bool Rewrite(size_t i, std::string_view bytes);
    // Empty when the slots hold the folded texts of songs[0..count-1], else the first difference.
    std::string Check(const Datenrecord* songs, int32_t count, TSearchField f) const;
};
