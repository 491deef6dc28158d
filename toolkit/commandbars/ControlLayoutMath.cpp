// ControlLayoutMath.cpp: the flow and grouped layout arithmetic of command
// bars (see ControlLayoutMath.h).
#include "toolkit/commandbars/ControlLayoutMath.h"

#include <algorithm>

namespace controllayout {

namespace {
// Every search below halves a range of at most 0x7FFF pixels or reduces a
// style; the bound only guards against a measure that does not shrink.
constexpr int kMaxSearchSteps = 64;
// Used as a width that no total of controls is expected to reach, so only a break flag, or a group
// start under ModeReflow, still wraps a control.
constexpr int kOneRow = 0x7FFF;

void MoveBy(Box& box, int dx, int dy)
{
    box.left += dx;
    box.right += dx;
    box.top += dy;
    box.bottom += dy;
}
} // namespace

// The gap lies before the control at index and is chosen by that control's own beginGroup, so
// callers leave it out for the first control of a row.
int Layout::GapAlong(int index) const
{
    return records[index].beginGroup ? spacing.separatorAlong : spacing.along;
}

int Layout::GapAcross(int index) const
{
    return records[index].beginGroup ? spacing.separatorAcross : spacing.across;
}

int Layout::ExtentAlong(int index, bool vertical) const
{
    return vertical ? records[index].size.cy : records[index].size.cx;
}

// Sets marks only; the rectangles stay stale until MeasureRows runs. Old marks are cleared first,
// so the searches can call it repeatedly with different widths. ModeStretch is added when a
// control wraps or is hidden for lack of room, but not for a break flag. Even an empty collection
// answers one row.
int Layout::WrapRows(int width, unsigned* mode)
{
    const bool vertical = (*mode & ModeVertical) != 0;
    const int count = static_cast<int>(records.size());
    for (Record& record : records)
        record.wrap = record.hidden = false;
    int rows = 0;
    int position = 0;
    bool firstInRow = true;
    int rowStart = -1;
    for (int i = 0; i < count; ++i) {
        Record& record = records[i];
        if (!record.visible)
            continue;
        const int extent = ExtentAlong(i, vertical);
        // A break control opens a row whatever room is left. On the first visible control the flag
        // has no effect, because that control already starts a row.
        if ((record.flags & FlagBreak) != 0 && !firstInRow) {
            record.wrap = true;
            ++rows;
            position = extent;
            rowStart = i;
            continue;
        }
        const int newPosition = position + extent + (firstInRow ? 0 : GapAlong(i));
        // The first visible control is accepted even when it is wider than the width, so a width
        // of 0 gives one control per row instead of failing. Under ModeReflow a group start is
        // refused even where there is room.
        const bool fits = firstInRow ||
            !(width < newPosition || ((*mode & ModeReflow) != 0 && record.beginGroup));
        if (fits) {
            if (firstInRow)
                rowStart = i;
            position = newPosition;
            firstInRow = false;
            continue;
        }
        if ((*mode & ModeShrink) != 0) {
            // What does not fit is hidden (and offered by the expand button)
            // up to the next control that starts a row of its own.
            int next = i;
            for (; next < count; ++next) {
                if (next > i && records[next].visible && (records[next].flags & FlagBreak) != 0)
                    break;
                records[next].hidden = true;
            }
            *mode |= ModeStretch;
            if (next >= count)
                return rows + 1;
            // The loop's increment then lands on the break control, which opens the next row
            // through the branch above.
            i = next - 1;
            continue;
        }
        // A group that does not fit wraps as a whole.
        int wrapAt = i;
        // Looks back for the start of the group that overflowed. With width 100, no gaps and four
        // controls of 30, the fourth would reach 120; if the third begins a group, the wrap goes
        // there and both move down. The search stops short of rowStart, so a group that already
        // starts the row is split at i, and each wrap lies beyond the last one.
        for (int k = i; k > rowStart; --k) {
            if (records[k].visible && records[k].beginGroup) {
                wrapAt = k;
                break;
            }
        }
        records[wrapAt].wrap = true;
        ++rows;
        rowStart = wrapAt;
        position = ExtentAlong(wrapAt, vertical);
        // Steps back to the wrapped control, whose extent is already in position, so the controls
        // after it are tested again against the new row.
        i = wrapAt;
        *mode |= ModeStretch;
    }
    return rows + 1;
}

// Works from the origin without borders. Horizontal rows grow downwards, while vertical columns
// grow leftwards from x = 0 and so have negative coordinates until FinishRows moves them. The
// first placed control ignores its wrap mark, so no empty row precedes it.
Extent Layout::MeasureRows(bool vertical)
{
    int x = 0, y = 0, thickness = 0, minLeft = 0;
    bool first = true;
    Extent result;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        if (!Placed(i))
            continue;
        Record& record = records[i];
        const int w = record.size.cx, h = record.size.cy;
        if (!vertical) {
            if (record.wrap && !first) {
                x = 0;
                y += GapAcross(i) + thickness;
                thickness = 0;
            } else if (!first) {
                x += GapAlong(i);
            }
            x += w;
            thickness = std::max(thickness, h);
            record.rect = {x - w, y, x, y + h};
            result.cx = std::max(result.cx, x);
        } else {
            if (record.wrap && !first) {
                // Here x is the right edge of the column. After a column 24 wide and a gap of 2
                // the next one ends at -26; if it is 20 wide it starts at -46, and the width
                // becomes 46.
                x -= GapAcross(i) + thickness;
                y = 0;
                thickness = 0;
            } else if (!first) {
                y += GapAlong(i);
            }
            record.rect = {x - w, y, x, y + h};
            thickness = std::max(thickness, w);
            y += h;
            minLeft = std::min(minLeft, x - w);
        }
        result.cy = std::max(result.cy, record.rect.bottom);
        first = false;
    }
    if (vertical)
        result.cx = -minLeft;
    return result;
}

// The result is the set of wrap and hidden marks left by the last WrapRows call; the caller must
// run MeasureRows afterwards to get rectangles and a size.
void Layout::SizeToFit(int length, unsigned callerMode)
{
    // The mode is the search's own: what its wraps add (a wrapped bar takes
    // the full length) never reaches the caller. A bar sized by this search
    // is as wide as its narrowest wrap; stretched to the length it would be
    // as wide as the length, and with a height as the length (a floating bar
    // resized by its top or bottom edge) as wide as that height.
    unsigned searchMode = callerMode;
    unsigned* mode = &searchMode;
    const bool vertical = (*mode & ModeVertical) != 0;
    // Searches between the narrowest layout and the single-row one, as a wider bar is a lower one.
    // The bounds move to measured widths, not to the midpoint, which skips widths that would wrap
    // alike.
    if ((*mode & ModeLengthIsHeight) != 0) {
        WrapRows(0, mode);
        Extent low = MeasureRows(vertical);
        int lo = low.cx;
        WrapRows(kOneRow, mode);
        int hi = MeasureRows(vertical).cx;
        for (int step = 0; lo < hi && step < kMaxSearchSteps; ++step) {
            WrapRows((lo + hi) / 2, mode);
            Extent measured = MeasureRows(vertical);
            if (measured.cy > length) {
                // The same extent as the last one that was too tall means the search no longer
                // advances, so the wider bound is taken.
                if (measured == low) {
                    WrapRows(hi, mode);
                    break;
                }
                low = measured;
                lo = measured.cx;
            } else if (measured.cy == length) {
                break;
            } else {
                hi = measured.cx;
            }
        }
        return;
    }
    const int rows = WrapRows(length, mode);
    // If width 0 gives the same number of rows, no narrower wrap has to be searched for.
    if (WrapRows(0, mode) != rows && length > 0) {
        // From here hi keeps the wanted number of rows and lo does not. Three controls of 30
        // without gaps in a length of 70 take two rows; the bounds close in on 59 and 60, and 60
        // is used.
        int lo = 0, hi = length;
        for (int step = 0; lo < hi && step < kMaxSearchSteps; ++step) {
            const int mid = (hi + lo) / 2;
            if (WrapRows(mid, mode) != rows) {
                if (lo == mid) {
                    WrapRows(hi, mode);
                    break;
                }
                lo = mid;
            } else {
                hi = mid;
            }
        }
    }
    // Wraps once more at the width the rows really take, which may be less than the width tried.
    WrapRows(MeasureRows(vertical).cx, mode);
}

// Halves between the one-control-per-row layout and the single row: a result taller than wide
// raises the lower bound, a wider one lowers the upper. It ends at an exact square, when a layout
// repeats or when the bounds meet. It works on the caller's mode, so a ModeStretch added by its
// wraps remains set.
void Layout::MakeSquare(unsigned* mode)
{
    const bool vertical = (*mode & ModeVertical) != 0;
    WrapRows(0, mode);
    Extent narrow = MeasureRows(vertical);
    WrapRows(kOneRow, mode);
    int d = MeasureRows(vertical).cx;
    for (int step = 0; narrow.cx < d && step < kMaxSearchSteps; ++step) {
        WrapRows((narrow.cx + d) / 2, mode);
        Extent measured = MeasureRows(vertical);
        if (measured.cy > measured.cx) {
            if (measured == narrow)
                break;
            narrow = measured;
        } else {
            if (measured.cy >= measured.cx)
                break;
            d = measured.cx;
        }
    }
}

// Expects size without borders and rectangles fresh from the measuring step, since it shifts them
// in place; a second call would shift them again. The borders are added to size last because the
// row arithmetic needs the inner size.
void Layout::FinishRows(Extent* size, unsigned mode, Box borders, bool grouped)
{
    if ((mode & ModeCommit) != 0) {
        const bool vertical = (mode & ModeVertical) != 0;
        const int count = static_cast<int>(records.size());
        std::vector<std::vector<int>> rows;
        for (int i = 0; i < count; ++i) {
            if (!Placed(i))
                continue;
            // Adding the width brings the negative coordinates of vertical columns back inside the
            // bar, with the first column at the right edge.
            MoveBy(records[i].rect, borders.left + (vertical ? size->cx : 0), borders.top);
            if (rows.empty() || records[i].wrap)
                rows.emplace_back();
            rows.back().push_back(i);
        }
        for (const std::vector<int>& row : rows) {
            int thickness = 0, top = records[row.front()].rect.top;
            for (int i : row) {
                thickness = std::max(thickness, vertical ? records[i].size.cx : records[i].size.cy);
                top = std::min(top, records[i].rect.top);
            }
            // A single row fills the bar's whole inner thickness, so its controls are also centred
            // when a row thickness has enlarged the bar.
            if (rows.size() == 1)
                thickness = vertical ? size->cx : size->cy;
            for (int i : row) {
                Record& record = records[i];
                if (!vertical) {
                    // The row rectangle spans the full inner width and is the same for the whole
                    // row. A control 22 high in a row of 30 then moves down by 4; grouped controls
                    // keep their place in the stack.
                    record.rowRect = {borders.left, top, size->cx + borders.left, top + thickness};
                    if (!grouped)
                        MoveBy(record.rect, 0, (thickness - record.size.cy) / 2);
                } else {
                    record.rowRect = {record.rect.right - thickness, borders.top, record.rect.right,
                        size->cy + borders.top};
                    if (!grouped)
                        MoveBy(record.rect, -((thickness - record.size.cx) / 2), 0);
                }
            }
        }
    }
    size->cx += borders.left + borders.right;
    size->cy += borders.top + borders.bottom;
}

// Must follow FinishRows: size includes the borders here, and the rectangles already lie inside
// them.
void Layout::AlignAndStretch(Extent size, Box borders, unsigned mode)
{
    const bool vertical = (mode & ModeVertical) != 0;
    const int farEnd = vertical ? size.cy - borders.bottom : size.cx - borders.right;
    const int start = vertical ? borders.top : borders.left;
    const int count = static_cast<int>(records.size());
    auto shift = [vertical](Record& record, int amount) {
        MoveBy(record.rect, vertical ? 0 : amount, vertical ? amount : 0);
    };
    auto nearEdge = [vertical](const Record& r) { return vertical ? r.rect.top : r.rect.left; };
    auto farEdge = [vertical](const Record& r) { return vertical ? r.rect.bottom : r.rect.right; };

    int end = farEnd;
    int firstRightAligned = count;
    // Packs trailing right-aligned controls from the end without gaps. With the far end at 300, a
    // last control of 60 goes to 240–300 and one of 40 before it to 200–240. The walk ends at a
    // control without the flag, at one that would pass the near border, or after one that starts a
    // row.
    for (int i = count - 1; i >= 0; --i) {
        if (!Placed(i))
            continue;
        Record& record = records[i];
        if ((record.flags & FlagRightAlign) == 0)
            break;
        const int extent = farEdge(record) - nearEdge(record);
        if (end - extent < start)
            break;
        shift(record, end - farEdge(record));
        end -= extent;
        firstRightAligned = i;
        if (record.wrap)
            break;
    }

    std::vector<std::vector<int>> rows;
    for (int i = 0; i < count; ++i) {
        if (!Placed(i))
            continue;
        // A row is opened even if its controls are all right-aligned and left out, so that the
        // last entry still stands for the last row, the one shortened by those controls.
        if (rows.empty() || records[i].wrap)
            rows.emplace_back();
        if (i < firstRightAligned)
            rows.back().push_back(i);
    }
    for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) {
        const std::vector<int>& row = rows[r];
        if (row.empty())
            continue;
        int stretching = 0;
        for (int i : row)
            stretching += (records[i].flags & FlagStretch) != 0;
        const int rowEnd = r == static_cast<int>(rows.size()) - 1 ? end : farEnd;
        // A row that is already full or too long gives no room and is left as it is.
        int room = rowEnd - farEdge(records[row.back()]);
        if (stretching == 0 || room < 1)
            continue;
        int handedOut = 0;
        for (int i : row) {
            Record& record = records[i];
            // Shifting comes before the flag test, because controls that don't stretch must also
            // make way for the shares handed out before them.
            shift(record, handedOut);
            if ((record.flags & FlagStretch) == 0)
                continue;
            // Dividing what is left each time uses up the remainder: 10 pixels among three
            // controls become 3, 3 and 4.
            const int share = room / stretching;
            (vertical ? record.rect.bottom : record.rect.right) += share;
            handedOut += share;
            room -= share;
            --stretching;
        }
    }
}

// Only a real change sets restyled, which makes GroupLayout measure the control again; the size is
// out of date until then.
void Layout::SetStyle(int index, int style)
{
    if (records[index].style != style) {
        records[index].style = style;
        records[index].restyled = true;
    }
}

// Gives every visible control its largest style to start from and clears the marks, which the
// grouped road doesn't reset through WrapRows.
void Layout::ReduceStyles()
{
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        if (!records[i].visible)
            continue;
        SetStyle(i, records[i].largeIcon ? StyleIconAndCaptionBelow : StyleIconAndCaption);
        records[i].wrap = records[i].hidden = false;
    }
}

// Fills stacks from top to bottom, then moves right. With a limit of 66, three controls 22 high
// share a stack and a fourth starts the next. Only a group start adds a gap, and not before the
// first control. The height is at least the limit, or that of the tallest control.
Extent Layout::GroupLayout(int limit)
{
    int x = 0, y = 0, stackWidth = 0, tallest = 0;
    bool first = true;
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        if (!Placed(i))
            continue;
        Record& record = records[i];
        // Without a measure function the old size stays in use, though the mark is cleared.
        if (record.restyled) {
            if (measure)
                record.size = measure(i, record.style);
            record.restyled = false;
        }
        const int w = record.size.cx, h = record.size.cy;
        const bool newStack = first || record.beginGroup || record.style == StyleIconAndCaptionBelow ||
            y + h > limit;
        if (newStack) {
            if (!first)
                x += stackWidth + (record.beginGroup ? 6 : 0);
            y = 0;
            stackWidth = 0;
        }
        record.rect = {x, y, x + w, y + h};
        y += h;
        stackWidth = std::max(stackWidth, w);
        tallest = std::max(tallest, h);
        first = false;
    }
    return {x + stackWidth, std::max(limit, tallest)};
}

// Lowers three neighbouring shown controls, searching from the end so that the leading ones keep
// their large style longest. First come three large buttons of one group, then any three with a
// large one among them, and last three of equal height that lose their captions. False means
// nothing is left to lower, as with fewer than three shown controls.
bool Layout::ReduceOneRun()
{
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(records.size()); ++i)
        if (Placed(i))
            shown.push_back(i);
    const int n = static_cast<int>(shown.size());
    auto style = [&](int k) { return records[shown[k]].style; };
    auto restyle = [&](int k, int to) {
        for (int j = k - 2; j <= k; ++j)
            SetStyle(shown[j], to);
    };
    for (int k = n - 1; k >= 2; --k) {
        if (style(k) == StyleIconAndCaptionBelow && style(k - 1) == StyleIconAndCaptionBelow &&
            style(k - 2) == StyleIconAndCaptionBelow && !records[shown[k]].beginGroup &&
            !records[shown[k - 1]].beginGroup) {
            restyle(k, StyleIconAndCaption);
            return true;
        }
    }
    for (int k = n - 1; k >= 2; --k) {
        if (style(k) == StyleIconAndCaptionBelow || style(k - 1) == StyleIconAndCaptionBelow ||
            style(k - 2) == StyleIconAndCaptionBelow) {
            restyle(k, StyleIconAndCaption);
            return true;
        }
    }
    for (int k = n - 1; k >= 2; --k) {
        // These heights come from the last GroupLayout, so a layout has to run between two
        // reductions.
        const int h = records[shown[k]].size.cy;
        if (style(k) == StyleIconAndCaption && style(k - 1) == StyleIconAndCaption &&
            style(k - 2) == StyleIconAndCaption && records[shown[k - 1]].size.cy == h &&
            records[shown[k - 2]].size.cy == h) {
            restyle(k, StyleIcon);
            return true;
        }
    }
    return false;
}

Extent Layout::ShrinkGroups(int length, unsigned* mode, int limit)
{
    Extent extent = GroupLayout(limit);
    // Each pass lowers the style of three controls; styles only go down.
    for (int step = 0; extent.cx >= length && step < 4 * static_cast<int>(records.size()) + 4; ++step) {
        if (!ReduceOneRun())
            break;
        extent = GroupLayout(limit);
    }
    // When lower styles are not enough, controls that end beyond the length are hidden, except the
    // first one shown. The rectangles tested are those of the last layout, and a new layout then
    // closes the gaps.
    if (extent.cx >= length && (*mode & ModeShrink) != 0) {
        bool first = true;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            if (!Placed(i))
                continue;
            if (!first && records[i].rect.right > length) {
                SetStyle(i, StyleIcon);
                records[i].hidden = true;
            }
            first = false;
        }
        extent = GroupLayout(limit);
    }
    return extent;
}

// The length excludes the borders. ModeStretch is set once the large styles turn out too wide, so
// Flow then widens the bar to its full length.
Extent Layout::GroupedLayout(int length, unsigned* mode, int limit)
{
    ReduceStyles();
    Extent extent = GroupLayout(limit);
    if (extent.cx > length) {
        extent = ShrinkGroups(length, mode, limit);
        *mode |= ModeStretch;
    }
    return extent;
}

// The order matters: wrapping and measuring give an inner size, thickness and stretching may
// enlarge it, and FinishRows adds the borders that AlignAndStretch relies on.
Extent Layout::Flow(FlowParams params, unsigned* mode)
{
    const Box& b = params.borders;
    const bool vertical = (*mode & ModeVertical) != 0;
    Extent size;
    if (params.grouped) {
        const int available = params.length - (vertical ? b.top + b.bottom : b.left + b.right);
        size = GroupedLayout(available, mode, params.groupLimit);
    } else {
        if ((*mode & ModeReflow) != 0) {
            WrapRows(params.mruWidth, mode);
            Extent measured = MeasureRows(vertical);
            // Only without a remembered width is a tall, narrow result made square: 40 by 130
            // qualifies, as 120 is less than 130.
            if (measured.cx * 3 < measured.cy && params.mruWidth < 1)
                MakeSquare(mode);
            else
                WrapRows(measured.cx, mode);
        } else if ((*mode & ModeDockedHorizontally) != 0) {
            WrapRows(params.length - b.left - b.right, mode);
        } else if (vertical) {
            WrapRows(params.length - b.top - b.bottom, mode);
        } else {
            SizeToFit(params.length - ((*mode & ModeLengthIsHeight) != 0 ? b.top + b.bottom : b.left + b.right),
                *mode);
        }
        size = MeasureRows(vertical);
    }
    // The given thickness includes the borders, so they are taken off before comparing with the
    // inner size.
    if (params.rowThickness > 0) {
        if ((*mode & ModeDockedHorizontally) != 0)
            size.cy = std::max(size.cy, params.rowThickness - b.top - b.bottom);
        else
            size.cx = std::max(size.cx, params.rowThickness - b.left - b.right);
    }
    // Tested only now because the wrapping above may have added the bit.
    if ((*mode & ModeStretch) != 0) {
        if (vertical)
            size.cy = std::max(size.cy, params.length - b.top - b.bottom);
        else
            size.cx = std::max(size.cx, params.length - b.left - b.right);
    }
    FinishRows(&size, *mode, b, params.grouped);
    // Grouped bars skip this step, as their controls are stacked and not laid end to end.
    if ((*mode & ModeCommit) != 0 && !params.grouped)
        AlignAndStretch(size, b, *mode);
    return size;
}

} // namespace controllayout
