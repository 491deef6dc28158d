// UpperWindows.h: how the layers below the main window (the application
// core, the device link, the device model) reach the windows above them —
// the main window and the wall view — by handle only, never by class.
//
// The layer that holds the main window registers the two accessors once at
// start-up, before any window or worker exists (RegisterUpperWindows in the
// program's entry). Until then, and while a window does not exist, the
// handles are null. Lower layers then speak to those windows with the
// messages of AppMessages.h (posted, or sent where the caller must wait);
// calls that need an answer from above go through the device model's host
// (device/DeviceModelHost.h), registered the same way.
#pragma once

#include <windows.h>

struct UpperWindows {
    // The main window's handle while it exists, else null.
    HWND (*mainWindow)() = nullptr;
    // The wall view's handle (the main window's active view), else null.
    HWND (*wallView)() = nullptr;
};

// Makes "windows" the accessors in use; answers the previous ones (tests
// restore them). Safe to call from any thread.
UpperWindows RegisterUpperWindows(const UpperWindows& windows);

// The registered accessors' answers; null when none is registered.
HWND GetMainWindowHandle();
HWND GetWallViewHandle();
