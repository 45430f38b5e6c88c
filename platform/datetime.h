#pragma once
// TDateTime: days since 1899-12-30 in local time, the fraction the time of day.
#include <cstdint>
#include <ctime>

using TDateTime = double;

// Unix time in milliseconds to a local TDateTime (whole milliseconds, the
// daylight-saving state of that moment).
TDateTime UnixMsToDateTime(int64_t unixMs);
// A local TDateTime back to Unix milliseconds.
int64_t DateTimeToUnixMs(TDateTime dt);
// A file's modification time (st_mtim) to a TDateTime.
TDateTime FileTimeToDateTime(const struct timespec& mtime);
TDateTime Now();
