// ChildDialogScroll.cpp: the scroll rule of child dialogs.
#include "external/ChildDialogScroll.h"

namespace childscroll {

namespace {

ScrollStep Move(int position, int delta)
{
    return ScrollStep{true, position, delta};
}

// The vertical bar stops a line or a page early when the page would pass
// the maximum, and a page up never reaches the minimum itself.
ScrollStep VerticalRule(int request, int track, const BarState& s)
{
    const int step = kVerticalStep;
    switch (request) {
    case kLineUp: {
        int next = s.position - 1;
        return next < s.minimum ? ScrollStep{} : Move(next, step);
    }
    case kLineDown: {
        int next = s.position + 1;
        return next + s.page > s.maximum ? ScrollStep{} : Move(next, -step);
    }
    case kPageUp: {
        int next = s.position - kPageLines;
        return next <= s.minimum ? ScrollStep{} : Move(next, step * kPageLines);
    }
    case kPageDown: {
        int next = s.position + kPageLines;
        return next + s.page >= s.maximum ? ScrollStep{} : Move(next, -step * kPageLines);
    }
    case kThumbTrack:
        return Move(track, (s.position - track) * step);
    default:
        return ScrollStep{};
    }
}

// The horizontal bar compares the new position alone with the range.
ScrollStep HorizontalRule(int request, int track, const BarState& s)
{
    const int step = kHorizontalStep;
    switch (request) {
    case kLineUp: {
        int next = s.position - 1;
        return next < s.minimum ? ScrollStep{} : Move(next, step);
    }
    case kLineDown: {
        int next = s.position + 1;
        return next > s.maximum ? ScrollStep{} : Move(next, -step);
    }
    case kPageUp: {
        int next = s.position - kPageLines;
        return next < s.minimum ? ScrollStep{} : Move(next, step * kPageLines);
    }
    case kPageDown: {
        int next = s.position + kPageLines;
        return next > s.maximum ? ScrollStep{} : Move(next, -step * kPageLines);
    }
    case kThumbTrack:
        return Move(track, (s.position - track) * step);
    case kTop:
        return Move(s.minimum, (s.position - s.minimum) * step);
    case kBottom:
        return Move(s.maximum, (s.position - s.maximum) * step);
    default:
        return ScrollStep{};
    }
}

} // namespace

ScrollStep ScrollRule(Bar bar, int request, int trackPosition, const BarState& state)
{
    return bar == Bar::Vertical ? VerticalRule(request, trackPosition, state)
                                : HorizontalRule(request, trackPosition, state);
}

} // namespace childscroll
