// Markup periphery without a window system: the grid's columns, rows, stars
// and cell clamping; path text and point text; shape measures; styles with
// setters, triggers, sealing and dictionaries; button clicks and toggles;
// the scroll viewer's bars, offsets and wheel.
#include "markup_test_support.h"

namespace {

CKitMarkupUIElement* Element(CKitMarkupObject* p) { return MarkupCast<CKitMarkupUIElement>(p); }

// Runs both layout passes with the same size, measure before arrange, and puts the root at the
// origin. Offsets and render sizes read through BoxOf are meaningful only after this.
void Layout(CKitMarkupObject* pRoot, int w, int h) {
    Element(pRoot)->Measure(nullptr, w, h);
    Element(pRoot)->Arrange({0, 0, w, h});
}

// Turns offset and size into edges, so right and bottom are exclusive: a 100-wide box at 0 reads 0
// to 100 and its neighbour starts at 100.
MarkupRect BoxOf(CKitMarkupObject* pObject) {
    auto* pVisual = MarkupCast<CKitMarkupVisual>(pObject);
    MarkupPointI o = pVisual->GetVisualOffset();
    return {o.x, o.y, o.x + pVisual->GetRenderSize().cx, o.y + pVisual->GetRenderSize().cy};
}

// One string for all four edges lets a single comparison show the whole box when it fails.
std::string Text(const MarkupRect& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom);
}

CKitMarkupObject* Child(CKitMarkupObject* p, int i) { return MarkupCast<CKitMarkupVisual>(p)->GetVisualChild(i); }

}  // namespace

// ---------------------------------------------------------------------------
// Grid

TEST_F(MarkupTest, GridColumnsSharePixelsAndStars) {
    ParseResult r;
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='100'/><ColumnDefinition Width='*'/>"
                L"<ColumnDefinition Width='2*'/></Grid.ColumnDefinitions>"
                L"<Border/><Border Grid.Column='1'/><Border Grid.Column='2'/></Grid>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    // The pixel column takes 100 of the 400, and the remaining 300 are shared by weights 1 and 2:
    // 100 and 200. The edges therefore fall at 100, 200 and 400.
    Layout(r.root, 400, 50);
    EXPECT_EQ(Text(BoxOf(Child(r.root, 0))), "0,0,100,50");
    EXPECT_EQ(Text(BoxOf(Child(r.root, 1))), "100,0,200,50");
    EXPECT_EQ(Text(BoxOf(Child(r.root, 2))), "200,0,400,50");
}

// A weight of -1 counts as 0, so the second column takes all 300 pixels. Added as they stand, -1
// and 1 would make a total weight of 0 and leave nothing to divide by.
TEST_F(MarkupTest, GridStarsWithANegativeWeightWeighNothing) {
    ParseResult r;
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='-1*'/><ColumnDefinition Width='*'/>"
                L"</Grid.ColumnDefinitions><Border/><Border Grid.Column='1'/></Grid>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    Layout(r.root, 300, 50);
    EXPECT_EQ(Text(BoxOf(Child(r.root, 0))), "0,0,0,50");
    EXPECT_EQ(Text(BoxOf(Child(r.root, 1))), "0,0,300,50");
}

// The columns are 50, 50 and 100 wide, so their edges lie at 0, 50, 100 and 200. A span of 0 acts
// as a span of 1, and with no row definitions the whole height of 20 is the only row.
TEST_F(MarkupTest, GridCellsOutsideTheDefinitionsAreClamped) {
    struct Case {
        const wchar_t* cell;
        const char* box;
    } cases[] = {
        {L"Grid.Column='7'", "100,0,200,20"},                // beyond the last column: the last
        {L"Grid.Column='-1'", "0,0,50,20"},                  // negative: the first
        {L"Grid.Row='-3' Grid.Column='1'", "50,0,100,20"},   // negative row: the first
        {L"Grid.ColumnSpan='5'", "0,0,200,20"},              // span cut at the last column
        {L"Grid.ColumnSpan='0' Grid.Column='2'", "100,0,200,20"},
    };
    for (const Case& c : cases) {
        ParseResult r;
        ParseMarkup(std::wstring(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='50'/><ColumnDefinition "
                                 L"Width='50'/><ColumnDefinition Width='100'/></Grid.ColumnDefinitions><Border ") +
                        c.cell + L"/></Grid>",
                    r);
        ASSERT_NE(r.root, nullptr) << Narrow(r.error);
        Layout(r.root, 200, 20);
        EXPECT_EQ(Text(BoxOf(Child(r.root, 0))), c.box) << Narrow(c.cell);
    }
}

TEST_F(MarkupTest, GridWithoutDefinitionsOverlaysItsChildren) {
    ParseResult r;
    ParseMarkup(L"<Grid><Border Width='30' Height='10'/><Border Width='10' Height='40'/></Grid>", r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    Element(r.root)->Measure(nullptr, 300, 300);
    // All children share one cell, so each dimension is the largest among them: width 30 from the
    // first, height 40 from the second.
    EXPECT_EQ(Element(r.root)->GetDesiredSize(), (MarkupSize{30, 40}));
    Layout(r.root, 100, 60);
    // A child with a fixed size is centred in its cell: (100 - 30) / 2 = 35 and (60 - 10) / 2 = 25
    // here, (100 - 10) / 2 = 45 and (60 - 40) / 2 = 10 for the other.
    EXPECT_EQ(Text(BoxOf(Child(r.root, 0))), "35,25,65,35");
    EXPECT_EQ(Text(BoxOf(Child(r.root, 1))), "45,10,55,50");
}

TEST_F(MarkupTest, GridAutoSpansAndLimits) {
    // An auto column with a 50-wide child beside a 20-pixel column, spanned by
    // a 120-wide child: both minimums become 60.
    ParseResult r;
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='Auto'/><ColumnDefinition Width='20'/>"
                L"</Grid.ColumnDefinitions><Border Width='50'/><Border Width='120' Grid.ColumnSpan='2'/></Grid>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    Layout(r.root, 300, 20);
    auto* pGrid = MarkupCast<CKitMarkupGrid>(r.root);
    auto* pColumns = pGrid->GetColumnDefinitions();
    // The columns start at 50 and 20, which leaves the 120-wide child 50 short. The shortage is
    // used to level them, 10 for the first and 40 for the second; equal shares of 25 would give 75
    // and 45. A pixel width is thus no upper limit for a spanned column.
    EXPECT_EQ(static_cast<CKitMarkupDefinitionBase*>(pColumns->GetItem(1))->m_dSizeCache, 60);
    EXPECT_EQ(static_cast<CKitMarkupDefinitionBase*>(pColumns->GetItem(0))->m_dSizeCache, 60);

    // Pixel columns keep their size when the grid is too narrow; a star
    // column capped by MaxWidth leaves the rest to the other star.
    ParseResult narrow;
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='100'/><ColumnDefinition Width='100'/>"
                L"<ColumnDefinition/></Grid.ColumnDefinitions><Border/><Border Grid.Column='1'/>"
                L"<Border Grid.Column='2'/></Grid>",
                narrow);
    // The two pixel columns need 200 of the 150 available, so the second runs past the grid's
    // right edge and the star column gets 0, not a negative width.
    Layout(narrow.root, 150, 10);
    EXPECT_EQ(Text(BoxOf(Child(narrow.root, 1))), "100,0,200,10");
    EXPECT_EQ(BoxOf(Child(narrow.root, 2)).Width(), 0);
    ParseResult capped;
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><ColumnDefinition MaxWidth='50'/><ColumnDefinition/>"
                L"</Grid.ColumnDefinitions><Border/><Border Grid.Column='1'/></Grid>",
                capped);
    // Equal stars would get 150 each. The first stops at its limit of 50, and the 100 it gives up
    // go to the second, which becomes 250 wide.
    Layout(capped.root, 300, 10);
    EXPECT_EQ(Text(BoxOf(Child(capped.root, 0))), "0,0,50,10");
    EXPECT_EQ(Text(BoxOf(Child(capped.root, 1))), "50,0,300,10");
}

// The expected units are 0 for auto, 1 for pixels and 2 for stars. Auto carries the value 1, and a
// bare "*" means a weight of 1. The whole text has to match: "4x" is refused, not read as 4.
TEST_F(MarkupTest, GridLengthTextAndWrongCollections) {
    const struct {
        const wchar_t* text;
        bool ok;
        double value;
        int unit;
    } cases[] = {{L"Auto", true, 1, 0}, {L"auto", true, 1, 0}, {L"*", true, 1, 2}, {L"2.5*", true, 2.5, 2},
                 {L"40", true, 40, 1},  {L"", false, 0, 0},     {L"x*", false, 0, 0}, {L"4x", false, 0, 0}};
    // The converter serves only as a factory and is not changed into the result. Each successful
    // conversion hands back an object whose reference the loop has to release.
    CKitMarkupGridLength converter;
    for (const auto& c : cases) {
        auto* pText = CreateStringValue(c.text);
        auto* p = MarkupCast<CKitMarkupGridLength>(converter.ConvertFrom(nullptr, pText));
        pText->Release();
        EXPECT_EQ(p != nullptr, c.ok) << Narrow(c.text);
        if (!p) continue;
        EXPECT_EQ(p->m_dValue, c.value) << Narrow(c.text);
        EXPECT_EQ(p->m_nUnit, c.unit) << Narrow(c.text);
        p->Release();
    }
    ParseResult r;
    // The collection checks the type of its items: a row definition among the columns fails the
    // whole parse and leaves no root.
    ParseMarkup(L"<Grid><Grid.ColumnDefinitions><RowDefinition/></Grid.ColumnDefinitions></Grid>", r);
    EXPECT_EQ(r.root, nullptr);
}

// ---------------------------------------------------------------------------
// Paths and points

namespace {

// Plain copies of what the builder made, so the checks can go on after the path object is
// released. Point i sits at xy[2 * i] and xy[2 * i + 1].
struct PathResult {
    bool ok = false;
    std::vector<int> types;
    std::vector<float> xy;
    MarkupRect bounds;
    int errorAt = -1;
};

PathResult ParsePath(const wchar_t* text) {
    PathResult result;
    PathDataBuilder builder;
    result.ok = builder.Parse(text, static_cast<int>(wcslen(text)), &result.errorAt);
    // A failed parse returns before Build, so types and xy stay empty and only errorAt says
    // anything.
    if (!result.ok) return result;
    // Build returns a reference that belongs to the caller; everything needed is copied out before
    // the release below.
    CKitMarkupPathData* p = builder.Build();
    for (uint8_t t : p->GetTypes()) result.types.push_back(t);
    for (const MARKUP_POINTF& pt : p->GetPoints()) result.xy.push_back(pt.x), result.xy.push_back(pt.y);
    result.bounds = p->GetBounds();
    p->Release();
    return result;
}

}  // namespace

TEST_F(MarkupTest, PathTextBuildsPointsAndTypes) {
    PathResult r = ParsePath(L"F1 M 0,0 L 10,0 10,10 Z");
    ASSERT_TRUE(r.ok);
    // 0 starts a figure, 1 is a line, and 0x80 is added to the point that closes the figure. Z
    // adds that point itself: three points are written, four are stored. The second pair after L
    // needs no letter of its own, and F1 adds no point.
    EXPECT_EQ(r.types, (std::vector<int>{0, 1, 1, 0x81}));
    EXPECT_EQ(Text(r.bounds), "0,0,10,10");

    // A segment after Z starts again at the closed figure's start.
    r = ParsePath(L"M 5 5 L 10 5 Z L 5 9");
    ASSERT_TRUE(r.ok);
    // The stored points are (5,5), (10,5), (5,5), (5,5) and (5,9). The fourth is a start point
    // that nobody wrote: it is put in because a line cannot continue a closed figure.
    EXPECT_EQ(r.types, (std::vector<int>{0, 1, 0x81, 0, 1}));
    EXPECT_EQ(r.xy[4], 5);  // the closing line ends at the start
    EXPECT_EQ(r.xy[6], 5);
    EXPECT_EQ(r.xy[7], 5);

    // S after L uses Current as its first control point; after C it reflects.
    r = ParsePath(L"M0,0 L10,0 S 20,10 30,0");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.xy[4], 10);
    EXPECT_EQ(r.xy[5], 0);
    // The curve's second control point is (10,10) and it ends at (10,0). Mirroring the first
    // through the second gives (10,-10), which is stored as the fifth point, at xy[8] and xy[9].
    r = ParsePath(L"M0,0 C 0,10 10,10 10,0 S 20,-10 20,0");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.xy[8], 10);   // 2 * 10 - 10
    EXPECT_EQ(r.xy[9], -10);  // 2 * 0 - 10

    // Relative commands, H and V; numbers like -.5 and 5.
    r = ParsePath(L"m 1,1 l 2,0 h 3 v -.5 H 5.");
    ASSERT_TRUE(r.ok);
    // The steps in turn: start at (1,1), 2 right to (3,1), 3 right to (6,1), up by .5 to (6,0.5),
    // then absolute x 5 with y kept. H and V store full points with the other coordinate carried
    // over.
    EXPECT_EQ(r.xy, (std::vector<float>{1, 1, 3, 1, 6, 1, 6, 0.5f, 5, 0.5f}));

    // Negative coordinates extend the bounds.
    r = ParsePath(L"M -10,-5 L 10,5");
    EXPECT_EQ(Text(r.bounds), "-10,-5,10,5");
}

// Positions are zero-based indexes into the text. Where something is missing, the position is the
// text's length: "M 0,0 L 1" has 9 characters and reports 9, and the trailing comma at index 5
// reports 6.
TEST_F(MarkupTest, PathTextErrorsNameTheirPosition) {
    const struct {
        const wchar_t* text;
        int at;
    } cases[] = {
        {L"M 0,0 L 1e3,0", 9},   // no exponents: the 'e'
        {L"M, 0 0", 1},          // a comma after the command letter
        {L"M 0,,0", 4},          // two commas
        {L"M 0,0,", 6},          // a trailing comma
        {L"M 0,0 L 1", 9},       // an odd count
        {L"M 0,0 Z 5", 8},       // a number after Z
        {L"L 0,0", 0},           // no move first
        {L"M 0 0 Q 1 1", 6},     // an unknown command
    };
    for (const auto& c : cases) {
        PathResult r = ParsePath(c.text);
        EXPECT_FALSE(r.ok) << Narrow(c.text);
        EXPECT_EQ(r.errorAt, c.at) << Narrow(c.text);
    }
    // An empty text is valid, unlike one that has commands but no leading move.
    EXPECT_TRUE(ParsePath(L"").ok);
}

// Coordinates far beyond an int (or beyond a float) are clamped, so bounds,
// widths and stretched copies stay defined, and a shape measures to its
// clamped size instead of a wrapped one.
TEST_F(MarkupTest, HugeCoordinatesAreClamped) {
    // Taken from the toolkit's constant, so the expected bounds follow if the limit changes.
    const int limit = kMarkupCoordinateLimit;
    const std::string max = std::to_string(limit), min = std::to_string(-limit);
    const std::pair<std::wstring, std::string> cases[] = {
        {L"M 0 0 L 30000000000 30000000000", "0,0," + max + "," + max},
        {L"M -30000000000 0 L 30000000000 1", min + ",0," + max + ",1"},
        // Past the float range (infinity), and infinity minus infinity.
        {L"M 0 0 l 1" + std::wstring(40, L'0') + L" 1 l -1" + std::wstring(40, L'0') + L" 1", "0,0," + max + ",2"},
    };
    // In the last text a 1 with 40 zeros is beyond the largest float, about 3.4e38. Unclamped, x
    // would become infinity and the step back would make it not a number. With clamping x stays
    // between 0 and the limit, while y adds up normally to 1 + 1 = 2.
    for (const auto& [text, bounds] : cases) {
        PathResult r = ParsePath(text.c_str());
        ASSERT_TRUE(r.ok) << Narrow(text);
        EXPECT_EQ(Text(r.bounds), bounds) << Narrow(text);
        // Both comparisons are false for a value that is not a number, so this check catches that
        // as well as values that are too large.
        for (float v : r.xy) EXPECT_TRUE(v >= -limit && v <= limit) << Narrow(text);
    }
    CKitMarkupPointCollection points;
    // The first two x values are the ends of the int range but for one. Their plain difference
    // would overflow an int; clamped to the limit on both sides, the width is 2 * limit and can be
    // computed.
    ASSERT_TRUE(points.Parse(L"-2147483647,0 2147483647,99999999999"));
    EXPECT_EQ(points.GetBounds().Width(), 2 * limit);
    EXPECT_EQ(points.GetStretchedPoints(100, 10)[1].x, 100);

    ParseResult shape;
    ParseMarkup(L"<Path Stroke='Black' Data='M 0 0 L 30000000000 30000000000'/>", shape);
    ASSERT_NE(shape.root, nullptr) << Narrow(shape.error);
    // With no bound from outside, the desired size comes from the shape alone, so a wrapped or
    // negative width would show up here.
    Element(shape.root)->Measure(nullptr, kMarkupInfinity, kMarkupInfinity);
    EXPECT_EQ(Element(shape.root)->GetDesiredSize().cx, limit);
}

TEST_F(MarkupTest, PathDataConvertsOrFails) {
    // Without a builder a bad text converts to nothing (no exception).
    CKitMarkupPathData converter;
    auto* pBad = CreateStringValue(L"M 0,0 L 1e3,0");
    EXPECT_EQ(converter.ConvertFrom(nullptr, pBad), nullptr);
    pBad->Release();

    ParseResult bad;
    // The same bad text as above, now inside markup: here it fails the whole parse, and the
    // message carries the index of the 'e'.
    ParseMarkup(L"<Path Stroke='Black' Data='M 0,0 L 1e3,0'/>", bad);
    EXPECT_EQ(bad.root, nullptr);
    EXPECT_NE(bad.error.find(L"Unexpected token encountered at position '9'"), std::wstring::npos) << Narrow(bad.error);

    ParseResult good;
    ParseMarkup(L"<Path Stroke='Black' Data='M 0,0 L 40,0 40,20 Z'/>", good);
    ASSERT_NE(good.root, nullptr) << Narrow(good.error);
    Element(good.root)->Measure(nullptr, 300, 300);
    EXPECT_EQ(Element(good.root)->GetDesiredSize(), (MarkupSize{40, 20}));
}

// Point lists are stricter than path text: integers only, no plus sign, no space before a comma.
// An empty list is a success with 0 points, so failures are mapped to -1 to keep the two apart.
TEST_F(MarkupTest, PointTextAndShapeMeasures) {
    const struct {
        const wchar_t* text;
        int count;
    } points[] = {{L"0,0 10,0 10,10", 3}, {L"0 0 10 0 10 10", 3}, {L"0,0,10,0,10,10", 3}, {L"", 0},
                  {L"10,10 20", -1},      {L"0 ,0", -1},          {L"1.5,2", -1},         {L"+1,2", -1}};
    for (const auto& c : points) {
        CKitMarkupPointCollection p;
        bool ok = p.Parse(c.text);
        EXPECT_EQ(ok ? static_cast<int>(p.GetPoints().size()) : -1, c.count) << Narrow(c.text);
    }
    // Sizes are measured from the origin, not from the shape's own left and top: the polygon spans
    // x 10 to 30 and y 10 to 40 but wants 30 x 40. Strokes add half their thickness, rounded up:
    // the line at y 5 with thickness 3 reaches 7. An ellipse wants nothing unless it stretches,
    // and then takes the 80 x 60 offered.
    const struct {
        const wchar_t* markup;
        MarkupSize size;
    } shapes[] = {
        {L"<Line X1='0' Y1='5' X2='30' Y2='5' Stroke='Red' StrokeThickness='3'/>", {30, 7}},
        {L"<Line X1='0' Y1='0' X2='30' Y2='20'/>", {30, 20}},
        {L"<Polygon Points='10,10 30,10 30,40'/>", {30, 40}},
        {L"<Polyline Points='0,0 20,0' Stroke='Red' StrokeThickness='4'/>", {20, 2}},
        {L"<Ellipse Fill='Red'/>", {0, 0}},
        {L"<Ellipse Fill='Red' Stretch='Fill'/>", {80, 60}},
    };
    for (const auto& c : shapes) {
        ParseResult r;
        ParseMarkup(c.markup, r);
        ASSERT_NE(r.root, nullptr) << Narrow(r.error);
        Element(r.root)->Measure(nullptr, 80, 60);
        EXPECT_EQ(Element(r.root)->GetDesiredSize(), c.size) << Narrow(c.markup);
    }
}

TEST_F(MarkupTest, ShapeHitTests) {
    ParseResult r;
    ParseMarkup(L"<Canvas><Ellipse Width='40' Height='20' Fill='Red'/>"
                L"<Line X1='0' Y1='0' X2='40' Y2='40' Stroke='Red' StrokeThickness='4' Canvas.Left='100'/></Canvas>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    Layout(r.root, 200, 100);
    auto* pEllipse = Child(r.root, 0);
    auto* pLine = Child(r.root, 1);
    auto* pCanvas = Element(r.root);
    EXPECT_EQ(pCanvas->InputHitTest(20, 10), pEllipse);
    // With radii 20 and 10, (1,1) gives (19/20)² + (9/10)², about 1.71, which is more than 1 and
    // so outside, although the point is inside the element's box.
    EXPECT_NE(pCanvas->InputHitTest(1, 1), pEllipse);  // a corner outside the ellipse
    // Relative to the line's left offset of 100 this is (20,21), about 0.7 from the diagonal and
    // within half the thickness of 4. The next point, (30,10), is about 14 away. Being inside the
    // bounding box is therefore not enough.
    EXPECT_EQ(pCanvas->InputHitTest(120, 21), pLine);
    EXPECT_NE(pCanvas->InputHitTest(130, 10), pLine);
}

// ---------------------------------------------------------------------------
// Styles

namespace {

// A text block that counts the changes of its effective Foreground.
class ForegroundCounter : public CKitMarkupTextBlock {
public:
    // Properties are single shared objects, so comparing pointers identifies them. The call is
    // passed on to the base class, so that counting does not change how the text block reacts.
    void OnPropertyChanged(CKitMarkupDependencyProperty* p, CKitMarkupObject* o, CKitMarkupObject* n) override {
        if (p == CKitMarkupTextElement::m_pForegroundProperty) ++changes;
        CKitMarkupTextBlock::OnPropertyChanged(p, o, n);
    }
    int changes = 0;
};

// Colours hold blue in the high byte and red in the low one: Blue is 0xFF0000 and Red 0x0000FF.
// The value for a missing brush uses more than 24 bits, so it cannot equal a colour the tests
// expect.
uint32_t ColorOf(CKitMarkupObject* pBrush) {
    auto* p = MarkupCast<CKitMarkupBrush>(pBrush);
    return p ? p->GetColor() : 0xFFFFFFFF;
}

// The style has no x:Key, so it is stored under its target type, which is how the test below looks
// it up. Lime follows Yellow for the same property to check which setter wins.
const wchar_t kHoverStyle[] =
    L"<Style TargetType='{x:Type TextBlock}'><Setter Property='Foreground' Value='Blue'/>"
    L"<Setter Property='Background' Value='Yellow'/><Setter Property='Background' Value='Lime'/>"
    L"<Style.Triggers><Trigger Property='IsMouseOver' Value='True'><Trigger.Setters>"
    L"<Setter Property='Foreground' Value='Red'/></Trigger.Setters></Trigger></Style.Triggers></Style>";

}  // namespace

TEST_F(MarkupTest, StyleTriggerSetsAndWithdrawsItsValue) {
    ParseResult style;
    ParseMarkup(std::wstring(L"<Border><Border.Resources>") + kHoverStyle + L"</Border.Resources></Border>", style);
    ASSERT_NE(style.root, nullptr) << Narrow(style.error);
    auto* pDictionary = MarkupCast<CKitMarkupResourceDictionary>(
        style.root->GetValue(CKitMarkupStyle::m_pResourcesProperty));
    ASSERT_NE(pDictionary, nullptr);
    auto* pStyle = MarkupCast<CKitMarkupStyle>(pDictionary->LookupResource(CKitMarkupTextBlock::type));
    ASSERT_NE(pStyle, nullptr);

    // Runs once with the style alone and once with a local brush on top, which must win over both
    // the plain setter and the trigger.
    for (bool bLocal : {false, true}) {
        auto* pText = new ForegroundCounter();
        // SetValue is used here as taking over the caller's reference. The dictionary still holds
        // the style, so an extra reference is added first; the new brush below is simply handed
        // over.
        pStyle->AddRef();
        pText->SetValue(CKitMarkupInputElement::m_pStyleProperty, pStyle);
        if (bLocal) pText->SetValue(CKitMarkupTextElement::m_pForegroundProperty, new CKitMarkupSolidColorBrush(0x00FF00));
        const uint32_t rest = bLocal ? 0x00FF00 : 0xFF0000;
        auto* pForeground = CKitMarkupTextElement::m_pForegroundProperty;
        EXPECT_EQ(ColorOf(pText->GetValue(pForeground)), rest);
        EXPECT_EQ(ColorOf(pText->GetValue(CKitMarkupTextElement::m_pBackgroundProperty)), 0x00FF00u);  // the later setter
        // Applying the style and the local brush may already have been counted, so the count
        // restarts before the mouse enters.
        pText->changes = 0;
        pText->OnMouseEnter(nullptr);
        EXPECT_EQ(ColorOf(pText->GetValue(pForeground)), bLocal ? 0x00FF00u : 0x0000FFu);
        // One notification arrives per trigger switch in both passes. With a local brush it comes
        // even though the colour read back is still 0x00FF00, so a notification does not prove
        // that the visible value changed.
        EXPECT_EQ(pText->changes, 1);
        pText->OnMouseLeave(nullptr);
        EXPECT_EQ(ColorOf(pText->GetValue(pForeground)), rest);
        EXPECT_EQ(pText->changes, 2);
        pText->Release();
    }
}

// Each mistake fails the whole parse, not just the style, so the root is null. The message is
// searched for as a part of the error, which may hold more text around it.
TEST_F(MarkupTest, StyleBuildErrors) {
    const struct {
        const wchar_t* resources;
        const wchar_t* error;
    } cases[] = {
        {L"<Style x:Key='a'/><Style x:Key='a'/>", L"Dictionary key is already used. Key attributes must be unique."},
        {L"<Style/>", L"Objects added to Dictionary must have Key attribute or some other type of associated Key"},
        {L"<Style TargetType='{x:Type Border}'><Setter Property='Nothing' Value='1'/></Style>",
         L"Cannot find the Style Property 'Nothing'"},
        {L"<Style TargetType='{x:Type Border}'><Setter Value='1'/></Style>",
         L"Must specify both Property and Value for Setter."},
        {L"<Style TargetType='{x:Type Border}'><Setter Property='Background'/></Style>",
         L"Must specify both Property and Value for Setter."},
        // Without a target type a plain name names no property.
        {L"<Style x:Key='k'><Setter Property='Width' Value='10'/></Style>", L"Cannot find the Style Property 'Width'"},
    };
    for (const auto& c : cases) {
        ParseResult r;
        ParseMarkup(std::wstring(L"<Border><Border.Resources>") + c.resources + L"</Border.Resources></Border>", r);
        EXPECT_EQ(r.root, nullptr) << Narrow(c.resources);
        EXPECT_NE(r.error.find(c.error), std::wstring::npos) << Narrow(r.error);
    }
    // An owner-qualified name needs no target type.
    ParseResult r;
    ParseMarkup(L"<Border><Border.Resources><Style x:Key='k'><Setter Property='FrameworkElement.Width' Value='10'/>"
                L"</Style></Border.Resources></Border>",
                r);
    EXPECT_NE(r.root, nullptr) << Narrow(r.error);
}

TEST_F(MarkupTest, StylesBasedOnAndFoundUpTheTree) {
    ParseResult r;
    ParseMarkup(L"<StackPanel><StackPanel.Resources>"
                L"<Style x:Key='base' TargetType='{x:Type Border}'><Setter Property='Background' Value='Red'/>"
                L"<Setter Property='Width' Value='10'/></Style>"
                L"<Style TargetType='{x:Type Border}' BasedOn='{StaticResource base}'>"
                L"<Setter Property='Background' Value='Blue'/></Style>"
                L"</StackPanel.Resources><Border/></StackPanel>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    CKitMarkupObject* pBorder = Child(r.root, 0);
    // The border names no style and gets the one keyed by its type. That style's own Background,
    // Blue, replaces the Red of its base, while Width 10 is inherited from the base.
    EXPECT_EQ(ColorOf(pBorder->GetValue(CKitMarkupBorder::m_pBackgroundProperty)), 0xFF0000u);
    auto* pWidth = MarkupCast<CKitMarkupInt>(pBorder->GetValue(CKitMarkupFrameworkElement::m_pWidthProperty));
    ASSERT_NE(pWidth, nullptr);
    EXPECT_EQ(pWidth->GetValue(), 10);
    auto* pKey = CreateStringValue(L"base");
    // The key is held by the panel, not the border, so finding it proves that the search climbs to
    // the parent.
    EXPECT_NE(FindTreeResource(pBorder, pKey), nullptr);
    // A lookup that starts at a style ends there.
    auto* pStyle = MarkupCast<CKitMarkupInputElement>(pBorder)->GetStyle();
    ASSERT_NE(pStyle, nullptr);
    EXPECT_EQ(FindTreeResource(pStyle, pKey), nullptr);
    pKey->Release();
}

TEST_F(MarkupTest, HyperlinkTypeStyleAndClick) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    std::vector<std::wstring> log;
    // The delegate is registered under the name the Click attribute uses. It logs its label and
    // the event's name, so one click adds "link:Click".
    pContext->AddDelegate(L"OnClick", new RecordingDelegate(&log, L"link"));
    ParseResult r;
    ParseMarkupIn(pContext, L"<TextBlock><Hyperlink Click='OnClick'>go</Hyperlink></TextBlock>", r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    auto* pLink = MarkupCast<CKitMarkupHyperlink>(MarkupCast<CKitMarkupTextBlock>(r.root)->GetInlines()->GetItem(0));
    ASSERT_NE(pLink, nullptr);
    auto* pForeground = CKitMarkupTextElement::m_pForegroundProperty;
    // Neither the colour nor the decoration is set in the markup; both come with the hyperlink
    // type, as does the red under the mouse.
    EXPECT_EQ(ColorOf(pLink->GetValue(pForeground)), 0xFF0000u);
    auto* pDecorations = MarkupCast<CKitMarkupEnum>(pLink->GetValue(CKitMarkupTextElement::m_pTextDecorationsProperty));
    ASSERT_NE(pDecorations, nullptr);
    EXPECT_EQ(pDecorations->GetValue(), 1);
    pLink->OnMouseEnter(nullptr);
    EXPECT_EQ(ColorOf(pLink->GetValue(pForeground)), 0x0000FFu);
    pLink->OnMouseLeave(nullptr);
    EXPECT_EQ(ColorOf(pLink->GetValue(pForeground)), 0xFF0000u);

    // The events are built by hand and given straight to the handlers, so no layout, hit test or
    // mouse position is involved. A click needs a down before the up; the same up event is sent
    // first on its own to show that.
    auto* pDown = new CKitMarkupMouseButtonEventArgs(CKitMarkupInputElement::m_pMouseLeftButtonDownEvent, pLink);
    auto* pUp = new CKitMarkupMouseButtonEventArgs(CKitMarkupInputElement::m_pMouseLeftButtonUpEvent, pLink);
    pLink->OnMouseLeftButtonUp(pUp);  // not pressed: nothing
    EXPECT_TRUE(log.empty());
    pLink->OnMouseLeftButtonDown(pDown);
    pLink->OnMouseLeftButtonUp(pUp);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"link:Click"}));
    pDown->Release();
    pUp->Release();
    // The tree is released before its context. Clearing the pointer keeps the result object from
    // holding an address that is no longer valid.
    r.root->Release();
    r.root = nullptr;
    pContext->Release();
}

// ---------------------------------------------------------------------------
// Buttons and the scroll viewer

TEST_F(MarkupTest, ButtonClicksOnceAfterLeavingAndReturning) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    std::vector<std::wstring> log;
    pContext->AddDelegate(L"OnClick", new RecordingDelegate(&log, L"button"));
    ParseResult r;
    ParseMarkupIn(pContext, L"<Canvas><Button Width='50' Height='20' Click='OnClick'>OK</Button></Canvas>", r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    // Mouse handling finds the button by position, so the tree needs its layout first. The button
    // covers 50 x 20 at the origin, and (150,80) is empty canvas.
    Layout(r.root, 200, 100);
    auto* pRoot = Element(r.root);
    auto* pButton = MarkupCast<CKitMarkupButton>(Child(r.root, 0));
    auto pressed = [pButton] { return pButton->GetBool(CKitMarkupButtonBase::m_pIsPressedProperty); };
    // The move comes first because it is the call that names the root; the button calls carry only
    // a position.
    pContext->HandleMouseMove(pRoot, 10, 10);
    // The position is packed with y in the upper 16 bits and x in the lower ones. As the checks
    // show, 0x201 presses the button and 0x202 releases it.
    pContext->HandleMouseButton(0x201, 0, (10 << 16) | 10);
    EXPECT_TRUE(pressed());
    // Leaving with the button held clears the pressed look but not the press itself, so coming
    // back sets it again without a new button message.
    pContext->HandleMouseMove(pRoot, 150, 80);  // out
    EXPECT_FALSE(pressed());
    pContext->HandleMouseMove(pRoot, 12, 12);   // back in
    EXPECT_TRUE(pressed());
    pContext->HandleMouseButton(0x202, 0, (12 << 16) | 12);
    EXPECT_FALSE(pressed());
    // The whole trip out and back must count as one click, raised at the release.
    EXPECT_EQ(log, (std::vector<std::wstring>{L"button:Click"}));

    // Press, move out, release: no click, and the mouse-over flag is cleared.
    log.clear();
    pContext->HandleMouseButton(0x201, 0, (12 << 16) | 12);
    pContext->HandleMouseMove(pRoot, 150, 80);
    pContext->HandleMouseButton(0x202, 0, (80 << 16) | 150);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(pButton->GetBool(CKitMarkupInputElement::m_pIsMouseOverProperty));
    r.root->Release();
    r.root = nullptr;
    pContext->Release();
}

TEST_F(MarkupTest, ToggleButtonsCycleAndRadioButtonsGroupByParent) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    std::vector<std::wstring> log;
    for (const wchar_t* name : {L"OnChecked", L"OnUnchecked", L"OnIndeterminate", L"OnClick"}) {
        // Skipping the first two letters drops "On", so each label equals the event it should
        // receive and a wrongly connected handler shows up as an unequal pair.
        pContext->AddDelegate(name, new RecordingDelegate(&log, name + 2));
    }
    ParseResult r;
    ParseMarkupIn(pContext,
                  L"<StackPanel><CheckBox IsThreeState='True' Checked='OnChecked' Unchecked='OnUnchecked' "
                  L"Indeterminate='OnIndeterminate' Click='OnClick'/><CheckBox/>"
                  L"<RadioButton IsChecked='True'/><RadioButton IsChecked=''/><RadioButton/>"
                  L"<StackPanel><RadioButton IsChecked='True'/></StackPanel></StackPanel>",
                  r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    auto* pThree = MarkupCast<CKitMarkupCheckBox>(Child(r.root, 0));
    auto* pTwo = MarkupCast<CKitMarkupCheckBox>(Child(r.root, 1));
    std::vector<int> states;
    // Clicks are made by calling OnClick directly. With three states the order is 0, 1, 2 and back
    // to 0, and the log shows that the state's event is raised before Click each time.
    for (int i = 0; i < 3; ++i) pThree->OnClick(), states.push_back(pThree->GetIsChecked());
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(log, (std::vector<std::wstring>{L"Checked:Checked", L"Click:Click", L"Indeterminate:Indeterminate",
                                              L"Click:Click", L"Unchecked:Unchecked", L"Click:Click"}));
    // Without IsThreeState a second click goes from 1 straight back to 0 and never reaches 2.
    pTwo->OnClick();
    pTwo->OnClick();
    EXPECT_EQ(pTwo->GetIsChecked(), 0);

    // The index is the position in the outer panel: 0 and 1 are the check boxes, 2 to 4 the radio
    // buttons, 5 the inner panel.
    auto pRadio = [&](int i) { return MarkupCast<CKitMarkupRadioButton>(Child(r.root, i)); };
    EXPECT_EQ(pRadio(3)->GetIsChecked(), 2);  // an empty text is indeterminate
    // Checking one radio button clears its siblings under the same parent, including the
    // indeterminate one at index 3, which goes to 0.
    pRadio(4)->OnClick();
    EXPECT_EQ(pRadio(2)->GetIsChecked(), 0);
    EXPECT_EQ(pRadio(3)->GetIsChecked(), 0);
    EXPECT_EQ(pRadio(4)->GetIsChecked(), 1);
    pRadio(4)->OnClick();  // a click never unchecks a radio button
    EXPECT_EQ(pRadio(4)->GetIsChecked(), 1);
    // This button has the inner panel as its parent, so it forms a group of its own and stays
    // checked.
    EXPECT_EQ(MarkupCast<CKitMarkupRadioButton>(Child(Child(r.root, 5), 0))->GetIsChecked(), 1);

    // Measures without content: a check box 16 x 0, a radio button 16 x 13.
    ParseResult sizes;
    ParseMarkup(L"<StackPanel><CheckBox/><RadioButton/><Button/></StackPanel>", sizes);
    Element(sizes.root)->Measure(nullptr, 300, 300);
    EXPECT_EQ(Element(Child(sizes.root, 0))->GetDesiredSize(), (MarkupSize{16, 0}));
    EXPECT_EQ(Element(Child(sizes.root, 1))->GetDesiredSize(), (MarkupSize{16, 13}));
    EXPECT_EQ(Element(Child(sizes.root, 2))->GetDesiredSize(), (MarkupSize{8, 8}));
    r.root->Release();
    r.root = nullptr;
    pContext->Release();
}

TEST_F(MarkupTest, ScrollViewerBarsOffsetsAndWheel) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    ParseResult r;
    ParseMarkupIn(pContext, L"<ScrollViewer><Border Width='80' Height='500' Background='Red'/></ScrollViewer>", r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    auto* pViewer = MarkupCast<CKitMarkupScrollViewer>(r.root);
    Layout(r.root, 100, 200);
    CKitMarkupScrollBar* pBar = pViewer->GetScrollBar(true);
    ASSERT_NE(pBar, nullptr);
    // By default the vertical bar is there and the horizontal one is not created, so callers must
    // expect null.
    EXPECT_EQ(pViewer->GetScrollBar(false), nullptr);
    // The range is inclusive, 0 to 499 for 500 pixels of content. The largest offset is then 499 -
    // 200 + 1 = 300, which equals content minus view.
    EXPECT_EQ(pBar->GetScrollInfo().nMax, 499);
    EXPECT_EQ(pBar->GetScrollInfo().nPage, 200u);
    EXPECT_EQ(pViewer->GetMaxOffset(true), 300);

    // The wheel call names neither root nor position, so a move over the viewer has to come first.
    pContext->HandleMouseMove(Element(r.root), 10, 10);
    pContext->HandleMouseWheel(-120);
    EXPECT_EQ(pViewer->GetOffset(true), 48);
    pContext->HandleMouseWheel(-1);  // one message is 48 pixels whatever its delta
    EXPECT_EQ(pViewer->GetOffset(true), 96);
    // Scrolling is done by arranging the content at the negative offset; the content keeps its
    // size.
    EXPECT_EQ(BoxOf(pViewer->GetContent()).top, -96);
    // One line is 16 pixels, 96 - 16 = 80, so a wheel message moves three lines.
    pViewer->OnScroll(true, kScrollLineUp, 0);
    EXPECT_EQ(pViewer->GetOffset(true), 80);
    pViewer->OnScroll(true, kScrollBottom, 0);
    EXPECT_EQ(pViewer->GetOffset(true), 300);
    pContext->HandleMouseWheel(120);
    EXPECT_EQ(pViewer->GetOffset(true), 252);

    // Enlarging the viewer at the end moves the offset back.
    pViewer->OnScroll(true, kScrollBottom, 0);
    // With a view of 400 the largest offset is 500 - 400 = 100. The old offset of 300 must be cut
    // back during layout, or empty space would show below the content.
    Layout(r.root, 100, 400);
    EXPECT_EQ(pViewer->GetOffset(true), 100);

    // Geometry: the thumb's length follows the page, hits along the bar.
    const ScrollBarPosInfo& pi = pBar->GetPosInfo();
    EXPECT_EQ(pi.pxUpArrow, 17);
    EXPECT_EQ(pBar->HitTest(5, 5), kScrollHitUpArrow);
    EXPECT_EQ(pBar->HitTest(5, 395), kScrollHitDownArrow);
    EXPECT_EQ(pBar->HitTest(5, pi.pxThumbTop), kScrollHitThumb);
    r.root->Release();
    r.root = nullptr;
    pContext->Release();
}

// The vertical bar stays in place when 50 pixels of content fit into 200, but it cannot scroll. It
// still takes its 17 pixels of width, which counts when deciding on the horizontal bar.
TEST_F(MarkupTest, ScrollViewerWithShortContentHasADisabledBar) {
    ParseResult r;
    ParseMarkup(L"<ScrollViewer HorizontalScrollBarVisibility='Auto'><Border Width='300' Height='50'/></ScrollViewer>",
                r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    auto* pViewer = MarkupCast<CKitMarkupScrollViewer>(r.root);
    Layout(r.root, 100, 200);
    ASSERT_NE(pViewer->GetScrollBar(true), nullptr);
    EXPECT_FALSE(pViewer->GetScrollBar(true)->IsScrollable());
    ASSERT_NE(pViewer->GetScrollBar(false), nullptr);  // 300 wide in 100 - 17
    EXPECT_TRUE(pViewer->GetScrollBar(false)->IsScrollable());
    EXPECT_EQ(pViewer->GetVisualChildrenCount(), 4);  // content, two bars, gripper
}

// ---------------------------------------------------------------------------
// Page and window container

TEST_F(MarkupTest, PageHoldsOneChildAndIsNeverHitItself) {
    ParseResult r;
    ParseMarkup(L"<Page><Canvas><Border Width='20' Height='20' Background='Red'/></Canvas></Page>", r);
    ASSERT_NE(r.root, nullptr) << Narrow(r.error);
    Layout(r.root, 100, 100);
    CKitMarkupObject* pBorder = Child(Child(r.root, 0), 0);
    EXPECT_EQ(Element(r.root)->InputHitTest(5, 5), pBorder);
    // (60,60) lies inside both the page and the canvas, but neither has a background here, so the
    // result is null and not one of the containers.
    EXPECT_EQ(Element(r.root)->InputHitTest(60, 60), nullptr);

    const struct {
        const wchar_t* markup;
        const wchar_t* error;
    } errors[] = {
        {L"<Page><Border/><Border/></Page>",
         L"'CKitMarkupPage' already has a child and cannot add 'CKitMarkupBorder'. 'CKitMarkupPage' can accept only "
         L"one child."},
        {L"<Page>text</Page>", L"Object cannot be converted to type 'CKitMarkupUIElement'"},
    };
    // Both mistakes stop the parse: a second child, and bare text, which is no element the page
    // could hold.
    for (const auto& c : errors) {
        ParseResult bad;
        ParseMarkup(c.markup, bad);
        EXPECT_EQ(bad.root, nullptr);
        EXPECT_NE(bad.error.find(c.error), std::wstring::npos) << Narrow(bad.error);
    }
    ParseResult container;
    ParseMarkup(L"<StackPanel><WindowContainer/></StackPanel>", container);
    ASSERT_NE(container.root, nullptr) << Narrow(container.error);
    // The container is offered 100 x 100 but asks for nothing, so without a window it takes no
    // room in the panel.
    Element(container.root)->Measure(nullptr, 100, 100);
    EXPECT_EQ(Element(Child(container.root, 0))->GetDesiredSize(), (MarkupSize{0, 0}));
}
