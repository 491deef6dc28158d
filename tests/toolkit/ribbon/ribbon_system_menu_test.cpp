// The ribbon's application button and its menu in a real frame: the
// double click that closes the frame (or executes), the menu's overlap of
// the round button (redrawn where the menu covers it), the recent-file
// column's colour, the bottom strip's buttons right-aligned at any menu
// width (state and pixel probes, screenshot), the recent-file list's
// numbered and escaped entries, a list item's icon (16 pixels wide only),
// pinning written back to the list, the pin lit only when the mouse selects
// its entry, and the pin glyphs taken from the toolkit's picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/KitResourceIds.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

namespace {

const COLORREF kMenuFace = RGB(230, 236, 246);
const COLORREF kStripButton = RGB(250, 200, 120);
const COLORREF kFrameEdge = RGB(90, 110, 150);
const COLORREF kRoundFace = RGB(40, 160, 90);
const COLORREF kRecentColumn = RGB(255, 240, 200);

// The frame records the commands and system commands it gets.
class SystemMenuFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<UINT> sysCommands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
    afx_msg LRESULT OnSysCommandMsg(WPARAM wParam, LPARAM)
    {
        sysCommands.push_back(UINT(wParam));
        return 0;  // the frame stays: the test only records the close
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SystemMenuFrame, CFrameWnd)
    ON_MESSAGE(WM_SYSCOMMAND, OnSysCommandMsg)
END_MESSAGE_MAP()

// A recent-file list of the test's own.
class FakeRecentFiles : public CKitRecentFileList {
public:
    std::vector<CString> names;
    std::vector<BOOL> pinned;
    CString section = L"Recent File List";
    BOOL pinning = FALSE;

    int GetSize() const override { return 16; }
    BOOL HasNames() const override { return TRUE; }
    CString GetName(int i) const override { return i >= 0 && i < int(names.size()) ? names[size_t(i)] : CString(); }
    BOOL GetDisplayName(CString& strName, int i, LPCTSTR, int, BOOL) const override
    {
        strName = GetName(i);
        const int slash = strName.ReverseFind(L'\\');
        strName = strName.Mid(slash + 1);
        return !strName.IsEmpty();
    }
    CString GetSectionName() const override { return section; }
    BOOL IsPinningEnabled() const override { return pinning; }
    BOOL IsItemPinned(int i) const override { return i >= 0 && i < int(pinned.size()) && pinned[size_t(i)]; }
    void SetItemPinned(int i, BOOL b) override
    {
        if (i >= 0 && i < int(pinned.size()))
            pinned[size_t(i)] = b;
    }
};

class TestRecentFileList : public CKitRibbonControlSystemRecentFileList {
public:
    FakeRecentFiles* list = nullptr;
    CKitRecentFileList* GetRecentFileList() override { return list; }
};

class SystemMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\nRecentFileListEdgeShadow = 150 150 150\r\n"
                    "RecentFileListEdgeHighLight = 255 255 255\r\nRecentFileListBackground = 255 240 200\r\n");
        skin.AddStates(L"RIBBONSYSTEMMENU", 60, 60, {kMenuFace}, kFrameEdge);
        skin.AddStates(L"FRAMESYSTEMBUTTON", 60, 60, {kRoundFace, kRoundFace, kRoundFace}, kFrameEdge);
        skin.AddStates(L"RIBBONSYSTEMMENUBUTTON", 12, 12, {kStripButton, kStripButton}, kFrameEdge);
        ASSERT_TRUE(skin.Load());
        site.SetPaintManager(CKitPaintManager::CreateTheme(5));  // the skin theme: the skin draws the ribbon
        site.GetOptions()->bDisableCommandIfNoHandler = FALSE;
        ASSERT_TRUE(frame->Create(nullptr, L"system menu", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
            CRect(40, 40, 840, 440)));
        site.SetSiteWindow(frame);
        ribbon->SetSite(&site);
        ribbon->SetPositionValue(barTop);
        ribbon->AddTab(L"&Home", 1);
    }
    void TearDown() override
    {
        if (ribbon->GetSafeHwnd() != nullptr)
            ribbon->DestroyWindow();
        ribbon->InternalRelease();
        frame->DestroyWindow();
    }
    // A system button of the given style on the ribbon, its menu empty.
    CKitRibbonControlSystemButton* AddSystemButton(int style)
    {
        auto* button = static_cast<CKitRibbonControlSystemButton*>(
            ribbon->GetControls()->Add(new CKitRibbonControlSystemButton(), 7000, nullptr, 0, FALSE));
        button->SetCaption(L"&File");
        button->SetStyle(style);
        menu = new CKitRibbonSystemPopupBar();
        button->SetCommandBar(menu);
        return button;
    }
    void Show()
    {
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
    }

    toolkittest::SkinModule skin;
    CKitCommandBarSite site;
    SystemMenuFrame* frame = new SystemMenuFrame();
    CKitRibbonBar* ribbon = new CKitRibbonBar();
    CKitRibbonSystemPopupBar* menu = nullptr;
};

TEST(SystemMenuCaptions, RecentFileCaptionsAreNumberedOneToNineAndEscaped)
{
    struct Case {
        const wchar_t* text;
        int number;
        const wchar_t* caption;
    } cases[] = {
        {L"plan.wall", 1, L"&1 plan.wall"},
        {L"plan.wall", 9, L"&9 plan.wall"},
        {L"plan.wall", 10, L"plan.wall"},
        {L"plan.wall", 0, L"plan.wall"},
        {L"R&D wall.wall", 2, L"&2 R&&D wall.wall"},
        {L"R&D.wall", 12, L"R&&D.wall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(KitFormatFileCaption(c.text, c.number), CString(c.caption));
    }
}

TEST_F(SystemMenuTest, DoubleClickClosesATopLevelFrameOnlyFromTheRoundButton)
{
    struct Case {
        int style;
        BOOL closeOnDblClick;
        bool closes;
    } cases[] = {
        {ButtonStyleAutomatic, TRUE, true},
        {ButtonStyleAutomatic, FALSE, false},
        {ButtonStyleCaption, TRUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.closeOnDblClick);
        frame->commands.clear();
        frame->sysCommands.clear();
        auto* button = static_cast<CKitRibbonControlSystemButton*>(
            ribbon->GetControls()->Add(new CKitRibbonControlSystemButton(), 7001, nullptr, 0, FALSE));
        button->SetStyle(c.style);
        button->SetCloseOnDblClick(c.closeOnDblClick);
        EXPECT_TRUE(button->OnLButtonDblClk(CPoint(2, 2)));
        testsupport::PumpMessages();
        EXPECT_EQ(frame->sysCommands, c.closes ? std::vector<UINT>{0xF063} : std::vector<UINT>{});
        EXPECT_EQ(frame->commands, c.closes ? std::vector<UINT>{} : std::vector<UINT>{7001});
        ribbon->GetControls()->Remove(button);
    }
}

TEST_F(SystemMenuTest, ARoundButtonOfAChildSiteExecutesInsteadOfClosing)
{
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    CKitCommandBarSite childSite;
    childSite.SetSiteWindow(&child);
    CKitRibbonBar* bar = new CKitRibbonBar();
    bar->SetSite(&childSite);
    auto* button = static_cast<CKitRibbonControlSystemButton*>(
        bar->GetControls()->Add(new CKitRibbonControlSystemButton(), 7002, nullptr, 0, FALSE));
    frame->sysCommands.clear();
    EXPECT_TRUE(button->OnLButtonDblClk(CPoint(2, 2)));
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->sysCommands.empty());
    bar->InternalRelease();
    child.DestroyWindow();
}

TEST_F(SystemMenuTest, TheMenuOverlapsOnlyTheRoundButton)
{
    CKitRibbonControlSystemButton* button = AddSystemButton(ButtonStyleAutomatic);
    Show();
    const CRect given(10, 10, 60, 60);
    CRect rc = given;
    button->AdjustExcludeRect(rc, FALSE);
    EXPECT_EQ(rc, CRect(10, 10, 60, 42));

    button->SetStyle(ButtonStyleCaption);
    rc = given;
    button->AdjustExcludeRect(rc, FALSE);
    EXPECT_EQ(rc, given);

    // The tab-like button is never smaller than 56 x 23, even captionless.
    button->SetCaption(L"");
    CClientDC dc(ribbon);
    const CSize size = button->GetSize(&dc);
    EXPECT_GE(size.cx, 56);
    EXPECT_GE(size.cy, 23);
}

TEST_F(SystemMenuTest, BottomStripButtonsStayRightAlignedAtAnyMenuWidth)
{
    CKitRibbonControlSystemButton* button = AddSystemButton(ButtonStyleCaption);
    CKitControl* open = menu->GetControls()->Add(ControlTypeButton, 7101);
    open->SetCaption(L"&Open wall plan");
    CKitControl* options = menu->GetControls()->Add(new CKitRibbonControlSystemPopupBarButton(), 7102);
    options->SetCaption(L"Opt&ions");
    options->SetStyle(ButtonStyleCaption);
    CKitControl* exitButton = menu->GetControls()->Add(new CKitRibbonControlSystemPopupBarButton(), 7103);
    exitButton->SetCaption(L"E&xit");
    exitButton->SetStyle(ButtonStyleCaption);
    Show();

    // Narrow (one command) and wide (a 300-pixel list caption) menus.
    for (int wide = 0; wide < 2; ++wide) {
        SCOPED_TRACE(wide);
        if (wide == 1)
            menu->GetControls()->Add(new CKitRibbonControlSystemPopupBarListCaption(), 7104)->SetCaption(L"Recent");
        const CSize sz = menu->CalcDynamicSize(0, 0);
        const CRect a = options->GetRect();
        const CRect b = exitButton->GetRect();
        EXPECT_EQ(b.right, sz.cx - 5);
        EXPECT_EQ(a.right, b.left - 6);
        for (const CRect& r : {a, b}) {
            EXPECT_EQ(r.top, sz.cy - 25);
            EXPECT_EQ(r.bottom, sz.cy - 3);
            EXPECT_GT(r.Width(), 0);
        }
        EXPECT_EQ(options->GetHideFlags() & HideFlagOrientation, 0u);
        EXPECT_TRUE(open->GetRect().bottom <= sz.cy - 29);  // the menu's own layout skips the strip
        if (wide == 1)
            EXPECT_GE(sz.cx, 300 + 12);
    }

    // Shown: the strip's buttons are drawn where they were placed.
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    ASSERT_NE(menu->GetSafeHwnd(), nullptr);
    menu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(::IsWindow(menu->GetSafeHwnd()));
    CRect client;
    menu->GetClientRect(&client);
    EXPECT_EQ(exitButton->GetRect().right, client.right - 5);
    testsupport::SaveScreenshot(menu->GetSafeHwnd(), "ribbon_system_menu");
    const testsupport::WindowPixels px = testsupport::CaptureClient(menu->GetSafeHwnd());
    for (CKitControl* c : {options, exitButton}) {
        const CRect r = c->GetRect();
        EXPECT_GT(px.CountColor(r, kStripButton), r.Width() * r.Height() / 4);
    }
    // Right of the last button is the menu's face, not a button.
    EXPECT_EQ(px.ColorAt(client.right - 3, exitButton->GetRect().CenterPoint().y), kMenuFace);
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

TEST_F(SystemMenuTest, TheOpenMenuRedrawsTheRoundButtonItCoversAndColoursTheRecentColumn)
{
    CKitRibbonControlSystemButton* button = AddSystemButton(ButtonStyleAutomatic);
    menu->GetControls()->Add(ControlTypeButton, 7101)->SetCaption(L"&Open wall plan");
    CKitControl* recent = menu->GetControls()->Add(new CKitRibbonControlSystemPopupBarListCaption(), 7104);
    recent->SetCaption(L"Recent");
    recent->SetWrap(TRUE);
    ribbon->ShowCaptionAlways(TRUE);
    Show();

    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    ASSERT_NE(menu->GetSafeHwnd(), nullptr);
    menu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect client;
    menu->GetClientRect(&client);
    CRect onMenu = button->GetRect();
    ribbon->ClientToScreen(&onMenu);
    menu->ScreenToClient(&onMenu);
    testsupport::SaveScreenshot(menu->GetSafeHwnd(), "ribbon_system_menu_round_button");
    const testsupport::WindowPixels px = testsupport::CaptureClient(menu->GetSafeHwnd());

    // The lower part of the round button lies on the menu: the button shows
    // there at its place in the ribbon, the menu's face beside it.
    ASSERT_LT(onMenu.top, 0);
    ASSERT_GT(onMenu.bottom, client.top + 3);
    EXPECT_EQ(px.ColorAt(onMenu.CenterPoint().x, onMenu.bottom - 3), kRoundFace);
    EXPECT_EQ(px.ColorAt(onMenu.CenterPoint().x + 40, 3), kMenuFace);
    // The recent-file column (from the first wrapping control) has its own colour.
    const CRect r = recent->GetRect();
    ASSERT_FALSE(r.IsRectEmpty());
    EXPECT_EQ(px.ColorAt(r.left + 2, r.top + 2), kRecentColumn);
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

TEST_F(SystemMenuTest, PointsOnTheButtonPassThroughAndSidePagesStartAtTheMenusContent)
{
    CKitRibbonControlSystemButton* button = AddSystemButton(ButtonStyleCaption);
    for (int i = 0; i < 6; ++i)
        menu->GetControls()->Add(ControlTypeButton, 7300 + i)->SetCaption(L"Command");
    auto* item = static_cast<CKitControlPopup*>(menu->GetControls()->Add(new CKitControlPopup(), 7310));
    item->SetCaption(L"&Print");
    auto* page = new CKitRibbonSystemPopupBarPage();
    item->SetCommandBar(page);
    page->GetControls()->Add(ControlTypeButton, 7311)->SetCaption(L"Quick print");
    Show();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    ASSERT_TRUE(::IsWindow(menu->GetSafeHwnd()));

    // A point on the system button passes through the menu; one elsewhere
    // on the menu does not.
    CRect buttonRect = button->GetRect();
    ribbon->ClientToScreen(&buttonRect);
    CRect menuRect;
    menu->GetWindowRect(&menuRect);
    const CPoint onButton = buttonRect.CenterPoint();
    EXPECT_EQ(menu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onButton.x, onButton.y)), LRESULT(HTTRANSPARENT));
    const CPoint onMenu = menuRect.CenterPoint();
    EXPECT_NE(menu->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onMenu.x, onMenu.y)), LRESULT(HTTRANSPARENT));

    // The page of an item opens right of the item, its top at the menu's
    // content, and is at least as tall as the menu's content.
    page->m_pControlPopup = item;
    CRect exclude(100, 300, 200, 320);
    page->AdjustExcludeRect(exclude, FALSE);
    EXPECT_EQ(exclude, CRect(100, menuRect.top + 18 + 1, 201, 320));
    CRect menuClient;
    menu->GetClientRect(&menuClient);
    const CSize pageSize = page->CalcDynamicSize(0, 0);
    EXPECT_EQ(page->GetMinimumHeight(), menuClient.Height() - (18 + 29) - 2);
    EXPECT_GE(pageSize.cy, page->GetMinimumHeight());
    page->m_pControlPopup = nullptr;
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

TEST_F(SystemMenuTest, TenRecentFilesNumberOneToNineAndExpandOnlyOnce)
{
    AddSystemButton(ButtonStyleCaption);
    FakeRecentFiles files;
    for (int i = 1; i <= 10; ++i)
        files.names.push_back(CString(L"C:\\walls\\plan") + std::to_wstring(i).c_str() + L".wall");
    files.names[1] = L"C:\\walls\\R&D.wall";
    auto* list = new TestRecentFileList();
    list->list = &files;
    menu->GetControls()->Add(list, 7200);
    list->SetCaption(L"Recent walls");
    CKitControl* after = menu->GetControls()->Add(ControlTypeButton, 7201);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        list->OnCalcDynamicItems(0);
        ASSERT_EQ(after->GetIndex(), list->GetIndex() + 11);
        for (int i = 0; i < 10; ++i) {
            CKitControl* entry = menu->GetControl(list->GetIndex() + 1 + i);
            SCOPED_TRACE(i);
            EXPECT_TRUE(entry->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemRecentFileList::CControlFileItem)));
            EXPECT_EQ(entry->GetId(), 0xE110 + i);
            EXPECT_TRUE(entry->IsTemporary());
            EXPECT_EQ(entry->GetFlags(), 0x48u);
            EXPECT_EQ(entry->GetDescription(), files.names[size_t(i)]);
            EXPECT_TRUE(entry->GetTooltipText().IsEmpty());
        }
        const int first = list->GetIndex() + 1;
        EXPECT_EQ(menu->GetControl(first)->GetCaption(), CString(L"&1 plan1.wall"));
        EXPECT_EQ(menu->GetControl(first + 1)->GetCaption(), CString(L"&2 R&&D.wall"));
        EXPECT_EQ(menu->GetControl(first + 8)->GetCaption(), CString(L"&9 plan9.wall"));
        EXPECT_EQ(menu->GetControl(first + 9)->GetCaption(), CString(L"plan10.wall"));
    }
}

TEST(SystemMenuPins, APinnedEntryShowsTheFirstPinOfTheToolkitsPictureAndAnotherTheSecond)
{
    // The program's picture as it is stored: the pinned cell, then the other.
    HBITMAP hPicture = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(),
        MAKEINTRESOURCEW(KIT_IDB_PINGLYPHS), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(hPicture, nullptr);
    HDC hdcPicture = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hdcPicture, hPicture);
    const COLORREF kWhite = RGB(255, 255, 255);

    for (const BOOL pinned : {TRUE, FALSE}) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        auto* item = new CKitRibbonControlSystemPopupBarPinableListItem();
        item->SetRect(CRect(0, 0, 300, 21));
        item->SetChecked(pinned);
        toolkittest::PixelCanvas canvas(300, 21, kWhite);
        item->Draw(canvas.DC());
        // 16 x 16 at 22 pixels from the right edge, centred on the item.
        const CPoint origin(300 - 22, 21 / 2 - 8);
        const int cell = pinned ? 0 : 16;
        int inked = 0, wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const COLORREF stored = ::GetPixel(hdcPicture, cell + x, y);
                const COLORREF drawn = canvas.At(origin.x + x, origin.y + y);
                // Magenta is see-through: the white item shows there.
                const COLORREF expected = stored == RGB(255, 0, 255) ? kWhite : stored;
                inked += stored != RGB(255, 0, 255) ? 1 : 0;
                wrong += drawn != expected ? 1 : 0;
            }
        EXPECT_GT(inked, 20);
        EXPECT_EQ(wrong, 0);
        item->InternalRelease();
    }
    ::SelectObject(hdcPicture, hOld);
    ::DeleteDC(hdcPicture);
    ::DeleteObject(hPicture);
}

// A list item draws its icon only when it has a picture exactly 16 pixels
// wide, its text then moved by that width and 4; with a 32-pixel picture
// alone it looks as an item without an icon.
TEST(SystemMenuListItems, OnlyASixteenPixelPictureIsDrawnBeforeTheText)
{
    const COLORREF kWhite = RGB(255, 255, 255), kSmall = RGB(40, 40, 200), kLarge = RGB(200, 40, 40);
    // Ids of the test's own in the process-wide image manager, which a
    // lone item draws from.
    const UINT kSmallId = 47101, kLargeId = 47102;
    CKitImageManager* images = CKitImageManager::Instance();
    CKitImageManagerImage small(toolkittest::SolidIcon(16, kSmall), FALSE);
    images->SetIcon(small, kSmallId, CSize(16, 16));
    CKitImageManagerImage large(toolkittest::SolidIcon(32, kLarge), FALSE);
    images->SetIcon(large, kLargeId, CSize(32, 32));
    auto draw = [&](UINT iconId) {
        auto* item = new CKitRibbonControlSystemPopupBarListItem();
        item->SetRect(CRect(0, 0, 300, 21));
        item->SetCaption(L"Wall plan");
        item->SetIconId(int(iconId));
        auto canvas = std::make_unique<toolkittest::PixelCanvas>(300, 21, kWhite);
        item->Draw(canvas->DC());
        item->InternalRelease();
        return canvas->Pixels();
    };
    // The first column with anything but the item's face in it, from x.
    auto firstInk = [](const testsupport::WindowPixels& px, int x, COLORREF face) {
        for (; x < px.width; ++x)
            for (int y = 0; y < px.height; ++y)
                if (px.ColorAt(x, y) != face)
                    return x;
        return -1;
    };
    const testsupport::WindowPixels plain = draw(0), withSmall = draw(kSmallId), withLarge = draw(kLargeId);
    const COLORREF face = plain.ColorAt(2, 2);
    EXPECT_EQ(16 * 16, withSmall.CountColor(CRect(7, 2, 23, 19), kSmall));
    const int text = firstInk(plain, 0, face);
    ASSERT_GT(text, 0);
    EXPECT_EQ(text + 16 + 4, firstInk(withSmall, 7 + 16, face));
    EXPECT_EQ(0, withLarge.CountColor(CRect(0, 0, 300, 21), kLarge));
    EXPECT_EQ(text, firstInk(withLarge, 0, face));
}

TEST(SystemMenuPins, OnlyAPressAndAReleaseBothOnThePinToggleIt)
{
    auto* item = new CKitRibbonControlSystemPopupBarPinableListItem();
    item->SetRect(CRect(0, 0, 300, 21));
    const CPoint pin = item->GetPinRect().CenterPoint();
    const CPoint text(20, 10);
    const struct {
        CPoint down, up;
        BOOL toggles;
    } cases[] = {{pin, pin, TRUE}, {text, pin, FALSE}, {pin, text, FALSE}, {text, text, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at x " << c.down.x << ", release at x " << c.up.x);
        const BOOL before = item->IsPinned();
        item->OnLButtonDown(c.down);
        item->OnLButtonUp(c.up);
        EXPECT_EQ(item->IsPinned() != before, c.toggles != FALSE);
    }
    // A release alone, with no press before it, is no click on the pin.
    const BOOL before = item->IsPinned();
    item->OnLButtonUp(pin);
    EXPECT_EQ(item->IsPinned(), before);
    item->InternalRelease();
}

TEST_F(SystemMenuTest, PinningAnEntryWritesItBackAndAClickElsewhereOpensTheFile)
{
    CKitRibbonControlSystemButton* button = AddSystemButton(ButtonStyleCaption);
    FakeRecentFiles files;
    files.section = L"PinableRecentFileList";
    files.pinning = TRUE;
    files.names = {L"C:\\walls\\a.wall", L"C:\\walls\\b.wall"};
    files.pinned = {TRUE, FALSE};
    auto* list = new TestRecentFileList();
    list->list = &files;
    menu->GetControls()->Add(list, 7200);
    Show();
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    menu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_TRUE(::IsWindow(menu->GetSafeHwnd()));

    using Pinable = CKitRibbonControlSystemRecentFileList::CControlPinableFileItem;
    auto* a = dynamic_cast<Pinable*>(menu->GetControl(list->GetIndex() + 1));
    auto* b = dynamic_cast<Pinable*>(menu->GetControl(list->GetIndex() + 2));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->IsPinned());
    EXPECT_FALSE(b->IsPinned());
    EXPECT_EQ(a->GetRect().Width(), 300);
    testsupport::SaveScreenshot(menu->GetSafeHwnd(), "ribbon_system_menu_pins");

    // A click on the pin of a pinned entry unpins it, in the list too;
    // nothing runs.
    frame->commands.clear();
    a->OnLButtonDown(a->GetPinRect().CenterPoint());
    a->OnLButtonUp(a->GetPinRect().CenterPoint());
    EXPECT_FALSE(a->IsPinned());
    EXPECT_EQ(files.pinned, (std::vector<BOOL>{FALSE, FALSE}));
    b->OnLButtonDown(b->GetPinRect().CenterPoint());
    b->OnLButtonUp(b->GetPinRect().CenterPoint());
    EXPECT_EQ(files.pinned, (std::vector<BOOL>{FALSE, TRUE}));
    testsupport::PumpMessages();
    EXPECT_TRUE(frame->commands.empty());

    // Moving onto the pin of a selected entry marks the pin hot, and off again.
    b->SetSelectedValue(1);
    b->OnMouseMove(b->GetPinRect().CenterPoint());
    EXPECT_EQ(b->GetSelected(), CKitRibbonControlSystemPopupBarPinableListItem::kSelectedOnPin);
    b->OnMouseMove(CPoint(b->GetRect().left + 10, b->GetRect().CenterPoint().y));
    EXPECT_EQ(b->GetSelected(), 1);
    // Selected with the cursor on the pin: by the mouse the pin is hot, by
    // the keyboard (2 or 3) the whole entry.
    // (The pointer is shared with other tests: a selection is judged only
    // when the cursor stayed on the pin across it.)
    for (const int by : {1, 2, 3}) {
        SCOPED_TRACE(by);
        CPoint pin = b->GetPinRect().CenterPoint();
        menu->ClientToScreen(&pin);
        bool judged = false;
        for (int attempt = 0; attempt < 10 && !judged; ++attempt) {
            b->SetSelectedValue(0);
            ::SetCursorPos(pin.x, pin.y);
            CPoint before, after;
            ::GetCursorPos(&before);
            b->OnSetSelected(by);
            ::GetCursorPos(&after);
            judged = before == pin && after == pin;
        }
        ASSERT_TRUE(judged) << "the cursor never stayed on the pin";
        EXPECT_EQ(b->GetSelected(), by == 1 ? CKitRibbonControlSystemPopupBarPinableListItem::kSelectedOnPin : by);
    }
    b->SetSelectedValue(0);

    // Elsewhere on the entry the file opens (its command).
    b->OnLButtonDown(CPoint(b->GetRect().left + 10, b->GetRect().CenterPoint().y));
    b->OnLButtonUp(CPoint(b->GetRect().left + 10, b->GetRect().CenterPoint().y));
    testsupport::PumpMessages();
    EXPECT_EQ(frame->commands, std::vector<UINT>{0xE110 + 1});
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

} // namespace
