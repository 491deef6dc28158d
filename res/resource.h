// Resource identifiers of Orvanta.exe, shared by the resource script and the code.
#pragma once

#define IDR_MAINFRAME           128

// String table
#define IDS_APP_TITLE           57344
#define IDS_OLE_INIT_FAILED     100
#define IDS_SOCKETS_INIT_FAILED 104
#define IDS_RICHEDIT_INIT_FAILED 105
#define IDS_OVER_TEMPERATURE    133
#define IDS_OVER_TEMPERATURE_HINT 134

// Built-in language files ("ini" resources) and the default application data ("XML")
#define IDR_LANG_ENG            510
#define IDR_LANG_FANTI          511
#define IDR_LANG_CHN            514
#define IDR_APPDATA_XML         569
