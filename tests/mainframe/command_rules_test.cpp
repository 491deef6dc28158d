// Tests of the main window's command rules: one table over the states that
// change them — work mode, an open wall settings dialog, record cards and
// the preview, the quick scenes stored, the mode lock, the panes and flags;
// and the auto-refresh timer's period.
// No Windows header: it runs natively and under Wine.
#include "mainframe/CommandRules.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* state;
    unsigned id;
    int enable, check;  // -1: the rule leaves it
};

FrameCommandState Named(const std::string& name)
{
    FrameCommandState s;
    s.quickSceneStored[0] = s.quickSceneStored[2] = true;  // scenes 1 and 3
    if (name == "matrix")
        s.view.workMode = 1;
    else if (name == "dialog")
        s.view.wallSetDialogOpen = true;
    else if (name == "cards") {
        s.view.recordCardCount = 2;
        s.view.previewMode = 1;
    } else if (name == "echo") {
        s.view.recordCardCount = 1;
        s.view.previewFlag = 1;
        s.view.previewMode = 2;
    } else if (name == "echoMatrix") {
        s.view.recordCardCount = 1;
        s.view.previewFlag = 1;
        s.view.workMode = 1;
    } else if (name == "locked")
        s.view.modeLock = 1;
    else if (name == "wall3") {
        s.view.curWall = 2;
        s.curQuickScene = 3;
        s.sourcePaneVisible = true;
        s.autoAlign = 1;
        s.quickSceneBarVisible = true;
        s.statusBarVisible = true;
        s.appLook = 217;
    }
    return s;
}

TEST(FrameCommandRules, EnableAndCheckFollowTheSnapshot)
{
    const Case cases[] = {
        // Work mode: wall tools off in matrix mode, the sync choices only there.
        {"wall", 35146, 1, 1},      {"matrix", 35146, 0, 1},     {"wall3", 35148, 1, 1},
        {"wall3", 35146, 1, 0},     {"wall", 35152, 1, -1},      {"matrix", 35152, 0, -1},
        {"wall", 222, 1, 0},        {"matrix", 222, 0, 0},       {"wall3", 222, 1, 1},
        {"wall", 35130, 1, 0},      {"wall3", 35130, 1, 1},      {"matrix", 35130, 0, 0},
        {"wall", 35128, 1, -1},     {"matrix", 35128, 0, -1},    {"matrix", 35168, 0, -1},
        {"matrix", 35159, 0, -1},   {"wall", 35182, 0, 0},       {"matrix", 35182, 1, 0},
        {"matrix", 35183, 1, 1},    {"matrix", 35174, 0, 0},
        // An open wall settings dialog keeps the layout plan closed.
        {"dialog", 32923, 0, -1},   {"wall", 32923, 1, -1},
        // Record cards and the preview.
        {"wall", 35160, 0, -1},     {"cards", 35160, 1, -1},     {"wall", 35161, 0, 0},
        {"cards", 35161, 1, 1},     {"cards", 35162, 1, 0},      {"wall", 35162, 0, 0},
        {"cards", 35163, 0, 0},     {"echo", 35163, 1, 1},       {"echoMatrix", 35163, 0, 0},
        {"echo", 35164, 1, -1},     {"cards", 35164, 0, -1},
        // The mode switch follows the device's mode lock.
        {"wall", 35173, 1, -1},     {"locked", 35173, 0, -1},
        // Quick scenes: only stored scenes, checked when last called.
        {"wall", 33009, 1, 0},      {"wall", 33010, 0, 0},       {"wall3", 33011, 1, 1},
        {"wall3", 33009, 1, 0},     {"wall", 33018, 0, 0},
        // Looks and bars.
        {"wall", 216, 1, 1},        {"wall", 217, 1, 0},         {"wall3", 217, 1, 1},
        {"wall", 35139, 1, 0},      {"wall3", 35139, 1, 1},      {"wall3", 59393, 1, 1},
        {"wall", 59393, 1, 0},
    };
    for (const Case& c : cases) {
        const CommandUiState ui = FrameCommandUi(c.id, Named(c.state));
        EXPECT_TRUE(ui.handled) << c.state << " " << c.id;
        EXPECT_EQ(c.enable, ui.enable) << c.state << " " << c.id;
        EXPECT_EQ(c.check, ui.check) << c.state << " " << c.id;
    }
}

TEST(FrameCommandRules, CommandsWithoutARuleAreLeftToTheirHandlers)
{
    // Dialog commands have no rule of their own: they stay enabled by
    // their handler, whatever the mode.
    for (unsigned id : {32901u, 32903u, 32910u, 35000u, 35127u, 35135u, 35176u, 35207u, 57665u})
        for (const char* state : {"wall", "matrix", "locked"})
            EXPECT_FALSE(FrameCommandUi(id, Named(state)).handled) << id << " " << state;
}


// The interval's seconds as the timer's milliseconds, a long interval held
// to the longest period a window timer takes instead of wrapping around.
TEST(FrameCommandRules, AutoRefreshPeriodIsTheIntervalInMillisecondsUpToTheTimersLongest)
{
    const struct {
        int seconds;
        unsigned ms;
    } cases[] = {{10, 10000u},          {15, 15000u},          {2147483, 2147483000u},
                 {2147484, 0x7FFFFFFFu}, {4294968, 0x7FFFFFFFu}, {2147483647, 0x7FFFFFFFu}};
    for (const auto& c : cases)
        EXPECT_EQ(c.ms, AutoRefreshPeriodMs(c.seconds)) << c.seconds;
}

} // namespace
