// CommandRules.h: the enable and check-mark rules of the main window's
// commands (ribbon, tool bars, status bar, application menu) as a pure
// function of one snapshot of the state they read. The wall view's own
// rules (ViewCommandRules.h) answer the ids it decides; this adds the
// frame's; and the period of the auto-refresh timer. No Windows header:
// it builds natively too.
#pragma once

#include "wall/ViewCommandRules.h"

inline constexpr int kQuickSceneCount = 10;

// Everything the frame's rules read, taken at one moment.
struct FrameCommandState {
    ViewCommandState view;          // the wall view's snapshot (work mode, wall, cards, flags)
    unsigned appLook = 216;         // the last look command (210..218)
    bool sourcePaneVisible = false;
    int autoAlign = 0;              // the auto-fitting flag of window placement
    bool quickSceneBarVisible = false;
    bool statusBarVisible = false;
    int curQuickScene = -1;         // 1..10, -1 none
    // Whether scene n (1..10) is stored in the current group (index n - 1).
    bool quickSceneStored[kQuickSceneCount] = {};
};

// The rule for a command id: handled false leaves the button as the
// platform has it (enabled when a handler exists).
CommandUiState FrameCommandUi(unsigned id, const FrameCommandState& state);

// The period of the auto-refresh timer for an interval of "seconds": the
// interval in milliseconds, held to the longest period a window timer
// takes (0x7FFFFFFF ms); the product of a long interval, taken in 32 bits,
// would wrap to a short period (4294968 s to 704 ms).
unsigned AutoRefreshPeriodMs(int seconds);
