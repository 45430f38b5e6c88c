#pragma once
// The cursor a search walk follows over a search column instead of visiting every
// record: the column scanners' hits for one term, with its Soundex fallback.
#include "catalogue/store/column_scan.h"
#include "catalogue/store/search_columns.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TTermMatcher;

// The songs a walk has to visit for one field's term, ascending: with a column, a
// superset of the songs whose field passes the term's primary test or Soundex
// fallback (the walk still tests each on its record); without one, every song. The
// column is scanned a block at a time, so a walk that stops early scans little.
class TColumnCandidates {
public:
    // m: a Starting or AnyPosition matcher whose term is ColumnNeedleUsable; soundex:
    // its Soundex fallback counts too. col must stay valid while the cursor is used.
    TColumnCandidates(const TSearchColumnView& col, const TTermMatcher& m, bool soundex);

    // The first candidate >= from (count when none is left); from never decreases.
    int32_t Next(int32_t from);

private:
    void scanBlock(int32_t first, int32_t last);

    TSearchColumnView col_;
    const TTermMatcher* matcher_;
    int32_t count_;
    bool soundex_ = false;
    std::vector<int32_t> hits_;
    std::vector<int32_t> buffer_; // candidates of the songs below scanned_, ascending
    size_t at_ = 0;
    int32_t scanned_ = 0;
    int32_t block_;
};
