// Markup layout: framework element sizing, margins, alignments and clipping;
// the border and the simple panels; measure and arrange dirty tracking and
// invalidation; the thickness text.
#include "markup_test_support.h"

namespace {

// Measures the root with the rectangle's size and arranges it there.
void Layout(CKitMarkupObject* pRoot, const MarkupRect& rc) {
    // A failed assert leaves only this helper, so the calling test runs on and its own checks fail
    // as well.
    auto* pElement = MarkupCast<CKitMarkupUIElement>(pRoot);
    ASSERT_NE(pElement, nullptr);
    // The tests pass no drawing context; the elements measured here hold no text. Arrange comes
    // second because it places the children by the sizes that Measure found.
    pElement->Measure(nullptr, rc.Width(), rc.Height());
    pElement->Arrange(rc);
}

// The element's box in its parent's coordinates.
MarkupRect BoxOf(CKitMarkupObject* pObject) {
    auto* pVisual = MarkupCast<CKitMarkupVisual>(pObject);
    // An object that is no visual gives a box of -1s. No expected box in these tests looks like
    // that, so the comparison fails with readable numbers instead of crashing.
    if (!pVisual) return {-1, -1, -1, -1};
    MarkupPointI o = pVisual->GetVisualOffset();
    return {o.x, o.y, o.x + pVisual->GetRenderSize().cx, o.y + pVisual->GetRenderSize().cy};
}

// The cast is not checked, so the object must be a visual. Children are counted from 0 in markup
// order.
CKitMarkupObject* ChildOf(CKitMarkupObject* pObject, int index) {
    return MarkupCast<CKitMarkupVisual>(pObject)->GetVisualChild(index);
}

MarkupSize DesiredOf(CKitMarkupObject* pObject) { return MarkupCast<CKitMarkupUIElement>(pObject)->GetDesiredSize(); }

// Boxes and sizes are compared as text, so that a failed check prints the coordinates themselves.
std::string Text(const MarkupRect& rc) {
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

std::string Text(const MarkupSize& size) { return std::to_string(size.cx) + "x" + std::to_string(size.cy); }

// An element that counts its measure and arrange steps.
class CountingElement : public CKitMarkupFrameworkElement {
public:
    // Reports the fixed size whatever space is offered. The count therefore shows whether Measure
    // really ran the step or answered from its earlier result.
    MarkupSize MeasureOverride(CKitMarkupDrawingContext*, int, int) override {
        ++measures;
        return size;
    }
    // Takes the whole space it is given, so the final size follows the slot and not the measured
    // size.
    MarkupSize ArrangeOverride(int w, int h) override {
        ++arranges;
        return {w, h};
    }
    int measures = 0, arranges = 0;
    MarkupSize size{10, 10};
};

// A context that records whole-host redraw requests.
class RecordingContext : public CKitMarkupContext {
public:
    // Only notes the element and does not call the base. The list holds plain pointers without
    // references, so it is to be read while the elements still live.
    void InvalidateHost(CKitMarkupObject* pElement) override { hostRedraws.push_back(pElement); }
    std::vector<CKitMarkupObject*> hostRedraws;
};

}  // namespace

// A border of fixed size in a 200 x 100 slot. Without attributes the alignment is Stretch, which
// centers an element that has its own size: (200 - 50) / 2 = 75 and (100 - 30) / 2 = 35. The last
// row lands on the same box by another way: the margin leaves 180 x 80, so left is 10 + (180 - 50)
// / 2 = 75 and top is 10 + (80 - 30) / 2 = 35.
TEST_F(MarkupTest, BorderAlignsInsideItsSlot) {
    struct Case {
        const wchar_t* alignment;
        MarkupRect box;
    } cases[] = {
        {L"HorizontalAlignment='Left' VerticalAlignment='Top'", {0, 0, 50, 30}},
        {L"", {75, 35, 125, 65}},
        {L"HorizontalAlignment='Right' VerticalAlignment='Bottom'", {150, 70, 200, 100}},
        {L"HorizontalAlignment='Center' VerticalAlignment='Stretch' Margin='10'", {75, 35, 125, 65}},
    };
    for (const Case& c : cases) {
        ParseResult result;
        ParseMarkup(std::wstring(L"<Border Background='Red' BorderBrush='Blue' BorderThickness='2' Width='50' "
                                 L"Height='30' ") +
                        c.alignment + L"/>",
                    result);
        ASSERT_NE(result.root, nullptr) << Narrow(result.error);
        Layout(result.root, {0, 0, 200, 100});
        EXPECT_EQ(Text(BoxOf(result.root)), Text(c.box)) << Narrow(c.alignment);
    }
}

// Each row gives a panel, the slot it is laid out in, the size it asks for and the boxes its
// children get. A child with its own size is centered in the space the panel hands it: the lone
// docked border gets all 100 and sits at (100 - 10) / 2 = 45. In the wrap panel the second line
// starts at 10 and is 20 high, so its 10 high border starts at 10 + (20 - 10) / 2 = 15.
TEST_F(MarkupTest, PanelLayoutTable) {
    struct Case {
        const wchar_t* markup;
        MarkupRect slot;
        // Width and height as Text writes them, "30x0" for example. A panel whose children set no
        // size in a direction asks for 0 there, even though it is later arranged over the whole
        // slot.
        const char* desired;
        // Boxes in the panel's coordinates, in child order. A collapsed child keeps its place in
        // this list with an empty box at 0,0, so the indexes after it do not shift.
        std::vector<MarkupRect> children;
    } cases[] = {
        // stack panels: heights add up; every child is at least the panel's width
        {L"<StackPanel><Border Height='10'/><Border Height='20'/></StackPanel>",
         {0, 0, 100, 100},
         "0x30",
         {{0, 0, 100, 10}, {0, 10, 100, 30}}},
        {L"<StackPanel Orientation='Horizontal'><Border Width='10'/><Border Width='20'/></StackPanel>",
         {0, 0, 100, 50},
         "30x0",
         {{0, 0, 10, 50}, {10, 0, 30, 50}}},
        // dock panels: Left/Right/Left without fill; one filling child takes everything
        {L"<DockPanel Width='100' LastChildFill='False'><Border Width='10'/>"
         L"<Border Width='20' DockPanel.Dock='Right'/><Border Width='30' DockPanel.Dock='Left'/></DockPanel>",
         {0, 0, 100, 40},
         "100x0",
         {{0, 0, 10, 40}, {80, 0, 100, 40}, {10, 0, 40, 40}}},
        {L"<DockPanel><Border Width='10' DockPanel.Dock='Top'/></DockPanel>",
         {0, 0, 100, 40},
         "10x0",
         {{45, 0, 55, 40}}},
        {L"<DockPanel><Border Height='10' DockPanel.Dock='Top'/><Border Height='5' DockPanel.Dock='Bottom'/>"
         L"<Border/></DockPanel>",
         {0, 0, 100, 40},
         "0x15",
         {{0, 0, 100, 10}, {0, 35, 100, 40}, {0, 10, 100, 35}}},
        // wrap panel: 60, 60, 30 in 100 make the lines [60] and [60, 30]
        {L"<WrapPanel><Border Width='60' Height='10'/><Border Width='60' Height='10'/>"
         L"<Border Width='30' Height='20'/></WrapPanel>",
         {0, 0, 100, 100},
         "90x30",
         {{0, 0, 60, 10}, {0, 15, 60, 25}, {60, 10, 90, 30}}},
        // uniform grid: 5 children make 3 x 3; Columns 2 with FirstColumn 1 starts in the second cell
        {L"<UniformGrid><Border/><Border/><Border/><Border/><Border/></UniformGrid>",
         {0, 0, 90, 90},
         "0x0",
         {{0, 0, 30, 30}, {30, 0, 60, 30}, {60, 0, 90, 30}, {0, 30, 30, 60}, {30, 30, 60, 60}}},
        {L"<UniformGrid Columns='2' FirstColumn='1'><Border/><Border/><Border/><Border/><Border/></UniformGrid>",
         {0, 0, 100, 90},
         "0x0",
         {{50, 0, 100, 30}, {0, 30, 50, 60}, {50, 30, 100, 60}, {0, 60, 50, 90}, {50, 60, 100, 90}}},
        // a collapsed child takes no cell
        {L"<UniformGrid Columns='2'><Border/><Border Visibility='Collapsed'/><Border/></UniformGrid>",
         {0, 0, 100, 40},
         "0x0",
         {{0, 0, 50, 40}, {0, 0, 0, 0}, {50, 0, 100, 40}}},
        // canvas: Right 10 with width 30 in 100 sits at 60
        {L"<Canvas><Border Width='30' Height='5' Canvas.Right='10' Canvas.Bottom='0'/>"
         L"<Border Width='5' Height='5' Canvas.Left='7' Canvas.Top='3'/></Canvas>",
         {0, 0, 100, 50},
         "0x0",
         {{60, 45, 90, 50}, {7, 3, 12, 8}}},
    };
    for (const Case& c : cases) {
        ParseResult result;
        ParseMarkup(c.markup, result);
        ASSERT_NE(result.root, nullptr) << Narrow(result.error);
        Layout(result.root, c.slot);
        // The desired size comes from Measure and is still the measured one after Arrange has
        // handed out the larger slot.
        EXPECT_EQ(Text(DesiredOf(result.root)), c.desired) << Narrow(c.markup);
        // The loop runs over the expected boxes, not over the panel's children, so a child left
        // out of a row would go unchecked.
        for (size_t i = 0; i < c.children.size(); ++i) {
            EXPECT_EQ(Text(BoxOf(ChildOf(result.root, static_cast<int>(i)))), Text(c.children[i]))
                << Narrow(c.markup) << " child " << i;
        }
    }
}

// A count below one acts as if the attribute were missing. The grid then takes the smallest square
// that holds its children: 3 need 2 x 2, since 1 x 1 is too small.
TEST_F(MarkupTest, UniformGridTreatsCountsBelowOneAsUnset) {
    // The last entry has no attributes at all and serves as the reference for the others, so it
    // has to stay last.
    const wchar_t* same[] = {L"Rows='-3'", L"Rows='0'", L"Columns='-1'", L"Rows='-3' Columns='-2'", L""};
    std::vector<std::string> layouts;
    for (const wchar_t* attributes : same) {
        ParseResult result;
        ParseMarkup(std::wstring(L"<UniformGrid ") + attributes + L"><Border/><Border/><Border/></UniformGrid>",
                    result);
        ASSERT_NE(result.root, nullptr) << Narrow(result.error);
        Layout(result.root, {0, 0, 60, 60});
        auto* pGrid = MarkupCast<CKitMarkupUniformGrid>(result.root);
        // The computed counts exist only after a layout pass, which is why they are read after
        // Layout and not right after parsing.
        EXPECT_EQ(pGrid->GetComputedRows(), 2) << Narrow(attributes);
        EXPECT_EQ(pGrid->GetComputedColumns(), 2) << Narrow(attributes);
        // The three boxes are joined into one string, so a single comparison covers the whole
        // layout of a row.
        std::string boxes;
        for (int i = 0; i < 3; ++i) boxes += Text(BoxOf(ChildOf(result.root, i)));
        layouts.push_back(boxes);
    }
    for (const std::string& layout : layouts) EXPECT_EQ(layout, layouts.back());
}

// Border thickness and padding count on both sides: 10 + 2 * (2 + 3) = 20 in each direction. The
// child starts after one thickness and one padding, at 2 + 3 = 5, and ends at 5 + 10 = 15.
TEST_F(MarkupTest, BorderMeasuresAroundItsChild) {
    ParseResult result;
    ParseMarkup(
        L"<Border BorderThickness='2' Padding='3' HorizontalAlignment='Left' VerticalAlignment='Top'>"
        L"<Border Width='10' Height='10'/></Border>",
        result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    Layout(result.root, {0, 0, 100, 100});
    EXPECT_EQ(Text(DesiredOf(result.root)), "20x20");
    EXPECT_EQ(Text(BoxOf(ChildOf(result.root, 0))), "(5,5,15,15)");

    // Thicker than the border itself: the child's slot is empty, never negative.
    ParseResult thick;
    // The two edges need 2 * 30 = 60, more than the 40 x 20 there is. Plain subtraction would give
    // the child -20 x -40.
    ParseMarkup(L"<Border BorderThickness='30' Width='40' Height='20'><Border/></Border>", thick);
    ASSERT_NE(thick.root, nullptr) << Narrow(thick.error);
    Layout(thick.root, {0, 0, 40, 20});
    // The final rectangle is the slot handed to the child, read directly and not through BoxOf,
    // which shows the offset and the rendered size.
    auto* pChild = MarkupCast<CKitMarkupUIElement>(ChildOf(thick.root, 0));
    EXPECT_GE(pChild->GetFinalRect().Width(), 0);
    EXPECT_GE(pChild->GetFinalRect().Height(), 0);
    EXPECT_EQ(pChild->GetFinalRect().Width(), 0);
}

// Desired width is the element's width, held within its limits, plus the margins, and then cut to
// the available size. For example 100 + 5 + 5 = 110, and with MaxWidth 50 it is 50 + 5 + 5 = 60. A
// margin of -30 on a width of 10 gives -20, which is held at 0.
TEST_F(MarkupTest, FrameworkElementSizes) {
    struct Case {
        const wchar_t* attributes;
        int available;
        int desiredWidth;
        // Set when the outer size had to be cut or raised to 0. A Width above MaxWidth does not
        // set it, because the limit already holds before the size is compared with the available
        // space.
        bool needsClip;
    } cases[] = {
        {L"Width='100' Margin='5'", 1000, 110, false},
        {L"Width='100' MaxWidth='50' Margin='5'", 1000, 60, false},  // the limit is met, not passed
        {L"Width='Auto' Margin='5'", 1000, 10, false},               // Auto is unset
        {L"Margin='5'", 1000, 10, false},
        {L"Width='100'", 40, 40, true},                    // cut to the available size
        {L"Margin='-30,0,0,0' Width='10'", 100, 0, true},  // negative outer size
        {L"MinWidth='70'", 1000, 70, false},
    };
    for (const Case& c : cases) {
        ParseResult result;
        ParseMarkup(std::wstring(L"<Border ") + c.attributes + L"/>", result);
        auto* pElement = MarkupCast<CKitMarkupFrameworkElement>(result.root);
        ASSERT_NE(pElement, nullptr) << Narrow(result.error);
        // Only Measure runs here: both the desired size and the clip flag must be right before any
        // Arrange. The height of 1000 is large enough to have no part in the result.
        pElement->Measure(nullptr, c.available, 1000);
        EXPECT_EQ(pElement->GetDesiredSize().cx, c.desiredWidth) << Narrow(c.attributes);
        EXPECT_EQ(pElement->NeedsClip(), c.needsClip) << Narrow(c.attributes);
    }
    // An unlimited size stays unlimited inside the margins.
    EXPECT_EQ(MarkupSubtractSize(kMarkupInfinity, 10), kMarkupInfinity);
    // Taking away more than there is gives 0, not -20, so that a large margin cannot produce a
    // negative size.
    EXPECT_EQ(MarkupSubtractSize(100, 120), 0);
    EXPECT_EQ(MarkupSubtractSize(100, 30), 70);
}

// The offset is half of the client size less the element's size. For 100 and 107 that is -7 / 2,
// which integer division cuts to -3; rounding down would give -4 and move the element by a pixel.
// The function needs no earlier layout pass, so the borders are used straight after parsing.
TEST_F(MarkupTest, AlignmentOffsetsRoundTowardZero) {
    ParseResult center, stretch;
    ParseMarkup(L"<Border HorizontalAlignment='Center'/>", center);
    ParseMarkup(L"<Border/>", stretch);
    auto* pCenter = MarkupCast<CKitMarkupFrameworkElement>(center.root);
    auto* pStretch = MarkupCast<CKitMarkupFrameworkElement>(stretch.root);
    EXPECT_EQ(pCenter->ComputeAlignmentOffset(100, 10, 107, 10).x, -3);
    EXPECT_EQ(pStretch->ComputeAlignmentOffset(100, 10, 107, 10).x, 0);  // Stretch wider than the client is Left
    // Where the element is narrower than the client, Stretch centers it: (100 - 90) / 2 = 5.
    EXPECT_EQ(pStretch->ComputeAlignmentOffset(100, 10, 90, 10).x, 5);
}

// One number sets all four sides, four set left, top, right and bottom, and two are refused. An
// inch is 96 units. Centimeters and millimeters are cut, 96 / 2.54 = 37.8 giving 37, while points
// are rounded, 5 * 96 / 72 = 6.67 giving 7. A leading 0 makes a number octal, so 010 is 8, and 0x
// makes it hexadecimal.
TEST_F(MarkupTest, ThicknessText) {
    struct Case {
        const wchar_t* text;
        bool converts;
        int l, t, r, b;
    } cases[] = {
        {L"1,2,3,4", true, 1, 2, 3, 4},     {L"2in", true, 192, 192, 192, 192},        {L"1cm", true, 37, 37, 37, 37},
        {L"5pt", true, 7, 7, 7, 7},         {L"010, 0, 0, 0", true, 8, 0, 0, 0},       {L"1, 2", false, 0, 0, 0, 0},
        {L"0x10,1,1,1", true, 16, 1, 1, 1}, {L"1pt, 2pt, 3pt, 4pt", true, 1, 3, 4, 5}, {L"10mm", true, 37, 37, 37, 37},
        {L" -4", true, -4, -4, -4, -4},
        // Sides beyond the int range are held at its ends.
        {L"30000000in", true, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {L"-60000000cm, 0cm, 0cm, 1cm", true, INT32_MIN, 0, 0, 37},
        {L"2000000000pt", true, -1, -1, -1, -1},  // as MulDiv answers an overflow
    };
    for (const Case& c : cases) {
        // The object serves only as the converter: the sides come back in the object that
        // ConvertFrom returns, and the tests read them from there.
        CKitMarkupThickness prototype;
        CKitMarkupString text(c.text);
        CKitMarkupObject* pValue = prototype.ConvertFrom(nullptr, &text);
        // Refused text is answered with null and not with an exception. The sides are then not
        // compared, so the zeros in that row are only fillers.
        EXPECT_EQ(pValue != nullptr, c.converts) << Narrow(c.text);
        if (auto* p = MarkupCast<CKitMarkupThickness>(pValue)) {
            EXPECT_EQ(std::vector<int>({p->left, p->top, p->right, p->bottom}), std::vector<int>({c.l, c.t, c.r, c.b}))
                << Narrow(c.text);
        }
        // The result carries a reference for the caller, so the test has to release it.
        if (pValue) pValue->Release();
    }
}

// Measure runs its step again only when the offered size differs from the last one or the element
// is dirty, and Arrange does the same with its rectangle. Otherwise each pass would lay out the
// whole tree anew.
TEST_F(MarkupTest, MeasureAndArrangeRunOnlyWhenSomethingChanged) {
    auto* pElement = new CountingElement();
    pElement->Measure(nullptr, 100, 100);
    pElement->Measure(nullptr, 100, 100);
    EXPECT_EQ(pElement->measures, 1);
    // One changed dimension is enough: 90 for 100 in width, with the height as before.
    pElement->Measure(nullptr, 90, 100);
    EXPECT_EQ(pElement->measures, 2);
    pElement->Arrange({0, 0, 100, 100});
    pElement->Arrange({0, 0, 100, 100});
    EXPECT_EQ(pElement->arranges, 1);
    pElement->Arrange({0, 0, 50, 100});
    EXPECT_EQ(pElement->arranges, 2);

    // Collapsed: 0 x 0 and still dirty, so it measures again once visible.
    pElement->SetValue(CKitMarkupUIElement::m_pVisibilityProperty, CreateEnumValue(2));
    // The size is the one used last, so nothing but the change of visibility can make this call do
    // any work.
    pElement->Measure(nullptr, 90, 100);
    EXPECT_EQ(Text(pElement->GetDesiredSize()), "0x0");
    EXPECT_TRUE(pElement->IsMeasureDirty());
    // Null takes the value away again, which brings back the default, and that is visible.
    pElement->SetValue(CKitMarkupUIElement::m_pVisibilityProperty, nullptr);
    // Once more the same 90 x 100. The element answers 10x10 only because it stayed dirty while
    // collapsed; had that pass marked it as measured, the 0 x 0 would stick.
    pElement->Measure(nullptr, 90, 100);
    EXPECT_EQ(Text(pElement->GetDesiredSize()), "10x10");
    pElement->Release();
}

// A changed size makes the parent measure again, and the change climbs only as long as the
// parent's own desired size changes too. Layout is called once; all later boxes and sizes come
// from the property changes themselves.
TEST_F(MarkupTest, SizeChangesClimbUntilAbsorbed) {
    auto* pContext = new RecordingContext();
    ParseResult result;
    ParseMarkupIn(pContext,
                  L"<StackPanel><Border Width='50' Height='50'><Border Name='inner' Width='10' Height='10' "
                  L"HorizontalAlignment='Left'/></Border></StackPanel>",
                  result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    Layout(result.root, {0, 0, 200, 200});
    CKitMarkupObject* pFixed = ChildOf(result.root, 0);
    CKitMarkupObject* pInner = ChildOf(pFixed, 0);

    // The fixed-size border absorbs its child's growth: the host is not redrawn whole.
    pInner->SetValue(CKitMarkupFrameworkElement::m_pWidthProperty, new CKitMarkupInt(20));
    EXPECT_TRUE(pContext->hostRedraws.empty());
    // The new width moves the right edge to 20. Vertically the border is still centered in its 50
    // high parent: (50 - 10) / 2 = 20.
    EXPECT_EQ(Text(BoxOf(pInner)), "(0,20,20,30)");
    EXPECT_EQ(Text(DesiredOf(result.root)), "50x50");

    // A change that reaches the root redraws the whole host.
    pFixed->SetValue(CKitMarkupFrameworkElement::m_pHeightProperty, new CKitMarkupInt(70));
    // An assert, because the next line reads the first entry. The count of exactly one also shows
    // that the inner change and the first layout asked for no redraw of the host.
    ASSERT_EQ(pContext->hostRedraws.size(), 1u);
    EXPECT_EQ(pContext->hostRedraws[0], result.root);
    EXPECT_EQ(Text(DesiredOf(result.root)), "50x70");

    // Adding a child re-measures the panel.
    auto* pPanel = MarkupCast<CKitMarkupPanel>(result.root);
    pPanel->GetChildren()->Add(new CountingElement());
    // The heights add up to 70 + 10 = 80, and the width stays that of the widest child, 50.
    EXPECT_EQ(Text(DesiredOf(result.root)), "50x80");
    // The context goes last, since the checks above read its list of redraws.
    pContext->Release();
}

// The plain panel brings no layout of its own: it neither measures its children nor adds their
// size to its own. The child's 10 x 10 therefore does not show in the desired size.
TEST_F(MarkupTest, BarePanelLaysOutNoChildren) {
    ParseResult result;
    ParseMarkup(L"<Panel Background='Red'><Border Width='10' Height='10'/></Panel>", result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    Layout(result.root, {0, 0, 50, 50});
    auto* pChild = MarkupCast<CKitMarkupUIElement>(ChildOf(result.root, 0));
    EXPECT_TRUE(pChild->IsNeverMeasured());
    EXPECT_EQ(Text(DesiredOf(result.root)), "0x0");
}

// The four borders are stacked 10 high each, so y picks the child: 5, 15, 25 and 35 are their
// middles, and 60 lies below them all. An element is hit only where it has a background brush.
TEST_F(MarkupTest, HitTesting) {
    ParseResult result;
    ParseMarkup(
        L"<StackPanel><Border Name='a' Height='10' Background='Red'/><Border Height='10'/>"
        L"<Border Height='10' Background='Red' Visibility='Hidden'/>"
        L"<Border Height='10' Background='Transparent'/></StackPanel>",
        result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    Layout(result.root, {0, 0, 100, 100});
    auto* pRoot = MarkupCast<CKitMarkupUIElement>(result.root);
    EXPECT_EQ(pRoot->InputHitTest(5, 5), ChildOf(result.root, 0));
    EXPECT_EQ(pRoot->InputHitTest(5, 15), nullptr);  // no background, no panel background
    EXPECT_EQ(pRoot->InputHitTest(5, 25), nullptr);  // hidden: never hit
    // A transparent brush still counts as a background. The hit at 35 also shows that the hidden
    // border keeps its 10 units of height; without them this one would end at 30.
    EXPECT_EQ(pRoot->InputHitTest(5, 35), ChildOf(result.root, 3));
    EXPECT_EQ(pRoot->InputHitTest(5, 60), nullptr);

    pRoot->SetValue(CKitMarkupPanel::m_pBackgroundProperty, new CKitMarkupSolidColorBrush(0, 0xFFFFFF));
    // The same point found nothing before. The child without a background still lets it through,
    // but now the panel behind has a brush and answers itself.
    EXPECT_EQ(pRoot->InputHitTest(5, 15), pRoot);
}

// A content control has its content as its one visual child. It asks for just the content's size
// and passes the whole slot on to it: the content wants 10 x 12 but is arranged in 50 x 40. The
// plain control has no content, so it measures as 0 x 0.
TEST_F(MarkupTest, ContentControlLaysOutItsContent) {
    auto* pControl = static_cast<CKitMarkupContentControl*>(CKitMarkupContentControl::type->CreateObject());
    auto* pBare = static_cast<CKitMarkupControl*>(CKitMarkupControl::type->CreateObject());
    auto* pContent = new CountingElement();
    // Width and height differ, so that a mix-up of the two would show in the desired size.
    pContent->size = {10, 12};
    pControl->SetContent(pContent);
    EXPECT_EQ(pControl->GetVisualChildrenCount(), 1);
    EXPECT_EQ(pControl->GetLogicalChild(0), pContent);
    pControl->Measure(nullptr, 100, 100);
    EXPECT_EQ(Text(pControl->GetDesiredSize()), "10x12");
    pControl->Arrange({0, 0, 50, 40});
    EXPECT_EQ(Text(pContent->GetFinalRect()), "(0,0,50,40)");
    pBare->Measure(nullptr, 100, 100);
    EXPECT_EQ(Text(pBare->GetDesiredSize()), "0x0");
    EXPECT_EQ(pBare->GetVisualChildrenCount(), 0);
    pControl->Release();
    pBare->Release();
}
