// The ribbon's quick access bar in a real frame: its controls living in both
// the quick-access collection and the ribbon's controls, the ribbon's fixed
// controls that customization may neither remove nor store, the overflow
// into the more button's popup, the row's place beside each kind of system
// button, the customize menu's candidate list, keyboard tips "1".."9",
// "01".."09" (and no caption tip as well without tabs) and the digit keys,
// with or without tabs.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

namespace {

const COLORREF kCustomizeFace = RGB(250, 120, 40);
const COLORREF kMoreFace = RGB(40, 200, 220);
const COLORREF kIcon = RGB(40, 120, 40);
const int kFirstId = 7001;

// The frame records the commands the quick-access controls send.
class QuickAccessFrame : public CFrameWnd {
public:
    std::vector<int> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM /*lParam*/) override
    {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

class QuickAccessTest : public testing::Test {
protected:
    void SetUp() override
    {
        skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\n");
        skin.AddStates(L"RIBBONQUICKACCESSBUTTON", 12, 12, std::vector<COLORREF>(5, kCustomizeFace), kCustomizeFace);
        skin.AddStates(L"RIBBONQUICKACCESSMORE", 12, 12, std::vector<COLORREF>(4, kMoreFace), kMoreFace);
        ASSERT_TRUE(skin.Load());
        images = new CKitImageManager();
        for (int i = 0; i < 20; ++i) {
            CKitImageManagerImage image(toolkittest::SolidIcon(16, kIcon), FALSE);
            images->SetIcon(image, UINT(kFirstId + i), CSize(16, 16));
        }
        site.SetPaintManager(CKitPaintManager::CreateTheme(5));  // the skin theme: the skin draws the ribbon
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        site.GetOptions()->bShowKeyboardTips = TRUE;
        site.SetImageManager(images);
        ASSERT_TRUE(frame->Create(nullptr, L"quick access", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(20, 20, 1020, 420)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        home->GetGroups()->Add(L"Clipboard", 100)->Add(ControlTypeButton, 6001)->SetCaption(L"Paste");
        ribbon->AddTab(L"&View", 2);
    }
    void TearDown() override
    {
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    CKitRibbonQuickAccessControls* Quick() const { return ribbon->GetQuickAccessControls(); }
    CKitControl* AddQuick(int i)
    {
        CKitControl* control = Quick()->Add(ControlTypeButton, kFirstId + i);
        control->SetCaption((L"Command " + std::to_wstring(i + 1)).c_str());
        return control;
    }
    void Show(int width)
    {
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        SetWidth(width);
    }
    void SetWidth(int width)
    {
        frame->SetWindowPos(nullptr, 0, 0, width, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout();
    }
    // Ids of the quick-access controls pushed out of the row.
    std::vector<int> PushedOut() const
    {
        std::vector<int> ids;
        for (int i = 0; i < Quick()->GetCount(); ++i)
            if ((Quick()->GetAt(i)->GetHideFlags() & 0x02) != 0)
                ids.push_back(Quick()->GetAt(i)->GetId());
        return ids;
    }

    toolkittest::SkinModule skin;
    CKitImageManager* images = nullptr;
    CKitCommandBarSite site;
    QuickAccessFrame* frame = new QuickAccessFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
};

TEST_F(QuickAccessTest, ControlsLiveInBothCollectionsAndLeaveBoth)
{
    CKitControls* controls = ribbon->GetControls();
    CKitControl* a = AddQuick(0);
    CKitControl* b = AddQuick(1);
    AddQuick(2);
    // Order: quick-access controls, customize button, more button, tab
    // control, then the groups' controls.
    ASSERT_GE(controls->GetCount(), 6);
    EXPECT_EQ(controls->GetAt(0), a);
    EXPECT_EQ(controls->GetAt(1), b);
    EXPECT_EQ(controls->GetAt(2)->GetId(), kFirstId + 2);
    EXPECT_EQ(controls->GetAt(3), ribbon->GetQuickAccessCustomizeButton());
    EXPECT_EQ(controls->GetAt(4), ribbon->GetQuickAccessMoreButton());
    EXPECT_EQ(controls->GetAt(5), static_cast<CKitControl*>(ribbon->GetControlTab()));
    EXPECT_EQ(a->GetControls(), controls);  // its index is the ribbon's
    EXPECT_EQ(b->GetIndex(), 1);
    EXPECT_EQ(a->GetParent(), ribbon);
    EXPECT_TRUE(ribbon->IsQuickAccessControl(a));
    EXPECT_TRUE(ribbon->IsQuickAccessControl(ribbon->GetQuickAccessMoreButton()));

    // Removed through the quick access bar: gone from the ribbon too.
    Quick()->Remove(a);
    EXPECT_EQ(Quick()->IndexOf(a), -1);
    EXPECT_EQ(controls->GetAt(0), b);
    // Removed through the ribbon's controls: gone from the quick access bar.
    controls->Remove(b);
    ASSERT_EQ(Quick()->GetCount(), 1);
    EXPECT_EQ(Quick()->GetAt(0)->GetId(), kFirstId + 2);
    EXPECT_EQ(controls->GetAt(0), Quick()->GetAt(0));
}

TEST_F(QuickAccessTest, FixedControlsAreNeitherRemovedNorStored)
{
    CKitControls* controls = ribbon->GetControls();
    CKitControl* quick = AddQuick(0);
    CKitRibbonGroup* group = ribbon->GetTab(0)->GetGroups()->GetAt(0);
    CKitControl* groupControl = group->GetAt(0);
    CKitControl* free = controls->Add(ControlTypeButton, 6500);
    struct Case {
        const char* name;
        CKitControl* control;
        bool isProtected;
        bool stored;
    } cases[] = {
        {"customize", ribbon->GetQuickAccessCustomizeButton(), true, false},
        {"more", ribbon->GetQuickAccessMoreButton(), true, false},
        {"tab control", ribbon->GetControlTab(), true, false},
        {"group popup", group->GetControlGroupPopup(), true, false},
        {"group option", group->GetControlGroupOption(), true, false},
        {"quick access", quick, false, false},
        {"group control", groupControl, false, false},
        {"free control", free, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(controls->IsProtected(c.control) != FALSE, c.isProtected);
        EXPECT_EQ(controls->ShouldStore(c.control) != FALSE, c.stored);
    }
    const int count = controls->GetCount();
    controls->Remove(ribbon->GetQuickAccessCustomizeButton());
    controls->Remove(static_cast<CKitControl*>(ribbon->GetControlTab()));
    EXPECT_EQ(controls->GetCount(), count);
    // A group's control removed from the ribbon leaves its group as well.
    controls->Remove(groupControl);
    EXPECT_EQ(group->GetCount(), 0);
    EXPECT_EQ(controls->GetCount(), count - 1);
}

TEST_F(QuickAccessTest, OverflowShowsTheMoreButtonWithExactlyThePushedOutControls)
{
    for (int i = 0; i < 20; ++i)
        AddQuick(i);
    Show(1000);
    CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
    CKitControl* more = ribbon->GetQuickAccessMoreButton();
    // Wide: every control in the row, the customize button after them, no
    // more button.
    EXPECT_TRUE(PushedOut().empty());
    EXPECT_FALSE(more->IsVisible());
    EXPECT_TRUE(customize->IsVisible());
    EXPECT_GT(customize->GetRect().left, Quick()->GetAt(19)->GetRect().right);

    SetWidth(400);
    const std::vector<int> out = PushedOut();
    ASSERT_FALSE(out.empty());
    ASSERT_LT(out.size(), 20u);
    // The pushed-out ones are the last ones, in order.
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], kFirstId + 20 - int(out.size()) + int(i));
    const CRect rcLastIn = Quick()->GetAt(19 - int(out.size()))->GetRect();
    const int limit = ribbon->GetCaptionRect().Width() - 3 * ribbon->GetCaptionHeight();
    EXPECT_LE(rcLastIn.right, limit);
    EXPECT_TRUE(more->IsVisible());
    EXPECT_FALSE(customize->IsVisible());  // it moved into the popup
    EXPECT_GE(more->GetRect().left, rcLastIn.right);

    // The more button's popup: copies of exactly the pushed-out controls,
    // visible, then the customize button.
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(more->GetIndex()));
    auto* popup = dynamic_cast<CKitRibbonBarMorePopupToolBar*>(more->GetCommandBar());
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(popup->IsWindowVisible());
    ASSERT_EQ(popup->GetControlCount(), int(out.size()) + 1);
    for (size_t i = 0; i < out.size(); ++i) {
        CKitControl* copy = popup->GetControl(int(i));
        EXPECT_EQ(copy->GetId(), out[i]);
        EXPECT_NE(copy, Quick()->GetAt(20 - int(out.size()) + int(i)));
        EXPECT_TRUE(copy->IsVisible());
    }
    CKitControl* last = popup->GetControl(int(out.size()));
    EXPECT_EQ(last->GetId(), KIT_ID_RIBBONQUICKACCESSCUSTOMIZE);
    EXPECT_NE(dynamic_cast<CKitRibbonBarControlQuickAccessPopup*>(last), nullptr);
    EXPECT_TRUE(last->IsVisible());
    EXPECT_EQ(popup->GetMRUWidth(), 300);
    // Pixel probe (drawn off screen: windows of other tests may cover the
    // popup): every copied command shows its icon.
    CRect client;
    popup->GetClientRect(&client);
    ASSERT_FALSE(client.IsRectEmpty());
    toolkittest::PixelCanvas canvas(client.Width(), client.Height());
    popup->DrawCommandBar(canvas.DC(), client);
    const testsupport::WindowPixels popupPixels = canvas.Pixels();
    testsupport::SavePixels(popupPixels, "ribbon_quick_access_more_popup");
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_GT(popupPixels.CountColor(popup->GetControl(int(i))->GetRect(), kIcon), 16 * 16 / 2) << i;
    EXPECT_EQ(popupPixels.ColorAt(last->GetRect().CenterPoint().x, last->GetRect().CenterPoint().y), kCustomizeFace);
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();

    // The row itself: the more button drawn in its place, the last command
    // in the row drawn, the pushed-out ones nowhere.
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_quick_access_overflow");
    const testsupport::WindowPixels px = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    const CRect rcMore = more->GetRect();
    EXPECT_EQ(px.ColorAt(rcMore.CenterPoint().x, rcMore.CenterPoint().y), kMoreFace);
    EXPECT_GT(px.CountColor(rcLastIn, kIcon), 16 * 16 / 2);
    EXPECT_EQ(px.CountColor(CRect(rcMore.right + 1, 0, px.width, rcMore.bottom), kIcon), 0);

    // Wide again: nothing pushed out, the more button gone.
    SetWidth(1000);
    EXPECT_TRUE(PushedOut().empty());
    EXPECT_FALSE(more->IsVisible());
    EXPECT_TRUE(customize->IsVisible());
}

TEST_F(QuickAccessTest, ATallControlRaisesTheRowSoNothingIsCut)
{
    AddQuick(0);
    Show(1000);
    const int plain = ribbon->GetQuickAccessHeight();
    EXPECT_EQ(plain, ribbon->GetButtonSize().cy + 4);
    CKitControl* tall = AddQuick(1);
    tall->SetHeight(plain + 10);
    frame->RecalcLayout();
    CClientDC dc(ribbon);
    const int tallHeight = tall->GetSize(&dc).cy;
    ASSERT_GT(tallHeight + 4, plain);
    EXPECT_EQ(ribbon->GetQuickAccessHeight(), tallHeight + 4);
    CRect client;
    ribbon->GetClientRect(&client);
    EXPECT_GE(tall->GetRect().top, client.top);
    EXPECT_LE(tall->GetRect().bottom, ribbon->GetTab(0)->GetRect().top + 2);
}

TEST_F(QuickAccessTest, WithoutACaptionTheBarSitsInTheTabRowBeforeTheTabs)
{
    AddQuick(0);
    AddQuick(1);
    ribbon->ShowCaptionAlways(FALSE);
    Show(1000);
    ASSERT_EQ(ribbon->GetCaptionHeight(), 0);
    const CRect row = ribbon->GetTabRowRect();
    CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
    int x = row.left;
    for (CKitControl* control : {Quick()->GetAt(0), Quick()->GetAt(1), customize}) {
        SCOPED_TRACE(control->GetId());
        ASSERT_TRUE(control->IsVisible());
        const CRect rc = control->GetRect();
        EXPECT_GE(rc.left, x);  // in order, side by side
        EXPECT_GE(rc.top, row.top);
        EXPECT_LE(rc.bottom, row.bottom);
        x = rc.right;
    }
    // The tabs start after the customize button.
    EXPECT_GE(ribbon->GetControlTab()->GetRect().left, customize->GetRect().right);
    EXPECT_GE(ribbon->GetTab(0)->GetRect().left, customize->GetRect().right);
}

// Above the groups, in the caption: a round (automatic) system button, like
// none, leaves a gap of 12 before the customize button and sets the commands
// 2 pixels lower; a tab-like one sets every item 1 pixel lower and leaves no
// gap.
TEST_F(QuickAccessTest, TheRowsGapAndHeightFollowTheKindOfSystemButton)
{
    CKitControl* command = AddQuick(0);
    CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
    Show(1000);
    struct Case {
        const char* name;
        bool button;
        int style;
        int commandDrop, customizeDrop, gap;
    } cases[] = {
        {"no system button", false, 0, 2, 0, 12},
        {"round system button", true, ButtonStyleAutomatic, 2, 0, 12},
        {"tab-like system button", true, ButtonStyleCaption, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.button)
            ribbon->AddSystemButton(7900)->SetStyle(c.style);
        else
            ribbon->SetSystemButton(nullptr);
        frame->RecalcLayout();
        ASSERT_TRUE(command->IsVisible());
        ASSERT_TRUE(customize->IsVisible());
        const CRect row = ribbon->m_rcQuickAccess;
        auto centred = [&](CKitControl* control) {
            return row.top + (row.Height() - control->GetRect().Height() + 1) / 2;
        };
        EXPECT_EQ(command->GetRect().top, centred(command) + c.commandDrop);
        EXPECT_EQ(customize->GetRect().top, centred(customize) + c.customizeDrop);
        EXPECT_EQ(customize->GetRect().left, command->GetRect().right + c.gap);
    }
}

// Without tabs the level-1 tips name the bar's free controls by caption;
// a quick-access control keeps its digit alone.
TEST_F(QuickAccessTest, WithoutTabsAQuickAccessControlGetsOnlyItsDigit)
{
    ribbon->GetControlTab()->DeleteAllItems();
    CKitControl* command = AddQuick(0);
    CKitControl* free = ribbon->GetControls()->Add(ControlTypeButton, 6100);
    free->SetCaption(L"Wall");
    Show(1000);
    ASSERT_TRUE(command->IsVisible());
    ASSERT_TRUE(free->IsVisible());
    frame->SetActiveWindow();
    site.ShowKeyboardTips(ribbon, 1);
    std::vector<std::wstring> commandTips;
    int freeTips = 0;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips()) {
        if (tip->GetOwner() == command)
            commandTips.push_back(tip->GetTipText().GetString());
        freeTips += tip->GetOwner() == free;
    }
    site.HideKeyboardTips();
    EXPECT_EQ(commandTips, (std::vector<std::wstring>{L"1"}));
    EXPECT_EQ(freeTips, 1);
}

// The digit that tip names runs the control without tabs as well; Alt alone
// has no tab row to enter then.
TEST_F(QuickAccessTest, WithoutTabsTheDigitStillRunsItsQuickAccessControl)
{
    ribbon->GetControlTab()->DeleteAllItems();
    AddQuick(0);
    Show(1000);
    frame->SetActiveWindow();
    frame->commands.clear();
    EXPECT_TRUE(ribbon->PreviewAccelerator('1'));
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
    EXPECT_EQ(frame->commands, (std::vector<int>{kFirstId}));
    EXPECT_FALSE(ribbon->PreviewAccelerator(VK_MENU));
}

TEST_F(QuickAccessTest, TwentyControlsGetTipsForTheFirstEighteenAndDigitsRunThem)
{
    for (int i = 0; i < 20; ++i)
        AddQuick(i);
    Show(1000);
    ASSERT_TRUE(PushedOut().empty());
    frame->SetActiveWindow();
    site.ShowKeyboardTips(ribbon, 1);
    std::vector<std::wstring> texts;
    std::vector<CCmdTarget*> owners;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips()) {
        if (dynamic_cast<CKitControl*>(tip->GetOwner()) == nullptr)
            continue;  // the tabs' tips
        texts.push_back(tip->GetTipText().GetString());
        owners.push_back(tip->GetOwner());
    }
    const std::vector<std::wstring> expected = {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"01", L"02",
        L"03", L"04", L"05", L"06", L"07", L"08", L"09"};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(owners.size(), 18u);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(owners[size_t(i)], Quick()->GetAt(i)) << i;
    // The tabs are named too.
    int tabTips = 0;
    for (CKitCommandBarKeyboardTip* tip : site.GetKeyboardTips())
        tabTips += dynamic_cast<CKitRibbonTab*>(tip->GetOwner()) != nullptr;
    EXPECT_EQ(tabTips, 2);
    site.HideKeyboardTips();

    // '3' runs the third control; a digit past a disabled control does not.
    frame->commands.clear();
    EXPECT_TRUE(ribbon->PreviewAccelerator('3'));
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
    EXPECT_EQ(frame->commands, (std::vector<int>{kFirstId + 2}));
    Quick()->GetAt(3)->SetEnabled(FALSE);
    frame->commands.clear();
    EXPECT_FALSE(ribbon->PreviewAccelerator('4'));
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->commands.empty());
}

TEST_F(QuickAccessTest, CustomizeMenuListsCandidatesCheckedWhenOnTheBar)
{
    // Candidates: two commands; the first is already on the bar.
    auto* candidates = new CKitOriginalControls();
    candidates->Add(ControlTypeButton, kFirstId)->SetCaption(L"Open");
    candidates->Add(ControlTypeButton, kFirstId + 1)->SetCaption(L"Save");
    Quick()->SetOriginalControls(candidates);
    AddQuick(0);
    Show(1000);

    auto entries = [&](CKitPopupToolBar* popup) {
        std::vector<CKitRibbonBar::CControlQuickAccessCommand*> list;
        for (int i = 0; i < popup->GetControlCount(); ++i)
            if (auto* e = dynamic_cast<CKitRibbonBar::CControlQuickAccessCommand*>(popup->GetControl(i)))
                list.push_back(e);
        return list;
    };
    CKitPopupToolBar* popup = ribbon->CreateQuickAccessCustomizePopup();
    CKitControl* header = popup->GetControls()->FindById(KIT_ID_RIBBONQUICKACCESSLISTHEADER);
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->IsVisible());
    auto list = entries(popup);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetCaption(), CString(L"Open"));
    EXPECT_EQ(list[0]->GetChecked(), 1);
    EXPECT_EQ(list[0]->GetLinked(), Quick()->GetAt(0));
    EXPECT_EQ(list[1]->GetChecked(), 0);
    // The hidden placeholder follows the list.
    CKitControl* slot = popup->GetControls()->FindById(KIT_ID_RIBBONQUICKACCESSLIST);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->IsVisible());
    EXPECT_GT(slot->GetIndex(), list[1]->GetIndex());

    // Choosing the unchecked one appends a copy; the checked one removes its
    // control (the candidate itself stays in the set).
    list[1]->OnExecute();
    ASSERT_EQ(Quick()->GetCount(), 2);
    EXPECT_EQ(Quick()->GetAt(1)->GetId(), kFirstId + 1);
    EXPECT_NE(Quick()->GetAt(1), candidates->GetAt(1));
    EXPECT_TRUE(Quick()->GetAt(1)->IsVisible());
    list[0]->OnExecute();
    ASSERT_EQ(Quick()->GetCount(), 1);
    EXPECT_EQ(Quick()->GetAt(0)->GetId(), kFirstId + 1);
    EXPECT_EQ(candidates->GetCount(), 2);
    popup->InternalRelease();

    // The customize button opens such a popup (a fresh one each time).
    CKitControl* customize = ribbon->GetQuickAccessCustomizeButton();
    frame->SetActiveWindow();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(customize->GetIndex()));
    CKitCommandBar* opened = customize->GetCommandBar();
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->GetSafeHwnd(), nullptr);
    EXPECT_TRUE(opened->IsWindowVisible());
    EXPECT_NE(opened->GetControls()->FindById(KIT_ID_RIBBONQUICKACCESSLISTHEADER), nullptr);
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();

    // Customization not allowed: neither the list nor its header.
    ribbon->m_bAllowQuickAccessCustomization = FALSE;
    popup = ribbon->CreateQuickAccessCustomizePopup();
    EXPECT_TRUE(entries(popup).empty());
    header = popup->GetControls()->FindById(KIT_ID_RIBBONQUICKACCESSLISTHEADER);
    ASSERT_NE(header, nullptr);
    EXPECT_FALSE(header->IsVisible());
    popup->InternalRelease();
}

TEST_F(QuickAccessTest, ANonCustomizableRibbonStoresItsQuickAccessBar)
{
    AddQuick(0);
    AddQuick(1)->SetBeginGroup(TRUE);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        ribbon->ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitRibbonBar* copy = new CKitRibbonBar();
    copy->SetSite(&site);
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        copy->ExchangeProperties(&px);
    }
    CKitRibbonQuickAccessControls* loaded = copy->GetQuickAccessControls();
    ASSERT_EQ(loaded->GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded->GetAt(i)->GetId(), kFirstId + i);
        EXPECT_EQ(loaded->GetAt(i)->GetCaption(), Quick()->GetAt(i)->GetCaption());
        // In the copy's own controls, in front of its customize button.
        EXPECT_EQ(copy->GetControls()->GetAt(i), loaded->GetAt(i));
        EXPECT_EQ(loaded->GetAt(i)->GetParent(), copy);
    }
    EXPECT_TRUE(loaded->GetAt(1)->GetBeginGroup());
    EXPECT_EQ(copy->GetControls()->GetAt(2), copy->GetQuickAccessCustomizeButton());
    copy->InternalRelease();
}

}  // namespace
