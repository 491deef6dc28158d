// DrawWndObj.cpp: a wall window's attributes, geometry, records, gestures
// and the commands it sends.
#include "wall/DrawWndObj.h"

#include "app/LanguageText.h"
#include "app/SysConfKeys.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerWall.h"
#include "platform/core/MessageBox.h"
#include "platform/frame/ContextMenuManager.h"
#include "wall/DrawWndPage.h"
#include "wall/VideoBackgroundWnd.h"
#include "wall/ViewCommandIds.h"
#include "wall/WallGeometry.h"
#include "wall/WallFrameServices.h"
#include "wall/WallVideoServices.h"
#include "wall/WindowSnap.h"
#include "wall/WndSceneFile.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// Models one wall window: keeps its rectangle in wall units and in view pixels, turns mouse
// gestures into new rectangles and sends them to the processor. BeginTrack picks a drag mode,
// TrackMove changes the rectangle, and EndTrack snaps, checks load and active area, then sends.
// The rectangle changes before the send and is taken back when that fails. A send or a box may run
// a message loop in which this object is deleted, so the gesture handlers and senders test a
// CWindowRef before touching members again. The video child is made late, and a worker thread
// binds split sources.
std::atomic<int> g_scaleWallWidth{1024};
std::atomic<int> g_scaleViewWidth{1024};

constexpr int kTitleBarHeight = 18;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int Round(double value) { return static_cast<int>(std::floor(value + 0.5)); }

const char* const kCaptionKeys[6] = {"strFont", "strSource", "strWndID", "strZorder", "strWndPos", "strWndSize"};

// Without a page the origin counts as (0, 0), so the conversions still work.
CPoint DrawOrigin(const CDrawWndPage* page)
{
    return page ? page->GetDrawRect().TopLeft() : CPoint();
}

int CurrentWallOf(const CDrawWndPage* page) { return page ? page->GetCurWall() : 0; }

// The caption of a window read from a device list: "%d.%d" or "%d.%d.%d"
// for a part of a split source, else "%d".
CString DeviceCaption(int source)
{
    CString text;
    if ((source & 0x00FF0000) != 0) {
        // The cast to unsigned keeps a set top bit from being carried down by the shift. The upper
        // part then splits into tens and units: 0x000C0003 has 12 above port 3 and reads "3.1.2",
        // while 0x00020003 reads "3.2".
        int d = static_cast<int>(static_cast<unsigned>(source) >> 16);
        int a = d, b = 0;
        if (d > 10) {
            a = d / 10;
            b = d % 10;
        } else if (d == 10) {
            a = 1;
        }
        if (b == 0)
            text.Format(L"%d.%d", source & 0xFFFF, a);
        else
            text.Format(L"%d.%d.%d", source & 0xFFFF, a, b);
    } else {
        text.Format(L"%d", source);
    }
    return text;
}

} // namespace

// Only the widths count: one ratio serves both axes, so the heights are ignored.
void SetWallScale(int wallWidth, int, int viewWidth, int)
{
    // A zero width would make every conversion fail (MulDiv answers -1):
    // keep the old scale until both widths are known.
    if (wallWidth <= 0 || viewWidth <= 0)
        return;
    g_scaleWallWidth = wallWidth;
    g_scaleViewWidth = viewWidth;
}

// MulDiv multiplies in 64 bits and rounds to the nearest whole number. With a view of 1024 for a
// wall of 3840, 1920 becomes 512 and ViewToWall returns 1920, but 1 becomes 0, so a round trip is
// not exact in general.
int WallToView(int value) { return MulDiv(value, g_scaleViewWidth.load(), g_scaleWallWidth.load()); }

int ViewToWall(int value) { return MulDiv(value, g_scaleWallWidth.load(), g_scaleViewWidth.load()); }

void GetWallScale(int& numerator, int& denominator)
{
    numerator = g_scaleViewWidth.load();
    denominator = g_scaleWallWidth.load();
}

double WallPerViewPixel() { return static_cast<double>(g_scaleWallWidth.load()) / g_scaleViewWidth.load(); }

// The upper part stays one number here: 0x000C0003 reads "3.12", where DeviceCaption gives
// "3.1.2".
CString SourceText(int source)
{
    CString text;
    if ((source & 0x00FF0000) != 0)
        text.Format(L"%d.%d", source & 0xFFFF, static_cast<int>(static_cast<unsigned>(source) >> 16));
    else
        text.Format(L"%d", source);
    return text;
}

// Uses the wall of the current page, or wall 0 when there is none.
int SendCloseWindow(int id)
{
    return GetWallCommandSet()->CloseWindow(CCommunicateCore::kConnectAddress, 1, id,
                                            CurrentWallOf(CDrawWndPage::Current()));
}

CDrawWndObj::CDrawWndObj(CDrawWndPage* owner, int sourceId, int videoId) : CDrawWndObj(owner, sourceId, videoId, true)
{
}

CDrawWndObj::CDrawWndObj(CDrawWndPage* owner, int sourceId, int videoId, bool makeVideoChild)
    : CDrawWndObj(owner, sourceId, videoId, makeVideoChild, nullptr)
{
}

void CDrawWndObj::LookUpCaptions(CString (&texts)[6])
{
    for (int i = 0; i < 6; ++i)
        texts[i] = GetLanguageText("DrawWndObj", kCaptionKeys[i]);
}

// The other constructors end here. captionTexts is either null, and the texts are looked up, or
// points to six texts in the order of kCaptionKeys, which are copied.
CDrawWndObj::CDrawWndObj(CDrawWndPage* owner, int sourceId, int videoId, bool makeVideoChild,
                         const CString* captionTexts)
    : page(owner), id(0), source(sourceId), layer(0), deviceValue(0), name{}, colour(0), locked(0), selected(0),
      crop{}, displayAreaCount(0), maximized(0), fitted(0), dragPoint(-1, -1), dragMode(kDragIdle), splitType(-1),
      previewCard(-1), videoWnd(nullptr), pictures{}, videoBound(0)
{
    CInputManager* inputs = GetInputManager();
    displayAreaCount = inputs->GetDisplayAreaCount(source);
    splitType = inputs->GetPreviewChannel(source);
    previewCard = inputs->GetPreviewCard(source);
    // The child is marked as due before it is made, because MakeVideoChild does nothing without
    // the flag. When makeVideoChild is false the flag stays set, and UpdateInfoText makes the
    // child once live video needs it.
    videoChildDue = true;
    dueVideoId = videoId;
    if (makeVideoChild)
        MakeVideoChild();
    if (captionTexts)
        std::copy(captionTexts, captionTexts + 6, captions);
    else
        LookUpCaptions(captions);
}

CDrawWndObj::~CDrawWndObj()
{
    life.reset();
    // The pressed window is a shared static pointer and would dangle if this object stayed in it.
    if (CVideoBackgroundWnd::pressedWindow == this)
        CVideoBackgroundWnd::pressedWindow = nullptr;
    // The thread is joined before videoBound is read, because the join brings over what the thread
    // has bound. Destroying a std::thread that is still joinable would also end the program.
    FinishVideoThread();
    page = nullptr;
    CWallVideoServices* services = GetWallVideoServices();
    // Which windows are released depends on the preview channel: two pictures for 18, all four for
    // 20, otherwise the child itself. This comes before DestroyVideoChild, while the child's
    // handle is still valid.
    if (videoBound && previewCard >= 0) {
        HWND handles[4] = {};
        int count = 0;
        if (splitType == 18) {
            handles[count++] = pictures[0];
            handles[count++] = pictures[1];
        } else if (splitType == 20) {
            for (HWND picture : pictures)
                handles[count++] = picture;
        } else {
            handles[count++] = videoWnd;
        }
        services->ReleaseWindows(previewCard, handles, count);
    }
    if (videoWnd)
        services->DestroyVideoChild(videoWnd);
}

void CDrawWndObj::SetName(LPCWSTR text)
{
    std::memset(name, 0, sizeof(name));
    if (!text)
        return;
    // One place is kept back, so the zeroed buffer always ends in a terminator however long the
    // text is.
    size_t length = wcsnlen(text, kWindowNameLength - 1);
    std::memcpy(name, text, length * sizeof(WCHAR));
}

// The port's level decides how many parts the caption has. Sub-port indexes count from 0 and are
// shown from 1, so port 3 with sub-port index 0 reads "Source[3.1]". For a port of no known level,
// fallBack chooses between the device-list form and an empty string.
CString CDrawWndObj::SourceCaption(int value, bool fallBack)
{
    CInputManager* inputs = GetInputManager();
    const int index = inputs->FindIndexByNumber(value);
    CString text;
    switch (inputs->GetPortLevel(index)) {
    case 0:
        text.Format(L"%d", value);
        break;
    case 1:
        text.Format(L"%d.%d", value & 0xFFFF, inputs->GetSubPortIndex(index) + 1);
        break;
    case 2:
        text.Format(L"%d.%d.%d", value & 0xFFFF, inputs->GetSubPortIndex(index) + 1,
                    inputs->GetSubSubPortIndex(index) + 1);
        break;
    default:
        if (!fallBack)
            return CString();
        // A port the input list does not know: named as the device lists name it.
        text = DeviceCaption(value);
        break;
    }
    CString caption;
    caption.Format(L"Source[%s]", static_cast<LPCWSTR>(text));
    return caption;
}

// The name is left empty when the input list does not know the source. No rectangle is set here;
// the caller has to give one.
void CDrawWndObj::SetUpNew(int newId, int newLayer)
{
    id = newId;
    layer = newLayer;
    SetName(SourceCaption(source, false));
    colour = CDrawWndPage::WindowColour(source);
    selected = 0;
    locked = CDrawWndPage::lockAll;
}

void CDrawWndObj::SetSource(int value)
{
    source = value;
    SetName(SourceCaption(value, true));
}

int CDrawWndObj::GetRecordSize() const { return kWndSceneRecordSize; }

// The wall rectangle is kept exactly as given, and the view rectangle and the buttons are derived
// from it by rounding. SetViewRect works the other way round, so there the wall rectangle carries
// the rounding.
void CDrawWndObj::SetWallRect(const CRect& rect)
{
    wallRect = rect;
    CPoint origin = DrawOrigin(page);
    viewRect = CRect(WallToView(rect.left) + origin.x, WallToView(rect.top) + origin.y,
                     WallToView(rect.right) + origin.x, WallToView(rect.bottom) + origin.y);
    UpdateTitleBar();
}

void CDrawWndObj::SetViewRect(const CRect& rect)
{
    viewRect = rect;
    CPoint origin = DrawOrigin(page);
    wallRect = CRect(ViewToWall(rect.left - origin.x), ViewToWall(rect.top - origin.y),
                     ViewToWall(rect.right - origin.x), ViewToWall(rect.bottom - origin.y));
    UpdateTitleBar();
}

void CDrawWndObj::SetWallRectFromScreen(int x, int y, int width, int height)
{
    SetWallRect(CRect(x, y, x + width, y + height));
}

void CDrawWndObj::UpdateViewRect()
{
    // Going back to the wall rectangle, instead of rescaling the view rectangle, keeps rounding
    // errors from adding up over many scale changes.
    prevViewRect = viewRect;
    SetWallRect(wallRect);
}

void CDrawWndObj::UpdateTitleBar()
{
    titleBar = CRect(viewRect.left, viewRect.top, viewRect.right, viewRect.top + kTitleBarHeight);
    closeButton = CRect(titleBar.right - 18, titleBar.top + 2, titleBar.right - 2, titleBar.top + 18);
    // Each button sits 17 pixels left of its right neighbour and goes when
    // it would start within 10 pixels of the title bar's left end.
    auto leftOf = [this](const CRect& neighbour) {
        CRect button(neighbour.left - 17, neighbour.top, neighbour.left - 1, neighbour.bottom);
        if (button.left < titleBar.left + 10)
            button.SetRectEmpty();
        return button;
    };
    // The order matters, as each button is measured from the one before. In a title bar from 0 to
    // 60 the close button spans 42 to 58 and restore 25 to 41; maximize would start at 8 and is
    // emptied, and fit, measured from the empty rectangle, is emptied too.
    restoreButton = leftOf(closeButton);
    maximizeButton = leftOf(restoreButton);
    fitButton = leftOf(maximizeButton);
}

void CDrawWndObj::SaveRects()
{
    prevViewRect = viewRect;
    prevWallRect = wallRect;
    // The normal rectangles are taken only while the window is neither fitted nor maximized.
    // Fitting and then maximizing therefore still leaves the original place for RestoreNormal.
    if (!fitted && !maximized) {
        normalViewRect = viewRect;
        normalWallRect = wallRect;
    }
}

BOOL CDrawWndObj::CheckMinSize(const CRect& rect)
{
    if (rect.Width() >= kMinWindowSize && rect.Height() >= kMinWindowSize)
        return TRUE;
    AfxMessageBox(GetLanguageText("DrawWndObj", "strMessBox2"), MB_OK);
    return FALSE;
}

CDrawWndObj* CDrawWndObj::GetNextWindow()
{
    CWndArray* array = page ? page->GetCurWindowArray() : nullptr;
    if (!array)
        return nullptr;
    // The loop stops one short of the end, so the last window, like one that is not in the array,
    // gets null.
    for (INT_PTR i = 0; i + 1 < array->GetSize(); ++i)
        if (array->GetAt(i) == this)
            return array->GetAt(i + 1);
    return nullptr;
}

int CDrawWndObj::ReadDeviceRecord(const int* list, int count, int& offset)
{
    // A record must begin with 1 and fit whole into the list. On failure neither the window nor
    // the offset changes.
    if (!list || offset < 0 || offset + kDeviceRecordInts > count || list[offset] != 1)
        return -1;
    const int* r = list + offset;
    id = r[1];
    source = r[2];
    layer = r[3];
    deviceValue = r[4];
    // The device gives the last column and row inside the window, while CRect holds the edge after
    // them: 0 to 1919 is stored as 0 to 1920. SendPlace subtracts the 1 again.
    SetWallRect(CRect(r[5], r[6], r[7] + 1, r[8] + 1));
    CString caption;
    caption.Format(L"Source[%s]", static_cast<LPCWSTR>(DeviceCaption(source)));
    SetName(caption);
    colour = CDrawWndPage::WindowColour(source);
    selected = 0;
    locked = CDrawWndPage::lockAll;
    // Moving the offset past the record lets the caller read the next one with the same variable.
    offset += kDeviceRecordInts;
    SaveRects();
    return kDeviceRecordInts;
}

int CDrawWndObj::WriteRecord(BYTE* buffer, int capacity, int& offset) const
{
    return PackWndSceneRecord(ToSceneRecord(), buffer, capacity, offset);
}

tagWndSceneRecord CDrawWndObj::ToSceneRecord() const
{
    tagWndSceneRecord record;
    record.id = id;
    record.source = source;
    record.layer = layer;
    record.locked = locked;
    record.colour = colour;
    record.left = wallRect.left;
    record.top = wallRect.top;
    record.right = wallRect.right;
    record.bottom = wallRect.bottom;
    std::memcpy(record.name, name, sizeof(record.name));
    return record;
}

int CDrawWndObj::ReadRecord(const BYTE* buffer, int length, int& offset)
{
    tagWndSceneRecord record;
    // Unpacking advances a copy, so the caller's offset moves only when the whole record was good.
    int start = offset;
    int result = UnpackWndSceneRecord(buffer, length, start, record);
    // Two failures are told apart here. A missing or short buffer, or one not starting with "<",
    // leaves the object untouched; any other failure goes on to take the fields and returns -1
    // further down.
    if (result < 0 && (!buffer || offset < 0 || length < offset + kWndSceneRecordSize || buffer[offset] != '<'))
        return -1;
    // The fields are taken even when the closing ">" is missing; the caller
    // then discards the object.
    id = record.id;
    source = record.source;
    layer = record.layer;
    locked = record.locked;
    colour = record.colour;
    std::memset(name, 0, sizeof(name));
    std::memcpy(name, record.name, sizeof(record.name));
    if (result < 0)
        return -1;
    offset = start;
    SetWallRect(CRect(record.left, record.top, record.right, record.bottom));
    selected = 0;
    return result;
}

// setCursor decides the result as well as the cursor: TRUE returns the mode under the point, FALSE
// gives kDragIdle whatever was hit. Over an edge, corner or button the cursor changes either way;
// over the interior it changes only with TRUE.
int CDrawWndObj::HitTest(int x, int y, BOOL setCursor)
{
    const int L = viewRect.left, T = viewRect.top, R = viewRect.right, B = viewRect.bottom;
    struct Region {
        CRect rect;
        int mode;
        LPCWSTR cursor;
    };
    // The first match wins, so edges and corners come before the buttons. The top right corner
    // overlaps the close button by 3 by 3 pixels, and a press there resizes.
    const Region regions[] = {
        {CRect(L, T + 6, L + 5, B - 6), kDragLeft, IDC_SIZEWE},
        {CRect(L + 6, T, R - 6, T + 5), kDragTop, IDC_SIZENS},
        {CRect(R - 5, T + 6, R, B - 6), kDragRight, IDC_SIZEWE},
        {CRect(L + 6, B - 5, R - 6, B), kDragBottom, IDC_SIZENS},
        {CRect(L, T, L + 5, T + 5), kDragLeft | kDragTop, IDC_SIZENWSE},
        {CRect(R - 5, T, R, T + 5), kDragTop | kDragRight, IDC_SIZENESW},
        {CRect(L, B - 5, L + 5, B), kDragLeft | kDragBottom, IDC_SIZENESW},
        {CRect(R - 5, B - 5, R, B), kDragRight | kDragBottom, IDC_SIZENWSE},
        {fitButton, kDragFitButton, IDC_ARROW},
        {maximizeButton, kDragMaximizeButton, IDC_ARROW},
        {restoreButton, kDragRestoreButton, IDC_ARROW},
        {closeButton, kDragCloseButton, IDC_ARROW},
    };
    CPoint point(x, y);
    for (const Region& region : regions) {
        if (region.rect.PtInRect(point)) {
            ::SetCursor(::LoadCursorW(nullptr, region.cursor));
            return setCursor ? region.mode : kDragIdle;
        }
    }
    if (!setCursor)
        return kDragIdle;
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEALL));
    return kDragMove;
}

void CDrawWndObj::BeginTrack(int x, int y)
{
    dragPoint = CPoint(x, y);
    // A locked window can be selected, but its drag mode is not set, so it is not dragged.
    if (!locked)
        dragMode = HitTest(x, y, TRUE);
    // EndTrack compares the window with these start rectangles to see whether the gesture changed
    // it. A press on the restore button keeps those of the gesture before.
    if (!(restoreButton.PtInRect(CPoint(x, y)) && dragMode == kDragRestoreButton)) {
        dragStartViewRect = viewRect;
        dragStartWallRect = wallRect;
    }
    if (!selected && page)
        page->SelectWindow(this);
}

// Starts a gesture in a mode the caller has already chosen, so no hit test is made; the point is
// the base for the first move.
void CDrawWndObj::TakeOverTrack(int mode, CPoint point)
{
    if (locked)
        return;
    dragMode = mode;
    dragPoint = point;
    dragStartViewRect = viewRect;
    dragStartWallRect = wallRect;
    if (!selected && page)
        page->SelectWindow(this);
}

void CDrawWndObj::TrackMove(int x, int y)
{
    if (locked)
        return;
    if (dragMode == kDragIdle) {
        HitTest(x, y, FALSE);
        return;
    }
    // Modes above kDragIdle do not follow the mouse; only the edge bits and the move go on from
    // here.
    if (dragMode > kDragIdle)
        return;
    CPoint origin = DrawOrigin(page);
    const double px = x - origin.x, py = y - origin.y;
    const double f = WallPerViewPixel();
    // The minimum size is given in view pixels and is needed in wall units, like the rectangle
    // being changed.
    const int minimum = Round(kMinWindowSize * f);
    CRect r = wallRect;
    // A corner sets two bits, so two of these steps run. An edge follows the mouse until it comes
    // within the minimum of the opposite edge, then it is held at the minimum size. At 3.75 wall
    // units per pixel, a left edge dragged to pixel 100 lands on 375.
    if (dragMode & kDragLeft)
        r.left = x + kMinWindowSize < viewRect.right ? Round(px * f) : r.right - minimum;
    if (dragMode & kDragTop)
        r.top = y + kMinWindowSize < viewRect.bottom ? Round(py * f) : r.bottom - minimum;
    if (dragMode & kDragRight)
        r.right = x - kMinWindowSize > viewRect.left ? Round(px * f) : r.left + minimum;
    if (dragMode & kDragBottom)
        r.bottom = y - kMinWindowSize > viewRect.top ? Round(py * f) : r.top + minimum;
    // Each step moves by the distance since the last one, so dragPoint must advance with it, or
    // the same distance would be counted again.
    if (dragMode & kDragMove) {
        r.OffsetRect(Round((x - dragPoint.x) * f), Round((y - dragPoint.y) * f));
        dragPoint = CPoint(x, y);
    }
    if (dragMode & (kDragLeft | kDragTop | kDragRight | kDragBottom | kDragMove)) {
        // Only where the window was and is now changes: the view paints that
        // part alone.
        const CRect before = viewRect;
        SetWallRect(r);
        if (page)
            page->RedrawArea(before | viewRect);
    }
    HitTest(x, y, FALSE);
}

void CDrawWndObj::ResetDragState()
{
    CVideoBackgroundWnd::pressedWindow = nullptr;
    dragMode = kDragIdle;
    dragPoint = CPoint(-1, -1);
}

void CDrawWndObj::EndTrack(int x, int y)
{
    const CPoint point(x, y);
    // After a drag, the place where it began becomes the previous rectangle, which PutBack and the
    // undo after a failed send return to.
    if (viewRect != dragStartViewRect && wallRect != dragStartWallRect) {
        if (!(dragMode == kDragRestoreButton && restoreButton.PtInRect(point))) {
            prevViewRect = dragStartViewRect;
            prevWallRect = dragStartWallRect;
        }
    } else if ((dragMode == kDragCloseButton && !closeButton.PtInRect(point)) ||
               (dragMode == kDragMaximizeButton && !maximizeButton.PtInRect(point)) ||
               (dragMode == kDragFitButton && !fitButton.PtInRect(point)) ||
               (dragMode == kDragRestoreButton && !restoreButton.PtInRect(point))) {
        ResetDragState();
        return;
    }
    displayAreaCount = GetInputManager()->GetDisplayAreaCount(source);
    // While live video plays, the buttons only end the gesture. ResetDragState makes the drag mode
    // idle, so the button tests that follow no longer match.
    const bool liveVideo = GetWallVideoServices()->GetPreviewMode() == 1 && displayAreaCount > 0;
    // The buttons send: a box of the link in between may let a rebuild
    // delete this window, and then nothing more is done with it.
    const CWindowRef self(this);

    if (dragMode == kDragCloseButton && closeButton.PtInRect(point)) {
        if (!liveVideo) {
            Close();  // the window may be gone now
            return;
        }
        ResetDragState();
    }
    if (dragMode == kDragMaximizeButton && maximizeButton.PtInRect(point)) {
        if (liveVideo) {
            ResetDragState();
        } else if (!Maximize()) {
            if (self.Get())
                ResetDragState();
            return;
        }
    }
    if (dragMode == kDragFitButton && fitButton.PtInRect(point)) {
        if (liveVideo) {
            ResetDragState();
        } else if (!FitToScreens()) {
            if (self.Get())
                ResetDragState();
            return;
        }
    }
    if (dragMode == kDragRestoreButton && restoreButton.PtInRect(point)) {
        if (liveVideo)
            ResetDragState();
        else
            RestorePrevious();
        if (!self.Get())
            return;
    }
    // A plain click leaves the rectangle as it was, so nothing is checked or sent.
    if (viewRect == dragStartViewRect && wallRect == dragStartWallRect) {
        ResetDragState();
        return;
    }
    if (dragMode & kDragMove) {
        // Snapping comes first, so that the load and active-area checks and the send all use the
        // final place.
        SnapToNeighbours();
        FinishMoveOrResize(true);
    }
    else if (dragMode & (kDragLeft | kDragTop | kDragRight | kDragBottom))
        FinishMoveOrResize(false);
    else
        ResetDragState();
}

void CDrawWndObj::SnapToNeighbours()
{
    if (!page)
        return;
    const SnapOptions options = GetWallFrameServices()->GetSnapOptions();
    int option = -1;
    // The first option that is set wins, and its index also picks the distance setting. With none
    // set the window stays where it was dropped.
    if (options.snapToWindows)
        option = 0;
    else if (options.snapToGridLines)
        option = 1;
    else if (options.snapToWindowsAndGridLines)
        option = 2;
    if (option < 0)
        return;
    // Read afresh at every release; an absent key snaps at 100.
    CSysConfManager settings;
    const SysConfIntKey& key = SysConfKeys::SnapDistances[option];
    const int distance = settings.GetInt(key.section, key.key, SysConfKeys::SnapDistanceInWindow);
    std::vector<GridRect> others;
    if (CWndArray* array = page->GetCurWindowArray()) {
        for (INT_PTR i = 0; i < array->GetSize(); ++i) {
            const CDrawWndObj* other = array->GetAt(i);
            // The window itself is left out, or it would snap to its own edges.
            if (other != this)
                others.push_back({other->wallRect.left, other->wallRect.top, other->wallRect.right,
                                  other->wallRect.bottom});
        }
    }
    SnapGridLines grid;
    grid.left = page->NearestGridLeft(wallRect.left);
    grid.right = page->NearestGridRight(wallRect.right);
    grid.top = page->NearestGridTop(wallRect.top);
    grid.bottom = page->NearestGridBottom(wallRect.bottom);
    const GridRect s{wallRect.left, wallRect.top, wallRect.right, wallRect.bottom};
    const GridRect r = SnapMovedRect(s, others, options, distance, grid);
    if (!(r == s))
        SetWallRect(CRect(r.left, r.top, r.right, r.bottom));
}

void CDrawWndObj::PutBack()
{
    SetWallRect(prevWallRect);
    // The load was updated with flag 1 for this same place when the check began; flag 0 here
    // balances that.
    page->UpdateLoad(this, 0, page->GetCurWall());
    UpdateTitleBar();
    ResetDragState();
}

void CDrawWndObj::FinishMoveOrResize(bool move)
{
    if (!page) {
        ResetDragState();
        return;
    }
    const int wall = page->GetCurWall();
    // Flag 1 goes with the rectangle before the change and flag 0 with the one after it. Each way
    // out that still has the window must make the second call, by PutBack for the old place or
    // below for the new one, or the load goes out of balance.
    page->UpdateLoadForRect(prevViewRect, source, 1, wall);
    // A nonzero answer means the new place is not accepted: the window goes back and nothing is
    // sent.
    if (page->CheckOutputLoad(this, wall)) {
        PutBack();
        return;
    }
    if (page->HasActiveArea(wall)) {
        // A move is tested in view pixels, a resize in wall pixels.
        bool inside = move ? CDrawWndPage::IsRectInside(page->ActiveAreaView(wall), viewRect)
                           : CDrawWndPage::IsRectInside(page->ActiveArea(wall), wallRect);
        if (!inside) {
            // A rebuild during the box took the window and the loads with
            // it: the wall shows what the processor reported instead.
            const CWindowRef self(this);
            AfxMessageBox(GetLanguageText("DrawWndObj", "strMessBox1"), MB_OK);
            if (self.Get())
                PutBack();
            return;
        }
    }
    page->UpdateLoad(this, 0, wall);
    // The gesture ends before the send, so mouse messages handled in a box's loop do not go on
    // dragging the window.
    ResetDragState();
    // A change the processor refused is not shown as done.
    const CWindowRef self(this);
    SendOrUndo(this, move ? &CDrawWndObj::SendMove : &CDrawWndObj::SendSize, [&] { TakeBack(prevWallRect); });
    if (self.Get())
        ResetDragState();
}

void CDrawWndObj::OnDoubleClick(int x, int y)
{
    if (locked)
        return;
    // On the title bar a double click switches between the whole wall and the previous place.
    // Elsewhere it tries fitting to the screens, then maximizing, then the normal place, going on
    // only when a step returns FALSE.
    if (titleBar.PtInRect(CPoint(x, y))) {
        if (page && page->CoversWholeWall(this))
            RestorePrevious();
        else
            Maximize();
        return;
    }
    // Each step sends; a rebuild during a box of the link may take the
    // window, and then the next step is not tried on it.
    const CWindowRef self(this);
    if (FitToScreens() || !self.Get())
        return;
    if (!Maximize() && self.Get())
        RestoreNormal();
}

void CDrawWndObj::ShowContextMenu()
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ShowContextMenuAt(cursor);
}

void CDrawWndObj::ShowContextMenuAt(POINT at)
{
    CWallViewHost* view = page ? page->GetView() : nullptr;
    if (!view || !view->GetViewHwnd())
        return;
    if ((::GetKeyState(VK_LBUTTON) & 0x8000) && (::GetKeyState(VK_RBUTTON) & 0x8000))
        return;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return;
    struct Item {
        const char* key;
        UINT command;
    };
    const Item items[] = {
        {"strMenu1", ID_WINDOW_PROPERTY}, {nullptr, 0},
        {"strMenu2", ID_WINDOW_TOP},      {"strMenu3", ID_WINDOW_BOTTOM},
        {"strMenu4", ID_WINDOW_UP},       {"strMenu5", ID_WINDOW_DOWN},
        {nullptr, 0},                     {"strMenu6", ID_WINDOW_ZOOM_TO_SCREEN},
        {nullptr, 0},                     {"strMenu7", ID_WINDOW_LOCK_ONE},
        {nullptr, 0},                     {"strMenu8", ID_WINDOW_CLOSE}};
    for (const Item& item : items) {
        if (!item.key) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item.command == ID_WINDOW_LOCK_ONE && locked ? MF_CHECKED : 0);
        ::AppendMenuW(menu, flags, item.command, GetLanguageText("DrawWndObj", item.key));
    }
    // Through the frame's pop-up tracker: the menu looks like the program's others.
    // The menu runs a message loop, in which a rebuild may delete this
    // window: the command goes to the window of this id as the wall is
    // then, and to none when the wall has no such window any more.
    const CWindowRef self(this);
    UINT chosen = AfxTrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, at.x, at.y,
                                    view->GetViewHwnd());
    ::DestroyMenu(menu);
    if (CDrawWndObj* target = self.Find())
        target->OnContextCommand(chosen);
}

void CDrawWndObj::OnContextCommand(UINT command)
{
    if (!page)
        return;
    CWallViewHost* view = page->GetView();
    switch (command) {
    case ID_WINDOW_PROPERTY:
        // The property and close commands carry no window, so this one must be selected before
        // they are sent.
        page->SelectWindow(this);
        if (view)
            view->SendViewCommand(ID_WINDOW_PROPERTY);
        break;
    case ID_WINDOW_TOP:
        page->BringToTop(this);
        break;
    case ID_WINDOW_BOTTOM:
        page->SendToBottom(this);
        break;
    case ID_WINDOW_UP:
        page->LayerUp(this);
        break;
    case ID_WINDOW_DOWN:
        page->LayerDown(this);
        break;
    case ID_WINDOW_ZOOM_TO_SCREEN:
        page->ZoomToSingleScreen(this);
        break;
    case ID_WINDOW_LOCK_ONE:
        locked = !locked;
        page->Redraw(0);
        break;
    case ID_WINDOW_CLOSE:
        page->SelectWindow(this);
        if (view)
            view->SendViewCommand(ID_WINDOW_CLOSE);
        else
            page->CloseSelectedWindow();
        break;
    default:
        break;
    }
}

int CDrawWndObj::Answered(int result, const WindowCommandAnswer& answer)
{
    // Kept for the caller, who takes the change back; the operator is shown
    // nothing (the link logs the exchange).
    refused = answer.refused;
    return result;
}

// Opening, moving and sizing take the same arguments, so the link's method is passed in. Right and
// bottom go out as the last column and row inside the window: an edge of 1920 is sent as 1919.
int CDrawWndObj::SendPlace(PlaceCommand command)
{
    WindowCommandAnswer answer;
    const CWindowRef self(this);
    const int result =
        (GetWallCommandSet()->*command)(CCommunicateCore::kConnectAddress, 1, id, static_cast<UINT>(source), 0,
                                        wallRect.left, wallRect.top, wallRect.right - 1, wallRect.bottom - 1,
                                        CurrentWallOf(page), &answer);
    // The link's box for a failed exchange opens before the call returns;
    // a rebuild in its loop may have deleted this window.
    return self.Get() ? Answered(result, answer) : result;
}

int CDrawWndObj::SendOpen()
{
    // The child's text and the live video are brought up to date before the processor is asked to
    // open the window, and this happens whatever it answers.
    UpdateInfoText(id);
    return SendPlace(&CWallCommandSet::OpenWindow);
}

int CDrawWndObj::SendMove()
{
    return SendPlace(&CWallCommandSet::MoveWindow);
}

int CDrawWndObj::SendSize()
{
    return SendPlace(&CWallCommandSet::SizeWindow);
}

int CDrawWndObj::SendSource()
{
    // No answer record is asked for here, so refused keeps the value of the last place or layer
    // command.
    return GetWallCommandSet()->MoveWindowSource(CCommunicateCore::kConnectAddress, 1, id, static_cast<UINT>(source),
                                                     CurrentWallOf(page));
}

int CDrawWndObj::SendLayer()
{
    WindowCommandAnswer answer;
    const CWindowRef self(this);
    const int result =
        GetWallCommandSet()->MoveWindowLayer(CCommunicateCore::kConnectAddress, 1, id, layer, CurrentWallOf(page),
                                             &answer);
    // The link's box for a failed exchange opens before the call returns;
    // a rebuild in its loop may have deleted this window.
    return self.Get() ? Answered(result, answer) : result;
}

void CDrawWndObj::TakeBack(const CRect& wallBefore)
{
    if (!page) {
        SetWallRect(wallBefore);
        return;
    }
    const int wall = page->GetCurWall();
    // The load is updated with 1 while the refused place is still set and with 0 after the old one
    // is back, so both calls must stay on their sides of SetWallRect.
    page->UpdateLoad(this, 1, wall);
    SetWallRect(wallBefore);
    page->UpdateLoad(this, 0, wall);
    page->Redraw(0);
}

void CDrawWndObj::TakeBackFit(int wasFitted, int wasMaximized, const CRect& wallBefore)
{
    // The flags are put back along with the rectangle; otherwise SaveRects would misjudge whether
    // the window is at its normal place.
    fitted = wasFitted;
    maximized = wasMaximized;
    TakeBack(wallBefore);
}

BOOL CDrawWndObj::FitToScreens()
{
    if (locked || !page)
        return FALSE;
    // The present place must be saved before FitToGrid changes it, since the undo below returns to
    // prevWallRect.
    SaveRects();
    const int wasFitted = fitted, wasMaximized = maximized;
    const int wall = page->GetCurWall();
    page->UpdateLoad(this, 1, wall);
    if (!page->FitToGrid(this)) {
        // When no fit is made, the load taken up with flag 1 is balanced again and nothing is
        // sent.
        page->UpdateLoad(this, 0, wall);
        return FALSE;
    }
    page->UpdateLoad(this, 0, wall);
    if (!SendOrUndo(this, &CDrawWndObj::SendSize, [&] { TakeBackFit(wasFitted, wasMaximized, prevWallRect); }))
        return FALSE;
    // The flags change only after the send went through, so a refused fit leaves them as they
    // were.
    fitted = 1;
    maximized = 0;
    return TRUE;
}

BOOL CDrawWndObj::Maximize()
{
    if (locked || !page)
        return FALSE;
    SaveRects();
    // The flags are noted before the page maximizes the window, so that the undo can return them
    // with the rectangle. This method changes neither them nor the load itself.
    const int wasFitted = fitted, wasMaximized = maximized;
    if (!page->MaximizeWindow(this))
        return FALSE;
    return SendOrUndo(this, &CDrawWndObj::SendSize, [&] { TakeBackFit(wasFitted, wasMaximized, prevWallRect); });
}

void CDrawWndObj::RestorePrevious()
{
    if (locked || !page)
        return;
    CRect before = viewRect;
    // The undo needs the place just left, so it is copied here before the page changes the
    // rectangle. If the view rectangle comes out the same, nothing is sent.
    const CRect wallBefore = wallRect;
    page->RestorePreviousRect(this);
    if (viewRect != before)
        SendOrUndo(this, &CDrawWndObj::SendSize, [&] { TakeBack(wallBefore); });
}

void CDrawWndObj::RestoreNormal()
{
    if (locked || !page)
        return;
    CRect before = viewRect;
    const CRect wallBefore = wallRect;
    const int wasFitted = fitted, wasMaximized = maximized;
    page->RestoreNormalRect(this);
    if (viewRect != before)
        SendOrUndo(this, &CDrawWndObj::SendSize, [&] { TakeBackFit(wasFitted, wasMaximized, wallBefore); });
}

void CDrawWndObj::Close()
{
    if (locked || !page)
        return;
    // Closing works on the page's selected window, so this one is selected first. The object may
    // be deleted by the time the call returns, and callers must not use it afterwards.
    page->SelectWindow(this);
    if (CWallViewHost* view = page->GetView())
        view->SendViewCommand(ID_WINDOW_CLOSE);
    else
        page->CloseSelectedWindow();
}

void CDrawWndObj::UpdateInfoText(int windowId)
{
    CWallVideoServices* services = GetWallVideoServices();
    if (videoWnd) {
        services->UpdateVideoChild(videoWnd, source, windowId);
    } else if (videoChildDue) {
        // The child to come takes the id, and the tooltip as it would be now.
        dueInfoId = windowId;
        if (dueTipText.IsEmpty())
            dueTipText = CVideoBackgroundWnd::InfoTipText(windowId);
    }
    // These values depend on the source and are read again, because it may have changed since the
    // constructor read them.
    CInputManager* inputs = GetInputManager();
    displayAreaCount = inputs->GetDisplayAreaCount(source);
    splitType = inputs->GetPreviewChannel(source);
    previewCard = inputs->GetPreviewCard(source);
    if (page)
        if (CWallViewHost* view = page->GetView())
            view->RefreshWall();
    // Without live video the work ends here, with text, tooltip and view brought up to date.
    if (services->GetPreviewMode() != 1 || displayAreaCount <= 0)
        return;
    // Live video plays in the child and its pictures: they are needed now.
    MakeVideoChild();
    tagPortRect areas[kDisplayAreaCount] = {};
    if (!inputs->CopyDisplayAreas(source, areas))
        return;
    // Channels 18 and 20 play in the four pictures, which a worker thread binds; any other channel
    // binds the child itself at once with the first area.
    if (splitType == 18 || splitType == 20) {
        // An earlier thread must be joined first, because assigning to a std::thread that is still
        // joinable ends the program.
        FinishVideoThread();
        // The job carries copies of all the thread needs, so the thread reads no member of this
        // object. Keeping the job in videoJob lets FinishVideoThread see the result.
        auto job = std::make_shared<VideoBindJob>();
        job->card = previewCard;
        job->source = source;
        job->windowId = id;
        job->view = page && page->GetView() ? page->GetView()->GetViewHwnd() : nullptr;
        for (int i = 0; i < 4; ++i) {
            job->pictures[i] = pictures[i];
            job->areas[i] = RECT{areas[i].left, areas[i].top, areas[i].right, areas[i].bottom};
        }
        videoJob = job;
        videoThread = std::thread(WindowVideoThread, job);
        return;
    }
    services->AddChannelWindow(previewCard, RECT{areas[0].left, areas[0].top, areas[0].right, areas[0].bottom},
                               videoWnd);
    if (videoWnd)
        services->SetSingleVideo(videoWnd, 1);
    // This tells the destructor that there are windows to release.
    videoBound = 1;
}

void CDrawWndObj::WindowVideoThread(std::shared_ptr<VideoBindJob> job)
{
    CWallVideoServices* services = GetWallVideoServices();
    // The count is asked again before each step: the read-out may shrink it.
    for (int i = 0; i < 4 && i < GetInputManager()->GetDisplayAreaCount(job->source); ++i) {
        services->AddChannelWindow(job->card, job->areas[i], job->pictures[i]);
        // Set after each picture, so a loop that stops early still has its bound pictures
        // released.
        job->bound = 1;
    }
    // Posting does not wait for the view's thread. A sent message could lock up, since that thread
    // may be waiting in FinishVideoThread for this one to end.
    if (job->view)
        ::PostMessageW(job->view, WM_WALL_VIDEO_BOUND, static_cast<WPARAM>(job->windowId), 0);
}

void CDrawWndObj::FinishVideoThread()
{
    if (videoThread.joinable())
        videoThread.join();
    if (videoJob) {
        // Only after the join is the job's result final. The flag is set but not cleared here, so
        // an earlier binding is not forgotten.
        if (videoJob->bound)
            videoBound = 1;
        videoJob.reset();
    }
}

void CDrawWndObj::MakeVideoChild()
{
    if (!videoChildDue)
        return;
    // Cleared before the child is made, so the creation is tried once even if it fails.
    videoChildDue = false;
    CWallVideoServices* services = GetWallVideoServices();
    videoWnd = services->CreateVideoChild(page ? page->GetView() : nullptr, source, dueVideoId, pictures, 4);
    // An id and tooltip that UpdateInfoText noted while there was no child are handed over now,
    // then dropped.
    if (videoWnd && dueInfoId != 0)
        services->UpdateVideoChildTip(videoWnd, source, dueInfoId, dueTipText);
    dueInfoId = 0;
    dueTipText.Empty();
}

void CDrawWndObj::RecreateVideoChild(int pictureCount)
{
    // A creation still due is cancelled; otherwise MakeVideoChild would later make a second child
    // and overwrite the handle of this one.
    videoChildDue = false;
    dueInfoId = 0;
    dueTipText.Empty();
    // The thread may still be binding the old pictures, so it has to finish before the child is
    // destroyed.
    FinishVideoThread();
    CWallVideoServices* services = GetWallVideoServices();
    if (videoWnd)
        services->DestroyVideoChild(videoWnd);
    // The old handles are cleared because pictureCount may be below four, and the rest would keep
    // naming the old windows.
    for (HWND& picture : pictures)
        picture = nullptr;
    videoWnd = services->CreateVideoChild(page ? page->GetView() : nullptr, source, id, pictures, pictureCount);
}
