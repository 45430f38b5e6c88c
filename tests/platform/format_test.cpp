/*
 * Checks Format, a printf-like formatter that takes an argument list and a decimal separator. Ties
 * round away from zero, and wrong arguments throw. It also checks FormatFloat's digit masks with
 * optional thousands separators.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Format, DelphiSubset)
{
    struct Row {
        const char* fmt;
        std::initializer_list<FormatArg> args;
        char sep;
        const char* expected;
    };
    const Row rows[] = {
        {"%.2d:%.2d:%.2d", {1LL, 2LL, 3LL}, '.', "01:02:03"},
        {"%.2d", {-1LL}, '.', "-01"},
        {"%d files", {42LL}, '.', "42 files"},
        {"%f", {1.5}, ',', "1,50"},
        {"Search finished in %.3f s", {0.0125}, '.', "Search finished in 0.013 s"},
        {"%.1f", {2.25}, ',', "2,3"}, // a tie rounds away from zero
        {"%.1f", {-2.25}, '.', "-2.3"},
        {"%.0f", {0.5}, '.', "1"},
        {"%.2f", {1.005}, '.', "1.00"}, // just below the tie in binary
        {"%5d|%-4s|", {7LL, std::string("ab")}, '.', "    7|ab  |"},
        {"%.3s", {std::string("abcdef")}, '.', "abc"},
        {"%.4x", {255LL}, '.', "00FF"},
        {"%s-%s", {std::string("a"), std::string("b")}, '.', "a-b"},
        {"%x", {255LL}, '.', "FF"},
        {"100%%", {}, '.', "100%"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fmt);
        // %.2d pads with zeros after the sign, so -1 gives "-01". %x prints uppercase, %.3s cuts
        // the string, and %f defaults to two decimals.
        EXPECT_EQ(Format(r.fmt, r.args, r.sep), r.expected);
    }
}

TEST(FormatFloat, Masks)
{
    // The third argument is the decimal separator and the fourth the thousands separator, so
    // "#,##0.00" with ',' and '.' gives "-1.234,50".
    EXPECT_EQ(FormatFloat("0.00", 3.14159, ','), "3,14");
    EXPECT_EQ(FormatFloat("#,##0", 1234567.0, '.', '.'), "1.234.567");
    EXPECT_EQ(FormatFloat("0.###", 2.5, '.'), "2.5");
    EXPECT_EQ(FormatFloat("0", 0.4, '.'), "0");
    EXPECT_EQ(FormatFloat("0.0", 0.25, ','), "0,3");
    EXPECT_EQ(FormatFloat("0.##", 2.0, '.'), "2");
    EXPECT_EQ(FormatFloat("#,##0.00", -1234.5, ',', '.'), "-1.234,50");
    // -0.001 rounds to zero, and no minus sign is printed for it.
    EXPECT_EQ(FormatFloat("0.00", -0.001, '.'), "0.00");
    // '#' before the point prints no digit for a zero whole part, so 0.5 gives ".5".
    EXPECT_EQ(FormatFloat("#.##", 0.5, '.'), ".5");
}

TEST(Format, BadArgumentsThrow)
{
    // A missing argument, an argument of the wrong type and an unknown conversion all throw
    // invalid_argument.
    EXPECT_THROW(Format("%d %d", {1LL}), std::invalid_argument);
    EXPECT_THROW(Format("%d", {std::string("x")}), std::invalid_argument);
    EXPECT_THROW(Format("%q", {1LL}), std::invalid_argument);
}
