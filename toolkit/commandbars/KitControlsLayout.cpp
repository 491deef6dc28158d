// KitControlsLayout.cpp: a collection lays its controls out — the flow
// layout of bars (measured once, arithmetic in ControlLayoutMath) and the
// column layout of popups.
#include "toolkit/commandbars/KitControls.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/ControlLayoutMath.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ImageManager.h"

namespace {
// Places a collection's controls in two ways. CalcLayout records each control's state and size,
// leaves the arithmetic to controllayout::Layout, and writes the resulting rectangles back only
// under LM_COMMIT. CalcPopupLayout stacks the controls in columns and sets their rectangles as it
// goes, while SetColumnWidth evens out each finished column.
controllayout::Box ToBox(const CRect& rc)
{
    return {rc.left, rc.top, rc.right, rc.bottom};
}

CRect ToRect(const controllayout::Box& box)
{
    return CRect(box.left, box.top, box.right, box.bottom);
}
} // namespace

CSize CKitControls::CalcLayout(CDC* pDC, int nLength, DWORD dwMode, CRect rcBorders, int nRowThickness)
{
    CKitPaintManager* pPaintManager = m_pParent != nullptr ? m_pParent->GetPaintManager() : GetGlobalPaintManager();
    CSize szSeparator(0, 0);
    if (m_pParent != nullptr && pPaintManager != nullptr)
        szSeparator = pPaintManager->DrawCommandBarSeparator(pDC, m_pParent, nullptr, FALSE);
    // This comes before controls are counted or measured, since the call may change them. Going
    // backwards through GetAt keeps the loop within bounds if controls are added or removed
    // meanwhile.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (CKitControl* pControl = GetAt(i))
            pControl->OnCalcDynamicItems(dwMode);

    // A bar with nothing to show still gets a size: with borders of 2 on each side, 27 by 26. The
    // side across the bar grows to the row thickness, which is the height when docked horizontally
    // and the width otherwise.
    if (GetVisibleCount(FALSE) == 0) {
        CSize size(23 + rcBorders.left + rcBorders.right, 22 + rcBorders.top + rcBorders.bottom);
        if ((dwMode & LM_HORZDOCK) != 0)
            size.cy = std::max(static_cast<int>(size.cy), nRowThickness);
        else
            size.cx = std::max(static_cast<int>(size.cx), nRowThickness);
        return size;
    }

    controllayout::Layout layout;
    layout.spacing.separatorAlong = szSeparator.cx;
    layout.spacing.separatorAcross = szSeparator.cy;
    if (m_pParent != nullptr) {
        layout.spacing.along = m_pParent->GetControlSpacingAlong();
        layout.spacing.across = m_pParent->GetControlSpacingAcross();
    }
    const BOOL bGrouped = m_pParent != nullptr && (m_pParent->GetFlags() & KIT_BARFLAG_GROUPED) != 0;
    CKitImageManager* pImages = m_pParent != nullptr ? m_pParent->GetImageManager() : nullptr;
    const int nLargeWidth = m_pParent != nullptr ? m_pParent->GetLargeIconSize().cx : 32;
    // Record i stands for control i; the measuring callback and the commit loop both rely on this.
    layout.records.resize(m_arrControls.size());
    for (int i = 0; i < GetCount(); ++i) {
        CKitControl* pControl = m_arrControls[i];
        controllayout::Record& record = layout.records[i];
        // Controls hidden only by an earlier wrap take part again, so a longer bar can bring them
        // back.
        record.visible = pControl->IsVisible(HideFlagWrap) != FALSE;
        record.beginGroup = pControl->GetBeginGroup() != FALSE;
        record.style = pControl->GetStyle();
        record.flags = pControl->GetFlags();
        if (bGrouped)
            record.largeIcon = pImages != nullptr && pImages->IsIconAvailable(pControl->GetIconId(), nLargeWidth);
        if (record.visible) {
            CSize size = pControl->GetSize(pDC);
            record.size = {size.cx, size.cy};
        }
    }
    // Measures by setting the style on the real control, so the style last measured stays on it
    // with or without LM_COMMIT.
    layout.measure = [this, pDC](int index, int style) {
        CKitControl* pControl = m_arrControls[index];
        pControl->SetStyle(style);
        CSize size = pControl->GetSize(pDC);
        return controllayout::Extent{size.cx, size.cy};
    };

    controllayout::FlowParams params;
    params.length = (dwMode & LM_MRUWIDTH) != 0 && m_pParent != nullptr ? m_pParent->GetMRUWidth() : nLength;
    params.borders = ToBox(rcBorders);
    params.rowThickness = nRowThickness;
    params.mruWidth = m_pParent != nullptr ? m_pParent->GetMRUWidth() : 32767;
    params.grouped = bGrouped;
    // With a row height of 22 and large icons 32 high, the limit is 16 + 32 + 7 = 55.
    if (bGrouped && pPaintManager != nullptr && m_pParent != nullptr)
        params.groupLimit = (pPaintManager->GetRowHeight() - 6) + m_pParent->GetLargeIconSize().cy + 7;
    // Flow works on a copy of the mode, so the commit below goes by the caller's flags.
    unsigned mode = dwMode;
    controllayout::Extent size = layout.Flow(params, &mode);

    if ((dwMode & LM_COMMIT) != 0) {
        for (int i = 0; i < GetCount(); ++i) {
            CKitControl* pControl = m_arrControls[i];
            const controllayout::Record& record = layout.records[i];
            // Only the wrap bit is changed; other reasons for hiding stay. A control hidden here
            // keeps its former rectangle but still gets a row rectangle and wrap mark.
            const DWORD dwHide = record.hidden ? (pControl->GetHideFlags() | HideFlagWrap)
                                               : (pControl->GetHideFlags() & ~HideFlagWrap);
            pControl->SetHideFlags(dwHide);
            pControl->SetRowRect(ToRect(record.rowRect));
            if (!record.hidden)
                pControl->SetRect(ToRect(record.rect));
            pControl->SetWrap(record.wrap);
        }
    }
    return CSize(size.cx, size.cy);
}

// Covers nFrom up to but not including nTo, cut to the array, and moves right edges only. Hidden
// controls and those with another parent are passed over.
void CKitControls::SetColumnWidth(int nFrom, int nTo, int nWidth)
{
    for (int i = std::max(nFrom, 0); i < std::min(nTo, GetCount()); ++i) {
        CKitControl* pControl = m_arrControls[i];
        if (pControl->GetParent() != m_pParent || !pControl->IsVisible(0))
            continue;
        CRect rc = pControl->GetRect();
        rc.right = rc.left + nWidth;
        pControl->SetRect(rc);
    }
}

CSize CKitControls::CalcPopupLayout(CDC* pDC, int nMaxHeight, int nFixedWidth, CRect rcBorders)
{
    RECT rcWork = {0, 0, 0, 0};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    CKitPaintManager* pPaintManager = m_pParent != nullptr ? m_pParent->GetPaintManager() : GetGlobalPaintManager();
    CKitFontDC font(pDC, m_pParent != nullptr ? pPaintManager->GetCommandBarFont(m_pParent) : nullptr);
    CSize szSeparator(0, 0);
    if (m_pParent != nullptr)
        szSeparator = pPaintManager->DrawCommandBarSeparator(pDC, m_pParent, nullptr, FALSE);
    const BOOL bResizable = m_pParent != nullptr && m_pParent->GetResizeGripKind() != 0;
    // Caps a control's width unless the bar can be resized: a work area ending at 1920 allows 640.
    const int nMaxWidth = rcWork.right / 3;
    // A popup laid out in columns is a grid: drops are looked for in the
    // column under the point, and its placement does not lay it out in
    // columns again.
    if (m_pParent != nullptr)
        m_pParent->SetGrid(FALSE);

    int x = rcBorders.left, y = rcBorders.top;
    int nColumnWidth = 0, nTallest = 0, nColumnStart = 0;
    BOOL bFirst = TRUE;
    for (int i = 0; i < GetCount(); ++i) {
        CKitControl* pControl = m_arrControls[i];
        if (pControl->GetParent() != m_pParent)
            continue;
        // Cleared before the visibility test, so controls scrolled out earlier are laid out again.
        pControl->SetHideFlags(pControl->GetHideFlags() & ~HideFlagScroll);
        if (!pControl->IsVisible(0))
            continue;
        CSize size = pControl->GetSize(pDC);
        pControl->SetWrap(FALSE);
        const BOOL bBreak = (pControl->GetFlags() & ControlFlagBreak) != 0 && !bFirst;
        // With a maximum of 200, a bottom border of 3 and y at 180, a control 20 high starts a new
        // column, since 197 < 200. The first visible control never does, however tall, so no
        // column is left empty. A maximum of 0 sets no limit.
        if (bBreak || (nMaxHeight > 0 && nMaxHeight - rcBorders.bottom < y + size.cy && !bFirst)) {
            // The finished column, nColumnStart to i - 1, takes the width of its widest control
            // before the width and start are reset.
            SetColumnWidth(nColumnStart, i, nColumnWidth);
            nTallest = std::max(nTallest, y - static_cast<int>(rcBorders.top));
            y = rcBorders.top;
            // A group that begins at a column break gets its separator gap between the columns
            // instead of above the control.
            x += nColumnWidth + (pControl->GetBeginGroup() ? szSeparator.cx : 0);
            nColumnWidth = 0;
            nColumnStart = i;
            pControl->SetWrap(TRUE);
            if (m_pParent != nullptr)
                m_pParent->SetGrid(TRUE);
        } else if (pControl->GetBeginGroup() && !bFirst) {
            y += szSeparator.cy;
        }
        if (!bResizable && size.cx > nMaxWidth)
            size.cx = nMaxWidth;
        pControl->SetRect(CRect(x, y, x + size.cx, y + size.cy));
        y += size.cy;
        nColumnWidth = std::max(nColumnWidth, static_cast<int>(size.cx));
        bFirst = FALSE;
    }
    // By now nColumnWidth belongs to the last column, so earlier columns keep their measured
    // widths. A fixed width of 200 with side borders of 3 gives 194.
    if (nFixedWidth > 0 && nFixedWidth < 30000)
        nColumnWidth = nFixedWidth - rcBorders.left - rcBorders.right;
    SetColumnWidth(nColumnStart, GetCount(), nColumnWidth);
    // The last column ends without a break, so its height is counted here.
    nTallest = std::max(nTallest, y - static_cast<int>(rcBorders.top));
    // Row rectangles span the tallest column, which is known only after the last control is
    // placed, hence the second pass.
    for (CKitControl* pControl : m_arrControls) {
        if (pControl->GetParent() != m_pParent)
            continue;
        CRect rc = pControl->GetRect();
        pControl->SetRowRect(CRect(rc.left, rcBorders.top, rc.right, rcBorders.top + nTallest));
    }
    // An empty popup without a fixed width still measures 24 by 22 inside its borders: 30 by 28
    // with borders of 3.
    const int cx = std::max(x + nColumnWidth - static_cast<int>(rcBorders.left), 24) + rcBorders.left + rcBorders.right;
    const int cy = (nTallest != 0 ? nTallest : 22) + rcBorders.top + rcBorders.bottom;
    return CSize(cx, cy);
}
