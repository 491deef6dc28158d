// Popup bars without input: filling a bar from a menu (groups, breaks,
// states, sub-menus with their ids), the factory the popup-menu routine and
// the collections use, copies of a popup's own settings, and the popup's
// window (class, styles, no activation, right to left without a site), the
// colour of a scrolling popup's arrows, its expand button (made without
// losing the hot control) and group gaps when scrolled, the chosen id of a
// menu whose closing removes the chosen control, the item and the popup's
// bar a site-less submenu asks of its own owner, the end of the gripper's
// hover, where its resize grip answers, a checked item's mark and image in a
// check column of their own, and which labels keep the icon column before
// their caption.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/state_icons.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/ImageManager.h"

namespace {

CKitPopupBar* NewPopup()
{
    return static_cast<CKitPopupBar*>(RUNTIME_CLASS(CKitPopupBar)->CreateObject());
}

TEST(PopupBarFill, SeparatorsAndBarBreaksBeginGroupsAndBreaksAreFlagged)
{
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_STRING, 100, L"&Open");
    menu.AppendMenuW(MF_SEPARATOR);
    menu.AppendMenuW(MF_STRING, 101, L"&Save");
    menu.AppendMenuW(MF_STRING | MF_MENUBARBREAK, 102, L"&Print");
    menu.AppendMenuW(MF_STRING | MF_MENUBREAK, 103, L"&Close");
    menu.AppendMenuW(MF_STRING, 0, L"no id");  // counts as a separator
    menu.AppendMenuW(MF_STRING | MF_CHECKED | MF_GRAYED, 104, L"E&xit");

    CKitPopupBar* popup = NewPopup();
    ASSERT_TRUE(popup->FillFromMenu(&menu, TRUE));
    ASSERT_EQ(popup->GetControlCount(), 5);
    struct Row {
        int id;
        BOOL beginGroup;
        DWORD breakFlag;
    };
    const Row rows[] = {
        {100, FALSE, 0},
        {101, TRUE, 0},                    // after the separator
        {102, TRUE, ControlFlagBreak},     // a bar break: new column and group
        {103, FALSE, ControlFlagBreak},    // a plain break: new column only
        {104, TRUE, 0},                    // after the item without an id
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CKitControl* control = popup->GetControl(i);
        EXPECT_EQ(control->GetId(), rows[i].id);
        EXPECT_EQ(control->GetBeginGroup(), rows[i].beginGroup);
        EXPECT_EQ(control->GetFlags() & ControlFlagBreak, rows[i].breakFlag);
    }
    EXPECT_EQ(popup->GetControl(4)->GetChecked(), 1);
    EXPECT_EQ(popup->GetControl(4)->GetEnabled(), 0);
    EXPECT_NE(popup->GetControl(0)->GetEnabled(), 0);

    // Filling again replaces; a handle that is not a menu fills nothing.
    ASSERT_TRUE(popup->FillFromMenu(&menu, TRUE));
    EXPECT_EQ(popup->GetControlCount(), 5);
    CMenu notMenu;
    notMenu.Attach(reinterpret_cast<HMENU>(static_cast<INT_PTR>(0x1234)));
    EXPECT_FALSE(popup->FillFromMenu(&notMenu, TRUE));
    notMenu.Detach();
    EXPECT_EQ(popup->GetControlCount(), 5);
    popup->InternalRelease();
}

TEST(PopupBarFill, ADockedBarsFrameLaysItsBarsOutAgainWhenNextIdle)
{
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"frame", WS_POPUP, CRect(0, 0, 200, 100)));
    CKitCommandBar* bar = new CKitCommandBar();
    ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_CHILD, CRect(0, 0, 100, 20), frame, 1));
    frame->m_nIdleFlags = 0;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_STRING, 100, L"&Open");
    ASSERT_TRUE(bar->FillFromMenu(&menu, TRUE));
    EXPECT_EQ(frame->m_nIdleFlags & (CFrameWnd::idleLayout | CFrameWnd::idleNotify),
        CFrameWnd::idleLayout | CFrameWnd::idleNotify);
    bar->DestroyWindow();
    bar->InternalRelease();
    frame->DestroyWindow();
}

TEST(PopupBarFill, SubMenusBecomePopupBarsOnceTheFactoryIsInstalled)
{
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenuW(MF_STRING, 200, L"&Inner");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"&Name\t1234");

    EXPECT_EQ(CreatePopupBarObject(nullptr), nullptr);
    InstallPopupBarFactory();
    CKitPopupBar* popup = CreatePopupBarObject(nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsPopupBar());
    EXPECT_EQ(popup->GetType(), barTypePopup);
    EXPECT_EQ(popup->GetPosition(), barPopup);
    ASSERT_TRUE(popup->FillFromMenu(&menu, TRUE));
    ASSERT_EQ(popup->GetControlCount(), 1);
    CKitControl* control = popup->GetControl(0);
    ASSERT_TRUE(control->IsKindOf(RUNTIME_CLASS(CKitControlPopup)));
    EXPECT_EQ(control->GetId(), 1234);
    EXPECT_EQ(control->GetCaption(), CString(L"&Name"));
    CKitCommandBar* inner = control->GetCommandBar();
    ASSERT_NE(inner, nullptr);
    ASSERT_TRUE(inner->IsKindOf(RUNTIME_CLASS(CKitPopupBar)));
    EXPECT_EQ(inner->GetTitle(), CString(L"Name"));
    ASSERT_EQ(inner->GetControlCount(), 1);
    EXPECT_EQ(inner->GetControl(0)->GetId(), 200);

    // A site makes its sub-menu bars through the same factory.
    CKitCommandBarSite site;
    CKitCommandBar* fromSite = site.CreatePopupBarObject();
    EXPECT_TRUE(fromSite->IsKindOf(RUNTIME_CLASS(CKitPopupBar)));
    EXPECT_EQ(fromSite->GetSite(), &site);
    fromSite->InternalRelease();
    popup->InternalRelease();
    SetPopupBarFactory(nullptr);
}

TEST(PopupBarCommands, SubMenuEntriesAreNeverDisabledForWantOfAHandler)
{
    // The owner handles no command: a plain entry is disabled, the entry of
    // a sub-menu (whose id is its menu's handle) stays enabled.
    CFrameWnd* frame = new CFrameWnd();
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10)));
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenuW(MF_STRING, 201, L"&Inner");
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"&Sub");
    menu.AppendMenuW(MF_STRING, 101, L"&Plain");
    CKitPopupBar* popup = NewPopup();
    ASSERT_TRUE(popup->FillFromMenu(&menu, TRUE));
    popup->SetOwnerWindow(frame);
    ASSERT_TRUE(popup->CreatePopupWindow());
    popup->SetWindowPos(nullptr, 100, 100, 100, 60, SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOZORDER);
    popup->OnIdleUpdate(TRUE, 0);
    EXPECT_NE(popup->GetControl(0)->GetEnabled(), 0);
    EXPECT_EQ(popup->GetControl(1)->GetEnabled(), 0);
    popup->InternalRelease();
    frame->DestroyWindow();
}

// The owner of the popups of the popup-control tests: counts its commands.
class CommandFrame : public CFrameWnd {
public:
    int commands = 0;

protected:
    void OnCommandAny(UINT /*nID*/) { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandFrame, CFrameWnd)
    ON_COMMAND_RANGE(100, 299, OnCommandAny)
END_MESSAGE_MAP()

TEST(PopupControl, ASplitButtonWithItsFaceDisabledOpensOnEnterInsteadOfExecuting)
{
    CommandFrame* frame = new CommandFrame();
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10)));
    InstallPopupBarFactory();
    CKitPopupBar* parent = NewPopup();
    parent->SetOwnerWindow(frame);
    CKitControl* control = parent->GetControls()->Add(ControlTypeSplitButtonPopup, 150);
    control->SetCaption(L"&Split");
    ASSERT_TRUE(control->IsKindOf(RUNTIME_CLASS(CKitControlPopup)));
    CKitCommandBar* bar = control->GetCommandBar();
    ASSERT_TRUE(bar != nullptr && bar->IsPopupBar());
    bar->GetControls()->Add(ControlTypeButton, 151)->SetCaption(L"&Inner");
    ASSERT_TRUE(parent->CreatePopupWindow());

    struct Row {
        int enabled;
        BOOL opens;
        int commands;
    };
    const Row rows[] = {{1, FALSE, 1}, {5, TRUE, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.enabled);
        frame->commands = 0;
        control->SetEnabled(row.enabled);
        control->OnClick(TRUE, CPoint(0, 0));
        EXPECT_EQ(control->IsPopupOpen(), row.opens);
        EXPECT_EQ(bar->IsVisible(), row.opens);
        EXPECT_EQ(frame->commands, row.commands);
        parent->SetPopupedIndex(-1);
        EXPECT_FALSE(bar->IsVisible());
    }
    // An arrow part that is disabled opens nothing.
    control->SetEnabled(4);
    EXPECT_FALSE(control->SetPopupOpen(TRUE));
    // The hot part follows the pointer: the face (4), the arrow (5; in a
    // popup the last 20 pixels).
    control->SetEnabled(TRUE);
    control->SetRect(CRect(0, 0, 100, 20));
    control->SetSelectedValue(1);
    control->OnMouseMove(CPoint(10, 10));
    EXPECT_EQ(control->GetSelected(), 4);
    control->OnMouseMove(CPoint(90, 10));
    EXPECT_EQ(control->GetSelected(), 5);
    parent->InternalRelease();
    frame->DestroyWindow();
    SetPopupBarFactory(nullptr);
}

// Answers the create-control request by making the item a popup when it is
// the one it was told of, and the request for that popup's bar with its own
// bar when it has one.
class PopupMakingOwner : public CWnd {
public:
    int popupId = 0;
    CKitCommandBar* offeredBar = nullptr;
    int barRequests = 0;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CMDBAR_CREATEBAR) {
            ++barRequests;
            auto* request = reinterpret_cast<KIT_CREATEBAR*>(lParam);
            if (offeredBar != nullptr && request->nId == static_cast<UINT>(popupId)) {
                request->pCommandBar = offeredBar;
                offeredBar = nullptr;  // the control takes this reference
            }
            *pResult = request->pCommandBar != nullptr;
            return TRUE;
        }
        if (message == WM_CMDBAR_CREATECONTROL) {
            auto* record = reinterpret_cast<KIT_CREATECONTROL*>(lParam);
            const BOOL bMine = record->nId == popupId;
            if (bMine)
                record->controlType = ControlTypePopup;
            *pResult = bMine;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

TEST(PopupControl, MenuItemsAddedToAnOpenSubmenuWithoutASiteAskTheSubmenusOwner)
{
    // The open submenu has an owner window of its own; the top bar's owner
    // would make the item a plain button and give its popup a bar of its own.
    PopupMakingOwner inner, outer;
    inner.popupId = 48010;
    ASSERT_TRUE(inner.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(outer.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    InstallPopupBarFactory();
    CKitPopupBar* parent = NewPopup();
    parent->SetOwnerWindow(&outer);
    CKitControl* control = parent->GetControls()->Add(ControlTypePopup, 170);
    control->SetCaption(L"&More");
    CKitCommandBar* sub = control->GetCommandBar();
    ASSERT_TRUE(sub != nullptr && sub->IsPopupBar());
    sub->GetControls()->Add(ControlTypeButton, 171)->SetCaption(L"&Inner");
    sub->SetOwnerWindow(&inner);
    ASSERT_TRUE(parent->CreatePopupWindow());
    ASSERT_TRUE(control->SetPopupOpen(TRUE));
    ASSERT_EQ(sub->GetParentCommandBar(), parent);

    // The same window is asked for the new popup's bar.
    CKitPopupBar* offered = NewPopup();
    inner.offeredBar = offered;
    outer.barRequests = 0;  // the outer owner made the submenu's own bar
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenuW(MF_STRING, 48010, L"&Show");
    CKitControl* made = sub->GetControls()->AddMenuItem(&menu, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), ControlTypePopup);
    EXPECT_EQ(inner.barRequests, 1);
    EXPECT_EQ(outer.barRequests, 0);
    EXPECT_EQ(made->GetCommandBar(), offered);
    EXPECT_EQ(offered->GetTitle(), CString(L"Show"));
    if (inner.offeredBar != nullptr)
        inner.offeredBar->InternalRelease();

    parent->SetPopupedIndex(-1);
    parent->InternalRelease();
    SetPopupBarFactory(nullptr);
    inner.DestroyWindow();
    outer.DestroyWindow();
}

TEST(PopupControl, APopupWhoseOwnerLostItsBarWindowDoesNotShow)
{
    InstallPopupBarFactory();
    CKitPopupBar* parent = NewPopup();  // no window
    CKitControl* control = parent->GetControls()->Add(ControlTypePopup, 161);
    CKitCommandBar* own = control->GetCommandBar();
    ASSERT_TRUE(own != nullptr && own->IsPopupBar());
    EXPECT_FALSE(control->SetPopupOpen(TRUE));
    EXPECT_FALSE(own->Popup(control, FALSE));
    EXPECT_EQ(own->GetSafeHwnd(), nullptr);
    EXPECT_FALSE(own->IsTrackingMode());
    parent->InternalRelease();
    SetPopupBarFactory(nullptr);
}

TEST(PopupControl, APopupCannotBeDroppedIntoItsOwnBar)
{
    CKitPopupBar* parent = NewPopup();
    CKitControl* control = parent->GetControls()->Add(ControlTypePopup, 160);
    CKitCommandBar* own = control->GetCommandBar();
    ASSERT_NE(own, nullptr);
    CKitPopupBar* other = NewPopup();
    DWORD effect = 0;
    EXPECT_FALSE(control->IsCustomizeDragOverAvail(own, CPoint(0, 0), &effect));
    EXPECT_TRUE(control->IsCustomizeDragOverAvail(other, CPoint(0, 0), &effect));
    other->InternalRelease();
    parent->InternalRelease();
}

// Hears of closed popups; what it does then is the test's.
class PopupClosedFrame : public CFrameWnd {
public:
    std::function<void()> onPopupClosed;

    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CMDBAR_POPUPCLOSED && onPopupClosed)
            onPopupClosed();
        return CFrameWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// A menu tracked for the chosen command answers its id also when the
// handler of the closed popup empties the popup, the chosen control with it.
TEST(PopupBarReturnCommand, TheChosenIdIsReturnedAlsoWhenClosingTheMenuRemovesTheControl)
{
    testsupport::FreedMemoryTrap trap;  // a read of the control once gone ends the program
    PopupClosedFrame* frame = new PopupClosedFrame();
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10)));
    CKitPopupBar* popup = NewPopup();
    popup->SetOwnerWindow(frame);
    CKitControl* chosen = popup->GetControls()->Add(ControlTypeButton, 140);
    chosen->SetCaption(L"&Chosen");
    ASSERT_TRUE(popup->CreatePopupWindow());
    ASSERT_TRUE(popup->SetTrackingMode(trackingOn, FALSE, FALSE));
    int result = 0;
    popup->SetReturnCmdSlot(&result);
    frame->onPopupClosed = [&] { popup->GetControls()->RemoveAll(); };
    chosen->OnExecute();
    EXPECT_EQ(140, result);
    EXPECT_EQ(0, popup->GetControlCount());
    EXPECT_FALSE(popup->IsTrackingMode());
    popup->SetReturnCmdSlot(nullptr);
    popup->InternalRelease();
    frame->DestroyWindow();
}

// Closing an open submenu tells the site; a handler that removes the
// submenu's item (and so lets its bar go) ends the closing safely.
TEST(PopupBarReturnCommand, ClosingASubmenuWhoseItemTheSiteRemovesEndsSafely)
{
    testsupport::FreedMemoryTrap trap;  // a use of the item or its bar once gone ends the program
    InstallPopupBarFactory();
    PopupClosedFrame* frame = new PopupClosedFrame();
    ASSERT_TRUE(frame->Create(nullptr, L"owner", WS_POPUP, CRect(0, 0, 10, 10)));
    CKitPopupBar* parent = NewPopup();
    parent->SetOwnerWindow(frame);
    CKitControl* item = parent->GetControls()->Add(ControlTypePopup, 175);
    item->SetCaption(L"&More");
    CKitCommandBar* sub = item->GetCommandBar();
    ASSERT_TRUE(sub != nullptr && sub->IsPopupBar());
    sub->GetControls()->Add(ControlTypeButton, 176)->SetCaption(L"&Inner");
    sub->SetOwnerWindow(frame);
    ASSERT_TRUE(parent->CreatePopupWindow());
    ASSERT_TRUE(parent->SetTrackingMode(trackingOn, FALSE, FALSE));
    ASSERT_TRUE(parent->SetPopupedIndex(0));
    ASSERT_TRUE(sub->IsTrackingMode());
    int closed = 0;
    frame->onPopupClosed = [&] {
        if (closed++ == 0)
            parent->GetControls()->RemoveAll();
    };
    parent->SetPopupedIndex(-1);
    EXPECT_GE(closed, 1);
    EXPECT_EQ(0, parent->GetControlCount());
    EXPECT_EQ(-1, parent->GetPopupedIndex());
    frame->onPopupClosed = nullptr;
    parent->SetTrackingMode(trackingOff, FALSE, FALSE);
    parent->InternalRelease();
    SetPopupBarFactory(nullptr);
    frame->DestroyWindow();
}

TEST(PopupBarCopy, ClonesKeepThePopupsOwnSettings)
{
    CKitPopupBar* popup = NewPopup();
    popup->SetShowShadow(FALSE);
    popup->SetContextMenu(TRUE);
    popup->SetBordersValue(CRect(1, 2, 3, 4));
    popup->SetSeparateCheckColumn(TRUE);
    popup->GetControls()->Add(ControlTypeButton, 300)->SetCaption(L"&Copy");
    CKitCommandBar* clone = popup->Clone(TRUE);
    ASSERT_TRUE(clone->IsKindOf(RUNTIME_CLASS(CKitPopupBar)));
    auto* copy = static_cast<CKitPopupBar*>(clone);
    EXPECT_FALSE(copy->IsShowShadow());
    EXPECT_TRUE(copy->IsContextMenu());
    EXPECT_EQ(copy->m_rcBorders, CRect(1, 2, 3, 4));
    EXPECT_TRUE(copy->HasSeparateCheckColumn());
    ASSERT_EQ(copy->GetControlCount(), 1);
    EXPECT_EQ(copy->GetControl(0)->GetId(), 300);
    clone->InternalRelease();

    // A popup tool bar uses its own borders; a popup those of its look.
    CKitPopupToolBar* toolBar = CreatePopupToolBarObject(nullptr);
    EXPECT_EQ(toolBar->GetType(), barTypeNormal);
    EXPECT_EQ(toolBar->GetBorders(), CRect(2, 4, 2, 4));
    toolBar->InternalRelease();
    popup->InternalRelease();
}

TEST(PopupBarWindow, RegistersItsClassAndNeverTakesActivation)
{
    CKitPopupBar* popup = NewPopup();
    popup->SetTitle(L"Edit");
    ASSERT_TRUE(popup->CreatePopupWindow());
    HWND hWnd = popup->GetSafeHwnd();
    wchar_t className[32] = {};
    ::GetClassNameW(hWnd, className, 32);
    EXPECT_STREQ(className, L"KitPopupBar");
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)) & 0x86000100u, 0x86000100u);
    EXPECT_NE(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_EQ(::SendMessageW(hWnd, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    // Synchronised activation: the popup reports active with its frame.
    EXPECT_EQ(::SendMessageW(hWnd, 0x036D, 0x40, 0), 1);
    EXPECT_EQ(::SendMessageW(hWnd, 0x036D, 0x04, 0), 0);
    wchar_t title[16] = {};
    ::GetWindowTextW(hWnd, title, 16);
    EXPECT_STREQ(title, L"Edit");
    // Created again, it keeps its window.
    EXPECT_TRUE(popup->CreatePopupWindow());
    EXPECT_EQ(popup->GetSafeHwnd(), hWnd);
    popup->InternalRelease();
    EXPECT_FALSE(::IsWindow(hWnd));
}

// Without a site, a popup reads right to left when its images are set to
// be mirrored always; mirroring only for right-to-left DCs is no reason.
TEST(PopupBarWindow, WithoutASiteImagesMirroredAlwaysMakeTheWindowRightToLeft)
{
    struct Row {
        int drawReverse;
        bool rightToLeft;
    };
    const Row rows[] = {{1, true}, {2, false}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.drawReverse);
        CKitPopupBar* popup = NewPopup();
        CKitImageManager* images = new CKitImageManager();
        images->m_nDrawReverse = row.drawReverse;
        popup->SetImageManager(images);
        ASSERT_TRUE(popup->CreatePopupWindow());
        EXPECT_EQ((::GetWindowLongW(popup->GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0, row.rightToLeft);
        popup->InternalRelease();
    }
}

// The arrows of a scrolling popup are drawn in the colour manager's text
// colour, so a colour set there shows in them.
TEST(PopupBarScrolling, ScrollArrowsTakeTheColourManagersTextColour)
{
    CKitPopupBar* popup = NewPopup();
    for (int id = 100; id < 130; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption(L"Item");
    const CSize full = popup->CalcDynamicSize(0, 0);
    const CSize scrolled(full.cx, 150);
    ASSERT_TRUE(popup->CreatePopupWindow());  // drawn off screen, in a window of that size
    popup->SetWindowPos(nullptr, 0, 0, scrolled.cx, scrolled.cy, SWP_NOACTIVATE | SWP_NOZORDER);
    popup->m_nFirstVisible = 5;
    popup->LayoutScrolled(&scrolled, FALSE, FALSE);
    const CRect down = popup->GetScrollDownRect(), up = popup->GetScrollUpRect();
    ASSERT_FALSE(down.IsRectEmpty());
    ASSERT_FALSE(up.IsRectEmpty());

    const COLORREF arrow = RGB(200, 30, 90);
    CKitColorManager::Instance()->SetColor(COLOR_BTNTEXT, arrow);
    toolkittest::PixelCanvas canvas(scrolled.cx, scrolled.cy);
    popup->DrawCommandBar(canvas.DC(), CRect(CPoint(0, 0), scrolled));
    RefreshToolkitColors();
    // Inside each triangle, one pixel towards its tip from the centre line.
    EXPECT_EQ(canvas.At(down.CenterPoint().x, down.CenterPoint().y + 1), arrow);
    EXPECT_EQ(canvas.At(up.CenterPoint().x, up.CenterPoint().y - 1), arrow);
    popup->InternalRelease();
}

// A scrolled popup that hides rarely used controls keeps its expand button
// in the bottom border, making it when no measure has yet; a control that
// begins a group leaves the separator's gap above it also when it is the
// first one shown.
TEST(PopupBarScrolling, TheExpandButtonIsMadeAndAGroupAtTheTopKeepsItsGap)
{
    CKitPopupBar* popup = NewPopup();
    for (int id = 100; id < 130; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption(L"Item");
    popup->GetControl(10)->SetBeginGroup(TRUE);
    const CSize full = popup->CalcDynamicSize(0, 0);
    ASSERT_EQ(popup->GetControls()->FindById(KIT_ID_POPUP_EXPAND), nullptr);
    const CSize scrolled(full.cx, 200);
    CKitPaintManager* paint = popup->GetPaintManager();
    CClientDC dc(nullptr);
    const int separator = paint->DrawCommandBarSeparator(&dc, popup, nullptr, FALSE).cy;
    const int expandHeight = paint->DrawSpecialControl(&dc, 1, nullptr, popup, FALSE, nullptr).cy;
    ASSERT_GT(separator, 0);
    ASSERT_GT(expandHeight, 0);
    const CRect borders = popup->GetBorders();

    popup->m_bHasHidden = TRUE;  // rarely used controls hidden, no button yet
    popup->m_nFirstVisible = 10;
    popup->LayoutScrolled(&scrolled, FALSE, FALSE);
    CKitControl* expand = popup->GetControls()->FindById(KIT_ID_POPUP_EXPAND);
    ASSERT_NE(expand, nullptr);
    EXPECT_TRUE(expand->IsTemporary());
    EXPECT_EQ(expand->GetHideFlags(), 0u);
    EXPECT_EQ(expand->GetRect(),
        CRect(borders.left, scrolled.cy - borders.bottom - expandHeight, scrolled.cx - borders.right,
            scrolled.cy - borders.bottom));
    EXPECT_EQ(popup->GetScrollDownRect().bottom, expand->GetRect().top);

    const CRect up = popup->GetScrollUpRect();
    ASSERT_FALSE(up.IsRectEmpty());
    EXPECT_EQ(popup->GetControl(10)->GetRect().top, up.bottom + separator);
    EXPECT_EQ(popup->GetControl(11)->GetRect().top, popup->GetControl(10)->GetRect().bottom);
    popup->InternalRelease();
}

// The expand button made in the middle of a scrolled layout moves no other
// control: the hot control stays hot (and selected).
TEST(PopupBarScrolling, MakingTheExpandButtonKeepsTheHotControl)
{
    CKitPopupBar* popup = NewPopup();
    for (int id = 100; id < 130; ++id)
        popup->GetControls()->Add(ControlTypeButton, id)->SetCaption(L"Item");
    const CSize full = popup->CalcDynamicSize(0, 0);
    const CSize scrolled(full.cx, 200);
    popup->m_bHasHidden = TRUE;  // rarely used controls hidden, no button yet
    popup->m_nHotControl = 20;
    popup->GetControl(20)->SetSelectedValue(2);
    popup->m_nLastVisible = 21;
    popup->LayoutScrolled(&scrolled, TRUE, FALSE);
    ASSERT_NE(popup->GetControls()->FindById(KIT_ID_POPUP_EXPAND), nullptr);
    EXPECT_EQ(popup->GetHotIndex(), 20);
    EXPECT_EQ(popup->GetControl(20)->GetSelected(), 2);
    EXPECT_FALSE(popup->GetControl(20)->GetHideFlags() & HideFlagScroll);
    popup->InternalRelease();
}

// The gripper's hover timer ends once the pointer is off the gripper, also
// when it left before the gripper became hot.
TEST(PopupBarTearOff, TheHoverTimerEndsWhenThePointerLeftBeforeTheGripperWasHot)
{
    CKitPopupBar* popup = NewPopup();
    popup->GetControls()->Add(ControlTypeButton, 100)->SetCaption(L"Item");
    popup->m_bTearOffPopup = TRUE;
    ASSERT_TRUE(popup->CreatePopupWindow());
    // Off every screen: the pointer is never over it.
    popup->SetWindowPos(nullptr, -5000, -5000, 100, 60, SWP_NOACTIVATE | SWP_NOZORDER);
    popup->m_rcTearOffGripper = CRect(2, 2, 98, 8);
    popup->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 4));  // a move onto the gripper arms the timer
    ASSERT_NE(popup->m_nGripperTimer, 0u);
    popup->SendMessage(WM_TIMER, 5003, 0);
    EXPECT_FALSE(popup->m_bGripperHot);
    EXPECT_EQ(popup->m_nGripperTimer, 0u);
    popup->InternalRelease();
}

// The grip comes from the first visible gallery that can be resized; one
// that cannot be resized before it gives none.
TEST(PopupBarResizeGrip, TheFirstResizableGalleryGivesTheGrip)
{
    CKitCommandBarSite site;
    site.EnableActions();
    CKitControlAction* entries = site.AddAction(200);  // the site keeps the entries
    auto* items = new CKitGalleryItemSet();
    items->SetItemSize(CSize(50, 20));
    items->AddItem(300, L"E0");
    entries->SetTarget(items);
    CKitPopupBar* popup = NewPopup();
    auto* fixed = new CKitControlGallery();
    popup->GetControls()->Add(fixed, 200);
    fixed->SetAction(entries);
    fixed->SetResizable(0);
    fixed->SetWidth(100);
    fixed->SetHeight(40);
    auto* resizable = new CKitControlGallery();
    popup->GetControls()->Add(resizable, 201);
    resizable->SetAction(entries);
    resizable->SetResizable(2);
    resizable->SetWidth(100);
    resizable->SetHeight(40);
    const CSize size = popup->CalcDynamicSize(0, 0);
    EXPECT_EQ(popup->GetResizeGripKind(), 2);
    EXPECT_EQ(popup->GetResizeGripRect(), CRect(0, size.cy - 8, size.cx, size.cy));
    popup->InternalRelease();
}

// Where the resize grip answers: the whole strip for a height-only grip,
// only the square at its right end for the others, nothing without a grip.
TEST(PopupBarResizeGrip, TheGripIsTheStripOrTheSquareAtItsRightEnd)
{
    CKitPopupBar* popup = NewPopup();
    struct Row {
        int kind;
        CRect strip;
        CPoint point;
        BOOL hit;
    };
    const Row rows[] = {
        {2, CRect(0, 100, 120, 108), CPoint(5, 104), TRUE},       // height only: anywhere on the strip
        {2, CRect(0, 100, 120, 108), CPoint(5, 99), FALSE},       // above it
        {3, CRect(0, 100, 120, 111), CPoint(5, 105), FALSE},      // left of the square
        {3, CRect(0, 100, 120, 111), CPoint(109, 105), TRUE},     // the square's left edge
        {1, CRect(0, 100, 120, 111), CPoint(108, 105), FALSE},    // just left of it
        {0, CRect(0, 100, 120, 111), CPoint(115, 105), FALSE},    // no grip
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        popup->m_nResizeGripKind = row.kind;
        popup->m_rcResizeGripper = row.strip;
        EXPECT_EQ(popup->HitResizeGrip(row.point), row.hit) << row.point.x << "," << row.point.y;
    }
    popup->InternalRelease();
}

// A popup drawn by the theme of an id, with the state icons as its images.
struct ThemedPopup {
    explicit ThemedPopup(int themeId) : theme(CKitPaintManager::CreateTheme(themeId))
    {
        theme->RefreshMetrics();
        theme->InternalAddRef();  // the popup takes a reference
        popup->SetPaintManager(theme);
        icons.Manager()->InternalAddRef();
        popup->SetImageManager(icons.Manager());
    }
    ~ThemedPopup()
    {
        popup->InternalRelease();
        theme->InternalRelease();
    }
    ThemedPopup(const ThemedPopup&) = delete;
    ThemedPopup& operator=(const ThemedPopup&) = delete;

    CKitPaintManager* theme;
    CKitPopupBar* popup = NewPopup();
    toolkittest::StateIcons icons;
};

} // namespace

// A popup showing check marks in a column of their own: a checked item with
// an image gets its mark in the first cell, as an item without an image has
// it, and its image in the next cell; the caption starts one cell later, and
// the row measures one cell wider for it. Without the column the image
// stands in the first cell. In the Office look and the default look.
TEST(PopupBarCheckColumn, CheckedItemWithAnImageShowsMarkAndImageInCellsOfTheirOwn)
{
    using toolkittest::StateIcons;
    const COLORREF kBack = RGB(230, 250, 190);
    const int kRowWidth = 200;
    struct Box {
        int left = INT_MAX, right = -1;  // columns, inclusive; right -1 when empty
    };
    for (int themeId : {1, 0}) {
        SCOPED_TRACE(themeId == 1 ? "Office" : "default");
        ThemedPopup themed(themeId);
        CKitPaintManager* theme = themed.theme;
        CKitPopupBar* popup = themed.popup;
        CKitControl* withImage = popup->GetControls()->Add(ControlTypeButton, 100);
        CKitControl* plain = popup->GetControls()->Add(ControlTypeButton, 101);
        for (CKitControl* control : {withImage, plain})
            control->SetChecked(1);
        withImage->SetIconId(StateIcons::kId);
        const CSize cell = theme->GetPopupBarImageCellSize(popup);

        auto draw = [&](CKitControl* row, BOOL column, const wchar_t* caption) {
            popup->SetSeparateCheckColumn(column);
            row->SetCaption(caption);
            row->SetRect(CRect(0, 0, kRowWidth, cell.cy));
            toolkittest::PixelCanvas canvas(kRowWidth, cell.cy, kBack);
            theme->DrawPopupBarControl(canvas.DC(), row, TRUE);
            return canvas.Pixels();
        };
        // The columns where a picture has pixels that pass a test.
        auto columns = [&](const testsupport::WindowPixels& px, const auto& pass) {
            Box box;
            for (int y = 0; y < px.height; ++y)
                for (int x = 0; x < px.width; ++x)
                    if (pass(px, x, y)) {
                        box.left = std::min(box.left, x);
                        box.right = std::max(box.right, x);
                    }
            return box;
        };
        auto icon = [&](const testsupport::WindowPixels& px) {
            return columns(px, [](const testsupport::WindowPixels& p, int x, int y) {
                const COLORREF c = p.ColorAt(x, y);
                return c == StateIcons::kNormal || c == StateIcons::kHot || c == StateIcons::kChecked ||
                    c == StateIcons::kDisabled;
            });
        };
        // Where the caption starts: the first column that differs from the
        // same row drawn without a caption.
        auto captionStart = [&](BOOL column) {
            const testsupport::WindowPixels with = draw(withImage, column, L"Go");
            const testsupport::WindowPixels without = draw(withImage, column, L"");
            return columns(with, [&](const testsupport::WindowPixels& p, int x, int y) {
                return p.At(x, y) != without.At(x, y);
            }).left;
        };

        // The mark of a checked item without an image, in the first cell.
        const testsupport::WindowPixels mark = draw(plain, FALSE, L"");
        const Box markBox = columns(mark, [&](const testsupport::WindowPixels& p, int x, int y) {
            return x < cell.cx && p.ColorAt(x, y) != kBack;
        });
        ASSERT_GE(markBox.right, 0);

        // Without the column: the image in the first cell, over the mark box.
        const Box iconOff = icon(draw(withImage, FALSE, L"Go"));
        ASSERT_GE(iconOff.right, 0);
        EXPECT_GE(iconOff.left, markBox.left);
        EXPECT_LE(iconOff.right, markBox.right);

        // With it: the first cell exactly as the item without an image has
        // it, the image in a cell of its own right of it.
        const testsupport::WindowPixels on = draw(withImage, TRUE, L"Go");
        int differing = 0;
        for (int y = 0; y < cell.cy; ++y)
            for (int x = markBox.left; x <= markBox.right; ++x)
                differing += on.At(x, y) != mark.At(x, y);
        EXPECT_EQ(0, differing) << "the mark and its box in the first cell";
        const Box iconOn = icon(on);
        ASSERT_GE(iconOn.right, 0);
        EXPECT_GT(iconOn.left, markBox.right);
        EXPECT_EQ(iconOff.right - iconOff.left, iconOn.right - iconOn.left);

        // The caption after the image, one cell further right; the row is
        // measured one cell wider.
        const int startOff = captionStart(FALSE), startOn = captionStart(TRUE);
        EXPECT_GT(startOff, iconOff.right);
        EXPECT_GT(startOn, iconOn.right);
        EXPECT_EQ(cell.cx, startOn - startOff);
        toolkittest::PixelCanvas measure(10, 10);
        popup->SetSeparateCheckColumn(FALSE);
        const CSize sizeOff = theme->DrawPopupBarControl(measure.DC(), withImage, FALSE);
        popup->SetSeparateCheckColumn(TRUE);
        const CSize sizeOn = theme->DrawPopupBarControl(measure.DC(), withImage, FALSE);
        EXPECT_EQ(cell.cx, sizeOn.cx - sizeOff.cx);
        EXPECT_EQ(sizeOff.cy, sizeOn.cy);
    }
}

// With the label indent switched off, a label's caption starts at the row's
// left unless the label shows an image: one with an image and a style that
// shows it keeps the icon column before its caption; a caption-only label
// shows none, so its caption is not indented either.
TEST(PopupBarLabel, OnlyALabelThatShowsItsImageKeepsTheIconColumn)
{
    using toolkittest::StateIcons;
    ThemedPopup themed(1);
    CKitPaintManager* theme = themed.theme;
    theme->m_bOffsetPopupLabelText = FALSE;
    CKitControl* label = themed.popup->GetControls()->Add(ControlTypeLabel, 100);
    label->SetCaption(L"Recent");
    const int column = theme->GetPopupBarIconColumnWidth(themed.popup);
    ASSERT_GT(column, 1);
    toolkittest::PixelCanvas measure(10, 10);
    const int plainWidth = theme->DrawPopupBarControl(measure.DC(), label, FALSE).cx;

    const struct {
        int style;
        UINT iconId;
        int gutter;
    } rows[] = {
        {ButtonStyleAutomatic, 0, 0},
        {ButtonStyleCaption, 0, 0},
        {ButtonStyleAutomatic, StateIcons::kId, column - 1},
        {ButtonStyleIconAndCaption, StateIcons::kId, column - 1},
        {ButtonStyleCaption, StateIcons::kId, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "style " << row.style << " icon " << row.iconId);
        label->SetStyle(row.style);
        label->SetIconId(static_cast<int>(row.iconId));
        EXPECT_EQ(plainWidth + row.gutter, theme->DrawPopupBarControl(measure.DC(), label, FALSE).cx);
    }
}
