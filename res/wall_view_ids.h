// wall_view_ids.h: resource ids of the wall view — the window title-bar
// buttons, the snap distance dialog and the dialog of the selectable walls.
#pragma once

// 16 x 16 title-bar buttons of a wall window.
#define IDB_WALL_WINDOW_FIT 363
#define IDB_WALL_WINDOW_CLOSE 364
#define IDB_WALL_WINDOW_MAXIMIZE 365
#define IDB_WALL_WINDOW_RESTORE 366

// The second line of a screen without an output port, and the label before
// a bound screen's output port name.
#define IDS_SCREEN_NO_OUTPUT_PORT 135
#define IDS_SCREEN_OUTPUT_PORT 136

// "Switch the Screen Wall" (COpenCloseWallSetDlg): walls 1 to 6.
#define IDD_OPEN_CLOSE_WALL_SET 421
#define IDC_WALL_ON_1 1401
#define IDC_WALL_ON_2 1402
#define IDC_WALL_ON_3 1403
#define IDC_WALL_ON_4 1404
#define IDC_WALL_ON_5 1405
#define IDC_WALL_ON_6 1406

// "Snap Setting" (CDlgWndSnapSet).
#define IDD_WND_SNAP_SET 495
#define IDC_SNAP_OPTION 1467
#define IDC_SNAP_DISTANCE 1468
#define IDC_SNAP_OPTION_LABEL 18001
#define IDC_SNAP_DISTANCE_LABEL 18002
