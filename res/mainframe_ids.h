// mainframe_ids.h: resource ids of the main window — picture strips, tool
// bars, the interval and output name dialogs with their controls, and the
// frame's string-table texts. Icon ids are used as numbers (the ribbon's
// tables name them so).
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

// Picture strips (BITMAP)
#define IDB_APP_BUTTON 112
#define IDB_PANE_PAGES 188
#define IDB_PANE_PAGES_HC 189
#define IDB_PANE_TOOLS 190
#define IDB_PANE_TOOLS_HC 191
#define IDB_PANEL_IMAGES 311
#define IDB_MAIN_LARGE 312
#define IDB_MAIN_SMALL 313
#define IDB_CONFIG_IMAGES 587
#define IDB_MANAGE_IMAGES 594

// Tool bars (tool-bar resource and bitmap of the same id) and hot pictures
#define IDR_QUICK_SCENE_BAR 130
#define IDR_WALL_SCREEN_BAR 422
#define IDB_WALL_SCREEN_HOT 423
#define IDB_QUICK_SCENE_HOT 493

// Icons the frame itself names
#define IDI_TREE_INPUT 369
#define IDI_TREE_INPUT_UNKNOWN 368
#define IDI_TREE_SPARE 371
#define IDI_TREE_WALL1 428
#define IDI_TREE_NO_WALL 434
#define IDI_QUICK_SCENE_BAR 625

// Dialogs and controls
#define IDD_TIMER_SET 490
#define IDC_TIMER_INTERVAL 1459
#define IDC_TIMER_LABEL 1569
#define IDC_TIMER_SECOND 1581
#define IDD_MATRIX_OUTPUT_NEW_NAME 585
#define IDC_NEW_NAME_EDIT 1402

// String table
#define IDS_REFRESH_TOO_SHORT 140
#define IDS_CONFIG_SCREEN_CATEGORY 141
#define IDS_PANE_CAPTION 252
#define IDS_OUTLOOK_BAR_NAME 258
