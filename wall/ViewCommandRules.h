// ViewCommandRules.h: the wall view's enable and check-mark rules for the
// ribbon buttons it answers, as a pure function of one snapshot of the
// state they look at. No Windows header: it builds natively too.
#pragma once

#include "wall/WindowSnap.h"

// Everything the rules read, taken at one moment.
struct ViewCommandState {
    int workMode = 2;           // 1 matrix, 2 wall
    int curWall = 0;            // 0 = wall 1
    int windowCount = 0;        // windows on the current wall
    int lockAll = 0;
    bool wallSetDialogOpen = false;
    int showGridLines = 1;
    int recordCardCount = 0;    // the preview card controller's cards
    int previewMode = 4;        // its mode
    int syncToDevice = 0;       // its synchronisation value
    int previewFlag = 0;        // the application's preview flag
    bool hasIpCardInput = false;  // a wall input port of card kind 10
    int modeLock = 0;
    SnapOptions snap;
    int syncMode = 0;           // the main window's matrix synchronisation mode
    bool subtitlesOnWall = false;  // the subtitle store is valid with items for the wall
    bool backgroundOnWall = false; // the background image store is valid, value >= 1
    bool wallFlagValid = false;    // the wall on/off table
    int wallFlagValue = 0;         // its value for the current wall
    int chassisKind = 0;           // the panel description's chassis kind
};

// What a rule gives a button: enable -1 or check -1 leave that part as it is.
struct CommandUiState {
    bool handled = false;  // the view has a rule for the id
    int enable = -1;
    int check = -1;
};

// A rule's answer: enabled or not, and the check mark (-1 leaves it).
inline CommandUiState CommandRule(bool enabled, int check = -1)
{
    CommandUiState ui;
    ui.handled = true;
    ui.enable = enabled ? 1 : 0;
    ui.check = check;
    return ui;
}
inline int CommandCheck(bool on) { return on ? 1 : 0; }

CommandUiState ViewCommandUi(unsigned id, const ViewCommandState& state);

// The ids the rules cover, for the view's update handlers.
extern const unsigned kViewRuleCommandIds[];
extern const int kViewRuleCommandCount;
