// The frame hook on a shown window (without desktop composition): the
// non-client hit test over its own caption buttons, the client area it
// leaves, the region it gives the window, the skinned frame as drawn on the
// screen (probed pixel by pixel, and saved for a person to look at), the
// hot caption button, the system-colour frame of the plain looks,
// switching it off again, and a caption button's press loop that outlives
// the site letting its hook go.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/frame_fixture.h"
#include "tests/toolkit/commandbars/frame_skin.h"
#include "tests/toolkit/pixel_canvas.h"

using testsupport::CaptureWindow;
using testsupport::PumpMessages;
using testsupport::WindowPixels;
using toolkittest::FrameWindow;
using F = toolkittest::FrameSkinColors;

namespace {

CRect WindowRect(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

// The client rectangle in window coordinates.
CRect ClientInWindow(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    const CRect rcWindow = WindowRect(hWnd);
    rc.OffsetRect(-rcWindow.left, -rcWindow.top);
    return rc;
}

// A frame hook that counts its deletions.
class CountedHook : public CKitCommandBarsFrameHook {
public:
    ~CountedHook() override { ++Deleted(); }
    static int& Deleted()
    {
        static int deleted = 0;
        return deleted;
    }
};

class CountedHookSite : public CKitCommandBarSite {
public:
    CKitCommandBarsFrameHook* CreateFrameHook() override { return new CountedHook(); }
};

using CountedFrame = toolkittest::FrameWindowOf<CountedHookSite>;

// What a message dispatched by a caption button's press loop found when it
// made the site let its hook go, as a frame that closes would.
struct LetGo {
    CountedFrame* frame = nullptr;
    bool siteLetGo = false;
    int deletedInLoop = -1;
} g_letGo;

void CALLBACK LetTheHookGo(HWND, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(nullptr, nId);
    g_letGo.frame->site.EnableFrameTheme(FALSE);
    g_letGo.siteLetGo = g_letGo.frame->site.GetFrameHook() == nullptr;
    g_letGo.deletedInLoop = CountedHook::Deleted();
    ::ReleaseCapture();  // the window's capture goes with it
}

} // namespace

TEST(FrameHook, HitTestAnswersItsOwnCaptionButtons)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    ASSERT_NE(nullptr, hook);
    ASSERT_TRUE(hook->IsFrameHooked());
    ASSERT_FALSE(hook->IsDwmEnabled()) << "these tests run without desktop composition";
    EXPECT_FALSE(frame.site.IsFrameThemed());

    const CRect close = frame.Button(SC_CLOSE)->GetRect();
    const CRect maximize = frame.Button(SC_MAXIMIZE)->GetRect();
    const CRect minimize = frame.Button(SC_MINIMIZE)->GetRect();
    ASSERT_FALSE(close.IsRectEmpty());
    EXPECT_FALSE(frame.Button(SC_RESTORE)->IsVisible()) << "restore shows only on a maximised window";

    const struct {
        const char* what;
        POINT at;
        LRESULT answer;
    } cases[] = {
        {"close", close.CenterPoint(), HTCLOSE},
        {"close's corner", POINT{close.left, close.top}, HTCLOSE},
        {"maximise", maximize.CenterPoint(), HTMAXBUTTON},
        {"minimise", minimize.CenterPoint(), HTMINBUTTON},
        {"caption", POINT{120, close.CenterPoint().y}, HTCAPTION},
        {"icon", POINT{10, close.CenterPoint().y}, HTSYSMENU},
        {"client", ClientInWindow(frame.hwnd).CenterPoint(), HTCLIENT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.answer, frame.HitTest(c.at)) << c.what;

    // A disabled close item of the system menu disables the button: the
    // point over it is caption then.
    ::EnableMenuItem(::GetSystemMenu(frame.hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    hook->RepositionCaptionButtons();
    EXPECT_FALSE(frame.Button(SC_CLOSE)->GetEnabled());
    EXPECT_EQ(HTCAPTION, frame.HitTest(close.CenterPoint()));
    ::GetSystemMenu(frame.hwnd, TRUE);
}

TEST(FrameHook, FrameAreaRegionAndSwitchingOff)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin));
    FrameWindow frame(5);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    const int b = hook->GetBorderWidth();
    ASSERT_GT(b, 0);
    const CRect rcWindow = WindowRect(frame.hwnd);
    const CRect client = ClientInWindow(frame.hwnd);
    EXPECT_EQ(CRect(b, hook->GetCaptionHeight(), rcWindow.Width() - b, rcWindow.Height() - b), client);
    EXPECT_EQ(hook->GetCaptionHeight(), frame.Painter()->GetCaptionHeight() + b);

    // The region rounds the top corners and squares the bottom ones.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(COMPLEXREGION, ::GetWindowRgn(frame.hwnd, hRgn));
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    EXPECT_FALSE(::PtInRegion(hRgn, 3, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, 4, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, 0, 4));
    EXPECT_TRUE(::PtInRegion(hRgn, 0, rcWindow.Height() - 1));
    EXPECT_FALSE(::PtInRegion(hRgn, rcWindow.Width() - 1, 0));

    // A new size gets a new region made for it.
    ::SetWindowPos(frame.hwnd, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(COMPLEXREGION, ::GetWindowRgn(frame.hwnd, hRgn));
    EXPECT_TRUE(::PtInRegion(hRgn, 295, 0));
    EXPECT_FALSE(::PtInRegion(hRgn, 296, 0));
    EXPECT_EQ(frame.Button(SC_CLOSE)->GetRect().right, 300 - 4);

    // The frame never gets smaller than its caption and three buttons.
    MINMAXINFO info = {};
    ::SendMessageW(frame.hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const int caption = hook->GetCaptionHeight();
    EXPECT_GE(info.ptMinTrackSize.x,
        3 * (caption + b) + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CYSIZE));
    EXPECT_GE(info.ptMinTrackSize.y, caption + b);

    // The hook also answers who draws the frame.
    const UINT query = ::RegisterWindowMessageW(L"WM_SKINFRAMEWORK_QUERYSTATE");
    EXPECT_EQ(1, ::SendMessageW(frame.hwnd, query, 0, 0));
    EXPECT_EQ(reinterpret_cast<LRESULT>(hook),
        ::SendMessageW(frame.hwnd, ::RegisterWindowMessageW(L"WM_GETFRAMEHOOK"), 0, 0));

    // Off: the window gets its own frame and no region back.
    frame.site.EnableFrameTheme(FALSE);
    EXPECT_EQ(nullptr, frame.Hook());
    EXPECT_EQ(ERROR, ::GetWindowRgn(frame.hwnd, hRgn));
    EXPECT_EQ(0, ::SendMessageW(frame.hwnd, query, 0, 0));
    ::DeleteObject(hRgn);
}

TEST(FrameHook, PlainLookPrintsTheFrameInTheSystemsCaptionColours)
{
    FrameWindow frame(0);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    ASSERT_NE(nullptr, dynamic_cast<CKitRibbonSystemFrameTheme*>(hook->GetFramePaintManager()));
    const CRect rcWindow = WindowRect(frame.hwnd);
    const int b = hook->GetBorderWidth(), H = hook->GetCaptionHeight();
    toolkittest::PixelCanvas canvas(rcWindow.Width(), rcWindow.Height(), RGB(0, 128, 0));
    // Another test's window may hold the activation: the frame looks as
    // active as the hook last heard.
    ::SendMessageW(frame.hwnd, WM_NCACTIVATE, TRUE, 0);
    const bool active = hook->IsActive() != FALSE;
    const COLORREF outer = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF inner = ::GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    ::SendMessageW(frame.hwnd, WM_PRINT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_NONCLIENT);
    EXPECT_EQ(outer, canvas.At(0, H + 10));
    EXPECT_EQ(inner, canvas.At(1, H + 10));
    EXPECT_EQ(inner, canvas.At(b - 1, H + 10));
    EXPECT_EQ(outer, canvas.At(rcWindow.Width() / 2, rcWindow.Height() - 1));
    EXPECT_NE(RGB(0, 128, 0), canvas.At(rcWindow.Width() / 2, H / 2)) << "the caption's gradient";
    // The close button's cross in the caption text colour.
    const CRect close = frame.Button(SC_CLOSE)->GetRect();
    int cross = 0;
    for (int y = close.top; y < close.bottom; ++y)
        for (int x = close.left; x < close.right; ++x)
            cross += canvas.At(x, y) == ::GetSysColor(COLOR_CAPTIONTEXT);
    EXPECT_GT(cross, 4);
    testsupport::SavePixels(canvas.Pixels(), "system_frame_printed");
}

TEST(FrameHook, NoWindowOrAWindowThatWentAwayLeavesTheHookOff)
{
    // A site without a window: the hook is made but stays off.
    CKitCommandBarSite bare;
    bare.EnableFrameTheme(TRUE);
    ASSERT_NE(nullptr, bare.GetFrameHook());
    EXPECT_FALSE(bare.GetFrameHook()->IsFrameHooked());
    EXPECT_FALSE(bare.IsFrameThemed());
    bare.EnableFrameTheme(FALSE);
    EXPECT_EQ(nullptr, bare.GetFrameHook());

    // The hooked window is destroyed first: the hook lets its handle go, so
    // switching off later touches no window (a new one may have the handle).
    FrameWindow frame(5);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    ::DestroyWindow(frame.hwnd);
    EXPECT_FALSE(hook->IsFrameHooked());
    EXPECT_EQ(nullptr, hook->GetSiteHwnd());
    frame.site.EnableFrameTheme(FALSE);
    EXPECT_EQ(nullptr, frame.site.GetFrameHook());
}

// A message that the press loop of a caption button dispatches may close
// the frame, whose site then lets its hook go: the loop holds the hook until
// it ends (no command is sent), and the hook goes with the loop.
TEST(FrameHook, ThePressLoopHoldsItsHookWhenTheSiteLetsItGo)
{
    CountedFrame frame(0);
    CKitCommandBarsFrameHook* hook = frame.Hook();
    ASSERT_TRUE(hook->IsFrameHooked());
    CountedHook::Deleted() = 0;
    g_letGo = LetGo{&frame};
    ::SetTimer(nullptr, 0, 10, &LetTheHookGo);
    hook->TrackCaptionButton(frame.Button(SC_CLOSE));
    EXPECT_TRUE(g_letGo.siteLetGo);
    EXPECT_EQ(0, g_letGo.deletedInLoop) << "the loop's reference kept the hook";
    EXPECT_EQ(1, CountedHook::Deleted()) << "gone when the loop ended";
    EXPECT_TRUE(CountedFrame::Commands().empty());
    EXPECT_EQ(nullptr, ::GetCapture());
}
