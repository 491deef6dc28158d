// Tests of the wall and window commands against the emulated processor:
// every method with its frame, result and outs; the layout read and write
// rules; the preview hold; and the matrix switch texts.
#include "tests/link/command_set_fixture.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstring>
#include <string>
#include <vector>

using emulator::Misbehaviour;
using linktest::CommandSetTest;
using linktest::kUntouched;
using linktest::MethodRow;
using linktest::Outcome;
using M = CCommunicateManager;

namespace {

// The calls taking this value pass 1 as the frame type, and their expected frames have no head, so
// the number shows up in none of them.
constexpr UINT kFixed = 22530;
// These are zero-based wall indexes. The window and screen frames carry them as a letter after the
// number (window 3 on wall B is "3B"), while the layout words and the active-area frames count
// from 1, so wall B's layout is read with RCN2.
constexpr int kWallA = 0, kWallB = 1;

// Flattens a read into 18 numbers so that a table row can compare it in one go. The expected lists
// in the rows depend on this order: result, columns, rows, the two aligning counts, wall size,
// gaps, mode, then the timing. A field moved here has to move in every layout row too.
Outcome LayoutOutcome(int result, const tagSpliceModel& l)
{
    // The blanks are expected as total minus active, not as a sum of reply fields: 2200 - 1920 =
    // 280 and 1125 - 1080 = 45, although the same reply carries 88 and 44.
    const tagTiming& t = l.timing;
    return {result,     l.columns,  l.rows,   l.alignLines1, l.alignLines2, l.wallWidth, l.wallHeight,
            l.hGap,     l.vGap,     l.mode,   t.refresh,     t.hTotal,      t.hActive,   t.hBlank,
            t.vTotal,   t.vActive,  t.vBlank, t.pixelClock};
}

// Wall A goes through ReadSpliceConfig and the other indexes through ReadSpliceConfigN, so the
// table covers both entry points. Index 2 is expected to ask with RCN3.
Outcome ReadLayout(M& m, int wall)
{
    // A new record for each read keeps one row's values out of the next. After a refused read,
    // what is left in it shows how far the method got before it gave up.
    tagSpliceModel layout;
    int result = wall == kWallA ? m.ReadSpliceConfig(0, 0, layout) : m.ReadSpliceConfigN(0, 0, layout, wall);
    return LayoutOutcome(result, layout);
}

// What a new layout record holds (nothing read into it).
const Outcome kDefaultLayout = LayoutOutcome(kUntouched, tagSpliceModel{});
// Expected outcome of a read that fails before it stores anything: the defaults with only the
// result set. Layouts refused later, for their timing or grid, don't fit this helper, because they
// keep the timing values already read and leave only the grid and wall size at their defaults.
Outcome DefaultLayout(int result)
{
    Outcome outcome = kDefaultLayout;
    // LayoutOutcome puts the result first, so index 0 replaces the kUntouched placeholder there.
    outcome[0] = result;
    return outcome;
}

// Reading and writing a screen share one signature, so a member pointer selects the method. The
// screen is a by-value copy that the method may change, and the outcome shows it after the call: a
// write given output port -1 is expected to send 0 and leave 0 in the record.
Outcome Screen(M& m, int (M::*method)(UINT, int, int, tagSpliceScreen&), tagSpliceScreen screen)
{
    int result = (m.*method)(kFixed, 1, kWallA, screen);
    return {result, screen.number, screen.outputPort, screen.left, screen.top, screen.right, screen.bottom};
}

// The outs start at kUntouched so that a written 0 differs from an out left alone: "no area set"
// must give four zeros, whereas an RTNS reply must give -2 with all four untouched. Right and
// bottom come back one past the last pixel, so a stored 3839 reads as 3840.
Outcome Area(M& m)
{
    int l = kUntouched, t = kUntouched, r = kUntouched, b = kUntouched;
    int result = m.GetActiveArea(kWallA, l, t, r, b);
    return {result, l, t, r, b};
}

// Unlike the active area, a failed table read must clear its outs: both the missing window 9 and
// the RTNS reply are expected to give four zeros. Only the error code 0x10001 is passed on as the
// result; RTNS reads as 0.
Outcome WindowTable(M& m, int window)
{
    int h = kUntouched, v = kUntouched, w = kUntouched, height = kUntouched;
    int result = m.ReadWindowTable(kFixed, 1, window, kWallB, h, v, w, height);
    return {result, h, v, w, height};
}

// A layout reply: enabled, the 12 timing values, the grid, the gaps, the
// aligning lines and (optionally) the mode.
const std::string kLayoutValues = "60,2200,1920,88,44,1,1125,1080,4,5,1,14850,3,4,10,-5,1,2";

class WallCommands : public CommandSetTest {};

// The rows build on each other, so their order matters. OPEN creates the window that MOVE, SIZE
// and WICT change, the first SHUT removes it, and the second SHUT then has to fail. Likewise SACT
// must come before the GACT row that reads 3840 x 2160 back. A row added or moved can change the
// expected result of those after it.
TEST_F(WallCommands, EveryMethodFrameResultAndOuts)
{
    ConnectTcp();
    // Each row holds a name, a scripted reply, the call, the expected frames and the outcome; an
    // empty reply leaves the answer to the emulator's own state. Layout replies give rows before
    // columns and the second aligning count before the first. So "3,4,10,-5,1,2" with 1920 x 1080
    // screens reads as 4 columns, 3 rows, gaps 10 and -5, aligning counts 2 and 1, and a wall of 4
    // * 1920 = 7680 by 3 * 1080 = 3240.
    const std::vector<MethodRow> rows = {
        // Windows on wall B (the wall letter after the window number).
        {"OPEN", "", [](M& m) { return Outcome{m.OpenWindow(kFixed, 1, 3, 0x20005, 0, 0, 0, 959, 539, kWallB)}; },
         {"<OPEN,3B,5.2,0,0,0,959,539>"}, {0}},
        {"OPEN a taken id", "",
         [](M& m) { return Outcome{m.OpenWindow(kFixed, 1, 3, 1, 0, 0, 0, 959, 539, kWallB)}; },
         {"<OPEN,3B,1,0,0,0,959,539>"}, {-1}},
        {"MOVE", "", [](M& m) { return Outcome{m.MoveWindow(kFixed, 1, 3, 0x20005, 0, 10, 20, 1929, 1099, kWallB)}; },
         {"<MOVE,3B,5.2,0,10,20,1929,1099>"}, {0}},
        {"SIZE", "", [](M& m) { return Outcome{m.SizeWindow(kFixed, 1, 3, 0x20005, 0, 10, 20, 969, 559, kWallB)}; },
         {"<SIZE,3B,5.2,0,10,20,969,559>"}, {0}},
        {"MOVE of a missing window", "",
         [](M& m) { return Outcome{m.MoveWindow(kFixed, 1, 4, 1, 0, 0, 0, 9, 9, kWallB)}; },
         {"<MOVE,4B,1,0,0,0,9,9>"}, {-1}},
        {"MOVS", "", [](M& m) { return Outcome{m.MoveWindowSource(kFixed, 1, 3, 7, kWallB)}; }, {"<MOVS,3B,7>"},
         {0}},
        {"MOVZ", "", [](M& m) { return Outcome{m.MoveWindowLayer(kFixed, 1, 3, 5, kWallB)}; }, {"<MOVZ,3B,5>"},
         {0}},
        {"MOVZ RTNS", "<MOVZ,RTNS>", [](M& m) { return Outcome{m.MoveWindowLayer(kFixed, 1, 3, 5, kWallB)}; },
         {"<MOVZ,3B,5>"}, {-1}},
        {"WICT", "", [](M& m) { return Outcome{m.WriteWindowProperties(kFixed, 1, 3, kWallB, 7, 0, 0, 960, 540)}; },
         {"<WICT,3B,7,0,0,960,540>"}, {0}},
        {"RICT", "", [](M& m) { return WindowTable(m, 3); }, {"<RICT,3B>"}, {0, 0, 0, 960, 540}},
        {"RICT error code passed on", "", [](M& m) { return WindowTable(m, 9); }, {"<RICT,9B>"},
         {0x10001, 0, 0, 0, 0}},
        {"RICT RTNS", "<RICT,RTNS>", [](M& m) { return WindowTable(m, 3); }, {"<RICT,3B>"}, {0, 0, 0, 0, 0}},
        {"SHUT", "", [](M& m) { return Outcome{m.CloseWindow(kFixed, 1, 3, kWallB)}; }, {"<SHUT,3B>"}, {0}},
        {"SHUT a missing window", "", [](M& m) { return Outcome{m.CloseWindow(kFixed, 1, 3, kWallB)}; },
         {"<SHUT,3B>"}, {-1}},
        {"SHUT window 0", "", [](M& m) { return Outcome{m.CloseWindow(kFixed, 1, 0, kWallA)}; }, {"<SHUT,0A>"}, {0}},
        // Layouts: wall A is set up as 2 x 2 screens of 1920 x 1080 at 60 Hz.
        {"RCN1", "", [](M& m) { return ReadLayout(m, kWallA); }, {"<RCN1>"},
         {0, 2, 2, 4, 4, 3840, 2160, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN1 not enabled", "<RCN1,0," + kLayoutValues + ",0>", [](M& m) { return ReadLayout(m, kWallA); },
         {"<RCN1>"}, DefaultLayout(-1)},
        {"RCN2 not enabled", "", [](M& m) { return ReadLayout(m, kWallB); }, {"<RCN2>"}, DefaultLayout(-2)},
        {"RCN3 of 19 values", "<RCN3,1," + kLayoutValues + ">", [](M& m) { return ReadLayout(m, 2); }, {"<RCN3>"},
         {0, 4, 3, 2, 1, 7680, 3240, 10, -5, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN3 of 20 values", "<RCN3,1," + kLayoutValues + ",3>", [](M& m) { return ReadLayout(m, 2); },
         {"<RCN3>"}, {0, 4, 3, 2, 1, 7680, 3240, 10, -5, 3, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN6 aligning lines 0 become 1", "<RCN6,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,1,1,0,0,0,0>",
         [](M& m) { return ReadLayout(m, 5); }, {"<RCN6>"},
         {0, 1, 1, 1, 1, 1920, 1080, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        // Real modes as the processor reports them: interlaced (the field
        // rate as refresh), fast, without a clock.
        {"RCN3 1080i60", "<RCN3,1,60,2200,1920,88,44,1,1125,1080,2,5,1,7425,3,4,10,-5,1,2,3>",
         [](M& m) { return ReadLayout(m, 2); }, {"<RCN3>"},
         {0, 4, 3, 2, 1, 7680, 3240, 10, -5, 3, 60, 2200, 1920, 280, 1125, 1080, 45, 7425}},
        {"RCN3 1080p144", "<RCN3,1,144,2200,1920,88,44,1,1125,1080,4,5,1,35640,3,4,10,-5,1,2,3>",
         [](M& m) { return ReadLayout(m, 2); }, {"<RCN3>"},
         {0, 4, 3, 2, 1, 7680, 3240, 10, -5, 3, 144, 2200, 1920, 280, 1125, 1080, 45, 35640}},
        {"RCN3 2160p120 without a clock", "<RCN3,1,120,4400,3840,176,88,1,2250,2160,8,10,1,0,3,4,10,-5,1,2,3>",
         [](M& m) { return ReadLayout(m, 2); }, {"<RCN3>"},
         {0, 4, 3, 2, 1, 15360, 6480, 10, -5, 3, 120, 4400, 3840, 560, 2250, 2160, 90, 0}},
        // The clock is none of a timing's conditions: a negative one is read.
        {"RCN1 with a negative clock", "<RCN1,1,60,2200,1920,88,44,1,1125,1080,4,5,1,-14850,2,2,0,0,1,1>",
         [](M& m) { return ReadLayout(m, kWallA); }, {"<RCN1>"},
         {0, 2, 2, 1, 1, 3840, 2160, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, -14850}},
        {"RCN4 invalid timing", "<RCN4,1,60,1920,1920,88,44,1,1125,1080,4,5,1,14850,3,4,0,0,0,0>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {-1, 4, 4, 8, 8, 4096, 3072, 0, 0, 0, 60, 1920, 1920, 0, 1125, 1080, 45, 14850}},
        // Counts beyond the layout's range (0 to 100) size nothing: refused,
        // the grid left as it was.
        {"RCN4 a grid of 46341 x 46341", "<RCN4,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,46341,46341,0,0,1,1>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {-1, 4, 4, 8, 8, 4096, 3072, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        // Screens wider than any display mode would make a wall past int.
        {"RCN4 screens beyond every mode",
         "<RCN4,1,60,2000000000,1999999999,88,44,1,1125,1080,4,5,1,0,100,100,0,0,1,1>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {-1, 4, 4, 8, 8, 4096, 3072, 0, 0, 0, 60, 2000000000, 1999999999, 1, 1125, 1080, 45, 0}},
        {"RCN4 columns -1", "<RCN4,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,2,-1,0,0,1,1>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {-1, 4, 4, 8, 8, 4096, 3072, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN4 101 aligning columns", "<RCN4,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,2,2,0,0,1,101>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {-1, 4, 4, 8, 8, 4096, 3072, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN4 100 x 100", "<RCN4,1,60,2200,1920,88,44,1,1125,1080,4,5,1,14850,100,100,0,0,100,100>",
         [](M& m) { return ReadLayout(m, 3); }, {"<RCN4>"},
         {0, 100, 100, 100, 100, 192000, 108000, 0, 0, 0, 60, 2200, 1920, 280, 1125, 1080, 45, 14850}},
        {"RCN failed", "<RCN5,RTER,1>", [](M& m) { return ReadLayout(m, 4); }, {"<RCN5>"}, DefaultLayout(-1)},
        // The screens of wall A.
        {"GOPS", "", [](M& m) { return Screen(m, &M::GetOutputParams, tagSpliceScreen{2, kUntouched}); },
         {"<GOPS,2A>"}, {0, 2, 2, 1920, 0, 3839, 1079}},
        {"GOPS failed", "<GOPS,RTER,1>",
         [](M& m) { return Screen(m, &M::GetOutputParams, tagSpliceScreen{2, kUntouched}); }, {"<GOPS,2A>"},
         {-1, 2, kUntouched, 0, 0, 0, 0}},
        {"SOPS without an output", "",
         [](M& m) { return Screen(m, &M::SetOutputParams, tagSpliceScreen{2, -1, 1920, 0, 3839, 1079}); },
         {"<SOPS,2A,0,1920,0,3839,1079>"}, {0, 2, 0, 1920, 0, 3839, 1079}},
        {"SOPS Ex", "",
         [](M& m) {
             // Output port 3 set here is what the state check after the table looks for, so this
             // row has to follow the one that writes port 0 to the same screen. The two extra
             // arguments are appended to the frame as ",1,1".
             tagSpliceScreen screen{2, 3, 1920, 0, 3839, 1079};
             return Outcome{m.SetOutputParamsEx(kFixed, 1, kWallA, screen, 1, 1)};
         },
         {"<SOPS,2A,3,1920,0,3839,1079,1,1>"}, {0}},
        {"RRTN", "<RRTN,2A,5>",
         [](M& m) {
             // The reply repeats the screen number "2A" ahead of the code, so the expected 5 is
             // the second value of the reply, not the first.
             int code = kUntouched;
             int r = m.ReadResolutionBlock(kFixed, 1, 2, kWallA, code);
             return Outcome{r, code};
         },
         {"<RRTN,2A>"}, {0, 5}},
        {"WRTN", "", [](M& m) { return Outcome{m.WriteResolutionBlock(kFixed, 1, 2, kWallA, 5)}; },
         {"<WRTN,2A,5>"}, {0}},
        // Active area, synchronisation, aligning lines, flags, blending.
        {"GACT none", "", Area, {"<GACT,1>"}, {0, 0, 0, 0, 0}},
        // An edge past the largest int is sent as the largest int, not wrapped.
        {"SACT edges past the largest int", "",
         [](M& m) { return Outcome{m.SetActiveArea(kWallA, 100, 0, INT_MAX, 1080)}; },
         {"<SACT,1,100,0,2147483647,1079>"}, {0}},
        {"SACT", "", [](M& m) { return Outcome{m.SetActiveArea(kWallA, 0, 0, 3840, 2160)}; },
         {"<SACT,1,0,0,3839,2159>"}, {0}},
        {"GACT", "", Area, {"<GACT,1>"}, {0, 0, 0, 3840, 2160}},
        // Edges at the ends of int stay there instead of wrapping round.
        {"GACT edges at the largest int", "<GACT,1,0,0,2147483647,2147483647>", Area, {"<GACT,1>"},
         {0, 0, 0, INT_MAX, INT_MAX}},
        {"GACT RTNS", "<GACT,RTNS>", Area, {"<GACT,1>"}, {-2, kUntouched, kUntouched, kUntouched, kUntouched}},
        {"SACT RTNS", "<SACT,RTNS>", [](M& m) { return Outcome{m.SetActiveArea(kWallA, 0, 0, 0, 0)}; },
         {"<SACT,1,0,0,-1,-1>"}, {-2}},
        // -1 has bits 16 to 23 set: the numeric sender writes it "65535.65535".
        {"SYNC", "", [](M& m) { return Outcome{m.SetSync(1, 2, -1, -1)}; },
         {"<SYNC,1,2,65535.65535,65535.65535>"}, {0}},
        {"GYNC", "",
         [](M& m) {
             // The two -1 values are those the SYNC row wrote as "65535.65535". The text is low
             // half, then high half, and 0xFFFF in both halves is 0xFFFFFFFF, which is -1 as an
             // int.
             int a = 1, b = kUntouched, c = kUntouched, d = kUntouched;
             int r = m.GetSyncSettings(a, b, c, d);
             return Outcome{r, a, b, c, d};
         },
         {"<GYNC,1>"}, {0, 1, 2, -1, -1}},
        {"WLGN", "", [](M& m) { return Outcome{m.WriteWallAlignLines(kWallA, 3, 2)}; }, {"<WLGN,1,3,2>"}, {0}},
        {"RRPE", "",
         [](M& m) {
             int state = kUntouched;
             int r = m.ReadWallState(kFixed, 1, kWallA, state);
             return Outcome{r, state};
         },
         {"<RRPE,1>"}, {0, 1}},
        {"RRPE failed reads 0", "<RRPE,RTER,4>",
         [](M& m) {
             // With the error reply both the result and the state are expected to be 0. Starting
             // from kUntouched proves that the method wrote that 0 itself.
             int state = kUntouched;
             int r = m.ReadWallState(kFixed, 1, kWallA, state);
             return Outcome{r, state};
         },
         {"<RRPE,1>"}, {0, 0}},
        {"WGMP", "", [](M& m) { return Outcome{m.WriteBlendMap(kFixed, 1, 2, 5)}; }, {"<WGMP,2,5>"}, {0}},
        // The matrix switch without a matrix input list: every input whole.
        {"SWCH one output", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 3, 0, 2, 0)}; },
         {"<SWCH,0,3,2>"}, {0}},
        {"SWCH every output", "", [](M& m) { return Outcome{m.SwitchOutput(kFixed, 1, 3, 0, 2)}; }, {"<SWCH,2,3>"},
         {0}},
        {"SWCH clear", "", [](M& m) { return Outcome{m.SwitchOutput(kFixed, 1, 0, 0, 2)}; }, {"<SWCH,2,0>"}, {0}},
    };
    RunRows(rows);

    // Matching frames only show what was sent. This snapshot shows what the emulator made of it
    // after the last row.
    emulator::DeviceState state = m_device.State();
    EXPECT_TRUE(state.walls[kWallB].windows.empty());
    // The area is kept with inclusive edges, so 3840 x 2160 is stored as 3839 and 2159. The later
    // SACT row with the scripted RTNS reply must not have changed it. The extra parentheses keep
    // the commas inside the braces from being split into separate macro arguments.
    EXPECT_EQ((std::array<int, 4>{0, 0, 3839, 2159}), state.walls[kWallA].activeArea);
    EXPECT_EQ((std::array<int, 4>{1, 2, -1, -1}), state.wallSync);
    EXPECT_EQ(3, state.walls[kWallA].layout.alignLines1);
    // Screens are numbered from 1 on the wire and indexed from 0 here, so "2A" is screens[1].
    EXPECT_EQ(5, state.walls[kWallA].screens[1].resolutionCode);
    EXPECT_EQ(3u, state.walls[kWallA].screens[1].outputPort);
    EXPECT_EQ(5, state.blendMap.at(2));
    // Output 4 was first given input 3 by the row that switches every output; the "<SWCH,2,0>" row
    // then cleared it.
    EXPECT_EQ(0u, state.routing.at(4));  // cleared last
}

// Checks the emulator's windows after a chain of commands instead of the frames. Each step is an
// ASSERT because the later ones need the windows it left behind.
TEST_F(WallCommands, WindowStateFollowsTheCommands)
{
    ConnectTcp();
    M& m = *Manager();
    ASSERT_EQ(0, m.OpenWindow(kFixed, 1, 1, 1, 0, 0, 0, 959, 539, kWallA));
    ASSERT_EQ(0, m.OpenWindow(kFixed, 1, 2, 2, 0, 100, 100, 499, 399, kWallA));
    ASSERT_EQ(0, m.MoveWindow(kFixed, 1, 1, 1, 0, 10, 20, 969, 559, kWallA));
    // Window 1 goes to layer 3, above window 2. The checks below expect it to stay first in the
    // list and window 2 to keep layer 2, so changing a layer neither reorders nor renumbers the
    // others.
    ASSERT_EQ(0, m.MoveWindowLayer(kFixed, 1, 1, 3, kWallA));
    ASSERT_EQ(0, m.MoveWindowSource(kFixed, 1, 2, 0x20005, kWallA));
    // This is a copy taken before the close below, so it still holds both windows whatever happens
    // to the device afterwards.
    std::vector<emulator::Window> windows = m_device.State().walls[kWallA].windows;
    ASSERT_EQ(2u, windows.size());
    EXPECT_EQ(10, windows[0].left);
    EXPECT_EQ(559, windows[0].bottom);
    EXPECT_EQ(3, windows[0].layer);
    EXPECT_EQ(2, windows[1].layer);
    EXPECT_EQ(0x20005u, windows[1].source);
    // Window 0 before an active-area change closes them all.
    ASSERT_EQ(0, m.CloseWindow(kFixed, 1, 0, kWallA));
    EXPECT_TRUE(m_device.State().walls[kWallA].windows.empty());
}

// A layout read back and written again is unchanged, the negative gap too.
TEST_F(WallCommands, LayoutWrittenBackKeepsItsValues)
{
    ConnectTcp();
    // Wall B has no layout enabled at the start, so a scripted reply supplies one. It has all 20
    // values: the enabled flag, the 18 in kLayoutValues and mode 3.
    m_device.Misbehave("RCN2", Misbehaviour().Reply("<RCN2,1," + kLayoutValues + ",3>"));
    tagSpliceModel layout;
    ASSERT_EQ(0, Manager()->ReadSpliceConfigN(0, 0, layout, kWallB));
    EXPECT_EQ(10, layout.hGap);
    EXPECT_EQ(-5, layout.vGap);
    // Drops the read's request, so that the comparison below sees the write alone.
    m_device.ClearLog();
    ASSERT_EQ(0, Manager()->WriteSpliceConfigN(0, 0, layout, 1, kWallB));
    // The frame must repeat each value of the reply, including ones LayoutOutcome leaves out, such
    // as 88 and 44, so the record has to carry them through. The gap must go out as -5: in the
    // "n.m" form that SendCommand uses for other words it would become "65531.65535".
    EXPECT_EQ((std::vector<std::string>{"<WCN2,1," + kLayoutValues + ",3>"}), Requests());

    // The processor takes it: wall B becomes 3 x 4 screens, read back alike.
    tagSpliceModel again;
    ASSERT_EQ(0, Manager()->ReadSpliceConfigN(0, 0, again, kWallB));
    // Compares the raw bytes, which also covers the fields LayoutOutcome skips. This works only
    // while the record is made of plain numbers: a pointer, a string or padding bytes could differ
    // between two equal layouts.
    EXPECT_EQ(0, std::memcmp(&layout, &again, sizeof layout));
    EXPECT_EQ(12u, m_device.State().walls[kWallB].screens.size());

    // The other walls by their own words; a wall index outside 0 to 5 sends nothing.
    m_device.ClearLog();
    // These five methods name their wall themselves. Wall B is left out because its WCN2 frame was
    // checked above.
    EXPECT_EQ(0, Manager()->WriteSpliceConfig1(0, 0, layout, 1));
    EXPECT_EQ(0, Manager()->WriteSpliceConfig3(0, 0, layout, 1));
    EXPECT_EQ(0, Manager()->WriteSpliceConfig4(0, 0, layout, 1));
    EXPECT_EQ(0, Manager()->WriteSpliceConfig5(0, 0, layout, 1));
    EXPECT_EQ(0, Manager()->WriteSpliceConfig6(0, 0, layout, 1));
    EXPECT_EQ(-1, Manager()->WriteSpliceConfigN(0, 0, layout, 1, 6));
    EXPECT_EQ(-1, Manager()->ReadSpliceConfigN(0, 0, layout, -1));
    std::vector<std::string> frames = Requests();
    // ASSERT, not EXPECT, because the loop runs over frames and indexes words with the same
    // counter: a sixth frame would read past the array. The count also proves that the two calls
    // with a bad index sent nothing.
    ASSERT_EQ(5u, frames.size());
    const char* words[] = {"<WCN1,", "<WCN3,", "<WCN4,", "<WCN5,", "<WCN6,"};
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(std::string(words[i]) + "1," + kLayoutValues + ",3>", frames[i]);
}

// The query is a plain function without arguments, so its answer has to live outside the test
// body. Changing the flag takes effect on the next command, with no need to register the query
// again.
bool g_previewHolds = false;
bool PreviewHolds() { return g_previewHolds; }

// A held command returns 0 just like one the processor accepted, so during a hold a 0 does not
// mean that the window exists or has moved.
TEST_F(WallCommands, PreviewHoldsTheWindowCommands)
{
    ConnectTcp();
    SetPreviewHoldQuery(PreviewHolds);
    g_previewHolds = true;
    M& m = *Manager();
    EXPECT_EQ(0, m.OpenWindow(kFixed, 1, 1, 1, 0, 0, 0, 9, 9, kWallA));
    // There is no window 1, so if this command were sent the processor would refuse it and the
    // result would be -1. The 0 shows that the hold answered instead.
    EXPECT_EQ(0, m.MoveWindow(kFixed, 1, 1, 1, 0, 0, 0, 9, 9, kWallA));
    EXPECT_EQ(0, m.SizeWindow(kFixed, 1, 1, 1, 0, 0, 0, 9, 9, kWallA));
    EXPECT_EQ(0, m.CloseWindow(kFixed, 1, 1, kWallA));
    EXPECT_EQ(0, m.MoveWindowSource(kFixed, 1, 1, 2, kWallA));
    EXPECT_EQ(0, m.MoveWindowLayer(kFixed, 1, 1, 2, kWallA));
    EXPECT_TRUE(Requests().empty());
    // The window properties are not held.
    EXPECT_EQ(-1, m.WriteWindowProperties(kFixed, 1, 1, kWallA, 1, 0, 0, 0, 0));
    // WICT does go out during the hold, and its -1 comes from the processor having no window 1,
    // which confirms that the held OPEN never reached it.
    EXPECT_EQ((std::vector<std::string>{"<WICT,1A,1,0,0,0,0>"}), Requests());
    g_previewHolds = false;
    EXPECT_EQ(-1, m.CloseWindow(kFixed, 1, 1, kWallA));  // now sent; there is no window 1
    // The query is registered outside the fixture object, so it is taken out again before another
    // test sends window commands.
    SetPreviewHoldQuery(nullptr);
    // The log was not cleared, so it holds the WICT sent during the hold and the SHUT sent after
    // it.
    EXPECT_EQ(2u, Requests().size());
}

// Matrix inputs as the device model describes them: input 3 has a level;
// input 0x10005 is a lettered dual input (sub-port 1 is "A").
bool LookUpMatrixInput(UINT input, MatrixInputTraits& traits)
{
    // The low 16 bits are the input number and the high 16 bits the sub-port: 0x20003 is input 3,
    // sub-port 2. Masking lets all sub-ports of an input share one description.
    if ((input & 0xFFFF) == 3)
        traits = {1, 0, 0};
    else if ((input & 0xFFFF) == 5)
        traits = {1, 1, static_cast<int>(input >> 16)};
    else if ((input & 0xFFFF) == 6)
        traits = {0, 1, 1};
    else
        return false;
    // True means that traits was filled. For other inputs the function returns false and leaves
    // traits alone, and the switch command then writes the whole value as one number.
    return true;
}

// Traces how the input text is chosen. With a level, 0x20003 becomes "3.2", or "5A" and "5B" for
// sub-ports 1 and 2 of a lettered input. With level 0 or no description the value stays whole:
// 0x10006 is 65536 + 6 = 65542, and 0x20007 is 131072 + 7 = 131079.
TEST_F(WallCommands, SwitchTextFollowsTheMatrixInputs)
{
    ConnectTcp();
    // Once a lookup is set, even a plain input 3 is written with its sub-port, as "3.0" in the
    // last row. The table test above sets none and expects "3".
    SetMatrixInputLookup(LookUpMatrixInput);
    const std::vector<MethodRow> rows = {
        {"split input with a level", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0x20003, 0, 2, 0)}; },
         {"<SWCH,0,3.2,2>"}, {0}},
        {"lettered input A", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0x10005, 0, 2, 0)}; },
         {"<SWCH,0,5A,2>"}, {0}},
        {"lettered input B", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0x20005, 0, 2, 0)}; },
         {"<SWCH,0,5B,2>"}, {0}},
        {"level 0 writes the whole value", "",
         [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0x10006, 0, 2, 0)}; }, {"<SWCH,0,65542,2>"}, {0}},
        {"not a matrix input", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0x20007, 0, 1, 0)}; },
         {"<SWCH,0,131079,1>"}, {0}},
        {"every output", "", [](M& m) { return Outcome{m.SwitchOutput(kFixed, 1, 0x20003, 0, 2)}; },
         {"<SWCH,2,3.2>"}, {0}},
        {"every output, lettered", "", [](M& m) { return Outcome{m.SwitchOutput(kFixed, 1, 0x10005, 0, 2)}; },
         {"<SWCH,2,5A>"}, {0}},
        {"disconnect", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 0, 0, 2, 0)}; }, {"<SWCH,0,0,2>"},
         {0}},
        {"unknown output", "", [](M& m) { return Outcome{m.SwitchInput(kFixed, 1, 3, 0, 9, 0)}; },
         {"<SWCH,0,3.0,9>"}, {-1}},
    };
    RunRows(rows);
    // Without this reset, later switch commands in the same process would still use this lookup
    // and write "3.0" where the other table expects "3".
    SetMatrixInputLookup(nullptr);
    // Output 1 keeps the input from the last row that switched every output, "5A", which the
    // emulator stores as sub-port 1 of input 5. The rows after it touch only output 2 or name
    // output 9, which is refused.
    EXPECT_EQ(0x10005u, m_device.State().routing.at(1));
}

} // namespace
