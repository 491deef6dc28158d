// FrameMath.h: the arithmetic of a window frame the command bars draw
// themselves, with no window calls — the rectangles of its rounded region,
// the columns of its side borders, the caption buttons' states, size
// classes, places and the rules that show and enable them, the caption
// icon's place, the client area left inside the frame, the smallest size
// the frame allows, and the split of a "document - title" caption.
#pragma once

#include <string>
#include <vector>

namespace framemath {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// The bottom is rounded only for a border above 3 pixels, and then when the
// frame always rounds it or a status bar lies in the frame.
bool RoundsBottom(int borderWidth, bool roundedBottomAlways, bool statusBarInFrame);

// The rectangles a window region of cx by cy is made of: five round the top
// corners, then three round the bottom ones (8 in all) or one squares them
// off (6). A window too small for its corners gets empty rectangles where
// they would be inverted.
std::vector<Rect> FrameRegionRects(int cx, int cy, bool roundedBottom);

// One band of a side border: its offset from the outer edge, its width, the
// border colour it takes (0..3) and whether it runs down to the window's
// bottom (column 0) instead of stopping above a status bar in the frame.
struct BorderBand {
    int offset = 0;
    int width = 0;
    int colour = 0;
    bool toBottom = false;
    bool operator==(const BorderBand&) const = default;
};
// The bands of a side border b pixels wide: single columns of colours 0, 1
// and 2 and one band of 3 for the rest; a flat frame draws a band of 2 and
// a line of 3 after the first two columns.
std::vector<BorderBand> SideBorderBands(int borderWidth, bool flat);

// The state band of a caption button's glyph: 3 disabled, 2 pressed and
// hot, 1 either of them, 0 idle.
int CaptionButtonState(bool hot, bool pressed, bool enabled);
// The glyph size class of a button w pixels wide: 13 below 15, 17 below 27,
// 23 from there.
int CaptionButtonSizeClass(int width);
// The picture kind of a caption button's command: "CLOSE", "MINIMIZE",
// "MAXIMIZE", else "RESTORE".
const wchar_t* CaptionButtonKind(unsigned commandId);

// The caption buttons in their order.
enum CaptionButton { kClose = 0, kMaximize = 1, kRestore = 2, kMinimize = 3, kCaptionButtonCount = 4 };

// What decides which caption buttons a window shows.
struct WindowTraits {
    bool sysMenu = false;
    bool toolWindow = false;
    bool maximizeBox = false;
    bool minimizeBox = false;
    bool maximized = false;
    bool minimized = false;
    bool closeDisabled = false;  // the system menu's close item is grayed or disabled
};
struct ButtonRule {
    bool visible = false;
    bool enabled = false;
    int hitTest = 0;
    bool operator==(const ButtonRule&) const = default;
};
// Visibility, enabled state and the hit-test code of each button, in the
// order close, maximise, restore, minimise.
std::vector<ButtonRule> CaptionButtonRules(const WindowTraits& traits);

// The visible buttons, square, from the window's right edge - 4 leftwards,
// each from y = borderWidth to captionHeight - 3, touching each other; a
// hidden button gets an empty rectangle.
std::vector<Rect> CaptionButtonRects(
    int windowWidth, int borderWidth, int captionHeight, const std::vector<bool>& visible);

// The caption icon's top: t - 1 + (H - t - iconHeight) / 2, rounding
// towards zero.
int CaptionIconTop(int borderWidth, int captionAreaHeight, int iconHeight);

// Centring of a picture in a button (rounding towards zero).
int Centre(int from, int to, int size);

// The client rectangle inside the frame the hook draws: the window
// rectangle less the border on every side, less the rest of the caption
// when the hook draws it, with 3 pixels less at the bottom beside a status
// bar in the frame (at least 1) when not maximised, and 1 pixel kept at the
// bottom of a maximised window over an auto-hiding task bar.
struct ClientInput {
    Rect window;
    int borderWidth = 0;
    int captionHeight = 0;  // the caption area height (border included)
    bool captionByHook = true;
    bool statusBarInFrame = false;
    bool maximized = false;
    bool autoHideTaskbar = false;
};
Rect ClientInsideFrame(const ClientInput& in);

// The smallest window the frame allows: 3 x (caption + border) + 2 edges +
// one caption button wide, caption + border tall.
struct Size {
    int cx = 0, cy = 0;
    bool operator==(const Size&) const = default;
};
Size MinimumTrackSize(int captionHeight, int borderWidth, int edgeWidth, int captionButtonHeight);

// The split of a caption "document - title": the length of the part drawn
// before the title, or -1 when the caption does not end with a non-empty
// title (the whole text is then drawn in one piece).
int TitleSplit(const std::wstring& caption, const std::wstring& title);

} // namespace framemath
