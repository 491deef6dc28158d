// A window-less tab strip host for the tab tests: it lays itself out into
// `bounds` with a measuring DC and invalidates `hwnd` when asked to redraw.
#pragma once
#include <windows.h>

#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/controls/KitTabManager.h"
#include "toolkit/controls/KitTabPaintManager.h"

namespace toolkittest {

class TestTabs : public CKitTabManager {
public:
    explicit TestTabs(CKitTabPaintManager* pPaint) : paint(pPaint) { paint->AddManager(this); }
    ~TestTabs() override { paint->RemoveManager(this); }

    CKitTabPaintManager* GetPaintManager() const override { return paint; }
    void Reposition() override
    {
        ++repositions;
        if (bounds.IsRectEmpty())
            return;
        paint->RepositionTabControl(this, measure.DC(), bounds);
    }
    void RedrawControl(LPCRECT lpRect, BOOL) override
    {
        if (hwnd != nullptr)
            ::InvalidateRect(hwnd, lpRect, FALSE);
    }
    BOOL DrawIcon(CDC*, CPoint, CKitTabManagerItem*, BOOL, CSize&) const override { return FALSE; }

    void Add(int count)
    {
        for (int i = 0; i < count; ++i) {
            CKitTabManagerItem* pItem = AddItem(-1);
            pItem->m_strCaption.Format(L"Tab %d", i + 1);
        }
    }

    CKitTabPaintManager* paint;
    PixelCanvas measure{1, 1};
    HWND hwnd = nullptr;
    CRect bounds;
    int repositions = 0;
};

} // namespace toolkittest
