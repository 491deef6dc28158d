// Popup drop shadows on real windows: where the bands lie and what a
// layered band shows, that they hide, show and die with their popup, follow its growth, cut out the owner
// control's rectangle, are left out when the system says so, and that the
// paint manager owns the manager.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/ui/Wnd.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/ShadowMath.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DibCanvas.h"

using namespace testsupport;

namespace {

CRect WindowRect(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    return rc;
}

class ShadowManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Any command-bar window stands for the popup.
        ASSERT_TRUE(popup->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)),
            L"popup", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 400), nullptr, 0));
        manager->SetShadowKind(1);
    }
    void TearDown() override
    {
        if (popup->GetSafeHwnd() != nullptr)
            popup->DestroyWindow();
        popup->InternalRelease();
        manager->InternalRelease();
    }
    // The shadows of the popup, by kind.
    CKitShadowManager::CShadowWnd* Shadow(int kind) const
    {
        for (POSITION pos = manager->GetShadows().GetHeadPosition(); pos != nullptr;) {
            CKitShadowManager::CShadowWnd* shadow = manager->GetShadows().GetNext(pos);
            if (shadow->GetKind() == kind && shadow->GetOwnerWindow() == popup->GetSafeHwnd())
                return shadow;
        }
        return nullptr;
    }

    CKitCommandBar* popup = new CKitCommandBar();
    CKitShadowManager* manager = new CKitShadowManager();
};

TEST_F(ShadowManagerTest, AlphaBandsAlongTheRightAndBottomEdges)
{
    ASSERT_TRUE(manager->IsAlphaShadows());  // layered windows exist on every supported system
    manager->SetShadow(popup);
    ASSERT_EQ(2, manager->GetShadows().GetCount());
    CKitShadowManager::CShadowWnd* right = Shadow(0);
    CKitShadowManager::CShadowWnd* bottom = Shadow(1);
    ASSERT_NE(nullptr, right);
    ASSERT_NE(nullptr, bottom);
    EXPECT_EQ(CRect(300, 104, 304, 400), WindowRect(right));
    EXPECT_EQ(CRect(104, 400, 304, 404), WindowRect(bottom));
    EXPECT_TRUE(right->IsWindowVisible());
    EXPECT_TRUE(bottom->IsWindowVisible());
    EXPECT_NE(0u, right->GetExStyle() & WS_EX_LAYERED);
    EXPECT_NE(0u, right->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(right->HasRegion());
}

// What a layered band hands the system, copied through GDI from its source
// DC as the system reads it: the top row first, alpha kept.
struct LayeredBand {
    HWND hWnd = nullptr;
    SIZE size = {};
    std::vector<uint32_t> pixels;
};
std::vector<LayeredBand> g_bands;

BOOL WINAPI CaptureBand(HWND hWnd, HDC, POINT*, SIZE* pSize, HDC hdcSource, POINT* pSource, COLORREF,
    BLENDFUNCTION*, DWORD)
{
    LayeredBand band;
    band.hWnd = hWnd;
    band.size = *pSize;
    CKitDibCanvas copy(pSize->cx, pSize->cy);
    if (copy.IsValid()
        && ::BitBlt(copy.Handle(), 0, 0, pSize->cx, pSize->cy, hdcSource, pSource->x, pSource->y, SRCCOPY)) {
        ::GdiFlush();
        band.pixels.assign(copy.Pixels(), copy.Pixels() + copy.Count());
    }
    g_bands.push_back(band);
    return TRUE;
}

TEST_F(ShadowManagerTest, ALayeredBandShowsTheBandsPixelsTopRowFirst)
{
    g_bands.clear();
    manager->m_pfnUpdateLayeredWindow = &CaptureBand;
    manager->SetShadowColor(RGB(40, 80, 120));
    manager->SetShadow(popup);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "right band" : "bottom band");
        ASSERT_NE(nullptr, Shadow(kind));
        auto last = std::find_if(g_bands.rbegin(), g_bands.rend(),
            [&](const LayeredBand& b) { return b.hWnd == Shadow(kind)->GetSafeHwnd(); });
        ASSERT_NE(g_bands.rend(), last);
        const LayeredBand& band = *last;
        EXPECT_EQ(kind == 0 ? 4 : 200, band.size.cx);
        EXPECT_EQ(kind == 0 ? 296 : 4, band.size.cy);
        // The fixture's kind 1 is the lighter shadow.
        EXPECT_EQ(shadowmath::BandPixels(kind, band.size.cx, band.size.cy, RGB(40, 80, 120), true), band.pixels);
    }
}

TEST_F(ShadowManagerTest, ShadowsHideShowAndDieWithThePopup)
{
    manager->SetShadow(popup);
    CKitShadowManager::CShadowWnd* right = Shadow(0);
    CKitShadowManager::CShadowWnd* bottom = Shadow(1);
    ASSERT_NE(nullptr, bottom);

    popup->ShowWindow(SW_HIDE);
    EXPECT_FALSE(right->IsWindowVisible());
    EXPECT_FALSE(bottom->IsWindowVisible());
    popup->ShowWindow(SW_SHOWNA);
    EXPECT_TRUE(right->IsWindowVisible());
    EXPECT_TRUE(bottom->IsWindowVisible());
    // Hidden by SetWindowPos, which sends no WM_SHOWWINDOW.
    popup->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW);
    EXPECT_FALSE(right->IsWindowVisible());
    EXPECT_FALSE(bottom->IsWindowVisible());

    const HWND hRight = right->GetSafeHwnd(), hBottom = bottom->GetSafeHwnd();
    popup->DestroyWindow();
    EXPECT_EQ(0, manager->GetShadows().GetCount());
    EXPECT_FALSE(::IsWindow(hRight));
    EXPECT_FALSE(::IsWindow(hBottom));
}

TEST_F(ShadowManagerTest, RemovingTheShadowsGivesThePopupItsProcedureBack)
{
    const LONG_PTR before = ::GetWindowLongPtrW(popup->GetSafeHwnd(), GWLP_WNDPROC);
    manager->SetShadow(popup);
    EXPECT_NE(before, ::GetWindowLongPtrW(popup->GetSafeHwnd(), GWLP_WNDPROC));
    manager->RemoveShadow(popup);
    EXPECT_EQ(0, manager->GetShadows().GetCount());
    EXPECT_EQ(before, ::GetWindowLongPtrW(popup->GetSafeHwnd(), GWLP_WNDPROC));
    // Shown again later (a popup re-shows after removing its old shadows).
    manager->SetShadow(popup);
    EXPECT_EQ(2, manager->GetShadows().GetCount());
}

TEST_F(ShadowManagerTest, BandsFollowTheGrowthButAControlShadowStays)
{
    manager->SetShadowKind(3);
    manager->SetShadow(popup);
    const CRect control(100, 80, 160, 100);
    manager->SetControlShadow(control, popup);
    ASSERT_EQ(4, manager->GetShadows().GetCount());
    std::vector<CRect> fixedBefore;
    for (POSITION pos = manager->GetShadows().GetHeadPosition(); pos != nullptr;) {
        CKitShadowManager::CShadowWnd* shadow = manager->GetShadows().GetNext(pos);
        if (shadow->IsFixed())
            fixedBefore.push_back(WindowRect(shadow));
    }
    ASSERT_EQ(2u, fixedBefore.size());
    EXPECT_EQ(CRect(160, 84, 164, 100), fixedBefore[1]);

    popup->SetWindowPos(nullptr, 0, 0, 220, 330, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    manager->OffsetShadow(popup, 20, 30);
    EXPECT_EQ(CRect(320, 104, 324, 430), WindowRect(Shadow(0)));
    EXPECT_EQ(CRect(104, 430, 324, 434), WindowRect(Shadow(1)));
    std::vector<CRect> fixedAfter;
    for (POSITION pos = manager->GetShadows().GetHeadPosition(); pos != nullptr;) {
        CKitShadowManager::CShadowWnd* shadow = manager->GetShadows().GetNext(pos);
        if (shadow->IsFixed())
            fixedAfter.push_back(WindowRect(shadow));
    }
    EXPECT_EQ(fixedBefore, fixedAfter);
}

TEST_F(ShadowManagerTest, TheOwnerControlIsCutOutOfTheShadow)
{
    // A submenu whose shadow would fall on the control it dropped from.
    manager->SetShadowKind(3);
    const CRect control(250, 398, 310, 420);
    manager->SetShadow(popup, control);
    CKitShadowManager::CShadowWnd* bottom = Shadow(1);
    ASSERT_NE(nullptr, bottom);
    EXPECT_TRUE(bottom->HasRegion());
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(bottom->GetSafeHwnd(), region));
    // Window coordinates of the band (104, 400)-(304, 404).
    EXPECT_TRUE(::PtInRegion(region, 100, 1));   // screen x 204: kept
    EXPECT_FALSE(::PtInRegion(region, 150, 1));  // screen x 254: on the control
    ::DeleteObject(region);
    // A second window of the group under the band's left end: both cuts hold.
    manager->RemoveShadow(popup);
    CKitCommandBar* neighbour = new CKitCommandBar();
    ASSERT_TRUE(neighbour->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)),
        L"neighbour", WS_POPUP | WS_VISIBLE, CRect(60, 398, 150, 500), nullptr, 0));
    manager->SetShadow(neighbour);
    manager->SetShadow(popup, control);
    region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(Shadow(1)->GetSafeHwnd(), region));
    EXPECT_FALSE(::PtInRegion(region, 20, 1));   // screen x 124: on the neighbour
    EXPECT_TRUE(::PtInRegion(region, 100, 1));   // screen x 204: kept
    EXPECT_FALSE(::PtInRegion(region, 150, 1));  // screen x 254: on the control
    ::DeleteObject(region);
    neighbour->DestroyWindow();
    neighbour->InternalRelease();
    // Without kind bit 0x02 nothing is cut.
    manager->RemoveShadow(popup);
    manager->SetShadowKind(1);
    manager->SetShadow(popup, control);
    EXPECT_FALSE(Shadow(1)->HasRegion());
}

TEST_F(ShadowManagerTest, TheSystemSettingDecidesUnlessTheThemeInsists)
{
    BOOL saved = FALSE;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETDROPSHADOW, 0, &saved, 0));
    ASSERT_TRUE(::SystemParametersInfoW(SPI_SETDROPSHADOW, 0, reinterpret_cast<PVOID>(FALSE), 0));
    manager->SetShadowKind(0);
    manager->SetShadow(popup);
    const INT_PTR withoutKind = manager->GetShadows().GetCount();
    manager->SetShadowKind(1);
    manager->SetShadow(popup);
    const INT_PTR withKind = manager->GetShadows().GetCount();
    ::SystemParametersInfoW(SPI_SETDROPSHADOW, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(saved)), 0);
    EXPECT_EQ(0, withoutKind);
    EXPECT_EQ(2, withKind);
    // The control-rectangle shadow needs both bits.
    manager->SetControlShadow(CRect(10, 10, 50, 30), popup);
    EXPECT_EQ(2, manager->GetShadows().GetCount());
}

TEST_F(ShadowManagerTest, WithoutLayeringSolidBandsOnlyWhenTheThemeAsks)
{
    manager->m_bAlphaShadows = FALSE;  // a low-colour display, or no layered windows
    // Away from where other window tests put theirs: the band is read back
    // from the screen.
    popup->SetWindowPos(nullptr, 1500, 700, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    manager->SetShadowKind(0);
    manager->SetShadow(popup);
    EXPECT_EQ(0, manager->GetShadows().GetCount());
    manager->SetShadowKind(1);
    manager->SetShadow(popup);
    CKitShadowManager::CShadowWnd* right = Shadow(0);
    ASSERT_NE(nullptr, right);
    EXPECT_EQ(CRect(1700, 702, 1702, 1000), WindowRect(right));
    EXPECT_EQ(CRect(1502, 1000, 1702, 1002), WindowRect(Shadow(1)));
    EXPECT_EQ(0u, right->GetExStyle() & WS_EX_LAYERED);
    // Painted in the button-shadow colour.
    right->UpdateWindow();
    PumpMessages();
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(right->GetSafeHwnd());
    ASSERT_EQ(2, pixels.width);
    EXPECT_EQ(pixels.width * pixels.height,
        pixels.CountColor(CRect(0, 0, pixels.width, pixels.height), GetKitColor(COLOR_BTNSHADOW)));
}

TEST(ShadowManagerOwner, ThePaintManagerMakesItAndRefreshesItsColour)
{
    CKitPaintManager* paintManager = CKitPaintManager::CreateTheme(0);
    ASSERT_NE(nullptr, paintManager->GetShadowManager());
    paintManager->GetShadowManager()->SetShadowColor(RGB(22, 30, 54));
    paintManager->RefreshMetrics();
    EXPECT_EQ(0u, paintManager->GetShadowManager()->GetShadowColor());
    paintManager->InternalRelease();
}

} // namespace
