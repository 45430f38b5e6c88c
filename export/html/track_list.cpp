#include "export/html/track_list.h"

#include "catalogue/store/quick_sort.h"
#include "catalogue/store/song_fields.h"
#include "tags/codepage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

int64_t TrackNumber(std::string_view track)
{
    track = track.substr(0, track.find('/'));
    size_t i = 0;
    while (i < track.size() && static_cast<unsigned char>(track[i]) <= ' ') ++i;
    if (i == track.size() || track[i] < '0' || track[i] > '9') return -1;
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t n = 0;
    for (; i < track.size() && track[i] >= '0' && track[i] <= '9'; ++i) {
        int d = track[i] - '0';
        n = n > (kMax - d) / 10 ? kMax : n * 10 + d;
    }
    return n;
}

bool TrackRowLess(const TrackRow& a, const TrackRow& b)
{
    if (int c = a.Album.compare(b.Album); c != 0) return c < 0;
    int64_t na = TrackNumber(a.Track), nb = TrackNumber(b.Track);
    if (na != nb) return na < nb;
    return a.Track < b.Track;
}

namespace {
// The sort moves small keys and the rows only at the end: the first 16 bytes of the
// album and the first 8 of the track text (with their lengths, so that short texts
// need no more) decide most comparisons, and each track number is parsed once. The
// same quicksort steps on the same comparison results give the rows' own order.
struct TrackKey {
    uint64_t Album[2]; // big-endian, zero-padded
    uint64_t Track;
    int64_t Number;
    uint32_t AlbumSize;
    uint32_t TrackSize;
    uint32_t Index;
};

constexpr size_t kAlbumPrefix = 16, kTrackPrefix = 8;

uint64_t bigEndian8(std::string_view s, size_t from)
{
    uint64_t k = 0;
    for (size_t i = from; i < from + 8; ++i) k = k << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return k;
}

uint32_t sizeOf(std::string_view s)
{
    return static_cast<uint32_t>(std::min<size_t>(s.size(), UINT32_MAX));
}

TrackKey keyOf(std::string_view album, std::string_view track, uint32_t index)
{
    return {{bigEndian8(album, 0), bigEndian8(album, 8)}, bigEndian8(track, 0), TrackNumber(track), sizeOf(album), sizeOf(track), index};
}

// TrackRowLess on keys; albumCompare and trackCompare give the whole texts' order.
template <class AlbumCompare, class TrackCompare>
void sortKeys(std::vector<TrackKey>& keys, const AlbumCompare& albumCompare, const TrackCompare& trackCompare)
{
    if (keys.size() < 2) return;
    HoareQuickSort(keys.data(), 0, static_cast<int>(keys.size()) - 1, [&](const TrackKey& a, const TrackKey& b) {
        if (a.Album[0] != b.Album[0]) return a.Album[0] < b.Album[0];
        if (a.Album[1] != b.Album[1]) return a.Album[1] < b.Album[1];
        // Equal prefixes: texts that both end within them differ only in length.
        if (a.AlbumSize != b.AlbumSize || a.AlbumSize > kAlbumPrefix) {
            const int c = a.AlbumSize <= kAlbumPrefix && b.AlbumSize <= kAlbumPrefix
                              ? (a.AlbumSize < b.AlbumSize ? -1 : 1)
                              : albumCompare(a.Index, b.Index);
            if (c != 0) return c < 0;
        }
        if (a.Number != b.Number) return a.Number < b.Number;
        if (a.Track != b.Track) return a.Track < b.Track;
        if (a.TrackSize <= kTrackPrefix && b.TrackSize <= kTrackPrefix) return a.TrackSize < b.TrackSize;
        return trackCompare(a.Index, b.Index) < 0;
    });
}

// Windows-1252 texts in the byte order of their UTF-8 forms, which is the order of
// their code points.
int compareAsUtf8(std::string_view a, std::string_view b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return Cp1252ToUnicode(static_cast<uint8_t>(a[i])) < Cp1252ToUnicode(static_cast<uint8_t>(b[i])) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1
                                                          : 0;
}

} // namespace

void QuickSortTrackRows(std::vector<TrackRow>& rows, int lo, int hi)
{
    if (lo < 0 || hi >= static_cast<int>(rows.size()) || lo >= hi) return;
    const TrackRow* at = rows.data() + lo;
    const size_t n = static_cast<size_t>(hi - lo + 1);
    std::vector<TrackKey> keys(n);
    for (uint32_t k = 0; k < n; ++k) keys[k] = keyOf(at[k].Album, at[k].Track, k);
    sortKeys(
        keys, [at](uint32_t a, uint32_t b) { return at[a].Album.compare(at[b].Album); },
        [at](uint32_t a, uint32_t b) { return at[a].Track.compare(at[b].Track); });
    // In place: fresh memory for a second copy of the rows costs more than the moves.
    std::vector<uint32_t> from(n);
    for (size_t k = 0; k < n; ++k) from[k] = keys[k].Index;
    ApplyPermutation(rows.data() + lo, from);
}

void SortTrackRows(std::vector<TrackRow>& rows)
{
    if (!rows.empty()) QuickSortTrackRows(rows, 0, static_cast<int>(rows.size()) - 1);
}

void SortTrackSongs(const TSongTable& table, std::vector<int32_t>& songs)
{
    const auto rec = [&](uint32_t k) -> const Datenrecord& { return table.Songs[static_cast<size_t>(songs[k])]; };
    std::vector<TrackKey> keys(songs.size());
    std::string album, track;
    for (uint32_t k = 0; k < keys.size(); ++k) {
        AnsiToUtf8Into(album, rec(k).Album.Bytes());
        AnsiToUtf8Into(track, rec(k).Track.Bytes());
        keys[k] = keyOf(album, track, k);
    }
    sortKeys(
        keys, [&](uint32_t a, uint32_t b) { return compareAsUtf8(rec(a).Album.Bytes(), rec(b).Album.Bytes()); },
        [&](uint32_t a, uint32_t b) { return compareAsUtf8(rec(a).Track.Bytes(), rec(b).Track.Bytes()); });
    std::vector<int32_t> sorted(songs.size());
    for (size_t k = 0; k < keys.size(); ++k) sorted[k] = songs[keys[k].Index];
    songs.swap(sorted);
}
