// DrawWndObj.h: CDrawWndObj, one window of a wall — its ids and source, its
// wall and view rectangles with the title bar and its buttons, the device
// window record it is read from, the scene-file record, the hit test and
// drag tracking, and the commands it sends to the processor when a gesture
// ends ("OPEN", "MOVE", "SIZE", "MOVS", "MOVZ"; "SHUT" by SendCloseWindow).
// Also the process-wide wall-to-view scale.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "wall/WindowRef.h"
#include "wall/WndSceneFile.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct WindowCommandAnswer;
class CWallCommandSet;

// A function-like macro of winuser.h that would rename GetNextWindow below.
#ifdef GetNextWindow
#undef GetNextWindow
#endif

class CDrawWndPage;
class CWallCanvas;
namespace Gdiplus {
class Graphics;
}

// Drag modes: edges 1, 2, 4, 8 (corners combine two), move 16, idle 32, and
// the title-bar buttons.
enum WindowDragMode {
    kDragLeft = 1,
    kDragTop = 2,
    kDragRight = 4,
    kDragBottom = 8,
    kDragMove = 16,
    kDragIdle = 32,
    kDragFitButton = 64,
    kDragMaximizeButton = 128,
    kDragRestoreButton = 256,
    kDragCloseButton = 512,
};

inline constexpr int kWindowNameLength = 64;   // code units, terminator included
inline constexpr int kDeviceRecordInts = 9;    // one window of a device window list
inline constexpr int kMinWindowSize = 20;
// Posted to the wall view by a binding thread when it is done: wParam the
// window id; the view takes the thread's result into the window.
inline constexpr UINT WM_WALL_VIDEO_BOUND = WM_APP + 0x120;

// The wall-to-view scale: only the widths count (the same factor for x and y).
void SetWallScale(int wallWidth, int wallHeight, int viewWidth, int viewHeight);
int WallToView(int value);
int ViewToWall(int value);
// wall width / view width.
double WallPerViewPixel();
// The scale as a pair: the drawn width over the wall width (1024/1024
// until the view first fits a wall into its window).
void GetWallScale(int& numerator, int& denominator);

// "SHUT" for that window id on the current wall (0: every window of it).
int SendCloseWindow(int id);
// The source as the window commands write it: "%d.%d" with a part, else "%d".
CString SourceText(int source);

class CDrawWndObj : public CCmdTarget {
public:
    CDrawWndObj(CDrawWndPage* page, int source, int videoId);
    // Without its video child yet (makeVideoChild false): a rebuilt wall's
    // windows get theirs later, in idle-time batches or when they need it
    // (MakeVideoChild).
    CDrawWndObj(CDrawWndPage* page, int source, int videoId, bool makeVideoChild);
    // The same, with the six caption texts (LookUpCaptions) already looked up
    // (none given: looked up here): a wall rebuilt from a list makes many
    // windows at once, and each lookup reads the language file anew.
    CDrawWndObj(CDrawWndPage* page, int source, int videoId, bool makeVideoChild, const CString* captionTexts);
    ~CDrawWndObj() override;
    CDrawWndObj(const CDrawWndObj&) = delete;
    CDrawWndObj& operator=(const CDrawWndObj&) = delete;

    // ---- Attributes
    void SetId(int value) { id = value; }
    void SetLayer(int value) { layer = value; }
    void SetColour(COLORREF value) { colour = value; }
    void SetLocked(int flag) { locked = flag; }
    void SetSelected(int flag) { selected = flag; }
    // Cuts at 63 characters; the buffer stays terminated.
    void SetName(LPCWSTR text);
    // Also the caption, by the source's naming level.
    void SetSource(int value);
    // "Source[...]" of a source by its naming level in the input list:
    // "%d", "%d.%d" or "%d.%d.%d"; a port the list does not know is named
    // as the device lists name it when fallBack is set, else the text is empty.
    static CString SourceCaption(int source, bool fallBack);
    // A window the operator opens (a click, a band, a drop): its id and
    // layer, the source's caption and colour, not selected, locked as the
    // page's lock-all flag says.
    void SetUpNew(int newId, int newLayer);
    int GetId() const { return id; }
    int GetSource() const { return source; }
    int GetLayer() const { return layer; }
    CRect GetRect() const { return wallRect; }
    CRect GetViewRect() const { return viewRect; }
    LPCWSTR GetName() const { return name; }
    BOOL IsLocked() const { return locked; }
    BOOL IsSelected() const { return selected; }
    int GetRecordSize() const;

    // ---- Geometry
    void SetWallRect(const CRect& rect);
    void SetViewRect(const CRect& rect);
    void SetWallRectFromScreen(int x, int y, int width, int height);
    void UpdateViewRect();
    void UpdateTitleBar();
    void SaveRects();
    // Both sides at least 20 wall pixels; else the message box and FALSE.
    BOOL CheckMinSize(const CRect& rect);
    CDrawWndObj* GetNextWindow();

    // ---- Records
    // 9 and offset advanced; -1 when fewer than 9 values remain or the marker is not 1.
    int ReadDeviceRecord(const int* list, int count, int& offset);
    tagWndSceneRecord ToSceneRecord() const;
    int WriteRecord(BYTE* buffer, int capacity, int& offset) const;
    int ReadRecord(const BYTE* buffer, int length, int& offset);

    // ---- Gestures
    int HitTest(int x, int y, BOOL setCursor);
    void BeginTrack(int x, int y);
    // A gesture that began on another object of this window's id (a
    // rebuild replaced it) goes on with this one, in that drag mode with
    // the pointer last at "point", from where the processor has the window
    // now. A locked window stays idle.
    void TakeOverTrack(int mode, CPoint point);
    void TrackMove(int x, int y);
    void EndTrack(int x, int y);
    // At the release of a move: the wall rectangle jumps to a neighbour's
    // edge or a grid line within the snap distance (the main window's option).
    void SnapToNeighbours();
    void ResetDragState();
    void OnDoubleClick(int x, int y);
    void ShowContextMenu();
    // The same menu opened at a screen point (the keyboard's, at the window).
    void ShowContextMenuAt(POINT screen);
    // A chosen context-menu command (what ShowContextMenu does after tracking).
    void OnContextCommand(UINT command);

    // ---- Drawing
    // The window's face on the view: colour, title bar, frame, name, five
    // info lines and the lock shade; nothing when off the view or under 20 px.
    void DrawFace(CWallCanvas& canvas);
    // The same, where only the given parts of the rectangle (view
    // coordinates) show and the rest is painted over afterwards: a kept
    // face is copied there alone. Null: all of it shows.
    void DrawFace(CWallCanvas& canvas, const std::vector<CRect>* shown);
    // The paint in live-video mode: a source with display areas shows its
    // video child over the window (placed below the video of the window
    // above) and its pictures laid out by split type; others their face.
    // It goes by displayAreaCount, which the page's paint asks first.
    void Draw(CWallCanvas& canvas, const std::vector<CRect>* shown = nullptr);
    // The same two for a window the paint found on the view (IsOnView):
    // the page's paint works that out once a window.
    void DrawFaceOnView(CWallCanvas& canvas, const std::vector<CRect>* shown);
    void DrawOnView(CWallCanvas& canvas, const std::vector<CRect>* shown);
    // Whether a paint draws anything for the window: on the view and at
    // least 20 px both ways.
    bool IsOnView() const;
    // The stamp of the face's look (its texts and key made again first if
    // what they show changed), for the whole paint numbered "paint": that
    // paint's drawing takes the texts as they are, without looking at what
    // they show again (CDrawWndPage::FaceTextsCheckedIn).
    unsigned long long FaceLook(unsigned long long paint);
    // The name and the five info lines as the face shows them.
    void FaceTexts(LPCWSTR portName, CString lines[6]) const;
    // Whether a paint over "canvas" fills the whole view rectangle of the
    // window, which the paint found on the view, with an opaque face (an
    // open window drawn as its face, in the part painted): what lies under
    // it there is hidden. Unless facesOnly, it goes by displayAreaCount as
    // Draw does.
    bool PaintsOpaqueFace(const CWallCanvas& canvas, bool facesOnly) const;

    // ---- Commands
    // "OPEN", "MOVE", "SIZE" and "MOVZ" keep a refusal by the processor for
    // the caller, who takes the change back (WasRefused); nothing is shown.
    int SendOpen();
    int SendMove();
    int SendSize();
    int SendSource();
    int SendLayer();
    // Whether the processor refused the last of those commands (an answer
    // other than "RTOK"; no answer at all is no refusal).
    bool WasRefused() const { return refused; }
    // Back to a wall rectangle the processor still has, after a refused move
    // or size, with its output-card load moved along; repainted.
    void TakeBack(const CRect& wallBefore);
    BOOL FitToScreens();
    BOOL Maximize();
    void RestorePrevious();
    void RestoreNormal();
    void Close();
    // The video child learns the window id (and makes its tooltip), the
    // display-area data is refreshed, and in live-video mode the window's
    // pictures are bound to its record card (split sources on a thread).
    void UpdateInfoText(int windowId);
    // Destroys the video child and makes a new one (pictureCount pictures).
    void RecreateVideoChild(int pictureCount);
    // Makes the video child with its four pictures when it is still to be
    // made, with the tooltip UpdateInfoText fixed meanwhile. Whatever binds
    // or places the window's video calls it first.
    void MakeVideoChild();
    bool IsVideoChildDue() const { return videoChildDue; }
    // Waits for the binding thread, if one runs, and takes its result into
    // videoBound: nothing may release or destroy the pictures before it.
    void FinishVideoThread();

    // ---- Implementation
    // Lives exactly as long as the object: what holds the window across a
    // message loop (CWindowRef) tells by it whether the object is gone.
    std::shared_ptr<const int> life = std::make_shared<const int>(0);
    CDrawWndPage* page;
    int id;
    int source;
    int layer;
    int deviceValue;
    WCHAR name[kWindowNameLength];
    CRect wallRect, viewRect;
    CRect prevWallRect, prevViewRect;
    CRect closeButton, restoreButton, maximizeButton, fitButton;
    CRect titleBar;
    CRect normalViewRect, normalWallRect;
    COLORREF colour;
    int locked;
    int selected;
    CRect dragStartViewRect, dragStartWallRect;
    int crop[4];
    int displayAreaCount;
    int maximized;
    int fitted;
    CPoint dragPoint;
    int dragMode;
    int splitType;
    int previewCard;
    HWND videoWnd;
    HWND pictures[4];
    int videoBound;
    // The processor refused the last window command this window sent.
    bool refused = false;
    // Face name, then the labels "source", "id", "layer", "position" and
    // "size" of the window's face and tooltip.
    CString captions[6];
    static void LookUpCaptions(CString (&texts)[6]);
    // The video child is still to be made (MakeVideoChild) for the id it
    // was constructed with, and what UpdateInfoText left for it meanwhile:
    // the window id and the tooltip text as they were then.
    bool videoChildDue = false;
    int dueVideoId = 0;
    int dueInfoId = 0;
    CString dueTipText;

    // The binding of a split source's pictures, on a thread of its own: it
    // works on copies (card, areas, picture handles) and only sets "bound".
    struct VideoBindJob {
        int card = -1;
        int source = 0;
        int windowId = 0;
        HWND view = nullptr;
        HWND pictures[4] = {};
        RECT areas[4] = {};
        std::atomic<int> bound{0};
    };
    std::shared_ptr<VideoBindJob> videoJob;
    std::thread videoThread;
    // The thread body (WindowVideoThread): binds area i to picture i while
    // the port still has that many areas.
    static void WindowVideoThread(std::shared_ptr<VideoBindJob> job);

private:
    // The face's lines and the key its kept picture goes by, with what they
    // were made from. Building them costs more than copying the kept face;
    // they are made again only when something they show differs (the
    // members are set from many places, so they are compared, not tracked).
    // Everything a face's texts and key are made from, but its size: a
    // zoom step changes every face's size and none of its texts or its key.
    struct FaceTextInputs {
        std::wstring name, port;
        std::array<CString, 6> captions;
        int id = 0, source = 0, layer = 0, selected = 0;
        COLORREF colour = 0;
        CRect wallRect;
    };
    struct FaceTextMemo {
        bool made = false;
        // Another at every making, over all windows: a paint's record
        // tells by it that a face's look changed.
        unsigned long long stamp = 0;
        FaceTextInputs inputs;
        CSize size;
        CString lines[6];
        // The key its kept picture goes by: what the face shows but its
        // size (the picture's own size tells that), made again only when
        // the texts are.
        std::wstring key;
        // The whole paint whose look at the windows made or checked it last.
        unsigned long long checkedIn = 0;
    };
    FaceTextMemo faceMemo;
    // The memo, made again first if what it shows changed; taken as it is
    // when the paint drawing now already checked it.
    const FaceTextMemo& CurrentFaceTexts();
    // Whether the memo was made from what the window holds now and the
    // port name: compared in place, as every paint asks each face shown
    // and a record made only to compare would copy all of its strings.
    bool FaceMemoHolds(LPCWSTR port) const;

    // The face of a locked window: all of it at alpha 100, under a green shade.
    void DrawLockedFace(Gdiplus::Graphics& g);
    // The face of an open window, with its texts, in GDI.
    void DrawOpenFace(CWallCanvas& canvas, const CString lines[6]);
    // Steps 5 and 6 of the release: checks, then "MOVE" or "SIZE".
    void FinishMoveOrResize(bool move);
    void PutBack();
    // TakeBack, with the fitted and maximized marks as they were before.
    void TakeBackFit(int wasFitted, int wasMaximized, const CRect& wallBefore);
    // The result of a window command, its refusal noted and kept.
    int Answered(int result, const WindowCommandAnswer& answer);
    // "OPEN", "MOVE" or "SIZE" of the window's rectangle, answered.
    using PlaceCommand = int (CWallCommandSet::*)(UINT, int, int, UINT, int, int, int, int, int, int,
                                                  WindowCommandAnswer*);
    int SendPlace(PlaceCommand command);
};

// Sends a change the model already shows with one of the window's commands
// (SendOpen, SendMove, SendSize or SendLayer); when the processor refuses
// it, "undo" takes it back (and may delete the window). True when the
// change stands. A box of the link during the send runs a message loop, in
// which a rebuild may delete the window: then nothing is taken back (the
// wall shows what the processor reported) and the answer is false, and the
// caller must not touch the window again.
template <class Undo>
bool SendOrUndo(CDrawWndObj* window, int (CDrawWndObj::*send)(), Undo&& undo)
{
    const CWindowRef held(window);
    const int result = (window->*send)();
    if (!held.Get())
        return false;
    if (result != 0 && window->WasRefused()) {
        undo();
        return false;
    }
    return true;
}
