// FrameWorkerRules.h: the decisions of the main window's worker threads and
// preview commands, kept free of Windows so they are table-tested natively:
// the scene header the scene read-out stores, whether a read window list
// names a stored scene, the duplicate preview-card check, and what the
// preview placement does with one wall window.
#pragma once

#include "scenes/SceneRecord.h"

#include <array>
#include <vector>

namespace frameworkers {

// The read-out's header of stored scene "number" in "group": both icons
// number mod 9, not in the quick menu, 5000 ms dwell times, no name yet.
SceneRecord ReadoutSceneHeader(int number, int group);

// A read-out window list names a stored scene when its first value is set
// (an empty scene answers one value 0).
bool IsStoredSceneList(const int* values, int count);

// The index of the first card whose MAC text ("%02X-...") equals an earlier
// card's; -1 when all differ. Only two to four cards are compared: a single
// card, or a list the processor cannot have, is never a duplicate.
int FirstDuplicateMac(const std::vector<std::array<int, 6>>& macs);

// One wall window as the placement sees it, after its port was looked up.
struct PlacementWindow {
    int wall = 0;
    int previewCard = -1;  // the port's preview card
    int previewMode = 0;   // the port's preview channel mode (18 and 20: split)
    int areaCount = 0;     // the port's display areas
    int videoBound = 0;
};

// What one pass (one card) does with one window.
struct PlacementStep {
    enum Bind { None, Whole, Quarters } bind = None;
    int quarters = 0;   // Quarters: areas 0..quarters-1 to quarter windows 0..quarters-1
    bool hide = false;  // the video child is hidden (a window off the current wall)
};

// A split source binds one quarter window per display area; a window has
// four quarter windows, so areas past the fourth have nowhere to show.
inline constexpr int kQuarterWindows = 4;

PlacementStep DecidePlacement(const PlacementWindow& window, int card, int currentWall);

} // namespace frameworkers
