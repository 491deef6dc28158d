// MarkupElementBase.h: the bases of every markup element that takes input or
// space: routed events with their argument objects and delegates, the input
// element (handlers, routed events, style triggers), the visual (offset,
// render size, bounding rectangle, hit test, render walk), the UI element
// (measure and arrange with dirty tracking and invalidation) and the
// framework element (sizes, margins, alignments, clipping), with the
// thickness value. No Windows header.
#pragma once

#include <utility>
#include <vector>

#include "toolkit/markup/MarkupDrawing.h"
#include "toolkit/markup/MarkupObject.h"
#include "toolkit/markup/MarkupProperty.h"

class CKitMarkupContext;
class CKitMarkupInputElement;
class CKitMarkupStyle;

using MarkupProperty = CKitMarkupDependencyProperty*;

// Unlimited layout size; any size above kMarkupHalfInfinity counts as unlimited.
constexpr int kMarkupInfinity = 0x7FFFFFFF;
constexpr int kMarkupHalfInfinity = 0x3FFFFFFF;

// A routed event: registered like a property but without a value slot.
class CKitMarkupRoutedEvent : public CKitMarkupDependencyProperty {
public:
    CKitMarkupType* GetType() const override;
    bool IsEvent() const override { return true; }
    // nStrategy 0 is direct, 1 bubbles.
    static CKitMarkupRoutedEvent* RegisterRoutedEvent(const wchar_t* lpszName, int nStrategy,
                                                      CKitMarkupType* pOwnerType);
};

// ---------------------------------------------------------------------------
// Event arguments and delegates (markup objects without a type of their own)

class CKitMarkupRoutedEventArgs : public CKitMarkupObject {
public:
    // Holds a reference on the source.
    CKitMarkupRoutedEventArgs(CKitMarkupRoutedEvent* pEvent, CKitMarkupObject* pSource);
    ~CKitMarkupRoutedEventArgs() override;
    CKitMarkupRoutedEvent* GetRoutedEvent() const { return m_pEvent; }
    CKitMarkupObject* GetSource() const { return m_pSource; }
    bool IsHandled() const { return m_bHandled != 0; }
    void SetHandled(bool bHandled = true) { m_bHandled = bHandled ? 1 : 0; }

protected:
    CKitMarkupRoutedEvent* m_pEvent;
    CKitMarkupObject* m_pSource;
    int m_bHandled = 0;
};

class CKitMarkupMouseEventArgs : public CKitMarkupRoutedEventArgs {
public:
    CKitMarkupMouseEventArgs(CKitMarkupRoutedEvent* pEvent, CKitMarkupObject* pSource, HWND__* hWnd = nullptr,
                             int x = 0, int y = 0)
        : CKitMarkupRoutedEventArgs(pEvent, pSource), m_hWnd(hWnd), m_x(x), m_y(y) {}
    // The position in the element's own coordinates (the host position
    // minus the visual offsets of the element and its visual ancestors).
    MarkupPointI GetPosition(CKitMarkupObject* pElement) const;
    HWND__* m_hWnd;
    int m_x;
    int m_y;
};

class CKitMarkupMouseButtonEventArgs : public CKitMarkupMouseEventArgs {
public:
    using CKitMarkupMouseEventArgs::CKitMarkupMouseEventArgs;
};

class CKitMarkupMouseWheelEventArgs : public CKitMarkupMouseEventArgs {
public:
    CKitMarkupMouseWheelEventArgs(CKitMarkupObject* pSource, int nDelta)
        : CKitMarkupMouseEventArgs(nullptr, pSource), m_nDelta(nDelta) {}
    int m_nDelta;
};

class CKitMarkupQueryCursorEventArgs : public CKitMarkupMouseEventArgs {
public:
    explicit CKitMarkupQueryCursorEventArgs(CKitMarkupObject* pSource) : CKitMarkupMouseEventArgs(nullptr, pSource) {}
    HICON__* m_hCursor = nullptr;
};

// A handler: the hosting code registers delegates with the context by name.
class CKitMarkupDelegate : public CKitMarkupObject {
public:
    virtual void Invoke(CKitMarkupObject* pSender, CKitMarkupRoutedEventArgs* pArgs);
};

// Routed event → delegates (each held with a reference), in registration order.
struct MarkupHandlerMap {
    std::vector<std::pair<CKitMarkupObject*, std::vector<CKitMarkupDelegate*>>> lists;
    ~MarkupHandlerMap();
    void Add(CKitMarkupObject* pEvent, CKitMarkupDelegate* pDelegate);
    const std::vector<CKitMarkupDelegate*>* Find(const CKitMarkupObject* pEvent) const;
};

// Calls every delegate of the arguments' event in list order; the handled
// flag does not stop the list.
void InvokeHandlers(const MarkupHandlerMap* pMap, CKitMarkupObject* pSender, CKitMarkupRoutedEventArgs* pArgs);

// ---------------------------------------------------------------------------
// Input elements

class CKitMarkupInputElement : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupInputElement)
public:
    ~CKitMarkupInputElement() override;
    CKitMarkupObject* GetValueCore(CKitMarkupDependencyProperty* pProperty) const override;
    void SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                           CKitMarkupObject* pValue) override;
    void OnFinalRelease() override;
    virtual void OnMouseLeave(CKitMarkupMouseEventArgs* pArgs);
    virtual void OnMouseEnter(CKitMarkupMouseEventArgs* pArgs);
    virtual void OnMouseMove(CKitMarkupMouseEventArgs* pArgs) {}
    virtual void OnQueryCursor(CKitMarkupQueryCursorEventArgs* pArgs);
    virtual void OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs*) {}
    virtual void OnMouseRightButtonUp(CKitMarkupMouseButtonEventArgs*) {}
    virtual void OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs*) {}
    virtual void OnMouseRightButtonDown(CKitMarkupMouseButtonEventArgs*) {}
    virtual void OnLostMouseCapture(CKitMarkupMouseEventArgs*) {}
    virtual void OnMouseWheel(CKitMarkupMouseWheelEventArgs*) {}
    // The element hit at a point in the visual parent's coordinates; none here.
    virtual CKitMarkupInputElement* InputHitTest(int x, int y) { return nullptr; }
    virtual void ApplyStyle();

    CKitMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
    // Set by the context that created the element (the context's reference
    // is managed by the context).
    void SetMarkupContext(CKitMarkupContext* pContext) { m_pMarkupContext = pContext; }
    // Creates an object through this element's context (or the type's
    // factory when the element has none).
    CKitMarkupObject* CreateMarkupObject(CKitMarkupType* pType) const;

    // Takes over the delegate's reference.
    void AddHandler(CKitMarkupRoutedEvent* pEvent, CKitMarkupDelegate* pDelegate);
    void RaiseEvent(CKitMarkupRoutedEventArgs* pArgs);
    const MarkupHandlerMap* GetHandlers() const { return m_pHandlers; }
    void CaptureMouse();
    void ReleaseMouseCapture();
    void Focus();

    // Style triggers.
    void ApplyTriggers(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pNewValue);
    bool CollectActiveTriggers(CKitMarkupStyle* pStyle, CKitMarkupDependencyProperty* pProperty,
                               CKitMarkupObject* pValue);
    int GetActiveTriggerCount() const;
    CKitMarkupStyle* GetStyle() const { return m_pStyle; }
    void SetStyle(CKitMarkupStyle* pStyle) { m_pStyle = pStyle; }

    static inline MarkupProperty m_pCursorProperty = nullptr, m_pIsMouseOverProperty = nullptr,
                                 m_pResourcesProperty = nullptr, m_pStyleProperty = nullptr,
                                 m_pIsKeyboardFocusedProperty = nullptr, m_pIsFocusableProperty = nullptr,
                                 m_pToolTipProperty = nullptr;
    static inline CKitMarkupRoutedEvent *m_pMouseLeaveEvent = nullptr, *m_pMouseEnterEvent = nullptr,
                                        *m_pMouseLeftButtonUpEvent = nullptr, *m_pMouseLeftButtonDownEvent = nullptr,
                                        *m_pMouseRightButtonUpEvent = nullptr, *m_pMouseRightButtonDownEvent = nullptr,
                                        *m_pMouseMoveEvent = nullptr, *m_pLostMouseCaptureEvent = nullptr;

private:
    MarkupHandlerMap* m_pHandlers = nullptr;
    CKitMarkupContext* m_pMarkupContext = nullptr;
    CKitMarkupCollection* m_pActiveTriggers = nullptr;
    CKitMarkupProperties* m_pTriggerStore = nullptr;
    CKitMarkupStyle* m_pStyle = nullptr;
};

// Visits every logical child first, then styles the object when it is an
// input element. The builder calls it on the tree it built.
void ApplyStyles(CKitMarkupObject* pRoot);

// ---------------------------------------------------------------------------
// Visuals and UI elements

class CKitMarkupVisual : public CKitMarkupInputElement {
    DECLARE_MARKUPTYPE(CKitMarkupVisual)
public:
    CKitMarkupInputElement* InputHitTest(int x, int y) override;
    int GetLogicalChildrenCount() const override { return GetVisualChildrenCount(); }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override { return GetVisualChild(nIndex); }
    virtual int GetVisualChildrenCount() const { return 0; }
    virtual CKitMarkupObject* GetVisualChild(int) const { return nullptr; }
    virtual bool GetLayoutClip(MarkupRect& rc) { return false; }
    virtual void OnRender(CKitMarkupDrawingContext* pDC) {}
    virtual void OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) {}
    virtual CKitMarkupInputElement* InputHitTestOverride(int x, int y) { return this; }
    virtual void HideHostedWindows(CKitMarkupDrawingContext* pDC);

    // The visual child at the index (null when it is none).
    CKitMarkupVisual* GetVisualChildAt(int nIndex) const;
    MarkupPointI GetVisualOffset() const { return m_ptVisualOffset; }
    void SetVisualOffset(int x, int y) { m_ptVisualOffset = {x, y}; }
    MarkupSize GetRenderSize() const { return m_szRender; }
    void SetRenderSize(int cx, int cy) { m_szRender = {cx, cy}; }
    const MarkupRect& GetBoundingRect() const { return m_rcBounding; }
    void UpdateBoundingRect();

protected:
    MarkupPointI m_ptVisualOffset;
    MarkupSize m_szRender;
    MarkupRect m_rcBounding;
};

class CKitMarkupUIElement : public CKitMarkupVisual {
    DECLARE_MARKUPTYPE(CKitMarkupUIElement)
public:
    bool GetLayoutClip(MarkupRect& rc) override;
    virtual void InvalidateArrange();
    virtual void InvalidateVisual();
    virtual void InvalidateMeasure();
    virtual void ArrangeCore(const MarkupRect& rc) { SetRenderSize(rc.Width(), rc.Height()); }
    virtual MarkupSize MeasureCore(CKitMarkupDrawingContext* pDC, int nAvailableWidth, int nAvailableHeight) {
        return {};
    }
    virtual void InvalidateMeasureOverride(CKitMarkupDrawingContext* pDC);

    void Measure(CKitMarkupDrawingContext* pDC, int nAvailableWidth, int nAvailableHeight);
    void Arrange(const MarkupRect& rc);
    void Render(CKitMarkupDrawingContext* pDC);
    CKitMarkupVisual* GetVisualParent() const;

    MarkupSize GetDesiredSize() const { return m_szDesired; }
    const MarkupRect& GetFinalRect() const { return m_rcFinal; }
    // Visibility: 0 Visible, 1 Hidden, 2 Collapsed.
    int GetVisibility() const;
    bool GetClipToBounds() const;
    bool IsMeasureDirty() const { return m_bMeasureDirty; }
    bool IsArrangeDirty() const { return m_bArrangeDirty; }
    bool IsNeverMeasured() const { return m_bNeverMeasured; }

    static inline MarkupProperty m_pClipToBoundsProperty = nullptr, m_pVisibilityProperty = nullptr,
                                 m_pFocusableProperty = nullptr, m_pIsEnabledProperty = nullptr;

protected:
    MarkupSize m_szDesired;
    MarkupRect m_rcFinal;
    bool m_bMeasureDirty = false;
    bool m_bNeverMeasured = true;
    MarkupSize m_szAvailable;
    bool m_bArrangeDirty = false;
    bool m_bNeverArranged = true;
    bool m_bInArrange = false;
    bool m_bInMeasure = false;
};

// ---------------------------------------------------------------------------
// Framework elements

// Four sides: margins, paddings, border thicknesses and corner radii.
class CKitMarkupThickness : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupThickness)
public:
    CKitMarkupThickness() = default;
    explicit CKitMarkupThickness(int nAll) : left(nAll), top(nAll), right(nAll), bottom(nAll) {}
    CKitMarkupThickness(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    bool IsEqual(const CKitMarkupObject* pOther) const override;
    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;
    bool IsZero() const { return !left && !top && !right && !bottom; }
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The shared 0,0,0,0 thickness, with one more reference.
CKitMarkupThickness* GetZeroThickness();
// Shrinks by the thickness without ever giving a negative width or height.
MarkupRect DeflateRectClamped(const MarkupRect& rc, const CKitMarkupThickness* pThickness);

struct MarkupMinMax {
    int maxHeight = kMarkupInfinity, minHeight = 0, maxWidth = kMarkupInfinity, minWidth = 0;
    void Reset() { *this = MarkupMinMax(); }
    void Update(const class CKitMarkupFrameworkElement* pElement);
};

class CKitMarkupFrameworkElement : public CKitMarkupUIElement {
    DECLARE_MARKUPTYPE(CKitMarkupFrameworkElement)
public:
    void OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                           CKitMarkupObject* pNewValue) override;
    bool GetLayoutClip(MarkupRect& rc) override;
    void ArrangeCore(const MarkupRect& rc) override;
    MarkupSize MeasureCore(CKitMarkupDrawingContext* pDC, int nAvailableWidth, int nAvailableHeight) override;
    virtual MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) { return {}; }
    virtual MarkupSize ArrangeOverride(int nWidth, int nHeight) { return {nWidth, nHeight}; }

    const CKitMarkupThickness* GetMargin() const;
    // 0 Left/Top, 1 Center, 2 Right/Bottom, 3 Stretch (also when unset).
    int GetHorizontalAlignment() const;
    int GetVerticalAlignment() const;
    MarkupPointI ComputeAlignmentOffset(int nClientWidth, int nClientHeight, int nInkWidth, int nInkHeight) const;
    // An int property's value, or nDefault when unset.
    int GetIntValue(CKitMarkupDependencyProperty* pProperty, int nDefault) const;
    bool NeedsClip() const { return m_bNeedsClip; }
    const MarkupMinMax& GetMinMax() const { return m_minMax; }

    static inline MarkupProperty m_pMarginProperty = nullptr, m_pHorizontalAlignmentProperty = nullptr,
                                 m_pVerticalAlignmentProperty = nullptr, m_pWidthProperty = nullptr,
                                 m_pHeightProperty = nullptr, m_pMinWidthProperty = nullptr,
                                 m_pMinHeightProperty = nullptr, m_pMaxWidthProperty = nullptr,
                                 m_pMaxHeightProperty = nullptr, m_pTagProperty = nullptr;

protected:
    bool m_bNeedsClip = false;
    MarkupSize m_szUnclipped;
    bool m_bUnclippedValid = false;
    MarkupMinMax m_minMax;
};

// Size subtraction where an unlimited size stays unlimited.
int MarkupSubtractSize(int nAvailable, int nAmount);
