// BnItem.cpp: CBnItem (see BnItem.h).
#include "controls/BnItem.h"

#include <gdiplus.h>

#include <memory>

#include "controls/PictureCache.h"
#include "platform/ui/Image.h"

// Implements a picture button as a window of its own: the mouse handlers set m_nState, and
// painting chooses picture and gradient from it. A finished click reaches the parent as a message
// whose number is the control's id. Hovering ends by a timer that polls the cursor position. The
// Create without a rectangle uses the stored bounds, so SetBounds has to be called before it.
IMPLEMENT_DYNAMIC(CBnItem, CWnd)

BEGIN_MESSAGE_MAP(CBnItem, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CBnItem::SetBounds(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_nWidth = width;
    m_nHeight = height;
}

void CBnItem::SetImages(int normal, int hover, int pressed, int disabled)
{
    m_nImageNormal = normal;
    m_nImageHover = hover;
    m_nImagePressed = pressed;
    m_nImageDisabled = disabled;
}

BOOL CBnItem::Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR className = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    RECT rect{m_x, m_y, m_x + m_nWidth, m_y + m_nHeight};
    return CWnd::Create(className, L"", dwStyle, rect, pParentWnd, nID, nullptr);
}

BOOL CBnItem::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetBounds(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return Create(dwStyle, pParentWnd, nID);
}

void CBnItem::Enable(BOOL bEnable)
{
    // The state is stored even before the window exists; the window calls are skipped until then.
    m_nState = bEnable ? StateNormal : StateDisabled;
    if (m_hWnd != nullptr) {
        EnableWindow(bEnable);
        Invalidate(TRUE);
    }
}

int CBnItem::CurrentImageId() const
{
    switch (m_nState) {
    case StatePressed: return m_nImagePressed;
    case StateHover: return m_nImageHover;
    case StateDisabled: return m_nImageDisabled;
    default: return m_nImageNormal;
    }
}

void CBnItem::RedrawNow()
{
    // RDW_UPDATENOW paints before the call returns, so a press shows at once and does not wait for
    // the message queue to empty.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

void CBnItem::OnPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // Without GDI+ nothing is drawn, but EndPaint below must still run to validate the area, or
    // paint messages would keep coming.
    if (StartGdiplus()) {
        Gdiplus::Graphics graphics(hdc);
        const Gdiplus::Rect area(0, 0, client.right, client.bottom);
        // A gradient needs a line of some length, so a window without height gets no brush.
        if (m_bBackground && area.Height > 0) {
            const bool lit = m_nState == StateHover || m_nState == StatePressed;
            const Gdiplus::Color top = lit ? Gdiplus::Color(255, 234, 234, 218) : Gdiplus::Color(255, 218, 234, 255);
            const Gdiplus::Color bottom = lit ? Gdiplus::Color(255, 255, 255, 183) : Gdiplus::Color(255, 183, 215, 255);
            Gdiplus::LinearGradientBrush brush(Gdiplus::Point(0, 0), Gdiplus::Point(0, area.Height), top, bottom);
            graphics.FillRectangle(&brush, area);
        }
        const UINT id = static_cast<UINT>(CurrentImageId());
        if (Gdiplus::Image* cached = id != 0 ? GetCachedPicture(id) : nullptr) {
            // Placed by the picture's size before the turn, as the owners'
            // arrow pictures are square.
            const int width = static_cast<int>(cached->GetWidth());
            const int height = static_cast<int>(cached->GetHeight());
            // The turned copy belongs to this function and is freed after drawing. It is centred:
            // a picture 16 wide in a window 40 wide starts at 12.
            std::unique_ptr<Gdiplus::Image> picture(CopyCachedPictureRotated(id, m_nRotation));
            if (picture)
                graphics.DrawImage(picture.get(),
                    Gdiplus::Rect((client.right - width) / 2, (client.bottom - height) / 2, width, height));
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

void CBnItem::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCapture();
    if (GetDlgCtrlID() == static_cast<int>(kDividerId))
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    m_bPressed = 1;
    m_nState = StatePressed;
    RedrawNow();
    CWnd::OnLButtonDown(nFlags, point);
}

void CBnItem::OnLButtonUp(UINT nFlags, CPoint point)
{
    ::ReleaseCapture();
    // The item holds the capture from the press, so the message goes out
    // wherever the button is released.
    if (m_bPressed) {
        // SendMessage returns only after the parent has handled the click, so the item still
        // counts as pressed during that handler. Control ids must therefore be message numbers the
        // parent expects.
        if (CWnd* parent = GetParent())
            parent->SendMessage(static_cast<UINT>(GetDlgCtrlID()), 0, 0);
    }
    m_bPressed = 0;
    m_nState = StateNormal;
    CWnd::OnLButtonUp(nFlags, point);
}

void CBnItem::OnMouseMove(UINT nFlags, CPoint point)
{
    if (GetDlgCtrlID() == static_cast<int>(kDividerId))
        ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    // While the button is held, movement leaves the pressed look alone. Otherwise each move sets
    // the timer again under the same id, which restarts it and adds no second one.
    if (!m_bPressed) {
        m_nState = StateHover;
        RedrawNow();
        SetTimer(kHoverTimerId, kHoverTimerPeriod, nullptr);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CBnItem::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimerId) {
        POINT cursor;
        RECT window;
        ::GetCursorPos(&cursor);
        // Cursor and window rectangle are both in screen coordinates and can be compared directly.
        GetWindowRect(&window);
        if (!::PtInRect(&window, cursor)) {
            m_nState = StateNormal;
            RedrawNow();
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            // Polling stops once the cursor has left; the next move over the item starts it again.
            KillTimer(kHoverTimerId);
        }
    }
    CWnd::OnTimer(nIDEvent);
}
