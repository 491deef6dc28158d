// ViewCommandRules.cpp: the wall view's enable and check rules (see
// ViewCommandRules.h).
#include "wall/ViewCommandRules.h"

const unsigned kViewRuleCommandIds[] = {32914, 35128, 35168, 35158, 35159, 35169, 32915, 32916, 32917, 32918,
                                        32919, 32920, 32921, 32922, 32923, 32925, 32906, 35195, 35160, 35161,
                                        35162, 35163, 35164, 35172, 35173, 35174, 35175, 35181, 35182, 35183,
                                        35187, 35191, 35194, 35197};
const int kViewRuleCommandCount = static_cast<int>(sizeof(kViewRuleCommandIds) / sizeof(kViewRuleCommandIds[0]));

namespace {

CommandUiState Rule(bool enabled, int check = -1)
{
    CommandUiState ui;
    ui.handled = true;
    ui.enable = enabled ? 1 : 0;
    ui.check = check;
    return ui;
}

int Check(bool on) { return on ? 1 : 0; }

} // namespace

CommandUiState ViewCommandUi(unsigned id, const ViewCommandState& s)
{
    const bool notMatrix = s.workMode != 1;
    switch (id) {
    case 32914: case 35128: case 35168: case 35158: case 35159: case 35169:
        return Rule(notMatrix);
    case 32915: case 32916: case 32917: case 32918: case 32919: case 32920: case 32921:
        return Rule(s.windowCount >= 1 && notMatrix);
    case 32922:
        return Rule(notMatrix, Check(s.lockAll == 1));
    case 32923:
        return Rule(!s.wallSetDialogOpen && notMatrix);
    case 32925:
        return Rule(true, Check(s.showGridLines != 0));
    case 32906: case 35195:
        return Rule(true);
    case 35160:
        return Rule(s.recordCardCount >= 1);
    case 35161:
        return Rule(s.recordCardCount >= 1, Check(s.previewMode == 1));
    case 35162:
        return Rule(s.previewMode == 1 && notMatrix, Check(s.syncToDevice != 0));
    case 35163:
        return Rule(s.recordCardCount >= 1 && s.previewFlag != 0 && notMatrix, Check(s.previewMode == 2));
    case 35164:
        return Rule(s.previewMode == 2 && notMatrix);
    case 35172:
        return Rule(s.hasIpCardInput);
    case 35173:
        return Rule(s.modeLock == 0);
    case 35174:
        return Rule(notMatrix, Check(s.snap.snapToWindows != 0));
    case 35175:
        return Rule(notMatrix, Check(s.snap.snapToGridLines != 0));
    case 35181:
        return Rule(notMatrix, Check(s.snap.snapToWindowsAndGridLines != 0));
    case 35182:
        return Rule(!notMatrix, Check(s.syncMode == 2));
    case 35183:
        return Rule(!notMatrix, Check(s.syncMode == 0));
    case 35187:
        return Rule(s.subtitlesOnWall);
    case 35191:
        return Rule(s.backgroundOnWall);
    case 35194:
        if (s.curWall != 0 || !s.wallFlagValid)
            return Rule(false);
        return Rule(true, Check(s.wallFlagValue > 0));
    case 35197:
        if (s.curWall != 0)
            return Rule(false);
        // Chassis kind 15 leaves the button as the platform has it.
        if (s.chassisKind == 15) {
            CommandUiState ui;
            ui.handled = true;
            return ui;
        }
        return Rule(true);
    default:
        return CommandUiState();
    }
}
