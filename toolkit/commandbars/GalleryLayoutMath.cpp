// GalleryLayoutMath.cpp: row layout, hit testing, navigation and scrolling
// arithmetic of the gallery control.
#include "toolkit/commandbars/GalleryLayoutMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gallerymath {

namespace {

// Flows gallery entries into rows and answers questions about the result: which entry is under a
// point, where a navigation key leads and how far to scroll. Layout must run first, since its
// positions, together with the same entries, form the Model that the hit test and navigation read.
// Positions stay unscrolled; HitTest and EnsureVisibleOffset apply the scroll offset themselves,
// so scrolling needs no new layout. An offset from EnsureVisibleOffset can serve as the target for
// AnimationStep, whose step AnimationTick then applies until it reports done.
bool IsEmpty(const Rect& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

} // namespace

int Layout(const Rect& items, const std::vector<Entry>& entries, bool showLabels, bool checkOnly,
    std::vector<Position>* positions)
{
    // Resets old results, so hidden labels, and entries not reached when checkOnly stops early,
    // keep empty rectangles.
    positions->assign(entries.size(), Position());
    const int itemsWidth = items.right - items.left;
    const int itemsHeight = items.bottom - items.top;
    int x = items.left, y = items.top, rowHeight = 0;
    bool firstInRow = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        Position& pos = (*positions)[i];
        if (entry.label) {
            if (!showLabels)
                continue;
            // Closes the row in progress before placing the label. When the label starts a fresh
            // row, rowHeight is 0 and nothing is added.
            y += rowHeight;
            pos.rc = Rect{items.left, y, items.right, y + entry.height};
            pos.beginRow = true;
            y += entry.height + 1;
            x = items.left;
            rowHeight = 0;
            firstInRow = true;
        } else {
            const int width = entry.width == 0 ? itemsWidth : entry.width;
            if (firstInRow) {
                pos.beginRow = true;  // never wraps, even when too wide
            } else if (x + width > items.right) {
                y += rowHeight;
                x = items.left;
                pos.beginRow = true;
                rowHeight = 0;
            }
            pos.rc = Rect{x, y, x + width, y + entry.height};
            rowHeight = std::max(rowHeight, entry.height);
            x += width;
            firstInRow = false;
        }
        // rowHeight is added because y is still the top of the open row.
        if (checkOnly && y + rowHeight - items.top > itemsHeight)
            break;
    }
    return y + rowHeight - items.top;
}

int MaxScrollOffset(int contentHeight, const Rect& items)
{
    // Content 300 high in an area from 10 to 110 gives 200; content that fits would give a
    // negative number and is held at 0.
    return std::max(0, contentHeight + items.top - items.bottom);
}

int ClampScrollOffset(int offset, int contentHeight, const Rect& items)
{
    return std::clamp(offset, 0, MaxScrollOffset(contentHeight, items));
}

int HitTest(const Model& m, int x, int y)
{
    if (!m.items.Contains(x, y))
        return -1;
    for (int i = 0; i < m.Count(); ++i) {
        Rect rc = m.positions[i].rc;
        rc.top -= m.scrollOffset;
        rc.bottom -= m.scrollOffset;
        // Entries are laid out from top to bottom, so the ones after this lie no higher and the
        // search can end.
        if (rc.top > m.items.bottom)
            break;
        if (!m.Valid(i) || m.IsLabel(i) || !m.entries[i].enabled || IsEmpty(rc))
            continue;
        if (rc.Contains(x, y))
            return i;
    }
    return -1;
}

int GetNextItem(const Model& m, int start, int step)
{
    const int n = std::min<int>(m.Count(), static_cast<int>(m.entries.size()));
    if (n == 0 || step == 0)
        return -1;
    const bool fromNone = start < 0 || start >= n;
    // Starting backwards from -1 has to begin at the last entry, as start + step would give -2.
    int i = (start == -1 && step == -1) ? n - 1 : start + step;
    bool wrapped = false;
    // The bound covers a full pass, one wrap and the return to start, so the loop ends even if no
    // entry qualifies.
    for (int guard = 0; guard <= 2 * n + 2; ++guard) {
        if (i < 0 || i >= n) {
            if (fromNone || wrapped)
                return -1;
            wrapped = true;
            i = i < 0 ? n - 1 : 0;
            continue;
        }
        // Back at the start, no other entry qualified; the start is the answer unless it is itself
        // a label.
        if (i == start)
            return m.entries[i].label ? -1 : start;
        if (!m.entries[i].label)
            return i;
        i += step;
    }
    return -1;
}

bool WrappedAround(int start, int step, int found)
{
    if (start < 0 || found < 0)
        return false;
    // Landing on the start itself counts as wrapped, because the walk went all the way round to
    // reach it.
    return step > 0 ? found <= start : found >= start;
}

int GetItemInColumn(const Model& m, int start, int step)
{
    if (m.Count() == 0)
        return -1;
    if (!m.Valid(start))
        return GetNextItem(m, -1, step < 0 ? -1 : 1);
    // Columns are matched by exact left edge, so rows whose entries have different widths may be
    // passed over until an edge lines up.
    const int left = m.positions[start].rc.left;
    for (int i = start + (step < 0 ? -1 : 1); i >= 0 && i < m.Count(); i += step < 0 ? -1 : 1)
        if (!m.IsLabel(i) && !IsEmpty(m.positions[i].rc) && m.positions[i].rc.left == left)
            return i;
    return -1;
}

int GetItemOnPage(const Model& m, int start, int step)
{
    if (m.Count() == 0)
        return -1;
    const bool forward = step > 0;
    // With no usable start, the page is measured from the first non-label entry going forward, or
    // the last going back.
    if (!m.Valid(start) || m.IsLabel(start)) {
        start = GetNextItem(m, -1, forward ? 1 : -1);
        if (start < 0)
            return -1;
    }
    const int page = m.items.bottom - m.items.top;
    int found = start;
    if (forward) {
        const int bottom = m.positions[start].rc.bottom;
        for (int i = start + 1; i < m.Count(); ++i) {
            const int below = m.positions[i].rc.bottom - bottom;
            if (below > page)
                break;
            // Later matches overwrite earlier ones, so the answer is the last entry less than a
            // page further down. With a page of 100 and rows of 20, that is the last entry four
            // rows below; with no match the start stays.
            if (!m.IsLabel(i) && below < page)
                found = i;
        }
    } else {
        const int top = m.positions[start].rc.top;
        for (int i = start - 1; i >= 0; --i) {
            const int above = top - m.positions[i].rc.top;
            if (above > page)
                break;
            if (!m.IsLabel(i) && above < page)
                found = i;
        }
    }
    return found;
}

int GetItemInRow(const Model& m, int start, int step)
{
    if (m.Count() == 0)
        return -1;
    // An area too narrow for two default entries acts as a single column, so left and right become
    // previous and next over the whole list.
    if (m.items.right - m.items.left < 2 * m.entryWidth || m.entryWidth == 0 || !m.Valid(start))
        return GetNextItem(m, start, step < 0 ? -1 : 1);
    auto rowStart = [&](int i) {
        while (i > 0 && !m.positions[i].beginRow)
            --i;
        return i;
    };
    if (step < 0) {
        // Inside a row the nearest earlier non-empty entry is taken; only an entry that begins its
        // row goes on to wrap to the row's end.
        if (!m.positions[start].beginRow) {
            for (int i = start - 1; i >= 0; --i)
                if (!IsEmpty(m.positions[i].rc))
                    return i;
        }
        // From the row's start to its last entry.
        int last = start;
        for (int i = start + 1; i < m.Count() && !m.positions[i].beginRow; ++i)
            if (!IsEmpty(m.positions[i].rc))
                last = i;
        return last;
    }
    const int next = start + 1;
    if (next < m.Count() && !IsEmpty(m.positions[next].rc) && !m.positions[next].beginRow)
        return next;
    return rowStart(start);
}

int EnsureVisibleOffset(const Model& m, int index, bool showLabels)
{
    if (!m.Valid(index))
        return m.scrollOffset;
    const Rect& rc = m.positions[index].rc;
    const int itemsHeight = m.items.bottom - m.items.top;
    if (rc.top - m.scrollOffset < m.items.top) {
        int top = rc.top;
        if (showLabels) {
            // Room is the height left once the entry itself is in view. A label is used only if
            // its top is no further above the entry than that, otherwise showing the label would
            // push the entry's bottom out of the area.
            const int room = itemsHeight - (rc.bottom - rc.top);
            for (int i = index - 1; i >= 0; --i) {
                const Rect& other = m.positions[i].rc;
                if (IsEmpty(other))
                    continue;
                if (rc.top - other.top > room)
                    break;
                if (m.IsLabel(i)) {
                    top = other.top;
                    break;
                }
            }
        }
        return top - m.items.top;
    }
    // An entry with its bottom at 270 in an area ending at 100 needs offset 170, the smallest
    // scroll that shows its last row.
    if (rc.bottom - m.scrollOffset > m.items.bottom)
        return rc.bottom - m.items.bottom;
    return m.scrollOffset;
}

double AnimationStep(int current, int target, int repeatInterval)
{
    const double divisor = repeatInterval > 200 ? 8.0 : 3.0;
    double step = (target - current) / divisor;
    // AnimationTick truncates the step to whole pixels, so a fraction below 1 would never move the
    // offset.
    if (step > 0 && step < 1)
        step = 1;
    else if (step < 0 && step > -1)
        step = -1;
    return step;
}

int AnimationTick(int current, int target, double step, bool* done)
{
    // From 0 to 100 with a step of 33.3 the ticks give 33, 66 and 99, then 100, because the
    // remaining distance no longer exceeds the step. Landing on the target itself prevents
    // overshoot.
    if (std::abs(target - current) > std::fabs(step)) {
        *done = false;
        return current + static_cast<int>(step);
    }
    *done = true;
    return target;
}

} // namespace gallerymath
