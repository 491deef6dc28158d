// KitRibbonCaption.h: CKitRibbonBarControlCaptionButton, one of the window's
// caption buttons (close, restore, maximize, minimize) that the ribbon puts
// in its caption band while the frame hook draws the frame: it sends its
// system command to the site window and is drawn by the frame painter.
#pragma once
#include <windows.h>

#include "toolkit/commandbars/KitControlButton.h"

class CKitRibbonBarControlCaptionButton : public CKitControlButton {
    DECLARE_DYNCREATE(CKitRibbonBarControlCaptionButton)
public:
    CKitRibbonBarControlCaptionButton();

    // Posts WM_SYSCOMMAND with the button's id to the site window.
    void OnExecute() override;
    // The frame painter's caption button, disabled while the frame is
    // inactive.
    void Draw(CDC* pDC) override;
    BOOL IsCustomizeDragAllowed() const override { return FALSE; }
    // Only its own text (the system menu's), never another source.
    CString GetTooltip() const override { return GetTooltipText(); }
};
