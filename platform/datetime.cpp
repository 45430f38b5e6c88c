#include "platform/datetime.h"

#include <chrono>
#include <cmath>

namespace {
constexpr int64_t kMsPerDay = 86400000;
// Days from 1899-12-30 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 25569;

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = floorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
} // namespace

TDateTime UnixMsToDateTime(int64_t unixMs)
{
    time_t secs = static_cast<time_t>(floorDiv(unixMs, 1000));
    int64_t ms = unixMs - static_cast<int64_t>(secs) * 1000;
    struct tm lt {};
    localtime_r(&secs, &lt);
    int64_t days = daysFromCivil(lt.tm_year + 1900, static_cast<unsigned>(lt.tm_mon + 1), static_cast<unsigned>(lt.tm_mday));
    int64_t msOfDay = ((lt.tm_hour * 60 + lt.tm_min) * 60 + lt.tm_sec) * 1000LL + ms;
    days += kUnixEpochDays;
    // Before 1899-12-30 the day counts down while the time of day still counts up: -1.25 is 06:00 of day -1.
    const double fraction = static_cast<double>(msOfDay) / kMsPerDay;
    return days < 0 ? static_cast<double>(days) - fraction : static_cast<double>(days) + fraction;
}

int64_t DateTimeToUnixMs(TDateTime dt)
{
    // Values from files are clamped to the years 1..9999 so the conversions stay defined.
    constexpr double kFirstDay = -693593.0, kLastDay = 2958465.0;
    if (!(dt >= kFirstDay)) dt = kFirstDay;
    if (dt > kLastDay) dt = kLastDay;
    // Delphi: the integer part counts days, the fraction is the time of day even for negative values.
    double whole = std::trunc(dt);
    int64_t msOfDay = std::llround(std::fabs(dt - whole) * kMsPerDay);
    int64_t days = static_cast<int64_t>(whole) - kUnixEpochDays;
    // Civil date of that day, then mktime for the local offset.
    int64_t z = days + 719468;
    const int64_t era = floorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
    struct tm lt {};
    lt.tm_year = static_cast<int>(y - 1900);
    lt.tm_mon = static_cast<int>(m) - 1;
    lt.tm_mday = static_cast<int>(d);
    // The time of day in its normalized fields: mktime would judge daylight saving by
    // midnight if given seconds alone, an hour off after a change on that day.
    const int secs = static_cast<int>(msOfDay / 1000);
    lt.tm_hour = secs / 3600;
    lt.tm_min = secs / 60 % 60;
    lt.tm_sec = secs % 60;
    lt.tm_isdst = -1;
    time_t t = mktime(&lt);
    return static_cast<int64_t>(t) * 1000 + msOfDay % 1000;
}

TDateTime FileTimeToDateTime(const struct timespec& mtime)
{
    return UnixMsToDateTime(static_cast<int64_t>(mtime.tv_sec) * 1000 + mtime.tv_nsec / 1000000);
}

TDateTime Now()
{
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return UnixMsToDateTime(ms);
}
