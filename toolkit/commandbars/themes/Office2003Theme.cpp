// Office2003Theme.cpp: the gradient looks (see Office2003Theme.h) — their
// colour sets per system scheme, gradient state boxes and rounded frames,
// row bands and bar bodies, dotted grippers, separators with their light
// twin, the icon column, the expand button and bubble, and the small parts.
#include "toolkit/commandbars/themes/Office2003Theme.h"

#include <vssym32.h>

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitDialogBar.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {

// Takes table indexes, not colours. Both are looked up in the shared colour manager and not
// through a theme's own GetColor, so the result does not depend on which theme object is calling.
COLORREF Blend(int a, int b, int n)
{
    const CKitColorManager* cm = CKitColorManager::Instance();
    return CKitColorManager::BlendColors(cm->GetColor(a), cm->GetColor(b), n);
}

// The BOOL state arguments carry more than TRUE and FALSE: 2 and 3 are separate states that the
// drawing code tests for, so callers must pass the raw number on. Reducing it to 0 or 1 would turn
// such a state into the plain hot or pressed one.
BOOL IsKeyboardState(int value)
{
    return value == 2 || value == 3;
}

// A popup counts as vertical here along with the left and right bars, so DrawSpecialControl lays
// its button along the bottom edge and runs the gradient sideways.
BOOL IsVerticalPosition(int position)
{
    return position == barLeft || position == barRight || position == barPopup;
}

// The shades of the expand bubble, 255 transparent.
const unsigned char kBubbleShades[16][16] = {
    {255, 255, 255, 255, 234, 234, 234, 198, 198, 198, 198, 252, 255, 255, 255, 255},
    {255, 255, 255, 234, 252, 252, 234, 234, 198, 180, 144, 144, 198, 255, 255, 255},
    {255, 255, 234, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 180, 255, 255},
    {255, 234, 252, 252, 252, 252, 234, 234, 198, 180, 144, 126, 108, 108, 198, 255},
    {252, 234, 252, 252, 252, 252, 234, 198, 198, 180, 144, 126, 108, 90, 90, 252},
    {234, 234, 234, 234, 234, 234, 234, 198, 180, 180, 144, 126, 108, 90, 72, 180},
    {198, 234, 234, 234, 234, 234, 198, 198, 180, 144, 126, 108, 90, 90, 72, 108},
    {180, 198, 198, 198, 198, 198, 180, 180, 144, 126, 126, 108, 90, 72, 72, 72},
    {180, 180, 180, 180, 180, 180, 144, 144, 126, 126, 108, 90, 90, 72, 54, 54},
    {180, 144, 144, 144, 144, 144, 144, 126, 126, 108, 108, 90, 72, 54, 36, 90},
    {198, 126, 126, 126, 126, 126, 126, 126, 108, 90, 72, 54, 54, 36, 36, 126},
    {252, 126, 108, 108, 108, 108, 108, 72, 72, 54, 54, 36, 36, 18, 18, 234},
    {255, 198, 90, 90, 90, 72, 72, 54, 54, 36, 36, 18, 18, 0, 108, 255},
    {255, 255, 144, 54, 54, 54, 36, 36, 18, 18, 18, 0, 0, 54, 255, 255},
    {255, 255, 255, 126, 36, 36, 18, 18, 18, 0, 0, 0, 72, 255, 255, 255},
    {255, 255, 255, 255, 234, 90, 36, 18, 0, 0, 54, 180, 255, 255, 255, 255},
};

// One system scheme's colours: the theme's gradients and colours, then the
// table entries it sets.
struct SchemeSet {
    // The three sets below fill this structure by position, so a member added or moved here has to
    // be added or moved in each of them too. ApplySchemeSet shows where the values go; this pair
    // becomes the light and dark ends of the dock bar gradient.
    COLORREF a1, a2;
    // Ends of the tool bar gradient. RefreshMetrics later copies the finished gradient to the icon
    // column, so this pair colours both.
    COLORREF b1, b2;
    // Handed to SetStandardColors as the third argument, together with the two colours before it;
    // the other split members work the same way.
    float bSplit;
    // Ends of the gradient behind the button at the end of a bar, used while it is neither hot nor
    // open.
    COLORREF x1, x2;
    float xSplit;
    // Ends of the shading of the round bubble. They reach the screen only through the picture that
    // RebuildExpandBubble makes.
    COLORREF d1, d2;
    // Ends of the icon column gradient for the rows that FillIconColumn is told are expanded.
    COLORREF e1, e2;
    float eSplit;
    // Ends of the gradient for a control whose popup is open.
    COLORREF g1, g2;
    // In order: the shadow line along a bar, the status pane border, the face of the tear-off
    // strip and the floating caption.
    COLORREF p, q, r, caption;
    COLORREF disabled1, disabled2;
    COLORREF shadow;
    // Colour table entries to overwrite, by index. A slot that is not needed must be written out
    // as {-1, 0}: one left out of the braces would be zero-filled, and index 0 passes the test in
    // ApplySchemeSet, so entry 0 would turn black.
    struct {
        int index;
        COLORREF clr;
    } table[20];
};

// Also the fallback set, used for any number other than 2 or 3. The three sets list the same
// eighteen table indexes, so applying one replaces every entry another had set; keep the lists
// alike when adding an index.
const SchemeSet kBlue = {RGB(158, 190, 245), RGB(196, 218, 250), RGB(221, 236, 254), RGB(129, 169, 226), 0.75f,
    RGB(117, 166, 241), RGB(0, 53, 145), 0.75f, RGB(227, 239, 254), RGB(129, 169, 226), RGB(203, 221, 246),
    RGB(121, 161, 220), 0.5f, RGB(227, 239, 255), RGB(147, 181, 231), RGB(59, 97, 156), RGB(211, 211, 211),
    RGB(169, 199, 240), RGB(42, 102, 201), RGB(233, 236, 242), RGB(97, 122, 172), RGB(22, 30, 54),
    {{12, RGB(144, 153, 174)}, {51, RGB(216, 231, 252)}, {52, RGB(158, 190, 245)}, {53, RGB(203, 225, 252)},
        {56, RGB(189, 211, 247)}, {30, RGB(196, 219, 249)}, {31, RGB(255, 238, 194)}, {32, RGB(0, 0, 128)},
        {37, RGB(0, 0, 128)}, {50, RGB(0, 0, 128)}, {33, RGB(254, 128, 62)}, {36, RGB(255, 192, 111)},
        {38, RGB(39, 65, 118)}, {39, RGB(106, 140, 203)}, {40, RGB(109, 150, 208)}, {41, RGB(246, 246, 246)},
        {43, RGB(0, 45, 150)}, {47, RGB(0, 0, 0)}, {-1, 0}, {-1, 0}}};

// Differs from the other two sets in more than its hues: its three splits are all 0.3, where blue
// and silver use 0.75 and 0.5.
const SchemeSet kOlive = {RGB(217, 217, 167), RGB(242, 241, 228), RGB(244, 247, 222), RGB(183, 198, 145), 0.3f,
    RGB(176, 194, 140), RGB(96, 119, 107), 0.3f, RGB(236, 240, 213), RGB(184, 198, 147), RGB(230, 230, 209),
    RGB(164, 180, 120), 0.3f, RGB(236, 240, 213), RGB(194, 206, 159), RGB(96, 128, 88), RGB(211, 211, 211),
    RGB(197, 212, 159), RGB(116, 134, 94), RGB(243, 244, 240), RGB(131, 144, 113), RGB(31, 34, 25),
    {{12, RGB(151, 160, 123)}, {51, RGB(226, 231, 191)}, {52, RGB(171, 192, 138)}, {53, RGB(216, 227, 182)},
        {56, RGB(222, 227, 189)}, {30, RGB(209, 222, 173)}, {31, RGB(255, 238, 194)}, {32, RGB(63, 93, 56)},
        {37, RGB(63, 93, 56)}, {50, RGB(63, 93, 56)}, {33, RGB(254, 128, 62)}, {36, RGB(255, 192, 111)},
        {38, RGB(81, 94, 51)}, {39, RGB(96, 128, 88)}, {40, RGB(159, 174, 122)}, {41, RGB(244, 244, 238)},
        {43, RGB(117, 141, 94)}, {47, RGB(0, 0, 0)}, {-1, 0}, {-1, 0}}};

// CKitWhidbeyTheme::RefreshMetrics also reads members of this set directly, so a change here shows
// in that look and in the one built on it.
const SchemeSet kSilver = {RGB(215, 215, 229), RGB(243, 243, 247), RGB(249, 249, 255), RGB(156, 155, 183), 0.75f,
    RGB(179, 178, 200), RGB(118, 116, 146), 0.75f, RGB(232, 232, 241), RGB(176, 174, 197), RGB(215, 215, 226),
    RGB(133, 131, 162), 0.5f, RGB(233, 231, 241), RGB(186, 185, 205), RGB(124, 124, 148), RGB(236, 234, 218),
    RGB(192, 192, 211), RGB(122, 121, 153), RGB(247, 245, 249), RGB(122, 121, 153), RGB(36, 32, 41),
    {{12, RGB(155, 154, 179)}, {51, RGB(223, 223, 234)}, {52, RGB(177, 176, 195)}, {53, RGB(214, 211, 231)},
        {56, RGB(214, 215, 231)}, {30, RGB(219, 218, 228)}, {31, RGB(255, 238, 194)}, {32, RGB(75, 75, 111)},
        {37, RGB(75, 75, 111)}, {50, RGB(75, 75, 111)}, {33, RGB(254, 128, 62)}, {36, RGB(255, 192, 111)},
        {38, RGB(84, 84, 117)}, {39, RGB(110, 109, 143)}, {40, RGB(168, 167, 190)}, {41, RGB(253, 250, 255)},
        {43, RGB(124, 124, 148)}, {47, RGB(0, 0, 0)}, {-1, 0}, {-1, 0}}};

} // namespace

// ---- Office 2003 ----

CKitOffice2003Theme::CKitOffice2003Theme()
    : m_bLunaTheme(FALSE), m_bPlainSeparators(FALSE), m_bPlainGripper(FALSE), m_nToolbarSeparatorMargin(4)
{
    // The boxes for checked, pushed and hot controls are not part of any scheme set, so blue,
    // olive and silver share these oranges. A derived look that wants others sets them in its own
    // constructor or refresh.
    m_grcChecked.SetStandardColors(RGB(255, 213, 140), RGB(255, 173, 85));
    m_grcPushed.SetStandardColors(RGB(254, 142, 75), RGB(255, 207, 139));
    m_grcSelected.SetStandardColors(RGB(255, 242, 200), RGB(255, 212, 151));
    m_bFadedIcons = FALSE;
    m_bShadowIcons = FALSE;
    m_bThemedStatusBar = TRUE;
}

int AFXAPI CKitOffice2003Theme::BubbleShade(int x, int y)
{
    // Any point outside the 16 by 16 picture reads as 255, the transparent shade, so a caller may
    // probe past the edge. The table is stored by rows, hence y before x.
    if (x < 0 || y < 0 || x >= 16 || y >= 16)
        return 255;
    return kBubbleShades[y][x];
}

COLORREF AFXAPI CKitOffice2003Theme::BubbleColor(COLORREF clrLight, COLORREF clrDark, int shade)
{
    // Shade 0 gives the dark colour and 255 the light one. With light 227, dark 129 and shade 126
    // the channel is 129 - (-98 * 126 / 255) = 129 + 48 = 177. The parameters are int because the
    // difference goes negative whenever the light channel is the larger, which a byte could not
    // hold.
    auto channel = [shade](int light, int dark) { return dark - (dark - light) * shade / 255; };
    return RGB(channel(GetRValue(clrLight), GetRValue(clrDark)), channel(GetGValue(clrLight), GetGValue(clrDark)),
        channel(GetBValue(clrLight), GetBValue(clrDark)));
}

// Overwrites the values that RefreshMetrics has just derived from the system colours, so it has to
// run after them. It changes only colours and the flag; the icon column and the bubble picture are
// derived later from what it leaves.
void CKitOffice2003Theme::ApplySchemeSet(int nSet)
{
    const SchemeSet& s = nSet == 2 ? kOlive : nSet == 3 ? kSilver : kBlue;
    m_grcDockBar.SetStandardColors(s.a1, s.a2);
    m_grcToolBar.SetStandardColors(s.b1, s.b2, s.bSplit);
    m_grcExpandButton.SetStandardColors(s.x1, s.x2, s.xSplit);
    m_grcExpandBubble.SetStandardColors(s.d1, s.d2);
    m_grcRareColumn.SetStandardColors(s.e1, s.e2, s.eSplit);
    m_grcPopuped.SetStandardColors(s.g1, s.g2);
    m_clrBarShadow.SetStandardValue(s.p);
    m_clrPaneBorder.SetStandardValue(s.q);
    m_clrTearOffFace.SetStandardValue(s.r);
    m_clrFloatingGripper.SetStandardValue(s.caption);
    m_clrDisabledIcon.SetStandardColors(s.disabled1, s.disabled2);
    m_pShadowManager->SetShadowColor(s.shadow);
    // The -1 slots are padding and must be skipped, as they would index before the start of
    // m_arrColor.
    for (const auto& entry : s.table)
        if (entry.index >= 0)
            m_arrColor[entry.index].SetStandardValue(entry.clr);
    // From here on the state boxes and the end button are drawn with gradients; while the flag is
    // off they use the flat system colours or the parent look.
    m_bLunaTheme = TRUE;
}

// Works in layers, each replacing part of the one before: colours blended from the system's, flat
// fills for low colour, then the scheme set. The values copied or built from other members come
// last. Derived looks call this first and then override, which means they must repeat any derived
// step whose source they change.
void CKitOffice2003Theme::RefreshMetrics()
{
    // Goes straight to CKitPaintManager and past CKitOfficeTheme, although the drawing methods
    // below fall back to the latter. Refresh work added to CKitOfficeTheme would therefore not
    // reach this look by this call.
    CKitPaintManager::RefreshMetrics();
    // The status style again, now for the thread's main window.
    CWnd* pMain = AfxGetMainWnd();
    m_themeStatusBar->OpenThemeData(pMain != nullptr ? pMain->GetSafeHwnd() : nullptr, L"STATUS");
    m_grcRareColumn.SetStandardColors(Blend(COLOR_WINDOW, COLOR_KIT_MENUBAR_EXPANDED, 550),
        GetColor(COLOR_KIT_MENUBAR_EXPANDED));
    m_grcToolBar.SetStandardColors(Blend(COLOR_BTNFACE, COLOR_WINDOW, 205), GetColor(COLOR_BTNFACE));
    m_grcDockBar.SetStandardColors(GetColor(COLOR_BTNFACE), Blend(COLOR_BTNFACE, COLOR_WINDOW, 205));
    m_clrTearOffFace.SetStandardValue(GetColor(COLOR_KIT_BARFACE));
    m_clrBarShadow.SetStandardValue(GetColor(COLOR_KIT_BARFACE));
    m_clrFloatingGripper.SetStandardValue(GetColor(COLOR_BTNSHADOW));
    m_grcPopuped.SetStandardColors(GetColor(COLOR_KIT_MENUBAR_FACE), Blend(COLOR_WINDOW, COLOR_BTNFACE, 550));
    m_grcExpandButton.SetStandardColors(Blend(51, COLOR_BTNSHADOW, 51), GetColor(COLOR_BTNSHADOW));
    // Cleared on each refresh so that a change from a known scheme to an unknown one goes back to
    // the flat look; ApplySchemeSet turns it on again when a set is chosen.
    m_bLunaTheme = FALSE;
    m_grcExpandBubble.SetStandardColors(GetColor(COLOR_KIT_MENUBAR_FACE), Blend(COLOR_WINDOW, COLOR_BTNFACE, 550));
    m_clrPaneBorder.SetStandardValue(Blend(COLOR_BTNFACE, COLOR_WINDOW, 70));
    m_arrColor[55].SetStandardValue(CKitColorManager::Instance()->GetGradientColor(1).clrDark.GetEffectiveColor());

    // One colour for both ends makes the gradient a flat fill. These four come before the scheme
    // is chosen, and a scheme set contains all four, so a chosen set wins over the flat fills.
    if (CKitColorManager::IsLowColor()) {
        m_grcToolBar.SetStandardColor(GetColor(COLOR_BTNFACE));
        m_grcDockBar.SetStandardColor(GetColor(COLOR_BTNFACE));
        m_grcPopuped.SetStandardColor(GetColor(COLOR_BTNFACE));
        m_grcExpandButton.SetStandardColor(GetColor(COLOR_BTNFACE));
    }
    const int s = GetCurrentSystemTheme();
    // Schemes 1, 4 and 5 share the blue set, while 2 and 3 have their own. Any other number keeps
    // the system-derived colours and leaves m_bLunaTheme off.
    if (s == 1 || s == 4 || s == 5)
        ApplySchemeSet(1);
    else if (s == 2 || s == 3)
        ApplySchemeSet(s);
    // Runs after the set is applied because entry 61 copies the floating caption colour, which the
    // set has only just replaced. Entry 58 is the grey border that DrawStateRectangle puts around
    // a disabled checked control.
    if (m_bLunaTheme) {
        for (int index : {58, 60, 35})
            m_arrColor[index].SetStandardValue(RGB(141, 141, 141));
        m_arrColor[61].SetStandardValue(m_clrFloatingGripper.GetEffectiveColor());
    }
    // This is a copy, not a link: a later change of m_grcToolBar does not reach the icon column.
    // It must stay below the scheme choice, and CKitWhidbeyTheme repeats it after changing the
    // tool bar gradient.
    m_grcIconColumn.SetStandardValue(m_grcToolBar);
    RebuildExpandBubble();
}

// Paints the shade table between the two bubble colours into a bitmap and keeps it as a
// one-picture image list. The colours are baked in, so this must run again after m_grcExpandBubble
// changes; until then DrawSpecialControl shows the old picture.
void CKitOffice2003Theme::RebuildExpandBubble()
{
    m_ilExpandBubble.DeleteImageList();
    const COLORREF light = m_grcExpandBubble.clrLight.GetEffectiveColor();
    const COLORREF dark = m_grcExpandBubble.clrDark.GetEffectiveColor();
    // Pixels of exactly this green become transparent in the image list, so it stands for shade
    // 255. A bubble blend that came out as this same green would leave a hole.
    const COLORREF mask = RGB(0, 255, 0);
    HDC hScreen = ::GetDC(nullptr);
    // Made from the screen DC and not from the memory DC: a new memory DC holds a monochrome
    // bitmap, and a bitmap compatible with it would lose the colours.
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The bitmap has to be selected out again before the image list takes it, because a bitmap
    // cannot be used in a second DC while it is still selected in this one.
    HGDIOBJ hOld = ::SelectObject(hDC, hbm);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int shade = BubbleShade(x, y);
            ::SetPixel(hDC, x, y, shade == 255 ? mask : BubbleColor(light, dark, shade));
        }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    // Exactly one side frees the bitmap. On success the CBitmap owns it after Attach and deletes
    // it at the end of the block, which is fine since Add has copied the pixels; on failure
    // nothing has taken it over and it is deleted by hand.
    if (m_ilExpandBubble.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0)) {
        CBitmap bitmap;
        bitmap.Attach(hbm);
        m_ilExpandBubble.Add(&bitmap, mask);
    } else {
        ::DeleteObject(hbm);
    }
}

// Needs at least one of the low four flag bits as well as not being a face-colour bar. In
// FillCommandBarBackground this decides whether a floating bar gets row gradients or the parent
// look.
BOOL CKitOffice2003Theme::IsGradientBar(CKitCommandBar* pBar)
{
    return !IsFaceColorBar(pBar) && (pBar->GetFlags() & 0x0F) != 0;
}

void CKitOffice2003Theme::FillGradient(CDC* pDC, CRect rc, const CKitPaintManagerColorGradient& grc, BOOL bHorz)
{
    CKitDrawHelpers::Instance().GradientFill(pDC, rc, grc, bHorz, nullptr);
}

// nBorder is a colour table index, not a colour. The border is drawn after the fill because the
// fill covers the whole rectangle, edges included.
void CKitOffice2003Theme::GradientBox(CDC* pDC, CRect rc, const CKitPaintManagerColorGradient& grc, int nBorder,
    BOOL bHorz)
{
    FillGradient(pDC, rc, grc, bHorz);
    Draw3dRectangle(pDC, rc, nBorder, nBorder);
}

// Each corner pixel itself stays untouched. Of its neighbours, those one step along the edges get
// 60/255 of the frame colour, those two steps along get 120/255, and the one a step inwards
// diagonally is solid. The straight edges start three pixels in, so the rectangle should be more
// than six pixels each way. The blend reads what is already on the DC, so the surface behind must
// be painted first.
void CKitOffice2003Theme::DrawRoundedFrame(CDC* pDC, CRect rc, COLORREF clr)
{
    pDC->FillSolidRect(rc.left + 3, rc.top, rc.Width() - 6, 1, clr);
    pDC->FillSolidRect(rc.left + 3, rc.bottom - 1, rc.Width() - 6, 1, clr);
    pDC->FillSolidRect(rc.left, rc.top + 3, 1, rc.Height() - 6, clr);
    pDC->FillSolidRect(rc.right - 1, rc.top + 3, 1, rc.Height() - 6, clr);
    // share / 255 of the frame colour over what is there, as the blend's
    // per-mille amount (60 and 120 give 235 and 470, both read as per mille).
    auto blend = [&](int x, int y, int share) {
        pDC->SetPixel(x, y, CKitColorManager::BlendColors(clr, pDC->GetPixel(x, y), share * 1000 / 255));
    };
    const int l = rc.left, t = rc.top, r = rc.right - 1, b = rc.bottom - 1;
    // Signs that mirror one corner's pixels into all four, in the order top left, top right,
    // bottom left, bottom right. For the top right corner sx is -1 and sy is 1, so its solid pixel
    // is at (r - 1, t + 1).
    const int sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
    const int cx[4] = {l, r, l, r}, cy[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        pDC->SetPixel(cx[i] + sx[i], cy[i] + sy[i], clr);
        blend(cx[i] + sx[i], cy[i], 60);
        blend(cx[i], cy[i] + sy[i], 60);
        blend(cx[i] + 2 * sx[i], cy[i], 120);
        blend(cx[i], cy[i] + 2 * sy[i], 120);
    }
}

void CKitOffice2003Theme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    // Comes before all other states: an open popup hides whether the control is also hot, checked
    // or disabled.
    if (bPopuped) {
        FillGradient(pDC, rc, m_grcPopuped, FALSE);
        Draw3dRectangle(pDC, rc, COLOR_KIT_MENUBAR_BORDER, COLOR_KIT_MENUBAR_BORDER);
        return;
    }
    // Without a scheme set, in popup bars, and for positions numbered after barFloating, the
    // parent look draws the box. It gets FALSE for bPopuped because that case has already
    // returned.
    if (!m_bLunaTheme || barType == barTypePopup || barPosition > barFloating) {
        CKitOfficeTheme::DrawStateRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, FALSE, barType,
            barPosition);
        return;
    }
    const BOOL bHorz = barPosition == barLeft || barPosition == barRight;
    // The order of the tests matters. A bChecked of 2 is filled with entry 51 alone and takes the
    // pushed gradient only when hot; a bChecked of 1 goes from the checked to the pushed gradient
    // when hot. Once pressed, the check no longer counts: pressed and hot together give the pushed
    // box, a plain press without hot gives the hot one. With no state set nothing is drawn, and
    // the bar's own background stays visible.
    if (bEnabled) {
        if (bChecked == 2 && bSelected && !bPressed)
            GradientBox(pDC, rc, m_grcPushed, COLOR_KIT_PUSHEDBORDER, bHorz);
        else if (bChecked == 2 && !bSelected && !bPressed)
            DrawRectangle(pDC, rc, COLOR_KIT_PUSHEDBORDER, 51);
        else if (bChecked == 1 && !bPressed)
            GradientBox(pDC, rc, bSelected ? m_grcPushed : m_grcChecked,
                bSelected ? COLOR_KIT_PUSHEDBORDER : COLOR_KIT_CHECKEDBORDER, bHorz);
        else if (IsKeyboardState(bPressed) || (bSelected && bPressed))
            GradientBox(pDC, rc, m_grcPushed, COLOR_KIT_PUSHEDBORDER, bHorz);
        else if (bSelected || bPressed)
            GradientBox(pDC, rc, m_grcSelected, COLOR_KIT_HIGHLIGHTBORDER, bHorz);
        return;
    }
    // A disabled control does not react to plain hot, which is 1; only a selection of 2 or 3 gives
    // it a box, so that it can still be seen as the current one. If it is checked and not selected
    // that way, it gets the grey border of entry 58.
    if (IsKeyboardState(bSelected))
        GradientBox(pDC, rc, bChecked ? m_grcPushed : m_grcSelected, COLOR_KIT_PUSHEDBORDER, bHorz);
    else if (bChecked)
        GradientBox(pDC, rc, m_grcChecked, 58, bHorz);
}

// Paints only rc, but spans the gradient over the parent's width in the bar's own coordinates, so
// neighbouring bars show adjoining slices of one band. For a bar 200 pixels into an 800 pixel
// parent, on a screen whose full-screen width is 1920, the band runs from -200 to -200 + max(800,
// 960) = 760. The half-screen minimum stops a narrow parent from squeezing the whole gradient into
// a few pixels. With no window or no parent, the band is rc itself.
void CKitOffice2003Theme::FillDockBand(CDC* pDC, CWnd* pBar, CRect rc)
{
    CRect rcBand = rc;
    CWnd* pParent = pBar->GetSafeHwnd() != nullptr ? pBar->GetParent() : nullptr;
    if (pParent != nullptr) {
        CRect rcParent;
        pParent->GetWindowRect(&rcParent);
        pBar->ScreenToClient(&rcParent);
        rcBand.left = rcParent.left;
        rcBand.right = rcParent.left + std::max(static_cast<int>(rcParent.Width()),
                                            ::GetSystemMetrics(SM_CXFULLSCREEN) / 2);
    }
    CKitDrawHelpers::Instance().GradientFill(pDC, rcBand, m_grcDockBar, TRUE, rc);
}

void CKitOffice2003Theme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    if (position == barPopup) {
        DrawRectangle(pDC, rc, COLOR_KIT_MENUBAR_BORDER, COLOR_KIT_MENUBAR_FACE);
        FillOwnerJoint(pDC, pBar, COLOR_KIT_MENUBAR_FACE);
        return;
    }
    // Read before the floatingFrame helper, which captures it by reference and uses it for the
    // four pixels that fill the inner corners of its double border.
    const COLORREF floatBorder = GetColor(COLOR_KIT_FLOATBORDER);
    auto floatingFrame = [&]() {
        Draw3dRectangle(pDC, rc, COLOR_KIT_FLOATBORDER, COLOR_KIT_FLOATBORDER);
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        Draw3dRectangle(pDC, inner, COLOR_KIT_FLOATBORDER, COLOR_KIT_FLOATBORDER);
        pDC->SetPixel(2, 2, floatBorder);
        pDC->SetPixel(rc.right - 3, 2, floatBorder);
        pDC->SetPixel(2, rc.bottom - 3, floatBorder);
        pDC->SetPixel(rc.right - 3, rc.bottom - 3, floatBorder);
    };
    // Such a bar has no body of its own: it shows the dock band straight through, and only a
    // floating one gets a frame around it.
    if (IsFaceColorBar(pBar)) {
        FillDockBand(pDC, pBar, rc);
        if (position == barFloating)
            floatingFrame();
        return;
    }
    // The body ends with the row of the first visible control.
    CRect rcRow(0, 0, 0, 0);
    for (int i = 0; i < pBar->GetControlCount(); ++i)
        if (pBar->GetControl(i)->IsVisible(0)) {
            rcRow = pBar->GetControl(i)->GetRowRect();
            break;
        }
    // Both docked branches cut pieces out of the clip region, which would otherwise stay cut for
    // whatever draws on this DC next. Each way out below restores it.
    const int saved = pDC->SaveDC();
    if (position == barTop || position == barBottom) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        FillDockBand(pDC, pBar, rc);
        // Keeps the three leftmost pixels as dock band, so the body seems to start at x = 3. It
        // has to come after FillDockBand, which still needs to paint there, and before the body's
        // gradient.
        pDC->ExcludeClipRect(0, 0, 3, rc.bottom);
        // The gradient covers only the first row. If no control is visible, rcRow is empty and the
        // lower limit still leaves a body one pixel high: with rc.top 0 it runs from 1 to max(1,
        // 2) = 2.
        const CRect body(rc.left, rc.top + 1, rc.right, std::max(rcRow.bottom + 1, rc.top + 2));
        CKitDrawHelpers::Instance().ExcludeCorners(pDC, CRect(3, body.top, rc.right, rc.bottom - 1));
        FillGradient(pDC, body, m_grcToolBar, FALSE);
        // Further rows of a wrapped bar continue in the gradient's dark end, so they join the
        // first row without a visible step.
        pDC->FillSolidRect(rc.left, body.bottom, rc.Width(), rc.bottom - 2 - body.bottom,
            m_grcToolBar.clrDark.GetEffectiveColor());
        pDC->FillSolidRect(rc.left + 5, rc.bottom - 1, rc.Width() - 7, 1, m_clrBarShadow.GetEffectiveColor());
    } else if (position == barLeft || position == barRight) {
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        CWnd* pParent = pBar->GetParent();
        const DWORD style = pParent != nullptr ? pParent->GetStyle() : 0;
        // FillDockBar makes the same test on its own style. When the parent is a dock bar, the bar
        // and the strip around it therefore both turn flat or both show the band; change the two
        // together.
        if ((style & 0x4100) != 0)
            pDC->FillSolidRect(rc, m_grcDockBar.clrDark.GetEffectiveColor());
        else
            FillDockBand(pDC, pBar, rc);
        pDC->ExcludeClipRect(0, 0, rc.right, 3);
        // The horizontal layout turned on its side: the gradient runs from left to right over the
        // first column, and the top three pixels stay dock band.
        const CRect body(rc.left + 1, rc.top, std::max(rcRow.right + 1, rc.left + 2), rc.bottom);
        CKitDrawHelpers::Instance().ExcludeCorners(pDC, CRect(body.left, 3, rc.right - 1, rc.bottom));
        FillGradient(pDC, body, m_grcToolBar, TRUE);
        pDC->FillSolidRect(rc.right - 1, rc.top + 5, 1, rc.Height() - 7, m_clrBarShadow.GetEffectiveColor());
    } else if (position == barFloating && IsGradientBar(pBar)) {
        pDC->FillSolidRect(rc, GetColor(COLOR_KIT_BARFACE));
        // Height of the floating caption: that of a space in the small caption font, but at least
        // 15. The inner block ends the font guard before anything else is drawn.
        int t = 15;
        {
            CKitFontDC font(pDC, m_fontSmCaption.GetFont());
            t = std::max(15, static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy));
        }
        floatingFrame();
        // Each row of a wrapped floating bar gets a gradient of its own.
        int top = rc.top + t + 2;
        // Fills one row each time a control starts lower than the current top. With a caption of
        // 15 the first top is 17; controls whose rows start at 17, 17 and 40 give one fill from 17
        // to 40, and the code after the loop fills from 40 to the frame. Hidden controls are
        // skipped so that a stale row does not cut the gradient.
        for (int i = 0; i < pBar->GetControlCount(); ++i) {
            CKitControl* pControl = pBar->GetControl(i);
            if (!pControl->IsVisible(0))
                continue;
            const int rowTop = pControl->GetRowRect().top;
            if (rowTop <= top)
                continue;
            FillGradient(pDC, CRect(rc.left + 2, top, rc.right - 2, std::min<int>(rowTop, rc.bottom - 2)), m_grcToolBar,
                FALSE);
            top = rowTop;
        }
        if (top < rc.bottom - 2)
            FillGradient(pDC, CRect(rc.left + 2, top, rc.right - 2, rc.bottom - 2), m_grcToolBar, FALSE);
        // Set a second time because the last row's gradient has just covered the two bottom corner
        // pixels that floatingFrame drew.
        for (const CPoint& corner : {CPoint(2, 2), CPoint(rc.right - 3, 2), CPoint(2, rc.bottom - 3),
                 CPoint(rc.right - 3, rc.bottom - 3)})
            pDC->SetPixel(corner, floatBorder);
    } else {
        pDC->RestoreDC(saved);
        CKitOfficeTheme::FillCommandBarBackground(pDC, pBar);
        return;
    }
    pDC->RestoreDC(saved);
}

// Serves docked bars too: for those it draws the dotted gripper at the leading edge, while dialog
// bars go to their caption and floating bars to the parent look. The size is returned whether or
// not anything is drawn, so layout can call it with bDraw off.
CSize CKitOffice2003Theme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    const int position = pBar->GetPosition();
    if (position != barTop && position != barBottom && position != barLeft && position != barRight)
        return CKitOfficeTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    CRect rc(0, 0, 0, 0);
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    const COLORREF light = GetColor(COLOR_WINDOW), dark = GetColor(COLOR_KIT_GRIPPER);
    if (position == barTop || position == barBottom) {
        if (bDraw)
            for (int y = 5; y < rc.Height() - 7; y += 4) {
                // The light dot goes first, one pixel right and down, and the dark dot then covers
                // part of it, leaving a light edge on two sides. Swapping the two calls would hide
                // the dark dot's corner. In a bar 26 high the dots start at y = 5, 9, 13 and 17,
                // as the loop stops before 19.
                if (!m_bPlainGripper)
                    pDC->FillSolidRect(7, y + 1, 2, 2, light);
                pDC->FillSolidRect(6, y, 2, 2, dark);
            }
        return CSize(6, 0);
    }
    if (bDraw)
        for (int x = 5; x < rc.Width() - 7; x += 4) {
            if (!m_bPlainGripper)
                pDC->FillSolidRect(x + 1, 7, 2, 2, light);
            pDC->FillSolidRect(x, 6, 2, 2, dark);
        }
    return CSize(0, 9);
}

CSize CKitOffice2003Theme::DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    // Leaves six pixels around a text row but never goes below 25: a row height of 16 gives 25 and
    // one of 22 gives 28. The same figure is returned when only measuring, so the space reserved
    // matches what is painted.
    const int height = std::max(25, m_nRowHeight + 6);
    if (bDraw) {
        CRect rc;
        pBar->GetClientRect(&rc);
        rc.DeflateRect(3, 3);
        rc.bottom = rc.top + height;
        // The caption looks active while the focus is inside the bar.
        const BOOL bActive = pBar->IsDialogBar() && static_cast<CKitDialogBar*>(pBar)->IsActive();
        if (!bActive)
            FillGradient(pDC, rc, m_grcToolBar, FALSE);
        else if (m_bLunaTheme)
            FillGradient(pDC, rc, m_grcChecked, FALSE);
        else
            pDC->FillSolidRect(rc, GetColor(COLOR_KIT_CHECKEDFILL));
        for (int y = rc.top + 4; y < rc.bottom - 5; y += 4) {
            pDC->FillSolidRect(6, y + 1, 2, 2, GetColor(COLOR_WINDOW));
            pDC->FillSolidRect(5, y, 2, 2, GetColor(COLOR_KIT_GRIPPER));
        }
    }
    return CSize(8, height);
}

CSize CKitOffice2003Theme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl,
    BOOL bDraw)
{
    const int position = pBar->GetPosition();
    const BOOL bPopupType = pBar->GetType() == barTypePopup;
    if (bPopupType || position == barPopup)
        return CKitOfficeTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    // The measuring call. Only a floating bar has a size of its own here, six pixels wide. The
    // drawing path further down returns an empty size, so a caller must take the space from this
    // call.
    if (!bDraw || pControl == nullptr)
        return position == barFloating ? CSize(6, 0) : CKitOfficeTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    const int n = m_nToolbarSeparatorMargin;
    // Draws the dark line and, unless plain separators are asked for, a light copy one pixel to
    // the right and down, which makes it look engraved.
    auto line = [&](int x1, int y1, int x2, int y2) {
        DrawLine(pDC, x1, y1, x2, y2, COLOR_KIT_SEPARATOR);
        if (!m_bPlainSeparators) {
            if (x1 == x2)
                DrawLine(pDC, x1 + 1, y1 + 1, x2 + 1, y2 + 1, COLOR_BTNHIGHLIGHT);
            else
                DrawLine(pDC, x1 + 1, y1 + 1, x2 + 1, y2 + 1, COLOR_BTNHIGHLIGHT);
        }
    };
    // The line belongs to the control after it and lies in the gap before that control, so the
    // layout must keep this gap free. On a vertical bar it crosses the column four pixels above
    // the control; at a wrap it runs down the right side of the column.
    if (position == barLeft || position == barRight) {
        if (pControl->GetWrap())
            line(W.right + 2, W.top + n, W.right + 2, W.bottom);
        else
            line(W.left + n, R.top - 4, W.right - n, R.top - 4);
    } else if (pControl->GetWrap()) {
        if (position != barFloating)
            line(W.left + n, W.top - 4, W.right, W.top - 4);
    } else {
        // For a control at x = 50 in a row from 2 to 24 with a margin of 4, the dark line is at x
        // = 46 from y = 6 to y = 20 and its light copy starts at (47, 7).
        line(R.left - 4, W.top + n, R.left - 4, W.bottom - n);
    }
    return CSize(0, 0);
}

void CKitOffice2003Theme::FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded)
{
    FillGradient(pDC, CRect(x, y, x + cx, y + cy), bExpanded ? m_grcRareColumn : m_grcIconColumn, TRUE);
}

// Handles two buttons: type 1 is the round expand bubble, type 0 the narrow button at the end of a
// bar. Other types, and type 0 without a button or bar, go to the parent look. For type 0 lpParam
// changes its meaning with bDraw: when measuring it points to the bar's size, when drawing it only
// says by not being null that the small extra arrows are wanted.
CSize CKitOffice2003Theme::DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
    BOOL bDraw, LPVOID lpParam)
{
    if (controlType == 1) {
        if (!bDraw || pButton == nullptr)
            return CSize(0, 18);
        DrawControlBackground(pDC, pButton);
        const CRect rc = pButton->GetRect();
        const int cx = rc.CenterPoint().x;
        m_ilExpandBubble.Draw(pDC, 0, CPoint(cx - 7, rc.top + 1), ILD_NORMAL);
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOld = pDC->SelectObject(&pen);
        // Two arrows pointing down, each made of two strokes one pixel apart. LineTo leaves out
        // its last point, so aiming at cx + 3, top - 1 ends the visible stroke at cx + 2, top,
        // level with the left end at cx - 2.
        for (int top : {rc.top + 5, rc.top + 6, rc.top + 9, rc.top + 10}) {
            pDC->MoveTo(cx - 2, top);
            pDC->LineTo(cx, top + 2);
            pDC->LineTo(cx + 3, top - 1);
        }
        pDC->SelectObject(pOld);
        return CSize(0, 0);
    }
    if (controlType != 0 || pButton == nullptr || pBar == nullptr)
        return CKitOfficeTheme::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
    const BOOL bVertical = IsVerticalPosition(pBar->GetPosition());
    if (!bDraw) {
        // Measuring writes the button's rectangle instead of returning a size. A horizontal bar of
        // 300 by 26 gives (288, 1, 300, 26), a vertical one of 26 by 300 gives (0, 288, 26, 300).
        // A null pointer counts as a size of zero.
        const CSize* pSize = static_cast<const CSize*>(lpParam);
        const int w = pSize != nullptr ? pSize->cx : 0, h = pSize != nullptr ? pSize->cy : 0;
        pButton->SetRect(bVertical ? CRect(0, h - 12, w, h) : CRect(w - 12, 1, w, h));
        return CSize(0, 0);
    }
    const BOOL bHidden = lpParam != nullptr;
    const CRect rc = pButton->GetRect();
    // Cuts the two outer corner pixels and the whole line next to the bar out of the button's
    // fill. The clip is restored before the glyph, which is drawn unclipped.
    const int saved = pDC->SaveDC();
    if (bVertical) {
        pDC->ExcludeClipRect(rc.left, rc.bottom - 1, rc.left + 1, rc.bottom);
        pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
        pDC->ExcludeClipRect(rc.left, rc.top, rc.right, rc.top + 1);
    } else {
        pDC->ExcludeClipRect(rc.right - 1, rc.top, rc.right, rc.top + 1);
        pDC->ExcludeClipRect(rc.right - 1, rc.bottom - 1, rc.right, rc.bottom);
        pDC->ExcludeClipRect(rc.left, rc.top, rc.left + 1, rc.bottom);
    }
    // Open takes precedence over hot, both for the fill here and for the glyph colour at the end,
    // where only a hot button that is not open gets the highlight text colour.
    const BOOL bOpen = pButton->IsPopupOpen();
    const BOOL bHot = pButton->GetSelected() != 0;
    if (bOpen) {
        if (m_bLunaTheme)
            FillGradient(pDC, rc, m_grcPushed, bVertical);
        else
            pDC->FillSolidRect(rc, GetColor(COLOR_KIT_CHECKEDFILL));
    } else if (bHot) {
        if (m_bLunaTheme)
            FillGradient(pDC, rc, m_grcSelected, bVertical);
        else
            pDC->FillSolidRect(rc, GetColor(COLOR_KIT_HIGHLIGHT));
    } else {
        FillGradient(pDC, rc, m_grcExpandButton, bVertical);
    }
    pDC->RestoreDC(saved);
    // The light glyph goes first, one pixel right and down, so that the dark one on top leaves it
    // showing as an edge.
    CRect rcShadow = rc;
    rcShadow.OffsetRect(1, 1);
    DrawExpandGlyph(pDC, rcShadow, bVertical, bHidden, GetColor(COLOR_BTNHIGHLIGHT));
    DrawExpandGlyph(
        pDC, rc, bVertical, bHidden, GetColor(bHot && !bOpen ? COLOR_KIT_HIGHLIGHT_TEXT : COLOR_KIT_BARTEXT));
    return CSize(0, 0);
}

// The bar and the main arrow are placed from the far end of the button, the two small arrows for
// bHidden from its near end. For a button from 288 to 300 the centre is 294, so the bar covers x =
// 292 to 296. The vertical form swaps the axes: its main arrow points right and the small ones
// point down.
void CKitOffice2003Theme::DrawExpandGlyph(CDC* pDC, CRect rc, BOOL bVertical, BOOL bHidden, COLORREF clr)
{
    const int a = rc.left, b = rc.top, c = rc.right, d = rc.bottom;
    if (!bVertical) {
        const int x = (a + c) / 2;
        pDC->FillSolidRect(x - 2, d - 10, 5, 1, clr);
        ::DrawTriangle(pDC, CPoint(x - 2, d - 7), CPoint(x + 2, d - 7), CPoint(x, d - 5), clr);
        if (bHidden) {
            ::DrawTriangle(pDC, CPoint(a + 3, b + 5), CPoint(a + 4, b + 6), CPoint(a + 3, b + 7), clr);
            ::DrawTriangle(pDC, CPoint(a + 7, b + 5), CPoint(a + 8, b + 6), CPoint(a + 7, b + 7), clr);
        }
    } else {
        const int y = (b + d) / 2;
        pDC->FillSolidRect(c - 10, y - 2, 1, 5, clr);
        ::DrawTriangle(pDC, CPoint(c - 5, y), CPoint(c - 7, y - 2), CPoint(c - 7, y + 2), clr);
        if (bHidden) {
            ::DrawTriangle(pDC, CPoint(a + 5, b + 3), CPoint(a + 6, b + 4), CPoint(a + 7, b + 3), clr);
            ::DrawTriangle(pDC, CPoint(a + 5, b + 7), CPoint(a + 6, b + 8), CPoint(a + 7, b + 7), clr);
        }
    }
}

CRect CKitOffice2003Theme::GetCommandBarBorders(CKitCommandBar* pBar)
{
    // The CRect carries four margins, not a place on screen. The left one is 4 so that the
    // controls clear the three pixels FillCommandBarBackground leaves out of the body.
    if (pBar->GetPosition() == barTop || pBar->GetPosition() == barBottom)
        return CRect(4, 2, 2, 2);
    return CKitOfficeTheme::GetCommandBarBorders(pBar);
}

CSize CKitOffice2003Theme::DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw)
{
    if (!bDraw)
        return CSize(0, 9);
    pDC->FillSolidRect(rcGripper, GetColor(COLOR_KIT_MENUBAR_FACE));
    rcGripper.DeflateRect(1, 1);
    if (bSelected)
        DrawRectangle(pDC, rcGripper, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
    else
        pDC->FillSolidRect(rcGripper, m_clrTearOffFace.GetEffectiveColor());
    const int half = rcGripper.Width() / 2;
    // Half the length of the dotted strip: ten pixels short of each end on a narrow menu, at most
    // 32 otherwise. A width of 80 gives 40 - 10 = 30; from a width of 86 on it stays 32, which
    // makes sixteen dots. If the width is 20 or less, the loop draws none.
    const int g = half < 43 ? half - 10 : 32;
    const int centre = rcGripper.CenterPoint().x;
    for (int x = centre - g + 3; x - 3 < centre + g; x += 4) {
        pDC->FillSolidRect(x - 2, rcGripper.top + 5, 2, 2, GetColor(COLOR_BTNHIGHLIGHT));
        pDC->FillSolidRect(x - 3, rcGripper.top + 4, 2, 2, GetColor(COLOR_KIT_GRIPPER));
    }
    return CSize(0, 9);
}

// Needs the look to allow it, the application to be themed, and the status style to have opened in
// RefreshMetrics. The answer can therefore change after a refresh, and the pane border and the
// gripper both ask again at each paint.
BOOL CKitOffice2003Theme::IsStatusStyled() const
{
    return m_bThemedStatusBar && m_themeStatusBar->IsAppThemed() && m_themeStatusBar->GetThemeHandle() != nullptr;
}

void CKitOffice2003Theme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane)
{
    if (IsStatusStyled()) {
        CKitPaintManager::DrawStatusBarPaneBorder(pDC, rc, pPane, bGripperPane);
        return;
    }
    pDC->Draw3dRect(rc, m_clrPaneBorder.GetEffectiveColor(), m_clrPaneBorder.GetEffectiveColor());
}

void CKitOffice2003Theme::DrawStatusBarGripper(CDC* pDC, CRect rcClient)
{
    if (IsStatusStyled()) {
        const CRect rc(rcClient.right - 18, rcClient.top, rcClient.right, rcClient.bottom);
        m_themeStatusBar->DrawThemeBackground(pDC->m_hDC, SP_GRIPPER, 0, &rc, nullptr);
        return;
    }
    const COLORREF shadow = GetColor(COLOR_BTNSHADOW), light = GetColor(COLOR_BTNHIGHLIGHT);
    CPen penShadow, penLight;
    penShadow.CreatePen(PS_SOLID, 1, shadow);
    penLight.CreatePen(PS_SOLID, 1, light);
    CPen* pOld = pDC->SelectObject(&penShadow);
    const int r = rcClient.right - 1, b = rcClient.bottom - 1;
    // Three groups of diagonals into the bottom right corner, each of three shadow lines and one
    // light line. They start at r - 4 to r - 1, r - 9 to r - 6 and r - 14 to r - 11, which leaves
    // one pixel between groups. Every line rises at 45 degrees and ends on the last column, since
    // LineTo leaves out its end point.
    for (int group = 0; group < 3; ++group) {
        const int k = 4 + group * 5;
        for (int i = 0; i < 4; ++i) {
            pDC->SelectObject(i == 3 ? &penLight : &penShadow);
            pDC->MoveTo(r - k + i, b);
            pDC->LineTo(r + 1, b - k + i - 1);
        }
    }
    // Both pens are locals, so the old pen must be back in the DC before they are destroyed.
    pDC->SelectObject(pOld);
}

// Paints the strip behind the docked bars, which fill their own share through the same
// FillDockBand. On glass the fill is black because GDI writes no alpha, and the desktop compositor
// shows such pixels as clear glass.
void CKitOffice2003Theme::FillDockBar(CDC* pDC, CKitDockBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    // Over a skinned frame drawn on glass the top dock bar lets the glass
    // show through.
    if (pBar->GetPosition() == barTop && pBar->GetSite() != nullptr && pBar->GetSite()->IsFrameThemed())
        pDC->FillSolidRect(rc, RGB(0, 0, 0));
    else if ((pBar->GetStyle() & 0x4100) != 0)
        pDC->FillSolidRect(rc, m_grcDockBar.clrDark.GetEffectiveColor());
    else
        FillDockBand(pDC, pBar, rc);
}

// The gradient spans the message bar's own width here and is not lined up with the parent as in
// FillDockBand. The message box is drawn second, over that background.
void CKitOffice2003Theme::FillMessageBar(CDC* pDC, CKitMessageBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    CKitDrawHelpers::Instance().GradientFill(pDC, rc, m_grcDockBar, TRUE, nullptr);
    FillMessageBox(pDC, pBar->GetMessageRect(), m_clrBarShadow.GetEffectiveColor(), GetColor(COLOR_INFOBK));
}

// ---- Whidbey ----

CKitWhidbeyTheme::CKitWhidbeyTheme()
{
    m_systemTheme = 0;
    // Turns off the light copy that the separator code of CKitOffice2003Theme draws beside each
    // line.
    m_bPlainSeparators = TRUE;
}

// Starts from a full Office 2003 refresh and replaces what differs. The scheme number is read
// straight from the colour manager and not through GetCurrentSystemTheme as the base does. This
// method does not touch m_bLunaTheme, so gradient or flat state boxes follow whatever the base
// refresh decided. Scheme numbers other than 1, 2 and 3 keep the base values apart from the end
// button.
void CKitWhidbeyTheme::RefreshMetrics()
{
    CKitOffice2003Theme::RefreshMetrics();
    m_grcExpandButton.SetStandardColors(Blend(COLOR_WINDOW, COLOR_BTNFACE, 550), GetColor(COLOR_BTNSHADOW));
    if (CKitColorManager::IsLowColor())
        m_grcExpandButton.SetStandardColor(GetColor(COLOR_BTNFACE));
    const int s = CKitColorManager::Instance()->GetSystemTheme();
    if (s == 1 || s == 2) {
        m_grcToolBar.SetStandardColors(RGB(250, 249, 245), RGB(192, 192, 168), 0.75f);
        m_grcExpandButton.SetStandardColors(RGB(238, 237, 234), s == 1 ? RGB(152, 152, 126) : RGB(176, 172, 158),
            0.75f);
        m_grcDockBar.SetStandardColors(RGB(229, 229, 215), RGB(244, 241, 231));
        m_clrBarShadow.SetStandardValue(RGB(163, 163, 124));
        m_grcRareColumn.SetStandardColor(RGB(204, 199, 186));
        // Copies the tool bar gradient set a few lines above, so the order counts: moved higher,
        // it would pick up the base colours.
        m_grcExpandBubble.SetStandardValue(m_grcToolBar);
        m_clrDisabledIcon.SetStandardColors(s == 1 ? RGB(247, 245, 249) : RGB(236, 233, 216),
            s == 1 ? RGB(122, 121, 153) : RGB(172, 168, 153));
        // Scheme 2 shares everything else in this branch with scheme 1 apart from the end button
        // and the disabled icon colours. Its highlight entries turn green, and entry 47 becomes
        // white.
        if (s == 2) {
            m_arrColor[31].SetStandardValue(RGB(182, 198, 141));
            m_arrColor[36].SetStandardValue(RGB(182, 198, 141));
            m_arrColor[33].SetStandardValue(RGB(147, 160, 112));
            m_arrColor[47].SetStandardValue(RGB(255, 255, 255));
        }
    } else if (s == 3) {
        // Silver takes only part of the Office 2003 silver set: the popup,
        // pane-border and shadow colours and the menu and edit entries stay.
        const SchemeSet& silver = kSilver;
        m_grcToolBar.SetStandardColors(RGB(243, 244, 250), RGB(153, 151, 181), 0.75f);
        m_grcExpandButton.SetStandardColors(silver.x1, silver.x2, silver.xSplit);
        m_grcDockBar.SetStandardColors(silver.a1, silver.a2);
        m_grcRareColumn.SetStandardColors(silver.e1, silver.e2, silver.eSplit);
        m_grcExpandBubble.SetStandardColors(silver.d1, silver.d2);
        m_clrBarShadow.SetStandardValue(silver.p);
        m_clrDisabledIcon.SetStandardColors(silver.disabled1, silver.disabled2);
        m_clrTearOffFace.SetStandardValue(silver.r);
        m_clrFloatingGripper.SetStandardValue(silver.caption);
        const struct {
            int index;
            COLORREF clr;
        } table[] = {{38, RGB(84, 84, 117)}, {39, RGB(110, 109, 143)}, {30, RGB(219, 218, 228)},
            {61, silver.caption}, {60, RGB(141, 141, 141)}, {35, RGB(141, 141, 141)}, {31, RGB(255, 238, 194)},
            {32, RGB(75, 75, 111)}, {37, RGB(75, 75, 111)}, {50, RGB(75, 75, 111)}, {33, RGB(254, 128, 62)},
            {36, RGB(255, 192, 111)}, {47, RGB(0, 0, 0)}};
        // No test for negative indexes is needed here: this table is sized by its entries and has
        // no padding slots, unlike the one in SchemeSet.
        for (const auto& entry : table)
            m_arrColor[entry.index].SetStandardValue(entry.clr);
    }
    // The base refresh has already done these two steps, but with its own colours. Without
    // repeating them the icon column and the bubble would keep the Office 2003 shades.
    m_grcIconColumn.SetStandardValue(m_grcToolBar);
    RebuildExpandBubble();
}

// ---- Visual Studio 2008 ----

CKitVisualStudio2008Theme::CKitVisualStudio2008Theme()
{
    // Space between the icon column and the text. The separator code adds it to find where its
    // line starts, and the two lines FillIconColumn draws beyond the column fall inside it.
    m_nPopupBarTextPadding = 10;
    m_pShadowManager->SetShadowKind(1);
}

// Sets the selected menu item from the system highlight first, so that a scheme without a case
// below still has a full set, and then replaces it for the known ones. The bubble is not rebuilt
// because nothing here changes m_grcExpandBubble; a case that did would have to call
// RebuildExpandBubble.
void CKitVisualStudio2008Theme::RefreshMetrics()
{
    CKitWhidbeyTheme::RefreshMetrics();
    m_grcIconColumn.SetStandardColors(Blend(COLOR_BTNFACE, COLOR_WINDOW, 40), GetColor(COLOR_BTNFACE));
    m_grcMenuSelected.SetStandardColor(GetColor(COLOR_HIGHLIGHT));
    m_clrMenuSelectedBorder.SetStandardValue(GetColor(COLOR_HIGHLIGHT));
    m_clrMenuSelectedText.SetStandardValue(GetColor(COLOR_HIGHLIGHTTEXT));
    switch (CKitColorManager::Instance()->GetSystemTheme()) {
    case 1:
    case 4:
        m_clrMenuSelectedBorder.SetStandardValue(RGB(152, 181, 226));
        m_grcMenuSelected.SetStandardColors(RGB(239, 243, 250), RGB(193, 210, 238));
        m_clrMenuSelectedText.SetStandardValue(0);
        m_grcIconColumn.SetStandardColor(RGB(241, 241, 241));
        m_grcRareColumn.SetStandardColor(RGB(215, 227, 234));
        m_arrColor[56].SetStandardValue(RGB(221, 231, 238));
        break;
    case 2:
        m_clrMenuSelectedBorder.SetStandardValue(RGB(147, 160, 112));
        m_grcMenuSelected.SetStandardColors(RGB(239, 242, 227), RGB(194, 207, 158));
        m_clrMenuSelectedText.SetStandardValue(0);
        m_grcIconColumn.SetStandardColors(RGB(247, 246, 239), RGB(233, 230, 214));
        break;
    case 3:
        m_clrMenuSelectedBorder.SetStandardValue(RGB(255, 192, 111));
        m_grcMenuSelected.SetStandardColors(RGB(255, 246, 204), RGB(255, 194, 115));
        m_clrMenuSelectedText.SetStandardValue(0);
        m_grcIconColumn.SetStandardColors(RGB(232, 233, 242), RGB(193, 193, 211));
        m_arrColor[39].SetStandardValue(RGB(110, 109, 143));
        m_grcPopuped.SetStandardColors(RGB(232, 233, 241), RGB(192, 191, 209));
        break;
    // Replaces nearly the whole palette, including the checked, hot and pushed gradients that the
    // constructor of CKitOffice2003Theme set to orange. The icon column gets its own colours here,
    // since the copy of the tool bar gradient was made before this change.
    case 5: {
        m_clrMenuSelectedBorder.SetStandardValue(RGB(150, 217, 249));
        m_grcMenuSelected.SetStandardColors(RGB(241, 248, 251), RGB(186, 228, 246));
        m_clrMenuSelectedText.SetStandardValue(0);
        m_grcIconColumn.SetStandardColors(RGB(244, 247, 252), RGB(212, 216, 230));
        m_grcDockBar.SetStandardColors(RGB(233, 236, 250), RGB(244, 247, 252));
        m_clrBarShadow.SetStandardValue(RGB(181, 190, 206));
        m_grcToolBar.SetStandardColors(RGB(250, 250, 253), RGB(196, 203, 219), 0.75f);
        m_clrFloatingGripper.SetStandardValue(RGB(128, 128, 128));
        m_grcPopuped.SetStandardColors(RGB(255, 255, 255), RGB(118, 184, 219));
        m_grcExpandButton.SetStandardColors(RGB(195, 202, 218), RGB(233, 236, 250), 0.75f);
        m_clrPaneBorder.SetStandardValue(RGB(160, 160, 180));
        m_clrDisabledIcon.SetStandardColors(RGB(244, 247, 252), RGB(113, 124, 152));
        m_pShadowManager->SetShadowColor(0);
        const struct {
            int index;
            COLORREF clr;
        } aero[] = {{39, RGB(160, 160, 180)}, {53, RGB(240, 240, 240)}, {38, RGB(160, 160, 180)},
            {40, RGB(128, 128, 128)}, {41, RGB(240, 240, 240)}, {43, RGB(160, 160, 160)}, {31, RGB(182, 228, 247)},
            {32, RGB(41, 153, 255)}, {50, RGB(41, 153, 255)}, {37, RGB(48, 127, 177)}, {33, RGB(206, 237, 250)},
            {36, RGB(206, 237, 250)}, {30, RGB(233, 236, 250)}, {47, RGB(0, 0, 0)}};
        for (const auto& entry : aero)
            m_arrColor[entry.index].SetStandardValue(entry.clr);
        m_grcChecked.SetStandardColors(RGB(237, 248, 253), RGB(129, 192, 224));
        m_grcSelected.SetStandardColors(RGB(237, 248, 253), RGB(129, 192, 224));
        m_grcPushed.SetStandardColors(RGB(228, 245, 252), RGB(124, 177, 204));
        // Set explicitly so that the state boxes use the gradients above whatever the base refresh
        // decided.
        m_bLunaTheme = TRUE;
        break;
    }
    default:
        break;
    }
}

void CKitVisualStudio2008Theme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
    BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    // bEnabled is not tested, so a disabled menu item still shows the selection frame. Checked or
    // pressed items go on to the tests below. The inside is filled first, one pixel in, and the
    // rounded frame is then laid around it.
    if (barPosition == barPopup && barType == barTypePopup && bSelected && !bChecked && !bPressed) {
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        FillGradient(pDC, inner, m_grcMenuSelected, FALSE);
        DrawRoundedFrame(pDC, rc, m_clrMenuSelectedBorder.GetEffectiveColor());
        return;
    }
    // For plain hot only; a selection of 2 or 3 goes on to the tests below. The box is built
    // inwards: a line in the window colour without its corner pixels, the highlight border with
    // softened corners, then the fill two pixels in. An item that is hot with its popup open is
    // handled here too, so the next test sees only open ones that are not hot in this way.
    if (barType == barTypeMenuBar && bEnabled && bSelected && !IsKeyboardState(bSelected) && !bChecked &&
        !bPressed) {
        const COLORREF window = GetColor(COLOR_WINDOW);
        pDC->FillSolidRect(rc.left + 1, rc.top, rc.Width() - 2, 1, window);
        pDC->FillSolidRect(rc.left + 1, rc.bottom - 1, rc.Width() - 2, 1, window);
        pDC->FillSolidRect(rc.left, rc.top + 1, 1, rc.Height() - 2, window);
        pDC->FillSolidRect(rc.right - 1, rc.top + 1, 1, rc.Height() - 2, window);
        CRect frame = rc;
        frame.DeflateRect(1, 1);
        Draw3dRectangle(pDC, frame, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHTBORDER);
        const COLORREF corner = CKitColorManager::BlendColors(GetColor(COLOR_KIT_HIGHLIGHTBORDER), window, 50);
        pDC->SetPixel(frame.left, frame.top, corner);
        pDC->SetPixel(frame.right - 1, frame.top, corner);
        pDC->SetPixel(frame.left, frame.bottom - 1, corner);
        pDC->SetPixel(frame.right - 1, frame.bottom - 1, corner);
        frame.DeflateRect(1, 1);
        if (bPopuped)
            FillGradient(pDC, frame, m_grcPopuped, FALSE);
        else if (m_bLunaTheme)
            FillGradient(pDC, frame, m_grcSelected, FALSE);
        else
            pDC->FillSolidRect(frame, GetColor(COLOR_KIT_HIGHLIGHT));
        return;
    }
    // Same gradient as the base look uses for an open popup, but with the highlight border instead
    // of the menu border. Disabled controls and other bar types still reach the base version.
    if (bPopuped && bEnabled && (barType == barTypeNormal || barType == barTypeMenuBar)) {
        FillGradient(pDC, rc, m_grcPopuped, FALSE);
        Draw3dRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHTBORDER);
        return;
    }
    CKitOffice2003Theme::DrawStateRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
        barPosition);
}

COLORREF CKitVisualStudio2008Theme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
    BOOL bPopuped, int barType, int barPosition)
{
    // Tests bEnabled, which the matching box does not: a disabled item gets the selection frame
    // but keeps its normal disabled text colour. A checked item gets this colour as well.
    if (barType == barTypePopup && barPosition == barPopup && bSelected && bEnabled && !bPressed)
        return m_clrMenuSelectedText.GetEffectiveColor();
    return CKitOffice2003Theme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
        barPosition);
}

CSize CKitVisualStudio2008Theme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl,
    BOOL bDraw)
{
    // Decided by the bar's type and not by its position, so a popup that is floating gets these
    // lines too. Measuring is left to the base look, which keeps the spacing the same.
    if (pBar->GetType() != barTypePopup || !bDraw || pControl == nullptr)
        return CKitWhidbeyTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    if (pControl->GetWrap()) {
        DrawLine(pDC, R.left - 2, W.top - 1, R.left - 2, W.bottom + 1, COLOR_KIT_SEPARATOR);
        DrawLine(pDC, R.left - 1, W.top - 1, R.left - 1, W.bottom + 1, COLOR_BTNHIGHLIGHT);
    } else {
        // Starts the line past the icon column. With the control at 4, a column of 24 and a
        // padding of 10 it begins at 4 + 24 + 10 - 1 = 37. It lies in the two pixels above the
        // control.
        const int x = R.left + GetPopupBarIconColumnWidth(pBar) + m_nPopupBarTextPadding - 1;
        DrawLine(pDC, x, R.top - 2, R.right + 1, R.top - 2, COLOR_KIT_SEPARATOR);
        DrawLine(pDC, x, R.top - 1, R.right + 1, R.top - 1, COLOR_BTNHIGHLIGHT);
    }
    return CSize(0, 0);
}

// The dark and the light line fall just outside the given width, at x + cx and x + cx + 1, so
// those two pixels must not be filled again after this call.
void CKitVisualStudio2008Theme::FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded)
{
    CKitOffice2003Theme::FillIconColumn(pDC, x, y, cx, cy, bExpanded);
    DrawLine(pDC, x + cx, y, x + cx, y + cy, COLOR_KIT_SEPARATOR);
    DrawLine(pDC, x + cx + 1, y, x + cx + 1, y + cy, COLOR_BTNHIGHLIGHT);
}

CRect CKitVisualStudio2008Theme::GetCommandBarBorders(CKitCommandBar* pBar)
{
    // Both tests are needed: a popup-type bar in another position keeps the base margins.
    if (pBar->GetType() == barTypePopup && pBar->GetPosition() == barPopup)
        return CRect(4, 3, 4, 3);
    return CKitWhidbeyTheme::GetCommandBarBorders(pBar);
}

void CKitVisualStudio2008Theme::AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL /*bVertical*/)
{
    // Widens the area by one pixel on each side for controls inside a popup. Height is unchanged,
    // and a missing control or parent leaves the rectangle as it was.
    if (pControl != nullptr && pControl->GetParent() != nullptr && pControl->GetParent()->GetType() == barTypePopup)
        rc.InflateRect(1, 0);
}

// ---- Visual Studio 2010 ----

CKitVisualStudio2010Theme::CKitVisualStudio2010Theme()
{
    m_nPopupBarTextPadding = 10;
    m_bPlainGripper = TRUE;
    m_bPlainSeparators = TRUE;
    m_bThemedStatusBar = TRUE;
    m_nToolbarSeparatorMargin = 2;
    m_pShadowManager->SetShadowKind(1);
}

// Builds on CKitOffice2003Theme directly and sets a fixed palette that does not depend on the
// system scheme; the base refresh still runs first for whatever is not listed here.
void CKitVisualStudio2010Theme::RefreshMetrics()
{
    CKitOffice2003Theme::RefreshMetrics();
    m_grcToolBar.SetStandardColor(RGB(188, 199, 216));
    m_grcDockBar.SetStandardColor(RGB(156, 170, 193));
    m_clrBarShadow.SetStandardValue(RGB(201, 210, 225));
    m_clrFloatingGripper.SetStandardValue(RGB(72, 92, 127));
    m_grcPopuped.SetStandardColor(RGB(233, 236, 238));
    m_grcExpandButton.SetStandardColor(RGB(213, 220, 232));
    m_grcRareColumn.SetStandardColors(RGB(203, 221, 246), RGB(121, 161, 220));
    m_grcExpandBubble.SetStandardColors(RGB(227, 239, 254), RGB(129, 169, 226));
    m_clrTearOffFace.SetStandardValue(RGB(169, 199, 240));
    m_clrDisabledIcon.SetStandardColors(RGB(221, 227, 235), RGB(95, 100, 108));
    m_pShadowManager->SetShadowColor(0);
    const struct {
        int index;
        COLORREF clr;
    } table[] = {{53, RGB(133, 145, 162)}, {51, RGB(156, 170, 193)}, {52, RGB(96, 114, 140)}, {12, RGB(47, 65, 95)},
        {56, RGB(233, 236, 238)}, {38, RGB(97, 115, 140)}, {39, RGB(133, 145, 162)}, {40, RGB(128, 128, 128)},
        {41, RGB(221, 226, 232)}, {43, RGB(155, 167, 183)}, {31, RGB(255, 243, 206)}, {32, RGB(231, 195, 99)},
        {50, RGB(229, 195, 101)}, {37, RGB(229, 195, 101)}, {33, RGB(255, 235, 165)}, {36, RGB(255, 239, 189)},
        {30, RGB(188, 199, 216)}, {47, RGB(0, 0, 0)}, {58, RGB(128, 128, 128)}, {60, RGB(128, 128, 128)},
        {35, RGB(128, 128, 128)}, {46, RGB(28, 42, 63)}};
    for (const auto& entry : table)
        m_arrColor[entry.index].SetStandardValue(entry.clr);
    // Copies the caption colour set above, so it has to follow that line.
    m_arrColor[61].SetStandardValue(m_clrFloatingGripper.GetEffectiveColor());
    m_grcIconColumn.SetStandardColor(RGB(233, 236, 238));
    m_grcChecked.SetStandardColors(RGB(255, 251, 241), RGB(255, 238, 190));
    m_grcPushed.SetStandardColor(RGB(255, 232, 166));
    m_grcSelected.SetStandardColors(RGB(255, 252, 242), RGB(255, 236, 181));
    // The same colour as FillStatusBar uses, so a pane border drawn by the base code does not
    // stand out from the bar. The white status text below goes with that dark fill.
    m_clrPaneBorder.SetStandardValue(RGB(41, 57, 85));
    m_clrStatusTextColor = RGB(255, 255, 255);
    m_clrPopupSeparator.SetStandardValue(RGB(190, 195, 203));
    // The colour set belongs to the system's visual style of Windows Vista on.
    OSVERSIONINFOW version = {sizeof(version)};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&version);
#pragma GCC diagnostic pop
    // Overrides what the base refresh found out from the scheme. If the version call fails, the
    // structure's major number is still zero and the older colours are used. The version Windows
    // reports to programs without a compatibility manifest is capped, but at 6.2, so the test
    // still holds.
    m_bLunaTheme = version.dwMajorVersion >= 6;
    // Replaces only part of the palette; everything not named here keeps the value set above.
    if (!m_bLunaTheme) {
        m_grcDockBar.SetStandardColor(RGB(173, 186, 206));
        m_grcToolBar.SetStandardColor(RGB(189, 199, 222));
        m_clrBarShadow.SetStandardValue(RGB(206, 211, 231));
        m_arrColor[41].SetStandardValue(RGB(239, 239, 239));
        m_arrColor[43].SetStandardValue(RGB(156, 166, 181));
        m_arrColor[38].SetStandardValue(RGB(99, 113, 140));
        m_arrColor[39].SetStandardValue(RGB(132, 146, 165));
        m_arrColor[46].SetStandardValue(RGB(24, 40, 57));
        m_clrPopupSeparator.SetStandardValue(RGB(189, 195, 206));
    }
    // Needed again since the bubble's two colours changed after the base refresh had drawn the
    // picture.
    RebuildExpandBubble();
}

void CKitVisualStudio2010Theme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed,
    BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    if (barPosition == barPopup && barType == barTypePopup && bSelected && !bChecked && !bPressed) {
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        if (m_bLunaTheme)
            FillGradient(pDC, inner, m_grcSelected, FALSE);
        else
            pDC->FillSolidRect(inner, GetColor(COLOR_KIT_HIGHLIGHT));
        DrawRoundedFrame(pDC, rc, GetColor(COLOR_KIT_HIGHLIGHTBORDER));
        return;
    }
    // Here the frame comes first and the fill second, so the four inner corner pixels are clipped
    // out: they are the solid corner points of DrawRoundedFrame, and the fill would erase them.
    // Unlike the 2008 look, this one treats a selection of 2 or 3 the same as plain hot, and it
    // leaves open items to the base.
    if (barType == barTypeMenuBar && bEnabled && bSelected && !bChecked && !bPressed && !bPopuped) {
        DrawRoundedFrame(pDC, rc, GetColor(COLOR_KIT_HIGHLIGHTBORDER));
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        const int saved = pDC->SaveDC();
        pDC->ExcludeClipRect(inner.left, inner.top, inner.left + 1, inner.top + 1);
        pDC->ExcludeClipRect(inner.right - 1, inner.top, inner.right, inner.top + 1);
        pDC->ExcludeClipRect(inner.left, inner.bottom - 1, inner.left + 1, inner.bottom);
        pDC->ExcludeClipRect(inner.right - 1, inner.bottom - 1, inner.right, inner.bottom);
        if (m_bLunaTheme)
            FillGradient(pDC, inner, m_grcSelected, FALSE);
        else
            pDC->FillSolidRect(inner, GetColor(COLOR_KIT_HIGHLIGHT));
        pDC->RestoreDC(saved);
        return;
    }
    CKitOffice2003Theme::DrawStateRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
        barPosition);
}

void CKitVisualStudio2010Theme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    // A docked menu bar is filled edge to edge, without a body or frame, so it returns before the
    // dock band is painted. The gradient turns with the bar through IsVerticalPosition.
    if (pBar->GetType() == barTypeMenuBar && position != barFloating) {
        if (m_bLunaTheme)
            CKitDrawHelpers::Instance().GradientFillSimple(pDC, rc, RGB(200, 209, 224), RGB(174, 185, 205),
                IsVerticalPosition(position));
        else
            pDC->FillSolidRect(rc, m_grcDockBar.clrDark.GetEffectiveColor());
        return;
    }
    // Relies on the order of the position values: everything after barRight, such as floating bars
    // and popups, is left to the base look.
    if (position > barRight) {
        CKitOffice2003Theme::FillCommandBarBackground(pDC, pBar);
        return;
    }
    pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
    const BOOL bHorz = position == barTop || position == barBottom;
    CWnd* pParent = pBar->GetParent();
    if (!bHorz && pParent != nullptr && (pParent->GetStyle() & 0x4100) != 0)
        pDC->FillSolidRect(rc, m_grcDockBar.clrDark.GetEffectiveColor());
    else
        FillDockBand(pDC, pBar, rc);
    // Leaves a strip of dock band at the leading edge, two pixels wide, and one pixel along the
    // side.
    const CRect body = bHorz ? CRect(rc.left + 2, rc.top + 1, rc.right, rc.bottom)
                             : CRect(rc.left + 1, rc.top + 2, rc.right, rc.bottom);
    const COLORREF dark = m_grcToolBar.clrDark.GetEffectiveColor();
    // Three fills instead of one leave the body's corner pixels as dock band. DrawRoundedFrame
    // then blends its corners with what it finds there, which is why it must come last.
    pDC->FillSolidRect(body.left + 1, body.top + 1, body.Width() - 2, 1, dark);
    pDC->FillSolidRect(body.left, body.top + 2, body.Width(), body.Height() - 3, dark);
    pDC->FillSolidRect(body.left + 1, body.bottom - 1, body.Width() - 2, 1, dark);
    DrawRoundedFrame(pDC, body, m_clrBarShadow.GetEffectiveColor());
}

CSize CKitVisualStudio2010Theme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl,
    BOOL bDraw)
{
    if (pBar->GetType() != barTypePopup || !bDraw || pControl == nullptr)
        return CKitOffice2003Theme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    const COLORREF clr = m_clrPopupSeparator.GetEffectiveColor();
    if (pControl->GetWrap())
        pDC->FillSolidRect(R.left - 2, W.top - 1, 1, W.Height() + 2, clr);
    else {
        // A single line with no light copy. For a control from 3 to 183 with an icon column of 24,
        // x is 3 + 24 + 10 - 1 = 36 and the width is 184 - 36 = 148.
        const int x = R.left + GetPopupBarIconColumnWidth(pBar) + m_nPopupBarTextPadding - 1;
        pDC->FillSolidRect(x, R.top - 2, R.right + 1 - x, 1, clr);
    }
    return CSize(0, 0);
}

CRect CKitVisualStudio2010Theme::GetCommandBarBorders(CKitCommandBar* pBar)
{
    if (pBar->GetType() == barTypePopup && pBar->GetPosition() == barPopup)
        return CRect(3, 3, 3, 3);
    return CKitOffice2003Theme::GetCommandBarBorders(pBar);
}

void CKitVisualStudio2010Theme::DrawStatusBarGripper(CDC* pDC, CRect rcClient)
{
    // The dots below are drawn only when the system's status style is in use; otherwise the base
    // draws its diagonal lines.
    if (!IsStatusStyled()) {
        CKitOffice2003Theme::DrawStatusBarGripper(pDC, rcClient);
        return;
    }
    const int right = rcClient.right - 4, bottom = rcClient.bottom - 4;
    // A triangle of ten dots, four in the bottom row and one fewer in each row above, spaced three
    // pixels apart. In a client area of 400 by 22 the first dot covers (394, 16) to (395, 17) and
    // the single top one starts at (394, 7). Each dot goes from lightest at its top left to
    // darkest at its bottom right.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4 - row; ++i) {
            const int x = right - 2 - i * 3, y = bottom - 2 - row * 3;
            pDC->SetPixel(x, y, RGB(248, 249, 250));
            pDC->SetPixel(x + 1, y, RGB(198, 206, 221));
            pDC->SetPixel(x, y + 1, RGB(227, 231, 238));
            pDC->SetPixel(x + 1, y + 1, RGB(170, 183, 205));
        }
}

void CKitVisualStudio2010Theme::FillStatusBar(CDC* pDC, CKitStatusBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    pDC->FillSolidRect(rc, RGB(41, 57, 85));
}
