// The small control kinds on a real bar: labels never select, the bitmap
// label shows its image in its own size, markup labels fall back to plain
// text, Space clicks check boxes and radio buttons, hyperlinks measure their
// text and draw in link colours, the selector picks a block of cells (and a
// damaged stored grid comes back within bounds); and
// the list placeholders expand into numbered temporary entries (tool bars,
// recent files, MDI windows) once per layout, and show themselves while
// customizing.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/DefaultTheme.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

using toolkittest::PixelCanvas;

namespace {

// HostFrame's message map catches ids from here up to kCommand + 10, that is 301 to 311. A test
// that expects to see a command in frame->commands must give its control an id in that range.
const int kCommand = 301;
const COLORREF kWhite = RGB(255, 255, 255);

// Stands in for the application's main window. It stores command ids and control notification
// codes in the order they arrive, so a test can compare a whole vector and catch a missing,
// repeated or extra one.
class HostFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    std::vector<UINT> notifications;

protected:
    void OnCommandAny(UINT nID) { commands.push_back(nID); }
    LRESULT OnControlNotify(WPARAM /*wParam*/, LPARAM lParam)
    {
        // The code is copied out of the structure behind lParam at once, and the pointer is not
        // kept after the handler returns.
        notifications.push_back(reinterpret_cast<NMKITCONTROL*>(lParam)->hdr.code);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_COMMAND_RANGE(kCommand, kCommand + 10, OnCommandAny)
    ON_MESSAGE(WM_CMDBAR_CONTROLNOTIFY, OnControlNotify)
END_MESSAGE_MAP()

// A site's tool bar whose visibility is a flag (the tool-bars list only
// asks and toggles it).
class ListedBar : public CKitCommandBar {
public:
    // Plain data, so a test can set the starting state and read the result without giving the bar
    // a window. The two overrides below send the list's question and its toggle here.
    BOOL visible = FALSE;
    void SetVisible(BOOL bVisible) override { visible = bVisible; }
    BOOL IsVisible() const override { return visible; }
};

// Looks for an exact colour match, so a blended shade of the colour does not count. Right and
// bottom are exclusive, as usual for a CRect: CRect(0, 0, 10, 40) covers x from 0 to 9.
bool HasPixel(const PixelCanvas& canvas, CRect rc, COLORREF clr)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (canvas.At(x, y) == clr)
                return true;
    return false;
}

// An opaque 32-bit image of one colour.
HBITMAP SolidBitmap(int width, int height, COLORREF clr)
{
    // Zeroing the structure also sets biCompression to 0, which is BI_RGB, so no colour masks need
    // to follow the header.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    // A positive height makes the rows run bottom-up. That has no effect here because every pixel
    // gets the same value.
    bmi.bmiHeader.biHeight = height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Rows of 32-bit pixels need no padding, so the image is one run of width * height values; 20
    // x 12 gives 240.
    for (int i = 0; i < width * height; ++i)
        static_cast<uint32_t*>(bits)[i] = PixelCanvas::Raw(clr, 0xFF);
    // The caller owns the bitmap and frees it with DeleteObject. The pixel memory belongs to the
    // DIB section and goes with it.
    return bitmap;
}

// Gives each test its own frame, site and bar. The frame and the bar come from the member
// initialisers; the site needs the frame as its argument, so SetUp builds it.
class ControlKindsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"kinds", WS_POPUP | WS_VISIBLE, CRect(60, 60, 560, 360)));
        site = new CKitCommandBarSite(frame);
        // Site, type, position and paint manager are all set before CreateEx, so the bar already
        // has them when its window is created.
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        bar->SetPaintManager(new CKitDefaultTheme());
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"bar",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 40), frame, 59402));
    }
    void TearDown() override
    {
        // The bar's window is a child of the frame, so it is destroyed first, while its object
        // still holds a reference. The site was built on the frame and is released after the
        // frame's window is gone.
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }
    template <class Kind>
    Kind* AddKind(int nId, int nBefore = -1)
    {
        // The new control goes straight into the bar's collection, which is why the tests do not
        // release what they get back from here. nBefore is handed on as it is, and its default of
        // -1 appends.
        return static_cast<Kind*>(bar->GetControls()->Add(new Kind(), nId, nullptr, nBefore));
    }
    void Layout()
    {
        // The placeholders expand during CalcLayout, so Count() and the indexes used with At() can
        // change with this call. Fetch entries again after it. LM_COMMIT is not passed; the
        // painting test, which needs the result on screen, makes its own call with it.
        CClientDC dc(bar);
        bar->GetControls()->CalcLayout(&dc, 480, LM_HORZ | LM_HORZDOCK, CRect(2, 2, 2, 2));
    }
    // Indexes include hidden controls. With a button at 0 and a list placeholder at 1, the first
    // generated entry is at 2 even while the placeholder is hidden.
    CKitControl* At(int nIndex) const { return bar->GetControls()->GetAt(nIndex); }
    int Count() const { return bar->GetControls()->GetCount(); }

    HostFrame* frame = new HostFrame();
    CKitCommandBarSite* site = nullptr;
    CKitCommandBar* bar = new CKitCommandBar();
};

TEST(FormatMenuNumber, NumbersAndDoubledAmpersands)
{
    // Numbers 1 to 9 get the mnemonic before their digit, 10 gets it before the 0, and 11 has
    // none. Number 0 leaves the prefix out. Ampersands in the text are doubled without looking at
    // their neighbours, so an already doubled pair becomes four. An empty text still gets its
    // number and the space.
    const struct {
        const wchar_t* text;
        int number;
        const wchar_t* expected;
    } cases[] = {
        {L"Wall & Scene.pln", 1, L"&1 Wall && Scene.pln"},
        {L"a.pln", 9, L"&9 a.pln"},
        {L"a.pln", 10, L"1&0 a.pln"},
        {L"a&b.pln", 11, L"11 a&&b.pln"},
        {L"Standard && Tools", 0, L"Standard &&&& Tools"},
        {L"", 3, L"&3 "},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, FormatMenuNumber(c.text, c.number).GetString()) << c.text << " " << c.number;
}

TEST_F(ControlKindsTest, LabelsAreNeverSelectedAndClickToNothing)
{
    CKitControl* label = bar->GetControls()->Add(ControlTypeLabel, kCommand);
    ASSERT_TRUE(label->IsKindOf(RUNTIME_CLASS(CKitControlLabel)));
    // An exact comparison, so a flag added to or dropped from labels fails here. The loop below
    // expects the same value of the derived kinds.
    EXPECT_EQ(0x1Au, label->GetFlags());
    label->OnSetSelected(1);
    EXPECT_EQ(0, label->GetSelected());
    // Both values of the first argument are tried, so neither way of clicking may send the label's
    // command, although its id lies in the range the frame records.
    label->OnClick(FALSE, CPoint(3, 3));
    label->OnClick(TRUE);
    EXPECT_TRUE(frame->commands.empty());
    // Keyboard stepping passes over it.
    CKitControl* button = bar->GetControls()->Add(ControlTypeButton, kCommand + 1);
    // Starting from -1 means before the first control. The label sits at index 0 and the button at
    // 1, so a step of +1 has to skip the label and return 1.
    EXPECT_EQ(button->GetIndex(), bar->GetControls()->GetNext(-1, +1));

    // Image and markup labels are labels too, and clone as their own kind.
    for (CKitControl* kind : {static_cast<CKitControl*>(AddKind<CKitControlBitmap>(kCommand + 2)),
             static_cast<CKitControl*>(AddKind<CKitControlMarkupLabel>(kCommand + 3))}) {
        // The derived kinds report the plain label type, so GetType cannot tell them apart. That
        // is why the clone is compared by runtime class below.
        EXPECT_EQ(ControlTypeLabel, kind->GetType());
        EXPECT_EQ(0x1Au, kind->GetFlags());
        CKitControl* clone = kind->Clone();
        EXPECT_EQ(kind->GetRuntimeClass(), clone->GetRuntimeClass());
        // The clone was not added to a bar, so the test holds its reference and has to release it.
        clone->InternalRelease();
    }
}

TEST_F(ControlKindsTest, BitmapShowsItsImageInItsOwnSize)
{
    // The control finds its image by its own command id, so the image must be stored under the
    // same number.
    const UINT kImageId = kCommand;
    HBITMAP source = SolidBitmap(20, 12, RGB(200, 30, 40));
    CKitImageManager* images = new CKitImageManager();
    CKitImageManagerImage image(source);
    ASSERT_TRUE(images->SetIcon(image, kImageId));
    // The wrapper is cleared and the source bitmap deleted before anything is drawn. The colours
    // found later therefore come from what the image manager keeps, not from this handle.
    image.Clear();
    ::DeleteObject(source);
    bar->SetImageManager(images);

    CKitControlBitmap* bitmap = AddKind<CKitControlBitmap>(kCommand);
    PixelCanvas canvas(60, 30);
    EXPECT_EQ(CSize(20, 12), bitmap->GetSize(canvas.DC()));
    bitmap->SetRect(CRect(5, 3, 45, 27));  // larger than the image: drawn at the corner, not stretched
    bitmap->Draw(canvas.DC());
    // The rectangle is 40 x 24 but the image is 20 x 12 at (5, 3), so it covers x 5 to 24 and y 3
    // to 14. The two hits are its opposite corners; the three misses lie one pixel outside it to
    // the right, below and to the left.
    EXPECT_EQ(RGB(200, 30, 40), canvas.At(5, 3));
    EXPECT_EQ(RGB(200, 30, 40), canvas.At(24, 14));
    EXPECT_EQ(kWhite, canvas.At(25, 14));
    EXPECT_EQ(kWhite, canvas.At(24, 15));
    EXPECT_EQ(kWhite, canvas.At(4, 3));

    // Without an image of its id: nothing to measure or draw.
    CKitControlBitmap* missing = AddKind<CKitControlBitmap>(kCommand + 5);
    EXPECT_EQ(CSize(0, 0), missing->GetSize(canvas.DC()));
    // Wipes out the first bitmap, since the check below scans the entire canvas for its colour.
    canvas.Fill(kWhite);
    missing->SetRect(CRect(5, 3, 45, 27));
    missing->Draw(canvas.DC());
    EXPECT_FALSE(HasPixel(canvas, CRect(0, 0, 60, 30), RGB(200, 30, 40)));
}

TEST_F(ControlKindsTest, MarkupLabelParsesItsCaptionOrStaysPlainText)
{
    CKitControlMarkupLabel* markup = AddKind<CKitControlMarkupLabel>(kCommand);
    CKitControlLabel* plain = AddKind<CKitControlLabel>(kCommand + 1);
    PixelCanvas canvas(200, 40);

    // Text that is no markup measures exactly as a plain label.
    for (const wchar_t* text : {L"Wall 1", L"<TextBlock>"}) {
        // "<TextBlock>" is not closed, so it does not parse and is measured as those literal
        // characters, just like ordinary text.
        markup->SetCaption(text);
        plain->SetCaption(text);
        EXPECT_EQ(nullptr, markup->GetMarkupElement()) << text;
        EXPECT_EQ(plain->GetSize(canvas.DC()), markup->GetSize(canvas.DC())) << text;
    }

    markup->SetCaption(L"<TextBlock>Wall <Bold>1</Bold></TextBlock>");
    ASSERT_NE(nullptr, markup->GetMarkupElement());
    const CSize size = markup->GetSize(canvas.DC());
    // Loose lower bounds, because the exact size depends on the font.
    EXPECT_GT(size.cx, 20);
    EXPECT_GT(size.cy, 8);
    // Its text is drawn inside the control in the bar's text colour.
    markup->SetRect(CRect(10, 5, 10 + size.cx, 5 + size.cy));
    markup->Draw(canvas.DC());
    CKitPaintManager* pm = bar->GetPaintManager();
    const COLORREF ink = pm->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeNormal, barTop);
    EXPECT_TRUE(HasPixel(canvas, markup->GetRect(), ink));
    // The control starts at x = 10, so this strip is the canvas to its left. Ink here would mean
    // the text was drawn outside the control's rectangle.
    EXPECT_FALSE(HasPixel(canvas, CRect(0, 0, 10, 40), ink));

    // A clone parses its own copy; a caption that stops parsing drops it.
    CKitControl* clone = markup->Clone();
    EXPECT_NE(nullptr, static_cast<CKitControlMarkupLabel*>(clone)->GetMarkupElement());
    // Two separate elements, so releasing the clone on the next line does not take away the one
    // the original still draws from.
    EXPECT_NE(markup->GetMarkupElement(), static_cast<CKitControlMarkupLabel*>(clone)->GetMarkupElement());
    clone->InternalRelease();
    markup->SetCaption(L"<TextBlock>");
    EXPECT_EQ(nullptr, markup->GetMarkupElement());
}

TEST_F(ControlKindsTest, SpaceClicksCheckBoxesAndRadioButtons)
{
    CKitControl* check = bar->GetControls()->Add(ControlTypeCheckBox, kCommand);
    CKitControl* radio = bar->GetControls()->Add(ControlTypeRadioButton, kCommand + 1);
    ASSERT_TRUE(check->IsKindOf(RUNTIME_CLASS(CKitControlCheckBox)));
    ASSERT_TRUE(radio->IsKindOf(RUNTIME_CLASS(CKitControlRadioButton)));
    // A radio button is not derived from the check box class, so code that tests for
    // CKitControlCheckBox will not match radio buttons.
    EXPECT_FALSE(radio->IsKindOf(RUNTIME_CLASS(CKitControlCheckBox)));
    EXPECT_EQ(ControlTypeCheckBox, check->GetType());
    EXPECT_EQ(ControlTypeRadioButton, radio->GetType());

    for (CKitControl* control : {check, radio}) {
        frame->commands.clear();
        // A return of 0 leaves the key unhandled and 1 reports it as used. Return does not click
        // these controls, unlike Space below.
        EXPECT_EQ(0, control->HandleKeyDown('A', 0));
        EXPECT_EQ(0, control->HandleKeyDown(VK_RETURN, 0));
        EXPECT_TRUE(frame->commands.empty());
        EXPECT_EQ(1, control->HandleKeyDown(VK_SPACE, 0));
        // The command is already recorded although no messages were pumped, so the click reaches
        // the frame before HandleKeyDown returns.
        EXPECT_EQ(std::vector<UINT>{static_cast<UINT>(control->GetId())}, frame->commands);
        // A disabled one eats Space but runs nothing.
        control->SetEnabled(FALSE);
        EXPECT_EQ(1, control->HandleKeyDown(VK_SPACE, 0));
        // The count is still 1, from the press while the control was enabled.
        EXPECT_EQ(1u, frame->commands.size());
        control->SetEnabled(TRUE);

        EXPECT_FALSE(control->IsFocused());
        control->OnSetSelected(1);
        // For these kinds focus follows selection: selecting the control is enough to make
        // IsFocused true, and no window focus is involved.
        EXPECT_TRUE(control->IsFocused());
        control->OnSetSelected(0);
    }
}

TEST_F(ControlKindsTest, HyperlinkMeasuresItsTextAndDrawsInLinkColours)
{
    CKitControlHyperlink* link = AddKind<CKitControlHyperlink>(kCommand);
    link->SetCaption(L"HHH Help");
    PixelCanvas canvas(200, 30);
    CKitPaintManager* pm = bar->GetPaintManager();

    // The expected size is measured with the paint manager's regular font, and the old font is
    // then put back. GetSize has to select the font itself, since the canvas no longer holds it.
    HGDIOBJ old = ::SelectObject(canvas.Handle(), pm->GetRegularFont()->GetSafeHandle());
    SIZE extent = {};
    ::GetTextExtentPoint32W(canvas.Handle(), L"HHH Help", 8, &extent);
    ::SelectObject(canvas.Handle(), old);
    EXPECT_EQ(CSize(extent.cx, extent.cy), link->GetSize(canvas.DC()));
    link->SetRect(CRect(4, 4, 4 + extent.cx, 4 + extent.cy));

    // The disabled colour wins over the selected one: both disabled cases expect gray, while an
    // enabled link is blue at rest and red when selected.
    const COLORREF gray = pm->GetColor(COLOR_GRAYTEXT);
    const struct {
        int selected;
        BOOL enabled;
        COLORREF ink;
    } cases[] = {{0, TRUE, RGB(0, 0, 255)}, {1, TRUE, RGB(255, 0, 0)}, {0, FALSE, gray}, {1, FALSE, gray}};
    for (const auto& c : cases) {
        canvas.Fill(kWhite);
        link->SetEnabled(c.enabled);
        link->SetSelectedValue(c.selected);
        link->Draw(canvas.DC());
        EXPECT_TRUE(HasPixel(canvas, link->GetRect(), c.ink)) << c.selected << c.enabled;
        for (COLORREF other : {RGB(0, 0, 255), RGB(255, 0, 0), gray}) {
            if (other != c.ink) {
                // The other two colours are looked for on the whole canvas, not just in the link's
                // rectangle, so a stray underline or edge in the wrong state colour is caught too.
                EXPECT_FALSE(HasPixel(canvas, CRect(0, 0, 200, 30), other)) << c.selected << c.enabled;
            }
        }
    }
    link->SetSelectedValue(0);
    link->SetEnabled(TRUE);

    // While customizing, a click selects it and starts dragging it: released
    // where it was pressed, it stays where it is and nothing opens.
    site->SetCustomizeMode(TRUE);
    bar->SetCustomizable(TRUE);
    // OnClick runs the drag loop before it returns, so the button release must already be waiting
    // in the queue. Posted after the call, it would come too late to end the loop.
    frame->PostMessage(WM_LBUTTONUP, 0, 0);  // read by the drag loop
    link->OnClick(FALSE, CPoint(6, 6));
    EXPECT_EQ(link, site->GetCustomizeSelection());
    EXPECT_EQ(link, bar->GetControl(link->GetIndex()));
    // The drag loop must give the mouse capture back, or later mouse input would keep going to the
    // window that held it.
    EXPECT_EQ(nullptr, ::GetCapture());
    site->SetCustomizeMode(FALSE);
}

TEST_F(ControlKindsTest, SelectorPicksTheCellsUpToThePointer)
{
    CKitControlSelector* selector = AddKind<CKitControlSelector>(kCommand);
    PixelCanvas canvas(200, 160);
    EXPECT_EQ(CSize(140, 112), selector->GetSize(canvas.DC()));  // 5 x 4 cells of 28
    selector->SetRect(CRect(10, 2, 150, 114));

    // Dragging from the top-left cell into the third column, second row.
    selector->OnMouseMove(CPoint(12, 4));
    // Cells are counted from the rectangle's corner: (12 - 10) / 28 and (4 - 2) / 28 are both 0,
    // which is the first column and row. The selection is a count, so that gives 1 x 1.
    EXPECT_EQ(CSize(1, 1), selector->GetSelectedCells());
    // The pointer is at (71, 35), so 61 / 28 = 2 and 33 / 28 = 1: third column, second row, hence
    // 3 x 2.
    selector->OnMouseMove(CPoint(10 + 2 * 28 + 5, 2 + 28 + 5));
    EXPECT_EQ(CSize(3, 2), selector->GetSelectedCells());
    // One notification for each change of the selected block, two so far. The next move stays in
    // the same cell and must not add a third.
    EXPECT_EQ((std::vector<UINT>{0x1006, 0x1006}), frame->notifications);
    selector->OnMouseMove(CPoint(10 + 2 * 28 + 6, 2 + 28 + 6));  // same cells: no news
    EXPECT_EQ(2u, frame->notifications.size());

    selector->Draw(canvas.DC());
    const COLORREF highlight = bar->GetPaintManager()->GetColor(COLOR_HIGHLIGHT);
    const COLORREF window = bar->GetPaintManager()->GetColor(COLOR_WINDOW);
    const COLORREF border = bar->GetPaintManager()->GetColor(COLOR_KIT_MENUBAR_BORDER);
    // Sampled 14 pixels into a 28-pixel cell, its middle, so neither the frame nor the gap is hit.
    // The two window-coloured samples lie just beyond the 3 x 2 block, one to the right and one
    // below.
    EXPECT_EQ(highlight, canvas.At(10 + 2 * 28 + 14, 2 + 28 + 14));  // column 3, row 2
    EXPECT_EQ(window, canvas.At(10 + 3 * 28 + 14, 2 + 14));          // column 4
    EXPECT_EQ(window, canvas.At(10 + 14, 2 + 2 * 28 + 14));          // row 3
    EXPECT_EQ(border, canvas.At(10 + 1, 2 + 14));                    // a cell's frame
    EXPECT_EQ(kWhite, canvas.At(10, 2 + 14));                        // the gap between cells

    selector->OnLButtonUp(CPoint(10 + 2 * 28 + 5, 2 + 28 + 5));
    // The chosen block is what a command handler can read: it is kept after the button goes up,
    // while the running selection can be cleared by leaving the grid.
    EXPECT_EQ(CSize(3, 2), selector->GetChosenCells());
    EXPECT_EQ(std::vector<UINT>{kCommand}, frame->commands);

    // Leaving without the button down clears the selection; releasing then runs nothing.
    selector->OnSetSelected(1);
    selector->OnSetSelected(0);
    EXPECT_EQ(CSize(0, 0), selector->GetSelectedCells());
    // With nothing selected the release has no block to choose, so the command count stays at the
    // 1 from the real choice above.
    selector->OnLButtonUp(CPoint(0, 0));
    EXPECT_EQ(1u, frame->commands.size());

    // A copy takes the grid's sizes.
    selector->SetItemsCount(CSize(8, 6));
    selector->SetItemSize(CSize(20, 18));
    CKitControl* clone = selector->Clone();
    EXPECT_EQ(CSize(8, 6), static_cast<CKitControlSelector*>(clone)->GetItemsCount());
    EXPECT_EQ(CSize(20, 18), static_cast<CKitControlSelector*>(clone)->GetItemSize());
    clone->InternalRelease();
    // Stored and read back: the grid's sizes.
    selector->SetItemsMax(CSize(10, 9));
    CMemFile file;
    {
        // The inner braces end the archive before the file is rewound. Its destructor writes out
        // what is still buffered; without that the load could read an incomplete file.
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        selector->ExchangeProperties(&px);
    }
    file.SeekToBegin();
    // This selector belongs to no bar, so reading the properties back must work without a parent.
    CKitControlSelector loaded;
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        loaded.ExchangeProperties(&px);
    }
    EXPECT_EQ(CSize(8, 6), loaded.GetItemsCount());
    EXPECT_EQ(CSize(10, 9), loaded.GetItemsMax());
    EXPECT_EQ(CSize(20, 18), loaded.GetItemSize());
    // The next layout shows ItemsCount with nothing selected.
    Layout();
    // The grid was last shown with 5 x 4 cells. SetItemsCount changed the stored count, and the
    // layout is what brings the shown count to 8 x 6.
    EXPECT_EQ(CSize(8, 6), selector->GetShownCount());
    EXPECT_EQ(CSize(0, 0), selector->GetSelectedCells());
}

// A stored grid that no bar can show (a damaged store) comes back within
// bounds: its measure stays a size and the bar paints it in a moment.
TEST_F(ControlKindsTest, ADamagedStoredSelectorGridStaysPaintable)
{
    struct Case {
        CSize count, max, item;
    } cases[] = {
        {CSize(0x7FFFFFFF, 1), CSize(12, 12), CSize(28, 28)},    // cells x size overflows
        {CSize(5, 4), CSize(12, 12), CSize(0x7FFFFFF, 28)},      // so does a cell that wide
        {CSize(-5, 4), CSize(-1, -1), CSize(28, -28)},           // negative sizes
        {CSize(60000, 60000), CSize(60000, 60000), CSize(2, 2)},  // 3.6e9 cells to paint
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count.cx << " x " << c.count.cy);
        CKitControlSelector stored;
        // The bad sizes are set on a control without a bar and reach the selector under test
        // through the archive, so the loading path is the one that has to bring them within
        // bounds.
        stored.SetItemsCount(c.count);
        stored.SetItemsMax(c.max);
        stored.SetItemSize(c.item);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CKitPropExchangeArchive px(ar);
            stored.ExchangeProperties(&px);
        }
        file.SeekToBegin();
        CKitControlSelector* selector = AddKind<CKitControlSelector>(kCommand);
        {
            CArchive ar(&file, CArchive::load);
            CKitPropExchangeArchive px(ar);
            selector->ExchangeProperties(&px);
        }
        // The layout sets the shown count from the loaded sizes, so it has to come before the
        // measuring and the checks.
        Layout();
        PixelCanvas canvas(200, 160);
        const CSize size = selector->GetSize(canvas.DC());
        // (Checked before painting: a grid out of bounds paints for hours.)
        ASSERT_GE(size.cx, 0);
        ASSERT_GE(size.cy, 0);
        // The product is taken in 64 bits: 60000 x 60000 is 3,600,000,000, more than a 32-bit
        // signed integer holds, and a wrapped value could slip under the limit.
        ASSERT_LE(static_cast<long long>(selector->GetShownCount().cx) * selector->GetShownCount().cy, 10000);
        selector->SetRect(CRect(CPoint(0, 0), size));
        selector->Draw(canvas.DC());
        // Empties the bar for the next case, which adds a selector with the same id. The pointer
        // is not used after this.
        bar->GetControls()->Remove(selector);
    }
}

TEST_F(ControlKindsTest, KindsLaidOutAndPaintedOnABar)
{
    bar->GetControls()->Add(ControlTypeLabel, 0)->SetCaption(L"Wall:");
    AddKind<CKitControlMarkupLabel>(0)->SetCaption(L"<TextBlock>Scene <Bold>4</Bold></TextBlock>");
    CKitControl* check = bar->GetControls()->Add(ControlTypeCheckBox, kCommand);
    check->SetCaption(L"Lock");
    check->SetChecked(TRUE);
    bar->GetControls()->Add(ControlTypeRadioButton, kCommand + 1)->SetCaption(L"Blend");
    CKitControl* link = AddKind<CKitControlHyperlink>(kCommand + 2);
    link->SetCaption(L"Help");
    {
        CClientDC dc(bar);
        // LM_COMMIT is added here, unlike in Layout(), because this test goes on to paint the bar
        // and read the controls' rectangles against its pixels.
        bar->GetControls()->CalcLayout(&dc, 480, LM_HORZ | LM_HORZDOCK | LM_COMMIT, CRect(2, 2, 2, 2));
    }
    bar->Invalidate();
    // Forces the paint to happen now. The pump then handles what is still queued, so the
    // screenshot and the capture below see a finished bar.
    bar->UpdateWindow();
    testsupport::PumpMessages();
    testsupport::SaveScreenshot(bar->GetSafeHwnd(), "control_kinds_on_bar");

    // Side by side, none overlapping, and each drew its text where it lies.
    const testsupport::WindowPixels pixels = testsupport::CaptureClient(bar->GetSafeHwnd());
    for (int i = 1; i < Count(); ++i)
        EXPECT_LE(At(i - 1)->GetRect().right, At(i)->GetRect().left) << i;
    // The link is the fifth control and is drawn in its own blue, so it is checked here and left
    // out of the loop below, which covers indexes 0 to 3 with the normal text colour.
    EXPECT_GT(pixels.CountColor(link->GetRect(), RGB(0, 0, 255)), 0);
    const COLORREF ink = bar->GetPaintManager()->GetStateTextColor(FALSE, FALSE, TRUE, FALSE, FALSE, barTypeNormal,
        barTop);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(pixels.CountColor(At(i)->GetRect(), ink), 0) << i;
}

TEST_F(ControlKindsTest, ToolBarsListShowsTheCloseableBarsCheckedWhenVisible)
{
    const struct {
        const wchar_t* title;
        BOOL closeable;
        BOOL contextMenu;
        BOOL visible;
    } bars[] = {{L"Standard", TRUE, TRUE, TRUE}, {L"Menu", FALSE, TRUE, TRUE}, {L"Walls & Scenes", TRUE, TRUE, FALSE},
        {L"Hidden from lists", TRUE, FALSE, TRUE}};
    std::vector<ListedBar*> siteBars;
    // siteBars[i] is the bar made from bars[i]. An entry must be both closeable and present in the
    // context menu to be listed, which leaves indexes 0 and 2.
    for (const auto& b : bars) {
        ListedBar* listed = new ListedBar();
        listed->SetTitle(b.title);
        listed->SetCloseable(b.closeable);
        listed->SetContextMenuPresent(b.contextMenu);
        listed->visible = b.visible;
        site->AddBar(listed);
        siteBars.push_back(listed);
    }
    bar->GetControls()->Add(ControlTypeButton, kCommand);
    CKitControl* list = bar->GetControls()->Add(ControlTypeButton, 0xE800);
    // The bar was asked for a plain button, and the id 0xE800 alone made it a tool-bars list. The
    // recent-file and window lists have ids of their own in the same way.
    ASSERT_TRUE(list->IsKindOf(RUNTIME_CLASS(CKitControlToolbars)));
    list->SetBeginGroup(TRUE);
    bar->GetControls()->Add(ControlTypeButton, kCommand + 1);

    for (int pass = 0; pass < 2; ++pass) {  // a second layout rebuilds, never adds
        Layout();
        // Five controls: the first button, the hidden placeholder, two entries and the last
        // button. Entries left over from the first pass would make it seven on the second.
        ASSERT_EQ(5, Count()) << pass;
        EXPECT_NE(0u, list->GetHideFlags() & HideFlagGeneric);
        CKitControl* first = At(2);
        CKitControl* second = At(3);
        EXPECT_STREQ(L"Standard", first->GetCaption().GetString());
        EXPECT_STREQ(L"Walls && Scenes", second->GetCaption().GetString());
        EXPECT_EQ(0u, first->GetTag());
        // The tag is the bar's index in the site, not its position in the list. "Menu" at index 1
        // is skipped, so the second entry carries 2.
        EXPECT_EQ(2u, second->GetTag());
        EXPECT_EQ(TRUE, first->GetChecked());
        EXPECT_EQ(FALSE, second->GetChecked());
        // The placeholder's group separator moves to the first entry alone; otherwise hiding the
        // placeholder would lose it.
        EXPECT_TRUE(first->GetBeginGroup());
        EXPECT_FALSE(second->GetBeginGroup());
        EXPECT_TRUE(first->IsTemporary());
        EXPECT_STREQ(L"CKitControlToolbar", first->GetParameter().GetString());
        EXPECT_EQ(kCommand + 1, At(4)->GetId());
    }

    // Choosing an entry shows or hides its bar.
    At(3)->OnExecute();
    // The entry at index 3 has tag 2, so executing it toggles siteBars[2]. Its check mark is
    // compared after another layout, which rebuilds the entry from the bar's new state.
    EXPECT_TRUE(siteBars[2]->visible);
    Layout();
    EXPECT_EQ(TRUE, At(3)->GetChecked());
    At(2)->OnExecute();
    EXPECT_FALSE(siteBars[0]->visible);

    // While customizing, the placeholder itself shows and nothing is generated.
    site->SetCustomizeMode(TRUE);
    Layout();
    EXPECT_EQ(3, Count());
    EXPECT_EQ(0u, list->GetHideFlags());
    site->SetCustomizeMode(FALSE);
}

TEST_F(ControlKindsTest, ToolBarsListAddsTheCustomizeCommandWhenAsked)
{
    ListedBar* listed = new ListedBar();
    listed->SetTitle(L"Standard");
    site->AddBar(listed);
    CKitControlToolbars::AddToolBarEntries(bar, 0, 0xE800, TRUE, FALSE);
    ASSERT_EQ(2, Count());
    // The customize command follows the one listed bar and starts its own group. Unlike the bar
    // entries it is not marked temporary.
    EXPECT_EQ(35001, At(1)->GetId());
    EXPECT_TRUE(At(1)->GetBeginGroup());
    EXPECT_FALSE(At(1)->IsTemporary());
    // Without a site there is nothing to list.
    CKitCommandBar* lonely = new CKitCommandBar();
    CKitControlToolbars::AddToolBarEntries(lonely, 0, 0xE800, TRUE, FALSE);
    EXPECT_EQ(0, lonely->GetControlCount());
    lonely->InternalRelease();
}

// A recent-file list of given full paths, shown by their file names.
class FakeRecentFiles : public CKitRecentFileList {
public:
    std::vector<CString> names;
    CString section = L"Recent File List";
    std::vector<CString> captions;
    int GetSize() const override { return static_cast<int>(names.size()); }
    BOOL HasNames() const override { return TRUE; }
    CString GetName(int nIndex) const override
    {
        // An index outside the list gives an empty name instead of reading past the vector.
        return nIndex >= 0 && nIndex < GetSize() ? names[nIndex] : CString();
    }
    BOOL GetDisplayName(CString& strName, int nIndex, LPCTSTR, int, BOOL) const override
    {
        if (nIndex >= GetSize() || names[nIndex].IsEmpty())
            return FALSE;
        // Cuts after the last backslash: in C:\plans\plan2.pln that is at position 8, so the name
        // starts at 9. Without a backslash ReverseFind returns -1 and the whole name is kept.
        strName = names[nIndex].Mid(names[nIndex].ReverseFind(L'\\') + 1);
        return TRUE;
    }
    CString GetSectionName() const override { return section; }
    CString GetItemCaption(int nIndex) const override
    {
        // captions may be shorter than names. An empty caption means the item has none of its own,
        // and the list then falls back to the file name.
        return nIndex < static_cast<int>(captions.size()) ? captions[nIndex] : CString();
    }
    int GetItemIconId(int nIndex) const override { return 500 + nIndex; }
};

class TestRecentFileList : public CKitControlRecentFileList {
public:
    // Borrowed from the test, which fills the list and changes it between layouts; this class does
    // not free it.
    FakeRecentFiles* files = nullptr;
    CKitRecentFileList* GetRecentFileList() override { return files; }
};

TEST_F(ControlKindsTest, RecentFilesAreNumberedWithTheirPaths)
{
    FakeRecentFiles files;
    for (int i = 1; i <= 11; ++i) {
        CString name;
        name.Format(i == 1 ? L"C:\\plans\\Wall & Scene %d.pln" : L"C:\\plans\\plan%d.pln", i);
        files.names.push_back(name);
    }
    bar->GetControls()->Add(ControlTypeButton, kCommand);
    TestRecentFileList* recent = AddKind<TestRecentFileList>(0xE110);
    recent->files = &files;
    // The break flag is put on the placeholder to see where it goes: like the group separator, it
    // must turn up on the first entry and not on the second.
    recent->SetFlags(recent->GetFlags() | ControlFlagBreak);
    bar->GetControls()->Add(ControlTypeButton, kCommand + 1);  // an id of its own after the list

    for (int pass = 0; pass < 2; ++pass) {
        Layout();
        // Fourteen: a button, the placeholder, eleven files and the last button. File i therefore
        // sits at index i + 1, so plan10 is at 11.
        ASSERT_EQ(14, Count()) << pass;
        EXPECT_NE(0u, recent->GetHideFlags() & HideFlagGeneric);
        EXPECT_STREQ(L"&1 Wall && Scene 1.pln", At(2)->GetCaption().GetString());
        EXPECT_STREQ(L"&9 plan9.pln", At(10)->GetCaption().GetString());
        EXPECT_STREQ(L"1&0 plan10.pln", At(11)->GetCaption().GetString());
        EXPECT_STREQ(L"11 plan11.pln", At(12)->GetCaption().GetString());
        EXPECT_STREQ(L"C:\\plans\\plan10.pln", At(11)->GetParameter().GetString());
        EXPECT_EQ(0xE110, At(2)->GetId());
        // Entry ids count up from the placeholder's own, so the eleventh file has 0xE110 + 10. The
        // button after the list needs an id outside that run.
        EXPECT_EQ(0xE110 + 10, At(12)->GetId());
        EXPECT_TRUE(At(2)->GetBeginGroup());
        EXPECT_FALSE(At(3)->GetBeginGroup());
        EXPECT_NE(0u, At(2)->GetFlags() & ControlFlagBreak);
        EXPECT_EQ(0u, At(3)->GetFlags() & ControlFlagBreak);
        EXPECT_NE(500, At(2)->GetIconId());  // not a pinnable list: no item icons
        EXPECT_EQ(kCommand + 1, At(13)->GetId());
    }

    // A pinnable list shows its items' own captions and icons.
    files.section = L"PinableRecentFileList";
    files.captions = {L"", L"Lobby wall"};
    Layout();
    EXPECT_STREQ(L"&1 Wall && Scene 1.pln", At(2)->GetCaption().GetString());
    EXPECT_STREQ(L"&2 Lobby wall", At(3)->GetCaption().GetString());
    EXPECT_EQ(501, At(3)->GetIconId());

    // An empty list shows the placeholder's own caption, disabled.
    files.names[0] = L"";
    Layout();
    EXPECT_EQ(3, Count());
    EXPECT_EQ(0u, recent->GetHideFlags());
    EXPECT_EQ(FALSE, recent->GetEnabled());
}

LRESULT CALLBACK MdiChildProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // MDI children must pass their messages to DefMDIChildProc instead of DefWindowProc, or the
    // client's activation and title handling does not work for them.
    return ::DefMDIChildProcW(hWnd, message, wParam, lParam);
}

TEST_F(ControlKindsTest, WindowListNumbersNineMdiChildrenAndChecksTheActive)
{
    // The client numbers its children from this first id, so a child's control id can double as
    // the command id of its entry, which is compared below.
    CLIENTCREATESTRUCT client = {nullptr, CKitControlWindowList::m_nFirstMDIChild};
    HWND hClient = ::CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 40, 480,
        240, frame->GetSafeHwnd(), nullptr, ::GetModuleHandleW(nullptr), &client);
    ASSERT_NE(nullptr, hClient);
    WNDCLASSW wc = {};
    wc.lpfnWndProc = MdiChildProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KindsMdiChild";
    ::RegisterClassW(&wc);

    CKitControl* windows = bar->GetControls()->Add(ControlTypeButton, 35000);
    ASSERT_TRUE(windows->IsKindOf(RUNTIME_CLASS(CKitControlWindowList)));
    std::vector<HWND> children;
    // Ten children, one more than the list shows, so the limit of nine is really reached. The
    // second title has an ampersand to test the doubling.
    for (int i = 1; i <= 10; ++i) {
        CString title;
        title.Format(i == 2 ? L"Wall & %d" : L"Wall %d", i);
        MDICREATESTRUCTW create = {L"KindsMdiChild", title, ::GetModuleHandleW(nullptr), CW_USEDEFAULT,
            CW_USEDEFAULT, 200, 120, WS_VISIBLE, 0};
        HWND child =
            reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        ASSERT_NE(nullptr, child);
        children.push_back(child);
    }
    ::SendMessageW(hClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(children[1]), 0);

    for (int pass = 0; pass < 2; ++pass) {
        Layout();
        // The second child was activated explicitly, since creating the others would have left the
        // tenth active, and that one has no entry to carry the check mark.
        ASSERT_EQ(10, Count()) << pass;  // the placeholder and nine entries
        EXPECT_NE(0u, windows->GetHideFlags() & HideFlagGeneric);
        EXPECT_STREQ(L"&1 Wall 1", At(1)->GetCaption().GetString());
        EXPECT_STREQ(L"&2 Wall && 2", At(2)->GetCaption().GetString());
        EXPECT_STREQ(L"&9 Wall 9", At(9)->GetCaption().GetString());
        EXPECT_EQ(::GetDlgCtrlID(children[0]), At(1)->GetId());
        EXPECT_TRUE(At(1)->GetBeginGroup());
        EXPECT_EQ(0xEF1F, At(1)->GetHelpId());
        for (int i = 1; i <= 9; ++i)
            EXPECT_EQ(i == 2 ? TRUE : FALSE, At(i)->GetChecked()) << i;
    }

    // Without an MDI client the placeholder shows and lists nothing.
    ::DestroyWindow(hClient);
    // Destroying the client destroyed its children as well. The layout must drop the nine old
    // entries and bring the placeholder back.
    Layout();
    EXPECT_EQ(1, Count());
    EXPECT_EQ(0u, windows->GetHideFlags());
}

TEST_F(ControlKindsTest, ListsAcceptDropsOnlyOnMenus)
{
    CKitCommandBar* popup = new CKitCommandBar();
    popup->SetType(barTypePopup);
    CKitControl* lists[] = {new CKitControlToolbars(), new CKitControlOleItems(), new CKitControlRecentFileList(),
        new CKitControlWindowList()};
    for (CKitControl* list : lists) {
        // Starts at 1 so both outcomes show: an accepted drop leaves the effect as it was, while a
        // refused one must set it to 0.
        DWORD effect = 1;
        EXPECT_TRUE(list->IsCustomizeDragOverAvail(popup, CPoint(0, 0), &effect));
        EXPECT_EQ(1u, effect);
        EXPECT_FALSE(list->IsCustomizeDragOverAvail(bar, CPoint(0, 0), &effect));
        EXPECT_EQ(0u, effect);
        // These lists were not added to a bar, so the test releases them itself.
        list->InternalRelease();
    }
    popup->InternalRelease();
}

TEST_F(ControlKindsTest, OleVerbsWithoutAnOleDocumentStayHidden)
{
    CKitControl* verbs = AddKind<CKitControlOleItems>(0xE210);
    Layout();
    EXPECT_EQ(1, Count());
    // With nothing to list this placeholder stays hidden, unlike the recent-file and window lists,
    // which show themselves when empty. Customize mode makes it visible so that it can be edited.
    EXPECT_NE(0u, verbs->GetHideFlags() & HideFlagGeneric);
    site->SetCustomizeMode(TRUE);
    Layout();
    EXPECT_EQ(0u, verbs->GetHideFlags());
    site->SetCustomizeMode(FALSE);
}

} // namespace
