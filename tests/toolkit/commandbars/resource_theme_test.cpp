// The skinned look: its colours come from our skin's colour table (a key
// the skin lacks keeps the Office 2003 colour), the menu bar's idle text
// takes the skin's menu-bar colour, and the status bar, message bar and
// workspace are drawn from the skin's colours and pictures — a missing
// picture leaves its part undrawn.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "tests/toolkit/commandbars/resource_skin.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/themes/ResourceTheme.h"

using toolkittest::PixelCanvas;
using toolkittest::SkinModule;
using C = toolkittest::ResourceSkinColors;

namespace {

// Draws theme parts into small off-screen canvases and compares single pixels and colour values
// with the constants of a test skin. A test that needs the skin loads it before calling MakeTheme,
// since MakeTheme runs RefreshMetrics at once and the theme's colours are worked out there.
// Canvases are mostly filled with RGB(1, 2, 3) first, so a pixel that still has this colour shows
// that nothing was drawn on it. The raw pointer from MakeTheme belongs to the test, which ends
// with InternalRelease while the SkinModule is still in scope. MakeTheme returns null if kind 5 is
// not a CKitResourceTheme.
CKitResourceTheme* MakeTheme()
{
    CKitPaintManager* theme = CKitPaintManager::CreateTheme(5);
    theme->RefreshMetrics();
    return dynamic_cast<CKitResourceTheme*>(theme);
}

// Compares channel by channel, with the tolerance included: at the default 6 a red of 200 matches
// 206 but not 207. The channel values are promoted to int before subtracting, so a negative
// difference does not wrap. It serves gradient rows, whose blended colour comes close to an end
// colour without having to equal it.
bool Near(COLORREF a, COLORREF b, int tolerance = 6)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(ResourceTheme, ReadsTheSkinsColours)
{
    SkinModule skin;
    // The second argument decides whether the skin has its pictures: tests that expect a picture
    // pass true, and the missing-picture test passes false. Colours are there either way.
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, false));
    CKitResourceTheme* theme = MakeTheme();
    ASSERT_NE(theme, nullptr);
    // The kind read back must be the 5 that MakeTheme passed to CreateTheme.
    EXPECT_EQ(5, theme->GetThemeKind());
    EXPECT_EQ(5, theme->GetCurrentTheme());
    EXPECT_EQ(3, theme->GetShadowManager()->GetShadowKind());
    EXPECT_EQ(GetGlobalResourceImages(), theme->GetImages());
    EXPECT_TRUE(theme->IsSchemeColors());  // gradient boxes from the skin

    // The actual colours are read while this array is initialised, so the custom colour set
    // further down cannot affect them.
    const struct {
        const char* what;
        COLORREF actual, expected;
    } cases[] = {
        {"hot fill", theme->GetColor(COLOR_KIT_HIGHLIGHT), C::hotFill},
        {"hot border", theme->GetColor(COLOR_KIT_HIGHLIGHTBORDER), C::hotBorder},
        {"pressed fill", theme->GetColor(COLOR_KIT_HIGHLIGHTPUSHED), C::pressedFill},
        {"pressed border", theme->GetColor(COLOR_KIT_PUSHEDBORDER), C::pressedBorder},
        {"checked fill", theme->GetColor(COLOR_KIT_CHECKEDFILL), C::checkedFill},
        {"checked border", theme->GetColor(COLOR_KIT_CHECKEDBORDER), C::checkedBorder},
        {"bar face", theme->GetColor(COLOR_KIT_BARFACE), C::toolbarFace},
        {"separator", theme->GetColor(COLOR_KIT_SEPARATOR), C::separator},
        {"app workspace", theme->GetColor(COLOR_APPWORKSPACE), RGB(120, 140, 180)},
        {"window frame", theme->GetColor(54), RGB(50, 60, 70)},
        {"button face", theme->GetColor(51), RGB(215, 225, 240)},
        {"menu border", theme->GetColor(COLOR_KIT_MENUBAR_BORDER), RGB(70, 80, 100)},
        {"colour 52 copies the bar shadow", theme->GetColor(52), C::toolbarShadow},
        {"fixed menu face", theme->GetColor(COLOR_KIT_MENUBAR_FACE), RGB(246, 246, 246)},
        {"fixed disabled text", theme->GetColor(COLOR_KIT_GRAYTEXT), RGB(141, 141, 141)},
        {"fixed bar text", theme->GetColor(COLOR_KIT_BARTEXT), RGB(0, 0, 0)},
        {"hot gradient", theme->m_grcSelected.clrLight, C::hotLight},
        {"hot gradient end", theme->m_grcSelected.clrDark, C::hotDark},
        {"pressed gradient", theme->m_grcPushed.clrLight, C::pressedLight},
        {"checked gradient", theme->m_grcChecked.clrDark, C::checkedDark},
        {"tool-bar gradient", theme->m_grcToolBar.clrLight, C::toolbarLight},
        {"dock face, one colour", theme->m_grcDockBar.clrDark, RGB(170, 195, 235)},
        {"expand bubble copies the open popup", theme->m_grcExpandBubble.clrDark, C::popupedDark},
        {"status text", theme->m_clrStatusTextColor, C::statusText},
        {"message text", theme->m_clrMessageBarText, RGB(10, 10, 10)},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each
    // wrong colour by its label.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.what;
    EXPECT_FLOAT_EQ(0.75f, theme->m_grcToolBar.GetGradientFactor());

    // The menu bar's idle text takes the skin's menu-bar colour; a disabled
    // or hot one keeps the Office rule.
    EXPECT_EQ(C::menuBarText, theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeMenuBar, barTop));
    // Only the third argument differs from the idle call above: FALSE there makes the item
    // disabled, and colour 60 is used even on a menu bar.
    EXPECT_EQ(theme->GetColor(60), theme->GetStateTextColor(FALSE, FALSE, FALSE, FALSE, FALSE, barTypeMenuBar, barTop));
    // The first argument marks the item hot, and this wins over the skin's menu-bar colour.
    EXPECT_EQ(theme->GetColor(COLOR_KIT_HIGHLIGHT_TEXT),
        theme->GetStateTextColor(TRUE, FALSE, TRUE, FALSE, FALSE, barTypeMenuBar, barTop));
    // The same flags as the idle menu-bar call, but on a normal bar: the skin's menu-bar colour
    // must not leak to other bar types.
    EXPECT_EQ(theme->GetColor(COLOR_KIT_BARTEXT),
        theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeNormal, barTop));

    // Keys our skin does not give keep the Office 2003 colours, never the
    // invalid -1 a lookup's default would be.
    CKitOffice2003Theme office;
    // Must be set before RefreshMetrics, which works out the reference colours; set later, it
    // would leave them as they were. This theme is a local object, so it gets no InternalRelease.
    office.m_systemTheme = 0;
    office.RefreshMetrics();
    EXPECT_EQ(office.GetColor(COLOR_KIT_GRIPPER), theme->GetColor(COLOR_KIT_GRIPPER));
    EXPECT_EQ(office.GetColor(COLOR_KIT_DISABLED), theme->GetColor(COLOR_KIT_DISABLED));
    EXPECT_EQ(office.m_grcRareColumn.clrLight.GetEffectiveColor(), theme->m_grcRareColumn.clrLight.GetEffectiveColor());
    // A custom colour still wins over the skin's.
    theme->SetCustomColor(COLOR_KIT_HIGHLIGHT, RGB(1, 200, 3));
    // The refresh works out the colours again with the skin still loaded, so this shows that the
    // custom colour survives a rebuild and is not replaced by C::hotFill.
    theme->RefreshMetrics();
    EXPECT_EQ(RGB(1, 200, 3), theme->GetColor(COLOR_KIT_HIGHLIGHT));
    theme->InternalRelease();
}

TEST(ResourceTheme, WithoutASkinTheColoursStayValid)
{
    // No skin is loaded here, and the checks below hold only if no earlier test has left one
    // active.
    CKitResourceTheme* theme = MakeTheme();
    ASSERT_NE(theme, nullptr);
    // These are indices that the skin test above expects to be filled from the skin. COLORREF(-1)
    // is 0xFFFFFFFF, which RGB() cannot produce because it leaves the top byte zero, so it can
    // only mean a failed lookup.
    for (int index : {int(COLOR_KIT_HIGHLIGHT), int(COLOR_KIT_HIGHLIGHTBORDER), int(COLOR_KIT_CHECKEDFILL),
             int(COLOR_KIT_PUSHEDBORDER), int(COLOR_KIT_BARFACE), 52, 54})
        EXPECT_NE(COLORREF(-1), theme->GetColor(index)) << index;
    EXPECT_NE(COLORREF(-1), theme->m_grcSelected.clrLight.GetEffectiveColor());
    // The menu bar's text falls back to the Office rule.
    EXPECT_EQ(theme->GetColor(COLOR_KIT_BARTEXT),
        theme->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeMenuBar, barTop));
    // Nothing of the skin's own parts is drawn.
    PixelCanvas canvas(60, 40, RGB(1, 2, 3));
    // The status bar gets rows 0 to 19 and the message bar rows 20 to 39, then the workspace is
    // asked to cover both.
    theme->FillStatusBarRect(canvas.DC(), CRect(0, 0, 60, 20));
    theme->FillMessageBarRect(canvas.DC(), CRect(0, 20, 60, 40), CRect(4, 24, 56, 36));
    theme->FillWorkspace(canvas.DC(), CRect(0, 0, 60, 40));
    // Rows 0, 5 and 15 lie in the status bar's half, 20 to 30 in the message bar's; row 24 is the
    // first row of its inner box.
    for (int y : {0, 5, 15, 20, 24, 30})
        EXPECT_EQ(RGB(1, 2, 3), canvas.At(30, y)) << y;
    theme->InternalRelease();
}

TEST(ResourceTheme, StatusBarFromTheSkin)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, false));
    CKitResourceTheme* theme = MakeTheme();
    PixelCanvas canvas(60, 24);
    theme->FillStatusBarRect(canvas.DC(), CRect(0, 0, 60, 24));
    // Row 0 is a plain shadow line, so it is compared exactly. The two gradients follow: rows 1 to
    // 8, then rows 9 to 23.
    EXPECT_EQ(C::statusShadow, canvas.At(30, 0));
    EXPECT_TRUE(Near(C::statusTopLight, canvas.At(30, 1))) << std::hex << canvas.At(30, 1);
    // The upper gradient has only 8 rows, so each step is large and its last row may stop well
    // short of the end colour; hence 12 here, while the 15-row lower gradient is held to 6.
    EXPECT_TRUE(Near(C::statusTopDark, canvas.At(30, 8), 12)) << std::hex << canvas.At(30, 8);
    EXPECT_TRUE(Near(C::statusBottomLight, canvas.At(30, 9))) << std::hex << canvas.At(30, 9);
    EXPECT_TRUE(Near(C::statusBottomDark, canvas.At(30, 23), 6)) << std::hex << canvas.At(30, 23);

    // The gripper: rows of 3, 2 and 1 dots from the bottom-right corner;
    // each dot a separator square over a white one 1 px lower right.
    PixelCanvas grip(30, 30, RGB(1, 2, 3));
    theme->DrawStatusBarGripper(grip.DC(), CRect(0, 0, 30, 30));
    // The dots are 4 px apart in both directions. The bottom row has them at x = 27, 23 and 19, so
    // a fourth would be at 15; the rows lie at y = 27, 23 and 19, and the top one has a dot at x =
    // 27 but none at 23.
    EXPECT_EQ(C::separator, grip.At(27, 27));
    // The last pixel of the canvas, reached only by the offset white square.
    EXPECT_EQ(RGB(255, 255, 255), grip.At(29, 29));
    EXPECT_EQ(C::separator, grip.At(19, 27));   // third dot of the bottom row
    EXPECT_EQ(RGB(1, 2, 3), grip.At(15, 27));   // no fourth
    EXPECT_EQ(C::separator, grip.At(27, 19));   // the top row's one dot
    EXPECT_EQ(RGB(1, 2, 3), grip.At(23, 19));

    PixelCanvas pane(30, 20, RGB(1, 2, 3));
    theme->DrawStatusBarPaneBorder(pane.DC(), CRect(0, 0, 20, 20), nullptr, FALSE);
    // The separator line runs down x = 19, the last column inside the rectangle. The white line
    // runs at x = 20, just outside it, and ends at row 17, which is why the canvas is wider than
    // the pane.
    EXPECT_EQ(C::separator, pane.At(19, 0));
    EXPECT_EQ(RGB(255, 255, 255), pane.At(20, 17));
    EXPECT_EQ(RGB(1, 2, 3), pane.At(20, 18));
    // Wipes the lines of the first call, which would otherwise still be there when the next check
    // looks for an undrawn pixel.
    pane.Fill(RGB(1, 2, 3));
    // TRUE as the last argument suppresses the border.
    theme->DrawStatusBarPaneBorder(pane.DC(), CRect(0, 0, 20, 20), nullptr, TRUE);
    EXPECT_EQ(RGB(1, 2, 3), pane.At(19, 0));
    theme->InternalRelease();
}

TEST(ResourceTheme, MessageBarAndItsButtons)
{
    SkinModule skin;
    // Pictures are needed here for the close button's glyph.
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, true));
    CKitResourceTheme* theme = MakeTheme();
    PixelCanvas bar(80, 30);
    theme->FillMessageBarRect(bar.DC(), CRect(0, 0, 80, 30), CRect(4, 4, 76, 26));
    // Three zones: (1, 1) is outside the inner box and shows the plain face, (4, 10) is on the
    // box's left frame, and (40, 5) is the first row inside the frame, where the gradient starts.
    EXPECT_EQ(C::messageFace, bar.At(1, 1));
    EXPECT_EQ(C::messageFrame, bar.At(4, 10));
    EXPECT_TRUE(Near(C::messageLight, bar.At(40, 5))) << std::hex << bar.At(40, 5);

    // The rule depends on the id. For SC_CLOSE pressed wins over hot, and with neither no box is
    // drawn; for another id such as 100, pressed without hot looks the same as idle.
    const struct {
        BOOL pressed, hot;
        UINT id;
        COLORREF border, fill;
    } buttons[] = {
        {TRUE, FALSE, SC_CLOSE, C::pressedBorder, C::pressedFill},
        {TRUE, TRUE, SC_CLOSE, C::pressedBorder, C::pressedFill},
        {FALSE, TRUE, SC_CLOSE, C::hotBorder, C::hotFill},
        {FALSE, TRUE, 100, C::hotBorder, C::hotFill},
        {TRUE, FALSE, 100, C::messageFrame, RGB(255, 255, 255)},  // pressed, not hot: a normal button
        {FALSE, FALSE, 100, C::messageFrame, RGB(255, 255, 255)},
        {FALSE, FALSE, SC_CLOSE, RGB(1, 2, 3), RGB(1, 2, 3)},     // idle close: only its glyph
    };
    for (const auto& b : buttons) {
        // A fresh canvas for each row, so that an undrawn button cannot show the previous one's
        // box.
        PixelCanvas canvas(21, 21, RGB(1, 2, 3));
        theme->DrawMessageBarButtonRect(canvas.DC(), CRect(0, 0, 21, 21), b.pressed, b.hot, b.id);
        EXPECT_EQ(b.border, canvas.At(0, 10)) << b.pressed << b.hot << b.id;
        // Column 2 is inside the border but left of the glyph, which starts at column 6, so this
        // reads the bare fill.
        EXPECT_EQ(b.fill, canvas.At(2, 10)) << b.pressed << b.hot << b.id;
        // The close glyph, state 0 of five, centred: (21 - 9) / 2 = 6; its
        // magenta stays transparent.
        if (b.id == SC_CLOSE) {
            // The 9-px glyph covers 6 to 14 both ways. (6, 6) is its corner and (10, 10) its
            // centre; (7, 6) is a transparent pixel inside it and (5, 5) lies just outside, so
            // both show what is behind the glyph. For an idle close button that is the untouched
            // canvas.
            EXPECT_EQ(C::closeGlyph, canvas.At(6, 6));
            EXPECT_EQ(C::closeGlyph, canvas.At(10, 10));
            EXPECT_EQ(b.fill, canvas.At(7, 6));
            EXPECT_EQ(b.fill, canvas.At(5, 5));
        }
    }
    theme->InternalRelease();
}

TEST(ResourceTheme, WorkspacePictureAndGradients)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, true));
    CKitResourceTheme* theme = MakeTheme();
    PixelCanvas canvas(40, 34, RGB(1, 2, 3));
    // Rows 4..34 below the 4-px picture: 20 rows top to middle, 10 rows
    // middle to bottom; the excluded corner stays untouched.
    theme->FillWorkspace(canvas.DC(), CRect(0, 0, 40, 34), CRect(30, 24, 40, 34));
    // The corner colour reaches at least column 4 and row 3, the picture's bottom row; from column
    // 5 to the right edge at 39 the stretched colour takes over.
    EXPECT_EQ(C::workspaceCorner, canvas.At(0, 0));
    EXPECT_EQ(C::workspaceCorner, canvas.At(4, 3));
    EXPECT_EQ(RGB(60, 90, 150), canvas.At(5, 0));  // the last column stretched across
    EXPECT_EQ(RGB(60, 90, 150), canvas.At(39, 3));
    EXPECT_TRUE(Near(C::workspaceTop, canvas.At(10, 4))) << std::hex << canvas.At(10, 4);
    // Row 24 = 4 + 20 is where the second gradient starts, so it must be close to the middle
    // colour. Row 33 is the last one, as the rectangle's bottom edge of 34 is exclusive.
    EXPECT_TRUE(Near(C::workspaceMiddle, canvas.At(10, 24), 4)) << std::hex << canvas.At(10, 24);
    EXPECT_TRUE(Near(C::workspaceBottom, canvas.At(10, 33), 6)) << std::hex << canvas.At(10, 33);
    // Inside the excluded rectangle (30, 24, 40, 34), although the lower gradient passes on its
    // left.
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(35, 30));

    // Narrower than the picture: the picture is clipped to the rectangle;
    // shorter than it: no gradient at all.
    PixelCanvas small(20, 10, RGB(1, 2, 3));
    // A 3 x 3 rectangle is smaller than the picture both ways. (2, 2) is its last pixel; (3, 0)
    // and (0, 3) are the first ones beyond it and must stay untouched.
    theme->FillWorkspace(small.DC(), CRect(0, 0, 3, 3));
    EXPECT_EQ(C::workspaceCorner, small.At(2, 2));
    EXPECT_EQ(RGB(1, 2, 3), small.At(3, 0));
    EXPECT_EQ(RGB(1, 2, 3), small.At(0, 3));
    theme->InternalRelease();
}

TEST(ResourceTheme, MissingPicturesLeaveTheirPartsUndrawn)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, false));
    CKitResourceTheme* theme = MakeTheme();
    // A missing picture is reported as null, by the theme's own lookup and by the global one
    // alike, so a caller has to be ready for it.
    EXPECT_EQ(nullptr, theme->LoadImage(L"WORKSPACETOPLEFT"));
    EXPECT_EQ(nullptr, LoadGlobalResourceImage(L"FRAMECAPTIONCLOSE17"));
    PixelCanvas canvas(40, 40, RGB(1, 2, 3));
    theme->FillWorkspace(canvas.DC(), CRect(0, 0, 40, 40));
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(0, 0));
    // Row 30 is far below where the 4-px picture would end: without the picture the gradients are
    // skipped as well.
    EXPECT_EQ(RGB(1, 2, 3), canvas.At(20, 30));
    // The close button keeps its box but gets no glyph.
    theme->DrawMessageBarButtonRect(canvas.DC(), CRect(0, 0, 21, 21), FALSE, TRUE, SC_CLOSE);
    // The same canvas can be used again, since the workspace call has left it untouched.
    EXPECT_EQ(C::hotBorder, canvas.At(0, 10));
    // The pixel where the centre of the glyph would be; it shows the hot fill instead.
    EXPECT_EQ(C::hotFill, canvas.At(10, 10));
    theme->InternalRelease();
}

// The caption icons of a skinned frame, by the window's kind.
TEST(ResourceTheme, CaptionIcons)
{
    // Four different stock icons, so comparing handles tells which source an icon came from. Icons
    // loaded with a null instance are shared by the system and need no DestroyIcon.
    const HICON small = ::LoadIconW(nullptr, IDI_INFORMATION), big = ::LoadIconW(nullptr, IDI_WARNING);
    const HICON classSmall = ::LoadIconW(nullptr, IDI_QUESTION), classBig = ::LoadIconW(nullptr, IDI_ERROR);
    // Sets cbSize and zeroes the remaining fields, so this class has no icons of its own.
    WNDCLASSEXW plain = {sizeof(plain)};
    plain.lpfnWndProc = ::DefWindowProcW;
    plain.hInstance = ::GetModuleHandleW(nullptr);
    plain.lpszClassName = L"ResourceThemeIconsPlain";
    ASSERT_NE(0, ::RegisterClassExW(&plain));
    WNDCLASSEXW withIcons = plain;
    withIcons.lpszClassName = L"ResourceThemeIconsClass";
    withIcons.hIcon = classBig;
    withIcons.hIconSm = classSmall;
    ASSERT_NE(0, ::RegisterClassExW(&withIcons));

    // The small icon depends on the window's styles, the big one only on whether an icon was set
    // or given by the class: a window without a system menu has no small icon but still returns
    // its big one. WS_CAPTION includes WS_DLGFRAME, so the dialog-frame row, with WS_DLGFRAME
    // alone, has a frame but no caption.
    const struct {
        const char* what;
        LPCWSTR cls;
        DWORD style, exStyle;
        bool setIcons;
        int smallKind;  // 0 none, 1 the set icon, 2 the class icon, 3 some icon of the window's own
        bool bigExpected;
    } cases[] = {
        {"no system menu", L"ResourceThemeIconsPlain", WS_POPUP | WS_CAPTION, 0, true, 0, true},
        {"tool window", L"ResourceThemeIconsPlain", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, true, 0, true},
        {"icons set", L"ResourceThemeIconsPlain", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, true, 1, true},
        {"class icons", L"ResourceThemeIconsClass", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false, 2, true},
        {"dialog frame without caption", L"ResourceThemeIconsPlain", WS_POPUP | WS_DLGFRAME | WS_SYSMENU, 0, false, 0,
            false},
        {"modal frame", L"ResourceThemeIconsPlain", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false, 0, false},
        {"caption, no icon", L"ResourceThemeIconsPlain", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false, 3, false},
    };
    for (const auto& c : cases) {
        // Created without WS_VISIBLE, so no window appears on screen during the test.
        HWND hWnd = ::CreateWindowExW(c.exStyle, c.cls, L"icons", c.style, 0, 0, 200, 100, nullptr, nullptr,
            ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, hWnd) << c.what;
        // SendMessageW returns only after the window has handled the message, so both icons are in
        // place before the lookups.
        if (c.setIcons) {
            ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
            ::SendMessageW(hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        }
        CWnd wnd;
        wnd.Attach(hWnd);
        const HICON got = GetFrameSmallIcon(&wnd);
        switch (c.smallKind) {
        case 0: EXPECT_EQ(nullptr, got) << c.what; break;
        case 1: EXPECT_EQ(small, got) << c.what; break;
        case 2: EXPECT_EQ(classSmall, got) << c.what; break;
        // Kind 3 has no known handle to compare with, so it is enough that an icon comes back.
        default: EXPECT_NE(nullptr, got) << c.what; break;
        }
        const HICON gotBig = GetWindowBigIcon(&wnd);
        // An icon set by message is expected as big; the one row that expects a big icon without
        // setting any uses the class with icons, hence classBig.
        if (c.bigExpected)
            EXPECT_EQ(c.setIcons ? big : classBig, gotBig) << c.what;
        else
            EXPECT_EQ(nullptr, gotBig) << c.what;
        // Gives the handle back before it is destroyed, so the wrapper does not hold a dead window
        // when it goes out of scope.
        wnd.Detach();
        ::DestroyWindow(hWnd);
    }
    // Both lookups accept a null window and answer with null.
    EXPECT_EQ(nullptr, GetFrameSmallIcon(nullptr));
    EXPECT_EQ(nullptr, GetWindowBigIcon(nullptr));
}

TEST(ResourceTheme, BarsAndButtonsAreReadFromTheirObjects)
{
    SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadResourceSkin(skin, true));
    CKitResourceTheme* theme = MakeTheme();
    // The message box is the bar's inner message rectangle, not its client
    // rectangle.
    CKitMessageBar messageBar;
    messageBar.SetClientRect(CRect(0, 0, 80, 30));
    messageBar.SetMargins(CRect(4, 4, 4, 4));  // the box (4, 4, 76, 26)
    PixelCanvas bar(80, 30);
    theme->FillMessageBar(bar.DC(), &messageBar);
    // Columns 0 to 3 are margin, so they show the face colour; the frame starts at x = 4. (75, 25)
    // is the box's last pixel, because its right and bottom edges, 76 and 26, are exclusive.
    EXPECT_EQ(C::messageFace, bar.At(0, 10));
    EXPECT_EQ(C::messageFace, bar.At(1, 1));
    EXPECT_EQ(C::messageFrame, bar.At(4, 10));
    EXPECT_EQ(C::messageFrame, bar.At(75, 25));

    // A hot button of the message bar.
    CKitMessageBarButton button(100, CRect(0, 0, 21, 21));
    // With id 100 and hot but not pressed, the object must lead to the same box as the matching
    // row of the button table above.
    button.SetHot(TRUE);
    PixelCanvas canvas(21, 21, RGB(1, 2, 3));
    theme->DrawMessageBarButton(canvas.DC(), &button);
    EXPECT_EQ(C::hotBorder, canvas.At(0, 10));
    EXPECT_EQ(C::hotFill, canvas.At(2, 10));

    // The status bar's face over its client rectangle only.
    CKitStatusBar status;
    status.SetClientRect(CRect(0, 0, 60, 20));
    PixelCanvas face(60, 24, RGB(1, 2, 3));
    theme->FillStatusBar(face.DC(), &status);
    // Only whether something was painted matters here, as the exact colours are checked in the
    // status bar test. Row 19 is the last one of the client rectangle and row 21 lies below it.
    EXPECT_NE(RGB(1, 2, 3), face.At(30, 0));
    EXPECT_NE(RGB(1, 2, 3), face.At(30, 19));
    EXPECT_EQ(RGB(1, 2, 3), face.At(30, 21));
    theme->InternalRelease();
}

} // namespace
