// CommandRecords.h: the records the command methods of the communication
// manager exchange with their callers — the wall layout and screen records,
// one window of a stored scene, and a port's test pattern. No Windows header:
// they are stored formats (the backup set writes them as raw bytes).
#pragma once

#include "link/TimingRecord.h"

#include <cstddef>
#include <cstdint>

// The layout of one wall, 30 ints (120 bytes). The defaults are those of a
// new layout: 4 x 4 screens of the portrait 768 x 1024 mode.
struct tagSpliceModel {
    int32_t columns = 4;
    int32_t rows = 4;
    int32_t alignLines1 = 8;      // first aligning-line count (2 x columns)
    int32_t alignLines2 = 8;      // second aligning-line count (2 x rows)
    int32_t wallWidth = 4096;     // pixels (columns x 1024)
    int32_t wallHeight = 3072;    // pixels (rows x 768)
    int32_t reserved1 = 0;        // left 0 by the layout dialog, not touched by the commands
    int32_t reserved2 = 0;
    int32_t hGap = 0;             // horizontal screen gap, may be negative
    int32_t vGap = 0;             // vertical screen gap
    int32_t mode = 0;             // 3: every screen has its own resolution code
    tagTiming timing = {6500, 768, 38, 1024, 320, 4, 4, 24, 136, 768, 1024, 0, 0, 0, 0, 60, 806, 1344, 0};
};
static_assert(sizeof(tagSpliceModel) == 120, "tagSpliceModel is a stored 120-byte record");
static_assert(offsetof(tagSpliceModel, mode) == 40 && offsetof(tagSpliceModel, timing) == 44,
              "tagSpliceModel field order");

// The most columns, rows or aligning lines a layout may have (the splice
// dialog's range is 1 to this): they size the screen arrays and the loops
// of the wall view and the layout dialogs, so a typed value or a reply
// beyond it is held to it or refused where it enters.
inline constexpr int kMaxSpliceCount = 100;

// One screen of a wall layout, 7 ints (28 bytes).
struct tagSpliceScreen {
    int32_t number = 0;          // 1-based
    int32_t outputPort = 0;      // -1 for none (sent as 0)
    int32_t left = 0;            // wall pixels
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t resolutionCode = 0;  // filled by "RRTN" with the screen id
};
static_assert(sizeof(tagSpliceScreen) == 28, "tagSpliceScreen is a stored 28-byte record");

// One window of a stored scene, 14 ints: the layout of the backup set.
struct SaveSceneInfo {
    int32_t scene = 0;
    int32_t window = 0;
    int32_t source = 0;          // input port value (sub-port in bits 16 and up)
    int32_t layer = 0;
    int32_t value = 0;           // the further window value
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;           // inclusive
    int32_t bottom = 0;          // inclusive
    int32_t contents[5] = {};    // the window-content values
};
static_assert(sizeof(SaveSceneInfo) == 56, "SaveSceneInfo is a stored 14-int record");

// A test pattern of an input or output port.
struct tagTestPattern {
    int32_t mode = 0;            // 0, 2, 3 or 4
    uint32_t colour = 0;         // an RGB colour value, red in the low byte
    int32_t values[5] = {};      // the further values of mode 2
};
