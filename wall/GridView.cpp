// GridView.cpp: the wall view (see GridView.h): creation, fitting and
// scaling the current wall, the double-buffered paint, scrolling, the mouse
// handed to the tracker, dropped files and the view's private messages.
#include "wall/GridView.h"

#include "app/AppMessages.h"
#include "app/LanguageText.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "platform/core/MessageBox.h"
#include "platform/frame/WinAppEx.h"
#include "platform/ui/DC.h"
#include "wall/SpliceLayoutStore.h"
#include "wall/WallCanvas.h"
#include "wall/ViewCommandIds.h"
#include "wall/WallFrameServices.h"

#include <gdiplus.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGridView, CScrollView)

// The routing list of a matrix scene call (the scene stores' WM_MATRIX_ROUTING).
constexpr UINT kMatrixRoutingMessage = 0x41B;
// Sent to the view by another thread that asks for the switch page before
// its windows exist: the view's own thread makes them.
constexpr UINT kMakeSwitchPageMessage = WM_APP + 0x122;

BEGIN_MESSAGE_MAP(CGridView, CScrollView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_WALL_LAYOUT, OnWallLayout)
    ON_MESSAGE(WM_WALL_SCREENS, OnWallScreens)
    ON_MESSAGE(WM_SET_WINDOW_SOURCE, OnSetWindowSource)
    ON_MESSAGE(WM_BIND_SCREEN_OUTPUT, OnBindScreenOutput)
    ON_MESSAGE(WM_WALL_WINDOW_LIST, OnWindowListWall1)
    ON_MESSAGE(WM_WALL_WINDOW_LIST_2, OnWindowListWall2)
    ON_MESSAGE(WM_WALL_WINDOW_LIST_2 + 1, OnWindowListWall3)
    ON_MESSAGE(WM_WALL_WINDOW_LIST_2 + 2, OnWindowListWall4)
    ON_MESSAGE(WM_WALL_WINDOW_LIST_2 + 3, OnWindowListWall5)
    ON_MESSAGE(WM_WALL_WINDOW_LIST_6, OnWindowListWall6)
    ON_MESSAGE(WM_WALL_WINDOW_CROPS, OnWindowCrops)
    ON_MESSAGE(WM_LOAD_WINDOW_SCENE_FILE, OnLoadSceneFile)
    ON_MESSAGE(WM_SAVE_WINDOW_SCENE_FILE, OnSaveSceneFile)
    ON_MESSAGE(WM_DROP_SOURCE, OnDropSource)
    ON_MESSAGE(WM_DROP_OUTPUT, OnDropOutput)
    ON_MESSAGE(WM_REFRESH_INPUT_DETAILS, OnRefreshInputDetails)
    ON_MESSAGE(WM_WALL_VIDEO_BOUND, OnVideoBound)
    ON_MESSAGE(kMatrixRoutingMessage, OnMatrixRouting)
    ON_MESSAGE(WM_MATRIX_READOUT, OnMatrixReadout)
    ON_MESSAGE(kMakeSwitchPageMessage, OnMakeSwitchPage)
    ON_NOTIFY(NM_DBLCLK, CSwitchPageBase::kOutputTreeId, OnOutputTreeDblClk)
    ON_COMMAND(ID_WINDOW_NEW, OnNewWindow)
    ON_COMMAND(ID_WINDOW_CLOSE, OnCloseWindow)
    ON_COMMAND(ID_WINDOW_CLEAR, OnClearWindows)
    ON_COMMAND(ID_WINDOW_TOP, OnBringToTop)
    ON_COMMAND(ID_WINDOW_BOTTOM, OnSendToBottom)
    ON_COMMAND(ID_WINDOW_UP, OnLayerUp)
    ON_COMMAND(ID_WINDOW_DOWN, OnLayerDown)
    ON_COMMAND(ID_WINDOW_LOCK, OnLockAll)
    ON_COMMAND(ID_GRID_LINES, OnShowGridLines)
    ON_COMMAND(ID_SWITCH_LANGUAGE, OnSwitchLanguage)
    ON_COMMAND(ID_WINDOW_PROPERTY, OnWindowProperties)
    ON_COMMAND(ID_SPLIT_SET, OnLayoutPlan)
    ON_COMMAND(ID_SCREEN_WALL_SET, OnScreenWallSettings)
    ON_COMMAND(ID_ACTIVE_AREA_DIALOG, OnActiveAreaSettings)
    ON_UPDATE_COMMAND_UI_RANGE(ID_SWITCH_LANGUAGE, ID_SYNC_SETTINGS, OnUpdateViewCommand)
END_MESSAGE_MAP()

int CGridView::showGridLines = 1;
int CGridView::zoomLevel = 3;
int GetViewZoomLevel() { return CGridView::zoomLevel; }
std::function<bool()> CGridView::controlKeyQuery;
std::function<CPoint()> CGridView::cursorQuery;

namespace {

constexpr UINT_PTR kFitTimer = 1;

// The scale's range: never larger than a view pixel per wall pixel; the
// wheel zooms out no further than its least zoom (a fit may go below it).
constexpr double kMinScale = 0.05;
constexpr double kMaxScale = 1.0;

int Trunc(double value)
{
    return static_cast<int>(value);
}

// The application profile ("ShowGridLines", "ZoomLevel"); the default when
// there is no application object.
int ProfileInt(LPCWSTR entry, int def)
{
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    return app ? app->GetInt(entry, def) : def;
}

void WriteProfileInt(LPCWSTR entry, int value)
{
    if (auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp()))
        app->WriteInt(entry, value);
}

} // namespace

void FillDefaultScreenRects(tagSpliceScreen* records, int count, const tagSpliceModel& layout)
{
    const int w = layout.timing.hActive, h = layout.timing.vActive;
    for (int i = 0; i < layout.rows; ++i) {
        for (int j = 0; j < layout.columns; ++j) {
            const int k = i * layout.columns + j;
            if (k >= count)
                return;
            records[k].left = j * (w + layout.hGap);
            records[k].top = i * (h + layout.vGap);
            records[k].right = records[k].left + w;
            records[k].bottom = records[k].top + h;
        }
    }
}

CGridView::CGridView()
    : totalSize(600, 400), pageSize(200, 200), lineSize(20, 20), scale(1.0), curWall(0), activeAreaOn{},
      drawRect(margin, margin, margin + 600, margin + 400), wallSetDialog(nullptr), workMode(2), syncUpdateDone(0)
{
    // Wall 1's last applied layout, or the default layout and screens.
    std::vector<tagSpliceScreen> records;
    if (ReadLastSpliceModel(0, layouts[0], records)) {
        page.SetSpliceModel(layouts[0]);
        page.CreateScreensFromRecords(records.data(), static_cast<int>(records.size()), 0);
        page.SetDrawRect(drawRect);
    } else {
        page.SetSpliceModel(layouts[0]);
        page.SetDrawRect(drawRect);
        page.CreateDefaultScreens();
        page.LayoutDefaultScreens();
    }
    tracker.page = &page;
    switchPage = MakeSwitchPage();
    // A wall nobody has laid out has 0 rows: only wall 1 keeps the defaults.
    for (int w = 1; w < kWallCount; ++w) {
        layouts[w].columns = 0;
        layouts[w].rows = 0;
        layouts[w].alignLines1 = 0;
        layouts[w].alignLines2 = 0;
        layouts[w].wallWidth = 0;
        layouts[w].wallHeight = 0;
        layouts[w].reserved1 = 0;
    }
}

CGridView::~CGridView()
{
    // The windows' video children go with the page's windows first.
    for (int wall = 0; wall < kWallCount; ++wall)
        page.DeleteAllWindows(wall);
    page.SetOwnerView(nullptr);
}

int CGridView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    showGridLines = ProfileInt(L"ShowGridLines", 1);
    ::DragAcceptFiles(m_hWnd, TRUE);
    totalSize = CSize(layouts[0].wallWidth + 2 * margin, layouts[0].wallHeight + 2 * margin);
    ::SetTimer(m_hWnd, kFitTimer, 100, nullptr);
    page.SetOwnerView(this);
    zoomLevel = ProfileInt(L"ZoomLevel", 3);
    // The switch page (a few dozen windows, hidden until matrix mode) is
    // made when it is first asked for, not before the first paint.
    // A scene user sees the wall but cannot edit it with the mouse.
    if (GetWallFrameServices()->GetUserLevel() == 5)
        ::EnableWindow(m_hWnd, FALSE);
    return 0;
}

void CGridView::OnTimer(UINT_PTR nIDEvent)
{
    // The first fit waits until the main window exists.
    if (nIDEvent == kFitTimer && GetWallViewHandle() == m_hWnd) {
        RecalcLayout();
        RefreshWall();
        ::KillTimer(m_hWnd, kFitTimer);
    }
    Default();
}

void CGridView::OnSize(UINT nType, int cx, int cy)
{
    if (workMode == 1) {
        SetScrollSizes(MM_TEXT, CSize(cx, cy), pageSize, lineSize);
        scrollPos = GetDeviceScrollPosition();
        // The page fills the view but the output tree's 250 pixels.
        MakeSwitchPageWindows();
        if (switchPage && switchPage->m_hWnd) {
            switchPage->SetViewRect(0, 0, cx - 250, cy);
            switchPage->MoveWindow(0, 0, cx - 250, cy);
            switchPage->UpdateLayout();
        }
        Default();
        return;
    }
    // The scroll sizes are those of the wall in the new client: the old
    // client's would show scroll bars the new one does not need (or take
    // away bars it needs) until the wall is placed, each bar a resize of
    // the view of its own.
    totalSize = TotalSizeFor(CSize(cx, cy));
    SetScrollSizes(MM_TEXT, totalSize, pageSize, lineSize);
    scrollPos = GetDeviceScrollPosition();
    CScrollView::OnSize(nType, cx, cy);
    // A resize keeps the scale and centres the wall in the new client; only
    // RecalcLayout (the best fit) fits it to the window.
    SetScale(scale);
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

void CGridView::InvalidateViewRect(const CRect& rect)
{
    if (!m_hWnd)
        return;
    CRect client = rect;
    client.OffsetRect(-scrollPos.x, -scrollPos.y);
    // A drag step's rectangle is painted at once, through a device context
    // of the view's own: under Wine the round of an invalidation, a paint
    // message, BeginPaint and EndPaint costs more than drawing the step.
    // While redrawing is off (the view hidden) or the matrix page shows, it
    // waits for the paint message as any other change.
    if (workMode == 1 || !::IsWindowVisible(m_hWnd)) {
        ::InvalidateRect(m_hWnd, &client, FALSE);
        return;
    }
    CRect bounds;
    ::GetClientRect(m_hWnd, &bounds);
    if (!client.IntersectRect(&client, &bounds))
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    // The paint draws what the clipping leaves, in view coordinates.
    const CRect area = client + scrollPos;
    ::IntersectClipRect(dc.GetSafeHdc(), area.left, area.top, area.right, area.bottom);
    OnDraw(&dc);
}

void CGridView::SendViewCommand(UINT id)
{
    // Closing the selected window, its properties and the screen's active
    // area are the view commands a window or a screen hands on.
    if (id == ID_WINDOW_CLOSE) {
        page.CloseSelectedWindow();
        InvalidateView();
    } else if (id == ID_WINDOW_PROPERTY) {
        OnWindowProperties();
    } else if (id == ID_ACTIVE_AREA_DIALOG) {
        OnActiveAreaSettings();
    }
}

void CGridView::SetAligningLines(int columns, int rows)
{
    page.SetAligningLines(columns, rows);
    InvalidateView();
}

void CGridView::SetCurWall(int wall)
{
    if (wall >= 0 && wall < kWallCount)
        curWall = wall;
}

// ---- Fitting and scaling

CRect CGridView::FitClientRect() const
{
    CRect client;
    if (!m_hWnd)
        return client;
    ::GetClientRect(m_hWnd, &client);
    // The fit is for the client without scroll bars: a wall that fits needs
    // none, and bars left from an earlier, larger wall would shrink the fit.
    const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    if (style & WS_VSCROLL)
        client.right += ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL)
        client.bottom += ::GetSystemMetrics(SM_CYHSCROLL);
    return client;
}

void CGridView::RecalcLayout()
{
    const CRect client = FitClientRect();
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
    GetWallFrameServices()->SetZoomIndicator(scale);
}

void CGridView::SetScale(double value)
{
    const BOOL redraw = m_hWnd != nullptr;
    const LONG barsBefore = redraw ? ::GetWindowLongW(m_hWnd, GWL_STYLE) : 0;
    if (redraw)
        ::SendMessage(m_hWnd, WM_SETREDRAW, FALSE, 0);
    // A scale of 0 or below (the zoom slider's left end) would draw the wall
    // as nothing: the wall stays at the scale it has.
    if (value > 0)
        scale = std::min(kMaxScale, value);
    scrollPos = m_hWnd ? GetDeviceScrollPosition() : CPoint();
    PlaceWall();
    if (IsActiveAreaOn(curWall))
        ConvertActiveArea();
    if (redraw) {
        ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
        // The bars shown, hidden or set while redrawing was off were not
        // drawn: the frame is painted with the client (a bar that appears
        // beside the other would leave that one's old arrow in the corner).
        const LONG bars = WS_HSCROLL | WS_VSCROLL;
        if ((barsBefore | ::GetWindowLongW(m_hWnd, GWL_STYLE)) & bars)
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
        else
            RefreshWall();
    }
    scrollPos = m_hWnd ? GetDeviceScrollPosition() : CPoint();
}

void CGridView::PlaceWall()
{
    // Showing or hiding the scroll bars resizes the client (and may place
    // the wall again from OnSize): the placement is made for the client
    // that stands once the bars are settled.
    for (int pass = 0; pass < 2; ++pass) {
        CRect before;
        if (m_hWnd)
            ::GetClientRect(m_hWnd, &before);
        PlaceWallOnce();
        CRect after;
        if (m_hWnd)
            ::GetClientRect(m_hWnd, &after);
        if (after == before)
            break;
    }
    page.SetDrawRect(drawRect);
}

CSize CGridView::PlacedAreaSize()
{
    const double s = scale;
    if (activeAreaOn[curWall] != 0) {
        const CRect& area = activeArea[curWall];
        return CSize(Trunc(area.Width() * s), Trunc(area.Height() * s));
    }
    const CRect bounds = page.GetScreenBounds(curWall);
    return CSize(Trunc((bounds.right - bounds.left) * s),
                 bounds.top < 0 ? Trunc((bounds.bottom - bounds.top) * s) : Trunc((bounds.bottom + bounds.top) * s));
}

CSize CGridView::TotalSizeFor(CSize client)
{
    const CSize placed = PlacedAreaSize();
    const int m = margin;
    return CSize(placed.cx + 2 * m > client.cx ? placed.cx + 2 * m : client.cx,
                 placed.cy + 2 * m > client.cy ? placed.cy + 2 * m : client.cy);
}

void CGridView::PlaceWallOnce()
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
    const CSize placed = PlacedAreaSize();
    const int aw = placed.cx, ah = placed.cy;
    totalSize = TotalSizeFor(client.Size());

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

void CGridView::BuildScreens(tagSpliceScreen* records, const tagSpliceModel& layout, int wall, int count)
{
    if (!records || count <= 0 || wall < 0 || wall >= kWallCount)
        return;
    if (records[0].right - records[0].left == 0 || records[0].bottom - records[0].top == 0)
        FillDefaultScreenRects(records, count, layout);
    page.DeleteAllScreens(wall);
    page.UpdateWallExtent(records, count, 1, wall);
    const CString prefix = GetLanguageText("GridView", "strScreen");
    COutputManager* outputs = GetOutputManager();
    for (int i = 0; i < count; ++i) {
        const tagSpliceScreen& r = records[i];
        auto* screen = new CDrawScreenObj(&page);
        screen->SetNumber(r.number);
        CString caption;
        caption.Format(L"%s%d", static_cast<LPCWSTR>(prefix), r.number);
        screen->SetName(caption);
        const int index = outputs->FindIndexByNumber(r.outputPort);
        if (index < 0) {
            screen->SetOutPort(-1);
        } else {
            screen->SetOutPort(r.outputPort);
            outputs->SetAssignedFlag(index, 1);
            outputs->SetWallIndex(index, wall);
        }
        screen->SetWallRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        const int wallWidth = layout.wallWidth > 0 ? layout.wallWidth : 1;
        const int viewWidth = drawRect.Width();
        screen->SetViewRectF(static_cast<float>(MulDiv(r.left, viewWidth, wallWidth) + drawRect.left),
                             static_cast<float>(MulDiv(r.top, viewWidth, wallWidth) + drawRect.top),
                             static_cast<float>(MulDiv(r.right, viewWidth, wallWidth) - MulDiv(r.left, viewWidth, wallWidth)),
                             static_cast<float>(MulDiv(r.bottom, viewWidth, wallWidth) - MulDiv(r.top, viewWidth, wallWidth)));
        screen->SetSelected(0);
        screen->SetRotation(r.resolutionCode);
        page.AddScreen(screen, wall);
    }
}

void CGridView::SetZoomLevel(int level)
{
    if (level <= 0 || level > 3 || level == zoomLevel)
        return;
    zoomLevel = level;
    WriteProfileInt(L"ZoomLevel", level);
    RedrawSwitchPage();
}

void CGridView::MakeSwitchPageWindows()
{
    if (!switchPage || switchPageMade || !m_hWnd)
        return;
    if (::GetWindowThreadProcessId(m_hWnd, nullptr) != ::GetCurrentThreadId()) {
        // Windows belong to the thread that makes them: the view's makes them.
        ::SendMessageW(m_hWnd, kMakeSwitchPageMessage, 0, 0);
        return;
    }
    if (switchPageMaking)
        return;
    // "Made" is said only once the windows exist: the read-out's thread
    // reading it in between would otherwise find a page with no window.
    switchPageMaking = true;
    switchPage->SetViewRect(0, 0, 1024, 768);
    switchPage->RecalcLayout();
    if (switchPage->CreatePage(this)) {
        // Where the view's creation would have put them: the page above
        // every other child of the view made since (a wall window's video),
        // its output tree right under it.
        switchPage->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (CWnd* tree = switchPage->GetOutputTree(); tree != nullptr && tree->m_hWnd)
            tree->SetWindowPos(switchPage.get(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    switchPageMade = true;  // also when the making failed: it is not tried again
    switchPageMaking = false;
}

LRESULT CGridView::OnMakeSwitchPage(WPARAM, LPARAM)
{
    MakeSwitchPageWindows();
    return 0;
}

CSwitchPageBase* CGridView::GetSwitchPage()
{
    MakeSwitchPageWindows();
    return switchPage.get();
}

void CGridView::ShowSwitchPage(bool show)
{
    MakeSwitchPageWindows();
    if (!switchPage || !switchPage->m_hWnd)
        return;
    if (show && m_hWnd) {
        // The page fills the client: the wall's scroll bars go first.
        const CRect client = FitClientRect();
        SetScrollSizes(MM_TEXT, client.Size(), pageSize, lineSize);
        scrollPos = GetDeviceScrollPosition();
        switchPage->SetViewRect(0, 0, client.Width() - 250, client.Height());
        switchPage->MoveWindow(0, 0, client.Width() - 250, client.Height());
        switchPage->UpdateLayout();
    }
    switchPage->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CGridView::RedrawSwitchPage()
{
    MakeSwitchPageWindows();
    if (!switchPage || !switchPage->m_hWnd)
        return;
    switchPage->UpdateLayout();
    switchPage->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CGridView::OnMatrixRouting(WPARAM wParam, LPARAM lParam)
{
    MakeSwitchPageWindows();
    if (switchPage && switchPage->m_hWnd) {
        const int* count = reinterpret_cast<const int*>(lParam);
        switchPage->ApplyRouting(reinterpret_cast<const int*>(wParam), count ? *count : -1);
    }
    return 0;
}

LRESULT CGridView::OnMatrixReadout(WPARAM wParam, LPARAM lParam)
{
    MakeSwitchPageWindows();
    if (switchPage && switchPage->m_hWnd)
        switchPage->RunReadoutSteps(static_cast<unsigned>(wParam), reinterpret_cast<const MatrixReadoutData*>(lParam));
    return 0;
}

void CGridView::OnOutputTreeDblClk(NMHDR*, LRESULT* pResult)
{
    if (switchPage && switchPage->m_hWnd)
        switchPage->OnOutputTreeNotify(NM_DBLCLK);
    *pResult = 0;
}

// ---- Painting

BOOL CGridView::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CGridView::OnPaint()
{
    // Under Wine BeginPaint and EndPaint ask the server four times (the
    // caret hidden and shown, the update region, the paint DC's visible
    // region), more than the view's own drawing of a whole repaint costs.
    // The view has no caret and needs no erase (it paints every pixel it is
    // asked for), so it takes the update region of its client, validates
    // it and paints it through its cached DC, as a drag step does: two
    // round trips. A paint without an invalid client (the frame's alone, an
    // internal one) goes to BeginPaint, which paints the frame; with nothing
    // of the client to show it draws nothing either (a drawing clipped to
    // nothing would still count as a whole paint of the wall).
    HRGN update = ::CreateRectRgn(0, 0, 0, 0);
    const int kind = update ? ::GetUpdateRgn(m_hWnd, update, FALSE) : ERROR;
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) {
        if (update)
            ::DeleteObject(update);
        if (kind == NULLREGION) {
            PAINTSTRUCT paint;
            ::BeginPaint(m_hWnd, &paint);
            ::EndPaint(m_hWnd, &paint);
        } else {
            CScrollView::OnPaint();
        }
        return;
    }
    // Validated before the paint, as BeginPaint does: what is invalidated
    // while it draws comes in a paint of its own. Where the view has a frame
    // (its edge, scroll bars), the frame may be invalid with the client:
    // the frame is painted at once then (by BeginPaint, in a paint of its
    // own), for a paint that goes on to the next window would leave it.
    CRect window, client;
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    UINT flags = RDW_VALIDATE | RDW_NOCHILDREN;
    if (window.Size() != client.Size())
        flags |= RDW_UPDATENOW;
    ::RedrawWindow(m_hWnd, nullptr, update, flags);
    {
        CClientDC dc(this);
        ::SelectClipRgn(dc.GetSafeHdc(), update);
        OnPrepareDC(&dc);
        OnDraw(&dc);
    }
    ::DeleteObject(update);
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

    if (workMode == 1) {
        Gdiplus::Graphics g(dc);
        Gdiplus::LinearGradientBrush gradient(Gdiplus::Point(visible.left, visible.top),
                                              Gdiplus::Point(visible.right, visible.bottom),
                                              Gdiplus::Color(255, 120, 150, 223), Gdiplus::Color(255, 180, 245, 255));
        g.FillRectangle(&gradient, Gdiplus::Rect(visible.left, visible.top, visible.Width(), visible.Height()));
        return;
    }

    // The paint goes through one memory bitmap at least of the client size, so that
    // a wall with many windows does not flicker. The bitmap is a 32-bit DIB
    // section, so that GDI+, where a face needs it, draws into the same
    // pixels as GDI. When only part of the client is invalid (a window
    // dragged), only what meets that part is drawn, and only it is copied.
    // The bitmap is kept: a repaint of the whole client draws again only
    // where what it shows changed since, and copies all of it.
    CRect area = visible;
    CRect invalid;
    if (::WindowFromDC(dc) == m_hWnd && ::GetClipBox(dc, &invalid) != ERROR && !invalid.IsRectEmpty())
        area.IntersectRect(&visible, &invalid);
    const bool whole = area == visible;
    POINT origin;
    ::SetViewportOrgEx(dc, 0, 0, &origin);
    // The bitmap is kept through resizes while it holds the client; when
    // the view grows past it, the kept picture stays beside the new bitmap:
    // with the wall centred again at the same scale, most of it still
    // shows, moved.
    CWallPaintBuffer previous;
    if (whole && !paintBuffer.Holds(client.Width(), client.Height()))
        previous.Swap(paintBuffer);
    bool made = false;
    if (HDC memory = paintBuffer.PrepareAtLeast(client.Width(), client.Height(), &made)) {
        if (made && !previous.Bits())
            page.paintRecord.Forget();  // a new bitmap shows nothing yet
        WallRedraw redraw;
        // Which windows are on the view, as the look at them for a whole
        // repaint found it: its drawing goes by that.
        std::vector<unsigned char> onView;
        if (whole) {
            page.ChangedPart(visible, redraw, &onView);
            // The kept picture moved with the wall (or the view scrolled):
            // what still shows of it is copied to its new place.
            const CWallPaintBuffer& kept = previous.Bits() ? previous : paintBuffer;
            if (redraw.moved ? !paintBuffer.MoveFrom(kept, redraw.kept, visible, redraw.shift) : made)
                redraw.parts.assign(1, visible);
        } else {
            page.PaintedPart(area, scrollPos);
            redraw.parts.push_back(area);
        }
        for (const CRect& drawn : redraw.parts) {
            if (drawn.IsRectEmpty())
                continue;
            const bool all = drawn == visible;
            ::SetViewportOrgEx(memory, -scrollPos.x, -scrollPos.y, nullptr);
            if (!all)
                ::IntersectClipRect(memory, drawn.left, drawn.top, drawn.right, drawn.bottom);
            {
                CWallCanvas canvas(memory, paintBuffer.Bits(), paintBuffer.Width(), paintBuffer.Height(), scrollPos,
                                   all ? CRect() : drawn);
                page.Draw(canvas, whole ? &onView : nullptr);
            }
            if (!all)
                ::SelectClipRgn(memory, nullptr);
            ::SetViewportOrgEx(memory, 0, 0, nullptr);
            ::GdiFlush();
        }
        // The paint DC may carry the scroll origin; the copy goes to the client.
        ::BitBlt(dc, area.left - scrollPos.x, area.top - scrollPos.y, area.Width(), area.Height(), memory,
                 area.left - scrollPos.x, area.top - scrollPos.y, SRCCOPY);
    }
    // The keyboard's focus, as every focused region shows it.
    if (m_focused) {
        CRect edge = client;
        edge.DeflateRect(1, 1);
        ::DrawFocusRect(dc, &edge);
    }

    if (GetMainWindowHandle() && layouts[curWall].rows == 0) {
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

void CGridView::OnContextMenu(CWnd*, CPoint point)
{
    // (-1, -1): the Menu key or Shift+F10, which belong to the selection,
    // not to whatever lies under the pointer.
    if (point.x == -1 && point.y == -1) {
        ShowSelectionMenu();
        return;
    }
    const CPoint at = CursorInView();
    tracker.OnContextMenu(at.x, at.y);
}

void CGridView::ShowSelectionMenu()
{
    if (workMode == 1)
        return;
    CDrawWndObj* window = page.GetSelectedWindow();
    CDrawScreenObj* screen = window ? nullptr : page.GetSelectedScreen();
    if (!window && !screen)
        return;
    // The part of the object the client area shows (the client's corner
    // when none does), the menu inside it as a list places its own.
    CRect rect = window ? window->GetViewRect() : CRect(screen->GetViewRectInt());
    rect.OffsetRect(-scrollPos.x, -scrollPos.y);
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    CRect shown;
    if (!shown.IntersectRect(&rect, &client))
        shown = CRect(client.left, client.top, client.left + 10, client.top + 10);
    const int d = std::min(shown.Height() / 2, shown.Width() / 2);
    POINT at = {shown.left + d, shown.top + shown.Height() / 2};
    ::ClientToScreen(m_hWnd, &at);
    if (window)
        window->ShowContextMenuAt(at);
    else
        screen->ShowContextMenuAt(at);
}

void CGridView::OnSetFocus(CWnd* pOldWnd)
{
    CScrollView::OnSetFocus(pOldWnd);
    m_focused = true;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CGridView::OnKillFocus(CWnd* pNewWnd)
{
    CScrollView::OnKillFocus(pNewWnd);
    m_focused = false;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

CPoint CGridView::CursorInView() const
{
    POINT cursor{};
    if (cursorQuery)
        cursor = cursorQuery();
    else
        ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hWnd, &cursor);
    return ToView(CPoint(cursor));
}

BOOL CGridView::PreTranslateMessage(MSG* pMsg)
{
    // The arrow keys nudge the selected window and still go on.
    if (pMsg->message == WM_KEYDOWN) {
        switch (pMsg->wParam) {
        case VK_UP:
            tracker.NudgeUp();
            break;
        case VK_DOWN:
            tracker.NudgeDown();
            break;
        case VK_LEFT:
            tracker.NudgeLeft();
            break;
        case VK_RIGHT:
            tracker.NudgeRight();
            break;
        default:
            break;
        }
    }
    return CScrollView::PreTranslateMessage(pMsg);
}

void CGridView::OnDropFiles(HDROP hDropInfo)
{
    const UINT count = ::DragQueryFileW(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Names of any length: the buffer is sized to each name.
        const UINT length = ::DragQueryFileW(hDropInfo, i, nullptr, 0);
        std::wstring name(length + 1, L'\0');
        ::DragQueryFileW(hDropInfo, i, name.data(), length + 1);
        name.resize(length);
        const size_t dot = name.rfind(L'.');
        if (dot == std::wstring::npos || name.find(L"scr", dot) == std::wstring::npos)
            continue;
        ::SendMessageW(m_hWnd, WM_LOAD_WINDOW_SCENE_FILE, reinterpret_cast<WPARAM>(name.c_str()), 0);
        break;
    }
    ::DragFinish(hDropInfo);
}

// ---- Scroll bars: a line is 20 pixels, a page 200

void CGridView::Scroll(int bar, UINT code, UINT thumb)
{
    scrollPos = GetDeviceScrollPosition();
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const bool horizontal = bar == SB_HORZ;
    const int max = std::max(0, static_cast<int>(horizontal ? totalSize.cx - client.Width() : totalSize.cy - client.Height()));
    int p = horizontal ? scrollPos.x : scrollPos.y;
    switch (code) {
    case SB_LINEUP:
        p = std::max(0, p - static_cast<int>(lineSize.cy));
        break;
    case SB_LINEDOWN:
        p = std::min(max, p + static_cast<int>(lineSize.cy));
        break;
    case SB_PAGEUP:
        p = std::max(0, p - static_cast<int>(pageSize.cy));
        break;
    case SB_PAGEDOWN:
        p = std::min(max, p + static_cast<int>(pageSize.cy));
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        p = static_cast<int>(thumb);
        break;
    case SB_TOP:
        p = 0;
        break;
    case SB_BOTTOM:
        p = max;
        break;
    default:
        break;
    }
    if (horizontal)
        scrollPos.x = p;
    else
        scrollPos.y = p;
    ::SetScrollPos(m_hWnd, bar, p, TRUE);
    RefreshWall();
}

// The view scrolls once: the scroll view's own handling of the same message
// would take the bar a second step from where the view put it (the bar a
// line ahead of the picture) and move the client's pixels, the focus's
// dotted edge among them, under a picture the repaint puts back. The
// repaint of the whole client moves the kept picture and draws only the
// strip that newly shows.
void CGridView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(SB_HORZ, nSBCode, nPos);
}

void CGridView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    Scroll(SB_VERT, nSBCode, nPos);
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
        next = std::min(kMaxScale, std::max(kMinScale, next));
        SetScale(next);
        GetWallFrameServices()->SetZoomIndicator(scale);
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
    if (records[0].right - records[0].left == 0 || records[0].bottom - records[0].top == 0)
        FillDefaultScreenRects(records, count, layout);
    const CRect extent = page.UpdateWallExtent(records, count, 1, 0);
    layout.wallWidth = extent.Width();
    layout.wallHeight = extent.Height();
    page.SetSpliceModel(layout);
    page.CreateScreensFromRecords(records, count, 1);
    RecalcLayout();
    RefreshWall();
    return 0;
}

// ---- Messages of the source tree, the scenes and the document

LRESULT CGridView::OnSetWindowSource(WPARAM wParam, LPARAM)
{
    if (const int* source = reinterpret_cast<const int*>(wParam))
        page.ChangeSelectedSource(*source);
    return 0;
}

LRESULT CGridView::OnBindScreenOutput(WPARAM wParam, LPARAM)
{
    const auto* record = reinterpret_cast<const tagSpliceScreen*>(wParam);
    if (!record)
        return 0;
    tagSpliceScreen copy;
    std::memcpy(&copy, record, sizeof(copy));
    page.BindScreenOutput(copy);
    return 0;
}

void CGridView::RebuildWall(WPARAM wParam, LPARAM lParam, int wall)
{
    const int* list = reinterpret_cast<const int*>(wParam);
    const int* count = reinterpret_cast<const int*>(lParam);
    if (!count)
        return;
    page.RebuildWallFromList(list, *count, wall, WindowListRead{list, count});
}

LRESULT CGridView::OnWindowListWall1(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 0);
    RefreshWall();
    return 0;
}

// Walls 2 to 6: the senders repaint themselves.
LRESULT CGridView::OnWindowListWall2(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 1);
    return 0;
}

LRESULT CGridView::OnWindowListWall3(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 2);
    return 0;
}

LRESULT CGridView::OnWindowListWall4(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 3);
    return 0;
}

LRESULT CGridView::OnWindowListWall5(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 4);
    return 0;
}

LRESULT CGridView::OnWindowListWall6(WPARAM wParam, LPARAM lParam)
{
    RebuildWall(wParam, lParam, 5);
    return 0;
}

LRESULT CGridView::OnWindowCrops(WPARAM wParam, LPARAM lParam)
{
    if (const auto* delivery = reinterpret_cast<const WindowCropDelivery*>(lParam))
        page.SetReadCrops(static_cast<int>(wParam), delivery->crops, delivery->read);
    return 0;
}

LRESULT CGridView::OnLoadSceneFile(WPARAM wParam, LPARAM)
{
    if (LPCWSTR path = reinterpret_cast<LPCWSTR>(wParam))
        page.LoadSceneFile(path);
    return 0;
}

LRESULT CGridView::OnSaveSceneFile(WPARAM wParam, LPARAM)
{
    if (LPCWSTR path = reinterpret_cast<LPCWSTR>(wParam))
        page.SaveSceneFile(path);
    return 0;
}

LRESULT CGridView::OnDropSource(WPARAM wParam, LPARAM)
{
    const int* source = reinterpret_cast<const int*>(wParam);
    if (!source)
        return 0;
    const CPoint at = CursorInView();
    tracker.OnDropSource(*source, at.x, at.y);
    return 0;
}

LRESULT CGridView::OnDropOutput(WPARAM wParam, LPARAM)
{
    const int* port = reinterpret_cast<const int*>(wParam);
    if (!port)
        return 0;
    const CPoint at = CursorInView();
    tracker.OnDropOutput(*port, at.x, at.y);
    return 0;
}

LRESULT CGridView::OnRefreshInputDetails(WPARAM, LPARAM)
{
    GetInputManager()->ReadPortDetails();
    GetWallFrameServices()->UpdateSourceTreeTexts();
    return 0;
}

LRESULT CGridView::OnVideoBound(WPARAM wParam, LPARAM)
{
    // The binding thread is done: its result goes into the window, on
    // whichever wall it still is.
    for (int wall = 0; wall < kWallCount; ++wall)
        if (CDrawWndObj* window = page.FindWindowById(static_cast<int>(wParam), wall))
            window->FinishVideoThread();
    return 0;
}
