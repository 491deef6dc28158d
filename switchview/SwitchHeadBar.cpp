// SwitchHeadBar.cpp: CSwitchHeadBar (see SwitchHeadBar.h).
#include "switchview/SwitchHeadBar.h"

#include "app/LanguageText.h"
#include "controls/PictureCache.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "platform/ui/Image.h"
#include "ports/PortCommandHelpers.h"
#include "ports/VolumeSetDlg.h"
#include "switchview/SwitchFonts.h"
#include "switchview/SwitchPage.h"
#include "switchview/SwitchPaintBuffer.h"

#include <gdiplus.h>

// Turns the page's layout and the matrix's output list into column cells, and mouse input back
// into page state. SetRect has to come before the window's creation, because OnCreate lays the
// buttons out inside that rectangle; later LayoutButtons calls move them. Painting, wheel and
// double-click share g_nFirstVisibleOutput: grid column c from 1 up shows output first + c - 1.
// Mouse moves set the hot column and start a timer that clears it once the cursor has left. The
// button messages carry the button ids as numbers (0x1EC is 492) and go on to the page or restart
// the read-out.
IMPLEMENT_DYNAMIC(CSwitchHeadBar, CWnd)

BEGIN_MESSAGE_MAP(CSwitchHeadBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(0x1EB, OnPreviousInputPage)
    ON_MESSAGE(0x1EC, OnRefreshAll)
    ON_MESSAGE(0x1ED, OnFirstInputPage)
    ON_MESSAGE(0x1EE, OnFirstOutputPage)
    ON_MESSAGE(0x1EF, OnPreviousOutputPage)
    ON_MESSAGE(0x1F0, OnNextOutputPage)
    ON_MESSAGE(0x1F1, OnLastOutputPage)
END_MESSAGE_MAP()

namespace {

using namespace switchview;

// Language section of both the button tips and the strip's font.
const char kSection[] = "SwitchHeadBar";

// One button's fixed look. The rows of kButtons, the places in LayoutButtons and m_buttons are
// matched by index alone, so a change of order must be made in all three.
struct PagingButton {
    UINT id;
    int images[4];
    // Handed to SetRotation; it lets the picture sets 471 to 474 and 475 to 478 serve three
    // buttons each.
    int rotation;
    const char* tip;  // null: none
};
// In member order.
const PagingButton kButtons[9] = {
    {492, {503, 466, 467, 503}, 0, "strTip1"}, {493, {475, 476, 477, 478}, 1, "strTip4"},
    {491, {471, 472, 473, 474}, 1, "strTip5"}, {494, {475, 476, 477, 478}, 0, "strTip2"},
    {495, {471, 472, 473, 474}, 0, "strTip3"}, {500, {504, 504, 504, 504}, 0, nullptr},
    {490, {504, 504, 504, 504}, 0, nullptr},   {496, {471, 472, 473, 474}, 2, "strTip7"},
    {497, {475, 476, 477, 478}, 2, "strTip6"},
};

} // namespace

// The cast is unchecked and holds only while the parent is a CSwitchPage. It also needs an
// existing window, which is why InvalidateColumns and SetHotColumn test m_hWnd before they reach
// it.
CSwitchPage* CSwitchHeadBar::Page() const { return static_cast<CSwitchPage*>(GetParent()); }

// Only stores the rectangle; neither the window nor its buttons move until they are told to.
void CSwitchHeadBar::SetRect(int left, int top, int right, int bottom) { m_rect = RECT{left, top, right, bottom}; }

CBnItem* CSwitchHeadBar::GetButton(UINT id)
{
    // The index found in the table is the index in m_buttons: id 491 is row 2, so m_buttons[2].
    // The button stays owned by the strip.
    for (int i = 0; i < 9; ++i)
        if (kButtons[i].id == id)
            return &m_buttons[i];
    return nullptr;
}

int CSwitchHeadBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes Windows give up the creation of the window.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Buttons come before tips, since CreateTooltips skips a button without a window.
    LayoutButtons();
    CreateTooltips();
    return 0;
}

void CSwitchHeadBar::LayoutButtons()
{
    const tagSwitchLayout& l = Page()->GetLayout();
    const int h = m_rect.bottom - m_rect.top, width = m_rect.right - m_rect.left;
    // Centres the 18 and 20 pixel high buttons: in a strip 30 high they start at y 6 and y 5.
    const int y18 = (h - 18) / 2, y20 = (h - 20) / 2;
    const int x492 = 15, x493 = x492 + 18 + 20, x491 = x493 + 18 + 5;
    // This pair is placed from the source strip's right edge, with a 5 pixel gap after each: a
    // strip 240 wide puts 495 at x 217 and 494 at x 194.
    const int x495 = l.sourceStripWidth - 23, x494 = x495 - 18 - 5;
    // The last pair sits in the right margin, so it shifts whenever the layout widens that margin.
    const int x496 = width - l.rightMargin + 5;
    const RECT places[9] = {
        {x492, y18, x492 + 18, y18 + 18},
        {x493, y18, x493 + 18, y18 + 18},
        {x491, y18, x491 + 18, y18 + 18},
        {x494, y18, x494 + 18, y18 + 18},
        {x495, y18, x495 + 18, y18 + 18},
        {l.sourceStripWidth + 1, y20, l.sourceStripWidth + 1 + 5, y20 + 20},
        {l.sourceStripWidth + l.outputAreaWidth - 5, y20, l.sourceStripWidth + l.outputAreaWidth, y20 + 20},
        {x496, y18, x496 + 18, y18 + 18},
        {x496 + 18 + 5, y18, x496 + 18 + 5 + 18, y18 + 18},
    };
    for (int i = 0; i < 9; ++i) {
        const PagingButton& look = kButtons[i];
        const RECT& r = places[i];
        CBnItem& button = m_buttons[i];
        // A button that already has a window is only moved; its pictures and rotation were set at
        // creation and stay.
        if (button.m_hWnd) {
            button.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
            button.MoveWindow(&r, TRUE);
            continue;
        }
        // The look is set before Create, because WS_VISIBLE shows the button at once.
        button.SetImages(look.images[0], look.images[1], look.images[2], look.images[3]);
        button.SetRotation(look.rotation);
        button.Create(WS_CHILD | WS_VISIBLE, r, this, look.id);
    }
}

void CSwitchHeadBar::CreateTooltips()
{
    // Without a tooltip window the strip still works, just without tips.
    if (!m_toolTip.Create(this))
        return;
    for (int i = 0; i < 9; ++i)
        if (kButtons[i].tip && m_buttons[i].m_hWnd)
            m_toolTip.AddTool(&m_buttons[i], GetLanguageText(kSection, kButtons[i].tip));
    if (m_buttons[5].m_hWnd)
        m_toolTip.SetDelayTime(200);
}

BOOL CSwitchHeadBar::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip learns of mouse messages through this relay; there is no window to relay to
    // before OnCreate or when its creation failed.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CSwitchHeadBar::InvalidateColumns()
{
    if (!m_hWnd)
        return;
    const tagSwitchLayout& l = Page()->GetLayout();
    RECT client{};
    GetClientRect(&client);
    // Leaves out the source strip's part and the right margin, so the paging buttons there are not
    // repainted on every scroll.
    RECT area{client.left + l.sourceStripWidth + 5, client.top, client.right - l.rightMargin - 5, client.bottom};
    InvalidateRect(&area, TRUE);
}

RECT CSwitchHeadBar::ColumnCell(int column) const
{
    const tagSwitchLayout& l = Page()->GetLayout();
    RECT client{};
    GetClientRect(&client);
    // Must agree with DrawColumns and HeadStripColumnAt, which also start column 0 at the source
    // strip's width + 6. With a strip of 240 and columns of 34, column 2 spans x 314 to 348.
    const int x = client.left + l.sourceStripWidth + 6 + column * l.columnWidth;
    return RECT{x, client.top, x + l.columnWidth, client.bottom};
}

void CSwitchHeadBar::SetHotColumn(int column)
{
    // Mouse moves arrive constantly; an unchanged column must not cause a repaint.
    if (column == m_nHotColumn)
        return;
    // Both the cell losing the highlight and the one gaining it need repainting; -1 means no
    // column and has no cell. Without a window only the number is kept.
    if (m_hWnd && m_nHotColumn != -1) {
        RECT old = ColumnCell(m_nHotColumn);
        InvalidateRect(&old, TRUE);
    }
    m_nHotColumn = column;
    if (m_hWnd && column != -1) {
        RECT cell = ColumnCell(column);
        InvalidateRect(&cell, TRUE);
    }
}

// ---- Painting

BOOL CSwitchHeadBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSwitchHeadBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    {
        // OnEraseBkgnd erases nothing, so the whole client area is composed here. The inner block
        // ends the buffer's life before EndPaint releases the device context it was given.
        CSwitchPaintBuffer buffer(dc, client.right, client.bottom, RGB(240, 240, 255));
        if (Gdiplus::Graphics* g = buffer.Graphics()) {
            g->SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
            if (Gdiplus::Image* back = GetCachedPicture(kHeadStripImage))
                g->DrawImage(back, Gdiplus::Rect(client.left, client.top, client.right - client.left,
                                                 client.bottom - client.top));
            // Passes the source strip's width + 1; DrawColumns adds 5 more to reach column 0.
            DrawColumns(g, client.left + Page()->GetLayout().sourceStripWidth + 1);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

void CSwitchHeadBar::DrawColumns(void* graphics, int a)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    const tagSwitchLayout& l = Page()->GetLayout();
    COutputManager* outputs = GetMatrixOutputManager();
    const int cw = l.columnWidth, ch = l.headCellHeight;
    Gdiplus::Image* routed = GetCachedPicture(468);
    Gdiplus::Image* hot = GetCachedPicture(469);
    Gdiplus::Image* notRouted = GetCachedPicture(470);
    Gdiplus::Image* attribute1 = GetCachedPicture(579);
    Gdiplus::Image* attribute2 = GetCachedPicture(576);
    Gdiplus::Image* noAttribute = GetCachedPicture(580);
    // The three base pictures are needed together; if one is missing, all pictures are left out
    // but the port numbers are still drawn.
    if (routed && hot && notRouted) {
        // The square keeps 4 pixels free in the tighter direction: a cell of 34 by 30 gives a side
        // of 26, set 4 pixels in from the left and 2 from the top.
        const int f = std::min(cw - 4, ch - 4);
        for (int c = 0; c < l.columns; ++c) {
            const int o = g_nFirstVisibleOutput + c - 1;
            const Gdiplus::Rect square(a + 5 + c * cw + (cw - f) / 2, (ch - f) / 2, f, f);
            // The hover picture wins over the routing state; a routed input of -1 means the output
            // has none.
            Gdiplus::Image* first = c == m_nHotColumn ? hot : outputs->GetRoutedInput(o) == -1 ? notRouted : routed;
            g.DrawImage(first, square);
            const int attribute = outputs->GetVideoAttribute(o);
            // Drawn over the first picture in the same square; values other than 1 and 2 take the
            // no-attribute picture.
            Gdiplus::Image* second = attribute == 1 ? attribute1 : attribute == 2 ? attribute2 : noAttribute;
            if (second)
                g.DrawImage(second, square);
        }
    }
    // Borrowed from the cache in SwitchFontFamily, so it is not deleted here.
    const Gdiplus::FontFamily* family = SwitchFontFamily(kSection);
    Gdiplus::Font regular(family, static_cast<Gdiplus::REAL>(l.fontSize), Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    Gdiplus::Font bold(family, static_cast<Gdiplus::REAL>(l.fontSize), Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, 0, 101, 131));
    for (int c = 0; c < l.columns; ++c) {
        const Gdiplus::RectF box(static_cast<float>(a + 5 + c * cw), 0.0f, static_cast<float>(cw), static_cast<float>(ch));
        // Column 0 stands for all outputs and has no port number to look up.
        if (c == 0) {
            g.DrawString(L"A", -1, &bold, box, &format, &brush);
            continue;
        }
        wchar_t number[16];
        // With first visible output 4, column 3 shows the port number of output 6. Sixteen
        // characters hold any 32-bit int with its sign and terminator.
        swprintf(number, 16, L"%d", outputs->GetPortNumber(g_nFirstVisibleOutput + c - 1));
        g.DrawString(number, -1, c == m_nHotColumn ? &bold : &regular, box, &format, &brush);
    }
}

// ---- Mouse

void CSwitchHeadBar::OnLButtonDown(UINT, CPoint)
{
    // A click takes the focus unconditionally, unlike a mere move in OnMouseMove.
    SetFocus();
    Default();
}

void CSwitchHeadBar::OnMouseMove(UINT, CPoint point)
{
    // Wheel messages go to the window with the focus, so the strip takes it when the pointer
    // passes over. During a rename in the source bar it does not, as that would pull the focus
    // away from the rename.
    CSwitchSourceBar* source = Page()->GetSourceBar();
    if (!source || !source->IsRenaming())
        SetFocus();
    TrackHotColumn(point.x, point.y);
    Default();
}

void CSwitchHeadBar::TrackHotColumn(int x, int y)
{
    RECT client{};
    GetClientRect(&client);
    const int column = HeadStripColumnAt(Page()->GetLayout(), x - client.left, y - client.top, client.bottom - client.top);
    if (column != m_nHotColumn) {
        SetHotColumn(column);
        // The strip handles no mouse-leave message, so a 100 ms timer watches for the cursor's
        // departure. Setting it again under the same id replaces the running one.
        SetTimer(kHoverTimer, 100);
    }
    // Row -1 marks a column without a particular cell, as the pointer is above the grid.
    if (CSwitchSelectBar* cells = Page()->GetSelectBar())
        cells->SetHotCell(m_nHotColumn, -1);
}

void CSwitchHeadBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimer) {
        const tagSwitchLayout& l = Page()->GetLayout();
        POINT cursor{};
        ::GetCursorPos(&cursor);
        RECT area{};
        GetWindowRect(&area);
        // The same column area as in HeadStripColumnAt, moved to screen coordinates to match
        // GetCursorPos.
        area.left += l.sourceStripWidth + 6;
        area.right = area.left + l.outputAreaWidth - 10;
        if (!::PtInRect(&area, cursor)) {
            // Resetting to -1 also makes the next entry count as a change, which starts the timer
            // again after it is killed below.
            SetHotColumn(-1);
            if (CSwitchSelectBar* cells = Page()->GetSelectBar())
                cells->SetHotCell(-1, -1);
            KillTimer(kHoverTimer);
        }
    }
    Default();
}

BOOL CSwitchHeadBar::OnMouseWheel(UINT, short zDelta, CPoint)
{
    CSwitchPage* page = Page();
    const int next = HeadWheelStep(g_nFirstVisibleOutput, zDelta, page->GetLayout().columns,
                                   GetMatrixOutputManager()->GetCount());
    // At either end, or when every output fits, nothing has moved and nothing is repainted.
    if (next == g_nFirstVisibleOutput)
        return TRUE;
    // Stored before the repaints and the scroll bar update, since DrawColumns numbers its cells
    // from it.
    g_nFirstVisibleOutput = next;
    InvalidateColumns();
    if (CSwitchSelectBar* cells = page->GetSelectBar())
        CSwitchPage::RedrawNow(*cells);
    page->UpdateScrollBar();
    return static_cast<BOOL>(Default());
}

void CSwitchHeadBar::OnLButtonDblClk(UINT, CPoint point)
{
    RECT client{};
    GetClientRect(&client);
    const int column = HeadStripColumnAt(Page()->GetLayout(), point.x - client.left, point.y - client.top,
                                         client.bottom - client.top);
    COutputManager* outputs = GetMatrixOutputManager();
    const int o = g_nFirstVisibleOutput + column - 1;
    // Rejects column 0, a point outside the columns (-1) and a cell beyond the last output.
    if (column >= 1 && o < outputs->GetCount()) {
        const int port = outputs->GetPortNumber(o);
        const std::string address = OutputVolumeAddress(port);
        // The dialog opens only for an output whose address, such as "5Y" for port 5, supports the
        // feature.
        if (GetAudioCommandHelper().SupportsFeature833(address)) {
            CVolumeSetDlg dialog(address, this);
            dialog.DoModal();
            // Messages keep running during the modal dialog, so the index is looked up anew from
            // the port number instead of reusing o.
            outputs->SetAudioVolume(outputs->FindIndexByPortNumber(port), dialog.m_nVolume);
            Page()->Invalidate();
        }
    }
    Default();
}

void CSwitchHeadBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

// ---- Buttons

LRESULT CSwitchHeadBar::OnPreviousInputPage(WPARAM, LPARAM)
{
    Page()->ShowPreviousInputPage();
    return 0;
}

LRESULT CSwitchHeadBar::OnRefreshAll(WPARAM, LPARAM)
{
    // Unlike the paging handlers, this one does not go through the page.
    RequestMatrixReadoutRestart();
    return 0;
}

LRESULT CSwitchHeadBar::OnFirstInputPage(WPARAM, LPARAM)
{
    Page()->ShowFirstInputPage();
    return 0;
}

LRESULT CSwitchHeadBar::OnFirstOutputPage(WPARAM, LPARAM)
{
    Page()->ShowFirstOutputPage();
    return 0;
}

LRESULT CSwitchHeadBar::OnPreviousOutputPage(WPARAM, LPARAM)
{
    Page()->ShowPreviousOutputPage();
    return 0;
}

LRESULT CSwitchHeadBar::OnNextOutputPage(WPARAM, LPARAM)
{
    Page()->ShowNextOutputPage();
    return 0;
}

LRESULT CSwitchHeadBar::OnLastOutputPage(WPARAM, LPARAM)
{
    Page()->ShowLastOutputPage();
    return 0;
}
