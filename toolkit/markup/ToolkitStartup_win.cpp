// ToolkitStartup_win.cpp: the toolkit's process-wide registrations made during
// static initialisation: the clipboard formats and registered window
// messages the toolkit's modules use. (The markup type records are built in
// MarkupTypeRecords.cpp, which every use of a markup type links.)
#include "toolkit/markup/ToolkitStartup.h"

#include <windows.h>

namespace {

ToolkitStartupIds MakeIds() {
    ToolkitStartupIds ids{};
    ids.alphaBitmapClipboardFormat = RegisterClipboardFormatW(L"Alpha Bitmap Image");
    ids.toolBarClipboardFormat = RegisterClipboardFormatW(L"Tarvo ToolBar Image");
    // Three modules each register the notification-sink message for themselves.
    ids.notificationSinkMessages[0] = RegisterWindowMessageW(L"KitNotificationSinkMTOnEvent");
    ids.notificationSinkMessages[1] = RegisterWindowMessageW(L"KitNotificationSinkMTOnEvent");
    ids.notificationSinkMessages[2] = RegisterWindowMessageW(L"KitNotificationSinkMTOnEvent");
    ids.hookManagerSinkRemoved = RegisterWindowMessageW(L"WM_HOOKMANAGER_SINKREMOVED");
    return ids;
}

const ToolkitStartupIds g_ids = MakeIds();

}  // namespace

unsigned WM_HOOKMANAGER_SINKREMOVED = g_ids.hookManagerSinkRemoved;

const ToolkitStartupIds& GetToolkitStartupIds() { return g_ids; }
