// MarkupElements.h: the markup element and composite value classes with their
// registered types and dependency properties: input elements, visuals, UI and
// framework elements, controls, panels, text inlines, shapes, styles,
// brushes, grid definitions and the small value records. This holds what the
// builder needs of them (types, properties, content rules); layout and
// drawing build on it. No Windows header.
#pragma once

#include "toolkit/markup/MarkupBrushes.h"
#include "toolkit/markup/MarkupElementBase.h"
#include "toolkit/markup/MarkupObject.h"
#include "toolkit/markup/MarkupProperty.h"

// The children of a panel: UI elements only; a change re-measures the panel.
class CKitMarkupUIElementCollection : public CKitMarkupCollection {
public:
    CKitMarkupUIElementCollection();
    CKitMarkupType* GetType() const override { return CKitMarkupCollection::type; }
    void OnChanged() override;
};

// Draws one inner element (its first visual child); "Padding", "Background"
// and "Foreground" are carried for templates and subclasses.
class CKitMarkupControl : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupControl)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    const CKitMarkupThickness* GetPadding() const;
};

class CKitMarkupContentControl : public CKitMarkupControl {
    DECLARE_MARKUPTYPE(CKitMarkupContentControl)
public:
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return GetContent() != nullptr; }
    int GetVisualChildrenCount() const override { return GetContent() ? 1 : 0; }
    CKitMarkupObject* GetVisualChild(int nIndex) const override { return nIndex == 0 ? GetContent() : nullptr; }
    CKitMarkupObject* GetContent() const { return GetValue(m_pContentProperty); }
    // Takes over the reference.
    void SetContent(CKitMarkupObject* pElement) { SetValue(m_pContentProperty, pElement); }
    static inline MarkupProperty m_pContentProperty = nullptr;
};

class CKitMarkupBrush;

class CKitMarkupPanel : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupPanel)
public:
    CKitMarkupPanel();
    ~CKitMarkupPanel() override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return m_pChildren->HasContentObject(); }
    int GetVisualChildrenCount() const override { return m_pChildren->GetCount(); }
    CKitMarkupObject* GetVisualChild(int nIndex) const override { return m_pChildren->GetItem(nIndex); }
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    CKitMarkupInputElement* InputHitTestOverride(int x, int y) override;
    CKitMarkupUIElementCollection* GetChildren() const { return m_pChildren; }
    // The child at the index as a UI element (null for an empty slot).
    CKitMarkupUIElement* GetChildAt(int nIndex) const;
    CKitMarkupBrush* GetBackground() const;
    static inline MarkupProperty m_pBackgroundProperty = nullptr;

private:
    CKitMarkupUIElementCollection* m_pChildren;
};

#define MARKUP_SIMPLE_CLASS(ClassName, BaseName) \
    class ClassName : public BaseName {          \
        DECLARE_MARKUPTYPE(ClassName)            \
    };

// ---------------------------------------------------------------------------
// Text content

class CKitMarkupFrameworkContentElement : public CKitMarkupInputElement {
    DECLARE_MARKUPTYPE(CKitMarkupFrameworkContentElement)
public:
    void OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                           CKitMarkupObject* pNewValue) override;
    CKitMarkupInputElement* InputHitTest(int, int) override { return this; }
};

class CKitMarkupRenderTransform;

// A position in an inline's text: a run's positions are the addresses of
// its characters (the terminating 0 included), an inline UI container's are
// 0 (before its element) and 1 (after it); -1 is past the end.
using MarkupTextPosition = intptr_t;
constexpr MarkupTextPosition kNoTextPosition = -1;

class CKitMarkupTextElement : public CKitMarkupFrameworkContentElement {
    DECLARE_MARKUPTYPE(CKitMarkupTextElement)
public:
    static inline MarkupProperty m_pBackgroundProperty = nullptr, m_pForegroundProperty = nullptr,
                                 m_pFontSizeProperty = nullptr, m_pFontWeightProperty = nullptr,
                                 m_pFontFamilyProperty = nullptr, m_pFontStyleProperty = nullptr,
                                 m_pTextDecorationsProperty = nullptr, m_pFontQualityProperty = nullptr,
                                 m_pFontCharsetProperty = nullptr;
};

class CKitMarkupInline : public CKitMarkupTextElement {
    DECLARE_MARKUPTYPE(CKitMarkupInline)
public:
    // The text-run protocol through which a text block walks, measures,
    // arranges and draws its inlines; a bare inline has no text.
    virtual CKitMarkupInline* GetFirstInline() { return this; }
    virtual MarkupTextPosition GetFirstPosition() { return kNoTextPosition; }
    virtual void MoveNextPosition(MarkupTextPosition& pos) { pos = 0; }
    virtual bool IsWordBreak(MarkupTextPosition) { return false; }
    virtual bool IsLineFeed(MarkupTextPosition) { return false; }
    virtual bool IsCarriageReturn(MarkupTextPosition) { return false; }
    virtual bool IsWhiteSpace(MarkupTextPosition) { return false; }
    virtual void ArrangeInline(const MarkupRect&, MarkupTextPosition, MarkupTextPosition) {}
    virtual MarkupSize MeasureRange(CKitMarkupDrawingContext*, MarkupTextPosition, MarkupTextPosition) { return {}; }
    virtual void RenderRange(CKitMarkupDrawingContext*, const MarkupRect&, MarkupTextPosition, MarkupTextPosition) {}
    virtual void PrepareFont(CKitMarkupDrawingContext*, CKitMarkupRenderTransform*) {}
    virtual int GetDescent() { return 0; }

    int GetIndex() const { return m_nIndex; }
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    static inline MarkupProperty m_pBaselineAlignmentProperty = nullptr;

private:
    int m_nIndex = -1;
};

class CKitMarkupInlineCollection : public CKitMarkupCollection {
    DECLARE_MARKUPTYPE(CKitMarkupInlineCollection)
public:
    CKitMarkupInlineCollection();
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    void OnItemAdded(CKitMarkupObject* pItem, int nIndex) override;
};

class CKitMarkupSpan : public CKitMarkupInline {
    DECLARE_MARKUPTYPE(CKitMarkupSpan)
public:
    CKitMarkupSpan();
    ~CKitMarkupSpan() override;
    int GetLogicalChildrenCount() const override { return m_pInlines ? 1 : 0; }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pInlines : nullptr; }
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return m_pInlines->HasContentObject(); }
    bool AllowWhiteSpaceContent() const override { return true; }
    CKitMarkupInline* GetFirstInline() override;
    CKitMarkupInlineCollection* GetInlines() const { return m_pInlines; }

private:
    CKitMarkupInlineCollection* m_pInlines;
};

class CKitMarkupBold : public CKitMarkupSpan {
    DECLARE_MARKUPTYPE(CKitMarkupBold)
public:
    CKitMarkupBold();
};

class CKitMarkupItalic : public CKitMarkupSpan {
    DECLARE_MARKUPTYPE(CKitMarkupItalic)
public:
    CKitMarkupItalic();
};

class CKitMarkupUnderline : public CKitMarkupSpan {
    DECLARE_MARKUPTYPE(CKitMarkupUnderline)
public:
    CKitMarkupUnderline();
};

// A span that is clicked: underlined, blue, red while hovered, with the
// hand cursor (its type style); it raises "Click" on a press and release.
class CKitMarkupHyperlink : public CKitMarkupSpan {
    DECLARE_MARKUPTYPE(CKitMarkupHyperlink)
public:
    void OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs* pArgs) override;
    void OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) override;
    virtual void OnClick();
    bool IsPressed() const { return m_bPressed != 0; }

private:
    int m_bPressed = 0;
};

class CKitMarkupFont;

class CKitMarkupRun : public CKitMarkupInline {
    DECLARE_MARKUPTYPE(CKitMarkupRun)
public:
    void OnFinalRelease() override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return GetValueCore(m_pTextProperty) != nullptr; }
    MarkupTextPosition GetFirstPosition() override;
    void MoveNextPosition(MarkupTextPosition& pos) override;
    bool IsWordBreak(MarkupTextPosition pos) override;
    bool IsLineFeed(MarkupTextPosition pos) override;
    bool IsCarriageReturn(MarkupTextPosition pos) override;
    bool IsWhiteSpace(MarkupTextPosition pos) override;
    MarkupSize MeasureRange(CKitMarkupDrawingContext* pDC, MarkupTextPosition from, MarkupTextPosition to) override;
    void RenderRange(CKitMarkupDrawingContext* pDC, const MarkupRect& rc, MarkupTextPosition from,
                     MarkupTextPosition to) override;
    // Builds the font description and keeps a matching font (MarkupText_win.cpp).
    void PrepareFont(CKitMarkupDrawingContext* pDC, CKitMarkupRenderTransform* pTransform) override;
    int GetDescent() override { return m_nDescent; }
    virtual void GetLogFont(tagLOGFONTW* pLogFont, CKitMarkupRenderTransform* pTransform);
    const wchar_t* GetText() const;
    CKitMarkupFont* GetCachedFont() const { return m_pFont; }
    static inline MarkupProperty m_pTextProperty = nullptr;

private:
    int m_nDescent = 0;
    CKitMarkupFont* m_pFont = nullptr;
};

class CKitMarkupLineBreak : public CKitMarkupRun {
    DECLARE_MARKUPTYPE(CKitMarkupLineBreak)
public:
    CKitMarkupLineBreak();
};

class CKitMarkupInlineUIContainer : public CKitMarkupInline {
    DECLARE_MARKUPTYPE(CKitMarkupInlineUIContainer)
public:
    ~CKitMarkupInlineUIContainer() override;
    int GetLogicalChildrenCount() const override { return m_pChild ? 1 : 0; }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pChild : nullptr; }
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return m_pChild != nullptr; }
    // Takes over the reference; the previous child is released.
    void SetChild(CKitMarkupObject* pChild);
    CKitMarkupObject* GetChild() const { return m_pChild; }
    CKitMarkupInputElement* InputHitTest(int x, int y) override;
    MarkupTextPosition GetFirstPosition() override { return m_pChild ? 0 : kNoTextPosition; }
    void MoveNextPosition(MarkupTextPosition& pos) override { pos = pos == 0 ? 1 : kNoTextPosition; }
    bool IsWordBreak(MarkupTextPosition pos) override { return pos == 0 || pos == 1; }
    void ArrangeInline(const MarkupRect& rc, MarkupTextPosition from, MarkupTextPosition to) override;
    MarkupSize MeasureRange(CKitMarkupDrawingContext* pDC, MarkupTextPosition from, MarkupTextPosition to) override;
    void RenderRange(CKitMarkupDrawingContext* pDC, const MarkupRect& rc, MarkupTextPosition from,
                     MarkupTextPosition to) override;

private:
    CKitMarkupObject* m_pChild = nullptr;
};

// The next leaf inline after this one in document order, or null.
CKitMarkupInline* GetNextInline(CKitMarkupInline* pInline);
// The nearest framework element at or above the object, or null.
class CKitMarkupFrameworkElement* FindFrameworkElementAncestor(CKitMarkupObject* pObject);

// One measured piece of an inline's text on a line: [From, To).
struct MarkupTextLinePart {
    CKitMarkupInline* pInline = nullptr;  // one reference
    MarkupTextPosition from = kNoTextPosition, to = kNoTextPosition;
    int x = 0, y = 0;
    int offsetX = 0, offsetY = 0;
    struct MarkupTextLine* pLine = nullptr;
    int width = 0, height = 0;
    int descent = 0;
    MarkupTextLinePart* pNext = nullptr;
    int bLineStart = 0;
    bool IsEmpty() const { return from == to; }
    MarkupRect GetRect() const { return {x + offsetX, y + offsetY, x + offsetX + width, y + offsetY + height}; }
};

struct MarkupTextLine {
    MarkupTextLinePart* pFirst = nullptr;
    MarkupTextLinePart* pLast = nullptr;
    int width = 0, height = 0, maxDescent = 0;
    MarkupTextLine* pNext = nullptr;
    int bWrapped = 0;
};

class CKitMarkupTextBlock : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupTextBlock)
public:
    CKitMarkupTextBlock();
    ~CKitMarkupTextBlock() override;
    int GetLogicalChildrenCount() const override { return 1; }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override { return nIndex == 0 ? m_pInlines : nullptr; }
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return m_pInlines->HasContentObject(); }
    bool AllowWhiteSpaceContent() const override { return true; }
    void OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                           CKitMarkupObject* pNewValue) override;
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    CKitMarkupInputElement* InputHitTestOverride(int x, int y) override;
    void InvalidateMeasureOverride(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;

    CKitMarkupInlineCollection* GetInlines() const { return m_pInlines; }
    const MarkupTextLine* GetFirstLine() const { return m_pFirstLine; }
    int GetLineCount() const;
    int GetContentWidth() const { return m_nContentWidth; }
    int GetContentHeight() const { return m_nContentHeight; }
    int GetLastLayoutWidth() const { return m_nLastLayoutWidth; }
    static inline MarkupProperty m_pTextWrappingProperty = nullptr, m_pTextTrimmingProperty = nullptr,
                                 m_pTextAlignmentProperty = nullptr, m_pPaddingProperty = nullptr,
                                 m_pTextProperty = nullptr, m_pRenderTransformProperty = nullptr;

private:
    friend class MarkupTextLayout;
    void CalculateLines(CKitMarkupDrawingContext* pDC, int nWidth);
    void ClearLines();
    void RenderTextDecorations(CKitMarkupDrawingContext* pDC, MarkupTextLinePart* pPart);

    CKitMarkupInlineCollection* m_pInlines;
    MarkupTextLine* m_pFirstLine = nullptr;
    MarkupTextLine* m_pLastLine = nullptr;
    int m_nLastLayoutWidth = -1;
    int m_nContentWidth = 0;
    int m_nContentHeight = 0;
};

// ---------------------------------------------------------------------------
// Framework elements and panels

// The base of elements with exactly one child (a UI element); it has no
// type record of its own and reports the framework element's type.
class CKitMarkupDecorator : public CKitMarkupFrameworkElement {
public:
    ~CKitMarkupDecorator() override;
    CKitMarkupType* GetType() const override { return CKitMarkupFrameworkElement::type; }
    int GetVisualChildrenCount() const override { return m_pChild ? 1 : 0; }
    CKitMarkupObject* GetVisualChild(int nIndex) const override { return nIndex == 0 ? m_pChild : nullptr; }
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return m_pChild != nullptr; }
    // Takes over the reference; the previous child is released.
    void SetChild(CKitMarkupObject* pChild);
    CKitMarkupObject* GetChild() const { return m_pChild; }

private:
    CKitMarkupObject* m_pChild = nullptr;
};

// Frames one child: border thickness and padding around it, the border
// brush on the frame and the background inside it.
class CKitMarkupBorder : public CKitMarkupDecorator {
    DECLARE_MARKUPTYPE(CKitMarkupBorder)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    CKitMarkupInputElement* InputHitTestOverride(int x, int y) override;
    CKitMarkupBrush* GetBackground() const;
    CKitMarkupBrush* GetBorderBrush() const;
    const CKitMarkupThickness* GetBorderThickness() const;
    const CKitMarkupThickness* GetCornerRadius() const;
    const CKitMarkupThickness* GetPadding() const;
    static inline MarkupProperty m_pBackgroundProperty = nullptr, m_pPaddingProperty = nullptr,
                                 m_pBorderThicknessProperty = nullptr, m_pBorderBrushProperty = nullptr,
                                 m_pCornerRadiusProperty = nullptr;
};

// A root holding one child; its child operations are the decorator's.
class CKitMarkupPage : public CKitMarkupDecorator {
    DECLARE_MARKUPTYPE(CKitMarkupPage)
public:
    // A point over the page but over none of its descendants hits nothing.
    CKitMarkupInputElement* InputHitTestOverride(int, int) override { return nullptr; }
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
};

class CKitImageManager;
class CKitImageManagerIcon;

// A picture from a file ("file://"), a module resource ("res://") or a
// command id of the context's image manager (MarkupImage_win.cpp).
class CKitMarkupImage : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupImage)
public:
    ~CKitMarkupImage() override;
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    void LoadSource(int nWidth);
    MarkupSize ComputeImageSize(int nWidth, int nHeight) const;
    CKitImageManagerIcon* GetImage() const { return m_pImage; }
    // How often a file or resource was decoded (once per measure).
    int GetDecodeCount() const { return m_nDecodes; }
    static inline MarkupProperty m_pSourceProperty = nullptr, m_pStretchProperty = nullptr;

private:
    void ReleaseImages();
    void TakeImage(CKitImageManagerIcon* pImage);
    void DecodeSource(const wchar_t* lpszSource, bool bFile);
    CKitImageManager* m_pImageManager = nullptr;
    CKitImageManagerIcon* m_pImage = nullptr;
    int m_nDecodes = 0;
};

// Reserves a place for a real window and moves the window over it whenever
// the element is drawn (MarkupImage_win.cpp).
class CKitMarkupWindowContainer : public CKitMarkupFrameworkElement {
    DECLARE_MARKUPTYPE(CKitMarkupWindowContainer)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    void HideHostedWindows(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext*, int, int) override { return {m_nDesiredWidth, m_nDesiredHeight}; }
    // The hosting program supplies the window and the size it asks for.
    void SetHostedWindow(HWND__* hWnd, int nWidth, int nHeight);
    HWND__* GetHostedWindow() const { return m_hWnd; }

private:
    HWND__* m_hWnd = nullptr;
    int m_nDesiredWidth = 0;
    int m_nDesiredHeight = 0;
};

// The panels other than the grid: each a measure and arrange pair.
class CKitMarkupDockPanel : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupDockPanel)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    // 0 Left (also when unset), 1 Top, 2 Right, 3 Bottom.
    static int GetDock(const CKitMarkupObject* pChild);
    static inline MarkupProperty m_pLastChildFillProperty = nullptr, m_pDockProperty = nullptr;
};

class CKitMarkupStackPanel : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupStackPanel)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    // 0 Horizontal, 1 Vertical (also when unset).
    int GetOrientation() const;
    static inline MarkupProperty m_pOrientationProperty = nullptr;
};

class CKitMarkupWrapPanel : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupWrapPanel)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    // 0 Horizontal (also when unset), 1 Vertical.
    int GetOrientation() const;
    void ArrangeLine(int nOffset, int nSize, int nFirst, int nEnd);
    static inline MarkupProperty m_pOrientationProperty = nullptr, m_pItemHeightProperty = nullptr,
                                 m_pItemWidthProperty = nullptr;

private:
    // The item size of a child along (U) and across (V) the lines.
    MarkupSize ItemSizeUV(CKitMarkupUIElement* pChild) const;
};

class CKitMarkupUniformGrid : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupUniformGrid)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    void UpdateComputedValues();
    int GetComputedColumns() const { return m_nColumns; }
    int GetComputedRows() const { return m_nRows; }
    int GetComputedFirstColumn() const { return m_nFirstColumn; }
    static inline MarkupProperty m_pFirstColumnProperty = nullptr, m_pColumnsProperty = nullptr,
                                 m_pRowsProperty = nullptr;

private:
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_nFirstColumn = 0;
};

class CKitMarkupCanvas : public CKitMarkupPanel {
    DECLARE_MARKUPTYPE(CKitMarkupCanvas)
public:
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    static inline MarkupProperty m_pTopProperty = nullptr, m_pRightProperty = nullptr, m_pLeftProperty = nullptr,
                                 m_pBottomProperty = nullptr;
};

// ---------------------------------------------------------------------------
// Values, brushes, styles and definitions


// A collection type whose items must be of one element type.
#define MARKUP_COLLECTION_CLASS(ClassName, BaseName) \
    class ClassName : public BaseName {              \
        DECLARE_MARKUPTYPE(ClassName)                \
    public:                                          \
        ClassName();                                 \
    };

MARKUP_COLLECTION_CLASS(CKitMarkupSetterColection, CKitMarkupCollection)
MARKUP_COLLECTION_CLASS(CKitMarkupTriggerCollection, CKitMarkupCollection)
MARKUP_COLLECTION_CLASS(CKitMarkupGradientStops, CKitMarkupCollection)
MARKUP_COLLECTION_CLASS(CKitMarkupDefinitionCollection, CKitMarkupCollection)
MARKUP_COLLECTION_CLASS(CKitMarkupColumnDefinitionCollection, CKitMarkupDefinitionCollection)
MARKUP_COLLECTION_CLASS(CKitMarkupRowDefinitionCollection, CKitMarkupDefinitionCollection)

class CKitMarkupSetter : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupSetter)
public:
    static inline MarkupProperty m_pPropertyProperty = nullptr, m_pValueProperty = nullptr;
};

class CKitMarkupTrigger : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupTrigger)
public:
    static inline MarkupProperty m_pSettersProperty = nullptr;
};

// A list of setters (and triggers adding setters while a condition holds).
// A style is sealed before elements use it: its based-on values and its
// setters are merged into one value store, and it leaves its logical parent
// so that many elements can share it.
class CKitMarkupStyle : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupStyle)
public:
    CKitMarkupStyle();
    ~CKitMarkupStyle() override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    void SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                           CKitMarkupObject* pValue) override;
    int GetLogicalChildrenCount() const override { return 1; }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override;

    // Resolves a setter's property name for the target type and converts its
    // value (build errors are thrown through the builder).
    void ResolveSetter(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pSetter);
    void ResolveTriggerSetters(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pTrigger);
    void Seal();
    bool IsSealed() const { return m_bSealed != 0; }
    // The sealed value of the property (none before sealing); no reference.
    CKitMarkupObject* GetStyleValue(CKitMarkupDependencyProperty* pProperty) const;
    CKitMarkupCollection* GetSetters() const { return m_pSetters; }

    static inline MarkupProperty m_pResourcesProperty = nullptr, m_pTargetTypeProperty = nullptr,
                                 m_pBasedOnProperty = nullptr, m_pTriggersProperty = nullptr;

private:
    CKitMarkupCollection* m_pSetters;
    int m_bSealed = 0;
    CKitMarkupProperties* m_pValues = nullptr;
};

// Replaces the type's default style (the old one is released) and seals
// the new one; takes over the reference.
void SetTypeStyle(CKitMarkupType* pType, CKitMarkupStyle* pStyle);
// The resource under the key, searched from the object up its logical
// parents (and through their styles' resources); no reference taken.
CKitMarkupObject* FindTreeResource(CKitMarkupObject* pStart, const CKitMarkupObject* pKey);
// A setter (or trigger condition) of the property and value, for code that
// builds type styles; takes over the value's reference.
CKitMarkupObject* CreateMarkupSetter(CKitMarkupType* pType, CKitMarkupDependencyProperty* pProperty,
                                     CKitMarkupObject* pValue);

// Resources by key: keys compare by their own hash and equality.
class CKitMarkupResourceDictionary : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupResourceDictionary)
public:
    ~CKitMarkupResourceDictionary() override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    // No reference taken.
    CKitMarkupObject* LookupResource(const CKitMarkupObject* pKey) const;
    // Takes over both references.
    void AddResource(CKitMarkupObject* pKey, CKitMarkupObject* pValue);
    int GetCount() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::pair<CKitMarkupObject*, CKitMarkupObject*>> m_entries;
};

// The resource key of an object: its "Key" value, for a style without one
// its "TargetType"; null when none. No reference taken.
CKitMarkupObject* GetResourceKey(CKitMarkupObject* pObject);

// Object-wide properties of every markup object.
struct MarkupObjectProperties {
    static inline MarkupProperty m_pNameProperty = nullptr, m_pKeyProperty = nullptr;
};

MarkupProperty GetKeyProperty();

// Property converters that need element classes.
namespace markupconverters {
// A string becomes a text block holding one run with the text; any other
// object is returned with one more reference.
CKitMarkupObject* Content(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
}  // namespace markupconverters

// The element families with headers of their own.
#include "toolkit/markup/MarkupControls.h"
#include "toolkit/markup/MarkupGrid.h"
#include "toolkit/markup/MarkupShapes.h"
