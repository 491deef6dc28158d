// SpliceEditDlgBase.cpp: the part the two wall layout dialogs share (see SpliceEditDlgBase.h).
#include "wall/SpliceEditDlgBase.h"

#include "app/LanguageText.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "ports/RedrawGuard.h"
#include "wall/DrawWndPage.h"
#include "wall/SpliceLayoutStore.h"

#include <commctrl.h>

#include <algorithm>

// Moves the layout being edited between three places: the dialog's controls, the shown* members,
// and the screens and edge vectors. Reading goes from the controls through Exchange(TRUE) into the
// shown* members, and the Commit methods then store those in the vectors. ShowScreen and ShowEdge
// run the other way and end in Exchange(FALSE). The illustration holds the selection that decides
// which screen or edge the fields belong to, so edits have to be committed before that selection
// moves. Derived dialogs supply the mode-dependent parts, such as building the screens from the
// edges.
BEGIN_MESSAGE_MAP(CSpliceEditDlgBase, CDialog)
    ON_WM_PAINT()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CSpliceEditDlgBase::BindLayoutControls(CDataExchange* pDX)
{
    DDX_Control(pDX, 1323, m_screenList);
    DDX_Control(pDX, 1316, m_gapEdits[0]);
    DDX_Control(pDX, 1317, m_gapEdits[1]);
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, 1324 + i, m_screenEdits[i]);
}

// DDX_Text works in both directions: UpdateData(TRUE) fills these members from the controls,
// UpdateData(FALSE) writes them out. Every field is exchanged on each call, so a member changed
// without a following Exchange(FALSE) is overwritten by the next Exchange(TRUE).
void CSpliceEditDlgBase::ExchangeLayoutFields(CDataExchange* pDX)
{
    DDX_Text(pDX, 1316, hGap);
    DDX_Text(pDX, 1317, vGap);
    DDX_Text(pDX, 1337, shownColumnEdge);
    DDX_Text(pDX, 1338, shownRowEdge);
    DDX_Text(pDX, 1324, shownLeft);
    DDX_Text(pDX, 1325, shownTop);
    DDX_Text(pDX, 1326, shownWidth);
    DDX_Text(pDX, 1327, shownHeight);
}

void CSpliceEditDlgBase::Exchange(BOOL save)
{
    // Writing the fields raises their change notifications: they must not
    // count as the operator's edits.
    const int ready = m_ready;
    m_ready = 0;
    UpdateData(save);
    // The earlier value is put back rather than 1, so a call made while the dialog is still being
    // set up does not mark it ready.
    m_ready = ready;
}

// An empty or non-numeric field yields 0, which the caller cannot tell from a typed 0 because the
// success flag is dropped. Negative numbers are accepted.
int CSpliceEditDlgBase::ReadInt(int id) const
{
    BOOL ok = FALSE;
    return static_cast<int>(::GetDlgItemInt(m_hWnd, id, &ok, TRUE));
}

void CSpliceEditDlgBase::EnableItems(std::initializer_list<int> ids, bool enable)
{
    for (int id : ids)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

void CSpliceEditDlgBase::ShowItems(std::initializer_list<int> ids, bool show)
{
    for (int id : ids)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
}

void CSpliceEditDlgBase::SetSmallIcon()
{
    if (HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                      16, 16, LR_DEFAULTCOLOR)))
        ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CSpliceEditDlgBase::AttachScreenImages()
{
    m_images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    if (HICON icon = static_cast<HICON>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(369), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR)))
        m_images.Add(icon);
    m_screenList.m_pImageList = &m_images;
}

// The gaps' lower limit matches the one ApplySpliceLayout enforces: with hActive 1920 the
// horizontal gap goes down to -1920.
void CSpliceEditDlgBase::SetFieldRanges(const tagTiming& t)
{
    ::SendDlgItemMessageW(m_hWnd, 1318, UDM_SETRANGE32, static_cast<WPARAM>(-t.hActive), 65535);
    ::SendDlgItemMessageW(m_hWnd, 1319, UDM_SETRANGE32, static_cast<WPARAM>(-t.vActive), 65535);
    ::SendDlgItemMessageW(m_hWnd, 1339, UDM_SETRANGE32, 0, t.hActive);
    ::SendDlgItemMessageW(m_hWnd, 1340, UDM_SETRANGE32, 0, t.vActive);
    for (int id : {1328, 1329})
        ::SendDlgItemMessageW(m_hWnd, id, UDM_SETRANGE32, 0, 500000);
    // Width and height start at 1, not 0 like the positions, so the arrows cannot produce an empty
    // screen.
    for (int id : {1330, 1331})
        ::SendDlgItemMessageW(m_hWnd, id, UDM_SETRANGE32, 1, 500000);
}

void CSpliceEditDlgBase::FillScreenLines()
{
    CRedrawGuard guard(m_screenList.GetSafeHwnd());
    m_screenList.ResetContent();
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        CString line;
        line.Format(L"%s%d", static_cast<LPCWSTR>(GetLanguageText("SpliceSettingDlg", "strScreen")), i + 1);
        m_screenList.SetItemData(m_screenList.AddString(line), 0);
    }
    // List, illustration and fields each keep their own idea of the selection, so all three are
    // set together.
    if (m_screenList.GetCount() > 0) {
        m_screenList.SetCurSel(0);
        illustration.selectedScreen = 0;
        ShowScreen(0);
    }
}

// The grid is taken from columns and rows at this moment, so both must be set before the call.
void CSpliceEditDlgBase::AttachIllustration(std::function<void()> preSelect)
{
    illustration.Attach(m_hWnd);
    illustration.SetGrid(columns, rows);
    illustration.preSelect = std::move(preSelect);
    illustration.screenSelected = [this](int index) {
        m_screenList.SetCurSel(index);
        illustration.selectedScreen = index;
        ShowScreen(index);
    };
    illustration.edgeShown = [this] { ShowEdge(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1); };
    illustration.InitScrollBars();
}

void CSpliceEditDlgBase::ReadScreens(CDrawWndPage* page, int wall)
{
    // The product is held at 0 or above because a negative count cast to size_t would become
    // enormous. Cells without a wall screen keep this blank record.
    screens.assign(static_cast<size_t>(std::max(columns * rows, 0)), tagSpliceScreen{});
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        CDrawScreenObj* screen = page ? page->GetScreenAt(i, wall) : nullptr;
        if (!screen)
            continue;
        const ScreenRect r = screen->GetRect();
        // Position and size become exclusive right and bottom edges: X 1920 with width 1920 gives
        // right 3840.
        screens[static_cast<size_t>(i)] = {screen->GetScreenIndex(), screen->outputPort, r.X, r.Y,
                                           r.X + r.Width, r.Y + r.Height, 0};
    }
}

bool CSpliceEditDlgBase::LoadLastEdges(int wall)
{
    if (mode != 1)
        return false;
    const SpliceEdges edges = ReadLastSpliceEdges(wall, columns, rows);
    columnEdges = edges.columns;
    rowEdges = edges.rows;
    return true;
}

void CSpliceEditDlgBase::EnterComplexMode()
{
    mode = 1;
    illustration.mode = 1;
    // Only empty vectors are filled, so edges loaded by LoadLastEdges or edited earlier survive a
    // return to this mode. A grid of n columns has n + 1 edges, outer ones included: 4 columns
    // give 5 offsets.
    if (columnEdges.empty()) {
        columnEdges.assign(static_cast<size_t>(columns + 1), 0);
        illustration.selectedColumnEdge = 0;
    }
    if (rowEdges.empty()) {
        rowEdges.assign(static_cast<size_t>(rows + 1), 0);
        illustration.selectedRowEdge = -1;
    }
    UpdateModeControls();
    ShowEdge(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
}

// c and r must name the edges whose values the fields currently show; otherwise one edge's offset
// is stored in another. An index outside its vector is skipped, but the screens are rebuilt
// regardless.
void CSpliceEditDlgBase::CommitComplexEdges(int c, int r)
{
    Exchange(TRUE);
    if (c >= 0 && c < static_cast<int>(columnEdges.size()))
        columnEdges[static_cast<size_t>(c)] = shownColumnEdge;
    if (r >= 0 && r < static_cast<int>(rowEdges.size()))
        rowEdges[static_cast<size_t>(r)] = shownRowEdge;
    BuildComplexLayout();
}

void CSpliceEditDlgBase::CommitSelectedEdges()
{
    // The illustration counts from the first inner edge while the vectors start at the outer one,
    // hence + 1: selection 0 is edge 1, and -1 is the outer edge 0.
    CommitComplexEdges(illustration.selectedColumnEdge + 1, illustration.selectedRowEdge + 1);
}

// Uses the shown* members as they stand, so the caller runs Exchange(TRUE) first to include fresh
// typing. The returned pointer refers into screens and is invalid once that vector is reassigned
// or resized.
tagSpliceScreen* CSpliceEditDlgBase::CommitScreenRect(int index)
{
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return nullptr;
    tagSpliceScreen& s = screens[static_cast<size_t>(index)];
    s.left = shownLeft;
    s.top = shownTop;
    s.right = shownLeft + shownWidth;
    s.bottom = shownTop + shownHeight;
    return &s;
}

void CSpliceEditDlgBase::ShowScreen(int index)
{
    if (index < 0 || index >= static_cast<int>(screens.size()))
        return;
    const tagSpliceScreen& s = screens[static_cast<size_t>(index)];
    shownLeft = s.left;
    shownTop = s.top;
    shownWidth = s.right - s.left;
    shownHeight = s.bottom - s.top;
    Exchange(FALSE);
}

void CSpliceEditDlgBase::ShowEdge(int c, int r)
{
    // Only inner edges can be edited: with 4 columns, edges 1 to 3 are enabled, while 0 and 4 are
    // the wall's outer borders.
    EnableItems({1337, 1339}, c > 0 && c <= columns - 1);
    EnableItems({1338, 1340}, r > 0 && r <= rows - 1);
    if (c >= 0 && c < static_cast<int>(columnEdges.size()))
        shownColumnEdge = columnEdges[static_cast<size_t>(c)];
    if (r >= 0 && r < static_cast<int>(rowEdges.size()))
        shownRowEdge = rowEdges[static_cast<size_t>(r)];
    Exchange(FALSE);
}

void CSpliceEditDlgBase::OnPaint()
{
    // The empty BeginPaint and EndPaint pair validates the update region; without it Windows would
    // keep sending WM_PAINT. The illustration draws afterwards, outside that paint context.
    PAINTSTRUCT ps;
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    illustration.Paint();
}

void CSpliceEditDlgBase::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A null pScrollBar means the message came from the window's own standard scroll bar, which is
    // ignored here.
    if (HWND bar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr)
        illustration.Scroll(bar, static_cast<int>(nSBCode), static_cast<int>(nPos));
}

void CSpliceEditDlgBase::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (HWND bar = pScrollBar ? pScrollBar->GetSafeHwnd() : nullptr)
        illustration.Scroll(bar, static_cast<int>(nSBCode), static_cast<int>(nPos));
}

BOOL CSpliceEditDlgBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        if (pMsg->wParam == VK_RETURN)
            OnReturnInField(::GetDlgCtrlID(::GetFocus()));
        // Returning TRUE consumes the key before the dialog manager can turn it into IDOK or
        // IDCANCEL.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
