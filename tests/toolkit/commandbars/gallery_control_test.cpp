// The gallery control on a tool bar: entries wrapped into rows of its
// items area, the keyboard navigation with the preview notifications and
// the scroll offset following the chosen entry, the animated line scroll of
// an in-bar gallery (steps of at least a pixel every 40 ms), clicks that
// execute, the wheel, pixel probes of labels, entries and the in-bar column,
// the entries as accessible children and tooltips, and the stored settings.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/support/input_driver.h"
#include "tests/toolkit/commandbars/gallery_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/themes/GalleryPaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/PropExchange.h"

using namespace testsupport;
using gallerytest::GalleryFixture;

namespace {

class GalleryControl : public GalleryFixture {};

// A label, five entries, a label, two entries: rows L0 | 1 2 | 3 4 | 5 | L6 | 7 8.
const char kGrouped[] = "LIIIIILII";

TEST_F(GalleryControl, FiftyWideEntriesInOneHundredTwentyLieTwoPerRow)
{
    AddGallery("IIIII", 100);
    const CRect items = gallery->GetItemsRect();
    ASSERT_EQ(120, items.Width());
    const auto& pos = gallery->GetPositions();
    ASSERT_EQ(5u, pos.size());
    EXPECT_EQ(items.left, pos[0].rc.left);
    EXPECT_EQ(items.left + 50, pos[1].rc.left);
    EXPECT_EQ(pos[0].rc.top, pos[1].rc.top);
    EXPECT_EQ(items.left, pos[2].rc.left);  // the third wraps
    EXPECT_EQ(pos[0].rc.top + 20, pos[2].rc.top);
    EXPECT_EQ(60, gallery->GetContentHeight());
    // The bar's hit test reaches the entries.
    EXPECT_EQ(1, gallery->HitTestItem(EntryCentre(1)));
    EXPECT_EQ(-1, gallery->HitTestItem(CPoint(items.left + 110, items.top + 5)));  // beside the row
    gallery->SetEnabled(FALSE);
    EXPECT_EQ(-1, gallery->HitTestItem(EntryCentre(1)));
}

TEST_F(GalleryControl, KeysMoveAsTheNavigationTableSaysAndTheOffsetFollows)
{
    AddGallery(kGrouped, 60);
    gallery->OnSetSelected(2);
    EXPECT_EQ(1, gallery->GetHotItem());  // selected from the front: the first entry
    EXPECT_EQ(1, Count(KIT_GN_PREVIEWBEGIN));
    EXPECT_GE(Count(KIT_GN_PREVIEWCHANGE), 1);
    EXPECT_GE(Count(KIT_GN_SELCHANGE), 1);
    struct Case {
        UINT key;
        int hot;
        int handled;
    } cases[] = {
        {VK_RIGHT, 2, 1}, {VK_RIGHT, 1, 1},  // the row's last wraps to its first
        {VK_LEFT, 2, 1},  {VK_DOWN, 4, 1},  {VK_DOWN, 8, 1},   // down the column, over the label
        {VK_DOWN, 1, 1},                                      // nothing below: wraps to the first
        {VK_UP, 8, 1},                                        // and up to the last
        {VK_HOME, 1, 1},  {VK_NEXT, 5, 1},  {VK_PRIOR, 1, 1}, {VK_END, 8, 1},
        {VK_TAB, 8, 0},                                       // Tab past the end: the bar moves on
        {VK_HOME, 1, 1},  {VK_TAB, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.handled, gallery->HandleKeyDown(c.key, 0)) << "key " << c.key;
        EXPECT_EQ(c.hot, gallery->GetHotItem()) << "key " << c.key;
    }
    EXPECT_EQ(1, Count(KIT_GN_PREVIEWBEGIN));  // one preview all along

    // The offset brings the chosen entry into view, with its label when both fit.
    gallery->HandleKeyDown(VK_END, 0);
    EXPECT_EQ(54, gallery->GetScrollOffset());  // 114 of content in 60
    gallery->HandleKeyDown(VK_HOME, 0);
    EXPECT_EQ(0, gallery->GetScrollOffset());

    // Deselecting hides the selection and ends the preview.
    gallery->OnSetSelected(0);
    EXPECT_TRUE(gallery->IsSelectionHidden());
    EXPECT_FALSE(gallery->IsPreviewing());
    EXPECT_EQ(1, Count(KIT_GN_PREVIEWEND));
}

TEST_F(GalleryControl, UpFromTheTopRowLeavesTheKeyToAControlAbove)
{
    AddGallery(kGrouped, 60);
    CKitControl* above = bar->GetControls()->Add(ControlTypeButton, 101);
    above->SetCaption(L"Above");
    const CRect rc = gallery->GetRect();
    above->SetRect(CRect(rc.left, rc.top, rc.right, rc.top + 20));
    gallery->SetRect(CRect(rc.left, rc.top + 24, rc.right, rc.bottom + 24));
    gallery->SelectItem(2);
    EXPECT_EQ(0, gallery->HandleKeyDown(VK_UP, 0));
    EXPECT_EQ(2, gallery->GetHotItem());
    EXPECT_EQ(1, gallery->HandleKeyDown(VK_DOWN, 0));  // nothing below: still wraps down
    EXPECT_EQ(4, gallery->GetHotItem());
}

TEST_F(GalleryControl, InBarLineScrollMovesInStepsOfAtLeastAPixelEveryFortyMilliseconds)
{
    AddGallery("IIIIIIIIIIIIIIIIIIII", 60, TRUE);
    ASSERT_EQ(200, gallery->GetContentHeight());
    struct Case {
        int interval;  // the held arrow's repeat interval: above 200 ms an eighth, else a third
        int expectedTicks;
    } cases[] = {{400, 10}, {50, 4}};
    for (const Case& c : cases) {
        gallery->ScrollTo(0);
        gallery->ticks.clear();
        gallery->SetRepeatInterval(c.interval);
        gallery->DoScroll(rangemath::kLineDown, 0);
        // The first step at once, inside the command, not on the timer's first tick.
        ASSERT_EQ(1u, gallery->ticks.size()) << c.interval;
        ASSERT_TRUE(PumpUntil([&] { return !gallery->IsAnimating(); }, 3000));
        const auto ticks = gallery->ticks;
        ASSERT_EQ(static_cast<size_t>(c.expectedTicks), ticks.size()) << c.interval;
        int previous = 0;
        std::vector<DWORD> gaps;
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_GE(ticks[i].offset - previous, 1) << i;
            previous = ticks[i].offset;
            if (i > 0)
                gaps.push_back(ticks[i].ms - ticks[i - 1].ms);
        }
        EXPECT_EQ(20, previous);  // one entry's height
        // A busy machine delivers ticks late, never early: the median shows
        // no tick comes before its 40 ms, the quickest that none is kept
        // waiting by a longer period.
        std::sort(gaps.begin(), gaps.end());
        EXPECT_GE(gaps[gaps.size() / 2], 30u);
        EXPECT_LT(gaps.front(), 120u);
    }
    // A second line while the first runs adds to the target, not the offset.
    gallery->ScrollTo(0);
    gallery->SetRepeatInterval(400);
    gallery->DoScroll(rangemath::kLineDown, 0);
    gallery->DoScroll(rangemath::kLineDown, 0);
    EXPECT_EQ(40, gallery->GetAnimationTarget());
    ASSERT_TRUE(PumpUntil([&] { return !gallery->IsAnimating(); }, 3000));
    EXPECT_EQ(40, gallery->GetScrollOffset());
    // A direct scroll stops a running animation at once.
    gallery->DoScroll(rangemath::kLineDown, 0);
    ASSERT_TRUE(gallery->IsAnimating());
    gallery->ScrollTo(100);
    EXPECT_FALSE(gallery->IsAnimating());
    PumpFor(100);
    EXPECT_EQ(100, gallery->GetScrollOffset());
}

TEST_F(GalleryControl, AGalleryWithoutAPopupScrollsAtOnceAndTheWheelMovesThreeEntries)
{
    AddGallery("IIIIIIIIIIIIIIIIIIII", 60);
    gallery->DoScroll(rangemath::kLineDown, 0);
    EXPECT_FALSE(gallery->IsAnimating());
    EXPECT_EQ(20, gallery->GetScrollOffset());
    gallery->DoScroll(rangemath::kBottom, 0);
    EXPECT_EQ(140, gallery->GetScrollOffset());  // clamped: 200 of content in 60
    gallery->HandleMouseWheel(0, 120, CPoint(0, 0));
    EXPECT_EQ(80, gallery->GetScrollOffset());
    gallery->HandleMouseWheel(0, -120, CPoint(0, 0));
    EXPECT_EQ(140, gallery->GetScrollOffset());
    gallery->DoScroll(rangemath::kTop, 0);
    EXPECT_EQ(0, gallery->GetScrollOffset());
}

TEST_F(GalleryControl, ClickExecutesTheEntryUnderThePointerAndAppliesThePreview)
{
    AddGallery("IIIII", 100);
    const CPoint at = EntryCentre(3);
    // As the bar routes a move over its hot control (the bar itself reacts
    // only while its frame is the active window, which tests beside this one
    // may take).
    bar->SetHotIndex(gallery->GetIndex(), 0);
    gallery->OnMouseMove(at);
    ASSERT_TRUE(PumpUntil([&] { return Count(KIT_GN_PREVIEWBEGIN) == 1; }, 2000));  // the hover timer
    EXPECT_EQ(3, gallery->GetHotItem());
    PostClick(bar->m_hWnd, at);
    ASSERT_TRUE(PumpUntil([&] { return Count(ControlNotifyExecute) == 1; }, 2000));
    EXPECT_EQ(1, Count(KIT_GN_PREVIEWAPPLY));
    EXPECT_FALSE(gallery->IsPreviewing());
    EXPECT_EQ(3, gallery->GetHotItem());
    EXPECT_FALSE(gallery->IsItemPressed());
    // The apply comes before the execution and no plain end follows it.
    const auto apply = std::find(frame->codes.begin(), frame->codes.end(), KIT_GN_PREVIEWAPPLY);
    const auto execute = std::find(frame->codes.begin(), frame->codes.end(), ControlNotifyExecute);
    EXPECT_LT(apply - frame->codes.begin(), execute - frame->codes.begin());
    EXPECT_EQ(0, Count(KIT_GN_PREVIEWEND));
}

TEST_F(GalleryControl, DrawsLabelsEntriesAndTheInBarColumn)
{
    AddGallery("LIIILI", 80, TRUE);
    CKitPaintManager* paint = gallery->GetPaintManager();
    gallery->SelectItem(2);
    const CRect rc = gallery->GetRect();
    toolkittest::PixelCanvas canvas(rc.right + 4, rc.bottom + 4);
    gallery->Draw(canvas.DC());
    const CRect label = gallery->GetItemDrawRect(0);
    EXPECT_EQ(paint->GetColor(56), canvas.At(label.left + 3, label.top + 2));  // the label's face
    EXPECT_EQ(paint->GetColor(52), canvas.At(label.left + 3, label.bottom - 1));  // and its line
    const CRect items = gallery->GetItemsRect();
    const CRect halfRow = gallery->GetItemDrawRect(3);
    EXPECT_EQ(paint->GetColor(COLOR_KIT_MENUBAR_FACE), canvas.At(halfRow.right + 10, halfRow.top + 5));  // no entry
    // The hot entry's box differs from a plain entry's.
    const CRect hot = gallery->GetItemDrawRect(2), plain = gallery->GetItemDrawRect(1);
    EXPECT_NE(canvas.At(plain.left + 1, plain.top + 1), canvas.At(hot.left + 1, hot.top + 1));
    // The column right of the items: three buttons on the bar face, glyphs in the middle.
    const KIT_SCROLLBARGEOMETRY* bar = gallery->GetScrollBarInfo();
    EXPECT_EQ(items.right, bar->rc.left);
    EXPECT_EQ(16, bar->rc.right - bar->rc.left);
    EXPECT_EQ(bar->rc.top + 19, bar->pxUpArrow);
    EXPECT_EQ(bar->rc.top + 38, bar->pxPopup);
    EXPECT_EQ(rangemath::kHitUpArrow, gallery->HitTest(CPoint(bar->rc.left + 8, bar->rc.top + 5)));
    EXPECT_EQ(rangemath::kHitDownArrow, gallery->HitTest(CPoint(bar->rc.left + 8, bar->rc.top + 25)));
    EXPECT_EQ(rangemath::kHitPopup, gallery->HitTest(CPoint(bar->rc.left + 8, bar->rc.top + 50)));
    const int cx = (bar->rc.left + bar->rc.right) / 2;
    EXPECT_NE(canvas.At(bar->rc.left + 1, bar->rc.top + 9), canvas.At(cx, bar->rc.top + 9 + 1));  // the up glyph
    SavePixels(canvas.Pixels(), "gallery_in_bar");
}

TEST_F(GalleryControl, EntriesAreAccessibleChildrenAndGiveTheirTips)
{
    AddGallery("LIII", 60);
    gallery->SelectItem(2);
    gallery->SetCheckedItem(303);
    long count = 0;
    ASSERT_EQ(S_OK, gallery->GetAccessibleChildCount(&count));
    EXPECT_EQ(4, count);
    VARIANT self = {}, second = {}, third = {};
    self.vt = second.vt = third.vt = VT_I4;
    self.lVal = 0, second.lVal = 3, third.lVal = 4;
    VARIANT role = {};
    ASSERT_EQ(S_OK, gallery->GetAccessibleRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_LIST, role.lVal);
    ASSERT_EQ(S_OK, gallery->GetAccessibleRole(second, &role));
    EXPECT_EQ(ROLE_SYSTEM_LISTITEM, role.lVal);
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, gallery->GetAccessibleName(second, &name));
    EXPECT_STREQ(L"E2", name);
    ::SysFreeString(name);
    VARIANT state = {};
    ASSERT_EQ(S_OK, gallery->GetAccessibleState(second, &state));
    EXPECT_NE(0, state.lVal & STATE_SYSTEM_FOCUSED);
    ASSERT_EQ(S_OK, gallery->GetAccessibleState(third, &state));
    EXPECT_NE(0, state.lVal & STATE_SYSTEM_SELECTED);
    EXPECT_EQ(0, state.lVal & STATE_SYSTEM_FOCUSED);
    ASSERT_EQ(S_OK, gallery->AccessibleSelect(SELFLAG_TAKEFOCUS, third));
    EXPECT_EQ(3, gallery->GetHotItem());
    CPoint pt = EntryCentre(1);
    bar->ClientToScreen(&pt);
    VARIANT hit = {};
    ASSERT_EQ(S_OK, gallery->AccessibleHitTest(pt.x, pt.y, &hit));
    EXPECT_EQ(2, hit.lVal);
    VARIANT bad = {};
    bad.vt = VT_I4, bad.lVal = 9;
    EXPECT_EQ(E_INVALIDARG, gallery->GetAccessibleName(bad, &name));

    // The entry under the pointer gives the tip: its id, rectangle and text.
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(302, gallery->OnToolHitTest(EntryCentre(2), &ti));
    EXPECT_EQ(bar->m_hWnd, ti.hwnd);
    EXPECT_EQ(gallery->GetItemDrawRect(2), CRect(ti.rect));
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_STREQ(L"E2", ti.lpszText);
    ::free(ti.lpszText);
    const CRect items = gallery->GetItemsRect();
    EXPECT_EQ(0, gallery->OnToolHitTest(CPoint(items.right - 5, items.top + 5), nullptr));  // beside the row: no tip
}

TEST_F(GalleryControl, WithoutEntriesNothingIsLaidOutHitOrChosen)
{
    gallery = new gallerytest::LoggingGallery();
    bar->GetControls()->Add(gallery, 200);
    Layout();
    EXPECT_EQ(0, gallery->GetItemCount());
    EXPECT_EQ(-1, gallery->GetNextItem(-1, 1));
    EXPECT_EQ(-1, gallery->HitTestItem(gallery->GetRect().CenterPoint()));
    // The keys count as handled as with entries (nothing is chosen); Tab
    // finds no next entry and leaves the key to the bar.
    const struct {
        UINT key;
        int handled;
    } keys[] = {{VK_DOWN, 1}, {VK_UP, 1}, {VK_HOME, 1}, {VK_END, 1}, {VK_LEFT, 1}, {VK_NEXT, 1}, {VK_TAB, 0}};
    for (const auto& k : keys) {
        EXPECT_EQ(k.handled, gallery->HandleKeyDown(k.key, 0)) << "key " << k.key;
        EXPECT_EQ(-1, gallery->GetHotItem()) << "key " << k.key;
    }
    EXPECT_FALSE(gallery->HandleMouseWheel(0, -120, CPoint(0, 0)));
    toolkittest::PixelCanvas canvas(300, 200);
    gallery->Draw(canvas.DC());  // draws the empty face without a fault
}

} // namespace

namespace {

// The show flags, margin and resizing are stored, copied and cloned; a
// stored gallery without borders reads back without them although a missing
// key means borders.
TEST(GalleryState, SettingsSurviveTheStoreCopiesAndClones)
{
    CKitControlGallery source;
    source.ShowLabels(FALSE);
    source.ShowScrollBar(FALSE);
    source.ShowBorders(FALSE);
    source.SetGalleryMargin(CRect(1, 2, 3, 4));
    source.SetResizable(2);
    auto check = [](const CKitControlGallery& g, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(g.IsShowLabels());
        EXPECT_FALSE(g.IsShowScrollBar());
        EXPECT_FALSE(g.IsShowBorders());
        EXPECT_EQ(CRect(1, 2, 3, 4), g.GetGalleryMargin());
        EXPECT_EQ(2, g.GetResizable());
    };
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        source.ExchangeProperties(&px);
    }
    file.SeekToBegin();
    CKitControlGallery loaded;
    loaded.ShowBorders(TRUE);
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        loaded.ExchangeProperties(&px);
    }
    check(loaded, "loaded");
    CKitControlGallery copy;
    copy.Copy(&source);
    check(copy, "copied");
    CKitControl* clone = source.Clone();
    ASSERT_NE(nullptr, dynamic_cast<CKitControlGallery*>(clone));
    check(*static_cast<CKitControlGallery*>(clone), "cloned");
    EXPECT_EQ(ControlTypeGallery, clone->GetType());
    clone->InternalRelease();
}

} // namespace
