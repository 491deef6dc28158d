// LayoutIllustration.cpp: the layout dialogs' cell drawing (see LayoutIllustration.h).
#include "wall/LayoutIllustration.h"

#include "wall/DrawWndPage.h"

#include <gdiplus.h>

#include <cwchar>

namespace gp = Gdiplus;

namespace {

constexpr int kControl = 1305;
constexpr int kHorizontalBar = 1341;
constexpr int kVerticalBar = 1342;

// Loaded without sharing, so the caller owns the bitmap and must delete it. The result is null
// when the resource cannot be loaded.
HBITMAP LoadPicture(int id)
{
    return static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

void Blit(HDC dc, HBITMAP bitmap, int x, int y, SIZE size)
{
    // A picture that failed to load is left out; the cell's number and highlight are still drawn.
    if (!bitmap)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    // The former object is kept and selected back before the DC is deleted, which frees the bitmap
    // to be selected again for the next cell.
    HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

// A bar's three-stop gradient across its spacing.
void FillBar(gp::Graphics& g, const gp::RectF& bar, bool across, float start, bool selected)
{
    const gp::Color ordinary[3] = {gp::Color(200, 230, 255, 245), gp::Color(255, 200, 225, 215),
                                   gp::Color(200, 230, 255, 245)};
    const gp::Color chosen[3] = {gp::Color(200, 180, 215, 195), gp::Color(255, 150, 185, 165),
                                 gp::Color(200, 180, 215, 195)};
    const gp::REAL positions[3] = {0.0f, 0.5f, 1.0f};
    // The gradient line uses the same coordinates as the bar, so it must start at the bar's own
    // position for the middle colour to fall in the middle of the spacing.
    const gp::PointF from = across ? gp::PointF(start, 0) : gp::PointF(0, start);
    const gp::PointF to = across ? gp::PointF(start + IllustrationGeometry::kSpacing, 0)
                                 : gp::PointF(0, start + IllustrationGeometry::kSpacing);
    // The two colours given here are placeholders; SetInterpolationColors replaces them with the
    // three stops.
    gp::LinearGradientBrush brush(from, to, gp::Color(), gp::Color());
    brush.SetInterpolationColors(selected ? chosen : ordinary, positions, 3);
    g.FillRectangle(&brush, bar);
}

} // namespace

// The object owns both bitmaps, which is why the class forbids copying.
CLayoutIllustration::~CLayoutIllustration()
{
    if (m_screen)
        ::DeleteObject(m_screen);
    if (m_selected)
        ::DeleteObject(m_selected);
}

// Needs the dialog's controls to exist, and must run before InitScrollBars, which works from the
// cell and inner sizes set here. A repeated call keeps the loaded bitmaps and only measures again.
void CLayoutIllustration::Attach(HWND dialog)
{
    m_dialog = dialog;
    if (!m_screen)
        m_screen = LoadPicture(373);
    if (!m_selected)
        m_selected = LoadPicture(374);
    BITMAP info{};
    // If the bitmap is missing, the size stays at its default of 32 x 32, which gives cells of 44
    // x 47.
    if (m_screen && ::GetObjectW(m_screen, sizeof(info), &info))
        m_bitmapSize = SIZE{info.bmWidth, info.bmHeight};
    geometry.cellWidth = m_bitmapSize.cx + 12;
    // The extra height holds 2 pixels above the picture and the number below it, as DrawInto
    // places them.
    geometry.cellHeight = m_bitmapSize.cy + 15;
    RECT client{};
    ::GetClientRect(::GetDlgItem(dialog, kControl), &client);
    // The 2-pixel margin on each side also appears in InnerRectOnDialog and as the drawing origin
    // in DrawInto. The three must change together, or presses would no longer match the drawn
    // cells.
    geometry.innerWidth = client.right - client.left - 4;
    geometry.innerHeight = client.bottom - client.top - 4;
}

void CLayoutIllustration::SetGrid(int columns, int rows)
{
    geometry.columns = columns;
    geometry.rows = rows;
}

void CLayoutIllustration::InitScrollBars()
{
    firstColumn = 0;
    firstRow = 0;
    const int maxima[2] = {geometry.ScrollMaxX(), geometry.ScrollMaxY()};
    const int bars[2] = {kHorizontalBar, kVerticalBar};
    // A direction in which every cell fits gets the range 0..0 and a disabled bar.
    for (int i = 0; i < 2; ++i) {
        HWND bar = ::GetDlgItem(m_dialog, bars[i]);
        if (!bar)
            continue;
        ::SetScrollRange(bar, SB_CTL, 0, maxima[i] > 0 ? maxima[i] : 0, FALSE);
        ::SetScrollPos(bar, SB_CTL, 0, TRUE);
        ::EnableWindow(bar, maxima[i] > 0 ? TRUE : FALSE);
    }
}

// Converts the control's screen rectangle to the dialog's client coordinates, the ones Press gets
// its point in. The RECT is mapped as two points.
RECT CLayoutIllustration::InnerRectOnDialog() const
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(m_dialog, kControl), &r);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
    ::InflateRect(&r, -2, -2);
    return r;
}

void CLayoutIllustration::Repaint() const
{
    // Before Attach there is no dialog and nothing to invalidate.
    if (!m_dialog)
        return;
    const RECT r = InnerRectOnDialog();
    ::InvalidateRect(m_dialog, &r, TRUE);
    // The control lies on top of the dialog's surface: it draws itself again too.
    ::InvalidateRect(::GetDlgItem(m_dialog, kControl), nullptr, TRUE);
}

void CLayoutIllustration::Paint()
{
    HWND control = ::GetDlgItem(m_dialog, kControl);
    // GDI+ has to be running before DrawInto builds its Graphics object.
    if (!control || !CDrawWndPage::StartGdiplus())
        return;
    RECT client{};
    ::GetClientRect(control, &client);
    HDC dc = ::GetDC(control);
    HDC memory = ::CreateCompatibleDC(dc);
    // Made compatible with the control's DC, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and the drawing would lose its colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    DrawInto(memory, client);
    ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(control, dc);
}

// Draws in two passes: GDI+ paints the background, the highlight and the edge bars, then GDI puts
// pictures and numbers on top. Both passes use the same cell positions.
void CLayoutIllustration::DrawInto(HDC dc, const RECT& client)
{
    const IllustrationGeometry& g = geometry;
    const int left = client.left + 2, top = client.top + 2;
    const int visibleColumns = g.VisibleColumns(), visibleRows = g.VisibleRows();
    {
        // The enclosing block ends the life of this object before plain GDI calls use the same DC,
        // so its drawing is complete by then.
        gp::Graphics graphics(dc);
        graphics.SetSmoothingMode(gp::SmoothingModeAntiAlias);
        gp::SolidBrush white(gp::Color(255, 255, 255, 255));
        graphics.FillRectangle(&white, static_cast<INT>(client.left), static_cast<INT>(client.top),
                               static_cast<INT>(client.right - client.left),
                               static_cast<INT>(client.bottom - client.top));
        for (int i = 0; i < visibleColumns; ++i) {
            for (int j = 0; j < visibleRows; ++j) {
                // Turns a visible cell into a screen index: in a 5-column layout scrolled to row 1
                // and column 2, the top-left cell is 1 x 5 + 2 = 7.
                const int index = (firstRow + j) * g.columns + firstColumn + i;
                if (index != selectedScreen)
                    continue;
                const int x = left + i * g.PitchX(), y = top + j * g.PitchY();
                gp::Pen pen(gp::Color(255, 125, 162, 206), 1);
                graphics.DrawRectangle(&pen, x, y, g.cellWidth, g.cellHeight);
                pen.SetColor(gp::Color(255, 228, 240, 253));
                graphics.DrawRectangle(&pen, x + 1, y + 1, g.cellWidth - 2, g.cellHeight - 2);
                // The gradient is as long as one row pitch and the brush repeats, so a selected
                // cell looks the same in every row.
                gp::LinearGradientBrush fill(gp::Point(0, 0), gp::Point(0, g.cellHeight + 15),
                                             gp::Color(220, 180, 195, 252), gp::Color(220, 153, 179, 252));
                graphics.FillRectangle(&fill, x + 1, y + 1, g.cellWidth - 2, g.cellHeight - 2);
            }
        }
        if (mode == 1) {
            const float innerTop = static_cast<float>(top), innerLeft = static_cast<float>(left);
            const float innerWidth = static_cast<float>(g.innerWidth), innerHeight = static_cast<float>(g.innerHeight);
            // There is one bar fewer than visible columns, because bars lie between cells. With
            // cells of 44, bar 1 starts at 2 + 15 + 88 = 105, where column 1 ends.
            for (int k = 0; k <= visibleColumns - 2; ++k) {
                const float x = static_cast<float>(left + k * IllustrationGeometry::kSpacing + (k + 1) * g.cellWidth);
                FillBar(graphics, gp::RectF(x, innerTop, IllustrationGeometry::kSpacing, innerHeight), true, x,
                        firstColumn + k == selectedColumnEdge);
            }
            for (int k = 0; k <= visibleRows - 2; ++k) {
                const float y = static_cast<float>(top + k * IllustrationGeometry::kSpacing + (k + 1) * g.cellHeight);
                FillBar(graphics, gp::RectF(innerLeft, y, innerWidth, IllustrationGeometry::kSpacing), false, y,
                        firstRow + k == selectedRowEdge);
            }
        }
    }
    // A stock font belongs to the system and is not deleted; the previous font is only selected
    // back at the end.
    HFONT font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = ::SelectObject(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, RGB(113, 164, 125));
    for (int i = 0; i < visibleColumns; ++i) {
        for (int j = 0; j < visibleRows; ++j) {
            const int index = (firstRow + j) * g.columns + firstColumn + i;
            const int x = left + i * g.PitchX(), y = top + j * g.PitchY();
            Blit(dc, index == selectedScreen ? m_selected : m_screen, x + (g.cellWidth - m_bitmapSize.cx) / 2, y + 2,
                 m_bitmapSize);
            wchar_t text[16];
            std::swprintf(text, 16, L"%d", index + 1);
            SIZE extent{};
            const int length = static_cast<int>(std::wcslen(text));
            ::GetTextExtentPoint32W(dc, text, length, &extent);
            ::TextOutW(dc, x + (g.cellWidth - extent.cx) / 2, y + 2 + m_bitmapSize.cy + 1, text, length);
        }
    }
    ::SelectObject(dc, oldFont);
}

// The whole control claims the press, but positions are measured from the inner area. A press on
// its left or top border gives a negative coordinate, hits nothing, and still returns true.
bool CLayoutIllustration::Press(POINT point)
{
    RECT r{};
    ::GetWindowRect(::GetDlgItem(m_dialog, kControl), &r);
    ::MapWindowPoints(nullptr, m_dialog, reinterpret_cast<POINT*>(&r), 2);
    if (!::PtInRect(&r, point))
        return false;
    const RECT inner = InnerRectOnDialog();
    const IllustrationHit hit =
        HitIllustrationAt(geometry, point.x - inner.left, point.y - inner.top, firstColumn, firstRow, mode);
    switch (hit.kind) {
    case IllustrationHit::Nothing:
        return true;
    case IllustrationHit::Screen:
        // Runs while the old selection is still in place, so the owner can store pending edits for
        // it. Press does not set selectedScreen itself; that is left to screenSelected.
        if (preSelect)
            preSelect();
        if (screenSelected)
            screenSelected(hit.index);
        break;
    case IllustrationHit::ColumnEdge:
    case IllustrationHit::RowEdge:
        if (preSelect)
            preSelect();
        // One edge is selected at a time; the other direction is set to -1.
        selectedColumnEdge = hit.kind == IllustrationHit::ColumnEdge ? hit.index : -1;
        selectedRowEdge = hit.kind == IllustrationHit::RowEdge ? hit.index : -1;
        if (edgeShown)
            edgeShown();
        break;
    // No edge was hit, so the selection stays, but in mode 1 the owner is still asked to show its
    // edges.
    case IllustrationHit::Spacing:
        if (mode == 1 && edgeShown)
            edgeShown();
        break;
    }
    Repaint();
    return true;
}

bool CLayoutIllustration::Scroll(HWND bar, int code, int thumb)
{
    const int id = ::GetDlgCtrlID(bar);
    if (id != kHorizontalBar && id != kVerticalBar)
        return false;
    // A reference, so the new position is written straight into the member for the bar that moved.
    int& position = id == kHorizontalBar ? firstColumn : firstRow;
    const int maximum = id == kHorizontalBar ? geometry.ScrollMaxX() : geometry.ScrollMaxY();
    const ScrollStep step = IllustrationScroll(code, position, thumb, maximum);
    position = step.position;
    // For requests that do not ask for it the thumb is left alone, but the cells are repainted in
    // either case.
    if (step.moveThumb)
        ::SetScrollPos(bar, SB_CTL, position, TRUE);
    Repaint();
    return true;
}
