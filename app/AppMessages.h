// AppMessages.h: private window messages between the application core and
// the windows above it.
#pragma once

#include <windows.h>

// To the wall view, sent by the document's File Open / File Save: WPARAM
// points to the zero-terminated wide path of a window scene file, LPARAM 0;
// the view loads the file into the walls (or saves the walls to it) before
// the send returns.
inline constexpr UINT WM_LOAD_WINDOW_SCENE_FILE = 0x40D;
inline constexpr UINT WM_SAVE_WINDOW_SCENE_FILE = 0x40E;

// To the main window, posted without parameters when every record card has
// reported its preview start.
inline constexpr UINT WM_RECORD_CARDS_STARTED = 0x415;

// To the main window, posted without parameters (from any thread) when the
// record cards' pictures are to be placed into the wall windows again: the
// window starts its preview placement.
inline constexpr UINT WM_PLACE_PREVIEW_WINDOWS = 0x855;

// To the source tree, posted by the read-out around its re-reading of the
// inputs (wParam and lParam 0): remember the scroll position and the
// selected item and hide the tree; then put them back and show it again.
inline constexpr UINT WM_TREE_SAVE_SELECTION = 0x857;
inline constexpr UINT WM_TREE_RESTORE_SELECTION = 0x858;

// To the main window, posted by the read-out's stage thread at the end of
// every stage (wParam and lParam 0).
inline constexpr UINT WM_INIT_STAGE_DONE = 0x7E8;

// To the wall view, sent by the read-out once the matrix ports are read
// (wParam: the steps, a combination of the MatrixReadoutStep flags; lParam:
// null, or a MatrixReadoutData (wall/SwitchPageBase.h) the sender filled on
// its own thread): the switch page takes the matrix ports' volumes, refills
// its output tree, takes the channel map. With a null lParam the page asks
// the processor itself. The steps run on the user-interface thread before
// the send returns; without a switch page nothing happens.
inline constexpr UINT WM_MATRIX_READOUT = 0x85A;
enum MatrixReadoutStep : unsigned {
    kMatrixReadVolumes = 1,      // ReadInputVolumes and ReadOutputVolumes of every matrix port
    kMatrixFillOutputTree = 2,   // FillMatrixOutputTree of the page's tree
    kMatrixReadChannelMap = 4,   // CSwitchSelectBar::ReadChannelMap
};
