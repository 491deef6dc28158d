// KitEdit.cpp: CKitEdit and its regular-expression engine (see KitEdit.h).
#include "toolkit/controls/KitEdit.h"

#include <vssym32.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "toolkit/controls/KitControlServices.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/WinThemeWrapper.h"

// ---- The VBScript regular-expression interfaces -----------------------------

namespace {

// Draws an edit control with its own two-pixel border and underlines its text in red when the text
// does not fit a regular expression. InitializeEdit takes the border over from a window that has a
// client edge; OnNcCalcSize then reserves the ring and OnNcPaint fills it through DrawBorder, in
// colours RefreshMetrics picks by theme. Focus and hover handlers change flags and ask
// RedrawBorder for a repaint. SetPattern builds an EditPatternMatcher over the VBScript COM
// engine, and OnPaint runs the match each time. On a matcher, CreateEngine has to succeed before
// SetPattern or Execute can do any work.
const CLSID kClsidRegExp = {0x3F4DACA4, 0x160D, 0x11D2, {0xA8, 0xE9, 0x00, 0x10, 0x4B, 0x36, 0x5C, 0x9F}};
const IID kIidRegExp = {0x3F4DACA0, 0x160D, 0x11D2, {0xA8, 0xE9, 0x00, 0x10, 0x4B, 0x36, 0x5C, 0x9F}};
const IID kIidMatch = {0x3F4DACA1, 0x160D, 0x11D2, {0xA8, 0xE9, 0x00, 0x10, 0x4B, 0x36, 0x5C, 0x9F}};
const IID kIidMatchCollection = {0x3F4DACA2, 0x160D, 0x11D2, {0xA8, 0xE9, 0x00, 0x10, 0x4B, 0x36, 0x5C, 0x9F}};

// Calls go by vtable slot, so the methods must keep the order and signatures of the COM interface.
// Moving or inserting a line here would make a call land in a different function.
struct IRegExpVtbl : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Pattern(BSTR* pattern) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Pattern(BSTR pattern) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IgnoreCase(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IgnoreCase(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Global(VARIANT_BOOL* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Global(VARIANT_BOOL value) = 0;
    virtual HRESULT STDMETHODCALLTYPE Execute(BSTR source, IDispatch** matches) = 0;
};

struct IMatchCollectionVtbl : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Item(long index, IDispatch** item) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Count(long* count) = 0;
};

struct IMatchVtbl : IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Value(BSTR* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FirstIndex(long* index) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Length(long* length) = 0;
};

} // namespace

EditPatternMatcher::EditPatternMatcher() : m_pRegExp(nullptr), m_pMatches(nullptr) {}

EditPatternMatcher::~EditPatternMatcher()
{
    if (m_pMatches != nullptr)
        m_pMatches->Release();
    if (m_pRegExp != nullptr)
        m_pRegExp->Release();
}

// Creates the engine once; later calls return at the first test. COM must be initialised for the
// calling thread, otherwise CoCreateInstance fails and the answer is FALSE.
BOOL EditPatternMatcher::CreateEngine()
{
    if (m_pRegExp != nullptr)
        return TRUE;
    IUnknown* unknown = nullptr;
    if (FAILED(::CoCreateInstance(kClsidRegExp, nullptr, CLSCTX_ALL, IID_IUnknown,
            reinterpret_cast<void**>(&unknown))) || unknown == nullptr)
        return FALSE;
    BOOL ok = FALSE;
    // OleRun brings the object to its running state before the typed interface is requested.
    // QueryInterface adds a reference that m_pRegExp keeps until the destructor, so the first
    // pointer is released below whether or not this succeeds.
    if (SUCCEEDED(::OleRun(unknown))
        && SUCCEEDED(unknown->QueryInterface(kIidRegExp, reinterpret_cast<void**>(&m_pRegExp)))
        && m_pRegExp != nullptr)
        ok = TRUE;
    else
        m_pRegExp = nullptr;
    unknown->Release();
    return ok;
}

BOOL EditPatternMatcher::SetPattern(LPCWSTR lpszPattern)
{
    if (m_pRegExp == nullptr)
        return FALSE;
    // A null pattern is sent as an empty one. The BSTR is an input argument, so it stays ours and
    // is freed after the call.
    BSTR pattern = ::SysAllocString(lpszPattern ? lpszPattern : L"");
    HRESULT hr = static_cast<IRegExpVtbl*>(m_pRegExp)->put_Pattern(pattern);
    ::SysFreeString(pattern);
    return SUCCEEDED(hr);
}

// Runs the pattern over the text and returns the number of matches, or 0 on any failure. The
// collection is kept in m_pMatches for GetMatch to read afterwards.
long EditPatternMatcher::Execute(LPCWSTR lpszText)
{
    // The old result goes first, so that after a failed run GetMatch answers FALSE and does not
    // report positions from an earlier text.
    if (m_pMatches != nullptr) {
        m_pMatches->Release();
        m_pMatches = nullptr;
    }
    if (m_pRegExp == nullptr)
        return 0;
    BSTR source = ::SysAllocString(lpszText ? lpszText : L"");
    IDispatch* result = nullptr;
    HRESULT hr = static_cast<IRegExpVtbl*>(m_pRegExp)->Execute(source, &result);
    ::SysFreeString(source);
    if (FAILED(hr) || result == nullptr)
        return 0;
    // The typed pointer holds its own reference, so the plain dispatch pointer can be released at
    // once.
    hr = result->QueryInterface(kIidMatchCollection, reinterpret_cast<void**>(&m_pMatches));
    result->Release();
    if (FAILED(hr) || m_pMatches == nullptr) {
        m_pMatches = nullptr;
        return 0;
    }
    long count = 0;
    if (FAILED(static_cast<IMatchCollectionVtbl*>(m_pMatches)->get_Count(&count)))
        return 0;
    return count;
}

// Reads the position of match nIndex, counted from 0, out of the last Execute. With one match,
// index 0 is valid and index 1 gives FALSE.
BOOL EditPatternMatcher::GetMatch(long nIndex, long* pFirstIndex, long* pLength)
{
    if (m_pMatches == nullptr || pFirstIndex == nullptr || pLength == nullptr)
        return FALSE;
    auto* matches = static_cast<IMatchCollectionVtbl*>(m_pMatches);
    long count = 0;
    if (FAILED(matches->get_Count(&count)) || nIndex >= count)
        return FALSE;
    IDispatch* item = nullptr;
    if (FAILED(matches->get_Item(nIndex, &item)) || item == nullptr)
        return FALSE;
    IDispatch* match = nullptr;
    HRESULT hr = item->QueryInterface(kIidMatch, reinterpret_cast<void**>(&match));
    item->Release();
    if (FAILED(hr) || match == nullptr)
        return FALSE;
    static_cast<IMatchVtbl*>(match)->get_FirstIndex(pFirstIndex);
    static_cast<IMatchVtbl*>(match)->get_Length(pLength);
    match->Release();
    return TRUE;
}

// ---- CKitEdit -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CKitEdit, CEdit)

BEGIN_MESSAGE_MAP(CKitEdit, CKitMaskEdit)
    ON_WM_CREATE()
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnEditChange)
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENUPOPUP()
    ON_UPDATE_COMMAND_UI(0xE120, OnUpdateEditClear)
    ON_UPDATE_COMMAND_UI(0xE123, OnUpdateEditCut)
    ON_UPDATE_COMMAND_UI(0xE122, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(0xE125, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(0xE12A, OnUpdateEditSelectAll)
    ON_UPDATE_COMMAND_UI(0xE12B, OnUpdateEditUndo)
END_MESSAGE_MAP()

CKitEdit::CKitEdit()
    : m_bInitOnSubclass(TRUE), m_bUseVisualStyle(TRUE), m_nTheme(0), m_clrBorder(0), m_clrBorderHot(0),
      m_bOwnBorder(TRUE), m_bHot(FALSE), m_bFocused(FALSE), m_bFlatStyle(FALSE), m_pPatternMatcher(nullptr),
      m_themeEdit(new CKitWinThemeWrapper())
{
}

CKitEdit::~CKitEdit()
{
    delete m_pPatternMatcher;
    delete m_themeEdit;
}

BOOL CKitEdit::PreCreateWindow(CREATESTRUCT& cs)
{
    // This runs just for windows created in code. Clearing the flag keeps PreSubclassWindow from
    // initialising too early, and OnCreate does it instead; a control attached to an existing
    // window never gets here and is set up in PreSubclassWindow.
    m_bInitOnSubclass = FALSE;
    return CKitMaskEdit::PreCreateWindow(cs);
}

void CKitEdit::PreSubclassWindow()
{
    CKitMaskEdit::PreSubclassWindow();
    if (m_bInitOnSubclass)
        InitializeEdit();
}

int CKitEdit::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CKitMaskEdit::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitializeEdit();
    return 0;
}

BOOL CKitEdit::SetEditMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, LPCTSTR lpszDefault)
{
    return CKitMaskEdit::SetEditMask(lpszMask, lpszLiteral, lpszDefault);
}

// Meant to run once per window: it strips the client edge that it also tests, so a second run
// would find no edge and give up the border.
void CKitEdit::InitializeEdit()
{
    RefreshMetrics();
    if (m_bOwnBorder) {
        // Here the flag turns from a wish into a fact: it stays TRUE only if the window really has
        // a client edge to replace. Both platform borders are then removed, or they would show
        // around the drawn one.
        m_bOwnBorder = (GetExStyle() & WS_EX_CLIENTEDGE) != 0;
        if (m_bOwnBorder) {
            ModifyStyleEx(WS_EX_CLIENTEDGE, 0);
            ModifyStyle(WS_BORDER, 0);
        }
        // The frame is computed again in both cases: an edit created in code
        // had its first WM_NCCALCSIZE before it knew whether it owns a border.
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Posted, not sent, so the border is painted after the current creation or subclassing
        // work has finished.
        if (m_bOwnBorder)
            PostMessage(WM_NCPAINT);
    }
}

void CKitEdit::RefreshMetrics()
{
    // The colour manager has to re-read the system colours first, since the KitColor calls below
    // take their values from it.
    KitRefreshColors();
    m_clrBorder = m_clrBorderHot = KitColor(COLOR_BTNSHADOW);
    switch (m_nTheme) {
    case 1:
        m_clrBorder = m_clrBorderHot = KitColor(COLOR_WINDOWFRAME);
        break;
    case 4:
        m_clrBorderHot = KitColor(32);
        break;
    case 5:
        // These two values, the button shadow set above and this hot colour, remain when
        // KitSystemTheme reports a kind that has no case below.
        m_clrBorderHot = KitColor(32);
        switch (KitSystemTheme()) {
        case 1: case 4: case 5:
            m_clrBorder = RGB(127, 157, 185);
            m_clrBorderHot = RGB(0, 0, 128);
            break;
        case 2:
            m_clrBorder = RGB(164, 185, 127);
            m_clrBorderHot = RGB(63, 93, 56);
            break;
        case 3:
            m_clrBorder = RGB(165, 172, 178);
            m_clrBorderHot = RGB(75, 75, 11);
            break;
        default:
            break;
        }
        break;
    case 7:
        m_clrBorder = m_clrBorderHot = KitSkinColor(L"Toolbar", L"ControlEditBorder", COLORREF(-1));
        break;
    default:
        break;
    }
    m_themeEdit->OpenThemeData(nullptr, L"EDIT");
}

BOOL CKitEdit::UseVisualStyle()
{
    return m_bUseVisualStyle && m_themeEdit->IsAppThemed();
}

// Asks the parent for the brush as the platform edit does: a disabled or read-only edit sends the
// static message, any other the edit message. The brush belongs to the parent or the system, so
// callers must not delete it.
HBRUSH CKitEdit::GetBackgroundBrush(CDC* pDC)
{
    const BOOL editable = IsWindowEnabled() && !(GetStyle() & ES_READONLY);
    CWnd* pParent = GetParent();
    HBRUSH brush = nullptr;
    if (pParent != nullptr) {
        brush = reinterpret_cast<HBRUSH>(pParent->SendMessage(editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
            reinterpret_cast<WPARAM>(pDC->m_hDC), reinterpret_cast<LPARAM>(m_hWnd)));
    }
    if (brush == nullptr)
        brush = ::GetSysColorBrush(editable ? COLOR_WINDOW : COLOR_BTNFACE);
    return brush;
}

void CKitEdit::RedrawBorder()
{
    // Skips the repaint when hover and focus cannot change the picture. Theme 1, for example,
    // gives both states one colour, so only the flat style makes a repaint worthwhile there.
    if (m_bOwnBorder && (m_clrBorderHot != m_clrBorder || m_bFlatStyle) && ::IsWindow(m_hWnd))
        SendMessage(WM_NCPAINT);
}

BOOL CKitEdit::CanPaste()
{
    // Windows also offers CF_TEXT when the clipboard holds Unicode text, so this one format covers
    // both.
    return IsWindowEnabled() && !(GetStyle() & ES_READONLY) && ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CKitEdit::SetToolkitFont()
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(KitRegularFont()->GetSafeHandle()), TRUE);
    return TRUE;
}

// Replaces the pattern; null removes it, and every text then counts as matching. If the engine
// cannot be created the answer is FALSE but the matcher stays, so IsPatternMatch answers FALSE
// until another pattern is set.
BOOL CKitEdit::SetPattern(LPCWSTR lpszPattern)
{
    delete m_pPatternMatcher;
    m_pPatternMatcher = nullptr;
    if (lpszPattern == nullptr) {
        if (::IsWindow(m_hWnd))
            Invalidate(FALSE);
        return TRUE;
    }
    m_pPatternMatcher = new EditPatternMatcher();
    BOOL ok = m_pPatternMatcher->CreateEngine() && m_pPatternMatcher->SetPattern(lpszPattern);
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
    return ok;
}

BOOL CKitEdit::IsPatternMatch()
{
    if (m_pPatternMatcher == nullptr)
        return TRUE;
    CString text;
    GetWindowText(text);
    // The one match must cover the whole text. With the pattern [0-9]+, "123" gives a match at 0
    // of length 3 and passes, while "12a" gives length 2 against a text length of 3 and fails.
    if (m_pPatternMatcher->Execute(text) != 1)
        return FALSE;
    long first = 0, length = 0;
    return m_pPatternMatcher->GetMatch(0, &first, &length) && first == 0 && length == text.GetLength();
}

// ---- Border ---------------------------------------------------------------------

void CKitEdit::DrawBorder(CDC* pDC, const CRect& rect)
{
    if (!m_bOwnBorder)
        return;
    CRgn siblingClip;
    HWND next = ::GetWindow(m_hWnd, GW_HWNDNEXT);
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    CRect rcOverlap;
    BOOL excludeSibling = FALSE;
    if (next != nullptr && ::IsWindowVisible(next)) {
        CRect rcNext;
        ::GetWindowRect(next, &rcNext);
        if (rcOverlap.IntersectRect(&rcWindow, &rcNext)) {
            // Window DC coordinates start at the window's own corner, so the screen overlap is
            // shifted before it is cut out. Without the cut the border would paint over the next
            // sibling in the Z order where the two overlap.
            rcOverlap.OffsetRect(-rcWindow.left, -rcWindow.top);
            excludeSibling = TRUE;
            pDC->ExcludeClipRect(&rcOverlap);
        }
    }
    CRect rc = rect;
    HBRUSH background = GetBackgroundBrush(pDC);
    if (m_bHot || m_bFocused || !m_bFlatStyle) {
        BOOL drawn = FALSE;
        if (UseVisualStyle()) {
            CRect inner = rc;
            inner.DeflateRect(1, 1);
            // Leaves just the outermost pixel line open to the theme, so its background cannot
            // fill the inner line or the text area.
            pDC->ExcludeClipRect(&inner);
            if (SUCCEEDED(m_themeEdit->DrawThemeBackground(pDC->m_hDC, 0, IsWindowEnabled() ? 1 : 4, &rc,
                    nullptr))) {
                // Resetting the clip drops every exclusion, including the sibling's, so that one
                // has to be added again. The failure branch does the same before the fallback
                // drawing.
                pDC->SelectClipRgn(nullptr);
                if (excludeSibling)
                    pDC->ExcludeClipRect(&rcOverlap);
                drawn = TRUE;
            } else {
                pDC->SelectClipRgn(nullptr);
                if (excludeSibling)
                    pDC->ExcludeClipRect(&rcOverlap);
            }
        }
        if (!drawn) {
            if (m_nTheme == 0) {
                ::DrawEdge(pDC->m_hDC, &rc, EDGE_SUNKEN, BF_RECT);
                // The sunken edge is two pixels wide and fills the whole ring, so the inner band
                // below is not needed.
                return;
            }
            if (m_nTheme == 3) {
                pDC->Draw3dRect(&rc, m_clrBorder, KitColor(20));
            } else {
                COLORREF clr = (m_bHot || m_bFocused) ? m_clrBorderHot : m_clrBorder;
                pDC->Draw3dRect(&rc, clr, clr);
            }
        }
        // The outer line is done; the second pixel of the ring is filled with the background brush
        // so that the border blends into the text area.
        rc.DeflateRect(1, 1);
        CRect band[4] = {{rc.left, rc.top, rc.right, rc.top + 1}, {rc.left, rc.bottom - 1, rc.right, rc.bottom},
            {rc.left, rc.top, rc.left + 1, rc.bottom}, {rc.right - 1, rc.top, rc.right, rc.bottom}};
        for (const CRect& r : band)
            ::FillRect(pDC->m_hDC, &r, background);
    } else {
        // A flat edit that is neither hot nor focused shows no border: both pixels of the ring
        // take the background.
        CRect band[4] = {{rc.left, rc.top, rc.right, rc.top + 2}, {rc.left, rc.bottom - 2, rc.right, rc.bottom},
            {rc.left, rc.top, rc.left + 2, rc.bottom}, {rc.right - 2, rc.top, rc.right, rc.bottom}};
        for (const CRect& r : band)
            ::FillRect(pDC->m_hDC, &r, background);
    }
}

void CKitEdit::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CKitMaskEdit::OnNcCalcSize(bCalcValidRects, lpncsp);
    // Reserves the two pixels per side that DrawBorder paints. A 100 by 20 window without scroll
    // bars or other frame is left with a 96 by 16 client area.
    if (m_bOwnBorder)
        ::InflateRect(&lpncsp->rgrc[0], -2, -2);
}

void CKitEdit::OnNcPaint()
{
    Default();
    if (!m_bOwnBorder)
        return;
    CRect rc, client;
    GetWindowRect(&rc);
    rc.OffsetRect(-rc.left, -rc.top);
    // An edit subclassed from a dialog template had its frame computed by
    // the platform edit (the subclass was not in place yet), so it has no
    // room for the border: compute it again, now through OnNcCalcSize.
    GetClientRect(&client);
    // After the recalculation the client area is smaller than the window, so this test fails next
    // time and the call does not repeat. The size check leaves out windows of 4 pixels or less,
    // which the inset would use up.
    if (client.Width() == rc.Width() && client.Height() == rc.Height() && rc.Width() > 4 && rc.Height() > 4) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CWindowDC dc(this);
    DrawBorder(&dc, rc);
    const DWORD style = GetStyle();
    if ((style & WS_HSCROLL) && (style & WS_VSCROLL)) {
        const int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = ::GetSystemMetrics(SM_CYHSCROLL);
        // DrawBorder may have left parts of the DC clipped. The reset lets the square between the
        // two scroll bars be filled; it sits inside the two-pixel ring.
        dc.SelectClipRgn(nullptr);
        dc.FillSolidRect(rc.right - 2 - cx, rc.bottom - 2 - cy, cx, cy, ::GetSysColor(COLOR_BTNFACE));
    }
}

// ---- Painting -------------------------------------------------------------------

void CKitEdit::OnPaint()
{
    CPaintDC paintDC(this);
    CRect rc;
    GetClientRect(&rc);
    CKitBufferDC dc(paintDC.m_hDC, rc);
    ::FillRect(dc.m_hDC, &rc, GetBackgroundBrush(&dc));
    // The platform edit draws its text into the buffer when it gets a DC in wParam. The wavy line
    // has to follow, or the edit's own painting could cover it.
    DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.m_hDC), 0);
    if (!IsPatternMatch())
        DrawWavyLine(&dc);
}

void CKitEdit::DrawWavyLine(CDC* pDC)
{
    CRect rcClient, rcFormat;
    GetClientRect(&rcClient);
    GetRect(&rcFormat);
    // The strokes run from y to y + 2, so more than two pixels must be free below the text
    // rectangle; otherwise no line is drawn.
    if (rcClient.bottom - rcFormat.bottom <= 2)
        return;
    const int y = rcFormat.bottom;
    // The edit's own font must be selected before measuring, or the line would not be as long as
    // the text shown.
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    HGDIOBJ oldFont = font ? ::SelectObject(pDC->m_hDC, font) : nullptr;
    CKitPenDC pen(pDC->m_hDC, RGB(255, 0, 0));
    CString text;
    GetWindowText(text);
    const DWORD exStyle = GetExStyle(), style = GetStyle();
    int width = 0;
    if (exStyle & WS_EX_RIGHT) {
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->m_hDC, text, text.GetLength(), &size);
        width = size.cx;
    } else {
        // When the text is scrolled sideways, only the part from the first visible character on is
        // measured. The low word of CharFromPos is the character index.
        int first = LOWORD(CharFromPos(CPoint(rcFormat.left + 1, rcFormat.top)));
        CString visible = text.Mid(first);
        SIZE size = {};
        ::GetTextExtentPoint32W(pDC->m_hDC, visible, visible.GetLength(), &size);
        width = size.cx;
    }
    // An empty text can fail the pattern too, so it still gets a short mark of 6 pixels, three
    // strokes.
    if (width == 0)
        width = 6;
    if (width > rcFormat.Width())
        width = rcFormat.Width();
    // The unused width places the line under aligned text: with 100 available and 40 used, a
    // centred line starts 30 from the left and a right-aligned one 60.
    const int free = rcFormat.Width() - width;
    int x0;
    int direction;
    if (exStyle & WS_EX_RIGHT) {
        x0 = rcFormat.right - ((style & ES_CENTER) ? free / 2 : 0);
        direction = -1;
    } else {
        x0 = rcFormat.left;
        if (style & ES_CENTER)
            x0 += free / 2;
        else if (style & ES_RIGHT)
            x0 += free;
        direction = 1;
    }
    ::MoveToEx(pDC->m_hDC, x0, y, nullptr);
    int x = x0;
    bool down = true;
    // Steps two pixels at a time, alternating between y + 2 and y, and never passes the width. A
    // width of 7 from x0 = 0 gives strokes ending at 2, 4 and 6; 8 would be too far. With
    // direction -1 the same test works leftwards.
    while ((x + 2 * direction - x0) * direction <= width) {
        x += 2 * direction;
        ::LineTo(pDC->m_hDC, x, down ? y + 2 : y);
        down = !down;
    }
    if (oldFont != nullptr)
        ::SelectObject(pDC->m_hDC, oldFont);
}

BOOL CKitEdit::OnEraseBkgnd(CDC*)
{
    // OnPaint fills the whole client area from its buffer, so erasing here would only add flicker.
    return TRUE;
}

// ---- Focus, mouse, colours --------------------------------------------------------

void CKitEdit::OnSetFocus(CWnd* pOldWnd)
{
    CKitMaskEdit::OnSetFocus(pOldWnd);
    m_bFocused = TRUE;
    RedrawBorder();
}

void CKitEdit::OnKillFocus(CWnd* pNewWnd)
{
    CKitMaskEdit::OnKillFocus(pNewWnd);
    m_bFocused = FALSE;
    RedrawBorder();
}

void CKitEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    const BOOL inside = rc.PtInRect(point);
    // Hover is tracked in the flat style alone, and the repaint happens on a change of state, not
    // on each mouse move.
    if (m_bFlatStyle && inside != m_bHot) {
        m_bHot = inside;
        RedrawBorder();
        if (inside) {
            // A leave request serves for one leave only, so it is made again on each new entry.
            // OnMouseLeave clears m_bHot, which lets the next move count as an entry.
            TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&track);
        }
    }
    CKitMaskEdit::OnMouseMove(nFlags, point);
}

void CKitEdit::OnMouseLeave()
{
    CRect rc;
    GetClientRect(&rc);
    if (m_bFlatStyle && m_bHot) {
        m_bHot = FALSE;
        RedrawBorder();
    }
    Default();
}

void CKitEdit::OnSysColorChange()
{
    CKitMaskEdit::OnSysColorChange();
    // The new colours must be in place before the two repaints below, which cover the client area
    // and the border separately.
    RefreshMetrics();
    Invalidate(FALSE);
    SendMessage(WM_NCPAINT);
}

BOOL CKitEdit::OnEditChange()
{
    // The edit's own update after typing need not reach the wavy line below the text, so the whole
    // client area is repainted.
    if (m_pPatternMatcher != nullptr)
        Invalidate(FALSE);
    // FALSE lets the reflected notification go on to the parent, which still sees EN_CHANGE.
    return FALSE;
}

// ---- Context menu and command states ------------------------------------------

void CKitEdit::OnContextMenu(CWnd*, CPoint pos)
{
    // A position of -1, -1 means the menu was opened from the keyboard, so it is placed 5 pixels
    // inside the client area's top left corner.
    if (pos.x == -1 && pos.y == -1) {
        CRect rc;
        GetClientRect(&rc);
        ClientToScreen(&rc);
        pos = CPoint(rc.left + 5, rc.top + 5);
    }
    SetFocus();
    CMenu menu;
    if (!KitLoadToolkitMenu(menu, 9317))
        return;
    if (CMenu* pPopup = menu.GetSubMenu(1))
        KitTrackPopupMenu(pPopup->GetSafeHmenu(), TPM_RIGHTBUTTON, pos.x, pos.y, this, 9309, FALSE);
    menu.DestroyMenu();
}

void CKitEdit::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CKitMaskEdit::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || pPopupMenu == nullptr)
        return;
    // Does for this menu what a frame window does for its own: each item is sent through the
    // command-update handlers, which is how the OnUpdateEdit methods get called.
    CMenuCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        // An id of 0 is a separator and has no state to update.
        if (state.m_nID == 0)
            continue;
        if (state.m_nID == UINT(-1)) {
            CMenu* pSubMenu = pPopupMenu->GetSubMenu(int(state.m_nIndex));
            if (pSubMenu == nullptr)
                continue;
            state.m_pSubMenu = pSubMenu;
            // A submenu has no id of its own (GetMenuItemID gives -1), so its first item's id
            // stands for it; a separator or a further submenu in first place is skipped.
            state.m_nID = pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == UINT(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            // The state object is reused over the loop, so a submenu from an earlier item must be
            // cleared. Commands below 0xF000 are disabled when nothing handles them; system
            // commands from there up are left alone.
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, state.m_nID < 0xF000);
        }
    }
}

void CKitEdit::OnUpdateEditClear(CCmdUI* pCmdUI)
{
    int start = 0, end = 0;
    GetSel(start, end);
    // Needs a selection and an editable control, and the cut command shares the test; copying
    // needs the selection alone.
    pCmdUI->Enable(start != end && !(GetStyle() & ES_READONLY));
}

void CKitEdit::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    OnUpdateEditClear(pCmdUI);
}

void CKitEdit::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    int start = 0, end = 0;
    GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CKitEdit::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanPaste());
}

void CKitEdit::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetWindowTextLength() > 0);
}

void CKitEdit::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

// ---- Buddy support ----------------------------------------------------------------

void CKitEdit::AdjustBuddyRect(CWnd* pBuddy, CRect& rc, int nSide)
{
    // Shrinks the rectangle of a control attached to the edit so that it fits inside the frame
    // DrawBuddyFrame draws. The flat style and an edit without a border leave it unchanged.
    if (m_bFlatStyle || (!m_bOwnBorder && !(GetStyle() & WS_BORDER)))
        return;
    int inset = 0;
    if (UseVisualStyle())
        inset = 1;
    else if (m_nTheme == 0 || m_nTheme == 3)
        inset = 2;
    else if (m_nTheme == 7 && !(pBuddy != nullptr && pBuddy->IsKindOf(RUNTIME_CLASS(CSpinButtonCtrl))))
        inset = 2;
    if (inset == 0)
        return;
    // The side that meets the edit is not moved. In theme 0 without visual styles, side 4 turns
    // (80, 0, 100, 20) into (80, 2, 98, 18).
    rc.top += inset;
    rc.bottom -= inset;
    if (nSide == 4)
        rc.right -= inset;
    else
        rc.left += inset;
}

void CKitEdit::DrawBuddyFrame(CWnd* pBuddy, CDC* pDC, CRect rc, int nSide)
{
    if (m_bFlatStyle)
        return;
    // Pushes the side that meets the edit two pixels outwards, so that its border line falls
    // outside the buddy's rectangle and the two controls look like one frame.
    auto widen = [&](CRect& r) {
        if (nSide == 4)
            r.left -= 2;
        else
            r.right += 2;
    };
    if (!m_bOwnBorder) {
        if (GetStyle() & WS_BORDER) {
            widen(rc);
            COLORREF clr = KitColor(6);
            pDC->Draw3dRect(&rc, clr, clr);
        }
        return;
    }
    if (UseVisualStyle()) {
        ::FillRect(pDC->m_hDC, &rc, GetBackgroundBrush(pDC));
        // Widening comes after the fill, so the background stays within the buddy's own rectangle.
        widen(rc);
        if (SUCCEEDED(m_themeEdit->DrawThemeBackground(pDC->m_hDC, 0, 1, &rc, nullptr)))
            return;
    }
    const bool spin = pBuddy != nullptr && pBuddy->IsKindOf(RUNTIME_CLASS(CSpinButtonCtrl));
    switch (m_nTheme) {
    // The edge call leaves out the side that meets the edit, so no widening is needed here.
    case 0:
        ::DrawEdge(pDC->m_hDC, &rc, EDGE_SUNKEN, BF_TOP | BF_BOTTOM | (nSide == 4 ? BF_RIGHT : BF_LEFT));
        break;
    case 3:
        ::FillRect(pDC->m_hDC, &rc, GetBackgroundBrush(pDC));
        widen(rc);
        pDC->Draw3dRect(&rc, m_clrBorder, KitColor(20));
        break;
    case 7:
        // A spin button gets no frame in this theme, which matches AdjustBuddyRect giving it no
        // inset when visual styles are off.
        if (spin)
            break;
        ::FillRect(pDC->m_hDC, &rc, GetBackgroundBrush(pDC));
        widen(rc);
        pDC->Draw3dRect(&rc, m_clrBorder, m_clrBorder);
        break;
    default:
        break;
    }
}
