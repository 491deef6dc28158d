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
