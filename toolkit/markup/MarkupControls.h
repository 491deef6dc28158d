// MarkupControls.h: the clickable markup controls (button base, button,
// toggle button, check box, radio button) and the scroll viewer with its
// scroll bars and gripper. Layout, mouse and state logic is Windows-free
// (MarkupControls.cpp); drawing, the theme and the scroll bar's tracking
// loop are MarkupControls_win.cpp's.
#pragma once

#include "toolkit/markup/MarkupElements.h"

// Press, capture and "Click".
class CKitMarkupButtonBase : public CKitMarkupContentControl {
    DECLARE_MARKUPTYPE(CKitMarkupButtonBase)
public:
    CKitMarkupButtonBase();
    ~CKitMarkupButtonBase() override;
    void OnMouseLeave(CKitMarkupMouseEventArgs* pArgs) override;
    void OnMouseEnter(CKitMarkupMouseEventArgs* pArgs) override;
    void OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs* pArgs) override;
    void OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) override;
    void OnLostMouseCapture(CKitMarkupMouseEventArgs* pArgs) override;
    virtual void OnClick();

    void SetPushed(bool bPushed);
    bool IsPushed() const { return m_bPushed != 0; }
    // Public because RenderCheckLike, a file-local helper and not a member, reads a button's state
    // through it.
    bool GetBool(CKitMarkupDependencyProperty* pProperty) const;
    // Opens the "BUTTON" visual style again (MarkupControls_win.cpp).
    void ReopenTheme();
    // Whether the visual style draws (null natively).
    bool IsThemed() const;

    static inline CKitMarkupRoutedEvent* m_pClickEvent = nullptr;
    static inline MarkupProperty m_pIsPressedProperty = nullptr;

protected:
    // Painting reads m_pIsPressedProperty and not this field, so changing the field alone leaves
    // the button's look as it was.
    int m_bPushed = 0;
    // Painting likewise takes the hover state from m_pIsMouseOverProperty, not from here.
    int m_bMouseOver = 0;
    // Kept as void* so that this header needs no theme type. ReopenTheme creates the object and
    // the Windows destructor deletes it after casting it back; null means classic drawing.
    void* m_pTheme = nullptr;  // the owned theme wrapper
};

// Painting prefers a background brush, then the visual style, then classic system colours, so a
// set brush wins even when a theme is active.
class CKitMarkupButton : public CKitMarkupButtonBase {
    DECLARE_MARKUPTYPE(CKitMarkupButton)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    void OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
};

// "IsChecked": 0 false, 1 true, 2 indeterminate.
class CKitMarkupToggleButton : public CKitMarkupButtonBase {
    DECLARE_MARKUPTYPE(CKitMarkupToggleButton)
public:
    void OnClick() override;
    virtual void OnToggle();
    virtual void OnChecked();
    virtual void OnUnchecked();
    virtual void OnIndeterminate();
    // An int because of the third value. Compare with 1 to ask for "checked", since indeterminate
    // is nonzero too.
    int GetIsChecked() const;
    void SetIsChecked(int nValue);

    static inline CKitMarkupRoutedEvent *m_pCheckedEvent = nullptr, *m_pUncheckedEvent = nullptr,
                                        *m_pIndeterminateEvent = nullptr;
    static inline MarkupProperty m_pIsCheckedProperty = nullptr, m_pIsThreeStateProperty = nullptr;

protected:
    void RaiseStateEvent(CKitMarkupRoutedEvent* pEvent);
};

class CKitMarkupCheckBox : public CKitMarkupToggleButton {
    DECLARE_MARKUPTYPE(CKitMarkupCheckBox)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    void OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
};

// Painting treats any nonzero IsChecked as selected, so the value 2 has no look of its own here.
class CKitMarkupRadioButton : public CKitMarkupToggleButton {
    DECLARE_MARKUPTYPE(CKitMarkupRadioButton)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    void OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;
    void OnToggle() override;
    void OnChecked() override;
    void UncheckSiblingRadioButtons();
};

// ---------------------------------------------------------------------------
// Scrolling

// Laid out as the platform's SCROLLINFO.
struct MarkupScrollInfo {
    // The order and sizes of the fields must stay as they are for the match to hold. cbSize starts
    // at 0, while the platform's own scroll functions expect the structure's size in it.
    unsigned cbSize = 0, fMask = 0;
    int nMin = 0, nMax = 0;
    unsigned nPage = 0;
    int nPos = 0, nTrackPos = 0;
};

// The bar's geometry. pxTop and pxBottom run along the scrolling direction and pxLeft and pxRight
// across it, for horizontal bars too. Hit testing in StartTracking relies on the order pxTop,
// pxUpArrow, pxThumbTop, pxThumbBottom, pxDownArrow, pxBottom. pxUpArrow is where the first arrow
// ends and pxDownArrow where the second begins, so the track lies between them.
struct ScrollBarPosInfo {
    int posMin = 0, posMax = 0, page = 0, pos = 0;
    int pxTop = 0, pxBottom = 0, pxLeft = 0, pxRight = 0;
    // Thumb length along the bar; a drag is refused when the track is no longer than this.
    int cpxThumb = 0;
    int pxUpArrow = 0, pxDownArrow = 0;
    // Thumb position when a drag began, to which TrackThumb returns the thumb when the mouse
    // strays too far.
    int pxStart = 0;
    int pxThumbBottom = 0, pxThumbTop = 0;
    int pxPopup = 0;
    // Length of the thumb's travel: its leading edge may lie from pxMin to pxMin + cpx.
    int cpx = 0;
    int pxMin = 0;
    MarkupRect rc;
    // The kScrollHit code of the part under the mouse or being pressed; 0 matches no part, as the
    // codes start at 60.
    int ht = 0;
    int fVert = 0;
};

// State of one press on the bar. It exists only while StartTracking runs, which creates and
// deletes it.
struct ScrollBarTrackInfo {
    // Whether the mouse is over the pressed arrow or page area; repeat scrolling pauses while this
    // is 0.
    int bHitInside = 0;
    MarkupRect rcTrack;
    int nCommand = -1;
    uintptr_t nTimerId = 0;
    // Added to the mouse coordinate to get the thumb's leading edge, so it is normally zero or
    // negative.
    int nThumbOffset = 0;
    int pxOld = 0;
    // EndTracking reports posOld as the final position of a thumb drag.
    int posOld = 0, posNew = 0;
    HWND__* hWnd = nullptr;
    int bThumbTracking = 0;
    ScrollBarPosInfo* pPosInfo = nullptr;
};

// Hit codes and scroll commands.
enum : int { kScrollHitUpArrow = 60, kScrollHitDownArrow, kScrollHitPageUp, kScrollHitPageDown, kScrollHitThumb };
// Numbered from 0 in the same order as the platform's SB_ codes, from SB_LINEUP to SB_ENDSCROLL,
// so inserting a value would break the match.
enum : int { kScrollLineUp, kScrollLineDown, kScrollPageUp, kScrollPageDown, kScrollThumbPosition, kScrollThumbTrack,
             kScrollTop, kScrollBottom, kScrollEnd };

class CKitMarkupScrollBar : public CKitMarkupControl {
    DECLARE_MARKUPTYPE(CKitMarkupScrollBar)
public:
    ~CKitMarkupScrollBar() override;
    void OnMouseLeave(CKitMarkupMouseEventArgs* pArgs) override;
    void OnMouseMove(CKitMarkupMouseEventArgs* pArgs) override;
    // Empty because the loop in StartTracking receives the button release itself and ends the
    // tracking there.
    void OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs*) override {}
    void OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) override;
    void OnRender(CKitMarkupDrawingContext* pDC) override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;

    void CalcScrollBarInfo(const MarkupRect& rc);
    int HitTest(int x, int y) const;
    bool IsScrollable() const;
    int PixelToPos(int px) const;
    // The modal mouse-tracking loop (MarkupControls_win.cpp).
    void StartTracking(HWND__* hWnd, int x, int y, bool bShift);
    // Takes mouse messages, or 0 from OnTrackTimer to refresh the inside state without a new
    // message.
    void TrackBox(unsigned message, int x, int y);
    void TrackThumb(unsigned message, int x, int y);
    void OnTrackTimer();
    void MoveThumb(int px);
    void EndTracking();
    void NotifyScroll(int nCommand, int nPos);
    void SetScrollInfo(const MarkupScrollInfo& info);
    const MarkupScrollInfo& GetScrollInfo() const { return m_scrollInfo; }
    const ScrollBarPosInfo& GetPosInfo() const { return m_posInfo; }
    int m_nOrientation = 1;  // 1 vertical, 0 horizontal

private:
    ScrollBarPosInfo m_posInfo;
    // Non-null only during a press; it also blocks a second StartTracking and switches off hover
    // drawing.
    ScrollBarTrackInfo* m_pTracking = nullptr;
    MarkupScrollInfo m_scrollInfo;
};

class CKitMarkupScrollBarGripper : public CKitMarkupUIElement {
    DECLARE_MARKUPTYPE(CKitMarkupScrollBarGripper)
public:
    void OnRender(CKitMarkupDrawingContext* pDC) override;
};

class CKitMarkupScrollViewer : public CKitMarkupContentControl {
    DECLARE_MARKUPTYPE(CKitMarkupScrollViewer)
public:
    CKitMarkupScrollViewer();
    ~CKitMarkupScrollViewer() override;
    void OnMouseWheel(CKitMarkupMouseWheelEventArgs* pArgs) override;
    int GetVisualChildrenCount() const override;
    CKitMarkupObject* GetVisualChild(int nIndex) const override;
    MarkupSize MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) override;
    MarkupSize ArrangeOverride(int nWidth, int nHeight) override;

    CKitMarkupScrollBar* EnsureScrollBar(bool bVertical);
    void OnScroll(bool bVertical, int nCommand, int nPos);
    void SetOffset(bool bVertical, int nValue);
    int GetOffset(bool bVertical) const { return bVertical ? m_nVerticalOffset : m_nHorizontalOffset; }
    int GetMaxOffset(bool bVertical) const;
    // May return null, since both bar pointers start out empty.
    CKitMarkupScrollBar* GetScrollBar(bool bVertical) const { return bVertical ? m_pVerticalBar : m_pHorizontalBar; }

    static inline MarkupProperty m_pVerticalVisibilityProperty = nullptr, m_pHorizontalVisibilityProperty = nullptr;

private:
    void ReleaseBar(CKitMarkupScrollBar*& pBar);

    CKitMarkupScrollBar* m_pVerticalBar = nullptr;
    CKitMarkupScrollBar* m_pHorizontalBar = nullptr;
    CKitMarkupScrollBarGripper* m_pGripper = nullptr;
    int m_nHorizontalOffset = 0;
    int m_nVerticalOffset = 0;
};

// The platform's metrics and theme for the controls (MarkupControls_win.cpp;
// fixed values natively).
int MarkupGetSystemMetrics(int nIndex);
