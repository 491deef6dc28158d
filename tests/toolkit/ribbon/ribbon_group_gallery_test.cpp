// A gallery standing in a ribbon group: it grows by whole entries into spare
// room for one layout only, folds into a large popup button before its group
// collapses, and draws its entries and its column of scroll and popup
// buttons (pixel probes). Its popup and keyboard are in the input test.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/group_gallery_fixture.h"

using namespace groupgallerytest;

namespace {

enum class Shape { InBar, Button, Collapsed };

}  // namespace

TEST_F(GroupGalleryTest, AGalleryThatMayGrowWidensByWholeEntriesForOneLayoutOnly)
{
    Show();
    const CRect borders = gallery->GetBorders();
    const int fullRow = kEntries * kEntryWidth + borders.left + borders.right;
    // Not resizable: it keeps its own width however wide the ribbon.
    SetWidth(1600);
    EXPECT_EQ(gallery->GetRect().Width(), OwnWidth());

    gallery->SetResizable(1);
    ribbon->DelayLayout();
    SetWidth(1600);
    // Room enough for one row of all entries: the row, not more.
    EXPECT_EQ(gallery->GetRect().Width(), fullRow);
    // Narrower: less than the full row, found as the ribbon narrows.
    int ribbonWidth = 1600;
    for (; ribbonWidth > 300 && gallery->GetRect().Width() == fullRow; ribbonWidth -= 40)
        SetWidth(ribbonWidth);
    ribbonWidth += 40 - 60;
    SetWidth(ribbonWidth);
    const int width = gallery->GetRect().Width();
    EXPECT_GT(width, OwnWidth());
    EXPECT_LT(width, fullRow);
    EXPECT_EQ((width - OwnWidth()) % kEntryWidth, 0) << width;
    // The groups fit, and one more entry would not have.
    const CRect groups = ribbon->GetGroupsRect();
    const int lastRight = Group(2)->GetRect().right;
    EXPECT_LE(lastRight, groups.right);
    EXPECT_LT(groups.right - lastRight, kEntryWidth + 16);
    // Its group holds it, and the entries are laid out in its new width.
    EXPECT_GE(styles->GetRect().right, gallery->GetRect().right);
    EXPECT_EQ(gallery->GetItemsRect().Width(), width - borders.left - borders.right);

    // Every layout starts from its own width again: wider and back gives the
    // same width, and a ribbon with no spare room gives its own.
    SetWidth(1600);
    SetWidth(ribbonWidth);
    EXPECT_EQ(gallery->GetRect().Width(), width);
    int narrow = ribbonWidth;
    for (; narrow > 300 && gallery->GetRect().Width() > OwnWidth(); narrow -= 5)
        SetWidth(narrow);
    EXPECT_EQ(gallery->GetRect().Width(), OwnWidth());
    EXPECT_FALSE(gallery->IsShownAsButton());
}

TEST_F(GroupGalleryTest, NarrowingFoldsTheGalleryIntoALargeButtonBeforeItsGroupCollapses)
{
    Show();
    std::vector<Shape> shapes;
    CRect button;
    for (int width = 800; width >= 150; width -= 3) {
        SetWidth(width);
        const Shape shape = styles->IsReduced() ? Shape::Collapsed
            : gallery->IsShownAsButton()        ? Shape::Button
                                                : Shape::InBar;
        if (shapes.empty() || shapes.back() != shape)
            shapes.push_back(shape);
        if (shape == Shape::Button) {
            button = gallery->GetRect();
            EXPECT_EQ(gallery->GetStyle(), ButtonStyleIconAndCaptionBelow);
            EXPECT_EQ(gallery->GetHideFlags() & KIT_RIBBON_HIDE_REDUCED, 0u);
        }
    }
    EXPECT_EQ(shapes, (std::vector<Shape>{Shape::InBar, Shape::Button, Shape::Collapsed}));
    // As a button it is a large popup button, narrower than the gallery.
    EXPECT_LT(button.Width(), OwnWidth());
    EXPECT_GT(button.Height(), ribbon->GetButtonSize().cy);
    // Wide again: the gallery stands as it did.
    SetWidth(800);
    EXPECT_FALSE(gallery->IsShownAsButton());
    EXPECT_EQ(gallery->GetRect().Width(), OwnWidth());
}

TEST_F(GroupGalleryTest, TheInBarGalleryDrawsItsEntriesAndItsButtonColumn)
{
    Show();
    const CRect rc = gallery->GetRect();
    const CRect column(rc.right - 16, rc.top, rc.right, rc.bottom);
    // The glyphs' inner pixels: up at the first button, down at the second.
    const CPoint up(column.CenterPoint().x, rc.top + 19 / 2 + 1);
    const CPoint down(column.CenterPoint().x, rc.top + 19 + 19 / 2 - 1);
    auto probe = [&](const char* name) {
        testsupport::PumpMessages();
        ribbon->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testsupport::SaveScreenshot(ribbon->GetSafeHwnd(), name);
        return testsupport::CaptureClient(ribbon->GetSafeHwnd());
    };
    const testsupport::WindowPixels top = probe("ribbon_group_gallery");
    // Three rows of three entries show; the fourth row does not.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const CPoint c = gallery->GetItemDrawRect(i).CenterPoint();
        EXPECT_EQ(top.ColorAt(c.x, c.y), EntryColor(i));
    }
    for (int i = 9; i < kEntries; ++i)
        EXPECT_EQ(top.CountColor(rc, EntryColor(i)), 0) << i;
    // At the top the up button cannot scroll: its glyph is drawn disabled.
    EXPECT_NE(top.ColorAt(up.x, up.y), top.ColorAt(down.x, down.y));

    // One row down: entries 3..11 show, and both buttons are enabled.
    gallery->ScrollTo(kEntryHeight);
    const testsupport::WindowPixels scrolled = probe("ribbon_group_gallery_scrolled");
    const CRect items = gallery->GetItemsRect();
    EXPECT_EQ(scrolled.ColorAt(items.left + 5, items.top + 5), EntryColor(3));
    EXPECT_EQ(scrolled.ColorAt(items.left + 5, items.bottom - 5), EntryColor(9));
    EXPECT_EQ(scrolled.CountColor(rc, EntryColor(0)), 0);
    EXPECT_EQ(scrolled.ColorAt(up.x, up.y), top.ColorAt(down.x, down.y));
    EXPECT_NE(scrolled.ColorAt(down.x, down.y), top.ColorAt(down.x, down.y));
}
