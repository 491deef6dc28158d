// DefaultTheme.h: CKitDefaultTheme, the look the process-wide paint manager
// gets when nothing else is asked for: bars in the button face whose controls
// rise and sink with 3D edges, classic menus with a highlight row and the
// checked-button halftone.
#pragma once

#include "toolkit/commandbars/themes/PaintManager.h"

class CKitDefaultTheme : public CKitPaintManager {
public:
    CKitDefaultTheme();

    void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) override;
    CSize DrawCommandListItem(CDC* pDC, CKitControl* pControl, CRect rc, BOOL bSelected, BOOL bDraw,
        CKitImageManager* pImageManager) override;
    void FillCommandBarBackground(CDC* pDC, CKitCommandBar* pBar) override;
    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    void DrawStateRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
        BOOL bPopuped, int barType, int barPosition) override;
    CSize DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCommandBarSeparator(CDC* pDC, CKitCommandBar* pBar, CKitControl* pControl, BOOL bDraw) override;
    void AdjustExcludeRect(CRect& rc, CKitControl* pControl, BOOL bVertical) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw) override;
    int DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags) override;
    void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL bSelected, BOOL bPressed,
        BOOL bEnabled = TRUE, BOOL bChecked = FALSE, BOOL bPopuped = FALSE, BOOL bToolBarImage = TRUE) override;
    CSize DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw) override;
    CSize DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw) override;
    CSize DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw) override;
    CRect GetCommandBarBorders(CKitCommandBar* pBar) override;
    CSize GetPopupBarImageCellSize(CKitCommandBar* pBar) override;
    CSize DrawSpecialControl(CDC* pDC, int controlType, CKitControl* pButton, CKitCommandBar* pBar, BOOL bDraw,
        LPVOID lpParam) override;
    int GetThemeKind() const override { return 0; }
    void RefreshMetrics() override;

    // The frame of an edit or combo field, a combo's drop-down button and an
    // edit's spin buttons.
    virtual void DrawControlEditFrame(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected);
    virtual void DrawComboDropDownButton(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, BOOL bPopuped);
    virtual void DrawEditSpinButtons(CDC* pDC, CKitControlEdit* pEdit);

    // The spin buttons' rectangle of an edit: at the right of its field.
    static CRect AFXAPI GetSpinButtonsRect(CKitControlEdit* pEdit);

protected:
    void DrawHalftone(CDC* pDC, CRect rc);
    void DrawSunken(CDC* pDC, CRect rc) { Draw3dRectangle(pDC, rc, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT); }
    void DrawRaised(CDC* pDC, CRect rc) { Draw3dRectangle(pDC, rc, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW); }

    int m_nMenuGlyphColor;  // check glyphs, popup arrows and popup captions
};
