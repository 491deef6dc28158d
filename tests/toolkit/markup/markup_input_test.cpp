// Markup input: routed events and handlers, the context's hover, capture and
// button dispatch, style triggers, and the brush, point and gradient values.
#include <algorithm>

#include "markup_test_support.h"

namespace {

// Tests input dispatch without a window by calling the context's mouse and wheel functions
// directly; the message numbers are spelled out so that no Windows header is needed.
// DispatchFixture parses a tree and lays it out in a square of 100, and its delegates log entries
// such as "inner:MouseEnter", which the tests compare and clear step by step. Further tests raise
// events by hand, switch style triggers through property changes, and check how texts become
// brushes, points and gradients. Objects are counted by reference, so who releases what is part of
// each test.
constexpr unsigned kLButtonDown = 0x0201, kLButtonDblClk = 0x0203, kMouseMove = 0x0200, kKeyDown = 0x0100;

// A context with delegates that log into one list.
struct DispatchFixture {
    CKitMarkupContext* context = new CKitMarkupContext();
    // The delegates keep the address of this list, so the fixture mustn't be copied or moved while
    // they are in use.
    std::vector<std::wstring> log;
    ParseResult tree;
    explicit DispatchFixture(const wchar_t* markup) {
        // Registered ahead of the parse, which fails on an event attribute whose delegate the
        // context doesn't know.
        for (const wchar_t* name : {L"outer", L"inner", L"other"}) {
            context->AddDelegate(name, new RecordingDelegate(&log, name));
        }
        ParseMarkupIn(context, markup, tree);
        // After a failed parse there is no root to lay out; the tests check Root() and print the
        // parse error.
        if (auto* pRoot = MarkupCast<CKitMarkupUIElement>(tree.root)) {
            pRoot->Measure(nullptr, 100, 100);
            pRoot->Arrange({0, 0, 100, 100});
        }
    }
    ~DispatchFixture() {
        // The tree goes first, while the context it was parsed with is still there.
        if (tree.root) tree.root->Release();
        tree.root = nullptr;
        context->Release();
    }
    CKitMarkupUIElement* Root() { return MarkupCast<CKitMarkupUIElement>(tree.root); }
    // Needs a parsed tree, because Root() is dereferenced without a check.
    CKitMarkupInputElement* Child(int i) { return MarkupCast<CKitMarkupInputElement>(Root()->GetVisualChild(i)); }
};

// An outer border (MouseLeave/MouseEnter logged as "outer") around an
// inner one in its middle (logged as "inner").
const wchar_t kNested[] =
    L"<Border Background='Red' MouseEnter='outer' MouseLeave='outer' MouseLeftButtonDown='outer'>"
    L"<Border Background='Blue' Width='20' Height='20' MouseEnter='inner' MouseLeave='inner' "
    L"MouseLeftButtonDown='inner'/></Border>";

CKitMarkupRoutedEvent* ClickEvent() {
    // The event is looked up by owner type and name, as a property is, and then cast down to a
    // routed event. Null means that the name isn't registered, which the test asserts before using
    // it.
    return static_cast<CKitMarkupRoutedEvent*>(
        CKitMarkupDependencyProperty::FindProperty(CKitMarkupButtonBase::type, L"Click"));
}

}  // namespace

TEST_F(MarkupTest, HoverEventsSkipCommonAncestors) {
    DispatchFixture f(kNested);
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    f.context->HandleMouseMove(f.Root(), 5, 5);  // onto the outer border
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"outer:MouseEnter"}));
    f.log.clear();
    // The inner border is centred, 40 to 60 in both directions. The outer one stays hovered as its
    // ancestor, so it doesn't get a second enter.
    f.context->HandleMouseMove(f.Root(), 50, 50);  // onto the inner one
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"inner:MouseEnter"}));
    // The property follows the hover state along with the events, which is what style triggers
    // react to.
    EXPECT_TRUE(*MarkupCast<CKitMarkupBool>(f.Child(0)->GetValue(CKitMarkupInputElement::m_pIsMouseOverProperty)));
    f.log.clear();
    f.context->HandleMouseMove(f.Root(), 5, 5);  // back onto the outer: the inner one only is left
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"inner:MouseLeave"}));
    EXPECT_FALSE(*MarkupCast<CKitMarkupBool>(f.Child(0)->GetValue(CKitMarkupInputElement::m_pIsMouseOverProperty)));
    f.log.clear();
    // With no element at all, the rest of the chain is left, here just the outer border.
    f.context->SetMouseOver(nullptr, -1, -1);
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"outer:MouseLeave"}));
}

TEST_F(MarkupTest, CaptureKeepsTheMouseOnTheCapturedElement) {
    DispatchFixture f(
        L"<StackPanel Background='White'><Border Name='captured' Height='50' Background='Red' MouseEnter='outer' "
        L"MouseLeave='outer'><Border Width='10' Height='10' Background='Blue' MouseEnter='inner'/></Border>"
        L"<Border Height='50' Background='Green' MouseEnter='other'/></StackPanel>");
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    CKitMarkupInputElement* pCaptured = f.Child(0);
    // The captured border fills the upper half, 0 to 50, and the green one the lower half. The
    // capture is set before any move, so both moves below are judged against it.
    pCaptured->CaptureMouse();
    EXPECT_EQ(f.context->GetCapturedElement(), pCaptured);
    // The point lies on the small child, which covers 45 to 55 across and 20 to 30 down. Its own
    // enter handler stays silent, because the hover stops at the captured element.
    f.context->HandleMouseMove(f.Root(), 50, 25);  // over the inner child: counts as the captured element
    EXPECT_EQ(f.context->GetHoveredElement(), pCaptured);
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"outer:MouseEnter"}));
    f.log.clear();
    // This point is over the green border, yet "other" isn't logged: while the capture lasts,
    // elements outside the captured one can't become hovered.
    f.context->HandleMouseMove(f.Root(), 50, 75);  // outside it: nothing is hovered
    EXPECT_EQ(f.context->GetHoveredElement(), nullptr);
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"outer:MouseLeave"}));
    pCaptured->ReleaseMouseCapture();
    EXPECT_EQ(f.context->GetCapturedElement(), nullptr);
}

TEST_F(MarkupTest, ButtonsGoToTheHoveredChainAndDoubleClickIsADown) {
    DispatchFixture f(kNested);
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    // Buttons go to whatever is hovered, not to the position in the message, so without a move
    // first there is no target.
    EXPECT_FALSE(f.context->HandleMouseButton(kLButtonDown, 0, 0));  // nothing hovered
    f.context->HandleMouseMove(f.Root(), 50, 50);
    // Drops the enter events of the move, leaving just the button events to compare.
    f.log.clear();
    // The position is packed as in a window message, y in the high word and x in the low word.
    f.context->HandleMouseButton(kLButtonDown, 0, (50 << 16) | 50);
    f.context->HandleMouseButton(kLButtonDblClk, 0, (50 << 16) | 50);
    // Neither handler marks the event as handled, so both presses bubble from the inner border to
    // the outer one, and the double click is logged under the same event name as the single press.
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"inner:MouseLeftButtonDown", L"outer:MouseLeftButtonDown",
                                                L"inner:MouseLeftButtonDown", L"outer:MouseLeftButtonDown"}));
}

TEST_F(MarkupTest, WithoutHostWindowMessagesAreIgnored) {
    DispatchFixture f(kNested);
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    intptr_t result = 0;
    // The fixture's context was made without a window, so OnWndMsg refuses the message and changes
    // no state. The other tests therefore call HandleMouseMove and HandleMouseButton directly.
    EXPECT_FALSE(f.context->OnWndMsg(f.Root(), kMouseMove, 0, (50 << 16) | 50, &result));
    EXPECT_FALSE(f.context->OnWndMsg(f.Root(), kLButtonDown, 0, (50 << 16) | 50, &result));
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.context->GetHoveredElement(), nullptr);
}

TEST_F(MarkupTest, BubblingStopsAfterTheHandlingElement) {
    DispatchFixture f(kNested);
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    CKitMarkupInputElement* pInner = f.Child(0);
    CKitMarkupRoutedEvent* pClick = ClickEvent();
    ASSERT_NE(pClick, nullptr);
    // The extra argument makes this delegate mark the event as handled. The second one on the same
    // element still runs; the ancestor and the context are skipped.
    pInner->AddHandler(pClick, new RecordingDelegate(&f.log, L"first", true));
    pInner->AddHandler(pClick, new RecordingDelegate(&f.log, L"second"));
    f.Root()->AddHandler(pClick, new RecordingDelegate(&f.log, L"ancestor"));
    f.context->AddContextHandler(pClick, new RecordingDelegate(&f.log, L"context"));
    // The test owns the arguments and releases them after the raise. The delegates were handed
    // over to the elements and the context, so they aren't released here.
    auto* pArgs = new CKitMarkupRoutedEventArgs(pClick, pInner);
    pInner->RaiseEvent(pArgs);
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"first:Click", L"second:Click"}));
    pArgs->Release();

    // Unhandled, it bubbles to the ancestor and then the context.
    f.log.clear();
    // Raised on the root itself, so the handlers on the inner border aren't on the route.
    f.Root()->RaiseEvent(pArgs = new CKitMarkupRoutedEventArgs(pClick, f.Root()));
    EXPECT_EQ(f.log, std::vector<std::wstring>({L"ancestor:Click", L"context:Click"}));
    pArgs->Release();

    // A direct event never reaches ancestors or the context.
    f.log.clear();
    f.context->AddContextHandler(CKitMarkupInputElement::m_pMouseMoveEvent, new RecordingDelegate(&f.log, L"context"));
    f.Root()->AddHandler(CKitMarkupInputElement::m_pMouseMoveEvent, new RecordingDelegate(&f.log, L"ancestor"));
    // The inner border has no handler for this event, so an empty log shows that nothing travelled
    // upwards.
    pInner->RaiseEvent(pArgs = new CKitMarkupRoutedEventArgs(CKitMarkupInputElement::m_pMouseMoveEvent, pInner));
    EXPECT_TRUE(f.log.empty());
    pArgs->Release();
}

TEST_F(MarkupTest, EventAttributesNeedContextAndDelegate) {
    // One unknown delegate name fails the whole parse instead of just dropping the attribute.
    DispatchFixture f(L"<Border MouseEnter='missing'/>");
    EXPECT_EQ(f.tree.root, nullptr);
    EXPECT_NE(f.tree.error.find(L"'missing' delegate not found"), std::wstring::npos) << Narrow(f.tree.error);

    ParseResult result;
    // A builder without a context has nowhere to look the delegate up, and this gives an error of
    // its own.
    CKitMarkupBuilder noContext(nullptr);
    ParseMarkup(L"<Border MouseEnter='outer'/>", result, &noContext);
    EXPECT_NE(result.error.find(L"Markup Context is NULL"), std::wstring::npos) << Narrow(result.error);
}

TEST_F(MarkupTest, MousePositionInElementCoordinates) {
    ParseResult result;
    ParseMarkup(
        L"<Canvas><Border Canvas.Left='20' Width='60' Height='60'>"
        L"<Border Margin='10,5,0,0' Width='5' Height='5' HorizontalAlignment='Left' VerticalAlignment='Top'/>"
        L"</Border></Canvas>",
        result);
    auto* pRoot = MarkupCast<CKitMarkupUIElement>(result.root);
    ASSERT_NE(pRoot, nullptr) << Narrow(result.error);
    pRoot->Measure(nullptr, 100, 100);
    pRoot->Arrange({0, 0, 100, 100});
    auto* pParent = MarkupCast<CKitMarkupVisual>(pRoot->GetVisualChild(0));
    CKitMarkupObject* pInner = pParent->GetVisualChild(0);
    CKitMarkupMouseEventArgs args(CKitMarkupInputElement::m_pMouseMoveEvent, pInner, nullptr, 50, 40);
    // The parent starts at 20, 0 and the margin adds 10, 5, which puts the element at 30, 5. The
    // point 50, 40 is therefore 20, 35 inside it.
    MarkupPointI pt = args.GetPosition(pInner);
    EXPECT_EQ(pt.x, 20);
    EXPECT_EQ(pt.y, 35);
    // Without an element the position stays as it was given.
    EXPECT_EQ(args.GetPosition(nullptr).x, 50);
}

namespace {

// A style with one trigger: while the property has the value, the setter's
// value applies.
CKitMarkupStyle* MakeTriggerStyle(CKitMarkupDependencyProperty* pTriggerProperty, CKitMarkupObject* pTriggerValue,
                                  CKitMarkupDependencyProperty* pSetProperty, CKitMarkupObject* pSetValue) {
    auto* pSetter = new CKitMarkupSetter();
    // SetValue takes over one reference of what it is given. The property is a shared object, so
    // it gets an extra reference here, while the newly made objects are simply handed over.
    pSetProperty->AddRef();
    pSetter->SetValue(CKitMarkupSetter::m_pPropertyProperty, pSetProperty);
    pSetter->SetValue(CKitMarkupSetter::m_pValueProperty, pSetValue);
    auto* pSetters = new CKitMarkupSetterColection();
    pSetters->Add(pSetter);
    auto* pTrigger = new CKitMarkupTrigger();
    pTriggerProperty->AddRef();
    // A trigger keeps its condition under the same two properties that a setter uses for its
    // target and value.
    pTrigger->SetValue(CKitMarkupSetter::m_pPropertyProperty, pTriggerProperty);
    pTrigger->SetValue(CKitMarkupSetter::m_pValueProperty, pTriggerValue);
    pTrigger->SetValue(CKitMarkupTrigger::m_pSettersProperty, pSetters);
    auto* pTriggers = new CKitMarkupTriggerCollection();
    pTriggers->Add(pTrigger);
    auto* pStyle = new CKitMarkupStyle();
    pStyle->SetValue(CKitMarkupStyle::m_pTriggersProperty, pTriggers);
    // The caller gets the one reference to the style and passes it on to the element's style
    // property.
    return pStyle;
}

}  // namespace

TEST_F(MarkupTest, RepeatedEqualValuesKeepOneActiveTrigger) {
    CKitMarkupObject* pForeground = new CKitMarkupSolidColorBrush(0x0000FF);
    // The second reference is the test's own, so the pointer stays good for the comparisons after
    // the style has taken the first.
    pForeground->AddRef();
    CKitMarkupStyle* pStyle = MakeTriggerStyle(CKitMarkupFrameworkElement::m_pWidthProperty, new CKitMarkupInt(5),
                                               CKitMarkupTextElement::m_pForegroundProperty, pForeground);
    auto* pElement = static_cast<CKitMarkupInputElement*>(CKitMarkupTextBlock::type->CreateObject());
    pElement->SetValue(CKitMarkupInputElement::m_pStyleProperty, pStyle);
    // Each round stores a new object of equal value. If the trigger were added again each time,
    // the list of active triggers would grow to 10000.
    for (int i = 0; i < 10000; ++i)
        pElement->SetValue(CKitMarkupFrameworkElement::m_pWidthProperty, new CKitMarkupInt(5));
    EXPECT_EQ(pElement->GetActiveTriggerCount(), 1);
    EXPECT_EQ(pElement->GetValue(CKitMarkupTextElement::m_pForegroundProperty), pForeground);
    // The condition no longer holds, so the trigger leaves the active list. There is no other
    // foreground, so the value goes back to null.
    pElement->SetValue(CKitMarkupFrameworkElement::m_pWidthProperty, new CKitMarkupInt(6));
    EXPECT_EQ(pElement->GetActiveTriggerCount(), 0);
    EXPECT_EQ(pElement->GetValue(CKitMarkupTextElement::m_pForegroundProperty), nullptr);
    pElement->Release();
    pForeground->Release();
}

namespace {

// Records the changes of one property.
class ChangeRecorder : public CKitMarkupTextBlock {
public:
    void OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOld,
                           CKitMarkupObject* pNew) override {
        // The base class reacts first, since overriding this without the call would cut the
        // element off from its own handling of changes.
        CKitMarkupTextBlock::OnPropertyChanged(pProperty, pOld, pNew);
        if (pProperty == CKitMarkupTextElement::m_pForegroundProperty) changes.emplace_back(pOld, pNew);
    }
    // Holds plain pointers without references, so they serve for comparison while the test keeps
    // the brushes alive.
    std::vector<std::pair<CKitMarkupObject*, CKitMarkupObject*>> changes;
};

}  // namespace

TEST_F(MarkupTest, MouseOverTriggerSetsAndRemovesItsValue) {
    // Colours are given as 0x00BBGGRR, so 0x0000FF is red.
    auto* pRed = new CKitMarkupSolidColorBrush(0x0000FF);
    pRed->AddRef();
    CKitMarkupStyle* pStyle = MakeTriggerStyle(CKitMarkupInputElement::m_pIsMouseOverProperty, CreateTrueValue(),
                                               CKitMarkupTextElement::m_pForegroundProperty, pRed);
    auto* pContext = new CKitMarkupContext();
    auto* pElement = new ChangeRecorder();
    pElement->SetMarkupContext(pContext);
    // SetMarkupContext took over the first reference. This one belongs to the test, which releases
    // it at the end.
    pContext->AddRef();
    pElement->SetValue(CKitMarkupInputElement::m_pStyleProperty, pStyle);
    // Hovering turns the mouse-over property true, the trigger matches, and the foreground changes
    // once, from nothing to red.
    pContext->SetMouseOver(pElement, 1, 1);
    ASSERT_EQ(pElement->changes.size(), 1u);
    EXPECT_EQ(pElement->changes[0].second, pRed);
    pContext->SetMouseOver(nullptr, -1, -1);
    ASSERT_EQ(pElement->changes.size(), 2u);
    EXPECT_EQ(pElement->changes[1].first, pRed);
    EXPECT_EQ(pElement->changes[1].second, nullptr);

    // A local value wins over the trigger's, also while it is active.
    auto* pLocal = new CKitMarkupSolidColorBrush(0x00FF00);
    // The brush is handed over to the element, so the test doesn't release it.
    pElement->SetValue(CKitMarkupTextElement::m_pForegroundProperty, pLocal);
    pContext->SetMouseOver(pElement, 1, 1);
    EXPECT_EQ(pElement->GetValue(CKitMarkupTextElement::m_pForegroundProperty), pLocal);
    // Ends the hover before the element is released, so the context doesn't go on referring to it.
    pContext->SetMouseOver(nullptr, -1, -1);
    pElement->Release();
    pContext->Release();
    pRed->Release();
}

TEST_F(MarkupTest, BrushAndPointTexts) {
    ParseResult named;
    ParseMarkup(L"<Border Background='Red' BorderBrush='#80FF0000'/>", named);
    ASSERT_NE(named.root, nullptr) << Narrow(named.error);
    auto* pRed = MarkupCast<CKitMarkupSolidColorBrush>(named.root->GetValue(CKitMarkupBorder::m_pBackgroundProperty));
    ASSERT_NE(pRed, nullptr);
    EXPECT_EQ(pRed->GetColor(), 0x0000FFu);
    // The alpha byte 0x80 makes this brush translucent, though it is a solid colour like the
    // other.
    EXPECT_FALSE(IsOpaqueSolidBrush(named.root->GetValue(CKitMarkupBorder::m_pBorderBrushProperty)));
    EXPECT_TRUE(IsOpaqueSolidBrush(pRed));

    ParseResult wrong;
    // A colour name that can't be converted fails the whole parse and leaves no root.
    ParseMarkup(L"<Border Background='NoColour'/>", wrong);
    EXPECT_EQ(wrong.root, nullptr);

    // A comma or a space may separate the two numbers, and blanks around them are ignored. Three
    // numbers, a single number and exponent notation are refused.
    struct Case {
        const wchar_t* text;
        bool converts;
        double x, y;
    } points[] = {{L"0.5,1", true, 0.5, 1}, {L"0.5 1", true, 0.5, 1}, {L" -2 , 3.25 ", true, -2, 3.25},
                  {L"1,2,3", false, 0, 0},  {L"1e3,1", false, 0, 0},  {L"1", false, 0, 0}};
    for (const Case& c : points) {
        CKitMarkupPoint prototype;
        CKitMarkupString text(c.text);
        // The prototype isn't changed; a successful conversion returns a new point that the caller
        // must release, and a text that doesn't fit returns null.
        auto* pPoint = MarkupCast<CKitMarkupPoint>(prototype.ConvertFrom(nullptr, &text));
        EXPECT_EQ(pPoint != nullptr, c.converts) << Narrow(c.text);
        if (pPoint) {
            EXPECT_EQ(pPoint->X, c.x) << Narrow(c.text);
            EXPECT_EQ(pPoint->Y, c.y) << Narrow(c.text);
            pPoint->Release();
        }
    }

    // The attached TabIndex, left unset, reads as unlimited.
    auto* pIndex = MarkupCast<CKitMarkupInt>(pRed->GetValue(CKitMarkupKeyboardNavigation::m_pTabIndexProperty));
    ASSERT_NE(pIndex, nullptr);
    EXPECT_EQ(pIndex->GetValue(), 0x7FFFFFFF);
}

TEST_F(MarkupTest, GradientStopsSortAndBlend) {
    ParseResult result;
    // In the order written, White at 1 has index 0, Black at 0 has index 1 and Red at 1 has index
    // 2. Sorting by offset gives Black, White, Red.
    ParseMarkup(
        L"<Border><Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='1,0'>"
        L"<GradientStop Color='White' Offset='1'/><GradientStop Color='Black' Offset='0'/>"
        L"<GradientStop Color='Red' Offset='1'/></LinearGradientBrush></Border.Background></Border>",
        result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    auto* pBrush =
        MarkupCast<CKitMarkupLinearGradientBrush>(result.root->GetValue(CKitMarkupBorder::m_pBackgroundProperty));
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->GetColor(), 0xFFFFFFu);  // the stop listed first
    EXPECT_EQ(pBrush->GetEndPoint().Y, 0.0);
    std::vector<MarkupGradientStopRecord> stops = SortGradientStops(pBrush);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].index, 1);
    EXPECT_EQ(stops[1].index, 0);  // equal offsets keep their order
    EXPECT_EQ(stops[2].index, 2);
    // Halfway between Black at 0 and White at 1 each channel is 127.5, which is cut down to 127,
    // or 0x7F.
    EXPECT_EQ(GradientColorAt(stops, 0.5), 0x7F7F7Fu);
    // Before the first offset the first colour applies, which is Black.
    EXPECT_EQ(GradientColorAt(stops, -1), 0u);
    EXPECT_EQ(GradientColorAt(stops, 1), 0x0000FFu);  // at the last offset: the last colour

    // Without stops the brush still answers: black as its colour and 1 as the X of its end point.
    auto* pEmpty = new CKitMarkupLinearGradientBrush();
    EXPECT_EQ(pEmpty->GetColor(), 0u);
    EXPECT_EQ(pEmpty->GetEndPoint().X, 1.0);
    pEmpty->Release();
}

TEST_F(MarkupTest, ToolTipTextComesFromTheInnermostTextTip) {
    DispatchFixture f(
        L"<Border Background='Red' ToolTip='outer tip'><Border Background='Blue' Width='20' Height='20'>"
        L"<Border.ToolTip><Border/></Border.ToolTip></Border></Border>");
    ASSERT_NE(f.Root(), nullptr) << Narrow(f.tree.error);
    // The root has a tip, but the search starts at the hovered element and nothing is hovered yet.
    EXPECT_EQ(f.context->FindToolTipElement(), nullptr);
    f.context->HandleMouseMove(f.Root(), 50, 50);
    EXPECT_EQ(f.context->FindToolTipElement(), f.Root());  // the inner tip is no text: passed over
}

TEST_F(MarkupTest, BuiltTreeTakesImplicitStyles) {
    ParseResult result;
    // The style has no key, just a target type, so it applies by type: the border below takes it,
    // while the canvas and the panel that holds the resources don't.
    ParseMarkup(
        L"<StackPanel><StackPanel.Resources><Style TargetType='{x:Type Border}'/></StackPanel.Resources>"
        L"<Border/><Canvas/></StackPanel>",
        result);
    auto* pPanel = MarkupCast<CKitMarkupPanel>(result.root);
    ASSERT_NE(pPanel, nullptr) << Narrow(result.error);
    auto* pBorder = MarkupCast<CKitMarkupInputElement>(pPanel->GetVisualChild(0));
    auto* pCanvas = MarkupCast<CKitMarkupInputElement>(pPanel->GetVisualChild(1));
    EXPECT_NE(pBorder->GetStyle(), nullptr);
    EXPECT_EQ(pCanvas->GetStyle(), nullptr);
    EXPECT_EQ(pPanel->GetStyle(), nullptr);
}

namespace {

// Handles the wheel (and records the delta it saw).
class WheelElement : public CKitMarkupFrameworkElement {
public:
    void OnMouseWheel(CKitMarkupMouseWheelEventArgs* pArgs) override {
        delta = pArgs->m_nDelta;
        // Marking the event as handled ends the climb and makes HandleMouseWheel return true.
        pArgs->SetHandled();
    }
    int delta = 0;
};

}  // namespace

TEST_F(MarkupTest, WheelGoesUpTheHoveredChainUntilHandled) {
    auto* pContext = new CKitMarkupContext();
    auto* pHandler = new WheelElement();
    auto* pInner = static_cast<CKitMarkupUIElement*>(pContext->CreateMarkupObject(CKitMarkupBorder::type));
    // The link is what the wheel follows upwards; the two elements were made separately and aren't
    // in a parsed tree.
    pInner->SetLogicalParent(pHandler);  // the inner element lets the wheel pass to its parent
    EXPECT_FALSE(pContext->HandleMouseWheel(120));  // nothing hovered
    pContext->SetMouseOver(pInner, 1, 1);
    EXPECT_TRUE(pContext->HandleMouseWheel(-120));
    EXPECT_EQ(pHandler->delta, -120);
    // The hover and the parent link are undone before the releases, so neither the context nor the
    // inner element points to something already freed.
    pContext->SetMouseOver(nullptr, -1, -1);
    pInner->SetLogicalParent(nullptr);
    pInner->Release();
    pHandler->Release();
    pContext->Release();
}

TEST_F(MarkupTest, ContentElementsStandInForTheirFrameworkElement) {
    auto* pContext = new CKitMarkupContext();
    ParseResult result;
    ParseMarkupIn(pContext,
                  L"<StackPanel><Border Height='7'/><TextBlock Height='10' Width='30' HorizontalAlignment='Left'>"
                  L"<Bold>x</Bold></TextBlock></StackPanel>",
                  result);
    auto* pRoot = MarkupCast<CKitMarkupUIElement>(result.root);
    ASSERT_NE(pRoot, nullptr) << Narrow(result.error);
    pRoot->Measure(nullptr, 100, 100);
    // The area starts at 5, 5, not at the origin, so a rectangle relative to the parent would show
    // up as wrong.
    pRoot->Arrange({5, 5, 105, 105});
    auto* pText = MarkupCast<CKitMarkupTextBlock>(pRoot->GetVisualChild(1));
    CKitMarkupObject* pBold = pText->GetInlines()->GetItem(0);
    MarkupRect text = pContext->GetClientBoundingRect(pText);
    MarkupRect bold = pContext->GetClientBoundingRect(pBold);
    // The border above takes 7, so the text starts at 5 + 7 = 12 and, being 10 high, ends at 22.
    // Across it runs from 5 to 5 + 30 = 35.
    EXPECT_EQ(text, MarkupRect(5, 12, 35, 22));
    // The bold run is content without a layout box of its own, so it reports the rectangle of the
    // text block around it.
    EXPECT_EQ(bold, text);
    // A plain number has no place in the layout, and the answer for it is an empty rectangle
    // rather than a failure.
    CKitMarkupInt number(1);
    EXPECT_TRUE(pContext->GetClientBoundingRect(&number).IsEmpty());
    pContext->Release();
}
