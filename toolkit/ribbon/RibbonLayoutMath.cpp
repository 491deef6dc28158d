// RibbonLayoutMath.cpp: the ribbon's heights, a group's measuring,
// reduction and placing, and the reduction of a row of groups.
#include "toolkit/ribbon/RibbonLayoutMath.h"

#include <algorithm>
#include <cstdlib>

namespace ribbonlayout {

int RibbonRowHeight(int editHeight)
{
    return std::max(editHeight, 22);
}

int TabRowHeight(int ribbonRowHeight)
{
    // The result jumps from 23 to 25 because RibbonRowHeight never answers below 22: a row of 22
    // gives 23, a row of 23 gives 25.
    return ribbonRowHeight < 23 ? 23 : ribbonRowHeight + 2;
}

int GroupCaptionHeight(int fontHeight, int menuFontHeight)
{
    // Logical font heights are usually negative, so only the magnitude counts.
    int h = std::abs(fontHeight);
    if (h < 12)
        h = std::abs(menuFontHeight);
    // The integer division rounds down before the last test: a font of 12 counts as 11, 11 * 144 /
    // 96 gives 16, and that becomes 17; a font of 15 gives 22.
    h = (h < 13 ? 11 : h) * 144 / 96;
    return h <= 16 ? 17 : h;
}

int CaptionHeight(int systemCaptionHeight)
{
    return std::max(systemCaptionHeight + 1, 18);
}

bool IsRibbonShown(int width, int height, int minWidth, int minHeight)
{
    return width >= minWidth && height >= (minHeight == -1 ? minWidth : minHeight);
}

int RibbonHeight(const BarHeights& h)
{
    int height = h.captionHeight + h.frameTopBorder + h.groupRowHeight + h.tabRowHeight;
    if (h.quickAccessBelow)
        height += h.quickAccessHeight + 1;
    // Two pixels close the bar only when neither the groups nor the quick access bar stand below
    // the tab row.
    if (!h.groupsShown && !h.quickAccessBelow)
        height += 2;
    return height;
}

int GroupClientHeight(int overrideHeight, int ribbonRowHeight)
{
    return overrideHeight > 0 ? overrideHeight : 3 * ribbonRowHeight;
}

int GroupHeight(int overrideHeight, int clientHeight, int groupCaptionHeight)
{
    return overrideHeight > 0 ? overrideHeight : clientHeight + groupCaptionHeight + 10;
}

int ControlRows(const GroupMetrics& m)
{
    // With rows of 22 and a caption of 17, GroupHeight gives 66 + 17 + 10 = 93, and (93 - 2 - 17)
    // / 22 makes 3 rows. A button height of 0 answers 0, which also keeps Reduce from trying any
    // run of controls.
    return m.buttonHeight > 0 ? (m.groupHeight - 2 - m.captionHeight) / m.buttonHeight : 0;
}

namespace {

// Asks for a size only when the style differs from the one last measured. measuredStyle starts at
// -1, which matches no style, so the first pass measures each record. A control whose text changes
// while its style stays needs measuredStyle reset, or the old size remains in use.
void MeasureIfChanged(GroupLayout& g, int i, const Measure& measure)
{
    Record& r = g.records[size_t(i)];
    if (r.measuredStyle != r.style) {
        r.size = measure(i, r.style);
        r.measuredStyle = r.style;
    }
}

// ---- the column layout ----

int LayoutColumns(GroupLayout& g, const GroupMetrics& m, const Measure& measure)
{
    const int h = m.groupHeight - 9 - m.captionHeight;
    int x = 2, columnWidth = 0, nextY = 0, right = 0;
    for (int i = 0; i < int(g.records.size()); ++i) {
        MeasureIfChanged(g, i, measure);
        Record& r = g.records[size_t(i)];
        // A large control opens its own column; other controls stack until the next one would pass
        // h. For a group height of 93 and a caption of 17, h is 67, so three controls of 22 (66)
        // share a column and a fourth starts the next.
        const bool newColumn = i == 0 || r.columnBreak || r.style == StyleLarge || nextY + r.size.cy > h;
        int y = 0;
        if (newColumn) {
            // columnWidth still holds the widest control of the column being left, so x must move
            // on before it is overwritten.
            if (i != 0)
                x += columnWidth + (r.beginGroup ? 6 : 0);
            columnWidth = r.size.cx;
        } else {
            y = nextY;
            columnWidth = std::max(columnWidth, r.size.cx);
        }
        r.rect = Box{x, y, x + r.size.cx, y + r.size.cy};
        nextY = r.rect.bottom;
        right = std::max(right, r.rect.right);
    }
    return right + 2;
}

// ---- rows of button groups ----

void RunningWidths(GroupLayout& g)
{
    // Runs backwards because each record adds the sum of its follower. Widths 20, 30, 25 with a
    // break at the third give 50, 30, 25: the first record of a button group then holds the width
    // of the whole group.
    for (int i = int(g.records.size()) - 1; i >= 0; --i) {
        Record& r = g.records[size_t(i)];
        const bool endsHere = i + 1 >= int(g.records.size()) || g.records[size_t(i + 1)].columnBreak;
        r.runningWidth = r.size.cx + (endsHere ? 0 : g.records[size_t(i + 1)].runningWidth);
    }
}

// Marks the records that start a row; answers how many do. *pSingle gets
// the running width of a pass that wrapped nothing.
int AssignWraps(GroupLayout& g, int limit, bool force, int* pSingle = nullptr)
{
    int x = 0, wraps = 0;
    for (int i = 0; i < int(g.records.size()); ++i) {
        Record& r = g.records[size_t(i)];
        // A row can start only where a button group starts, so a group is never split. The break
        // flag wraps at any width. Without force, the width may cause only the first wrap, and
        // none once a flag has wrapped; with force, it may wrap again and again.
        r.wrap = i > 0 && r.columnBreak && (r.breakFlag || ((force || wraps == 0) && x + r.runningWidth >= limit));
        if (r.wrap) {
            x = r.size.cx;
            ++wraps;
        } else {
            x += r.size.cx + (r.beginGroup && i > 0 ? 3 : 0);
        }
    }
    if (pSingle != nullptr)
        *pSingle = x;
    return wraps;
}

// Turns the wrap marks into rectangles relative to the group. Rows are stacked by the tallest
// record of the row above, and a record that wraps loses its 3 pixel group gap. The vertical
// spreading is left to LayoutGrouping.
int LayoutRows(GroupLayout& g)
{
    int x = 0, y = 0, tallest = 0, right = 0;
    for (int i = 0; i < int(g.records.size()); ++i) {
        Record& r = g.records[size_t(i)];
        if (i > 0 && r.wrap) {
            x = 0;
            y += tallest;
            tallest = 0;
        } else if (i > 0 && r.beginGroup) {
            x += 3;
        }
        r.rect = Box{x + 2, y, x + 2 + r.size.cx, y + r.size.cy};
        x += r.size.cx;
        tallest = std::max(tallest, r.size.cy);
        right = std::max(right, r.rect.right);
    }
    return right + 4;
}

bool TryThreeRows(GroupLayout& g, int singleWidth)
{
    int buttonGroups = 0;
    for (int i = 0; i < int(g.records.size()); ++i)
        buttonGroups += (i == 0 || g.records[size_t(i)].columnBreak) ? 1 : 0;
    if (buttonGroups < 3)
        return false;
    // Three button groups need no search: each one takes a row of its own.
    if (buttonGroups == 3) {
        for (int i = 0; i < int(g.records.size()); ++i)
            g.records[size_t(i)].wrap = i > 0 && g.records[size_t(i)].columnBreak;
        return true;
    }
    // Halves the range to find the smallest width limit that wraps at most twice, which gives the
    // narrowest three rows. It relies on a wider limit never needing more wraps.
    int low = 0, high = singleWidth;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (AssignWraps(g, mid, true) <= 2)
            high = mid;
        else
            low = mid + 1;
    }
    // The last limit tried need not be the one found, and each try overwrites the wrap marks, so
    // they are set once more for the answer.
    AssignWraps(g, low, true);
    return true;
}

int LayoutGrouping(GroupLayout& g, const GroupMetrics& m, const Measure& measure)
{
    for (int i = 0; i < int(g.records.size()); ++i)
        MeasureIfChanged(g, i, measure);
    // Needs the sizes measured above, and AssignWraps needs its sums, so this order must stay.
    RunningWidths(g);
    const int h = m.groupHeight - (m.captionHeight + 9);
    const int rowHeight = m.rowHeight;
    int single = 0;
    // At a limit of 32000 ordinary widths do not wrap, so this pass counts the rows the break
    // flags demand and yields the width of everything in one row.
    const int forced = AssignWraps(g, 32000, false, &single);
    int rows;
    // Flagged breaks settle the rows by themselves. Otherwise there is one row if two do not fit
    // the height, three if they fit and Reduce has set rowMode to 3, and else a wrap at the first
    // button group that reaches half the one-row width.
    if (forced > 0)
        rows = forced + 1;
    else if (h < 2 * rowHeight)
        rows = 1;
    else if (h >= 3 * rowHeight && g.rowMode == 3 && TryThreeRows(g, single))
        rows = 3;
    else
        rows = AssignWraps(g, single / 2, false) + 1;
    const int width = LayoutRows(g);
    // The spare height is spread over the rows.
    const int spare = h - rowHeight * rows;
    // For h = 67 and two rows of 22 the spare is 23: the first row moves down (23 + 1) / 3 = 8,
    // the second by 8 + (23 - 8) / 2 = 15, which leaves 8 below.
    int offset = (spare + 1) / (rows + 1);
    int rowsLeft = rows;
    for (int i = 0; i < int(g.records.size()); ++i) {
        Record& r = g.records[size_t(i)];
        if (i > 0 && r.wrap && rowsLeft > 0) {
            offset += (spare - offset) / rowsLeft;
            --rowsLeft;
        }
        r.rect.top += offset;
        r.rect.bottom += offset;
    }
    return width;
}

// ---- reduction runs ----

// Walks end indexes from the last record down to 2; take(i) tries a run
// ending at i and answers the next end index to try (or a value above i
// when it applied the run).
bool WalkRuns(const GroupLayout& g, const std::function<int(int)>& take)
{
    int i = int(g.records.size()) - 1;
    while (i >= 2) {
        // A run may not cross into another button group, so a record that starts one cannot be the
        // end of a longer run.
        if (g.records[size_t(i)].columnBreak) {
            --i;
            continue;
        }
        // take must answer less than i when it applied nothing, or the walk would not end. An
        // applied run stops the walk, so one call changes one run and the width can be tested
        // again.
        const int next = take(i);
        if (next > i)
            return true;
        i = next;
    }
    return false;
}

void SetStyle(GroupLayout& g, int from, int count, int style)
{
    for (int k = 0; k < count; ++k)
        g.records[size_t(from + k)].style = style;
}

bool ReduceLargeToMedium(GroupLayout& g, int rows)
{
    return WalkRuns(g, [&](int i) {
        const int first = i - rows + 1;
        if (first < 0)
            return i - 1;
        for (int j = i; j >= first; --j) {
            const Record& r = g.records[size_t(j)];
            // Only the first record of the run may carry a column break; a break further in would
            // mean the run spans two groups.
            if (r.style != StyleLarge || r.gallery || (j != first && r.columnBreak))
                return i - 1;
        }
        SetStyle(g, first, rows, StyleMedium);
        return i + 1;
    });
}

bool ReduceMixedToMedium(GroupLayout& g, int rows)
{
    return WalkRuns(g, [&](int i) {
        const int first = i - rows + 1;
        if (first < 0)
            return i - 1;
        bool large = false;
        for (int j = i; j >= first; --j) {
            const Record& r = g.records[size_t(j)];
            if (r.gallery || (j != first && r.columnBreak))
                return j - 1;  // the record that ended the run is not tried as an end
            large = large || r.style == StyleLarge;
        }
        // A run with no large control has nothing to gain and is passed over whole, so the next
        // end tried is the record before it.
        if (!large)
            return first - 1;
        SetStyle(g, first, rows, StyleMedium);
        return i + 1;
    });
}

bool ReduceMediumToSmall(GroupLayout& g, int rows)
{
    // A group with no more controls than one column holds keeps its medium style.
    if (int(g.records.size()) <= rows)
        return false;
    return WalkRuns(g, [&](int i) {
        const int first = i - rows + 1;
        if (first < 0)
            return i - 1;
        for (int j = i; j >= first; --j) {
            // The left edges come from the last CalcWidth, so the styles must not have changed
            // since then. Equal edges mean that the controls really stand in one column.
            const Record& r = g.records[size_t(j)];
            if (r.style != StyleMedium || r.gallery || (j != first && r.columnBreak)
                || r.rect.left != g.records[size_t(i)].rect.left)
                return i - 1;
        }
        SetStyle(g, first, rows, StyleSmall);
        return i + 1;
    });
}

}  // namespace

int CalcWidth(GroupLayout& g, const GroupMetrics& m, const Measure& measure)
{
    // A collapsed group ignores its caption and leaves the records as they were.
    if (g.reduced) {
        g.contentWidth = m.popupButtonWidth - 5;
        return g.contentWidth;
    }
    g.contentWidth = m.grouping ? LayoutGrouping(g, m, measure) : LayoutColumns(g, m, measure);
    return std::max(g.captionWidth, g.contentWidth);
}

bool Reduce(GroupLayout& g, const GroupMetrics& m, int level, int overflow)
{
    // While the caption is the wider part, shrinking controls would not narrow the group, so only
    // the caption can give way.
    if (g.captionWidth > g.contentWidth) {
        // Narrowing the caption is a change of level 2 like any other: a
        // group that may not reach that level keeps its whole caption.
        if (level != 2 || m.allowedReductions <= 2 || g.contentWidth <= 16)
            return false;
        // Takes no more than the overflow: a caption of 90 over content of 60 goes to 70 for an
        // overflow of 20, and stops at 60 for one of 50.
        g.captionWidth = std::max(g.contentWidth, g.captionWidth - overflow);
        return true;
    }
    const int rows = ControlRows(m);
    const int count = int(g.records.size());
    switch (level) {
    case 0:
        return !m.grouping && m.allowedReductions > 0 && rows > 1 && count >= 3 && ReduceLargeToMedium(g, rows);
    case 1:
        if (m.grouping) {
            // Only the mode changes here; the next CalcWidth lays out the three rows if the height
            // allows them.
            if (m.allowedReductions > 1 && g.rowMode == 2) {
                g.rowMode = 3;
                return true;
            }
            return false;
        }
        return m.allowedReductions > 1 && rows > 1 && count >= 3 && ReduceMixedToMedium(g, rows);
    case 2: {
        if (m.grouping || m.allowedReductions <= 2)
            return false;
        if (rows > 1 && count >= 3 && ReduceMediumToSmall(g, rows))
            return true;
        // Tried once no medium run is left. For a gallery the large style means it is shown as a
        // button; one gallery changes per call, the last one first.
        for (int i = count - 1; i >= 0; --i) {
            Record& r = g.records[size_t(i)];
            if (r.gallery && r.style != StyleLarge) {
                r.style = StyleLarge;
                return true;
            }
        }
        return false;
    }
    case 3:
        if (m.allowedReductions <= 3 || count < 2 || g.reduced)
            return false;
        g.reduced = true;
        for (Record& r : g.records)
            r.hidden = true;
        return true;
    default:
        return false;
    }
}

int ExpandedGalleryWidth(int width, int entryWidth, int entries, int borders, int spare)
{
    if (entryWidth <= 0 || spare < entryWidth || entries <= 0)
        return -1;
    // Computed in 64 bits so that many wide entries cannot overflow. With width 100, entry width
    // 30, 10 entries, borders 4 and spare 70, the full row is 304 and the gallery grows by two
    // entries to 160.
    const long long fullRow = static_cast<long long>(entries) * entryWidth + borders;
    if (fullRow < static_cast<long long>(width) + entryWidth)
        return -1;
    const long long grown = static_cast<long long>(width) + static_cast<long long>(spare / entryWidth) * entryWidth;
    return static_cast<int>(std::min(grown, fullRow));
}

Box Position(GroupLayout& g, const GroupMetrics& m, int width, int x, int y)
{
    const int full = m.groupHeight - 7;
    int inset = 2;
    // Centres the controls only when the caption alone sets the group's width: a caption of 80
    // over content of 60 gives an inset of 20 / 2 + 2 = 12.
    if (m.centering && g.contentWidth < g.captionWidth && width == g.captionWidth)
        inset = (g.captionWidth - g.contentWidth) / 2 + 2;
    for (Record& r : g.records) {
        if (r.hidden)
            continue;
        // Adds to the rectangles in place, so each call needs a fresh CalcWidth; a second call on
        // the same records would shift them twice.
        r.rect = Box{r.rect.left + x + inset, r.rect.top + y + 2, r.rect.right + x + inset, r.rect.bottom + y + 2};
        r.rowRect = Box{x, y, x + width, y + full - m.captionHeight};
    }
    if (m.centering && !m.grouping) {
        const int spareHeight = full - m.captionHeight - 3;
        for (size_t i = 0; i < g.records.size();) {
            if (g.records[i].hidden) {
                ++i;
                continue;
            }
            // One column: the shown records sharing a left edge.
            size_t end = i;
            int total = 0, n = 0;
            while (end < g.records.size() && (g.records[end].hidden || g.records[end].rect.left == g.records[i].rect.left)) {
                if (!g.records[end].hidden) {
                    total += g.records[end].rect.Height();
                    ++n;
                }
                ++end;
            }
            // n is at least 1 because record i is shown. With 66 pixels and two controls of 22,
            // the gap is 22 / 3 = 7, so the first moves down 7 and the second 14.
            const int gap = (spareHeight - total) / (n + 1);
            if (spareHeight - total > 0) {
                int k = 0;
                for (size_t j = i; j < end; ++j) {
                    Record& r = g.records[j];
                    if (r.hidden)
                        continue;
                    r.rect.top += gap * (k + 1);
                    r.rect.bottom += gap * (k + 1);
                    ++k;
                }
            }
            i = end;
        }
    }
    return Box{x, y, x + width + 5, y + full};
}

bool ReduceGroups(const GroupRow& row, std::vector<int>& widths, int available)
{
    const int count = int(widths.size());
    int total = 0, nonZero = 0;
    for (int w : widths) {
        total += w;
        nonZero += w != 0 ? 1 : 0;
    }
    if (nonZero > 1)
        total += 7 * (nonZero - 1);
    bool reduced = false;
    if (total > available) {
        // Every successful step changes a style, a caption or a collapse,
        // of which a row has finitely many; the bound only guards a group
        // that answers TRUE without changing anything.
        for (int guard = 0; total > available && guard < 100000; ++guard) {
            bool found = false;
            // Each success starts again at level 0, so a milder step that has become possible
            // anywhere comes before a harsher one.
            for (int level = 0; level < 4 && !found; ++level) {
                for (int i = count - 1; i >= 0 && !found; --i) {
                    if (!row.visible(i) || !row.reduce(i, level, total - available))
                        continue;
                    const int width = row.calcWidth(i);
                    // Only the difference is added; the gaps counted at the start stay in the
                    // total.
                    total += width - widths[size_t(i)];
                    widths[size_t(i)] = width;
                    found = true;
                }
            }
            if (!found)
                break;
            reduced = true;
        }
    } else if (total < available) {
        for (int i = count - 1; i >= 0; --i) {
            if (row.visible(i) && row.expand(i, available - total)) {
                widths[size_t(i)] = row.calcWidth(i);
                break;
            }
        }
    }
    return reduced;
}

GroupsPlacement PlaceGroups(const std::vector<int>& widths, const std::vector<bool>& visible, int width,
    int insetLeft, int insetRight, int spacing, int scrollPosition)
{
    GroupsPlacement placement;
    const int available = width - (insetRight + insetLeft);
    // The -7 cancels the gap counted for one group too many at a spacing of 2: widths 60 and 80
    // give -7 + 67 + 87 = 147, which is 60 + 7 + 80, the same sum ReduceGroups works with.
    int total = -7;
    for (size_t i = 0; i < widths.size(); ++i)
        if (visible[i])
            total += spacing + widths[i] + 5;
    // The position is held between 0 and the part that does not fit, so a stale position after
    // widening cannot scroll past the last group.
    placement.scrollOffset = total <= available ? 0 : std::max(0, std::min(scrollPosition, total - available));
    placement.leftScroll = placement.scrollOffset > 0;
    placement.rightScroll = total - placement.scrollOffset - available > 0;
    int x = insetLeft - placement.scrollOffset;
    placement.x.assign(widths.size(), 0);
    for (size_t i = 0; i < widths.size(); ++i) {
        if (!visible[i])
            continue;
        placement.x[i] = x;
        x += spacing + widths[i] + 5;
    }
    return placement;
}

}  // namespace ribbonlayout
