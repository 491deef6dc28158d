// RibbonStatusBar.cpp: the status bar's elements, layout and pointer handling.
#include "platform/frame/RibbonStatusBar.h"

#include <vector>

#include "platform/frame/FrameLayout.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

// Runs a bar built from two arrays of owned ribbon elements. RecalcLayout measures them, gives
// each its rectangle and refreshes the tip areas; painting and HitTest then read those rectangles,
// so added elements have no place until a layout has run. A press outside a slider's zoom buttons
// is remembered in m_pDraggedSlider or m_pPressed while the bar holds the mouse capture, and the
// release or the loss of the capture clears it. Commands leave through NotifyCommand, for a slider
// only when its position has really changed.
IMPLEMENT_DYNAMIC(CMFCRibbonStatusBar, CBasePane)

BEGIN_MESSAGE_MAP(CMFCRibbonStatusBar, CBasePane)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {
constexpr int kStatusBarHeight = 24;
}

CMFCRibbonStatusBar::CMFCRibbonStatusBar() : m_pPressed(nullptr), m_pDraggedSlider(nullptr)
{
    m_dwStyle = CBRS_BOTTOM;
}

CMFCRibbonStatusBar::~CMFCRibbonStatusBar()
{
    // m_arLabelled holds copies of the same pointers, so only the two area arrays are deleted. An
    // element must be added just once, or it would be deleted twice.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        delete m_arElements[i];
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        delete m_arExElements[i];
}

BOOL CMFCRibbonStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS bits describe the bar rather than the window, so they are kept in m_dwStyle and
    // masked out of the window style below. The window starts with an empty rectangle; OnSize lays
    // the elements out once it gets a real size.
    m_dwStyle = (dwStyle & CBRS_ALL) | CBRS_ALIGN_BOTTOM;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    return CWnd::CreateEx(0, lpszClass, L"", windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CMFCRibbonStatusBar::Adopt(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible)
{
    pElement->m_pParentWnd = this;
    pElement->SetVisible(bIsVisible);
    // These two arrays run in parallel: GetLabel finds the element in one and reads the same index
    // in the other, so they must grow and be cleared together.
    m_arLabelled.Add(pElement);
    m_arLabels.Add(CString(lpszLabel != nullptr ? lpszLabel : L""));
}

void CMFCRibbonStatusBar::AddElement(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel, BOOL bIsVisible)
{
    if (pElement == nullptr)
        return;
    Adopt(pElement, lpszLabel, bIsVisible);
    m_arElements.Add(pElement);
}

void CMFCRibbonStatusBar::AddExtendedElement(CMFCRibbonBaseElement* pElement, LPCTSTR lpszLabel,
                                             BOOL bIsVisible)
{
    if (pElement == nullptr)
        return;
    Adopt(pElement, lpszLabel, bIsVisible);
    m_arExElements.Add(pElement);
}

void CMFCRibbonStatusBar::AddSeparator()
{
    // A separator skips Adopt and so has no label entry; GetLabel returns an empty string for it.
    auto* pSeparator = new CMFCRibbonSeparator(FALSE);
    pSeparator->m_pParentWnd = this;
    m_arElements.Add(pSeparator);
}

void CMFCRibbonStatusBar::RemoveAll()
{
    // These pointers refer to elements about to be deleted. The mouse, key and focus handlers
    // follow them later, so they must be null once the elements are gone.
    m_pPressed = nullptr;
    m_pFocused = nullptr;
    m_pDraggedSlider = nullptr;
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        delete m_arElements[i];
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        delete m_arExElements[i];
    m_arElements.RemoveAll();
    m_arExElements.RemoveAll();
    m_arLabelled.RemoveAll();
    m_arLabels.RemoveAll();
}

CMFCRibbonBaseElement* CMFCRibbonStatusBar::GetElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arElements.GetSize() ? m_arElements[nIndex] : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonStatusBar::GetExElement(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_arExElements.GetSize() ? m_arExElements[nIndex] : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonStatusBar::FindElement(UINT uiID) const
{
    // The main area is searched first, so if an ID occurs in both areas the main element wins.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i) {
        if (CMFCRibbonBaseElement* pFound = m_arElements[i]->FindByID(uiID))
            return pFound;
    }
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i) {
        if (CMFCRibbonBaseElement* pFound = m_arExElements[i]->FindByID(uiID))
            return pFound;
    }
    return nullptr;
}

CString CMFCRibbonStatusBar::GetLabel(const CMFCRibbonBaseElement* pElement) const
{
    // The match is by pointer identity. An unknown element and one added with a null label both
    // give an empty string.
    for (INT_PTR i = 0; i < m_arLabelled.GetSize(); ++i) {
        if (m_arLabelled[i] == pElement)
            return m_arLabels[i];
    }
    return CString();
}

// ---- Layout ----------------------------------------------------------------------------

int CMFCRibbonStatusBar::ElementWidth(CDC& dc, const CMFCRibbonBaseElement* pElement) const
{
    auto textWidth = [&](LPCTSTR text) {
        // The zero start value makes a failed measurement count as width 0.
        SIZE size = {0, 0};
        ::GetTextExtentPoint32W(dc.m_hDC, text, int(wcslen(text)), &size);
        return int(size.cx);
    };
    switch (pElement->GetKind()) {
    case RibbonElementKind::Separator:
        return 2;
    case RibbonElementKind::Slider:
        return static_cast<const CMFCRibbonSlider*>(pElement)->GetWidth();
    case RibbonElementKind::CheckBox:
        // Box, gap, caption and margin: a caption 40 pixels wide gives 13 + 4 + 40 + 6 = 63. The
        // drawing code starts the caption at offset 19, which leaves 4 pixels after it.
        return 13 + 4 + textWidth(pElement->GetText()) + 6;
    case RibbonElementKind::StatusPane: {
        auto* pPane = static_cast<const CMFCRibbonStatusBarPane*>(pElement);
        int text = textWidth(pElement->GetText());
        // The wider of the two texts counts, so the pane keeps its width while its text stays
        // shorter than the reserved one. With a text of 50, a reserve of 80 and an icon, the width
        // is 80 + 12 + 20 = 112.
        if (!pPane->m_strAlmostLargeText.IsEmpty())
            text = std::max(text, textWidth(pPane->m_strAlmostLargeText));
        return text + 12 + (pPane->GetIcon(FALSE) != nullptr ? 20 : 0);
    }
    default:
        return textWidth(pElement->GetText()) + 12;
    }
}

void CMFCRibbonStatusBar::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    // Widths must be measured in the font OnPaint draws with, or captions would not fit their
    // rectangles.
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, afxGlobalData.fontRegular.m_hObject);
    std::vector<framelayout::StatusElement> main, extended;
    // Hidden elements are passed on too, flagged as not visible, so that index i in the result
    // still belongs to element i in the array.
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        main.push_back({ElementWidth(dc, m_arElements[i]), m_arElements[i]->IsVisible() != FALSE});
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        extended.push_back({ElementWidth(dc, m_arExElements[i]), m_arExElements[i]->IsVisible() != FALSE});
    ::SelectObject(dc.m_hDC, oldFont);
    // Leaves the border line and one more row free at the top and one row at the bottom: a client
    // height of 24 gives elements the rows from 2 up to 23, 21 pixels.
    framelayout::Box bar{client.left, client.top + 2, client.right, client.bottom - 1};
    framelayout::StatusResult result = framelayout::ArrangeStatusBar(bar, main, extended);
    auto place = [](CMFCRibbonBaseElement* pElement, const framelayout::Box& box) {
        pElement->SetRect(CRect(box.left, box.top, box.right, box.bottom));
    };
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        place(m_arElements[i], result.main[size_t(i)]);
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        place(m_arExElements[i], result.extended[size_t(i)]);
    // Must follow the placing above, since the tip areas are copied from the new element
    // rectangles.
    UpdateTips();
    Invalidate(FALSE);
}

CSize CMFCRibbonStatusBar::CalcFixedLayout(BOOL, BOOL)
{
    // Only the height is fixed; the width of 0 makes no demand of its own.
    return CSize(0, kStatusBarHeight);
}

void CMFCRibbonStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    for (INT_PTR i = 0; i < m_arElements.GetSize(); ++i)
        m_arElements[i]->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
    for (INT_PTR i = 0; i < m_arExElements.GetSize(); ++i)
        m_arExElements[i]->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

CMFCRibbonBaseElement* CMFCRibbonStatusBar::HitTest(CPoint point) const
{
    // Main elements are tested before extended ones, so where rectangles overlap the main element
    // gets the click.
    for (const auto* pArray : {&m_arElements, &m_arExElements}) {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
            CMFCRibbonBaseElement* pElement = (*pArray)[i];
            if (pElement->IsVisible() && pElement->GetRect().PtInRect(point))
                return pElement;
        }
    }
    return nullptr;
}

// ---- Painting ---------------------------------------------------------------------------

void CMFCRibbonStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // The bitmap is made from the window's DC because a new memory DC holds a monochrome bitmap
    // and would yield a monochrome one. The minimum of 1 keeps the size valid for an empty client
    // area.
    HBITMAP hBitmap = ::CreateCompatibleBitmap(dc.m_hDC, std::max(1, int(client.Width())),
        std::max(1, int(client.Height())));
    HGDIOBJ oldBitmap = ::SelectObject(memory.m_hDC, hBitmap);
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    pLook->FillBar(&memory, client);
    CRect top(client.left, client.top, client.right, client.top + 1);
    memory.FillSolidRect(&top, pLook->Colors().barBorder);
    HGDIOBJ oldFont = ::SelectObject(memory.m_hDC, afxGlobalData.fontRegular.m_hObject);
    ::SetBkMode(memory.m_hDC, TRANSPARENT);
    for (const auto* pArray : {&m_arElements, &m_arExElements}) {
        for (INT_PTR i = 0; i < pArray->GetSize(); ++i) {
            if ((*pArray)[i]->IsVisible())
                AfxDrawStatusBarElement(memory, *(*pArray)[i]);
        }
    }
    ::SelectObject(memory.m_hDC, oldFont);
    // Drawn last, so that no element's face covers the focus mark.
    DrawFocus(memory);
    ::BitBlt(dc.m_hDC, 0, 0, client.Width(), client.Height(), memory.m_hDC, 0, 0, SRCCOPY);
    ::SelectObject(memory.m_hDC, oldBitmap);
    ::DeleteObject(hBitmap);
}

BOOL CMFCRibbonStatusBar::OnEraseBkgnd(CDC*)
{
    // OnPaint copies a complete picture over the client area, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CMFCRibbonStatusBar::OnSize(UINT nType, int cx, int cy)
{
    CBasePane::OnSize(nType, cx, cy);
    RecalcLayout();
}

// ---- Pointer ----------------------------------------------------------------------------

void CMFCRibbonStatusBar::MoveSlider(CMFCRibbonSlider* pSlider, int nPos)
{
    int old = pSlider->GetPos();
    pSlider->SetPos(nPos, TRUE);
    // Compares with the position SetPos really left, not with nPos. A drag that stays on the same
    // position, or a step that changes nothing, sends no command.
    if (pSlider->GetPos() != old)
        pSlider->NotifyCommand();
}

void CMFCRibbonStatusBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CBasePane::OnLButtonDown(nFlags, point);
    CMFCRibbonBaseElement* pElement = HitTest(point);
    if (pElement == nullptr || !pElement->IsEnabled())
        return;
    if (pElement->GetKind() == RibbonElementKind::Slider) {
        auto* pSlider = static_cast<CMFCRibbonSlider*>(pElement);
        // The zoom buttons lie within the slider's area and are tested first. Each press makes one
        // step without capture: at position 100 with an increment of 10, zoom-out asks for 90. A
        // press elsewhere on the slider moves it to the pointer and starts a drag.
        if (pSlider->GetZoomOutRect().PtInRect(point)) {
            MoveSlider(pSlider, pSlider->GetPos() - pSlider->GetZoomIncrement());
        } else if (pSlider->GetZoomInRect().PtInRect(point)) {
            MoveSlider(pSlider, pSlider->GetPos() + pSlider->GetZoomIncrement());
        } else {
            m_pDraggedSlider = pSlider;
            SetCapture();
            MoveSlider(pSlider, pSlider->PosFromPoint(point));
        }
        return;
    }
    if (pElement->GetKind() == RibbonElementKind::Label || pElement->GetKind() == RibbonElementKind::Separator)
        return;
    // The command waits for the release; until then the element is only shown pressed. The capture
    // brings the release here even when the pointer has left the bar.
    m_pPressed = pElement;
    pElement->m_bIsPressed = TRUE;
    pElement->Redraw();
    SetCapture();
}

void CMFCRibbonStatusBar::OnMouseMove(UINT nFlags, CPoint point)
{
    m_tips.PointerCame(m_hWnd, nFlags, MAKELPARAM(point.x, point.y));
    CBasePane::OnMouseMove(nFlags, point);
    if (m_pDraggedSlider != nullptr && ::GetCapture() == m_hWnd)
        MoveSlider(m_pDraggedSlider, m_pDraggedSlider->PosFromPoint(point));
}

void CMFCRibbonStatusBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    CBasePane::OnLButtonUp(nFlags, point);
    if (m_pDraggedSlider != nullptr) {
        // The release point counts as a last drag step, so a move since the last mouse message is
        // not lost.
        MoveSlider(m_pDraggedSlider, m_pDraggedSlider->PosFromPoint(point));
        m_pDraggedSlider = nullptr;
        ::ReleaseCapture();
        return;
    }
    CMFCRibbonBaseElement* pPressed = m_pPressed;
    if (pPressed == nullptr)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; OnCaptureChanged then
    // finds nothing left to cancel.
    m_pPressed = nullptr;
    pPressed->m_bIsPressed = FALSE;
    pPressed->Redraw();
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    // Releasing away from the pressed element cancels the click. The command goes last, since its
    // handler may change the bar and nothing here uses the element afterwards.
    if (HitTest(point) == pPressed)
        pPressed->NotifyCommand();
}

void CMFCRibbonStatusBar::OnCaptureChanged(CWnd* pWnd)
{
    // When another window takes the capture, the press or drag ends without a command. A change
    // that names this bar itself must not cancel the press.
    if (pWnd != this) {
        m_pDraggedSlider = nullptr;
        if (m_pPressed != nullptr) {
            m_pPressed->m_bIsPressed = FALSE;
            m_pPressed->Redraw();
            m_pPressed = nullptr;
        }
    }
    CBasePane::OnCaptureChanged(pWnd);
}
