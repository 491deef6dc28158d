// VideoBackgroundWnd.cpp: the video child of a wall window and the
// record-card video services (see VideoBackgroundWnd.h).
#include "wall/VideoBackgroundWnd.h"

#include "app/AppMessages.h"
#include "app/UpperWindows.h"
#include "media/RecordCardCtrl.h"
#include "media/RtspPlayer.h"
#include "platform/ui/IdleBatches.h"
#include "wall/DrawWndPage.h"

#include <map>
#include <memory>
#include <vector>

CDrawWndObj* CVideoBackgroundWnd::pressedWindow = nullptr;

IMPLEMENT_DYNAMIC(CVideoBackgroundWnd, CWnd)

BEGIN_MESSAGE_MAP(CVideoBackgroundWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

CDrawWndObj* FindOwnWindow(int windowId)
{
    // A retired child has id 0: it belongs to no window any more.
    CDrawWndPage* page = windowId != 0 ? CDrawWndPage::Current() : nullptr;
    return page ? page->FindWindowById(windowId, page->GetCurWall()) : nullptr;
}

// One tooltip control per view for all its video children: a control of
// its own for each of a wall's 64 windows was a native window each, made
// while the window's thread rebuilt the wall.
// Made with the first tool and destroyed with the last; used on the
// user-interface thread only.
struct SharedTip {
    CToolTipCtrl control;
    int tools = 0;
};

std::map<HWND, std::unique_ptr<SharedTip>>& SharedTips()
{
    static std::map<HWND, std::unique_ptr<SharedTip>> tips;
    return tips;
}

} // namespace

CToolTipCtrl* AcquireSharedTip(HWND view)
{
    std::unique_ptr<SharedTip>& tip = SharedTips()[view];
    if (!tip)
        tip = std::make_unique<SharedTip>();
    if (!tip->control.m_hWnd) {
        if (!tip->control.Create(CWnd::FromHandle(view), 0)) {
            SharedTips().erase(view);
            return nullptr;
        }
        tip->control.SetMaxTipWidth(360);
        tip->control.SetTipBkColor(RGB(250, 250, 240));
        tip->control.SetTipTextColor(RGB(80, 50, 40));
        tip->control.Activate(TRUE);
        tip->control.SetDelayTime(100);
    }
    ++tip->tools;
    return &tip->control;
}

void ReleaseSharedTip(HWND view)
{
    auto found = SharedTips().find(view);
    if (found == SharedTips().end() || --found->second->tools > 0)
        return;
    // The view's end may have taken the control's window with it already.
    if (found->second->control.m_hWnd)
        found->second->control.DestroyWindow();
    SharedTips().erase(found);
}

namespace {

// Children whose window is gone, hidden and detached at once, destroyed in
// idle-time batches: destroying a cleared wall's 64 children (five native
// windows each) inside the one message that clears it held the thread for
// a quarter of a second or more per wall. User-interface thread only.
std::vector<CVideoBackgroundWnd*>& RetiredChildren()
{
    static std::vector<CVideoBackgroundWnd*> retired;
    return retired;
}

CIdleBatches& RetiredChildBatches()
{
    static CIdleBatches batches([] { return CRecordCardVideoServices::DestroyRetiredVideoChildren(); });
    return batches;
}

void DestroyVideoChildNow(CVideoBackgroundWnd* video, HWND child)
{
    if (::IsWindow(child))
        ::DestroyWindow(child);
    delete video;
}

} // namespace

CVideoBackgroundWnd::CVideoBackgroundWnd(int id) : windowId(id) {}

BOOL CVideoBackgroundWnd::OnEraseBkgnd(CDC*)
{
    // The video under it must not be overpainted.
    return TRUE;
}

void CVideoBackgroundWnd::OnPaint()
{
    ::ValidateRect(m_hWnd, nullptr);
}

CPoint CVideoBackgroundWnd::ToViewClient(CPoint point) const
{
    ::ClientToScreen(m_hWnd, &point);
    HWND view = ::GetParent(m_hWnd);
    POINT origin{0, 0};
    if (view)
        ::ClientToScreen(view, &origin);
    return CPoint(point.x - origin.x, point.y - origin.y);
}

void CVideoBackgroundWnd::ForwardToView(UINT message, UINT flags, CPoint point)
{
    HWND view = ::GetParent(m_hWnd);
    if (!view)
        return;
    const CPoint at = ToViewClient(point);
    ::SendMessageW(view, message, flags, MAKELPARAM(at.x, at.y));
}

void CVideoBackgroundWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    pressedWindow = FindOwnWindow(windowId);
    ForwardToView(WM_LBUTTONDOWN, nFlags, point);
}

void CVideoBackgroundWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    ForwardToView(WM_MOUSEMOVE, nFlags, point);
}

void CVideoBackgroundWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!pressedWindow)
        return;
    ForwardToView(WM_LBUTTONUP, nFlags, point);
}

void CVideoBackgroundWnd::OnLButtonDblClk(UINT, CPoint point)
{
    pressedWindow = FindOwnWindow(windowId);
    if (!pressedWindow)
        return;
    // The window object tests its title bar and buttons in view coordinates
    // (client point plus scroll position); this child's own client point
    // would miss them.
    CPoint at = ToViewClient(point);
    if (CDrawWndPage* page = CDrawWndPage::Current())
        if (CWallViewHost* view = page->GetView())
            at.Offset(view->GetScrollPosition());
    pressedWindow->OnDoubleClick(at.x, at.y);
}

void CVideoBackgroundWnd::OnShowWindow(BOOL, UINT)
{
    Default();
    CreateInfoTip();
}

CString CVideoBackgroundWnd::InfoTipText(int windowId)
{
    CDrawWndObj* w = windowId != 0 ? FindOwnWindow(windowId) : nullptr;
    if (!w)
        return CString();
    CString text;
    text.Format(L"%s%d\n%s%s\n%s%d\n%s<%d,%d>\n%s<%d*%d>",
                static_cast<LPCWSTR>(w->captions[2]), w->id, static_cast<LPCWSTR>(w->captions[1]), w->name,
                static_cast<LPCWSTR>(w->captions[3]), w->layer, static_cast<LPCWSTR>(w->captions[4]),
                w->wallRect.left, w->wallRect.top, static_cast<LPCWSTR>(w->captions[5]), w->wallRect.Width(),
                w->wallRect.Height());
    return text;
}

void CVideoBackgroundWnd::CreateInfoTip() { CreateInfoTip(CString()); }

void CVideoBackgroundWnd::CreateInfoTip(const CString& fixedText)
{
    if (toolTip || windowId == 0 || !m_hWnd)
        return;
    const CString text = fixedText.IsEmpty() ? InfoTipText(windowId) : fixedText;
    HWND view = ::GetParent(m_hWnd);
    if (text.IsEmpty() || !view)
        return;
    CToolTipCtrl* shared = AcquireSharedTip(view);
    if (!shared)
        return;
    if (!shared->AddTool(this, text, nullptr, 0)) {
        ReleaseSharedTip(view);
        return;
    }
    toolTip = shared;
    m_tipView = view;
    m_tipText = text;
}

void CVideoBackgroundWnd::DropInfoTip()
{
    if (!toolTip)
        return;
    if (toolTip->m_hWnd)
        toolTip->DelTool(this);
    toolTip = nullptr;
    ReleaseSharedTip(m_tipView);
    m_tipView = nullptr;
}

void CVideoBackgroundWnd::Retire()
{
    // Nothing of its window may show or answer through it any more: no
    // tooltip, no id (a press finds no window), not on the screen, and not
    // found under the video children's control id.
    DropInfoTip();
    windowId = 0;
    source = 0;
    singleVideo = 0;
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowLongPtrW(m_hWnd, GWLP_ID, 0);
    }
}

void CVideoBackgroundWnd::OnDestroy()
{
    DropInfoTip();
    CWnd::OnDestroy();
}

BOOL CVideoBackgroundWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tip keeps the text it was made with; a later move, resize, layer
    // change or rename of the window leaves it as it is.
    if (toolTip && toolTip->m_hWnd) {
        toolTip->RelayEvent(pMsg);
        // A press ends this window's tip, also one still waiting for its
        // delay: the control hides a shown tip on a press but may keep the
        // wait, and the tip then came up over the context menu the press
        // opened. A move over no tool (the tip's own window) ends the wait.
        const UINT message = pMsg->message;
        if (pMsg->hwnd == m_hWnd && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)) {
            MSG away = *pMsg;
            away.hwnd = toolTip->m_hWnd;
            away.message = WM_MOUSEMOVE;
            away.wParam = 0;
            toolTip->RelayEvent(&away);
        }
    }
    return CWnd::PreTranslateMessage(pMsg);
}

// ---- Record-card services

int CRecordCardVideoServices::GetPreviewMode() { return GetRecordCardCtrl()->previewMode; }

int CRecordCardVideoServices::GetRecordCardCount() { return GetRecordCardCtrl()->cardCount; }

void CRecordCardVideoServices::ReleaseWindows(int card, HWND* handles, int count)
{
    GetRecordCardCtrl()->ReleaseWindows(card, handles, count);
}

void CRecordCardVideoServices::AddChannelWindow(int card, const RECT& area, HWND window)
{
    ::AddChannelWindow(card, area.left, area.top, area.right, area.bottom, window);
}

HWND CRecordCardVideoServices::CreateVideoChild(CWallViewHost* view, int source, int windowId, HWND* pictures,
                                                int pictureCount)
{
    HWND parent = view ? view->GetViewHwnd() : nullptr;
    if (!parent)
        return nullptr;
    auto* child = new CVideoBackgroundWnd(windowId);
    // Class style bit 4 (CS_HREDRAW) sits in the style as the creators give it.
    if (!child->CreateEx(0, nullptr, L"CNewWnd", WS_CHILD | WS_CLIPSIBLINGS | 0x4, CRect(), CWnd::FromHandle(parent),
                         1000)) {
        delete child;
        return nullptr;
    }
    child->source = source;
    child->windowId = windowId;
    for (int i = 0; i < pictureCount && i < 4; ++i)
        pictures[i] = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, child->m_hWnd,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(5556 + i)),
                                        ::GetModuleHandleW(nullptr), nullptr);
    child->ShowWindow(SW_SHOW);
    return child->m_hWnd;
}

void CRecordCardVideoServices::DestroyVideoChild(HWND child)
{
    auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
    if (!video || !::IsWindow(child) || ::GetWindowThreadProcessId(child, nullptr) != ::GetCurrentThreadId()) {
        DestroyVideoChildNow(video, child);
        return;
    }
    video->Retire();
    RetiredChildren().push_back(video);
    RetiredChildBatches().Arm();
}

bool CRecordCardVideoServices::DestroyRetiredVideoChildren(DWORD budgetMs)
{
    const DWORD start = ::GetTickCount();
    std::vector<CVideoBackgroundWnd*>& retired = RetiredChildren();
    while (!retired.empty()) {
        if (::GetTickCount() - start >= budgetMs)
            return false;
        CVideoBackgroundWnd* video = retired.back();
        retired.pop_back();
        // The view's end may have taken the window with it already.
        DestroyVideoChildNow(video, video->m_hWnd);
    }
    RetiredChildBatches().Disarm();
    return true;
}

size_t CRecordCardVideoServices::RetiredVideoChildCount() { return RetiredChildren().size(); }

void CRecordCardVideoServices::UpdateVideoChild(HWND child, int source, int windowId)
{
    auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
    if (!video)
        return;
    video->source = source;
    video->windowId = windowId;
    video->CreateInfoTip();
}

void CRecordCardVideoServices::UpdateVideoChildTip(HWND child, int source, int windowId, LPCWSTR tipText)
{
    auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
    if (!video)
        return;
    video->source = source;
    video->windowId = windowId;
    if (tipText && *tipText)
        video->CreateInfoTip(CString(tipText));
}

std::wstring CRecordCardVideoServices::GetVideoChildTip(HWND child)
{
    auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child));
    if (!video || !video->toolTip || !video->toolTip->m_hWnd)
        return std::wstring();
    CString text;
    video->toolTip->GetText(text, video, 0);
    return std::wstring(text.GetString());
}

void CRecordCardVideoServices::SetSingleVideo(HWND child, int flag)
{
    if (auto* video = dynamic_cast<CVideoBackgroundWnd*>(CWnd::FromHandlePermanent(child)))
        video->singleVideo = flag;
}

void CRecordCardVideoServices::StartPreviewPlacement()
{
    if (HWND frame = GetMainWindowHandle())
        ::PostMessageW(frame, WM_PLACE_PREVIEW_WINDOWS, 0, 0);
}
