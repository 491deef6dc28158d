// FrameLayout.cpp: arithmetic of docking, ribbon panels, status-bar elements and
// the slider (see FrameLayout.h).
#include "platform/frame/FrameLayout.h"

#include <algorithm>
#include <set>

namespace framelayout {

namespace {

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
        int room = std::max(0, rest.right - x);
        int width = item.length <= 0 ? room : std::min(item.length, room);
        result.rects[i] = Box{x, y0, x + width, y1};
        x += width;
    }
}

void PlaceFixedBars(const std::vector<DockItem>& items, Side side, Box& rest, DockResult& result)
{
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

void PlacePane(const DockItem& item, int splitter, Box& rest, Box& rect, Box& split)
{
    int available = std::max(0, Horizontal(item.side) ? rest.Width() : rest.Height());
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

}  // namespace

DockResult ArrangeDock(const Box& client, const std::vector<DockItem>& items, int splitter)
{
    DockResult result;
    result.rects.resize(items.size());
    result.splitters.resize(items.size());
    Box rest = client;
    // Bars on the left or right edge are laid out as top bars: the frame has
    // none, and a bar must not vanish for want of a rule.
    std::vector<DockItem> bars = items;
    for (DockItem& item : bars) {
        if (!item.pane && Horizontal(item.side))
            item.side = Side::Top;
    }
    PlaceFixedBars(bars, Side::Top, rest, result);
    PlaceFixedBars(bars, Side::Bottom, rest, result);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].pane && items[i].visible)
            PlacePane(items[i], splitter, rest, result.rects[i], result.splitters[i]);
    }
    result.rest = rest;
    return result;
}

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

PanelPlan PlanPanel(const std::vector<PanelElement>& elements, int contentHeight, int minWidth)
{
    PanelPlan plan;
    plan.elements.resize(elements.size());
    int x = kPanelPadding;
    int rowHeight = contentHeight / kSmallRowsPerColumn;
    int stacked = 0;  // small elements in the open column
    int columnWidth = 0;
    auto closeColumn = [&] {
        if (stacked > 0)
            x += columnWidth + kPanelPadding;
        stacked = 0;
        columnWidth = 0;
    };
    std::vector<size_t> column;  // the small elements of the open column
    for (size_t i = 0; i < elements.size(); ++i) {
        const PanelElement& element = elements[i];
        if (element.kind == ElementKind::Small) {
            if (stacked == kSmallRowsPerColumn) {
                closeColumn();
                column.clear();
            }
            columnWidth = std::max(columnWidth, element.width);
            column.push_back(i);
            // Every element of a column is as wide as its widest one.
            for (size_t k = 0; k < column.size(); ++k) {
                int top = int(k) * rowHeight;
                plan.elements[column[k]] = Box{x, top, x + columnWidth, top + rowHeight};
            }
            ++stacked;
            continue;
        }
        closeColumn();
        column.clear();
        int width = element.kind == ElementKind::Separator ? kSeparatorWidth : element.width;
        plan.elements[i] = Box{x, 0, x + width, contentHeight};
        x += width + kPanelPadding;
    }
    closeColumn();
    plan.width = std::max(x, minWidth);
    return plan;
}

std::vector<bool> CollapsePanels(const std::vector<int>& fullWidths, int collapsedWidth,
                                 int available, int gap)
{
    std::vector<bool> collapsed(fullWidths.size(), false);
    auto total = [&] {
        int sum = 0;
        for (size_t i = 0; i < fullWidths.size(); ++i)
            sum += (collapsed[i] ? collapsedWidth : fullWidths[i]) + gap;
        return sum;
    };
    for (size_t i = fullWidths.size(); i-- > 0 && total() > available;) {
        if (fullWidths[i] > collapsedWidth)
            collapsed[i] = true;
    }
    return collapsed;
}

StatusResult ArrangeStatusBar(const Box& bar, const std::vector<StatusElement>& mainElements,
                              const std::vector<StatusElement>& extendedElements, int gap)
{
    StatusResult result;
    result.main.resize(mainElements.size());
    result.extended.resize(extendedElements.size());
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
        int right = std::min(x + mainElements[i].width, extendedLeft - gap);
        if (right <= x) {
            result.main[i] = Box{x, bar.top, x, bar.bottom};
            continue;
        }
        result.main[i] = Box{x, bar.top, right, bar.bottom};
        x = right + gap;
    }
    return result;
}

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

int SliderXFromPos(int pos, int trackLeft, int trackRight, int minPos, int maxPos)
{
    if (trackRight <= trackLeft || maxPos <= minPos)
        return trackLeft;
    int clamped = std::clamp(pos, minPos, maxPos);
    long long span = (long long)maxPos - minPos;
    return int(trackLeft + ((long long)clamped - minPos) * ((long long)trackRight - trackLeft) / span);
}

}  // namespace framelayout
