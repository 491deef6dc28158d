// NativeXPTheme.cpp: the visual-styles look (see NativeXPTheme.h) — bar and
// dock faces from the rebar, grippers and separators, buttons and split
// buttons from the tool bar, popup rows, marks and the icon column from the
// menu, combo and spin parts, the floating caption from the window style,
// and the metrics read from the styles at every refresh.
#include "toolkit/commandbars/themes/NativeXPTheme.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitDockBar.h"
#include "toolkit/drawing/DCGuards.h"

namespace {

// Parts and states of the system's styles this look draws.
enum {
    // Part numbers count within one style class, so the same value recurs: 1 is the rebar's
    // gripper, the tool bar's button, the combo's drop-down and the spin's up half. Each constant
    // is valid only with the wrapper of its own class.
    kRebarBackground = 0,
    kRebarGripper = 1,
    kRebarGripperVert = 2,
    kRebarBand = 3,
    kToolbarBackground = 0,
    kToolbarButton = 1,
    kToolbarSplitButton = 3,
    kToolbarSplitDropDown = 4,
    kToolbarSeparator = 5,
    kToolbarSeparatorVert = 6,
    kWindowSmallCaption = 2,
    kWindowSmallFrameLeft = 10,
    kWindowSmallFrameRight = 11,
    kWindowSmallFrameBottom = 12,
    kMenuPopupBackground = 9,
    kMenuPopupBorders = 10,
    kMenuPopupCheck = 11,
    kMenuPopupCheckBackground = 12,
    kMenuPopupGutter = 13,
    kMenuPopupItem = 14,
    kMenuPopupSeparator = 15,
    kComboDropDown = 1,
    kSpinUp = 1,
    kSpinDown = 2,
};

// Style properties read at refresh.
enum {
    kPropFlatMenus = 1001,
    kPropBorderSize = 2403,
    kPropBorderColor = 3801,
    kPropTextColor = 3803,
    kPropEdgeHighlight = 3805,
    kPropEdgeShadow = 3806,
};

const UINT kSpiGetFlatMenu = 0x1022;
const int kColorMenuText = 18;  // colour 18 is COLOR_BTNTEXT: the tool bar's text
// The MDI buttons of a maximised child: restore and minimise (close is 9151).
const int kRestoreGlyphId = 9152;
const int kMinimizeGlyphId = 9153;

// Pressed values 2 and 3 show the pressed face by themselves; the plain value 1 needs the control
// to be selected too.
BOOL IsKeyboardState(int value)
{
    return value == 2 || value == 3;
}

// Turns the HRESULT into a yes or no so that a caller can chain a fallback. Where the result is
// ignored, a part that fails is simply left undrawn.
BOOL Drew(CKitWinThemeWrapper* pStyle, CDC* pDC, int part, int state, const CRect& rc,
    const RECT* pClip = nullptr)
{
    return SUCCEEDED(pStyle->DrawThemeBackground(pDC->GetSafeHdc(), part, state, &rc, pClip));
}

} // namespace

// The wrappers are owned by this object and live as long as it does. RefreshMetrics opens their
// styles and replaces the zero colours set here, so it has to run before painting.
CKitNativeXPTheme::CKitNativeXPTheme()
    : m_themeRebar(new CKitWinThemeWrapper()), m_themeToolbar(new CKitWinThemeWrapper()),
      m_themeCombo(new CKitWinThemeWrapper()), m_themeWindow(new CKitWinThemeWrapper()),
      m_themeSpin(new CKitWinThemeWrapper()), m_themeMenu(new CKitWinThemeWrapper()),
      m_clrEdgeShadow(0), m_clrEdgeHighlight(0), m_bFlatMenus(TRUE), m_clrHotText(0), m_clrPressedText(0)
{
    m_bFadedIcons = TRUE;
    m_bShadowIcons = FALSE;
    m_nMenuGlyphColor = COLOR_MENUTEXT;
    m_bThemedStatusBar = TRUE;
    m_bThemedCheckBox = TRUE;
    m_bThickCheckMark = TRUE;
    // Read by this family as the whole-row switch: selected popup rows are
    // highlighted across their whole width.
    m_bThinSplitArrow = TRUE;
}

CKitNativeXPTheme::~CKitNativeXPTheme()
{
    delete m_themeRebar;
    delete m_themeToolbar;
    delete m_themeCombo;
    delete m_themeWindow;
    delete m_themeSpin;
    delete m_themeMenu;
}

// Each style is tested by itself, because one can be closed while the others are open, as
// RefreshMetrics does with the menu style.
BOOL AFXAPI CKitNativeXPTheme::IsOpen(CKitWinThemeWrapper* pStyle)
{
    return pStyle->IsAppThemed();
}

// Covers only the rebar and the tool bar. Code that draws window, combo, spin or menu parts has to
// test that style with IsOpen as well.
BOOL CKitNativeXPTheme::IsStyled() const
{
    return IsOpen(m_themeRebar) && IsOpen(m_themeToolbar);
}

// ---- metrics ----

void CKitNativeXPTheme::RefreshMetrics()
{
    // The base goes first so that the colours set below are laid over its own and are not
    // overwritten by it.
    CKitDefaultTheme::RefreshMetrics();
    CWnd* pMain = AfxGetMainWnd();
    HWND hWnd = pMain != nullptr ? pMain->GetSafeHwnd() : nullptr;
    const struct {
        CKitWinThemeWrapper* style;
        LPCWSTR name;
    } styles[] = {{m_themeToolbar, L"TOOLBAR"}, {m_themeRebar, L"REBAR"}, {m_themeCombo, L"COMBOBOX"},
        {m_themeWindow, L"WINDOW"}, {m_themeSpin, L"SPIN"}, {m_themeMenu, L"MENU"}};
    // The keys of the kept pictures contain the style handle's value. A newly opened handle may
    // get the same value as a closed one, so pictures left here could be taken for those of the
    // new style.
    m_keptButtonParts.Clear();  // drawn with the styles closed now
    for (const auto& s : styles) {
        // Closing before opening releases the old handle and makes a refresh after a theme change
        // read the new style.
        s.style->CloseThemeData();
        s.style->OpenThemeData(hWnd, s.name);
    }
    // Older systems have a menu style without popup parts.
    int border = 0;
    // Only the success of this read matters; the border size itself is not used. On failure the
    // menu style is closed, and from then on each IsOpen test on it selects the classic popup
    // drawing.
    if (FAILED(m_themeMenu->GetThemeInt(kMenuPopupBackground, 0, kPropBorderSize, &border)))
        m_themeMenu->CloseThemeData();

    BOOL bFlat = FALSE;
    if (!::SystemParametersInfoW(kSpiGetFlatMenu, 0, &bFlat, 0))
        bFlat = FALSE;
    m_bFlatMenus = bFlat;

    // One variable serves all the reads below. It is used only after a successful call, so a value
    // left from an earlier read never stands in for a missing one.
    COLORREF clr = 0;
    m_clrEdgeShadow = SUCCEEDED(m_themeRebar->GetThemeColor(kRebarBand, 0, kPropEdgeShadow, &clr))
        ? clr
        : GetColor(COLOR_BTNSHADOW);
    m_clrEdgeHighlight = SUCCEEDED(m_themeRebar->GetThemeColor(kRebarBand, 0, kPropEdgeHighlight, &clr))
        ? clr
        : GetColor(COLOR_BTNHIGHLIGHT);
    // Must come before the hot and pressed colours: their fallbacks read this same entry, so a
    // style that gives only a normal text colour uses it for all three.
    if (SUCCEEDED(m_themeToolbar->GetThemeColor(kToolbarBackground, 0, kPropTextColor, &clr)))
        m_arrColor[kColorMenuText].SetStandardValue(clr);
    m_clrHotText = SUCCEEDED(m_themeToolbar->GetThemeColor(kToolbarButton, 2, kPropTextColor, &clr))
        ? clr
        : GetColor(kColorMenuText);
    m_clrPressedText = SUCCEEDED(m_themeToolbar->GetThemeColor(kToolbarButton, 3, kPropTextColor, &clr))
        ? clr
        : GetColor(kColorMenuText);
    // The style is asked only when the system setting says no, so either of them is enough to make
    // menus flat.
    if (!m_bFlatMenus)
        m_bFlatMenus = m_themeRebar->GetThemeSysBool(kPropFlatMenus);
    // Without flat menus the row highlight takes the ordinary selection colour. DrawStateRectangle
    // uses this entry when it cannot draw the styled popup item.
    if (!m_bFlatMenus)
        m_arrColor[COLOR_MENUHILIGHT].SetStandardValue(GetColor(COLOR_HIGHLIGHT));
}

int CKitNativeXPTheme::GetPopupBarIconColumnWidth(CKitCommandBar* pBar)
{
    const int width = CKitDefaultTheme::GetPopupBarIconColumnWidth(pBar);
    // The styled column is 3 pixels wider than the base's: a base width of 20 becomes 23. The
    // gutter and the popup separators take their positions from this value.
    return IsOpen(m_themeMenu) ? width + 3 : width;
}

// ---- bars ----

void CKitNativeXPTheme::DrawRebarBackground(CDC* pDC, HWND hWndArea, HWND hWnd)
{
    // Finds the area window's rectangle in hWnd's client coordinates. For an area at screen (0,
    // 50) and a bar whose client area starts at (10, 52), its top left corner becomes (-10, -2).
    CRect rcArea, rcClient;
    ::GetWindowRect(hWndArea, &rcArea);
    ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcArea), 2);
    ::GetClientRect(hWnd, &rcClient);
    // The whole area is drawn but clipped to hWnd, so each window shows its own piece of one
    // background and the pattern runs on between a dock bar and its bars.
    Drew(m_themeRebar, pDC, kRebarBackground, 0, rcArea, &rcClient);
}

void CKitNativeXPTheme::FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar)
{
    if (!IsStyled())
        return CKitDefaultTheme::FillCommandBarBackground(pDC, pBar);
    CRect rc;
    pBar->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    if (position == barPopup) {
        // The border part also decides the branch: if it cannot be drawn, the flat or raised
        // classic popup is painted instead. The background then goes 3 pixels inside the border.
        if (IsOpen(m_themeMenu) && Drew(m_themeMenu, pDC, kMenuPopupBorders, 0, rc)) {
            Drew(m_themeMenu, pDC, kMenuPopupBackground, 0, CRect(rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3));
        } else if (m_bFlatMenus) {
            DrawRectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_MENU);
        } else {
            pDC->FillSolidRect(rc, GetColor(COLOR_MENU));
            Draw3dRectangle(pDC, rc, COLOR_BTNFACE, COLOR_3DDKSHADOW);
            rc.DeflateRect(1, 1);
            DrawRaised(pDC, rc);
        }
        return;
    }
    // Relies on the docked positions having values up to barRight; the popup case has already
    // returned.
    if (position <= barRight) {
        CWnd* pParent = pBar->GetParent();
        // A top bar continues the background of its parent, in step with FillDockBar, which uses
        // the rebar picture only at the top. On the other sides both use the plain button face.
        if (position == barTop && pParent != nullptr)
            DrawRebarBackground(pDC, pParent->GetSafeHwnd(), pBar->GetSafeHwnd());
        else
            pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
        Drew(m_themeRebar, pDC, kRebarBand, 0, rc);
        if (!IsFaceColorBar(pBar))
            pDC->Draw3dRect(rc, m_clrEdgeHighlight, m_clrEdgeShadow);
        return;
    }
    // Floating dialog bars are left to the base.
    if (position == barFloating && !pBar->IsDialogBar()) {
        if (pBar->GetType() == barTypePopup) {
            pDC->FillSolidRect(rc, GetColor(COLOR_MENU));
        } else {
            pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
            Drew(m_themeToolbar, pDC, kToolbarBackground, 0, rc);
        }
        // The three frame strips, each 3 pixels wide, go on after the face so that it does not
        // cover them. The top has none; its caption is drawn by DrawFloatingBarCaption.
        Drew(m_themeWindow, pDC, kWindowSmallFrameLeft, 1, CRect(rc.left, rc.top, rc.left + 3, rc.bottom));
        Drew(m_themeWindow, pDC, kWindowSmallFrameRight, 1, CRect(rc.right - 3, rc.top, rc.right, rc.bottom));
        Drew(m_themeWindow, pDC, kWindowSmallFrameBottom, 1, CRect(rc.left, rc.bottom - 3, rc.right, rc.bottom));
        return;
    }
    CKitDefaultTheme::FillCommandBarBackground(pDC, pBar);
}

void CKitNativeXPTheme::FillDockBar(CDC* pDC, CKitDockBar* pBar)
{
    CRect rc;
    pBar->GetClientRect(&rc);
    if (IsStyled() && pBar->GetPosition() == barTop)
        DrawRebarBackground(pDC, pBar->GetSafeHwnd(), pBar->GetSafeHwnd());
    else
        pDC->FillSolidRect(rc, GetColor(COLOR_BTNFACE));
}

CSize CKitNativeXPTheme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    // Every path returns the space taken, and bDraw only decides whether it is painted, so a call
    // that only measures gets the same size as one that draws.
    if (pBar->IsDialogBar())
        return DrawCommandBarGripper(pDC, pBar, bDraw);
    // Without a window the rectangle stays empty, so the width returned for a floating bar is 0.
    CRect rc(0, 0, 0, 0);
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    const int position = pBar->GetPosition();
    if (pBar->GetType() == barTypePopup && position == barPopup && IsOpen(m_themeMenu)) {
        // The gutter of a popup is painted here but reported as no space at all. It starts after
        // the 3-pixel border and follows GetPopupBarIconColumnWidth.
        if (bDraw)
            Drew(m_themeMenu, pDC, kMenuPopupGutter, 0,
                CRect(3, 3, 3 + GetPopupBarIconColumnWidth(pBar), rc.Height() - 3));
        return CSize(0, 0);
    }
    if (!IsStyled())
        return CKitDefaultTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    switch (position) {
    case barTop:
    case barBottom:
        if (bDraw)
            Drew(m_themeRebar, pDC, kRebarGripper, 1, CRect(2, 2, 8, rc.Height() - 2));
        return CSize(8, 0);
    case barLeft:
    case barRight:
        if (bDraw)
            Drew(m_themeRebar, pDC, kRebarGripperVert, 1, CRect(2, 2, rc.Width() - 2, 8));
        return CSize(0, 8);
    case barFloating: {
        if (!IsOpen(m_themeWindow))
            return CKitDefaultTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
        CKitFontDC font(pDC, m_fontSmCaption.GetFont());
        // The caption font has to be selected before this measurement. A space gives the line
        // height without depending on the title, and 15 is the least height.
        const int h = std::max(15, static_cast<int>(pDC->GetTextExtent(CString(L" ")).cy));
        const int w = rc.Width();
        if (bDraw) {
            Drew(m_themeWindow, pDC, kWindowSmallCaption, 1, CRect(0, 0, w, h + 3));
            pDC->SetTextColor(m_clrFloatingGripperText);
            const int nOldMode = pDC->SetBkMode(TRANSPARENT);
            // The text stops short of the right edge by twice the caption's drawn height, less 3.
            // With h 15 and w 200 it runs from 5 to 167 in a caption 18 high.
            CRect rcText(5, 3, w - 2 * (h + 3) + 3, h + 3);
            CString strTitle = pBar->GetTitle();
            pDC->DrawText(strTitle, &rcText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            pDC->SetBkMode(nOldMode);
        }
        return CSize(w, h);
    }
    default:
        return CSize(0, 0);
    }
}

CSize CKitNativeXPTheme::DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    if (!IsStyled())
        return CKitDefaultTheme::DrawCommandBarGripper(pDC, pBar, bDraw);
    // At least 22 pixels high: a row height of 15 gives 22, one of 24 gives 28.
    const int height = std::max(22, m_nRowHeight + 4);
    if (bDraw)
        Drew(m_themeRebar, pDC, kRebarGripper, 1, CRect(2, 3, 8, height));
    return CSize(8, height);
}

CSize CKitNativeXPTheme::DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw)
{
    // Calls that only measure go to the base, so it decides how much room a separator gets. The
    // fixed offsets below have to fit in that room.
    if (!IsStyled() || !bDraw || pControl == nullptr)
        return CKitDefaultTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
    const CRect R = pControl->GetRect(), W = pControl->GetRowRect();
    if (pBar->GetType() == barTypePopup) {
        if (pBar->GetPosition() != barPopup || !IsOpen(m_themeMenu) || pControl->GetWrap())
            return CKitDefaultTheme::DrawCommandBarSeparator(pDC, pBar, pControl, bDraw);
        // Lies in the gap above the control, from 8 to 2 pixels over its top, and starts beyond
        // the icon column so that it does not cross the gutter.
        Drew(m_themeMenu, pDC, kMenuPopupSeparator, 0,
            CRect(GetPopupBarIconColumnWidth(pBar) + R.left, R.top - 8, R.right, R.top - 2));
        return CSize(0, 0);
    }
    const int position = pBar->GetPosition();
    if (position == barLeft || position == barRight) {
        // On a vertical bar a wrap starts a new column, so the line stands beside the row
        // rectangle. Without a wrap it lies across the bar in the 6 pixels above the control.
        if (pControl->GetWrap())
            Drew(m_themeToolbar, pDC, kToolbarSeparator, 0, CRect(W.right, W.top + 4, W.right + 5, W.bottom));
        else
            Drew(m_themeToolbar, pDC, kToolbarSeparatorVert, 0, CRect(W.left, R.top - 6, W.right, R.top));
    } else if (pControl->GetWrap()) {
        // On a horizontal bar a wrap starts a new row, so the line lies in the 5 pixels above that
        // row instead of to the left of the control.
        Drew(m_themeToolbar, pDC, kToolbarSeparatorVert, 0, CRect(W.left + 4, W.top - 5, W.right, W.top));
    } else {
        Drew(m_themeToolbar, pDC, kToolbarSeparator, 0, CRect(R.left - 6, W.top, R.left, W.bottom));
    }
    return CSize(0, 0);
}

void CKitNativeXPTheme::AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical)
{
    if (!IsStyled())
        return CKitDefaultTheme::AdjustExcludeRect(rc, pControl, bVertical);
    if (pControl == nullptr || pControl->GetParent() == nullptr || pControl->GetType() == ControlTypeComboBox)
        return;
    // For a control in a popup the rectangle loses 3 pixels at each side and gains 3 at top and
    // bottom: (100, 50, 200, 70) becomes (103, 47, 197, 73). Combo boxes and controls without a
    // bar keep theirs.
    if (pControl->GetParent()->GetType() == barTypePopup) {
        rc.DeflateRect(3, 0);
        rc.InflateRect(0, 3);
    }
}

// ---- states ----

void CKitNativeXPTheme::DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled,
    BOOL bChecked, BOOL bPopuped, int barType, int barPosition)
{
    if (!IsStyled())
        return CKitDefaultTheme::DrawStateRectangle(pDC, rc, bSelected, bPressed, bEnabled, bChecked, bPopuped,
            barType, barPosition);
    // An idle popup row draws nothing, so the popup's background shows through. Checked items go
    // on to the tests below even when idle.
    if (barType == barTypePopup && !bChecked) {
        if (!bSelected && !bPressed)
            return;
        if (!IsOpen(m_themeMenu) || !Drew(m_themeMenu, pDC, kMenuPopupItem, 2, rc))
            DrawRectangle(pDC, rc, COLOR_HIGHLIGHT, COLOR_MENUHILIGHT);
        return;
    }
    if (bChecked && barPosition == barPopup && m_bThinSplitArrow && IsOpen(m_themeMenu)) {
        Drew(m_themeMenu, pDC, kMenuPopupCheckBackground, bEnabled ? 2 : 1, rc);
        return;
    }
    // Only the value 1 selects the checked faces. Another non-zero value still avoids the early
    // popup return above but gets the ordinary button states.
    const BOOL bCheckedOn = bChecked == 1;
    int state;
    // The order sets the priority: disabled, then open popup, then checked, then pressed, then
    // hot. An enabled checked button under the pointer gets 6, and 3 once it is pressed, because
    // the checked case requires it not to be.
    if (!bEnabled)
        state = bCheckedOn ? 3 : 4;
    else if (bPopuped)
        state = 3;
    else if (bCheckedOn && !bPressed)
        state = bSelected ? 6 : 5;
    else if ((bSelected && bPressed) || IsKeyboardState(bPressed))
        state = 3;
    else
        state = bSelected ? 2 : 1;
    DrawToolbarButtonPart(pDC, state, rc);
}

void CKitNativeXPTheme::DrawToolbarButtonPart(CDC* pDC, int state, const CRect& rc)
{
    // Keyed by the open style's handle, the part and the state; the kept
    // pictures also hold the size, the pixels under and the system colours.
    const std::wstring key = std::to_wstring(reinterpret_cast<uintptr_t>(m_themeToolbar->GetThemeHandle())) + L"/"
        + std::to_wstring(kToolbarButton) + L"/" + std::to_wstring(state);
    // The callback paints the part into whatever DC it is handed. If Draw reports failure, the
    // part is painted straight into the target below, so the button appears either way.
    const BOOL bKept = m_keptButtonParts.Draw(pDC->GetSafeHdc(), rc, key, [&](HDC hDC, const RECT& rcAt) {
        m_themeToolbar->DrawThemeBackground(hDC, kToolbarButton, state, &rcAt, nullptr);
    });
    if (!bKept)
        Drew(m_themeToolbar, pDC, kToolbarButton, state, rc);
}

COLORREF CKitNativeXPTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
    BOOL bPopuped, int barType, int barPosition)
{
    // Popup items take no hot or pressed colour; only the enabled state matters here.
    if (barType == barTypePopup && barPosition == barPopup && IsOpen(m_themeMenu))
        return GetColor(bEnabled ? m_nMenuGlyphColor : COLOR_GRAYTEXT);
    if (IsStyled() && barType != barTypePopup && barPosition <= barRight) {
        // The hot and pressed colours read at refresh apply only to a selected, enabled control on
        // a docked bar; one that is pressed but not selected keeps the normal text colour.
        if (bEnabled && bSelected)
            return bPressed ? m_clrPressedText : m_clrHotText;
        return GetColor(bEnabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
    return CKitDefaultTheme::GetStateTextColor(bSelected, bPressed, bEnabled, bChecked, bPopuped, barType,
        barPosition);
}

namespace {

// A popup item of a styled menu bar drawn in the plain face: the classic
// menu-bar highlight. -1 when the rule does not apply, else whether it is lit.
int MenuBarItemLit(CKitNativeXPTheme* pTheme, CKitControl* pControl)
{
    CKitCommandBar* pBar = pControl->GetParent();
    if (!pTheme->IsStyled() || pBar == nullptr || pBar->GetType() != barTypeMenuBar ||
        pBar->GetPosition() == barPopup || !pTheme->IsFaceColorBar(pBar) || pControl->GetType() != ControlTypePopup)
        return -1;
    // An open popup keeps its item lit after the pointer has left it.
    return pControl->GetSelected() || pControl->IsPopupOpen() || pControl->GetPressed() ? 1 : 0;
}

} // namespace

void CKitNativeXPTheme::DrawControlBackground(CDC* pDC, CKitControl* pControl)
{
    const int lit = MenuBarItemLit(this, pControl);
    if (lit < 0)
        return CKitDefaultTheme::DrawControlBackground(pDC, pControl);
    // A result of 0 draws nothing, so the bar's own face stays visible behind an idle item.
    if (lit)
        pDC->FillSolidRect(pControl->GetRect(), GetColor(COLOR_HIGHLIGHT));
}

COLORREF CKitNativeXPTheme::GetControlTextColor(CKitControl* pControl)
{
    // Compared with 1 because -1, the answer for other controls, would also count as true.
    if (MenuBarItemLit(this, pControl) == 1)
        return GetColor(COLOR_HIGHLIGHTTEXT);
    return CKitDefaultTheme::GetControlTextColor(pControl);
}

void CKitNativeXPTheme::DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc)
{
    if (!IsStyled())
        return CKitDefaultTheme::DrawSplitButtonFrame(pDC, pControl, rc);
    // Kept as a number, not a BOOL, because the value 4 has a meaning of its own further down.
    const int enabled = pControl->GetEnabled();
    const int selected = pControl->GetSelected();
    const BOOL bPopuped = pControl->IsPopupOpen();
    int state = 1;
    if (enabled == 0)
        state = 4;
    else if (pControl->GetPressed() && selected)
        state = 3;
    else if (pControl->GetChecked())
        state = 5;
    else if (selected || bPopuped)
        state = 2;
    // The last 12 pixels belong to the arrow half, and the two rectangles meet without
    // overlapping.
    Drew(m_themeToolbar, pDC, kToolbarSplitButton, state, CRect(rc.left, rc.top, rc.right - 12, rc.bottom));
    // An enabled value of 4 greys the arrow alone, while the main half keeps its state. With the
    // popup open and nothing pressed or checked, the main half is hot (2) and the arrow pressed
    // (3).
    const int arrowState = enabled == 4 || enabled == 0 ? 4 : bPopuped ? 3 : state;
    Drew(m_themeToolbar, pDC, kToolbarSplitDropDown, arrowState, CRect(rc.right - 12, rc.top, rc.right, rc.bottom));
}

// ---- marks, glyphs and the icon column ----

void CKitNativeXPTheme::DrawCheckMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled)
{
    if (!IsOpen(m_themeMenu) || !Drew(m_themeMenu, pDC, kMenuPopupCheck, bEnabled ? 1 : 2, rcCheck))
        CKitDefaultTheme::DrawCheckMark(pDC, rcCheck, clr, bEnabled);
}

void CKitNativeXPTheme::DrawRadioMark(CDC* pDC, CRect rcCheck, COLORREF clr, BOOL bEnabled)
{
    // Check and radio marks share one part: states 1 and 2 are the enabled and disabled check, 3
    // and 4 the same for the radio mark.
    if (!IsOpen(m_themeMenu) || !Drew(m_themeMenu, pDC, kMenuPopupCheck, bEnabled ? 3 : 4, rcCheck))
        CKitDefaultTheme::DrawRadioMark(pDC, rcCheck, clr, bEnabled);
}

void CKitNativeXPTheme::FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL /*bExpanded*/)
{
    // There is no fallback: without the menu style the column keeps the popup's background.
    if (IsOpen(m_themeMenu))
        Drew(m_themeMenu, pDC, kMenuPopupGutter, 0, CRect(x, y, x + cx, y + cy));
}

void CKitNativeXPTheme::DrawGlyphControl(CDC* pDC, CKitControl* pControl)
{
    if (IsOpen(m_themeWindow)) {
        const int id = pControl->GetId();
        // Any id other than the two named ones, the close button's included, takes part 20.
        const int part = id == kRestoreGlyphId ? 22 : id == kMinimizeGlyphId ? 16 : 20;
        const int state = pControl->GetEnabled() == 0 ? 4 : pControl->GetPressed() ? 3 : pControl->GetSelected() ? 2 : 1;
        if (Drew(m_themeWindow, pDC, part, state, pControl->GetRect()))
            return;
    }
    CKitDefaultTheme::DrawGlyphControl(pDC, pControl);
}

CSize CKitNativeXPTheme::DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar,
    BOOL bDraw, LPVOID lpParam)
{
    // The qualified call passes over CKitDefaultTheme's version for these two types. They return
    // to it when the tool bar style is not open.
    if ((controlType == 2 || controlType == 3) && IsOpen(m_themeToolbar))
        return CKitPaintManager::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
    return CKitDefaultTheme::DrawSpecialControl(pDC, controlType, pButton, pBar, bDraw, lpParam);
}

// ---- fields ----

void CKitNativeXPTheme::DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected)
{
    if (!IsOpen(m_themeCombo))
        return CKitDefaultTheme::DrawControlEditFrame(pDC, rc, bEnabled, bSelected);
    COLORREF clr = 0;
    // The frame borrows the drop-down button's border colour in its normal or disabled state.
    // Selection plays no part, so a styled field's frame does not change under the pointer.
    if (FAILED(m_themeCombo->GetThemeColor(kComboDropDown, bEnabled ? 1 : 4, kPropBorderColor, &clr)))
        clr = GetColor(COLOR_BTNSHADOW);
    pDC->Draw3dRect(rc, clr, clr);
}

void CKitNativeXPTheme::DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPopuped)
{
    if (!IsOpen(m_themeCombo))
        return CKitDefaultTheme::DrawComboDropDownButton(pDC, rc, bEnabled, bSelected, bPopuped);
    const int state = !bEnabled ? 4 : bPopuped ? 3 : bSelected ? 2 : 1;
    // Reaches 2 pixels further left and stays 1 inside the other edges, which leaves the field's
    // frame line visible: (180, 0, 200, 22) becomes (178, 1, 199, 21).
    Drew(m_themeCombo, pDC, kComboDropDown, state, CRect(rc.left - 2, rc.top + 1, rc.right - 1, rc.bottom - 1));
}

void CKitNativeXPTheme::DrawEditSpinButtons(CDC* pDC, CKitControlEdit* pEdit)
{
    if (!IsStyled() || !IsOpen(m_themeSpin))
        return CKitDefaultTheme::DrawEditSpinButtons(pDC, pEdit);
    const CRect rc = GetSpinButtonsRect(pEdit);
    // One shared edge leaves neither gap nor overlap. For an odd height the lower half gets the
    // extra pixel: from 2 to 21 the edge is 11, giving 9 and 10.
    const int centre = (rc.top + rc.bottom) / 2;
    const BOOL bEnabled = pEdit->GetEnabled() != 0;
    const int selected = pEdit->GetSelected(), pressed = pEdit->GetPressed();
    // For an edit, the selected and pressed values name a half: 4 is up and 5 is down. With both
    // at 4 the upper button is pressed and the lower stays normal; the pressed face also needs a
    // non-zero selected value.
    auto stateOf = [&](int half) {
        if (!bEnabled)
            return 4;
        if (selected && pressed == half)
            return 3;
        return selected == half ? 2 : 1;
    };
    Drew(m_themeSpin, pDC, kSpinUp, stateOf(4), CRect(rc.left, rc.top, rc.right, centre));
    Drew(m_themeSpin, pDC, kSpinDown, stateOf(5), CRect(rc.left, centre, rc.right, rc.bottom));
}
