// DrawWndPage.cpp: the wall model's arrays, look-ups, window ids, layers,
// selection, closing, lock-all, emptying a wall and the video children.
#include "wall/DrawWndPage.h"

#include "wall/WallGeometry.h"
#include "wall/WallVideoServices.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

// The page that Current() hands out. The constructor stores itself here and the destructor clears
// it, so Current() is null before the first page exists and after the current one is gone.
std::atomic<CDrawWndPage*> g_page{nullptr};

// Guards the per-wall arrays: methods that take a wall number from a caller test it here before
// using it as an index, and answer null, -1, false or nothing when it is out of range.
bool IsWallIndex(int wall) { return wall >= 0 && wall < kWallCount; }

} // namespace

// Shared by all pages: ToggleLockAll flips it between 0 and 1 and copies it into the windows of
// the current wall.
int CDrawWndPage::lockAll = 0;
bool CDrawWndPage::drawHidden = false;

CDrawWndPage* CDrawWndPage::Current() { return g_page.load(); }

// The newest page becomes the current one, replacing any earlier one. The batch callback captures
// this page, so it must not run once the page is being destroyed.
CDrawWndPage::CDrawWndPage()
    : view(nullptr), loadTable(nullptr), loadCount(0), videoChildBatches([this] { return MakeDueVideoChildren(); })
{
    g_page = this;
}

CDrawWndPage::~CDrawWndPage()
{
    // Comes first because the batch callback walks the window arrays, which are emptied next.
    videoChildBatches.Disarm();
    for (int wall = 0; wall < kWallCount; ++wall)
        DeleteAllWindows(wall);
    for (int wall = 0; wall < kWallCount; ++wall)
        DeleteAllScreens(wall);
    delete[] loadTable;
    loadTable = nullptr;
    loadCount = 0;
    view = nullptr;
    // Clears the pointer only when it still names this page, so a page constructed later stays
    // current. The exchange needs a variable of its own, as it writes the value it found back into
    // it on a mismatch.
    CDrawWndPage* self = this;
    g_page.compare_exchange_strong(self, nullptr);
}

// Hands out the page's own array, not a copy: changes made through the pointer change the wall.
// Null for a wall number out of range.
CWndArray* CDrawWndPage::GetWindowArray(int wall) { return IsWallIndex(wall) ? &windows[wall] : nullptr; }

CScreenArray* CDrawWndPage::GetScreenArray(int wall) { return IsWallIndex(wall) ? &screens[wall] : nullptr; }

// -1 tells a bad wall number from an empty wall, which gives 0.
int CDrawWndPage::GetWindowCount(int wall)
{
    return IsWallIndex(wall) ? static_cast<int>(windows[wall].GetSize()) : -1;
}

int CDrawWndPage::GetScreenCount(int wall)
{
    return IsWallIndex(wall) ? static_cast<int>(screens[wall].GetSize()) : -1;
}

CDrawWndObj* CDrawWndPage::GetWindowAt(int index, int wall)
{
    if (!IsWallIndex(wall) || index < 0 || index >= windows[wall].GetSize())
        return nullptr;
    return windows[wall][index];
}

CDrawScreenObj* CDrawWndPage::GetScreenAt(int index, int wall)
{
    if (!IsWallIndex(wall) || index < 0 || index >= screens[wall].GetSize())
        return nullptr;
    return screens[wall][index];
}

// Ids are looked up within one wall. A negative id matches nothing, even if a window carries one.
CDrawWndObj* CDrawWndPage::FindWindowById(int id, int wall)
{
    if (id < 0 || !IsWallIndex(wall))
        return nullptr;
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        if (windows[wall][i]->id == id)
            return windows[wall][i];
    return nullptr;
}

// Compares addresses only and never looks into the window, so null or a window that is on no wall
// is harmless: both give the current wall.
int CDrawWndPage::WallOf(const CDrawWndObj* window) const
{
    for (int wall = 0; wall < kWallCount; ++wall)
        for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
            if (windows[wall][i] == window)
                return wall;
    return GetCurWall();
}

CDrawScreenObj* CDrawWndPage::FindScreenByOutput(int port)
{
    CScreenArray* array = GetCurScreenArray();
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
        if (array->GetAt(i)->outputPort == port)
            return array->GetAt(i);
    return nullptr;
}

// Walls are searched in ascending order, so when two walls hold a screen with the same output
// port, the lower wall's screen is returned.
CDrawScreenObj* CDrawWndPage::FindScreenByOutputAnyWall(int port)
{
    for (int wall = 0; wall < kWallCount; ++wall)
        for (INT_PTR i = 0; i < screens[wall].GetSize(); ++i)
            if (screens[wall][i]->outputPort == port)
                return screens[wall][i];
    return nullptr;
}

CDrawWndObj* CDrawWndPage::GetSelectedWindow()
{
    CWndArray* array = GetCurWindowArray();
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
        if (array->GetAt(i)->selected)
            return array->GetAt(i);
    return nullptr;
}

CDrawScreenObj* CDrawWndPage::GetSelectedScreen()
{
    CScreenArray* array = GetCurScreenArray();
    for (INT_PTR i = 0; array && i < array->GetSize(); ++i)
        if (array->GetAt(i)->selected)
            return array->GetAt(i);
    return nullptr;
}

// Gives the lowest free id of the current wall. Its count windows can use up at most count of the
// ids 1 to count + 1, so one of those is free and the search can stop there. Windows 1 and 3 give
// 2; windows 1 and 2 give 3; an empty wall gives 1.
int CDrawWndPage::NextWindowId()
{
    int count = GetCurWindowCount();
    for (int id = 1; id <= count; ++id)
        if (!FindWindowById(id, GetCurWall()))
            return id;
    return count + 1;
}

COLORREF CDrawWndPage::WindowColour(int source) { return static_cast<COLORREF>(WindowColourOf(source)); }

// The result is a valid index in every case: without a view, or when the view reports a wall out
// of range, it is 0. The layer and closing methods index the arrays with it unchecked and rely on
// this.
int CDrawWndPage::GetCurWall() const
{
    if (!view)
        return 0;
    int wall = view->GetCurWall();
    return IsWallIndex(wall) ? wall : 0;
}

bool CDrawWndPage::HasActiveArea(int wall) const { return view && IsWallIndex(wall) && view->IsActiveAreaOn(wall); }

CRect CDrawWndPage::ActiveArea(int wall) const { return view ? view->GetActiveArea(wall) : CRect(); }

CRect CDrawWndPage::ActiveAreaView(int wall) const { return view ? view->GetActiveAreaView(wall) : CRect(); }

void CDrawWndPage::SelectWindow(CDrawWndObj* window) { SelectWindowOnWall(window, GetCurWall()); }

// Keeps at most one window of a wall selected. A window that is already selected returns early,
// without a redraw. The window itself is not checked to be on that wall.
void CDrawWndPage::SelectWindowOnWall(CDrawWndObj* window, int wall)
{
    if (!window || window->selected || !IsWallIndex(wall))
        return;
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i) {
        if (windows[wall][i]->selected) {
            windows[wall][i]->selected = 0;
            // One match is enough, because no more than one window of the wall is selected at a
            // time.
            break;
        }
    }
    window->selected = 1;
    Redraw(0);
}

// Works as a toggle, unlike SelectWindow: choosing the selected screen again deselects it.
// Otherwise the selected screen of the current wall gives up its mark first.
void CDrawWndPage::SelectScreen(CDrawScreenObj* screen)
{
    if (!screen)
        return;
    if (screen->selected) {
        screen->selected = 0;
    } else {
        if (CDrawScreenObj* selectedScreen = GetSelectedScreen())
            selectedScreen->selected = 0;
        screen->selected = 1;
    }
    Redraw(1);
}

// Appends at the top without looking at the layer, so the caller must see to it that the order
// stays ascending. From here on the page owns the window and deletes it in RemoveWindow or
// DeleteAllWindows.
void CDrawWndPage::AddWindow(CDrawWndObj* window)
{
    if (window)
        windows[GetCurWall()].Add(window);
}

BOOL CDrawWndPage::InsertWindowByLayer(CDrawWndObj* window) { return InsertWindowByLayerOnWall(window, GetCurWall()); }

// Keeps the array in strictly ascending layer order, bottom window first. With layers 1, 3, 5 a
// window of layer 4 goes in at index 2, while one of layer 3 fits no gap and gives FALSE. After
// FALSE the array is unchanged and the window still belongs to the caller.
BOOL CDrawWndPage::InsertWindowByLayerOnWall(CDrawWndObj* window, int wall)
{
    if (!window || !IsWallIndex(wall))
        return FALSE;
    CWndArray& array = windows[wall];
    const int n = window->layer;
    const INT_PTR count = array.GetSize();
    // Covers the empty wall too, so the accesses to the first and last element below are valid.
    if (count == 0 || n > array[count - 1]->layer) {
        array.Add(window);
        return TRUE;
    }
    if (n < array[0]->layer) {
        array.InsertAt(0, window);
        return TRUE;
    }
    for (INT_PTR i = 1; i < count; ++i) {
        if (array[i - 1]->layer < n && n < array[i]->layer) {
            array.InsertAt(i, window);
            return TRUE;
        }
    }
    return FALSE;
}

bool CDrawWndPage::IsLayerTaken(int layer, int wall)
{
    if (!IsWallIndex(wall))
        return false;
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        if (windows[wall][i]->layer == layer)
            return true;
    return false;
}

namespace {

INT_PTR IndexOf(CWndArray& array, CDrawWndObj* window)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        if (array[i] == window)
            return i;
    return -1;
}

// The current wall's windows in layer order with their layers, kept before
// a layer change to put back what the processor refuses.
struct LayerOrder {
    std::vector<std::pair<CDrawWndObj*, int>> windows;
    // Tells whether each window still exists: the raw pointers above may dangle after a message
    // loop and must not be followed before these are checked.
    std::vector<CWindowRef> held;

    explicit LayerOrder(const CWndArray& array)
    {
        for (INT_PTR k = 0; k < array.GetSize(); ++k) {
            windows.emplace_back(array[k], array[k]->layer);
            held.emplace_back(array[k]);
        }
    }
    // Restores both the positions and the layer numbers, or neither: all checks come before the
    // first write.
    void PutBack(CWndArray& array) const
    {
        // A wall whose windows went meanwhile (a rebuild in a box of the
        // link) has an order of its own: it keeps it.
        if (static_cast<size_t>(array.GetSize()) != windows.size())
            return;
        for (const CWindowRef& ref : held)
            if (!ref.Get())
                return;
        for (size_t k = 0; k < windows.size(); ++k) {
            array[static_cast<INT_PTR>(k)] = windows[k].first;
            windows[k].first->layer = windows[k].second;
        }
    }
};

// "MOVZ" for the window; when the processor refuses it, the wall's order
// goes back as it was.
void SendLayerOrPutBack(CDrawWndObj* window, CWndArray& array, const LayerOrder& before)
{
    SendOrUndo(window, &CDrawWndObj::SendLayer, [&] { before.PutBack(array); });
}

} // namespace

// Swaps the window with the one below it. Layers are index + 1, so for i = 2 the window moves to
// index 1 with layer 2 and its neighbour to index 2 with layer 3. Nothing happens for the bottom
// window, or for one not on the current wall.
void CDrawWndPage::LayerDown(CDrawWndObj* window)
{
    CWndArray& array = windows[GetCurWall()];
    INT_PTR i = window ? IndexOf(array, window) : -1;
    if (array.GetSize() < 2 || i < 1)
        return;
    // Must be copied before the swap, as it is what a refusal puts back.
    const LayerOrder before(array);
    CDrawWndObj* neighbour = array[i - 1];
    array[i - 1] = window;
    array[i] = neighbour;
    neighbour->layer = static_cast<int>(i + 1);
    window->layer = static_cast<int>(i);
    SendLayerOrPutBack(window, array, before);
    Redraw(0);
}

// The mirror of LayerDown: for i = 0 the window moves to index 1 with layer 2 and its neighbour
// drops to index 0 with layer 1. The top window, at index size - 1, is left alone.
void CDrawWndPage::LayerUp(CDrawWndObj* window)
{
    CWndArray& array = windows[GetCurWall()];
    INT_PTR i = window ? IndexOf(array, window) : -1;
    if (array.GetSize() < 2 || i < 0 || i > array.GetSize() - 2)
        return;
    const LayerOrder before(array);
    CDrawWndObj* neighbour = array[i + 1];
    array[i + 1] = window;
    array[i] = neighbour;
    neighbour->layer = static_cast<int>(i + 1);
    window->layer = static_cast<int>(i + 2);
    SendLayerOrPutBack(window, array, before);
    Redraw(0);
}

void CDrawWndPage::SendToBottom(CDrawWndObj* window)
{
    CWndArray& array = windows[GetCurWall()];
    INT_PTR i = window ? IndexOf(array, window) : -1;
    if (array.GetSize() < 2 || i < 1)
        return;
    const LayerOrder before(array);
    array.RemoveAt(i);
    array.InsertAt(0, window);
    // Every window that was below has moved up one place, so the whole array is numbered anew from
    // 1.
    for (INT_PTR k = 0; k < array.GetSize(); ++k)
        array[k]->layer = static_cast<int>(k + 1);
    SendLayerOrPutBack(window, array, before);
    Redraw(0);
}

void CDrawWndPage::BringToTop(CDrawWndObj* window)
{
    CWndArray& array = windows[GetCurWall()];
    INT_PTR i = window ? IndexOf(array, window) : -1;
    if (array.GetSize() < 2 || i < 0 || i == array.GetSize() - 1)
        return;
    const LayerOrder before(array);
    array.RemoveAt(i);
    array.Add(window);
    // Windows below the old position did not move and keep their numbers. With four windows and i
    // = 1, those at indexes 2 and 3 drop to layers 2 and 3, and the raised one gets 4.
    for (INT_PTR k = i; k < array.GetSize(); ++k)
        array[k]->layer = static_cast<int>(k + 1);
    SendLayerOrPutBack(window, array, before);
    Redraw(0);
}

// Makes each layer of the current wall its index + 1, which closes the gap a removed window
// leaves: 1, 3, 4 becomes 1, 2, 3. It changes the model only and sends nothing.
void CDrawWndPage::RenumberLayers()
{
    CWndArray& array = windows[GetCurWall()];
    for (INT_PTR k = 0; k < array.GetSize(); ++k)
        array[k]->layer = static_cast<int>(k + 1);
}

// Deletes the window, so the caller's pointer is dead afterwards. Null, or a window not on the
// current wall, does nothing and is not deleted.
void CDrawWndPage::RemoveWindow(CDrawWndObj* window)
{
    CWndArray& array = windows[GetCurWall()];
    INT_PTR i = window ? IndexOf(array, window) : -1;
    if (i < 0)
        return;
    array.RemoveAt(i);
    // The selection passes to the topmost window left, the last of the array. The mark has to be
    // read before the delete below.
    if (window->selected && array.GetSize() > 0)
        array[array.GetSize() - 1]->selected = 1;
    delete window;
    RenumberLayers();
}

// Applies to windows of the current wall only; those of other walls keep their own flag. Returns
// how many windows were set, 0 on an empty wall.
int CDrawWndPage::ToggleLockAll()
{
    lockAll = !lockAll;
    CWndArray& array = windows[GetCurWall()];
    for (INT_PTR k = 0; k < array.GetSize(); ++k)
        array[k]->locked = lockAll;
    return static_cast<int>(array.GetSize());
}

void CDrawWndPage::CloseSelectedWindow()
{
    CDrawWndObj* window = GetSelectedWindow();
    if (!window)
        return;
    UpdateLoad(window, 1, GetCurWall());
    // A box of the link during the send runs a message loop, in which a
    // rebuild may delete the window and make another of its id: that one
    // goes, as the processor was told; the old address is not looked at.
    const CWindowRef held(window);
    SendCloseWindow(window->id);
    if (!held.Get()) {
        // Null when no window took the old one's place; RemoveWindow then does nothing.
        window = held.Find();
        if (window)
            UpdateLoad(window, 1, GetCurWall());
    }
    RemoveWindow(window);
    if (view)
        view->InvalidateView();
}

void CDrawWndPage::CloseAllWindows()
{
    // Id 0 stands for every window of the wall, so one command closes them all.
    SendCloseWindow(0);
    DeleteAllWindows(GetCurWall());
    if (view)
        view->InvalidateView();
}

// Writes the handles whose pictures were bound for this window: two for split type 18, four for
// 20, else the video child itself. The buffer must have room for four.
int CDrawWndPage::CollectVideoHandles(CDrawWndObj* window, HWND* handles)
{
    int count = 0;
    if (window->splitType == 18) {
        handles[count++] = window->pictures[0];
        handles[count++] = window->pictures[1];
    } else if (window->splitType == 20) {
        for (HWND picture : window->pictures)
            handles[count++] = picture;
    } else {
        handles[count++] = window->videoWnd;
    }
    return count;
}

// Gathers the bound handles card by card, so that each card gets one release call for all its
// windows. It indexes the array unchecked: the wall number must be valid. It must run before the
// windows or their video children are destroyed, as it passes on their handles.
void CDrawWndPage::ReleaseVideo(int wall)
{
    CWallVideoServices* services = GetWallVideoServices();
    int cards = services->GetRecordCardCount();
    for (int card = 0; card < cards; ++card) {
        std::vector<HWND> handles;
        for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i) {
            CDrawWndObj* window = windows[wall][i];
            // The thread's result reaches videoBound only here, so waiting has to come before the
            // test below; otherwise a binding just finished would be missed.
            window->FinishVideoThread();
            if (window->previewCard != card || !window->videoBound)
                continue;
            HWND found[4] = {};
            int count = CollectVideoHandles(window, found);
            handles.insert(handles.end(), found, found + count);
            // Cleared as soon as the handles are collected, so a later call does not release them
            // a second time.
            window->videoBound = 0;
        }
        if (!handles.empty())
            services->ReleaseWindows(card, handles.data(), static_cast<int>(handles.size()));
    }
}

// The order matters: the video and the wall's load are released while the windows still exist,
// then the objects are deleted, and last the array drops its dangling pointers.
void CDrawWndPage::DeleteAllWindows(int wall)
{
    if (!IsWallIndex(wall))
        return;
    ReleaseVideo(wall);
    if (windows[wall].GetSize() > 0)
        ReleaseWallLoad(wall);
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        delete windows[wall][i];
    windows[wall].RemoveAll();
}

void CDrawWndPage::DeleteAllScreens(int wall)
{
    if (!IsWallIndex(wall))
        return;
    for (INT_PTR i = 0; i < screens[wall].GetSize(); ++i)
        delete screens[wall][i];
    screens[wall].RemoveAll();
}

// Covers every wall, not just the current one. Children still to be made have no handle yet and
// are passed over, not created.
void CDrawWndPage::HideVideoWindows()
{
    for (int wall = 0; wall < kWallCount; ++wall)
        for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
            if (HWND child = windows[wall][i]->videoWnd)
                ::ShowWindow(child, SW_HIDE);
}

void CDrawWndPage::ShowVideoWindows()
{
    for (int wall = 0; wall < kWallCount; ++wall)
        for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i) {
            CDrawWndObj* window = windows[wall][i];
            if (window->displayAreaCount <= 0)
                continue;
            // A child may still be due from a rebuild; it is made now, as there would be nothing
            // to show otherwise.
            window->MakeVideoChild();
            if (window->videoWnd)
                ::ShowWindow(window->videoWnd, SW_SHOW);
        }
}

// Makes the missing video children in slices: false means the time ran out with some still due,
// and the next call finds the rest by their due flag. True means none is left, and the batches are
// stopped.
bool CDrawWndPage::MakeDueVideoChildren(DWORD budgetMs)
{
    const DWORD start = ::GetTickCount();
    const int current = IsWallIndex(GetCurWall()) ? GetCurWall() : 0;
    for (int step = 0; step < kWallCount; ++step) {
        // Starts at the current wall and wraps around, so what the operator sees is served first.
        // With four walls and wall 2 current the order is 2, 3, 0, 1.
        const int wall = (current + step) % kWallCount;
        for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i) {
            CDrawWndObj* window = windows[wall][i];
            if (!window->IsVideoChildDue())
                continue;
            // Checked before each child, so the last one started may run past the budget. The
            // unsigned difference stays right when the tick count wraps to 0.
            if (::GetTickCount() - start >= budgetMs)
                return false;
            window->MakeVideoChild();
        }
    }
    videoChildBatches.Disarm();
    return true;
}

void CDrawWndPage::ReleaseAllVideo()
{
    for (int wall = 0; wall < kWallCount; ++wall)
        ReleaseVideo(wall);
}

void CDrawWndPage::RecreateVideoWindows(int wall)
{
    if (!IsWallIndex(wall))
        return;
    // The pictures must be released before the loop, which destroys the windows they are bound to.
    ReleaseVideo(wall);
    for (INT_PTR i = 0; i < windows[wall].GetSize(); ++i)
        windows[wall][i]->RecreateVideoChild(4);
}

// Non-zero has the view refresh the wall, zero only invalidates it. Before a view is attached this
// does nothing, so the model can be changed without one.
void CDrawWndPage::Redraw(int full)
{
    if (!view)
        return;
    if (full)
        view->RefreshWall();
    else
        view->InvalidateView();
}

void CDrawWndPage::RedrawArea(const CRect& rect)
{
    if (view)
        view->InvalidateViewRect(rect);
}

// The part of the drawing now in the window, in view coordinates. A client area of 800 x 600
// scrolled to (100, 50) gives (100, 50, 900, 650). Empty without a view or its window.
CRect CDrawWndPage::GetVisibleRect() const
{
    // A visible rectangle already known for a paint is used as it is, which saves asking the
    // window again for each object drawn.
    if (m_paintVisibleKnown)
        return m_paintVisible;
    HWND hwnd = view ? view->GetViewHwnd() : nullptr;
    if (!hwnd)
        return CRect();
    CRect client;
    ::GetClientRect(hwnd, &client);
    client.OffsetRect(view->GetScrollPosition());
    return client;
}

BOOL CDrawWndPage::IsRectVisible(const CRect& rect) const
{
    CRect visible = GetVisibleRect();
    return !(visible.right < rect.left || visible.left >= rect.right || visible.bottom < rect.top ||
             visible.top >= rect.bottom);
}

// Scales each edge on its own instead of scaling the width, so two rectangles that share an edge
// on the wall share it on the view too, with no gap from rounding. At a quarter scale with
// drawRect.left at 10, a left edge of 400 lands at 110.
CRect CDrawWndPage::WallToViewRect(const CRect& rect) const
{
    return CRect(WallToView(rect.left) + drawRect.left, WallToView(rect.top) + drawRect.top,
                 WallToView(rect.right) + drawRect.left, WallToView(rect.bottom) + drawRect.top);
}

// Shared edges count as inside, so a rectangle lies inside itself.
bool CDrawWndPage::IsRectInside(const CRect& outer, const CRect& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
