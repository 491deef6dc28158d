// wall_dialogs_ids.h: resource ids of the wall dialogs (splice settings,
// screen wall settings, window properties, blend mapping) and of the port
// dialogs they open (timing editor, active area, synchronisation).
#pragma once

#define IDD_SPLICE_SETTING 362
#define IDD_SCREEN_WALL_SET 459
#define IDD_WND_PROPERTY 367
#define IDD_BLEND_SET 497
#define IDD_RESOLUTION_EDIT 354
#define IDD_ACTIVE_AREA_SET 422
#define IDD_SYN_SET 556
#define IDD_SYNC_INPUT 435
#define IDD_SYNC_TO_BACKBOARD 494

// The layout illustration's screen pictures and the window list's padlocks.
#define IDB_LAYOUT_SCREEN 373
#define IDB_LAYOUT_SCREEN_SELECTED 374
// An unlocked window's line shows icon 324, the picture the scene lists
// show as their eighth (317 to 325); a locked one the closed padlock.
#define IDI_WINDOW_UNLOCKED 324
#define IDI_WINDOW_LOCKED 375

// The screen wall settings' "Rotation Angle" label.
#define IDC_WALL_ROTATION_LABEL 1479

// Labels and frames no code addresses.
#define IDC_WALL_DIALOG_STATIC (-1)
