// OfficeTheme.h: CKitOfficeTheme, the flat look — bars in their own face
// with rounded corners, flat highlight boxes in the highlight colours, popup
// bars with an icon column and a border that opens where the popup touches
// the button that opened it, faded and shadowed images. The gradient themes
// derive from it.
#pragma once

#include "toolkit/commandbars/themes/PaintManager.h"

class CKitOfficeTheme : public CKitPaintManager {
public:
    CKitOfficeTheme();

    CSize DrawPopupBarControl(CDC* pDC, CKitControl* pControl, BOOL bDraw) override;
    void DrawSplitButtonFrame(CDC* pDC, CKitControl* pControl, CRect rc) override;
    CSize DrawComboBoxControl(CDC* pDC, CKitControlComboBox* pComboBox, BOOL bDraw) override;
    CSize DrawEditControl(CDC* pDC, CKitControlEdit* pEdit, BOOL bDraw) override;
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
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane) override;
    void DrawStatusBarPaneSeparator(CDC* pDC, CRect rc, CKitStatusBarPane* pPane) override;
    CSize DrawTearOffGripper(CDC* pDC, CRect rcGripper, BOOL bSelected, BOOL bDraw) override;
    int DrawPopupResizeGripper(CDC* pDC, CRect rcGripper, int nFlags) override;
    void DrawImage(CDC* pDC, CPoint pt, CSize sz, CKitImageManagerIcon* pImage, BOOL bSelected, BOOL bPressed,
        BOOL bEnabled = TRUE, BOOL bChecked = FALSE, BOOL bPopuped = FALSE, BOOL bToolBarImage = TRUE) override;
    CSize DrawCommandBarGripper(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw) override;
    CSize DrawCheckBoxMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, BOOL bChecked,
        BOOL bEnabled) override;
    CSize DrawRadioButtonMark(CDC* pDC, CRect rc, BOOL bDraw, BOOL bSelected, BOOL bPressed, BOOL bChecked,
        BOOL bEnabled) override;
    void FillIconColumn(CDC* pDC, int x, int y, int cx, int cy, BOOL bExpanded) override;
    int GetThemeKind() const override { return 1; }

    // The divider of a split item on a popup bar, the arrow of an item that
    // opens a submenu, and the face of a label on a popup bar.
    virtual void DrawSplitPopupSeparator(CDC* pDC, CKitControl* pControl);
    virtual void DrawSubmenuArrow(CDC* pDC, CKitControl* pControl);
    virtual void FillPopupLabel(CDC* pDC, CRect rc);

protected:
    // Opens a popup's border where it touches the tool-bar button that
    // opened it (not where a submenu touches its popup).
    void FillOwnerJoint(CDC* pDC, CKitCommandBar* pPopup, int nColor);
};
