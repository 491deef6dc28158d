// ViewCommandRules.cpp: the wall view's enable and check rules (see
// ViewCommandRules.h).
#include "wall/ViewCommandRules.h"

const unsigned kViewRuleCommandIds[] = {32914, 35128, 35168, 35158, 35159, 35169, 32915, 32916, 32917, 32918,
                                        32919, 32920, 32921, 32922, 32923, 32925, 32906, 35195, 35160, 35161,
                                        35162, 35163, 35164, 35172, 35173, 35174, 35175, 35181, 35182, 35183,
                                        35187, 35191, 35194, 35197};
const int kViewRuleCommandCount = static_cast<int>(sizeof(kViewRuleCommandIds) / sizeof(kViewRuleCommandIds[0]));

CommandUiState ViewCommandUi(unsigned id, const ViewCommandState& s)
{
    const bool notMatrix = s.workMode != 1;
    switch (id) {
    case 32914: case 35128: case 35168: case 35158: case 35159: case 35169:
        return CommandRule(notMatrix);
    case 32915: case 32916: case 32917: case 32918: case 32919: case 32920: case 32921:
        return CommandRule(s.windowCount >= 1 && notMatrix);
    case 32922:
        return CommandRule(notMatrix, CommandCheck(s.lockAll == 1));
    case 32923:
        return CommandRule(!s.wallSetDialogOpen && notMatrix);
    case 32925:
        return CommandRule(true, CommandCheck(s.showGridLines != 0));
    case 32906: case 35195:
        return CommandRule(true);
    case 35160:
        return CommandRule(s.recordCardCount >= 1);
    case 35161:
        return CommandRule(s.recordCardCount >= 1, CommandCheck(s.previewMode == 1));
    case 35162:
        return CommandRule(s.previewMode == 1 && notMatrix, CommandCheck(s.syncToDevice != 0));
    case 35163:
        return CommandRule(s.recordCardCount >= 1 && s.previewFlag != 0 && notMatrix, CommandCheck(s.previewMode == 2));
    case 35164:
        return CommandRule(s.previewMode == 2 && notMatrix);
    case 35172:
        return CommandRule(s.hasIpCardInput);
    case 35173:
        return CommandRule(s.modeLock == 0);
    case 35174:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToWindows != 0));
    case 35175:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToGridLines != 0));
    case 35181:
        return CommandRule(notMatrix, CommandCheck(s.snap.snapToWindowsAndGridLines != 0));
    case 35182:
        return CommandRule(!notMatrix, CommandCheck(s.syncMode == 2));
    case 35183:
        return CommandRule(!notMatrix, CommandCheck(s.syncMode == 0));
    case 35187:
        return CommandRule(s.subtitlesOnWall);
    case 35191:
        return CommandRule(s.backgroundOnWall);
    case 35194:
        if (s.curWall != 0 || !s.wallFlagValid)
            return CommandRule(false);
        return CommandRule(true, CommandCheck(s.wallFlagValue > 0));
    case 35197:
        if (s.curWall != 0)
            return CommandRule(false);
        // Chassis kind 15 leaves the button as the platform has it.
        if (s.chassisKind == 15) {
            CommandUiState ui;
            ui.handled = true;
            return ui;
        }
        return CommandRule(true);
    default:
        return CommandUiState();
    }
}
