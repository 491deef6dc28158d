// MySliderCtrl.h: CMySliderCtrl, a slider that tells its parent when the left
// button is released over it (WM_SLIDER_RELEASED), and CItemResize, the
// echo window's rectangle-and-items record.
#pragma once

#include <windows.h>

#include "platform/core/Object.h"
#include "platform/ui/SliderCtrl.h"

// Sent to the slider's parent; wParam = the CMySliderCtrl*, lParam = 0.
constexpr UINT WM_SLIDER_RELEASED = 0x4C8;

class CMySliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CMySliderCtrl)
public:
    CMySliderCtrl() = default;

protected:
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// One 24-byte entry of CItemResize's list.
struct ItemResizeEntry {
    unsigned char bytes[24];
};
static_assert(sizeof(ItemResizeEntry) == 24);

class CItemResize : public CObject {
public:
    CItemResize() = default;
    ~CItemResize() override;
    CItemResize(const CItemResize&) = delete;
    CItemResize& operator=(const CItemResize&) = delete;

    RECT m_rect{0, 0, 0, 0};
    ItemResizeEntry* m_pItems = nullptr;  // owned, m_nItems entries
    int m_nItems = 0;
};
