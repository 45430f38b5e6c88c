#include "export/track_list.h"

#include "catalogue/quick_sort.h"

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
// The sort moves small keys and the rows only at the end: the album's first 16 bytes
// decide most comparisons and each track number is parsed once. The same quicksort
// steps on the same comparison results give the rows' own order.
struct TrackKey {
    uint64_t Album[2]; // big-endian, zero-padded
    int64_t Number;
    uint32_t Index;
};

uint64_t bigEndian8(const std::string& s, size_t from)
{
    uint64_t k = 0;
    for (size_t i = from; i < from + 8; ++i) k = k << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return k;
}
} // namespace

void QuickSortTrackRows(std::vector<TrackRow>& rows, int lo, int hi)
{
    if (lo < 0 || hi >= static_cast<int>(rows.size()) || lo >= hi) return;
    const TrackRow* at = rows.data() + lo;
    const size_t n = static_cast<size_t>(hi - lo + 1);
    std::vector<TrackKey> keys(n);
    for (uint32_t k = 0; k < n; ++k)
        keys[k] = {{bigEndian8(at[k].Album, 0), bigEndian8(at[k].Album, 8)}, TrackNumber(at[k].Track), k};
    HoareQuickSort(keys.data(), 0, hi - lo, [at](const TrackKey& a, const TrackKey& b) {
        if (a.Album[0] != b.Album[0]) return a.Album[0] < b.Album[0];
        if (a.Album[1] != b.Album[1]) return a.Album[1] < b.Album[1];
        if (int c = at[a.Index].Album.compare(at[b.Index].Album); c != 0) return c < 0;
        if (a.Number != b.Number) return a.Number < b.Number;
        return at[a.Index].Track < at[b.Index].Track;
    });
    // In place: fresh memory for a second copy of the rows costs more than the moves.
    std::vector<uint32_t> from(n);
    for (size_t k = 0; k < n; ++k) from[k] = keys[k].Index;
    ApplyPermutation(rows.data() + lo, from);
}

void SortTrackRows(std::vector<TrackRow>& rows)
{
    if (!rows.empty()) QuickSortTrackRows(rows, 0, static_cast<int>(rows.size()) - 1);
}
