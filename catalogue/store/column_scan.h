#pragma once
// Scanners over a search column: the songs whose folded text holds a needle (at any
// position or at its start), found at memory speed.
#include "catalogue/store/search_columns.h"

#include <cstdint>
#include <string_view>
#include <vector>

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
