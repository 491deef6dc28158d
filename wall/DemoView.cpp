// DemoView.cpp: the splice settings' preview grid (see DemoView.h).
#include "wall/DemoView.h"

#include "platform/ui/DC.h"
#include "platform/ui/GdiObject.h"
#include "wall/LayoutDialogMath.h"
#include "wall/SpliceSettingDlg.h"

IMPLEMENT_DYNAMIC(CDemoView, CView)

BEGIN_MESSAGE_MAP(CDemoView, CView)
    ON_WM_LBUTTONDOWN()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CDemoView::CDemoView() : clickPoint(0, 0), rows(3), columns(3) {}

// The grid is 3 x 3 from the constructor until SetRows and SetColumns change it. Those setters
// only store the number, so a visible view needs a repaint to show it.
BOOL CDemoView::CreateIn(CWnd* dialog, const RECT& rect)
{
    return Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, dialog, 1597, nullptr);
}

void CDemoView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    HDC target = pDC->GetSafeHdc();
    // The bitmap is copied whole; the strip outside the cells is cleared so
    // it never shows what lay in memory before.
    HDC memory = ::CreateCompatibleDC(target);
    // Made compatible with the target and not with the memory DC, which starts with a monochrome
    // bitmap and would give a black and white grid.
    HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.Width(), client.Height());
    // The objects selected before are kept and put back at the end, because GDI objects must not
    // be deleted while a DC still holds them.
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // Whole pixels only: 400 pixels in 3 columns give cells of 133 and a strip of 1 at the right.
    // The test avoids a division by zero.
    const int w = columns > 0 ? client.Width() / columns : 0;
    const int h = rows > 0 ? client.Height() / rows : 0;
    HBRUSH ordinary = ::CreateSolidBrush(RGB(170, 170, 170));
    HBRUSH clicked = ::CreateSolidBrush(RGB(121, 206, 67));
    CFont font;
    // The size is in tenths of a point, so 200 is 20 points.
    font.CreatePointFont(200, L"Arial", nullptr);
    HPEN pen = ::CreatePen(PS_SOLID, 4, RGB(0, 0, 255));
    HGDIOBJ oldBrush = ::SelectObject(memory, ordinary);
    HGDIOBJ oldFont = ::SelectObject(memory, font.GetSafeHandle());
    HGDIOBJ oldPen = ::SelectObject(memory, pen);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            RECT cell{j * w, i * h, (j + 1) * w, (i + 1) * h};
            // PtInRect leaves out the right and bottom edges, so a press on a shared edge marks
            // one cell only. The initial point (0, 0) marks the first cell before any click.
            const bool hit = ::PtInRect(&cell, clickPoint) != FALSE;
            HBRUSH brush = hit ? clicked : ordinary;
            ::SelectObject(memory, brush);
            ::FillRect(memory, &cell, brush);
            ::Rectangle(memory, cell.left, cell.top, cell.right, cell.bottom);
            ::SetBkColor(memory, hit ? RGB(121, 206, 67) : RGB(170, 170, 170));
            ::SetTextColor(memory, RGB(255, 255, 255));
            CString number;
            // Numbered row by row from 1: with 3 columns, row index 1 and column index 2 give 1 *
            // 3 + 2 + 1 = 6.
            number.Format(L"%d", i * columns + j + 1);
            ::DrawTextW(memory, number, number.GetLength(), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldPen);
    ::SelectObject(memory, oldBrush);
    ::BitBlt(target, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::DeleteObject(pen);
    ::DeleteObject(ordinary);
    ::DeleteObject(clicked);
}

void CDemoView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Stored before the repaint is requested, since OnDraw finds the marked cell from this point
    // alone.
    clickPoint = point;
    Default();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    CRect client;
    GetClientRect(&client);
    const int index = PreviewCellAt(client.Width(), client.Height(), columns, rows, point.x, point.y);
    // A press outside the cells picks no screen, yet the stored point has moved, so the repaint
    // shows no cell marked.
    if (index < 0)
        return;
    // The cast gives null under any other kind of parent; the view then just marks the cell.
    if (auto* dialog = dynamic_cast<CSpliceSettingDlg*>(CWnd::FromHandle(::GetParent(m_hWnd))))
        dialog->SelectScreen(index);
}

BOOL CDemoView::OnEraseBkgnd(CDC*)
{
    // Reports the background as erased: OnDraw covers the whole client area, and erasing first
    // would only make it flicker.
    return TRUE;
}

int CDemoView::OnMouseActivate(CWnd*, UINT, UINT)
{
    // Returns the answer of the default message handling directly, without going through the base
    // view's own handler.
    return static_cast<int>(Default());
}
