// VisualStudio6Theme.cpp: the double gripper of docked bars — two raised
// bars 3 px wide, 1 px apart.
#include "toolkit/commandbars/themes/VisualStudio6Theme.h"

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"

// Both measures and draws the gripper of a docked bar: the size comes back whether or not bDraw is
// set, and dialog bars and bars in other positions are left to the base theme.
CSize CKitVisualStudio6Theme::DrawFloatingBarCaption(CDC* pDC, CKitCommandBar* pBar, BOOL bDraw)
{
    const int position = pBar->GetPosition();
    if (pBar->IsDialogBar() || (position != barTop && position != barBottom && position != barLeft &&
                                   position != barRight))
        return CKitDefaultTheme::DrawFloatingBarCaption(pDC, pBar, bDraw);
    CRect rc(0, 0, 0, 0);
    if (pBar->GetSafeHwnd() != nullptr)
        pBar->GetClientRect(&rc);
    const BOOL bHorizontal = position == barTop || position == barBottom;
    if (bDraw) {
        for (int offset : {3, 7}) {
            if (bHorizontal)
                DrawRaised(pDC, CRect(offset, 3, offset + 3, rc.Height() - 3));
            else
                DrawRaised(pDC, CRect(3, offset, rc.Width() - 3, offset + 3));
        }
    }
    // The raised bars start at 3 and 7 and end at 6 and 10, so 10 pixels hold both.
    return bHorizontal ? CSize(10, 0) : CSize(0, 10);
}
