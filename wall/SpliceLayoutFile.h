// SpliceLayoutFile.h: the stored forms of a wall layout — the binary ".lts"
// twin (the 120-byte tagSpliceModel, then one 28-byte tagSpliceScreen per
// screen) and the "%d@" edge texts of the ".ini" twin. No Windows header.
#pragma once

#include "link/CommandRecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kLtsRecordSize = 120;
inline constexpr int kLtsScreenSize = 28;
// The largest grid a layout may claim in either direction, the most the
// splice dialog takes: a file beyond it is refused before anything is
// allocated for its screens, and every layout the dialog applies reads back.
inline constexpr int kMaxLayoutSide = kMaxSpliceCount;

// 1 <= columns, rows <= kMaxLayoutSide.
bool IsLayoutGridInRange(int columns, int rows);
// 120 + 28 x columns x rows; -1 for a grid out of range.
int LtsFileSize(int columns, int rows);

// The record, then "count" screen records, little-endian.
std::vector<uint8_t> EncodeLts(const tagSpliceModel& layout, const tagSpliceScreen* screens, int count);
// Takes the file only when its grid (from the ".ini") is in range, it holds
// exactly LtsFileSize bytes, and its record claims that same grid and an
// aligning grid of at most kMaxLayoutSide lines each way; on false the outs
// are untouched.
bool DecodeLts(const uint8_t* bytes, size_t size, int columns, int rows, tagSpliceModel& layout,
               std::vector<tagSpliceScreen>& screens);

// "%d@" for each value, joined ("0@12@-8@0@").
std::wstring FormatEdgeText(const int* values, int count);
// The edge array of edgeCount entries (zeros) filled from the text: nothing
// when storedCount > edgeCount; else split at "@", fields read as signed
// decimals (a non-number reads 0), stopping at the first empty field or after
// storedCount entries (the first field is always taken).
std::vector<int> ParseEdgeText(const std::wstring& text, int storedCount, int edgeCount);
