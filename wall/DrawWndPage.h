// DrawWndPage.h: CDrawWndPage, the wall model — for each of the six walls its
// screens and its windows in layer order — with window ids, layers,
// selection, closing and lock-all; the output-card load estimate; window
// creation and the rebuild of a wall from the processor's window list; the
// screen layout; grid fitting; and the window scene file.
//
// The view (CWallViewHost) is optional: without one wall 0 is current and
// there is no active area. Operations that send several frames hold the
// link's transaction lock around them; message boxes open after it is let go.
#pragma once

#include "link/CommandRecords.h"
#include "platform/core/Array.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/ui/IdleBatches.h"
#include "wall/DrawScreenObj.h"
#include "wall/DrawWndObj.h"
#include "wall/WallBackground.h"
#include "wall/WallCanvas.h"
#include "wall/WallGeometry.h"
#include "wall/WallPaintRecord.h"
#include "wall/WallViewHost.h"

#include <windows.h>

#include <vector>

class CWallCanvas;

inline constexpr int kWallCount = 6;

// One output card of the load table: its four output ports and the weighted
// layers its screens carry.
struct tagOutputCardLoad {
    int sequence;
    int ports[4];
    int load;
};

// A window's crop as the sender of a window list read it ("RICT").
struct tagWindowCropRead {
    int id;
    int crop[4];
};
using WindowCropList = std::vector<tagWindowCropRead>;

// Which window list a worker's crops were read for: the list and the count
// it sends the view next (both stay where they are until that send
// returns). A rebuild from another list, such as a scene call on the
// window's thread in between, never takes them.
struct WindowListRead {
    const int* list = nullptr;
    const int* count = nullptr;
    bool operator==(const WindowListRead&) const = default;
};

// What WM_WALL_WINDOW_CROPS hands the view: the crops and their list.
struct WindowCropDelivery {
    WindowCropList crops;
    WindowListRead read;
};

using CWndArray = CArray<CDrawWndObj*, CDrawWndObj*>;
using CScreenArray = CArray<CDrawScreenObj*, CDrawScreenObj*>;

class CDrawWndPage : public CCmdTarget {
public:
    CDrawWndPage();
    ~CDrawWndPage() override;
    CDrawWndPage(const CDrawWndPage&) = delete;
    CDrawWndPage& operator=(const CDrawWndPage&) = delete;

    // ---- Accessors (a wall outside 0..5: null, -1)
    CWndArray* GetWindowArray(int wall);
    CScreenArray* GetScreenArray(int wall);
    CWndArray* GetCurWindowArray() { return GetWindowArray(GetCurWall()); }
    CScreenArray* GetCurScreenArray() { return GetScreenArray(GetCurWall()); }
    int GetWindowCount(int wall);
    int GetScreenCount(int wall);
    int GetCurWindowCount() { return GetWindowCount(GetCurWall()); }
    int GetCurScreenCount() { return GetScreenCount(GetCurWall()); }
    CDrawWndObj* GetWindowAt(int index, int wall);
    CDrawScreenObj* GetScreenAt(int index, int wall);
    CDrawWndObj* FindWindowById(int id, int wall);
    // The wall whose array holds the window; the current wall when none does.
    int WallOf(const CDrawWndObj* window) const;
    CDrawScreenObj* FindScreenByOutput(int port);
    CDrawScreenObj* FindScreenByOutputAnyWall(int port);
    CDrawWndObj* GetSelectedWindow();
    CDrawScreenObj* GetSelectedScreen();
    CRect GetDrawRect() const { return drawRect; }
    int NextWindowId();
    static COLORREF WindowColour(int source);

    // ---- The view
    void SetOwnerView(CWallViewHost* owner) { view = owner; }
    CWallViewHost* GetView() const { return view; }
    // The view's current wall, 0 without a view.
    int GetCurWall() const;
    bool HasActiveArea(int wall) const;
    CRect ActiveArea(int wall) const;
    CRect ActiveAreaView(int wall) const;

    // ---- Windows
    void SelectWindow(CDrawWndObj* window);
    void SelectWindowOnWall(CDrawWndObj* window, int wall);
    void SelectScreen(CDrawScreenObj* screen);
    void AddWindow(CDrawWndObj* window);
    BOOL InsertWindowByLayer(CDrawWndObj* window);
    BOOL InsertWindowByLayerOnWall(CDrawWndObj* window, int wall);
    // True when a window of the wall already has that layer.
    bool IsLayerTaken(int layer, int wall);
    void LayerUp(CDrawWndObj* window);
    void LayerDown(CDrawWndObj* window);
    void BringToTop(CDrawWndObj* window);
    void SendToBottom(CDrawWndObj* window);
    void RenumberLayers();
    void RemoveWindow(CDrawWndObj* window);
    int ToggleLockAll();
    void DeleteAllWindows(int wall);
    void DeleteAllScreens(int wall);
    void HideVideoWindows();
    void ShowVideoWindows();
    void RecreateVideoWindows(int wall);
    // Every wall window's pictures leave their record cards and the windows
    // count as unbound, so the next placement binds them afresh.
    void ReleaseAllVideo();
    // The view's close command (ID_WINDOW_CLOSE): the selected window's load
    // out, "SHUT", removed. Close all (ID_WINDOW_CLEAR): "SHUT" 0 and the
    // wall emptied.
    void CloseSelectedWindow();
    void CloseAllWindows();
    // Paints the current wall: the view's colour, screens, the aligning grid
    // when the view shows grid lines, then the windows in layer order.
    void Draw(HDC dc);
    // onView: whether each window of the current wall (in layer order) is
    // on the view, as ChangedPart found it for this paint (their live-video
    // area counts asked with it); null: the paint finds it out.
    void Draw(CWallCanvas& canvas, const std::vector<unsigned char>* onView = nullptr);
    // For a repaint of the whole view over the view's kept paint: the parts
    // (view coordinates) to draw again, as the kept paint's record and
    // background tell, and whether the kept picture moved with the wall
    // (the caller moves it); the whole visible part when they cannot tell.
    // A moved background picture is moved and completed here. "onView" (if
    // given) gets whether each window is on the view, for the drawing of
    // those parts in the same paint.
    void ChangedPart(const CRect& visible, WallRedraw& redraw, std::vector<unsigned char>* onView = nullptr);
    // A paint of part of the kept paint (view coordinates), the paint's
    // bitmap showing the view from "corner".
    void PaintedPart(const CRect& area, CPoint corner) { paintRecord.Painted(area, drawRect.TopLeft(), corner); }
    // Forgets what the view keeps from its paints (faces, background, the
    // record): the next paint draws everything anew.
    void ForgetKeptPaint();
    // GDI+ is started once, on the first paint; false when it cannot start.
    static bool StartGdiplus();
    // full: the view's RefreshWall; else an invalidate.
    void Redraw(int full);
    // Repaints the part of the view that shows rect (view coordinates).
    void RedrawArea(const CRect& rect);
    // The view's visible part (view coordinates); during a paint, as it
    // was when the paint began.
    CRect GetVisibleRect() const;
    BOOL IsRectVisible(const CRect& rect) const;

    // ---- Output-card load
    // Replaces the table (a copy); the read-out's status list form: cards
    // listed where any of the four values of their group is 1.
    void SetLoadTable(const std::vector<tagOutputCardLoad>& table);
    void BuildLoadTable(const int* statusList, int count);
    const tagOutputCardLoad* GetLoadTable() const { return loadTable; }
    int GetLoadCount() const { return loadCount; }
    int WindowWeight(int source, bool forFitCheck);
    BOOL CheckOutputLoad(CDrawWndObj* window, int wall);
    BOOL CheckOutputLoadRect(CDrawWndObj* window, const CRect& rect, int wall);
    BOOL CheckOutputLoadAt(CDrawWndObj* window, CRect& rect, int wall);
    void UpdateLoad(CDrawWndObj* window, int remove, int wall);
    void UpdateLoadForRect(const CRect& rect, int source, int remove, int wall);
    // Takes the weights of the wall's own windows off the cards; cards that
    // other walls share keep what those walls' windows put there.
    void ReleaseWallLoad(int wall);

    // ---- Window creation and rebuild
    void OpenWindowAt(int x, int y);
    CDrawWndObj* CreateWindowFromBand(int x1, int y1, int x2, int y2);
    // true when the selected window took the source.
    bool ChangeSelectedSource(int source);
    // A new window object of the current wall for the source (id, layer,
    // caption, colour, lock), not yet on the wall.
    CDrawWndObj* MakeNewWindow(int source);
    // The record's output bound to screen (number - 1) of the current wall,
    // or to the selected screen when the number is negative.
    void BindScreenOutput(const tagSpliceScreen& record);
    // A wall rebuilt from a window list the view was sent; "read" names
    // the list (its pointers) for the crops read with it.
    void RebuildWallFromList(const int* list, int count, int wall, WindowListRead read = {});
    void LoadWindowsFromBuffer(const int* list, int count, int wall);
    // The crops of a device window list's windows, in list order: "RICT"
    // for each, in one transaction, on the calling thread (any; it touches
    // no window). A worker that hands a wall's list to the view reads them
    // first and hands them over too (SetReadCrops), so that the rebuild on
    // the user-interface thread makes no exchange.
    static WindowCropList ReadWindowCrops(const int* list, int count, int wall);
    // Crops read for the wall's list "read": the rebuild from that list
    // takes them, in list order, for the windows whose ids match and asks
    // the processor for the others; any other rebuild leaves them.
    void SetReadCrops(int wall, WindowCropList crops, WindowListRead read);
    // Makes the video children a rebuild left to be made (the current
    // wall's first) until the time is up; true when none is left. Runs in
    // idle-time batches after each rebuild; tests call it to finish.
    bool MakeDueVideoChildren(DWORD budgetMs = CIdleBatches::kBatchMs);

    // ---- Screen layout
    void SetSpliceModel(const tagSpliceModel& model) { layout = model; }
    const tagSpliceModel& GetSpliceModel() const { return layout; }
    int SetDrawRect(const CRect& rect);
    void CreateDefaultScreens();
    void LayoutDefaultScreens();
    void CreateScreensFromRecords(const tagSpliceScreen* records, int count, int noSend);
    void AssignOutputsAndCreateScreens(const tagSpliceScreen* records, int count, int noSend);
    void ApplyScreenRects(const tagSpliceScreen* records, int count);
    void ApplyScreenRotations(const int* values, int count);
    // The same on a given wall (a modeless dialog stays with the wall it opened on).
    void ApplyScreenRectsOnWall(const tagSpliceScreen* records, int count, int wall);
    void ApplyScreenRotationsOnWall(const int* values, int count, int wall);
    void SetAligningLines(int columns, int rows);
    void AddScreen(CDrawScreenObj* screen, int wall);
    int NextScreenNumber();
    // (left, right, top, bottom) packed in a CRect as left, top, right, bottom.
    CRect GetScreenBounds(int wall);
    // (0, 0, largest right, largest bottom) of the records (first made
    // exclusive when inclusive is 1), which is also kept as the wall's
    // bounding rectangle (g_wallBoundingRects) — the current wall's unless
    // a wall is named.
    CRect UpdateWallExtent(tagSpliceScreen* records, int count, int inclusive, int wall = -1);

    // ---- Grid fitting (wall pixels)
    int GridFloorX(int a);
    int GridFloorY(int a);
    int GridCeilX(int a);
    int GridCeilY(int a);
    CRect SnapRectToGrid(const CRect& rect);
    int NearestGridLeft(int a);
    int NearestGridTop(int a);
    int NearestGridRight(int a);
    int NearestGridBottom(int a);
    BOOL FitToGrid(CDrawWndObj* window);
    BOOL MaximizeWindow(CDrawWndObj* window);
    void ZoomToSingleScreen(CDrawWndObj* window);
    bool CoversWholeWall(CDrawWndObj* window);
    void RestorePreviousRect(CDrawWndObj* window);
    void RestoreNormalRect(CDrawWndObj* window);
    static bool IsRectInside(const CRect& outer, const CRect& inner);

    // ---- Window scene file
    void SaveSceneFile(LPCWSTR path);
    void LoadSceneFile(LPCWSTR path);

    // ---- Implementation
    CWndArray windows[kWallCount];
    CScreenArray screens[kWallCount];
    tagSpliceModel layout;
    CRect drawRect;
    CWallViewHost* view;
    tagOutputCardLoad* loadTable;
    int loadCount;

    // The open windows' faces as last painted.
    CWallFaceCache faceCache;
    // While a whole paint draws, the number its look at the windows
    // (ChangedPart) gave it: the face texts checked then are drawn as they
    // are, as nothing changes between the look and the drawing. 0 outside
    // such drawing (a part's paint, or a paint without that look), when
    // each face checks its texts.
    unsigned long long FaceTextsCheckedIn() const { return m_facesCheckedIn; }
    // The view's background (screens, grid) as last painted.
    CWallBackground background;
    // What the view's kept paint shows of the windows.
    CWallPaintRecord paintRecord;
    // Per wall, the crops read for a list the view is to be sent (SetReadCrops).
    WindowCropDelivery readCrops[kWallCount];
    // Makes the rebuilt windows' video children when the thread is idle.
    CIdleBatches videoChildBatches;

    // New windows take it as their lock flag.
    static int lockAll;
    // Paints draw every screen and face, bottom up, even where opaque faces
    // above hide them (the plain way the shortcut must look like).
    static bool drawHidden;
    // The one page of the process (the last constructed), null when none.
    static CDrawWndPage* Current();

private:
    // The wall rectangle to the view (scale and drawRect origin), and back.
    CRect WallToViewRect(const CRect& rect) const;
    // The card record of an output port; null when none.
    tagOutputCardLoad* CardOfPort(int port);
    // Cards under the view rectangle on the wall, each once, screens in array order.
    std::vector<tagOutputCardLoad*> CardsUnder(const CRect& rect, int wall);
    // traceLoads: each projected card load goes to the debugger output.
    BOOL ProjectedOverload(int weight, const CRect& rect, int wall, bool traceLoads = false);
    void ApplyLoad(const CRect& rect, int source, int remove, int wall);
    // Video handles of a window that plays a card's picture.
    static int CollectVideoHandles(CDrawWndObj* window, HWND* handles);
    void ReleaseVideo(int wall);
    // The rebuild loop of both rebuilds; "checkArea" shuts windows outside the area.
    void Rebuild(const int* list, int count, int wall, bool checkArea, const WindowCropList& read);
    CDrawScreenObj* MakeScreen(const tagSpliceScreen& record, int outputPort);
    CGridPoints BuildGrid();
    // The outline of the active area (or the wall) and its aligning grid,
    // only the stretches inside "visible" (everything when it is empty).
    void DrawGridLines(CWallCanvas& canvas, int wall, const CRect& visible);
    // The screens meeting the part painted (all when "visible" is empty)
    // and the grid: what lies under the windows.
    void DrawBackground(CWallCanvas& canvas, int wall, const CScreenArray& screenArray, const CRect& visible);
    // Whether a screen's face may meet rect (a turned one always may).
    static bool ScreenMeets(const CDrawScreenObj& screen, const CRect& rect);
    // Copies the kept background (drawn again first when its look changed)
    // where the canvas paints and none of "covers" (the open faces, which
    // paint over it) lies; false when the canvas has no pixels of its own
    // or the picture cannot be made. A whole paint at a new scale draws
    // the background straight there instead, the picture owed.
    bool LayBackground(CWallCanvas& canvas, int wall, const CScreenArray& screenArray, const CRect& visible,
                       const std::vector<CRect>& covers);
    // Draws the kept background picture whole for the look taken; false
    // when it cannot be made.
    bool DrawBackgroundPicture(int wall, const CScreenArray& screenArray, const CRect& visible);
    // Moves the kept background picture by "shift" to "visible" and draws
    // what newly shows on it.
    void MoveBackground(int wall, const CScreenArray& screenArray, const CRect& visible, CPoint shift);
    // Gathers the background's look for a paint of "visible".
    void GatherBackgroundLook(int wall, const CScreenArray& screenArray, const CRect& visible);

    // Whole paints' looks at the windows so far, and the one whose drawing
    // runs (FaceTextsCheckedIn).
    unsigned long long m_wholePaints = 0;
    unsigned long long m_facesCheckedIn = 0;
    // The visible part while a paint runs (GetVisibleRect).
    CRect m_paintVisible;
    bool m_paintVisibleKnown = false;
    class VisibleDuringPaint {
    public:
        VisibleDuringPaint(CDrawWndPage& page, const CRect& visible);
        ~VisibleDuringPaint();
        VisibleDuringPaint(const VisibleDuringPaint&) = delete;
        VisibleDuringPaint& operator=(const VisibleDuringPaint&) = delete;

    private:
        CDrawWndPage& m_page;
    };
};
