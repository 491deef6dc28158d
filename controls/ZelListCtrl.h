// ZelListCtrl.h: CZelListCtrl, a report list whose selected rows stay drawn
// in the application's blue whether or not the list has the focus.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "platform/ui/ListCtrl.h"

class CZelListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(CZelListCtrl)
public:
    static constexpr COLORREF kSelectedText = RGB(255, 255, 255);
    static constexpr COLORREF kSelectedBack = RGB(51, 153, 255);
    static constexpr COLORREF kNormalText = RGB(0, 0, 0);
    static constexpr COLORREF kNormalBack = RGB(255, 255, 255);

    CZelListCtrl() = default;

protected:
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
