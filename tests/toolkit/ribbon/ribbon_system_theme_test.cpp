// The ribbon drawn in the system colours: which ribbon painter a paint
// manager makes, a real two-tab ribbon probed pixel by pixel (face, tabs,
// groups area, group frames and caption bands, a collapsed group's button),
// the tab frame of each tab state, the button-group markup's ends, the round
// system button (and again over the menu that covers it), the caption row's
// active and inactive colours and title, the minimized ribbon's edge lines
// (and its tab with the popup open drawn selected only), the collapsed group
// button's width (and its quick access copy measured as a tool-bar button,
// leaving the quick access row a tool-bar row),
// that drawing twice gives the same pixels, that the groups area and caption
// band drawn from a narrow strip give the pixels of their markups rendered
// whole, and that the renders kept between drawings never outlive what they
// show (after resizes, pointer moves, caption, face, tab and look changes
// the ribbon shows what a fresh painter draws), and that the bar drawn again
// in part gives there the pixels of a whole drawing, whatever lies beside.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/ribbon_frame_fixture.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonQuickAccess.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/KitRibbonTab.h"
#include "toolkit/ribbon/themes/RibbonSystemTheme.h"

namespace {

COLORREF Sys(int index)
{
    return ::GetSysColor(index);
}

// A memory picture a markup or a drawing operation can go into.
class Canvas {
public:
    Canvas(int cx, int cy, COLORREF background) : m_cx(cx), m_cy(cy)
    {
        HDC screen = ::GetDC(nullptr);
        m_hDC = ::CreateCompatibleDC(screen);
        m_hBitmap = ::CreateCompatibleBitmap(screen, cx, cy);
        ::ReleaseDC(nullptr, screen);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        dc.Attach(m_hDC);
        dc.FillSolidRect(CRect(0, 0, cx, cy), background);
    }
    ~Canvas()
    {
        dc.Detach();
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    COLORREF At(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    // Every pixel, row by row from the top.
    std::vector<DWORD> All() const
    {
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_cx, -m_cy, 1, 32, BI_RGB};
        std::vector<DWORD> bits(size_t(m_cx) * size_t(m_cy));
        ::GetDIBits(m_hDC, m_hBitmap, 0, UINT(m_cy), bits.data(), &info, DIB_RGB_COLORS);
        return bits;
    }

    CDC dc;

private:
    int m_cx, m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

class SystemThemeTest : public ribbontest::RibbonFrameFixture<CFrameWnd> {
protected:
    void SetUp() override
    {
        std::vector<int> ids;
        for (int id = 5001; id <= 5010; ++id)
            ids.push_back(id);
        MakeFrame(ids, CRect(20, 20, 820, 320));
    }
    // "Home" with three groups of 4, 3 and 3 large buttons, "View" with one.
    void BuildAndShow()
    {
        CKitRibbonTab* home = ribbon->AddTab(L"&Home", 1);
        const wchar_t* captions[] = {L"Clipboard", L"Windows", L"Scenes"};
        const int counts[] = {4, 3, 3};
        int id = 5001;
        for (int g = 0; g < 3; ++g) {
            CKitRibbonGroup* group = home->GetGroups()->Add(captions[g], 100 + g);
            for (int i = 0; i < counts[g]; ++i, ++id)
                group->Add(ControlTypeButton, id)->SetCaption((L"Cmd " + std::to_wstring(id)).c_str());
        }
        ribbon->AddTab(L"&View", 2)->GetGroups()->Add(L"Zoom", 200)->Add(ControlTypeButton, 6001)->SetCaption(L"Zoom");
        ASSERT_TRUE(ribbon->CreateToolBarWindow(frame, FALSE));
        frame->RecalcLayout();
    }
    testsupport::WindowPixels Capture(const char* screenshot)
    {
        testsupport::PumpMessages();
        ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        if (screenshot != nullptr)
            testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), screenshot);
        return testsupport::CaptureClient(ribbon->GetSafeHwnd());
    }
    CKitRibbonSystemTheme* Theme() const
    {
        return dynamic_cast<CKitRibbonSystemTheme*>(site.GetPaintManager()->GetRibbonPaintManager());
    }
};

TEST_F(SystemThemeTest, APlainPaintManagerDrawsTheRibbonInSystemColours)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    // The colours and metrics the base reads from a skin come from the system.
    EXPECT_EQ(theme->GetRibbonFace(), Sys(COLOR_BTNFACE));
    EXPECT_EQ(theme->m_clrGroupCaptionText, Sys(COLOR_BTNTEXT));
    EXPECT_EQ(theme->m_clrMinimizedFrameEdgeShadow, Sys(COLOR_BTNSHADOW));
    EXPECT_EQ(theme->m_clrRecentFileListEdgeHighLight, Sys(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(theme->GetGroupSpacing(), 2);

    const testsupport::WindowPixels px = Capture("ribbon_system_theme");
    ASSERT_GT(px.height, 0);
    // The tab row beside the tabs is the ribbon face.
    const CRect row = ribbon->GetTabRowRect();
    EXPECT_EQ(px.ColorAt(row.right - 5, row.CenterPoint().y), Sys(COLOR_BTNFACE));
    // The markup engine strokes a rounded frame one pixel right and down of
    // its box, so edges are probed in 3-px bands.
    const COLORREF dark = Sys(COLOR_BTNSHADOW), light = Sys(COLOR_BTNHIGHLIGHT);
    auto rowBand = [](const CRect& rc, int y) { return CRect(rc.left + 4, y, rc.right - 4, y + 3); };
    auto columnBand = [](const CRect& rc, int x) { return CRect(x, rc.top + 4, x + 3, rc.bottom - 4); };
    // The selected tab: its outer frame in the dark edge colour, its inner
    // frame white; the other tab is not framed.
    const CRect tab = ribbon->GetTab(0)->GetRect();
    EXPECT_GT(px.CountColor(rowBand(tab, tab.top + 2), dark), (tab.Width() - 8) / 2);
    EXPECT_GT(px.CountColor(rowBand(tab, tab.top + 3), light), (tab.Width() - 8) / 2);
    const CRect other = ribbon->GetTab(1)->GetRect();
    EXPECT_EQ(px.CountColor(CRect(other.left + 6, other.top, other.right - 6, other.top + 6), dark), 0);
    // The groups area: its rounded frame in the dark edge colour at the top.
    const CRect groups = ribbon->GetGroupsRect();
    EXPECT_GT(px.CountColor(rowBand(groups, groups.top), dark), groups.Width() / 2);
    // Each group: light edge at the top left, dark edge at the bottom right,
    // and its caption text in the button text colour inside the caption band.
    for (int g = 0; g < 3; ++g) {
        CKitRibbonGroup* group = ribbon->GetTab(0)->GetGroups()->GetAt(g);
        SCOPED_TRACE(g);
        const CRect rc = group->GetRect();
        EXPECT_GT(px.CountColor(rowBand(rc, rc.top), dark), (rc.Width() - 8) / 2);
        EXPECT_GT(px.CountColor(rowBand(rc, rc.top + 1), light), (rc.Width() - 8) / 2);
        EXPECT_GT(px.CountColor(columnBand(rc, rc.right - 3), dark), (rc.Height() - 8) / 2);
        EXPECT_GT(px.CountColor(columnBand(rc, rc.left), light), (rc.Height() - 8) / 2);
        const CRect band(rc.left + 2, rc.bottom - theme->GetGroupCaptionHeight(), rc.right - 2, rc.bottom - 2);
        EXPECT_GT(px.CountColor(band, Sys(COLOR_BTNTEXT)), 10);
        EXPECT_GT(px.CountColor(group->GetAt(0)->GetRect(), RGB(40, 120, 40)), 32 * 32 / 2);
    }
}

TEST_F(SystemThemeTest, DrawingTwiceGivesTheSamePixels)
{
    BuildAndShow();
    const testsupport::WindowPixels first = Capture(nullptr);
    const testsupport::WindowPixels second = Capture(nullptr);
    ASSERT_EQ(first.rgb.size(), second.rgb.size());
    EXPECT_TRUE(first.rgb == second.rgb);
}

// A markup text is parsed once and drawn again from its kept tree: each
// drawing, in any box and in any order, gives the pixels a fresh parse gives.
TEST_F(SystemThemeTest, AKeptMarkupDrawsWhatAFreshParseDraws)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const CString wrapped = L"<Border Background='#F0E0D0' BorderBrush='#203040' BorderThickness='1' Padding='2'>"
                            L"<TextBlock TextWrapping='Wrap'>Snap to window or grid lines</TextBlock></Border>";
    const CString texts[] = {CKitRibbonSystemTheme::TabMarkup(TRUE, TRUE, FALSE), CKitRibbonSystemTheme::GroupsAreaMarkup(),
                             CKitRibbonSystemTheme::ButtonGroupMarkup(TRUE, FALSE), wrapped};
    const CRect boxes[] = {CRect(0, 0, 60, 24), CRect(3, 2, 90, 40), CRect(0, 0, 60, 24), CRect(0, 0, 34, 50)};
    auto pixels = [](Canvas& canvas, const CRect& rc) {
        std::vector<COLORREF> all;
        for (int y = 0; y < rc.bottom + 2; ++y)
            for (int x = 0; x < rc.right + 2; ++x)
                all.push_back(canvas.At(x, y));
        return all;
    };
    for (int round = 0; round < 2; ++round) {
        for (const CString& text : texts) {
            for (const CRect& box : boxes) {
                SCOPED_TRACE(testing::Message() << round << " " << CStringA(text).Left(40).GetString() << " "
                                                << box.Width() << "x" << box.Height());
                Canvas kept(100, 60, RGB(1, 2, 3));
                theme->RenderRibbonMarkup(&kept.dc, box, text);
                Canvas fresh(100, 60, RGB(1, 2, 3));
                CKitMarkupContext* context = CreateMarkupContext(nullptr);
                CKitMarkupUIElement* element = ParseMarkupText(context, text);
                ASSERT_NE(element, nullptr);
                RenderMarkup(element, fresh.dc.m_hDC, box);
                ReleaseMarkupElement(element);
                ReleaseMarkupContext(context);
                EXPECT_TRUE(pixels(kept, box) == pixels(fresh, box));
            }
        }
    }
}

// The groups area and the caption band are rendered on a narrow strip whose
// middle column is stretched across: each gives the pixels of its markup
// rendered over the whole width, at the ends and between them, in narrow and
// wide boxes.
TEST_F(SystemThemeTest, AStretchedStripGivesThePixelsOfTheWholeMarkup)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const COLORREF face = theme->GetRibbonFace();
    const struct {
        const char* name;
        CString markup;
        int ends;
    } markups[] = {
        {"groups area", CKitRibbonSystemTheme::GroupsAreaMarkup(), 8},
        {"active caption", CKitRibbonSystemTheme::CaptionBackgroundMarkup(TRUE), 1},
        {"inactive caption", CKitRibbonSystemTheme::CaptionBackgroundMarkup(FALSE), 1},
    };
    const CRect boxes[] = {CRect(0, 0, 17, 40), CRect(0, 0, 18, 40), CRect(5, 3, 95, 97), CRect(2, 1, 762, 95)};
    for (const auto& m : markups) {
        for (const CRect& box : boxes) {
            SCOPED_TRACE(testing::Message() << m.name << " " << box.left << "," << box.top << " " << box.Width()
                                            << "x" << box.Height());
            Canvas strip(box.right + 3, box.bottom + 3, face);
            if (m.ends == 8)
                theme->FillGroupsArea(&strip.dc, nullptr, box, nullptr);  // the groups area's own call
            else
                theme->RenderRibbonMarkupAcross(&strip.dc, box, m.markup, m.ends);
            Canvas whole(box.right + 3, box.bottom + 3, face);
            theme->RenderRibbonMarkup(&whole.dc, box, m.markup);
            const std::vector<DWORD> stripped = strip.All(), rendered = whole.All();
            int differing = 0, drawn = 0;
            for (size_t i = 0; i < rendered.size(); ++i) {
                differing += stripped[i] != rendered[i];
                drawn += rendered[i] != rendered.back();  // the last pixel lies outside the box
            }
            EXPECT_EQ(differing, 0);
            EXPECT_GT(drawn, box.Height());  // not a blank
        }
    }
}

// A control's redraw draws the bar clipped to the control over a picture
// that holds an older state beside it, or nothing (a new bitmap is black):
// inside the part it gives the pixels of a whole drawing, though the groups
// area and the group frames stretch one column across (taken beside the
// part, black stretched over the group's face).
TEST_F(SystemThemeTest, ABarDrawnInPartGivesThePixelsOfAWholeDrawingThere)
{
    BuildAndShow();
    CRect rcClient;
    ribbon->GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height();
    Canvas whole(cx, cy, RGB(255, 0, 255));
    ribbon->DrawCommandBar(&whole.dc, rcClient);
    const std::vector<DWORD> expected = whole.All();
    // The second button of each group, and two buttons across groups.
    CKitRibbonGroups* groups = ribbon->GetTab(0)->GetGroups();
    std::vector<CRect> parts;
    for (int g = 0; g < groups->GetCount(); ++g)
        parts.push_back(groups->GetAt(g)->GetAt(1)->GetRect());
    parts.push_back(CRect(parts[0].left, parts[0].top, parts[1].right, parts[1].bottom));
    for (COLORREF beside : {RGB(0, 0, 0), RGB(40, 200, 60)}) {
        for (const CRect& part : parts) {
            SCOPED_TRACE(testing::Message() << std::hex << beside << std::dec << " " << part.left << "," << part.top
                                            << "-" << part.right << "," << part.bottom);
            Canvas canvas(cx, cy, beside);
            const int saved = canvas.dc.SaveDC();
            ::IntersectClipRect(canvas.dc.m_hDC, part.left, part.top, part.right, part.bottom);
            ribbon->DrawCommandBar(&canvas.dc, part);
            canvas.dc.RestoreDC(saved);
            const std::vector<DWORD> drawn = canvas.All();
            int differing = 0;
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x)
                    differing += drawn[size_t(y) * cx + x] != expected[size_t(y) * cx + x];
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(SystemThemeTest, ACollapsedGroupsButtonIsFramedAndMeasuredFromTheRowHeight)
{
    BuildAndShow();
    ribbon->SetMinimumVisibleWidth(100);
    frame->SetWindowPos(nullptr, 0, 0, 170, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    const testsupport::WindowPixels px = Capture("ribbon_system_theme_narrow");
    CKitRibbonGroup* collapsed = nullptr;
    for (int g = 0; g < 3; ++g)
        if (ribbon->GetTab(0)->GetGroups()->GetAt(g)->IsReduced())
            collapsed = ribbon->GetTab(0)->GetGroups()->GetAt(g);
    ASSERT_NE(collapsed, nullptr);
    CKitControl* button = collapsed->GetControlGroupPopup();
    const CRect rc = button->GetRect();
    // Framed light at the top, dark at the right (3-px bands, as above).
    EXPECT_GT(px.CountColor(CRect(rc.left + 4, rc.top, rc.right - 4, rc.top + 3), Sys(COLOR_BTNHIGHLIGHT)),
        (rc.Width() - 8) / 2);
    EXPECT_GT(px.CountColor(CRect(rc.right - 3, rc.top + 4, rc.right, rc.bottom - 4), Sys(COLOR_BTNSHADOW)),
        (rc.Height() - 8) / 2);

    // Width from the owner's row height: at least max(2 x row - 3, 42).
    CKitPaintManager* owner = site.GetPaintManager();
    CClientDC dc(ribbon);
    const int saved = owner->m_nRowHeight;
    const CString caption = button->GetCaption();
    button->SetCaption(L"");
    for (const auto& [rowHeight, width] : {std::pair{23, 43}, std::pair{20, 42}, std::pair{30, 57}}) {
        SCOPED_TRACE(rowHeight);
        owner->m_nRowHeight = rowHeight;
        EXPECT_EQ(Theme()->DrawGroupPopupButton(&dc, button, FALSE).cx, width);
    }
    owner->m_nRowHeight = saved;
    button->SetCaption(caption);
}

// The quick access copy of a collapsed group's button finds its group by id
// but is a tool-bar button: measured and drawn by the owning paint manager.
TEST_F(SystemThemeTest, AQuickAccessCopyOfACollapsedGroupsButtonIsAToolBarButton)
{
    BuildAndShow();
    ribbon->SetMinimumVisibleWidth(100);
    frame->SetWindowPos(nullptr, 0, 0, 170, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    testsupport::PumpMessages();
    CKitRibbonGroup* collapsed = nullptr;
    for (int g = 0; g < 3; ++g)
        if (ribbon->GetTab(0)->GetGroups()->GetAt(g)->IsReduced())
            collapsed = ribbon->GetTab(0)->GetGroups()->GetAt(g);
    ASSERT_NE(collapsed, nullptr);
    auto* quick = dynamic_cast<CKitRibbonGroupControlPopup*>(
        ribbon->GetQuickAccessControls()->AddClone(collapsed->GetControlGroupPopup(), -1, TRUE));
    ASSERT_NE(quick, nullptr);
    ASSERT_EQ(quick->GetGroup(), collapsed);
    quick->SetStyle(ButtonStyleIcon);  // as the context menu's "add" gives a popup
    frame->SetWindowPos(nullptr, 0, 0, 800, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    frame->RecalcLayout();
    Capture(nullptr);
    ASSERT_TRUE(quick->IsVisible());

    CClientDC dc(ribbon);
    const CSize measured = Theme()->DrawGroupPopupButton(&dc, quick, FALSE);
    EXPECT_EQ(measured, site.GetPaintManager()->DrawToolBarControl(&dc, quick, FALSE));
    EXPECT_NE(measured.cy, 3 * Theme()->GetRibbonRowHeight()) << "the group's own measure";
    // The quick access row stays a tool-bar row, not a group's height.
    EXPECT_LT(ribbon->GetQuickAccessHeight(), 2 * Theme()->GetRibbonRowHeight());
}

TEST_F(SystemThemeTest, AButtonGroupIsClosedOnlyAtItsEnds)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const COLORREF dark = Sys(COLOR_BTNSHADOW);
    const COLORREF marker = RGB(1, 2, 3);
    // (first, last) -> is the button closed at its left edge, and does the
    // right separator line stand at its right edge. Every button ends in the
    // dark edge colour on its last column: the frame of a closed end, else
    // the separator; and the frame runs along the bottom row.
    struct Case {
        BOOL first, last;
        bool leftClosed, separator;
    } cases[] = {{TRUE, TRUE, true, false}, {TRUE, FALSE, true, true}, {FALSE, TRUE, false, false},
        {FALSE, FALSE, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << c.last);
        Canvas canvas(40, 22, marker);
        theme->RenderRibbonMarkup(&canvas.dc, CRect(0, 0, 40, 22), CKitRibbonSystemTheme::ButtonGroupMarkup(c.first, c.last));
        EXPECT_EQ(canvas.At(0, 11) == dark, c.leftClosed);
        EXPECT_EQ(canvas.At(39, 11), dark);
        EXPECT_EQ(canvas.At(20, 21), dark);
        EXPECT_NE(canvas.At(20, 20), dark);
        // Its face is filled, and nothing is drawn outside the control.
        EXPECT_NE(canvas.At(20, 11), marker);
    }
    // The single button is closed at the top too (not clipped open), on the
    // control's first row.
    Canvas single(40, 22, marker);
    theme->RenderRibbonMarkup(&single.dc, CRect(0, 0, 40, 22), CKitRibbonSystemTheme::ButtonGroupMarkup(TRUE, TRUE));
    EXPECT_EQ(single.At(20, 0), dark);
    EXPECT_NE(single.At(20, 1), dark);
    EXPECT_NE(single.At(38, 11), dark);
}

TEST_F(SystemThemeTest, ATabsFrameFollowsItsState)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    // (selected, hot, focused) -> the top edge is the shadow colour, or
    // highlight-tinted (a focused tab's highlight frame; a hot selected tab's
    // highlight glow over its frame), and whether the inner frame is opaque
    // white; a tab that is neither is not drawn.
    struct Case {
        BOOL selected, hot, focused;
        bool shadowFrame;
        bool whiteInner;
    } cases[] = {
        {TRUE, FALSE, TRUE, false, true},
        {TRUE, TRUE, FALSE, false, true},
        {TRUE, FALSE, FALSE, true, true},
        {FALSE, TRUE, FALSE, true, false},
    };
    const COLORREF highlight = Sys(COLOR_HIGHLIGHT);
    auto tinted = [highlight](COLORREF clr) {
        // Nearer the highlight's hue than grey: its strongest channel leads.
        const int r = GetRValue(clr), b = GetBValue(clr);
        return GetBValue(highlight) > GetRValue(highlight) ? b > r + 16 : r > b + 16;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << c.hot << c.focused);
        Canvas canvas(60, 24, marker);
        theme->RenderRibbonMarkup(&canvas.dc, CRect(0, 0, 60, 24), CKitRibbonSystemTheme::TabMarkup(c.selected, c.hot, c.focused));
        int frame = 0, white = 0;
        for (int y = 2; y < 5; ++y)
            for (int x = 8; x < 52; ++x) {
                frame += c.shadowFrame ? canvas.At(x, y) == Sys(COLOR_BTNSHADOW) : tinted(canvas.At(x, y));
                white += canvas.At(x, y) == Sys(COLOR_BTNHIGHLIGHT);
            }
        EXPECT_GT(frame, 30);
        EXPECT_EQ(white > 30, c.whiteInner);
        // The tab's rounded top leaves its top corners and first rows open.
        EXPECT_EQ(canvas.At(0, 0), marker);
        EXPECT_EQ(canvas.At(30, 0), marker);
    }
    EXPECT_TRUE(CKitRibbonSystemTheme::TabMarkup(FALSE, FALSE, FALSE).IsEmpty());
}

TEST_F(SystemThemeTest, TheSystemButtonIsARoundButtonWhileTheCaptionShows)
{
    auto* button = static_cast<CKitRibbonControlSystemButton*>(
        ribbon->GetControls()->Add(new CKitRibbonControlSystemButton(), 7000, nullptr, 0, FALSE));
    button->SetCaption(L"&File");
    BuildAndShow();
    Capture("ribbon_system_theme_button");
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    // Round: the corners of its 46 x 45 square stay open, the middle is
    // painted, and the left and right of the ring are as far from the middle.
    Canvas canvas(46, 45, marker);
    theme->DrawSystemButton(&canvas.dc, button, CRect(0, 0, 46, 45));
    EXPECT_EQ(canvas.At(4, 6), marker);
    EXPECT_EQ(canvas.At(41, 6), marker);
    EXPECT_EQ(canvas.At(4, 42), marker);
    EXPECT_NE(canvas.At(23, 22), marker);
    int left = 0, right = 45;
    while (left < 45 && canvas.At(left, 21) == marker)
        ++left;
    while (right > 0 && canvas.At(right, 21) == marker)
        --right;
    EXPECT_NEAR(left + right, 45, 3);
    EXPECT_NEAR(right - left, 37, 3);

    // Without the caption row it is a plain tool-bar button: no ring.
    ribbon->ShowCaptionAlways(FALSE);
    Canvas plain(46, 45, marker);
    theme->DrawSystemButton(&plain.dc, button, CRect(0, 0, 46, 45));
    EXPECT_EQ(plain.At(23, 22), marker);
    ribbon->ShowCaptionAlways(TRUE);
}

TEST_F(SystemThemeTest, TheOpenSystemMenuRedrawsTheRoundButtonWhereItCoversIt)
{
    auto* button = static_cast<CKitRibbonControlSystemButton*>(
        ribbon->GetControls()->Add(new CKitRibbonControlSystemButton(), 7000, nullptr, 0, FALSE));
    button->SetCaption(L"&File");
    auto* menu = new CKitRibbonSystemPopupBar();
    button->SetCommandBar(menu);
    menu->GetControls()->Add(ControlTypeButton, 5001)->SetCaption(L"&Open wall plan");
    BuildAndShow();
    ASSERT_TRUE(ribbon->IsCaptionShown());
    ribbon->SetTrackingMode(trackingOn, FALSE, FALSE);
    ASSERT_TRUE(ribbon->SetPopupedIndex(button->GetIndex()));
    ASSERT_NE(menu->GetSafeHwnd(), nullptr);
    menu->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CRect onMenu = button->GetRect();
    ribbon->ClientToScreen(&onMenu);
    menu->ScreenToClient(&onMenu);
    testsupport::SaveScreenshot(menu->GetSafeHwnd(), "ribbon_system_theme_menu");
    const testsupport::WindowPixels px = testsupport::CaptureClient(menu->GetSafeHwnd());
    ASSERT_LT(onMenu.top, 0);
    ASSERT_GT(onMenu.bottom, 3);
    // The menu's frame is the same along a row; the button breaks it.
    const int x = onMenu.CenterPoint().x, y = onMenu.bottom - 4;
    EXPECT_NE(px.ColorAt(x, y), px.ColorAt(x + 40, y));
    ribbon->SetTrackingMode(trackingOff, TRUE, FALSE);
    testsupport::PumpMessages();
}

TEST_F(SystemThemeTest, TheCaptionRowTakesTheActiveOrInactiveCaptionColours)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    ribbon->m_bShowQuickAccess = FALSE;  // no band over the row
    const CRect caption = ribbon->GetCaptionRect();
    ASSERT_FALSE(caption.IsRectEmpty());
    // active -> the bottom edge's colour; the title is drawn on the row.
    struct Case {
        BOOL active;
        int edge;
    } cases[] = {{TRUE, COLOR_ACTIVECAPTION}, {FALSE, COLOR_INACTIVECAPTION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        Canvas canvas(caption.Width(), caption.Height(), RGB(1, 2, 3));
        theme->DrawRibbonFrameCaption(&canvas.dc, ribbon, c.active);
        EXPECT_EQ(canvas.At(caption.Width() / 4, caption.Height() - 1), Sys(c.edge));
        EXPECT_EQ(canvas.At(caption.Width() - 3, caption.Height() - 1), Sys(c.edge));
        EXPECT_NE(canvas.At(5, caption.Height() / 2), RGB(1, 2, 3));
        // The title "ribbon", centred: some pixels in the middle third differ
        // from the row's background at the same height at the far right.
        const COLORREF back = canvas.At(caption.Width() - 3, caption.Height() / 2);
        int title = 0;
        for (int y = 2; y < caption.Height() - 2; ++y)
            for (int x = caption.Width() / 3; x < 2 * caption.Width() / 3; ++x)
                title += canvas.At(x, y) != back && canvas.At(x, y) != canvas.At(caption.Width() - 3, y);
        EXPECT_GT(title, 10);
    }
    ribbon->m_bShowQuickAccess = TRUE;
}

// A minimised ribbon's selected tab whose popup is open is drawn selected
// only, whether the tab row has the focus or not.
TEST_F(SystemThemeTest, AMinimizedRibbonsTabWithItsPopupOpenIsOnlySelected)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    ribbon->SetRibbonMinimized(TRUE);
    frame->RecalcLayout();
    testsupport::PumpMessages();
    CKitRibbonControlTab* row = ribbon->GetControlTab();
    CKitRibbonTab* tab = ribbon->GetTab(0);
    ASSERT_TRUE(tab->IsSelected());
    ASSERT_TRUE(row->SetPopupOpen(TRUE));
    const CRect rc = tab->GetRect();
    auto draw = [&](BOOL focused) {
        row->SetFocused(focused);
        Canvas canvas(rc.right + 2, rc.bottom + 2, RGB(1, 2, 3));
        theme->DrawTab(&canvas.dc, tab);
        return canvas.All();
    };
    const std::vector<DWORD> unfocused = draw(FALSE);
    EXPECT_EQ(draw(TRUE), unfocused);
    row->SetFocused(FALSE);
    row->SetPopupOpen(FALSE);
    testsupport::PumpMessages();
    ribbon->SetRibbonMinimized(FALSE);
}

TEST_F(SystemThemeTest, AMinimizedRibbonDrawsEdgeLinesOnlyWithTheQuickAccessBarAbove)
{
    BuildAndShow();
    ribbon->SetRibbonMinimized(TRUE);
    frame->RecalcLayout();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    ASSERT_FALSE(ribbon->AreGroupsShown());
    CRect client;
    ribbon->GetClientRect(&client);
    for (const BOOL below : {FALSE, TRUE}) {
        SCOPED_TRACE(below);
        ribbon->m_bShowQuickAccessBelow = below;
        Canvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
        theme->FillRibbonBar(&canvas.dc, ribbon);
        const int x = client.Width() / 2;
        EXPECT_EQ(canvas.At(x, client.bottom - 2) == Sys(COLOR_BTNSHADOW), !below);
        EXPECT_EQ(canvas.At(x, client.bottom - 1) == Sys(COLOR_BTNHIGHLIGHT), !below);
    }
    ribbon->m_bShowQuickAccessBelow = FALSE;
}

TEST_F(SystemThemeTest, ASkinnedPaintManagerKeepsThePictureRibbonPainter)
{
    CKitPaintManager* skinned = CKitPaintManager::CreateTheme(5);
    CKitRibbonPaintManager* painter = skinned->GetRibbonPaintManager();
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(dynamic_cast<CKitRibbonSystemTheme*>(painter), nullptr);
    skinned->InternalRelease();
    // A plain paint manager draws its ribbon in system colours even while a
    // skin is loaded.
    toolkittest::SkinModule skin;
    skin.SetIni("[Ribbon]\r\nRibbonFace = 200 215 235\r\n");
    ASSERT_TRUE(skin.Load());
    CKitPaintManager* plain = CKitPaintManager::CreateTheme(0);
    EXPECT_NE(dynamic_cast<CKitRibbonSystemTheme*>(plain->GetRibbonPaintManager()), nullptr);
    plain->InternalRelease();
}

}  // namespace

// The painter keeps its markup renders (and the bar its picture) between
// drawings. After each change, shown the way the ribbon shows it (its own
// redraw where the change asks for one), the ribbon's pixels are those a
// fresh painter draws in the same state: no kept picture outlives what it
// shows. The changes follow each other, so each starts from pictures kept
// in the state before.
TEST_F(SystemThemeTest, AfterEachChangeTheRibbonShowsWhatAFreshPainterDraws)
{
    BuildAndShow();
    CKitRibbonGroup* windows = ribbon->GetTab(0)->GetGroups()->GetAt(1);
    int nTheme = 0;
    COLORREF clrFace = Sys(COLOR_BTNFACE);
    auto shown = [&] {
        // A cross-fade to the new picture runs to its end first.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return !ribbon->GetAnimation()->IsTimerRunning(); }));
        ribbon->UpdateWindow();
        return testsupport::CaptureClient(ribbon->GetSafeHwnd());
    };
    auto wholeRedraw = [&] {
        ribbon->Redraw(nullptr, FALSE);
        return shown();
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"the frame narrower", [&] {
             frame->SetWindowPos(nullptr, 0, 0, 640, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             frame->RecalcLayout();
         }},
        {"the pointer over a group", [&] {
             const CRect rc = windows->GetRect();
             ribbon->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 3, rc.bottom - 5));
         }},
        {"the pointer off the groups", [&] { ribbon->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1)); }},
        {"a longer group caption", [&] {
             windows->SetCaption(L"Windows and their layouts");
             ribbon->DelayLayout();
             ribbon->Redraw(nullptr, FALSE);
         }},
        {"another face colour (a look change)", [&] {
             clrFace = RGB(214, 200, 178);
             Theme()->m_clrRibbonFace = clrFace;
             ribbon->Redraw(nullptr, FALSE);
         }},
        {"the other tab", [&] { ribbon->SelectTab(1); }},
        {"the first tab again", [&] { ribbon->SelectTab(0); }},
        {"the frame wider", [&] {
             frame->SetWindowPos(nullptr, 0, 0, 900, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
             frame->RecalcLayout();
         }},
        {"the Office look", [&] {
             nTheme = 1;
             clrFace = Sys(COLOR_BTNFACE);
             site.SetPaintManager(CKitPaintManager::CreateTheme(nTheme));
             ribbon->Redraw(nullptr, FALSE);
         }},
        {"the system look again", [&] {
             nTheme = 0;
             site.SetPaintManager(CKitPaintManager::CreateTheme(nTheme));
             ribbon->Redraw(nullptr, FALSE);
         }},
    };
    wholeRedraw();
    wholeRedraw();  // every kept picture made and shown once
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        c.change();
        const testsupport::WindowPixels kept = shown();
        CKitRibbonSystemTheme* warm = Theme();
        ASSERT_NE(warm, nullptr);
        EXPECT_GT(warm->GetKeptRenders().GetCount(), 0);
        // The same state from a painter that has kept nothing.
        site.SetPaintManager(CKitPaintManager::CreateTheme(nTheme));
        Theme()->m_clrRibbonFace = clrFace;
        const testsupport::WindowPixels fresh = wholeRedraw();
        ASSERT_EQ(kept.rgb.size(), fresh.rgb.size());
        int differing = 0;
        for (size_t i = 0; i < kept.rgb.size(); ++i)
            differing += kept.rgb[i] != fresh.rgb[i];
        EXPECT_EQ(differing, 0);
        wholeRedraw();  // the fresh painter keeps its own pictures for the next change
    }
}

// The same text in a box of the same size over other pixels, or after the
// system colours it names changed, is rendered afresh: a kept picture is
// shown only over the pixels it was drawn over, with the colours of its time.
TEST_F(SystemThemeTest, AKeptRenderIsShownOnlyOverThePixelsAndColoursItWasDrawnWith)
{
    BuildAndShow();
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    const CString text = CKitRibbonSystemTheme::TabMarkup(TRUE, FALSE, FALSE);
    const CRect box(4, 4, 64, 28);
    auto render = [&](COLORREF background, BOOL bKept) {
        Canvas canvas(70, 32, background);
        if (bKept) {
            theme->RenderRibbonMarkup(&canvas.dc, box, text);
        } else {
            CKitRibbonSystemTheme fresh(site.GetPaintManager());
            fresh.RenderRibbonMarkupAfresh(&canvas.dc, box, text);
        }
        return canvas.All();
    };
    const COLORREF backgrounds[] = {RGB(200, 200, 200), RGB(30, 60, 90), RGB(200, 200, 200)};
    for (COLORREF background : backgrounds) {
        SCOPED_TRACE(testing::Message() << std::hex << background);
        EXPECT_TRUE(render(background, TRUE) == render(background, FALSE));
    }
    // A changed system colour (the tab's frame is the dark edge colour).
    const int index = COLOR_BTNSHADOW;
    const COLORREF saved = Sys(index), changed = RGB(200, 30, 30);
    ::SetSysColors(1, &index, &changed);
    theme->RefreshMetrics();  // as a colour change tells the painter
    const std::vector<DWORD> kept = render(backgrounds[0], TRUE), fresh = render(backgrounds[0], FALSE);
    ::SetSysColors(1, &index, &saved);
    theme->RefreshMetrics();
    EXPECT_TRUE(kept == fresh);
}

// Printed into a window's DC, at an offset, the ribbon gives the pixels it
// gives printed into a memory picture, and shows its kept markup pictures
// there rather than rendering each afresh.
TEST_F(SystemThemeTest, PrintingIntoAWindowsDcShowsTheKeptPicturesAndTheSamePixels)
{
    BuildAndShow();
    Capture(nullptr);  // every kept picture made
    CKitRibbonSystemTheme* theme = Theme();
    ASSERT_NE(theme, nullptr);
    CRect rcClient;
    ribbon->GetClientRect(&rcClient);
    const int cx = rcClient.Width(), cy = rcClient.Height();
    ASSERT_GT(cx, 0);
    ASSERT_GT(cy, 0);

    Canvas canvas(cx, cy, RGB(255, 0, 255));
    ribbon->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc.GetSafeHdc()), PRF_CLIENT);
    const std::vector<DWORD> printed = canvas.All();

    // A plain window below the frame, larger than the ribbon by the offset.
    const POINT offset = {5, 7};
    HWND target = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 360,
                                    cx + offset.x, cy + offset.y, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(target, nullptr);
    testsupport::PumpMessages();
    const int reusedBefore = theme->GetKeptRenders().GetReuseCount();
    const int renderedBefore = theme->GetKeptRenders().GetRenderCount();
    HDC hDC = ::GetDC(target);
    // What lies under the ribbon where it leaves pixels as they are: the
    // memory picture's colour.
    HBRUSH back = ::CreateSolidBrush(RGB(255, 0, 255));
    const RECT all = {0, 0, cx + offset.x, cy + offset.y};
    ::FillRect(hDC, &all, back);
    ::DeleteObject(back);
    ::SetViewportOrgEx(hDC, offset.x, offset.y, nullptr);
    ribbon->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    ::ReleaseDC(target, hDC);
    const testsupport::WindowPixels shown = testsupport::CaptureClient(target);
    ::DestroyWindow(target);

    // Most pictures are shown again (one over pixels the ribbon leaves as
    // they are may be rendered anew: the window's are not the picture's).
    const int reused = theme->GetKeptRenders().GetReuseCount() - reusedBefore;
    const int rendered = theme->GetKeptRenders().GetRenderCount() - renderedBefore;
    EXPECT_GT(reused, rendered);
    ASSERT_EQ(shown.width, cx + offset.x);
    int differing = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            differing += (shown.At(x + offset.x, y + offset.y) & 0xFFFFFF) != (printed[size_t(y) * cx + x] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
}
