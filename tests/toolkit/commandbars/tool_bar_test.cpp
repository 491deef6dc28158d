// Tool bars (and every command bar): buttons loaded from tool-bar resources (groups, icon size, a
// truncated resource, the loaded buttons kept as the originals a reset
// brings back, and a bar released while its reset's confirmation shows),
// the docked layout whose expand button appears only
// when controls were hidden for lack of room, the floating layout with its
// hide and expand buttons in the caption (no hide button once the bar may
// not be closed), hiding a docked bar, and what the
// site's settings change: tooltips, the expand button and its customize
// entry, icon sizes, text below icons, and the activation of a click.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/frame/PaneFrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/thread_message_box.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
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

// Every command bar loads a tool-bar resource, a plain one and a popup as
// a tool bar does; only the tool bar takes the id as its bar id.
TEST(ToolBarResource, EveryCommandBarLoadsOne)
{
    CKitCommandBar* bars[] = {new CKitCommandBar(),
        static_cast<CKitCommandBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject())};
    for (CKitCommandBar* bar : bars) {
        SCOPED_TRACE(bar->GetRuntimeClass()->m_lpszClassName);
        bar->GetControls()->Add(ControlTypeButton, 7);
        EXPECT_TRUE(bar->LoadToolBarResource(kToolBarResource, FALSE));
        ASSERT_EQ(bar->GetControlCount(), 3);
        EXPECT_EQ(bar->GetControl(0)->GetId(), 100);
        EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
        EXPECT_NE(bar->GetControls()->GetOriginalControls(), nullptr);
        EXPECT_EQ(bar->GetBarID(), 0u);
        EXPECT_FALSE(bar->LoadToolBarResource(48999, FALSE));
        EXPECT_EQ(bar->GetControlCount(), 0);
        bar->InternalRelease();
    }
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

TEST(ToolBarResource, LoadedButtonsBecomeTheOriginalsAResetBringsBack)
{
    CKitToolBar* bar = NewToolBar();
    ASSERT_TRUE(bar->LoadToolBarResource(kToolBarResource, FALSE));
    const CKitOriginalControls* original = bar->GetControls()->GetOriginalControls();
    ASSERT_NE(original, nullptr);
    ASSERT_EQ(original->GetCount(), 3);
    EXPECT_EQ(original->GetAt(1)->GetId(), 101);
    EXPECT_TRUE(original->GetAt(1)->GetBeginGroup());
    // As loaded, there is nothing of the operator's to keep.
    EXPECT_FALSE(bar->IsStateWorthSaving());

    bar->GetControls()->Remove(0);
    bar->GetControls()->Add(ControlTypeButton, 555);
    EXPECT_TRUE(bar->IsStateWorthSaving());

    bar->ResetToOriginal(FALSE);
    ASSERT_EQ(bar->GetControlCount(), 3);
    const int ids[] = {100, 101, 102};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bar->GetControl(i)->GetId(), ids[i]) << i;
    EXPECT_TRUE(bar->GetControl(1)->GetBeginGroup());
    EXPECT_FALSE(bar->IsStateWorthSaving());
    bar->InternalRelease();
}

CKitToolBar* g_resetBar = nullptr;
bool g_resetBarReleased = false;
// Once the reset's confirmation shows, the bar's last reference goes; then
// the operator confirms.
void CALLBACK ReleaseTheBarThenConfirm(HWND, UINT, UINT_PTR nId, DWORD)
{
    HWND box = toolkittest::ThreadMessageBox();
    if (box == nullptr)
        return;
    ::KillTimer(nullptr, nId);
    g_resetBar->InternalRelease();
    g_resetBarReleased = true;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The confirmation of a reset runs a loop of its own: a bar whose last
// reference goes while it shows is neither read nor reset afterwards.
TEST(ToolBarResource, ABarReleasedWhileItsResetConfirmationShows)
{
    testsupport::FreedMemoryTrap trap;  // a read of the bar once gone ends the program
    CKitToolBar* bar = NewToolBar();
    ASSERT_TRUE(bar->LoadToolBarResource(kToolBarResource, FALSE));
    bar->GetControls()->Add(ControlTypeButton, 555);
    g_resetBar = bar;
    g_resetBarReleased = false;
    ::SetTimer(nullptr, 0, 30, ReleaseTheBarThenConfirm);
    bar->ResetToOriginal(TRUE);
    EXPECT_TRUE(g_resetBarReleased);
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

    // The bar goes first (TearDown), so the site outlives it.
    CKitCommandBarSite site;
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

    // Floating again but no longer closeable: the button made before stays
    // out of the caption (no click can hide the bar there).
    bar->SetPositionValue(barFloating);
    bar->CalcDynamicSize(500, LM_HORZ | LM_COMMIT);
    ASSERT_EQ(0u, hide->GetHideFlags());
    bar->SetCloseable(FALSE);
    bar->CalcDynamicSize(500, LM_HORZ | LM_COMMIT);
    EXPECT_NE(0u, hide->GetHideFlags());
    EXPECT_EQ(hide, Find(KIT_ID_TOOLBAR_HIDE));
    bar->SetCloseable(TRUE);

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

namespace {

// The tooltip a tool hit test answers at the centre of a control; frees the
// text the record was given.
struct Tip {
    INT_PTR id = -1;
    CString text;
    CCmdTarget* control = nullptr;
};

Tip TipAt(CKitCommandBar* bar, CKitControl* control)
{
    ToolTipExtraInfo extra = {};
    TOOLINFO info = {};
    info.cbSize = KIT_TOOLINFO_SIZE_EX;
    info.lParam = reinterpret_cast<LPARAM>(&extra);
    Tip tip;
    tip.id = bar->OnToolHitTest(control->GetRect().CenterPoint(), &info);
    if (info.lpszText != nullptr && info.lpszText != LPSTR_TEXTCALLBACKW) {
        tip.text = info.lpszText;
        ::free(info.lpszText);
    }
    ::free(extra.lpszTitle);
    ::free(extra.lpszDescription);
    tip.control = extra.pControl;
    return tip;
}

} // namespace

// The site decides whether tooltips show, whether they carry the shortcut
// and whether popups show them; the tool carries its control.
TEST_F(ToolBarLayoutTest, ToolTipsFollowTheSiteSettings)
{
    ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'P', 48992}};
    HACCEL table = ::CreateAcceleratorTableW(keys, 1);
    site.SetAccelerators(table);
    bar->SetSite(&site);
    const UINT ids[] = {48990, 48991, 48992};  // ids without a prompt string
    bar->SetButtons(ids, 3);
    bar->CalcDockedSize(500, LM_HORZ | LM_HORZDOCK | LM_COMMIT, 0);
    CKitControl* save = bar->GetControl(0);
    CKitControl* markup = bar->GetControl(1);
    CKitControl* print = bar->GetControl(2);
    save->SetTooltip(L"Save");
    save->SetShortcutText(L"Ctrl+S");
    markup->SetTooltip(L"<b>Bold</b>");
    markup->SetShortcutText(L"Ctrl+B");
    print->SetTooltip(L"Print");
    CommandBarSiteOptions* options = site.GetOptions();

    // By default: the tooltip alone, the control in the tool.
    Tip tip = TipAt(bar, save);
    EXPECT_EQ(tip.id, 48990);
    EXPECT_EQ(tip.text, CString(L"Save"));
    EXPECT_EQ(tip.control, save);

    options->bShowShortcutsInToolTips = TRUE;
    const struct {
        CKitControl* control;
        const wchar_t* text;
    } shortcuts[] = {
        {save, L"Save (Ctrl+S)"},        // its own shortcut text
        {markup, L"<b>Bold</b>"},        // markup gets nothing appended
        {print, L"Print (Ctrl+P)"},      // the site's accelerator table
    };
    for (const auto& c : shortcuts) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TipAt(bar, c.control).text, CString(c.text));
    }

    options->bShowToolTips = FALSE;
    EXPECT_EQ(TipAt(bar, save).id, -1);
    options->bShowToolTips = TRUE;

    // On a popup bar only with the site's popup setting, or the control's flag.
    bar->SetType(barTypePopup);
    EXPECT_EQ(TipAt(bar, save).id, -1);
    print->SetFlags(ControlFlagTooltipInPopup);
    EXPECT_EQ(TipAt(bar, print).id, 48992);
    options->bShowPopupToolTips = TRUE;
    EXPECT_EQ(TipAt(bar, save).id, 48990);
    bar->SetType(barTypeNormal);

    // A popup bar answers by the same rules: it once answered no tool at all.
    CKitPopupBar* popup = static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
    popup->SetSite(&site);
    CKitControl* item = popup->GetControls()->Add(ControlTypeButton, 48991);
    item->SetCaption(L"Item");
    item->SetTooltip(L"Item tip");
    popup->CalcDynamicSize(0, 0);
    ASSERT_FALSE(item->GetRect().IsRectEmpty());
    Tip popupTip = TipAt(popup, item);
    EXPECT_EQ(popupTip.id, 48991);
    EXPECT_EQ(popupTip.text, CString(L"Item tip"));
    EXPECT_EQ(popupTip.control, item);
    options->bShowPopupToolTips = FALSE;
    EXPECT_EQ(TipAt(popup, item).id, -1);
    popup->InternalRelease();
    site.SetAccelerators(nullptr);
    ::DestroyAcceleratorTable(table);
}

// A site that asks for the customize entry shows the expand button always,
// docked and floating, and the expand popup ends with that entry.
TEST_F(ToolBarLayoutTest, SiteCustomizeEntryShowsTheExpandButtonAlways)
{
    bar->SetSite(&site);
    site.EnableQuickCustomize(FALSE);
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    const CSize plain = bar->CalcDockedSize(500, mode, 0);
    EXPECT_NE(Find(KIT_ID_TOOLBAR_EXPAND)->GetHideFlags(), 0u);

    site.GetOptions()->bShowExpandButtonAlways = TRUE;
    const CSize always = bar->CalcDockedSize(500, mode, 0);
    EXPECT_EQ(HiddenByWrap(), 0);
    CKitControl* expand = Find(KIT_ID_TOOLBAR_EXPAND);
    EXPECT_EQ(expand->GetHideFlags(), 0u);
    EXPECT_EQ(always.cx, plain.cx + KIT_TOOLBAR_EXPAND_EXTENT);

    // Floating, it sits left of the hide button in the caption.
    bar->SetPositionValue(barFloating);
    bar->CalcDynamicSize(500, LM_HORZ | LM_COMMIT);
    CKitControl* hide = Find(KIT_ID_TOOLBAR_HIDE);
    EXPECT_EQ(expand->GetHideFlags(), 0u);
    EXPECT_EQ(expand->GetRect().right, hide->GetRect().left);
    site.GetOptions()->bShowExpandButtonAlways = FALSE;
    bar->CalcDynamicSize(500, LM_HORZ | LM_COMMIT);
    EXPECT_NE(expand->GetHideFlags(), 0u);
    bar->SetPositionValue(barTop);
}

TEST_F(ToolBarLayoutTest, ExpandPopupEndsWithTheCustomizeEntryOfTheSite)
{
    bar->SetSite(&site);
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    const CSize wide = bar->CalcDockedSize(500, mode, 0);
    auto* expand = static_cast<CKitToolBar::CControlButtonExpand*>(Find(KIT_ID_TOOLBAR_EXPAND));
    const struct {
        const char* what;
        int length;
        BOOL customizeAllowed;
        BOOL always;
        bool entry;
    } rows[] = {
        {"nothing allowed", wide.cx / 2, FALSE, FALSE, false},
        {"customizing allowed", wide.cx / 2, TRUE, FALSE, true},
        {"entry asked for, nothing hidden", 500, FALSE, TRUE, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        site.EnableQuickCustomize(row.customizeAllowed);
        site.GetOptions()->bShowExpandButtonAlways = row.always;
        bar->CalcDockedSize(row.length, mode, 0);
        const int hidden = HiddenByWrap();
        expand->SetPopupOpen(TRUE);
        CKitCommandBar* popup = expand->GetCommandBar();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetControlCount(), hidden + (row.entry ? 1 : 0));
        if (row.entry) {
            CKitControl* entry = popup->GetControl(hidden);
            EXPECT_EQ(entry->GetId(), KIT_ID_CUSTOMIZE_ENTRY);
            EXPECT_EQ(entry->GetType(), ControlTypePopup);
            EXPECT_EQ(entry->GetFlags(), static_cast<DWORD>(ControlFlagManualUpdate));
            EXPECT_EQ(entry->GetBeginGroup(), hidden > 1);
            ASSERT_NE(entry->GetCommandBar(), nullptr);
            ASSERT_EQ(entry->GetCommandBar()->GetControlCount(), 1);
            EXPECT_EQ(entry->GetCommandBar()->GetControl(0)->GetId(), KIT_ID_CUSTOMIZE);
        }
        expand->SetPopupOpen(FALSE);
    }
}

// Icon sizes and text below icons come from the site when the bar has none
// of its own.
TEST_F(ToolBarLayoutTest, LargeIconsAndTextBelowIconsFollowTheSite)
{
    CKitPaintManager* paint = bar->GetPaintManager();
    const CSize small = paint->GetIconSize(FALSE);
    const CSize large = paint->GetIconSize(TRUE);
    // Without a site: 16 x 16, large ones twice the bar's own size.
    EXPECT_EQ(bar->GetIconSize(), CSize(16, 16));
    EXPECT_EQ(bar->GetLargeIconSize(), CSize(32, 32));
    bar->SetIconSize(CSize(20, 18));
    EXPECT_EQ(bar->GetLargeIconSize(), CSize(40, 36));
    bar->SetIconSize(CSize(0, 0));
    EXPECT_FALSE(bar->GetShowTextBelowIcons());

    bar->SetSite(&site);
    CommandBarSiteOptions* options = site.GetOptions();
    const CSize normal = bar->CalcDockedSize(500, LM_HORZ | LM_HORZDOCK, 0);
    EXPECT_EQ(bar->GetIconSize(), small);
    options->bLargeIcons = TRUE;
    EXPECT_EQ(bar->GetIconSize(), large);
    EXPECT_GT(bar->CalcDockedSize(500, LM_HORZ | LM_HORZDOCK, 0).cy, normal.cy);
    options->szLargeIcons = CSize(40, 40);
    EXPECT_EQ(bar->GetIconSize(), CSize(40, 40));
    EXPECT_EQ(bar->GetLargeIconSize(), CSize(40, 40));
    bar->SetButtonSize(CSize(23, 22));  // a bar with its own button size keeps small icons
    EXPECT_EQ(bar->GetIconSize(), small);
    EXPECT_EQ(bar->GetLargeIconSize(), CSize(16, 16));
    bar->SetButtonSize(CSize(0, 0));
    options->szLargeIcons = CSize(0, 0);
    options->szIcons = CSize(20, 20);
    EXPECT_EQ(bar->GetLargeIconSize(FALSE), CSize(40, 40));  // the base doubled
    EXPECT_EQ(bar->GetLargeIconSize(TRUE), large);
    options->bLargeIcons = FALSE;
    options->szIcons = CSize(0, 0);

    // "ShowTextBelowIcons" 2 is the site's setting; 0 and 1 are the bar's.
    options->bShowTextBelowIcons = TRUE;
    EXPECT_TRUE(bar->GetShowTextBelowIcons());
    bar->ShowTextBelowIcons(0);
    EXPECT_FALSE(bar->GetShowTextBelowIcons());
    bar->ShowTextBelowIcons(2);
}

// A click on a docked bar leaves the activation with a floating pane that
// has the focus while the application is active.
TEST_F(ToolBarLayoutTest, ClickKeepsTheFocusInAFloatingPane)
{
    struct Case {
        const char* what;
        bool paneFrame;
        LRESULT answer;
    };
    const Case cases[] = {
        {"focus in a floating pane", true, MA_NOACTIVATE},
        {"focus in another window", false, MA_ACTIVATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWnd* owner = c.paneFrame ? new CPaneFrameWnd() : new CWnd();
        ASSERT_TRUE(owner->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"pane", WS_POPUP | WS_VISIBLE,
            CRect(700, 100, 900, 200), frame, 0));
        CWnd edit;
        ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), owner, 1));
        ::SetForegroundWindow(owner->GetSafeHwnd());
        edit.SetFocus();
        testsupport::PumpMessages();
        ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
        EXPECT_EQ(bar->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->GetSafeHwnd()),
                      MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            c.answer);
        edit.DestroyWindow();
        owner->DestroyWindow();
        if (!c.paneFrame)
            delete owner;
    }
}
