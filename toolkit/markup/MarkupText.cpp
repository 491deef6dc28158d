// MarkupText.cpp: text content: the inline tree walk, the text-run protocol
// of runs and inline UI containers, the hyperlink's click, and the text
// block: breaking inlines into lines (wrapping, trimming), aligning them,
// drawing them with their colours and decorations and hit-testing them.
// No Windows header (fonts are MarkupText_win.cpp's).
#include <algorithm>

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupControls.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Content elements and the inline tree

CKitMarkupFrameworkElement* FindFrameworkElementAncestor(CKitMarkupObject* pObject) {
    // The start object itself counts, so a caller that wants a true ancestor passes the parent.
    for (CKitMarkupObject* p = pObject; p; p = p->GetLogicalParent()) {
        if (auto* pElement = MarkupCast<CKitMarkupFrameworkElement>(p)) return pElement;
    }
    return nullptr;
}

void CKitMarkupFrameworkContentElement::OnPropertyChanged(CKitMarkupDependencyProperty* pProperty,
                                                          CKitMarkupObject* pOldValue, CKitMarkupObject* pNewValue) {
    CKitMarkupObject::OnPropertyChanged(pProperty, pOldValue, pNewValue);
    // Triggers run before the ancestor is looked for, so they also work on content that is not
    // attached to an element yet.
    ApplyTriggers(pProperty, pNewValue);
    // Content elements leave layout and painting to the element that hosts them, so the property's
    // flags are applied to the nearest framework element above. The three flags are independent
    // and may occur together.
    CKitMarkupFrameworkElement* pElement = FindFrameworkElementAncestor(GetLogicalParent());
    if (!pElement) return;
    unsigned flags = pProperty->GetFlags();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsMeasure) pElement->InvalidateMeasure();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsArrange) pElement->InvalidateArrange();
    if (flags & CKitMarkupPropertyMetadata::MetadataAffectsRender) pElement->InvalidateVisual();
}

// Descends through first children to the first leaf. An empty span returns itself, so it still
// takes part in the walk.
CKitMarkupInline* CKitMarkupSpan::GetFirstInline() {
    if (m_pInlines->GetCount() > 0) {
        if (auto* pFirst = MarkupCast<CKitMarkupInline>(m_pInlines->GetItem(0))) return pFirst->GetFirstInline();
    }
    return this;
}

// Steps through the leaves in document order: the next sibling's first leaf, or else the same
// question asked of the enclosing span. With a span of runs a and b followed by run c, a leads to
// b; b has no sibling, so the span's index 0 leads to item 1, which is c.
CKitMarkupInline* GetNextInline(CKitMarkupInline* pInline) {
    while (pInline) {
        auto* pCollection = MarkupCast<CKitMarkupInlineCollection>(pInline->GetLogicalParent());
        if (!pCollection) return nullptr;
        int next = pInline->GetIndex() + 1;
        // Requiring at least 1 rejects an index of -1, which would otherwise restart the walk at
        // the first item.
        if (next >= 1 && next < pCollection->GetCount()) {
            auto* pNext = MarkupCast<CKitMarkupInline>(pCollection->GetItem(next));
            return pNext ? pNext->GetFirstInline() : nullptr;
        }
        // The outermost collection belongs to something other than a span, so the cast gives null
        // and the walk ends.
        pInline = MarkupCast<CKitMarkupSpan>(pCollection->GetLogicalParent());
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Hyperlink

void CKitMarkupHyperlink::OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) {
    m_bPressed = 1;
    pArgs->SetHandled();
}

void CKitMarkupHyperlink::OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs* pArgs) {
    // A release counts as a click only if the button went down on this link before.
    if (!m_bPressed) return;
    // Cleared before the handlers run, so a release that arrives while they are running cannot
    // click again.
    m_bPressed = 0;
    OnClick();
    pArgs->SetHandled();
}

void CKitMarkupHyperlink::OnClick() {
    // Raises the same Click event that buttons use. The Release below drops the creating
    // reference, so a handler that wants to keep the arguments has to take its own.
    auto* pArgs = new CKitMarkupRoutedEventArgs(CKitMarkupButtonBase::m_pClickEvent, this);
    RaiseEvent(pArgs);
    pArgs->Release();
}

// ---------------------------------------------------------------------------
// Run

namespace {

// A run's text position is the address of a character cast to an integer, so it is valid only
// while that text buffer is alive and unmoved. Neither 0 nor kNoTextPosition has a character
// behind it.
const wchar_t* CharAt(MarkupTextPosition pos) {
    return pos == 0 || pos == kNoTextPosition ? nullptr : reinterpret_cast<const wchar_t*>(pos);
}

int CharCount(MarkupTextPosition from, MarkupTextPosition to) {
    // Positions differ by bytes, so the difference is divided by the character size: with two-byte
    // characters, 0x1000 to 0x1006 is 3 characters.
    return static_cast<int>((to - from) / static_cast<MarkupTextPosition>(sizeof(wchar_t)));
}

}  // namespace

void CKitMarkupRun::OnFinalRelease() {
    if (m_pFont) {
        m_pFont->Release();
        m_pFont = nullptr;
    }
    CKitMarkupInputElement::OnFinalRelease();
}

MarkupTextPosition CKitMarkupRun::GetFirstPosition() {
    const wchar_t* p = GetText();
    // Empty text has no position at all. GetText has to return a non-null pointer, since it is
    // read straight away.
    return *p ? reinterpret_cast<MarkupTextPosition>(p) : kNoTextPosition;
}

void CKitMarkupRun::MoveNextPosition(MarkupTextPosition& pos) {
    const wchar_t* p = CharAt(pos);
    if (!p) return;
    // The terminator is itself a valid position and serves as the end of the last range; the step
    // after it gives kNoTextPosition. "ab" therefore yields a, b, the terminator, then none.
    pos = *p ? reinterpret_cast<MarkupTextPosition>(p + 1) : kNoTextPosition;
}

bool CKitMarkupRun::IsWordBreak(MarkupTextPosition pos) {
    const wchar_t* p = CharAt(pos);
    return p && (*p == L'\t' || *p == L'\n' || *p == L' ');
}

bool CKitMarkupRun::IsLineFeed(MarkupTextPosition pos) {
    const wchar_t* p = CharAt(pos);
    return p && *p == L'\n';
}

bool CKitMarkupRun::IsCarriageReturn(MarkupTextPosition pos) {
    const wchar_t* p = CharAt(pos);
    return p && *p == L'\r';
}

bool CKitMarkupRun::IsWhiteSpace(MarkupTextPosition pos) {
    const wchar_t* p = CharAt(pos);
    // Leaves out the line feed, unlike IsWordBreak, because this test decides which blanks are
    // dropped at the start of a line.
    return p && (*p == L' ' || *p == L'\t');
}

MarkupSize CKitMarkupRun::MeasureRange(CKitMarkupDrawingContext* pDC, MarkupTextPosition from, MarkupTextPosition to) {
    if (!pDC || !CharAt(from) || !CharAt(to)) return {};
    pDC->SetFont(m_pFont);
    if (from != to) return pDC->GetTextExtent(CharAt(from), CharCount(from, to));
    // An empty range has no width but the height of a blank, which is what gives an empty line its
    // height.
    return {0, pDC->GetTextExtent(L" ", 1).cy};
}

void CKitMarkupRun::RenderRange(CKitMarkupDrawingContext* pDC, const MarkupRect& rc, MarkupTextPosition from,
                                MarkupTextPosition to) {
    if (!pDC || !CharAt(from) || to == kNoTextPosition || from == to) return;
    pDC->SetFont(m_pFont);
    pDC->DrawTextLine(CharAt(from), CharCount(from, to), rc);
}

// ---------------------------------------------------------------------------
// Inline UI container

CKitMarkupInputElement* CKitMarkupInlineUIContainer::InputHitTest(int x, int y) {
    auto* pChild = MarkupCast<CKitMarkupVisual>(m_pChild);
    CKitMarkupInputElement* pHit = pChild ? pChild->InputHitTest(x, y) : nullptr;
    // A miss in the child still counts as a hit on the container.
    return pHit ? pHit : this;
}

MarkupSize CKitMarkupInlineUIContainer::MeasureRange(CKitMarkupDrawingContext* pDC, MarkupTextPosition from,
                                                     MarkupTextPosition) {
    auto* pChild = MarkupCast<CKitMarkupUIElement>(m_pChild);
    // Position 0 stands for the whole child; a range that starts elsewhere measures as nothing.
    if (!pChild || from != 0) return {};
    // A finite size: an inline element never gets unlimited room.
    pChild->Measure(pDC, 32000, 32000);
    return pChild->GetDesiredSize();
}

void CKitMarkupInlineUIContainer::ArrangeInline(const MarkupRect& rc, MarkupTextPosition from, MarkupTextPosition) {
    auto* pChild = MarkupCast<CKitMarkupUIElement>(m_pChild);
    if (pChild && from == 0) pChild->Arrange(rc);
}

void CKitMarkupInlineUIContainer::RenderRange(CKitMarkupDrawingContext* pDC, const MarkupRect&,
                                              MarkupTextPosition from, MarkupTextPosition) {
    auto* pChild = MarkupCast<CKitMarkupUIElement>(m_pChild);
    // The rectangle is ignored because ArrangeInline has already placed the child, so arranging
    // has to come before rendering.
    if (pChild && from == 0 && pDC) pChild->Render(pDC);
}

// ---------------------------------------------------------------------------
// Text block layout

namespace {

int EnumValue(const CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty, int nDefault) {
    auto* pEnum = MarkupCast<CKitMarkupEnum>(pObject->GetValue(pProperty));
    return pEnum ? pEnum->GetValue() : nDefault;
}

}  // namespace

// The state of one CalculateLines pass.
class MarkupTextLayout {
public:
    // Starts one pass. Parts move from m_pCurrent to the pending list, from there to m_pLine, and
    // finished lines go to the block, which then owns them. m_pLine is never null between steps,
    // so parts can be placed without a check.
    MarkupTextLayout(CKitMarkupTextBlock* pBlock, CKitMarkupDrawingContext* pDC) : m_pBlock(pBlock), m_pDC(pDC) {
        m_nWrapping = EnumValue(pBlock, CKitMarkupTextBlock::m_pTextWrappingProperty, 0);
        // Wrapping switches trimming off, and justifying needs wrapping, because ArrangeOverride
        // stretches only lines marked as wrapped.
        m_nTrimming = m_nWrapping ? 0 : EnumValue(pBlock, CKitMarkupTextBlock::m_pTextTrimmingProperty, 0);
        m_bJustify = m_nWrapping && EnumValue(pBlock, CKitMarkupTextBlock::m_pTextAlignmentProperty, 0) == 3;
        m_pTransform =
            MarkupCast<CKitMarkupRenderTransform>(pBlock->GetValue(CKitMarkupTextBlock::m_pRenderTransformProperty));
        m_pLine = new MarkupTextLine();
    }

    ~MarkupTextLayout() {
        // After a complete pass just the empty spare line is left; the other two cover a pass that
        // was cut short.
        DeletePart(m_pCurrent);
        while (m_pPendingFirst) DeletePart(PopPending());
        if (m_pLine) DeleteLine(m_pLine);
    }

    static void DeletePart(MarkupTextLinePart* pPart) {
        if (!pPart) return;
        // Pairs with the AddRef in NewPart. Parts keep their inline alive, even one that has left
        // the tree or was made by the layout itself.
        if (pPart->pInline) pPart->pInline->Release();
        delete pPart;
    }

    static void DeleteLine(MarkupTextLine* pLine) {
        for (MarkupTextLinePart* p = pLine->pFirst; p;) {
            MarkupTextLinePart* pNext = p->pNext;
            DeletePart(p);
            p = pNext;
        }
        delete pLine;
    }

    void Run(int nWidth) {
        m_nWidth = nWidth;
        CKitMarkupInlineCollection* pInlines = m_pBlock->GetInlines();
        CKitMarkupInline* pInline = nullptr;
        if (pInlines->GetCount() > 0) {
            if (auto* pFirst = MarkupCast<CKitMarkupInline>(pInlines->GetItem(0))) pInline = pFirst->GetFirstInline();
        }
        bool bAny = false;
        for (; pInline; pInline = GetNextInline(pInline)) {
            bAny = true;
            LayoutInline(pInline);
        }
        // Without inlines the block would have no line and so no height.
        if (!bAny) AddSpaceRun();
        // The last word is still pending here, so it must be placed before the line is closed.
        FlushPendingParts();
        CompleteLine();
    }

    // Top of the line being filled and, once the pass is over, the total height. CalculateLines
    // reads it together with m_nMaxWidth.
    int m_nY = 0;
    int m_nMaxWidth = 0;

private:
    MarkupTextLinePart* NewPart(CKitMarkupInline* pInline, MarkupTextPosition from, MarkupTextPosition to,
                                int bLineStart) {
        auto* pPart = new MarkupTextLinePart();
        pPart->pInline = pInline;
        pInline->AddRef();
        pPart->from = from;
        pPart->to = to;
        pPart->bLineStart = bLineStart;
        return pPart;
    }

    // Has to be repeated whenever from or to changes, because width and height are stored.
    void MeasurePart(MarkupTextLinePart* pPart) {
        MarkupSize size = pPart->pInline->MeasureRange(m_pDC, pPart->from, pPart->to);
        pPart->width = size.cx;
        pPart->height = size.cy;
        pPart->descent = pPart->pInline->GetDescent();
    }

    void AppendPending(MarkupTextLinePart* pPart) {
        pPart->pNext = nullptr;
        (m_pPendingLast ? m_pPendingLast->pNext : m_pPendingFirst) = pPart;
        m_pPendingLast = pPart;
    }

    // For the remainder of a broken part, which must come before the parts queued behind it.
    void PushPendingFront(MarkupTextLinePart* pPart) {
        pPart->pNext = m_pPendingFirst;
        m_pPendingFirst = pPart;
        if (!m_pPendingLast) m_pPendingLast = pPart;
    }

    // The list must not be empty. Clearing m_pPendingLast with the last part keeps AppendPending
    // from writing through a stale tail.
    MarkupTextLinePart* PopPending() {
        MarkupTextLinePart* pPart = m_pPendingFirst;
        m_pPendingFirst = pPart->pNext;
        if (!m_pPendingFirst) m_pPendingLast = nullptr;
        pPart->pNext = nullptr;
        return pPart;
    }

    int PendingWidth() const {
        int n = 0;
        for (MarkupTextLinePart* p = m_pPendingFirst; p; p = p->pNext) n += p->width;
        return n;
    }

    // The line now owns the part. Its y is the top of the line, so m_nY may advance only after the
    // line is complete.
    void PlacePart(MarkupTextLinePart* pPart) {
        pPart->x = m_nX;
        pPart->y = m_nY;
        pPart->pLine = m_pLine;
        pPart->pNext = nullptr;
        (m_pLine->pLast ? m_pLine->pLast->pNext : m_pLine->pFirst) = pPart;
        m_pLine->pLast = pPart;
        m_nX += pPart->width;
    }

    // Grows m_pCurrent character by character and hands it on at each word break. When wrapping,
    // "ab cd" becomes "ab" and " cd": the blank starts the next part. What is left at the end
    // stays pending without a flush, so a word split over two runs, such as "foo" and "bar", wraps
    // as one.
    void LayoutInline(CKitMarkupInline* pInline) {
        pInline->PrepareFont(m_pDC, m_pTransform);
        MarkupTextPosition pos = pInline->GetFirstPosition();
        m_pCurrent = NewPart(pInline, pos, pos, 0);
        while (pos != kNoTextPosition) {
            m_pCurrent->to = pos;
            // The part's end was set before this step, so in "a\r\nb" the first part holds just
            // "a".
            if (pInline->IsCarriageReturn(pos)) pInline->MoveNextPosition(pos);
            if (m_nWrapping && pInline->IsWordBreak(pos)) {
                MeasurePart(m_pCurrent);
                FlushPendingParts();
            }
            if (pInline->IsLineFeed(pos)) {
                // Measured before the flush, which moves the part to the pending list and puts a
                // new one in its place.
                MeasurePart(m_pCurrent);
                FlushPendingParts();
                // Meets a line feed at the very start of the text, as in "\nb": the empty first
                // part is not flushed, and CompleteLine ignores a line without parts. In "a\n\nb"
                // the middle line has its own part, kept because of bLineStart.
                if (!m_pLine->pFirst) {
                    AddSpaceRun();
                    FlushPendingParts();
                }
                CompleteLine();
                pInline->MoveNextPosition(pos);
                DeletePart(m_pCurrent);
                // The 1 marks the first part after a line feed. It is kept even when empty, so
                // text ending in a line feed gets a last empty line.
                m_pCurrent = NewPart(pInline, pos, pos, 1);
            } else {
                pInline->MoveNextPosition(pos);
            }
        }
        if (!m_pCurrent->IsEmpty() || m_pCurrent->bLineStart) {
            MeasurePart(m_pCurrent);
            AppendPending(m_pCurrent);
        } else {
            DeletePart(m_pCurrent);
        }
        // The part now belongs to the pending list or is gone, so the destructor must not delete
        // it again.
        m_pCurrent = nullptr;
    }

    // A run of one space, inheriting the block's font: the height of an
    // empty line or of an empty text block.
    void AddSpaceRun() {
        auto* pRun = static_cast<CKitMarkupRun*>(m_pBlock->CreateMarkupObject(CKitMarkupRun::type));
        pRun->SetLogicalParent(m_pBlock);
        pRun->SetValue(CKitMarkupRun::m_pTextProperty, CreateStringValue(L" ", 1));
        pRun->PrepareFont(m_pDC, m_pTransform);
        MarkupTextPosition pos = pRun->GetFirstPosition();
        // Start and end are the same, so the part measures 0 wide with the height of a blank.
        MarkupTextLinePart* pPart = NewPart(pRun, pos, pos, 0);
        // The part holds its own reference, so the run lives as long as its line.
        pRun->Release();
        MeasurePart(pPart);
        AppendPending(pPart);
    }

    // Places the pending word on the line, starting a new line first if it does not fit. The part
    // being built joins the word, and a new one begins where it ended.
    void FlushPendingParts() {
        if (m_pCurrent && (!m_pCurrent->IsEmpty() || m_pCurrent->bLineStart)) {
            MarkupTextLinePart* pOld = m_pCurrent;
            AppendPending(pOld);
            m_pCurrent = NewPart(pOld->pInline, pOld->to, pOld->to, 0);
        }
        // The word is tested as a whole, over all its parts: at m_nX 70 with 40 pending and a
        // width of 100, 110 is too wide and the line ends. At m_nX 0 nothing is gained by
        // wrapping, so the word stays.
        if (m_nWrapping && m_nX > 0 && m_nX + PendingWidth() > m_nWidth) {
            m_pLine->bWrapped = 1;
            CompleteLine();
        }
        while (m_pPendingFirst) {
            MarkupTextLinePart* pPart = PopPending();
            CKitMarkupInline* pInline = pPart->pInline;
            // Blanks at the start of a line after the first are dropped, so the " cd" that wrapped
            // begins with c. A part of nothing but blanks disappears.
            if (m_nX == 0 && m_nY > 0 && !pPart->IsEmpty() && pInline->IsWhiteSpace(pPart->from)) {
                while (pPart->from != pPart->to && pInline->IsWhiteSpace(pPart->from))
                    pInline->MoveNextPosition(pPart->from);
                if (pPart->IsEmpty()) {
                    DeletePart(pPart);
                    continue;
                }
                MeasurePart(pPart);
            }
            // Mode 1 also breaks inside a word that is too wide; other wrapping modes let it stick
            // out. The loop ends because BreakPart uses up at least one character each time.
            if (m_nWrapping == 1 && m_nX + pPart->width > m_nWidth && !pPart->IsEmpty()) {
                BreakPart(pPart);
                continue;
            }
            MarkupTextLinePart* pLast = m_pLine->pLast;
            // Adjoining pieces of one inline are joined again, so they are measured and drawn as
            // one text. Justified text keeps them apart because the extra space goes between
            // parts.
            if (!m_bJustify && pLast && pLast->to == pPart->from && pLast->pInline == pInline && !pPart->bLineStart) {
                int nOld = pLast->width;
                pLast->to = pPart->to;
                MeasurePart(pLast);
                // The joined text is measured anew and may differ from the sum of its pieces, so
                // m_nX moves by the difference.
                m_nX += pLast->width - nOld;
                DeletePart(pPart);
                continue;
            }
            PlacePart(pPart);
        }
    }

    // Character wrapping: as many characters as fit, at least one.
    void BreakPart(MarkupTextLinePart* pPart) {
        CKitMarkupInline* pInline = pPart->pInline;
        const MarkupTextPosition end = pPart->to;
        MarkupTextPosition c = pPart->from;
        pInline->MoveNextPosition(c);
        // The first character is accepted unmeasured, which guarantees progress even when it is
        // wider than the line. With characters 10 wide and a width of 35, "abcdef" tests 10, 20
        // and 30, stops at 40, places "abc" and queues "def".
        pPart->to = c;
        while (c != end && c != kNoTextPosition &&
               m_nX + pInline->MeasureRange(m_pDC, pPart->from, c).cx <= m_nWidth) {
            pPart->to = c;
            pInline->MoveNextPosition(c);
        }
        MeasurePart(pPart);
        MarkupTextPosition rest = pPart->to;
        PlacePart(pPart);
        m_pLine->bWrapped = 1;
        CompleteLine();
        if (rest != end) {
            MarkupTextLinePart* pRest = NewPart(pInline, rest, end, 0);
            MeasurePart(pRest);
            PushPendingFront(pRest);
        }
    }

    void CompleteLine() {
        // A line without parts is kept for reuse instead of being added with no height.
        if (!m_pLine->pFirst) return;
        if (m_nTrimming && m_nX > m_nWidth) TrimLine();
        MarkupTextLine* pLine = m_pLine;
        pLine->width = pLine->maxDescent = pLine->height = 0;
        for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            pLine->width += p->width;
            pLine->maxDescent = std::max(pLine->maxDescent, p->descent);
        }
        for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            // Room for the tallest part above the baseline plus the deepest descent, which needs
            // maxDescent from the loop before. Parts of height 20 with descent 4 and height 18
            // with descent 8 give 8 + 16 = 24, more than either part.
            pLine->height = std::max(pLine->height, pLine->maxDescent + p->height - p->descent);
        }
        m_nX = 0;
        m_nMaxWidth = std::max(m_nMaxWidth, pLine->width);
        m_nY += pLine->height;
        (m_pBlock->m_pLastLine ? m_pBlock->m_pLastLine->pNext : m_pBlock->m_pFirstLine) = pLine;
        m_pBlock->m_pLastLine = pLine;
        m_pLine = new MarkupTextLine();
    }

    // Cuts the line so that "..." fits behind it. With a width of 100, dots of 12 and characters
    // of 10, the limit is 88: a part of 50 stays, the next keeps 3 characters, and the dots go at
    // 80, ending at 92. If the dots alone are too wide, the text is cut to nothing and they still
    // overflow.
    void TrimLine() {
        auto* pEllipsis = static_cast<CKitMarkupRun*>(m_pBlock->CreateMarkupObject(CKitMarkupRun::type));
        pEllipsis->SetLogicalParent(m_pBlock);
        pEllipsis->SetValue(CKitMarkupRun::m_pTextProperty, CreateStringValue(L"...", 3));
        MarkupTextPosition first = pEllipsis->GetFirstPosition();
        MarkupTextLinePart* pDots =
            NewPart(pEllipsis, first, first + 3 * static_cast<MarkupTextPosition>(sizeof(wchar_t)), 0);
        // The part's reference keeps the run alive, so pEllipsis may still be used below.
        pEllipsis->Release();
        pEllipsis->PrepareFont(m_pDC, m_pTransform);
        MeasurePart(pDots);
        const int e = pDots->width;
        const bool bWord = m_nTrimming == 2;
        int s = 0;
        for (MarkupTextLinePart* p = m_pLine->pFirst; p; p = p->pNext) {
            if (s + p->width <= m_nWidth - e) {
                s += p->width;
                continue;
            }
            CKitMarkupInline* pInline = p->pInline;
            const MarkupTextPosition end = p->to;
            MarkupTextPosition to = p->from, fit = p->from, wordCut = kNoTextPosition;
            // In word mode a cut before this part is acceptable if something precedes it. A first
            // part without a word break falls back to the character cut.
            if (bWord && s > 0) wordCut = p->from;
            for (;;) {
                if (s + pInline->MeasureRange(m_pDC, p->from, to).cx > m_nWidth - e) break;
                fit = to;
                if (bWord && pInline->IsWordBreak(fit)) wordCut = fit;
                if (to == end || to == kNoTextPosition) break;
                pInline->MoveNextPosition(to);
            }
            p->to = bWord && wordCut != kNoTextPosition ? wordCut : fit;
            MeasurePart(p);
            for (MarkupTextLinePart* q = p->pNext; q;) {
                MarkupTextLinePart* pNext = q->pNext;
                DeletePart(q);
                q = pNext;
            }
            p->pNext = nullptr;
            // PlacePart appends behind pLast at m_nX, so both must describe the shortened line
            // before the dots are placed.
            m_pLine->pLast = p;
            s += p->width;
            break;
        }
        m_nX = s;
        PlacePart(pDots);
    }

    CKitMarkupTextBlock* m_pBlock;
    CKitMarkupDrawingContext* m_pDC;
    int m_nWidth = 0;
    int m_nX = 0;
    MarkupTextLine* m_pLine;
    // Owned by the layout until it is handed to the pending list.
    MarkupTextLinePart* m_pCurrent = nullptr;
    MarkupTextLinePart* m_pPendingFirst = nullptr;
    MarkupTextLinePart* m_pPendingLast = nullptr;
    // 0 keeps lines whole, 1 breaks inside words when needed, and other values break between words
    // only.
    int m_nWrapping = 0;
    int m_nTrimming = 0;
    bool m_bJustify = false;
    CKitMarkupRenderTransform* m_pTransform = nullptr;
};

void CKitMarkupTextBlock::ClearLines() {
    for (MarkupTextLine* p = m_pFirstLine; p;) {
        MarkupTextLine* pNext = p->pNext;
        MarkupTextLayout::DeleteLine(p);
        p = pNext;
    }
    m_pFirstLine = m_pLastLine = nullptr;
}

int CKitMarkupTextBlock::GetLineCount() const {
    int n = 0;
    for (MarkupTextLine* p = m_pFirstLine; p; p = p->pNext) ++n;
    return n;
}

void CKitMarkupTextBlock::CalculateLines(CKitMarkupDrawingContext* pDC, int nWidth) {
    const bool bForce = pDC && pDC->ForceMeasure();
    // Lines and content size from the last pass are kept while the width is the same, so whatever
    // alters the text or its look has to reset m_nLastLayoutWidth.
    if (nWidth == m_nLastLayoutWidth && !bForce) return;
    m_nLastLayoutWidth = nWidth;
    // The layout appends to the block's line list, so the old lines must go first.
    ClearLines();
    MarkupTextLayout layout(this, pDC);
    layout.Run(nWidth);
    // -1 never equals a width from MeasureOverride, which is at least 0, so the next call lays out
    // again.
    if (bForce) m_nLastLayoutWidth = -1;
    m_nContentWidth = layout.m_nMaxWidth;
    m_nContentHeight = layout.m_nY;
}

void CKitMarkupTextBlock::InvalidateMeasureOverride(CKitMarkupDrawingContext* pDC) {
    m_nLastLayoutWidth = -1;
    CKitMarkupFrameworkElement::InvalidateMeasureOverride(pDC);
}

namespace {

const CKitMarkupThickness* PaddingOf(const CKitMarkupTextBlock* pBlock) {
    auto* p = MarkupCast<CKitMarkupThickness>(pBlock->GetValue(CKitMarkupTextBlock::m_pPaddingProperty));
    // One shared zero padding for blocks without their own; callers only read it and must not
    // release it.
    static CKitMarkupThickness zero;
    return p ? p : &zero;
}

}  // namespace

MarkupSize CKitMarkupTextBlock::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int) {
    const CKitMarkupThickness* p = PaddingOf(this);
    const int h = p->left + p->right;
    // The text gets the width without the padding, but never less than 0: 200 with 10 on both
    // sides leaves 180, and content 120 wide then asks for 140.
    CalculateLines(pDC, std::max(MarkupSubtractSize(nWidth, h), 0));
    return {h + m_nContentWidth, p->top + p->bottom + m_nContentHeight};
}

MarkupSize CKitMarkupTextBlock::ArrangeOverride(int nWidth, int nHeight) {
    const CKitMarkupThickness* pad = PaddingOf(this);
    const int alignment = EnumValue(this, m_pTextAlignmentProperty, 0);
    for (MarkupTextLine* pLine = m_pFirstLine; pLine; pLine = pLine->pNext) {
        // With a width of 200, a line of 120 and padding of 10 on both sides, 60 is free:
        // alignment 1 shifts by 60 and alignment 2 by 30. The value is negative for a line that is
        // too wide, and these alignments then move it left.
        int free = nWidth - pLine->width - pad->left - pad->right;
        int offset = alignment == 1 ? free : alignment == 2 ? free / 2 : 0;
        int gaps = 0;
        // A line ended by a line feed is not marked as wrapped, so it is not stretched.
        if (alignment == 3 && pLine->bWrapped && nWidth > pLine->width) {
            for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) gaps += p->bLineStart ? 0 : 1;
            gaps -= 1;
        }
        bool bEarlier = false;
        for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            p->offsetX = offset + pad->left;
            p->offsetY = pLine->height + pad->top - p->height;
            if (gaps > 0 && free > 0 && !p->bLineStart && bEarlier) {
                // Dividing what is left by the gaps that are left spreads the rounding: 10 over 3
                // gaps gives 3, 3 and 4. With less than one unit per gap, the first gaps get 1
                // until nothing is free.
                int extra = std::max(free / gaps, 1);
                p->offsetX += extra;
                offset += extra;
                free -= extra;
                gaps -= 1;
            }
            if (!p->bLineStart) bEarlier = true;
            // The starting offset puts the part at the bottom of the line. Value 3, also the
            // default, lines up baselines: in a line of height 24 with maxDescent 8, a part of
            // height 20 and descent 4 goes to 0 and one of height 18 and descent 8 to 6, both with
            // the baseline at 16.
            switch (EnumValue(p->pInline, CKitMarkupInline::m_pBaselineAlignmentProperty, 3)) {
                case 0:
                case 4: p->offsetY = pad->top; break;
                case 1: p->offsetY += (p->height - pLine->height) / 2; break;
                case 2:
                case 5: break;
                case 6: p->offsetY += p->descent - pLine->maxDescent / 2; break;
                case 7: p->offsetY += pLine->maxDescent / 2 + p->height - p->descent - pLine->height; break;
                default: p->offsetY += p->descent - pLine->maxDescent; break;
            }
            // Comes after the offsets are final, because an embedded child is arranged in this
            // rectangle.
            p->pInline->ArrangeInline(p->GetRect(), p->from, p->to);
        }
    }
    return {nWidth, nHeight};
}

void CKitMarkupTextBlock::OnRender(CKitMarkupDrawingContext* pDC) {
    auto* pOwnBackground = MarkupCast<CKitMarkupBrush>(GetValue(CKitMarkupTextElement::m_pBackgroundProperty));
    if (pOwnBackground) pDC->FillRectangle({0, 0, m_szRender.cx, m_szRender.cy}, pOwnBackground);
    uint32_t clrDefault = GetMarkupContext() ? GetMarkupContext()->GetDefaultTextColor() : 0;
    auto* pFallback = new CKitMarkupSolidColorBrush(clrDefault);
    CKitMarkupBrush* pCurrent = nullptr;
    for (MarkupTextLine* pLine = m_pFirstLine; pLine; pLine = pLine->pNext) {
        for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            MarkupRect rc = p->GetRect(), rcMeet;
            if (!IntersectMarkupRect(rcMeet, rc, pDC->GetClipBox())) continue;
            auto* pBackground =
                MarkupCast<CKitMarkupBrush>(p->pInline->GetValue(CKitMarkupTextElement::m_pBackgroundProperty));
            // An inline reporting the block's own brush is skipped, since a translucent brush
            // painted twice would look darker.
            if (pBackground && pBackground != pOwnBackground) pDC->FillRectangle(rc, pBackground);
            auto* pForeground =
                MarkupCast<CKitMarkupBrush>(p->pInline->GetValue(CKitMarkupTextElement::m_pForegroundProperty));
            if (!pForeground) pForeground = pFallback;
            if (pForeground != pCurrent) {
                pDC->SetTextColor(pForeground);
                pCurrent = pForeground;
            }
            p->pInline->RenderRange(pDC, rc, p->from, p->to);
            RenderTextDecorations(pDC, p);
        }
    }
    // Takes the brush out of the context before the fallback is released.
    pDC->SetTextColor(nullptr);
    pFallback->Release();
}

void CKitMarkupTextBlock::RenderTextDecorations(CKitMarkupDrawingContext* pDC, MarkupTextLinePart* pPart) {
    CKitMarkupDependencyProperty* pDecorations = CKitMarkupTextElement::m_pTextDecorationsProperty;
    const int d = EnumValue(pPart->pInline, pDecorations, 0);
    if (d != 1 && d != 2) return;
    const MarkupRect r = pPart->GetRect();
    const MarkupTextLine* pLine = pPart->pLine;
    // A third of the line's deepest descent, at least 1, so the decoration keeps one thickness
    // along the line.
    const int t = std::max(pLine->maxDescent / 3, 1);
    // The bottom less the descent is the baseline. For bottom 40, descent 6 and line height 24, t
    // is 2: value 1 draws at 36, just below the baseline of 34, and value 2 at 34 + 6 - 9 = 31,
    // above it.
    const int y = d == 1 ? r.bottom - pPart->descent + t
                         : r.bottom - pPart->descent + pLine->maxDescent - (pLine->height - pLine->maxDescent) / 2;
    // The colour comes from the object that set the decoration, so a line under a span keeps one
    // colour across runs with different foregrounds.
    CKitMarkupObject* pOwner = pPart->pInline->FindValueOwner(pDecorations);
    CKitMarkupBrush* pBrush =
        pOwner ? MarkupCast<CKitMarkupBrush>(pOwner->GetValue(CKitMarkupTextElement::m_pForegroundProperty)) : nullptr;
    if (pBrush) {
        pDC->FillRectangle({r.left, y, r.right, y + t}, pBrush);
        return;
    }
    auto* pDefault = new CKitMarkupSolidColorBrush(GetMarkupContext() ? GetMarkupContext()->GetDefaultTextColor() : 0);
    pDC->FillRectangle({r.left, y, r.right, y + t}, pDefault);
    pDefault->Release();
}

CKitMarkupInputElement* CKitMarkupTextBlock::InputHitTestOverride(int x, int y) {
    for (MarkupTextLine* pLine = m_pFirstLine; pLine; pLine = pLine->pNext) {
        for (MarkupTextLinePart* p = pLine->pFirst; p; p = p->pNext) {
            if (p->GetRect().Contains(x, y)) return p->pInline->InputHitTest(x, y);
        }
    }
    // A point in the padding or beside the text belongs to the block.
    return this;
}

void CKitMarkupTextBlock::OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                                            CKitMarkupObject* pNewValue) {
    if (pProperty == m_pTextProperty) {
        // New text replaces the whole inline content, and a null or non-string value leaves it
        // empty. Lines from the last layout still hold references to the old runs until
        // ClearLines.
        m_pInlines->RemoveAll();
        if (auto* pText = MarkupCast<CKitMarkupString>(pNewValue)) {
            CKitMarkupObject* pRun = CreateMarkupObject(CKitMarkupRun::type);
            pText->AddRef();
            pRun->SetValue(CKitMarkupRun::m_pTextProperty, pText);
            m_pInlines->Add(pRun);
        }
    }
    // Called last, so the base class reacts to the change with the new inlines in place.
    CKitMarkupFrameworkElement::OnPropertyChanged(pProperty, pOldValue, pNewValue);
}
