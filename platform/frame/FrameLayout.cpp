// FrameLayout.cpp: arithmetic of docking, status-bar elements and
// the slider (see FrameLayout.h).
#include "platform/frame/FrameLayout.h"

#include <algorithm>
#include <set>
#include <utility>

namespace framelayout {

namespace {

// True where depth is measured along x. Callers use it to choose between width and height as the
// extent a bar, pane or strip may take, and to choose the direction in which tabs run.
bool Horizontal(Side side)
{
    return side == Side::Left || side == Side::Right;
}

// Lays out one row of fixed bars between y0 and y1 starting at rest.left.
void PlaceRow(const std::vector<DockItem>& items, Side side, int row, int y0, int y1,
              const Box& rest, DockResult& result)
{
    int x = rest.left;
    for (size_t i = 0; i < items.size(); ++i) {
        const DockItem& item = items[i];
        if (item.pane || !item.visible || item.side != side || item.row != row)
            continue;
        // Once the row is full, room is 0 and later bars get zero-width boxes at the right edge.
        // With 500 pixels and lengths 300, 0 and 100, the bars span 0-300, 300-500 and 500-500, so
        // a stretching bar leaves nothing for those after it.
        int room = std::max(0, rest.right - x);
        int width = item.length <= 0 ? room : std::min(item.length, room);
        result.rects[i] = Box{x, y0, x + width, y1};
        x += width;
    }
}

// Works in two passes, because a row is as thick as its thickest visible bar and that must be
// known before any bar of the row is placed. The rows are cut off rest one after another, so rest
// ends up as what lies inside them.
void PlaceFixedBars(const std::vector<DockItem>& items, Side side, Box& rest, DockResult& result)
{
    // A sorted set gives the rows from the lowest number inwards. Gaps in the numbering cost no
    // space, and a row with only hidden bars does not appear.
    std::set<int> rows;
    for (const DockItem& item : items) {
        if (!item.pane && item.visible && item.side == side)
            rows.insert(item.row);
    }
    for (int row : rows) {
        int thickness = 0;
        for (const DockItem& item : items) {
            if (!item.pane && item.visible && item.side == side && item.row == row)
                thickness = std::max(thickness, item.thickness);
        }
        // Limiting the row to the height still left keeps rest from turning inside out. In a
        // client 50 high, a top row of 30 leaves a bottom row of 30 only 20.
        thickness = std::min(thickness, std::max(0, rest.Height()));
        if (side == Side::Bottom) {
            PlaceRow(items, side, row, rest.bottom - thickness, rest.bottom, rest, result);
            rest.bottom -= thickness;
        } else {
            PlaceRow(items, side, row, rest.top, rest.top + thickness, rest, result);
            rest.top += thickness;
        }
    }
}

// Cuts the pane and its splitter off one side of rest, so the next pane in the list nests inside
// this one. With rest 300 wide, a thickness of 280 and a splitter of 4, the pane gets 256, and 40
// remain for the view.
void PlacePane(const DockItem& item, int splitter, Box& rest, Box& rect, Box& split)
{
    int available = std::max(0, Horizontal(item.side) ? rest.Width() : rest.Height());
    // The view's minimum comes before the pane's here: unlike FitPaneSize, a docked pane may
    // shrink to 0. The lower limit of 0 also keeps the bounds of std::clamp in order, which it
    // requires.
    int largest = std::max(0, available - splitter - kMinViewSize);
    int size = std::clamp(item.thickness, 0, largest);
    // In a frame narrower than a splitter (minimised, say) the splitter
    // shrinks too: nothing is placed outside the client area.
    splitter = std::min(splitter, available - size);
    switch (item.side) {
    case Side::Left:
        rect = Box{rest.left, rest.top, rest.left + size, rest.bottom};
        split = Box{rect.right, rest.top, rect.right + splitter, rest.bottom};
        rest.left = split.right;
        break;
    case Side::Right:
        rect = Box{rest.right - size, rest.top, rest.right, rest.bottom};
        split = Box{rect.left - splitter, rest.top, rect.left, rest.bottom};
        rest.right = split.left;
        break;
    case Side::Top:
        rect = Box{rest.left, rest.top, rest.right, rest.top + size};
        split = Box{rest.left, rect.bottom, rest.right, rect.bottom + splitter};
        rest.top = split.bottom;
        break;
    case Side::Bottom:
        rect = Box{rest.left, rest.bottom - size, rest.right, rest.bottom};
        split = Box{rest.left, rect.top - splitter, rest.right, rect.top};
        rest.bottom = split.top;
        break;
    }
}

bool IsTab(const DockItem& item)
{
    return item.pane && item.visible && item.autoHidden;
}

// Each side with auto-hidden panes gets its strip (left and right first,
// so the top and bottom strips run between them) and the panes' tabs in it.
void PlaceAutoHideStrips(const std::vector<DockItem>& items, Box& rest, DockResult& result)
{
    for (Side side : {Side::Left, Side::Right, Side::Top, Side::Bottom}) {
        bool any = std::any_of(items.begin(), items.end(),
            [side](const DockItem& item) { return IsTab(item) && item.side == side; });
        if (!any)
            continue;
        // The second strip of an opposite pair gets only what the first left: in 30 pixels of
        // width, the left strip takes 24 and the right one 6.
        int depth = std::min(kAutoHideStrip, std::max(0, Horizontal(side) ? rest.Width() : rest.Height()));
        // The strip array is indexed by the enum's value, so the order of Side and the four
        // entries must stay in step.
        Box& strip = result.strips[int(side)];
        switch (side) {
        case Side::Left:
            strip = Box{rest.left, rest.top, rest.left + depth, rest.bottom};
            rest.left += depth;
            break;
        case Side::Right:
            strip = Box{rest.right - depth, rest.top, rest.right, rest.bottom};
            rest.right -= depth;
            break;
        case Side::Top:
            strip = Box{rest.left, rest.top, rest.right, rest.top + depth};
            rest.top += depth;
            break;
        case Side::Bottom:
            strip = Box{rest.left, rest.bottom - depth, rest.right, rest.bottom};
            rest.bottom -= depth;
            break;
        }
        // Tabs are spaced from the strip's own start, with a gap before the first. Lengths 50 and
        // 30 give tabs at offsets 2-52 and 54-84.
        int at = (Horizontal(side) ? strip.top : strip.left) + kAutoHideTabGap;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!IsTab(items[i]) || items[i].side != side)
                continue;
            int length = std::max(0, items[i].length);
            result.rects[i] = Horizontal(side) ? Box{strip.left, at, strip.right, at + length}
                                               : Box{at, strip.top, at + length, strip.bottom};
            at += length + kAutoHideTabGap;
        }
    }
}

// An auto-hidden pane slid in: beside its strip, over the panes and the view.
Box SlideBox(const DockItem& item, const Box& strip, const Box& inner, int splitter)
{
    // The depth is fitted to the area inside the strips, before docked panes took their share,
    // which is why a slide may cover those panes. Along the side it runs exactly as long as its
    // strip.
    int depth = FitPaneSize(item.thickness, Horizontal(item.side) ? inner.Width() : inner.Height(), splitter);
    switch (item.side) {
    case Side::Left: return Box{strip.right, strip.top, strip.right + depth, strip.bottom};
    case Side::Right: return Box{strip.left - depth, strip.top, strip.left, strip.bottom};
    case Side::Top: return Box{strip.left, strip.bottom, strip.right, strip.bottom + depth};
    case Side::Bottom: return Box{strip.left, strip.top - depth, strip.right, strip.top};
    }
    return strip;
}

}  // namespace

// The passes depend on their order, since each takes its space from rest: bars, strips, docked
// panes, and last the slides, which take none. In an 800 by 600 client with a 30 high top bar, a
// 20 high bottom bar and a left pane of 200, the pane is (0, 30, 200, 580), its splitter ends at
// 204 and the view starts there.
DockResult ArrangeDock(const Box& client, const std::vector<DockItem>& items, int splitter)
{
    DockResult result;
    // Results share the index of their item, and hidden items keep the empty box made here.
    result.rects.resize(items.size());
    result.splitters.resize(items.size());
    Box rest = client;
    // Bars on the left or right edge are laid out as top bars: the frame has
    // none, and a bar must not vanish for want of a rule.
    std::vector<DockItem> bars = items;
    // Only the copy is changed, and only for bars; panes are later read from items with their real
    // side. A moved bar joins the top bars that have the same row number.
    for (DockItem& item : bars) {
        if (!item.pane && Horizontal(item.side))
            item.side = Side::Top;
    }
    PlaceFixedBars(bars, Side::Top, rest, result);
    PlaceFixedBars(bars, Side::Bottom, rest, result);
    result.slides.resize(items.size());
    // Taken before the strips are cut off, so the pane area includes them.
    result.paneArea = rest;
    PlaceAutoHideStrips(items, rest, result);
    // Must be saved between the strips and the docked panes: the slides below are measured against
    // this area, while rest goes on shrinking.
    const Box inner = rest;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].pane && items[i].visible && !items[i].autoHidden)
            PlacePane(items[i], splitter, rest, result.rects[i], result.splitters[i]);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (IsTab(items[i]))
            result.slides[i] = SlideBox(items[i], result.strips[int(items[i].side)], inner, splitter);
    }
    result.rest = rest;
    return result;
}

// The pane's minimum wins when both minimums cannot be met. An extent of 300 with a splitter of 4
// allows up to 256; an extent of 50 would allow only 6, so the result is 20 whatever the size
// asked for.
int FitPaneSize(int size, int extent, int splitter)
{
    return std::clamp(size, kMinPaneSize, std::max(kMinPaneSize, extent - splitter - kMinViewSize));
}

bool DockSideAt(const Box& area, int x, int y, unsigned allowedSides, Side& side, int zone)
{
    if (!area.Contains(x, y))
        return false;
    // Boxes exclude their right and bottom edges, so the last pixel inside is at distance 0, just
    // like the first pixel on the left or top.
    const std::pair<Side, int> distances[] = {
        {Side::Left, x - area.left}, {Side::Top, y - area.top},
        {Side::Right, area.right - 1 - x}, {Side::Bottom, area.bottom - 1 - y}};
    // Starting from zone with a strict comparison means that distance 31 docks and 32 does not in
    // a zone of 32. On a tie the earlier entry wins: 5 pixels from both left and top gives left,
    // or top if left is not allowed. Without a match, side keeps the caller's value.
    int best = zone;
    bool found = false;
    for (const auto& [candidate, distance] : distances) {
        if ((allowedSides & SideBit(candidate)) != 0 && distance < best) {
            best = distance;
            side = candidate;
            found = true;
        }
    }
    return found;
}

Box DockOutline(const Box& area, Side side, int size)
{
    int depth = FitPaneSize(size, Horizontal(side) ? area.Width() : area.Height());
    switch (side) {
    case Side::Left: return Box{area.left, area.top, area.left + depth, area.bottom};
    case Side::Right: return Box{area.right - depth, area.top, area.right, area.bottom};
    case Side::Top: return Box{area.left, area.top, area.right, area.top + depth};
    case Side::Bottom: return Box{area.left, area.bottom - depth, area.right, area.bottom};
    }
    return area;
}

namespace {

// Pixels of the overlap of [a0, a1) and [b0, b1), in 64 bits: a stored
// rectangle may hold any values.
long long Overlap(long long a0, long long a1, long long b0, long long b1)
{
    return std::max(0LL, std::min(a1, b1) - std::max(a0, b0));
}

// Squared distance between the centres of two boxes (doubled coordinates;
// in floating point, as the coordinates may be anything).
double CentreDistance(const Box& a, const Box& b)
{
    // The sum of two opposite edges is twice the centre, so nothing is halved; the results serve
    // only for comparison. Converting the first operand makes the whole sum floating point, which
    // avoids integer overflow.
    double dx = double(a.left) + a.right - b.left - b.right;
    double dy = double(a.top) + a.bottom - b.top - b.bottom;
    return dx * dx + dy * dy;
}

}  // namespace

Box BringIntoView(const Box& rect, const std::vector<Box>& workAreas, int captionHeight)
{
    std::vector<Box> areas;
    for (const Box& area : workAreas) {
        if (area.Width() > 0 && area.Height() > 0)
            areas.push_back(area);
    }
    // With no usable work area there is nothing to clamp to, and areas.front() below needs at
    // least one entry.
    if (areas.empty())
        return rect;
    const int caption = std::max(1, captionHeight);
    const long long width0 = (long long)rect.right - rect.left;
    const long long height0 = (long long)rect.bottom - rect.top;
    for (const Box& area : areas) {
        long long across = Overlap(rect.left, rect.right, area.left, area.right);
        long long down = Overlap(rect.top, (long long)rect.top + caption, area.top, area.bottom);
        // The rectangle stays only if its size is acceptable, enough of its width shows and the
        // full caption height lies in the same area. On an area 1920 wide, a pane 300 wide at left
        // 1900 shows just 20 pixels, so it is moved to left 1620.
        if (width0 >= kMinFloatSize && height0 >= kMinFloatSize && width0 <= area.Width()
            && height0 <= area.Height() && across >= std::min<long long>(kMinVisibleFloat, width0)
            && down >= std::min(caption, area.Height()))
            return rect;
    }
    // The strict comparison keeps the earlier area when two are equally near.
    const Box* nearest = &areas.front();
    for (const Box& area : areas) {
        if (CentreDistance(rect, area) < CentreDistance(rect, *nearest))
            nearest = &area;
    }
    const Box& area = *nearest;
    // Widths and heights in 64 bits: a corrupt profile may hold anything.
    auto fit = [](long long size, int room) {
        // The lower bound gives way in an area smaller than kMinFloatSize: with room for 50, the
        // size becomes 50. A negative size from reversed edges is raised to the lower bound.
        return int(std::clamp<long long>(size, std::min(kMinFloatSize, room), std::max(0, room)));
    };
    int width = fit(width0, area.Width());
    int height = fit(height0, area.Height());
    // The size was fitted first, so the upper bound cannot fall below the area's left edge, and
    // the result fits an int again.
    int left = int(std::clamp<long long>(rect.left, area.left, (long long)area.right - width));
    int top = int(std::clamp<long long>(rect.top, area.top, (long long)area.bottom - height));
    return Box{left, top, left + width, top + height};
}

std::vector<Box> CaptionButtons(const Box& caption, int count, int size)
{
    std::vector<Box> buttons;
    // Two pixels stay free at the right. With the caption ending at 200 and a size of 16, the
    // first button spans 182-198 and the second 165-181.
    int right = caption.right - 2;
    int top = caption.top + (caption.Height() - size) / 2;
    for (int i = 0; i < count; ++i) {
        buttons.push_back(Box{right - size, top, right, top + size});
        right -= size + 1;
    }
    return buttons;
}

// The splitter is on the pane's inner edge, so moving it right widens a left pane but narrows a
// right one: 200 with dx 30 becomes 170 on the right. If maxSize is below kMinPaneSize, the
// minimum wins.
int DraggedPaneSize(Side side, int startSize, int dx, int dy, int maxSize)
{
    int size = startSize;
    switch (side) {
    case Side::Left: size += dx; break;
    case Side::Right: size -= dx; break;
    case Side::Top: size += dy; break;
    case Side::Bottom: size -= dy; break;
    }
    return std::clamp(size, kMinPaneSize, std::max(kMinPaneSize, maxSize));
}

StatusResult ArrangeStatusBar(const Box& bar, const std::vector<StatusElement>& mainElements,
                              const std::vector<StatusElement>& extendedElements, int gap)
{
    StatusResult result;
    result.main.resize(mainElements.size());
    result.extended.resize(extendedElements.size());
    // A gap is counted after each visible element, the last included, which leaves one gap at the
    // bar's right end. In a bar from 0 to 400 with gap 4, widths 60 and 40 start at 292 and span
    // 292-352 and 356-396.
    int extendedWidth = 0;
    for (const StatusElement& element : extendedElements) {
        if (element.visible)
            extendedWidth += element.width + gap;
    }
    int x = std::max(bar.left, bar.right - extendedWidth);
    int extendedLeft = x;
    for (size_t i = 0; i < extendedElements.size(); ++i) {
        if (!extendedElements[i].visible)
            continue;
        int right = std::min(bar.right, x + extendedElements[i].width);
        result.extended[i] = Box{x, bar.top, right, bar.bottom};
        x = right + gap;
    }
    x = bar.left + gap;
    for (size_t i = 0; i < mainElements.size(); ++i) {
        if (!mainElements[i].visible)
            continue;
        // Main elements stop one gap short of the extended area. If that begins at 292, widths 200
        // and 150 give 4-204 and 208-288.
        int right = std::min(x + mainElements[i].width, extendedLeft - gap);
        // An element without room gets a zero-width box and does not advance x, so it uses up no
        // gap.
        if (right <= x) {
            result.main[i] = Box{x, bar.top, x, bar.bottom};
            continue;
        }
        result.main[i] = Box{x, bar.top, right, bar.bottom};
        x = right + gap;
    }
    return result;
}

// Rounds to the nearest position, halves upwards, by adding half the span before dividing. On a
// track from 10 to 110 with range 0 to 10, x 35 gives (250 + 50) / 100 = 3. The early return also
// prevents a division by zero.
int SliderPosFromX(int x, int trackLeft, int trackRight, int minPos, int maxPos)
{
    if (trackRight <= trackLeft || maxPos <= minPos)
        return minPos;
    // Differences of two ints need 64 bits; the result lies in the range.
    int clamped = std::clamp(x, trackLeft, trackRight);
    long long span = (long long)trackRight - trackLeft;
    long long offset = ((long long)clamped - trackLeft) * ((long long)maxPos - minPos);
    return int(minPos + (offset + span / 2) / span);
}

// Rounds down to a whole pixel, while both ends of the range land exactly on the track's ends. On
// a track from 0 to 100 with range 0 to 7, position 3 gives 42, which SliderPosFromX turns back
// into 3.
int SliderXFromPos(int pos, int trackLeft, int trackRight, int minPos, int maxPos)
{
    if (trackRight <= trackLeft || maxPos <= minPos)
        return trackLeft;
    int clamped = std::clamp(pos, minPos, maxPos);
    long long span = (long long)maxPos - minPos;
    return int(trackLeft + ((long long)clamped - minPos) * ((long long)trackRight - trackLeft) / span);
}

}  // namespace framelayout
