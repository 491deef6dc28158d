// connect_ids.h: ids of the connection dialog and the connection notice.
#pragma once

// Numbers the connection dialog, its notice and their controls, so that the code and the dialog
// templates mean the same item. Windows finds a control by its number, so a value changed here has
// to change in the template too.
#define IDD_CONNECT_CONFIG          351
#define IDD_CONNECT_NOTICE          462
#define IDB_CONNECT_NOTICE          230
#define IDS_NOT_CONNECTED           101

// Control ids have to differ only within one dialog: 1022 is also used by the screen power
// settings, and 1106 by the preview card settings.
#define IDC_RADIO_NET               1018
#define IDC_RADIO_SERIAL            1019
#define IDC_IP_DEVICE               1021
#define IDC_COMBO_COM               1022
#define IDC_BTN_SEARCH              1023
#define IDC_BTN_ADVANCE_NETCFG      1025
#define IDC_IP_NET_IP               1026
#define IDC_IP_NET_MASK             1027
#define IDC_IP_NET_GATEWAY          1028
#define IDC_LIST_DEVICES            1030
#define IDC_BTN_DETECT              1031
#define IDC_BTN_UPDATE              1032
#define IDC_BTN_APPLY_BAUD          1033
#define IDC_GROUP_LINK              1044
#define IDC_GROUP_SEARCH            1045
#define IDC_GROUP_ADVANCED          1046
#define IDC_LABEL_DEV_IP            1047
#define IDC_LABEL_DEV_COM           1048
#define IDC_LABEL_IP                1049
#define IDC_LABEL_MASK              1050
#define IDC_LABEL_GATEWAY           1051
#define IDC_LABEL_MAC               1052
#define IDC_LABEL_CUR_BAUD          1053
#define IDC_BTN_CONNECT             1054
#define IDC_EDIT_MAC                1106
#define IDC_COMBO_BAUD              1404
#define IDC_EDIT_CUR_BAUD           1405
// The two radio ids are consecutive, which range calls such as CheckRadioButton rely on.
#define IDC_RADIO_TCP               1440
#define IDC_RADIO_UDP               1441
#define IDC_BTN_LOOP_SERIAL         1540
#define IDC_LABEL_BAUD              1548
#define IDC_NOTICE_TEXT1            1578
#define IDC_NOTICE_TEXT2            1579
#define IDC_NOTICE_TEXT3            1580
#define IDC_BTN_SCAN                1589
