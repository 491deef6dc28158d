// WallRules.h: what the emulated processor refuses on a wall — a window that
// leaves the wall's active area, or one that would take an output card above
// its weighted layers — and the load each wall's windows put on each output
// card, so tests can read the processor's view of it back. No Windows header.
#pragma once

#include "tools/emulator/DeviceState.h"

#include <map>

namespace emulator {

// The most weighted window layers an output card shows.
inline constexpr int kMaxOutputCardLoad = 8;

// Weighted layers a window of this source takes on each output card it
// covers (by the input card type: 25 four, 24, 9, 23 and 22 two, else one).
int WindowWeight(const DeviceState& state, uint32_t source);

// Output card slot -> weighted layers from the windows of one wall (or of
// every wall with wall = -1). A window counts once per card.
std::map<int, int> CardLoads(const DeviceState& state, int wall = -1);

// 0 when the window (inclusive rectangle) may stand on the wall in place of
// the window with id "replacing" (0: a new window); else the error code of
// the refusal.
int CheckWindowPlacement(const DeviceState& state, int wall, const Window& window, int replacing);

// Gives a window a new layer (1 = bottom). When another window has that
// layer, the others shift to make room: the window goes to that place in the
// layer order (clamped to the top) and the wall's windows are renumbered 1..n.
void PlaceWindowAtLayer(Wall& wall, int id, int layer);

} // namespace emulator
