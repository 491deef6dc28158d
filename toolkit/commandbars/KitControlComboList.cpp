// KitControlComboList.cpp: the combo's drop-downs — CKitControlComboBoxPopupBar
// (keys while the drop-down tracks, moving the selection) and
// CKitControlComboBoxList, whose window is a system list box: made on first
// use and kept while the drop-down closes (it holds the items), sized to the
// item count, framed and painted through a buffer, the pointer choosing the
// current item, and its items in the state exchange.
#include "toolkit/commandbars/KitControlCombo.h"

#include <algorithm>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"

// Drives a combo's drop-down, either through the bar's own key handling or through a system list
// box that stores the items itself. Popup records the owner combo, lets the host window prepare,
// starts tracking and then sizes the window; ending the tracking notifies the site, hides the
// window and forgets the combo. Keys pass a filter, move the selection, and are reported to the
// combo if the index changed. The mouse moves the selection silently and reports it on release.
// List queries work before the window exists, since ListMessage then answers LB_ERR.
IMPLEMENT_DYNCREATE(CKitControlComboBoxPopupBar, CKitPopupBar)
IMPLEMENT_DYNCREATE(CKitControlComboBoxList, CKitControlComboBoxPopupBar)

namespace {

// GetKeyState sets the high bit while the key is down; the low bit is the toggle state and has to
// be masked out.
BOOL IsKeyDown(int nKey) { return (::GetKeyState(nKey) & 0x8000) != 0; }

BOOL IsListKey(UINT nChar)
{
    return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_UP || nChar == VK_DOWN;
}

// Whether a combo's drop-down takes the key (the combo itself toggles the
// drop-down on Alt+Up, Alt+Down and F4).
BOOL IsDropDownKey(const CKitControlComboBox* pComboBox, UINT nChar)
{
    const BOOL bAlt = IsKeyDown(VK_MENU);
    // With an edit, just the four list keys without Alt go to the drop-down, so letters, Home and
    // End stay with the edit. Without one, a letter such as B is taken too, for type-ahead, but
    // Alt+Down is not.
    if (pComboBox->GetEditHwnd() != nullptr)
        return !bAlt && IsListKey(nChar);
    return !((bAlt && (nChar == VK_UP || nChar == VK_DOWN)) || (nChar == VK_F4 && !bAlt));
}

// After a key moved the selection: the combo takes the item's text, and an
// edit shows it selected whole.
void AfterSelectionKey(CKitControlComboBox* pComboBox, int nBefore, int nAfter)
{
    // Pressing Down on the last item leaves the index as it was, and the combo is then not told of
    // a change.
    if (nBefore == nAfter)
        return;
    pComboBox->OnSelChanged();
    if (CKitControlComboBoxEditCtrl* pEdit = pComboBox->GetEditCtrl()) {
        if (pEdit->GetSafeHwnd() != nullptr) {
            // The range 0 to -1 selects the whole text, so the next typed character replaces it.
            pEdit->SetSel(0, -1);
            pEdit->SendMessage(EM_SCROLLCARET);
        }
    }
}

} // namespace

// ---- CKitControlComboBoxPopupBar ----

CKitControlComboBoxPopupBar::CKitControlComboBoxPopupBar()
{
    // The edit's caret stays visible while the drop-down tracks.
    m_bHideCaret = FALSE;
}

CKitControlComboBox* CKitControlComboBoxPopupBar::GetOwnerCombo() const
{
    // Null is a normal answer: SetTrackingMode of the list clears the pointer on closing, and the
    // popup may belong to a control of another kind. Callers have to test for it.
    if (m_pControlPopup == nullptr || !m_pControlPopup->IsKindOf(RUNTIME_CLASS(CKitControlComboBox)))
        return nullptr;
    return static_cast<CKitControlComboBox*>(m_pControlPopup);
}

BOOL CKitControlComboBoxPopupBar::ProcessHookKeyDown(CKitControlComboBox* pComboBox, UINT nChar, LPARAM lParam)
{
    if (pComboBox == nullptr || !IsDropDownKey(pComboBox, nChar))
        return FALSE;
    // The move is detected by comparing GetCurSel around the call, which is virtual, so a derived
    // drop-down supplies its own idea of the current item. The key counts as taken even if the
    // selection stayed put.
    const int nBefore = GetCurSel();
    CKitCommandBar::OnHookKeyDown(nChar, lParam);
    AfterSelectionKey(pComboBox, nBefore, GetCurSel());
    return TRUE;
}

int CKitControlComboBoxPopupBar::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    if (pComboBox == nullptr)
        return CKitPopupBar::OnHookKeyDown(nChar, lParam);
    // With the focus in the combo, Escape is reported as not handled so that it can reach the
    // combo; otherwise the popup deals with it.
    if (nChar == VK_ESCAPE)
        return pComboBox->IsFocused() ? 0 : CKitPopupBar::OnHookKeyDown(nChar, lParam);
    if (nChar == VK_TAB)
        return 0;
    return ProcessHookKeyDown(pComboBox, nChar, lParam) ? 1 : 0;
}

// ---- CKitControlComboBoxList ----

CKitControlComboBoxList::CKitControlComboBoxList() : m_nListIconId(-1)
{
    m_barPosition = barListBox;
    m_nMRUWidth = 0;  // as wide as the combo
    // With no style bits set, CreateListBox makes a plain list box; owner drawing needs its LBS_
    // bits here before the window is first created.
    m_dwStyle = 0;
}

// With a limit of 12, 30 items give 12 rows, 3 items give 3 and none gives 1. A limit of 0 or less
// also gives 1.
int AFXAPI CKitControlComboBoxList::VisibleRows(int nItems, int nMaxRows)
{
    // An empty list still opens one row high.
    return std::max(1, std::min(nMaxRows, std::max(nItems, 1)));
}

// Before the window is created the answer is LB_ERR, which GetCurSel passes on as -1 and GetCount
// turns into 0.
LRESULT CKitControlComboBoxList::ListMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return m_hWnd != nullptr ? ::SendMessageW(m_hWnd, message, wParam, lParam) : LB_ERR;
}

// Can be called again at will: an existing window is kept together with its items. AddString,
// CopyFrom and loading rely on this to create the list on first use.
BOOL CKitControlComboBoxList::CreateListBox()
{
    if (GetSafeHwnd() != nullptr)
        return TRUE;
    // The gripper bit belongs to the bar, not to a window, so it is taken out before the rest is
    // used as the list box's window style.
    const DWORD dwStyle = m_dwStyle & ~KIT_BARSTYLE_GRIPPER;
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE;
    CWnd* pSiteWindow = GetSiteWindow();
    const HWND hSite = pSiteWindow != nullptr ? pSiteWindow->GetSafeHwnd() : nullptr;
    if ((dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0 && hSite != nullptr) {
        // Made as the site window's child, so that its measure request
        // reaches a window that reflects it, then turned into a popup the
        // site window owns.
        if (!CWnd::CreateEx(dwExStyle, L"LISTBOX", L"", dwStyle | WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | LBS_NOTIFY,
                0, 0, 0, 50, hSite, nullptr))
            return FALSE;
        ::SetParent(m_hWnd, nullptr);
        // SetParent does not touch these style bits, so they are swapped by hand. This has to come
        // before GWLP_HWNDPARENT is set, which names the owner of a popup but the parent of a
        // child.
        ModifyStyle(WS_CHILD, WS_POPUP);
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(hSite));
    } else if (!CWnd::CreateEx(dwExStyle, L"LISTBOX", L"", dwStyle | WS_POPUP | WS_CLIPCHILDREN | WS_VSCROLL, 0, 0, 0,
                   50, nullptr, nullptr)) {
        return FALSE;
    }
    // Rows are made to fit the list's icon with 4 pixels to spare: an icon 16 high gives rows of
    // 20. Without an icon the list box keeps its own row height.
    if (GetSite() != nullptr && m_nListIconId >= 0) {
        CKitImageManager* pImages = GetImageManager();
        CKitImageManagerIcon* pIcon = pImages != nullptr ? pImages->GetImage(static_cast<UINT>(m_nListIconId)) : nullptr;
        if (pIcon != nullptr)
            ListMessage(LB_SETITEMHEIGHT, 0, MAKELPARAM(pIcon->GetHeight() + 4, 0));
    }
    return TRUE;
}

// ---- items ----

int CKitControlComboBoxList::AddString(LPCTSTR lpszText, DWORD_PTR dwData)
{
    if (!CreateListBox())
        return LB_ERR;
    // The returned index is needed for the item data, because a sorted list box may insert the
    // text anywhere. Failures are negative (LB_ERR, LB_ERRSPACE) and are returned as they are.
    const int nIndex = static_cast<int>(ListMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszText)));
    if (nIndex >= 0)
        ListMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwData));
    return nIndex;
}

int CKitControlComboBoxList::GetCount() const
{
    // A failure reads as 0, so loops over the count simply do not run.
    const LRESULT nCount = ListMessage(LB_GETCOUNT);
    return nCount > 0 ? static_cast<int>(nCount) : 0;
}

void CKitControlComboBoxList::ResetContent()
{
    ListMessage(LB_RESETCONTENT);
}

DWORD_PTR CKitControlComboBoxList::GetItemData(int nIndex) const
{
    const LRESULT nData = ListMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex));
    return nData == LB_ERR ? 0 : static_cast<DWORD_PTR>(nData);
}

int CKitControlComboBoxList::GetCurSel() const
{
    return static_cast<int>(ListMessage(LB_GETCURSEL));
}

int CKitControlComboBoxList::FindString(int nStart, LPCTSTR lpszText) const
{
    // LB_FINDSTRING matches prefixes without regard to case, starts after nStart and wraps around;
    // -1 searches from the top. The gallery's Find follows the same convention.
    return static_cast<int>(ListMessage(LB_FINDSTRING, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(lpszText)));
}

int CKitControlComboBoxList::FindStringExact(int nStart, LPCTSTR lpszText) const
{
    return static_cast<int>(
        ListMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(lpszText)));
}

int CKitControlComboBoxList::SetTopIndex(int nIndex)
{
    return static_cast<int>(ListMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

void CKitControlComboBoxList::SetCurSel(int nIndex)
{
    ListMessage(LB_SETCURSEL, static_cast<WPARAM>(nIndex));
}

void CKitControlComboBoxList::GetText(int nIndex, CString& strText) const
{
    strText.Empty();
    const LRESULT nLength = ListMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex));
    if (nLength == LB_ERR || nLength < 0)
        return;
    // The length excludes the terminator, so "Red" reports 3 and needs 4 characters. The text is
    // emptied beforehand, so a bad index yields an empty string and not the caller's old one.
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1, L'\0');
    ListMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.back() = L'\0';
    strText = buffer.data();
}

// ---- showing and tracking ----

BOOL CKitControlComboBoxList::Popup(CKitControl* pControlPopup, BOOL bSelectFirst)
{
    // The owner is recorded first: SetTrackingMode and the row limit below both find the combo
    // through it.
    m_pControlPopup = pControlPopup;
    if (!CreatePopupWindow())
        return FALSE;
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager != nullptr && pPaintManager->GetIconFont() != nullptr)
        SetFont(pPaintManager->GetIconFont(), FALSE);
    CWnd* pHost = nullptr;
    // Climbs from this bar through its parents to the nearest one with a context owner or an owner
    // window; failing that, the top-level bar's site window is the host.
    for (const CKitCommandBar* pBar = this; pBar != nullptr && pHost == nullptr; pBar = pBar->GetParentCommandBar())
        if (pBar->GetContextOwner() != nullptr || pBar->GetOwnerWindow() != nullptr)
            pHost = pBar->GetHostWindow();
    if (pHost == nullptr)
        pHost = GetTopLevelBar()->GetSiteWindow();
    // Sent, not posted, and ahead of the measuring below, so items the host adds or removes in its
    // handler are counted in the height.
    if (pHost != nullptr && pHost->GetSafeHwnd() != nullptr)
        pHost->SendMessage(WM_CMDBAR_POPUPSHOWING, reinterpret_cast<WPARAM>(this), 0);

    const DWORD dwRtl = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;
    CKitCommandBarSite* pSite = GetSite();
    // The window is reused from one opening to the next, so the left-to-right case must actively
    // remove the right-to-left bits that an earlier opening may have set.
    if (pSite != nullptr && pSite->IsLayoutRTL())
        ModifyStyleEx(WS_EX_LAYOUTRTL, dwRtl);
    else
        ModifyStyleEx(dwRtl, 0);

    SetTrackingMode(trackingOn, bSelectFirst, FALSE);
    UpdatePopupDirection();

    const int nRowHeight = static_cast<int>(ListMessage(LB_GETITEMHEIGHT, 0));
    const int nRows = VisibleRows(GetCount(), GetOwnerCombo() != nullptr ? GetOwnerCombo()->GetDropDownItemCount() : 12);
    // A set width wins, then the width of the control that opened the list, then 100.
    const int nWidth = m_nMRUWidth >= 1 ? m_nMRUWidth
        : (pControlPopup != nullptr ? pControlPopup->GetRect().Width() : 100);
    // The extra 4 pixels are the frame, 2 at the top and 2 at the bottom: 5 rows of 16 give 84.
    // OnListNcPaint paints that same frame as two one-pixel rings.
    MoveToPopupRect(CSize(nWidth, nRowHeight * nRows + 4));
    EnableWindow(TRUE);
    return TRUE;
}

BOOL CKitControlComboBoxList::SetTrackingMode(int bMode, BOOL bSelectFirst, BOOL bKeyboard)
{
    // The list window stays when the drop-down closes: it holds the items.
    if (!CKitCommandBar::SetTrackingMode(bMode, bSelectFirst, bKeyboard))
        return FALSE;
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    if (bMode != trackingOff) {
        // Paired with UnlockMouseMove in the closing branch. A change the base refuses returns
        // earlier and touches neither.
        pMouse->LockMouseMove();
        if (pComboBox != nullptr) {
            pComboBox->SyncListSelection();
            pComboBox->NotifySite(KIT_CBN_DROPDOWN);
        }
        return TRUE;
    }
    // The close-up is announced while the owner is still known and the window still shown; both go
    // away further down.
    if (pComboBox != nullptr)
        pComboBox->NotifySite(KIT_CBN_CLOSEUP);
    pMouse->UnlockMouseMove();
    if (GetSafeHwnd() != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (CKitCommandBar* pParent = GetParentCommandBar())
        pParent->SetPopupedIndex(-1);
    // Cleared last. From here GetOwnerCombo gives null, so a late key or button release no longer
    // reaches the combo.
    m_pControlPopup = nullptr;
    return TRUE;
}

int CKitControlComboBoxList::OnHookKeyDown(UINT nChar, LPARAM lParam)
{
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    if (pComboBox == nullptr)
        return CKitCommandBar::OnHookKeyDown(nChar, lParam);
    CKitControlComboBoxEditCtrl* pEdit = pComboBox->GetEditCtrl();
    // During composition these three keys fall through to ProcessHookKeyDown, whose filter turns
    // them down when the combo has an edit.
    if (pEdit == nullptr || !pEdit->IsComposing()) {
        if (nChar == VK_ESCAPE)
            return pComboBox->IsFocused() ? 0 : CKitCommandBar::OnHookKeyDown(nChar, lParam);
        if (nChar == VK_TAB)
            return 0;
        // Selection moves made by key were already reported in AfterSelectionKey, so Enter just
        // runs the combo.
        if (nChar == VK_RETURN) {
            pComboBox->OnExecute();
            return 1;
        }
    }
    return ProcessHookKeyDown(pComboBox, nChar, lParam) ? 1 : 0;
}

BOOL CKitControlComboBoxList::ProcessHookKeyDown(CKitControlComboBox* pComboBox, UINT nChar, LPARAM lParam)
{
    if (pComboBox == nullptr || GetSafeHwnd() == nullptr || !IsDropDownKey(pComboBox, nChar))
        return FALSE;
    const int nBefore = GetCurSel();
    if (pComboBox->GetEditHwnd() != nullptr) {
        // DefWindowProc hands the key to the list box's own procedure, which moves the selection
        // although the focus stays in the edit.
        DefWindowProc(WM_KEYDOWN, nChar, lParam);
    } else {
        // Type-ahead by first letter: the character the key makes goes to
        // the list too.
        MSG msg = {m_hWnd, WM_KEYDOWN, nChar, lParam};
        ::TranslateMessage(&msg);
        DefWindowProc(WM_KEYDOWN, nChar, lParam);
        // TranslateMessage posts the character to the thread's queue. It is taken out again at
        // once and given to the list directly, so the message loop does not deliver it a second
        // time. Pressing B thus moves to an item starting with B.
        MSG chr;
        if (::PeekMessageW(&chr, m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE))
            DefWindowProc(WM_CHAR, chr.wParam, chr.lParam);
    }
    AfterSelectionKey(pComboBox, nBefore, GetCurSel());
    return TRUE;
}

// ---- drawing and the mouse ----

void CKitControlComboBoxList::DrawCommandBar(CDC* pDC, CRect rcClipBox)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    // The background is filled first because PRF_CLIENT alone does not ask the list box to erase
    // it, and the rows may not cover the whole area.
    pDC->FillSolidRect(rcClipBox, pPaintManager != nullptr ? pPaintManager->GetColor(COLOR_WINDOW)
                                                           : ::GetSysColor(COLOR_WINDOW));
    DefWindowProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pDC->GetSafeHdc()), PRF_CLIENT);
}

void CKitControlComboBoxList::OnListPaint()
{
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect rc;
    GetClientRect(&rc);
    CDC* pDC = CDC::FromHandle(hdc);
    CDC memDC;
    CBitmap bitmap;
    // If the client area is empty or the buffer cannot be made, nothing is drawn, but BeginPaint
    // and EndPaint still validate the window; otherwise WM_PAINT would keep coming.
    if (rc.Width() > 0 && rc.Height() > 0 && memDC.CreateCompatibleDC(pDC) &&
        bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height())) {
        CBitmap* pOld = memDC.SelectObject(&bitmap);
        DrawCommandBar(&memDC, rc);
        pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &memDC, 0, 0, SRCCOPY);
        // The old bitmap goes back first, since a bitmap cannot be deleted while selected into a
        // device context, and this one is destroyed before memDC.
        memDC.SelectObject(pOld);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CKitControlComboBoxList::OnListNcPaint()
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    CWindowDC dc(this);
    CRect rc;
    GetWindowRect(&rc);
    // A window DC counts from the window's own corner: (300,200)-(420,284) on the screen becomes
    // (0,0)-(120,84).
    rc.OffsetRect(-rc.left, -rc.top);
    dc.Draw3dRect(rc, pPaintManager->GetColor(43), pPaintManager->GetColor(43));
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(rc, pPaintManager->GetColor(COLOR_WINDOW), pPaintManager->GetColor(COLOR_WINDOW));
}

BOOL CKitControlComboBoxList::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    CKitControlComboBox* pComboBox = GetOwnerCombo();
    switch (message) {
    case WM_PAINT:
        OnListPaint();
        break;
    case WM_NCPAINT:
        // The default painting runs first, scroll bar included, and the themed rings then cover
        // the system's edge.
        lResult = DefWindowProc(message, wParam, lParam);
        OnListNcPaint();
        break;
    case WM_ERASEBKGND:
    case WM_MOUSEWHEEL:
        lResult = DefWindowProc(message, wParam, lParam);
        break;
    case WM_MOUSEMOVE: {
        // The item under the pointer becomes the current one; the combo
        // hears of it when the button is released.
        const LRESULT nHit = ListMessage(LB_ITEMFROMPOINT, 0, lParam);
        // The low word is the nearest item's index and the high word is nonzero when the point
        // lies outside the client area. Such points are ignored, and an unchanged index is not set
        // again.
        const int nIndex = LOWORD(nHit);
        if (HIWORD(nHit) == 0 && nIndex != GetCurSel())
            SetCurSel(nIndex);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_CONTEXTMENU:
        break;  // the list box never sees them
    case WM_LBUTTONUP:
        if (pComboBox != nullptr) {
            // Running the combo may close this drop-down, so the reference keeps the combo alive
            // across both calls. The selection is reported before the run.
            pComboBox->InternalAddRef();
            pComboBox->OnSelChanged();
            pComboBox->OnExecute();
            pComboBox->InternalRelease();
        }
        break;
    default:
        // The base sets its own result here; the assignment below is for the messages handled
        // above.
        return CKitControlComboBoxPopupBar::OnWndMsg(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

// Receives the owner-draw requests that the list box sends to its parent or owner and that are
// reflected back, and passes them to the combo, which knows how its items look.
BOOL CKitControlComboBoxList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    } else {
        return CKitControlComboBoxPopupBar::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}

void CKitControlComboBoxList::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (CKitControlComboBox* pComboBox = GetOwnerCombo())
        pComboBox->DrawListItem(lpDrawItemStruct);
}

void CKitControlComboBoxList::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    // Without an owner combo the structure keeps the values the system filled in.
    if (CKitControlComboBox* pComboBox = GetOwnerCombo())
        pComboBox->MeasureListItem(lpMeasureItemStruct);
}

// ---- copy and state ----

void CKitControlComboBoxList::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    CKitControlComboBoxPopupBar::CopyFrom(pCommandBar, bRecursive);
    if (pCommandBar == nullptr || !pCommandBar->IsKindOf(RUNTIME_CLASS(CKitControlComboBoxList)))
        return;
    auto* pSource = static_cast<CKitControlComboBoxList*>(pCommandBar);
    // Copied before the window is made, because CreateListBox derives the row height from this
    // icon.
    m_nListIconId = pSource->m_nListIconId;
    // Copying from itself has to stop here: ResetContent would empty the very list that is about
    // to be read.
    if (pSource == this || !CreateListBox())
        return;
    ResetContent();
    for (int i = 0; i < pSource->GetCount(); ++i) {
        CString strText;
        pSource->GetText(i, strText);
        AddString(strText, pSource->GetItemData(i));
    }
}

void CKitControlComboBoxList::ExchangeProperties(CKitPropExchange* pPX)
{
    if (pPX == nullptr)
        return;
    CKitControlComboBoxPopupBar::ExchangeProperties(pPX);
    const int nSchema = pPX->GetSchema();
    // Data of schema 23 or lower has no such entry, and the icon id then stays as it is.
    if (nSchema > 23)
        ExchangeIntProperty(pPX, L"ListIconId", m_nListIconId, -1);
    CKitPropExchangeSection section(pPX->GetSection(L"Items"));
    int nCount = pPX->IsStoring() ? GetCount() : 0;
    ExchangeIntProperty(section, L"Count", nCount, 0);
    if (pPX->IsLoading()) {
        // A count no list holds is damage: refused before anything is read.
        if (nCount < 0 || static_cast<DWORD>(nCount) > KIT_MAX_STORED_LIST_ITEMS)
            AfxThrowArchiveException(CArchiveException::badIndex);
        if (!CreateListBox())
            AfxThrowArchiveException(CArchiveException::genericException);
        // AddString appends, so items from before the load have to go first.
        ResetContent();
    }
    for (int i = 0; i < nCount; ++i) {
        CString strKey;
        strKey.Format(L"Item%i", i);
        CString strText;
        int nData = 0;
        if (pPX->IsStoring()) {
            GetText(i, strText);
            nData = static_cast<int>(GetItemData(i));
        }
        ExchangeTextProperty(section, strKey, strText, L"");
        // Up to schema 36 no item data was stored, so nData remains 0 on loading.
        if (nSchema > 36) {
            strKey.Format(L"ItemData%i", i);
            ExchangeIntProperty(section, strKey, nData, 0);
        }
        // Item data is exchanged as a 32-bit int. Going through UINT prevents sign extension in a
        // 64-bit build: -1 comes back as 0xFFFFFFFF, with the upper half zero.
        if (pPX->IsLoading())
            AddString(strText, static_cast<DWORD_PTR>(static_cast<UINT>(nData)));
    }
}
