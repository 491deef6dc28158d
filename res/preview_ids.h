// preview_ids.h: resource ids of the preview windows (the preview pane and
// its tiles, the single-signal window, the echo window and its children,
// the echo settings) and the preview card settings.
#pragma once

#define IDD_PREVIEW_CHILD 445
#define IDD_PREVIEW_DLG 446
#define IDD_RECORD_SET 447
#define IDD_SIGNAL_SHOW 448
#define IDD_ECHO_MAIN 449
#define IDD_ECHO_CHILD 450
#define IDD_ECHO_SET 451
#define IDD_RECORD_CHILD 452

// The preview pane's controls (created in code).
#define IDC_PREVIEW_PREVIOUS 446
#define IDC_PREVIEW_PLAY 447
#define IDC_PREVIEW_STOP 448
#define IDC_PREVIEW_NEXT 449
#define IDC_PREVIEW_ROWS 450
#define IDC_PREVIEW_SET 451
#define IDC_PREVIEW_TABS 453
// Sub-windows of split sources: tiles and the single-signal window, echo children.
#define IDC_PREVIEW_PART1 454
#define IDC_PREVIEW_PART2 455
#define IDC_ECHO_PART1 456
#define IDC_ECHO_PART2 457

// Preview card settings.
#define IDC_RECORD_TABS 1385
#define IDC_RECORD_SETUP 1363
#define IDC_RECORD_IP 1429
#define IDC_RECORD_GATEWAY 1434
#define IDC_RECORD_MASK 1027
#define IDC_RECORD_MAC 1106
#define IDC_RECORD_ENCODING 1428
#define IDC_RECORD_RATE 1430
#define IDC_RECORD_DELAY 1431
#define IDC_RECORD_RESOLUTION 1432
#define IDC_RECORD_MAX_PREVIEW 1433
#define IDC_RECORD_QUALITY 1435

// Echo settings.
#define IDC_ECHO_WALL 1428
#define IDC_ECHO_X 1409
#define IDC_ECHO_Y 1410
#define IDC_ECHO_WIDTH 1411
#define IDC_ECHO_HEIGHT 1412
#define IDC_ECHO_WHOLE 1363
#define IDC_ECHO_TURN_OFF 1401

// Labels without an id of their own.
#define IDC_PREVIEW_LABEL 17100
