// WallCommandHooks.h: what the wall commands (CommunicateManagerWall.h) ask
// of higher layers, registered by them: the preview hold of the window
// commands and the matrix-input lookup of the matrix switch.
#pragma once

#include <windows.h>

// The preview card controller holds the window commands ("OPEN", "MOVE",
// "SIZE", "SHUT", "MOVS", "MOVZ") while its display mode is 1 and its second
// flag 0; it answers through this query (null: never held).
using PreviewHoldQuery = bool (*)();
void SetPreviewHoldQuery(PreviewHoldQuery query);

// What the matrix switch needs of a matrix input port: its level, its
// lettered flag and its sub-port index (1 is "A").
struct MatrixInputTraits {
    int level = 0;
    int lettered = 0;
    int subIndex = 0;
};
// Finds an input among the matrix inputs (false: not one of them). The
// device model registers it; without one every input is "not found".
using MatrixInputLookup = bool (*)(UINT input, MatrixInputTraits& traits);
void SetMatrixInputLookup(MatrixInputLookup lookup);
