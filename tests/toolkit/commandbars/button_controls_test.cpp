// Buttons and custom controls without the pointer: a button runs at once
// from the keyboard, waits for the release in a menu and does nothing while
// disabled; a custom control measures its window plus borders, takes the
// window into its bar at its rectangle, hides it with the control (and in a
// vertical bar), enables it with the control, finds it again by id and lets
// the bar hot-track over it.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "toolkit/drawing/PropExchange.h"

using namespace testsupport;

namespace {

const int kCommand = 301;
const int kHostedId = 777;

class HostFrame : public CFrameWnd {
public:
    int commands = 0;

protected:
    void OnCommandAny(UINT /*nID*/) { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_COMMAND_RANGE(kCommand, kCommand, OnCommandAny)
END_MESSAGE_MAP()

// Records the mouse moves it is given.
class MoveBar : public CKitCommandBar {
public:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_MOUSEMOVE)
            moves.push_back(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return CKitCommandBar::OnWndMsg(message, wParam, lParam, pResult);
    }
    std::vector<CPoint> moves;
};

class ButtonControlsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"buttons", WS_POPUP | WS_VISIBLE, CRect(60, 60, 460, 260)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 40), frame, 59402));
        // The application's window, made before the control takes it in.
        hosted = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 120, 22, frame->GetSafeHwnd(), nullptr,
            nullptr, nullptr);
        ASSERT_NE(nullptr, hosted);
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        if (::IsWindow(hosted))
            ::DestroyWindow(hosted);
        frame->DestroyWindow();
        site->InternalRelease();
    }
    CKitControlCustom* AddCustom()
    {
        auto* custom = static_cast<CKitControlCustom*>(bar->GetControls()->Add(ControlTypeCustom, kCommand));
        custom->SetControl(hosted);
        custom->SetSize(CSize(120, 22));
        custom->SetBorders(CRect(2, 2, 2, 2));
        return custom;
    }
    CRect HostedRectInBar() const
    {
        CRect rc;
        ::GetWindowRect(hosted, &rc);
        bar->ScreenToClient(&rc);
        return rc;
    }

    HostFrame* frame = new HostFrame();
    CKitCommandBarSite* site = nullptr;
    MoveBar* bar = new MoveBar();
    HWND hosted = nullptr;
};

TEST_F(ButtonControlsTest, KeyboardRunsAtOnceMenusWaitForTheRelease)
{
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, kCommand);
    button->SetRect(CRect(10, 2, 60, 26));
    button->OnClick(TRUE);
    EXPECT_EQ(1, frame->commands);

    button->SetEnabled(FALSE);
    button->OnClick(TRUE);
    EXPECT_EQ(1, frame->commands);
    button->SetEnabled(TRUE);

    // In a menu the press does nothing (no loop, no capture); the release runs it.
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    button->OnClick(FALSE, CPoint(20, 10));
    EXPECT_EQ(1, frame->commands);
    EXPECT_EQ(nullptr, CWnd::GetCapture());
    button->OnLButtonUp(CPoint(20, 10));
    EXPECT_EQ(2, frame->commands);
    // On a tool bar the release alone does nothing (the press loop runs it).
    bar->SetType(barTypeNormal);
    bar->SetPositionValue(barTop);
    button->OnLButtonUp(CPoint(20, 10));
    EXPECT_EQ(2, frame->commands);
}

TEST_F(ButtonControlsTest, CustomControlMeasuresItsWindowPlusBorders)
{
    CKitControlCustom* custom = AddCustom();
    EXPECT_EQ(1, custom->GetType());  // made as type 7, kept as a button
    EXPECT_EQ(static_cast<DWORD>(ControlFlagNoMovable), custom->GetFlags());
    CClientDC dc(bar);
    EXPECT_EQ(CSize(124, 26), custom->GetSize(&dc));
    // Without a window it is a plain button.
    custom->SetControl(nullptr);
    EXPECT_NE(CSize(124, 26), custom->GetSize(&dc));
}

TEST_F(ButtonControlsTest, CustomControlTakesItsWindowIntoTheBar)
{
    CKitControlCustom* custom = AddCustom();
    custom->SetRect(CRect(10, 4, 134, 30));
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetParent(hosted));
    EXPECT_NE(0, ::GetWindowLongPtrW(hosted, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(0, ::GetWindowLongPtrW(hosted, GWL_STYLE) & WS_POPUP);
    EXPECT_EQ(CRect(12, 6, 132, 28), HostedRectInBar());
    EXPECT_TRUE(::IsWindowVisible(hosted));

    // Hidden and shown with the control.
    custom->SetHideFlags(HideFlagGeneric);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    custom->SetHideFlags(0);
    EXPECT_TRUE(::IsWindowVisible(hosted));
    // Enabled with it.
    custom->SetEnabled(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(hosted));
    custom->SetEnabled(TRUE);
    EXPECT_TRUE(::IsWindowEnabled(hosted));

    // Moves over the window hot-track the bar, in the bar's coordinates.
    ::SendMessageW(hosted, WM_MOUSEMOVE, 0, MAKELPARAM(5, 7));
    ASSERT_FALSE(bar->moves.empty());
    EXPECT_EQ(CPoint(17, 13), bar->moves.back());

    // A copy refers to the same window; removing the control hides it.
    CKitControlCustom copy;
    copy.Copy(custom);
    EXPECT_EQ(hosted, copy.GetControlHandle());
    EXPECT_EQ(CRect(2, 2, 2, 2), copy.GetBorders());
    custom->OnRemoved();
    EXPECT_FALSE(::IsWindowVisible(hosted));
    EXPECT_TRUE(::IsWindow(hosted));  // never destroyed by the control
}

TEST_F(ButtonControlsTest, VerticalBarsHideOrFlattenTheCustomControl)
{
    CKitControlCustom* custom = AddCustom();
    custom->SetRect(CRect(10, 4, 134, 30));
    CClientDC dc(bar);
    // Option 0: gone in a vertical layout, back in a horizontal one.
    bar->GetControls()->CalcLayout(&dc, 300, LM_VERTDOCK, CRect(2, 2, 2, 2));
    EXPECT_NE(0u, custom->GetHideFlags() & HideFlagOrientation);
    EXPECT_FALSE(::IsWindowVisible(hosted));
    bar->GetControls()->CalcLayout(&dc, 300, LM_HORZ | LM_HORZDOCK, CRect(2, 2, 2, 2));
    EXPECT_EQ(0u, custom->GetHideFlags() & HideFlagOrientation);
    EXPECT_TRUE(::IsWindowVisible(hosted));
    // Option 2: a plain button there, the window hidden.
    custom->SetVerticalOptions(2);
    custom->OnCalcDynamicItems(LM_VERTDOCK);
    EXPECT_EQ(0u, custom->GetHideFlags() & HideFlagOrientation);
    EXPECT_FALSE(custom->IsWindowShown());
    EXPECT_FALSE(::IsWindowVisible(hosted));
    EXPECT_NE(CSize(124, 26), custom->GetSize(&dc));
    custom->OnCalcDynamicItems(LM_HORZDOCK);
    EXPECT_TRUE(::IsWindowVisible(hosted));
}

TEST_F(ButtonControlsTest, WindowsAreFoundAgainById)
{
    ::SetWindowLongPtrW(hosted, GWLP_ID, kHostedId);
    ::SetWindowLongPtrW(hosted, GWL_STYLE, (::GetWindowLongPtrW(hosted, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
    ::SetParent(hosted, frame->GetSafeHwnd());
    EXPECT_EQ(hosted, CKitControlCustom::FindWindowById(site, kHostedId));
    EXPECT_EQ(nullptr, CKitControlCustom::FindWindowById(site, kHostedId + 1));
    EXPECT_EQ(nullptr, CKitControlCustom::FindWindowById(nullptr, kHostedId));

    // A stored custom control finds its window again in the site it is
    // loaded into, before it joins a collection.
    CKitControls stored;
    CKitControlCustom* custom = new CKitControlCustom();
    custom->SetControlId(kHostedId);
    stored.Add(custom);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        stored.ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitPropExchangeParam param;
    param.pSite = site;
    CKitControls loaded;
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        px.m_pParam = &param;
        loaded.ExchangeProperties(&px);
    }
    ASSERT_EQ(1, loaded.GetCount());
    auto* back = static_cast<CKitControlCustom*>(loaded.GetAt(0));
    ASSERT_TRUE(back->IsKindOf(RUNTIME_CLASS(CKitControlCustom)));
    EXPECT_EQ(hosted, back->GetControlHandle());
    back->OnRemoved();
    custom->OnRemoved();
}

} // namespace
