#pragma once
// The quicksort every ordered list of the catalogue and its reports uses: the middle
// slot's copy as pivot, scans from both ends, swap and step both. Equal keys end up
// where exactly these steps put them, and users see that order.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Sorts a[lo..hi] by less. The smaller side recurses and the larger one loops, so the
// stack stays shallow; the two sides are disjoint, so the order is the plain recursion's.
template <class T, class Less>
void HoareQuickSort(T* a, int lo, int hi, const Less& less)
{
    while (lo < hi) {
        int i = lo, j = hi;
        const T pivot = a[lo + (hi - lo) / 2];
        do {
            while (less(a[i], pivot)) ++i;
            while (less(pivot, a[j])) --j;
            if (i <= j) {
                std::swap(a[i], a[j]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) HoareQuickSort(a, lo, j, less);
            lo = i;
        } else {
            if (i < hi) HoareQuickSort(a, i, hi, less);
            hi = j;
        }
    }
}

// Moves a[k] to become the element that was at a[from[k]], for k in 0..from.size()-1:
// the order a sort found through keys, applied one cycle at a time with one spare.
// False when nothing had to move.
template <class T>
bool ApplyPermutation(T* a, const std::vector<uint32_t>& from)
{
    const size_t n = from.size();
    std::vector<bool> done(n, false);
    bool moved = false;
    for (size_t start = 0; start < n; ++start) {
        if (done[start] || from[start] == start) {
            done[start] = true;
            continue;
        }
        moved = true;
        T spare = std::move(a[start]);
        size_t k = start;
        for (;;) {
            done[k] = true;
            const size_t src = from[k];
            if (src == start) {
                a[k] = std::move(spare);
                break;
            }
            a[k] = std::move(a[src]);
            k = src;
        }
    }
    return moved;
}
