// UpperWindows.cpp: the registered accessors of the windows above the core.
#include "app/UpperWindows.h"

#include <atomic>

namespace {

using HandleAccessor = HWND (*)();

std::atomic<HandleAccessor> g_mainWindow{nullptr};
std::atomic<HandleAccessor> g_wallView{nullptr};

// Loads the pointer once, so the null test and the call use the same accessor even when another
// thread registers a new one in between.
HWND Ask(const std::atomic<HandleAccessor>& accessor)
{
    HandleAccessor call = accessor.load(std::memory_order_acquire);
    return call ? call() : nullptr;
}

} // namespace

// Swaps the two accessors one after the other, each atomically. Passing the result back in
// restores the former pair.
UpperWindows RegisterUpperWindows(const UpperWindows& windows)
{
    UpperWindows previous;
    previous.mainWindow = g_mainWindow.exchange(windows.mainWindow, std::memory_order_acq_rel);
    previous.wallView = g_wallView.exchange(windows.wallView, std::memory_order_acq_rel);
    return previous;
}

HWND GetMainWindowHandle()
{
    return Ask(g_mainWindow);
}

HWND GetWallViewHandle()
{
    return Ask(g_wallView);
}
