// ToolkitStartup.h: what the toolkit registers with the system before the
// application starts (clipboard formats, registered window messages).
#pragma once

struct ToolkitStartupIds {
    unsigned alphaBitmapClipboardFormat;    // "Alpha Bitmap Image"
    unsigned toolBarClipboardFormat;        // "Tarvo ToolBar Image"
    unsigned notificationSinkMessages[3];   // "KitNotificationSinkMTOnEvent", one per module
    unsigned hookManagerSinkRemoved;        // "WM_HOOKMANAGER_SINKREMOVED"
};

// The identifiers registered during static initialisation.
const ToolkitStartupIds& GetToolkitStartupIds();

// The command bars' hook manager sends and tests this registered message.
extern unsigned WM_HOOKMANAGER_SINKREMOVED;
