// Tab strips: selection and deletion, palette colours, scroll correction and
// arrows, clamping, the dither and property-page pixels, Office 2003 colours,
// the Visual Studio sets' gradient tabs and base colours, the frame element's
// rectangle, soft-corner blending,
// a sheet of every look, the tab control window with its drop target, and
// tab icons upright and turned.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/controls/tab_host.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabControl.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/ImageManager.h"

using toolkittest::ControlsFixture;
using toolkittest::PixelCanvas;
using toolkittest::TestTabs;

namespace {

class TabTest : public ControlsFixture {
protected:
    CKitTabPaintManager paint;
};

TEST_F(TabTest, SelectionClampsAndFollowsDeletion)
{
    TestTabs tabs(&paint);
    tabs.SetCurSel(3);
    EXPECT_EQ(-1, tabs.GetCurSel());  // no tabs: nothing selected
    tabs.Add(3);
    tabs.SetCurSel(-5);
    EXPECT_EQ(0, tabs.GetCurSel());
    tabs.SetCurSel(99);
    EXPECT_EQ(2, tabs.GetCurSel());

    ASSERT_TRUE(tabs.DeleteItem(2));  // the selected last tab
    EXPECT_EQ(1, tabs.GetCurSel());
    EXPECT_EQ(tabs.GetItem(1), tabs.GetSelectedItem());
    ASSERT_TRUE(tabs.DeleteItem(0));  // not selected: the selection stays
    EXPECT_EQ(tabs.GetItem(0), tabs.GetSelectedItem());
    EXPECT_FALSE(tabs.DeleteItem(5));
    EXPECT_FALSE(tabs.DeleteItem(-1));
}

TEST_F(TabTest, FindNextSkipsHiddenAndDisabledTabs)
{
    TestTabs tabs(&paint);
    tabs.Add(4);
    tabs.GetItem(0)->m_bVisible = FALSE;
    tabs.GetItem(1)->m_bEnabled = FALSE;
    EXPECT_EQ(tabs.GetItem(2), tabs.FindNextItem(-1, 1));
    EXPECT_EQ(nullptr, tabs.FindNextItem(3, 1));

    tabs.SetCurSel(2);
    EXPECT_TRUE(tabs.OnKeyDown(nullptr, VK_LEFT));  // nothing enabled before: still handled
    EXPECT_EQ(2, tabs.GetCurSel());
    EXPECT_TRUE(tabs.OnKeyDown(nullptr, VK_END));
    EXPECT_EQ(3, tabs.GetCurSel());
    EXPECT_FALSE(tabs.OnKeyDown(nullptr, 'A'));
}

TEST_F(TabTest, RightToLeftWindowSwapsTheArrowKeys)
{
    TestTabs tabs(&paint);
    tabs.Add(3);
    tabs.SetCurSel(1);
    ::SetWindowLongW(parent.m_hWnd, GWL_EXSTYLE, ::GetWindowLongW(parent.m_hWnd, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    EXPECT_TRUE(tabs.OnKeyDown(parent.m_hWnd, VK_LEFT));
    EXPECT_EQ(2, tabs.GetCurSel());
}

TEST_F(TabTest, PaletteColoursCyclePerPaintManager)
{
    TestTabs first(&paint);
    TestTabs second(&paint);
    first.Add(5);
    second.Add(4);  // the ninth tab of this paint manager
    EXPECT_EQ(0x1000000u, first.GetItem(0)->m_clrItem);
    EXPECT_EQ(0x1000000u, second.GetItem(3)->m_clrItem);
    EXPECT_EQ(RGB(138, 168, 228), second.GetItemColor(second.GetItem(3)));
    EXPECT_EQ(RGB(216, 171, 192), second.GetItemColor(second.GetItem(2)));
    second.GetItem(0)->m_clrItem = RGB(1, 2, 3);
    EXPECT_EQ(RGB(1, 2, 3), second.GetItemColor(second.GetItem(0)));
}

TEST_F(TabTest, ScrollOffsetIsNeverPositiveAndRepositionsOnce)
{
    TestTabs tabs(&paint);
    tabs.SetScrollOffset(15);
    EXPECT_EQ(0, tabs.GetScrollOffset());
    const int before = tabs.repositions;
    tabs.SetScrollOffset(-20);
    tabs.SetScrollOffset(-20);
    EXPECT_EQ(before + 1, tabs.repositions);
}

TEST_F(TabTest, ScrollOffsetIsCorrectedWhenTheLastTabEndsEarly)
{
    paint.SetLayout(kitTabLayoutFixed);
    TestTabs tabs(&paint);
    tabs.bounds = CRect(0, 0, 400, 120);
    tabs.Add(1);
    // First run: learn the room the tabs have while the arrows show.
    tabs.m_nScrollOffset = -100;
    paint.m_nFixedTabWidth = 2000;
    tabs.Reposition();
    const CRect margin = paint.GetAppearanceSet()->GetHeaderMargin();
    const int space = tabs.GetHeaderRect().Width() - margin.left - margin.right;
    // The tab ends 40 px before the strip's end at offset -100.
    paint.m_nFixedTabWidth = space + 60;
    tabs.m_nScrollOffset = -100;
    tabs.Reposition();
    EXPECT_EQ(-60, tabs.GetScrollOffset());
}

TEST_F(TabTest, ArrowsAreDisabledAtTheStartAndHiddenInMultiRow)
{
    paint.SetLayout(kitTabLayoutFixed);
    TestTabs tabs(&paint);
    tabs.bounds = CRect(0, 0, 200, 120);
    tabs.Add(6);
    tabs.Reposition();
    CKitTabManagerNavigateButton* left = tabs.GetNavigateButtons()[0];
    CKitTabManagerNavigateButton* right = tabs.GetNavigateButtons()[1];
    EXPECT_FALSE(left->m_rcButton.IsRectEmpty());
    EXPECT_FALSE(left->m_bEnabled);
    EXPECT_TRUE(right->m_bEnabled);
    EXPECT_EQ(nullptr, tabs.HitTestNavigateButton(left->m_rcButton.CenterPoint(), TRUE));  // disabled

    paint.SetLayout(kitTabLayoutMultiRow);
    tabs.Reposition();
    EXPECT_TRUE(left->m_rcButton.IsRectEmpty());
    EXPECT_TRUE(right->m_rcButton.IsRectEmpty());
    EXPECT_GT(tabs.GetRowCount(), 1);
}

TEST_F(TabTest, ClampLengthUsesTheButtonPadding)
{
    paint.m_rcButtonMargin = CRect(2, 0, 3, 0);
    EXPECT_EQ(45, paint.ClampLength(40, 0, 0));
    paint.m_rcButtonMargin = CRect(0, 0, 0, 0);
    EXPECT_EQ(60, paint.ClampLength(40, 60, 0));
    EXPECT_EQ(30, paint.ClampLength(40, 0, 30));
}

TEST_F(TabTest, SetsAreChosenById)
{
    EXPECT_NE(nullptr, dynamic_cast<CKitTabPaintManager::CAppearanceSetPropertyPage*>(paint.GetAppearanceSet()));
    EXPECT_NE(nullptr, dynamic_cast<CKitTabPaintManager::CColorSetDefault*>(paint.GetColorSet()));
    paint.SetAppearance(kitTabAppearanceExcel);
    EXPECT_NE(nullptr, dynamic_cast<CKitTabPaintManager::CColorSetVisualStudio2003*>(paint.GetColorSet()));
    paint.SetAppearance(99);
    EXPECT_NE(nullptr, dynamic_cast<CKitTabPaintManager::CAppearanceSetPropertyPage*>(paint.GetAppearanceSet()));
    EXPECT_EQ(nullptr, dynamic_cast<CKitTabPaintManager::CAppearanceSetPropertyPageSelected*>(paint.GetAppearanceSet()));
    CKitTabPaintManagerColorSet* pBefore = paint.GetColorSet();
    EXPECT_EQ(pBefore, paint.SetColorSet(nullptr));  // a null set keeps the current one
}

TEST_F(TabTest, DefaultButtonFaceIsADither)
{
    PixelCanvas canvas(8, 8);
    paint.GetColorSet()->FillGradient(canvas.DC(), CRect(0, 0, 8, 8), COLORREF(-2), 0, kitTabPositionTop);
    const COLORREF a = ::GetSysColor(COLOR_3DFACE), b = ::GetSysColor(COLOR_3DHIGHLIGHT);
    ASSERT_NE(a, b);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const COLORREF c = canvas.At(x, y);
            EXPECT_TRUE(c == a || c == b) << x << "," << y;
            if (x > 0) {
                EXPECT_NE(c, canvas.At(x - 1, y)) << x << "," << y;  // alternates along the row
            }
        }
}

TEST_F(TabTest, PropertyPageTabEdges)
{
    TestTabs tabs(&paint);
    tabs.Add(2);
    tabs.SetCurSel(1);
    CKitTabManagerItem* pItem = tabs.GetItem(0);
    pItem->SetRect(10, 5, 60, 25);
    PixelCanvas canvas(80, 40);
    paint.GetAppearanceSet()->DrawSingleButton(canvas.DC(), pItem);
    EXPECT_EQ(GetKitColor(COLOR_3DHIGHLIGHT), canvas.At(10, 7));
    EXPECT_EQ(GetKitColor(COLOR_3DDKSHADOW), canvas.At(59, 7));
    EXPECT_EQ(GetKitColor(COLOR_3DSHADOW), canvas.At(58, 7));
}

TEST_F(TabTest, SelectedTabJoinsTheClientArea)
{
    TestTabs tabs(&paint);
    tabs.bounds = CRect(0, 0, 300, 120);
    tabs.Add(3);
    tabs.SetCurSel(1);
    tabs.Reposition();
    PixelCanvas canvas(300, 120);
    paint.DrawTabControl(&tabs, canvas.DC(), tabs.bounds);
    const CRect selected = tabs.GetItem(1)->GetRect();
    const CRect other = tabs.GetItem(0)->GetRect();
    const int clientTop = tabs.GetHeaderRect().bottom - 1;
    // Under other tabs the client frame's top line shows; under the selected one it does not.
    EXPECT_EQ(GetKitColor(COLOR_3DHIGHLIGHT), canvas.At(other.CenterPoint().x, clientTop));
    EXPECT_EQ(GetKitColor(COLOR_3DFACE), canvas.At(selected.CenterPoint().x, clientTop));
}

TEST_F(TabTest, Office2003UsesTheBlueStyleColours)
{
    CKitColorManager::SystemSource source;
    source.bThemeOverride = TRUE;
    source.bThemeActive = TRUE;
    source.lpszThemeFile = L"luna.msstyles";
    source.lpszThemeColor = L"NormalColor";
    CKitColorManager::SetSystemSource(&source);
    RefreshToolkitColors();
    const KitCurrentSystemTheme theme = CKitColorManager::Instance()->GetSystemTheme();
    paint.SetColor(kitTabColorOffice2003);
    const COLORREF tab = paint.GetColorSet()->m_clrTab;
    paint.m_bDisableLunaColors = TRUE;
    paint.SetColor(kitTabColorVisualStudio2005);
    const COLORREF plainSelected = paint.GetColorSet()->m_clrSelectedTab;
    CKitColorManager::SetSystemSource(nullptr);
    RefreshToolkitColors();
    ASSERT_EQ(kitThemeBlue, theme);
    EXPECT_EQ(RGB(162, 192, 246), tab);
    EXPECT_EQ(GetKitColor(COLOR_WINDOW), plainSelected);  // plain colours: not the Office look
}

// The Visual Studio sets draw gradient tabs on a Windows style only with
// plain colours; once those are off, the Office 2003 colours replace them
// and the tabs are solid again, whatever the refresh before chose.
TEST_F(TabTest, VisualStudioTabsLoseTheirGradientWithThePlainColours)
{
    CKitColorManager::SystemSource source;
    source.bThemeOverride = TRUE;
    source.bThemeActive = TRUE;
    source.lpszThemeFile = L"luna.msstyles";
    source.lpszThemeColor = L"NormalColor";
    CKitColorManager::SetSystemSource(&source);
    RefreshToolkitColors();
    for (int colour : {kitTabColorVisualStudio2005, kitTabColorVisualStudio2008}) {
        SCOPED_TRACE(colour);
        CKitTabPaintManager vs;
        vs.m_bDisableLunaColors = TRUE;
        vs.SetColor(colour);
        TestTabs tabs(&vs);
        tabs.bounds = CRect(0, 0, 300, 40);
        tabs.Add(2);
        tabs.SetCurSel(1);
        tabs.Reposition();
        CKitTabManagerItem* other = tabs.GetItem(0);  // neither selected nor hot
        auto edges = [&](COLORREF* top, COLORREF* bottom) {
            PixelCanvas canvas(40, 20);
            vs.GetColorSet()->FillTab(canvas.DC(), CRect(0, 0, 40, 20), other);
            *top = canvas.At(20, 0);
            *bottom = canvas.At(20, 19);
        };
        COLORREF top = 0, bottom = 0;
        edges(&top, &bottom);
        EXPECT_NE(top, bottom) << "plain colours on a Windows style: a gradient";
        vs.m_bDisableLunaColors = FALSE;
        vs.RefreshMetrics();
        edges(&top, &bottom);
        EXPECT_EQ(top, bottom) << "Office 2003 colours: a solid tab";
        EXPECT_EQ(RGB(162, 192, 246), top);
    }
    CKitColorManager::SetSystemSource(nullptr);
    RefreshToolkitColors();
}

// The Visual Studio 2005, 2008 and 2010 sets start from the base colours:
// Excel tabs take the base set's edges (the inner white and grey lines on
// the other tabs, the base edge grey) and state buttons a solid window-colour
// face in a highlight-colour border, not the default set's dither.
TEST_F(TabTest, VisualStudioSetsStartFromTheBaseColours)
{
    const COLORREF window = GetKitColor(COLOR_WINDOW), shadow = GetKitColor(COLOR_3DSHADOW);
    paint.SetAppearance(kitTabAppearanceExcel);
    paint.SetColor(kitTabColorVisualStudio2010);
    TestTabs tabs(&paint);
    tabs.Add(2);
    tabs.SetCurSel(1);
    // A tab at (10, 5, 60, 25) draws its lines from l = 6, t = 5, b = 24.
    auto draw = [&](int index, int position) {
        paint.SetPosition(position);
        CKitTabManagerItem* pItem = tabs.GetItem(index);
        pItem->m_strCaption.Empty();
        pItem->SetRect(10, 5, 60, 25);
        auto canvas = std::make_unique<PixelCanvas>(80, 40, RGB(1, 2, 3));
        paint.GetAppearanceSet()->DrawSingleButton(canvas->DC(), pItem);
        return canvas;
    };
    auto otherTop = draw(0, kitTabPositionTop), selectedTop = draw(1, kitTabPositionTop);
    EXPECT_EQ(window, otherTop->At(30, 6));     // the inner line under the top edge
    EXPECT_NE(window, selectedTop->At(30, 6));  // none on the selected tab
    EXPECT_EQ(shadow, otherTop->At(56, 7));     // the inner far edge
    auto otherBottom = draw(0, kitTabPositionBottom), selectedBottom = draw(1, kitTabPositionBottom);
    EXPECT_EQ(shadow, otherBottom->At(30, 24));  // the outer base edge
    EXPECT_EQ(shadow, selectedBottom->At(30, 24));
    paint.SetPosition(kitTabPositionTop);

    CKitTabPaintManager buttons;
    buttons.m_bDisableLunaColors = TRUE;
    buttons.SetAppearance(kitTabAppearanceStateButtons);
    for (int colour : {kitTabColorVisualStudio2005, kitTabColorVisualStudio2008}) {
        SCOPED_TRACE(colour);
        buttons.SetColor(colour);
        TestTabs strip(&buttons);
        strip.Add(1);
        strip.SetCurSel(0);
        PixelCanvas canvas(40, 20);
        buttons.GetColorSet()->FillButtonTab(canvas.DC(), CRect(0, 0, 40, 20), strip.GetItem(0));
        for (POINT p : {POINT{5, 5}, POINT{6, 5}, POINT{20, 10}})
            EXPECT_EQ(window, canvas.At(p.x, p.y)) << p.x << "," << p.y;
        EXPECT_EQ(GetKitColor(COLOR_HIGHLIGHT), canvas.At(0, 0));
        EXPECT_EQ(GetKitColor(COLOR_HIGHLIGHT), canvas.At(39, 19));
    }
}

// Frame kind 1 hands its rectangle back: grown by 2 without the static
// frame, its top raised by 1 (and framed there) with it; kind 0 keeps it.
TEST_F(TabTest, FrameElementKindOneChangesTheCallersRectangle)
{
    PixelCanvas canvas(60, 60);
    const struct { BOOL bStatic; int kind; CRect after; } cases[] = {
        {FALSE, 1, CRect(8, 8, 52, 52)},
        {TRUE, 1, CRect(10, 9, 50, 50)},
        {FALSE, 0, CRect(10, 10, 50, 50)},
        {TRUE, 0, CRect(10, 10, 50, 50)},
    };
    for (const auto& c : cases) {
        paint.m_bStaticFrame = c.bStatic;
        CRect rc(10, 10, 50, 50);
        paint.GetAppearanceSet()->DrawFrameElement(canvas.DC(), rc, c.kind);
        EXPECT_EQ(c.after, rc) << c.bStatic << " kind " << c.kind;
    }
    canvas.Fill(RGB(255, 255, 255));
    paint.m_bStaticFrame = TRUE;
    CRect rc(10, 10, 50, 50);
    paint.GetAppearanceSet()->DrawFrameElement(canvas.DC(), rc, 1);
    EXPECT_EQ(COLORREF(paint.GetColorSet()->m_clrFrameBorder), canvas.At(30, 9));
}

// Soft corners blend by alpha / 255 exactly, truncated: black over white
// at 120, 180 and 60 leaves 135, 74 and 195.
TEST_F(TabTest, SoftCornersBlendByAlphaOverTwoHundredFiftyFive)
{
    PixelCanvas canvas(40, 40);
    SoftenCorners(canvas.DC(), CRect(10, 10, 30, 30), RGB(0, 0, 0), RGB(0, 0, 0), kitTabPositionTop);
    const struct { int x, y, grey; } probes[] = {
        {10, 11, 135}, {11, 10, 135}, {28, 10, 135}, {29, 11, 135},  // alpha 120
        {11, 11, 74}, {28, 11, 74},                                  // alpha 180
        {12, 11, 195}, {11, 12, 195}, {27, 11, 195}, {28, 12, 195},  // alpha 60
        {20, 20, 255},
    };
    for (const auto& p : probes)
        EXPECT_EQ(RGB(p.grey, p.grey, p.grey), canvas.At(p.x, p.y)) << p.x << "," << p.y;
    canvas.Fill(RGB(200, 100, 0));
    BlendPixel(canvas.DC(), 5, 5, RGB(40, 80, 200), 180);
    EXPECT_EQ(RGB(87, 85, 141), canvas.At(5, 5));
}

// Draws one strip per appearance and per colour set into a sheet.
TEST_F(TabTest, SheetOfEveryLook)
{
    const int cellWidth = 360, cellHeight = 70;
    const int colours[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
    const int cells = 13 + 9 + 2;  // and, below them, a taller row for the left and right strips
    const int sideHeight = 240;
    const int sheetWidth = cellWidth * 2, sheetHeight = cellHeight * (cells / 2) + sideHeight;
    PixelCanvas canvas(sheetWidth, sheetHeight, RGB(255, 255, 255));
    // Each caption is drawn in its state's text colour: selected "Sources", hot "Layouts", disabled
    // "Disabled" and normal "Wall".
    struct Caption {
        CRect rect;
        COLORREF colour;
        int cell;
        std::wstring text;
    };
    std::vector<Caption> captions;
    int cell = 0;
    auto draw = [&](int appearance, int colour, int position) {
        CKitTabPaintManager sheetPaint;
        sheetPaint.SetAppearance(appearance);
        if (colour != 0)
            sheetPaint.SetColor(colour);
        sheetPaint.SetPosition(position);
        sheetPaint.m_bHotTracking = TRUE;
        TestTabs tabs(&sheetPaint);
        const int x = (cell % 2) * cellWidth, y = (cell / 2) * cellHeight;
        const bool side = position == kitTabPositionLeft || position == kitTabPositionRight;
        tabs.bounds = CRect(x + 4, y + 4, x + cellWidth - 4, y + (side ? sideHeight : cellHeight) - 4);
        tabs.Add(4);
        tabs.GetItem(0)->m_strCaption = L"Wall";
        tabs.GetItem(1)->m_strCaption = L"Sources";
        tabs.GetItem(2)->m_strCaption = L"Layouts";
        tabs.GetItem(3)->m_strCaption = L"Disabled";
        tabs.GetItem(3)->m_bEnabled = FALSE;
        tabs.SetCurSel(1);
        tabs.m_pHighlighted = tabs.GetItem(2);
        tabs.Reposition();
        sheetPaint.DrawTabControl(&tabs, canvas.DC(), tabs.bounds);
        // The skin-picture looks draw no tabs without a loaded skin.
        const bool drawsCaptions = appearance != kitTabAppearancePropertyPage2007
            && appearance != kitTabAppearancePropertyPageAccess2007;
        if (side) {
            // A strip long enough for every tab shows each one whole: no caption loses its start.
            for (int i = 0; i < 4; ++i) {
                CRect inside;
                EXPECT_TRUE(inside.IntersectRect(tabs.GetItem(i)->GetRect(), tabs.bounds)
                    && inside == tabs.GetItem(i)->GetRect()) << "position " << position << ", tab " << i;
            }
        }
        const CKitTabPaintManagerColorSet* colours = sheetPaint.GetColorSet();
        for (int i = 0; drawsCaptions && i < 4; ++i) {
            CKitTabManagerItem* pItem = tabs.GetItem(i);
            CRect inside;
            if (!inside.IntersectRect(pItem->GetRect(), tabs.bounds) || inside != pItem->GetRect())
                continue;  // laid out past the strip's end
            const COLORREF text = !pItem->IsEnabled() ? colours->m_clrTextDisabled
                : pItem->IsSelected()                 ? colours->m_clrTextSelected
                : pItem->IsHighlighted()              ? colours->m_clrTextHighlight
                                                      : colours->m_clrTextNormal;
            captions.push_back({pItem->GetRect(), text, cell, std::wstring(pItem->m_strCaption)});
        }
        ++cell;
    };
    for (int appearance = 0; appearance <= 12; ++appearance)
        draw(appearance, 0, kitTabPositionTop);
    for (int colour : colours)
        draw(kitTabAppearancePropertyPage2003, colour, kitTabPositionTop);
    for (int position : {kitTabPositionTop, kitTabPositionBottom, kitTabPositionLeft, kitTabPositionRight})
        draw(kitTabAppearanceExcel, 0, position);

    EXPECT_FALSE(testsupport::SavePixels(canvas.Pixels(), "toolkit_tab_sheet").empty());

    const testsupport::WindowPixels sheet = canvas.Pixels();
    EXPECT_GT(captions.size(), 60u);
    for (const Caption& caption : captions)
        EXPECT_GT(sheet.CountColor(caption.rect, caption.colour), 5) << "cell " << caption.cell << ": " << caption.text;
}

TEST_F(TabTest, TabControlWindowRegistersItsClassAndDropTarget)
{
    ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    {
        CKitTabControl orphan;
        EXPECT_FALSE(orphan.Create(WS_CHILD, CRect(0, 0, 10, 10), nullptr, 100));  // a child needs a parent

        CKitTabControl tabs;
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(10, 10, 410, 110),
            &parent, 100));
        EXPECT_EQ(100, tabs.GetDlgCtrlID());
        EXPECT_EQ(UINT(CS_DBLCLKS), UINT(::GetClassLongPtrW(tabs.m_hWnd, GCL_STYLE)));
        EXPECT_EQ(0, ::GetClassLongPtrW(tabs.m_hWnd, GCLP_HBRBACKGROUND));
        EXPECT_EQ(::LoadCursorW(nullptr, IDC_ARROW), HCURSOR(::GetClassLongPtrW(tabs.m_hWnd, GCLP_HCURSOR)));
        // The window already has a drop target: a second registration is refused.
        EXPECT_EQ(DRAGDROP_E_ALREADYREGISTERED, ::RegisterDragDrop(tabs.m_hWnd, tabs.GetDropTarget().GetInterface()));

        CKitTabPaintManager* pPaint = tabs.GetPaintManager();
        pPaint->m_bHotTracking = TRUE;
        pPaint->m_bShowIcons = TRUE;
        pPaint->SetPosition(kitTabPositionBottom);
        for (LPCWSTR caption : {L"Wall", L"Sources", L"Layouts"})
            tabs.AddItem(-1)->m_strCaption = caption;
        tabs.SetCurSel(0);
        const CRect third = tabs.GetItem(2)->GetRect();
        ASSERT_FALSE(third.IsRectEmpty());  // laid out by the window itself

        // A drag held over the third tab selects it and is not accepted.
        CPoint over = third.CenterPoint();
        tabs.ClientToScreen(&over);
        IDropTarget* pTarget = tabs.GetDropTarget().GetInterface();
        DWORD effect = DROPEFFECT_COPY;
        EXPECT_EQ(S_OK, pTarget->DragEnter(nullptr, 0, POINTL{over.x, over.y}, &effect));
        EXPECT_EQ(DWORD(DROPEFFECT_NONE), effect);
        EXPECT_EQ(2, tabs.GetCurSel());
        pTarget->DragLeave();

        // A click on the first tab selects it (the release is already queued for
        // the drag loop the press starts).
        const CPoint first = tabs.GetItem(0)->GetRect().CenterPoint();
        tabs.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(first.x, first.y));
        tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
        EXPECT_EQ(0, tabs.GetCurSel());

        tabs.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(50);
        EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_tab_control").empty());
        tabs.DestroyWindow();
        // Destroying the window revoked the target: the handle is free again.
        EXPECT_EQ(nullptr, tabs.GetDropTarget().GetWindow());
    }
    ::OleUninitialize();
}

// A 16 x 16 alpha icon: the top half see-through, the bottom half red.
UINT AddHalfRedIcon(CKitImageManager& manager, UINT id)
{
    BYTE* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection32(nullptr, 16, 16, &bits);
    auto* pixels = reinterpret_cast<uint32_t*>(bits);
    for (int row = 0; row < 16; ++row)  // bottom-up: row 0 is the bottom line
        for (int x = 0; x < 16; ++x)
            pixels[row * 16 + x] = row < 8 ? 0xFFFF0000u : 0u;
    CKitImageManagerImage image(bitmap);
    manager.SetIcon(image, id);
    image.Clear();
    ::DeleteObject(bitmap);
    return id;
}

TEST_F(TabTest, TabIconsDrawUprightOrTurnedClockwise)
{
    CKitImageManager manager;
    CKitImageManagerIcon* pIcon = manager.GetImage(AddHalfRedIcon(manager, 7), 16);
    ASSERT_NE(nullptr, pIcon);
    TestTabs tabs(&paint);
    tabs.Add(2);
    CKitTabManagerItem* pItem = tabs.GetItem(1);
    const COLORREF back = RGB(10, 200, 10), red = RGB(255, 0, 0);

    // Upright: red below, the background above.
    PixelCanvas upright(20, 20, back);
    pItem->DrawImage(upright.DC(), CRect(2, 2, 18, 18), pIcon);
    EXPECT_EQ(back, upright.At(9, 4));
    EXPECT_EQ(red, upright.At(9, 14));

    // Turned a quarter clockwise the bottom half lands on the left, over the
    // background kept as it was.
    PixelCanvas turned(20, 20, back);
    EXPECT_TRUE(pItem->DrawRotatedImage(turned.DC(), CRect(2, 2, 18, 18), pIcon));
    EXPECT_EQ(red, turned.At(4, 9));
    EXPECT_EQ(back, turned.At(14, 9));
    EXPECT_EQ(back, turned.At(0, 0));
    EXPECT_FALSE(pItem->DrawRotatedImage(turned.DC(), CRect(0, 0, 16, 12), pIcon));

    // DrawImage turns square icons of a left or right strip when asked to.
    paint.m_bRotateImageOnVerticalDraw = TRUE;
    paint.SetPosition(kitTabPositionLeft);
    PixelCanvas left(20, 20, back);
    pItem->DrawImage(left.DC(), CRect(2, 2, 18, 18), pIcon);
    EXPECT_EQ(red, left.At(4, 9));
    EXPECT_EQ(back, left.At(14, 9));
    paint.SetPosition(kitTabPositionTop);
    PixelCanvas top(20, 20, back);
    pItem->DrawImage(top.DC(), CRect(2, 2, 18, 18), pIcon);
    EXPECT_EQ(red, top.At(9, 14));

    // A disabled tab draws the disabled image, not the red one.
    pItem->m_bEnabled = FALSE;
    PixelCanvas disabled(20, 20, back);
    pItem->DrawImage(disabled.DC(), CRect(2, 2, 18, 18), pIcon);
    EXPECT_NE(red, disabled.At(9, 14));
}

} // namespace
