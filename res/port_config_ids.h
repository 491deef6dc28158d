// port_config_ids.h: resource ids of the port timing dialog (352), shared by
// the input and the output port configuration, and its controls.
#pragma once

#define IDD_PORT_CONFIG              352
#define IDS_PORT_CONFIG_INPUT        137
#define IDS_PORT_CONFIG_OUTPUT       138

#define IDC_PORT_APPLY               1033
#define IDC_PORT_CHECK_ALL           1034
#define IDC_PORT_UNCHECK_ALL         1035
#define IDC_PORT_INVERT              1036
#define IDC_PORT_TIMING_SLIDER       1037
#define IDC_PORT_REFRESH             1038
#define IDC_PORT_READ_SECONDARY      1040
#define IDC_PORT_ADD_TIMING          1041
#define IDC_PORT_DELETE_TIMING       1042
#define IDC_PORT_EDIT_TIMING         1043
#define IDC_PORT_RESET_CHANNEL       1055
#define IDC_PORT_RESET_ALL           1056
#define IDC_PORT_TIMING_TEXT         1057
#define IDC_PORT_COLOUR_NOTE         1058
#define IDC_PORT_LIST                1108
#define IDC_PORT_LAST_APPLIED        1347
#define IDC_PORT_ROTATION_COMBO      508
