#pragma once
// Scanners over a search column: the songs whose folded text holds a needle (at any
// position or at its start), found at memory speed, and the cursor a search walk
// follows over them instead of visiting every record.
#include "catalogue/store/search_columns.h"

#include <cstdint>
#include <string_view>
#include <vector>

class TTermMatcher;

enum class TColumnMatch {
    AnyPosition,
    Starting
};

// Whether a needle may be looked for in a column: not empty, no '\0' (which would
// cross from one slot into the next).
bool ColumnNeedleUsable(std::string_view needle);

// The vector code a scan runs: the widest the processor has unless a test picks one.
// Available answers false when the processor lacks it (a scan then runs the widest).
enum class TColumnScanner {
    Widest,
    Sse2,
    Avx2
};
bool ColumnScannerAvailable(TColumnScanner s);

// Appends to out, ascending, the songs first..last-1 of col whose slot contains needle
// (folded as the column is, ColumnNeedleUsable) at any position or at its start.
void ScanColumn(const TSearchColumnView& col, std::string_view needle, TColumnMatch how, int32_t first, int32_t last,
                std::vector<int32_t>& out, TColumnScanner scanner = TColumnScanner::Widest);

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
