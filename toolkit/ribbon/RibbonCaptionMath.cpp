// RibbonCaptionMath.cpp: caption buttons, title and context-header fitting
// of the ribbon's caption band.
#include "toolkit/ribbon/RibbonCaptionMath.h"

#include <algorithm>

namespace ribboncaption {

namespace {

// Edges that only touch do not count: 0-10 and 10-20 are apart. A box without width overlaps
// nothing, so an empty box to avoid leaves the title where it is.
bool OverlapsHorizontally(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.Width() > 0 && b.Width() > 0;
}

Box Centred(const Box& in, int width)
{
    Box box = in;
    box.left = in.left + (in.Width() - width) / 2;
    box.right = box.left + width;
    return box;
}

} // namespace

CaptionButtons LayoutCaptionButtons(const WindowTraits& t, Box area)
{
    CaptionButtons result;
    // With composition, or for a maximized child, no button is visible here.
    const bool none = t.composition || (t.maximized && t.child);
    const bool minMax = t.sysMenu && !t.toolWindow && (t.minimizeBox || t.maximizeBox) && !none;
    const bool close = t.sysMenu && !none;
    // Listed from the right edge inwards. All four entries reach the result, hidden ones with an
    // empty box. Restore and maximize exclude each other, and a window with only one of the two
    // boxes shows the other button disabled.
    const CaptionButton kinds[] = {
        {CommandClose, close, !t.closeDisabled, {}},
        {CommandRestore, minMax && t.maximized, t.maximizeBox, {}},
        {CommandMaximize, minMax && !t.maximized, t.maximizeBox, {}},
        {CommandMinimize, minMax, t.minimizeBox, {}},
    };
    const int right = area.right;
    const int side = std::max(area.Height(), 0);
    for (CaptionButton button : kinds) {
        if (button.visible) {
            // Buttons are squares of the band's height, cut from the right. An area 0-300 that is
            // 30 high gives close 270-300, maximize 240-270 and minimize 210-240, so taken is 90.
            button.box = {area.right - side, area.top, area.right, area.bottom};
            area.right -= side;
        }
        result.buttons.push_back(button);
    }
    if (t.composition)
        area.right -= kCompositionReserve;
    result.taken = right - area.right;
    result.area = area;
    return result;
}

Box PlaceTitle(Box captionText, Box area, Box avoid, int textWidth)
{
    // The text gets 20 pixels of slack but never more than the caption's width.
    const int width = std::max(std::min(textWidth + 20, captionText.Width()), 0);
    Box title = Centred(captionText, width);
    if (title.left < area.left) {
        title.left = area.left;
        title.right = title.left + width;
    }
    // On a clash the title is centred in the free area instead of the whole caption.
    if (OverlapsHorizontally(title, avoid))
        title = Centred(Box{area.left, captionText.top, area.right, captionText.bottom}, width);
    // Cuts the title at the area's right edge; where no room is left it ends with zero width, not
    // a negative one.
    title.right = std::max(std::min(title.right, area.right), title.left);
    return title;
}

bool FitContextHeaders(std::vector<Box>& headers, int left, int right)
{
    // Works in place on headers ordered from left to right. The first pass pushes them right, off
    // each other; the second pushes them back from the right edge.
    const int kMinimum = 40;
    int runningLeft = left;
    for (Box& header : headers) {
        if (header.left < runningLeft) {
            header.left = runningLeft;
            // With left at 0, headers 0-100 and 80-130 become 0-100 and 100-140.
            header.right = std::max(header.right, runningLeft + kMinimum);
        }
        runningLeft = header.right;
    }
    int runningRight = right;
    for (auto it = headers.rbegin(); it != headers.rend(); ++it) {
        if (it->right > runningRight) {
            // Continuing with right at 130, the second moves to 90-130 and the first to -10-90.
            // That is beyond left, so the result is false, and the headers stay moved.
            const int width = std::max(it->Width(), kMinimum);
            it->right = runningRight;
            it->left = runningRight - width;
        }
        runningRight = it->left;
    }
    return runningRight >= left;
}

Box AvoidHeaders(Box title, Box span, Box area)
{
    if (!OverlapsHorizontally(title, span))
        return title;
    const int width = title.Width();
    // Compares the doubled centres, which avoids rounding. The title goes to the side its centre
    // lies on, and to the left on a tie.
    if (span.left + span.right < title.left + title.right) {
        title.left = span.right;
        title.right = std::min(span.right + width, area.right);
    } else {
        title.right = span.left;
        title.left = std::max(span.left - width, area.left);
    }
    // If the area's edge leaves no room beside the span, the title collapses to zero width.
    title.right = std::max(title.right, title.left);
    return title;
}

} // namespace ribboncaption
