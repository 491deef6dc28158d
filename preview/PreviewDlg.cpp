// PreviewDlg.cpp: the preview pane, its tiles and the single-signal window
// (see PreviewDlg.h).
#include "preview/PreviewDlg.h"

#include "app/LanguageText.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerOverlay.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "preview/PreviewFrameServices.h"
#include "preview/PreviewLayout.h"
#include "res/preview_ids.h"
#include "res/resource.h"

#include <commctrl.h>

using namespace previewlayout;

namespace {

constexpr int kNoAddress = 1;

// The port number a dropped tile hands to the wall view.
int g_droppedPort = 0;

// MoveWindow wants a size, not the right and bottom edges: a rectangle from (10, 10) to (110, 60)
// is passed as 100 by 50.
void Move(HWND window, const Rect& r) { ::MoveWindow(window, r.left, r.top, r.Width(), r.Height(), TRUE); }

// Two or four static sub-windows (ids alternating first, second) side by
// side, for layout kinds 18 and 20 of a port.
std::vector<HWND> CreateParts(HWND parent, int port, int kind, int firstId, bool overlap)
{
    std::vector<HWND> parts;
    // An empty result tells the callers that the source is not split, and BindPort then uses the
    // whole window.
    if (port <= 0 || (kind != 18 && kind != 20))
        return parts;
    RECT client;
    ::GetClientRect(parent, &client);
    for (const Rect& r : SubWindowRects(kind, client.right, client.bottom, overlap)) {
        // The size is read before the new part is added, so parts 0 and 2 get firstId and parts 1
        // and 3 get firstId + 1.
        const int id = firstId + static_cast<int>(parts.size() % 2);
        // For a child window the menu argument carries its id. The parts are destroyed together
        // with their parent, so the list of handles needs no clean-up of its own.
        parts.push_back(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(),
                                          r.Height(), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                          ::GetModuleHandleW(nullptr), nullptr));
    }
    return parts;
}

// The overlap flag must be the one used in CreateParts: true for tiles, false for the
// single-signal window. With no parts yet, nothing happens.
void PlaceParts(const std::vector<HWND>& parts, int kind, int cx, int cy, bool overlap)
{
    std::vector<Rect> rects = SubWindowRects(kind, cx, cy, overlap);
    for (size_t k = 0; k < parts.size() && k < rects.size(); ++k)
        Move(parts[k], rects[k]);
}

} // namespace

void ReleaseVideoWindows(HWND whole, const std::vector<HWND>& parts)
{
    if (whole != nullptr)
        RemoveWindowFromChannels(whole);
    for (HWND part : parts)
        RemoveWindowFromChannels(part);
}

// Here the card is the zero-based channel index. In a split source, area k goes to part k until
// either list ends: four parts and two areas leave the last two parts unbound. Otherwise only the
// first area is used, for the whole window.
void BindPort(int card, int port, int kind, HWND whole, const std::vector<HWND>& parts)
{
    // The release comes before the area check, so a port that has lost its areas also loses its
    // old registrations.
    ReleaseVideoWindows(whole, parts);
    CInputManager* inputs = GetInputManager();
    const tagPortRect* areas = inputs->GetDisplayAreas(port);
    const int count = inputs->GetDisplayAreaCount(port);
    if (areas == nullptr || count <= 0)
        return;
    if ((kind == 18 || kind == 20) && !parts.empty()) {
        for (int k = 0; k < count && k < static_cast<int>(parts.size()); ++k)
            AddChannelWindow(card, areas[k].left, areas[k].top, areas[k].right, areas[k].bottom, parts[k]);
        return;
    }
    AddChannelWindow(card, areas[0].left, areas[0].top, areas[0].right, areas[0].bottom, whole);
}

bool PortHasDisplayAreas(int port)
{
    CInputManager* inputs = GetInputManager();
    // The port is tested first, so the areas of port 0 or a negative one are never looked up.
    return port > 0 && inputs->GetDisplayAreas(port) != nullptr && inputs->GetDisplayAreaCount(port) > 0;
}

// ---- Tile ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPreviewChildDlg, CDialog)

BEGIN_MESSAGE_MAP(CPreviewChildDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_OPEN_SIGNAL_SHOW, OnOpenSignalShow)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPreviewChildDlg::CPreviewChildDlg(CWnd* pParent, int port, int kind)
    : CDialog(IDD_PREVIEW_CHILD, pParent), m_port(port), m_portCopy(port), m_kind(kind)
{
}

CPreviewChildDlg::~CPreviewChildDlg()
{
    // OnLButtonUp already frees the list, so one is left here only when the tile goes away during
    // a drag.
    if (m_dragImages != nullptr)
        ImageList_Destroy(m_dragImages);
}

BOOL CPreviewChildDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_parts = CreateParts(m_hWnd, m_port, m_kind, IDC_PREVIEW_PART1, true);
    return TRUE;
}

void CPreviewChildDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_client.SetRect(0, 0, cx, cy);
    // WM_SIZE can arrive before OnInitDialog has made the parts. The list is empty then and
    // PlaceParts does nothing.
    PlaceParts(m_parts, m_kind, cx, cy, true);
}

BOOL CPreviewChildDlg::OnEraseBkgnd(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 0));
    // TRUE tells Windows that the background is done, so it does not paint the dialog colour over
    // the black.
    return TRUE;
}

// Copies the tile's pixels into a bitmap, makes an image list from it and starts an image list
// drag. OnMouseMove then moves the picture and OnLButtonUp ends the drag.
void CPreviewChildDlg::OnLButtonDown(UINT, CPoint point)
{
    // The tile's picture follows the cursor over the desktop.
    CRect r;
    GetClientRect(&r);
    HDC dc = ::GetDC(m_hWnd);
    HDC memory = ::CreateCompatibleDC(dc);
    // The bitmap is made from the window's DC because a fresh memory DC holds a monochrome one.
    // The minimum of 1 keeps the size valid for an empty tile.
    HBITMAP picture = ::CreateCompatibleBitmap(dc, std::max(1L, r.right), std::max(1L, r.bottom));
    // The old object is kept so that it can be selected back: the bitmap must be out of the DC
    // before the image list reads it and before it is deleted.
    HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(m_hWnd, dc);
    // A press whose release never reached the tile leaves its list behind. It is freed before the
    // pointer is overwritten.
    if (m_dragImages != nullptr)
        ImageList_Destroy(m_dragImages);
    m_dragImages = ImageList_Create(std::max(1L, r.right), std::max(1L, r.bottom), ILC_COLOR32, 0, 4);
    // The image list keeps its own copy of the pixels, so the bitmap can be deleted right
    // afterwards.
    ImageList_Add(m_dragImages, picture, nullptr);
    ::DeleteObject(picture);
    ImageList_BeginDrag(m_dragImages, 0, 8, 8);
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // DragEnter expects positions relative to the window it is given. With the desktop window
    // these are screen coordinates, hence the conversion above.
    ImageList_DragEnter(::GetDesktopWindow(), screen.x, screen.y);
    // Without the capture, moves and the release outside the tile would go to other windows, and a
    // drop on the wall would never reach OnLButtonUp.
    SetCapture();
}

void CPreviewChildDlg::OnMouseMove(UINT, CPoint point)
{
    // The image list doubles as the sign that a drag is running. Moves without a pressed tile end
    // here.
    if (m_dragImages == nullptr)
        return;
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    ImageList_DragMove(screen.x, screen.y);
}

// Ends the drag completely before telling the wall view: SendMessage waits for the receiver, and
// the picture and capture should not linger meanwhile.
void CPreviewChildDlg::OnLButtonUp(UINT, CPoint)
{
    if (m_dragImages == nullptr)
        return;
    ImageList_DragLeave(::GetDesktopWindow());
    ImageList_EndDrag();
    ::ReleaseCapture();
    ImageList_Destroy(m_dragImages);
    m_dragImages = nullptr;
    // The message carries the address of this variable, not the number itself. It has static
    // lifetime, so the address stays valid after the call.
    g_droppedPort = m_port;
    if (HWND view = GetWallViewHandle())
        ::SendMessageW(view, WM_PREVIEW_DROP_SOURCE, reinterpret_cast<WPARAM>(&g_droppedPort), 0);
}

void CPreviewChildDlg::OnDestroy()
{
    // WM_DESTROY reaches a parent before its children are destroyed, so the handles of the tile
    // and its parts are still valid for the release.
    ReleaseVideoWindows(m_hWnd, m_parts);
    CDialog::OnDestroy();
}

void CPreviewChildDlg::OnLButtonDblClk(UINT, CPoint)
{
    // The message is posted, so the double-click handler returns before the window is built. Ports
    // without display areas open nothing.
    if (PortHasDisplayAreas(m_portCopy))
        PostMessage(WM_OPEN_SIGNAL_SHOW, 0, 0);
}

// Clears the tile bindings, switches the card to this one port, removes an older single-signal
// window and opens a new one. The new window binds itself when it is shown.
LRESULT CPreviewChildDlg::OnOpenSignalShow(WPARAM, LPARAM)
{
    CPreviewFrameServices& frame = GetPreviewFrameServices();
    frame.ClearPreviewBindings();
    // Two card numbers are in play: cardNumber counts from 1 and goes into the command, while card
    // below is the zero-based index the window uses for the card list.
    const int cardNumber = m_pane != nullptr ? m_pane->GetCurrentCard() : 1;
    GetOverlayCommandSet()->SetMonitorMode(0, kNoAddress, cardNumber, 3, m_port);
    GetRecordCardCtrl()->previewMode = 3;
    const int card = GetInputManager()->GetPreviewCard(m_port);
    // A window still open from an earlier double-click gives way.
    if (CDlgSignalShow* previous = frame.GetSignalShow()) {
        // The frame lets go of the pointer before the object is destroyed, so it never hands out a
        // deleted window.
        frame.SetSignalShow(nullptr);
        previous->DestroyWindow();
        delete previous;
    }
    CWnd* mainWindow = CWnd::FromHandle(GetMainWindowHandle());
    auto* dialog = new CDlgSignalShow(mainWindow, cardNumber, m_port, m_kind, card);
    // The dialog is a heap object that outlives this call. Registering it with the frame lets a
    // later double-click find and delete it.
    frame.SetSignalShow(dialog);
    dialog->Create(IDD_SIGNAL_SHOW, mainWindow);
    dialog->ShowWindow(SW_SHOW);
    return 0;
}

// ---- Pane ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPreviewDlg, CDialog)

BEGIN_MESSAGE_MAP(CPreviewDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, IDC_PREVIEW_TABS, OnTabChanged)
END_MESSAGE_MAP()

DWORD CPreviewDlg::bindPause = 1000;

CPreviewDlg::CPreviewDlg(CWnd* pParentBar) : CDialog(IDD_PREVIEW_DLG, pParentBar)
{
    // The count is taken once. Tabs and tiles made in OnInitDialog do not follow later changes to
    // the card list.
    m_cardCount = static_cast<int>(GetRecordCardCtrl()->cards.size());
}

CPreviewDlg::~CPreviewDlg()
{
    for (auto& list : m_tiles)
        for (CPreviewChildDlg* tile : list) {
            // The window must go while the tile object is still whole, so that the tile's own
            // OnDestroy takes its video windows out of the channels.
            if (tile->m_hWnd != nullptr)
                tile->DestroyWindow();
            delete tile;
        }
}

BOOL CPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    // The tab control is the parent of the buttons and tiles as well. Their positions are
    // therefore relative to it, not to the pane.
    m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_BOTTOM, client, this, IDC_PREVIEW_TABS);
    // A control created in code starts with the system font, so the dialog's font is handed on.
    m_tabs.SendMessage(WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
    const CString title = GetLanguageText("PreviewDlg", "strRecord");
    // Four is the size of m_tiles. Further cards get neither a tab nor tiles.
    for (int card = 0; card < m_cardCount && card < 4; ++card) {
        CString caption;
        caption.Format(L"%s%d", title.GetString(), card + 1);
        m_tabs.InsertItem(card, caption);
    }
    // Only a starting size: OnSize puts the buttons in their real places.
    const CRect initial(0, 0, kButtonColumn, 20);
    m_previous.Create(L"<", WS_CHILD | WS_VISIBLE, initial, &m_tabs, IDC_PREVIEW_PREVIOUS);
    m_play.Create(L"play", WS_CHILD | WS_VISIBLE, initial, &m_tabs, IDC_PREVIEW_PLAY);
    m_stop.Create(L"stop", WS_CHILD | WS_VISIBLE, initial, &m_tabs, IDC_PREVIEW_STOP);
    m_next.Create(L">", WS_CHILD | WS_VISIBLE, initial, &m_tabs, IDC_PREVIEW_NEXT);
    // The height of a drop-down box includes its opened list, hence 200 instead of the 20 of the
    // buttons.
    m_rowsBox.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_VSCROLL, CRect(0, 0, kButtonColumn, 200), &m_tabs,
                     IDC_PREVIEW_ROWS);
    for (const wchar_t* rows : {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"})
        m_rowsBox.AddString(rows);
    // The first entry, "1", matches the initial m_rows.
    m_rowsBox.SetCurSel(0);
    m_set.Create(L"set", WS_CHILD | WS_VISIBLE, initial, &m_tabs, IDC_PREVIEW_SET);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (!ctrl->cards.empty())
        m_tilesPerCard = ctrl->cards[0]->rows * ctrl->cards[0]->columns;
    for (int card = 0; card < m_cardCount && card < 4; ++card) {
        const std::vector<RecordNode*>& nodes = ctrl->cards[card]->nodes;
        // The tiles keep the order of the card's nodes. Paging relies on it, as a page is a run of
        // neighbouring list positions.
        for (size_t i = 0; i < nodes.size(); ++i) {
            auto* tile = new CPreviewChildDlg(&m_tabs, nodes[i]->port, nodes[i]->kind);
            tile->m_pane = this;
            tile->Create(IDD_PREVIEW_CHILD, &m_tabs);
            tile->SetIndex(static_cast<int>(i));
            m_tiles[card].push_back(tile);
        }
    }
    return TRUE;
}

void CPreviewDlg::HideAllTiles()
{
    // Covers the tiles of all cards, so after a tab change none of the previous card remain.
    for (auto& list : m_tiles)
        for (CPreviewChildDlg* tile : list)
            tile->ShowWindow(SW_HIDE);
}

// No page number is stored: the first visible tile is the page position, so it has to be read
// before HideAllTiles. IsWindowVisible also says no while a parent is hidden, which gives -1.
int CPreviewDlg::FirstVisible() const
{
    const std::vector<CPreviewChildDlg*>& list = m_tiles[m_curCard - 1];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->IsWindowVisible())
            return static_cast<int>(i);
    return -1;
}

// Lays out the tiles from the given one to the end of the list. With 12 tiles and first 5, count
// is 7 and place 0 belongs to tile 5. Tiles before first are not touched, so callers hide
// everything beforehand.
void CPreviewDlg::PlaceFrom(int first)
{
    std::vector<CPreviewChildDlg*>& list = Current();
    const int count = static_cast<int>(list.size()) - first;
    if (first < 0 || count <= 0)
        return;
    std::vector<TilePlace> places = PlaceTiles(m_client.Width(), m_client.Height(), m_rows, kButtonColumn, count);
    m_columns = ColumnsPerPage(m_client.Width(), TileSize(m_client.Height(), m_rows));
    for (size_t i = 0; i < places.size(); ++i) {
        CPreviewChildDlg* tile = list[first + i];
        Move(tile->m_hWnd, places[i].rect);
        tile->ShowWindow(places[i].visible ? SW_SHOW : SW_HIDE);
    }
    // The tile size kept for "set" is not the laid-out one: only "set"
    // changes it.
}

void CPreviewDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The first WM_SIZE can come before the tab control exists, and a minimized pane has no useful
    // size to lay out.
    if (nType == SIZE_MINIMIZED || m_tabs.m_hWnd == nullptr)
        return;
    m_client.SetRect(0, 0, cx, cy);
    m_tabs.MoveWindow(0, 0, cx, cy);
    const PaneButtons b = LayoutButtons(cx, cy);
    Move(m_previous.m_hWnd, b.previous);
    Move(m_play.m_hWnd, b.play);
    Move(m_stop.m_hWnd, b.stop);
    Move(m_next.m_hWnd, b.next);
    // The layout gives the closed box. The bottom edge is replaced so that the list keeps 200
    // pixels to open in.
    Move(m_rowsBox.m_hWnd, {b.rowsBox.left, b.rowsBox.top, b.rowsBox.right, b.rowsBox.top + 200});
    Move(m_set.m_hWnd, b.set);
    // Read before hiding, so resizing keeps the page's first tile. When nothing is visible the
    // layout starts at tile 0.
    const int first = FirstVisible();
    HideAllTiles();
    PlaceFrom(first < 0 ? 0 : first);
}

void CPreviewDlg::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    HideAllTiles();
    const int selected = m_tabs.GetCurSel();
    // m_curCard must stay within 1 to 4, because Current() uses it minus one as an index.
    if (selected >= 0 && selected < 4)
        m_curCard = selected + 1;
    PlaceFrom(0);
    *pResult = 0;
}

void CPreviewDlg::ShowPreviousPage()
{
    const int first = FirstVisible();
    if (first <= 0)
        return;
    // With 2 rows and 3 columns a page is 6 tiles: from tile 8 it goes back to 2, from tile 4 to
    // 0. The column count starts at 0, so at least 1 is used.
    const int page = m_rows * std::max(1, m_columns);
    HideAllTiles();
    PlaceFrom(std::max(0, first - page));
}

// Puts the following tiles into the rectangles of the visible ones instead of computing a layout.
// With tiles 0 to 5 of 10 visible, tiles 6 to 9 take the first four places and the other two stay
// empty.
void CPreviewDlg::ShowNextPage()
{
    const std::vector<CPreviewChildDlg*>& list = Current();
    const int first = FirstVisible();
    if (first < 0)
        return;
    // The first hidden tile after the visible ones starts the next page.
    int next = -1;
    for (int i = first; i < static_cast<int>(list.size()); ++i)
        if (!list[i]->IsWindowVisible()) {
            next = i;
            break;
        }
    // No hidden tile follows, so this is the last page and it stays.
    if (next < 0)
        return;
    std::vector<CRect> positions;
    for (int i = first; i < next; ++i) {
        CRect r;
        list[i]->GetWindowRect(&r);
        // GetWindowRect answers in screen coordinates, while MoveWindow needs those of the tiles'
        // parent, the tab control.
        m_tabs.ScreenToClient(&r);
        positions.push_back(r);
    }
    HideAllTiles();
    for (size_t k = 0; k < positions.size() && next + static_cast<int>(k) < static_cast<int>(list.size()); ++k) {
        CPreviewChildDlg* tile = list[next + k];
        tile->MoveWindow(&positions[k]);
        tile->ShowWindow(SW_SHOW);
    }
}

// Entry 0 means one row. No selection gives 0 and is ignored, as is the present row count.
void CPreviewDlg::ApplyRows()
{
    const int r = m_rowsBox.GetCurSel() + 1;
    if (r < 1 || r == m_rows)
        return;
    CRect button;
    m_previous.GetWindowRect(&button);
    std::vector<CPreviewChildDlg*>& list = Current();
    // The grid is computed from the old row count and the kept tile size, so m_rows may only
    // change after this call.
    Regrid grid = RegridTiles(m_client.Width(), button.Width(), m_tileWidth, m_tileHeight, m_rows, r,
                              static_cast<int>(list.size()));
    m_rows = r;
    m_columns = grid.columns;
    for (CPreviewChildDlg* tile : list)
        tile->ShowWindow(SW_HIDE);
    // Places are filled from tile 0, so a new row count also returns to the first page.
    for (size_t i = 0; i < grid.places.size(); ++i) {
        Move(list[i]->m_hWnd, grid.places[i]);
        list[i]->ShowWindow(SW_SHOW);
    }
    // Without any places the kept tile size stays, and the next "set" starts from it.
    if (!grid.places.empty())
        m_tileWidth = grid.tileWidth, m_tileHeight = grid.tileHeight;
}

BOOL CPreviewDlg::PreTranslateMessage(MSG* pMsg)
{
    // The buttons are children of the tab control: their presses are taken here.
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (pMsg->hwnd == m_previous.m_hWnd)
            ShowPreviousPage();
        else if (pMsg->hwnd == m_next.m_hWnd)
            ShowNextPage();
        else if (pMsg->hwnd == m_set.m_hWnd)
            ApplyRows();
    }
    // The press is still passed on, so the button itself also reacts to it.
    return CDialog::PreTranslateMessage(pMsg);
}

void CPreviewDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    ::Sleep(bindPause);
    // The wait runs on the thread that handles the window's messages and is over before the first
    // tile is bound.
    BindTiles();
}

void CPreviewDlg::BindTiles()
{
    // Tiles of all four cards are bound, not just those of the current tab, so paging and tab
    // changes need no new binding.
    for (int card = 0; card < 4; ++card)
        for (CPreviewChildDlg* tile : m_tiles[card])
            if (PortHasDisplayAreas(tile->GetPort()))
                BindPort(card, tile->GetPort(), tile->GetKind(), tile->m_hWnd, tile->SubWindows());
    // Without a connection no stream is started and the message goes out at once. With one, it is
    // posted only if StartAllCardStreams reports success.
    if (!GetOverlayCommandSet()->IsConnected() || GetRecordCardCtrl()->StartAllCardStreams())
        if (HWND frame = GetMainWindowHandle())
            ::PostMessageW(frame, WM_PREVIEW_TILES_BOUND, 0, 0);
}

// ---- Single-signal window ---------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSignalShow, CDialog)

BEGIN_MESSAGE_MAP(CDlgSignalShow, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSignalShow::CDlgSignalShow(CWnd* pMainWnd, int cardNumber, int port, int kind, int cardIndex)
    : CDialog(IDD_SIGNAL_SHOW, pMainWnd), m_cardNumber(cardNumber), m_port(port), m_kind(kind), m_cardIndex(cardIndex)
{
}

BOOL CDlgSignalShow::OnInitDialog()
{
    CDialog::OnInitDialog();
    // LR_SHARED leaves the icon to the system, so it is not destroyed here.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    if (icon != nullptr)
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    m_parts = CreateParts(m_hWnd, m_port, m_kind, IDC_PREVIEW_PART1, false);
    CenterWindow();
    return TRUE;
}

void CDlgSignalShow::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_client.SetRect(0, 0, cx, cy);
    PlaceParts(m_parts, m_kind, cx, cy, false);
}

void CDlgSignalShow::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    // The card index comes from the input manager and is checked against the list before it is
    // used to index it.
    if (!PortHasDisplayAreas(m_port) || m_cardIndex < 0 || m_cardIndex >= static_cast<int>(ctrl->cards.size()))
        return;
    // The card now shows only this input, at full size.
    const recordCard& card = *ctrl->cards[m_cardIndex];
    // A tile registers its port's area; this window registers the whole card picture, for example
    // 0, 0, 1920, 1080.
    AddChannelWindow(m_cardIndex, 0, 0, card.width, card.height, m_hWnd);
    if (GetOverlayCommandSet()->IsConnected())
        ctrl->StartCardStream(m_cardIndex);
}

void CDlgSignalShow::OnDestroy()
{
    // As with the tiles, the handles leave the channels while they are still valid.
    ReleaseVideoWindows(m_hWnd, m_parts);
    CDialog::OnDestroy();
}

// Sets mode 1 again for each card, not only the one that was switched when the window opened. Card
// numbers in the command count from 1.
void CDlgSignalShow::OnClose()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    ctrl->previewMode = 1;
    const int cards = static_cast<int>(ctrl->cards.size());
    for (int number = 1; number <= cards; ++number)
        GetOverlayCommandSet()->SetMonitorMode(0, kNoAddress, number, 1, 0);
    // Both calls below take an array of windows, so a local copy of the handle serves as an array
    // of one.
    HWND self = m_hWnd;
    if (m_cardIndex >= 0 && m_cardIndex < kRtspChannelCount) {
        ctrl->ReleaseWindows(m_cardIndex, &self, 1);
        // In this branch OnClose does not end the dialog itself: EndSignalShowDialog is passed
        // along for that. Without a valid channel there is nothing to remove, and the dialog ends
        // directly.
        RemoveChannelWindows(m_cardIndex, &self, 1, EndSignalShowDialog);
    } else {
        EndDialog(0);
    }
}
