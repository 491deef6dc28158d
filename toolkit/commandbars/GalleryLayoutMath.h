// GalleryLayoutMath.h: the arithmetic of the gallery control, with no window
// calls — entries wrapped into rows (labels on rows of their own), the
// scroll range, hit testing, the keyboard navigation between entries, the
// offset that brings an entry into view and the steps of the animated
// scrolling.
#pragma once

#include <vector>

#include "toolkit/commandbars/RangeControlMath.h"

namespace gallerymath {

using rangemath::Rect;

// What the layout needs of one entry: its size (a width of 0 fills the items
// area's width), whether it is a label and whether it can be chosen.
struct Entry {
    int width = 0;
    int height = 0;
    bool label = false;
    bool enabled = true;
};

// Where one entry lies, in content coordinates (the items area's origin, no
// scroll offset applied); empty for a hidden label. Labels and the first
// entry of each row begin a row.
struct Position {
    Rect rc;
    bool beginRow = false;
};

// Lays the entries out in the items area and answers the content height.
// With checkOnly the layout stops as soon as the content is taller than the
// area (enough to decide whether a scroll bar is needed).
int Layout(const Rect& items, const std::vector<Entry>& entries, bool showLabels, bool checkOnly,
    std::vector<Position>* positions);

// The largest scroll offset (0 when everything fits) and an offset kept in
// 0..that.
int MaxScrollOffset(int contentHeight, const Rect& items);
int ClampScrollOffset(int offset, int contentHeight, const Rect& items);

// The laid-out gallery the navigation reads.
struct Model {
    const std::vector<Entry>& entries;
    const std::vector<Position>& positions;
    Rect items;
    int entryWidth = 0;   // the item set's default entry width
    int scrollOffset = 0;

    int Count() const { return static_cast<int>(positions.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count() && i < static_cast<int>(entries.size()); }
    bool IsLabel(int i) const { return entries[i].label; }
};

// The enabled, non-label entry under a point of the control (the scroll
// offset applied, within the items area), -1 when there is none.
int HitTest(const Model& m, int x, int y);

// Navigation; each answers -1 for an empty gallery and never a label.
// The next entry from start + step (step ±1), wrapping once past either end;
// a search that began at -1 stops at the end; start itself when the walk
// comes back to it.
int GetNextItem(const Model& m, int start, int step);
// Whether going from start to the answer of GetNextItem wrapped around.
bool WrappedAround(int start, int step, int found);
// The nearest earlier (step < 0) or later entry with the same left edge.
int GetItemInColumn(const Model& m, int start, int step);
// About one items-area height before or after the start.
int GetItemOnPage(const Model& m, int start, int step);
// Left and right within a row, wrapping to its other end.
int GetItemInRow(const Model& m, int start, int step);

// The scroll offset that brings the entry into view (the current one when it
// is in view already): its top at the area's top — or, with labels shown, the
// nearest label above it when both fit — or its bottom at the area's bottom.
int EnsureVisibleOffset(const Model& m, int index, bool showLabels);

// Animated scrolling: the pixels added per 40 ms tick, (target - current)
// divided by 8 while the held arrow repeats slowly (repeat interval above
// 200 ms) and by 3 otherwise, never less than one pixel.
double AnimationStep(int current, int target, int repeatInterval);
// One tick: the new offset; done when it reached the target.
int AnimationTick(int current, int target, double step, bool* done);

} // namespace gallerymath
