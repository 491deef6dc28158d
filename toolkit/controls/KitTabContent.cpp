// Measuring a tab and drawing its content: own buttons, icon, text (with
// end, path or middle ellipsis) and the focus rectangle.
#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"

namespace {

// Adds up the visible buttons along the strip's axis. The extra 3 matches the gap DrawTabContent
// leaves at the far end; with no visible button the result is 0, which also makes the drawing pass
// skip its button step.
int OwnButtonsLength(CKitTabManagerItem* pItem, BOOL bVertical)
{
    int nLength = 0;
    for (int i = 0; i < pItem->m_arrNavigateButtons.GetSize(); ++i) {
        CKitTabManagerNavigateButton* pButton = pItem->m_arrNavigateButtons[i];
        if (pItem->m_pManager->IsNavigateButtonVisible(pButton))
            nLength += bVertical ? pButton->GetSize().cy : pButton->GetSize().cx;
    }
    return nLength > 0 ? nLength + 3 : 0;
}

// DT_CALCRECT makes DrawText size the rectangle without painting, so the caller must already have
// selected the item's font into the DC. The no-prefix flag has to match the one used for drawing,
// otherwise an ampersand is measured differently from how it appears.
int CaptionWidth(CDC* pDC, CKitTabPaintManager* pPaint, const CString& strCaption)
{
    CRect rc(0, 0, 0, 0);
    UINT nFormat = DT_CALCRECT | DT_SINGLELINE | DT_NOCLIP;
    if (pPaint->m_bDrawTextNoPrefix)
        nFormat |= DT_NOPREFIX;
    pDC->DrawText(strCaption, rc, nFormat);
    return rc.Width();
}

} // namespace

// Serves two passes so that measuring and painting share the same font, icon and button decisions.
// With bDraw FALSE nothing is laid out and the length along the strip is returned; with bDraw TRUE
// the space in rcItem is used up step by step, buttons first, then icon, then text, and the result
// is 0. Both exits must put the old font back.
int CKitTabPaintManager::DrawTabContent(CDC* pDC, CKitTabManagerItem* pItem, CRect rcItem, BOOL bDraw)
{
    CKitTabManager* pManager = pItem->m_pManager;
    const BOOL bVertical = IsVerticalText(pManager);
    HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, GetItemFont(pItem)->m_hObject);
    CSize szIcon = m_szIcon;
    const BOOL bHasIcon = m_bShowIcons && pManager->DrawIcon(pDC, CPoint(0, 0), pItem, FALSE, szIcon);
    const BOOL bShowText = m_nLayout != kitTabLayoutCompressed || pItem->IsSelected();
    const int nButtons = bShowText ? OwnButtonsLength(pItem, bVertical) : 0;
    const int nIconLength = bVertical ? szIcon.cy : szIcon.cx;

    if (!bDraw) {
        int nLength = 0;
        if (m_nLayout == kitTabLayoutFixed) {
            nLength = ClampLength(m_nFixedTabWidth, m_nMinTabWidth, m_nMaxTabWidth);
        } else if (m_nLayout == kitTabLayoutCompressed && !pItem->IsSelected()) {
            // An unselected tab in the compressed layout shows no text or own buttons, so its
            // length is the icon plus 8: a 16 pixel icon gives 24 before clamping.
            nLength = ClampLength(nIconLength + 8, m_nMinTabWidth, m_nMaxTabWidth);
        } else {
            int nText = 0;
            if (m_nLayout == kitTabLayoutCompressed) {
                // Takes the widest caption of all items, so the room for text does not depend on
                // which caption is the selected one.
                for (int i = 0; i < pManager->GetItemCount(); ++i)
                    nText = std::max(nText, CaptionWidth(pDC, this, pManager->GetItem(i)->GetCaption()));
            } else if (pItem->m_pMarkupElement != nullptr) {
                SetMarkupDefaultFont(pManager->GetMarkupContext(), static_cast<HFONT>(GetItemFont(pItem)->m_hObject),
                    ::GetTextColor(pDC->m_hDC));
                nText = MeasureMarkup(pItem->m_pMarkupElement, 0x7FFFFFFF, 0x7FFFFFFF).cx;
            } else {
                nText = CaptionWidth(pDC, this, pItem->GetCaption());
            }
            // With paddings of 6 and 6, a 50 pixel caption, a 16 pixel icon and one 14 pixel
            // button (17 with its gap), the length is 95 before clamping.
            nLength = m_rcButtonTextPadding.left + m_rcButtonTextPadding.right + nText
                + (bHasIcon ? nIconLength : 0) + nButtons;
            nLength = ClampLength(nLength, m_nMinTabWidth, m_nMaxTabWidth);
        }
        ::SelectObject(pDC->m_hDC, hOldFont);
        return nLength;
    }

    const int nPosition = pManager->GetPosition();
    CRect rcPadding = m_rcButtonMargin;
    // Mirrors the margins for bottom and right strips, so that top and bottom keep their meaning
    // relative to the strip's side.
    if ((!bVertical && nPosition == kitTabPositionBottom) || (bVertical && nPosition == kitTabPositionRight))
        std::swap(rcPadding.top, rcPadding.bottom);

    // 1. own buttons at the far end
    if (nButtons > 0) {
        m_pColorSet->ApplyItemTextColor(pDC, pItem);
        int nEnd = (bVertical ? rcItem.bottom : rcItem.right) - 3;
        // Runs backwards because places are handed out from the far end; the buttons then appear
        // in array order. With rcItem.right at 100 and two 14 pixel buttons, the last takes 83 to
        // 97, the first 69 to 83, and the content must end at 69.
        for (int i = pItem->m_arrNavigateButtons.GetSize() - 1; i >= 0; --i) {
            CKitTabManagerNavigateButton* pButton = pItem->m_arrNavigateButtons[i];
            if (!pManager->IsNavigateButtonVisible(pButton))
                continue;
            const CSize sz = pButton->GetSize();
            if (!bVertical) {
                const int yc = (rcItem.top + m_rcButtonMargin.top + rcItem.bottom - m_rcButtonMargin.bottom) / 2;
                // Subtracting the full height from the lower edge keeps odd sizes exact: centre 10
                // and height 15 give 2 to 17.
                pButton->SetRect(nEnd - sz.cx, yc + sz.cy / 2 - sz.cy, nEnd, yc + sz.cy / 2);
                nEnd -= sz.cx;
            } else {
                const int xc = (rcItem.left + m_rcButtonMargin.left + rcItem.right - m_rcButtonMargin.right) / 2;
                pButton->SetRect(xc - sz.cx / 2, nEnd - sz.cy, xc - sz.cx / 2 + sz.cx, nEnd);
                nEnd -= sz.cy;
            }
            pButton->Draw(pDC);
        }
        if (bVertical)
            rcItem.bottom = nEnd;
        else
            rcItem.right = nEnd;
    }
    // Taken after the buttons are cut off but before stretch and padding, so the focus frame
    // surrounds the content area without the buttons.
    const CRect rcFocus = rcItem;
    // The earlier call runs just for tabs with buttons, so the colour is set here for every tab
    // before its text is drawn.
    m_pColorSet->ApplyItemTextColor(pDC, pItem);
    const CString strCaption = pItem->GetCaption();
    const int nStretch = pItem->m_nLength - pItem->m_nNaturalLength;

    if (!bVertical) {
        CRect rc = rcItem;
        // Splits surplus length evenly to keep the content centred: 100 given against 80 natural
        // moves each side in by 10.
        if (nStretch > 0)
            rc.DeflateRect(nStretch / 2, 0);
        rc.left += m_rcButtonTextPadding.left + rcPadding.left;
        rc.top += rcPadding.top;
        rc.bottom -= rcPadding.bottom;
        if (bHasIcon) {
            if (szIcon.cx < rc.Width())
                pManager->DrawIcon(pDC, CPoint(rc.left - 1, (rc.top + rc.bottom) / 2 - szIcon.cy / 2), pItem, TRUE,
                    szIcon);
            // The text start moves on even when the icon was too wide to be drawn.
            rc.left += szIcon.cx + 2;
        }
        if (bShowText && rc.left < rc.right) {
            // Gives back the 2 pixel gap after the icon, which the measured length does not
            // include; without this the caption would come up 2 pixels short.
            rc.right += (bHasIcon ? 2 : 0) - m_rcButtonTextPadding.right - rcPadding.right;
            if (pItem->m_pMarkupElement != nullptr) {
                SetMarkupDefaultFont(pManager->GetMarkupContext(), static_cast<HFONT>(GetItemFont(pItem)->m_hObject),
                    ::GetTextColor(pDC->m_hDC));
                CRect rcMarkup = rc;
                // Markup is centred by hand: a height of 16 in 0 to 30 is placed at 7 to 23.
                if (m_nDrawTextFormat & DT_VCENTER) {
                    const int h = MeasureMarkup(pItem->m_pMarkupElement, rc.Width(), rc.Height()).cy;
                    rcMarkup.top = (rc.top + rc.bottom - h) / 2;
                    rcMarkup.bottom = rcMarkup.top + h;
                }
                RenderMarkup(pItem->m_pMarkupElement, pDC->m_hDC, &rcMarkup);
            } else if (m_bDrawTextPathEllipsis) {
                UINT nFormat = DT_SINGLELINE | m_nDrawTextFormat;
                if (m_bDrawTextNoPrefix)
                    nFormat |= DT_NOPREFIX;
                DrawTextMiddleEllipsis(pDC, pManager, strCaption, rc, nFormat);
            } else {
                CString str = strCaption;
                UINT nFormat = DT_SINGLELINE | m_nDrawTextFormat;
                if (m_bDrawTextHidePrefix)
                    StripAmpersands(str);
                if (m_bDrawTextNoPrefix || m_bDrawTextHidePrefix)
                    nFormat |= DT_NOPREFIX;
                if (m_bDrawTextEndEllipsis)
                    nFormat |= DT_END_ELLIPSIS;
                m_pAppearanceSet->DrawText(pDC, pManager, str, rc, nFormat);
            }
        }
    } else {
        CRect rc = rcItem;
        if (nStretch > 0)
            rc.DeflateRect(0, nStretch / 2);
        // The margins turn with the text: left applies at the top, top at the left and bottom at
        // the right.
        rc.top += rcPadding.left + m_rcButtonTextPadding.left;
        rc.left += rcPadding.top;
        rc.right -= rcPadding.bottom;
        if (bHasIcon) {
            const int x = (rc.left + rc.right) / 2 - szIcon.cx / 2;
            if (m_bVerticalTextTopToBottom) {
                if (szIcon.cy < rc.Height())
                    pManager->DrawIcon(pDC, CPoint(x, rc.top - 1), pItem, TRUE, szIcon);
                rc.top += szIcon.cy + 2;
            } else {
                // Text running upwards starts at the bottom, so the icon goes there and the space
                // is taken from rc.bottom.
                if (szIcon.cy < rc.Height())
                    pManager->DrawIcon(pDC,
                        CPoint(x, rc.bottom - rcPadding.left - szIcon.cy - m_rcButtonTextPadding.left + 1), pItem,
                        TRUE, szIcon);
                rc.bottom -= rcPadding.left + szIcon.cy + m_rcButtonTextPadding.left - 1;
            }
        }
        if (bShowText && rc.top + 8 < rc.bottom) {
            CString str = strCaption;
            // GetTextExtentPoint32W counts ampersands as ordinary characters, so prefix marks must
            // go before measuring.
            if (!m_bDrawTextNoPrefix)
                StripAmpersands(str);
            SIZE szText = {};
            ::GetTextExtentPoint32W(pDC->m_hDC, str, str.GetLength(), &szText);
            CRect rcText;
            // The rectangle is laid out for turned text, so its width is the tab's height, and its
            // left edge is where the tops of downward-running letters lie. For rc from 0 to 24 on
            // a left strip and a text height of 14, left is 19 and the letters cover 5 to 19.
            rcText.left = rc.right - (rc.Width() - (nPosition == kitTabPositionRight ? 1 : 0) - szText.cy) / 2;
            rcText.right = rcText.left + rc.Height();
            rcText.top = rc.top;
            rcText.bottom = rc.bottom - (rcPadding.right + std::max(0, int(m_rcButtonTextPadding.right) - 4));
            // Upward text starts at the opposite corner: one text height to the left and down by
            // the text length, capped at the available height.
            if (!m_bVerticalTextTopToBottom)
                rcText.OffsetRect(-szText.cy, std::min(int(szText.cx), int(rc.Height())));
            if (m_bDrawTextPathEllipsis) {
                DrawTextMiddleEllipsis(pDC, pManager, str, rcText, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
            } else {
                // DT_NOCLIP is needed because turned letters extend beyond this rectangle.
                UINT nFormat = DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
                if (m_bDrawTextEndEllipsis)
                    nFormat |= DT_END_ELLIPSIS;
                m_pAppearanceSet->DrawText(pDC, pManager, str, rcText, nFormat);
            }
        }
    }
    if (pItem->IsSelected() && pManager->HasFocus())
        DrawFocusRect(pDC, pItem, rcFocus);
    ::SelectObject(pDC->m_hDC, hOldFont);
    return 0;
}
