// Tests of the about box's build text (no Windows header: also run natively).
#include "mainframe/AboutText.h"

#include <gtest/gtest.h>

namespace {

TEST(AboutText, BuildTextIsEightDateDigitsAndSixTimeDigitsZeroPadded)
{
    struct Case {
        int year, month, day, hour, minute, second;
        const wchar_t* text;
    };
    const Case cases[] = {
        {2026, 1, 2, 3, 4, 5, L"Build Version:20260102-03:04:05"},
        {2026, 12, 31, 23, 59, 59, L"Build Version:20261231-23:59:59"},
        {1999, 10, 9, 0, 0, 0, L"Build Version:19991009-00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, FormatBuildText(c.year, c.month, c.day, c.hour, c.minute, c.second)) << c.text;
}

} // namespace
