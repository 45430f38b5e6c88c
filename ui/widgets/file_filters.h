#pragma once
// File-type filters as the commands write them, description and pattern pairs in one
// string ("Text|*.txt|All|*.*"), turned into Qt dialog filters.
#include <QString>

#include <string_view>

// Each "description|mask" pair becomes "description (mask)"; a "(...)" the description
// already ends with is replaced, and "*.*" becomes "*" so names without a dot show too.
QString QtFileFilter(std::string_view filter);
