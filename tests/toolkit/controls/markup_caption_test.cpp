// Markup captions: parsing a caption into an element of its context, the
// texts that stay plain, releasing, a context's tooltip context, and a
// button that re-parses its caption.
#include <gtest/gtest.h>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/KitButton.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/controls/KitRichToolTips.h"
#include "toolkit/drawing/RichRender.h"
#include "platform/ui/DC.h"
#include "tests/support/screenshot.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupPlatform.h"

using toolkittest::ControlsFixture;

namespace {

// Follows one context and one element from creation to release, with the texts that yield no
// element in between.
TEST(MarkupCaption, ParsesIntoAnElementOfTheContextOrStaysPlain)
{
    CKitMarkupContext* pContext = CreateMarkupContext(nullptr);
    ASSERT_NE(nullptr, pContext);
    // The new context starts with a single reference, held by the test until ReleaseMarkupContext.
    EXPECT_EQ(1, pContext->GetRefCount());

    CKitMarkupUIElement* pElement = ParseMarkupText(pContext, L"<TextBlock>Wall <Bold>1</Bold></TextBlock>");
    ASSERT_NE(nullptr, pElement);
    EXPECT_EQ(pContext, GetElementMarkupContext(pElement));
    EXPECT_EQ(nullptr, GetElementMarkupContext(nullptr));

    // Each case has a different reason to yield no element: no text, no context, an empty text, a
    // text without tags, a tag left open, and a root that does not give a UI element.
    const struct {
        bool nullContext;
        LPCWSTR text;
    } plain[] = {{false, nullptr}, {true, L"<TextBlock>x</TextBlock>"}, {false, L""}, {false, L"Wall 1"},
        {false, L"<TextBlock>"}, {false, L"<Style/>"}};
    // The message replaces a null text with a word, so a failing first case does not stream a null
    // pointer.
    for (const auto& c : plain)
        EXPECT_EQ(nullptr, ParseMarkupText(c.nullContext ? nullptr : pContext, c.text)) << (c.text ? c.text : L"null");

    // The release function takes the pointer by reference and sets it to null, which makes a
    // second release through the same variable harmless.
    EXPECT_EQ(0, ReleaseMarkupElement(pElement));
    EXPECT_EQ(nullptr, pElement);
    EXPECT_EQ(0, ReleaseMarkupElement(pElement));  // already null
    // The element belongs to the context, so it is released first. The pointer is nulled here too,
    // and the repeated call finds nothing to release.
    ReleaseMarkupContext(pContext);
    EXPECT_EQ(nullptr, pContext);
    ReleaseMarkupContext(pContext);  // nothing to do
}

// The controls hand the markup its tooltip context from an object nothing
// else refers to: a program that links the toolkit must still have it.
TEST(MarkupCaption, AMarkupContextGetsItsTooltipContextFromTheControls)
{
    CKitMarkupContext* pContext = CreateMarkupContext(nullptr);
    ASSERT_NE(nullptr, pContext);
    CKitMarkupContext::CTooltipContext* pTooltipContext = MarkupCreateTooltipContext(pContext);
    EXPECT_NE(nullptr, pTooltipContext);
    // The tooltip context was made from the markup context and goes before it.
    MarkupDestroyTooltipContext(pTooltipContext);
    ReleaseMarkupContext(pContext);
}

// Googletest does not allow TEST and TEST_F in one suite, so the tests that need the fixture's
// window have a suite name of their own.
class MarkupCaptionButton : public ControlsFixture {};

TEST_F(MarkupCaptionButton, CaptionIsParsedAgainWhenTheTextChanges)
{
    CKitButton button;
    ASSERT_TRUE(button.Create(L"<TextBlock>Save</TextBlock>", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
        CRect(10, 10, 110, 33), &parent, 100));
    EXPECT_EQ(nullptr, button.m_pMarkupElement);  // markup is off without a context
    // Setting the context does not parse the caption the button already has. The next
    // SetWindowText does, so the context has to be in place before the text.
    button.m_pMarkupContext = CreateMarkupContext(nullptr);
    button.SetWindowText(L"<TextBlock>Load</TextBlock>");
    ASSERT_NE(nullptr, button.m_pMarkupElement);
    EXPECT_EQ(button.m_pMarkupContext, GetElementMarkupContext(button.m_pMarkupElement));
    // The element of the previous caption must go as well; otherwise the button would still hold
    // the markup for Load beside its new plain text.
    button.SetWindowText(L"plain <");
    EXPECT_EQ(nullptr, button.m_pMarkupElement);  // a text that does not parse stays plain
}

TEST(MarkupCaption, MeasureAndRenderWithoutAnElementDoNothing)
{
    // A null element measures as 0 by 0, so callers can size a caption without first checking that
    // it parsed.
    const SIZE none = MeasureMarkup(nullptr, 100, 100);
    EXPECT_EQ(0, none.cx);
    EXPECT_EQ(0, none.cy);
    CKitMarkupContext* pContext = CreateMarkupContext(nullptr);
    EXPECT_EQ(nullptr, ParseMarkupText(pContext, L""));
    CKitMarkupUIElement* pElement = ParseMarkupText(pContext, L"<Border Width='30' Height='12'/>");
    ASSERT_NE(nullptr, pElement);
    // The element's own Width and Height decide the result, 30 by 12, and not the 100 by 100
    // offered to it.
    const SIZE size = MeasureMarkup(pElement, 100, 100);
    EXPECT_EQ(30, size.cx);
    EXPECT_EQ(12, size.cy);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    // An empty rectangle away from the origin shows that the position is kept even when the size
    // is zero.
    RECT empty = {5, 5, 5, 5};
    RenderMarkup(pElement, hDC, &empty);  // measures and arranges with 0 x 0
    // The element asks for 30 by 12 but ends up with the empty rectangle it was given: the target
    // decides the final layout.
    EXPECT_EQ(MarkupRect(empty), pElement->GetFinalRect());
    // A null device context has to be tolerated as well; the test passes by getting past this
    // call.
    RenderMarkup(pElement, nullptr, &empty);
    ::DeleteDC(hDC);
    SetMarkupDefaultFont(nullptr, nullptr, RGB(1, 2, 3));  // nothing without a context
    SetMarkupDefaultFont(pContext, nullptr, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), pContext->GetDefaultTextColor());
    // COLORREF(-1) stands for no colour here, so the text colour set before stays in force.
    SetMarkupDefaultFont(pContext, nullptr, COLORREF(-1));
    EXPECT_EQ(RGB(1, 2, 3), pContext->GetDefaultTextColor());
    LRESULT result = 0;
    // Without a context the message counts as not handled, which leaves the caller free to go on
    // with its own processing.
    EXPECT_FALSE(HandleMarkupMessage(nullptr, WM_MOUSEMOVE, 0, 0, &result));
    ReleaseMarkupElement(pElement);
    ReleaseMarkupContext(pContext);
}

TEST(RichRender, HostBitsAndNarrowestExtent)
{
    CKitRichRender render;
    // Starts at 0 so that the bits compared below must come from the host. The mask in the call
    // asks for every property bit.
    DWORD bits = 0;
    EXPECT_EQ(S_OK, render.GetHost()->TxGetPropertyBits(0xFFFFFFFF, &bits));
    EXPECT_EQ(DWORD(0x403), bits);
    ASSERT_NE(nullptr, render.GetTextServices());
    // A memory device context is enough for measuring text, so this test needs no window.
    HDC hDC = ::CreateCompatibleDC(nullptr);
    CDC* pDC = CDC::FromHandle(hDC);
    // The result tells whether text was stored: 0 for an empty text, more than 0 otherwise.
    EXPECT_EQ(0, render.SetText(L""));
    EXPECT_GT(render.SetText(L"Hello"), 0);
    const CSize hello = render.GetTextExtent(pDC, 300);
    EXPECT_GT(hello.cx, 0);
    // A short word must come out narrower than the 300 allowed. An extent that just echoed the
    // limit would give every short tip the full width.
    EXPECT_LT(hello.cx, 300);
    EXPECT_GT(hello.cy, 0);
    // Text that is not valid rich text is plain text, braces included.
    EXPECT_GT(render.SetText(L"{not rtf"), 0);
    ::DeleteDC(hDC);
}

class RichToolTips : public ControlsFixture {
protected:
    // Describes a tool on the fixture's parent window. The handle and id are the same for each
    // item, so the items differ in text and placement alone.
    CKitToolTipContextToolTip::TOOLITEM Item(LPCWSTR text, CRect rcExclude = CRect(0, 0, 0, 0))
    {
        CKitToolTipContextToolTip::TOOLITEM item;
        item.strText = text;
        item.hwnd = parent.m_hWnd;
        item.uId = 1;
        item.rect = rcExclude;  // the tool lies in its placement: the tip starts at both's left
        item.rcExclude = rcExclude;
        return item;
    }
};

TEST_F(RichToolTips, HtmlTipGivesUpOnAPageThatNeverCompletes)
{
    CKitToolTipContext* pContext = new CKitToolTipContext();
    pContext->SetStyle(6);
    // The wait is a static member, so this value holds for later HTML tips in the same process as
    // well.
    CKitToolTipContext::CHTMLToolTip::s_nPageWaitMilliseconds = 800;
    auto* pTip = new CKitToolTipContext::CHTMLToolTip(pContext);
    ASSERT_TRUE(pTip->CreateTipWindow(&parent, 0));
    auto item = Item(L"<b>wall</b> 1");
    // Both tick counts are unsigned, so their difference stays right even if the counter wraps
    // between them.
    const DWORD start = ::GetTickCount();
    const CSize size = pTip->CalcTipSize(&item);
    EXPECT_EQ(CSize(0, 0), size);  // no browser engine here: the page never completes
    // It gives up after its wait instead of waiting for the page without
    // end; the bound leaves a loaded machine its time.
    EXPECT_LT(::GetTickCount() - start, 20000u);
    // The window is destroyed before its object is deleted, and the context, which the tip was
    // built with, is released last.
    pTip->DestroyWindow();
    delete pTip;
    pContext->InternalRelease();
}

TEST_F(RichToolTips, MarkupTipSizesMarkupAndFallsBackToPlainText)
{
    CKitToolTipContext* pContext = new CKitToolTipContext();
    pContext->SetStyle(7);
    auto* pTip = new CKitToolTipContext::CMarkupToolTip(pContext);
    ASSERT_TRUE(pTip->CreateTipWindow(&parent, 0));
    auto markup = Item(L"<Border Width='120' Height='30'/>");
    const CSize size = pTip->CalcTipSize(&markup);
    // The element's 120 by 30 grows by 6 in each direction, to 126 by 36.
    EXPECT_EQ(CSize(126, 36), size);  // with margins 0: the element + 6
    EXPECT_NE(nullptr, pTip->m_pElement);
    // Not markup: exactly the plain tip's size.
    auto plain = Item(L"Wall <1>");
    // The reference tip uses the same context, so any difference in size must come from the
    // fallback and not from the settings.
    CKitToolTipContextToolTip reference(pContext);
    ASSERT_TRUE(reference.CreateTipWindow(&parent, 0));
    EXPECT_EQ(reference.CalcTipSize(&plain), pTip->CalcTipSize(&plain));
    // Sizing the plain text has also dropped the element left from the markup before it, so the
    // tip cannot draw stale content.
    EXPECT_EQ(nullptr, pTip->m_pElement);
    // A maximum width of -1 is the screen width.
    pContext->SetMaxTipWidth(-1);
    auto wide = Item(L"<Border Height='5' Width='5000'/>");
    // The element asks for 5000, more than the limit, so the result shows the limit itself.
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), pTip->CalcTipSize(&wide).cx);
    reference.DestroyWindow();
    pTip->DestroyWindow();
    delete pTip;
    pContext->InternalRelease();
}

// The sheet: buttons with markup captions and markup, rich-edit and plain
// tips shown over the window.
TEST_F(RichToolTips, CaptionAndTooltipSheet)
{
    // The buttons are held as plain pointers because their windows must last until the sheet is
    // captured; the end of the test destroys and deletes them.
    std::vector<CKitButton*> buttons;
    const wchar_t* captions[] = {
        L"<TextBlock><Bold>Save</Bold> <Italic>scene</Italic> <Underline>3</Underline></TextBlock>",
        L"<StackPanel Orientation='Horizontal'><Ellipse Width='12' Height='12' Fill='Lime' Stroke='DarkGreen'/>"
        L"<TextBlock Margin='4,0,0,0' Foreground='DarkGreen'>Online</TextBlock></StackPanel>",
        L"<StackPanel Orientation='Horizontal'><Image Source='res://#391'/><TextBlock Margin='4,0,0,0'>Wait"
        L"</TextBlock></StackPanel>",
    };
    int y = 10;
    for (const wchar_t* caption : captions) {
        auto* pButton = new CKitButton();
        // Created with an empty caption, since the context can be set once the button exists and
        // the real caption is parsed after that. The ids run from 200, taken from the number of
        // buttons so far.
        ASSERT_TRUE(pButton->Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, y, 200, y + 34), &parent,
            200 + int(buttons.size())));
        pButton->m_pMarkupContext = CreateMarkupContext(nullptr);
        pButton->SetWindowText(caption);
        EXPECT_NE(nullptr, pButton->m_pMarkupElement) << static_cast<int>(buttons.size());
        buttons.push_back(pButton);
        // A button is 34 high, and the remaining 10 is the gap: the tops are at 10, 54 and 98.
        y += 44;
    }
    CKitToolTipContext* pMarkupContext = new CKitToolTipContext();
    pMarkupContext->SetStyle(7);
    auto* pMarkupTip = new CKitToolTipContext::CMarkupToolTip(pMarkupContext);
    ASSERT_TRUE(pMarkupTip->CreateTipWindow(&parent, 0));
    auto markupItem = Item(
        L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='*'/>"
        L"</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition/><RowDefinition/><RowDefinition/>"
        L"</Grid.RowDefinitions>"
        L"<Image Grid.RowSpan='2' Source='res://#230' Margin='0,0,6,0'/>"
        L"<TextBlock Grid.Column='1' FontSize='16'><Bold>Input 4</Bold> HDMI</TextBlock>"
        L"<TextBlock Grid.Column='1' Grid.Row='1' TextWrapping='Wrap' Width='190'>1920 x 1080 at 60 Hz, "
        L"routed to <Hyperlink>wall 2</Hyperlink> and <Span Foreground='Red'>wall 5</Span>.</TextBlock>"
        L"<StackPanel Grid.Row='2' Grid.ColumnSpan='2' Orientation='Horizontal' Margin='0,4,0,0'>"
        L"<Rectangle Width='30' Height='16' RadiusX='4' RadiusY='4' Fill='Gold' Stroke='Black'/>"
        L"<Ellipse Width='30' Height='16' Margin='4,0,4,0' Fill='SkyBlue' Stroke='Navy' StrokeThickness='2'/>"
        L"<Polygon Points='0,16 15,0 30,16' Fill='Orange' Stroke='Maroon'/>"
        L"<Path Margin='4,0,4,0' Stroke='Purple' StrokeThickness='2' Data='M 0,8 C 8,-4 16,20 30,8'/>"
        L"<Line X1='0' Y1='8' X2='30' Y2='8' Stroke='Gray' StrokeThickness='3'/>"
        L"<CheckBox IsChecked='True' Margin='4,0,4,0'>ok</CheckBox></StackPanel></Grid>",
        CRect(220, 0, 221, 10));
    // Showing the tip parses its text, so the element can be checked straight after. The placement
    // begins at x 220, to the right of the buttons, which end at 200.
    pMarkupTip->ShowTip(&markupItem);
    EXPECT_NE(nullptr, pMarkupTip->m_pElement);

    CKitToolTipContext* pRichContext = new CKitToolTipContext();
    pRichContext->SetStyle(3);
    auto* pRichTip = new CKitToolTipContext::CRichEditToolTip(pRichContext);
    ASSERT_TRUE(pRichTip->CreateTipWindow(&parent, 0));
    // The colour table opens with an empty entry, the default colour, so cf1 selects the red
    // defined after it and cf0 goes back to the default.
    auto richItem = Item(L"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                         L"\\f0\\b Rich\\b0  text with \\cf1 colour\\cf0  and \\i italics\\i0 .}",
        CRect(220, 170, 221, 180));
    pRichTip->ShowTip(&richItem);

    CKitToolTipContext* pPlainContext = new CKitToolTipContext();
    pPlainContext->SetStyle(7);
    auto* pPlainTip = new CKitToolTipContext::CMarkupToolTip(pPlainContext);
    ASSERT_TRUE(pPlainTip->CreateTipWindow(&parent, 0));
    // This tip uses the markup class too, but its text starts outside any tag, so it is shown as
    // plain text and has no element.
    auto plainItem = Item(L"Not markup: <TextBlock> stays plain", CRect(220, 230, 221, 240));
    pPlainTip->ShowTip(&plainItem);
    EXPECT_EQ(nullptr, pPlainTip->m_pElement);

    Pump();
    // Gives the tips time to paint before their pixels are read.
    PumpFor(200);
    // Each window keeps its own surface here: the sheet is the parent with
    // the tips' pixels laid over it where they stand on the screen.
    testsupport::WindowPixels sheet = testsupport::CaptureClient(parent.m_hWnd);
    // The client origins of the parent and of each tip are both taken in screen coordinates; their
    // difference places the tip on the sheet.
    POINT origin = {0, 0};
    ::ClientToScreen(parent.m_hWnd, &origin);
    // The tips have different classes, and a braced list in a range loop needs one element type,
    // hence the casts to a common base.
    for (CWnd* pTip : {static_cast<CWnd*>(pMarkupTip), static_cast<CWnd*>(pRichTip), static_cast<CWnd*>(pPlainTip)}) {
        ASSERT_TRUE(pTip->IsWindowVisible());
        const testsupport::WindowPixels tip = testsupport::CaptureClient(pTip->m_hWnd);
        POINT at = {0, 0};
        ::ClientToScreen(pTip->m_hWnd, &at);
        for (int y = 0; y < tip.height; ++y) {
            for (int x = 0; x < tip.width; ++x) {
                // A tip whose client area starts 220 to the right of the parent's puts its pixel x
                // 0 at sheet column 220.
                const int sx = at.x - origin.x + x, sy = at.y - origin.y + y;
                // A tip may reach beyond the parent's client area. Those pixels are skipped,
                // because writing them would land outside the sheet's buffer or in another row.
                if (sx >= 0 && sy >= 0 && sx < sheet.width && sy < sheet.height)
                    sheet.rgb[size_t(sy) * sheet.width + sx] = tip.At(x, y);
            }
        }
    }
    EXPECT_FALSE(testsupport::SavePixels(sheet, "markup_captions_and_tooltips").empty());

    // The tips go first and the contexts after them, since each tip was built with a pointer to
    // its context.
    for (CKitToolTipContextToolTip* pTip : {static_cast<CKitToolTipContextToolTip*>(pMarkupTip),
             static_cast<CKitToolTipContextToolTip*>(pRichTip), static_cast<CKitToolTipContextToolTip*>(pPlainTip)}) {
        pTip->DestroyWindow();
        delete pTip;
    }
    for (CKitToolTipContext* pContext : {pMarkupContext, pRichContext, pPlainContext})
        pContext->InternalRelease();
    for (CKitButton* pButton : buttons) {
        pButton->DestroyWindow();
        delete pButton;
    }
}

} // namespace
