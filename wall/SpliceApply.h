// SpliceApply.h: ApplySpliceLayout, the apply of the splice settings dialog
// without its window — a new layout of one wall sent to the processor and
// taken into the wall model, the view and the wall's last-try files.
//
// The checks and the operator's confirmation come before the first command
// that changes anything: a refused layout, or a "No", leaves processor,
// model and files as they were. Once confirmed the commands go in this
// order: "SACT" (the active area off), "SHUT" (every window of the wall),
// "SYNC" mode 0 (wall 1 only), "WCN<n>", then "SOPS" per screen. When the
// processor refuses the layout the outputs are bound to the wall again, so
// model and processor still agree on the old layout. From "SHUT" to the
// last "SOPS" the commands run as the read-out's splice stage, behind the
// main window's wait box and off the user-interface thread.
#pragma once

#include "link/CommandRecords.h"
#include "wall/SpliceLayoutStore.h"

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
};

enum class SpliceApplyResult {
    Applied,
    InvalidTiming,     // nothing shown, nothing changed
    NoColumns,         // "Screen wall property parameter cannot be zero"
    Declined,          // the operator answered No: nothing sent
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
