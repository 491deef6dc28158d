// SpliceLayoutStore.h: the last applied layout of each wall in the device's
// folder — "LastTrySpliceModel<N>.ini" (grid, aligning grid, mode, gaps or
// edge offsets) and its binary twin "LastTrySpliceModel<N>.lts".
#pragma once

#include "link/CommandRecords.h"
#include "platform/core/CString.h"

#include <vector>

// The file of wall 0..5 with the extension ".ini" or ".lts".
CString LastSpliceModelPath(int wall, LPCWSTR extension);

// The column and row edge offsets of the complex mode (columns + 1 and rows + 1).
struct SpliceEdges {
    std::vector<int> columns;
    std::vector<int> rows;
};

// Writes the ".ini" keys of the layout's mode, then the ".lts" (record and
// screens). FALSE when the ".lts" could not be written (the ".ini" stays).
BOOL WriteLastSpliceModel(int wall, const tagSpliceModel& layout, const tagSpliceScreen* screens, int count,
                          const SpliceEdges& edges);
// Reads the grid from the ".ini" (1 x 1 by default) and takes the ".lts" only
// when it holds exactly that grid; FALSE (outs untouched) otherwise.
BOOL ReadLastSpliceModel(int wall, tagSpliceModel& layout, std::vector<tagSpliceScreen>& screens);
// The stored edges for a grid of columns x rows (zeros where none are stored).
SpliceEdges ReadLastSpliceEdges(int wall, int columns, int rows);
