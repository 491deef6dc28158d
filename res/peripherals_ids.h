// peripherals_ids.h: resource ids of the peripheral settings dialogs —
// screen power (408), IP cards (464), 3D sync (498, its page 499) — and
// their controls.
#pragma once

// Dialogs
#define IDD_ON_OFF_SCREEN_SET        408
#define IDD_IP_CARD_SET              464
#define IDD_3D_SYNC                  498
#define IDD_3D_SYNC_PORT             499

// Screen power settings
#define IDC_SCREEN_HOST_PORT         1022
#define IDC_SCREEN_BAUD              1390
#define IDC_SCREEN_PARITY            1391
#define IDC_SCREEN_STOP_BITS         1392
#define IDC_SCREEN_APPLY             1393
#define IDC_SCREEN_DATA_BITS         1394
#define IDC_SCREEN_POWER             1395
#define IDC_SCREEN_MAP               1396
#define IDC_SCREEN_COMMANDS          1397
#define IDC_SCREEN_UNMAP             1398
#define IDC_SCREEN_LOOP_OUT          1399
#define IDC_SCREEN_HOST              1400
#define IDC_SCREEN_HEX               1401
#define IDC_SCREEN_TEST              1402
#define IDC_SCREEN_INTERVAL          1409
#define IDC_SCREEN_LOAD_FILE         1463

// IP card settings
#define IDC_IP_CARD_APPLY            1393
#define IDC_IP_CARD_LIST             1454

// 3D sync card settings and its page
#define IDC_3D_SYNC_TAB              1385
#define IDC_3D_APPLY_MODE            1363
#define IDC_3D_APPLY_DELAY           1364
#define IDC_3D_DETECT                1365
#define IDC_3D_DELAY                 1409
#define IDC_3D_WIDTH                 1410
#define IDC_3D_DELAY_SPIN            1419
#define IDC_3D_WIDTH_SPIN            1420
#define IDC_3D_VERSION               1486
#define IDC_3D_SIGNAL                1487
#define IDC_3D_HIGH                  1488
#define IDC_3D_LOW                   1489
#define IDC_3D_SOURCE                1490
#define IDC_3D_MODE                  1491
#define IDC_3D_POLARITY              1493
#define IDC_3D_EDGE                  1494
