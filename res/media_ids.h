// media_ids.h: resource ids of the camera and stream-address dialogs (the
// camera list, the camera chooser, the address prompt, the login prompt).
#pragma once

#define IDD_NET_CAMERA_DLG 525
#define IDD_CAMERA_LIST_DLG 526
#define IDD_DLG_RTSP_URL 463
#define IDD_DLG_INPUT_PASSWORD 465

#define IDC_CAMERA_LIST 1460
#define IDC_CAMERA_NAME 1409
#define IDC_CAMERA_IP 1429
#define IDC_CAMERA_RTSP 1397
#define IDC_CAMERA_USER 1410
#define IDC_CAMERA_PASSWORD 1411
#define IDC_CAMERA_LIST_LINK 1541

#define IDC_RTSP_URL_EDIT 1409

#define IDC_STREAM_LOGIN_USER_LABEL 1456
#define IDC_STREAM_LOGIN_USER 1351
#define IDC_STREAM_LOGIN_PASSWORD_LABEL 1457
#define IDC_STREAM_LOGIN_PASSWORD 1455

// Labels and group boxes without an id of their own.
#define IDC_CAMERA_GROUP 17000
#define IDC_CAMERA_NAME_LABEL 17001
#define IDC_CAMERA_IP_LABEL 17002
#define IDC_CAMERA_RTSP_LABEL 17003
#define IDC_CAMERA_USER_LABEL 17004
#define IDC_CAMERA_PASSWORD_LABEL 17005
#define IDC_CAMERA_LIST_GROUP 17006
#define IDC_RTSP_URL_LABEL 17007
