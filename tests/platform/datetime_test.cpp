/*
 * Checks the conversion between Unix milliseconds and a day-count value. The whole part of that
 * value counts days from 1899-12-30, and the fraction is the local time of day. ZoneGuard pins TZ
 * for each test so that the expected offsets are fixed. The rows cover both summer-time changes,
 * dates before 1970, negative day values, whole-millisecond round trips and clamping of values
 * beyond the calendar.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>
#include <limits>

#include <cstdlib>
#include <string>

namespace {

// Pins the time zone for one test and puts the old one back.
class ZoneGuard {
public:
    // Any existing TZ is saved before it is overwritten. tzset makes the C library reread the
    // variable, so local-time calls see the new zone at once.
    explicit ZoneGuard(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Puts the saved TZ back, or removes TZ if there was none, so later tests see the environment
    // they started with.
    ~ZoneGuard()
    {
        if (had_) ::setenv("TZ", old_.c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string old_;
    bool had_ = false;
};

constexpr double kMsPerDay = 86400000.0;

} // namespace

TEST(DateTime, LocalDaysSince18991230)
{
    ZoneGuard zone("Europe/Berlin");
    struct Row {
        const char* what;
        int64_t unixMs;
        double expected;
    } rows[] = {
        {"epoch, winter: +1 h", 0, 25569 + 3600000 / kMsPerDay},
        {"summer: +2 h", 1719835200123, 45474 + (14 * 3600000 + 123) / kMsPerDay},                     // 2024-07-01 12:00:00.123 UTC
        {"just before the spring change", 1711846799999, 45382 + (1 * 3600000 + 3599999) / kMsPerDay}, // 01:59:59.999 CET
        {"just after it", 1711846800000, 45382 + 3 * 3600000 / kMsPerDay},                             // 03:00 CEST
        {"before 1970", -86400000, 25568 + 3600000 / kMsPerDay},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Both directions must match exactly. For example, 0 ms is 01:00 Berlin winter time on day
        // 25569, which gives 25569 + 3600000/86400000.
        EXPECT_EQ(UnixMsToDateTime(r.unixMs), r.expected);
        EXPECT_EQ(DateTimeToUnixMs(r.expected), r.unixMs);
    }
}

TEST(DateTime, RoundTripInWholeMilliseconds)
{
    ZoneGuard zone("Europe/Berlin");
    // Every 7 hours and 13 ms across a year with both clock changes.
    for (int64_t ms = 1704067200000; ms < 1735689600000; ms += 7 * 3600000 + 13) {
        const TDateTime dt = UnixMsToDateTime(ms);
        const int64_t back = DateTimeToUnixMs(dt);
        // The hour repeated in autumn names two moments; the first is taken.
        if (back != ms) {
            // In the repeated autumn hour, a moment from the second pass comes back exactly one
            // hour early; no other difference is allowed.
            EXPECT_EQ(back, ms - 3600000) << ms;
        }
    }
    struct timespec t {
        1719835200, 999999999
    };
    // A timespec with 999999999 ns yields ...999 ms, so nanoseconds are cut to whole milliseconds
    // rather than rounded up into the next second.
    EXPECT_EQ(DateTimeToUnixMs(FileTimeToDateTime(t)), 1719835200999);
}

TEST(DateTime, NegativeValuesCountTimeOfDayForward)
{
    ZoneGuard zone("UTC");
    // -1.25 is 1899-12-29 06:00, as -1 + 0.25 would be read by the fraction rule.
    const int64_t dayZero = -25569LL * 86400000;
    EXPECT_EQ(DateTimeToUnixMs(-1.25), dayZero - 86400000 + 6 * 3600000);
    EXPECT_EQ(UnixMsToDateTime(dayZero - 86400000 + 6 * 3600000), -1.25);
    // Day zero plus 18 hours gives 0.75, so a positive fraction is the same time-of-day rule as
    // for negative days.
    EXPECT_EQ(UnixMsToDateTime(dayZero + 18 * 3600000), 0.75);
}

TEST(DateTime, ValuesOutsideTheCalendarAreClamped)
{
    ZoneGuard zone("UTC");
    // 2958465.0 acts as the upper bound: any larger value, including infinity, gives the same
    // milliseconds.
    const int64_t lastMs = DateTimeToUnixMs(2958465.0);
    EXPECT_EQ(DateTimeToUnixMs(1e300), lastMs);
    EXPECT_EQ(DateTimeToUnixMs(std::numeric_limits<double>::infinity()), lastMs);
    EXPECT_EQ(DateTimeToUnixMs(-1e300), DateTimeToUnixMs(-693593.0));
    // NaN, like -1e300, gives the same result as the lower bound -693593.0.
    EXPECT_EQ(DateTimeToUnixMs(std::numeric_limits<double>::quiet_NaN()), DateTimeToUnixMs(-693593.0));
}
