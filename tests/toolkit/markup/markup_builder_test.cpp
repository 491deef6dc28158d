// Markup builder: trees from markup, white space between inlines, property
// elements, attribute conversion, markup extensions and every error text.
#include "markup_test_support.h"

#include "toolkit/markup/MarkupSystemColors.h"

namespace {

// Gives null when the item is not an inline, so callers that use the result directly assert on it
// first.
CKitMarkupInline* InlineAt(CKitMarkupInlineCollection* pInlines, int index) {
    return MarkupCast<CKitMarkupInline>(pInlines->GetItem(index));
}

// Hands back a marker text for an object that is not a run, so a wrong node type shows up as a
// readable mismatch instead of a null dereference. A line break also passes through here, with
// "\n" as its text.
std::wstring RunText(CKitMarkupObject* pObject) {
    auto* pRun = MarkupCast<CKitMarkupRun>(pObject);
    return pRun ? pRun->GetText() : L"<not a run>";
}

}  // namespace

// White space at the edges of the block is dropped and inner stretches shrink to one space: "
// Hello  " becomes "Hello " because the bold span follows it, and the two spaces after the span
// leave no run. That makes two inlines, not three.
TEST_F(MarkupTest, TextBlockGathersRunsAndSpans) {
    ParseResult result;
    ParseMarkup(L"<TextBlock>  Hello  <Bold>x</Bold>  </TextBlock>", result);
    auto* pTextBlock = MarkupCast<CKitMarkupTextBlock>(result.root);
    // Stops the test before the null pointer is used and prints the builder's own error, which
    // tells why no tree came back.
    ASSERT_NE(pTextBlock, nullptr) << Narrow(result.error);
    EXPECT_EQ(result.error, L"");
    CKitMarkupInlineCollection* pInlines = pTextBlock->GetInlines();
    ASSERT_EQ(pInlines->GetCount(), 2);
    EXPECT_EQ(RunText(InlineAt(pInlines, 0)), L"Hello ");
    auto* pBold = MarkupCast<CKitMarkupBold>(InlineAt(pInlines, 1));
    ASSERT_NE(pBold, nullptr);
    // The index is the span's place in its parent's collection, here 1 because the "Hello " run
    // holds place 0.
    EXPECT_EQ(pBold->GetIndex(), 1);
    ASSERT_EQ(pBold->GetInlines()->GetCount(), 1);
    EXPECT_EQ(RunText(pBold->GetInlines()->GetItem(0)), L"x");
    // The markup sets no weight, so 700 comes from the Bold element itself. The cast is unchecked
    // and relies on this property holding an enum value.
    EXPECT_EQ(static_cast<CKitMarkupEnum*>(pBold->GetValue(CKitMarkupTextElement::m_pFontWeightProperty))->GetValue(),
              700);
    EXPECT_STREQ(pBold->GetTagName(), L"Bold");
}

// Expects five inlines: the bold span, a run of one space made from " \r\n ", the italic span, "c
// " and the explicit Run. The "c " keeps its last space because another inline comes after it.
TEST_F(MarkupTest, WhiteSpaceBetweenChildren) {
    ParseResult inlines;
    ParseMarkup(L"<TextBlock><Bold>a</Bold> \r\n <Italic>b</Italic>c <Run Text='d'/></TextBlock>", inlines);
    auto* pTextBlock = MarkupCast<CKitMarkupTextBlock>(inlines.root);
    ASSERT_NE(pTextBlock, nullptr) << Narrow(inlines.error);
    CKitMarkupInlineCollection* pItems = pTextBlock->GetInlines();
    ASSERT_EQ(pItems->GetCount(), 5);
    EXPECT_EQ(RunText(pItems->GetItem(1)), L" ");  // one space between two inline children
    EXPECT_NE(MarkupCast<CKitMarkupItalic>(pItems->GetItem(2)), nullptr);
    EXPECT_EQ(RunText(pItems->GetItem(3)), L"c ");
    EXPECT_EQ(RunText(pItems->GetItem(4)), L"d");

    // A panel takes elements, not text, so the line breaks and indents around the borders must not
    // turn into children or raise an error.
    ParseResult panel;
    ParseMarkup(L"<StackPanel>\n  <Border/>\n  <Border/>\n</StackPanel>", panel);
    auto* pPanel = MarkupCast<CKitMarkupPanel>(panel.root);
    ASSERT_NE(pPanel, nullptr) << Narrow(panel.error);
    EXPECT_EQ(pPanel->GetChildren()->GetCount(), 2);  // white space between panel children is dropped
}

// Runs malformed markup through the builder and checks that no root comes back and that the error
// text matches. These texts are compared literally, odd wording and doubled punctuation included,
// so a change to a message has to be made here too.
TEST_F(MarkupTest, ErrorTexts) {
    struct Case {
        const wchar_t* markup;
        const wchar_t* error;  // the whole text, or its beginning when it ends in "position "
    };
    const Case cases[] = {
        {L"", L"Root element is missing. Line 1, position 1"},
        {L" \r\n ", L"Root element is missing. Line 2, position 2"},
        {L"text <Border/>", L"Data at the root level is invalid"},
        {L"<Border/><Border/>", L"There are multiple root elements. Line 1, position "},
        {L"<Border/> text", L"Data at the root level is invalid. Line 1, position "},
        {L"<Style/>", L"Root element have to be 'CKitMarkupUIElement' type"},
        {L"<Border><TextBlock>", L"Unexpected end of file has occurred. The following elements are not closed: "
                                 L"'TextBlock'. Line 1, position "},
        {L"<Border></TextBlock>", L"The 'Border' start tag does not match the end tag of 'TextBlock'. Line 1, position "},
        {L"<Unknown/>", L"The tag 'Unknown' does not exist in XML namespace. Line 1, position "},
        {L"<Border.Background/>", L"The tag 'Border.Background' does not exist in XML namespace. Line 1, position "},
        {L"<Border><Border.Nothing/></Border>", L"The tag 'Border.Nothing' does not exist in XML namespace. Line 1, "},
        {L"<Border><Border.Background></Border.Background></Border>",
         L"'Background' property does not have a value. Line 1, position "},
        {L"<Border Nothing=\"1\"/>", L"The property 'Nothing' does not exist in XML namespace. Line 1, position "},
        {L"<Border Width=\"{x:Static\"/>", L"Markup extension expressions must end with '}'. Line 1, position "},
        {L"<Border Tag=\"{x:Static SystemColors.NoSuchColor}\"/>",
         L"Cannot find the static member  'SystemColors.NoSuchColor'. Line 1, position "},
        {L"<Border Tag=\"{x:Type Nothing}\"/>", L"Cannot find type 'Nothing'. Line 1, position "},
        {L"<Border Tag=\"{Binding x}\"/>", L"The tag 'Binding x' does not exist in XML namespace. Line 1, position "},
        {L"<Border Tag=\"{StaticResource missing}\"/>",
         L"Cannot find resource named 'missing'. Resource names are case sensitive. Line 1, position "},
        {L"<Border Visibility=\"Gone\"/>",
         L"Cannot convert string in attribute 'Visibility' to object of type 'CKitMarkupEnum'. Line 1, position "},
        {L"<Border>text</Border>",
         L"'CKitMarkupString' object cannot be added to 'CKitMarkupBorder'. Object cannot be converted to type "
         L"'CKitMarkupUIElement'. Line 1, position "},
        {L"<Border><Border/><Border/></Border>",
         L"'CKitMarkupBorder' already has a child and cannot add 'CKitMarkupBorder'. 'CKitMarkupBorder' can accept "
         L"only one child.. Line 1, position "},
        {L"</Border>", L"Unexpected end tag. Line 1, position "},
        {L"<Border a=b/>", L"Unexpected token. The expected token is '\"' or '''. Line 1, position "},
    };
    for (const Case& c : cases) {
        ParseResult result;
        ParseMarkup(c.markup, result);
        EXPECT_EQ(result.root, nullptr) << Narrow(c.markup);
        std::wstring expected = c.error;
        // The suffix "position " has 9 characters, and the size check keeps the subtraction from
        // wrapping around on a shorter text.
        bool prefixOnly = expected.size() >= 9 && expected.compare(expected.size() - 9, 9, L"position ") == 0;
        if (prefixOnly || expected.back() == L' ') {
            EXPECT_EQ(result.error.substr(0, expected.size()), expected) << Narrow(result.error);
        } else {
            EXPECT_EQ(result.error, expected) << Narrow(c.markup);
        }
    }
}

TEST_F(MarkupTest, ErrorPositionCountsCarriageReturnLineFeedOnce) {
    ParseResult result;
    ParseMarkup(L"<Border>\r\n<Border>\r\n<Nothing/>\r\n</Border>\r\n</Border>", result);
    EXPECT_EQ(result.root, nullptr);
    EXPECT_EQ(result.error, L"The tag 'Nothing' does not exist in XML namespace. Line 3, position 10");
}

// The first element fills columns 1 to 9 and the second 10 to 18, so the reported position is the
// '>' that ends the second tag, not the place where the second root begins.
TEST_F(MarkupTest, MultipleRootPositionIsAfterSecondName) {
    ParseResult result;
    ParseMarkup(L"<Border/><Border/>", result);
    EXPECT_EQ(result.error, L"There are multiple root elements. Line 1, position 18");
}

// Sets one attribute of each kind on a single border and reads the converted objects back. The
// xmlns attribute is accepted although it names no property, and TextElement.FontSize sets a
// property that another class owns.
TEST_F(MarkupTest, AttributesConvertAndExtensionsResolve) {
    ParseResult result;
    ParseMarkup(L"<Border xmlns=\"http://example\" Width=\"12pt\" x:Name=\"{}{literal}\" "
                L"Visibility=\"Hidden\" TextElement.FontSize=\"1in\" Focusable=\"true\" "
                L"Background=\"{x:Static SystemColors.ControlBrush}\" "
                L"BorderBrush=\"{x:Static SystemColors.ControlBrush}\" "
                L"Tag=\"{x:Type TextBlock}\" Cursor=\"Hand\"/>",
                result);
    ASSERT_NE(result.root, nullptr) << Narrow(result.error);
    CKitMarkupObject* pBorder = result.root;
    // Lengths become whole pixels at 96 to the inch: 12pt is 12 * 96 / 72 = 16, and the 1in font
    // size below is 96.
    EXPECT_EQ(static_cast<CKitMarkupInt*>(pBorder->GetValue(CKitMarkupFrameworkElement::m_pWidthProperty))->GetValue(), 16);
    // The leading "{}" escapes the value, so the braces after it stay plain text instead of being
    // read as a markup extension.
    EXPECT_EQ(StringOf(pBorder->GetValue(MarkupObjectProperties::m_pNameProperty)), L"{literal}");
    EXPECT_EQ(static_cast<CKitMarkupEnum*>(pBorder->GetValue(CKitMarkupUIElement::m_pVisibilityProperty))->GetValue(), 1);
    EXPECT_EQ(static_cast<CKitMarkupInt*>(pBorder->GetValue(CKitMarkupTextElement::m_pFontSizeProperty))->GetValue(), 96);
    // Compares object identity, not content: the converted "true" has to be the same object that
    // CreateTrueValue returns. The call hands over a reference, which is given back once the
    // comparison is done.
    CKitMarkupBool* pTrue = CreateTrueValue();
    EXPECT_EQ(pBorder->GetValue(CKitMarkupUIElement::m_pFocusableProperty), pTrue);
    pTrue->Release();
    // x:Type yields the type object itself, so the pointer can be compared with the class's static
    // type.
    EXPECT_EQ(pBorder->GetValue(CKitMarkupFrameworkElement::m_pTagProperty), CKitMarkupTextBlock::type);
    EXPECT_EQ(static_cast<CKitMarkupInt*>(pBorder->GetValue(CKitMarkupInputElement::m_pCursorProperty))->GetValue(),
              32649);

    CKitMarkupObject* pBackground = pBorder->GetValue(CKitMarkupBorder::m_pBackgroundProperty);
    auto* pBrush = MarkupCast<CKitMarkupSolidColorBrush>(pBackground);
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBorder->GetValue(CKitMarkupBorder::m_pBorderBrushProperty), pBackground);  // the same cached brush
    auto* pColor = MarkupCast<CKitMarkupColor>(pBrush->GetValue(CKitMarkupSolidColorBrush::m_pColorProperty));
    ASSERT_NE(pColor, nullptr);
    // System colours carry no alpha, so the top byte is set to 0xFF to make them opaque. Index 15
    // is the one that the Control names select.
    EXPECT_EQ(pColor->GetValue(), 0xFF000000u | MarkupGetSysColor(15));
}

// A member name is read as a colour name followed by a suffix. The suffix picks the type of the
// result (Color, Brush, ColorKey or BrushKey) and the name picks the system colour index.
TEST_F(MarkupTest, SystemColorNames) {
    // One builder serves all the cases in the table, so a parse must not disturb the ones after
    // it.
    CKitMarkupBuilder builder(nullptr);
    struct Case {
        const wchar_t* member;
        CKitMarkupType* type;
        int index;
    };
    // The last two rows pin the prefix matching: "Act" selects the first name that begins with it,
    // index 10, and an empty name before "ColorKey" matches that same first entry.
    const Case cases[] = {
        {L"SystemColors.WindowTextColor", CKitMarkupColor::type, 8},
        {L"SystemColors.HighlightBrush", CKitMarkupSolidColorBrush::type, 13},
        {L"SystemColors.ControlColorKey", CKitMarkupColorKey::type, 15},
        {L"SystemColors.MenuBarBrushKey", CKitMarkupBrushKey::type, 30},
        {L"SystemColors.ActColor", CKitMarkupColor::type, 10},  // a beginning selects the first name
        {L"SystemColors.ColorKey", CKitMarkupColorKey::type, 10},
    };
    for (const Case& c : cases) {
        ParseResult result;
        std::wstring markup = std::wstring(L"<Border Tag=\"{x:Static ") + c.member + L"}\"/>";
        ParseMarkup(markup, result, &builder);
        ASSERT_NE(result.root, nullptr) << Narrow(result.error);
        CKitMarkupObject* pTag = result.root->GetValue(CKitMarkupFrameworkElement::m_pTagProperty);
        ASSERT_NE(pTag, nullptr);
        EXPECT_EQ(pTag->GetType(), c.type) << Narrow(c.member);
        // Keys are checked by the index they carry and colours by their value. The casts give null
        // for other types, so a case passes over the branches that do not concern it.
        if (auto* pKey = MarkupCast<CKitMarkupColorKey>(pTag)) {
            EXPECT_EQ(pKey->GetIndex(), c.index);
        }
        if (auto* pKey = MarkupCast<CKitMarkupBrushKey>(pTag)) {
            EXPECT_EQ(pKey->GetIndex(), c.index);
        }
        if (auto* pColor = MarkupCast<CKitMarkupColor>(pTag)) {
            EXPECT_EQ(pColor->GetValue(), 0xFF000000u | MarkupGetSysColor(c.index));
        }
    }
    // The length is passed separately and covers all 8 characters. "Control" is a known name, but
    // the extra "x" means that no name begins with the text, which gives -1.
    EXPECT_EQ(MarkupSystemColorIndex(L"Controlx", 8), -1);
    // "Color" with nothing before it is refused, although "ColorKey" above is accepted, and
    // "MenuBrus" ends in none of the four suffixes.
    for (const wchar_t* tooShort : {L"SystemColors.Color", L"SystemColors.MenuBrus"}) {
        ParseResult result;
        ParseMarkup(std::wstring(L"<Border Tag=\"{x:Static ") + tooShort + L"}\"/>", result);
        EXPECT_EQ(result.root, nullptr) << Narrow(tooShort);
    }
}

// The border's references are resolved while the panel is still open, so the panel's dictionary
// must come before the elements that use it. The key may follow a line break, as in the
// DynamicResource, and may itself be an extension, as in the Tag.
TEST_F(MarkupTest, ResourcesResolveFromOpenElements) {
    ParseResult result;
    ParseMarkup(L"<StackPanel><StackPanel.Resources>"
                L"<SolidColorBrush x:Key=\"accent\" Color=\"Red\"/>"
                L"</StackPanel.Resources>"
                L"<Border Background=\"{StaticResource accent}\" BorderBrush=\"{DynamicResource \r\n accent}\" "
                L"Tag=\"{StaticResource {x:Static SystemColors.WindowColorKey}}\"/>"
                L"</StackPanel>",
                result);
    auto* pPanel = MarkupCast<CKitMarkupPanel>(result.root);
    ASSERT_NE(pPanel, nullptr) << Narrow(result.error);
    ASSERT_EQ(pPanel->GetChildren()->GetCount(), 1);
    CKitMarkupObject* pBorder = pPanel->GetChildren()->GetItem(0);
    auto* pBrush = MarkupCast<CKitMarkupSolidColorBrush>(pBorder->GetValue(CKitMarkupBorder::m_pBackgroundProperty));
    ASSERT_NE(pBrush, nullptr);
    // Colours keep red in the lowest byte, as COLORREF does, with alpha on top, so opaque red is
    // 0xFF0000FF and not 0xFFFF0000.
    EXPECT_EQ(static_cast<CKitMarkupColor*>(pBrush->GetValue(CKitMarkupSolidColorBrush::m_pColorProperty))->GetValue(),
              0xFF0000FFu);
    // Both kinds of reference give the very object stored in the dictionary, not a copy.
    EXPECT_EQ(pBorder->GetValue(CKitMarkupBorder::m_pBorderBrushProperty), pBrush);
    // A colour key that no dictionary holds resolves to the system colour.
    auto* pWindow = MarkupCast<CKitMarkupColor>(pBorder->GetValue(CKitMarkupFrameworkElement::m_pTagProperty));
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetValue(), 0xFF000000u | MarkupGetSysColor(5));
}

// Covers a key used twice and an entry without a key. Both errors are compared by their
// beginnings, and the count given to substr must equal the length of the literal beside it, 62 and
// 30 here, or the comparison fails.
TEST_F(MarkupTest, DictionaryKeysMustBeUnique) {
    ParseResult result;
    ParseMarkup(L"<Border><Border.Resources>"
                L"<SolidColorBrush x:Key=\"a\"/><SolidColorBrush x:Key=\"a\"/>"
                L"</Border.Resources></Border>",
                result);
    EXPECT_EQ(result.error.substr(0, 62), L"Dictionary key is already used. Key attributes must be unique.");
    ParseResult noKey;
    ParseMarkup(L"<Border><Border.Resources><SolidColorBrush/></Border.Resources></Border>",
                noKey);
    EXPECT_EQ(noKey.error.substr(0, 30), L"Objects added to Dictionary mu");
}

// A content control wraps plain text in a text block holding one run, whether the text comes from
// a property element, an attribute or the element's body. The button must also become the logical
// parent of the block made for it.
TEST_F(MarkupTest, PropertyElementsAndContentControls) {
    ParseResult result;
    ParseMarkup(L"<Button><Button.Content>Click me</Button.Content></Button>", result);
    auto* pButton = MarkupCast<CKitMarkupContentControl>(result.root);
    ASSERT_NE(pButton, nullptr) << Narrow(result.error);
    auto* pTextBlock = MarkupCast<CKitMarkupTextBlock>(pButton->GetContent());
    ASSERT_NE(pTextBlock, nullptr);
    EXPECT_EQ(RunText(pTextBlock->GetInlines()->GetItem(0)), L"Click me");
    EXPECT_EQ(pTextBlock->GetLogicalParent(), pButton);

    // The blank body must not count as content, or it would clash with the caption already set by
    // the attribute.
    ParseResult attribute;
    ParseMarkup(L"<CheckBox Content=\"Caption\">  </CheckBox>", attribute);
    ASSERT_NE(attribute.root, nullptr) << Narrow(attribute.error);
    auto* pCaption = MarkupCast<CKitMarkupTextBlock>(static_cast<CKitMarkupContentControl*>(attribute.root)->GetContent());
    ASSERT_NE(pCaption, nullptr);
    EXPECT_EQ(RunText(pCaption->GetInlines()->GetItem(0)), L"Caption");

    // The text "one" already takes the single place for content, so the border after it is
    // refused.
    ParseResult twice;
    ParseMarkup(L"<Button>one<Border/></Button>", twice);
    EXPECT_EQ(twice.error.substr(0, 40), L"'CKitMarkupButton' already has a child a");
}

// A text block holds inlines, so the border is put inside a container inline at its own place
// between the run and the line break, and the count stays at three.
TEST_F(MarkupTest, UIElementsInsideTextAreWrapped) {
    ParseResult result;
    ParseMarkup(L"<TextBlock>a<Border/><LineBreak/></TextBlock>", result);
    auto* pTextBlock = MarkupCast<CKitMarkupTextBlock>(result.root);
    ASSERT_NE(pTextBlock, nullptr) << Narrow(result.error);
    ASSERT_EQ(pTextBlock->GetInlines()->GetCount(), 3);
    auto* pContainer = MarkupCast<CKitMarkupInlineUIContainer>(pTextBlock->GetInlines()->GetItem(1));
    ASSERT_NE(pContainer, nullptr);
    EXPECT_NE(MarkupCast<CKitMarkupBorder>(pContainer->GetChild()), nullptr);
    EXPECT_EQ(RunText(pTextBlock->GetInlines()->GetItem(2)), L"\n");
}

// Checks reference counts: each element of the tree holds the context, which therefore stays alive
// after the builder is gone and until the last element is released.
TEST_F(MarkupTest, ContextOutlivesItsElements) {
    auto* pContext = new CKitMarkupContext();
    CKitMarkupObject* pRoot = nullptr;
    {
        std::wstring text = L"<Border><TextBlock>x</TextBlock></Border>";
        CKitMarkupParser parser;
        parser.SetInput(text.c_str(), text.c_str() + text.size());
        CKitMarkupBuilder builder(pContext);
        // The root comes back with a reference that the caller owns. The inner scope ends before
        // the counts are read, so the builder and the parser cannot add to them.
        pRoot = builder.Parse(&parser);
    }
    ASSERT_NE(pRoot, nullptr);
    // The 1 is the reference from new, which the last line of the test gives back. The run counts
    // although the markup only implies it through the text "x".
    EXPECT_EQ(pContext->GetRefCount(), 1 + 3);  // border, text block, run
    pRoot->Release();
    EXPECT_EQ(pContext->GetRefCount(), 1);
    pContext->Release();
}

// The first markup fails inside an open border and the second succeeds with the same builder. The
// second parse must clear the old error, and the half-built border must be released.
TEST_F(MarkupTest, BuilderRunsAgainAfterAnError) {
    auto* pContext = new CKitMarkupContext();
    {
        CKitMarkupBuilder builder(pContext);
        for (const wchar_t* text : {L"<Border><Nothing/></Border>", L"<Border/>"}) {
            std::wstring markup = text;
            CKitMarkupParser parser;
            parser.SetInput(markup.c_str(), markup.c_str() + markup.size());
            CKitMarkupObject* pRoot = builder.Parse(&parser);
            if (pRoot) pRoot->Release();
        }
        // Read inside the scope, since the text belongs to the builder; the context's count is
        // checked after the builder has gone.
        EXPECT_STREQ(builder.GetLastError(), L"");
    }
    // Nothing of the failed parse is left holding the context.
    EXPECT_EQ(pContext->GetRefCount(), 1);
    pContext->Release();
}

// Hostile nesting is refused with an error instead of running the builder,
// the styles or the layout out of stack; nesting up to the limit still
// builds and lays out.
TEST_F(MarkupTest, DeepNestingIsRefused) {
    // Writes all the opening parts and then all the closing ones, so a depth of 2 gives
    // "<Border><Border></Border></Border>". It serves for nested extensions as well.
    auto nested = [](const std::wstring& open, const std::wstring& close, int depth) {
        std::wstring text;
        for (int i = 0; i < depth; ++i) text += open;
        for (int i = 0; i < depth; ++i) text += close;
        return text;
    };
    // Starts one level above the limit to pin the boundary, then goes far beyond it, where
    // unbounded recursion would exhaust the stack.
    for (int depth : {kMarkupMaxDepth + 1, 20000, 200000}) {
        ParseResult result;
        ParseMarkup(nested(L"<Border>", L"</Border>", depth), result);
        EXPECT_EQ(result.root, nullptr) << depth;
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // result of 0 means that the error begins with this text. The number 256 is written out
        // here and must agree with kMarkupMaxDepth.
        EXPECT_EQ(result.error.rfind(L"Elements are nested more than 256 deep. Line 1, position ", 0), 0u)
            << Narrow(result.error);
    }
    ParseResult resources;
    // Extensions nest inside one attribute value, where the element depth stays at 1, so they have
    // a limit and a message of their own.
    ParseMarkup(L"<Border Tag='" + nested(L"{StaticResource ", L"}", 30000) + L"'/>", resources);
    EXPECT_EQ(resources.root, nullptr);
    EXPECT_EQ(resources.error.rfind(L"Markup extensions are nested too deeply", 0), 0u) << Narrow(resources.error);

    ParseResult deepest;
    ParseMarkup(nested(L"<Border Padding='1'>", L"</Border>", kMarkupMaxDepth), deepest);
    ASSERT_NE(deepest.root, nullptr) << Narrow(deepest.error);
    auto* pRoot = MarkupCast<CKitMarkupUIElement>(deepest.root);
    pRoot->Measure(nullptr, 1000, 1000);
    // A padding of 1 adds 2 to the width and 2 to the height at each level, and the innermost
    // border is empty. With a limit of 256 that makes 512 by 512, which fits in the 1000 offered,
    // so the size is not cut short.
    EXPECT_EQ(pRoot->GetDesiredSize(), (MarkupSize{2 * kMarkupMaxDepth, 2 * kMarkupMaxDepth}));
}
