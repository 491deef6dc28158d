// Tests of the system plans' window-free rules: splitting, numbers, clock
// texts and intervals, hot-key modifiers, targets, byte commands and the
// time-of-day window. Built for Windows and natively.
#include "scenes/PlanRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plans::ClockText;
using plans::ClockWindow;

TEST(PlanRules, SplitStringKeepsEmptyPieces)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> pieces;
    } const cases[] = {
        {L"1:2:3", {L"1", L"2", L"3"}}, {L"1:2", {L"1", L"2"}}, {L"::", {L"", L"", L""}},
        {L"", {L""}},                   {L"abc", {L"abc"}},     {L"1:", {L"1", L""}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> pieces{L"old"};
        EXPECT_EQ(static_cast<int>(c.pieces.size()), SplitString(c.text, L':', pieces));
        EXPECT_EQ(c.pieces, pieces);
    }
}

TEST(PlanRules, DecimalsReadLikeStrtol)
{
    EXPECT_EQ(12, plans::ParseDecimal(L"  12abc"));
    EXPECT_EQ(-7, plans::ParseDecimal(L"-7"));
    EXPECT_EQ(0, plans::ParseDecimal(L"abc"));
    EXPECT_EQ(0, plans::ParseDecimal(L""));
    EXPECT_EQ(2147483647, plans::ParseDecimal(L"99999999999999999999"));
}

TEST(PlanRules, PollingIntervalsAreClamped)
{
    ClockText clock;
    ASSERT_TRUE(plans::ParseClockText(L"0:0:10", clock));
    EXPECT_EQ(10001u, plans::PollIntervalMs(clock));
    ASSERT_TRUE(plans::ParseClockText(L"::", clock));
    EXPECT_EQ(1u, plans::PollIntervalMs(clock));
    EXPECT_FALSE(plans::ParseClockText(L"0:10", clock));
    ASSERT_TRUE(plans::ParseClockText(L"8:5:0", clock));
    EXPECT_EQ(8, clock.hours);
    EXPECT_EQ(5, clock.minutes);
    // Computed in 64 bits: neither a huge nor a negative entry wraps.
    ASSERT_TRUE(plans::ParseClockText(L"999999:0:0", clock));
    EXPECT_EQ(0x7FFFFFFFu, plans::PollIntervalMs(clock));
    ASSERT_TRUE(plans::ParseClockText(L"-5:0:0", clock));
    EXPECT_EQ(1u, plans::PollIntervalMs(clock));
}

TEST(PlanRules, HotKeyModifiersConvert)
{
    EXPECT_EQ(4u, plans::HotKeyModifiers(1));       // Shift
    EXPECT_EQ(2u, plans::HotKeyModifiers(2));       // Ctrl
    EXPECT_EQ(1u, plans::HotKeyModifiers(4));       // Alt
    EXPECT_EQ(0u, plans::HotKeyModifiers(8));       // extended key: none
    EXPECT_EQ(7u, plans::HotKeyModifiers(1 | 2 | 4 | 8));
}

// The two fixed targets are the texts of the language in use, exactly: a
// plan saved under another language names an external device.
TEST(PlanRules, TargetsAreTheTextsOfTheLanguageInUse)
{
    using plans::Target;
    struct Case {
        const wchar_t* target;
        const wchar_t* controller;
        const wchar_t* loopOut;
        Target expected;
    };
    for (const Case& c : {Case{L"Controller", L"Controller", L"LoopDev", Target::Controller},
                          Case{L"LoopDev", L"Controller", L"LoopDev", Target::LoopOut},
                          Case{L"控制器", L"Controller", L"LoopDev", Target::External},
                          Case{L"环出设备", L"Controller", L"LoopDev", Target::External},
                          Case{L"Controller", L"控制器", L"环出设备", Target::External},
                          Case{L"controller", L"Controller", L"LoopDev", Target::External},
                          Case{L"Kontroller", L"Kontroller", L"LoopDev", Target::Controller},
                          Case{L"Dev1", L"Controller", L"LoopDev", Target::External}}) {
        EXPECT_EQ(c.expected, plans::ClassifyTarget(c.target, c.controller, c.loopOut)) << c.target;
    }
}

TEST(PlanRules, ByteCommandsReadLikeStrtolBase16)
{
    struct Case {
        std::wstring text;
        bool ok;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {L"01 02 ", true, {0x01, 0x02, 0x00}},
        {L"01  02", true, {0x01, 0x00, 0x02}},
        {L"0x1F", true, {0x1F}},
        {L"100", true, {0x00}},
        {L"GG", false, {}},
        {L"", true, {0x00}},
        {L"A1 B2\r\n33", false, {}},
        {L"A1 B2 \r\n33", true, {0xA1, 0xB2, 0x33}},
        {L"-1", true, {0xFF}},
        {L"0x", false, {}},
        {L"12\u4E2D", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes{0x55};
        EXPECT_EQ(c.ok, plans::ParseByteCommand(c.text, bytes)) << testing::PrintToString(c.text);
        EXPECT_EQ(c.bytes, bytes) << testing::PrintToString(c.text);
    }
}

TEST(PlanRules, ClockWindowNeitherMissesNorRepeats)
{
    const int64_t day = 86400 * 20000LL;  // some midnight
    // First tick: its own second only.
    ClockWindow first = plans::NextClockWindow(plans::kNoClockCheck, day + 100);
    EXPECT_TRUE(plans::TimeOfDayDue(100, first));
    EXPECT_FALSE(plans::TimeOfDayDue(99, first));
    // A late tick covers the seconds it skipped ...
    ClockWindow late = plans::NextClockWindow(day + 100, day + 103);
    EXPECT_FALSE(plans::TimeOfDayDue(100, late));
    EXPECT_TRUE(plans::TimeOfDayDue(101, late));
    EXPECT_TRUE(plans::TimeOfDayDue(103, late));
    // ... a doubled tick covers nothing, nor does a clock set back.
    EXPECT_TRUE(plans::NextClockWindow(day + 103, day + 103).Empty());
    EXPECT_TRUE(plans::NextClockWindow(day + 103, day + 50).Empty());
    // Midnight is crossed.
    ClockWindow midnight = plans::NextClockWindow(day - 2, day + 1);
    EXPECT_TRUE(plans::TimeOfDayDue(86399, midnight));
    EXPECT_TRUE(plans::TimeOfDayDue(0, midnight));
    EXPECT_TRUE(plans::TimeOfDayDue(1, midnight));
    EXPECT_FALSE(plans::TimeOfDayDue(2, midnight));
    // A jump forward catches up a bounded stretch only.
    ClockWindow jump = plans::NextClockWindow(day, day + 7200);
    EXPECT_TRUE(plans::TimeOfDayDue(7200 - 30, jump));
    EXPECT_FALSE(plans::TimeOfDayDue(3600, jump));
}
