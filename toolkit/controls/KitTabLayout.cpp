// Laying out a tab control: the header strip, tab lengths and rectangles,
// multi-row strips, navigate-button places, scroll correction, the client
// rectangle, and scrolling a tab into view.
#include <algorithm>
#include <vector>

#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/controls/TabLayoutMath.h"

// Places the header, the navigate buttons and the tabs of a strip on any of four sides, and
// scrolls a tab into view. RepositionTabControl resets the state and hands over to the appearance
// set; RepositionDefault does the work for one row, and RepositionMultiRow for several. The
// results stay in the manager and its tabs, where hit tests and EnsureVisible read them. The order
// matters: tab lengths are settled before the header is cut for the buttons, and the header before
// the scroll offset is corrected and the tabs are placed.
void InflateRectByPosition(CRect& rc, int nStart, int nOuter, int nEnd, int nInner, int nPosition)
{
    // nOuter belongs to the side away from the client area and nInner to the side facing it, while
    // nStart and nEnd run along the tabs. For a left strip the amounts 2, 1, 2, 3 move the top by
    // 2, the left by 1, the bottom by 2 and the right by 3.
    switch (nPosition) {
    case kitTabPositionLeft:
        rc.left -= nOuter, rc.top -= nStart, rc.right += nInner, rc.bottom += nEnd;
        break;
    case kitTabPositionBottom:
        rc.left -= nStart, rc.top -= nInner, rc.right += nEnd, rc.bottom += nOuter;
        break;
    case kitTabPositionRight:
        rc.left -= nInner, rc.top -= nStart, rc.right += nOuter, rc.bottom += nEnd;
        break;
    default:
        rc.left -= nStart, rc.top -= nOuter, rc.right += nEnd, rc.bottom += nInner;
        break;
    }
}

void DeflateRectByPosition(CRect& rc, int nStart, int nOuter, int nEnd, int nInner, int nPosition)
{
    // Negating the amounts keeps the mapping of sides to positions in one place.
    InflateRectByPosition(rc, -nStart, -nOuter, -nEnd, -nInner, nPosition);
}

void CKitTabPaintManager::RepositionTabControl(CKitTabManager* pManager, CDC* pDC, CRect rcClient)
{
    // Everything is reset first, so that a layout which returns early leaves no header or row from
    // the previous pass.
    pManager->m_rcHeaderRect.SetRectEmpty();
    pManager->m_rcControl = rcClient;
    pManager->m_rcClient = rcClient;
    pManager->SetRowCount(1);
    for (int i = 0; i < pManager->GetItemCount(); ++i)
        pManager->GetItem(i)->m_nItemRow = 0;
    m_pAppearanceSet->RepositionTabControl(pManager, pDC, rcClient);
    // This comes last, because the header rectangle and the row count are settled only after the
    // layout above.
    AdjustClientRect(pManager, pManager->m_rcClient);
}

CRect CKitTabPaintManager::GetHeaderTabsRect(CKitTabManager* pManager, CRect rc)
{
    const CRect rcHeader = m_pAppearanceSet->GetHeaderRect(rc, pManager);
    CRect rcTabs = rcHeader;
    if (pManager->IsHorizontalPosition())
        rcTabs.right -= 1;
    else
        rcTabs.bottom -= 1;
    // rcCut is the strip with one pixel taken off its end. If the buttons leave it unchanged, the
    // full header is returned: a header 200 wide is cut to 199 for the comparison but comes back
    // as 200 when no button takes room.
    const CRect rcCut = rcTabs;
    CKitTabManagerNavigateButtons& buttons = pManager->GetNavigateButtons();
    // The buttons share rcTabs and are placed from the last to the first, each one after the
    // buttons that follow it in the array.
    for (int i = buttons.GetSize() - 1; i >= 0; --i)
        buttons[i]->Reposition(rcTabs);
    return rcTabs == rcCut ? rcHeader : rcTabs;
}

void CKitTabPaintManager::ShrinkToFit(CKitTabManager* pManager, int nAvailable)
{
    const int nCount = pManager->GetItemCount();
    // Tabs that already fit are left alone; this step is not used to stretch them.
    if (nCount == 0 || pManager->GetItemsLength() <= nAvailable)
        return;
    std::vector<int> lengths(size_t(nCount), 0);
    for (int i = 0; i < nCount; ++i)
        lengths[size_t(i)] = pManager->GetItem(i)->m_nLength;
    // Only m_nLength is written back. m_nNaturalLength keeps the measured length, and
    // OnToolHitTest compares the two to see whether a tab was cut short.
    tablayout::ShrinkToFit(lengths, nAvailable);
    for (int i = 0; i < nCount; ++i)
        pManager->GetItem(i)->m_nLength = lengths[size_t(i)];
}

void CKitTabPaintManager::RepositionDefault(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    const int nPosition = m_nPosition;
    const BOOL bHorizontal = pManager->IsHorizontalPosition();
    if (pManager->HasStaticFrame())
        DeflateRectByPosition(rc, 2, 1, 2, 2, nPosition);
    DeflateRectByPosition(rc, m_rcControlMargin, nPosition);

    CKitTabManagerNavigateButtons& buttons = pManager->GetNavigateButtons();
    // Empty rectangles contain no point, so neither the hidden tabs nor the buttons can be hit at
    // their old places.
    if (!m_bShowTabs) {
        pManager->m_rcHeaderRect.SetRectEmpty();
        for (int i = 0; i < pManager->GetItemCount(); ++i)
            pManager->GetItem(i)->SetRect(0, 0, 0, 0);
        for (int i = 0; i < buttons.GetSize(); ++i)
            buttons[i]->SetRect(0, 0, 0, 0);
        return;
    }
    if (m_nLayout == kitTabLayoutMultiRow) {
        RepositionMultiRow(pManager, pDC, rc);
        return;
    }
    for (int i = 0; i < pManager->GetItemCount(); ++i) {
        CKitTabManagerItem* pItem = pManager->GetItem(i);
        // An invisible tab gets length 0: it takes no room in the strip but keeps its index.
        const int nLength = pItem->IsVisible() ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->m_nLength = pItem->m_nNaturalLength = nLength;
        // The extra length is added after the natural length has been stored, so m_nNaturalLength
        // stays as measured.
        if (pItem->IsVisible())
            pItem->m_nLength += m_nFixedExtraLength;
    }
    pManager->m_rcHeaderRect = m_pAppearanceSet->GetHeaderRect(rc, pManager);
    // With no tabs there is nothing to scroll or place, but the buttons still get their places
    // from GetHeaderTabsRect.
    if (pManager->GetItemCount() == 0) {
        pManager->m_rcHeaderRect = GetHeaderTabsRect(pManager, rc);
        return;
    }
    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    const int nButtonHeight = m_pAppearanceSet->GetButtonHeight(pManager);
    int nCross0 = 0;  // start of the row across the strip
    // The margin is given as for a top strip, so its top value is the outer margin on every side.
    // For a bottom strip with rc.bottom 300, a margin of 4 and a button height of 20, the row runs
    // from 276 to 296.
    switch (nPosition) {
    case kitTabPositionTop: nCross0 = rc.top + rcMargin.top; break;
    case kitTabPositionBottom: nCross0 = rc.bottom - rcMargin.top - nButtonHeight; break;
    case kitTabPositionLeft: nCross0 = rc.left + rcMargin.top; break;
    default: nCross0 = rc.right - rcMargin.top - nButtonHeight; break;
    }
    const int nCross1 = nCross0 + nButtonHeight;

    if (m_nLayout == kitTabLayoutSizeToFit) {
        int nAvailable = (bHorizontal ? rc.Width() : rc.Height()) - rcMargin.left - rcMargin.right;
        // The buttons adjust the available length before the shrinking, so the tabs are fitted to
        // what is left beside them.
        for (int i = 0; i < buttons.GetSize(); ++i)
            buttons[i]->AdjustWidth(nAvailable);
        ShrinkToFit(pManager, nAvailable);
    }
    pManager->m_rcHeaderRect = GetHeaderTabsRect(pManager, rc);
    CRect& rcHeader = pManager->m_rcHeaderRect;

    // A scrolled strip has a negative offset. After tabs were removed or the window grew, the old
    // offset may be too far, so it is checked against the present lengths and space.
    if (pManager->m_nScrollOffset < 0) {
        const int nSpace = (bHorizontal ? rcHeader.Width() : rcHeader.Height()) - rcMargin.left - rcMargin.right;
        const int nOffset = tablayout::CorrectScrollOffset(pManager->m_nScrollOffset, pManager->GetItemsLength(), nSpace);
        if (nOffset != pManager->m_nScrollOffset) {
            // The field is set directly, because SetScrollOffset would call Reposition and start
            // another layout inside this one. The buttons were placed with the old offset, so they
            // are placed again.
            pManager->m_nScrollOffset = nOffset;
            rcHeader = GetHeaderTabsRect(pManager, rc);
        }
    }
    // x runs along the strip in either direction. With the header at 10, an offset of -30 and a
    // margin of 5 the first tab starts at -15, before the visible part.
    int x = (bHorizontal ? rcHeader.left : rcHeader.top) + pManager->m_nScrollOffset + rcMargin.left;

    for (int i = 0; i < pManager->GetItemCount(); ++i) {
        CKitTabManagerItem* pItem = pManager->GetItem(i);
        const int nLength = pItem->m_nLength;
        // A rotated tab takes one button height along the strip and its own length across it,
        // measured from the edge next to the client area. In a top strip with y1 at 60, a tab of
        // length 45 reaches from 15 to 60.
        if (m_nLayout == kitTabLayoutRotated) {
            // Zero length is not enough to hide a tab here, since x moves on by the button height
            // and not by the length.
            if (!pItem->IsVisible())
                continue;
            switch (nPosition) {
            case kitTabPositionTop: {
                const int y1 = rcHeader.bottom - rcMargin.bottom;
                pItem->SetRect(x, y1 - nLength, x + nButtonHeight, y1);
                break;
            }
            case kitTabPositionBottom: {
                const int y0 = rcHeader.top + rcMargin.bottom;
                pItem->SetRect(x, y0, x + nButtonHeight, y0 + nLength);
                break;
            }
            case kitTabPositionLeft: {
                const int x1 = rcHeader.right - rcMargin.bottom;
                pItem->SetRect(x1 - nLength, x, x1, x + nButtonHeight);
                break;
            }
            default: {
                const int x0 = rcHeader.left + rcMargin.bottom;
                pItem->SetRect(x0, x, x0 + nLength, x + nButtonHeight);
                break;
            }
            }
            x += nButtonHeight;
            continue;
        }
        if (bHorizontal)
            pItem->SetRect(x, nCross0, x + nLength, nCross1);
        else
            pItem->SetRect(nCross0, x, nCross1, x + nLength);
        x += nLength;
    }
}

void CKitTabPaintManager::SplitRows(CKitTabManager* pManager, CDC* pDC, int nAvailable)
{
    const int nCount = pManager->GetItemCount();
    std::vector<int> lengths(size_t(nCount), 0);
    for (int i = 0; i < nCount; ++i) {
        CKitTabManagerItem* pItem = pManager->GetItem(i);
        const int nLength = pItem->IsVisible() ? m_pAppearanceSet->GetItemLength(pDC, pItem) : 0;
        pItem->m_nLength = pItem->m_nNaturalLength = nLength;
        lengths[size_t(i)] = nLength;
    }
    const tablayout::RowSplit split = tablayout::SplitRows(lengths, nAvailable, m_bMultiRowJustified,
        m_bMultiRowFixedSelection, pManager->GetCurSel());
    pManager->SetRowCount(int(split.rows.size()));
    // A single row needs no more work: SetRowCount has made row 0 span all the tabs, and
    // RepositionTabControl has set their row numbers to 0.
    if (split.rows.size() > 1) {
        for (size_t r = 0; r < split.rows.size(); ++r)
            pManager->GetRows()[r] = {split.rows[r].first, split.rows[r].last};
        for (int i = 0; i < nCount; ++i)
            pManager->GetItem(i)->m_nItemRow = split.rowOfTab[size_t(i)];
    }
}

void CKitTabPaintManager::RepositionMultiRow(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    const int nPosition = m_nPosition;
    const BOOL bHorizontal = pManager->IsHorizontalPosition();
    pManager->m_rcHeaderRect = GetHeaderTabsRect(pManager, rc);
    // Rows take the place of scrolling, so an offset left from another layout is dropped.
    pManager->m_nScrollOffset = 0;
    if (pManager->GetItemCount() == 0)
        return;
    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    const CRect rcHeader = pManager->m_rcHeaderRect;
    const int nAvailable = (bHorizontal ? rcHeader.Width() : rcHeader.Height()) - rcMargin.left - rcMargin.right;
    SplitRows(pManager, pDC, nAvailable);
    const int nRows = pManager->GetRowCount();
    const int nButtonHeight = m_pAppearanceSet->GetButtonHeight(pManager);
    const int nStep = nButtonHeight + m_pAppearanceSet->m_nRowMargin;
    const BOOL bFarEdge = nPosition == kitTabPositionBottom || nPosition == kitTabPositionRight;
    const int nNear = bHorizontal ? rc.top : rc.left;
    const int nFar = bHorizontal ? rc.bottom : rc.right;
    const BOOL bJustify = nRows >= 2 && m_bMultiRowJustified;

    for (int r = 0; r < nRows; ++r) {
        // Row 0 is the one nearest the client area on every side. With two rows, a button height
        // of 20, a row margin of 2 and an outer margin of 4, a top strip starting at 0 puts row 0
        // at 26 and row 1 at 4. A bottom strip ending at 100 puts them at 54 and 76.
        const int nRowTop = bFarEdge
            ? nFar - (nRows - 1) * m_pAppearanceSet->m_nRowMargin - nRows * nButtonHeight - rcMargin.top + r * nStep
            : nNear + rcMargin.top + (nRows - 1) * nStep - r * nStep;
        const CKitTabManager::ROW_ITEMS row = pManager->GetRows()[r];
        std::vector<int> lengths;
        for (int i = row.nFirstItem; i <= row.nLastItem; ++i)
            lengths.push_back(pManager->GetItem(i)->m_nLength);
        if (bJustify && !lengths.empty())
            tablayout::JustifyRow(lengths, 0, int(lengths.size()) - 1, nAvailable);
        int x = (bHorizontal ? rcHeader.left : rcHeader.top) + rcMargin.left;
        for (int i = row.nFirstItem; i <= row.nLastItem; ++i) {
            CKitTabManagerItem* pItem = pManager->GetItem(i);
            // lengths counts from the first tab of the row: in a row of tabs 5 to 8, tab 7 uses
            // entry 2.
            const int nLength = lengths[size_t(i - row.nFirstItem)];
            pItem->m_nLength = nLength;
            if (bHorizontal)
                pItem->SetRect(x, nRowTop, x + nLength, nRowTop + nButtonHeight);
            else
                pItem->SetRect(nRowTop, x, nRowTop + nButtonHeight, x + nLength);
            pItem->m_nItemRow = r;
            x += nLength;
        }
    }
    // The number of rows was not known when the header was first taken, so the header and the
    // buttons are worked out again.
    pManager->m_rcHeaderRect = GetHeaderTabsRect(pManager, rc);
}

void CKitTabPaintManager::EnsureVisible(CKitTabManager* pManager, CKitTabManagerItem* pItem)
{
    const CRect rcHeader = pManager->GetHeaderRect();
    const CRect rcItem = pItem->GetRect();
    // An empty rectangle means that the strip or the tab has no place to scroll to, and tabs sized
    // to fit are not scrolled.
    if (rcHeader.IsRectEmpty() || rcItem.IsRectEmpty() || m_nLayout == kitTabLayoutSizeToFit)
        return;
    const CRect rcMargin = m_pAppearanceSet->GetHeaderMargin();
    const BOOL bHorizontal = pManager->IsHorizontalPosition();
    const int nItemStart = bHorizontal ? rcItem.left : rcItem.top;
    const int nItemEnd = bHorizontal ? rcItem.right : rcItem.bottom;
    const int nHeaderStart = bHorizontal ? rcHeader.left : rcHeader.top;
    const int nHeaderEnd = bHorizontal ? rcHeader.right : rcHeader.bottom;
    // Tab rectangles already include the current offset, so the missing distance is added to it.
    // With a header from 0 to 200, an offset of -50 and a margin of 4, a tab starting at -30 gives
    // -16 and then starts at 4. A tab ending at 250 gives -102 and then ends at 198, two pixels
    // inside.
    const int nOffset = pManager->GetScrollOffset();
    if (nItemStart < nHeaderStart)
        pManager->SetScrollOffset(rcMargin.left - nItemStart + nOffset + nHeaderStart);
    else if (nItemEnd > nHeaderEnd)
        pManager->SetScrollOffset(nOffset - nItemEnd + nHeaderEnd - 2);
}
