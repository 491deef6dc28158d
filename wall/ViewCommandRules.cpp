// ViewCommandRules.cpp: the wall view's enable and check rules (see
// ViewCommandRules.h).
#include "wall/ViewCommandRules.h"

#include "wall/ViewCommandIds.h"

// Works out, from a passed-in state alone, whether a wall command is enabled and whether it shows
// a check. ViewCommandUi maps the command id to that answer through one switch, and this table
// lists the ids that have a case there. Nothing ties the two together, so a new rule needs an
// entry in both.
const unsigned kViewRuleCommandIds[] = {
    ID_WINDOW_NEW, ID_OUTPUT_MAP, ID_CANCEL_OUTPUT_MAP, ID_SET_ACTIVE_AREA, ID_CANCEL_ACTIVE_AREA,
    ID_SCREEN_WALL_SET, ID_WINDOW_CLOSE, ID_WINDOW_CLEAR, ID_WINDOW_PROPERTY, ID_WINDOW_TOP,
    ID_WINDOW_BOTTOM, ID_WINDOW_UP, ID_WINDOW_DOWN, ID_WINDOW_LOCK, ID_SPLIT_SET,
    ID_GRID_LINES, ID_SWITCH_LANGUAGE, ID_CLOCK_SET, ID_RECORD_SETTINGS, ID_PREVIEW_WINDOW,
    ID_SYNC_TO_SCREEN, ID_ECHO_WINDOW, ID_ECHO_SETTINGS, ID_IP_CARD_SET, ID_MODE_SWITCH,
    ID_SNAP_TO_WINDOW, ID_SNAP_TO_GRID, ID_SNAP_TO_BOTH, ID_SYNC_TO_BOARD, ID_ASYNC,
    ID_SUBTITLE_SET, ID_BACKGROUND_IMAGE_SET, ID_WALL_POWER, ID_SYNC_SETTINGS};
const int kViewRuleCommandCount = static_cast<int>(sizeof(kViewRuleCommandIds) / sizeof(kViewRuleCommandIds[0]));

CommandUiState ViewCommandUi(unsigned id, const ViewCommandState& s)
{
    // Work mode 1 is the matrix page. Most wall commands need it off; the board sync and async
    // commands are enabled only while it is on.
    const bool notMatrix = s.workMode != 1;
    switch (id) {
    case ID_WINDOW_NEW: case ID_OUTPUT_MAP: case ID_CANCEL_OUTPUT_MAP:
    case ID_SET_ACTIVE_AREA: case ID_CANCEL_ACTIVE_AREA: case ID_SCREEN_WALL_SET:
        return CommandRule(notMatrix);
    case ID_WINDOW_CLOSE: case ID_WINDOW_CLEAR: case ID_WINDOW_PROPERTY: case ID_WINDOW_TOP:
    case ID_WINDOW_BOTTOM: case ID_WINDOW_UP: case ID_WINDOW_DOWN:
        return CommandRule(s.windowCount >= 1 && notMatrix);
    case ID_WINDOW_LOCK:
        return CommandRule(notMatrix, CommandCheck(s.lockAll == 1));
    case ID_SPLIT_SET:
        return CommandRule(!s.wallSetDialogOpen && notMatrix);
    case ID_GRID_LINES:
        return CommandRule(true, CommandCheck(s.showGridLines != 0));
    case ID_SWITCH_LANGUAGE: case ID_CLOCK_SET:
        return CommandRule(true);
    case ID_RECORD_SETTINGS:
        return CommandRule(s.recordCardCount >= 1);
    case ID_PREVIEW_WINDOW:
        return CommandRule(s.recordCardCount >= 1, CommandCheck(s.previewMode == 1));
    case ID_SYNC_TO_SCREEN:
        return CommandRule(s.previewMode == 1 && notMatrix, CommandCheck(s.syncToDevice != 0));
    case ID_ECHO_WINDOW:
        // The echo and preview checks read the same previewMode, 2 here and 1 there, so at most
        // one of them is checked.
        return CommandRule(s.recordCardCount >= 1 && s.previewFlag != 0 && notMatrix, CommandCheck(s.previewMode == 2));
    case ID_ECHO_SETTINGS:
        return CommandRule(s.previewMode == 2 && notMatrix);
    case ID_IP_CARD_SET:
        return CommandRule(s.hasIpCardInput);
    case ID_MODE_SWITCH:
        return CommandRule(s.modeLock == 0);
    case ID_SNAP_TO_WINDOW:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToWindows != 0));
    case ID_SNAP_TO_GRID:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToGridLines != 0));
    case ID_SNAP_TO_BOTH:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToWindowsAndGridLines != 0));
    case ID_SYNC_TO_BOARD:
        // syncMode 2 checks this command and 0 checks the async one; with 1, for example, neither
        // is checked.
        return CommandRule(!notMatrix, CommandCheck(s.syncMode == 2));
    case ID_ASYNC:
        return CommandRule(!notMatrix, CommandCheck(s.syncMode == 0));
    case ID_SUBTITLE_SET:
        return CommandRule(s.subtitlesOnWall);
    case ID_BACKGROUND_IMAGE_SET:
        return CommandRule(s.backgroundOnWall);
    case ID_WALL_POWER:
        // The flag's value counts only for wall index 0 and once it is marked valid; otherwise the
        // command is disabled without a check state.
        if (s.curWall != 0 || !s.wallFlagValid)
            return CommandRule(false);
        return CommandRule(true, CommandCheck(s.wallFlagValue > 0));
    case ID_SYNC_SETTINGS:
        if (s.curWall != 0)
            return CommandRule(false);
        // Chassis kind 15 leaves the button as the platform has it.
        if (s.chassisKind == 15) {
            // Only handled is set, so the id counts as answered while the other fields keep their
            // defaults.
            CommandUiState ui;
            ui.handled = true;
            return ui;
        }
        return CommandRule(true);
    default:
        // An id without a rule gets the default state, with handled not set here, unlike the
        // chassis kind 15 answer above.
        return CommandUiState();
    }
}
