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
};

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

MARKUP_SIMPLE_CLASS(CKitMarkupHyperlink, CKitMarkupSpan)

class CKitMarkupRun : public CKitMarkupInline {
    DECLARE_MARKUPTYPE(CKitMarkupRun)
public:
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return GetValueCore(m_pTextProperty) != nullptr; }
    const wchar_t* GetText() const;
    static inline MarkupProperty m_pTextProperty = nullptr;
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

private:
    CKitMarkupObject* m_pChild = nullptr;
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
    CKitMarkupInlineCollection* GetInlines() const { return m_pInlines; }
    static inline MarkupProperty m_pTextWrappingProperty = nullptr, m_pTextTrimmingProperty = nullptr,
                                 m_pTextAlignmentProperty = nullptr, m_pPaddingProperty = nullptr,
                                 m_pTextProperty = nullptr, m_pRenderTransformProperty = nullptr;

private:
    CKitMarkupInlineCollection* m_pInlines;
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
};

MARKUP_SIMPLE_CLASS(CKitMarkupImage, CKitMarkupFrameworkElement)
MARKUP_SIMPLE_CLASS(CKitMarkupWindowContainer, CKitMarkupFrameworkElement)
MARKUP_SIMPLE_CLASS(CKitMarkupShape, CKitMarkupFrameworkElement)
MARKUP_SIMPLE_CLASS(CKitMarkupEllipse, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupLine, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupPath, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupPolygon, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupPolyline, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupRectangle, CKitMarkupShape)
MARKUP_SIMPLE_CLASS(CKitMarkupGrid, CKitMarkupPanel)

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
MARKUP_SIMPLE_CLASS(CKitMarkupScrollBar, CKitMarkupControl)
MARKUP_SIMPLE_CLASS(CKitMarkupScrollBarGripper, CKitMarkupUIElement)
MARKUP_SIMPLE_CLASS(CKitMarkupScrollViewer, CKitMarkupContentControl)
MARKUP_SIMPLE_CLASS(CKitMarkupButtonBase, CKitMarkupContentControl)
MARKUP_SIMPLE_CLASS(CKitMarkupButton, CKitMarkupButtonBase)
MARKUP_SIMPLE_CLASS(CKitMarkupToggleButton, CKitMarkupButtonBase)
MARKUP_SIMPLE_CLASS(CKitMarkupCheckBox, CKitMarkupToggleButton)
MARKUP_SIMPLE_CLASS(CKitMarkupRadioButton, CKitMarkupToggleButton)

// ---------------------------------------------------------------------------
// Values, brushes, styles and definitions

MARKUP_SIMPLE_CLASS(CKitMarkupGridLength, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupPointCollection, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupPathData, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupPathGeometry, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupPathGeometryFigures, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupDefinitionBase, CKitMarkupObject)
MARKUP_SIMPLE_CLASS(CKitMarkupColumnDefinition, CKitMarkupDefinitionBase)
MARKUP_SIMPLE_CLASS(CKitMarkupRowDefinition, CKitMarkupDefinitionBase)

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

class CKitMarkupStyle : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupStyle)
public:
    static inline MarkupProperty m_pResourcesProperty = nullptr, m_pTargetTypeProperty = nullptr,
                                 m_pBasedOnProperty = nullptr, m_pTriggersProperty = nullptr;
};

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
