// KitButton.cpp: CKitButton (see KitButton.h). The icon operations are in
// KitButtonIcon.cpp.
#include "toolkit/controls/KitButton.h"

#include <vssym32.h>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitButtonTheme.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/controls/KitEdit.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/WinThemeWrapper.h"

// Paints a platform button window through a replaceable theme and keeps push, hot and check state
// of its own beside the window's. Paint and print messages meet in OnDraw, which prepares font and
// background and calls DrawButton, which hands over to the theme. Handlers for state changes
// invalidate the window, so that the next paint shows the new state. Drop-down presses from mouse
// and keyboard end in OnDropDown, which holds m_nPushState at 2 while the parent handles the
// notification. DrawButton needs a theme, so the constructor already sets one.
IMPLEMENT_DYNAMIC(CKitButton, CButton)

BEGIN_MESSAGE_MAP(CKitButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_MESSAGE(WM_SETFOCUS, OnInvalidateAfterDefault)
    ON_MESSAGE(WM_KILLFOCUS, OnInvalidateAfterDefault)
    ON_MESSAGE(WM_CAPTURECHANGED, OnInvalidateAfterDefault)
    ON_MESSAGE(BM_SETCHECK, OnInvalidateAfterDefault)
    ON_MESSAGE(BM_SETSTYLE, OnInvalidateAfterDefault)
    ON_WM_ENABLE()
    ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
    ON_MESSAGE(BM_SETSTATE, OnSetState)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_SETCONTROLTHEME, OnSetControlTheme)
END_MESSAGE_MAP()

CKitButton::CKitButton()
    : m_nPushState(0), m_bHot(FALSE), m_pTheme(nullptr), m_nChecked(0), m_bFlatStyle(FALSE), m_bUseVisualStyle(TRUE),
      m_nImageAlignment(0xF00), m_nBorderGap(4), m_nPushButtonStyle(0), m_nImageGap(3), m_nTextImageRelation(kImageBeforeText),
      m_pIcon(nullptr), m_nGroupBoxStyle(0), m_bShowFocus(TRUE), m_hBuddyEdit(nullptr),
      m_pToolTipContext(new CKitToolTipContext()), m_pMarkupContext(nullptr), m_pMarkupElement(nullptr)
{
    // A virtual call made during construction runs CKitButton's own version, so a derived SetTheme
    // is not reached here. No window exists yet, so nothing is invalidated.
    SetTheme(0);
}

CKitButton::~CKitButton()
{
    if (m_pTheme != nullptr)
        m_pTheme->InternalRelease();
    // Passing null drops the button's reference to its icon; no redraw is wanted this late.
    SetIconObject(nullptr, FALSE);
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->InternalRelease();
    ReleaseMarkupElement(m_pMarkupElement);
    ReleaseMarkupContext(m_pMarkupContext);
}

// ---- State ---------------------------------------------------------------------------------

BOOL CKitButton::IsPushButtonStyle(DWORD dwStyle)
{
    // BS_PUSHLIKE lies outside the type bits, so it is tested on the full style. A push-like check
    // box or radio button therefore counts as a push button, also for where its check state is
    // kept.
    const DWORD kind = dwStyle & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW || (dwStyle & BS_PUSHLIKE);
}

int CKitButton::IsPushed()
{
    return m_nPushState;
}

BOOL CKitButton::IsHighlighted()
{
    // Holding the capture counts as highlighted, so a button being pressed keeps that look when
    // the pointer slides off it.
    return m_bHot || (m_hWnd != nullptr && ::GetCapture() == m_hWnd);
}

int CKitButton::GetChecked()
{
    // Push kinds keep their check state in m_nChecked, as the platform holds none for a plain push
    // button; other kinds ask the window. SetChecked makes the same split.
    if (!::IsWindow(m_hWnd) || IsPushButtonStyle())
        return m_nChecked;
    return int(SendMessage(BM_GETCHECK));
}

void CKitButton::SetChecked(int nChecked)
{
    if (::IsWindow(m_hWnd) && !IsPushButtonStyle()) {
        SendMessage(BM_SETCHECK, WPARAM(nChecked));
        return;
    }
    m_nChecked = nChecked;
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

UINT CKitButton::GetTextAlignment() const
{
    const DWORD style = GetStyle();
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
    // so each works as a mask for its direction. A push button with only BS_LEFT gives 0x100 |
    // 0xC00 = 0xD00: left, centred vertically.
    const UINT h = style & BS_CENTER, v = style & BS_VCENTER;
    if (h != 0 && v != 0)
        return h | v;
    const UINT vertical = v != 0 ? v : BS_VCENTER;
    const UINT horizontal = h != 0 ? h : (IsPushButtonStyle(style) ? BS_CENTER : BS_LEFT);
    return horizontal | vertical;
}

void CKitButton::GetButtonRect(LPRECT lpRect)
{
    GetClientRect(lpRect);
    // A buddy edit adjusts the rectangle, so hit tests must use this method and not the client
    // area.
    if (CWnd* buddy = BuddyEdit()) {
        CRect rc = *lpRect;
        static_cast<CKitEdit*>(buddy)->AdjustBuddyRect(this, rc, 4);
        *lpRect = rc;
    }
}

CWnd* CKitButton::BuddyEdit() const
{
    if (m_hBuddyEdit == nullptr)
        return nullptr;
    // Finds only an edit that already has a permanent wrapper object, without creating a temporary
    // one. The class check is what makes the casts to CKitEdit in the callers valid.
    CWnd* buddy = CWnd::FromHandlePermanent(m_hBuddyEdit);
    return buddy != nullptr && buddy->IsKindOf(RUNTIME_CLASS(CKitEdit)) ? buddy : nullptr;
}

void CKitButton::GetButtonText(CString& strText)
{
    strText.Empty();
    if (::IsWindow(m_hWnd))
        GetWindowText(strText);
}

COLORREF CKitButton::GetButtonTextColor()
{
    return ::GetSysColor(COLOR_BTNTEXT);
}

COLORREF CKitButton::GetButtonBackColor()
{
    return ::GetSysColor(COLOR_BTNFACE);
}

CSize CKitButton::GetMarkSize(BOOL bCheckBox)
{
    // The 13 by 13 size stands when visual styles are off or the part size cannot be read.
    CSize size(13, 13);
    if (m_bUseVisualStyle && m_pTheme != nullptr && m_pTheme->GetThemeWrapper()->IsAppThemed()) {
        CRect rc;
        GetButtonRect(&rc);
        CClientDC dc(this);
        SIZE part = {};
        if (SUCCEEDED(m_pTheme->GetThemeWrapper()->GetThemePartSize(dc.m_hDC, bCheckBox ? BP_CHECKBOX : BP_RADIOBUTTON,
                1, &rc, TS_TRUE, &part)))
            size = part;
    }
    return size;
}

// ---- Themes ---------------------------------------------------------------------------------

BOOL CKitButton::SetTheme(int nThemeId)
{
    if (m_pTheme != nullptr) {
        m_pTheme->InternalRelease();
        m_pTheme = nullptr;
    }
    switch (nThemeId) {
    case 1: m_pTheme = new CKitButtonFlatTheme(); break;
    case 2: m_pTheme = new CKitButtonUltraFlatTheme(); break;
    case 3: m_pTheme = new CKitButtonOffice2000Theme(); break;
    case 4: m_pTheme = new CKitButtonOfficeXPTheme(); break;
    case 5: m_pTheme = new CKitButtonOffice2003Theme(); break;
    case 7: m_pTheme = new CKitButtonResourceTheme(); break;
    default: m_pTheme = new CKitButtonTheme(); break;
    }
    // Only id 0 draws with visual styles. Id 6 and unknown ids get the same theme class, but with
    // them off.
    m_bUseVisualStyle = nThemeId == 0;
    RefreshMetrics();
    return m_pTheme != nullptr;
}

void CKitButton::RefreshMetrics()
{
    if (m_pTheme != nullptr)
        m_pTheme->RefreshMetrics(this);
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

LRESULT CKitButton::OnSetControlTheme(WPARAM wParam, LPARAM)
{
    SetTheme(int(wParam));
    return 0;
}

void CKitButton::UpdateMarkup()
{
    if (m_pMarkupContext == nullptr)
        return;
    // OnSetText calls this after the platform has stored the caption, so the text read here is the
    // new one.
    ReleaseMarkupElement(m_pMarkupElement);
    CString text;
    GetWindowText(text);
    m_pMarkupElement = ParseMarkupText(m_pMarkupContext, text);
}

// ---- Painting -------------------------------------------------------------------------------

void CKitButton::DrawButton(CDC* pDC)
{
    if (CWnd* buddy = BuddyEdit()) {
        CRect rc;
        GetClientRect(&rc);
        static_cast<CKitEdit*>(buddy)->DrawBuddyFrame(this, pDC, rc, 4);
    }
    m_pTheme->DrawButton(pDC, this);
}

void CKitButton::OnDraw(CDC* pDC)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (GetButtonKind() == BS_GROUPBOX) {
        // A group box is drawn straight onto the given DC with no background fill, so what is
        // already inside its frame is not painted over here.
        HGDIOBJ old = font ? ::SelectObject(pDC->m_hDC, font) : nullptr;
        ::SetBkColor(pDC->m_hDC, ::GetSysColor(COLOR_BTNFACE));
        ::SetBkMode(pDC->m_hDC, TRANSPARENT);
        DrawButton(pDC);
        if (old != nullptr)
            ::SelectObject(pDC->m_hDC, old);
        return;
    }
    CRect rc;
    GetClientRect(&rc);
    CKitBufferDC dc(pDC->m_hDC, rc);
    HBRUSH brush = nullptr;
    // The parent gets the buffer's DC, so text colours it sets there apply to the drawing that
    // follows. Its brush fills the background, and a null answer falls back to the button face
    // colour.
    if (CWnd* parent = GetParent())
        brush = reinterpret_cast<HBRUSH>(parent->SendMessage(WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.m_hDC),
            reinterpret_cast<LPARAM>(m_hWnd)));
    if (brush != nullptr)
        ::FillRect(dc.m_hDC, &rc, brush);
    else
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    DrawButton(&dc);
    if (old != nullptr)
        ::SelectObject(dc.m_hDC, old);
}

BOOL CKitButton::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased, because OnDraw fills it itself; erasing first would
    // flicker.
    return TRUE;
}

void CKitButton::OnPaint()
{
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CKitButton::OnPrintClient(WPARAM wParam, LPARAM lParam)
{
    if ((lParam & PRF_CLIENT) != 0) {
        OnDraw(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 1;
    }
    return Default();
}

// ---- Messages ---------------------------------------------------------------------------------

BOOL CKitButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Comes first so that the metrics are refreshed even when the markup element consumes the
    // message below.
    if (message == WM_SYSCOLORCHANGE || message == WM_SETTINGCHANGE)
        RefreshMetrics();
    if (m_pMarkupElement != nullptr && HandleMarkupMessage(m_pMarkupElement, message, wParam, lParam, pResult))
        return TRUE;
    if (m_pToolTipContext != nullptr && !m_strTooltip.IsEmpty())
        m_pToolTipContext->FilterMessage(this, message, wParam, lParam);
    return CButton::OnWndMsg(message, wParam, lParam, pResult);
}

LRESULT CKitButton::DefaultHidden()
{
    // Only a button that was visible gets the bit back, so a hidden one stays hidden.
    const BOOL visible = (GetStyle() & WS_VISIBLE) != 0;
    if (visible)
        ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) & ~WS_VISIBLE);
    const LRESULT result = Default();
    if (visible)
        ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) | WS_VISIBLE);
    return result;
}

LRESULT CKitButton::OnSetState(WPARAM wParam, LPARAM)
{
    DefaultHidden();
    // During OnDropDown the parent's handler may cause more state messages; they must not
    // overwrite the value 2.
    if (m_nPushState == 2)
        return 0;
    m_nPushState = wParam != 0 ? 1 : 0;
    Invalidate(FALSE);
    // Styles 1, 2 and 4 drop down as soon as the button goes down, and OnDropDown resets the state
    // to 0 afterwards. Style 3 is missing because OnLButtonDown handles its drop-down part.
    if (m_nPushState == 1 && (m_nPushButtonStyle == 1 || m_nPushButtonStyle == 2 || m_nPushButtonStyle == 4)
        && IsPushButtonStyle())
        OnDropDown();
    return 0;
}

LRESULT CKitButton::OnSetText(WPARAM, LPARAM)
{
    const LRESULT result = DefaultHidden();
    UpdateMarkup();
    Invalidate(FALSE);
    return result;
}

LRESULT CKitButton::OnInvalidateAfterDefault(WPARAM, LPARAM)
{
    // The platform must update its state first, and it may paint its own look while doing so; the
    // immediate repaint then covers that.
    const LRESULT result = Default();
    Invalidate(FALSE);
    UpdateWindow();
    return result;
}

void CKitButton::OnEnable(BOOL)
{
    Invalidate(FALSE);
    UpdateWindow();
}

LRESULT CKitButton::OnUpdateUIState(WPARAM wParam, LPARAM lParam)
{
    // Goes directly to DefWindowProcW, so the focus and accelerator cues are updated without the
    // button class's own procedure running.
    const LRESULT result = ::DefWindowProcW(m_hWnd, WM_UPDATEUISTATE, wParam, lParam);
    Invalidate(FALSE);
    return result;
}

void CKitButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (GetButtonKind() == BS_GROUPBOX)
        return;
    CButton::OnMouseMove(nFlags, point);
    CRect rc;
    GetButtonRect(&rc);
    const BOOL hot = rc.PtInRect(point);
    // Repaints only on a change. Leave tracking ends once it has fired, so it is requested again
    // on each entry.
    if (hot != m_bHot) {
        m_bHot = hot;
        Invalidate(FALSE);
        if (hot) {
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
            ::TrackMouseEvent(&track);
        }
    }
}

void CKitButton::OnMouseLeave()
{
    if (GetButtonKind() == BS_GROUPBOX)
        return;
    Default();
    if (m_bHot) {
        m_bHot = FALSE;
        Invalidate(FALSE);
    }
}

void CKitButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_nPushButtonStyle == 3) {
        CRect rc;
        GetButtonRect(&rc);
        // The drop-down part is the rightmost m_nBorderGap + 16 pixels: with the initial gap of 4
        // and a right edge of 100, it starts at x = 80. A press there skips the platform's
        // handling, so no normal click follows.
        if (point.x >= rc.right - (m_nBorderGap + 16) && rc.PtInRect(point)) {
            OnDropDown();
            return;
        }
    }
    CButton::OnLButtonDown(nFlags, point);
}

void CKitButton::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if ((nChar == VK_SPACE && m_nPushButtonStyle >= 1 && m_nPushButtonStyle <= 4)
        || (nChar == VK_RETURN && (m_nPushButtonStyle == 1 || m_nPushButtonStyle == 2))) {
        OnDropDown();
        return;
    }
    CButton::OnChar(nChar, nRepCnt, nFlags);
}

void CKitButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // These keys are kept from the platform, which would otherwise start a press on the space bar;
    // OnChar opens the drop-down.
    if ((nChar == VK_SPACE && m_nPushButtonStyle >= 1 && m_nPushButtonStyle <= 4)
        || (nChar == VK_RETURN && (m_nPushButtonStyle == 1 || m_nPushButtonStyle == 2 || m_nPushButtonStyle == 4)))
        return;
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

UINT CKitButton::OnGetDlgCode()
{
    UINT code = UINT(Default());
    const MSG* current = GetCurrentMessage();
    const MSG* queried = reinterpret_cast<const MSG*>(current->lParam);
    // The dialog manager passes the message it is asking about, or null for a general query.
    // Claiming Enter keeps it from going to the dialog's default button.
    if (queried != nullptr) {
        if (m_nPushButtonStyle >= 1 && m_nPushButtonStyle <= 4 && queried->message == WM_CHAR
            && queried->wParam == VK_SPACE)
            code |= DLGC_WANTCHARS;
        if ((m_nPushButtonStyle == 1 || m_nPushButtonStyle == 2)
            && (queried->message == WM_KEYDOWN || queried->message == WM_CHAR) && queried->wParam == VK_RETURN)
            code |= DLGC_WANTALLKEYS;
    }
    return code;
}

// ---- Drop-down and tooltips ----------------------------------------------------------------

LRESULT CKitButton::NotifyDropDown()
{
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return 0;
    return parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), KIT_BN_DROPDOWN),
        reinterpret_cast<LPARAM>(m_hWnd));
}

void CKitButton::OnDropDown()
{
    // The notification is sent, not posted, so the button stays in state 2 until the parent's
    // handler returns.
    m_nPushState = 2;
    Invalidate(FALSE);
    NotifyDropDown();
    m_nPushState = 0;
    Invalidate(FALSE);
}

INT_PTR CKitButton::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (m_strTooltip.IsEmpty())
        return -1;
    CRect rc;
    GetClientRect(&rc);
    // The outer 2 pixels give no tooltip: in a client area 100 wide, x from 2 to 97 hits.
    rc.DeflateRect(2, 2);
    if (!rc.PtInRect(point))
        return -1;
    CString title;
    GetWindowText(title);
    CKitToolTipContext::FillToolInfoEx(pTI, m_hWnd, rc, 1, m_strTooltip, title, m_strTooltip, nullptr);
    return 1;
}
