// System services: child indexes of accessibility variants, module handles
// and versions, monitor fallbacks and the menu sound worker.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "toolkit/drawing/SystemServices.h"

TEST(SystemServices, ChildIndexOfVariants)
{
    VARIANT v;
    ::VariantInit(&v);
    EXPECT_EQ(CKitAccessible::GetChildIndex(&v), 0);
    v.vt = VT_I4;
    v.lVal = 7;
    EXPECT_EQ(CKitAccessible::GetChildIndex(&v), 7);
    VARIANT outer;
    outer.vt = VT_BYREF | VT_VARIANT;
    VARIANT inner;
    inner.vt = VT_I4;
    inner.lVal = 5;
    outer.pvarVal = &inner;
    EXPECT_EQ(CKitAccessible::GetChildIndex(&outer), 5);
    inner.vt = VT_BSTR;
    inner.bstrVal = nullptr;
    EXPECT_EQ(CKitAccessible::GetChildIndex(&outer), -1);
    VARIANT ref;
    ref.vt = VT_BYREF | VT_I2;
    ref.piVal = nullptr;
    EXPECT_EQ(CKitAccessible::GetChildIndex(&ref), -1);
    EXPECT_EQ(CKitAccessible::GetChildIndex(nullptr), -1);

    CKitAccessible accessible;
    VARIANT focus;
    EXPECT_EQ(accessible.m_xAccessible.get_accFocus(&focus), S_FALSE);
    BSTR name = nullptr;
    EXPECT_EQ(accessible.m_xAccessible.get_accName(v, &name), E_NOTIMPL);
    accessible.NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, 0);
}

TEST(SystemServices, ModuleHandlesKnowWhatTheyOwn)
{
    HMODULE before = ::GetModuleHandleW(L"kernel32.dll");
    {
        CKitModuleHandle kernel(L"kernel32.dll");
        EXPECT_EQ(kernel.GetKind(), CKitModuleHandle::kindBorrowed);
        EXPECT_TRUE(kernel.FreeLibrary());  // nothing freed
    }
    EXPECT_EQ(::GetModuleHandleW(L"kernel32.dll"), before);

    CKitModuleHandle comctl(L"comctl32.dll");
    DWORD version = comctl.GetVersion();
    FARPROC proc = reinterpret_cast<FARPROC>(1);
    // A minimum version above the module's gives null without a lookup.
    EXPECT_FALSE(comctl.GetProcAddress(&proc, "InitCommonControlsEx", version + 1));
    EXPECT_EQ(proc, nullptr);
    EXPECT_TRUE(comctl.GetProcAddress(&proc, "InitCommonControlsEx", 0));
    EXPECT_NE(proc, nullptr);
    EXPECT_GE(CKitModuleHandle::GetComCtlVersion(), 0x40000u);

    CKitModuleHandle missing;
    EXPECT_FALSE(missing.Init(L"no_such_module_anywhere.dll"));
    EXPECT_FALSE(missing.GetProcAddress(&proc, "x"));
    EXPECT_TRUE(IsWindowsNT4OrLater());
    EXPECT_FALSE(IsWindows9x());
}

TEST(SystemServices, MonitorsFallBackToTheSystemAreas)
{
    CMultiMonitorSupport monitors;
    CRect screen(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(monitors.GetScreenArea(POINT{1, 1}), screen);
    monitors.ClearMonitorFunctions();
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(monitors.GetWorkArea(POINT{1, 1}), work);
    EXPECT_EQ(monitors.GetWorkArea(), work);
    EXPECT_EQ(monitors.GetScreenArea(CRect(0, 0, 5, 5)), screen);
}

namespace {

// The sounds the worker played, written by the worker and read by the test
// under one lock; while "g_hold" is set the worker waits inside the first.
std::mutex g_playedLock;
std::vector<int> g_played;
std::atomic<bool> g_hold{false};
void RecordSound(int sound)
{
    {
        std::lock_guard<std::mutex> lock(g_playedLock);
        g_played.push_back(sound);
    }
    while (g_hold)
        ::Sleep(1);
}

std::vector<int> Played()
{
    std::lock_guard<std::mutex> lock(g_playedLock);
    return g_played;
}

// Waits until the worker played "count" sounds (or gives up after long).
std::vector<int> PlayedAtLeast(size_t count)
{
    for (int i = 0; i < 10000 && Played().size() < count; ++i)
        ::Sleep(1);
    return Played();
}

} // namespace

TEST(SystemServices, MenuSoundsTheLaterRequestWins)
{
    CMenuSoundPlayer player;
    player.SetPlayHook(RecordSound);
    g_hold = true;
    player.PlaySound(2);
    ASSERT_EQ(PlayedAtLeast(1), std::vector<int>{2});
    // Two requests while the first plays: one more sound, the later kind.
    player.PlaySound(1);
    player.PlaySound(2);
    g_hold = false;
    ASSERT_EQ(PlayedAtLeast(2).size(), 2u);
    // A last request once the worker took the second: whatever it played
    // between comes before this one, so the list ends here.
    player.PlaySound(1);
    EXPECT_EQ(PlayedAtLeast(3), (std::vector<int>{2, 2, 1}));
    EXPECT_TRUE(player.IsRunning());
}
