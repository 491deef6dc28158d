// SwitchSourceBar.cpp: CSwitchSourceBar and CDrawSourceItem (see
// SwitchSourceBar.h): rows, painting, hot row and pop-ups, rename, scrolling.
#include "switchview/SwitchSourceBar.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "controls/PictureCache.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/ui/Image.h"
#include "porttree/PortHelpText.h"
#include "switchview/SwitchFonts.h"
#include "switchview/SwitchPage.h"
#include "switchview/SwitchPaintBuffer.h"

#include <gdiplus.h>

#include <algorithm>

// Paints one row per visible matrix input and handles hovering, scrolling, renaming and refreshing
// them. A row is a fixed place on the strip that shows input g_nFirstVisibleInput + row, so
// scrolling changes that global and renumbers the rows without moving them. TrackHotRow drives the
// hover state: highlight, refresh button, preview pop-up and the matching row in the cells, until
// a timer finds the cursor gone. The pop-ups run parallel to the rows by position, so Refresh
// rebuilds them after laying out the rows. While the rename box is visible, mouse moves and the
// wheel are ignored.
IMPLEMENT_DYNAMIC(CDrawSourceItem, CCmdTarget)
IMPLEMENT_DYNAMIC(CSwitchSourceBar, CWnd)

BEGIN_MESSAGE_MAP(CSwitchSourceBar, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_INPLACE_EDIT_ESCAPE, OnRenameEscape)
    ON_MESSAGE(WM_INPLACE_EDIT_RETURN, OnRenameEnter)
    ON_MESSAGE(0x1F5, OnRefreshInput)
END_MESSAGE_MAP()

int g_nShownPopupRow = -1;

namespace {

using namespace switchview;

const char kSection[] = "SwitchSourceBar";
// The signal type that means no signal; such a row gets other pictures and a paler name.
constexpr int kNoSignal = 255;

} // namespace

// ---- CDrawSourceItem ----------------------------------------------------------------------

void CDrawSourceItem::SetBounds(int x, int y, int width, int height)
{
    m_x = x;
    m_y = y;
    m_nWidth = width;
    m_nHeight = height;
}

// Right and bottom lie just outside the row, as PtInRect expects, so neighbouring rows don't both
// claim a point on their border.
RECT CDrawSourceItem::GetRect() const { return RECT{m_x, m_y, m_x + m_nWidth, m_y + m_nHeight}; }

// Paints from back to front: background, icon with its type text, then the name. The port id
// serves for signal type and name, the index for link and level. A picture missing from the cache
// is skipped and the rest is still drawn.
void CDrawSourceItem::Draw(Gdiplus::Graphics& g, Gdiplus::Font& regular, Gdiplus::Font& bold)
{
    CInputManager* inputs = GetMatrixInputManager();
    const int id = inputs->GetPortId(m_nIndex);
    const int t = inputs->GetSignalType(id, TRUE);
    const bool signal = t != kNoSignal;

    // The highlight picture wins over the signal state, which then shows only in the icon and the
    // name's colour.
    if (Gdiplus::Image* back = GetCachedPicture(m_bHighlight ? 479 : signal ? 398 : 397))
        g.DrawImage(back, Gdiplus::Rect(m_x, m_y + 1, m_nWidth, m_nHeight - 2));

    // Without wrapping, a long name stays on one line and is cut at a word with an ellipsis.
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    if (Gdiplus::Image* icon = GetCachedPicture(signal ? 401 : 399)) {
        const int w = static_cast<int>(icon->GetWidth()), h = static_cast<int>(icon->GetHeight());
        // The icon sits at the right end, centred in height. For a row at x 20 that is 180 wide
        // and a 48-pixel icon, ix is 152, and the link picture takes the 12 pixels from 140 to
        // 152.
        const int ix = m_x + m_nWidth - w, iy = m_y + (m_nHeight - h) / 2;
        g.DrawImage(icon, ix, iy, w, h);
        if (signal) {
            // The record's link field (the one a matrix output keeps its routed input in).
            if (inputs->GetRoutedInput(m_nIndex) >= 0)
                if (Gdiplus::Image* link = GetCachedPicture(576))
                    g.DrawImage(link, Gdiplus::Rect(ix - w / 4, iy, w / 4, h));
            const COLORREF c = GetPortTypeColor(t);
            // COLORREF and Gdiplus::Color order their bytes differently, so the colour is passed
            // on channel by channel.
            Gdiplus::SolidBrush typeBrush(Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)));
            // A copy, because the name below is drawn with the left-aligned format.
            Gdiplus::StringFormat centred(&format);
            centred.SetAlignment(Gdiplus::StringAlignmentCenter);
            g.DrawString(PortTypeName(t).GetString(), -1, &regular,
                         Gdiplus::RectF(static_cast<float>(ix), static_cast<float>(iy), static_cast<float>(w),
                                        static_cast<float>(h)),
                         &centred, &typeBrush);
        }
    }

    CString name;
    int x = m_x + 20;
    // The level sets the indent: names start 20, 38 or 56 pixels from the row's left edge. Only
    // level 0 carries a number, counted from 1 and padded to two places, so index 4 gives "5 ."
    // before the name.
    switch (inputs->GetPortLevel(m_nIndex)) {
    case 0: {
        CString portName;
        inputs->CopyPortName(id, portName, TRUE);
        name.Format(L"%-2d.%s", inputs->FindIndexById(id) + 1, portName.GetString());
        break;
    }
    case 1:
        inputs->CopyPortName(id, name, TRUE);
        x += 18;
        break;
    case 2:
        inputs->CopyPortName(id, name, TRUE);
        x += 36;
        break;
    default:
        // For other levels the row keeps its background and icon but gets no name.
        return;
    }
    Gdiplus::SolidBrush nameBrush(signal ? Gdiplus::Color(255, 35, 67, 134) : Gdiplus::Color(255, 135, 147, 134));
    g.DrawString(name.GetString(), -1, m_bHighlight ? &bold : &regular,
                 Gdiplus::RectF(static_cast<float>(x), static_cast<float>(m_y), static_cast<float>(m_nWidth - 63),
                                static_cast<float>(m_nHeight)),
                 &format, &nameBrush);
}

// ---- Construction and creation ------------------------------------------------------------

CSwitchSourceBar::~CSwitchSourceBar()
{
    // The array holds plain pointers that the strip owns, so each row is deleted here.
    for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
        delete m_rows[i];
    m_rows.RemoveAll();
    DeletePortHelpWindows();
}

CSwitchPage* CSwitchSourceBar::Page() const { return static_cast<CSwitchPage*>(GetParent()); }

void CSwitchSourceBar::SetRect(int left, int top, int right, int bottom) { m_rect = RECT{left, top, right, bottom}; }

// The order matters: the tooltip can only attach to a refresh button that already has a window,
// and the pop-ups are counted from the rows that LayoutRows makes. The rename box starts
// empty-sized and hidden; BeginRename places it.
int CSwitchSourceBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    UpdateScrollBar();
    CreateRefreshButton();
    LayoutRows();
    CreateTooltips();
    m_renameEdit.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RECT{0, 0, 0, 0}, this, kRenameEditId);
    m_renameEdit.ShowWindow(SW_HIDE);
    CreatePortHelpWindows();
    return 0;
}

void CSwitchSourceBar::CreateTooltips()
{
    // On failure the tooltip has no window, and PreTranslateMessage then leaves it out.
    if (!m_toolTip.Create(this, 0))
        return;
    if (m_refreshButton.m_hWnd)
        m_toolTip.AddTool(&m_refreshButton, GetLanguageText(kSection, "strTip1"));
    m_toolTip.SetDelayTime(200);
}

BOOL CSwitchSourceBar::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control sees the mouse over the button only through the messages relayed to it.
    if (m_toolTip.m_hWnd)
        m_toolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CSwitchSourceBar::Refresh()
{
    // Ends a rename without saving, because the box belongs to a row that may show another input
    // after the clamp.
    if (IsRenaming())
        EndRename();
    const int inputs = GetMatrixInputManager()->GetCount();
    const int rows = Page()->GetLayout().visibleRows;
    // Clamped before LayoutRows, which numbers the rows from this value.
    g_nFirstVisibleInput = ClampFirstInputToFullPage(g_nFirstVisibleInput, rows, inputs);
    LayoutRows();
    CreatePortHelpWindows();
    // The row height may have changed, so the button is moved along. If the hot row was dropped,
    // m_nHotRow is -1 and the call does nothing.
    if (GetHotItem() != nullptr)
        PlaceRefreshButton(m_nHotRow);
    UpdateScrollBar();
}

// Fits the number of row objects to the layout by adding or deleting at the end, so the remaining
// rows keep their highlight.
void CSwitchSourceBar::LayoutRows()
{
    const tagSwitchLayout& l = Page()->GetLayout();
    const int rows = std::max(0, l.visibleRows), height = l.sourceItemHeight;
    while (static_cast<int>(m_rows.GetSize()) > rows) {
        const INT_PTR last = m_rows.GetSize() - 1;
        delete m_rows[last];
        m_rows.RemoveAt(last);
    }
    while (static_cast<int>(m_rows.GetSize()) < rows)
        m_rows.Add(new CDrawSourceItem(this));
    for (int i = 0; i < rows; ++i) {
        // The 20 pixels on the left are kept for the scroll bar. With a height of 24 and 10 as the
        // first visible input, row 3 lies at y 72 and shows input 13.
        m_rows[i]->SetBounds(20, height * i, Width() - 20, height);
        m_rows[i]->SetIndex(g_nFirstVisibleInput + i);
    }
    // The hot row may have been among the deleted ones.
    if (m_nHotRow >= rows)
        m_nHotRow = -1;
}

// Changes only which input each row shows and moves the scroll box to match. It doesn't repaint;
// the scrolling handlers do that afterwards.
void CSwitchSourceBar::RenumberRows()
{
    for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
        m_rows[i]->SetIndex(g_nFirstVisibleInput + i);
    if (m_scrollBar.m_hWnd)
        m_scrollBar.SetScrollPos(g_nFirstVisibleInput, TRUE);
}

void CSwitchSourceBar::UpdateScrollBar()
{
    const RECT r{0, 0, 19, Height()};
    // The first call creates the bar; later calls fit it to the strip's height.
    if (!m_scrollBar.m_hWnd)
        m_scrollBar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | SBS_VERT | SBS_LEFTALIGN, r, this, kScrollBarId);
    else
        m_scrollBar.MoveWindow(&r, TRUE);
    // The range ends at the last input that can be on top with a full page below it: 36 inputs and
    // 10 rows give 0 to 26. When everything fits, the maximum is 0 and the bar is hidden.
    const int maximum =
        std::max(0, GetMatrixInputManager()->GetCount() - Page()->GetLayout().visibleRows);
    m_scrollBar.SetScrollRange(0, maximum, TRUE);
    m_scrollBar.SetScrollPos(g_nFirstVisibleInput, TRUE);
    m_scrollBar.ShowWindow(maximum != 0 ? SW_SHOW : SW_HIDE);
}

// The batches were given the address of m_popups, so they are stopped before the array is emptied.
// Each pop-up is then handed to Retire rather than deleted here.
void CSwitchSourceBar::DeletePortHelpWindows()
{
    // The destructor also comes through here, possibly after the window is gone, and then there is
    // no parent to ask.
    CSwitchPage* page = m_hWnd ? Page() : nullptr;
    // The windows go a few at a time while the thread is idle.
    m_popupBatches.Stop();
    for (int i = 0; i < static_cast<int>(m_popups.GetSize()); ++i) {
        CPortHelpText* popup = m_popups[i];
        // The page must not keep a pop-up that goes now.
        if (page && page->GetPortPopup() == popup)
            page->SetPortPopup(nullptr);
        m_popupBatches.Retire(popup);
    }
    m_popups.RemoveAll();
}

// Makes one pop-up object per row, so index i means the same row in both arrays. The objects exist
// at once but their windows follow later, which is why users of a pop-up check or ensure its
// window first.
void CSwitchSourceBar::CreatePortHelpWindows()
{
    DeletePortHelpWindows();
    for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
        m_popups.Add(new CPortHelpText(1, this));
    // The windows from dialog 392, children of the strip, a batch at a time.
    m_popupBatches.Start(&m_popups, this);
}

// Gives null for -1 and for rows past the end, so callers can pass a hot row without testing it.
CDrawSourceItem* CSwitchSourceBar::GetRow(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.GetSize()) ? m_rows[row] : nullptr;
}

CPortHelpText* CSwitchSourceBar::GetRowPopup(int row) const
{
    return row >= 0 && row < static_cast<int>(m_popups.GetSize()) ? m_popups[row] : nullptr;
}

// The highlight can differ from m_nHotRow: during a rename SetHotRow changes the number but not
// the highlight.
CDrawSourceItem* CSwitchSourceBar::GetHotItem() const
{
    for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
        if (m_rows[i]->GetHighlight())
            return m_rows[i];
    return nullptr;
}

// Keeps at most one row highlighted, and -1 clears them all. A row that doesn't exist leaves the
// present highlight alone. Repainting is left to the caller.
void CSwitchSourceBar::SetHighlight(int row)
{
    if (row == -1) {
        for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
            m_rows[i]->SetHighlight(0);
        return;
    }
    CDrawSourceItem* item = GetRow(row);
    if (!item || item->GetHighlight())
        return;
    if (CDrawSourceItem* hot = GetHotItem())
        hot->SetHighlight(0);
    item->SetHighlight(1);
}

void CSwitchSourceBar::InvalidateRow(int row)
{
    if (CDrawSourceItem* item = GetRow(row)) {
        RECT r = item->GetRect();
        InvalidateRect(&r, TRUE);
    }
}

// Both strips take their rows from g_nFirstVisibleInput, so they are redrawn together to keep
// names and cells in step while scrolling.
void CSwitchSourceBar::RedrawWithCells()
{
    CSwitchPage::RedrawNow(*this);
    if (CSwitchSelectBar* cells = Page()->GetSelectBar())
        CSwitchPage::RedrawNow(*cells);
}

// ---- Painting -----------------------------------------------------------------------------

BOOL CSwitchSourceBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CSwitchSourceBar::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    {
        // The block ends before EndPaint so that the buffer's destructor can still copy to dc.
        CSwitchPaintBuffer buffer(dc, client.right, client.bottom, RGB(240, 240, 255));
        if (Gdiplus::Graphics* graphics = buffer.Graphics()) {
            Gdiplus::Graphics& g = *graphics;
            g.SetSmoothingMode(Gdiplus::SmoothingModeHighSpeed);
            Gdiplus::Pen frame(Gdiplus::Color(255, 101, 147, 207), 1);
            g.DrawRectangle(&frame, 19, 0, client.right - 19, client.bottom - 1);
            const Gdiplus::FontFamily* family = SwitchFontFamily(kSection);
            // The two fonts are made once per paint and shared by the rows.
            Gdiplus::Font regular(family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
            Gdiplus::Font bold(family, 12, Gdiplus::FontStyleBold, Gdiplus::UnitPixel);
            for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i)
                m_rows[i]->Draw(g, regular, bold);
        }
    }
    ::EndPaint(m_hWnd, &ps);
}

// ---- Hot row ------------------------------------------------------------------------------

void CSwitchSourceBar::TrackHotRow(CPoint point)
{
    // Stays -1 when the point is on no row, such as over the scroll bar's strip or below the last
    // row.
    int hit = -1;
    for (int i = 0; i < static_cast<int>(m_rows.GetSize()); ++i) {
        RECT r = m_rows[i]->GetRect();
        if (::PtInRect(&r, point)) {
            hit = i;
            break;
        }
    }
    CSwitchPage* page = Page();
    // This part runs only when the row changes; the pop-up zone below is tested on each call,
    // since the cursor can enter it without leaving the row.
    if (hit != m_nHotRow) {
        for (int i = 0; i < static_cast<int>(m_popups.GetSize()); ++i)
            if (i != hit && m_popups[i]->m_hWnd && m_popups[i]->IsWindowVisible())
                m_popups[i]->ShowWindow(SW_HIDE);
        SetHighlight(hit);
        // Both rows need repainting, and the old one has to be invalidated before m_nHotRow is
        // overwritten.
        InvalidateRow(hit);
        InvalidateRow(m_nHotRow);
        m_nHotRow = hit;
        CInputManager* inputs = GetMatrixInputManager();
        // Without a hit there is no row to index, so the lookup is skipped. Ports of kind 2 or
        // 0x40000 get no refresh button.
        const int kind = hit == -1 ? -1 : inputs->GetPortKind(inputs->GetPortId(m_rows[hit]->GetIndex()), TRUE);
        if (hit == -1 || kind == 2 || kind == 0x40000) {
            ShowRefreshButton(false);
        } else {
            ShowRefreshButton(true);
            PlaceRefreshButton(hit);
        }
        // The timer finds out when the cursor leaves; OnTimer stops it then.
        SetTimer(kLeaveTimer, 100);
    }
    if (m_nHotRow == -1) {
        page->ShowPortPopup(FALSE, 0, 0);
        g_nShownPopupRow = -1;
    } else if (CPortHelpText* popup = GetRowPopup(m_nHotRow)) {
        // The batches may not have reached this pop-up yet, and the code below needs its window.
        CPopupWindowBatches::EnsureWindow(popup, this);
        page->SetPortPopup(popup);
        RECT row = m_rows[m_nHotRow]->GetRect();
        // Only the right part of the row opens the preview. For a row from x 20 to 200 the zone
        // covers 152 to 189, and the pop-up is anchored at 200, the row's right edge, in screen
        // coordinates.
        RECT zone{row.right - 48, row.top, row.right - 10, row.bottom};
        if (::PtInRect(&zone, point)) {
            POINT anchor{row.right, row.top};
            ClientToScreen(&anchor);
            // Shows the preview on entering the zone or when its window has been hidden meanwhile.
            // Further moves inside the zone leave the running preview alone.
            if (g_nShownPopupRow != m_nHotRow || !popup->IsWindowVisible()) {
                page->SetPopupPort(m_rows[m_nHotRow]->GetIndex(), 1);
                page->ShowPortPopup(TRUE, anchor.x, anchor.y);
                popup->ShowWindow(SW_SHOW);
                popup->StartPreview();
                g_nShownPopupRow = m_nHotRow;
            }
        } else {
            page->ShowPortPopup(FALSE, 0, 0);
            g_nShownPopupRow = -1;
        }
    }
    // Column -1 makes the cells mark the whole row. SetHotCell doesn't call back, so the two
    // strips can't chase each other.
    if (CSwitchSelectBar* cells = page->GetSelectBar())
        cells->SetHotCell(-1, m_nHotRow);
}

// Called by the cells when their hot row changes; it doesn't report back to them.
void CSwitchSourceBar::SetHotRow(int row)
{
    if (row == m_nHotRow)
        return;
    const int old = m_nHotRow;
    m_nHotRow = row;
    // During a rename only the number is kept, so the highlight stays on the row being edited.
    if (IsRenaming())
        return;
    SetHighlight(row);
    InvalidateRow(old);
    InvalidateRow(row);
}

void CSwitchSourceBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kLeaveTimer) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        RECT window{};
        GetWindowRect(&window);
        // Leaves out most of the scroll bar, so moving onto it counts as leaving the rows.
        window.left += 18;
        if (!::PtInRect(&window, cursor)) {
            // The old row is remembered because it has to be repainted after m_nHotRow is cleared.
            const int old = m_nHotRow;
            m_nHotRow = -1;
            SetHighlight(-1);
            ShowRefreshButton(false);
            InvalidateRow(old);
            CSwitchPage* page = Page();
            if (CSwitchSelectBar* cells = page->GetSelectBar())
                cells->SetHotCell(-1, -1);
            page->ShowPortPopup(FALSE, 0, 0);
            // With -1 here, the next visit to a row's zone shows its pop-up again.
            g_nShownPopupRow = -1;
            KillTimer(kLeaveTimer);
        }
    }
    Default();
}

// ---- Refresh button -----------------------------------------------------------------------

void CSwitchSourceBar::CreateRefreshButton()
{
    m_refreshButton.SetBounds(0, 0, 18, 18);
    m_refreshButton.SetImages(503, 466, 467, 503);
    m_refreshButton.SetBackground(0);
    m_refreshButton.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 18, 18}, this, kRefreshButtonId);
    m_refreshButton.ShowWindow(SW_HIDE);
}

// The button goes 5 pixels in from the row's left edge, centred in height: a 24-pixel row at top
// 48 puts it at y 51. A row that doesn't exist leaves it where it is.
void CSwitchSourceBar::PlaceRefreshButton(int row)
{
    CDrawSourceItem* item = GetRow(row);
    if (!item)
        return;
    const RECT r = item->GetRect();
    const int x = r.left + 5, y = r.top + (r.bottom - r.top - 18) / 2;
    m_refreshButton.SetBounds(x, y, 18, 18);
    if (m_refreshButton.m_hWnd)
        m_refreshButton.MoveWindow(x, y, 18, 18, TRUE);
}

void CSwitchSourceBar::ShowRefreshButton(bool show)
{
    // Returns when the button already has the wanted state, which spares needless window calls
    // while the mouse moves.
    if (!m_refreshButton.m_hWnd || (m_refreshButton.IsWindowVisible() != FALSE) == show)
        return;
    m_refreshButton.EnableWindow(show ? TRUE : FALSE);
    m_refreshButton.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Works on the highlighted row, since the message's parameters are ignored. The wait cursor stays
// for the duration of the call and the former one is put back afterwards.
LRESULT CSwitchSourceBar::OnRefreshInput(WPARAM, LPARAM)
{
    HCURSOR old = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    if (CDrawSourceItem* hot = GetHotItem()) {
        GetMatrixInputManager()->RefreshPortTiming(hot->GetIndex());
        RECT r = hot->GetRect();
        InvalidateRect(&r, TRUE);
    }
    ::SetCursor(old);
    return 0;
}

// ---- Mouse --------------------------------------------------------------------------------

void CSwitchSourceBar::OnLButtonDown(UINT, CPoint point)
{
    // With the capture, the button-up message arrives here even if the mouse is released outside
    // the strip; OnLButtonUp releases it.
    SetCapture();
    // A click on the strip drops the edit without saving. This comes first because SetHighlight
    // and the refresh button should act on a strip that is no longer renaming.
    if (IsRenaming())
        EndRename();
    SetFocus();
    TrackHotRow(point);
    Default();
}

void CSwitchSourceBar::OnLButtonUp(UINT, CPoint)
{
    ::ReleaseCapture();
    Default();
}

void CSwitchSourceBar::OnRButtonDown(UINT, CPoint point)
{
    if (IsRenaming())
        EndRename();
    SetFocus();
    TrackHotRow(point);
    Default();
}

void CSwitchSourceBar::OnMouseMove(UINT, CPoint point)
{
    // Taking the focus here would pull it out of the rename box. Otherwise the strip needs it, as
    // wheel messages go to the focused window.
    if (!IsRenaming()) {
        SetFocus();
        TrackHotRow(point);
    }
    Default();
}

void CSwitchSourceBar::OnContextMenu(CWnd*, CPoint) { ShowContextMenu(); }

void CSwitchSourceBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CWnd::OnShowWindow(bShow, nStatus);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void CSwitchSourceBar::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    if (m_scrollBar.m_hWnd) {
        int minimum = 0, maximum = 0;
        m_scrollBar.GetScrollRange(&minimum, &maximum);
        // The step says separately whether to move the scroll box and which input comes first, so
        // the box can move without a redraw.
        const ScrollStep step =
            ScrollBarStep(static_cast<int>(nSBCode), g_nFirstVisibleInput, static_cast<int>(nPos), minimum, maximum);
        if (step.moveBox)
            m_scrollBar.SetScrollPos(step.position, TRUE);
        if (step.position != g_nFirstVisibleInput) {
            g_nFirstVisibleInput = step.position;
            RenumberRows();
            RedrawWithCells();
        }
    }
    Default();
}

BOOL CSwitchSourceBar::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // The rename is tied to a row, not an input. Scrolling would put another input under the box,
    // and CommitRename would then name that one.
    if (IsRenaming())
        return TRUE;
    const int p = SourceWheelStep(g_nFirstVisibleInput, zDelta, Page()->GetLayout().visibleRows,
                                  GetMatrixInputManager()->GetCount());
    if (p == g_nFirstVisibleInput)
        return TRUE;
    g_nFirstVisibleInput = p;
    RenumberRows();
    RedrawWithCells();
    CSwitchPage* page = Page();
    // The highlighted row now shows a different input, so a visible pop-up is pointed at it and
    // repainted.
    if (page->IsPortPopupVisible())
        if (CDrawSourceItem* hot = GetHotItem()) {
            page->SetPopupPort(hot->GetIndex(), 1);
            page->InvalidatePortPopup();
        }
    return static_cast<BOOL>(Default());
}

// ---- Rename -------------------------------------------------------------------------------

bool CSwitchSourceBar::IsRenaming() const { return m_renameEdit.m_hWnd && m_renameEdit.IsWindowVisible(); }

void CSwitchSourceBar::OnLButtonDblClk(UINT, CPoint point)
{
    if (CDrawSourceItem* hot = GetHotItem()) {
        RECT r = hot->GetRect();
        // Only the name reacts: the cut leaves out the refresh button on the left and the icon
        // side on the right. For a row from x 20 to 200, that is 48 to 151.
        r.left += 28;
        r.right -= 48;
        if (::PtInRect(&r, point)) {
            // Stored as a row on the strip: input 13 with 10 as the first visible one gives row 3.
            m_nRenameRow = hot->GetIndex() - g_nFirstVisibleInput;
            BeginRename();
        }
    }
    Default();
}

void CSwitchSourceBar::BeginRename()
{
    if (m_nRenameRow == -1)
        return;
    // The refresh button and scroll bar are disabled until EndRename, so the rows can't be
    // scrolled away under the box.
    m_refreshButton.Enable(FALSE);
    if (m_scrollBar.m_hWnd)
        m_scrollBar.EnableWindow(FALSE);
    CDrawSourceItem* item = GetRow(m_nRenameRow);
    if (!item)
        return;
    RECT r = item->GetRect();
    ::InflateRect(&r, -2, -2);
    // The box covers the row except for a 2-pixel margin.
    m_renameEdit.MoveWindow(&r, TRUE);
    CString name;
    GetMatrixInputManager()->CopyPortName(item->GetIndex(), name);
    m_renameEdit.SetWindowText(name);
    // Selects the whole name, so typing replaces it.
    m_renameEdit.SetSel(0, -1);
    m_renameEdit.ShowWindow(SW_SHOW);
    m_renameEdit.SetFocus();
}

// Closes the box without writing anything. It serves both to cancel and as the last step of
// CommitRename.
void CSwitchSourceBar::EndRename()
{
    if (m_renameEdit.m_hWnd)
        m_renameEdit.ShowWindow(SW_HIDE);
    m_refreshButton.Enable(TRUE);
    // A bar that is hidden because all inputs fit stays disabled.
    if (m_scrollBar.m_hWnd)
        m_scrollBar.EnableWindow(m_scrollBar.IsWindowVisible());
    m_nRenameRow = -1;
}

// Writes the name to the input manager first, then to the port name file if the card type can be
// read. Without a rename row it only closes the box.
void CSwitchSourceBar::CommitRename()
{
    if (m_nRenameRow != -1) {
        CString name;
        m_renameEdit.GetWindowText(name);
        CInputManager* inputs = GetMatrixInputManager();
        // Turns the row back into an input index: row 3 with 10 as the first visible input is 13.
        const int i = m_nRenameRow + g_nFirstVisibleInput;
        const int port = inputs->GetPortNumber(i);
        // The suffix depends on the port's level and numbers and is added to the typed text, so
        // the stored name is longer than what the user entered whenever the suffix isn't empty.
        const std::wstring suffix =
            RenameSuffix(inputs->GetPortLevel(i), GetLanguageText("ZelTreeCtrl", "strPort").GetString(), port,
                         inputs->GetSubPortIndex(i), inputs->GetSubSubPortIndex(i));
        name += suffix.c_str();
        inputs->SetPortName(i, name);
        InvalidateRow(m_nRenameRow);
        int cardType = 0;
        // A result of 0 means the card type was read. The file gets the name and the type
        // together, the type as lower-case hexadecimal: 26 becomes "1a".
        if (GetDeviceCommandSet()->GetCardType(static_cast<UINT>(port), 2, cardType) == 0) {
            CSysConfManager names;
            names.SetFilePath(GetPortNameFilePath());
            CString type;
            type.Format(L"%x", cardType);
            names.SetMatrixInPortName(i, name);
            names.SetMatrixInPortType(i, type);
        }
    }
    // Comes last because it resets m_nRenameRow, which the steps above still use.
    EndRename();
}

LRESULT CSwitchSourceBar::OnRenameEscape(WPARAM, LPARAM)
{
    EndRename();
    return 0;
}

LRESULT CSwitchSourceBar::OnRenameEnter(WPARAM, LPARAM)
{
    CommitRename();
    return 0;
}
