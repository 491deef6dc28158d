// FrameMath.cpp: the self-drawn frame's arithmetic (see FrameMath.h).
#include "toolkit/commandbars/FrameMath.h"

#include <algorithm>

namespace framemath {

// Computes the geometry of a self-drawn window frame from plain numbers and flags, keeping no
// state between calls. RoundsBottom supplies the kind of flag FrameRegionRects takes to shape the
// lower corners. CaptionButtonRules and CaptionButtonRects both index buttons by the CaptionButton
// order, so the visibility list given to the second must follow the order of the first. The
// remaining functions place the icon, the client area and the title text inside that frame.
bool RoundsBottom(int borderWidth, bool roundedBottomAlways, bool statusBarInFrame)
{
    return borderWidth > 3 && (roundedBottomAlways || statusBarInFrame);
}

std::vector<Rect> FrameRegionRects(int cx, int cy, bool roundedBottom)
{
    // The first four rectangles are one-pixel rows whose inset shrinks 4, 2, 1, 1; the fifth is
    // the full-width body, which stops 4 rows above the bottom so that either ending below can
    // complete it.
    std::vector<Rect> rects = {
        {4, 0, cx - 4, 1}, {2, 1, cx - 2, 2}, {1, 2, cx - 1, 3}, {1, 3, cx - 1, 4}, {0, 4, cx, cy - 4}};
    if (roundedBottom) {
        rects.push_back({1, cy - 4, cx - 1, cy - 2});
        rects.push_back({2, cy - 2, cx - 2, cy - 1});
        rects.push_back({4, cy - 1, cx - 4, cy});
    } else {
        rects.push_back({0, cy - 4, cx, cy});
    }
    // A window smaller than its rounded corners gets empty rectangles, never
    // inverted ones (a region made of those is undefined).
    for (Rect& rc : rects) {
        // With cx = 6 the top row starts as left 4, right 2; raising right to 4 leaves it empty.
        rc.right = std::max(rc.right, rc.left);
        rc.bottom = std::max(rc.bottom, rc.top);
    }
    return rects;
}

std::vector<BorderBand> SideBorderBands(int borderWidth, bool flat)
{
    std::vector<BorderBand> bands;
    if (borderWidth > 0)
        bands.push_back({0, 1, 0, true});
    if (borderWidth > 1)
        bands.push_back({1, 1, 1, false});
    if (!flat) {
        if (borderWidth > 2)
            bands.push_back({2, 1, 2, false});
        // The last band takes what the single columns leave, so the widths add up to the border: 8
        // pixels give 1 + 1 + 1 + 5. The flat layout gives 1 + 1 + 5 + 1.
        if (borderWidth > 3)
            bands.push_back({3, borderWidth - 3, 3, false});
    } else if (borderWidth > 2) {
        // The band of colour 2 is b - 3 wide, so a 3-pixel border has none.
        if (borderWidth > 3)
            bands.push_back({2, borderWidth - 3, 2, false});
        bands.push_back({borderWidth - 1, 1, 3, false});
    }
    return bands;
}

int CaptionButtonState(bool hot, bool pressed, bool enabled)
{
    if (!enabled)
        return 3;
    if (pressed && hot)
        return 2;
    // A button still pressed after the pointer has left it looks the same as one merely hovered
    // over.
    return pressed || hot ? 1 : 0;
}

int CaptionButtonSizeClass(int width)
{
    if (width < 15)
        return 13;
    return width < 27 ? 17 : 23;
}

const wchar_t* CaptionButtonKind(unsigned commandId)
{
    switch (commandId) {
    case 0xF060:
        return L"CLOSE";
    case 0xF020:
        return L"MINIMIZE";
    case 0xF030:
        return L"MAXIMIZE";
    default:
        return L"RESTORE";
    }
}

std::vector<ButtonRule> CaptionButtonRules(const WindowTraits& t)
{
    // One of the two boxes is enough to show both buttons; the one whose box is missing is shown
    // disabled.
    const bool minMax = t.sysMenu && !t.toolWindow && (t.maximizeBox || t.minimizeBox);
    std::vector<ButtonRule> rules(kCaptionButtonCount);
    rules[kClose] = {t.sysMenu, !t.closeDisabled, 20};
    rules[kMaximize] = {!t.maximized && minMax, t.maximizeBox, 9};
    // A minimised window shows restore in place of minimise, so restore takes over minimise's
    // enabling flag and hit-test code; otherwise it stands in for maximise.
    if (t.minimized)
        rules[kRestore] = {minMax, t.minimizeBox, 8};
    else
        rules[kRestore] = {t.maximized && minMax, t.maximizeBox, 9};
    rules[kMinimize] = {!t.minimized && minMax, t.minimizeBox, 8};
    return rules;
}

std::vector<Rect> CaptionButtonRects(
    int windowWidth, int borderWidth, int captionHeight, const std::vector<bool>& visible)
{
    const int top = borderWidth, bottom = captionHeight - 3;
    // Stops at 0 when the caption is too low for a button. With window width 200, border 4 and
    // caption height 30 the size is 23: the first visible button spans 173 to 196, the next 150 to
    // 173. Hidden buttons take no room.
    const int size = std::max(bottom - top, 0);
    std::vector<Rect> rects(visible.size());
    int right = windowWidth - 4;
    for (size_t i = 0; i < visible.size(); ++i) {
        if (!visible[i])
            continue;
        rects[i] = {right - size, top, right, top + size};
        right -= size;
    }
    return rects;
}

int CaptionIconTop(int borderWidth, int captionAreaHeight, int iconHeight)
{
    return borderWidth - 1 + (captionAreaHeight - borderWidth - iconHeight) / 2;
}

int Centre(int from, int to, int size)
{
    return from + (to - from - size) / 2;
}

Rect ClientInsideFrame(const ClientInput& in)
{
    const int b = in.borderWidth;
    Rect rc = {in.window.left + b, in.window.top + b, in.window.right - b, in.window.bottom - b};
    // The caption height includes the border already taken off, so only the difference is added
    // and the top ends at window.top + captionHeight.
    if (in.captionByHook)
        rc.top += in.captionHeight - b;
    // Measured afresh from the window's bottom, replacing the full border: a border of 8 leaves 5
    // pixels, a border of 3 leaves 1.
    if (in.statusBarInFrame && !in.maximized)
        rc.bottom = in.window.bottom - std::max(b - 3, 1);
    if (in.maximized && in.autoHideTaskbar)
        rc.bottom -= 1;
    return rc;
}

Size MinimumTrackSize(int captionHeight, int borderWidth, int edgeWidth, int captionButtonHeight)
{
    return {3 * (captionHeight + borderWidth) + 2 * edgeWidth + captionButtonHeight, captionHeight + borderWidth};
}

int TitleSplit(const std::wstring& caption, const std::wstring& title)
{
    // The length test must come before compare, because the unsigned subtraction would wrap for a
    // title longer than the caption. A caption equal to its title gives 0, which differs from the
    // -1 for no match.
    if (title.empty() || caption.size() < title.size()
        || caption.compare(caption.size() - title.size(), title.size(), title) != 0)
        return -1;
    return static_cast<int>(caption.size() - title.size());
}

} // namespace framemath
