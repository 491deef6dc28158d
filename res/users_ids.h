// users_ids.h: ids of the login dialog, the user administration dialog and
// the backup and restore dialog.
#pragma once

// Numbers the login, user administration and backup dialogs with their icons, bitmaps, texts and
// controls. Code and templates have to agree on each value.
#define IDD_LOGIN                   359
#define IDD_USER_ADMIN              377
#define IDD_BACKUP_RESTORE          378
#define IDI_LOGIN                   379
#define IDI_USER_ADMIN              380
#define IDI_USER_NORMAL             387
#define IDI_USER_ADMINISTRATOR      388
#define IDB_USER_DELETE             382
#define IDB_USER_EDIT               383
#define IDB_USER_ADD                384
#define IDB_USER_SAVE               385
#define IDB_BACKUP                  389
#define IDB_LOGIN_BACKDROP          316
// Resource numbers are kept apart by type, so string 130 does not clash with the main window's
// tool bar 130.
#define IDS_SCENE_USER              130
#define IDS_NAME_EXISTS             132

#define IDC_LOGIN_USER              1245
#define IDC_LOGIN_PASSWORD          1246
// Reusing 1428 is fine because the other controls with this number belong to other dialogs.
#define IDC_LOGIN_LANGUAGE          1428
// The three language buttons are numbered without a gap, so a range call such as CheckRadioButton
// can cover exactly these.
#define IDC_LOGIN_RADIO_CHN         1399
#define IDC_LOGIN_RADIO_ENG         1400
#define IDC_LOGIN_RADIO_FANTI       1401

#define IDC_USER_LIST               1350
#define IDC_USER_NAME               1351
#define IDC_USER_PASSWORD           1352
#define IDC_USER_REPEAT             1353
#define IDC_USER_LEVEL              1354
#define IDC_USER_ADD                1355
#define IDC_USER_EDIT               1356
#define IDC_USER_SAVE               1357
#define IDC_USER_DELETE             1358
#define IDC_USER_DESCRIPTION        1359

#define IDC_CHECK_HARDWARE_PARAM    1360
#define IDC_CHECK_PORT_NAMES        1361
#define IDC_CHECK_PROJECT           1362
#define IDC_BACKUP_BROWSE           1423
#define IDC_BACKUP_PATH             1424
#define IDC_BACKUP_PATH_LABEL       1425
#define IDC_BACKUP_GROUP            27000
#define IDC_BACKUP_PICTURE          27001
