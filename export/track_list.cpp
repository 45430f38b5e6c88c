#include "export/track_list.h"

#include "catalogue/quick_sort.h"

#include <limits>
#include <utility>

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

void SwapTrackRows(std::vector<TrackRow>& rows, int i, int j)
{
    std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
}

void QuickSortTrackRows(std::vector<TrackRow>& rows, int lo, int hi)
{
    HoareQuickSort(rows.data(), lo, hi, TrackRowLess);
}

void SortTrackRows(std::vector<TrackRow>& rows)
{
    if (!rows.empty()) QuickSortTrackRows(rows, 0, static_cast<int>(rows.size()) - 1);
}
