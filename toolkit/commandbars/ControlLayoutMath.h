// ControlLayoutMath.h: the arithmetic of a command bar's flow layout with no
// window calls — wrapping controls into rows (columns on vertical bars),
// measuring the rows, searching the wrap width that fits a length or a
// height, keeping a floating bar nearly square, centring controls in their
// rows, right alignment, sharing spare room among stretching controls, and
// the grouped layout that reduces button styles until a bar fits.
#pragma once

#include <functional>
#include <vector>

namespace controllayout {

// Layout-mode bits shared with the bars.
enum : unsigned {
    ModeStretch = 0x01,
    ModeHorizontal = 0x02,
    ModeMRUWidth = 0x04,
    ModeDockedHorizontally = 0x08,
    ModeVertical = 0x10,
    ModeLengthIsHeight = 0x20,
    ModeCommit = 0x40,
    ModeShrink = 0x80,
    ModeReflow = 0x100,
};

// Control flag bits the layout reads.
enum : unsigned {
    FlagRightAlign = 0x01,
    FlagStretch = 0x20,
    FlagBreak = 0x80,
};

// Button styles the grouped layout gives.
enum { StyleIcon = 2, StyleIconAndCaption = 3, StyleIconAndCaptionBelow = 4 };

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

struct Extent {
    int cx = 0, cy = 0;
    bool operator==(const Extent&) const = default;
};

// One control of the collection, in collection order.
struct Record {
    Box rect;
    Box rowRect;
    Extent size;          // the control's measured size
    bool visible = true;  // hidden only by the wrap bit counts as visible
    bool wrap = false;    // starts a new row
    bool hidden = false;  // does not fit
    bool beginGroup = false;
    int style = 0;        // effective button style
    unsigned flags = 0;   // control flags
    bool largeIcon = false;  // the grouped layout: an icon exists at the large size
    bool restyled = false;   // the style changed since the size was measured
};

// What the flow layout is given besides the records.
struct FlowParams {
    int length = 0;
    unsigned mode = 0;
    Box borders;
    int rowThickness = 0;
    int mruWidth = 32767;
    bool grouped = false;  // bar flag 0x200000
    int groupLimit = 0;    // the grouped layout's stack height
};

// The gaps between neighbours and between rows.
struct Spacing {
    int separatorAlong = 0;
    int separatorAcross = 0;
    int along = 0;
    int across = 0;
};

class Layout {
public:
    std::vector<Record> records;
    Spacing spacing;
    // The grouped layout measures a control again through this when its
    // style changed: (index, new style) -> size.
    std::function<Extent(int, int)> measure;

    // Steps of the flow layout after the records are measured: wrapping (or
    // the grouped layout), the row thickness, stretching to the length and
    // finishing the rows; with commit also alignment and stretching. The
    // mode may gain bit 0x01. Answers the bar's size, borders included.
    Extent Flow(FlowParams params, unsigned* mode);

    // Marks Wrap and Hidden for a row width; answers the number of rows.
    int WrapRows(int width, unsigned* mode);
    // Places the records row by row from their Wrap marks; the extent.
    Extent MeasureRows(bool vertical);
    // The narrowest wrap width with the rows a length gives (or the width
    // whose height fits a length given as a height, mode 0x20). The mode is
    // the search's own copy: no stretch bit its wraps add reaches the caller.
    void SizeToFit(int length, unsigned mode);
    // The wrap width of a nearly square floating bar.
    void MakeSquare(unsigned* mode);
    // With commit: moves the rectangles inside the borders and centres them
    // in their rows; always adds the borders to the size.
    void FinishRows(Extent* size, unsigned mode, Box borders, bool grouped);
    // Right-aligned trailing controls, then stretching controls' shares.
    void AlignAndStretch(Extent size, Box borders, unsigned mode);

    // The grouped layout: styles reduced from large buttons until the bar
    // fits `length`. `limit` is the height of one stack.
    Extent GroupedLayout(int length, unsigned* mode, int limit);
    void ReduceStyles();
    Extent GroupLayout(int limit);
    // Lays out again after each reduction until the bar fits.
    Extent ShrinkGroups(int length, unsigned* mode, int limit);

private:
    int GapAlong(int index) const;
    int GapAcross(int index) const;
    int ExtentAlong(int index, bool vertical) const;
    bool Placed(int index) const { return records[index].visible && !records[index].hidden; }
    void SetStyle(int index, int style);
    bool ReduceOneRun();
};

} // namespace controllayout
