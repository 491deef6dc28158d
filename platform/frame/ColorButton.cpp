// ColorButton.cpp: the colour button — its face, its palette (owner-drawn
// pop-up menu entries) and the notification of a chosen colour.
#include "platform/frame/ColorButton.h"

#include "platform/frame/ContextMenuManager.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DC.h"

// Shows a colour as a push button and lets the operator pick another from a pop-up menu. A click
// reflected by the parent reaches OnClicked, which runs ShowPalette; while the menu is up, its
// owner-drawn entries are measured and painted in WindowProc. A choice is stored through SetColor
// and then announced to the parent as an ordinary BN_CLICKED. COLORREF(-1) in m_Color means
// "automatic" and is replaced by m_ColorAutomatic only when painting.
IMPLEMENT_DYNAMIC(CMFCColorButton, CButton)

BEGIN_MESSAGE_MAP(CMFCColorButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

struct PaletteEntry {
    COLORREF color;
    LPCTSTR name;
};

// An entry's position is its identity: ShowPalette uses it both as item data and as the offset
// from idFirstColor.
const PaletteEntry kPalette[] = {
    {RGB(0, 0, 0), L"Black"}, {RGB(255, 255, 255), L"White"}, {RGB(255, 0, 0), L"Red"},
    {RGB(0, 255, 0), L"Green"}, {RGB(0, 0, 255), L"Blue"}, {RGB(255, 255, 0), L"Yellow"},
    {RGB(0, 255, 255), L"Cyan"}, {RGB(255, 0, 255), L"Magenta"}, {RGB(128, 0, 0), L"Dark Red"},
    {RGB(0, 128, 0), L"Dark Green"}, {RGB(0, 0, 128), L"Dark Blue"}, {RGB(128, 128, 0), L"Olive"},
    {RGB(0, 128, 128), L"Teal"}, {RGB(128, 0, 128), L"Purple"}, {RGB(128, 128, 128), L"Gray"},
    {RGB(192, 192, 192), L"Silver"},
};

constexpr int kItemHeight = 18;
constexpr int kItemWidth = 110;

// The brush made here must be deleted on every call; the gray stock brush for the frame must not
// be.
void FillSwatch(HDC hdc, RECT rect, COLORREF color)
{
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(hdc, &rect, brush);
    ::DeleteObject(brush);
    ::FrameRect(hdc, &rect, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
}

}  // namespace

CMFCColorButton::CMFCColorButton()
    : m_Color(RGB(0, 0, 0)), m_ColorAutomatic(COLORREF(-1)), m_bEnabledInCustomize(FALSE), m_bAltColorDlg(TRUE),
      m_nColumns(-1), m_bNotifying(FALSE)
{
}

CMFCColorButton::~CMFCColorButton() = default;

int CMFCColorButton::GetPaletteSize()
{
    return int(sizeof(kPalette) / sizeof(kPalette[0]));
}

// An index out of range yields COLORREF(-1), the same value that stands for the automatic colour.
COLORREF CMFCColorButton::GetPaletteColor(int nIndex)
{
    return nIndex >= 0 && nIndex < GetPaletteSize() ? kPalette[nIndex].color : COLORREF(-1);
}

LPCTSTR CMFCColorButton::GetPaletteName(int nIndex)
{
    return nIndex >= 0 && nIndex < GetPaletteSize() ? kPalette[nIndex].name : L"";
}

// Sends no notification; only ShowPalette does. The handle test allows a colour to be set before
// the window exists.
void CMFCColorButton::SetColor(COLORREF color)
{
    m_Color = color;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// An empty label is what keeps the entry out of the menu, so disabling just clears the text.
void CMFCColorButton::EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg, BOOL bEnable)
{
    m_strOtherText = bEnable && lpszLabel != nullptr ? lpszLabel : L"";
    m_bAltColorDlg = bAltColorDlg;
}

// The colour is kept even when the entry is disabled, as DrawItem still needs it while m_Color is
// COLORREF(-1).
void CMFCColorButton::EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable)
{
    m_strAutoColorText = bEnable && lpszLabel != nullptr ? lpszLabel : L"";
    m_ColorAutomatic = colorAutomatic;
}

// Button types are values within BS_TYPEMASK, not separate flags, so the whole mask is cleared
// before BS_OWNERDRAW is set.
void CMFCColorButton::PreSubclassWindow()
{
    // The face is ours: the button draws nothing itself.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}

void CMFCColorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    HDC hdc = lpDrawItemStruct->hDC;
    RECT rect = lpDrawItemStruct->rcItem;
    bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0;
    ::DrawFrameControl(hdc, &rect, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // The right-hand strip is left to the arrow: in a face 100 wide starting at 0, the swatch
    // spans 5 to 80 and the arrow 82 to 96.
    RECT swatch = {rect.left + 5, rect.top + 5, rect.right - 20, rect.bottom - 5};
    if (pressed)
        ::OffsetRect(&swatch, 1, 1);
    COLORREF shown = m_Color == COLORREF(-1) ? m_ColorAutomatic : m_Color;
    FillSwatch(hdc, swatch, disabled ? ::GetSysColor(COLOR_BTNFACE) : shown);
    RECT arrow = {rect.right - 18, rect.top, rect.right - 4, rect.bottom};
    CDC dc;
    dc.Attach(hdc);
    CMFCVisualManager::GetInstance()->DrawArrow(&dc, arrow,
        ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    // The DC is only borrowed from the draw message; detaching keeps the wrapper's destructor from
    // deleting it.
    dc.Detach();
    if (lpDrawItemStruct->itemState & ODS_FOCUS) {
        RECT focus = rect;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(hdc, &focus);
    }
}

LRESULT CMFCColorButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The palette's entries are drawn here (this window owns the pop-up).
    if (message == WM_MEASUREITEM) {
        auto* pMeasure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // Owner-draw messages that don't concern a menu fall through to the base class.
        if (pMeasure->CtlType == ODT_MENU) {
            pMeasure->itemWidth = kItemWidth;
            pMeasure->itemHeight = kItemHeight;
            return TRUE;
        }
    } else if (message == WM_DRAWITEM) {
        auto* pDraw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (pDraw->CtlType == ODT_MENU) {
            bool selected = (pDraw->itemState & ODS_SELECTED) != 0;
            RECT rect = pDraw->rcItem;
            ::FillRect(pDraw->hDC, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
            // Item data is what ShowPalette appended: -1 for the automatic entry, otherwise a
            // palette index.
            int index = int(pDraw->itemData);
            RECT swatch = {rect.left + 4, rect.top + 3, rect.left + 26, rect.bottom - 3};
            FillSwatch(pDraw->hDC, swatch, index == -1 ? m_ColorAutomatic : GetPaletteColor(index));
            RECT text = {rect.left + 32, rect.top, rect.right, rect.bottom};
            ::SetBkMode(pDraw->hDC, TRANSPARENT);
            ::SetTextColor(pDraw->hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            ::DrawTextW(pDraw->hDC, index == -1 ? m_strAutoColorText.GetString() : GetPaletteName(index), -1, &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            return TRUE;
        }
    }
    return CButton::WindowProc(message, wParam, lParam);
}

BOOL CMFCColorButton::ShowPalette()
{
    HMENU hMenu = ::CreatePopupMenu();
    if (!m_strAutoColorText.IsEmpty()) {
        ::AppendMenuW(hMenu, MF_OWNERDRAW, idAutomatic, reinterpret_cast<LPCWSTR>(INT_PTR(-1)));
        ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
    }
    for (int i = 0; i < GetPaletteSize(); ++i)
        ::AppendMenuW(hMenu, MF_OWNERDRAW, idFirstColor + i, reinterpret_cast<LPCWSTR>(INT_PTR(i)));
    if (!m_strOtherText.IsEmpty()) {
        ::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(hMenu, MF_STRING, idOther, m_strOtherText);
    }
    CRect rect;
    GetWindowRect(&rect);
    // The result is used as the chosen command id; one that matches no entry ends in the last
    // branch, leaving the colour alone and the parent uninformed.
    UINT chosen = AfxTrackPopupMenu(hMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, rect.left, rect.bottom,
        m_hWnd);
    ::DestroyMenu(hMenu);
    COLORREF color;
    if (chosen >= idFirstColor && chosen < UINT(idFirstColor + GetPaletteSize())) {
        // Undoes the id offset: idFirstColor + 3 gives index 3, green.
        color = GetPaletteColor(int(chosen) - idFirstColor);
    } else if (chosen == idAutomatic) {
        color = COLORREF(-1);
    } else if (chosen == idOther) {
        // The automatic marker is no real colour, so the dialog then starts from black.
        CColorDialog dialog(m_Color == COLORREF(-1) ? 0 : m_Color, CC_FULLOPEN, this);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        color = dialog.GetColor();
    } else {
        return FALSE;
    }
    // Stored before the parent is told, so a handler that reads the colour gets the new one.
    SetColor(color);
    if (CWnd* pParent = GetParent()) {
        // SendMessage returns only after the parent has handled the command, so the flag covers
        // the whole round trip. The notification is reflected back to OnClicked, which would open
        // the palette again without it.
        m_bNotifying = TRUE;
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED),
            reinterpret_cast<LPARAM>(m_hWnd));
        m_bNotifying = FALSE;
    }
    return TRUE;
}

BOOL CMFCColorButton::OnClicked()
{
    // Our own notification goes on to the parent; the operator's click
    // opens the palette instead.
    if (m_bNotifying)
        return FALSE;
    ShowPalette();
    // TRUE ends the handling of the raw click here, so the parent hears only of a completed
    // choice.
    return TRUE;
}
