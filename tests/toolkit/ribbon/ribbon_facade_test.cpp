// The ribbon facade shown through the toolkit ribbon: the element model
// mirrored (categories as tabs, panels as groups, large and small buttons,
// check box, label, drop-down with its entries, tips and descriptions), the
// facade's idle update as the only command update, the active category kept
// the facade's both ways, a double click on the selected tab minimizing and
// restoring, large captions on two lines, the application button's system
// menu with each command once and its pictures, a panel's picture given to its group
// when the group first collapses and shown on the group's button, and icons whose sizes are given at load
// registered as the same pictures as icons whose sizes are read back, and
// icons from a loader loaded when their tab first shows; a whole redraw does
// not ask a frame without an icon for its drag icon.
#include "tests/toolkit/ribbon/facade_fixture.h"

#include <algorithm>
#include <string>

#include "platform/core/Resources.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/frame/VisualManager.h"
#include "tests/support/ribbon_click.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/kept_picture_check.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"

using namespace facadetest;
using testsupport::PumpFor;
using testsupport::PumpUntil;

namespace {

// Once the program has installed the ribbon, a paint manager makes its
// ribbon painter when first asked, though no ribbon bar exists yet.
TEST(RibbonInstalled, APaintManagerMakesItsRibbonPainterBeforeAnyRibbon)
{
    KitInstallRibbonFacadeBackEnd();
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(1);
    EXPECT_NE(nullptr, theme->GetRibbonPaintManager());
    theme->InternalRelease();
}

TEST_F(FacadeTest, TheElementModelBecomesTabsGroupsAndControls)
{
    ASSERT_EQ(ribbon->GetTabCount(), 2);
    EXPECT_EQ(ribbon->GetTab(0)->GetCaption(), CString(L"Home"));
    EXPECT_EQ(ribbon->GetTab(1)->GetCaption(), CString(L"View"));
    CKitRibbonGroup* group = ribbon->GetTab(0)->GetGroups()->GetAt(0);
    EXPECT_EQ(group->GetCaption(), CString(L"Window Operation"));
    EXPECT_EQ(group->GetCount(), 5);

    struct Row {
        UINT id;
        int type;
        const wchar_t* tip;
    } rows[] = {
        {ID_SNAP, ControlTypeButton, L"Snap to window Or girdlines"},  // the caption where no tip is set
        {ID_SMALL, ControlTypeButton, L"Refresh the wall"},
        {ID_CHECK, ControlTypeCheckBox, L"Auto align"},
        {ID_DROP, ControlTypeButtonPopup, L"Layouts"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CKitControl* control = ControlOf(row.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetType(), row.type);
        EXPECT_EQ(control->GetTooltipText(), CString(row.tip));
        // The facade's element lies where its control does.
        EXPECT_FALSE(control->GetRect().IsRectEmpty());
        EXPECT_EQ(frame->ribbon.FindByID(row.id)->GetRect(), control->GetRect());
    }
    EXPECT_EQ(ControlOf(ID_SMALL)->GetDescription(), CString(L"Reads the wall's windows again"));
    EXPECT_EQ(group->GetAt(3)->GetType(), ControlTypeLabel);
    // Large where a large picture exists, small elsewhere.
    EXPECT_EQ(ControlOf(ID_SNAP)->GetStyle(), ButtonStyleIconAndCaptionBelow);
    EXPECT_NE(ControlOf(ID_SMALL)->GetStyle(), ButtonStyleIconAndCaptionBelow);
    // The drop-down's entries are its popup's controls.
    CKitCommandBar* popup = ControlOf(ID_DROP)->GetCommandBar();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->GetControlCount(), 2);
    EXPECT_EQ(popup->GetControl(0)->GetId(), int(ID_SUB1));
    EXPECT_EQ(popup->GetControl(1)->GetCaption(), CString(L"Layout two"));

    // A new panel and a hidden category show after the next layout.
    frame->view->AddPanel(L"Grid")->Add(new CMFCRibbonButton(ID_ZOOM + 1, L"Grid"));
    frame->ribbon.ShowCategory(1, FALSE);
    EXPECT_EQ(ribbon->GetTab(1)->GetGroups()->GetCount(), 2);
    EXPECT_FALSE(ribbon->GetTab(1)->IsVisible());
    testsupport::SaveScreenshot(frame->ribbon.m_hWnd, "ribbon_facade");
}

TEST_F(FacadeTest, TheFacadesIdleUpdateIsTheOnlyOneAndReachesTheControls)
{
    Idle();
    frame->snapUpdates = 0;
    frame->snapEnabled = FALSE;
    Idle();
    // The facade asked once; the toolkit ribbon's own update asked nobody.
    EXPECT_EQ(frame->snapUpdates, 1);
    EXPECT_FALSE(frame->ribbon.FindByID(ID_SNAP)->IsEnabled());
    EXPECT_EQ(ControlOf(ID_SNAP)->GetEnabled(), FALSE);
    ribbon->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(frame->snapUpdates, 1);
    EXPECT_EQ(ControlOf(ID_SNAP)->GetEnabled(), FALSE);
    frame->snapEnabled = TRUE;
    Idle();
    EXPECT_EQ(ControlOf(ID_SNAP)->GetEnabled(), TRUE);

    // A caption the handler or the program changes shows on the control.
    frame->ribbon.FindByID(ID_SMALL)->SetText(L"Refresh now");
    frame->ribbon.RecalcLayout();
    EXPECT_EQ(ControlOf(ID_SMALL)->GetCaption(), CString(L"Refresh now"));

    // A quick-access command the toolkit drops (the operator's customizing)
    // leaves no dangling control behind for the next update.
    CList<UINT, UINT> quick;
    quick.AddTail(ID_SNAP);
    frame->ribbon.SetQuickAccessCommands(quick);
    ASSERT_EQ(ribbon->GetQuickAccessControls()->GetCount(), 1);
    CKitControl* copy = ribbon->GetQuickAccessControls()->GetAt(0);
    EXPECT_EQ(copy->GetId(), int(ID_SNAP));
    ribbon->GetQuickAccessControls()->Remove(copy);
    frame->snapEnabled = FALSE;
    Idle();
    EXPECT_EQ(ControlOf(ID_SNAP)->GetEnabled(), FALSE);
}

TEST_F(FacadeTest, ClicksRunTheCommandsThroughTheFrame)
{
    Idle();
    CKitControl* snap = ControlOf(ID_SNAP);
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(testsupport::ClickRibbonAt(frame->ribbon, frame->ribbon.FindByID(ID_SNAP)->GetRect().CenterPoint()));
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 3000));
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_SNAP});

    // A drop-down offers its entries through the frame's popup tracker;
    // the chosen one runs its command.
    static std::vector<UINT> offered;
    offered.clear();
    AfxSetPopupTracker([](HMENU menu, UINT, int, int, HWND) -> UINT {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
            offered.push_back(::GetMenuItemID(menu, i));
        return ID_SUB2;
    });
    EXPECT_TRUE(testsupport::ClickRibbonAt(frame->ribbon, frame->ribbon.FindByID(ID_DROP)->GetRect().CenterPoint()));
    AfxSetPopupTracker(nullptr);
    EXPECT_EQ(offered, (std::vector<UINT>{ID_SUB1, ID_SUB2}));
    EXPECT_TRUE(PumpUntil([&] { return frame->commands.size() == 2; }, 3000));
    EXPECT_EQ(frame->commands.back(), ID_SUB2);
}

TEST_F(FacadeTest, TheActiveCategoryStaysTheFacadesBothWays)
{
    // Chosen on the ribbon: the facade's category, and the frame hears of it.
    ribbon->SelectTab(1);
    EXPECT_EQ(frame->ribbon.GetActiveCategory(), frame->view);
    EXPECT_TRUE(PumpUntil([&] { return frame->categoryChanges == 1; }, 2000));
    // The tab's pictures came with it: its button is large, and in its place.
    EXPECT_EQ(ControlOf(ID_ZOOM)->GetStyle(), ButtonStyleIconAndCaptionBelow);
    EXPECT_EQ(frame->ribbon.FindByID(ID_ZOOM)->GetRect(), ControlOf(ID_ZOOM)->GetRect());
    EXPECT_FALSE(ControlOf(ID_ZOOM)->GetRect().IsRectEmpty());
    // Chosen on the facade: the ribbon's tab.
    frame->ribbon.SetActiveCategory(frame->home);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(0));
    EXPECT_TRUE(PumpUntil([&] { return frame->categoryChanges == 2; }, 2000));
    EXPECT_FALSE(frame->ribbon.FindByID(ID_SNAP)->GetRect().IsRectEmpty());
    EXPECT_FALSE(frame->home->GetTabRect().IsRectEmpty());
}

TEST_F(FacadeTest, ATabChosenOnTheRibbonIsChosenOnceAndNeverTurnsBack)
{
    // The frame measures the ribbon while the tab changes, before the facade
    // hears of it: the ribbon must not go back to the facade's old category
    // meanwhile (the site then heard of three changes, two of them with the
    // old tab selected, and the frame was laid out for each).
    frame->tabNotifications.clear();
    ribbon->SelectTab(1);
    EXPECT_EQ(ribbon->GetSelectedTab(), ribbon->GetTab(1));
    EXPECT_EQ(frame->ribbon.GetActiveCategory(), frame->view);
    const std::vector<std::pair<int, int>> once = {{KIT_RIBBON_TCN_SELCHANGING, 0}, {KIT_RIBBON_TCN_SELCHANGE, 1}};
    EXPECT_EQ(frame->tabNotifications, once);
    EXPECT_TRUE(PumpUntil([&] { return frame->categoryChanges == 1; }, 2000));
    testsupport::PumpFor(30);
    EXPECT_EQ(frame->categoryChanges, 1);
    EXPECT_EQ(frame->tabNotifications, once);
}

TEST_F(FacadeTest, ADoubleClickOnTheSelectedTabMinimizesAndRestoresTheRibbon)
{
    const int full = RibbonHeight();
    ASSERT_GT(full, 60);
    const CPoint tab = frame->home->GetTabRect().CenterPoint();
    const LPARAM at = MAKELPARAM(tab.x, tab.y);
    for (bool minimized : {true, false}) {
        SCOPED_TRACE(minimized);
        ribbon->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        ribbon->SendMessage(WM_LBUTTONUP, 0, at);
        ribbon->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ribbon->SendMessage(WM_LBUTTONUP, 0, at);
        PumpFor(30);
        EXPECT_EQ(ribbon->IsRibbonMinimized(), minimized);
        if (minimized)
            EXPECT_LT(RibbonHeight(), full - 40);
        else
            EXPECT_EQ(RibbonHeight(), full);
    }
}

TEST_F(FacadeTest, ALargeButtonsCaptionTakesTwoLinesUncut)
{
    PumpFor(30);
    CKitControl* snap = ControlOf(ID_SNAP);
    ASSERT_NE(snap, nullptr);
    const CRect rc = snap->GetRect();
    testsupport::WindowPixels shot = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_facade_two_lines");
    // Rows below the picture holding dark (text) pixels form two bands.
    auto dark = [](uint32_t rgb) { return ((rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF)) < 3 * 110; };
    std::vector<bool> textRows;
    ASSERT_LE(rc.bottom, shot.height);
    ASSERT_LE(rc.right, shot.width);
    for (int y = rc.top + 36; y < rc.bottom; ++y) {
        bool any = false;
        for (int x = rc.left + 1; x < rc.right - 1 && !any; ++x)
            any = dark(shot.At(x, y));
        textRows.push_back(any);
    }
    int bands = 0;
    for (size_t i = 0; i < textRows.size(); ++i)
        bands += textRows[i] && (i == 0 || !textRows[i - 1]) ? 1 : 0;
    EXPECT_EQ(bands, 2);
}

TEST_F(FacadeTest, TheApplicationButtonOpensTheSystemMenuWithEachCommandOnce)
{
    CKitControl* system = ribbon->GetSystemButton();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemButton)));
    EXPECT_EQ(system->GetTooltipText(), CString(L"System menu"));
    CKitCommandBar* menu = system->GetCommandBar();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsKindOf(RUNTIME_CLASS(CKitRibbonSystemPopupBar)));
    std::vector<int> ids;
    for (int i = 0; i < menu->GetControlCount(); ++i)
        ids.push_back(menu->GetControl(i)->GetId());
    // "Exit" stays in the bottom strip only.
    EXPECT_EQ(ids, (std::vector<int>{int(ID_OPEN), int(ID_SAVE), int(ID_EXIT)}));
    EXPECT_TRUE(menu->GetControl(2)->IsKindOf(RUNTIME_CLASS(CKitRibbonControlSystemPopupBarButton)));

    // The button opens it, each entry with its picture; choosing an entry runs its command.
    system->OnClick(TRUE);
    EXPECT_TRUE(PumpUntil([&] { return system->IsPopupOpen() && menu->IsWindowVisible(); }, 2000));
    for (int i = 0; i < menu->GetControlCount(); ++i)
        EXPECT_NE(menu->GetControl(i)->GetImage(16), nullptr) << i;
    testsupport::SaveScreenshot(menu->GetSafeHwnd(), "ribbon_facade_system_menu");
    menu->GetControl(1)->OnExecute();
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ(frame->commands, std::vector<UINT>{ID_SAVE});
    EXPECT_FALSE(system->IsPopupOpen());
}

TEST_F(FacadeTest, APanelsPictureIsGivenToItsGroupWhenTheGroupFirstCollapses)
{
    // A wide panel with a picture of its own: the first to collapse.
    CMFCRibbonPanel* panel = frame->home->AddPanel(L"Shapes", frame->icon);
    for (UINT i = 0; i < 6; ++i)
        panel->Add(new CMFCRibbonButton(ID_ZOOM + 2 + i, L"Circle", frame->icon));
    frame->RecalcLayout();
    PumpFor(30);
    ASSERT_EQ(ribbon->GetTab(0)->GetGroups()->GetCount(), 2);
    CKitRibbonGroup* shapes = ribbon->GetTab(0)->GetGroups()->GetAt(1);
    ASSERT_FALSE(shapes->IsReduced());
    EXPECT_LE(shapes->GetIconId(), 0);  // shown whole, it needs none yet
    for (int width = 850; width >= 150 && !shapes->IsReduced(); width -= 50) {
        frame->SetWindowPos(nullptr, 0, 0, width, 500, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        PumpFor(20);
    }
    ASSERT_TRUE(shapes->IsReduced());
    ASSERT_GT(shapes->GetIconId(), 0);
    CKitImageManager* images = KitGetFacadeRibbonSite(frame->ribbon)->GetImageManager();
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        CKitImageManagerIcon* picture = images->GetImage(UINT(shapes->GetIconId()), size);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetExtent(), CSize(size, size));
    }
    // And the group's button shows it: the picture's green on the screen.
    ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), "ribbon_facade_collapsed_group");
    const testsupport::WindowPixels px = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    EXPECT_GT(px.CountColor(shapes->GetControlGroupPopup()->GetRect(), RGB(30, 110, 60)), 16 * 16 / 2);
}

// The pixels of a registered picture drawn on white.
std::vector<DWORD> PicturePixels(CKitImageManagerIcon* picture, int size)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC hdc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(hdc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(hdc, bitmap);
    CDC dc;
    dc.Attach(hdc);
    dc.FillSolidRect(CRect(0, 0, size, size), RGB(255, 255, 255));
    picture->DrawIconImage(&dc, CPoint(0, 0));
    dc.Detach();
    ::GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + size * size);
    ::SelectObject(hdc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(hdc);
    return pixels;
}

// A button's icons whose sizes the caller gives at load are taken as they
// are (not read back): they make the pictures that icons whose sizes are read
// make, with a small icon of its own and with the large one scaled for it.
TEST_F(FacadeTest, IconsOfGivenSizesMakeThePicturesOfMeasuredIcons)
{
    std::vector<HICON> icons;
    auto make = [&icons](int size, COLORREF colour) {
        icons.push_back(toolkittest::SolidIcon(size, colour));
        return icons.back();
    };
    CMFCRibbonPanel* panel = frame->home->AddPanel(L"Sizes");
    const UINT first = ID_ZOOM + 40;
    for (BOOL withSmall : {TRUE, FALSE}) {
        for (BOOL given : {FALSE, TRUE}) {
            HICON large = make(32, RGB(200, 40, 40));
            HICON smallIcon = withSmall ? make(16, RGB(40, 40, 200)) : nullptr;
            auto* button = new CMFCRibbonButton(first + UINT(panel->GetCount()), L"Pictured", large, FALSE, smallIcon);
            if (given)
                button->SetIconSizes(CSize(32, 32), CSize(16, 16));
            panel->Add(button);
        }
    }
    frame->RecalcLayout();
    PumpFor(30);
    CKitImageManager* images = KitGetFacadeRibbonSite(frame->ribbon)->GetImageManager();
    for (int pair = 0; pair < 2; ++pair) {
        CKitControl* read = KitGetFacadeControl(frame->ribbon, panel->GetElement(2 * pair));
        CKitControl* given = KitGetFacadeControl(frame->ribbon, panel->GetElement(2 * pair + 1));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(given, nullptr);
        ASSERT_GT(given->GetIconId(), 0);
        ASSERT_NE(given->GetIconId(), read->GetIconId());
        for (int size : {16, 32}) {
            SCOPED_TRACE(testing::Message() << "pair " << pair << " size " << size);
            CKitImageManagerIcon* readPicture = images->GetImage(UINT(read->GetIconId()), size);
            CKitImageManagerIcon* givenPicture = images->GetImage(UINT(given->GetIconId()), size);
            ASSERT_NE(readPicture, nullptr);
            ASSERT_NE(givenPicture, nullptr);
            EXPECT_EQ(givenPicture->GetExtent(), CSize(size, size));
            const std::vector<DWORD> readPixels = PicturePixels(readPicture, size);
            EXPECT_TRUE(PicturePixels(givenPicture, size) == readPixels);
            // The picture is the icon's, not a blank.
            EXPECT_NE(readPixels[size_t(size / 2 * size + size / 2)] & 0xFFFFFF, 0xFFFFFFu);
        }
    }
    for (HICON icon : icons)
        ::DestroyIcon(icon);
}

// A button whose icons come from a loader loads none until its tab first
// shows (a tab never opened costs no icon loads); a large one loads only its
// large icon then and the small one when its small picture is first looked
// up, each once, and shows the pictures of a button given the same icons
// ready.
TEST_F(FacadeTest, IconsFromALoaderComeWhenTheirTabFirstShows)
{
    const HICON large = toolkittest::SolidIcon(32, RGB(200, 40, 40));
    const HICON smallIcon = toolkittest::SolidIcon(16, RGB(40, 40, 200));
    std::vector<BOOL> loads;
    auto* lazy = new CMFCRibbonButton(ID_ZOOM + 60, L"Lazy");
    lazy->SetIconLoader([&](BOOL bLarge) {
        loads.push_back(bLarge);
        return bLarge ? large : smallIcon;
    });
    lazy->SetIconSizes(CSize(32, 32), CSize(16, 16));
    auto* ready = new CMFCRibbonButton(ID_ZOOM + 61, L"Ready", large, FALSE, smallIcon);
    ready->SetIconSizes(CSize(32, 32), CSize(16, 16));
    CMFCRibbonPanel* panel = frame->view->AddPanel(L"Loaded");
    panel->Add(lazy);
    panel->Add(ready);
    frame->RecalcLayout();
    PumpFor(30);
    EXPECT_TRUE(lazy->IsLarge());  // a button with a loader counts as one with icons
    EXPECT_TRUE(loads.empty());

    ribbon->SelectTab(1);
    PumpFor(30);
    EXPECT_EQ(loads, (std::vector<BOOL>{TRUE}));
    CKitControl* lazyControl = KitGetFacadeControl(frame->ribbon, lazy);
    CKitControl* readyControl = KitGetFacadeControl(frame->ribbon, ready);
    ASSERT_NE(lazyControl, nullptr);
    ASSERT_NE(readyControl, nullptr);
    EXPECT_EQ(lazyControl->GetStyle(), ButtonStyleIconAndCaptionBelow);
    CKitImageManager* images = KitGetFacadeRibbonSite(frame->ribbon)->GetImageManager();
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        CKitImageManagerIcon* lazyPicture = images->GetImage(UINT(lazyControl->GetIconId()), size);
        CKitImageManagerIcon* readyPicture = images->GetImage(UINT(readyControl->GetIconId()), size);
        ASSERT_NE(lazyPicture, nullptr);
        ASSERT_NE(readyPicture, nullptr);
        EXPECT_EQ(lazyPicture->GetWidth(), size);  // not the other size scaled
        EXPECT_TRUE(PicturePixels(lazyPicture, size) == PicturePixels(readyPicture, size));
    }
    EXPECT_EQ(loads, (std::vector<BOOL>{TRUE, FALSE}));
    // The button and the ribbon share the one small load.
    EXPECT_EQ(lazy->GetIcon(TRUE), large);
    EXPECT_EQ(lazy->GetIcon(FALSE), smallIcon);
    EXPECT_EQ(loads.size(), 2u);
    // A loader without a small icon: the small one is the large one.
    CMFCRibbonButton noSmall(ID_ZOOM + 62, L"No small");
    noSmall.SetIconLoader([&](BOOL bLarge) { return bLarge ? large : nullptr; });
    EXPECT_EQ(noSmall.GetIcon(FALSE), large);
    noSmall.SetIconSizes(CSize(32, 32), CSize(16, 16));
    EXPECT_EQ(noSmall.GetIconSize(FALSE), CSize(32, 32));
    ::DestroyIcon(large);
    ::DestroyIcon(smallIcon);
}

// The colours of an icon laid over white (each pixel's colour at its own
// opacity, the white showing through the rest), with each pixel's opacity.
std::vector<std::pair<COLORREF, int>> IconOverWhite(HICON icon, int size)
{
    ICONINFO info = {};
    std::vector<std::pair<COLORREF, int>> pixels;
    if (!::GetIconInfo(icon, &info))
        return pixels;
    BITMAPINFO format = {};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB};
    std::vector<DWORD> bits(static_cast<size_t>(size) * size);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, info.hbmColor, 0, size, bits.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    for (DWORD pixel : bits) {
        const int alpha = pixel >> 24;
        auto over = [alpha](int channel) { return (channel * alpha + 255 * (255 - alpha) + 127) / 255; };
        pixels.emplace_back(RGB(over((pixel >> 16) & 0xFF), over((pixel >> 8) & 0xFF), over(pixel & 0xFF)), alpha);
    }
    return pixels;
}

// A button that names the icon resource its loader reads is drawn from the
// resource's own pixels: its loader is never called for the ribbon, each
// size is the resource's picture of that size (the small one read when
// first looked up), and a half-transparent edge shows the face behind it.
TEST_F(FacadeTest, IconsOfANamedResourceAreReadFromItWithoutTheLoader)
{
    const UINT kResource = 635;  // one of the program's ribbon icons (32 and 16 pixels)
    int loads = 0;
    auto* named = new CMFCRibbonButton(ID_ZOOM + 63, L"Named");
    named->SetIconLoader([&](BOOL) {
        ++loads;
        return static_cast<HICON>(nullptr);
    });
    named->SetIconSizes(CSize(32, 32), CSize(16, 16));
    named->SetIconResource(kResource);
    frame->view->AddPanel(L"Named")->Add(named);
    frame->RecalcLayout();
    ribbon->SelectTab(1);
    PumpFor(30);
    CKitControl* control = KitGetFacadeControl(frame->ribbon, named);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetStyle(), ButtonStyleIconAndCaptionBelow);
    CKitImageManager* images = KitGetFacadeRibbonSite(frame->ribbon)->GetImageManager();
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        CKitImageManagerIcon* picture = images->GetImage(UINT(control->GetIconId()), size);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetWidth(), size);  // not the other size scaled
        const HICON icon = static_cast<HICON>(
            ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kResource), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        const std::vector<std::pair<COLORREF, int>> expected = IconOverWhite(icon, size);
        ::DestroyIcon(icon);
        const std::vector<DWORD> drawn = PicturePixels(picture, size);
        ASSERT_EQ(drawn.size(), expected.size());
        int halfTransparent = 0, off = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const COLORREF want = expected[i].first;
            halfTransparent += expected[i].second > 0 && expected[i].second < 255 ? 1 : 0;
            const DWORD got = drawn[i];
            const int dr = int((got >> 16) & 0xFF) - GetRValue(want), dg = int((got >> 8) & 0xFF) - GetGValue(want),
                      db = int(got & 0xFF) - GetBValue(want);
            off += std::abs(dr) > 1 || std::abs(dg) > 1 || std::abs(db) > 1 ? 1 : 0;
        }
        EXPECT_EQ(off, 0) << "pixels not the icon over white";
        EXPECT_GT(halfTransparent, 0) << "the icon has half-transparent edges to show";
    }
    EXPECT_EQ(loads, 0);
}

}  // namespace

namespace {

TEST_F(FacadeTest, ANewLookRepaintsTheRibbonInItsFace)
{
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_LunaBlue);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    PumpFor(50);
    const COLORREF blue = CMFCVisualManager::GetInstance()->Colors().barFace;
    CMFCVisualManagerOffice2007::SetStyle(CMFCVisualManagerOffice2007::Office2007_ObsidianBlack);
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
    PumpFor(50);
    const COLORREF black = CMFCVisualManager::GetInstance()->Colors().barFace;
    ASSERT_NE(blue, black);
    // The ribbon's lower edge joins the bars below in the look's colours.
    testsupport::WindowPixels shot = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    EXPECT_EQ(shot.ColorAt(shot.width / 2, shot.height - 2), black);
    EXPECT_EQ(shot.ColorAt(shot.width / 2, shot.height - 1), CMFCVisualManager::GetInstance()->Colors().barBorder);
}

// The frame has no icon of its own and its caption is the system's, which
// the ribbon does not draw: a whole redraw does not ask the frame for the
// icon. Asked, the frame's default handling of the drag-icon
// question loads the module's icons one by one, at every whole redraw.
int g_dragIconAsks = 0;
HWND g_askedFrame = nullptr;
LRESULT CALLBACK CountDragIconAsks(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == g_askedFrame && sent->message == WM_QUERYDRAGICON)
        ++g_dragIconAsks;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(FacadeTest, AWholeRedrawDoesNotAskTheFrameForItsDragIcon)
{
    keptpicture::WholeRedraw(ribbon);
    g_dragIconAsks = 0;
    g_askedFrame = frame->GetSafeHwnd();
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountDragIconAsks, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    keptpicture::WholeRedraw(ribbon);
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(0, g_dragIconAsks);
}

}  // namespace
