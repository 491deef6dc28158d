// The command-bar paint manager: metrics, fonts from the height setting,
// caller's fonts that survive refreshes (not the icon bold font once the bar
// fonts are made again), colours that survive refreshes, the process-wide paint manager, the sizes
// it measures for controls and bar layouts on a memory DC, the icon column of
// popups with a double gripper, controls of ribbon groups left to the ribbon
// paint manager, popup items with a caption and a description, and the
// keyboard-cues setting.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/commandbars/themes/OfficeTheme.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

using toolkittest::PixelCanvas;

namespace {

TEST(PaintManager, MetricsFollowTheRowHeight)
{
    CKitDefaultTheme pm;
    pm.m_bAutoResizeIcons = TRUE;
    struct Row {
        int rowHeight;
        int small, large;
    };
    for (const Row& row : {Row{19, 16, 32}, Row{40, 32, 72}}) {
        pm.m_nRowHeight = row.rowHeight;
        EXPECT_EQ(CSize(row.small, row.small), pm.GetIconSize(FALSE)) << row.rowHeight;
        EXPECT_EQ(CSize(row.large, row.large), pm.GetIconSize(TRUE)) << row.rowHeight;
    }
    pm.m_nRowHeight = 19;
    EXPECT_EQ(22, pm.GetButtonHeight());
    EXPECT_EQ(27, pm.GetLargeSplitArrowHeight());
    pm.m_bAutoResizeIcons = FALSE;
    EXPECT_EQ(CSize(32, 32), pm.GetIconSize(TRUE));

    CKitImageManagerIcon wide(1, 32, 16), tall(2, 16, 32);
    EXPECT_EQ(CSize(20, 10), CKitPaintManager::FitImageSize(&wide, 20, 20));
    EXPECT_EQ(CSize(10, 20), CKitPaintManager::FitImageSize(&tall, 20, 20));
    EXPECT_EQ(CSize(20, 20), CKitPaintManager::FitImageSize(nullptr, 20, 20));
}

TEST(PaintManager, FontHeightSettingGivesTheRegularFontsHeight)
{
    struct Row {
        int setting, height;
    };
    for (const Row& row : {Row{12, 13}, Row{20, 25}, Row{5, 13}}) {
        CKitDefaultTheme pm;
        pm.m_nFontHeight = row.setting;
        pm.RefreshMetrics();
        LOGFONT lf = {};
        ASSERT_NE(0, ::GetObjectW(pm.m_fontRegular.GetSafeHandle(), sizeof(lf), &lf));
        EXPECT_EQ(row.height, lf.lfHeight) << row.setting;
        LOGFONT bold = {};
        ::GetObjectW(pm.m_fontRegularBold.GetSafeHandle(), sizeof(bold), &bold);
        EXPECT_EQ(FW_BOLD, bold.lfWeight);
        LOGFONT vert = {};
        ::GetObjectW(pm.m_fontVert.GetSafeHandle(), sizeof(vert), &vert);
        EXPECT_EQ(2700, vert.lfEscapement);
        EXPECT_GT(pm.GetRowHeight(), 6);
    }
}

// Fonts set by the caller survive refreshes, except the icon bold font:
// making the bar fonts deletes it, and the refresh makes it again from the
// icon-title font. Without the standard bar fonts nothing deletes it.
TEST(PaintManager, CustomFontsSurviveRefreshesButTheBarFontsRemakeTheIconBoldFont)
{
    auto height = [](CKitPaintManagerFont& font) {
        LOGFONT lf = {};
        return ::GetObjectW(font.GetSafeHandle(), sizeof(lf), &lf) != 0 ? lf.lfHeight : 0;
    };
    LOGFONT lfIconTitle = {};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(lfIconTitle), &lfIconTitle, 0));
    LOGFONT custom = {};
    custom.lfHeight = -40;
    lstrcpynW(custom.lfFaceName, L"Arial", LF_FACESIZE);
    ASSERT_NE(custom.lfHeight, lfIconTitle.lfHeight);
    for (const BOOL standard : {TRUE, FALSE}) {
        SCOPED_TRACE(standard);
        CKitDefaultTheme pm;
        pm.RefreshMetrics();
        pm.m_bUseStandardFont = standard;
        for (CKitPaintManagerFont* font : {&pm.m_fontSmCaption, &pm.m_fontIcon, &pm.m_fontIconBold, &pm.m_fontStatus})
            font->SetCustomFont(&custom);
        pm.RefreshMetrics();
        EXPECT_EQ(height(pm.m_fontSmCaption), -40);
        EXPECT_EQ(height(pm.m_fontIcon), -40);
        EXPECT_EQ(height(pm.m_fontStatus), -40);
        EXPECT_EQ(height(pm.m_fontIconBold), standard ? lfIconTitle.lfHeight : -40);
        EXPECT_EQ(pm.m_fontIconBold.IsStandardValue(), standard);
    }
    // Made outside a refresh, the bar fonts leave the icon bold font without
    // a handle until the next one.
    CKitDefaultTheme pm;
    pm.RefreshMetrics();
    pm.m_fontIconBold.SetCustomFont(&custom);
    LOGFONT bars = custom;
    pm.SetCommandBarsFont(&bars, FALSE);
    EXPECT_EQ(pm.m_fontIconBold.GetSafeHandle(), nullptr);
    pm.RefreshMetrics();
    LOGFONT bold = {};
    ASSERT_NE(0, ::GetObjectW(pm.m_fontIconBold.GetSafeHandle(), sizeof(bold), &bold));
    EXPECT_EQ(bold.lfWeight, FW_BOLD);
    EXPECT_EQ(bold.lfHeight, lfIconTitle.lfHeight);
}

TEST(PaintManager, CustomColoursSurviveRefreshesAndLiteralsPassThrough)
{
    CKitDefaultTheme pm;
    pm.RefreshMetrics();
    pm.SetCustomColor(30, RGB(1, 2, 3));
    const int index = 31;
    const COLORREF colour = RGB(9, 9, 9);
    pm.SetStandardColors(1, &index, &colour);
    pm.RefreshMetrics();
    EXPECT_EQ(RGB(1, 2, 3), pm.GetColor(30));
    EXPECT_NE(RGB(9, 9, 9), pm.GetColor(31));  // a standard colour is read again
    EXPECT_EQ(COLORREF(63), pm.GetColor(63));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), pm.GetColor(COLOR_BTNFACE));
    pm.SetCustomColor(30, COLORREF(-1));
    EXPECT_NE(RGB(1, 2, 3), pm.GetColor(30));
}

TEST(PaintManager, ProcessWidePaintManagerReadsTheIdItWasMadeFor)
{
    SetGlobalPaintManager(42);
    ASSERT_NE(nullptr, CKitPaintManager::GetCurrent());
    EXPECT_EQ(42, CKitPaintManager::GetCurrent()->GetCurrentTheme());
    EXPECT_EQ(0, CKitPaintManager::GetCurrent()->GetThemeKind());
    EXPECT_GT(CKitPaintManager::GetCurrent()->GetRowHeight(), 0);  // refreshed

    CKitPaintManager* custom = CKitPaintManager::CreateTheme(1);
    SetCustomPaintManager(custom);
    EXPECT_EQ(custom, GetGlobalPaintManager());
    EXPECT_EQ(10, custom->GetCurrentTheme());
    // Set again with a reference of the caller's: the store keeps one.
    ASSERT_EQ(1, custom->m_dwRef);
    custom->InternalAddRef();
    SetCustomPaintManager(custom);
    EXPECT_EQ(custom, GetGlobalPaintManager());
    EXPECT_EQ(1, custom->m_dwRef) << "the caller's reference leaked";
    ReleaseGlobalPaintManager();
    EXPECT_EQ(nullptr, CKitPaintManager::GetCurrent());
    ASSERT_NE(nullptr, GetGlobalPaintManager());  // made again on demand
    EXPECT_EQ(0, GetGlobalPaintManager()->GetCurrentTheme());
}

// A bar without a window whose paint manager has a fixed row height.
class BarLayout : public testing::Test {
protected:
    void SetUp() override
    {
        pm = new CKitDefaultTheme();
        bar->SetPaintManager(pm);  // refreshes, then the row height is fixed
        pm->m_nRowHeight = 19;
        bar->SetPositionValue(barTop);
    }
    void TearDown() override { bar->InternalRelease(); }

    CKitControl* AddFixed(int cx, int cy, DWORD flags = 0)
    {
        CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 0);
        control->SetWidth(cx);
        control->SetHeight(cy);
        control->SetFlags(flags);
        return control;
    }

    CKitCommandBar* bar = new CKitCommandBar();
    CKitDefaultTheme* pm = nullptr;
    PixelCanvas canvas{200, 100};
};

TEST_F(BarLayout, EmptyBarMeasuresAMinimumPlusBorders)
{
    const CRect borders(2, 3, 4, 5);
    EXPECT_EQ(CSize(23 + 6, 22 + 8), bar->GetControls()->CalcLayout(canvas.DC(), 100, LM_HORZ | LM_COMMIT, borders));
    EXPECT_EQ(CSize(40, 22 + 8),
        bar->GetControls()->CalcLayout(canvas.DC(), 100, LM_HORZ | LM_COMMIT, borders, 40));
    AddFixed(30, 22)->SetVisible(FALSE);
    EXPECT_EQ(CSize(23 + 6, 22 + 8), bar->GetControls()->CalcLayout(canvas.DC(), 100, LM_HORZ | LM_COMMIT, borders));

    bar->SetType(barTypePopup);
    EXPECT_EQ(CSize(24 + 6, 22 + 8), bar->GetControls()->CalcPopupLayout(canvas.DC(), 0, 0, borders));
}

TEST_F(BarLayout, ShrinkingBarHidesWhatDoesNotFitUntilABreak)
{
    for (int i = 0; i < 5; ++i)
        AddFixed(30, 22);
    const DWORD mode = LM_HORZ | LM_HORZDOCK | LM_HIDEWRAP | LM_COMMIT;
    bar->GetControls()->CalcLayout(canvas.DC(), 100, mode, CRect(2, 2, 2, 2));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i >= 3 ? DWORD(HideFlagWrap) : DWORD(0), bar->GetControl(i)->GetHideFlags()) << i;
    EXPECT_EQ(CRect(62, 2, 92, 24), bar->GetControl(2)->GetRect());

    // A break control still starts a row of its own.
    bar->GetControl(4)->SetFlags(ControlFlagBreak);
    CSize size = bar->GetControls()->CalcLayout(canvas.DC(), 100, mode, CRect(2, 2, 2, 2));
    EXPECT_EQ(DWORD(HideFlagWrap), bar->GetControl(3)->GetHideFlags());
    EXPECT_EQ(DWORD(0), bar->GetControl(4)->GetHideFlags());
    EXPECT_TRUE(bar->GetControl(4)->GetWrap());
    EXPECT_EQ(CRect(2, 24, 32, 46), bar->GetControl(4)->GetRect());
    EXPECT_EQ(48, size.cy);

    // Without the shrink bit the bar wraps instead.
    bar->GetControl(4)->SetFlags(0);
    bar->GetControls()->CalcLayout(canvas.DC(), 100, LM_HORZ | LM_HORZDOCK | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(DWORD(0), bar->GetControl(3)->GetHideFlags());
    EXPECT_TRUE(bar->GetControl(3)->GetWrap());
}

TEST_F(BarLayout, StretchingControlsShareTheSpareRoom)
{
    AddFixed(20, 22, ControlFlagStretch);
    AddFixed(30, 22);
    AddFixed(20, 22, ControlFlagStretch);
    // 70 pixels of controls in 81 inside the borders: 11 to share.
    bar->GetControls()->CalcLayout(canvas.DC(), 85, LM_HORZ | LM_HORZDOCK | LM_STRETCH | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(CRect(2, 2, 27, 24), bar->GetControl(0)->GetRect());  // 5, the smaller share
    EXPECT_EQ(CRect(27, 2, 57, 24), bar->GetControl(1)->GetRect());
    EXPECT_EQ(CRect(57, 2, 83, 24), bar->GetControl(2)->GetRect());  // 6
}

TEST_F(BarLayout, RightAlignedControlsMoveToTheFarEnd)
{
    AddFixed(30, 22);
    AddFixed(20, 22, ControlFlagRightAlign);
    bar->GetControls()->CalcLayout(canvas.DC(), 100, LM_HORZ | LM_HORZDOCK | LM_STRETCH | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(CRect(78, 2, 98, 24), bar->GetControl(1)->GetRect());
}

TEST_F(BarLayout, PopupColumnsForAMaximumHeight)
{
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    const int widths[] = {40, 50, 30, 60, 20};
    for (int width : widths)
        AddFixed(width, 20);
    CSize size = bar->GetControls()->CalcPopupLayout(canvas.DC(), 70, 0, CRect(2, 2, 2, 2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CRect(2, 2 + 20 * i, 52, 22 + 20 * i), bar->GetControl(i)->GetRect()) << i;
        EXPECT_FALSE(bar->GetControl(i)->GetWrap());
    }
    EXPECT_TRUE(bar->GetControl(3)->GetWrap());
    EXPECT_EQ(CRect(52, 2, 112, 22), bar->GetControl(3)->GetRect());
    EXPECT_EQ(CRect(52, 22, 112, 42), bar->GetControl(4)->GetRect());
    EXPECT_EQ(CRect(2, 2, 52, 62), bar->GetControl(0)->GetRowRect());
    EXPECT_EQ(CSize(110 + 4, 60 + 4), size);

    // A fixed width sets the last column.
    size = bar->GetControls()->CalcPopupLayout(canvas.DC(), 0, 100, CRect(2, 2, 2, 2));
    EXPECT_EQ(CSize(100, 100 + 4), size);
    EXPECT_EQ(96, bar->GetControl(4)->GetRect().Width());
}

// A popup laid out in columns is a grid: a customize drop is looked for in
// the column under the point only (down the whole popup, the first control
// of the next column would take a drop meant for the first column).
TEST_F(BarLayout, PopupColumnsMakeTheBarAGridForItsDrops)
{
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    for (int i = 0; i < 4; ++i)
        AddFixed(40, 20);
    bar->GetControl(2)->SetFlags(ControlFlagBreak);
    bar->GetControls()->CalcPopupLayout(canvas.DC(), 0, 0, CRect(2, 2, 2, 2));
    ASSERT_EQ(CRect(2, 22, 42, 42), bar->GetControl(1)->GetRect());
    ASSERT_EQ(CRect(42, 22, 82, 42), bar->GetControl(3)->GetRect());
    EXPECT_TRUE(bar->IsGrid());
    struct Case {
        CPoint point;
        int index;
    } cases[] = {{CPoint(10, 30), 1}, {CPoint(10, 8), 0}, {CPoint(60, 8), 2}, {CPoint(60, 30), 3}};
    for (const Case& c : cases) {
        CRect mark;
        int index = -1;
        BOOL after = FALSE;
        bar->FindDropIndex(nullptr, c.point, mark, index, after);
        EXPECT_EQ(c.index, index) << c.point.x << "," << c.point.y;
    }

    // One column again: no grid.
    bar->GetControl(2)->SetFlags(0);
    bar->GetControls()->CalcPopupLayout(canvas.DC(), 0, 0, CRect(2, 2, 2, 2));
    EXPECT_FALSE(bar->IsGrid());
    // A maximum height that starts a second column makes it one again.
    bar->GetControls()->CalcPopupLayout(canvas.DC(), 50, 0, CRect(2, 2, 2, 2));
    EXPECT_TRUE(bar->IsGrid());
}

TEST_F(BarLayout, LargeButtonMeasuresBeforeItsCaption)
{
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, 0);
    button->SetStyle(ButtonStyleIconAndCaptionBelow);
    button->SetCaption(L"A");
    EXPECT_EQ(CSize(32, 32), pm->GetControlImageSize(button));
    EXPECT_EQ(CSize(42, 66), button->GetSize(canvas.DC()));
    // A long caption widens it; the caption area is two lines of 24 pixels.
    button->SetCaption(L"A rather long caption text");
    CSize size = button->GetSize(canvas.DC());
    EXPECT_GT(size.cx, 42);
    EXPECT_EQ(66, size.cy);
}

// Counts how often the layout measures it.
class CountingButton : public CKitControlButton {
public:
    CSize GetSize(CDC* pDC) override
    {
        ++measured;
        return CKitControlButton::GetSize(pDC);
    }
    int measured = 0;
};

TEST_F(BarLayout, LayoutsMeasureEachVisibleControlOnce)
{
    CountingButton* buttons[4];
    for (CountingButton*& button : buttons) {
        button = new CountingButton();
        bar->GetControls()->Add(button, 0);
        button->SetCaption(L"Button");
    }
    buttons[3]->SetVisible(FALSE);
    auto total = [&] { return buttons[0]->measured + buttons[1]->measured + buttons[2]->measured + buttons[3]->measured; };

    bar->GetControls()->CalcLayout(canvas.DC(), 60, LM_HORZ | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(3, total());  // searching the wrap width measures nothing again
    bar->GetControls()->CalcLayout(canvas.DC(), 60, LM_HORZ | LM_COMMIT | LM_REFLOW, CRect(2, 2, 2, 2));
    EXPECT_EQ(6, total());

    bar->SetFlags(KIT_BARFLAG_GROUPED);
    bar->GetControls()->CalcLayout(canvas.DC(), 1000, LM_HORZ | LM_COMMIT, CRect(2, 2, 2, 2));
    const int first = total() - 6;  // the styles changed: measured again
    EXPECT_EQ(6, first);
    EXPECT_EQ(ButtonStyleIconAndCaption, buttons[0]->GetStyle());
    bar->GetControls()->CalcLayout(canvas.DC(), 1000, LM_HORZ | LM_COMMIT, CRect(2, 2, 2, 2));
    EXPECT_EQ(3, total() - 6 - first);  // no style changed
}

// A popup with a double gripper has an icon column two image cells wide:
// the column's fill reaches that far and the captions start after it.
TEST(PaintManagerIconColumn, ADoubleGripperDoublesThePopupsIconColumn)
{
    const COLORREF kColumn = RGB(40, 170, 90), kWhite = RGB(255, 255, 255);
    auto* theme = static_cast<CKitOfficeTheme*>(CKitPaintManager::CreateTheme(1));
    auto* popup = new CKitPopupBar();
    popup->SetPaintManager(theme);  // takes the reference; refreshes it
    theme->SetCustomColor(COLOR_KIT_BARFACE, kColumn);
    ASSERT_TRUE(popup->CreatePopupWindow());
    popup->SetWindowPos(nullptr, 0, 0, 200, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    CKitControl* item = popup->GetControls()->Add(ControlTypeButton, 101);
    item->SetCaption(L"Open");
    const int cell = theme->GetPopupBarImageCellSize(popup).cx;
    const int left = popup->GetBorders().left - 1;  // the column's first pixel
    ASSERT_GT(cell, 16);

    struct Row {
        BOOL doubleGripper;
        int column;
    };
    int itemWidth[2] = {0, 0};
    for (const Row& row : {Row{FALSE, cell + 1}, Row{TRUE, 2 * cell + 1}}) {
        SCOPED_TRACE(row.doubleGripper);
        popup->m_bDoubleGripper = row.doubleGripper;
        EXPECT_EQ(row.column, theme->GetPopupBarIconColumnWidth(popup));
        PixelCanvas canvas(200, 80);
        theme->DrawFloatingBarCaption(canvas.DC(), popup, TRUE);
        EXPECT_EQ(kColumn, canvas.At(left + row.column - 1, 40));
        EXPECT_EQ(kWhite, canvas.At(left + row.column, 40));
        itemWidth[row.doubleGripper ? 1 : 0] = item->GetSize(canvas.DC()).cx;
    }
    EXPECT_EQ(cell, itemWidth[1] - itemWidth[0]) << "the caption moves past the wider column";
    popup->DestroyWindow();
    popup->InternalRelease();
}

// A ribbon paint manager that marks every control it is asked to draw.
class MarkingRibbonPaintManager : public CKitRibbonPaintManager {
public:
    using CKitRibbonPaintManager::CKitRibbonPaintManager;
    BOOL DrawButtonGroupControl(CDC* pDC, CKitControl* pControl) override
    {
        ++asked;
        pDC->FillSolidRect(pControl->GetRect(), kMark);
        return answer;
    }
    static constexpr COLORREF kMark = RGB(1, 200, 3);
    int asked = 0;
    BOOL answer = TRUE;
};

// The background of a control in a ribbon group is first the ribbon paint
// manager's, when one has been made: its answer TRUE ends the drawing, FALSE
// leaves the theme's state look over it; split buttons ask it before their
// split frame. Controls outside a group, and paint managers without a ribbon
// paint manager, draw the theme's look alone.
TEST_F(BarLayout, RibbonGroupControlsAskTheRibbonPaintManagerFirst)
{
    auto* ribbon = new MarkingRibbonPaintManager(pm);
    auto* group = new CKitRibbonGroup();
    struct Case {
        const char* what;
        int type;
        bool inGroup, ribbonMade;
        BOOL answer;
        bool asked;
        bool markAtEdge;  // the theme's raised edge did not cover the mark
    };
    const Case cases[] = {
        {"button, drawn by the ribbon", ControlTypeButton, true, true, TRUE, true, true},
        {"button, left to the theme", ControlTypeButton, true, true, FALSE, true, false},
        {"button outside any group", ControlTypeButton, false, true, TRUE, false, false},
        {"no ribbon paint manager yet", ControlTypeButton, true, false, TRUE, false, false},
        {"split button, drawn by the ribbon", ControlTypeSplitButtonPopup, true, true, TRUE, true, true},
        {"split button, left to its frame", ControlTypeSplitButtonPopup, true, true, FALSE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKitControl* control = bar->GetControls()->Add(c.type, 300);
        control->SetRect(CRect(10, 10, 60, 32));
        control->SetSelectedValue(1);  // hot: the default look raises its edges
        control->SetRibbonGroup(c.inGroup ? group : nullptr);
        pm->m_pRibbonPaintManager = c.ribbonMade ? ribbon : nullptr;
        ribbon->asked = 0;
        ribbon->answer = c.answer;
        canvas.Fill(RGB(255, 255, 255));
        pm->DrawControl(canvas.DC(), control, TRUE);
        EXPECT_EQ(c.asked ? 1 : 0, ribbon->asked);
        if (!c.ribbonMade) {
            EXPECT_EQ(nullptr, pm->m_pRibbonPaintManager) << "drawing never makes one";
        }
        EXPECT_EQ(c.markAtEdge, canvas.At(10, 10) == MarkingRibbonPaintManager::kMark);
        if (c.type == ControlTypeButton && !c.asked) {
            canvas.Fill(RGB(255, 255, 255));
            pm->DrawControlBackground(canvas.DC(), control);
            EXPECT_NE(MarkingRibbonPaintManager::kMark, canvas.At(30, 20));
            EXPECT_NE(RGB(255, 255, 255), canvas.At(59, 31)) << "the theme's raised edge";
        }
        control->SetRibbonGroup(nullptr);
        bar->GetControls()->Remove(control);
    }
    pm->m_pRibbonPaintManager = nullptr;
    group->InternalRelease();
    ribbon->InternalRelease();
}

// A popup item of style 5 shows its caption in bold on the first line and
// its description below, wrapped; it measures the caption's line, two lines
// of text and 19 pixels, as wide as half the description's single line
// (or its caption) beside the icon column. Without a description it is a
// plain one-line item.
TEST_F(BarLayout, PopupItemWithCaptionAndDescription)
{
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    CKitControl* item = bar->GetControls()->Add(ControlTypeButton, 310);
    item->SetStyle(ButtonStyleCaptionAndDescription);
    item->SetCaption(L"Open");
    const CString description = L"Opens a wall plan from a file on the disk";
    const int gutter = pm->GetPopupBarIconColumnWidth(bar) - 1;
    const int cellHeight = pm->GetPopupBarImageCellSize(bar).cy;
    CSize caption, plainCaption, line, text;
    {
        CKitFontDC bold(canvas.DC(), pm->GetRegularBoldFont());
        caption = canvas.DC()->GetTextExtent(CString(L"Open"));
    }
    {
        CKitFontDC regular(canvas.DC(), pm->GetRegularFont());
        line = canvas.DC()->GetTextExtent(CString(L" "));
        plainCaption = canvas.DC()->GetTextExtent(CString(L"Open"));
        text = canvas.DC()->GetTextExtent(description);
    }
    EXPECT_EQ(CSize(plainCaption.cx + 4 + gutter + 32, cellHeight), item->GetSize(canvas.DC()))
        << "no description yet";

    item->SetDescription(description);
    const CSize size = item->GetSize(canvas.DC());
    EXPECT_EQ(caption.cy + 2 * line.cy + 19, size.cy);
    EXPECT_EQ(std::max(text.cx / 2, static_cast<LONG>(caption.cx)) + 4 + gutter + 32, size.cx);

    // Drawn: the caption in the band of its line + 10, the description
    // below in two lines.
    item->SetRect(CRect(0, 0, size.cx, size.cy));
    canvas.Fill(RGB(255, 255, 255));
    pm->DrawControl(canvas.DC(), item, TRUE);
    testsupport::SavePixels(canvas.Pixels(), "popup_item_with_description");
    auto inkIn = [&](CRect rc) {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += canvas.At(x, y) != RGB(255, 255, 255);
        return n;
    };
    const int textLeft = gutter + 4, captionBottom = line.cy + 10;
    EXPECT_GT(inkIn(CRect(textLeft, 0, textLeft + caption.cx, captionBottom - 2)), 10) << "the caption";
    EXPECT_EQ(0, inkIn(CRect(textLeft + caption.cx + 2, 0, size.cx, captionBottom - 2))) << "nothing beside it";
    const int second = captionBottom - 2 + line.cy;
    EXPECT_GT(inkIn(CRect(textLeft, captionBottom - 2, size.cx, second)), 10) << "the description's first line";
    EXPECT_GT(inkIn(CRect(textLeft, second, size.cx, size.cy)), 10) << "and its second";
    EXPECT_EQ(0, inkIn(CRect(0, 0, textLeft, size.cy))) << "the icon column";
}

TEST_F(BarLayout, KeyboardCuesSettingOverridesTheBarUnlessMinusOne)
{
    // The bar's site hides the cues: only -1 follows it.
    CKitCommandBarSite site;
    site.SetHideKeyboardCuesMode(TRUE);
    site.ShowKeyboardCues(FALSE);
    bar->SetSite(&site);
    ASSERT_FALSE(bar->AreKeyboardCuesShown());
    struct Row {
        int setting;
        BOOL shown;
    };
    for (const Row& row : {Row{-1, FALSE}, Row{0, FALSE}, Row{1, TRUE}, Row{2, TRUE}, Row{-2, TRUE}}) {
        pm->m_bShowKeyboardCues = row.setting;
        EXPECT_EQ(row.shown, pm->IsKeyboardCuesVisible(bar)) << row.setting;
    }
    bar->SetSite(nullptr);
}

} // namespace
