// Tool bars: buttons loaded from tool-bar resources (groups, icon size, a
// truncated resource), the docked layout whose expand button appears only
// when controls were hidden for lack of room, the floating layout with its
// hide and expand buttons in the caption, and hiding a docked bar.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/DCGuards.h"

namespace {

const UINT kToolBarResource = 48020;
const UINT kTruncatedResource = 48021;

CKitToolBar* NewToolBar()
{
    return static_cast<CKitToolBar*>(RUNTIME_CLASS(CKitToolBar)->CreateObject());
}

TEST(ToolBarResource, LoadsButtonsWithGroupsAndIconSize)
{
    CKitToolBar* bar = NewToolBar();
    // No bitmap of that id exists: the icons fail, the buttons stay.
    EXPECT_FALSE(bar->LoadToolBarResource(kToolBarResource, TRUE));
    EXPECT_EQ(bar->GetBarID(), kToolBarResource);
    ASSERT_EQ(bar->GetControlCount(), 3);
    const int ids[] = {100, 101, 102};
    const BOOL groups[] = {FALSE, TRUE, FALSE};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->GetControl(i)->GetId(), ids[i]);
        EXPECT_EQ(bar->GetControl(i)->GetBeginGroup(), groups[i]);
        EXPECT_EQ(bar->GetControl(i)->GetType(), ControlTypeButton);
    }
    EXPECT_EQ(bar->m_szIcons, CSize(24, 22));

    CKitToolBar* plain = NewToolBar();
    EXPECT_TRUE(plain->LoadToolBarResource(kToolBarResource, FALSE));
    EXPECT_EQ(plain->GetControlCount(), 3);
    EXPECT_EQ(plain->m_szIcons, CSize(0, 0));  // icons not asked for
    plain->InternalRelease();
    bar->InternalRelease();
}

TEST(ToolBarResource, BadResourcesFailWithNoControlsLeft)
{
    // A truncated resource, a missing one and an id with a zero low word.
    const UINT ids[] = {kTruncatedResource, 48999, 0x10000};
    for (UINT id : ids) {
        SCOPED_TRACE(id);
        CKitToolBar* bar = NewToolBar();
        bar->GetControls()->Add(ControlTypeButton, 7);
        EXPECT_FALSE(bar->LoadToolBarResource(id, FALSE));
        EXPECT_EQ(bar->GetControlCount(), 0);
        bar->InternalRelease();
    }
}

TEST(ToolBarButtons, ZerosMarkOneGroupStartForTheNextButton)
{
    CKitToolBar* bar = NewToolBar();
    const UINT ids[] = {0, 0, 100, 0, 0, 101, 102, 0};
    EXPECT_TRUE(bar->SetButtons(ids, 8));
    ASSERT_EQ(bar->GetControlCount(), 3);
    EXPECT_TRUE(bar->GetControl(0)->GetBeginGroup());
    EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
    EXPECT_FALSE(bar->GetControl(2)->GetBeginGroup());
    bar->InternalRelease();
}

class ToolBarLayoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"tool bars", WS_POPUP | WS_VISIBLE, CRect(40, 40, 640, 340)));
        bar->SetTitle(L"Standard");
        bar->SetPositionValue(barTop);
        ASSERT_TRUE(bar->LoadToolBarResource(kToolBarResource, FALSE));
        ASSERT_TRUE(bar->CreateToolBarWindow(frame, FALSE));
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
    }
    CKitControl* Find(int id) const { return bar->GetControls()->FindById(id); }
    int HiddenByWrap() const
    {
        int hidden = 0;
        for (int i = 0; i < bar->GetControlCount(); ++i)
            hidden += bar->GetControl(i)->GetHideFlags() == HideFlagWrap ? 1 : 0;
        return hidden;
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitToolBar* bar = NewToolBar();
};

TEST_F(ToolBarLayoutTest, WindowIsADockedChildOfItsClass)
{
    wchar_t name[32] = {};
    ::GetClassNameW(bar->GetSafeHwnd(), name, 32);
    EXPECT_STREQ(name, L"MyToolBar");
    EXPECT_NE(bar->GetStyle() & WS_CHILD, 0u);
    EXPECT_EQ(bar->GetStyle() & WS_POPUP, 0u);
    EXPECT_EQ(bar->GetFlags(), 0x3Fu);
    EXPECT_TRUE(bar->IsCloseable());
}

TEST_F(ToolBarLayoutTest, ExpandButtonAppearsOnlyWhenControlsAreHiddenByWrap)
{
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    const CSize wide = bar->CalcDockedSize(500, mode, 0);
    ASSERT_NE(Find(KIT_ID_TOOLBAR_EXPAND), nullptr);
    EXPECT_TRUE(Find(KIT_ID_TOOLBAR_EXPAND)->IsTemporary());
    EXPECT_EQ(HiddenByWrap(), 0);
    EXPECT_NE(Find(KIT_ID_TOOLBAR_EXPAND)->GetHideFlags(), 0u);
    EXPECT_EQ(bar->GetControlCount(), 4);  // the expand button is appended once

    const CSize narrow = bar->CalcDockedSize(wide.cx / 2, mode, 0);
    EXPECT_GT(HiddenByWrap(), 0);
    CKitControl* expand = Find(KIT_ID_TOOLBAR_EXPAND);
    EXPECT_EQ(expand->GetHideFlags(), 0u);
    EXPECT_LE(expand->GetRect().right, narrow.cx);
    EXPECT_GT(expand->GetRect().Width(), 0);
    // Every control still shown ends before the expand button.
    for (int i = 0; i < 3; ++i) {
        if (bar->GetControl(i)->GetHideFlags() == 0) {
            EXPECT_LE(bar->GetControl(i)->GetRect().right, expand->GetRect().left);
        }
    }

    // Widening again hides the button.
    bar->CalcDockedSize(500, mode, 0);
    EXPECT_EQ(HiddenByWrap(), 0);
    EXPECT_NE(Find(KIT_ID_TOOLBAR_EXPAND)->GetHideFlags(), 0u);
    EXPECT_EQ(bar->GetControlCount(), 4);
}

TEST_F(ToolBarLayoutTest, MeasuringKeepsRoomForTheExpandButton)
{
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP;
    CClientDC dc(bar);
    CKitFontDC font(&dc, bar->GetPaintManager()->GetCommandBarFont(bar));
    const CSize one = bar->GetControls()->CalcLayout(&dc, 1, mode, bar->GetBorders(), 0);
    const CSize measured = bar->CalcDockedSize(1, mode, 0);
    EXPECT_GE(measured.cx, one.cx + KIT_TOOLBAR_EXPAND_EXTENT);

    // A single visible control gets nothing added.
    const UINT single[] = {100};
    bar->SetButtons(single, 1);
    const CSize oneControl = bar->GetControls()->CalcLayout(&dc, 1, mode, bar->GetBorders(), 0);
    EXPECT_EQ(bar->CalcDockedSize(1, mode, 0).cx, oneControl.cx);
}

TEST_F(ToolBarLayoutTest, FloatingCaptionHoldsHideThenExpandButton)
{
    bar->SetPositionValue(barFloating);
    EXPECT_EQ(bar->GetBorders(), CRect(3, 3, 3, 3));
    const CSize size = bar->CalcDynamicSize(500, LM_HORZ | LM_COMMIT);
    CKitControl* hide = Find(KIT_ID_TOOLBAR_HIDE);
    CKitControl* expand = Find(KIT_ID_TOOLBAR_EXPAND);
    ASSERT_NE(hide, nullptr);
    ASSERT_EQ(expand, nullptr);  // no site: the bar has no expand button while floating alone
    EXPECT_EQ(hide->GetHideFlags(), 0u);
    EXPECT_EQ(hide->GetRect().right, size.cx - 3);
    EXPECT_EQ(hide->GetRect().top, 3);
    EXPECT_EQ(hide->GetRect().Width(), hide->GetRect().Height());

    // Docked again, the hide button is never shown.
    bar->SetPositionValue(barTop);
    bar->CalcDockedSize(500, LM_HORZ | LM_HORZDOCK | LM_COMMIT, 0);
    EXPECT_NE(hide->GetHideFlags(), 0u);

    // Its command hides the bar.
    hide->OnExecute();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(bar->IsWindowVisible());
}

TEST_F(ToolBarLayoutTest, HidingADockedBarWithoutSiteResizesTheFrame)
{
    int sizes = 0;
    struct Hook {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data)
        {
            if (m == WM_SIZE)
                ++*reinterpret_cast<int*>(data);
            return ::DefSubclassProc(h, m, w, l);
        }
    };
    ASSERT_TRUE(::SetWindowSubclass(frame->GetSafeHwnd(), Hook::Proc, 1, reinterpret_cast<DWORD_PTR>(&sizes)));
    bar->SetVisible(FALSE);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(sizes, 1);
    bar->SetVisible(FALSE);  // no change, nothing sent
    EXPECT_EQ(sizes, 1);
    ::RemoveWindowSubclass(frame->GetSafeHwnd(), Hook::Proc, 1);
}

TEST_F(ToolBarLayoutTest, ExpandPopupListsExactlyTheHiddenControls)
{
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    const CSize wide = bar->CalcDockedSize(500, mode, 0);
    bar->CalcDockedSize(wide.cx / 2, mode, 0);
    CKitCommandBar* popup = static_cast<CKitCommandBar*>(RUNTIME_CLASS(CKitCommandBar)->CreateObject());
    bar->CopyHiddenControls(popup);
    ASSERT_GT(HiddenByWrap(), 0);
    ASSERT_EQ(popup->GetControlCount(), HiddenByWrap());
    for (int i = 0; i < popup->GetControlCount(); ++i) {
        EXPECT_EQ(popup->GetControl(i)->GetHideFlags(), 0u);
        EXPECT_FALSE(popup->GetControl(i)->GetBeginGroup());
        EXPECT_NE(popup->GetControl(i)->GetId(), KIT_ID_TOOLBAR_EXPAND);
    }
    popup->InternalRelease();
}

TEST_F(ToolBarLayoutTest, ToolHitTestNamesTheControlUnderThePoint)
{
    const UINT ids[] = {48990, 0, 48991};  // ids without a prompt string
    bar->SetButtons(ids, 3);
    bar->CalcDockedSize(500, LM_HORZ | LM_HORZDOCK | LM_COMMIT, 0);
    CKitControl* second = bar->GetControl(1);
    second->SetTooltip(L"Save the layout");
    const CPoint inside = second->GetRect().CenterPoint();

    TOOLINFO info = {};
    info.cbSize = KIT_TOOLINFO_SIZE;
    EXPECT_EQ(bar->OnToolHitTest(inside, &info), 48991);
    EXPECT_EQ(info.hwnd, bar->GetSafeHwnd());
    EXPECT_EQ(CRect(info.rect), second->GetRect());
    EXPECT_EQ(info.uId, 48991u);
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW) {
        EXPECT_STREQ(info.lpszText, L"Save the layout");
    }

    // No text, or no control under the point: no tool.
    EXPECT_EQ(bar->OnToolHitTest(bar->GetControl(0)->GetRect().CenterPoint(), &info), -1);
    EXPECT_EQ(bar->OnToolHitTest(CPoint(-50, -50), &info), -1);
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW)
        ::free(info.lpszText);
}

TEST_F(ToolBarLayoutTest, StandsAtTheTopOfAFrameThatLaysItOut)
{
    frame->RecalcLayout();
    CRect rcBar;
    bar->GetWindowRect(&rcBar);
    frame->ScreenToClient(&rcBar);
    const CSize docked = bar->CalcDockedSize(600, LM_HORZ | LM_HORZDOCK, 0);
    EXPECT_EQ(rcBar.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(rcBar.Height(), docked.cy);
    EXPECT_GT(rcBar.Width(), 0);
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "tool_bar_docked");
}

TEST_F(ToolBarLayoutTest, FloatingWindowIsAnOwnedPopupSizedByItsEdges)
{
    bar->DestroyWindow();
    bar->SetPositionValue(barFloating);
    ASSERT_TRUE(bar->CreateToolBarWindow(frame, TRUE));
    EXPECT_NE(bar->GetStyle() & WS_POPUP, 0u);
    EXPECT_EQ(bar->GetStyle() & WS_CHILD, 0u);
    EXPECT_EQ(::GetWindow(bar->GetSafeHwnd(), GW_OWNER), frame->GetSafeHwnd());
    bar->SetMRUWidth(200);  // the width it had when it last floated
    bar->Relayout();
    CRect rc;
    bar->GetWindowRect(&rc);
    ASSERT_GT(rc.Height(), 6);
    ASSERT_GT(rc.Width(), 6);
    const struct {
        CPoint point;
        LRESULT hit;
    } cases[] = {
        {CPoint(rc.CenterPoint().x, rc.top + 1), HTTOP},
        {CPoint(rc.CenterPoint().x, rc.bottom - 1), HTBOTTOM},
        {CPoint(rc.left + 1, rc.CenterPoint().y), HTLEFT},
        {CPoint(rc.right - 1, rc.CenterPoint().y), HTRIGHT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        EXPECT_EQ(bar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.point.x, c.point.y)), c.hit);
    }
    EXPECT_EQ(bar->SendMessage(WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    bar->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(bar->GetSafeHwnd()));  // closing is ignored
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(bar->GetSafeHwnd(), "tool_bar_floating");
}

}  // namespace

namespace {

TEST_F(ToolBarLayoutTest, ExpandButtonOpensWithoutAPopupFactory)
{
    // A program that installed no popup-bar factory still gets a popup
    // holding the hidden controls (the button dereferenced a null popup).
    SetPopupBarFactory(nullptr);
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    const CSize wide = bar->CalcDockedSize(500, mode, 0);
    bar->CalcDockedSize(wide.cx / 2, mode, 0);
    ASSERT_GT(HiddenByWrap(), 0);
    auto* expand = static_cast<CKitToolBar::CControlButtonExpand*>(Find(KIT_ID_TOOLBAR_EXPAND));
    expand->SetPopupOpen(TRUE);
    ASSERT_NE(expand->GetCommandBar(), nullptr);
    EXPECT_EQ(expand->GetCommandBar()->GetControlCount(), HiddenByWrap());
    expand->SetPopupOpen(FALSE);
}

} // namespace
