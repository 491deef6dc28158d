// device_info_ids.h: resource ids of the device information list and the
// chassis picture (dialogs, controls and their texts).
#pragma once

// Dialogs
#define IDD_MACHINE_PANEL            361
#define IDD_DEVICE_INFO_LIST         582

// Controls of the device information list
#define IDC_DEVICE_INFO_TAB          1385
#define IDC_DEVICE_INFO_SKETCH_MAP   1363
#define IDC_DEVICE_INFO_LIST_FIRST   1001  // the five lists: 1001 to 1005

// Texts of the tabs and columns
#define IDS_TAB_SYSTEM_CARD          102
#define IDS_TAB_INPUT_CARD           103
#define IDS_TAB_OUTPUT_CARD          106
#define IDS_TAB_PREVIEW_CARD         107
#define IDS_TAB_ERROR_CARD           111
#define IDS_COLUMN_NUMBER            112
#define IDS_COLUMN_DATE_TIME         113
#define IDS_COLUMN_INIT_STATUS       114
#define IDS_COLUMN_FUNCTION_CODE     115
#define IDS_COLUMN_FPGA_LOAD         116
#define IDS_COLUMN_FPGA_DRIVER       117
#define IDS_COLUMN_DDR_INIT          118
#define IDS_COLUMN_CHIP              119
#define IDS_COLUMN_RUN_STATUS        120
#define IDS_COLUMN_SLOT              121
#define IDS_COLUMN_TEMPERATURE       223
#define IDS_TEMPERATURE_UNKNOWN      224
#define IDS_SYNC_STATE_SYNC          61205
#define IDS_SYNC_STATE_ASYNC         61206
