// FrameLayout.h: the layout arithmetic of the frame's bars and panes and
// the status bar's elements — plain integers, no Windows
// types, so it can be tested and fuzzed on its own.
#pragma once

#include <vector>

namespace framelayout {

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Box&) const = default;
};

// ---- Docking: bars and panes around the view --------------------------------------

enum class Side { Left, Top, Right, Bottom };

// One bar or pane of the frame. Fixed bars (ribbon, tool bars, status bar)
// sit on the top or bottom edge in rows: bars of one row stand side by side
// in list order, row 0 outermost; "length" is the bar's width (0 stretches it
// over the rest of the row), "thickness" its height. Panes (resizable) take
// "thickness" pixels from their side of what the bars left, in list order,
// each with a splitter on its inner edge.
// An auto-hidden pane takes no room of its own: its side gets a strip of
// tabs (kAutoHideStrip thick, taken before the panes), the pane's tab is
// "length" pixels long in it, and the pane slides in over the view next to
// the strip, "thickness" pixels deep.
struct DockItem {
    Side side = Side::Top;
    bool pane = false;
    bool visible = true;
    int row = 0;
    int length = 0;
    int thickness = 0;
    bool autoHidden = false;
};

struct DockResult {
    std::vector<Box> rects;  // one per item (empty box when hidden); an auto-hidden pane's tab
    std::vector<Box> splitters;  // one per item (empty unless a visible docked pane)
    std::vector<Box> slides;  // one per item: where an auto-hidden pane slides in (else empty)
    Box strips[4];  // the auto-hide tab strip of each side (by Side), empty when none
    Box paneArea;  // what the bars leave to the panes (and to the view)
    Box rest;  // what is left for the view
};

// Pixels between a pane and what lies inside of it.
constexpr int kSplitterWidth = 4;
// The least a pane keeps, and the least the view keeps when panes grow.
constexpr int kMinPaneSize = 20;
constexpr int kMinViewSize = 40;
// Thickness of an auto-hide tab strip and the gap between its tabs.
constexpr int kAutoHideStrip = 24;
constexpr int kAutoHideTabGap = 2;

DockResult ArrangeDock(const Box& client, const std::vector<DockItem>& items,
                       int splitter = kSplitterWidth);

// A pane's size after its splitter moved by (dx, dy), kept within
// [kMinPaneSize, maxSize].
int DraggedPaneSize(Side side, int startSize, int dx, int dy, int maxSize);

// A stored pane size made to fit a frame whose extent across the side is
// "extent": never below kMinPaneSize, never leaving the view less than
// kMinViewSize (and the splitter).
int FitPaneSize(int size, int extent, int splitter = kSplitterWidth);

// ---- Dragging a pane ------------------------------------------------------------------

// Sides as a mask, in Side order: bit 0 left, 1 top, 2 right, 3 bottom.
constexpr unsigned SideBit(Side side) { return 1u << static_cast<unsigned>(side); }
constexpr unsigned kAllSides = 0xF;
// How near an edge of the docking area (the client less the bars) the
// pointer must be for a drop to dock there.
constexpr int kDockZone = 32;

// The side a pane dropped at (x, y) docks on: the allowed side whose edge of
// "area" is nearest, when the point lies inside the area within "zone" of
// it. False (the pane floats) anywhere else.
bool DockSideAt(const Box& area, int x, int y, unsigned allowedSides, Side& side,
                int zone = kDockZone);

// The outline shown while a pane is dragged over a side: the pane as it
// would dock there, "size" deep.
Box DockOutline(const Box& area, Side side, int size);

// ---- Floating panes -------------------------------------------------------------------

// The least part of a floating pane's caption that must lie on a monitor.
constexpr int kMinVisibleFloat = 40;
constexpr int kMinFloatSize = 60;

// A stored floating rectangle made visible on the monitors whose work areas
// are given (the first is the primary): kept when at least kMinVisibleFloat
// pixels of its top strip (its caption) lie on one of them; otherwise moved
// into the work area nearest to it (the primary when none is nearer). Its
// size stays within [kMinFloatSize, the work area]. An empty list of work
// areas leaves the rectangle as it is.
Box BringIntoView(const Box& rect, const std::vector<Box>& workAreas, int captionHeight = 20);

// The caption buttons of a pane (close rightmost, then pin): "count" squares
// of "size" pixels from the right of the caption, one pixel apart,
// centred vertically.
std::vector<Box> CaptionButtons(const Box& caption, int count, int size);

// ---- Status bar ----------------------------------------------------------------------

struct StatusElement {
    int width = 0;
    bool visible = true;
};

// Main-area elements go from the left, extended ones are packed against the
// right edge in their order; a main element running into the extended area
// is cut short (to nothing when no room is left). Hidden elements get empty
// boxes.
struct StatusResult {
    std::vector<Box> main;
    std::vector<Box> extended;
};

constexpr int kStatusGap = 4;

StatusResult ArrangeStatusBar(const Box& bar, const std::vector<StatusElement>& mainElements,
                              const std::vector<StatusElement>& extendedElements,
                              int gap = kStatusGap);

// ---- Slider -------------------------------------------------------------------------

// The position under x on a track from trackLeft to trackRight for the range
// [minPos, maxPos], and the thumb's centre for a position; positions outside
// the range are clamped.
int SliderPosFromX(int x, int trackLeft, int trackRight, int minPos, int maxPos);
int SliderXFromPos(int pos, int trackLeft, int trackRight, int minPos, int maxPos);

}  // namespace framelayout
