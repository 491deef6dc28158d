// KitComboBox.cpp: CKitComboBox and its edit part (see KitComboBox.h).
#include "toolkit/controls/KitComboBox.h"

#include <algorithm>
#include <vssym32.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/WinThemeWrapper.h"

namespace {
// Control id under which the system creates the edit child of a combo box. A drop-down list has no
// such child, so the lookup in InitializeCombo yields null there and m_wndEdit stays unattached.
const UINT kEditPartId = 1001;
}

// ---- CKitComboBoxEditCtrl ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CKitComboBoxEditCtrl, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

CKitComboBox* CKitComboBoxEditCtrl::Combo() const
{
    // The permanent map is searched so that only a parent with a lasting C++ object is found. A
    // temporary wrapper would not be a CKitComboBox, and the cast below depends on the type check.
    // Callers must allow for null.
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    return parent != nullptr && parent->IsKindOf(RUNTIME_CLASS(CKitComboBox))
        ? static_cast<CKitComboBox*>(parent) : nullptr;
}

// The edit part and the combo share one focus flag kept in the combo. Gaining focus also drops the
// hot state, because focus already gives the highlighted look and hover is ignored while it lasts.
void CKitComboBoxEditCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CEdit::OnSetFocus(pOldWnd);
    if (CKitComboBox* combo = Combo()) {
        combo->m_bFocused = TRUE;
        combo->m_bHot = FALSE;
        combo->RedrawIfCustomDrawn();
    }
}

void CKitComboBoxEditCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    CKitComboBox* combo = Combo();
    // Focus that moves from the edit to its own combo stays within the control, so the flag is
    // kept. CKitComboBox::OnKillFocus makes the matching exception for the opposite direction.
    if (combo != nullptr && AfxGetSafeHwnd(pNewWnd) != combo->m_hWnd) {
        combo->m_bFocused = FALSE;
        combo->RedrawIfCustomDrawn();
    }
}

// Hover over the edit must be reported to the combo, which gets no mouse moves while the pointer
// is over its child. The flag is set directly instead of through SetHot, because SetHot would
// request the leave message for the combo's window and here it has to come to the edit.
void CKitComboBoxEditCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    if (CKitComboBox* combo = Combo()) {
        CRect rc;
        GetClientRect(&rc);
        const BOOL hot = rc.PtInRect(point) && !combo->m_bFocused;
        // Acting only on a change avoids a repaint for each mouse move. It also matches leave
        // tracking, which is a one-time request that ends once WM_MOUSELEAVE has been delivered.
        if (hot != combo->m_bHot) {
            combo->m_bHot = hot;
            combo->RedrawIfCustomDrawn();
            if (hot) {
                TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
                ::TrackMouseEvent(&track);
            }
        }
    }
    CEdit::OnMouseMove(nFlags, point);
}

// Leaving the edit does not yet mean leaving the control, so the hot flag is not touched here.
// Tracking is passed to the combo instead: if the pointer is already outside it, the system posts
// WM_MOUSELEAVE at once and CKitComboBox::OnMouseLeave clears the flag; if it is over the combo's
// own border, the combo stays hot until the pointer goes.
void CKitComboBoxEditCtrl::OnMouseLeave()
{
    CKitComboBox* combo = Combo();
    if (combo != nullptr && combo->m_bHot) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, combo->m_hWnd, 0};
        ::TrackMouseEvent(&track);
    }
    Default();
}

// ---- CKitComboBox -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CKitComboBox, CComboBox)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(CBN_EDITUPDATE, OnEditUpdate)
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

CKitComboBox::CKitComboBox()
    : m_bInitOnSubclass(TRUE), m_bUseVisualStyle(TRUE), m_nTheme(0), m_bFlatStyle(FALSE),
      m_themeComboBox(new CKitWinThemeWrapper()), m_bHot(FALSE), m_bFocused(FALSE), m_nThumbWidth(15),
      m_bAutoComp(FALSE), m_bDisableAC(FALSE), m_clrBorderDisabled(0), m_clrBorderHot(0),
      m_clrBorderNormal(0), m_clrButtonPressed(0), m_clrButtonHot(0), m_clrButtonNormal(0),
      m_clrButtonArrowPressed(0), m_clrButtonArrowHot(0), m_clrButtonArrowNormal(0),
      m_clrStoredA(COLORREF(-1)), m_clrStoredB(COLORREF(-1))
{
}

// The combo owns the theme wrapper. The edit is detached only if its window still exists, so that
// no live window keeps sending messages to a destroyed member object.
CKitComboBox::~CKitComboBox()
{
    delete m_themeComboBox;
    if (::IsWindow(m_wndEdit.m_hWnd))
        m_wndEdit.UnsubclassWindow();
}

BOOL CKitComboBox::PreCreateWindow(CREATESTRUCT& cs)
{
    // Marks the window as created through this class. PreSubclassWindow also runs on that path,
    // but before WM_CREATE, when the edit child does not exist yet, so setup is left to OnCreate.
    m_bInitOnSubclass = FALSE;
    return CComboBox::PreCreateWindow(cs);
}

void CKitComboBox::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    // The flag is still set only when an existing window is being attached, such as a dialog
    // control. OnCreate will not run for it, so this is the place for setup.
    if (m_bInitOnSubclass)
        InitializeCombo();
}

int CKitComboBox::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CComboBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The base handler must have succeeded first, because it lets the system create the child
    // windows that InitializeCombo looks up.
    InitializeCombo();
    return 0;
}

void CKitComboBox::InitializeCombo()
{
    RefreshMetrics();
    Invalidate(FALSE);
    HWND edit = ::GetDlgItem(m_hWnd, kEditPartId);
    // The null test lets InitializeCombo run again without subclassing an edit that is already
    // attached.
    if (edit != nullptr && m_wndEdit.m_hWnd == nullptr)
        m_wndEdit.SubclassWindow(edit);
}

// Rebuilds the colours, the visual style handle and the button width for m_nTheme. Defaults are
// set first and the theme blocks then overwrite them, so their order matters: theme 5 passes
// through the block it shares with 4, 8 and 9 and then replaces part of the result. Must run again
// whenever the theme, system colours or font change, since painting reads only the stored values.
void CKitComboBox::RefreshMetrics()
{
    KitRefreshColors();
    const COLORREF c5 = KitColor(5), c13 = KitColor(13), c15 = KitColor(15), c16 = KitColor(16);
    m_clrBorderDisabled = m_clrBorderHot = m_clrBorderNormal = KitColor(COLOR_BTNSHADOW);
    m_clrButtonPressed = m_clrButtonHot = m_clrButtonNormal = KitColor(COLOR_BTNFACE);
    m_clrButtonArrowPressed = m_clrButtonArrowHot = m_clrButtonArrowNormal = KitColor(18);
    const int theme = m_nTheme;
    if (theme == 1)
        m_clrBorderHot = m_clrBorderNormal = KitColor(COLOR_WINDOWFRAME);
    if (theme == 10) {
        m_clrBorderNormal = RGB(133, 145, 162);
        m_clrBorderHot = RGB(229, 195, 101);
        m_clrBorderDisabled = RGB(164, 173, 186);
        m_clrButtonNormal = RGB(241, 243, 248);
        m_grcButton.SetStandardColors(RGB(255, 255, 255), RGB(255, 255, 255));
        m_grcButtonHilite.SetStandardColors(RGB(255, 252, 242), RGB(255, 236, 181));
        m_grcButtonPushed.SetStandardColor(RGB(255, 232, 166));
        m_clrButtonArrowNormal = m_clrButtonArrowPressed = RGB(27, 41, 62);
    }
    if (theme == 4 || theme == 5 || theme == 8 || theme == 9) {
        m_clrBorderHot = KitColor(32);
        m_clrButtonHot = KitColor(31);
        m_clrButtonPressed = KitColor(33);
        m_clrButtonArrowHot = KitColor(45);
        m_clrButtonArrowPressed = KitColor(47);
        // Only themes 5, 8, 9 and 10 get gradient colours in this method; DrawFlat uses the same
        // four numbers to decide whether it may read the m_grc members. A new gradient theme has
        // to be added in both places.
        if (theme == 8 || theme == 9) {
            m_grcButton.SetStandardColors(KitBlendColors(c15, c5, 40), c15);
            switch (KitSystemTheme()) {
            case 1: case 4:
                m_grcButtonHilite.SetStandardColor(RGB(193, 210, 238));
                m_grcButtonPushed.SetStandardColor(RGB(152, 181, 226));
                break;
            case 2:
                m_grcButtonHilite.SetStandardColor(RGB(182, 198, 141));
                m_grcButtonPushed.SetStandardColor(c13);
                break;
            case 3:
                m_grcButtonHilite.SetStandardColors(RGB(255, 242, 200), RGB(255, 210, 148));
                m_grcButtonPushed.SetStandardColors(RGB(254, 149, 82), RGB(255, 207, 139));
                break;
            case 5:
                m_grcButtonHilite.SetStandardColors(RGB(228, 245, 252), RGB(124, 177, 205));
                m_grcButtonPushed.SetStandardColors(RGB(237, 248, 253), RGB(129, 192, 224));
                break;
            default:
                m_grcButtonHilite.SetStandardColor(KitBlendColors(c13, c5, 30));
                m_grcButtonPushed.SetStandardColor(KitBlendColors(c13, c5, 50));
                break;
            }
        }
    }
    if (theme == 2) {
        m_clrButtonPressed = KitBlendColors(c16, c15, 50);
        m_clrButtonHot = KitBlendColors(c15, c5, 30);
    }
    if (theme == 5) {
        KitRefreshColors();
        const int kind = KitSystemTheme();
        switch (kind) {
        case 1: case 4: case 5:
            m_clrBorderNormal = RGB(147, 181, 231);
            m_clrBorderHot = RGB(0, 0, 128);
            m_grcButton.SetStandardColors(RGB(227, 239, 255), RGB(147, 181, 231));
            break;
        case 2:
            m_clrBorderNormal = RGB(194, 206, 159);
            m_clrBorderHot = RGB(63, 93, 56);
            m_grcButton.SetStandardColors(RGB(236, 240, 213), RGB(194, 206, 159));
            break;
        case 3:
            m_clrBorderNormal = RGB(186, 185, 205);
            m_clrBorderHot = RGB(75, 75, 11);
            m_grcButton.SetStandardColors(RGB(233, 231, 241), RGB(186, 185, 205));
            break;
        default:
            m_clrBorderNormal = m_clrBorderHot = c16;
            m_grcButton.SetStandardColors(KitBlendColors(c15, c5, 330), KitBlendColors(c15, c5, 800));
            break;
        }
        m_grcButtonHilite.SetStandardColors(RGB(255, 242, 200), RGB(255, 212, 151));
        m_grcButtonPushed.SetStandardColors(RGB(254, 142, 75), RGB(255, 207, 139));
        // With kind 0 the button and arrow colours taken from KitColor above stay in force; other
        // kinds get fixed colours and black arrows for hot and pressed.
        if (kind != 0) {
            m_clrButtonHot = RGB(255, 238, 194);
            m_clrButtonPressed = RGB(254, 128, 62);
            m_clrButtonArrowHot = m_clrButtonArrowPressed = 0;
        }
    }
    if (theme == 7) {
        m_clrBorderHot = KitSkinColor(L"RibbonComboBox", L"BorderHilite", COLORREF(-1));
        m_clrBorderNormal = KitSkinColor(L"RibbonComboBox", L"Border", COLORREF(-1));
        m_clrBorderDisabled = KitSkinColor(L"RibbonComboBox", L"BorderDisabled", COLORREF(-1));
    }
    m_themeComboBox->OpenThemeData(nullptr, L"COMBOBOX");
    // Colours can be refreshed before the window exists, but the font can only be measured
    // afterwards. Until then m_nThumbWidth keeps its earlier value, 15 from the constructor.
    if (::IsWindow(m_hWnd)) {
        CClientDC dc(this);
        HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
        HGDIOBJ old = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
        TEXTMETRICW metrics = {};
        ::GetTextMetricsW(dc.m_hDC, &metrics);
        // The control's font must be out of the device context again before the context is
        // released.
        if (old != nullptr)
            ::SelectObject(dc.m_hDC, old);
        // The button is two average characters plus 4 wide, at least 15 and at most one more than
        // a scroll bar. With a scroll bar of 17, an average width of 5 gives 14 and is raised to
        // 15, 6 gives 16, and 8 gives 20 and is cut to 18. The upper limit is applied last and
        // wins if the two conflict.
        m_nThumbWidth = std::min(std::max(2 * int(metrics.tmAveCharWidth) + 4, 15),
            ::GetSystemMetrics(SM_CXVSCROLL) + 1);
    }
}

BOOL CKitComboBox::IsCustomDrawn()
{
    return m_nTheme != 0 || (m_bUseVisualStyle && m_themeComboBox->IsAppThemed());
}

void CKitComboBox::RedrawIfCustomDrawn()
{
    // The low two style bits hold the combo box type. The simple type is left to the system by
    // OnPaint, so hot and focus changes do not alter its look and need no repaint.
    if (::IsWindow(m_hWnd) && (GetStyle() & 3) != CBS_SIMPLE && IsCustomDrawn())
        Invalidate(FALSE);
}

// Leave tracking is requested only on the change to hot, since one request lasts until the leave
// message arrives. Without it the control would stay highlighted after the pointer has gone.
void CKitComboBox::SetHot(BOOL bHot)
{
    if (bHot == m_bHot)
        return;
    m_bHot = bHot;
    RedrawIfCustomDrawn();
    if (bHot) {
        TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&track);
    }
}

// Asks the parent for the brush with the same colour messages a standard control sends, so colours
// the parent chooses also apply to the parts painted here. A disabled combo or a read-only child
// counts as static. For example, a disabled combo whose parent returns null gets the button face
// brush. The brush belongs to the parent or the system, so callers must not delete it.
HBRUSH CKitComboBox::GetBackgroundBrush(CDC* pDC)
{
    HWND child = ::GetWindow(m_hWnd, GW_CHILD);
    const BOOL readOnly = !IsWindowEnabled()
        || (child != nullptr && (::GetWindowLongW(child, GWL_STYLE) & ES_READONLY));
    HBRUSH brush = nullptr;
    if (CWnd* parent = GetParent())
        brush = reinterpret_cast<HBRUSH>(parent->SendMessage(readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
            reinterpret_cast<WPARAM>(pDC->m_hDC), reinterpret_cast<LPARAM>(m_hWnd)));
    return brush != nullptr ? brush : ::GetSysColorBrush(readOnly ? COLOR_BTNFACE : COLOR_WINDOW);
}

// Fills only a border nWidth thick and leaves the inside alone. For a 100 by 20 rectangle and
// width 3 the bands cover rows 0 to 2 and 17 to 19 and columns 0 to 2 and 97 to 99. They overlap
// in the corners, which does no harm with a single brush.
void CKitComboBox::FillFrame(CDC* pDC, const CRect& rc, int nWidth, HBRUSH hBrush)
{
    const RECT bands[4] = {{rc.left, rc.top, rc.right, rc.top + nWidth},
        {rc.left, rc.top, rc.left + nWidth, rc.bottom}, {rc.right - nWidth, rc.top, rc.right, rc.bottom},
        {rc.left, rc.bottom - nWidth, rc.right, rc.bottom}};
    for (const RECT& band : bands)
        ::FillRect(pDC->m_hDC, &band, hBrush);
}

// ---- Mouse and focus ------------------------------------------------------------------

void CKitComboBox::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    SetHot(rc.PtInRect(point) && !m_bFocused);
    CComboBox::OnMouseMove(nFlags, point);
}

// The combo also gets this message when the pointer moves onto its own edit child. The cursor
// position tells the two cases apart: over the edit, tracking is handed to the edit and the
// control stays hot; anywhere else it cools down. Together with the edit's OnMouseLeave this
// passes tracking back and forth without flicker.
void CKitComboBox::OnMouseLeave()
{
    Default();
    CRect rcEdit;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    if (::IsWindow(m_wndEdit.m_hWnd)) {
        m_wndEdit.GetWindowRect(&rcEdit);
        if (rcEdit.PtInRect(cursor)) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_wndEdit.m_hWnd, 0};
            ::TrackMouseEvent(&track);
            SetHot(TRUE);
            return;
        }
    }
    SetHot(FALSE);
}

void CKitComboBox::OnSetFocus(CWnd* pOldWnd)
{
    CComboBox::OnSetFocus(pOldWnd);
    m_bFocused = TRUE;
    m_bHot = FALSE;
    RedrawIfCustomDrawn();
}

void CKitComboBox::OnKillFocus(CWnd* pNewWnd)
{
    CComboBox::OnKillFocus(pNewWnd);
    // The null test matters for a drop-down list. With no edit, m_wndEdit.m_hWnd is null, and when
    // focus goes to no window the new handle is null too; the first comparison alone would take
    // that for a move into the edit and leave m_bFocused set.
    if (AfxGetSafeHwnd(pNewWnd) != m_wndEdit.m_hWnd || m_wndEdit.m_hWnd == nullptr) {
        m_bFocused = FALSE;
        RedrawIfCustomDrawn();
    }
}

void CKitComboBox::OnSysColorChange()
{
    CComboBox::OnSysColorChange();
    RefreshMetrics();
    Invalidate(FALSE);
}

BOOL CKitComboBox::OnCloseUp()
{
    if (IsCustomDrawn())
        Invalidate(TRUE);
    // FALSE lets the reflected notification go on to the parent, which would otherwise never see
    // CBN_CLOSEUP. OnEditUpdate returns FALSE for the same reason.
    return FALSE;
}

// ---- Keys and auto-completion -----------------------------------------------------

BOOL CKitComboBox::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) {
        const WPARAM key = pMsg->wParam;
        // Completion is held off from key down to key up of a deleting key. Otherwise OnEditUpdate
        // would put back the text just removed. The flag has to span the whole press because
        // Delete acts on the key down message, whereas Backspace acts on the character message
        // that follows it.
        if (key == VK_BACK || key == VK_DELETE) {
            if (m_bAutoComp)
                m_bDisableAC = (pMsg->message == WM_KEYDOWN);
        }
        // These keys go the normal way so that dialog navigation and the default and cancel
        // buttons keep working.
        if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE)
            return CComboBox::PreTranslateMessage(pMsg);
        // An error here means there is no edit part. If there is one, the key is delivered
        // directly and reported as handled, so accelerators of the surrounding windows cannot take
        // editing keys such as Delete first.
        if (SendMessage(CB_GETEDITSEL) != CB_ERR) {
            ::TranslateMessage(pMsg);
            ::DispatchMessageW(pMsg);
            return TRUE;
        }
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

// Completes the typed text with the first list item that begins with it. With "London" in the list
// and "Lo" typed, the length is 2 and the caret is at 2; SelectString puts "London" in the edit
// and "ndon" is then selected, so typing "n" replaces that tail and gives "Lon". Empty text is
// left alone.
BOOL CKitComboBox::OnEditUpdate()
{
    if (!m_bAutoComp || m_bDisableAC)
        return FALSE;
    CString text;
    GetWindowText(text);
    const int length = text.GetLength();
    if (length == 0)
        return FALSE;
    // Read before SelectString, which replaces the edit text and with it the caret position.
    const DWORD selection = GetEditSel();
    const BOOL hasSelection = selection != DWORD(CB_ERR);
    const int start = LOWORD(selection), end = HIWORD(selection);
    if (SelectString(-1, text) == CB_ERR) {
        SetWindowText(text);
        if (hasSelection)
            SetEditSel(start, end);
    }
    // The added tail is selected only if the caret was at the end of the typed text. When the user
    // edits in the middle, the old selection is restored so that the caret does not jump.
    if (!hasSelection || end >= length)
        SetEditSel(length, -1);
    else
        SetEditSel(start, end);
    return FALSE;
}

// ---- Painting --------------------------------------------------------------------------

void CKitComboBox::OnPaint()
{
    CPaintDC paintDC(this);
    CRect rc;
    GetClientRect(&rc);
    CKitBufferDC dc(paintDC.m_hDC, rc);
    HBRUSH brush = GetBackgroundBrush(&dc);
    ::FillRect(dc.m_hDC, &rc, brush);
    // The system draws a simple combo into the buffer, as it has no drop-down button to replace.
    // Below, an active visual style takes precedence over the theme number, and themes 0 and 6
    // fall through to system drawing.
    if ((GetStyle() & 3) == CBS_SIMPLE) {
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
        return;
    }
    if (m_bUseVisualStyle && m_themeComboBox->IsAppThemed())
        DrawVisualStyle(&dc, rc, brush);
    else if (m_nTheme == 7)
        DrawSkin(&dc, rc, brush);
    else if (m_nTheme != 0 && m_nTheme != 6)
        DrawFlat(&dc, rc, brush);
    else
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
}

void CKitComboBox::DrawVisualStyle(CDC* pDC, CRect rc, HBRUSH brush)
{
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
    if (m_themeComboBox->IsAppThemeReady())
        return;  // the platform drew its own visual style
    // Removes any clipping left in the context by the system's drawing, since the button column
    // and border painted next lie outside the text area.
    pDC->SelectClipRgn(nullptr);
    const BOOL dropped = GetDroppedState();
    // State numbers of the visual style's drop-down button: 1 normal, 2 hot, 3 pressed, 4
    // disabled. Pressed needs both an open list and the left mouse button held down, so a list
    // opened from the keyboard does not show a pressed button.
    int state = 1;
    if (!IsWindowEnabled())
        state = 4;
    else if (dropped && ::GetKeyState(VK_LBUTTON) < 0)
        state = 3;
    else if (m_bHot || m_bFocused || ::GetCapture() == m_hWnd)
        state = 2;
    const BOOL left = (GetExStyle() & WS_EX_RIGHT) != 0;
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    CRect column = rc;
    if (left)
        column.right = column.left + cx + 3;
    else
        column.left = column.right - cx - 3;
    ::FillRect(pDC->m_hDC, &column, brush);
    CRect text = rc;
    text.DeflateRect(2, 2);
    if (left)
        text.left += cx;
    else
        text.right -= cx;
    // Protects the text already drawn by the system while the themed border is painted over the
    // whole client area. With a width of 120, a height of 22 and a scroll bar of 17, the text area
    // spans 2 to 101 across and 2 to 20 down, and the button spans 102 to 119.
    pDC->ExcludeClipRect(&text);
    m_themeComboBox->DrawThemeBackground(pDC->m_hDC, 0, state, &rc, nullptr);
    CRect button = rc;
    button.DeflateRect(1, 1);
    if (left)
        button.right = button.left + cx;
    else
        button.left = button.right - cx;
    m_themeComboBox->DrawThemeBackground(pDC->m_hDC, CP_DROPDOWNBUTTON, state, &button, nullptr);
}

// Common start of DrawFlat and DrawSkin: the system draws the text, then its border and button are
// wiped with the background brush. nColumnWidth is not the full column width but the margin added
// to the scroll bar width when the button is on the right. As RefreshMetrics limits m_nThumbWidth
// to one more than the scroll bar, the returned button fits inside the wiped column.
CRect CKitComboBox::PaintFlatBase(CDC* pDC, const CRect& rc, HBRUSH brush, int nColumnWidth)
{
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
    pDC->SelectClipRgn(nullptr);
    const BOOL left = (GetExStyle() & WS_EX_RIGHT) != 0;
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    FillFrame(pDC, rc, 3, brush);
    CRect column = rc;
    if (left)
        column.right = column.left + cx + 3;
    else
        column.left = column.right - cx - nColumnWidth;
    ::FillRect(pDC->m_hDC, &column, brush);
    CRect button = rc;
    if (left)
        button.right = button.left + m_nThumbWidth;
    else
        button.left = button.right - m_nThumbWidth;
    return button;
}

void CKitComboBox::DrawFlat(CDC* pDC, CRect rc, HBRUSH brush)
{
    CRect button = PaintFlatBase(pDC, rc, brush, 3);
    const BOOL dropped = GetDroppedState();
    const BOOL hot = m_bHot || m_bFocused;
    const BOOL enabled = IsWindowEnabled();
    const BOOL left = (GetExStyle() & WS_EX_RIGHT) != 0;
    const bool gradients = m_nTheme == 5 || m_nTheme == 8 || m_nTheme == 9 || m_nTheme == 10;
    // A flat combo gets a visible border and button only when hot, dropped or disabled; a non-flat
    // one has them in every state. Each path below shrinks button by one pixel on each side, which
    // the arrow size further down relies on.
    if (hot || dropped || !enabled || !m_bFlatStyle) {
        if (m_nTheme == 3) {
            if (m_bFlatStyle && !enabled) {
                pDC->Draw3dRect(&rc, KitColor(16), KitColor(16));
                button.DeflateRect(1, 1);
            } else {
                pDC->Draw3dRect(&rc, KitColor(16), KitColor(20));
                CRect inner = rc;
                inner.DeflateRect(1, 1);
                pDC->Draw3dRect(&inner, KitColor(15), KitColor(15));
                button.DeflateRect(1, 1);
                pDC->FillSolidRect(&button, dropped ? m_clrButtonPressed : hot ? m_clrButtonHot : m_clrButtonNormal);
                if (dropped)
                    pDC->Draw3dRect(&button, KitColor(16), KitColor(20));
                else
                    pDC->Draw3dRect(&button, KitColor(20), KitColor(16));
            }
        } else {
            const COLORREF border = !enabled ? KitColor(16) : hot ? m_clrBorderHot : m_clrBorderNormal;
            pDC->Draw3dRect(&rc, border, border);
            if (gradients && enabled) {
                // Theme 10 shows hover as two solid halves instead of a gradient. An odd height
                // gives the extra row to the lower half: 21 rows split into 10 and 11.
                if (m_nTheme == 10 && hot && !dropped) {
                    CRect upper = button, lower = button;
                    upper.bottom = lower.top = button.top + button.Height() / 2;
                    pDC->FillSolidRect(&upper, m_grcButtonHilite.clrLight);
                    pDC->FillSolidRect(&lower, m_grcButtonHilite.clrDark);
                } else {
                    KitGradientFill(pDC, &button,
                        dropped ? m_grcButtonPushed : hot ? m_grcButtonHilite : m_grcButton, FALSE);
                }
            } else {
                pDC->FillSolidRect(&button, dropped ? m_clrButtonPressed : hot ? m_clrButtonHot : m_clrButtonNormal);
            }
            pDC->Draw3dRect(&button, border, border);
            button.DeflateRect(1, 1);
            if (m_nTheme == 1 && !dropped)
                pDC->Draw3dRect(&button, KitColor(20), KitColor(20));
        }
    } else {
        // At rest a flat combo blends in: the outer edge takes the face colour and a one-pixel
        // ring of background separates the button face from it.
        pDC->Draw3dRect(&rc, KitColor(15), KitColor(15));
        button.DeflateRect(1, 1);
        if (gradients)
            KitGradientFill(pDC, &button, m_grcButton, FALSE);
        else
            pDC->FillSolidRect(&button, m_clrButtonNormal);
        FillFrame(pDC, button, 1, brush);
    }
    const int centreX = (button.left + button.right) / 2, centreY = (button.top + button.bottom) / 2;
    // Half the width of the arrow's base, and also its height. A 16 by 22 button shrunk to 14 by
    // 20 gives 7 - 4 = 3, so the base is 6 wide and starts 1 above the centre. The minimum of 2
    // keeps the arrow visible on narrow buttons.
    const int s = std::max(button.Width() / 2 - 4, 2);
    const COLORREF arrow = !enabled ? KitColor(40)
        : dropped ? m_clrButtonArrowPressed : hot ? m_clrButtonArrowHot : m_clrButtonArrowNormal;
    const int y = centreY - s / 2;
    KitDrawTriangle(pDC, CPoint(centreX - s, y), CPoint(centreX + s, y), CPoint(centreX, y + s), arrow);
    // Paints over the line between text and button. Since button was shrunk by one, its former
    // inner edge now lies at left - 1, or at right when the button is on the left side.
    if (!enabled && m_bFlatStyle)
        pDC->FillSolidRect(left ? button.right : button.left - 1, rc.top, 1, rc.Height(), m_clrButtonNormal);
}

void CKitComboBox::DrawSkin(CDC* pDC, CRect rc, HBRUSH brush)
{
    // Without the skin picture the system's own drawing is used, so the combo remains usable.
    if (!KitHasSkinImage(L"TOOLBARBUTTONSCOMBODROPDOWN")) {
        DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(pDC->m_hDC), 0);
        return;
    }
    CRect button = PaintFlatBase(pDC, rc, brush, 2);
    const BOOL dropped = GetDroppedState();
    const BOOL hot = m_bHot || m_bFocused;
    const BOOL enabled = IsWindowEnabled();
    // Index of the picture used for the button, out of five: 0 at rest, 2 hot, 3 dropped, 4
    // disabled. Disabled is tested first and dropped before hot, so an open list shows as dropped
    // even though it usually has the focus as well.
    int state = 0;
    if (!enabled) {
        pDC->Draw3dRect(&rc, m_clrBorderDisabled, m_clrBorderDisabled);
        state = 4;
    } else if (dropped) {
        pDC->Draw3dRect(&rc, m_clrBorderNormal, m_clrBorderNormal);
        state = 3;
    } else if (hot) {
        pDC->Draw3dRect(&rc, m_clrBorderNormal, m_clrBorderNormal);
        state = 2;
    } else if (m_bFlatStyle) {
        pDC->Draw3dRect(&rc, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE));
        CRect inner = rc;
        inner.DeflateRect(1, 1);
        pDC->Draw3dRect(&inner, ::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOW));
    } else {
        pDC->Draw3dRect(&rc, m_clrBorderNormal, m_clrBorderNormal);
    }
    const RECT margins = {2, 2, 2, 2};
    KitDrawSkinPart(pDC, L"TOOLBARBUTTONSCOMBODROPDOWN", button, state, 5, margins, COLORREF(-1));
    // Holds only the top left corner of the centred 5 by 4 glyph; glyphRect adds the size. For a
    // button 16 wide and 22 high, the glyph starts 5 from the left and 10 from the top.
    const RECT glyph = {button.left + (button.Width() - 5) / 2, button.top + 1 + (button.Height() - 4) / 2, 0, 0};
    const RECT glyphRect = {glyph.left, glyph.top, glyph.left + 5, glyph.top + 4};
    const RECT none = {0, 0, 0, 0};
    KitDrawSkinPart(pDC, L"TOOLBARBUTTONDROPDOWNGLYPH", glyphRect, !enabled ? 3 : hot ? 1 : 0, 4, none,
        RGB(255, 0, 255));
    // At rest the button's left column is recoloured to match the frame drawn above. The first and
    // last rows are left out so that the frame itself is not overwritten.
    if (!hot && !dropped) {
        COLORREF clr = m_bFlatStyle ? ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE)
                                    : (enabled ? m_clrBorderNormal : m_clrBorderDisabled);
        pDC->FillSolidRect(button.left, button.top + 1, 1, button.Height() - 2, clr);
    }
}
