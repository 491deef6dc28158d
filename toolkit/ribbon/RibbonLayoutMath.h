// RibbonLayoutMath.h: the ribbon's arithmetic with no window calls — the
// band heights from the paint manager's metrics, whether a frame is large
// enough to show the ribbon, and the layout of a ribbon group: measuring its
// controls in columns or in rows of button groups, the reduction levels that
// shrink it step by step (large to medium, medium to small, galleries to
// buttons, the whole group to one popup button), placing it, and placing the
// groups of a tab side by side with the reduction of the whole row.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/commandbars/ControlLayoutMath.h"

namespace ribbonlayout {

using controllayout::Box;
using controllayout::Extent;

// Ribbon styles of a control.
enum { StyleAutomatic = 0, StyleSmall = 2, StyleMedium = 3, StyleLarge = 4 };

// ---- metrics of the ribbon paint manager ----

// The height of one row of ribbon controls: the owner's edit height, at
// least 22.
int RibbonRowHeight(int editHeight);
// The tab row: 23 while the row height is below 23, else the row height + 2
// (never 24).
int TabRowHeight(int ribbonRowHeight);
// The group caption band from the regular font's height and the menu
// font's (absolute values): a font below 12 takes the menu font's height,
// below 13 counts as 11, scaled by 144 / 96; 17 up to 16.
int GroupCaptionHeight(int fontHeight, int menuFontHeight);
// The caption band: the system caption height + 1, at least 18.
int CaptionHeight(int systemCaptionHeight);

// ---- the ribbon bar's heights ----

struct BarHeights {
    int captionHeight = 0;     // 0 when the caption band is not shown
    int frameTopBorder = 0;    // the frame hook's border in composition mode
    int tabRowHeight = 0;      // 2 with the tabs hidden
    int groupRowHeight = 0;    // 0 when the groups are not shown
    int quickAccessHeight = 0;
    bool quickAccessBelow = false;
    bool groupsShown = true;
};

// Whether a site client area shows the ribbon: at least the minimum width,
// and at least the minimum height (the minimum width when it is -1).
bool IsRibbonShown(int width, int height, int minWidth, int minHeight);
// The height the ribbon takes when shown.
int RibbonHeight(const BarHeights& heights);
// The group client height (three rows unless overridden) and the group
// height (client + caption band + 10 unless overridden).
int GroupClientHeight(int overrideHeight, int ribbonRowHeight);
int GroupHeight(int overrideHeight, int clientHeight, int groupCaptionHeight);

// ---- one group ----

// One control of a group that is visible apart from being collapsed.
struct Record {
    Box rect;
    Box rowRect;
    Extent size;               // measured at measuredStyle
    bool hidden = false;
    bool wrap = false;         // starts a new row of button groups
    bool beginGroup = false;
    bool columnBreak = false;  // begins a group, or carries the break flag
    bool breakFlag = false;    // the control's flag 0x80: always a new row
    bool gallery = false;      // a gallery of style 4 is shown as a button
    int style = StyleAutomatic;  // effective style
    int measuredStyle = -1;
    int runningWidth = 0;
};

// What a group's layout needs of its ribbon and of itself.
struct GroupMetrics {
    int groupHeight = 0;         // the ribbon's group height
    int captionHeight = 17;      // the paint manager's group caption height
    int buttonHeight = 22;       // the ribbon bar's button height
    int rowHeight = 22;          // the ribbon paint manager's row height
    int popupButtonWidth = 42;   // the measured width of the collapsed-group button
    bool grouping = false;       // controls in rows of button groups
    bool centering = false;
    int allowedReductions = 4;
};

// The layout state of a group during one pass.
struct GroupLayout {
    std::vector<Record> records;
    int captionWidth = 0;   // the caption's allowance (narrowed by reduction)
    int contentWidth = 0;
    bool reduced = false;
    bool wasReduced = false;
    int rowMode = 2;
};

// Measures record i at a style (a gallery shown as a button measures as one).
using Measure = std::function<Extent(int index, int style)>;

// The group's width: its popup button's width - 5 when collapsed, else the
// wider of caption and content, the controls placed in columns (or rows).
int CalcWidth(GroupLayout& group, const GroupMetrics& metrics, const Measure& measure);
// One reduction step at a level (0 large to medium, 1 mixed runs to medium
// or three rows, 2 medium to small or a gallery to a button, 3 collapse);
// the overflow narrows a caption wider than the controls. TRUE when
// anything changed.
bool Reduce(GroupLayout& group, const GroupMetrics& metrics, int level, int overflow);
// The width a gallery of a group grows to in spare room: by whole entry
// widths, at most to one row of all its entries plus its side borders; -1
// when it does not grow (no entry width, less spare than one entry, or the
// row not at least one entry wider than the gallery).
int ExpandedGalleryWidth(int width, int entryWidth, int entries, int borders, int spare);
// Places the measured records at (x, y); answers the group rectangle.
Box Position(GroupLayout& group, const GroupMetrics& metrics, int width, int x, int y);
// The number of control rows a column holds.
int ControlRows(const GroupMetrics& metrics);

// ---- the groups of a tab ----

// The row of groups, seen through the operations of each group.
struct GroupRow {
    std::function<bool(int)> visible;
    std::function<bool(int, int, int)> reduce;  // (group, level, overflow)
    std::function<bool(int, int)> expand;       // (group, spare)
    std::function<int(int)> calcWidth;
};
// Reduces the groups until their widths (7 apart) fit the available width,
// the lowest level anywhere first and the rightmost group first at a level;
// when they fit from the start, lets one group expand. Answers whether
// anything was reduced.
bool ReduceGroups(const GroupRow& row, std::vector<int>& widths, int available);

struct GroupsPlacement {
    std::vector<int> x;      // left edge of each group (visible ones)
    int scrollOffset = 0;
    bool leftScroll = false;
    bool rightScroll = false;
};
// Side by side from the left inset, spacing + width + 5 apart; scrolled by
// the scroll position (limited) when they do not fit.
GroupsPlacement PlaceGroups(const std::vector<int>& widths, const std::vector<bool>& visible, int width,
    int insetLeft, int insetRight, int spacing, int scrollPosition);

}  // namespace ribbonlayout
