// Every look side by side: one reference tool bar per theme (ids 0 to 9)
// with a hot, a pressed and a checked button, probed against what the look
// draws them from, and saved as one sheet to look at. The flat looks (Office
// and its gradient line without a system scheme) frame their boxes in the
// table's border colours around its fill colours; with a scheme the gradient
// looks fill a gradient inside the same frame; the three-dimensional looks
// raise and sink their edges; the native look draws the system's tool-bar
// style. The skinned and ribbon looks are probed on the same bar with our
// test skin loaded: the skinned boxes take the skin's borders and gradients,
// the ribbon's are bands of its pictures. Each look's buttons are also shown
// as popup rows: the hot row in the look's popup highlight, the checked row
// with its mark.
#include <windows.h>

#include <gtest/gtest.h>

#include <uxtheme.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/commandbars/ribbon_theme_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/Office2003Theme.h"
#include "toolkit/commandbars/themes/PaintManager.h"

using toolkittest::PixelCanvas;

namespace {

const int kWidth = 300, kHeight = 30, kPopupRow = 22;

class ThemeSheet : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"themes", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        site = new CKitCommandBarSite(frame);
        bar->SetSite(site);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
        for (int i = 0; i < 4; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(L"Go");
            control->SetStyle(ButtonStyleCaption);
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), frame, 59400));
        bar->GetControl(0)->SetSelectedValue(1);
        bar->GetControl(1)->SetSelectedValue(1);
        bar->GetControl(1)->SetPressed(1);
        bar->GetControl(2)->SetChecked(1);
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    // The bar in a theme (the bar keeps a reference), laid out and printed.
    testsupport::WindowPixels Print(CKitPaintManager* theme)
    {
        theme->InternalAddRef();
        bar->SetPaintManager(theme);
        CClientDC dc(bar);
        CRect borders = bar->GetBorders();
        borders.left += theme->DrawFloatingBarCaption(&dc, bar, FALSE).cx;
        bar->GetControls()->CalcLayout(&dc, kWidth, LM_HORZ | LM_HORZDOCK | LM_COMMIT, borders);
        PixelCanvas canvas(kWidth, kHeight, RGB(1, 1, 1));
        bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
        return canvas.Pixels();
    }

    // The bar's buttons as rows of a popup (22 px each) in a theme, on the
    // theme's menu face; the bar goes back to a docked tool bar after.
    testsupport::WindowPixels PrintPopup(CKitPaintManager* theme)
    {
        bar->SetType(barTypePopup);
        bar->SetPositionValue(barPopup);
        PixelCanvas popup(kWidth, 4 * kPopupRow, theme->GetColor(COLOR_KIT_MENUBAR_FACE));
        for (int i = 0; i < 4; ++i) {
            CKitControl* row = bar->GetControl(i);
            row->SetRect(CRect(0, kPopupRow * i, kWidth, kPopupRow * (i + 1)));
            theme->DrawPopupBarControl(popup.DC(), row, TRUE);
        }
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        return popup.Pixels();
    }

    // The skinned look: boxes framed in our skin's border colours around
    // its gradients; the idle button none.
    void ExpectSkinnedBoxes(const testsupport::WindowPixels& shot)
    {
        using C = toolkittest::ResourceSkinColors;
        const struct {
            int control;
            COLORREF border, first, last;
        } boxes[] = {{0, C::hotBorder, C::hotLight, C::hotDark}, {1, C::pressedBorder, C::pressedLight, C::pressedDark},
            {2, C::checkedBorder, C::checkedLight, C::checkedDark}};
        for (const auto& b : boxes) {
            const CRect rc = bar->GetControl(b.control)->GetRect();
            EXPECT_EQ(b.border, shot.ColorAt(rc.left, rc.top + 3)) << "control " << b.control;
            EXPECT_EQ(b.border, shot.ColorAt(rc.right - 1, rc.bottom - 3)) << "control " << b.control;
            const COLORREF top = shot.ColorAt(rc.left + 3, rc.top + 1), bottom = shot.ColorAt(rc.left + 3, rc.bottom - 2);
            EXPECT_TRUE(SkinClose(b.first, top)) << "control " << b.control << std::hex << " " << top;
            EXPECT_TRUE(SkinClose(b.last, bottom)) << "control " << b.control << std::hex << " " << bottom;
        }
        const CRect idle = bar->GetControl(3)->GetRect();
        for (COLORREF border : {C::hotBorder, C::pressedBorder, C::checkedBorder})
            EXPECT_NE(border, shot.ColorAt(idle.left, idle.top + 3));
    }
    // The ribbon look: the bands of "TOOLBARBUTTONS22" (the bar is under
    // 33 px) in their frame; the idle button shows the bar face picture.
    void ExpectRibbonBoxes(const testsupport::WindowPixels& shot)
    {
        using R = toolkittest::RibbonSkinColors;
        const struct {
            int control;
            COLORREF face;
        } boxes[] = {{0, R::buttons22[0]}, {1, R::buttons22[1]}, {2, R::buttons22[2]}, {3, R::faceHorizontal}};
        for (const auto& b : boxes) {
            const CRect rc = bar->GetControl(b.control)->GetRect();
            EXPECT_EQ(b.face, shot.ColorAt(rc.left + 3, rc.CenterPoint().y)) << "control " << b.control;
            if (b.control != 3) {
                EXPECT_EQ(R::buttonFrame, shot.ColorAt(rc.left, rc.CenterPoint().y)) << "control " << b.control;
            }
        }
    }
    // Whether the system's visual styles draw the native look's bars.
    bool IsNativeStyled(CKitPaintManager* theme) const
    {
        HTHEME hTheme = ::IsAppThemed() ? ::OpenThemeData(bar->GetSafeHwnd(), L"TOOLBAR") : nullptr;
        if (hTheme != nullptr)
            ::CloseThemeData(hTheme);
        (void)theme;
        return hTheme != nullptr;
    }
    static bool SkinClose(COLORREF a, COLORREF b)
    {
        return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8
            && std::abs(GetBValue(a) - GetBValue(b)) <= 8;
    }

    CFrameWnd* frame = new CFrameWnd();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
};

// The probes of one state box: the bar's hot, pressed and checked buttons.
const struct {
    const char* state;
    int control;
} kStates[] = {{"hot", 0}, {"pressed", 1}, {"checked", 2}};

// Distinct table colours for the flat looks, so each probe names its entry.
const COLORREF kHotFill = RGB(200, 220, 250), kHotBorder = RGB(10, 40, 120), kPressedFill = RGB(150, 170, 230),
               kPressedBorder = RGB(5, 20, 90), kCheckedFill = RGB(230, 235, 245), kCheckedBorder = RGB(20, 60, 140);

// The sheet: the rows printed so far, each under its theme's name.
class Sheet {
public:
    void Add(const testsupport::WindowPixels& row, const std::wstring& name)
    {
        m_rows.push_back(row);
        m_names.push_back(name);
    }
    void Save(const std::string& file) const
    {
        int height = 0;
        for (const auto& row : m_rows)
            height += row.height;
        PixelCanvas canvas(kWidth + 160, height, RGB(255, 255, 255));
        int top = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            const testsupport::WindowPixels& row = m_rows[i];
            for (int y = 0; y < row.height; ++y)
                for (int x = 0; x < row.width && x < kWidth; ++x)
                    canvas.SetRaw(x, top + y, PixelCanvas::Raw(row.ColorAt(x, y)));
            CRect rc(kWidth + 6, top, kWidth + 160, top + std::min(row.height, kHeight));
            canvas.DC()->SetBkMode(TRANSPARENT);
            ::DrawTextW(canvas.Handle(), m_names[i].c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER);
            top += row.height;
        }
        testsupport::SavePixels(canvas.Pixels(), file);
    }

private:
    std::vector<testsupport::WindowPixels> m_rows;
    std::vector<std::wstring> m_names;
};

} // namespace

// Hot, pressed and checked buttons of the reference bar in every look, one
// row each (the gradient looks also with the system's schemes), probed and
// saved as one sheet.
TEST_F(ThemeSheet, HotPressedAndCheckedInEveryTheme)
{
    Sheet sheet;
    auto rect = [&](int control) { return bar->GetControl(control)->GetRect(); };
    // The flat looks frame the table's fill in its border colour.
    auto expectFlat = [&](const testsupport::WindowPixels& shot) {
        const COLORREF borders[] = {kHotBorder, kPressedBorder, kCheckedBorder};
        const COLORREF fills[] = {kHotFill, kPressedFill, kCheckedFill};
        for (const auto& s : kStates) {
            EXPECT_EQ(borders[s.control], shot.ColorAt(rect(s.control).left, rect(s.control).top + 3)) << s.state;
            EXPECT_EQ(fills[s.control], shot.ColorAt(rect(s.control).left + 3, rect(s.control).top + 3)) << s.state;
        }
    };
    // With a scheme the gradient looks fill a gradient inside that frame.
    auto expectGradient = [&](CKitOffice2003Theme* g, const testsupport::WindowPixels& shot) {
        const struct {
            int border;
            const CKitPaintManagerColorGradient* fill;
        } boxes[] = {{COLOR_KIT_HIGHLIGHTBORDER, &g->m_grcSelected}, {COLOR_KIT_PUSHEDBORDER, &g->m_grcPushed},
            {COLOR_KIT_CHECKEDBORDER, &g->m_grcChecked}};
        for (const auto& s : kStates) {
            const CRect rc = rect(s.control);
            EXPECT_EQ(g->GetColor(boxes[s.control].border), shot.ColorAt(rc.left, rc.top + 3)) << s.state;
            const COLORREF top = shot.ColorAt(rc.left + 3, rc.top + 1);
            const COLORREF first = boxes[s.control].fill->clrLight.GetEffectiveColor();
            EXPECT_NEAR(GetRValue(first), GetRValue(top), 6) << s.state;
            EXPECT_NEAR(GetGValue(first), GetGValue(top), 12) << s.state;
        }
    };
    // The three-dimensional looks: raised when hot, sunken when pressed,
    // sunken around a halftone of face and highlight when checked.
    auto expect3d = [&](CKitPaintManager* theme, const testsupport::WindowPixels& shot) {
        const COLORREF highlight = theme->GetColor(COLOR_BTNHIGHLIGHT), shadow = theme->GetColor(COLOR_BTNSHADOW);
        EXPECT_EQ(highlight, shot.ColorAt(rect(0).left, rect(0).top + 3)) << "hot";
        EXPECT_EQ(shadow, shot.ColorAt(rect(1).left, rect(1).top + 3)) << "pressed";
        const CRect checked = rect(2);
        EXPECT_EQ(shadow, shot.ColorAt(checked.left, checked.top + 3)) << "checked";
        const COLORREF a = shot.ColorAt(checked.left + 3, checked.top + 3),
                       b = shot.ColorAt(checked.left + 4, checked.top + 3);
        const COLORREF face = theme->GetColor(COLOR_BTNFACE);
        EXPECT_TRUE((a == face && b == highlight) || (a == highlight && b == face))
            << "checked halftone " << std::hex << a << " " << b;
    };
    // The native look draws the system's tool-bar button style: hot (2),
    // pressed (3) and checked (5), each over what the idle button shows.
    auto expectNative = [&](const testsupport::WindowPixels& shot) {
        HTHEME hTheme = ::OpenThemeData(bar->GetSafeHwnd(), L"TOOLBAR");
        ASSERT_NE(nullptr, hTheme);
        const int styleStates[] = {2, 3, 5};
        const CRect idle = rect(3);
        for (const auto& s : kStates) {
            const CRect rc = rect(s.control);
            PixelCanvas reference(rc.Width(), rc.Height());
            for (int y = 0; y < rc.Height(); ++y)
                for (int x = 0; x < rc.Width(); ++x)
                    reference.SetRaw(x, y, PixelCanvas::Raw(shot.ColorAt(idle.left + x, idle.top + y)));
            RECT rcPart = {0, 0, rc.Width(), rc.Height()};
            ::DrawThemeBackground(hTheme, reference.Handle(), 1, styleStates[s.control], &rcPart, nullptr);
            for (const CPoint pt : {CPoint(0, rc.Height() / 2), CPoint(2, 2), CPoint(2, rc.Height() - 3)})
                EXPECT_EQ(reference.At(pt.x, pt.y), shot.ColorAt(rc.left + pt.x, rc.top + pt.y))
                    << s.state << " at " << pt.x << "," << pt.y;
        }
        ::CloseThemeData(hTheme);
    };

    std::optional<toolkittest::SkinModule> skin;
    for (int id = 0; id <= 9; ++id) {
        SCOPED_TRACE(id);
        if (id == 5) {
            // Our skin for the skinned and ribbon looks.
            ASSERT_TRUE(ribbontheme::LoadSkin(skin.emplace()));
        } else if (id == 7) {
            skin.reset();
        }
        CKitPaintManager* theme = CKitPaintManager::CreateTheme(id);
        auto* gradient = dynamic_cast<CKitOffice2003Theme*>(theme);
        const int kind = theme->GetThemeKind();
        const bool flatTable = gradient != nullptr && kind != 5 && kind != 6;
        if (flatTable)
            gradient->m_systemTheme = 0;  // no system scheme: the flat boxes
        theme->RefreshMetrics();
        if (flatTable || kind == 1) {
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHT, kHotFill);
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHTBORDER, kHotBorder);
            theme->SetCustomColor(COLOR_KIT_HIGHLIGHTPUSHED, kPressedFill);
            theme->SetCustomColor(COLOR_KIT_PUSHEDBORDER, kPressedBorder);
            theme->SetCustomColor(COLOR_KIT_CHECKEDFILL, kCheckedFill);
            theme->SetCustomColor(COLOR_KIT_CHECKEDBORDER, kCheckedBorder);
        }
        const testsupport::WindowPixels shot = Print(theme);
        const wchar_t* names[] = {L"default", L"Office", L"Office 2003", L"native", L"Whidbey", L"skinned",
            L"ribbon", L"Visual Studio 2008", L"Visual Studio 6", L"Visual Studio 2010"};
        sheet.Add(shot, std::to_wstring(id) + L" " + names[id]);
        if (kind == 5)
            ExpectSkinnedBoxes(shot);
        else if (kind == 6)
            ExpectRibbonBoxes(shot);
        else if (kind == 3 && IsNativeStyled(theme))
            expectNative(shot);
        else if (gradient != nullptr && gradient->IsSchemeColors())
            expectGradient(gradient, shot);  // Visual Studio 2010 from Vista on
        else if (gradient != nullptr || kind == 1)
            expectFlat(shot);
        else
            expect3d(theme, shot);
        // The idle button (the same caption) shows none of the three boxes.
        for (const auto& s : kStates) {
            const CRect rc = rect(s.control), idle = rect(3);
            int differing = 0;
            for (int y = 0; y < rc.Height(); ++y)
                for (int x = 0; x < rc.Width(); ++x)
                    differing += shot.ColorAt(rc.left + x, rc.top + y) != shot.ColorAt(idle.left + x, idle.top + y);
            EXPECT_GT(differing, rc.Height()) << "idle vs " << s.state;
        }
        // The same buttons as popup rows: the hot row is the look's popup
        // highlight (its state box for a popup row), the checked row shows
        // its mark, the idle row neither.
        const testsupport::WindowPixels popup = PrintPopup(theme);
        sheet.Add(popup, std::to_wstring(id) + L" popup");
        PixelCanvas highlight(kWidth, kPopupRow, theme->GetColor(COLOR_KIT_MENUBAR_FACE));
        theme->DrawStateRectangle(highlight.DC(), CRect(0, 0, kWidth, kPopupRow), TRUE, FALSE, TRUE, FALSE, FALSE,
            barTypePopup, barPopup);
        for (const CPoint pt : {CPoint(kWidth - 4, kPopupRow / 2), CPoint(kWidth - 2, 1), CPoint(kWidth / 2, 2)})
            EXPECT_EQ(highlight.At(pt.x, pt.y), popup.ColorAt(pt.x, pt.y)) << "popup hot at " << pt.x << "," << pt.y;
        EXPECT_NE(highlight.At(kWidth - 4, kPopupRow / 2), popup.ColorAt(kWidth - 4, 3 * kPopupRow + kPopupRow / 2))
            << "popup idle";
        int marked = 0;
        for (int y = 0; y < kPopupRow; ++y)
            for (int x = 0; x < kPopupRow; ++x)
                marked += popup.ColorAt(x, 2 * kPopupRow + y) != popup.ColorAt(x, 3 * kPopupRow + y);
        EXPECT_GT(marked, 10) << "popup checked";
        theme->InternalRelease();

        // The gradient looks with the system's schemes: Office 2003 in blue,
        // olive and silver, Visual Studio 2008 in blue (Whidbey keeps its own
        // colours).
        const std::vector<int> schemes = id == 2 ? std::vector<int>{1, 2, 3}
            : id == 7                           ? std::vector<int>{1}
                                                : std::vector<int>{};
        for (int scheme : schemes) {
            SCOPED_TRACE(scheme);
            CKitPaintManager* schemed = CKitPaintManager::CreateTheme(id);
            static_cast<CKitOffice2003Theme*>(schemed)->m_systemTheme = scheme;
            schemed->RefreshMetrics();
            const testsupport::WindowPixels schemeShot = Print(schemed);
            const wchar_t* schemeNames[] = {L"", L"blue", L"olive", L"silver"};
            sheet.Add(schemeShot, std::to_wstring(id) + L" in " + schemeNames[scheme]);
            expectGradient(static_cast<CKitOffice2003Theme*>(schemed), schemeShot);
            schemed->InternalRelease();
        }
    }
    sheet.Save("command_bar_theme_sheet");
}

// The skinned look on the same bar: the hot, pressed and checked boxes are
// framed in our skin's border colours and filled with its gradients.
TEST_F(ThemeSheet, SkinnedBoxesComeFromTheSkin)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, true));
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(5);
    theme->RefreshMetrics();
    const testsupport::WindowPixels shot = Print(theme);
    testsupport::SavePixels(shot, "command_bar_resource_theme");
    ExpectSkinnedBoxes(shot);
    theme->InternalRelease();
}

// The ribbon's look on the same bar and in a popup made of its controls:
// the bar face, the hot, pressed and checked boxes and the popup's
// highlight, checked cell and check mark are bands of our skin's pictures.
TEST_F(ThemeSheet, RibbonLookDrawsItsBoxesFromTheSkinPictures)
{
    using R = toolkittest::RibbonSkinColors;
    toolkittest::SkinModule skin;
    skin.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(skin);
    ASSERT_TRUE(skin.Load());
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(6);
    theme->RefreshMetrics();
    ASSERT_EQ(6, theme->GetThemeKind());
    const testsupport::WindowPixels shot = Print(theme);

    ExpectRibbonBoxes(shot);

    // The same controls as popup rows: hot and pressed rows take the
    // selected-item picture; the checked row's image cell the checked-item
    // picture with the skin's check mark in it.
    bar->SetType(barTypePopup);
    bar->SetPositionValue(barPopup);
    PixelCanvas popup(kWidth, 4 * 22, RGB(250, 250, 250));
    for (int i = 0; i < 4; ++i) {
        CKitControl* row = bar->GetControl(i);
        row->SetRect(CRect(0, 22 * i, kWidth, 22 * i + 22));
        theme->DrawPopupBarControl(popup.DC(), row, TRUE);
    }
    const int cell = theme->GetPopupBarImageCellSize(bar).cx;
    EXPECT_EQ(R::menuSelected, popup.At(kWidth / 2, 11));
    EXPECT_EQ(R::menuFrame, popup.At(0, 11));
    EXPECT_EQ(R::menuSelected, popup.At(kWidth / 2, 22 + 11));
    EXPECT_EQ(R::menuChecked[0], popup.At(cell / 2, 44 + 3));
    EXPECT_EQ(R::marks[0], popup.At(cell / 2, 44 + 11));
    EXPECT_NE(R::menuSelected, popup.At(kWidth / 2, 66 + 11));
    testsupport::WindowPixels sheet = shot;
    sheet.height = kHeight + popup.Pixels().height;
    const testsupport::WindowPixels rows = popup.Pixels();
    sheet.rgb.insert(sheet.rgb.end(), rows.rgb.begin(), rows.rgb.end());
    testsupport::SavePixels(sheet, "command_bar_ribbon_theme");
    theme->InternalRelease();
}

// Without its face and button pictures the ribbon look keeps the Office
// 2003 face the skinned look draws, and leaves the boxes undrawn.
TEST_F(ThemeSheet, RibbonLookWithoutItsPicturesKeepsTheOfficeFace)
{
    using R = toolkittest::RibbonSkinColors;
    toolkittest::SkinModule bare;
    bare.SetIni(toolkittest::RibbonSkinIni());
    toolkittest::AddRibbonPictures(bare, {L"TOOLBARBUTTONS22", L"TOOLBARFACEHORIZONTAL"});
    ASSERT_TRUE(bare.Load());
    CKitPaintManager* resource = CKitPaintManager::CreateTheme(5);
    resource->RefreshMetrics();
    const testsupport::WindowPixels resourceShot = Print(resource);
    resource->InternalRelease();
    CKitPaintManager* ribbon = CKitPaintManager::CreateTheme(6);
    ribbon->RefreshMetrics();
    const testsupport::WindowPixels bareShot = Print(ribbon);
    // The face is a vertical gradient: the idle button of the skinned look
    // gives each row's colour.
    const int idleX = bar->GetControl(3)->GetRect().left + 3;
    for (int control = 0; control < 4; ++control) {
        const CRect rc = bar->GetControl(control)->GetRect();
        const int y = rc.CenterPoint().y;
        EXPECT_EQ(resourceShot.ColorAt(idleX, y), bareShot.ColorAt(rc.left + 3, y)) << control;
        EXPECT_NE(R::faceHorizontal, bareShot.ColorAt(rc.left + 3, y)) << control;
    }
    ribbon->InternalRelease();
}

// The ribbon look cuts one pixel from each corner of a popup's window; a
// docked bar keeps its rectangle.
TEST_F(ThemeSheet, RibbonLookRoundsPopupCorners)
{
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(6);
    theme->RefreshMetrics();
    theme->SetCommandBarRegion(bar);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(bar->GetSafeHwnd(), region));
    bar->SetPositionValue(barPopup);
    theme->SetCommandBarRegion(bar);
    ASSERT_NE(ERROR, ::GetWindowRgn(bar->GetSafeHwnd(), region));
    const struct {
        int x, y;
        BOOL inside;
    } points[] = {{0, 0, FALSE}, {kWidth - 1, 0, FALSE}, {0, kHeight - 1, FALSE}, {kWidth - 1, kHeight - 1, FALSE},
        {1, 0, TRUE}, {0, 1, TRUE}, {kWidth - 2, kHeight - 1, TRUE}, {kWidth - 1, kHeight - 2, TRUE},
        {kWidth / 2, kHeight / 2, TRUE}};
    for (const auto& p : points)
        EXPECT_EQ(p.inside, ::PtInRegion(region, p.x, p.y)) << p.x << "," << p.y;
    ::DeleteObject(region);
    ::SetWindowRgn(bar->GetSafeHwnd(), nullptr, FALSE);
    bar->SetPositionValue(barTop);
    theme->InternalRelease();
}
