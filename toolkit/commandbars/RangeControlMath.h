// RangeControlMath.h: the arithmetic of the window-less scroll bar, the
// zoom slider and the progress bar, with no window calls — the bar's
// geometry from its rectangle and range, hit codes, the thumb pixel to
// position mapping, the auto-repeat delays, slider ticks and the progress
// fill and chunks, plain and skinned.
#pragma once

#include <vector>

namespace rangemath {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const Rect&) const = default;
};

// The range a scroll bar shows (the platform's SCROLLINFO values).
struct ScrollRange {
    int min = 0, max = 0, page = 0, pos = 0;
};

// The geometry of one bar. The axis names are those of a vertical bar: for a
// horizontal one "top" and "bottom" are its left and right ends and "left"
// and "right" its top and bottom edges.
struct ScrollGeometry {
    int posMin = 0;
    int posMax = 0;
    int page = 0;
    int pos = 0;
    int pxTop = 0;          // axis start
    int pxBottom = 0;       // axis end
    int pxLeft = 0;         // cross start
    int pxRight = 0;        // cross end
    int cpxThumb = 0;       // thumb size
    int pxUpArrow = 0;      // end of the up (left) arrow
    int pxDownArrow = 0;    // start of the down (right) arrow
    int pxStart = 0;        // thumb start when a drag began
    int pxThumbBottom = 0;  // thumb end
    int pxThumbTop = 0;     // thumb start
    int pxPopup = 0;        // popup button start, 0 = none
    int cpx = 0;            // track length: the room the thumb moves in
    int pxMin = 0;          // track start
    Rect rc;                // the bar
    int ht = 0;             // hot part
    int fVert = 1;          // 1 vertical, 0 horizontal
};

// Hit codes.
enum : int {
    kHitNone = 0, kHitUpArrow = 60, kHitDownArrow = 61, kHitPageUp = 62, kHitPageDown = 63, kHitThumb = 64,
    kHitPopup = 65
};

// Scroll commands (the platform's SB_ values).
enum : int {
    kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5, kTop = 6,
    kBottom = 7, kEndScroll = 8
};

// a × b / c rounded half away from zero, as the platform's MulDiv; -1 when
// c is 0 or the result does not fit an int.
int MulDiv(int a, int b, int c);

// Lays out a bar. arrowSize is the paint manager's arrow length along the
// axis (and the thumb's starting size), fixedThumb its fixed thumb size (0 =
// proportional). The position is clamped into the range. A page that covers
// the whole range — or a range that is empty or reversed — puts the thumb
// one pixel before the track: the bar counts as disabled and draws no thumb.
void CalcGeometry(const Rect& rc, bool vertical, int arrowSize, int fixedThumb, const ScrollRange& range,
    ScrollGeometry* g);
// The coordinate of a point along the bar's axis.
inline int AxisOf(const ScrollGeometry& g, int x, int y) { return g.fVert ? y : x; }
// The hit code of a point.
int HitTest(const ScrollGeometry& g, int x, int y);
// Whether a bar draws as enabled: maximum - minimum >= page.
bool HasScrollRoom(const ScrollGeometry& g);
// A thumb can be dragged only when it is shorter than the room between the arrows.
bool IsThumbMovable(const ScrollGeometry& g);
// The rectangle (across the whole bar) from axis a to axis b.
Rect AxisRect(const ScrollGeometry& g, int a, int b);
// The position of a thumb whose start is at pixel px (already clamped to
// the track): the minimum before the track, the last page at its end.
int PixelToPosition(const ScrollGeometry& g, int px);
// A dragged thumb start, kept within the track.
int ClampThumbPixel(const ScrollGeometry& g, int px);

// Auto-repeat: the first repeat after a press waits four fifths of the
// double-click time, every later one (and the first after the pointer came
// back onto the part) a tenth of it.
int FirstRepeatDelay(int doubleClickTime);
int NextRepeatDelay(int doubleClickTime);

// Slider ticks: the offset of a tick value in a channel of the width, or -1
// when it lies outside the channel (or the range is empty).
int TickOffset(int value, int min, int max, int width);

// Progress: the filled width of an inner width, kept within 0..innerWidth
// whatever the position and range (an empty range fills nothing).
int ProgressFillWidth(int innerWidth, int pos, int min, int max);
// The chunks of a themed progress bar, each [left, right) within the inner
// left..right, for a filled width, a chunk size (0 counts as 1) and a space.
struct Span {
    int left = 0, right = 0;
    bool operator==(const Span&) const = default;
};
std::vector<Span> ProgressChunks(int innerLeft, int innerRight, int filled, int chunk, int space);

// The skinned progress bar: its chunk picture ends in four columns of glow.
// The chunk shows the body (the picture less the glow), or only its
// rightmost columns when narrower; the glow follows the chunk, at most 4
// wide, when more than one pixel of the bar is left after it.
struct SkinnedProgressParts {
    int chunk = 0;                            // chunk width on screen
    int chunkSrcLeft = 0, chunkSrcRight = 0;  // picture columns of the chunk
    int glow = 0;                             // glow width on screen, 0 = none
    int glowSrcLeft = 0;                      // first picture column of the glow
    bool operator==(const SkinnedProgressParts&) const = default;
};
SkinnedProgressParts SkinnedProgress(int innerWidth, int filled, int pictureWidth);

} // namespace rangemath
