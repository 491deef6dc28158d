// SwitchLayout.cpp: the switch page's arithmetic (see SwitchLayout.h).
#include "switchview/SwitchLayout.h"

#include <algorithm>

namespace switchview {

namespace {

// Computes the switch page's geometry, scroll positions, hit tests and address texts from plain
// numbers, without touching a window. ComputeSwitchLayout fills the record that both hit tests
// read, so it has to run first; its steps build on each other and cannot be reordered freely. The
// paging, clamp and wheel functions keep no state: they take a position and return the new one,
// which the caller stores. Grid column 0 shows no single output, which is why several output
// formulas add 1.
constexpr int kTitleFallback = 18;
constexpr int kBottomFallback = 18;
constexpr int kHeadFallback = 30;
constexpr int kMarginUnitFallback = 12;
constexpr int kBorderFallback = 3;
// Takes effect for low cell pictures or an empty zoom record, and keeps the division by the row
// height in step 8 away from zero.
constexpr int kMinRowHeight = 21;

// Negative sizes count as missing too, not just 0.
int Or(int value, int fallback) { return value > 0 ? value : fallback; }

} // namespace

std::optional<ZoomRow> ZoomRowOf(int zoomLevel)
{
    switch (zoomLevel) {
    case 3: return ZoomRow{24, 240, 10, 10, 16, 481};
    case 2: return ZoomRow{20, 240, 8, 8, 12, 482};
    case 1: return ZoomRow{16, 240, 7, 7, 10, 483};
    default: return std::nullopt;
    }
}

int BorderWidthOr(int borderWidth) { return Or(borderWidth, kBorderFallback); }

void ComputeSwitchLayout(tagSwitchLayout& l, const SwitchLayoutInputs& in)
{
    // Stays false without a valid zoom level, and needs both picture dimensions; otherwise mark
    // size plus spacing sets the cell size.
    bool cellImage = false;
    if (std::optional<ZoomRow> zoom = ZoomRowOf(in.zoomLevel)) {
        l.markSize = zoom->markSize;
        l.baseWidth = zoom->baseWidth;
        l.columnSpacing = zoom->columnSpacing;
        l.rowSpacing = zoom->rowSpacing;
        l.fontSize = zoom->fontSize;
        cellImage = in.cellImageWidth > 0 && in.cellImageHeight > 0;
    }
    // 1.
    l.pageWidth = in.pageWidth;
    l.pageHeight = in.pageHeight;
    l.titleHeight = Or(in.titleImageHeight, kTitleFallback);
    l.bottomBarHeight = Or(in.bottomImageHeight, kBottomFallback);
    l.headStripHeight = Or(in.headImageHeight, kHeadFallback);
    l.headStripWidth = l.pageWidth;
    // 2.
    l.columnWidth = (cellImage ? in.cellImageWidth : l.markSize) + l.columnSpacing;
    l.headCellHeight = l.headStripHeight;
    l.sourceStripWidth = l.baseWidth;
    // 3.
    l.rightMargin = 5 * Or(in.marginUnitWidth, kMarginUnitFallback);
    // Example at zoom 3 without a cell picture, fallback sizes and a page 1000 wide: 1000 - 240 -
    // 60 = 700.
    l.outputAreaWidth = l.pageWidth - l.sourceStripWidth - l.rightMargin;
    l.inputClampStep = 1;
    // 4. A column width of 0 (no zoom record yet) gives no columns.
    const int border = BorderWidthOr(in.borderWidth);
    // Two borders and 4 pixels are not available to columns: (700 - 6 - 4) / 34 gives 20, column 0
    // included.
    l.columns = l.columnWidth > 0 ? (l.outputAreaWidth - 2 * border - 4) / l.columnWidth : 0;
    // 5. Every output fits: the area shrinks to the columns, the margin takes the rest.
    if (in.outputs < l.columns) {
        // With 8 outputs the 20 columns become 9, one of them for all outputs; the area is then 9
        // * 34 + 10 = 316.
        l.columns = in.outputs + 1;
        l.outputAreaWidth = l.columns * l.columnWidth + 2 * border + 4;
        // The margin grows to 1000 - 240 - 316 = 444, so area plus margin, and with it the
        // selection strip's width, stays 760.
        l.rightMargin = l.pageWidth - l.sourceStripWidth - l.outputAreaWidth;
    }
    // 6.
    l.selectStripWidth = l.outputAreaWidth + l.rightMargin;
    l.selectStripHeight = l.pageHeight - l.titleHeight - l.bottomBarHeight - l.headStripHeight - kLabelBandHeight;
    l.selectColumns = l.columns;
    // 7.
    l.rowHeight = std::max(kMinRowHeight, (cellImage ? in.cellImageHeight : l.markSize) + l.rowSpacing);
    // 8.
    l.rows = l.selectStripHeight / l.rowHeight;
    // No empty rows below the last input. NextInputPage depends on this: more rows than inputs
    // would give it a negative position.
    if (in.inputs < l.rows)
        l.rows = in.inputs;
    // 9.
    l.sourceListWidth = l.baseWidth;
    l.sourceListHeight = l.selectStripHeight;
    l.sourceItemWidth = l.baseWidth;
    l.sourceItemHeight = l.rowHeight;
    l.sourceColumns = 1;
    l.visibleRows = l.rows;
}

// ---- Paging

int FirstPage(int) { return 0; }

int PreviousPage(int position, int step) { return position == 0 ? position : std::max(0, position - step); }

int NextInputPage(int position, int rows, int inputs)
{
    // The last input is already in the bottom row.
    if (inputs == position + rows)
        return position;
    // A last partial page is pulled back to stay full: with 35 inputs and 10 rows the positions
    // run 0, 10, 20, 25.
    return position + 2 * rows < inputs ? position + rows : inputs - rows;
}

int LastInputPage(int position, int rows, int inputs)
{
    if (inputs == position + rows)
        return position;
    return std::max(0, inputs - rows);
}

int NextOutputPage(int position, int columns, int outputs)
{
    if (outputs == position + columns)
        return position;
    return position + 2 * columns < outputs ? position + columns : std::max(0, outputs - columns + 1);
}

int LastOutputPage(int position, int columns, int outputs)
{
    if (outputs == position + columns)
        return position;
    return std::max(0, outputs - columns + 1);
}

// With 20 outputs and 9 columns the maximum is 12: column 0 shows no output, and the other 8 show
// outputs 12 to 19.
int OutputScrollMax(int columns, int outputs) { return std::max(0, outputs - columns + 1); }

int ClampFirstOutput(int position, int columns, int outputs)
{
    // With 20 outputs and 9 columns, 15 becomes 12 while 5 stays.
    return outputs < position + columns ? std::max(0, outputs - columns + 1) : position;
}

int ClampFirstInput(int position, int visibleRows, int inputs)
{
    // Acts only once the position lies past the last input, unlike ClampFirstInputToFullPage: with
    // 30 inputs and 10 rows, 25 stays here but becomes 20 there.
    return inputs < position + 1 ? std::max(0, inputs - visibleRows + 1) : position;
}

int ClampFirstInputToFullPage(int position, int visibleRows, int inputs)
{
    // Never negative: an empty list has no rows to fill.
    return position + visibleRows > inputs ? std::max(0, inputs - visibleRows) : position;
}

ScrollStep ScrollBarStep(int code, int position, int thumb, int minimum, int maximum)
{
    // The thumb value is taken as given, without clamping; unlisted codes such as the end of
    // scrolling keep the position.
    switch (code) {
    case kLineUp:
    case kPageUp: return {std::max(minimum, position - 1), true};
    case kLineDown:
    case kPageDown: return {std::min(maximum, position + 1), true};
    case kThumbPosition: return {thumb, false};
    case kThumbTrack: return {thumb, true};
    case kTop: return {minimum, false};
    case kBottom: return {maximum, false};
    default: return {position, false};
    }
}

int HeadWheelStep(int position, int wheelDelta, int columns, int outputs)
{
    if (columns >= outputs)
        return position;
    const int last = std::max(0, outputs - columns);
    // One wheel notch is 120 and a positive delta moves towards the first output. Division drops
    // smaller parts, so a delta of 60 moves nothing.
    return std::clamp(position - wheelDelta / 120, 0, last);
}

int SourceWheelStep(int position, int wheelDelta, int visibleRows, int inputs)
{
    // Fewer inputs than rows would make this negative, and std::clamp requires its upper bound not
    // to be below the lower.
    const int last = std::max(0, inputs - visibleRows);
    return std::clamp(position - wheelDelta / 120, 0, last);
}

// ---- Hit tests

Cell SelectStripHitTest(const tagSwitchLayout& l, int x, int y)
{
    const int cw = l.columnWidth, rh = l.rowHeight;
    // Before the first zoom record the column width is 0, and the divisions below need both sizes
    // positive.
    if (cw <= 0 || rh <= 0)
        return {};
    if (x < 5 || x >= 5 + cw * l.columns || y < 0 || y >= rh * l.visibleRows)
        return {};
    const int column = (x - 5) / cw, row = y / rh;
    // The margin around the mark within its cell: (34 - 24) / 2 = 5.
    const int dx = (cw - l.markSize) / 2, dy = (rh - l.markSize) / 2;
    const int left = 5 + column * cw + dx, right = 5 + (column + 1) * cw - dx;
    const int top = row * rh + dy, bottom = (row + 1) * rh - dy;
    // Gaps between marks hit nothing. At those sizes column 2's mark spans x 78 to 101, so x 80
    // hits it while x 75, though in the same cell, does not.
    if (x < left || x >= right || y < top || y >= bottom)
        return {};
    return {column, row};
}

int HeadStripColumnAt(const tagSwitchLayout& l, int x, int y, int clientHeight)
{
    const int left = l.sourceStripWidth + 6, width = l.outputAreaWidth - 10;
    if (l.columnWidth <= 0 || x < left || x >= left + width || y < 0 || y >= clientHeight)
        return -1;
    // With a source strip of 240 and columns of 34, x 320 gives (320 - 246) / 34 = 2.
    return (x - left) / l.columnWidth;
}

// ---- Texts and replies

std::vector<uint32_t> ChannelListFromReply(const std::optional<std::vector<uint32_t>>& values)
{
    // Exactly four values also give an empty list; five give the last two.
    if (!values || values->size() <= 4)
        return {};
    return std::vector<uint32_t>(values->begin() + 3, values->end());
}

namespace {

bool HasSubPort(int portNumber) { return (static_cast<uint32_t>(portNumber) & 0x00FF0000u) != 0; }

std::string SplitText(int portNumber)
{
    // Unsigned, so the shift brings in no sign bits: 0x00020005 becomes "5.2".
    const uint32_t p = static_cast<uint32_t>(portNumber);
    return std::to_string(p & 0xFFFF) + "." + std::to_string(p >> 16);
}

} // namespace

std::string ChannelPortText(int portNumber)
{
    return HasSubPort(portNumber) ? SplitText(portNumber) : std::to_string(portNumber);
}

std::string InputVolumeAddress(int portNumber)
{
    return (HasSubPort(portNumber) ? SplitText(portNumber) : std::to_string(portNumber)) + "X";
}

// The number is not split here, whatever its upper bits, unlike in InputVolumeAddress.
std::string OutputVolumeAddress(int portNumber) { return std::to_string(portNumber) + "Y"; }

std::wstring RenameSuffix(int level, const std::wstring& portWord, int portNumber, int subIndex, int subSubIndex)
{
    // Cuts off the sub-port bits, so 0x00020005 counts as port 5. With the word "P", level 2 and
    // sub-indexes 0 and 1 the result is "(P5.1.2)".
    const std::wstring n = std::to_wstring(static_cast<uint16_t>(portNumber));
    switch (level) {
    case 0: return L"(" + portWord + n + L")";
    case 1: return L"(" + portWord + n + L"." + std::to_wstring(subIndex + 1) + L")";
    case 2:
        return L"(" + portWord + n + L"." + std::to_wstring(subIndex + 1) + L"." + std::to_wstring(subSubIndex + 1) + L")";
    default: return L"";
    }
}

std::wstring MakeVerticalText(const std::wstring& text)
{
    std::wstring vertical;
    for (size_t i = 0; i < text.size(); ++i) {
        vertical += text[i];
        // No break after the last character, so no empty line is added: "ABC" takes three lines,
        // and an empty text stays empty.
        if (i + 1 < text.size())
            vertical += L'\n';
    }
    return vertical;
}

} // namespace switchview
