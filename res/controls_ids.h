// controls_ids.h: resource ids of the system's own controls (wait box,
// rename dialog) and their pictures.
#pragma once

#define IDD_WAITTING_MSG 376
#define IDD_RENAME_DLG 355
#define IDC_RENAME_PROMPT 1157
#define IDC_RENAME_EDIT 1156
#define IDB_WAIT_BACKGROUND 390
#define IDB_WAIT_ICON 391
#define IDI_RENAME_SMALL 128
