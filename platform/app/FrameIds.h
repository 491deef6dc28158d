// FrameIds.h: the standard ids of the document and frame layer — file
// commands, the frame's child windows, its strings and styles.
#pragma once

// File commands (ID_FILE_NEW and ID_FILE_OPEN are in WinApp.h).
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104

// Child windows of a frame: control bars take ids from the first range, the
// view (the pane that gets what the bars leave) AFX_IDW_PANE_FIRST.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF

// Strings: the status bar's idle text and the title of a new document.
#define AFX_IDS_IDLEMESSAGE 0xE001
#define AFX_IDS_UNTITLED 0xEF03

// Frame styles (kept in the frame, not given to the window).
#define FWS_ADDTOTITLE 0x00008000L  // the document's title is shown in the caption
#define FWS_PREFIXTITLE 0x00004000L  // document first: "doc - app"

// The view's default style.
#define AFX_WS_DEFAULT_VIEW (WS_CHILD | WS_VISIBLE | WS_BORDER)
