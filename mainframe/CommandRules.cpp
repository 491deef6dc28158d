// CommandRules.cpp: the main window's enable and check rules (see
// CommandRules.h).
#include "mainframe/CommandRules.h"

namespace {


constexpr unsigned kLookFirst = 210, kLookLast = 218;
constexpr unsigned kSourcePane = 222;
constexpr unsigned kQuickSceneFirst = 33009;
constexpr unsigned kAutoAlign = 35130;
constexpr unsigned kQuickSceneBar = 35139;
constexpr unsigned kWallFirst = 35146, kWallLast = 35151;
constexpr unsigned kWallOnOff = 35152;
constexpr unsigned kStatusBar = 59393;

} // namespace

CommandUiState FrameCommandUi(unsigned id, const FrameCommandState& s)
{
    // The view's rules come first: the view answers these ids itself
    // while it is the active view, and the frame must agree when it is not.
    CommandUiState view = ViewCommandUi(id, s.view);
    if (view.handled)
        return view;
    const bool notMatrix = s.view.workMode != 1;
    if (id >= kLookFirst && id <= kLookLast)
        return CommandRule(true, CommandCheck(s.appLook == id));
    if (id >= kQuickSceneFirst && id < kQuickSceneFirst + kQuickSceneCount) {
        const int n = static_cast<int>(id - kQuickSceneFirst) + 1;
        // A scene that is not stored cannot be called: its button is off.
        if (!s.quickSceneStored[n - 1])
            return CommandRule(false, 0);
        return CommandRule(true, CommandCheck(s.curQuickScene == n));
    }
    if (id >= kWallFirst && id <= kWallLast)
        return CommandRule(notMatrix, CommandCheck(s.view.curWall == static_cast<int>(id - kWallFirst)));
    switch (id) {
    case kSourcePane:
        return CommandRule(notMatrix, CommandCheck(s.sourcePaneVisible));
    case kAutoAlign:
        return CommandRule(notMatrix, CommandCheck(s.autoAlign == 1));
    case kQuickSceneBar:
        return CommandRule(true, CommandCheck(s.quickSceneBarVisible));
    case kWallOnOff:
        return CommandRule(notMatrix);
    case kStatusBar:
        return CommandRule(true, CommandCheck(s.statusBarVisible));
    default:
        return CommandUiState();
    }
}

unsigned AutoRefreshPeriodMs(int seconds)
{
    constexpr long long kLongestPeriodMs = 0x7FFFFFFF;
    const long long ms = static_cast<long long>(seconds) * 1000;
    return static_cast<unsigned>(ms < 0 ? 0 : ms > kLongestPeriodMs ? kLongestPeriodMs : ms);
}
