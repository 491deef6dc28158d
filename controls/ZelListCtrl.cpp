// ZelListCtrl.cpp: CZelListCtrl (see ZelListCtrl.h).
#include "controls/ZelListCtrl.h"

// Colours list rows through custom draw, which the list runs in stages. The answer for the whole
// control requests a call per row, the answer for a row requests one per cell, and the cell stage
// sets the colours. Were either earlier answer CDRF_DODEFAULT, the cell stage would not come.
IMPLEMENT_DYNAMIC(CZelListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CZelListCtrl, CListCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

void CZelListCtrl::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYSUBITEMDRAW;
        return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        const int row = static_cast<int>(draw->nmcd.dwItemSpec);
        bool selected = false;
        // Walked again for each cell, up to the first match; with nothing selected the row gets
        // the normal colours.
        POSITION pos = GetFirstSelectedItemPosition();
        while (pos != nullptr && !selected)
            selected = GetNextSelectedItem(pos) == row;
        draw->clrText = selected ? kSelectedText : kNormalText;
        draw->clrTextBk = selected ? kSelectedBack : kNormalBack;
        // The system would paint its own (grey when unfocused) selection
        // over these colours: the row is drawn as unselected.
        if (selected)
            draw->nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        *pResult = CDRF_DODEFAULT;
        return;
    }
    default:
        *pResult = CDRF_DODEFAULT;
        return;
    }
}
