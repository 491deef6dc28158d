// The tab paint manager: options, fonts, choosing appearance and colour
// sets, measuring and drawing tab content, and drawing the control.
#include "toolkit/controls/KitTabPaintManager.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ModuleServices.h"

// Keeps the look shared by one or more tab strips and does the drawing their looks have in common.
// An appearance set is installed first and brings its default colour set with it; both belong to
// this object and point back to it, so they can read its options. Changing a set, the layout or
// the position ends in RefreshAll, which refreshes the registered strips. Painting enters through
// DrawTabControl, which leaves the work to the appearance set. The default painter goes from back
// to front: frame, background, header, rows of tabs, navigate buttons, handing each visible tab
// back to the appearance set.
CKitTabPaintManager::CKitTabPaintManager()
    : m_bHotTracking(FALSE), m_bShowIcons(TRUE), m_bBoldSelected(FALSE), m_bBoldNormal(FALSE),
      m_bDisableLunaColors(FALSE), m_bOneNoteColors(FALSE), m_clientFrame(0), m_bStaticFrame(FALSE),
      m_rcClientMargin(0, 0, 0, 0), m_rcControlMargin(0, 0, 0, 0), m_rcButtonMargin(0, 0, 0, 0),
      m_rcButtonTextPadding(6, 0, 6, 0), m_bInvertGradient(FALSE), m_bFillBackground(TRUE), m_szIcon(16, 16),
      m_bDrawTextPathEllipsis(FALSE), m_bDrawTextEndEllipsis(TRUE), m_bDrawTextNoPrefix(TRUE),
      m_nDrawTextFormat(DT_VCENTER), m_bDrawTextHidePrefix(FALSE), m_bMultiRowFixedSelection(FALSE),
      m_bMultiRowJustified(TRUE), m_bDrawFocusRect(TRUE), m_nFixedExtraLength(0), m_bSelectOnButtonDown(TRUE),
      m_bClearTypeText(FALSE), m_bRotateImageOnVerticalDraw(FALSE), m_bClipHeader(TRUE), m_szNavigateButton(14, 15),
      m_bShowTabs(TRUE), m_nMinTabWidth(0), m_nMaxTabWidth(0), m_nFixedTabWidth(70), m_toolBehaviour(2),
      m_bVerticalTextTopToBottom(TRUE), m_pAppearanceSet(nullptr), m_pColorSet(nullptr), m_nAppearance(0),
      m_nColor(0), m_nPosition(0), m_nLayout(0), m_bUseStandardFont(TRUE), m_nItemColor(0)
{
    // Both set pointers start as null and the drawing methods use them unchecked, so one call here
    // fills them: installing the appearance set also installs its default colour set. No manager
    // is registered yet, so the refresh at the end loops over nothing.
    SetAppearance(kitTabAppearancePropertyPage);
    // The call above ran the set's metrics before any font existed; this one creates the fonts and
    // then runs colours and metrics again. It is virtual, but from a constructor it runs this
    // class's version even when a derived object is being built.
    RefreshMetrics();
}

CKitTabPaintManager::~CKitTabPaintManager()
{
    // Sets handed to SetAppearanceSet or SetColorSet end up here, so they must come from new and
    // the caller must not delete them. The registered managers are not owned and stay untouched.
    delete m_pColorSet;
    delete m_pAppearanceSet;
}

void CKitTabPaintManager::RemoveManager(CKitTabManagerAtom* pManager)
{
    // The kept pointers move to the front and the tail is cut off, so a manager that was added
    // twice goes completely and an unknown pointer changes nothing. The call must not come from
    // inside a manager's Refresh, because erasing would invalidate the iterators of the loop in
    // RefreshAll.
    m_arrManagers.erase(std::remove(m_arrManagers.begin(), m_arrManagers.end(), pManager), m_arrManagers.end());
}

// Values without a case, kitTabAppearancePropertyPage among them, give the plain property page
// set, while m_nAppearance keeps the number as passed: 99 is stored as 99. The colour set is
// replaced too, so a colour chosen by the caller has to be set after the appearance.
CKitTabPaintManagerAppearanceSet* CKitTabPaintManager::SetAppearance(int nAppearance)
{
    m_nAppearance = nAppearance;
    CKitTabPaintManagerAppearanceSet* pSet = nullptr;
    switch (nAppearance) {
    case kitTabAppearancePropertyPageSelected: pSet = new CAppearanceSetPropertyPageSelected(); break;
    case kitTabAppearancePropertyPageFlat: pSet = new CAppearanceSetPropertyPageFlat(); break;
    case kitTabAppearancePropertyPage2003: pSet = new CAppearanceSetPropertyPage2003(); break;
    case kitTabAppearanceStateButtons: pSet = new CAppearanceSetStateButtons(); break;
    case kitTabAppearanceVisualStudio: pSet = new CAppearanceSetVisualStudio(); break;
    case kitTabAppearanceFlat: pSet = new CAppearanceSetFlat(); break;
    case kitTabAppearanceExcel: pSet = new CAppearanceSetExcel(); break;
    case kitTabAppearanceVisio: pSet = new CAppearanceSetVisio(); break;
    case kitTabAppearanceVisualStudio2005: pSet = new CAppearanceSetVisualStudio2005(); break;
    case kitTabAppearancePropertyPage2007: pSet = new CAppearanceSetPropertyPage2007(); break;
    case kitTabAppearancePropertyPageAccess2007: pSet = new CAppearanceSetPropertyPageAccess2007(); break;
    case kitTabAppearanceVisualStudio2010: pSet = new CAppearanceSetVisualStudio2010(); break;
    default: pSet = new CAppearanceSetPropertyPage(); break;
    }
    return SetAppearanceSet(pSet);
}

// Takes ownership of the set. Null keeps the present set and only refreshes the strips. The old
// set is deleted before the new one is stored, so the argument must not be the set already in use.
// m_nAppearance is left as it was.
CKitTabPaintManagerAppearanceSet* CKitTabPaintManager::SetAppearanceSet(CKitTabPaintManagerAppearanceSet* pSet)
{
    if (pSet != nullptr) {
        delete m_pAppearanceSet;
        m_pAppearanceSet = pSet;
        // The back pointer goes in before the next two calls, since appearance sets reach the
        // options and the colour set through the paint manager.
        pSet->m_pPaintManager = this;
        pSet->RefreshMetrics();
        // A colour set installed earlier is dropped here. SetColor ends in a refresh of its own,
        // so the strips are refreshed once by it and once more below.
        SetColor(pSet->GetDefaultColorSet());
    }
    RefreshAll();
    return m_pAppearanceSet;
}

// The number is compared as a whole although the constants are powers of two: 4 + 32 = 36 matches
// no case and yields CColorSetDefault, with m_nColor still 36.
CKitTabPaintManagerColorSet* CKitTabPaintManager::SetColor(int nColor)
{
    m_nColor = nColor;
    CKitTabPaintManagerColorSet* pSet = nullptr;
    switch (nColor) {
    case kitTabColorVisualStudio2003: pSet = new CColorSetVisualStudio2003(); break;
    case kitTabColorOffice2003: pSet = new CColorSetOffice2003(); break;
    case kitTabColorWinNative: pSet = new CColorSetWinNative(); break;
    case kitTabColorVisualStudio2005: pSet = new CColorSetVisualStudio2005(); break;
    case kitTabColorOffice2007: pSet = new CColorSetOffice2007(); break;
    case kitTabColorVisualStudio2008: pSet = new CColorSetVisualStudio2008(); break;
    case kitTabColorOffice2007Access: pSet = new CColorSetOffice2007Access(); break;
    case kitTabColorVisualStudio2010: pSet = new CColorSetVisualStudio2010(); break;
    default: pSet = new CColorSetDefault(); break;
    }
    return SetColorSet(pSet);
}

// Ownership works as in SetAppearanceSet: the old set is deleted, null leaves it in place, and the
// set in use must not be passed again. RefreshColors runs after the back pointer is set, so the
// set can consult the options.
CKitTabPaintManagerColorSet* CKitTabPaintManager::SetColorSet(CKitTabPaintManagerColorSet* pSet)
{
    if (pSet != nullptr) {
        delete m_pColorSet;
        m_pColorSet = pSet;
        pSet->m_pPaintManager = this;
        pSet->RefreshColors();
    }
    RefreshAll();
    return m_pColorSet;
}

// Switching to or from kitTabLayoutRotated also flips IsVerticalText and thereby the font of each
// tab. No font has to be rebuilt for that, because the horizontal and vertical ones are made
// together.
void CKitTabPaintManager::SetLayout(int nLayout)
{
    m_nLayout = nLayout;
    RefreshAll();
}

// The value is stored unchecked and should be one of the four KitTabPosition numbers; margins
// written for the top position are turned by it when they are applied.
void CKitTabPaintManager::SetPosition(int nPosition)
{
    m_nPosition = nPosition;
    RefreshAll();
}

BOOL CKitTabPaintManager::IsPlainColors() const
{
    return m_bDisableLunaColors || CKitColorManager::Instance()->IsLunaColorsDisabled();
}

// Runs over the live vector, so a manager's Refresh must neither add nor remove managers.
void CKitTabPaintManager::RefreshAll()
{
    for (CKitTabManagerAtom* pManager : m_arrManagers)
        pManager->Refresh();
}

// Fonts come first, then colours, then the appearance set's metrics. It does not refresh the
// strips, so a caller that changed an option still needs RefreshAll.
void CKitTabPaintManager::RefreshMetrics()
{
    // A font given with bStandard FALSE is left alone here. Options built into the fonts, such as
    // m_bBoldNormal, then take effect only through another SetFontIndirect call.
    if (m_bUseStandardFont) {
        LOGFONT lf = {};
        GetIconTitleLogFont(&lf);
        SetFontIndirect(&lf, TRUE);
    }
    if (m_pColorSet)
        m_pColorSet->RefreshColors();
    if (m_pAppearanceSet)
        m_pAppearanceSet->RefreshMetrics();
}

// Derives all four fonts from one description. A null pointer only records the flag:
// SetFontIndirect(nullptr, TRUE) keeps the present fonts until the next RefreshMetrics loads the
// icon title font. Neither metrics nor strips are refreshed from here.
void CKitTabPaintManager::SetFontIndirect(const LOGFONT* pLogFont, BOOL bStandard)
{
    m_bUseStandardFont = bStandard;
    if (pLogFont == nullptr)
        return;
    LOGFONT lf = *pLogFont;
    if (m_bClearTypeText && IsWindowsXPOrLater())
        lf.lfQuality = CLEARTYPE_QUALITY;
    // The CFont members stay where they are, so pointers from GetFont and GetItemFont remain
    // usable, but the old GDI handles end here and must not still be selected into a device
    // context.
    m_fntNormal.DeleteObject();
    m_fntBold.DeleteObject();
    m_fntVerticalNormal.DeleteObject();
    m_fntVerticalBold.DeleteObject();
    // The caller's own weight is always overwritten. With m_bBoldNormal set, the regular and the
    // bold font come out with the same weight, so m_bBoldSelected no longer shows.
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fntNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntBold.CreateFontIndirect(&lf);

    // The vertical fonts take their face from GetDefaultFontFaceName instead of the caller's
    // description. The bounded copy leaves room for the terminator, so a name is cut at 31
    // characters.
    CString strFace;
    GetDefaultFontFaceName(strFace, TRUE);
    lstrcpynW(lf.lfFaceName, strFace, LF_FACESIZE);
    lf.lfOrientation = 900;
    // Angles are in tenths of a degree, counter-clockwise: 2700 makes the text run downwards, 900
    // upwards.
    lf.lfEscapement = m_bVerticalTextTopToBottom ? 2700 : 900;
    // Negative heights give the character height, so this is a floor for small vertical text: -9
    // becomes -11 and -12 stays. Zero and positive heights are not touched.
    if (lf.lfHeight < 0 && lf.lfHeight > -11)
        lf.lfHeight = -11;
    lf.lfWeight = m_bBoldNormal ? FW_BOLD : FW_NORMAL;
    m_fntVerticalNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntVerticalBold.CreateFontIndirect(&lf);
}

// Text normally runs along the strip, so it is vertical at the left and right. The rotated layout
// inverts that: a top strip gets vertical text and a left strip horizontal text.
BOOL CKitTabPaintManager::IsVerticalText(const CKitTabManager* pManager) const
{
    const BOOL bVerticalPosition = !pManager->IsHorizontalPosition();
    return m_nLayout == kitTabLayoutRotated ? !bVerticalPosition : bVerticalPosition;
}

// Bold needs the option, a selected tab and an active manager, all at once. The result points at a
// member of this object, so the caller must not delete it.
CFont* CKitTabPaintManager::GetItemFont(const CKitTabManagerItem* pItem)
{
    const BOOL bBold = m_bBoldSelected && pItem->IsSelected() && pItem->m_pManager->IsActive();
    if (IsVerticalText(pItem->m_pManager))
        return bBold ? &m_fntVerticalBold : &m_fntVerticalNormal;
    return bBold ? &m_fntBold : &m_fntNormal;
}

// The button margins are added before the limits apply, and a limit of zero or less means none.
// The maximum is applied last and wins a conflict: 50 with margins 4 and 4 is 58, a minimum of 70
// lifts it to 70, a maximum of 60 brings it down to 60.
int CKitTabPaintManager::ClampLength(int nLength, int nMinimum, int nMaximum) const
{
    nLength += m_rcButtonMargin.left + m_rcButtonMargin.right;
    if (nMinimum > 0)
        nLength = std::max(nLength, nMinimum);
    if (nMaximum > 0)
        nLength = std::min(nLength, nMaximum);
    return nLength;
}

// Measures with the font currently selected in the device context, so the caller selects it first.
// Unless DT_NOPREFIX is given, the ampersands are stripped from a copy, because DrawText would not
// show them as characters. A failed measurement gives 0.
int CKitTabPaintManager::GetTextWidth(CDC* pDC, const CString& strText, UINT nFormat) const
{
    CString str = strText;
    if ((nFormat & DT_NOPREFIX) == 0)
        StripAmpersands(str);
    SIZE sz = {};
    ::GetTextExtentPoint32W(pDC->m_hDC, str, str.GetLength(), &sz);
    return sz.cx;
}

// Text with a backslash is left to DT_PATH_ELLIPSIS, which shortens in the middle while keeping
// what follows the last backslash as far as it can. Other text is cut by hand, keeping its
// beginning and its end.
void CKitTabPaintManager::DrawTextMiddleEllipsis(CDC* pDC, CKitTabManager* pManager, const CString& strText, CRect rc,
    UINT nFormat)
{
    if (!strText.IsEmpty() && strText.Find(L'\\') >= 0) {
        m_pAppearanceSet->DrawText(pDC, pManager, strText, rc, nFormat | DT_PATH_ELLIPSIS);
        return;
    }
    const int w = GetTextWidth(pDC, strText, nFormat);
    SIZE szDots = {};
    ::GetTextExtentPoint32W(pDC->m_hDC, L"...", 3, &szDots);
    const int nWidth = rc.Width();
    if (w <= nWidth) {
        m_pAppearanceSet->DrawText(pDC, pManager, strText, rc, nFormat);
        return;
    }
    // When the dots alone fill the room, only they are drawn. Past this point nSpace is at least 1
    // and w is positive, so the division below has a valid divisor.
    if (szDots.cx >= nWidth || w <= 0) {
        m_pAppearanceSet->DrawText(pDC, pManager, CString(L"..."), rc, nFormat);
        return;
    }
    const int nSpace = nWidth - szDots.cx;
    const int nLength = strText.GetLength();
    // A first guess from the average character width: 40 characters of 200 pixels in a width of
    // 112 with dots of 12 leave 100, so n is 40 * 100 / 200 = 20. The 64-bit product keeps long
    // texts from overflowing.
    int n = int((long long)nLength * nSpace / w);
    // The front part gets the odd character: a count of 7 keeps 4 characters on the left and 3 on
    // the right.
    auto parts = [&](int count) {
        count = std::clamp(count, 0, nLength);
        return strText.Left(count - count / 2) + strText.Right(count / 2);
    };
    auto width = [&](int count) { return GetTextWidth(pDC, parts(count), nFormat); };
    // Characters differ in width, so the guess can miss either way. The first loop grows n until
    // the kept text reaches nSpace, the second takes characters off until it fits. At n = 0 only
    // the dots remain.
    while (n < nLength && width(n) < nSpace)
        ++n;
    while (n > 0 && width(n) > nSpace)
        --n;
    const int count = std::clamp(n, 0, nLength);
    CString strDrawn = strText.Left(count - count / 2) + L"..." + strText.Right(count / 2);
    m_pAppearanceSet->DrawText(pDC, pManager, strDrawn, rc, nFormat);
}

// Black on white is set first because the dotted pattern depends on the text and background
// colours; both stay changed in the device context. The Win32 call inverts pixels, so drawing the
// same rectangle twice removes it.
void CKitTabPaintManager::DrawFocusRect(CDC* pDC, CKitTabManagerItem* /*pItem*/, CRect rc)
{
    if (!m_bDrawFocusRect)
        return;
    rc.DeflateRect(3, 3);
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkColor(RGB(255, 255, 255));
    ::DrawFocusRect(pDC->m_hDC, rc);
}

// Pen and brush take the text colour as it stands after FillNavigateButton, so that call has to
// come first. A disabled button gets the null brush, which leaves its glyph as an outline.
void CKitTabPaintManager::DrawNavigateButton(CDC* pDC, CKitTabManagerNavigateButton* pButton, CRect& rc)
{
    m_pColorSet->FillNavigateButton(pDC, pButton, rc);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, pDC->GetTextColor());
    CBrush brush;
    HGDIOBJ hOldBrush;
    if (pButton->m_bEnabled) {
        brush.CreateSolidBrush(pDC->GetTextColor());
        hOldBrush = ::SelectObject(pDC->m_hDC, brush.m_hObject);
    } else {
        hOldBrush = ::SelectObject(pDC->m_hDC, ::GetStockObject(NULL_BRUSH));
    }
    // The previous pen and brush go back once the glyph is drawn, before the local objects end,
    // since GDI does not delete a pen or brush that is still selected.
    HGDIOBJ hOldPen = ::SelectObject(pDC->m_hDC, pen.m_hObject);
    pButton->DrawGlyph(pDC, rc);
    ::SelectObject(pDC->m_hDC, hOldPen);
    ::SelectObject(pDC->m_hDC, hOldBrush);
}

void CKitTabPaintManager::DrawTabControl(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    m_pAppearanceSet->DrawTabControl(pManager, pDC, rc);
}

// The frame amounts 2, 1, 2, 2 are the sum of the two steps in DrawTabControlDefault, 1, 1, 1, 1
// and 1, 0, 1, 1, so both places must change together. Without tabs the appearance set is not
// asked and takes no room.
void CKitTabPaintManager::AdjustClientRect(CKitTabManager* pManager, CRect& rcClient)
{
    if (pManager->HasStaticFrame())
        DeflateRectByPosition(rcClient, 2, 1, 2, 2, m_nPosition);
    if (pManager->GetItemCount() > 0)
        m_pAppearanceSet->AdjustClientRect(pManager, rcClient);
}

void CKitTabPaintManager::DrawTabControlDefault(CKitTabManager* pManager, CDC* pDC, CRect rc)
{
    if (m_bStaticFrame) {
        pDC->Draw3dRect(rc, m_pColorSet->m_clrFrameBorder, m_pColorSet->m_clrFrameBorder);
        DeflateRectByPosition(rc, 1, 1, 1, 1, m_nPosition);
        pDC->Draw3dRect(rc, m_pColorSet->m_clrControlFace, m_pColorSet->m_clrControlFace);
        DeflateRectByPosition(rc, 1, 0, 1, 1, m_nPosition);
    }
    if (m_bFillBackground)
        pDC->FillSolidRect(rc, m_pColorSet->m_clrControlFace);
    DeflateRectByPosition(rc, m_rcControlMargin, m_nPosition);
    pDC->SetBkMode(TRANSPARENT);
    if (m_bFillBackground)
        m_pAppearanceSet->FillHeader(pDC, pManager, rc);

    // This box also tells DrawRow which tabs to skip. If it is empty no row is drawn, but the
    // navigate buttons still are.
    CRect rcClip;
    if (m_bClipHeader)
        rcClip = m_pAppearanceSet->GetHeaderClipBox(pDC, pManager);
    else
        pDC->GetClipBox(rcClip);
    if (!rcClip.IsRectEmpty()) {
        if (m_bClipHeader) {
            CRect rcRegion = rcClip;
            // A clip region is in device units while the box is logical, so the window origin is
            // subtracted: a left edge of 50 with an origin of 10 gives 40.
            const CPoint ptOrg = pDC->GetWindowOrg();
            rcRegion.OffsetRect(-ptOrg.x, -ptOrg.y);
            HRGN hRgn = ::CreateRectRgnIndirect(rcRegion);
            ::SelectClipRgn(pDC->m_hDC, hRgn);
            ::DeleteObject(hRgn);
            // Has to follow SelectClipRgn, which replaces the whole clip and would undo an earlier
            // exclusion.
            m_pColorSet->ExcludeTabCorner(pDC, rc, pManager);
        }
        // Row 0 is painted last and so lies over the rows behind it.
        for (int nRow = pManager->GetRowCount() - 1; nRow >= 0; --nRow)
            DrawRow(pManager, pDC, rcClip, nRow);
        // A null region lifts all clipping, including any the caller had set, so the navigate
        // buttons below are drawn unclipped.
        if (m_bClipHeader)
            ::SelectClipRgn(pDC->m_hDC, nullptr);
    }
    CKitTabManagerNavigateButtons& buttons = pManager->GetNavigateButtons();
    for (int i = buttons.GetSize() - 1; i >= 0; --i)
        buttons[i]->Draw(pDC);
}

// The selected tab is only remembered during the pass and drawn at the end, so it lies over both
// neighbours. A row number out of range draws nothing.
void CKitTabPaintManager::DrawRow(CKitTabManager* pManager, CDC* pDC, CRect rcClip, int nRow)
{
    if (nRow < 0 || nRow >= pManager->GetRowCount())
        return;
    const CKitTabManager::ROW_ITEMS row = pManager->GetRows()[nRow];
    CKitTabManagerItem* pSelected = nullptr;
    auto drawOne = [&](CKitTabManagerItem* pItem) {
        if (!pItem->IsVisible())
            return;
        // The draw rectangle is tested instead of the item's own one, because slanted tabs reach
        // beyond it and would otherwise vanish while part of them is still in view.
        CRect rcDraw = m_pAppearanceSet->GetButtonDrawRect(pItem);
        CRect rcTest;
        if (!rcTest.IntersectRect(rcDraw, rcClip))
            return;
        if (pItem->IsSelected())
            pSelected = pItem;
        else
            m_pAppearanceSet->DrawSingleButton(pDC, pItem);
    };
    auto backward = [&](int nFrom, int nTo) {
        for (int i = nFrom; i >= nTo; --i) {
            CKitTabManagerItem* pItem = pManager->GetItem(i);
            if (pItem == nullptr || pItem->m_nItemRow != nRow)
                break;
            drawOne(pItem);
        }
    };
    // The normal order runs from last to first, so each tab overlaps the one after it. The reverse
    // order goes forward up to the selected tab and then from the end back to it: with tabs 0 to 4
    // and tab 2 selected it draws 0, 1, 4, 3 and finally 2.
    if (!m_pAppearanceSet->m_bButtonsReverseZOrder) {
        backward(row.nLastItem, row.nFirstItem);
    } else {
        for (int i = row.nFirstItem; i <= row.nLastItem; ++i) {
            CKitTabManagerItem* pItem = pManager->GetItem(i);
            if (pItem == nullptr || pItem->m_nItemRow != nRow)
                break;
            if (pItem->IsSelected()) {
                // The range includes the selected item itself, as drawOne is what stores it in
                // pSelected.
                backward(row.nLastItem, i);
                break;
            }
            drawOne(pItem);
        }
    }
    if (pSelected != nullptr)
        m_pAppearanceSet->DrawSingleButton(pDC, pSelected);
}
