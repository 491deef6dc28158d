// DlgEchoMainWnd.cpp: the echo window, its children and the echo settings
// (see DlgEchoMainWnd.h).
#include "preview/DlgEchoMainWnd.h"

#include "app/LanguageText.h"
#include "app/UpperWindows.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerOverlay.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/core/Sync.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "preview/PreviewDlg.h"
#include "preview/PreviewFrameServices.h"
#include "res/preview_ids.h"
#include "wall/DrawWndPage.h"
#include "wall/WallViewHost.h"

using namespace previewlayout;

namespace {

constexpr int kNoAddress = 1;

// FromHandlePermanent finds existing window objects without creating temporary ones, and the cast
// yields null for any other class. Callers must therefore expect null, as when no wall view is
// open.
CWallViewHost* WallView() { return dynamic_cast<CWallViewHost*>(CWnd::FromHandlePermanent(GetWallViewHandle())); }

// Default source of the echo children: the windows of the current wall in array order, which later
// decides their stacking. The list is empty without a wall view or page.
std::vector<EchoSource> WallViewSources()
{
    std::vector<EchoSource> sources;
    CWallViewHost* view = WallView();
    CDrawWndPage* page = view != nullptr ? view->GetWallPage() : nullptr;
    if (page == nullptr)
        return sources;
    CWndArray* windows = page->GetWindowArray(view->GetCurWall());
    // The window array may be null, so it is tested in the loop condition. The mask keeps the low
    // 16 bits as the port: a source of 0x00020005 gives port 5.
    for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize(); ++i)
        sources.push_back({windows->GetAt(i)->GetSource() & 0xFFFF, windows->GetAt(i)->GetViewRect()});
    return sources;
}


} // namespace

// ---- Child --------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgEchoChild, CDialog)

BEGIN_MESSAGE_MAP(CDlgEchoChild, CDialog)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgEchoChild::CDlgEchoChild(CDlgEchoMainWnd* echo, int port, int kind, int card)
    : CDialog(IDD_ECHO_CHILD, echo), m_port(port), m_card(card), m_kind(kind)
{
}

// Kinds 18 and 20 are split pictures and get one static window per part; other kinds draw straight
// into the child window.
BOOL CDlgEchoChild::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_port > 0 && (m_kind == 18 || m_kind == 20)) {
        CRect client;
        GetClientRect(&client);
        for (const Rect& r : SubWindowRects(m_kind, client.Width(), client.Height(), false)) {
            // The control ids alternate between two values: parts 0 and 2 share the first, parts 1
            // and 3 the second. Parts are therefore addressed through m_parts, not by id.
            const int id = IDC_ECHO_PART1 + static_cast<int>(m_parts.size() % 2);
            m_parts.push_back(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.Width(),
                                                r.Height(), m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                                ::GetModuleHandleW(nullptr), nullptr));
        }
    }
    return TRUE;
}

void CDlgEchoChild::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Uses the same layout function as the creation, so rectangle k belongs to part k. A size
    // message can arrive before the parts exist; the loop then does nothing.
    std::vector<Rect> rects = SubWindowRects(m_kind, cx, cy, false);
    for (size_t k = 0; k < m_parts.size() && k < rects.size(); ++k)
        ::MoveWindow(m_parts[k], rects[k].left, rects[k].top, rects[k].Width(), rects[k].Height(), TRUE);
    m_client.SetRect(0, 0, cx, cy);
    Invalidate();
}

// Paints the child black and returns TRUE, which keeps the default background from being drawn
// over it.
BOOL CDlgEchoChild::OnEraseBkgnd(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 0, 0));
    return TRUE;
}

void CDlgEchoChild::OnDestroy()
{
    // The window handles must still be valid when the video lets go of them, so this runs before
    // the base class handler.
    ReleaseVideoWindows(m_hWnd, m_parts);
    CDialog::OnDestroy();
}

// ---- Echo window ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgEchoMainWnd, CDialog)

BEGIN_MESSAGE_MAP(CDlgEchoMainWnd, CDialog)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_PAINT()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

std::function<std::vector<EchoSource>()> CDlgEchoMainWnd::sourceQuery = WallViewSources;
DWORD CDlgEchoMainWnd::resultPause = 1000;

CDlgEchoMainWnd::CDlgEchoMainWnd(int left, int top, int right, int bottom, CWnd* pParent)
    : CDialog(IDD_ECHO_MAIN, pParent), m_rect(left, top, right, bottom)
{
}

CDlgEchoMainWnd::~CDlgEchoMainWnd()
{
    // Hiding the window on its way out is a show notification too: no
    // binding may start then, on children about to go.
    m_closing = true;
    // The binding thread works on this object and its children, so it has to end before any child
    // is deleted.
    WaitForBinding();
    for (CDlgEchoChild* child : m_children) {
        if (child->m_hWnd != nullptr)
            child->DestroyWindow();  // leaves every channel first
        delete child;
    }
    // The echo window itself goes last. After OnClose its handle and those of the children are
    // already null, and just the objects remain to be deleted.
    m_children.clear();
    if (m_hWnd != nullptr)
        DestroyWindow();
}

// Returns at once if no thread is recorded, so it can be called repeatedly.
void CDlgEchoMainWnd::WaitForBinding()
{
    if (m_worker == nullptr)
        return;
    // The worker may send messages to windows of the waiting thread. A plain wait would leave both
    // sides waiting for each other, so sent messages are answered meanwhile.
    WaitAnsweringSentMessages(m_worker);
    ::CloseHandle(m_worker);
    m_worker = nullptr;
}

BOOL CDlgEchoMainWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    MoveWindow(&m_rect);
    CRect client;
    GetClientRect(&client);
    // The reference size is taken after the move to the final rectangle. The children's m_rect
    // values belong to this size, and OnSize scales from it.
    m_refWidth = client.Width();
    m_refHeight = client.Height();
    m_client = client;
    CInputManager* inputs = GetInputManager();
    for (const EchoSource& source : sourceQuery ? sourceQuery() : std::vector<EchoSource>{}) {
        // Windows whose input has no display area get no child.
        if (inputs->GetDisplayAreaCount(source.port) <= 0)
            continue;
        auto* child = new CDlgEchoChild(this, source.port, inputs->GetPreviewChannel(source.port),
                                        inputs->GetPreviewCard(source.port));
        child->Create(IDD_ECHO_CHILD, this);
        child->ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        // The source rectangle is in screen coordinates and is converted to this window's client
        // area before it becomes the child's reference rectangle.
        CRect r = source.rect;
        ScreenToClient(&r);
        child->m_rect = r;
        child->MoveWindow(&r);
        child->ShowWindow(SW_SHOW);
        m_children.push_back(child);
    }
    StackChildren();
    // Set last: size messages raised by the move above must not scale children before the
    // reference size and the list are complete.
    m_initialised = true;
    return TRUE;
}

// Children of later wall windows lie above those of earlier ones.
void CDlgEchoMainWnd::StackChildren()
{
    // Runs from last to first: the last child goes to the top, and each earlier one is placed
    // directly below its successor. With three children, 2 is on top, then 1, then 0.
    for (size_t i = m_children.size(); i-- > 0;) {
        HWND above = i + 1 < m_children.size() ? m_children[i + 1]->m_hWnd : HWND_TOP;
        ::SetWindowPos(m_children[i]->m_hWnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
}

void CDlgEchoMainWnd::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // Also guards the divisions below against a zero reference size.
    if (!m_initialised || m_refWidth <= 0 || m_refHeight <= 0)
        return;
    // A reference width of 800 and a new width of 1200 give fx = 1.5. Scaling starts from the
    // unchanged m_rect each time, so rounding errors do not add up over many resizes.
    const double fx = static_cast<double>(cx) / m_refWidth, fy = static_cast<double>(cy) / m_refHeight;
    for (size_t i = m_children.size(); i-- > 0;) {
        CDlgEchoChild* child = m_children[i];
        const Rect r = ScaleRect({child->m_rect.left, child->m_rect.top, child->m_rect.right, child->m_rect.bottom},
                                 fx, fy);
        // Same order as in StackChildren, so resizing keeps the stacking.
        HWND above = i + 1 < m_children.size() ? m_children[i + 1]->m_hWnd : HWND_TOP;
        ::SetWindowPos(child->m_hWnd, above, r.left, r.top, r.Width(), r.Height(), SWP_SHOWWINDOW);
        child->Invalidate();
    }
    m_client.SetRect(0, 0, cx, cy);
}

// Runs for hiding as well as showing, and either starts a new binding unless the window is
// closing.
void CDlgEchoMainWnd::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // One binding at a time: the previous one has finished before the next starts.
    WaitForBinding();
    if (m_closing)
        return;
    m_worker = ::CreateThread(nullptr, 0, EchoWorkerThread, this, 0, nullptr);
}

BOOL CDlgEchoMainWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0xC0, 0xC0, 0xC0));
    return TRUE;
}

// Reports the client area as a title bar, so the window can be dragged by any spot that no child
// covers.
LRESULT CDlgEchoMainWnd::OnNcHitTest(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    if (client.PtInRect(point))
        return HTCAPTION;
    return static_cast<LRESULT>(Default());
}

void CDlgEchoMainWnd::OnLButtonDown(UINT, CPoint) { SetCapture(); }

void CDlgEchoMainWnd::OnLButtonUp(UINT, CPoint) { ::ReleaseCapture(); }

void CDlgEchoMainWnd::OnPaint()
{
    // Constructing the paint DC validates the window, without which paint messages would keep
    // coming. The picture itself is left to the children.
    CPaintDC dc(this);
    for (CDlgEchoChild* child : m_children)
        child->Invalidate();
}

// Ends the preview but keeps the object; the owner deletes it later. The closing flag comes before
// the wait, so that the hide caused by DestroyWindow cannot start another binding.
void CDlgEchoMainWnd::OnClose()
{
    GetRecordCardCtrl()->previewMode = 4;
    m_closing = true;
    WaitForBinding();
    for (size_t i = m_children.size(); i-- > 0;) {
        // A child may be registered with any channel, so its window is removed from each of them
        // while the handle is still valid.
        for (int channel = 0; channel < kRtspChannelCount; ++channel) {
            HWND window = m_children[i]->m_hWnd;
            RemoveChannelWindowArray(channel, &window, 1);
            // Split children draw through their parts.
            for (HWND part : m_children[i]->m_parts)
                RemoveChannelWindowArray(channel, &part, 1);
        }
    }
    DestroyWindow();
}

// Works card by card: all children of one card are bound first, then its stream is started once.
// It uses the echo window without a lock, so the window waits for it before closing or deleting
// children.
DWORD WINAPI EchoWorkerThread(LPVOID parameter)
{
    auto* echo = static_cast<CDlgEchoMainWnd*>(parameter);
    CPreviewFrameServices& frame = GetPreviewFrameServices();
    const CString finished = GetLanguageText("DlgEchoMainWnd", "ProcessMess1");
    CInputManager* inputs = GetInputManager();
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (!echo->m_children.empty()) {
        for (int card = 0; card < static_cast<int>(ctrl->cards.size()); ++card) {
            int bound = 0;
            for (CDlgEchoChild* child : echo->m_children) {
                if (!PortHasDisplayAreas(child->m_port) || inputs->GetPreviewCard(child->m_port) != card)
                    continue;
                BindPort(card, child->m_port, child->m_kind, child->m_hWnd, child->m_parts);
                child->m_bound = 1;
                ++bound;
            }
            // A card with no bound child stays stopped, as does one bound while the overlay link
            // is down.
            if (bound > 0 && GetOverlayCommandSet()->IsConnected())
                ctrl->StartCardStream(card);
        }
    }
    // Shown even when there was nothing to bind. The text stays up for resultPause before the wait
    // box is taken down.
    frame.ShowWaitResult(finished);
    ::Sleep(CDlgEchoMainWnd::resultPause);
    frame.ShowWaitMessage(FALSE, L"");
    return 0;
}

// ---- Echo settings ----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgEchoSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgEchoSet, CDialog)
    ON_BN_CLICKED(IDC_ECHO_WHOLE, OnWholeScreen)
END_MESSAGE_MAP()

CDlgEchoSet::CDlgEchoSet(CWnd* pParent) : CDialog(IDD_ECHO_SET, pParent) {}

void CDlgEchoSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ECHO_WALL, m_walls);
}

// TRUE writes signed numbers, so a negative position is shown as such.
void CDlgEchoSet::SetRegion(int x, int y, int width, int height)
{
    SetDlgItemInt(IDC_ECHO_X, x, TRUE);
    SetDlgItemInt(IDC_ECHO_Y, y, TRUE);
    SetDlgItemInt(IDC_ECHO_WIDTH, width, TRUE);
    SetDlgItemInt(IDC_ECHO_HEIGHT, height, TRUE);
}

BOOL CDlgEchoSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWallViewHost* view = WallView();
    const int wall = view != nullptr ? view->GetCurWall() : 0;
    const CString name = GetLanguageText("DlgEchoSet", "strScreenWall");
    // The entries are numbered from 1 while the wall index counts from 0, so selecting index 0
    // shows wall 1. The device commands use the number counted from 1, hence wall + 1 below.
    for (int i = 1; i <= 6; ++i) {
        CString entry;
        entry.Format(L"%s%d", name.GetString(), i);
        m_walls.AddString(entry);
    }
    m_walls.SetCurSel(wall);
    int left = 0, top = 0, right = 0, bottom = 0;
    GetOverlayCommandSet()->GetMonitorRegion(0, kNoAddress, wall + 1, left, top, right, bottom);
    // Four zeros count as no region; the whole wall is offered instead, if there is a view to ask
    // for its size.
    if (left == 0 && top == 0 && right == 0 && bottom == 0 && view != nullptr) {
        const tagSpliceModel layout = view->GetSpliceModel(wall);
        right = layout.wallWidth;
        bottom = layout.wallHeight;
    }
    // The device works with edges, the dialog with sizes: left 100 and right 900 show as width
    // 800.
    SetRegion(left, top, right - left, bottom - top);
    return TRUE;
}

// Just fills in the fields; the device gets the region when the dialog is confirmed.
void CDlgEchoSet::OnWholeScreen()
{
    CWallViewHost* view = WallView();
    if (view == nullptr)
        return;
    const tagSpliceModel layout = view->GetSpliceModel(view->GetCurWall());
    SetRegion(0, 0, layout.wallWidth, layout.wallHeight);
}

void CDlgEchoSet::OnOK()
{
    // An empty field, or one that does not hold a number, reads as 0.
    const int x = static_cast<int>(GetDlgItemInt(IDC_ECHO_X, nullptr, TRUE));
    const int y = static_cast<int>(GetDlgItemInt(IDC_ECHO_Y, nullptr, TRUE));
    const int width = static_cast<int>(GetDlgItemInt(IDC_ECHO_WIDTH, nullptr, TRUE));
    const int height = static_cast<int>(GetDlgItemInt(IDC_ECHO_HEIGHT, nullptr, TRUE));
    CWallViewHost* view = WallView();
    const int wall = view != nullptr ? view->GetCurWall() : 0;
    GetOverlayCommandSet()->SetMonitorRegion(0, kNoAddress, wall + 1, x, y, x + width, y + height);
    CPreviewFrameServices& frame = GetPreviewFrameServices();
    if (IsDlgButtonChecked(IDC_ECHO_TURN_OFF)) {
        GetRecordCardCtrl()->previewMode = 4;
        // The frame's pointer is cleared before the delete, so it never refers to a destroyed
        // window. The block below then finds no echo window and opens none.
        if (CDlgEchoMainWnd* echo = frame.GetEchoWindow()) {
            frame.SetEchoWindow(nullptr);
            delete echo;
        }
    }
    // An open echo window is replaced to match the new region. Deleting the old one first makes
    // its children leave their channels before the new children are bound.
    if (CDlgEchoMainWnd* echo = frame.GetEchoWindow()) {
        frame.SetEchoWindow(nullptr);
        delete echo;
        const double s = view != nullptr ? view->GetScale() : 1.0;
        const CRect draw = view != nullptr ? view->GetWallDrawRect() : CRect();
        // Converts wall coordinates to the drawn wall: with draw.left 20, x 100 and scale 0.5,
        // left is 70, and a width of 800 ends at 470. Without a view the scale is 1 and the origin
        // 0.
        const int left = static_cast<int>(draw.left + x * s), top = static_cast<int>(draw.top + y * s);
        auto* fresh = new CDlgEchoMainWnd(left, top, left + static_cast<int>(width * s),
                                          top + static_cast<int>(height * s), nullptr);
        // The frame holds the pointer from here on. Create then builds the children, and showing
        // the window starts their binding.
        frame.SetEchoWindow(fresh);
        fresh->Create(IDD_ECHO_MAIN, nullptr);
        fresh->ShowWindow(SW_SHOW);
    }
    CDialog::OnOK();
}
