// about_ids.h: resource ids of the about box (dialog 100) and its controls.
#pragma once

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#define IDD_ABOUTBOX 100

#define IDC_ABOUT_DEVICE_INFO 1363
#define IDC_ABOUT_UPDATE_LOG 1364
#define IDC_ABOUT_BUILD_TEXT 1439
#define IDC_ABOUT_OPEN_CONFIG 1458
#define IDC_ABOUT_APP_NAME 1582
#define IDC_ABOUT_RUN_STATE 1590
