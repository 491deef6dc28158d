// Tab colour sets: refreshing their colours and the colour-only painting of
// faces, strips, client areas, state buttons and navigate buttons.
#include "toolkit/controls/KitTabColorSet.h"

#include <vssym32.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/TabLayoutMath.h"
#include "toolkit/drawing/BitmapServices.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ModuleServices.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {

// Works out the colours of each tab colour set and paints the surfaces that depend on colour
// alone. RefreshColors runs in layers: a set lets its parent assign the colours first and then
// overwrites those it differs in, so the order of assignments decides which value stays. The Fill
// methods read the stored colours later, which means a refresh has to come before painting and
// again after a change of theme, skin or appearance. COLORREF(-1) marks a slot without a colour of
// its own; COLORREF(-2) is a different marker, which FillGradient turns into a pattern.
const COLORREF kUnset = COLORREF(-1);

COLORREF Kit(int n) { return GetKitColor(n); }

// Reads a colour of the loaded skin by section and key. The callers in these sets test
// KitIsSkinLoaded first and use fixed or system colours otherwise.
COLORREF Skin(LPCWSTR lpszSection, LPCWSTR lpszKey)
{
    return GetGlobalResourceImages()->GetColor(lpszSection, lpszKey);
}

// Answers 0 when the set has no paint manager, so RefreshColors can run on a set that is not
// attached to one.
int AppearanceOf(const CKitTabPaintManager* pPaint) { return pPaint ? pPaint->GetAppearance() : 0; }

void FrameRect(CDC* pDC, CRect rc, COLORREF clr) { pDC->Draw3dRect(rc, clr, clr); }

} // namespace

// ---------------------------------------------------------------- base

CKitTabPaintManagerColorSet::CKitTabPaintManagerColorSet() : m_pPaintManager(nullptr) {}
CKitTabPaintManagerColorSet::~CKitTabPaintManagerColorSet() = default;

// Gives the members a system colour baseline that derived sets then overwrite. A derived set that
// changes a colour others were copied from, such as the header face, has to repeat the copy,
// because the copies are made once and do not follow later changes.
void CKitTabPaintManagerColorSet::RefreshColors()
{
    RefreshToolkitColors();
    m_clrHeaderFace.SetStandardColor(Kit(COLOR_3DFACE));
    // Has to come after the header face is set, since it copies the value the header has at this
    // moment.
    m_clrAutoHideFace.SetStandardValue(m_clrHeaderFace);
    m_clrFrameBorder.SetStandardValue(Kit(COLOR_3DSHADOW));
    m_clrControlFace.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrPaneFace.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrBorderHighlight.SetStandardValue(Kit(COLOR_3DHIGHLIGHT));
    // With the Excel appearance the selected tab takes the window colour and the others the face
    // colour; the default set below turns this pair round.
    m_clrSelectedTab.SetStandardValue(Kit(AppearanceOf(m_pPaintManager) == kitTabAppearanceExcel ? COLOR_WINDOW : COLOR_3DFACE));
    m_clrHighlightTab.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrPressedTab.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrTab.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrTextNormal.SetStandardValue(Kit(COLOR_BTNTEXT));
    m_clrTextInactive.SetStandardValue(Kit(COLOR_BTNTEXT));
    m_clrTextSelected.SetStandardValue(Kit(COLOR_BTNTEXT));
    m_clrTextHighlight.SetStandardValue(RGB(0, 0, 128));
    m_clrTextDisabled.SetStandardValue(Kit(COLOR_GRAYTEXT));
    m_clrButtonNormal.SetStandardColor(Kit(COLOR_WINDOW));
    m_clrButtonBorder.SetStandardColor(Kit(COLOR_HIGHLIGHT));
    m_clrButtonHighlight.SetStandardValue(Kit(COLOR_3DHIGHLIGHT));
    m_clrButtonShadow.SetStandardValue(Kit(COLOR_3DSHADOW));
    m_clrButtonDarkShadow.SetStandardValue(Kit(COLOR_3DDKSHADOW));
    m_clrBorder.SetStandardValue(Kit(COLOR_3DSHADOW));
    m_clrSelectedBorder.SetStandardValue(Kit(COLOR_3DSHADOW));
    m_clrInnerLine.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrInnerLine2.SetStandardValue(Kit(COLOR_3DFACE));
    const COLORREF selected[6] = {Kit(COLOR_BTNTEXT), Kit(COLOR_3DSHADOW), Kit(COLOR_BTNTEXT), kUnset, kUnset, kUnset};
    const COLORREF normal[6] = {Kit(COLOR_BTNTEXT), Kit(COLOR_3DSHADOW), Kit(COLOR_BTNTEXT), Kit(COLOR_WINDOW),
        Kit(COLOR_3DSHADOW), kUnset};
    for (int i = 0; i < 6; ++i) {
        m_clrExcelSelected[i].SetStandardValue(selected[i]);
        m_clrExcelNormal[i].SetStandardValue(normal[i]);
        // The two states have different standard colours but share custom ones: a custom colour
        // given to a selected edge is used for the matching normal edge too.
        m_clrExcelNormal[i].SetCustomValue(m_clrExcelSelected[i].GetCustomColor());
    }
    m_clrHighlightBorder.SetStandardValue(kUnset);
}

// With OneNote colours the item's own colour wins in either state, so selecting a tab does not
// change the result. Otherwise the answer depends on selection alone; hot and pressed colours are
// added by the FillTab overrides.
COLORREF CKitTabPaintManagerColorSet::GetItemColor(CKitTabManagerItem* pItem)
{
    if (m_pPaintManager != nullptr && m_pPaintManager->m_bOneNoteColors)
        return pItem->GetColor();
    return pItem->IsSelected() ? m_clrSelectedTab : m_clrTab;
}

// The first matching state wins: disabled, then inactive manager, then selected, then hot. A
// selected tab under the pointer therefore keeps the selected text colour, and in an inactive
// manager neither selection nor hovering shows in the text.
void CKitTabPaintManagerColorSet::ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem)
{
    COLORREF clr = m_clrTextNormal;
    if (!pItem->IsEnabled())
        clr = m_clrTextDisabled;
    else if (!pItem->m_pManager->IsActive())
        clr = m_clrTextInactive;
    else if (pItem->IsSelected())
        clr = m_clrTextSelected;
    else if (pItem->IsHighlighted())
        clr = m_clrTextHighlight;
    pDC->SetTextColor(clr);
}

// Fills the rectangle from clrA to clrB in a direction that follows the tab position. A first
// colour of COLORREF(-2) asks for the two-colour pattern instead; clrB and the position are then
// ignored.
void CKitTabPaintManagerColorSet::FillGradient(CDC* pDC, CRect rc, COLORREF clrA, COLORREF clrB, int nPosition)
{
    if (clrA == COLORREF(-2)) {
        const WORD bits[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, bits);
        HBRUSH hBrush = ::CreatePatternBrush(hBitmap);
        // A monochrome pattern brush has no colours of its own: set bits are painted in the
        // background colour and clear bits in the text colour of the device context. Both are
        // saved here and put back below, so that later text drawing is not affected.
        const COLORREF clrOldBk = pDC->SetBkColor(Kit(COLOR_3DFACE));
        const COLORREF clrOldText = pDC->SetTextColor(Kit(COLOR_3DHIGHLIGHT));
        // The old brush has to be selected again before hBrush is deleted, because GDI does not
        // delete an object that is still selected into a device context.
        HGDIOBJ hOld = ::SelectObject(pDC->m_hDC, hBrush);
        ::PatBlt(pDC->m_hDC, rc.left, rc.top, rc.Width(), rc.Height(), PATCOPY);
        ::SelectObject(pDC->m_hDC, hOld);
        pDC->SetBkColor(clrOldBk);
        pDC->SetTextColor(clrOldText);
        ::DeleteObject(hBrush);
        ::DeleteObject(hBitmap);
        return;
    }
    // The colours change places for bottom and right tabs, so the gradient is mirrored on the
    // opposite side of the control. At the top the call passes A then B, at the bottom B then A;
    // m_bInvertGradient reverses both cases.
    BOOL bSwap = nPosition == kitTabPositionBottom || nPosition == kitTabPositionRight;
    if (m_pPaintManager != nullptr && m_pPaintManager->m_bInvertGradient)
        bSwap = !bSwap;
    const BOOL bHorizontal = nPosition == kitTabPositionLeft || nPosition == kitTabPositionRight;
    CKitDrawHelpers::Instance().GradientFillSimple(pDC, rc, bSwap ? clrB : clrA, bSwap ? clrA : clrB, bHorizontal);
}

// Paints the strip behind the tabs as a gradient between the two header colours.
void CKitTabPaintManagerColorSet::FillTabStrip(CDC* pDC, CRect rc, CKitTabManager* pManager)
{
    const COLORREF clrA = m_clrHeaderFace.clrLight, clrB = m_clrHeaderFace.clrDark;
    // The manager gets the chance to paint its own background just when the header is a single
    // plain face colour. The test order matters: for a coloured header FillStripBackground is not
    // called at all, and a result of 0 falls through to the gradient.
    if (clrA == clrB && clrA == Kit(COLOR_3DFACE) && pManager->FillStripBackground(pDC, rc) != 0)
        return;
    FillGradient(pDC, rc, clrA, clrB, pManager->GetPosition());
}

// Uses the colour of the selected tab so that the page looks like a continuation of it. With no
// selected item it falls back to the selected tab colour.
void CKitTabPaintManagerColorSet::FillClientArea(CDC* pDC, CRect rc, CKitTabManager* pManager)
{
    CKitTabManagerItem* pSelected = pManager->GetSelectedItem();
    pDC->FillSolidRect(rc, pSelected ? GetItemColor(pSelected) : COLORREF(m_clrSelectedTab));
}

// Paints a state button: a filled and framed box when selected, otherwise just a separator after
// the tab. The selected branch reads m_pPaintManager directly, so the set must be attached to a
// manager by then.
void CKitTabPaintManagerColorSet::FillButtonTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    if (pItem->IsSelected()) {
        if (m_pPaintManager->m_bOneNoteColors)
            pDC->FillSolidRect(rc, GetItemColor(pItem));
        else
            FillGradient(pDC, rc, m_clrButtonNormal.clrLight, m_clrButtonNormal.clrDark, pItem->m_pManager->GetPosition());
        pDC->Draw3dRect(rc, m_clrButtonBorder.clrLight, m_clrButtonBorder.clrDark);
        return;
    }
    if (!pItem->m_pManager->IsHorizontalPosition())
        pDC->Draw3dRect(rc.left + 2, rc.bottom, rc.Width() - 4, 2, Kit(COLOR_3DSHADOW), Kit(COLOR_3DHIGHLIGHT));
    else
        pDC->Draw3dRect(rc.right, rc.top + 2, 2, rc.Height() - 4, Kit(COLOR_3DSHADOW), Kit(COLOR_3DHIGHLIGHT));
}

// Returns the colour it filled with, so a caller can match further drawing to the face.
COLORREF CKitTabPaintManagerColorSet::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    const COLORREF clr = GetItemColor(pItem);
    pDC->FillSolidRect(rc, clr);
    return clr;
}

// The manager remembers a single highlighted button, so at most one is hot at a time; a disabled
// button does not count even while it is the remembered one.
BOOL CKitTabPaintManagerColorSet::IsHot(CKitTabManagerNavigateButton* pButton) const
{
    return pButton->m_bEnabled && pButton->m_pManager->m_pHighlightedNavigateButton == pButton;
}

// The classic look shared by several sets: a sunken edge when pressed, a raised one when hot, no
// edge otherwise. The text colour is set in every case, since the caller's device context may hold
// another one.
void CKitTabPaintManagerColorSet::FillNavigateButtonDefault(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc)
{
    const BOOL bPressed = pButton->m_bEnabled && pButton->m_bPressed;
    if (bPressed) {
        pDC->Draw3dRect(rc, Kit(COLOR_3DSHADOW), Kit(COLOR_3DHIGHLIGHT));
        // rc belongs to the caller, so the shift carries over to whatever is drawn in it
        // afterwards and the glyph moves with the pressed edge.
        rc.OffsetRect(1, 1);
    } else if (IsHot(pButton)) {
        pDC->Draw3dRect(rc, Kit(COLOR_3DHIGHLIGHT), Kit(COLOR_3DSHADOW));
    }
    pDC->SetTextColor(Kit(COLOR_BTNTEXT));
}

// ---------------------------------------------------------------- default

void CKitTabPaintManager::CColorSetDefault::RefreshColors()
{
    CKitTabPaintManagerColorSet::RefreshColors();
    // The marker makes FillGradient paint selected state buttons with the face and highlight
    // pattern instead of a solid colour.
    m_clrButtonNormal.SetStandardColor(COLORREF(-2));
    m_clrButtonBorder.SetStandardColors(Kit(COLOR_3DSHADOW), Kit(COLOR_3DHIGHLIGHT));
    const COLORREF selected[6] = {Kit(COLOR_BTNTEXT), Kit(COLOR_BTNTEXT), Kit(COLOR_BTNTEXT), Kit(COLOR_WINDOW),
        Kit(COLOR_3DSHADOW), Kit(COLOR_3DSHADOW)};
    const COLORREF normal[6] = {Kit(COLOR_BTNTEXT), Kit(COLOR_BTNTEXT), Kit(COLOR_BTNTEXT), kUnset, kUnset, kUnset};
    // Just the standard values are replaced; the custom values the base call copied from the
    // selected edges to the normal ones stay as they are.
    for (int i = 0; i < 6; ++i) {
        m_clrExcelSelected[i].SetStandardValue(selected[i]);
        m_clrExcelNormal[i].SetStandardValue(normal[i]);
    }
    // Swaps the base set's Excel choice: here the selected tab has the face colour and the others
    // the window colour, with a text-coloured frame.
    if (AppearanceOf(m_pPaintManager) == kitTabAppearanceExcel) {
        m_clrSelectedTab.SetStandardValue(Kit(COLOR_3DFACE));
        m_clrTab.SetStandardValue(Kit(COLOR_WINDOW));
        m_clrFrameBorder.SetStandardValue(Kit(COLOR_BTNTEXT));
    }
}

void CKitTabPaintManager::CColorSetDefault::FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc)
{
    FillNavigateButtonDefault(pDC, pButton, rc);
}

// ---------------------------------------------------------------- VisualStudio 2003

void CKitTabPaintManager::CColorSetVisualStudio2003::RefreshColors()
{
    CColorSetDefault::RefreshColors();
    const int nAppearance = AppearanceOf(m_pPaintManager);
    // Excel and state buttons keep the header of the default set. FillNavigateButton tests the
    // same two appearances, and the two tests have to stay in step so that button text colours
    // match the header beneath.
    if (nAppearance != kitTabAppearanceExcel && nAppearance != kitTabAppearanceStateButtons)
        m_clrHeaderFace.SetStandardColor(Kit(48));
    if (nAppearance == kitTabAppearanceVisualStudio) {
        m_clrTextNormal.SetStandardValue(Kit(49));
        m_clrTextInactive.SetStandardValue(Kit(49));
    }
    // Uses the darker header colour when enough colours are available, and so has to follow the
    // header assignment above.
    if (CKitColorManager::IsLowColor())
        m_clrAutoHideFace.SetStandardColor(Kit(COLOR_3DFACE));
    else
        m_clrAutoHideFace.SetStandardColor(m_clrHeaderFace.clrDark);
}

void CKitTabPaintManager::CColorSetVisualStudio2003::FillNavigateButton(CDC* pDC,
    CKitTabManagerNavigateButton* pButton, CRect& rc)
{
    // For these two appearances the header was left at its default colours, so the classic button
    // edges and text are used as well.
    const int nAppearance = AppearanceOf(m_pPaintManager);
    if (nAppearance == kitTabAppearanceExcel || nAppearance == kitTabAppearanceStateButtons) {
        FillNavigateButtonDefault(pDC, pButton, rc);
        return;
    }
    if (pButton->m_bEnabled && pButton->m_bPressed) {
        pDC->Draw3dRect(rc, Kit(COLOR_BTNTEXT), Kit(COLOR_3DFACE));
        rc.OffsetRect(1, 1);
    } else if (IsHot(pButton)) {
        pDC->Draw3dRect(rc, Kit(COLOR_3DFACE), Kit(COLOR_BTNTEXT));
    }
    pDC->SetTextColor(Kit(49));
}

// ---------------------------------------------------------------- Office 2003

namespace {

// One system theme's colours in the order the tables below list them. The tables are initialised
// by position, so a new member has to be added at the same place in all three.
struct LunaValues {
    COLORREF frame, darkShadow, shadow, buttonBorder, headerA, headerB, tab, hotTab, secondA, secondB;
};

const LunaValues kLunaBlue = {RGB(59, 97, 156), RGB(0, 53, 154), RGB(117, 166, 241), RGB(0, 0, 128),
    RGB(196, 218, 250), RGB(252, 253, 254), RGB(162, 192, 246), RGB(255, 240, 201), RGB(158, 190, 245),
    RGB(196, 218, 250)};
const LunaValues kLunaOlive = {RGB(96, 128, 88), RGB(96, 119, 107), RGB(176, 194, 140), RGB(63, 93, 56),
    RGB(242, 241, 228), RGB(252, 254, 254), RGB(208, 222, 170), RGB(255, 240, 199), RGB(217, 217, 167),
    RGB(242, 241, 228)};
const LunaValues kLunaSilver = {RGB(124, 124, 148), RGB(118, 116, 146), RGB(186, 185, 206), RGB(75, 75, 111),
    RGB(243, 243, 247), RGB(252, 254, 254), RGB(217, 217, 230), RGB(255, 238, 194), RGB(215, 215, 229),
    RGB(243, 243, 247)};

// Copies one table into the set. Some values feed two members: frame serves the client frame and
// the selected border, shadow the button shadow and the first inner line. The orange selected and
// button colours and the white second inner line are the same for all tables.
void ApplyLuna(CKitTabPaintManager::CColorSetOffice2003& set, const LunaValues& v)
{
    set.m_clrFrameBorder.SetStandardValue(v.frame);
    set.m_clrSelectedBorder.SetStandardValue(v.frame);
    set.m_clrButtonDarkShadow.SetStandardValue(v.darkShadow);
    set.m_clrBorder.SetStandardValue(v.darkShadow);
    set.m_clrButtonShadow.SetStandardValue(v.shadow);
    set.m_clrInnerLine.SetStandardValue(v.shadow);
    set.m_clrInnerLine2.SetStandardValue(RGB(255, 255, 255));
    set.m_clrButtonNormal.SetStandardColor(RGB(255, 192, 111));
    set.m_clrButtonBorder.SetStandardColor(v.buttonBorder);
    set.m_clrNavigateButtonBorder.SetStandardValue(v.buttonBorder);
    set.m_clrHeaderFace.SetStandardColors(v.headerA, v.headerB);
    set.m_clrTab.SetStandardValue(v.tab);
    set.m_clrSelectedTab.SetStandardValue(RGB(255, 194, 115));
    set.m_clrHighlightTab.SetStandardValue(v.hotTab);
    set.m_clrAutoHideFace.SetStandardColors(v.secondA, v.secondB);
}

} // namespace

// Builds up in stages: default colours, then system-derived ones, then a theme table if one fits,
// and at the end the values that depend on the earlier stages. Moving a stage changes which
// colours survive.
void CKitTabPaintManager::CColorSetOffice2003::RefreshColors()
{
    CColorSetDefault::RefreshColors();
    m_clrHeaderFace.SetStandardColors(Kit(COLOR_3DFACE),
        CKitColorManager::BlendColors(Kit(COLOR_3DFACE), Kit(COLOR_WINDOW), 205), 0.5f);
    m_clrButtonNormal.SetStandardColor(Kit(36));
    m_clrButtonBorder.SetStandardColor(Kit(37));
    m_clrHighlightTab.SetStandardValue(Kit(36));
    m_clrPressedTab.SetStandardValue(Kit(33));
    m_clrTextHighlight.SetStandardValue(Kit(COLOR_BTNTEXT));
    // Repeats the copy made by the base set, because the header has changed since. A theme table
    // replaces both again.
    m_clrAutoHideFace.SetStandardValue(m_clrHeaderFace);
    // Reset on each refresh so that leaving a themed system also ends the gradient drawing of
    // navigate buttons.
    m_bLunaTheme = FALSE;
    // Plain colours skip the theme tables altogether. The selected tab then keeps the default
    // set's colour, since even the branch for unknown themes is not reached.
    if (m_pPaintManager == nullptr || !m_pPaintManager->IsPlainColors()) {
        switch (CKitColorManager::Instance()->GetSystemTheme()) {
        case kitThemeBlue:
        case kitThemeRoyale:
        case kitThemeAero:
            ApplyLuna(*this, kLunaBlue);
            m_bLunaTheme = TRUE;
            break;
        case kitThemeOlive:
            ApplyLuna(*this, kLunaOlive);
            m_bLunaTheme = TRUE;
            break;
        case kitThemeSilver:
            ApplyLuna(*this, kLunaSilver);
            m_bLunaTheme = TRUE;
            break;
        default:
            m_clrSelectedTab.SetStandardValue(Kit(36));
            break;
        }
    }
    // The tables have no pressed colour, so the system one set above is replaced here for all of
    // them.
    if (m_bLunaTheme)
        m_clrPressedTab.SetStandardValue(RGB(254, 142, 75));
    // Runs after the theme table because it copies the frame border. The first three edges get
    // that colour and the last three stay unset, for selected and normal tabs alike.
    for (int i = 0; i < 6; ++i) {
        m_clrExcelSelected[i].SetStandardValue(i < 3 ? COLORREF(m_clrFrameBorder) : kUnset);
        m_clrExcelNormal[i].SetStandardValue(m_clrExcelSelected[i].GetStandardColor());
        m_clrExcelNormal[i].SetCustomValue(m_clrExcelSelected[i].GetCustomColor());
    }
    // State buttons stand on the plain face, so this undoes the header gradient. It has to come
    // last, or the theme table would put its header colours back.
    if (AppearanceOf(m_pPaintManager) == kitTabAppearanceStateButtons) {
        m_clrHeaderFace.SetStandardColor(Kit(COLOR_3DFACE));
        m_clrAutoHideFace.SetStandardColor(Kit(COLOR_3DFACE));
    }
}

// Pressed wins over hot, and both win over the selected colour. The fill runs from the colour
// blended with white to the full colour, and the full colour is returned.
COLORREF CKitTabPaintManager::CColorSetOffice2003::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    COLORREF clr = GetItemColor(pItem);
    if (pItem->IsPressed())
        clr = m_clrPressedTab;
    else if (pItem->IsHighlighted())
        clr = m_clrHighlightTab;
    FillGradient(pDC, rc, CKitColorManager::BlendColors(clr, RGB(255, 255, 255), 300), clr,
        pItem->m_pManager->GetPosition());
    return clr;
}

void CKitTabPaintManager::CColorSetOffice2003::FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton,
    CRect& rc)
{
    const BOOL bPressed = pButton->m_bEnabled && pButton->m_bPressed;
    const BOOL bHot = IsHot(pButton);
    pDC->SetTextColor(Kit(COLOR_BTNTEXT));
    // Hot and pressed together get the strong colours. Either one alone gets the light ones, so a
    // button held down while the pointer has moved away looks the same as one that is just
    // hovered.
    if (bHot && bPressed) {
        if (m_bLunaTheme) {
            CKitDrawHelpers::Instance().GradientFillSimple(pDC, rc, RGB(254, 142, 75), RGB(255, 207, 139), FALSE);
            FrameRect(pDC, rc, m_clrNavigateButtonBorder);
        } else {
            pDC->FillSolidRect(rc, Kit(33));
            FrameRect(pDC, rc, Kit(50));
            pDC->SetTextColor(Kit(47));
        }
    } else if (bHot || bPressed) {
        if (m_bLunaTheme) {
            CKitDrawHelpers::Instance().GradientFillSimple(pDC, rc, RGB(255, 242, 200), RGB(255, 212, 151), FALSE);
            FrameRect(pDC, rc, m_clrNavigateButtonBorder);
        } else {
            pDC->FillSolidRect(rc, Kit(31));
            FrameRect(pDC, rc, Kit(32));
            pDC->SetTextColor(Kit(45));
        }
    }
}

// ---------------------------------------------------------------- Office 2007

void CKitTabPaintManager::CColorSetOffice2007::RefreshColors()
{
    CColorSetOffice2003::RefreshColors();
    // With a skin, colours are read by name and override what the parent chose. Keys are read once
    // for each refresh, so loading another skin has no effect on the members until the next call.
    if (KitIsSkinLoaded()) {
        m_clrFrameBorder.SetStandardValue(Skin(L"TabManager", L"FrameBorder"));
        m_clrSelectedBorder.SetStandardValue(m_clrFrameBorder);
        m_clrButtonDarkShadow.SetStandardValue(Skin(L"TabManager", L"DarkShadow"));
        m_clrBorder.SetStandardValue(m_clrButtonDarkShadow);
        m_clrButtonShadow.SetStandardValue(Skin(L"TabManager", L"LightShadow"));
        m_clrInnerLine.SetStandardValue(m_clrButtonShadow);
        m_clrInnerLine2.SetStandardValue(RGB(255, 255, 255));
        m_clrHeaderFace.SetStandardColor(Skin(L"Ribbon", L"RibbonFace"));
        m_clrAutoHideFace.SetStandardColor(Skin(L"Ribbon", L"RibbonFace"));
        m_clrTab.SetStandardValue(Skin(L"Window", L"ButtonFace"));
        m_clrSelectedTab.SetStandardValue(Skin(L"Window", L"HighlightChecked"));
        m_clrHighlightTab.SetStandardValue(Skin(L"Window", L"HighlightSelected"));
        m_clrNavigateButtonBorder.SetStandardValue(Skin(L"Window", L"WindowFrame"));
        m_clrTextHighlight.SetStandardValue(Skin(L"Ribbon", L"TabNormalText"));
        m_clrTextNormal.SetStandardValue(Skin(L"Ribbon", L"TabNormalText"));
        m_clrTextSelected.SetStandardValue(Skin(L"Ribbon", L"TabSelectedText"));
    } else {
        m_clrPressedTab.SetStandardValue(Kit(33));
        m_clrTextHighlight.SetStandardValue(Kit(COLOR_BTNTEXT));
        // Applied again without regard to the system theme: on an olive or silver system the
        // parent has chosen that table, and this call puts the blue one over it.
        ApplyLuna(*this, kLunaBlue);
    }
    // Taken after either branch, so it follows the skin's text colour or the system one.
    m_clrNavigateButtonText.SetStandardValue(m_clrTextNormal);
    // Set in both branches, including the one where the parent found no matching system theme.
    m_bLunaTheme = TRUE;
}

void CKitTabPaintManager::CColorSetOffice2007::FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton,
    CRect& rc)
{
    // The skin image is not available without a skin, so the classic edges are drawn instead,
    // including their shift of rc when pressed.
    if (!KitIsSkinLoaded()) {
        FillNavigateButtonDefault(pDC, pButton, rc);
        return;
    }
    // Buttons that belong to a tab keep the text colour already in the device context; just those
    // without an item take the header's button colour.
    if (pButton->m_pItem == nullptr)
        pDC->SetTextColor(m_clrNavigateButtonText);
    const BOOL bPressed = pButton->m_bEnabled && pButton->m_bPressed;
    if (pButton->m_bEnabled && (bPressed || IsHot(pButton))) {
        // The image holds four states, of which the first is used for hot and the second for
        // pressed. If it cannot be loaded the background is skipped, but the text still turns
        // black.
        if (CKitResourceImage* pImage = GetGlobalResourceImages()->LoadImage(L"TOOLBARBUTTONS22"))
            pImage->DrawPart(pDC, rc, pImage->GetStateRect(bPressed ? 1 : 0, 4), CRect(8, 8, 8, 8));
        pDC->SetTextColor(RGB(0, 0, 0));
    }
}

void CKitTabPaintManager::CColorSetOffice2007Access::RefreshColors()
{
    CColorSetOffice2007::RefreshColors();
    // Without a skin the Office 2007 fallback colours stay as they are.
    if (!KitIsSkinLoaded())
        return;
    m_clrTextSelected.SetStandardValue(RGB(0, 0, 0));
    m_clrTextNormal.SetStandardValue(RGB(0, 0, 0));
    m_clrTextHighlight.SetStandardValue(RGB(0, 0, 0));
    m_clrFrameBorder.SetStandardValue(Skin(L"TabManager", L"AccessBorder"));
    m_clrSelectedBorder.SetStandardValue(m_clrFrameBorder);
    m_clrHeaderFace.SetStandardColor(Skin(L"TabManager", L"AccessHeader"));
    m_clrAutoHideFace.SetStandardColor(Skin(L"TabManager", L"AccessHeader"));
    // Tab text has just been made black, while navigate buttons keep the ribbon's text colour.
    m_clrNavigateButtonText.SetStandardValue(Skin(L"Ribbon", L"TabNormalText"));
}

// ---------------------------------------------------------------- VisualStudio 2005 / 2008

BOOL CKitTabPaintManager::CColorSetOffice2003::RefreshPlainColors()
{
    // Returns TRUE when the plain colours were set and the caller should go on refining them,
    // FALSE when the Office 2003 colours were used and are final.
    if (m_pPaintManager == nullptr || !m_pPaintManager->IsPlainColors()) {
        // The class name in the call matters: an unqualified call would go to the derived
        // RefreshColors, which calls this method again, and the recursion would not end.
        CColorSetOffice2003::RefreshColors();
        return FALSE;
    }
    // The plain colours start from the base set, not from the default
    // set's dithered state buttons and Excel edges.
    CKitTabPaintManagerColorSet::RefreshColors();
    m_clrSelectedTab.SetStandardValue(Kit(COLOR_WINDOW));
    m_clrTextSelected.SetStandardValue(Kit(COLOR_WINDOWTEXT));
    m_bLunaTheme = FALSE;
    m_clrHighlightTab.SetStandardValue(Kit(36));
    m_clrPressedTab.SetStandardValue(Kit(33));
    m_clrTextHighlight.SetStandardValue(Kit(COLOR_BTNTEXT));
    m_clrSelectedBorder.SetStandardValue(Kit(57));
    m_clrFrameBorder.SetStandardValue(Kit(57));
    return TRUE;
}

void CKitTabPaintManager::CColorSetVisualStudio2005::RefreshColors()
{
    // Cleared first: the Office 2003 colours that replace the plain ones
    // draw solid tabs, whatever an earlier refresh chose.
    m_bGradientButton = FALSE;
    m_bLunaTheme = FALSE;
    if (!RefreshPlainColors())
        return;
    const KitCurrentSystemTheme theme = CKitColorManager::Instance()->GetSystemTheme();
    // The three named themes get their own header and gradient tabs. Others, such as Royale and
    // Aero, leave this method with the plain colours and solid tabs.
    if (theme == kitThemeBlue || theme == kitThemeOlive) {
        m_clrHeaderFace.SetStandardColor(RGB(228, 226, 213));
        m_bGradientButton = TRUE;
    } else if (theme == kitThemeSilver) {
        m_clrTab.SetStandardValue(RGB(245, 245, 248));
        m_clrHeaderFace.SetStandardColor(RGB(238, 238, 238));
        m_bGradientButton = TRUE;
    }
}

// A hot tab takes the highlight colour even when it is selected, unlike in the 2008 set. Pressed
// tabs have no colour of their own here.
COLORREF CKitTabPaintManager::CColorSetVisualStudio2005::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    COLORREF clr = GetItemColor(pItem);
    if (pItem->IsHighlighted())
        clr = m_clrHighlightTab;
    if (m_bGradientButton)
        FillGradient(pDC, rc, CKitColorManager::BlendColors(clr, RGB(255, 255, 255), 300), clr,
            pItem->m_pManager->GetPosition());
    else
        pDC->FillSolidRect(rc, clr);
    return clr;
}

void CKitTabPaintManager::CColorSetVisualStudio2008::RefreshColors()
{
    m_bGradientButton = FALSE;
    m_bLunaTheme = FALSE;
    if (!RefreshPlainColors())
        return;
    // Fallback colours from the system for themes without a row below. They have to be in place
    // before the switch, because its default case returns at once.
    m_clrSelectedTab.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrHighlightTab.SetStandardValue(Kit(COLOR_WINDOW));
    m_clrTab.SetStandardValue(Kit(COLOR_3DFACE));
    m_clrHeaderFace.SetStandardColor(Kit(COLOR_3DFACE));
    // Theme colours of one system theme. An unset tab member means that normal tabs keep the face
    // colour assigned above.
    struct Row { COLORREF selected, hot, frame, tab; };
    const KitCurrentSystemTheme theme = CKitColorManager::Instance()->GetSystemTheme();
    Row row = {};
    switch (theme) {
    case kitThemeBlue:
    case kitThemeRoyale: row = {RGB(193, 210, 238), RGB(167, 191, 227), RGB(152, 181, 226), kUnset}; break;
    case kitThemeOlive: row = {RGB(182, 198, 141), RGB(175, 175, 142), RGB(147, 160, 112), kUnset}; break;
    case kitThemeSilver: row = {RGB(225, 226, 236), RGB(255, 201, 128), RGB(147, 145, 176), kUnset}; break;
    case kitThemeAero: row = {RGB(210, 230, 250), RGB(129, 208, 241), RGB(105, 161, 191), RGB(152, 180, 210)}; break;
    // Leaves m_bGradientButton FALSE, so normal tabs are filled solid with the system colours.
    default: return;
    }
    m_clrSelectedTab.SetStandardValue(row.selected);
    m_clrHighlightTab.SetStandardValue(row.hot);
    m_clrFrameBorder.SetStandardValue(row.frame);
    // Of the rows above just Aero brings a tab colour, RGB(152, 180, 210). Without the test, the
    // other themes would store the unset marker as a real face colour.
    if (row.tab != kUnset)
        m_clrTab.SetStandardValue(row.tab);
    m_clrSelectedBorder.SetStandardValue(m_clrFrameBorder);
    m_bGradientButton = TRUE;
}

COLORREF CKitTabPaintManager::CColorSetVisualStudio2008::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    COLORREF clr = GetItemColor(pItem);
    // Selection comes first here: hovering over the selected tab does not change its colour.
    if (pItem->IsHighlighted() && !pItem->IsSelected())
        clr = m_clrHighlightTab;
    // The selected tab gets the gradient even on themes without a row, where normal tabs stay
    // solid.
    if (m_bGradientButton || pItem->IsSelected())
        FillGradient(pDC, rc, RGB(253, 253, 253), clr, pItem->m_pManager->GetPosition());
    else
        pDC->FillSolidRect(rc, clr);
    return clr;
}

// ---------------------------------------------------------------- VisualStudio 2010

CKitTabPaintManager::CColorSetVisualStudio2010::CColorSetVisualStudio2010(BOOL bLight)
    : m_bLight(bLight), m_hPatternBrush(nullptr)
{
    const COLORREF P = RGB(41, 57, 86), Q = RGB(45, 63, 92), R = RGB(53, 73, 106);
    // Four rows of a small tile in three close blues; the brush repeats it over the whole strip.
    const COLORREF rows[4][4] = {{Q, Q, R, Q}, {Q, Q, P, Q}, {R, Q, Q, Q}, {P, Q, Q, Q}};
    BYTE* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection32(nullptr, 4, 4, &pBits);
    if (hBitmap != nullptr && pBits != nullptr) {
        auto* pixels = reinterpret_cast<DWORD*>(pBits);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const COLORREF c = rows[y][x];
                // Rows are stored from the last to the first, and red and blue change places,
                // because COLORREF keeps red in the low byte while the bitmap keeps blue there.
                // For y = 0 and x = 2 the index is 3 * 4 + 2 = 14, and RGB(53, 73, 106) becomes
                // 0x0035496A.
                pixels[(3 - y) * 4 + x] = (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
            }
        // The brush keeps its own copy of the pattern, so the bitmap can be deleted right after.
        // If either object cannot be created the handle is null and FillTabStrip uses a solid
        // colour.
        m_hPatternBrush = ::CreatePatternBrush(hBitmap);
    }
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
}

CKitTabPaintManager::CColorSetVisualStudio2010::~CColorSetVisualStudio2010()
{
    // The brush is made once in the constructor and lives as long as the set; a refresh does not
    // touch it.
    if (m_hPatternBrush != nullptr)
        ::DeleteObject(m_hPatternBrush);
}

void CKitTabPaintManager::CColorSetVisualStudio2010::RefreshColors()
{
    CKitTabPaintManagerColorSet::RefreshColors();
    // This set uses the flag for the Windows version rather than for a system theme: it chooses
    // between two groups of tab colours below and enables the gradient on the selected tab in
    // FillTab.
    m_bLunaTheme = IsWindowsVistaOrLater();
    m_clrTextSelected.SetStandardValue(RGB(0, 0, 0));
    m_clrTextHighlight.SetStandardValue(RGB(255, 255, 255));
    m_clrTextNormal.SetStandardValue(RGB(255, 255, 255));
    m_clrTextInactive.SetStandardValue(RGB(206, 212, 221));
    m_clrTextDisabled.SetStandardValue(RGB(206, 212, 221));
    m_clrTab.SetStandardValue(RGB(74, 93, 128));
    m_clrSelectedTab.SetStandardValue(RGB(255, 232, 166));
    m_clrHighlightTab.SetStandardValue(RGB(95, 107, 117));
    m_clrPressedTab.SetStandardValue(RGB(255, 232, 166));
    m_clrHeaderFace.SetStandardColor(RGB(45, 63, 92));
    m_clrAutoHideFace.SetStandardColor(RGB(45, 63, 92));
    m_clrNavigateButtonBorder.SetCustomValue(RGB(229, 195, 101));
    m_clrSelectedBorder.SetStandardValue(RGB(47, 65, 95));
    m_clrFrameBorder.SetStandardValue(RGB(47, 65, 95));
    m_clrHighlightBorder.SetStandardValue(RGB(155, 167, 183));
    m_clrInnerLine.SetStandardValue(RGB(41, 58, 86));
    m_clrInnerLine2.SetStandardValue(RGB(41, 58, 86));
    m_clrBorder.SetStandardValue(RGB(155, 167, 183));
    // Earlier Windows versions replace three of the colours assigned above.
    if (!m_bLunaTheme) {
        m_clrHighlightTab.SetStandardValue(RGB(74, 93, 115));
        m_clrTab.SetStandardValue(RGB(57, 81, 115));
        m_clrSelectedTab.SetStandardValue(RGB(255, 243, 206));
    }
    // Comes last so that white wins over both selected colours, whichever Windows version applied.
    if (m_bLight)
        m_clrSelectedTab.SetStandardValue(RGB(255, 255, 255));
}

// Has no branch for an inactive manager, so selected and hot tabs keep their text colours when the
// manager loses activity, unlike in the base set.
void CKitTabPaintManager::CColorSetVisualStudio2010::ApplyItemTextColor(CDC* pDC, CKitTabManagerItem* pItem)
{
    COLORREF clr = m_clrTextNormal;
    if (!pItem->IsEnabled())
        clr = m_clrTextDisabled;
    else if (pItem->IsSelected())
        clr = m_clrTextSelected;
    else if (pItem->IsHighlighted())
        clr = m_clrTextHighlight;
    pDC->SetTextColor(clr);
}

void CKitTabPaintManager::CColorSetVisualStudio2010::FillTabStrip(CDC* pDC, CRect rc, CKitTabManager* /*pManager*/)
{
    if (m_hPatternBrush != nullptr)
        ::FillRect(pDC->m_hDC, rc, m_hPatternBrush);
    else
        pDC->FillSolidRect(rc, m_clrHeaderFace.clrDark);
}

COLORREF CKitTabPaintManager::CColorSetVisualStudio2010::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    const int nPosition = pItem->m_pManager->GetPosition();
    if (pItem->IsSelected()) {
        pDC->FillSolidRect(rc, m_clrSelectedTab);
        // The light variant stays with its solid fill, as do Windows versions before Vista.
        if (m_bLunaTheme && !m_bLight) {
            CRect rcOuter = rc;
            // Half of the tab's depth, measured as height for top and bottom tabs and as width for
            // left and right ones. It is taken off one side, so the gradient covers the rest: a
            // tab 21 deep loses 21 / 2 = 10 and keeps 11 for the gradient. The other half shows
            // the solid colour filled before.
            const int nHalf = (pItem->m_pManager->IsHorizontalPosition() ? rc.Height() : rc.Width()) / 2;
            DeflateRectByPosition(rcOuter, 0, 0, 0, nHalf, nPosition);
            FillGradient(pDC, rcOuter, RGB(255, 252, 242), RGB(255, 243, 207), nPosition);
        }
        return m_clrHighlightTab;
    }
    // Reached just for tabs that are not selected, so the selected look wins over the hot one.
    if (pItem->IsHighlighted()) {
        FillGradient(pDC, rc, RGB(109, 117, 118), m_clrHighlightTab, nPosition);
        return m_clrHighlightTab;
    }
    const COLORREF clr = GetItemColor(pItem);
    pDC->FillSolidRect(rc, clr);
    return clr;
}

void CKitTabPaintManager::CColorSetVisualStudio2010::FillNavigateButton(CDC* pDC,
    CKitTabManagerNavigateButton* pButton, CRect& rc)
{
    COLORREF clrText = RGB(206, 212, 221);
    // A button on a tab has to stand out from that tab's face, so its colour follows the tab's
    // state; a button without an item keeps the strip's text colour.
    if (CKitTabManagerItem* pItem = pButton->m_pItem)
        clrText = pItem->IsSelected() ? RGB(117, 99, 61) : pItem->IsHighlighted() ? RGB(206, 212, 221) : RGB(41, 56, 82);
    pDC->SetTextColor(clrText);
    const BOOL bPressed = pButton->m_bEnabled && pButton->m_bPressed;
    const BOOL bHot = IsHot(pButton);
    if (bHot || bPressed) {
        // The strong fill needs hot and pressed together; a button in one of the two states gets
        // the pale one. Text turns black on both, replacing the colour chosen above.
        pDC->FillSolidRect(rc, bHot && bPressed ? RGB(255, 232, 166) : RGB(255, 252, 244));
        FrameRect(pDC, rc, m_clrNavigateButtonBorder);
        pDC->SetTextColor(RGB(0, 0, 0));
    }
}

// ---------------------------------------------------------------- native visual style

CKitTabPaintManager::CColorSetWinNative::CColorSetWinNative()
    : m_pThemeTab(new CKitWinThemeWrapper()), m_pThemeToolbar(new CKitWinThemeWrapper())
{
}

CKitTabPaintManager::CColorSetWinNative::~CColorSetWinNative()
{
    // Theme handles are closed before the wrappers that hold them are deleted. The set creates
    // both wrappers in its constructor and owns them until here.
    m_pThemeTab->CloseThemeData();
    m_pThemeToolbar->CloseThemeData();
    delete m_pThemeTab;
    delete m_pThemeToolbar;
}

BOOL CKitTabPaintManager::CColorSetWinNative::IsVisualStyleActive()
{
    // Depends on the theme opened by RefreshColors, so the answer is meaningful after the first
    // refresh.
    return m_pThemeTab->IsAppThemeReady();
}

void CKitTabPaintManager::CColorSetWinNative::RefreshColors()
{
    CColorSetDefault::RefreshColors();
    // Opened again on each refresh, so a changed visual style is picked up. The default colours
    // are already in place and remain in use if no theme is available.
    m_pThemeTab->OpenThemeData(nullptr, L"TAB");
    if (m_pThemeTab->IsAppThemeReady()) {
        // Clears the three edge colours while a visual style is active, because the theme's own
        // parts bring their borders.
        m_clrButtonHighlight.SetStandardValue(kUnset);
        m_clrButtonShadow.SetStandardValue(kUnset);
        m_clrButtonDarkShadow.SetStandardValue(kUnset);
        COLORREF clr = 0;
        // A theme need not define each colour. The result is stored on success alone, so a missing
        // value leaves the default colour in place.
        if (SUCCEEDED(m_pThemeTab->GetThemeColor(TABP_PANE, 0, TMT_FILLCOLORHINT, &clr)))
            m_clrPaneFace.SetStandardValue(clr);
        if (SUCCEEDED(m_pThemeTab->GetThemeColor(TABP_TOPTABITEM, TTIS_NORMAL, TMT_TEXTCOLOR, &clr)))
            m_clrTextNormal.SetStandardValue(clr);
        if (SUCCEEDED(m_pThemeTab->GetThemeColor(TABP_TOPTABITEM, TTIS_SELECTED, TMT_TEXTCOLOR, &clr)))
            m_clrTextSelected.SetStandardValue(clr);
        // Copied before the hot colour is asked for, so a theme without one shows hot tabs in the
        // normal text colour. The copy also has to follow the normal colour's own query.
        m_clrTextHighlight = m_clrTextNormal;
        m_clrTextInactive = m_clrTextNormal;
        if (SUCCEEDED(m_pThemeTab->GetThemeColor(TABP_TOPTABITEM, TTIS_HOT, TMT_TEXTCOLOR, &clr)))
            m_clrTextHighlight.SetStandardValue(clr);
    }
    // Separate from the tab theme: buttons and tabs each test their own wrapper and can fall back
    // independently.
    m_pThemeToolbar->OpenThemeData(nullptr, L"TOOLBAR");
}

void CKitTabPaintManager::CColorSetWinNative::FillClientArea(CDC* pDC, CRect rc, CKitTabManager* pManager)
{
    if (!m_pThemeTab->IsAppThemeReady()) {
        CColorSetDefault::FillClientArea(pDC, rc, pManager);
        return;
    }
    // Extends the pane by one pixel towards the tabs for bottom and right positions; top and left
    // use the rectangle as given.
    if (pManager->GetPosition() == kitTabPositionBottom)
        rc.bottom += 1;
    else if (pManager->GetPosition() == kitTabPositionRight)
        rc.right += 1;
    m_pThemeTab->DrawThemeBackground(pDC->m_hDC, TABP_PANE, 0, rc, nullptr);
}

void CKitTabPaintManager::CColorSetWinNative::FillButtonTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    // The toolbar part is used for selected buttons alone. The others go to the default set, which
    // draws the separator between them.
    if (!m_pThemeToolbar->IsAppThemeReady() || !pItem->IsSelected()) {
        CColorSetDefault::FillButtonTab(pDC, rc, pItem);
        return;
    }
    m_pThemeToolbar->DrawThemeBackground(pDC->m_hDC, TP_BUTTON, pItem->IsHighlighted() ? TS_HOTCHECKED : TS_CHECKED,
        rc, nullptr);
}

// Draws the tab with the theme's top tab parts at each of the four positions. Top tabs go straight
// to the device context; the others are drawn upright into a bitmap, then flipped or turned and
// copied out. rc is a local copy, so the enlargements below do not reach the caller.
COLORREF CKitTabPaintManager::CColorSetWinNative::FillTab(CDC* pDC, CRect rc, CKitTabManagerItem* pItem)
{
    if (!m_pThemeTab->IsAppThemeReady())
        return CColorSetDefault::FillTab(pDC, rc, pItem);
    CKitTabManager* pManager = pItem->m_pManager;
    const int nPosition = pManager->GetPosition();
    const BOOL bSelected = pItem->IsSelected();
    // The selected tab grows towards the client area to cover the edge beneath it, by two pixels
    // at the top and one at the left.
    if (bSelected) {
        if (nPosition == kitTabPositionTop)
            rc.bottom += 2;
        else if (nPosition == kitTabPositionLeft)
            rc.right += 1;
    }
    // The first tab takes the left edge part whether selected or not, also when it is the sole
    // one. The last takes the right edge part just while it is not selected.
    int nPart = TABP_TOPTABITEM;
    if (pItem->GetIndex() == 0)
        nPart = TABP_TOPTABITEMLEFTEDGE;
    else if (pItem->GetIndex() + 1 == pManager->GetItemCount() && !bSelected)
        nPart = TABP_TOPTABITEMRIGHTEDGE;
    const int nState = bSelected ? TTIS_SELECTED : pItem->IsHighlighted() ? TTIS_HOT : TTIS_NORMAL;
    // Enlarges the tab beyond its item rectangle, with the side facing the client left alone. A
    // selected top tab of (10, 2, 60, 22) first gets bottom 24 and then becomes (9, 1, 61, 24).
    switch (nPosition) {
    case kitTabPositionTop: rc.InflateRect(1, 1, 1, 0); break;
    case kitTabPositionLeft: rc.InflateRect(1, 1, 0, 1); break;
    case kitTabPositionBottom: rc.InflateRect(1, 0, 1, 2); break;
    default: rc.InflateRect(0, 1, 2, 1); break;
    }
    if (nPosition == kitTabPositionTop) {
        m_pThemeTab->DrawThemeBackground(pDC->m_hDC, nPart, nState, rc, nullptr);
        // A themed face has no single colour, so the caller gets the unset marker instead of a
        // value to match.
        return COLORREF(-1);
    }
    const int w = rc.Width(), h = rc.Height();
    const BOOL bTurned = nPosition != kitTabPositionBottom;
    // For left and right tabs the source has width and height exchanged, since it holds the tab
    // lying flat: a tab 24 wide and 80 high is drawn as 80 by 24. A bottom tab is only flipped and
    // keeps its size.
    const int sw = bTurned ? h : w, sh = bTurned ? w : h;
    BYTE* pSrcBits = nullptr;
    BYTE* pDstBits = nullptr;
    HBITMAP hSrc = CreateDIBSection32(pDC->m_hDC, sw, sh, &pSrcBits);
    HBITMAP hDst = CreateDIBSection32(pDC->m_hDC, w, h, &pDstBits);
    // Both bitmaps are needed; if one cannot be created nothing is drawn, and the other is still
    // released below.
    if (hSrc != nullptr && hDst != nullptr) {
        HDC hMem = ::CreateCompatibleDC(pDC->m_hDC);
        HGDIOBJ hOld = ::SelectObject(hMem, hSrc);
        CRect rcSrc(0, 0, sw, sh);
        // Theme parts can have transparent pixels, for instance at rounded corners. The face
        // colour is put down first so that those pixels do not show the bitmap's initial content.
        HBRUSH hFace = ::CreateSolidBrush(Kit(COLOR_3DFACE));
        ::FillRect(hMem, rcSrc, hFace);
        ::DeleteObject(hFace);
        m_pThemeTab->DrawThemeBackground(hMem, nPart, nState, rcSrc, nullptr);
        ::GdiFlush();
        // The pixels are read directly from memory, which is valid just after the flush above: GDI
        // may still hold the drawing calls in its batch until then.
        auto* src = reinterpret_cast<const DWORD*>(pSrcBits);
        auto* dst = reinterpret_cast<DWORD*>(pDstBits);
        // Width and height passed here are those of the finished tab, not of the upright source.
        if (nPosition == kitTabPositionLeft)
            TurnPixelsForLeft(w, h, src, dst);
        else if (nPosition == kitTabPositionBottom)
            FlipPixelsVertical(w, h, src, dst);
        else
            TurnPixelsForRight(w, h, src, dst);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        ::DrawStateW(pDC->m_hDC, nullptr, nullptr, LPARAM(hDst), 0, rc.left, rc.top, w, h, DST_BITMAP);
    }
    // hSrc has been taken out of the memory context by now, which deletion requires. Each handle
    // is tested on its own because one of the two may have failed.
    if (hSrc)
        ::DeleteObject(hSrc);
    if (hDst)
        ::DeleteObject(hDst);
    return COLORREF(-1);
}

// Removes a single pixel at a corner of the client area from the clipping region, so later
// painting in this device context leaves it as it is. Does nothing without a visual style.
void CKitTabPaintManager::CColorSetWinNative::ExcludeTabCorner(CDC* pDC, CRect rc, CKitTabManager* pManager)
{
    if (!m_pThemeTab->IsAppThemeReady())
        return;
    // Goes through the appearance set because that decides where the client area lies; the set
    // must be attached to a paint manager with a current appearance.
    const CRect r = m_pPaintManager->GetAppearanceSet()->GetClientRect(rc, pManager);
    // The excluded corner follows the tab side. With a client rectangle of (0, 20, 300, 200) a
    // bottom position excludes pixel (0, 198), a right one pixel (298, 20), and top and left pixel
    // (0, 20).
    switch (pManager->GetPosition()) {
    case kitTabPositionBottom: pDC->ExcludeClipRect(r.left, r.bottom - 2, r.left + 1, r.bottom - 1); break;
    case kitTabPositionRight: pDC->ExcludeClipRect(r.right - 2, r.top, r.right - 1, r.top + 1); break;
    default: pDC->ExcludeClipRect(r.left, r.top, r.left + 1, r.top + 1); break;
    }
}

void CKitTabPaintManager::CColorSetWinNative::FillNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton,
    CRect& rc)
{
    if (!m_pThemeToolbar->IsAppThemeReady()) {
        FillNavigateButtonDefault(pDC, pButton, rc);
        return;
    }
    // A disabled button gets no background, but its text colour is still set. Unlike the classic
    // drawing, the pressed state does not shift rc.
    if (pButton->m_bEnabled) {
        const int nState = pButton->m_bPressed ? TS_PRESSED : IsHot(pButton) ? TS_HOT : TS_NORMAL;
        m_pThemeToolbar->DrawThemeBackground(pDC->m_hDC, TP_BUTTON, nState, rc, nullptr);
    }
    pDC->SetTextColor(Kit(COLOR_BTNTEXT));
}

// ---------------------------------------------------------------- pixel transforms

void FlipPixelsVertical(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst)
{
    // DWORD and uint32_t are both 32-bit unsigned but distinct types on Windows, so this and the
    // next three wrappers cast the pointers and leave the work to the layout functions, which take
    // no Windows types.
    tablayout::FlipPixelsVertical(nWidth, nHeight, reinterpret_cast<const uint32_t*>(pSrc), reinterpret_cast<uint32_t*>(pDst));
}
void TurnPixelsForLeft(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst)
{
    tablayout::TurnPixelsForLeft(nWidth, nHeight, reinterpret_cast<const uint32_t*>(pSrc), reinterpret_cast<uint32_t*>(pDst));
}
void TurnPixelsForRight(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst)
{
    tablayout::TurnPixelsForRight(nWidth, nHeight, reinterpret_cast<const uint32_t*>(pSrc), reinterpret_cast<uint32_t*>(pDst));
}
void TurnPixelsBackFromRight(int nWidth, int nHeight, const DWORD* pSrc, DWORD* pDst)
{
    tablayout::TurnPixelsBackFromRight(nWidth, nHeight, reinterpret_cast<const uint32_t*>(pSrc),
        reinterpret_cast<uint32_t*>(pDst));
}
