// MainFrameIds.h: the command ids, pane ids, window messages and timers of
// the main window, as the ribbon, the bars and the workers use them.
#pragma once

#include <windows.h>

#include "app/AppMessages.h"
#include "wall/ViewCommandIds.h"

// ---- Messages to the main window
inline constexpr UINT WM_START_ECHO = 0x414;
inline constexpr UINT WM_RECORD_CARDS_READY = 0x415;
inline constexpr UINT WM_CLOSE_ECHO = 0x416;
inline constexpr UINT WM_REBUILD_VIDEO_WINDOWS = 0x418;
inline constexpr UINT WM_SCENES_LOADED = 0x41D;
// WM_PLACE_PREVIEW_WINDOWS (0x855): app/AppMessages.h, the wall layer posts it too.
inline constexpr UINT WM_SHOW_PORT_HELP = 0x856;

// Private: runs a call on the frame's thread (lParam: a std::function<void()>
// owned by the sender, which waits).
inline constexpr UINT WM_RUN_ON_WINDOW_THREAD = WM_APP + 23;
// Private: runs a queued call on the frame's thread (lParam: a heap
// std::function<void()> that the handler deletes).
inline constexpr UINT WM_POST_ON_WINDOW_THREAD = WM_APP + 24;
// Private: the RTSP channels met errors; the frame shows a box for each.
inline constexpr UINT WM_RTSP_ERRORS = WM_APP + 26;

// ---- Timers
inline constexpr UINT_PTR TIMER_LINK_CHECK = 4096;
inline constexpr UINT_PTR TIMER_AUTO_REFRESH = 20481;
inline constexpr UINT kLinkCheckPeriodMs = 10000;
inline constexpr int kLinkFailuresBeforeDisconnect = 3;

// ---- Panes and bars
inline constexpr UINT ID_SOURCE_PANE = 185;
inline constexpr UINT ID_OUTPUT_PANE = 35129;
inline constexpr UINT ID_PREVIEW_PANE = 1429;
inline constexpr UINT ID_SOURCE_TREE = 1000;
inline constexpr UINT ID_OUTPUT_TREE = 1001;

// ---- Application looks
inline constexpr UINT ID_VIEW_APPLOOK_FIRST = 210;  // the default look
inline constexpr UINT ID_VIEW_APPLOOK_OFF_XP = 211;
inline constexpr UINT ID_VIEW_APPLOOK_WINDOWS = 212;
inline constexpr UINT ID_VIEW_APPLOOK_OFF_2003 = 213;
inline constexpr UINT ID_VIEW_APPLOOK_VS_2005 = 214;
inline constexpr UINT ID_VIEW_APPLOOK_OFF_2007_BLUE = 215;
inline constexpr UINT ID_VIEW_APPLOOK_OFF_2007_BLACK = 216;
inline constexpr UINT ID_VIEW_APPLOOK_OFF_2007_SILVER = 217;
inline constexpr UINT ID_VIEW_APPLOOK_OFF_2007_AQUA = 218;

// ---- Commands of the ribbon, the bars and the application menu
enum MainFrameCommand : UINT {
    ID_CAPTION_BAR_OPTION = 220,
    ID_VIEW_CAPTION_BAR = 221,
    ID_VIEW_SOURCE_PANE = 222,
    ID_SCENE_OPEN = 32901,
    ID_SCENE_SAVE = 32902,
    ID_SCENE_REFRESH = 32903,
    ID_SCENE_LOOP = 32904,
    ID_SCENE_EDIT = 32905,
    ID_INPUT_SETUP = 32907,
    ID_OUTPUT_SETUP = 32908,
    ID_TEST_PATTERN = 32909,
    ID_BACKUP = 32910,
    ID_RESTORE = 32911,
    ID_EMPTY_COMMAND_1 = 32912,  // accepted, does nothing
    ID_USER = 32913,
    ID_ZOOM_LABEL = 32928,
    ID_ZOOM_SLIDER = 32929,
    ID_USER_CHANGE = 32930,
    ID_EMPTY_COMMAND_2 = 32931,
    ID_QUICK_SCENE_FIRST = 33009,
    ID_QUICK_SCENE_LAST = 33018,
    ID_SCENE_CALL_FIRST = 35000,  // scene n is command n + 34999
    ID_SCENE_CALL_LAST = 35127,
    ID_AUTO_ALIGN = 35130,
    ID_EMPTY_COMMAND_3 = 35132,
    ID_EMPTY_COMMAND_4 = 35133,
    ID_INPUT_CUT = 35134,
    ID_PORT_RESET = 35135,
    ID_POWER_SET = 35136,
    ID_POWER_ON = 35137,
    ID_POWER_OFF = 35138,
    ID_VIEW_QUICK_SCENE = 35139,
    ID_SCENE_LOAD = 35140,
    ID_WALL_SCREEN_FIRST = 35146,
    ID_WALL_SCREEN_LAST = 35149,
    ID_WALL_SIX = 35151,
    ID_WALL_ON_OFF_SET = 35152,
    ID_ABOUT = 35167,
    ID_TIMER_REFRESH = 35176,
    ID_BATCH = 35179,
    ID_BLEND_SET = 35184,
    ID_3D_SYNC_CARD = 35185,
    ID_LOGO_SET = 35186,
    ID_NETWORK_CAMERA = 35192,
    ID_CONNECT = 35207,
    ID_APP_EXIT_COMMAND = 57665,
    ID_VIEW_STATUS_BAR_COMMAND = 59393,
};

// Ids of the frame's bars (the platform's).
inline constexpr UINT ID_RIBBON_BAR = 59398;
inline constexpr UINT ID_TOOL_BAR = 59392;
inline constexpr UINT ID_STATUS_BAR = 59393;
