// BnItem.h: CBnItem, the small owner-drawn push button of the switch view: a
// vertical gradient and a PNG picture chosen by its state, a hover state,
// and on release of the left button the parent gets the message whose
// number is the item's control id.
#pragma once

#include <windows.h>

#include "platform/ui/Wnd.h"

class CBnItem : public CWnd {
    DECLARE_DYNAMIC(CBnItem)
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };
    static constexpr UINT_PTR kHoverTimerId = 1000;
    static constexpr UINT kHoverTimerPeriod = 100;
    static constexpr UINT kDividerId = 500;  // shows the horizontal resize cursor

    CBnItem() = default;

    void SetBounds(int x, int y, int width, int height);
    void SetItemRect(int x, int y, int width, int height) { SetBounds(x, y, width, height); }
    void SetImages(int normal, int hover, int pressed, int disabled);
    void SetRotation(int code) { m_nRotation = code; }
    void SetBackground(int flag) { m_bBackground = flag; }
    // Creates the child at the stored bounds; the creation's result.
    BOOL Create(DWORD dwStyle, CWnd* pParentWnd, UINT nID);
    // The same after storing rect as the bounds.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void Enable(BOOL bEnable);

    int GetState() const { return m_nState; }
    // The picture id the current state paints.
    int CurrentImageId() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void RedrawNow();

    int m_x = 0;
    int m_y = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nState = StateNormal;
    int m_nImageNormal = 0;
    int m_nImageHover = 0;
    int m_nImagePressed = 0;
    int m_nImageDisabled = 0;
    int m_nRotation = 0;
    int m_bPressed = 0;
    int m_bBackground = 1;
};
