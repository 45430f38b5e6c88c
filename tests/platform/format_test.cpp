#include "platform/format.h"

#include <gtest/gtest.h>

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
        {"%.1f", {2.25}, ',', "2,2"},
        {"%s-%s", {std::string("a"), std::string("b")}, '.', "a-b"},
        {"%x", {255LL}, '.', "FF"},
        {"100%%", {}, '.', "100%"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fmt);
        EXPECT_EQ(Format(r.fmt, r.args, r.sep), r.expected);
    }
}

TEST(FormatFloat, Masks)
{
    EXPECT_EQ(FormatFloat("0.00", 3.14159, ','), "3,14");
    EXPECT_EQ(FormatFloat("#,##0", 1234567.0, '.', '.'), "1.234.567");
    EXPECT_EQ(FormatFloat("0.###", 2.5, '.'), "2.5");
    EXPECT_EQ(FormatFloat("0", 0.4, '.'), "0");
}
