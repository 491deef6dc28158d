// The toolkit header: the classic sort arrow's place, the theme chosen by
// id, fitting the columns to the width, menu sorting that does nothing for
// the column already sorted that way, the image manager's item icons, and
// the looks of the themes.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/controls/KitHeaderCtrlTheme.h"
#include "toolkit/controls/KitListCtrl.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/ImageManager.h"

#include <commctrl.h>

using toolkittest::ControlsFixture;
using toolkittest::PixelCanvas;

namespace {

class HeaderTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        Create(list, 10);
    }
    void Create(CKitListCtrl& target, int top, int count = 3)
    {
        ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, top, 410, top + 70),
            &parent, UINT(100 + top)));
        int widths[] = {100, 120, 90, 90};
        LPCTSTR headings[] = {L"Name", L"Port", L"State", L"Area"};
        ASSERT_TRUE(target.BuildColumns(count, widths, headings));
        ASSERT_TRUE(target.AttachHeader(FALSE));
    }
    CKitHeaderCtrl* Header() { return list.GetToolkitHeader(); }

    CKitListCtrl list;
};

TEST_F(HeaderTest, ClassicSortArrowStandsTenPixelsRightOfTheText)
{
    CKitHeaderCtrl* header = Header();
    ASSERT_NE(nullptr, header);
    header->SetSortImage(0, TRUE);
    CRect rc;
    header->GetClientRect(&rc);
    PixelCanvas canvas(rc.Width(), rc.Height());
    ASSERT_EQ(1, header->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT));

    HGDIOBJ old = ::SelectObject(canvas.Handle(), reinterpret_cast<HFONT>(header->SendMessage(WM_GETFONT)));
    SIZE text = {};
    ::GetTextExtentPoint32W(canvas.Handle(), L"Name", 4, &text);
    ::SelectObject(canvas.Handle(), old);
    const int textRight = 6 + text.cx;  // item left 0 + text margin
    const CKitHeaderCtrlTheme* theme = header->GetTheme();
    const POINT* arrow = theme->m_ptLastArrow;
    EXPECT_EQ(textRight + 10, arrow[0].x);
    EXPECT_EQ(arrow[0].x + 8, arrow[1].x);
    EXPECT_LT(arrow[2].y, arrow[0].y);  // ascending: the apex points up
    // The arrow's bottom-left corner is the shadow line's first pixel.
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), canvas.At(arrow[0].x, arrow[0].y));
    for (int y = arrow[2].y; y <= arrow[0].y; ++y)
        EXPECT_EQ(::GetSysColor(COLOR_3DFACE), canvas.At(arrow[0].x - 1, y)) << y;
}

TEST_F(HeaderTest, ThemeIdsAndSortArrowSwitch)
{
    CKitHeaderCtrl* header = Header();
    const struct { int id; int themeId; } cases[] = {{0, 0}, {2, 4}, {5, 5}, {6, 6}, {9, 6}, {7, 7}, {11, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(header->SetTheme(c.id));
        EXPECT_EQ(c.themeId, header->GetTheme()->GetThemeId()) << c.id;
    }
    header->SendMessage(WM_SETCONTROLTHEME, 4);
    EXPECT_EQ(4, header->GetTheme()->GetThemeId());
    EXPECT_TRUE(header->HasSortArrow());
    header->ShowSortArrow(FALSE);
    EXPECT_FALSE(header->HasSortArrow());
}

TEST_F(HeaderTest, FitColumnsToWidthSharesTheWidth)
{
    CKitListCtrl wide;
    ASSERT_TRUE(wide.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 100, 400, 200), &parent, 300));
    int widths[] = {50, 60, 70, 80};
    LPCTSTR headings[] = {L"A", L"B", L"C", L"D"};
    ASSERT_TRUE(wide.BuildColumns(4, widths, headings));
    ASSERT_TRUE(wide.AttachHeader(FALSE));
    wide.GetToolkitHeader()->FitColumnsToWidth(0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(100, wide.GetColumnWidth(i)) << i;
    wide.GetToolkitHeader()->LockColumn(0);
    wide.GetToolkitHeader()->FitColumnsToWidth(0);
    EXPECT_EQ(100, wide.GetColumnWidth(0));
    EXPECT_EQ(100, wide.GetColumnWidth(1));  // (400 - 100) / 3
}

TEST_F(HeaderTest, MenuSortingSkipsTheColumnAlreadySortedThatWay)
{
    CKitHeaderCtrl* header = Header();
    header->m_pt = CPoint(150, 5);  // over column 1
    header->OnSortAscending();
    BOOL ascending = FALSE;
    EXPECT_EQ(1, list.GetSortColumn());
    EXPECT_TRUE(list.IsSortAscending());
    EXPECT_EQ(1, header->GetSortImage(&ascending));
    header->OnSortDescending();
    EXPECT_FALSE(list.IsSortAscending());
    header->OnSortDescending();  // already sorted descending: nothing
    EXPECT_FALSE(list.IsSortAscending());
    header->OnSortAscending();
    EXPECT_TRUE(list.IsSortAscending());

    header->m_pt = CPoint(395, 5);  // right of the last item
    header->OnSortAscending();
    EXPECT_EQ(1, list.GetSortColumn());
}

TEST_F(HeaderTest, AlignmentCommandChangesTheColumnFormat)
{
    CKitHeaderCtrl* header = Header();
    header->m_pt = CPoint(250, 5);  // column 2
    header->SendMessage(WM_COMMAND, KIT_ID_HEADER_ALIGNRIGHT);
    LVCOLUMNW column = {};
    column.mask = LVCF_FMT;
    list.SendMessage(LVM_GETCOLUMNW, 2, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(LVCFMT_RIGHT, column.fmt & LVCFMT_JUSTIFYMASK);
}

// The item states: the classic look sinks a pressed item into a shadow
// frame with a highlight beyond its right edge, where a normal item shows
// only its raised divider; through visual styles the hot and the pressed
// item are the style's states 2 and 3, each drawn differently from normal.
TEST_F(HeaderTest, PressedAndHotItemsDrawTheirStates)
{
    ASSERT_TRUE(Header()->SetTheme(0));
    CKitHeaderCtrlTheme* theme = Header()->GetTheme();
    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    const COLORREF face = colour(15), shadow = colour(16), darkShadow = colour(21), highlight = colour(20);
    auto draw = [&](PixelCanvas& canvas, UINT state, bool themed) {
        HeaderDrawItem item = {0, state, canvas.Handle(), {0, 0, 100, 24}, nullptr};
        return themed ? theme->DrawItemBackgroundThemed(&item) : (theme->DrawItemBackground(&item), TRUE);
    };
    PixelCanvas normal(110, 24, face), pressed(110, 24, face);
    draw(normal, 0, false);
    draw(pressed, KIT_HEADER_PRESSED, false);
    const struct { int x, y; COLORREF normal, pressed; } probes[] = {
        {0, 12, face, shadow},            // the left edge of the sunken frame
        {50, 0, face, shadow},            // its top
        {50, 23, face, shadow},           // its bottom
        {98, 12, shadow, face},           // the normal divider's shadow...
        {99, 12, darkShadow, shadow},     // ...and dark edge; the frame's right side
        {100, 12, highlight, highlight},  // the highlight beyond the item
        {50, 22, face, face},             // the pressed item's face line above its bottom
    };
    for (const auto& p : probes) {
        EXPECT_EQ(p.normal, normal.At(p.x, p.y)) << "normal " << p.x << "," << p.y;
        EXPECT_EQ(p.pressed, pressed.At(p.x, p.y)) << "pressed " << p.x << "," << p.y;
    }

    PixelCanvas states[3] = {{110, 24, face}, {110, 24, face}, {110, 24, face}};
    const UINT kinds[3] = {0, KIT_HEADER_HOT, KIT_HEADER_PRESSED};
    for (int i = 0; i < 3; ++i)
        if (!draw(states[i], kinds[i], true))
            GTEST_SKIP() << "no visual style for headers";
    auto differing = [&](int a, int b) {
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 100; ++x)
                n += states[a].At(x, y) != states[b].At(x, y);
        return n;
    };
    EXPECT_GT(differing(0, 1), 100) << "hot looks like normal";
    EXPECT_GT(differing(1, 2), 100) << "pressed looks like hot";
    EXPECT_GT(differing(0, 2), 100) << "pressed looks like normal";
}

// With HDF_IMAGE and an image manager, the manager's icon for the image
// index is drawn, also over an item that carries its own bitmap.
TEST_F(HeaderTest, ImageManagerIconWinsOverTheItemBitmap)
{
    CKitHeaderCtrl* header = Header();
    auto* manager = new CKitImageManager();
    const UINT id = 5;
    CKitImageManagerImage blue(toolkittest::SolidIcon(16, RGB(0, 0, 255)), FALSE);
    ASSERT_TRUE(manager->SetIcon(blue, id, CSize(16, 16)));
    header->SetImageManager(manager);
    HIMAGELIST own = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 1);
    HICON red = toolkittest::SolidIcon(16, RGB(255, 0, 0));
    ASSERT_EQ(0, ImageList_AddIcon(own, red));
    ::DestroyIcon(red);
    HDITEM item = {};
    item.mask = HDI_FORMAT | HDI_BITMAP | HDI_IMAGE;
    item.fmt = HDF_LEFT | HDF_STRING | HDF_BITMAP | HDF_IMAGE;
    item.hbm = reinterpret_cast<HBITMAP>(own);
    item.iImage = int(id);
    ASSERT_TRUE(header->SetItem(0, &item));

    CRect rc;
    header->GetClientRect(&rc);
    PixelCanvas canvas(rc.Width(), rc.Height());
    ASSERT_EQ(1, header->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT));
    // The image starts at the text margin, centred vertically.
    const int top = (rc.Height() - 16) / 2;
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(6 + 8, top + 8));
    EXPECT_EQ(RGB(0, 0, 255), canvas.At(6, top));
    item.mask = HDI_FORMAT | HDI_BITMAP;
    item.fmt = HDF_LEFT | HDF_STRING;
    item.hbm = nullptr;
    header->SetItem(0, &item);
    ImageList_Destroy(own);
}

TEST_F(HeaderTest, LooksOfTheThemes)
{
    CKitListCtrl lists[4];
    const int themes[] = {0, 4, 5, 6};
    for (int i = 0; i < 4; ++i) {
        Create(lists[i], 90 + 75 * i);
        lists[i].GetToolkitHeader()->SetTheme(themes[i]);
        lists[i].GetToolkitHeader()->SetSortImage(1, i % 2 == 0);
        lists[i].InsertItem(0, L"Row");
    }
    Header()->SetSortImage(2, FALSE);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_header_themes").empty());

    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    // a - (a - b) * f per channel, truncated
    auto mix = [](COLORREF a, COLORREF b, double f) {
        auto channel = [f](int x, int y) { return int(x - (x - y) * f); };
        return RGB(channel(GetRValue(a), GetRValue(b)), channel(GetGValue(a), GetGValue(b)),
            channel(GetBValue(a), GetBValue(b)));
    };
    auto shot = [&](int i) { return testsupport::CaptureClient(lists[i].GetToolkitHeader()->m_hWnd); };
    const COLORREF face = colour(15), shadow = colour(16), darkShadow = colour(21), highlight = colour(20);
    // The first column ends at x = 100: its divider lines by theme.
    const testsupport::WindowPixels classic = shot(0);
    const int mid = classic.height / 2;
    EXPECT_EQ(shadow, classic.ColorAt(98, mid));
    EXPECT_EQ(darkShadow, classic.ColorAt(99, mid));
    EXPECT_EQ(highlight, classic.ColorAt(100, mid));
    EXPECT_EQ(face, classic.ColorAt(300, mid));  // the background past the columns

    const testsupport::WindowPixels officeXP = shot(1);
    EXPECT_EQ(shadow, officeXP.ColorAt(98, mid));
    EXPECT_EQ(highlight, officeXP.ColorAt(99, mid));
    EXPECT_EQ(highlight, officeXP.ColorAt(350, 0));                      // the raised frame
    EXPECT_EQ(shadow, officeXP.ColorAt(350, officeXP.height - 1));

    const testsupport::WindowPixels office2003 = shot(2);  // the soft bottom edge
    const int bottom = office2003.height;
    EXPECT_EQ(mix(face, shadow, 0.6), office2003.ColorAt(350, bottom - 1));
    EXPECT_EQ(mix(face, shadow, 0.4), office2003.ColorAt(350, bottom - 2));
    EXPECT_EQ(mix(face, shadow, 0.25), office2003.ColorAt(350, bottom - 3));
    EXPECT_EQ(shadow, office2003.ColorAt(98, 4));
    EXPECT_EQ(face, office2003.ColorAt(98, bottom - 4));  // the divider stops above the edge

    // Explorer fills its sort arrow (second column).
    const testsupport::WindowPixels explorer = shot(3);
    EXPECT_GT(explorer.CountColor(CRect(100, 0, 220, explorer.height), RGB(172, 168, 153)), 10);
}

} // namespace
