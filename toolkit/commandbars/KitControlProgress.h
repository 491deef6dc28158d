// KitControlProgress.h: CKitProgressBase, the range and position of a
// progress bar that does not know where it is drawn, and
// CKitControlProgress, a progress bar standing on a command bar as a control.
#pragma once

#include "toolkit/commandbars/KitControl.h"

class CKitProgressPaintManager;

class CKitProgressBase {
public:
    CKitProgressBase() = default;
    CKitProgressBase(const CKitProgressBase&) = delete;
    CKitProgressBase& operator=(const CKitProgressBase&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKitProgressBase() = default;
    virtual void GetProgressRect(CRect& rc) = 0;
    virtual void RedrawProgress() = 0;
    virtual CKitProgressPaintManager* GetProgressPaintManager() = 0;

    // Clamped to the range; an unchanged position redraws nothing.
    void SetPos(int nPos);
    int GetPos() const { return m_nPos; }
    // The position is left as it is (the drawing keeps the fill within the bar).
    void SetRange(int nMin, int nMax);
    void GetRange(int& nMin, int& nMax) const
    {
        nMin = m_nMin;
        nMax = m_nMax;
    }

protected:
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
};

class CKitControlProgress : public CKitControl, public CKitProgressBase {
    DECLARE_DYNCREATE(CKitControlProgress)
public:
    CKitControlProgress();

    CSize GetSize(CDC* pDC) override;
    void Draw(CDC* pDC) override;
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;

    void GetProgressRect(CRect& rc) override { rc = GetRect(); }
    void RedrawProgress() override { RedrawParent(FALSE); }
    CKitProgressPaintManager* GetProgressPaintManager() override;
};
