// ViewCommandIds.h: the command ids the wall view handles or rules on. The
// ribbon, the bars and the menus send them; the main window's other
// commands are in mainframe/MainFrameIds.h, which includes this. No Windows
// header: the view's rules build natively too.
#pragma once

enum ViewCommand : unsigned {
    ID_SWITCH_LANGUAGE = 32906,
    ID_WINDOW_NEW = 32914,
    ID_WINDOW_CLOSE = 32915,
    ID_WINDOW_CLEAR = 32916,
    ID_WINDOW_PROPERTY = 32917,
    ID_WINDOW_TOP = 32918,
    ID_WINDOW_BOTTOM = 32919,
    ID_WINDOW_UP = 32920,
    ID_WINDOW_DOWN = 32921,
    ID_WINDOW_LOCK = 32922,
    ID_SPLIT_SET = 32923,
    ID_WINDOW_LOCK_ONE = 32924,  // the window menu's lock of one window
    ID_GRID_LINES = 32925,
    ID_WINDOW_ZOOM_TO_SCREEN = 32926,  // the window menu's zoom to one screen
    ID_OUTPUT_MAP = 35128,
    ID_ACTIVE_AREA_DIALOG = 35153,
    ID_ACTIVE_AREA_RESET = 35157,
    ID_SET_ACTIVE_AREA = 35158,
    ID_CANCEL_ACTIVE_AREA = 35159,
    ID_RECORD_SETTINGS = 35160,
    ID_PREVIEW_WINDOW = 35161,
    ID_SYNC_TO_SCREEN = 35162,
    ID_ECHO_WINDOW = 35163,
    ID_ECHO_SETTINGS = 35164,
    ID_CANCEL_OUTPUT_MAP = 35168,
    ID_SCREEN_WALL_SET = 35169,
    ID_IP_CARD_SET = 35172,
    ID_MODE_SWITCH = 35173,
    ID_SNAP_TO_WINDOW = 35174,
    ID_SNAP_TO_GRID = 35175,
    ID_SNAP_TO_BOTH = 35181,
    ID_SYNC_TO_BOARD = 35182,
    ID_ASYNC = 35183,
    ID_SUBTITLE_SET = 35187,
    ID_BACKGROUND_IMAGE_SET = 35191,
    ID_WALL_POWER = 35194,
    ID_CLOCK_SET = 35195,
    ID_SYNC_SETTINGS = 35197,
};
