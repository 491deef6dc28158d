// Text blocks with real fonts: lines at line feeds, wrapping between words
// and between characters, overflow, trimming with an ellipsis, and the
// fonts runs take from their text properties.
#include <windows.h>

#include "markup_test_support.h"

namespace {

// A text block of the context with the text and attributes, measured in a
// screen-compatible drawing context.
struct TextFixture {
    // Parsing comes before the drawing context is made, and both use this fixture's own context.
    // If the markup yields no text block, Block() is null, so tests check it first and print
    // tree.error.
    explicit TextFixture(const std::wstring& markup) {
        context = new CKitMarkupContext();
        // Set before parsing and before the drawing context exists, so both work under the same
        // setting.
        context->SetGdiPlusEnabled(false);
        ParseMarkupIn(context, markup, tree);
        dc = new CKitMarkupDrawingContext(context);
    }
    // Whatever was built on the context goes first: the drawing context, then the element tree,
    // and last the fixture's reference to the context itself.
    ~TextFixture() {
        delete dc;
        if (tree.root) tree.root->Release();
        // ParseResult's own destructor runs after this body and releases a non-null root, so
        // without this line the root would be released twice.
        tree.root = nullptr;
        context->Release();
    }
    CKitMarkupTextBlock* Block() const { return MarkupCast<CKitMarkupTextBlock>(tree.root); }
    void SetText(const wchar_t* text) {
        Block()->SetValue(CKitMarkupTextBlock::m_pTextProperty, CreateStringValue(text));
    }
    // The height is the largest int, so only the width shapes the lines. Lines() and the cached
    // run fonts are read after this call; after SetText, measure again before reading them.
    MarkupSize Measure(int width) {
        Block()->Measure(dc, width, 0x7FFFFFFF);
        return Block()->GetDesiredSize();
    }
    // The pointers refer to the block's own linked list and own nothing, so fetch them anew after
    // each Measure.
    std::vector<const MarkupTextLine*> Lines() const {
        std::vector<const MarkupTextLine*> lines;
        for (const MarkupTextLine* p = Block()->GetFirstLine(); p; p = p->pNext) lines.push_back(p);
        return lines;
    }
    // The characters a line shows, parts joined.
    static std::wstring LineText(const MarkupTextLine* pLine) {
        std::wstring text;
        for (const MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            // Parts without a text position, and parts of inlines other than runs, add no
            // characters.
            if (p->from == kNoTextPosition || p->to == kNoTextPosition || !MarkupCast<CKitMarkupRun>(p->pInline))
                continue;
            // The positions hold character addresses, with "to" one past the last character. The
            // text they point into must still be alive here.
            text.append(reinterpret_cast<const wchar_t*>(p->from), reinterpret_cast<const wchar_t*>(p->to));
        }
        return text;
    }
    CKitMarkupContext* context;
    ParseResult tree;
    CKitMarkupDrawingContext* dc;
};

}  // namespace

TEST_F(MarkupTest, TextLineFeedsMakeLinesAndEmptyLinesAreOneSpaceHigh) {
    TextFixture t(L"<TextBlock/>");
    ASSERT_NE(t.Block(), nullptr) << Narrow(t.tree.error);
    // The height of a block without text is the yardstick for the empty middle line below.
    const MarkupSize empty = t.Measure(300);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_GT(empty.cy, 0);  // one space high
    t.SetText(L"A\n\nB");
    t.Measure(300);
    auto lines = t.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextFixture::LineText(lines[0]), L"A");
    EXPECT_EQ(lines[1]->width, 0);
    EXPECT_EQ(lines[1]->height, empty.cy);
    EXPECT_EQ(TextFixture::LineText(lines[2]), L"B");
    t.SetText(L"A\r\nB");
    t.Measure(300);
    EXPECT_EQ(t.Lines().size(), 2u);  // a carriage return and a line feed break once
}

TEST_F(MarkupTest, TextWrapsBetweenWordsCharactersOrOverflows) {
    TextFixture t(L"<TextBlock TextWrapping='Wrap'/>");
    ASSERT_NE(t.Block(), nullptr) << Narrow(t.tree.error);
    t.SetText(L"one two three");
    // With no width limit the text takes its natural width. Half of that cannot hold it, so at
    // least two lines must follow: a natural width of 90 would leave 45.
    const MarkupSize one = t.Measure(0x7FFFFFFF);
    t.Measure(one.cx / 2);
    auto lines = t.Lines();
    ASSERT_GE(lines.size(), 2u);
    for (const MarkupTextLine* p : lines) {
        std::wstring text = TextFixture::LineText(p);
        // For a line without characters text[0] is the terminating null, so this check passes
        // there too.
        EXPECT_NE(text[0], L' ') << "leading spaces are dropped";
    }

    // A word wider than the line breaks between characters, one at least.
    t.SetText(L"Videowallprocessor");
    t.Measure(20);
    lines = t.Lines();
    ASSERT_GE(lines.size(), 3u);
    std::wstring joined;
    for (const MarkupTextLine* p : lines) {
        std::wstring text = TextFixture::LineText(p);
        EXPECT_GE(text.size(), 1u);
        // A line of one character may be wider than the limit, since a break cannot split it
        // further. Longer lines must fit the 20 pixels.
        EXPECT_TRUE(text.size() == 1 || p->width <= 20) << Narrow(text);
        joined += text;
    }
    // The joined lines must give back the word, which shows that no character is lost or repeated
    // at a break.
    EXPECT_EQ(joined, L"Videowallprocessor");
    // No two letters fit in one pixel, so each of the 18 characters gets its own line.
    t.Measure(1);
    EXPECT_EQ(t.Lines().size(), wcslen(L"Videowallprocessor"));

    // In this mode a word that is too wide stays whole on one line, and the content width reports
    // the excess.
    TextFixture overflow(L"<TextBlock TextWrapping='WrapWithOverflow'/>");
    overflow.SetText(L"Videowallprocessor");
    overflow.Measure(20);
    EXPECT_EQ(overflow.Lines().size(), 1u);
    EXPECT_GT(overflow.Block()->GetContentWidth(), 20);
}

TEST_F(MarkupTest, TextTrimmingEndsTheLineWithAnEllipsis) {
    TextFixture t(L"<TextBlock TextTrimming='CharacterEllipsis'/>");
    ASSERT_NE(t.Block(), nullptr) << Narrow(t.tree.error);
    t.SetText(L"The quick brown fox jumps over the lazy dog");
    const MarkupSize full = t.Measure(0x7FFFFFFF);
    t.Measure(full.cx / 2);
    auto lines = t.Lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::wstring text = TextFixture::LineText(lines[0]);
    ASSERT_GE(text.size(), 3u);
    // The ellipsis is three full stops that come back as run text, and its width counts towards
    // the limit checked below.
    EXPECT_EQ(text.substr(text.size() - 3), L"...");
    EXPECT_LE(lines[0]->width, full.cx / 2);
    // Trimming acts only without wrapping.
    TextFixture wrapped(L"<TextBlock TextTrimming='CharacterEllipsis' TextWrapping='Wrap'/>");
    wrapped.SetText(L"The quick brown fox jumps over the lazy dog");
    wrapped.Measure(full.cx / 2);
    EXPECT_GT(wrapped.Lines().size(), 1u);
}

TEST_F(MarkupTest, RunFontsFollowTextProperties) {
    TextFixture t(L"<TextBlock FontSize='12'><Run FontWeight='Bold'>a</Run>"
                  L"<Run FontFamily='Tahoma'>b</Run></TextBlock>");
    ASSERT_NE(t.Block(), nullptr) << Narrow(t.tree.error);
    t.Measure(300);
    auto* pInlines = t.Block()->GetInlines();
    auto* pBold = MarkupCast<CKitMarkupRun>(pInlines->GetItem(0));
    auto* pFace = MarkupCast<CKitMarkupRun>(pInlines->GetItem(1));
    ASSERT_NE(pBold->GetCachedFont(), nullptr);
    // The size is set on the block and reaches the run by inheritance. A negative lfHeight asks
    // for character height, not cell height.
    EXPECT_EQ(pBold->GetCachedFont()->GetLogFont()->lfHeight, -12);
    EXPECT_EQ(pBold->GetCachedFont()->GetLogFont()->lfWeight, 700);
    EXPECT_STREQ(pFace->GetCachedFont()->GetLogFont()->lfFaceName, L"Tahoma");
    // A rotation of 90 gives an escapement of 2700.
    TextFixture rotated(L"<TextBlock><TextBlock.RenderTransform><RenderTransform><RotateTransform Angle='90'/>"
                        L"</RenderTransform></TextBlock.RenderTransform>x</TextBlock>");
    ASSERT_NE(rotated.Block(), nullptr) << Narrow(rotated.tree.error);
    rotated.Measure(300);
    auto* pRun = MarkupCast<CKitMarkupRun>(rotated.Block()->GetInlines()->GetItem(0));
    // Escapement counts tenths of a degree counter-clockwise, while the transform turns clockwise:
    // (360 - 90) * 10 = 2700.
    EXPECT_EQ(pRun->GetCachedFont()->GetLogFont()->lfEscapement, 2700);
}

TEST_F(MarkupTest, HyperlinksAreUnderlinedInTheirColour) {
    TextFixture t(L"<TextBlock FontSize='20'><Hyperlink>wall</Hyperlink></TextBlock>");
    ASSERT_NE(t.Block(), nullptr) << Narrow(t.tree.error);
    const MarkupSize size = t.Measure(0x7FFFFFFF);
    t.Block()->Arrange({0, 0, size.cx, size.cy});
    BITMAPINFO bi = {};
    // The negative height makes the rows run from the top down, and 32-bit pixels need no row
    // padding, so pixel (x, y) lies at y * cx + x.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB};
    void* pBits = nullptr;
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    ::PatBlt(hDC, 0, 0, size.cx, size.cy, WHITENESS);
    {
        // The inner scope ends this drawing context before the pixels are read and the DC is
        // deleted.
        CKitMarkupDrawingContext dc(t.context, hDC);
        t.Block()->Render(&dc);
    }
    ::GdiFlush();
    // A row below the letters that is blue across most of the width.
    const auto* p = static_cast<const uint32_t*>(pBits);
    int bestRow = -1, bestCount = 0;
    for (int y = 0; y < size.cy; ++y) {
        int n = 0;
        // The mask drops the top byte. A DIB pixel keeps blue in its lowest byte, so 0x0000FF is
        // pure blue, and blended edge pixels do not count.
        for (int x = 0; x < size.cx; ++x) n += (p[y * size.cx + x] & 0xFFFFFF) == 0x0000FF;
        if (n > bestCount) bestCount = n, bestRow = y;
    }
    // Letters leave gaps in a row, an underline does not. At a width of 40, more than 30 pixels
    // must be blue.
    EXPECT_GT(bestCount, size.cx * 3 / 4) << "row " << bestRow;
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
}
