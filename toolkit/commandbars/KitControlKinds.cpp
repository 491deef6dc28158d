// KitControlKinds.cpp: labels, the bitmap and markup labels, check boxes,
// radio buttons, hyperlinks, the cell selector and FormatMenuNumber. The
// list placeholders are in KitControlLists.cpp.
#include "toolkit/commandbars/KitControlKinds.h"

#include <shellapi.h>

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitMarkupCaption.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

IMPLEMENT_KIT_CONTROL(CKitControlLabel, CKitControl)
IMPLEMENT_KIT_CONTROL(CKitControlBitmap, CKitControlLabel)
IMPLEMENT_KIT_CONTROL(CKitControlMarkupLabel, CKitControlLabel)
IMPLEMENT_KIT_CONTROL(CKitControlCheckBox, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlRadioButton, CKitControlButton)
IMPLEMENT_KIT_CONTROL(CKitControlHyperlink, CKitControl)
IMPLEMENT_KIT_CONTROL(CKitControlSelector, CKitControl)

namespace {
// Sent to the site by SetSelectedCells, also when a forced call leaves the selection as it was.
const int kNotifySelectorChanged = 0x1006;
// The largest grid (cells each way) and cell (pixels) a stored selector
// state may bring back.
const LONG kMaxStoredCells = 100;
const LONG kMaxStoredCellSize = 1000;

// The font text of these kinds is measured and drawn in.
HFONT RegularFont(CKitPaintManager* pPaintManager)
{
    // A font object without a handle counts as no font. The fallback is a stock object, which need
    // not be deleted, so no caller has to free what it gets here.
    if (pPaintManager != nullptr && pPaintManager->GetRegularFont()->GetSafeHandle() != nullptr)
        return static_cast<HFONT>(pPaintManager->GetRegularFont()->GetSafeHandle());
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

COLORREF ColorOf(CKitPaintManager* pPaintManager, int nIndex)
{
    if (pPaintManager != nullptr)
        return pPaintManager->GetColor(nIndex);
    return nIndex < COLOR_KIT_LAST ? ::GetSysColor(nIndex) : 0;
}

// Space clicks a check box or radio button and is eaten.
int ClickOnSpace(CKitControl* pControl, UINT nChar)
{
    if (nChar != VK_SPACE)
        return 0;
    // A nonzero answer ends the key's handling in HandleKeyDown, while 0 lets the button base
    // class see the key.
    pControl->OnClick(TRUE, CPoint(0, 0));
    return 1;
}
} // namespace

// "R&D.txt" becomes "&3 R&&D.txt" as entry 3, "1&0 R&&D.txt" as entry 10 and "12 R&&D.txt" as
// entry 12, which has no mnemonic.
CString AFXAPI FormatMenuNumber(const CString& strText, int nNumber)
{
    CString strDoubled = strText;
    // Doubling comes before the number is added. Done afterwards, it would also double the single
    // "&" that makes the digit the mnemonic.
    strDoubled.Replace(L"&", L"&&");
    CString strResult;
    if (nNumber >= 1 && nNumber <= 9)
        strResult.Format(L"&%i %s", nNumber, strDoubled.GetString());
    else if (nNumber == 10)
        strResult.Format(L"1&0 %s", strDoubled.GetString());
    else if (nNumber > 10)
        strResult.Format(L"%i %s", nNumber, strDoubled.GetString());
    else
        strResult = strDoubled;
    return strResult;
}

// ---- label ----

CKitControlLabel::CKitControlLabel()
{
    // The bitmap and markup labels declare no constructor, so they share this type and these
    // flags.
    m_controlType = ControlTypeLabel;
    m_dwFlags = ControlFlagSkipFocus | ControlFlagManualUpdate | ControlFlagNoMovable;
}

void CKitControlLabel::OnClick(BOOL bKeyboard, CPoint pt)
{
    // A label has no command to run: a click matters only when the mouse starts a drag in
    // customize mode.
    if (!bKeyboard && IsCustomizeMode() && IsCustomizeDragAllowed())
        OnCustomizeMouseDown(pt);
}

// ---- bitmap ----

CKitImageManagerIcon* CKitControlBitmap::GetBitmapImage() const
{
    CKitImageManager* pImageManager = GetImageManager();
    return pImageManager != nullptr ? pImageManager->GetImage(static_cast<UINT>(m_nId), 0) : nullptr;
}

CSize CKitControlBitmap::GetSize(CDC* /*pDC*/)
{
    CKitImageManagerIcon* pImage = GetBitmapImage();
    // A missing image manager or image gives an empty size, and Draw then paints nothing.
    return pImage != nullptr ? CSize(pImage->GetWidth(), pImage->GetHeight()) : CSize(0, 0);
}

void CKitControlBitmap::Draw(CDC* pDC)
{
    CKitImageManagerIcon* pImage = GetBitmapImage();
    if (pImage != nullptr)
        pImage->DrawIconImageSized(pDC, m_rcControl.TopLeft(), CSize(pImage->GetWidth(), pImage->GetHeight()));
}

// ---- markup label ----

CKitControlMarkupLabel::~CKitControlMarkupLabel()
{
    ReleaseMarkupElement(m_pMarkupElement);
}

void CKitControlMarkupLabel::OnCaptionChanged()
{
    // The control owns one element at a time, so the one for the old caption is released before
    // the new one replaces it. The destructor releases the last.
    ReleaseMarkupElement(m_pMarkupElement);
    CKitMarkupContext* pContext = CreateMarkupContext(nullptr);
    m_pMarkupElement = ParseMarkupText(pContext, GetCaption());
    // The element holds the context it needs.
    ReleaseMarkupContext(pContext);
}

void CKitControlMarkupLabel::SetMarkupFont(COLORREF clrText)
{
    SetMarkupDefaultFont(GetElementMarkupContext(m_pMarkupElement), RegularFont(GetPaintManager()), clrText);
}

CSize CKitControlMarkupLabel::GetSize(CDC* pDC)
{
    // Without a parsed element both measuring and drawing go to the plain label, so that the size
    // fits what is painted.
    if (m_pMarkupElement == nullptr)
        return CKitControlLabel::GetSize(pDC);
    // The font must be set before measuring, or the size would not match the text Draw renders.
    // The colour does not matter here and is left alone.
    SetMarkupFont(static_cast<COLORREF>(-1));
    // The largest int in both directions means the markup is measured without a practical limit on
    // its width or height.
    return MeasureMarkup(m_pMarkupElement, 0x7FFFFFFF, 0x7FFFFFFF);
}

void CKitControlMarkupLabel::Draw(CDC* pDC)
{
    if (m_pMarkupElement == nullptr) {
        CKitControlLabel::Draw(pDC);
        return;
    }
    CKitPaintManager* pPaintManager = GetPaintManager();
    COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT);
    if (pPaintManager != nullptr) {
        // A label without a parent bar takes its colour as if it stood on a normal bar at the top.
        const int barType = m_pParent != nullptr ? m_pParent->GetType() : barTypeNormal;
        const int barPosition = m_pParent != nullptr ? m_pParent->GetPosition() : barTop;
        clrText = pPaintManager->GetStateTextColor(FALSE, FALSE, GetEnabled(), FALSE, FALSE, barType, barPosition);
    }
    // The colour depends on the enabled state and the theme, so it is set anew at each drawing,
    // before the element is rendered.
    SetMarkupFont(clrText);
    RenderMarkup(m_pMarkupElement, pDC->m_hDC, &m_rcControl);
}

// ---- check box and radio button ----

CKitControlCheckBox::CKitControlCheckBox()
{
    m_controlType = ControlTypeCheckBox;
}

int CKitControlCheckBox::HandleKeyDown(UINT nChar, LPARAM lParam)
{
    // Space is tried first, and other keys keep the behaviour of a button.
    const int nAnswer = ClickOnSpace(this, nChar);
    return nAnswer != 0 ? nAnswer : CKitControlButton::HandleKeyDown(nChar, lParam);
}

CKitControlRadioButton::CKitControlRadioButton()
{
    m_controlType = ControlTypeRadioButton;
}

int CKitControlRadioButton::HandleKeyDown(UINT nChar, LPARAM lParam)
{
    const int nAnswer = ClickOnSpace(this, nChar);
    return nAnswer != 0 ? nAnswer : CKitControlButton::HandleKeyDown(nChar, lParam);
}

// ---- hyperlink ----

CKitControlHyperlink::CKitControlHyperlink() : m_hHandCursor(::LoadCursorW(nullptr, IDC_HAND))
{
    m_controlType = ControlTypeButton;
}

// The hand is a shared system cursor: nothing to destroy.
CKitControlHyperlink::~CKitControlHyperlink() = default;

void CKitControlHyperlink::OnExecute()
{
    ::ShellExecuteW(nullptr, L"open", GetTooltipText(), nullptr, nullptr, SW_SHOW);
}

CSize CKitControlHyperlink::GetSize(CDC* pDC)
{
    // Measured in the font Draw uses, and the old font goes back into the caller's device context
    // afterwards.
    HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, RegularFont(GetPaintManager()));
    const CString strCaption = GetCaption();
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(pDC->m_hDC, strCaption, strCaption.GetLength(), &size);
    ::SelectObject(pDC->m_hDC, hOldFont);
    return CSize(size.cx, size.cy);
}

void CKitControlHyperlink::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    // Red while selected, blue otherwise; the disabled grey below overrides both.
    COLORREF clrText = GetSelected() != 0 ? RGB(255, 0, 0) : RGB(0, 0, 255);
    if (!GetEnabled())
        clrText = ColorOf(pPaintManager, COLOR_GRAYTEXT);
    HGDIOBJ hOldFont = ::SelectObject(pDC->m_hDC, RegularFont(pPaintManager));
    const COLORREF clrOld = ::SetTextColor(pDC->m_hDC, clrText);
    const int nOldMode = ::SetBkMode(pDC->m_hDC, TRANSPARENT);
    // DT_NOPREFIX draws an "&" as it stands, which agrees with GetSize, where the text extent
    // counts it as an ordinary character.
    const UINT nFormat = DT_SINGLELINE | DT_NOPREFIX;
    // On a frame area the system composes the text is drawn for glass.
    if (pPaintManager != nullptr) {
        pPaintManager->DrawTextOnGlass(pDC, GetCaption(), m_rcControl, nFormat,
            CKitPaintManager::IsControlOnFrameGlass(this));
    } else {
        // DrawText takes a rectangle it may write to, so it gets a copy and the control's own
        // stays untouched.
        CRect rc = m_rcControl;
        CString strCaption = GetCaption();
        pDC->DrawText(strCaption, &rc, nFormat);
    }
    ::SetBkMode(pDC->m_hDC, nOldMode);
    ::SetTextColor(pDC->m_hDC, clrOld);
    ::SelectObject(pDC->m_hDC, hOldFont);
}

void CKitControlHyperlink::OnClick(BOOL bKeyboard, CPoint pt)
{
    // In customize mode a mouse click can at most start a drag and never opens the link. A
    // keyboard click still executes it.
    if (!bKeyboard && IsCustomizeMode()) {
        if (IsCustomizeDragAllowed())
            OnCustomizeMouseDown(pt);
        return;
    }
    OnExecute();
}

void CKitControlHyperlink::OnMouseMove(CPoint /*point*/)
{
    ::SetCursor(m_hHandCursor);
}

// ---- selector ----

CKitControlSelector::CKitControlSelector()
    : m_szItemsCount(5, 4), m_szItemsMax(12, 12), m_szSelected(0, 0), m_szItem(28, 28), m_szChosen(0, 0),
      m_szShown(5, 4), m_bResizing(FALSE)
{
    m_controlType = ControlTypeButton;
}

CKitControlSelector::~CKitControlSelector() = default;

void CKitControlSelector::OnCalcDynamicItems(DWORD /*dwMode*/)
{
    // A layout normally starts from the configured grid with nothing selected. During the relayout
    // that OnSetSelected asks for, m_bResizing keeps the grown grid and its selection from being
    // reset.
    if (!m_bResizing) {
        m_szShown = m_szItemsCount;
        m_szSelected = CSize(0, 0);
    }
    // Forced, so that the parent is redrawn and the site told even if the selection is unchanged.
    SetSelectedCells(m_szSelected, TRUE);
}

CSize CKitControlSelector::GetSize(CDC* /*pDC*/)
{
    // The shown grid counts, not the configured one: 5 by 4 cells of 28 pixels take 140 by 112,
    // and a grown grid takes more.
    return CSize(m_szShown.cx * m_szItem.cx, m_szShown.cy * m_szItem.cy);
}

void CKitControlSelector::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    const int w = m_szItem.cx;
    const int h = m_szItem.cy;
    for (int i = 0; i < m_szShown.cx; ++i) {
        for (int j = 0; j < m_szShown.cy; ++j) {
            // Each cell is inset by one pixel on every side, so neighbours stand two pixels apart.
            // With 28 pixel cells the first one spans 1 to 27 from the control's edge.
            CRect rcCell(m_rcControl.left + i * w + 1, m_rcControl.top + j * h + 1,
                m_rcControl.left + (i + 1) * w - 1, m_rcControl.top + (j + 1) * h - 1);
            // The selection is a count of columns and rows from the top-left cell: 3 by 2
            // highlights columns 0 to 2 in rows 0 and 1.
            const BOOL bSelected = i < m_szSelected.cx && j < m_szSelected.cy;
            pDC->FillSolidRect(rcCell, ColorOf(pPaintManager, bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            const COLORREF clrContent =
                bSelected ? ColorOf(pPaintManager, COLOR_HIGHLIGHTTEXT) : ColorOf(pPaintManager, COLOR_KIT_BARTEXT);
            const COLORREF clrBorder = ColorOf(pPaintManager, COLOR_KIT_MENUBAR_BORDER);
            pDC->Draw3dRect(rcCell, clrBorder, clrBorder);
            // Called last, so that a derived class draws its content over the fill and the border.
            DrawCell(pDC, rcCell, clrContent);
        }
    }
}

void CKitControlSelector::DrawCell(CDC* /*pDC*/, CRect /*rc*/, COLORREF /*clrContent*/) {}

void CKitControlSelector::SetSelectedCells(CSize szCells, BOOL bForce)
{
    // Mouse moves within one cell end here, without a redraw or a notification.
    if (szCells == m_szSelected && !bForce)
        return;
    m_szSelected = szCells;
    RedrawParent(FALSE);
    NotifySite(kNotifySelectorChanged);
}

void CKitControlSelector::OnMouseMove(CPoint point)
{
    CSize szCells(0, 0);
    // Counts the columns that begin left of the pointer. With the control at 0 and 28 pixel cells,
    // x = 60 lies past the edges 0, 28 and 56 and gives 3. The count cannot exceed the shown
    // columns, however far right the pointer is; rows work the same way.
    for (int k = 0; k < m_szShown.cx; ++k)
        if (m_rcControl.left + k * m_szItem.cx < point.x)
            ++szCells.cx;
    for (int k = 0; k < m_szShown.cy; ++k)
        if (m_rcControl.top + k * m_szItem.cy < point.y)
            ++szCells.cy;
    SetSelectedCells(szCells);
}

void CKitControlSelector::OnLButtonUp(CPoint /*point*/)
{
    // Releasing the button with no cell selected neither changes the chosen size nor executes the
    // control.
    if (m_szSelected.cx == 0 || m_szSelected.cy == 0)
        return;
    // Stored before executing, so that a handler can already read the choice from GetChosenCells.
    m_szChosen = m_szSelected;
    OnExecute();
}

BOOL CKitControlSelector::OnSetSelected(int bSelected)
{
    // Losing the selection is the moment the pointer may have been dragged past the edge. The cell
    // sizes must be positive because they are divisors below.
    if (bSelected == 0 && m_pParent != nullptr && m_pParent->GetSafeHwnd() != nullptr && m_szItem.cx > 0 &&
        m_szItem.cy > 0) {
        CPoint pt;
        ::GetCursorPos(&pt);
        m_pParent->ScreenToClient(&pt);
        CSize szGrown = m_szShown;
        // GetKeyState sets the high bit of its short result while the button is down, which makes
        // the value negative.
        if (::GetKeyState(VK_LBUTTON) < 0) {
            // With the left edge at 0, a width of 140 and 28 pixel cells, x = 150 gives 150 / 28 +
            // 1 = 6 columns, unless ItemsMax is lower.
            if (pt.x > m_rcControl.right)
                szGrown.cx = std::min<LONG>(m_szItemsMax.cx, (pt.x - m_rcControl.left) / m_szItem.cx + 1);
            if (pt.y > m_rcControl.bottom)
                szGrown.cy = std::min<LONG>(m_szItemsMax.cy, (pt.y - m_rcControl.top) / m_szItem.cy + 1);
        }
        // No growth means the pointer simply left the grid, so the highlight is cleared.
        if (szGrown == m_szShown) {
            SetSelectedCells(CSize(0, 0));
        } else {
            // The new count must be in place before Relayout, since GetSize measures from it, and
            // the flag must be set around that call. The pointer is evaluated last, against the
            // grown grid.
            m_szShown = szGrown;
            SetSelectedCells(m_szSelected, TRUE);
            m_bResizing = TRUE;
            m_pParent->Relayout();
            m_bResizing = FALSE;
            OnMouseMove(pt);
        }
    }
    return CKitControl::OnSetSelected(bSelected);
}

void CKitControlSelector::ExchangeProperties(CKitPropExchange* pPX)
{
    CKitControl::ExchangeProperties(pPX);
    ExchangeSizeProperty(pPX, L"ItemsCount", m_szItemsCount, 0, 0);
    ExchangeSizeProperty(pPX, L"ItemsMax", m_szItemsMax, 0, 0);
    ExchangeSizeProperty(pPX, L"ItemSize", m_szItem, 0, 0);
    // Only loaded values are bounded; saving writes the sizes as they are.
    if (pPX != nullptr && pPX->IsLoading()) {
        // A damaged store's grid: every cell is painted at each redraw and
        // the grid's size is cells times cell size, so sizes no bar can show
        // would overflow the measure or keep the painting going for ever.
        auto bound = [](CSize& sz, LONG nMax) {
            // A negative count becomes 0, which shows no cells, and 5000 becomes 100. At both
            // limits the grid measures 100 * 1000 = 100000 pixels each way, well within a LONG.
            sz.cx = std::clamp<LONG>(sz.cx, 0, nMax);
            sz.cy = std::clamp<LONG>(sz.cy, 0, nMax);
        };
        bound(m_szItemsCount, kMaxStoredCells);
        bound(m_szItemsMax, kMaxStoredCells);
        bound(m_szItem, kMaxStoredCellSize);
    }
}

void CKitControlSelector::Copy(CKitControl* pControl, BOOL bRecursive)
{
    CKitControl::Copy(pControl, bRecursive);
    // Only the configured sizes are copied. The selection, the chosen size and the shown grid
    // belong to the running control, and OnCalcDynamicItems sets the shown grid from the copied
    // count.
    if (pControl->IsKindOf(RUNTIME_CLASS(CKitControlSelector))) {
        const CKitControlSelector* pSelector = static_cast<CKitControlSelector*>(pControl);
        m_szItemsCount = pSelector->m_szItemsCount;
        m_szItemsMax = pSelector->m_szItemsMax;
        m_szItem = pSelector->m_szItem;
    }
}
