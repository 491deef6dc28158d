// KitRibbonGroupGallery.cpp: a gallery standing in a ribbon group. When the
// groups of a tab fit with room to spare, the last gallery of a group that
// may grow (its width may be resized) widens by whole entries, at most to
// one row of all its entries; the width holds for that layout only, so a
// narrower window gets the gallery's own width back. Narrowed further, a
// gallery folds into a large popup button (the group's reduction).
#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitControlGallery.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/RibbonLayoutMath.h"

namespace {

// The gallery's resizable kind: bit 0, its width may change.
const int kResizableWidth = 0x01;

}  // namespace

BOOL CKitRibbonGroup::Expand(CDC* pDC, int nSpare)
{
    if (!m_pLayout)
        return FALSE;
    for (size_t i = m_arrLayoutControls.size(); i-- > 0;) {
        auto* pGallery = dynamic_cast<CKitControlGallery*>(m_arrLayoutControls[i]);
        ribbonlayout::Record& r = m_pLayout->records[i];
        if (pGallery == nullptr || r.hidden || pGallery->IsShownAsButton() || pGallery->GetItemCount() == 0
            || (pGallery->GetResizable() & kResizableWidth) == 0)
            continue;
        // One row of all its entries (labels head rows of their own).
        CKitGalleryItemSet* pItems = pGallery->GetItems();
        int nEntries = 0;
        for (int j = 0; j < pItems->GetItemCount(); ++j)
            nEntries += pItems->GetItem(j)->m_bLabel ? 0 : 1;
        const CRect rcBorders = pGallery->GetBorders();
        const int nWidth = ribbonlayout::ExpandedGalleryWidth(pGallery->GetSize(pDC).cx, pItems->m_nItemWidth,
            nEntries, rcBorders.left + rcBorders.right, nSpare);
        if (nWidth < 0)
            return FALSE;
        pGallery->SetGroupWidth(nWidth);
        r.size.cx = nWidth;
        return TRUE;
    }
    return FALSE;
}
