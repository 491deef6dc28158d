// KitScrollBase.h: CKitScrollBase, a window-less scroll bar that a control
// embeds as a second base: it keeps one bar's geometry (arrows, track, thumb
// and an optional popup button), hit-tests points and runs the modal mouse
// tracking with auto-repeat and thumb dragging; the owner answers its
// rectangle, range and window and performs the scroll commands. The
// arithmetic is RangeControlMath's.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/Geometry.h"
#include "toolkit/commandbars/RangeControlMath.h"

class CDC;
class CWnd;
class CKitScrollBarPaintManager;

// The geometry record of a bar (see RangeControlMath.h for its fields).
typedef rangemath::ScrollGeometry KIT_SCROLLBARGEOMETRY;

// Window timers of the tracking loop, on the bar's window.
const UINT_PTR KIT_SCROLLBAR_REPEAT_TIMER = 23345;
const UINT_PTR KIT_SCROLLBAR_ANIMATION_TIMER = 23346;

class CKitScrollBase {
public:
    // What the bar records while it has the mouse.
    struct CTrackInfo {
        HWND hWndTrack = nullptr;
        CRect rcRepeat;          // the part that repeats, across the whole bar
        BOOL bHitInside = FALSE; // the cursor is inside rcRepeat
        int nCommand = -1;
        UINT_PTR nTimer = 0;
        BOOL bTrackThumb = FALSE;
        int nThumbOffset = 0;    // thumb start minus the cursor
        int pxThumb = 0;         // the dragged thumb's start
        int posTrack = 0;        // the last position reported while dragging
        int posNew = 0;
        CRect rcDrag;            // where the dragged thumb follows the cursor
        KIT_SCROLLBARGEOMETRY* pSBInfo = nullptr;
    };
    // Slider tick marks: range values.
    struct CTicks {
        std::vector<int> values;
    };

    CKitScrollBase();
    CKitScrollBase(const CKitScrollBase&) = delete;
    CKitScrollBase& operator=(const CKitScrollBase&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKitScrollBase();
    virtual BOOL IsScrollBarEnabled() const = 0;
    virtual CWnd* GetParentWindow() const = 0;
    virtual void OnAnimationTick() {}
    virtual void GetScrollBarRect(CRect& rc) = 0;
    virtual void GetScrollInfo(SCROLLINFO* pSI) = 0;
    virtual void DoScroll(int nCommand, int nPos) = 0;
    virtual void RedrawScrollBar() = 0;
    virtual void CalcScrollBarInfo(LPRECT lprc, KIT_SCROLLBARGEOMETRY* pSBInfo, SCROLLINFO* pSI);
    virtual CKitScrollBarPaintManager* GetScrollBarPaintManager() const = 0;

    // Asks the owner for the rectangle and the range and lays the bar out.
    void UpdateScrollBarInfo();
    int HitTest(CPoint point) const;
    // The modal tracking that a left-button press at a client point of hWnd
    // starts; bShift makes a press on the track grab the thumb at the cursor.
    void PerformTrack(HWND hWnd, CPoint point, KIT_SCROLLBARGEOMETRY* pSBInfo, BOOL bShift);
    // The look: the explicit one when set, else by the paint manager's theme
    // (0 flat 3D = 2, 5 and 6 resource = 5, any other system theme = 3).
    int GetScrollBarStyle() const;
    void SetScrollBarStyle(int nStyle) { m_nBarStyle = nStyle; }

    // Attributes.
    KIT_SCROLLBARGEOMETRY* GetScrollBarInfo() { return &m_spi; }
    const KIT_SCROLLBARGEOMETRY* GetScrollBarInfo() const { return &m_spi; }
    const CTrackInfo* GetTrackInfo() const { return m_pSBTrack; }
    BOOL IsAnimating() const { return m_bAnimation; }
    void SetAnimating(BOOL bAnimation) { m_bAnimation = bAnimation; }
    // The repeat interval in use (0 until the first tracking).
    int GetRepeatInterval() const { return m_nTimerElapse; }
    const CTicks* GetTicks() const { return m_pTicks; }
    void SetTicks(const int* pValues, int nCount);

protected:
    KIT_SCROLLBARGEOMETRY m_spi;
    CTrackInfo* m_pSBTrack;
    int m_nBarStyle;
    BOOL m_bAnimation;
    int m_nTimerElapse;
    CTicks* m_pTicks;

private:
    // Follows the cursor over the repeating part; TRUE when it came onto it.
    BOOL TrackCursor(CPoint point);
    void ButtonStep(UINT message, CPoint point);
    void RepeatTick();
    void ThumbMove(UINT message, WPARAM wParam, CPoint point);
    void EndTrack();
    void IssueRepeated(int nDelay);
    BOOL TrackingWindowAlive() const;
};
