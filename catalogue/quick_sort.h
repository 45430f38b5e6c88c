#pragma once
// The quicksort every ordered list of the catalogue and its reports uses: the middle
// slot's copy as pivot, scans from both ends, swap and step both. Equal keys end up
// where exactly these steps put them, and users see that order.
#include <utility>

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
