// SwitchSelectBar.cpp: CSwitchSelectBar (see SwitchSelectBar.h).
#include "switchview/SwitchSelectBar.h"

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandHandleToUI.h"
#include "platform/ui/Image.h"
#include "switchview/SwitchPage.h"
#include "switchview/SwitchPaintBuffer.h"

#include <gdiplus.h>

#include <algorithm>

// Draws the grid of input rows and output columns, and turns a click on a cell into a route. Mouse
// moves go through TrackHotCell, which stores the hot cell, repaints and passes its column and row
// to the head and source strips; a timer notices when the cursor has left. Grid positions become
// device indices by adding g_nFirstVisibleInput and g_nFirstVisibleOutput, so painting and
// clicking must use the same sums. The channel map is the state shared between threads: it is read
// from the device first, then swapped in under m_mapLock, and painting works on a copy.
IMPLEMENT_DYNAMIC(CSwitchSelectBar, CWnd)

BEGIN_MESSAGE_MAP(CSwitchSelectBar, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

using namespace switchview;

// The cast is unchecked, so the strip has to be a direct child of a CSwitchPage.
CSwitchPage* CSwitchSelectBar::Page() const { return static_cast<CSwitchPage*>(GetParent()); }

Cell CSwitchSelectBar::HitTest(int x, int y) const { return SelectStripHitTest(Page()->GetLayout(), x, y); }

void CSwitchSelectBar::SetHotCell(int column, int row)
{
    // The early return avoids a repaint for each mouse move within one cell. Nothing here calls
    // back to the other strips, so they can set the hot cell without starting a loop.
    if (m_hot == Cell{column, row})
        return;
    m_hot = Cell{column, row};
    // The hot cell may be set before the window exists; the first paint then picks it up.
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- Channel map

void CSwitchSelectBar::ReadChannelMap() { SetChannelMap(ReadChannelMapFromDevice()); }

// The lock covers the swap alone. The former lists end up in the parameter, which is destroyed
// after the lock is released, so a painting thread doesn't wait for them to be freed.
void CSwitchSelectBar::SetChannelMap(std::map<int, std::vector<uint32_t>> map)
{
    std::lock_guard<std::mutex> hold(m_mapLock);
    m_channelMap.swap(map);
}

// Queries the device once per input without touching m_mapLock, so slow replies don't hold up
// painting. The result is keyed by input index, while the command names the input by its port
// number.
std::map<int, std::vector<uint32_t>> CSwitchSelectBar::ReadChannelMapFromDevice()
{
    std::map<int, std::vector<uint32_t>> map;
    CInputManager* inputs = GetMatrixInputManager();
    const int count = inputs->GetCount();
    for (int k = 0; k < count; ++k) {
        const std::string port = ChannelPortText(inputs->GetPortNumber(k));
        boost::optional<std::vector<uint32_t>> values =
            CCommandHandleToUI::Instance().ReadValuesUnsigned("", "GCHM", {"0", port}, true);
        // A failed read leaves this optional empty, and the input still gets an entry in the map
        // from ChannelListFromReply.
        std::optional<std::vector<uint32_t>> read;
        if (values)
            read = *values;
        map[k] = ChannelListFromReply(read);
    }
    return map;
}

bool CSwitchSelectBar::IsBlocked(int inputIndex, int outputPortNumber) const
{
    std::lock_guard<std::mutex> hold(m_mapLock);
    auto entry = m_channelMap.find(inputIndex);
    // An input without an entry counts as free to route.
    if (entry == m_channelMap.end())
        return false;
    const std::vector<uint32_t>& list = entry->second;
    return std::find(list.begin(), list.end(), static_cast<uint32_t>(outputPortNumber)) != list.end();
}

// Returns a copy so that a whole paint can look up cells without holding the lock or seeing the
// map change halfway.
std::map<int, std::vector<uint32_t>> CSwitchSelectBar::CopyChannelMap() const
{
    std::lock_guard<std::mutex> hold(m_mapLock);
    return m_channelMap;
}

// ---- Painting

BOOL CSwitchSelectBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSwitchSelectBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    {
        // The inner block matters: the buffer copies itself to dc in its destructor, which has to
        // run before EndPaint releases dc.
        CSwitchPaintBuffer buffer(dc, client.right, client.bottom, RGB(181, 213, 255));
        if (Gdiplus::Graphics* g = buffer.Graphics())
            Draw(g, client);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CSwitchSelectBar::Draw(void* graphics, const RECT& client)
{
    Gdiplus::Graphics& g = *static_cast<Gdiplus::Graphics*>(graphics);
    const tagSwitchLayout& l = Page()->GetLayout();
    Gdiplus::SolidBrush back(Gdiplus::Color(255, 181, 213, 255));
    g.FillRectangle(&back, 0, 0, client.right, client.bottom);
    // The strip's edge: the client rectangle outlined, nothing filled.
    Gdiplus::Pen edge(Gdiplus::Color(255, 101, 147, 207), 1);
    // GDI+ draws the far edges at x + width and y + height, so one pixel less keeps them inside
    // the client area.
    g.DrawRectangle(&edge, 0, 0, client.right - 1, client.bottom - 1);

    Gdiplus::Pen hotPen(Gdiplus::Color(255, 43, 60, 115), 2);
    hotPen.SetDashStyle(Gdiplus::DashStyleDot);
    Gdiplus::Pen linePen(Gdiplus::Color(255, 253, 43, 245), 2);
    Gdiplus::Pen allPen(Gdiplus::Color(255, 82, 147, 66), 1);
    Gdiplus::Pen lightPen(Gdiplus::Color(255, 243, 250, 245), 1);
    Gdiplus::Pen darkPen(Gdiplus::Color(255, 203, 210, 205), 1);
    Gdiplus::SolidBrush routedBrush(Gdiplus::Color(255, 234, 225, 145));
    Gdiplus::SolidBrush blockedBrush(Gdiplus::Color(255, 96, 96, 96));

    CInputManager* inputs = GetMatrixInputManager();
    COutputManager* outputs = GetMatrixOutputManager();
    const int outputCount = outputs->GetCount();
    // What the cells show, read once per paint: the routed input of every
    // visible output and the output port numbers, and the channel map.
    std::vector<int> routed(static_cast<size_t>(std::max(0, l.columns)), -2), numbers(routed.size(), -1);
    for (int j = 1; j < l.columns; ++j) {
        const int o = g_nFirstVisibleOutput + j - 1;
        if (o < outputCount) {
            routed[static_cast<size_t>(j)] = outputs->GetRoutedInput(o);
            numbers[static_cast<size_t>(j)] = outputs->GetPortNumber(o);
        }
    }
    const std::map<int, std::vector<uint32_t>> channels = CopyChannelMap();

    const int cw = l.columnWidth, rh = l.rowHeight, m = l.markSize;
    for (int i = 0; i < l.visibleRows; ++i) {
        const int input = g_nFirstVisibleInput + i;
        const int inputId = inputs->GetPortId(input);
        auto blocked = channels.find(input);
        for (int j = 0; j < l.columns; ++j) {
            // The mark square is centred in its cell. With columnWidth 30 and markSize 20, column
            // 2 gives x = 5 + 60 + 5 = 70 and right = 90.
            const int x = 5 + j * cw + (cw - m) / 2, y = i * rh + (rh - m) / 2;
            const int right = x + m, bottom = y + m;
            const bool hot = m_hot.column == j && m_hot.row == i;
            // A hot column of -1 marks a whole row and a hot row of -1 a whole column. Otherwise
            // the lines lead from the left and top edges to the hot cell: for column 3, row 2,
            // they take columns 0 to 2 of row 2 and rows 0 to 1 of column 3.
            const bool line = (m_hot.column == -1 && m_hot.row == i) || (m_hot.row == -1 && m_hot.column == j) ||
                              (j < m_hot.column && m_hot.row == i) || (i < m_hot.row && m_hot.column == j);
            if (hot)
                g.DrawRectangle(&hotPen, x + 1, y + 1, right - x - 1, bottom - y - 1);
            else if (line)
                g.DrawRectangle(&linePen, x + 1, y + 1, right - x - 1, bottom - y - 1);
            else if (j == 0)
                g.DrawRectangle(&allPen, x + 1, y + 1, right - x - 2, bottom - y - 2);
            else {
                g.DrawRectangle(&lightPen, x + 1, y + 1, right - x - 2, bottom - y - 2);
                g.DrawRectangle(&darkPen, x + 2, y, right - x - 2, bottom - y - 2);
            }
            if (j == 0)
                continue;
            // The fill keeps 3 pixels clear on each side, so a 20-pixel square gets a 14-pixel
            // mark inside its frame.
            const Gdiplus::Rect mark(x + 3, y + 3, right - x - 6, bottom - y - 6);
            if (inputId != -1 && inputId == routed[static_cast<size_t>(j)])
                g.FillRectangle(&routedBrush, mark);
            // Painted after the routed mark and over the same rectangle, so a blocked cell shows
            // grey even when it is routed.
            if (blocked != channels.end()) {
                const std::vector<uint32_t>& list = blocked->second;
                if (std::find(list.begin(), list.end(), static_cast<uint32_t>(numbers[static_cast<size_t>(j)])) !=
                    list.end())
                    g.FillRectangle(&blockedBrush, mark);
            }
        }
    }
}

// ---- Mouse

void CSwitchSelectBar::TrackHotCell(int x, int y)
{
    const Cell cell = HitTest(x, y);
    if (!(cell == m_hot)) {
        m_hot = cell;
        Invalidate(TRUE);
        // The timer polls for the cursor leaving, since a window gets no mouse moves once the
        // cursor is outside. Setting it again with the same id restarts it.
        SetTimer(kHoverTimer, 200);
    }
    CSwitchPage* page = Page();
    if (CSwitchHeadBar* head = page->GetHeadBar())
        head->SetHotColumn(m_hot.column);
    if (CSwitchSourceBar* source = page->GetSourceBar())
        source->SetHotRow(m_hot.row);
}

void CSwitchSelectBar::OnMouseMove(UINT, CPoint point)
{
    TrackHotCell(point.x, point.y);
    Default();
}

void CSwitchSelectBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kHoverTimer) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        RECT window{};
        GetWindowRect(&window);
        // Both the cursor and the window rectangle are in screen coordinates, so no conversion is
        // needed.
        if (!::PtInRect(&window, cursor)) {
            m_hot = Cell{};
            CSwitchPage* page = Page();
            if (CSwitchHeadBar* head = page->GetHeadBar())
                head->SetHotColumn(-1);
            if (CSwitchSourceBar* source = page->GetSourceBar())
                source->SetHotRow(-1);
            // Tracking is over; the next change of hot cell in TrackHotCell starts the timer
            // again.
            KillTimer(kHoverTimer);
        }
    }
    Default();
}

void CSwitchSelectBar::OnLButtonDown(UINT, CPoint point)
{
    const Cell cell = HitTest(point.x, point.y);
    // A click outside the cells gives a negative column or row and changes no route.
    if (cell.column >= 0 && cell.row >= 0) {
        CInputManager* inputs = GetMatrixInputManager();
        COutputManager* outputs = GetMatrixOutputManager();
        const int input = g_nFirstVisibleInput + cell.row;
        if (cell.column >= 1) {
            const int o = g_nFirstVisibleOutput + cell.column - 1;
            // The map is keyed by input index but lists output port numbers, hence the mixed
            // arguments. A blocked cell ignores the click.
            if (!IsBlocked(input, outputs->GetPortNumber(o))) {
                outputs->SwitchToOutput(o, inputs->GetPortId(input), TRUE);
                Invalidate(TRUE);
            }
        } else {
            outputs->SwitchToAllOutputs(inputs->GetPortId(input), FALSE);
            // Routing to all outputs changes what each column shows, so the head strip has to
            // repaint as well.
            if (CSwitchHeadBar* head = Page()->GetHeadBar())
                head->InvalidateColumns();
            Invalidate(TRUE);
        }
    }
    Default();
}

void CSwitchSelectBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}
