// GridView.cpp: the wall view (see GridView.h): fitting and scaling the
// current wall, the double-buffered paint, and the mouse handed to the tracker.
#include "wall/GridView.h"

#include "app/LanguageText.h"
#include "platform/ui/DC.h"

#include <cmath>
#include <cstring>

IMPLEMENT_DYNCREATE(CGridView, CScrollView)

BEGIN_MESSAGE_MAP(CGridView, CScrollView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_WALL_LAYOUT, OnWallLayout)
    ON_MESSAGE(WM_WALL_SCREENS, OnWallScreens)
END_MESSAGE_MAP()

int CGridView::showGridLines = 1;
std::function<bool()> CGridView::controlKeyQuery;

namespace {

int Trunc(double value)
{
    return static_cast<int>(value);
}

} // namespace

CGridView::CGridView()
    : totalSize(600, 400), pageSize(200, 200), lineSize(20, 20), scale(1.0), curWall(0), activeAreaOn{},
      drawRect(margin, margin, margin + 600, margin + 400), workMode(2)
{
    // A wall nobody has laid out has 0 rows: only wall 1 keeps the defaults.
    for (int w = 1; w < kWallCount; ++w) {
        layouts[w].columns = 0;
        layouts[w].rows = 0;
        layouts[w].alignLines1 = 0;
        layouts[w].alignLines2 = 0;
        layouts[w].wallWidth = 0;
        layouts[w].wallHeight = 0;
    }
    tracker.page = &page;
}

CGridView::~CGridView()
{
    page.SetOwnerView(nullptr);
}

int CGridView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    page.SetOwnerView(this);
    return 0;
}

void CGridView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, totalSize, pageSize, lineSize);
}

// ---- CWallViewHost

bool CGridView::IsActiveAreaOn(int wall) const
{
    return wall >= 0 && wall < kWallCount && activeAreaOn[wall] != 0;
}

CRect CGridView::GetActiveArea(int wall) const
{
    return wall >= 0 && wall < kWallCount ? activeArea[wall] : CRect();
}

CRect CGridView::GetActiveAreaView(int wall) const
{
    return wall >= 0 && wall < kWallCount ? activeAreaView[wall] : CRect();
}

void CGridView::SetActiveAreaOn(int wall, int on)
{
    if (wall >= 0 && wall < kWallCount)
        activeAreaOn[wall] = on;
}

void CGridView::ResetActiveAreaOrigin(int wall)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    activeArea[wall].left = 0;
    activeArea[wall].top = 0;
}

tagSpliceModel CGridView::GetSpliceModel(int wall) const
{
    return wall >= 0 && wall < kWallCount ? layouts[wall] : tagSpliceModel();
}

tagSpliceModel* CGridView::GetSpliceModelPtr(int wall)
{
    return wall >= 0 && wall < kWallCount ? &layouts[wall] : nullptr;
}

void CGridView::SetAligningLines(int wall, int columns, int rows)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    layouts[wall].alignLines1 = columns;
    layouts[wall].alignLines2 = rows;
}

void CGridView::RefreshWall()
{
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CGridView::InvalidateView()
{
    RefreshWall();
}

void CGridView::SendViewCommand(UINT id)
{
    // Closing the selected window is the one view command a window hands
    // on that this view answers itself.
    if (id == 32915) {
        page.CloseSelectedWindow();
        InvalidateView();
    }
}

void CGridView::SetCurWall(int wall)
{
    if (wall >= 0 && wall < kWallCount)
        curWall = wall;
}

// ---- Fitting and scaling

void CGridView::RecalcLayout()
{
    CRect client;
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    const int iw = client.Width() - 2 * margin, ih = client.Height() - 2 * margin;
    tagSpliceModel& layout = layouts[curWall];
    int maxRight = 0, maxBottom = 0;
    bool any = false;
    for (int i = 0; i < layout.columns * layout.rows; ++i) {
        CDrawScreenObj* screen = page.GetScreenAt(i, curWall);
        if (!screen)
            continue;
        const ScreenRect r = screen->GetRect();
        maxRight = std::max(maxRight, r.X + r.Width);
        maxBottom = std::max(maxBottom, r.Y + r.Height);
        any = true;
    }
    if (any) {
        layout.wallWidth = maxRight;
        layout.wallHeight = maxBottom;
    }
    page.SetSpliceModel(layout);
    // A wall without size or a client too small to hold it keeps the scale
    // it has: the ratios would be infinite, zero or negative.
    if (layout.wallWidth > 0 && layout.wallHeight > 0 && iw > 0 && ih > 0) {
        const double rx = iw * 1.0 / layout.wallWidth, ry = ih * 1.0 / layout.wallHeight;
        scale = ry <= rx ? ry : rx;
        if (scale >= 1.0)
            scale = 1.0;
    }
    PlaceWall();
}

void CGridView::SetScale(double value)
{
    const BOOL redraw = m_hWnd != nullptr;
    if (redraw)
        ::SendMessage(m_hWnd, WM_SETREDRAW, FALSE, 0);
    scale = value;
    scrollPos = m_hWnd ? GetDeviceScrollPosition() : CPoint();
    PlaceWall();
    if (IsActiveAreaOn(curWall))
        ConvertActiveArea();
    if (redraw) {
        ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
        RefreshWall();
    }
    scrollPos = m_hWnd ? GetDeviceScrollPosition() : CPoint();
}

void CGridView::PlaceWall()
{
    const double s = scale;
    const tagSpliceModel layout = layouts[curWall];
    const CRect bounds = page.GetScreenBounds(curWall);
    CRect client;
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    const int cw = client.Width(), ch = client.Height(), m = margin;
    const CRect area = activeArea[curWall];
    const bool hasArea = activeAreaOn[curWall] != 0;

    const int ws = Trunc(layout.wallWidth * s), hs = Trunc(layout.wallHeight * s);
    int aw, ah;
    if (hasArea) {
        aw = Trunc(area.Width() * s);
        ah = Trunc(area.Height() * s);
    } else {
        aw = Trunc((bounds.right - bounds.left) * s);
        ah = bounds.top < 0 ? Trunc((bounds.bottom - bounds.top) * s) : Trunc((bounds.bottom + bounds.top) * s);
    }
    totalSize = CSize(aw + 2 * m > cw ? aw + 2 * m : cw, ah + 2 * m > ch ? ah + 2 * m : ch);

    int left = aw <= cw - 2 * m ? Trunc((cw - aw) * 0.5) : m;
    if (hasArea) {
        if (area.left < 0)
            left = Trunc(left + std::fabs(area.left * s));
    } else {
        left = Trunc(left + std::fabs(bounds.left * s));
    }
    int top = ah <= ch - 2 * m ? Trunc((ch - ah) * 0.5) : m;
    if (hasArea) {
        if (area.top < 0)
            top = Trunc(top + std::fabs(area.top * s));
    } else if (bounds.top < 0) {
        top = Trunc(top + std::fabs(bounds.top * s));
    }
    drawRect = CRect(left, top, left + ws, top + hs);
    if (m_hWnd)
        SetScrollSizes(MM_TEXT, totalSize, pageSize, lineSize);
    page.SetDrawRect(drawRect);
}

void CGridView::ConvertActiveArea()
{
    const tagSpliceModel& layout = layouts[curWall];
    if (layout.wallWidth == 0 || layout.wallHeight == 0)
        return;
    const float fx = static_cast<float>(drawRect.Width() * 1.0 / layout.wallWidth);
    const float fy = static_cast<float>(drawRect.Height() * 1.0 / layout.wallHeight);
    const CRect& a = activeArea[curWall];
    CRect view(Trunc(a.left * fx), Trunc(a.top * fy), Trunc(a.right * fx), Trunc(a.bottom * fy));
    view.OffsetRect(drawRect.left, drawRect.top);
    activeAreaView[curWall] = view;
}

// ---- Painting

BOOL CGridView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CGridView::OnDraw(CDC* pDC)
{
    HDC dc = pDC ? pDC->GetSafeHdc() : nullptr;
    if (!dc)
        return;
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    CRect visible = client;
    visible.OffsetRect(scrollPos);

    // The paint goes through one memory bitmap of the client size, so that
    // a wall with many windows does not flicker.
    HDC memory = ::CreateCompatibleDC(dc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.Width(), client.Height());
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    ::SetViewportOrgEx(memory, -scrollPos.x, -scrollPos.y, nullptr);
    HBRUSH background = ::CreateSolidBrush(RGB(235, 240, 235));
    ::FillRect(memory, &visible, background);
    ::DeleteObject(background);
    page.Draw(memory);
    // The paint DC may carry the scroll origin; the copy goes to the client.
    POINT origin;
    ::SetViewportOrgEx(dc, 0, 0, &origin);
    ::BitBlt(dc, 0, 0, client.Width(), client.Height(), memory, scrollPos.x, scrollPos.y, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);

    if (layouts[curWall].rows == 0) {
        const CString tip = GetLanguageText("GridView", "strTitleTip");
        ::TextOutW(dc, 0, 0, tip, tip.GetLength());
    }
    ::SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    if (activeAreaOn[curWall])
        ConvertActiveArea();
}

// ---- Mouse

void CGridView::OnLButtonDown(UINT, CPoint point)
{
    ::SetCapture(m_hWnd);
    const CPoint at = ToView(point);
    tracker.OnLButtonDown(at.x, at.y);
    Default();
}

void CGridView::OnLButtonUp(UINT, CPoint point)
{
    ::ReleaseCapture();
    const CPoint at = ToView(point);
    tracker.OnLButtonUp(at.x, at.y);
    Default();
}

void CGridView::OnMouseMove(UINT, CPoint point)
{
    const CPoint at = ToView(point);
    tracker.OnMouseMove(at.x, at.y);
    Default();
}

void CGridView::OnLButtonDblClk(UINT, CPoint point)
{
    const CPoint at = ToView(point);
    tracker.OnLButtonDblClk(at.x, at.y);
    Default();
}

// ---- Wheel: Ctrl zooms, otherwise one notch scrolls a page down or up

BOOL CGridView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    const bool control =
        controlKeyQuery ? controlKeyQuery() : (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    if (control) {
        if ((scale >= 1.0 && zDelta > 0) || (scale <= 0.05 && zDelta < 0))
            return TRUE;
        double next = zDelta > 0 ? scale * 1.1 : scale / 1.1;
        next = std::min(1.0, std::max(0.05, next));
        SetScale(next);
        return TRUE;
    }
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    if (client.Height() > totalSize.cy)
        return TRUE;
    int p = scrollPos.y + (-zDelta / 120) * pageSize.cy;
    p = std::max(0, std::min(p, static_cast<int>(totalSize.cy - client.Height())));
    scrollPos.y = p;
    ::SetScrollPos(m_hWnd, SB_VERT, p, TRUE);
    RefreshWall();
    return TRUE;
}

// ---- The read-out's layout and screens of wall 1

LRESULT CGridView::OnWallLayout(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const tagSpliceModel*>(wParam);
    if (!record)
        return 0;
    layouts[0] = *record;
    page.DeleteAllWindows(0);
    page.SetSpliceModel(layouts[0]);
    return 0;
}

LRESULT CGridView::OnWallScreens(WPARAM wParam, LPARAM lParam)
{
    auto* records = reinterpret_cast<tagSpliceScreen*>(wParam);
    const int* countPtr = reinterpret_cast<const int*>(lParam);
    // The count is checked before a record is read.
    if (!records || !countPtr || *countPtr <= 0)
        return 0;
    const int count = *countPtr;
    tagSpliceModel& layout = layouts[0];
    if (records[0].right - records[0].left == 0 || records[0].bottom - records[0].top == 0) {
        const int w = layout.timing.hActive, h = layout.timing.vActive;
        for (int i = 0; i < layout.rows; ++i) {
            for (int j = 0; j < layout.columns; ++j) {
                const int k = i * layout.columns + j;
                if (k >= count)
                    break;
                records[k].left = j * (w + layout.hGap);
                records[k].top = i * (h + layout.vGap);
                records[k].right = records[k].left + w;
                records[k].bottom = records[k].top + h;
            }
        }
    }
    const CRect extent = page.UpdateWallExtent(records, count, 1);
    layout.wallWidth = extent.Width();
    layout.wallHeight = extent.Height();
    page.SetSpliceModel(layout);
    page.CreateScreensFromRecords(records, count, 1);
    RecalcLayout();
    RefreshWall();
    return 0;
}
