// The visual-style wrapper: run-time entry points, the open handle's life,
// metrics read for a DC, and composition queries (and the support flag)
// that fall back where the system has none.
#include <gtest/gtest.h>

#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/drawing/WinThemeWrapper.h"

#include <vssym32.h>

TEST(WinThemeWrapper, AppThemedNeedsOpenData)
{
    CKitWinThemeWrapper wrapper;
    EXPECT_EQ(wrapper.IsAppThemed(), FALSE);  // even on a themed system
    wrapper.OpenThemeData(nullptr, L"BUTTON");
    if (wrapper.IsThemeActive()) {
        EXPECT_NE(wrapper.GetThemeHandle(), nullptr);
        EXPECT_TRUE(wrapper.IsAppThemed());
    }
}

TEST(WinThemeWrapper, UnknownClassLeavesNoHandleAndCallsFail)
{
    CKitWinThemeWrapper wrapper(FALSE);
    wrapper.OpenThemeData(nullptr, L"NoSuchClassAnywhere");
    EXPECT_EQ(wrapper.GetThemeHandle(), nullptr);
    COLORREF clr = 0;
    EXPECT_TRUE(FAILED(wrapper.GetThemeColor(1, 1, 3801, &clr)));
    toolkittest::PixelCanvas canvas(10, 10);
    RECT rc = {0, 0, 10, 10};
    EXPECT_TRUE(FAILED(wrapper.DrawThemeBackground(canvas.Handle(), 1, 1, &rc, nullptr)));
}

namespace {

// Counts the wrapper's calls of the system's CloseThemeData (and makes them).
int g_closes = 0;
HRESULT(WINAPI* g_pfnSystemClose)(HTHEME) = nullptr;
HRESULT WINAPI CountingClose(HTHEME hTheme)
{
    ++g_closes;
    return g_pfnSystemClose != nullptr ? g_pfnSystemClose(hTheme) : S_OK;
}

class ClosingWrapper : public CKitWinThemeWrapper {
public:
    using CKitWinThemeWrapper::Table;
};

} // namespace

TEST(WinThemeWrapper, CloseTwiceClosesOnce)
{
    FARPROC& slot = ClosingWrapper().Table().slots[CKitWinThemeWrapper::slotCloseThemeData];
    const FARPROC saved = slot;
    g_pfnSystemClose = reinterpret_cast<HRESULT(WINAPI*)(HTHEME)>(
        ::GetProcAddress(::GetModuleHandleW(L"uxtheme.dll"), "CloseThemeData"));
    {
        ClosingWrapper wrapper;
        wrapper.OpenThemeData(nullptr, L"BUTTON");
        ASSERT_NE(wrapper.GetThemeHandle(), nullptr) << "no visual style for buttons";
        slot = reinterpret_cast<FARPROC>(&CountingClose);
        wrapper.CloseThemeData();
        EXPECT_EQ(wrapper.GetThemeHandle(), nullptr);
        wrapper.CloseThemeData();
        EXPECT_EQ(g_closes, 1);
    }
    EXPECT_EQ(g_closes, 1);  // the destructor finds nothing open
    {
        ClosingWrapper wrapper;
        wrapper.OpenThemeData(nullptr, L"BUTTON");
        slot = reinterpret_cast<FARPROC>(&CountingClose);
        wrapper.OpenThemeData(nullptr, L"BUTTON");  // closes the first handle
        EXPECT_EQ(g_closes, 2);
    }
    EXPECT_EQ(g_closes, 3);  // the destructor closes the second
    slot = saved;
}

TEST(WinThemeWrapper, ThemedButtonDrawsAndNamesItsTheme)
{
    CKitWinThemeWrapper wrapper;
    if (!wrapper.IsThemeActive())
        GTEST_SKIP() << "no visual style active";
    wrapper.OpenThemeData(nullptr, L"BUTTON");
    ASSERT_NE(wrapper.GetThemeHandle(), nullptr);
    toolkittest::PixelCanvas canvas(40, 20);
    RECT rc = {0, 0, 40, 20};
    EXPECT_EQ(wrapper.DrawThemeBackground(canvas.Handle(), BP_PUSHBUTTON, PBS_NORMAL, &rc, nullptr), S_OK);
    WCHAR file[MAX_PATH] = {}, color[MAX_PATH] = {}, size[MAX_PATH] = {};
    EXPECT_EQ(wrapper.GetCurrentThemeName(file, MAX_PATH, color, MAX_PATH, size, MAX_PATH), S_OK);
    EXPECT_NE(file[0], 0);
}

TEST(WinThemeWrapper, CompositionFallsBackWhenTheSystemHasNone)
{
    // Under Wine composition is off; on Windows it may be on. Either way the
    // wrapper answers what the system's own entry answers (FALSE or E_FAIL
    // when there is no such entry; the default window procedure's answer is
    // whether it handled the message), so it is asked here directly as well.
    HMODULE dwm = ::LoadLibraryW(L"dwmapi.dll");
    auto entry = [dwm](const char* name) { return dwm ? ::GetProcAddress(dwm, name) : nullptr; };
    BOOL systemEnabled = FALSE;
    if (auto isEnabled = reinterpret_cast<HRESULT(WINAPI*)(BOOL*)>(entry("DwmIsCompositionEnabled")))
        if (FAILED(isEnabled(&systemEnabled)))
            systemEnabled = FALSE;
    EXPECT_EQ(systemEnabled, CKitWinThemeWrapper::DwmIsCompositionEnabled());

    LRESULT result = 0x5A5A;
    BOOL expected = FALSE;
    LRESULT expectedResult = 0x5A5A;
    if (auto defProc = reinterpret_cast<BOOL(WINAPI*)(HWND, UINT, WPARAM, LPARAM, LRESULT*)>(entry("DwmDefWindowProc")))
        expected = defProc(nullptr, WM_NCHITTEST, 0, 0, &expectedResult);
    EXPECT_EQ(expected, CKitWinThemeWrapper::DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &result));
    EXPECT_EQ(expectedResult, result);

    HRESULT expectedExtend = E_FAIL;
    if (auto extend = reinterpret_cast<HRESULT(WINAPI*)(HWND, const MARGINS*)>(entry("DwmExtendFrameIntoClientArea"))) {
        MARGINS margins = {1, 2, 3, 4};
        expectedExtend = extend(nullptr, &margins);
    }
    EXPECT_EQ(expectedExtend, CKitWinThemeWrapper::DwmExtendFrameIntoClientArea(nullptr, 1, 2, 3, 4));
    // The process-wide support flag: the system has composition to ask
    // about (as Wine does, though it is never on there).
    EXPECT_EQ(entry("DwmIsCompositionEnabled") != nullptr, CKitWinThemeWrapper::IsCompositionSupported());
    if (dwm)
        ::FreeLibrary(dwm);
}

// A metric is asked for a DC: without open data it fails and leaves the
// value alone; with data it answers as the system's own entry does.
TEST(WinThemeWrapper, MetricsAreReadForADeviceContext)
{
    toolkittest::PixelCanvas canvas(4, 4);
    CKitWinThemeWrapper wrapper;
    int value = -7;
    EXPECT_TRUE(FAILED(wrapper.GetThemeMetric(canvas.Handle(), 0, 0, TMT_PROGRESSCHUNKSIZE, &value)));
    EXPECT_EQ(-7, value);
    wrapper.OpenThemeData(nullptr, L"PROGRESS");
    if (wrapper.GetThemeHandle() == nullptr)
        GTEST_SKIP() << "no visual style for progress bars";
    auto systemMetric = reinterpret_cast<HRESULT(WINAPI*)(HTHEME, HDC, int, int, int, int*)>(
        ::GetProcAddress(::GetModuleHandleW(L"uxtheme.dll"), "GetThemeMetric"));
    ASSERT_NE(nullptr, systemMetric);
    for (int property : {TMT_PROGRESSCHUNKSIZE, TMT_PROGRESSSPACESIZE, TMT_BORDERSIZE}) {
        int expected = -7, actual = -7;
        const HRESULT hr = systemMetric(wrapper.GetThemeHandle(), canvas.Handle(), 0, 0, property, &expected);
        EXPECT_EQ(hr, wrapper.GetThemeMetric(canvas.Handle(), 0, 0, property, &actual)) << property;
        EXPECT_EQ(expected, actual) << property;
    }
}
