// RibbonCaptionMath.h: the arithmetic of the ribbon's caption band with no
// window calls — which caption buttons a window gets and where they stand,
// where the title goes between the quick access bar (or the system button)
// and the buttons, how the headers of contextual tab runs fit into the
// caption, and how the title steps aside for them.
#pragma once

#include <vector>

#include "toolkit/commandbars/ControlLayoutMath.h"

namespace ribboncaption {

using controllayout::Box;

// The window commands the caption buttons send.
enum : int { CommandMinimize = 0xF020, CommandMaximize = 0xF030, CommandClose = 0xF060, CommandRestore = 0xF120 };

// What the site window's styles and system menu say.
struct WindowTraits {
    bool sysMenu = true;
    bool toolWindow = false;
    bool minimizeBox = true;
    bool maximizeBox = true;
    bool maximized = false;
    bool child = false;          // a maximized child (an MDI child) gets no buttons
    bool closeDisabled = false;  // the system menu's close item is grayed or disabled
    bool composition = false;    // the system draws the buttons on its glass
};

// The space the system's own buttons take on glass.
const int kCompositionReserve = 100;

struct CaptionButton {
    int command = 0;
    bool visible = false;
    bool enabled = false;
    Box box;  // empty when not visible
};

struct CaptionButtons {
    // Close, restore, maximize, minimize: every kind, visible or not.
    std::vector<CaptionButton> buttons;
    Box area;       // the caption area left of the buttons
    int taken = 0;  // the width the buttons (or the glass reserve) took
};

// The buttons from the right end of the caption area leftwards, each a
// square as high as the area: close, restore (maximized only), maximize
// (not maximized), minimize. With composition none is made and 100 pixels
// stay free at the right for the system's own.
CaptionButtons LayoutCaptionButtons(const WindowTraits& traits, Box area);

// The title: its measured width + 20 (at most the caption-text width),
// centred in the caption-text box but not left of the caption area; when
// that overlaps the box to avoid (the quick access bar or the system
// button), centred in the caption area instead; never past the area's
// right edge.
Box PlaceTitle(Box captionText, Box area, Box avoid, int textWidth);

// Fits the headers into [left, right): from the first, a header starting
// left of the running left moves to it and is widened to at least 40; from
// the last, a header ending right of the running right moves left to it,
// keeping at least 40. False (nothing fits) when the headers run past the
// left edge; the boxes are then unspecified.
bool FitContextHeaders(std::vector<Box>& headers, int left, int right);

// The title keeps its width and moves beside the headers' span when it
// overlaps it: right of them when the span's centre lies left of the
// title's, else left of them, cut at the caption area.
Box AvoidHeaders(Box title, Box span, Box area);

} // namespace ribboncaption
