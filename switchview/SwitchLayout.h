// SwitchLayout.h: the arithmetic of the matrix switch page — the layout
// record tagSwitchLayout and its computation from the page size, the sizes
// of its pictures, the zoom level and the port counts; the input and output
// paging, the scroll bar and wheel steps, the hit tests of the strips, the
// channel-map reply, the rename suffix and the vertical label text.
// No Windows header: the page and its strips call these with plain ints.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The page's layout, in pixels unless said otherwise; 29 ints in this order.
struct tagSwitchLayout {
    int pageWidth = 0;
    int pageHeight = 0;
    int titleHeight = 0;
    int bottomBarHeight = 0;
    int headStripWidth = 0;
    int headStripHeight = 0;
    int columnWidth = 0;
    int headCellHeight = 0;
    int columns = 0;            // grid columns, the all-outputs column 0 included
    int inputClampStep = 0;
    int sourceStripWidth = 0;
    int outputAreaWidth = 0;
    int rightMargin = 0;
    int sourceListWidth = 0;
    int sourceListHeight = 0;
    int sourceItemWidth = 0;
    int sourceItemHeight = 0;
    int sourceColumns = 0;
    int visibleRows = 0;
    int selectStripWidth = 0;
    int selectStripHeight = 0;
    int rowHeight = 0;
    int selectColumns = 0;
    int rows = 0;
    // The zoom record (fields 25 to 29).
    int markSize = 0;
    int baseWidth = 0;
    int columnSpacing = 0;
    int rowSpacing = 0;
    int fontSize = 0;
};
static_assert(sizeof(tagSwitchLayout) == 29 * sizeof(int), "tagSwitchLayout is 29 ints");

namespace switchview {

// The band of vertical output names between the title bar and the head strip.
inline constexpr int kLabelBandHeight = 120;
// Pictures of the page whose sizes drive the layout.
inline constexpr unsigned kTitleImage = 390;
inline constexpr unsigned kBottomBarImage = 484;
inline constexpr unsigned kHeadStripImage = 480;
inline constexpr unsigned kMarginUnitImage = 475;
inline constexpr unsigned kBorderImage = 504;

struct ZoomRow {
    int markSize, baseWidth, columnSpacing, rowSpacing, fontSize;
    unsigned cellImage;
};
// The zoom table's row of level 1 to 3; nothing for another level.
std::optional<ZoomRow> ZoomRowOf(int zoomLevel);

// What the layout is computed from. A size of 0 means the picture did not
// load; the fallback sizes are then used.
struct SwitchLayoutInputs {
    int pageWidth = 0;
    int pageHeight = 0;
    int titleImageHeight = 0;      // picture 390
    int bottomImageHeight = 0;     // picture 484
    int headImageHeight = 0;       // picture 480
    int marginUnitWidth = 0;       // picture 475
    int borderWidth = 0;           // picture 504
    int cellImageWidth = 0;        // the zoom row's cell picture
    int cellImageHeight = 0;
    int zoomLevel = 3;
    int outputs = 0;
    int inputs = 0;
};

// Computes the layout in place: for a zoom level outside 1 to 3 the zoom
// record keeps its earlier values and no cell picture is used.
void ComputeSwitchLayout(tagSwitchLayout& layout, const SwitchLayoutInputs& in);
// The width of the border picture, or its fallback.
int BorderWidthOr(int borderWidth);

// ---- Paging: the new first visible position (the old one when the guard
// does not hold). Inputs page by the visible rows, outputs by the columns
// (the all-outputs column included).
int FirstPage(int position);
int PreviousPage(int position, int step);
int NextInputPage(int position, int rows, int inputs);
int LastInputPage(int position, int rows, int inputs);
int NextOutputPage(int position, int columns, int outputs);
int LastOutputPage(int position, int columns, int outputs);
// The output scroll bar's range maximum (its minimum is 0).
int OutputScrollMax(int columns, int outputs);
// The relayout's clamps of the two scroll positions.
int ClampFirstOutput(int position, int columns, int outputs);
int ClampFirstInput(int position, int visibleRows, int inputs);
// The source strip's refresh: the last page stays full.
int ClampFirstInputToFullPage(int position, int visibleRows, int inputs);

// Scroll-bar codes as the platform numbers them (SB_LINEUP ... SB_ENDSCROLL).
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4,
                  kThumbTrack = 5, kTop = 6, kBottom = 7 };
struct ScrollStep {
    int position;
    bool moveBox;  // the bar's position is set to it
};
// One scroll-bar message: line and page steps move by one within the range.
ScrollStep ScrollBarStep(int code, int position, int thumb, int minimum, int maximum);
// The head strip's wheel over the outputs: nothing while every output
// fits (columns >= outputs); else never beyond outputs - columns.
int HeadWheelStep(int position, int wheelDelta, int columns, int outputs);
// The source strip's wheel over the inputs: within 0 to inputs - rows.
int SourceWheelStep(int position, int wheelDelta, int visibleRows, int inputs);

// ---- Hit tests (strip client coordinates)
struct Cell {
    int column = -1;
    int row = -1;
    bool operator==(const Cell&) const = default;
};
// The selection strip's cell whose mark square holds the point, else (-1, -1).
Cell SelectStripHitTest(const tagSwitchLayout& layout, int x, int y);
// The head strip's column at the point (the column area is from source strip
// width + 6, output area width - 10 wide, full height); -1 outside.
int HeadStripColumnAt(const tagSwitchLayout& layout, int x, int y, int clientHeight);

// ---- Texts and replies
// The outputs an input may not be routed to, from the values of its "GCHM"
// reply: the values after the first three when there are more than four,
// else none (also when the read failed).
std::vector<uint32_t> ChannelListFromReply(const std::optional<std::vector<uint32_t>>& values);
// The "GCHM" port text of a port number: "%d.%d" (low 16 bits, then bits 16
// and up) when bits 16 to 23 are set, else "%d".
std::string ChannelPortText(int portNumber);
// The volume read-out's address: inputs "%d.%dX" / "%dX" by the same rule,
// outputs "%dY".
std::string InputVolumeAddress(int portNumber);
std::string OutputVolumeAddress(int portNumber);
// The suffix a renamed input gets by its naming level: "(PN)", "(PN.s)",
// "(PN.s.t)" (port N as an unsigned 16-bit value, sub-indexes + 1); other
// levels none.
std::wstring RenameSuffix(int level, const std::wstring& portWord, int portNumber, int subIndex, int subSubIndex);
// One character per line: a line break after every character but the last.
std::wstring MakeVerticalText(const std::wstring& text);

} // namespace switchview
