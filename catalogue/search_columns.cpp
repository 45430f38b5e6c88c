/*
 * Builds a search column: one field of every record, each byte folded by FoldSearchByte, laid end
 * to end in one buffer. Each value ends in a NUL, and Start[i] gives its offset, so record i spans
 * Start[i] up to Start[i+1], NUL included. kColumnTail spare bytes follow the last value, and
 * Start holds count+1 entries.
 */
#include "catalogue/search_columns.h"

#include <algorithm>
#include <limits>

std::string_view SearchFieldBytes(const Datenrecord& r, TSearchField f)
{
    switch (f) {
    case TSearchField::Title: return r.Titel.Bytes();
    case TSearchField::Album: return r.Album.Bytes();
    case TSearchField::Artist: return r.Artist.Bytes();
    }
    return {};
}

bool TSearchColumn::Build(const Datenrecord* songs, int32_t count, TSearchField f)
{
    Text.clear();
    Start.clear();
    size_t total = kColumnTail;
    for (int32_t i = 0; i < count; ++i) total += SearchFieldBytes(songs[i], f).size() + 1;
    // Offsets are uint32_t, so a column over that range is refused and Text and Start stay empty.
    if (total > std::numeric_limits<uint32_t>::max()) return false;
    Text.resize(total);
    Start.resize(static_cast<size_t>(count) + 1);
    size_t at = 0;
    for (int32_t i = 0; i < count; ++i) {
        Start[static_cast<size_t>(i)] = static_cast<uint32_t>(at);
        std::string_view b = SearchFieldBytes(songs[i], f);
        std::transform(b.begin(), b.end(), Text.data() + at, FoldSearchByte);
        at += b.size();
        Text[at++] = '\0';
    }
    // The closing entry lets the last record's span be read like every other one.
    Start[static_cast<size_t>(count)] = static_cast<uint32_t>(at);
    return true;
}

TSearchColumnView TSearchColumn::View() const
{
    // An unbuilt or refused column gives an empty view.
    if (Start.empty()) return {};
    return {Text.data(), Start.data(), static_cast<int32_t>(Start.size() - 1)};
}
