// SpliceApply.h: ApplySpliceLayout, the apply of the splice settings dialog
// without its window — a new layout of one wall sent to the processor and
// taken into the wall model, the view and the wall's last-try files.
//
// The steps run in the dialog's order: "SACT" (the active area off; a
// refusal while linked stops the apply with nothing changed), the wall's
// outputs released, the settings checked (an invalid timing, no columns or
// no record to apply into stop it there, the outputs staying released), the
// dialog's pending edits taken, the wall's windows deleted and "SHUT",
// "SYNC" mode 0 (wall 1 only), a settling pause, and only then the
// operator's confirmation: a "No" leaves the wall without windows, as the
// processor has it. Once confirmed "WCN<n>" and then "SOPS" per screen run
// as the read-out's splice stage, behind the main window's wait box and off
// the user-interface thread. A refused "WCN" leaves the outputs released and
// records nothing.
#pragma once

#include "link/CommandRecords.h"
#include "wall/SpliceLayoutStore.h"

#include <functional>
#include <vector>

class CDrawWndPage;

struct SpliceApplyInput {
    int wall = 0;             // 0..5
    // Columns, rows, aligning grid, output timing, gaps and mode; the wall
    // size is the extent of the screens.
    tagSpliceModel settings;
    // columns x rows screen records, right and bottom exclusive.
    std::vector<tagSpliceScreen> screens;
    SpliceEdges edges;        // mode 1's edge offsets, for the ".ini"
    // Wall 1's synchronisation as last read (group, input, option); the
    // apply sends them with mode 0.
    int syncGroup = 1;
    int syncInput = -1;
    int syncOption = -1;
    // False when the dialog was given no record to apply into: the apply
    // then stops once the area is off, the outputs released and the
    // settings checked.
    bool hasLayout = true;
    // Takes the dialog's pending edits into "screens" once the settings
    // passed their checks (rows, aligning counts and gaps corrected in
    // "settings"); none when the screens are final already.
    std::function<void(SpliceApplyInput&)> commitPending;
};

enum class SpliceApplyResult {
    Applied,
    InvalidTiming,     // nothing shown; area off and outputs released already
    NoColumns,         // "Screen wall property parameter cannot be zero"; likewise
    NoLayout,          // "Screen wall property parameter, invalid parameter"; likewise
    Declined,          // the operator answered No: the wall's windows are gone
    ActiveAreaFailed,  // "SACT" refused while linked: nothing else done
    RetryWrite,        // "WCN" refused, the operator wants to try again
    WriteAbandoned,    // "WCN" refused, the operator gave up
};

// Applies the layout to the page's wall "input.wall"; "applied" receives
// the new record when it was taken. The settings' rows, aligning counts
// and gaps are corrected in "input" as the apply corrects them.
SpliceApplyResult ApplySpliceLayout(CDrawWndPage& page, SpliceApplyInput& input, tagSpliceModel* applied = nullptr);

// Milliseconds the apply waits after closing the windows and after
// rebuilding the screens (the processor settles meanwhile); tests shorten them.
extern int g_spliceApplySettleMs;
extern int g_spliceApplyRefitMs;
