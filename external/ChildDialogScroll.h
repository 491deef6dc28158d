// ChildDialogScroll.h: the scroll rule of child dialogs whose content is
// larger than their window — what a scroll request does to the bar's
// position and by how many pixels the content moves (3 pixels a line on the
// vertical bar, 10 on the horizontal one, a page is 5 lines). No Windows
// header; ChildDialogScrollWin.h applies it to a window.
#pragma once

namespace childscroll {

// The scroll-bar request codes of the platform (SB_LINEUP ... SB_ENDSCROLL).
enum Request {
    kLineUp = 0,     // also line left
    kLineDown = 1,   // also line right
    kPageUp = 2,     // also page left
    kPageDown = 3,   // also page right
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,        // also to the left end
    kBottom = 7,     // also to the right end
    kEndScroll = 8,
};

enum class Bar { Vertical, Horizontal };

struct BarState {
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int position = 0;
};

// What a request does: when "moves", the bar takes "position" first and the
// content then moves by "delta" pixels (positive: towards the bottom or the
// right). When it does not move, neither changes.
struct ScrollStep {
    bool moves = false;
    int position = 0;
    int delta = 0;
};

constexpr int kVerticalStep = 3;
constexpr int kHorizontalStep = 10;
constexpr int kPageLines = 5;

ScrollStep ScrollRule(Bar bar, int request, int trackPosition, const BarState& state);

} // namespace childscroll
