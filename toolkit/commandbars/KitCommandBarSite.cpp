// KitCommandBarSite.cpp: the site of a frame's command bars — its bar
// registry and tool bars, managers (paint, image, mouse, keyboard), actions,
// customize selection, keyboard cues, used commands and the shortcut texts of
// its accelerator table.
#include "toolkit/commandbars/KitCommandBarSite.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/app/FrameWnd.h"
#include "platform/ui/HotKeyCtrl.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarServices.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitCustomizeDragManager.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/ImageManager.h"

// Keeps two lists for one frame window: m_arrBars, whose bars are referenced and whose order
// guides keyboard movement, and m_arrBarWindows, unreferenced bar windows that get redrawn and
// searched for one that tracks. A key enters at OnSystemKey, which picks a bar and lets it preview
// the key; failing that, FindAcceleratorControl collects matches in a CKitAccessKeyMatch while
// GetNextAcceleratorControl walks the controls, and the winner's bar starts tracking. Paint and
// image managers fall back to shared ones until the site has its own. Customizing forces the
// keyboard cues on, so its flag is set before they are updated.
IMPLEMENT_DYNAMIC(CKitCommandBarSite, CCmdTarget)

CKitCommandBarSite::CKitCommandBarSite(CWnd* pFrame)
    : m_pCustomizeWnd(nullptr), m_pPaintManager(nullptr), m_pImageManager(nullptr), m_pDragSelected(nullptr),
      m_bCustomize(FALSE), m_bEnableQuickCustomize(TRUE), m_pActions(nullptr), m_bQuickCustomizeMode(FALSE),
      m_pFrame(pFrame), m_pToolTipContext(nullptr), m_bKeyboardCuesVisible(TRUE), m_bHideKeyboardCues(FALSE),
      m_bRightToLeft(FALSE), m_nHelpId(0), m_nCurrentDocTemplate(0), m_pDragManager(new CKitCustomizeDragManager(this))
{
}

CKitCommandBarSite::~CKitCommandBarSite()
{
    // The member is cleared before the call, so GetFrameHook already answers null while the hook
    // lets go of the window.
    if (CKitCommandBarsFrameHook* pHook = m_pFrameHook) {
        m_pFrameHook = nullptr;
        pHook->ReleaseFromSite();  // gives the frame window its own frame back
    }
    HideKeyboardTips();
    // Dropping an existing selection sends a message to the customize window, or to the frame
    // without one, so both pointers must still be valid or null when the site is destroyed.
    SetCustomizeSelection(nullptr);
    SetToolBarContextMenu(nullptr);
    SetCustomizeContextMenu(nullptr);
    DestroyDockBars();
    // A bar someone else still holds (a drag under way) outlives this site:
    // it must not keep pointing at it.
    for (CKitCommandBar* pBar : m_arrBars) {
        pBar->SetSite(nullptr);
        pBar->InternalRelease();
    }
    m_arrBars.clear();
    // The registry holds no references, so these bars only lose their site pointer and are not
    // released.
    for (CKitCommandBar* pBar : m_arrBarWindows)
        pBar->SetSite(nullptr);
    m_arrBarWindows.clear();
    SetPaintManager(nullptr);
    SetImageManager(nullptr);
    SetToolTipContext(nullptr);
    if (m_pActions != nullptr)
        m_pActions->InternalRelease();
    // AddBarWindow and RemoveBarWindow call the drag manager without testing it, so it has to
    // outlive every step above that may destroy a bar.
    delete m_pDragManager;
}

// ---- registry and bars ----

void CKitCommandBarSite::AddBarWindow(CKitCommandBar* pBar)
{
    // The registry adds no reference and takes a bar once; a second entry would make every walk
    // over the list visit the bar twice.
    if (pBar != nullptr && !IsBarRegistered(pBar))
        m_arrBarWindows.push_back(pBar);
    m_pDragManager->RegisterBar(pBar);
}

void CKitCommandBarSite::RemoveBarWindow(CKitCommandBar* pBar)
{
    // The walks over this list use its pointers directly, so a bar must be taken out before it is
    // deleted. Removing a bar that is not listed leaves the list as it was.
    m_arrBarWindows.erase(std::remove(m_arrBarWindows.begin(), m_arrBarWindows.end(), pBar), m_arrBarWindows.end());
    m_pDragManager->UnregisterBar(pBar);
}

CKitCommandBar* CKitCommandBarSite::GetBarWindow(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetBarWindowCount() ? m_arrBarWindows[nIndex] : nullptr;
}

BOOL CKitCommandBarSite::IsBarRegistered(const CKitCommandBar* pBar) const
{
    return std::find(m_arrBarWindows.begin(), m_arrBarWindows.end(), pBar) != m_arrBarWindows.end();
}

void CKitCommandBarSite::AddBar(CKitCommandBar* pBar)
{
    if (pBar == nullptr)
        return;
    pBar->SetSite(this);
    // Each entry stands for one reference, which the destructor gives back. There is no test for a
    // bar already in the list, so a caller must add a bar once per reference it hands over.
    m_arrBars.push_back(pBar);
}

CKitCommandBar* CKitCommandBarSite::GetAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_arrBars[nIndex] : nullptr;
}

int CKitCommandBarSite::IndexOfBar(const CKitCommandBar* pBar) const
{
    auto it = std::find(m_arrBars.begin(), m_arrBars.end(), pBar);
    return it != m_arrBars.end() ? static_cast<int>(it - m_arrBars.begin()) : -1;
}

CKitCommandBar* CKitCommandBarSite::FindBar(UINT nId) const
{
    // Id 0 counts as no id: it finds nothing even if a bar carries it.
    if (nId == 0)
        return nullptr;
    for (CKitCommandBar* pBar : m_arrBars)
        if (pBar->GetBarID() == nId)
            return pBar;
    return nullptr;
}

// Walks the ring of bars from nIndex and returns the first visible one. With three bars, starting
// at 2 and going forward, the candidate 3 wraps to 0, then 1 is tried, and on reaching 2 again the
// start itself is returned without a visibility test. A start of -1 means outside the ring: one
// pass from the first or last bar, with no wrap.
int CKitCommandBarSite::GetNextVisibleBar(int nIndex, int nDirection) const
{
    const int count = GetCount();
    if (count == 0)
        return -1;
    const int step = nDirection >= 0 ? 1 : -1;
    // Going backward from -1 has to begin at the last bar, since -1 + -1 would already be out of
    // range. That pass ends when the candidate drops to -1, which equals nIndex and so returns -1.
    int candidate = (nIndex == -1 && step == -1) ? count - 1 : nIndex + step;
    bool wrapped = false;
    for (int guard = 0; guard <= 2 * count + 2; ++guard) {
        if (candidate == nIndex)
            return nIndex;
        if (candidate >= count || candidate < 0) {
            // A second run past an end means that the start was never met, as with an nIndex
            // beyond the last bar, and no visible bar was found.
            if (wrapped || nIndex == -1)
                return -1;
            wrapped = true;
            candidate = candidate >= count ? 0 : count - 1;
            continue;
        }
        if (m_arrBars[candidate]->IsVisible())
            return candidate;
        candidate += step;
    }
    return -1;
}

// ---- managers ----

CKitPaintManager* CKitCommandBarSite::GetPaintManager() const
{
    return m_pPaintManager != nullptr ? m_pPaintManager : GetGlobalPaintManager();
}

// No reference is added, so the caller's own passes to the site, which releases it on the next
// change or in the destructor. SetImageManager and SetToolTipContext take theirs the same way.
// Null returns the site to the global paint manager.
void CKitCommandBarSite::SetPaintManager(CKitPaintManager* pPaintManager)
{
    if (m_pPaintManager != nullptr)
        m_pPaintManager->InternalRelease();
    m_pPaintManager = pPaintManager;
    if (pPaintManager != nullptr)
        pPaintManager->RefreshMetrics();
}

CKitImageManager* CKitCommandBarSite::GetImageManager() const
{
    return m_pImageManager != nullptr ? m_pImageManager : CKitImageManager::Instance();
}

void CKitCommandBarSite::SetImageManager(CKitImageManager* pImageManager)
{
    if (m_pImageManager != nullptr)
        m_pImageManager->InternalRelease();
    m_pImageManager = pImageManager;
}

namespace {

// A thread's managers belong to its state and go with it: the site keeps
// only its own thread's, another thread gets its own without the site
// keeping them.
template <class Manager>
Manager* OwnThreadsManager(Manager*& pKept, DWORD dwSiteThread)
{
    if (pKept != nullptr)
        return pKept;
    Manager* pManager = Manager::GetInstance();
    if (::GetCurrentThreadId() == dwSiteThread)
        pKept = pManager;
    return pManager;
}

} // namespace

CKitMouseManager* CKitCommandBarSite::GetMouseManager() const
{
    return OwnThreadsManager(m_pMouseManager, m_dwThreadId);
}

CKitKeyboardManager* CKitCommandBarSite::GetKeyboardManager() const
{
    return OwnThreadsManager(m_pKeyboardManager, m_dwThreadId);
}

void CKitCommandBarSite::SetToolTipContext(CKitToolTipContext* pContext)
{
    if (m_pToolTipContext != nullptr)
        m_pToolTipContext->InternalRelease();
    m_pToolTipContext = pContext;
}

// ---- actions ----

void CKitCommandBarSite::EnableActions()
{
    // Until this has run, FindAction and AddAction answer null; calling it again keeps the
    // existing actions.
    if (m_pActions == nullptr)
        m_pActions = new CKitControlActions(this);
}

CKitControlAction* CKitCommandBarSite::FindAction(int nId) const
{
    return m_pActions != nullptr ? m_pActions->Find(nId) : nullptr;
}

CKitControlAction* CKitCommandBarSite::AddAction(int nId)
{
    return m_pActions != nullptr ? m_pActions->Add(nId) : nullptr;
}

// ---- customization, tracking and cues ----

CKitControl* CKitCommandBarSite::GetCustomizeSelection() const
{
    return dynamic_cast<CKitControl*>(m_pDragSelected);
}

void CKitCommandBarSite::SetCustomizeSelection(CKitControl* pControl)
{
    SetCustomizeSelectionTarget(pControl);
}

namespace {

// A selected control redraws its bar; a tab or group asks its ribbon to.
void RedrawSelectionBar(CCmdTarget* pTarget)
{
    if (auto* pControl = dynamic_cast<CKitControl*>(pTarget))
        pControl->RedrawParent(FALSE);
    else
        pTarget->OnCmdMsg(1, -2, nullptr, nullptr);
}

}  // namespace

void CKitCommandBarSite::SetCustomizeSelectionTarget(CCmdTarget* pTarget)
{
    if (pTarget == m_pDragSelected)
        return;
    // The new selection is stored before any redraw, so a bar that asks the site while redrawing
    // gets the new answer. The old target is released only after its redraw, as that release may
    // be its last. Unlike the managers, a selection gets a reference of the site's own.
    CCmdTarget* pOld = m_pDragSelected;
    m_pDragSelected = pTarget;
    if (pOld != nullptr) {
        RedrawSelectionBar(pOld);
        pOld->InternalRelease();
    }
    if (pTarget != nullptr) {
        pTarget->InternalAddRef();
        RedrawSelectionBar(pTarget);
    }
    CWnd* pWnd = m_pCustomizeWnd != nullptr ? m_pCustomizeWnd : m_pFrame;
    // SendMessage returns only after the window has handled it, so the receiver runs inside this
    // call. The WPARAM is the bare target pointer, null when the selection was cleared.
    if (pWnd != nullptr && pWnd->GetSafeHwnd() != nullptr)
        pWnd->SendMessage(WM_CMDBAR_CUSTOMIZESELECTION, reinterpret_cast<WPARAM>(pTarget), 0);
}

void CKitCommandBarSite::SetQuickCustomizeMode(BOOL bMode)
{
    m_options.bDirty = TRUE;
    m_bQuickCustomizeMode = bMode;
    // This must be set before ShowKeyboardCues, which forces the cues on while m_bCustomize is
    // set; on leaving the mode, a stale TRUE would keep them from hiding.
    m_bCustomize = bMode;
    SetCustomizeSelection(nullptr);
    ShowKeyboardCues(bMode);
}

void CKitCommandBarSite::CloseAllTracking()
{
    // Every bar that tracks is in the site's (the thread's) mouse manager.
    GetMouseManager()->CloseAllTracked();
}

// Returns TRUE only when the state changed and the bars were redrawn. Unless hiding was turned on
// with SetHideKeyboardCuesMode, the cues keep their present state and the request is ignored.
BOOL CKitCommandBarSite::ShowKeyboardCues(BOOL bShow)
{
    if (m_bCustomize)
        bShow = TRUE;
    if (!m_bHideKeyboardCues || m_bKeyboardCuesVisible == bShow)
        return FALSE;
    m_bKeyboardCuesVisible = bShow;
    RedrawVisibleBars();
    return TRUE;
}

void CKitCommandBarSite::RedrawVisibleBars()
{
    for (CKitCommandBar* pBar : m_arrBarWindows)
        if (pBar->GetSafeHwnd() != nullptr && pBar->IsWindowVisible())
            pBar->Redraw();
}

void CKitCommandBarSite::MarkCommandUsed(UINT nId)
{
    // IsCommandTracked is virtual; the base version leaves out only id 0. An override can keep
    // further commands out of the usage map.
    if (!IsCommandTracked(nId))
        return;
    m_options.mapUsedCommands[nId] = TRUE;
    m_options.bDirty = TRUE;
}

BOOL CKitCommandBarSite::IsControlRarelyUsed(CKitControl* pControl) const
{
    if (m_options.bAlwaysShowFullMenus || pControl == nullptr || pControl->GetId() <= 0)
        return FALSE;
    // Being in the map is what counts as used; the stored value is not read. With the default
    // bAlwaysShowFullMenus the test above answers first, so no control is rare.
    return m_options.mapUsedCommands.find(static_cast<UINT>(pControl->GetId())) == m_options.mapUsedCommands.end();
}

HACCEL CKitCommandBarSite::GetAccelerators() const
{
    if (m_hAccelTable != nullptr)
        return m_hAccelTable;
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pFrame);
    return pFrame != nullptr ? pFrame->m_hAccelTable : nullptr;
}

BOOL CKitCommandBarSite::GetAcceleratorText(UINT nId, CString& strText) const
{
    strText.Empty();
    HACCEL hAccelTable = GetAccelerators();
    // With a null buffer the call only returns the number of entries, which sizes the vector for
    // the second call.
    const int count = hAccelTable != nullptr ? ::CopyAcceleratorTableW(hAccelTable, nullptr, 0) : 0;
    if (count <= 0)
        return FALSE;
    std::vector<ACCEL> entries(static_cast<size_t>(count));
    const int copied = ::CopyAcceleratorTableW(hAccelTable, entries.data(), count);
    // Commands in the table are WORDs. Without the 0xFFFF test, id 0x10065 would be cut to 0x0065
    // and show the shortcut of that other command.
    for (int i = 0; i < copied; ++i) {
        // The first key of the command is the one a menu shows.
        if (entries[static_cast<size_t>(i)].cmd == static_cast<WORD>(nId) && nId <= 0xFFFF) {
            strText = FormatAccelerator(entries[static_cast<size_t>(i)]);
            return !strText.IsEmpty();
        }
    }
    return FALSE;
}

namespace {

// Short names of the keys that have no character of their own.
CString KeyName(UINT vk)
{
    // Virtual-key codes of letters and digits equal their character codes, so the code can be used
    // as the text directly.
    if (vk >= 'A' && vk <= 'Z')
        return CString(static_cast<wchar_t>(vk));
    if (vk >= '0' && vk <= '9')
        return CString(static_cast<wchar_t>(vk));
    if (vk >= VK_F1 && vk <= VK_F24) {
        CString text;
        text.Format(L"F%u", vk - VK_F1 + 1);
        return text;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        CString text;
        text.Format(L"Num %u", vk - VK_NUMPAD0);
        return text;
    }
    // This table has to come before the layout lookup: Space would pass there as a blank, and the
    // keypad's operators would lose their "Num" prefix.
    static const struct {
        UINT vk;
        const wchar_t* name;
    } names[] = {
        {VK_BACK, L"Backspace"}, {VK_TAB, L"Tab"}, {VK_RETURN, L"Enter"}, {VK_PAUSE, L"Pause"},
        {VK_ESCAPE, L"Esc"}, {VK_SPACE, L"Space"}, {VK_PRIOR, L"PgUp"}, {VK_NEXT, L"PgDn"},
        {VK_END, L"End"}, {VK_HOME, L"Home"}, {VK_LEFT, L"Left"}, {VK_UP, L"Up"}, {VK_RIGHT, L"Right"},
        {VK_DOWN, L"Down"}, {VK_INSERT, L"Ins"}, {VK_DELETE, L"Del"}, {VK_MULTIPLY, L"Num *"},
        {VK_ADD, L"Num +"}, {VK_SUBTRACT, L"Num -"}, {VK_DECIMAL, L"Num Del"}, {VK_DIVIDE, L"Num /"},
    };
    for (const auto& entry : names)
        if (entry.vk == vk)
            return entry.name;
    // Punctuation keys name the character they type on this layout.
    const UINT ch = ::MapVirtualKeyW(vk, MAPVK_VK_TO_CHAR) & 0xFFFF;
    // Dead keys are reported with the top bit set, which the mask has removed, so they still show
    // their character. Control characters and 0 (no character) go on to the hot-key control's name
    // for the key.
    if (ch >= 0x20)
        return CString(static_cast<wchar_t>(ch));
    return CHotKeyCtrl::GetKeyName(vk, FALSE);
}

} // namespace

CString AFXAPI CKitCommandBarSite::FormatAccelerator(const ACCEL& accel)
{
    CString strText;
    UINT key = accel.key;
    BOOL bControl = (accel.fVirt & FCONTROL) != 0;
    if ((accel.fVirt & FVIRTKEY) == 0 && key >= 1 && key <= 26) {
        // A control character ("^O" in a resource) is Ctrl and a letter.
        bControl = TRUE;
        // For example, "^O" is stored as 15, and 65 + 15 - 1 = 79 is "O", giving "Ctrl+O".
        key = L'A' + key - 1;
    }
    if (bControl)
        strText += L"Ctrl+";
    if ((accel.fVirt & FSHIFT) != 0)
        strText += L"Shift+";
    if ((accel.fVirt & FALT) != 0)
        strText += L"Alt+";
    // Without FVIRTKEY the key is a character code, not a virtual key, so KeyName would misread
    // it: the character "p" is 112, the same number as VK_F1.
    if ((accel.fVirt & FVIRTKEY) != 0)
        strText += KeyName(key);
    else
        strText += CString(static_cast<wchar_t>(std::towupper(static_cast<wint_t>(key))));
    return strText;
}

void CKitCommandBarSite::BuildKeyboardTips(CKitCommandBar* pCommandBar)
{
    if (pCommandBar != nullptr)
        pCommandBar->CreateKeyboardTips();
}

BOOL CKitCommandBarSite::IsLayoutRTL() const
{
    // The frame's own layout style wins; the flag from SetLayoutRTL decides only when there is no
    // window or its style is not mirrored.
    if (m_pFrame != nullptr && m_pFrame->GetSafeHwnd() != nullptr &&
        (m_pFrame->GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        return TRUE;
    return m_bRightToLeft;
}

// ---- access keys ----

wchar_t AFXAPI CKitAccessKeyMatch::GetAccessCharacter(const CString& strCaption, BOOL* pbMarked)
{
    // pbMarked is written without a test, so callers must pass a valid pointer.
    CString strMarked = CKitControl::GetMnemonicText(strCaption);
    *pbMarked = !strMarked.IsEmpty();
    if (*pbMarked)
        return strMarked[0];
    return strCaption.IsEmpty() ? 0 : strCaption[0];
}

BOOL CKitAccessKeyMatch::Add(CKitControl* pControl, BOOL bMarked)
{
    // If "Fax", "&File" and "&Format" are offered in that order for F, Fax becomes the
    // first-letter match, File the marked one, and Format sets the duplicate flag and returns
    // TRUE. GetResult then gives File as a duplicate and ignores Fax.
    if (bMarked) {
        if (m_pMarked != nullptr) {
            m_bMarkedDuplicate = TRUE;
            return TRUE;
        }
        m_pMarked = pControl;
    } else if (m_pFirstLetter == nullptr) {
        m_pFirstLetter = pControl;
    } else {
        m_bFirstLetterDuplicate = TRUE;
    }
    return FALSE;
}

CKitControl* CKitAccessKeyMatch::GetResult(BOOL* pbDuplicate) const
{
    // The flag comes from the same kind of match as the result, so repeated first letters do not
    // make a single marked match a duplicate.
    if (pbDuplicate != nullptr)
        *pbDuplicate = m_pMarked != nullptr ? m_bMarkedDuplicate : m_bFirstLetterDuplicate;
    return m_pMarked != nullptr ? m_pMarked : m_pFirstLetter;
}

namespace {
BOOL KeyProducesCharacter(UINT chAccel)
{
    return (chAccel >= VK_NUMPAD0 && chAccel <= VK_NUMPAD9) || ::MapVirtualKeyW(chAccel, MAPVK_VK_TO_CHAR) != 0;
}
} // namespace

BOOL AFXAPI CKitCommandBarSite::IsAccessKey(UINT chAccel, wchar_t ch)
{
    // A character of 0, as an empty caption yields, matches no key.
    return ch != 0 && CharMatchesVirtualKey(ch, chAccel);
}

CKitControl* CKitCommandBarSite::GetNextAcceleratorControl(CKitControl* pControl) const
{
    if (pControl == nullptr || pControl->GetControls() == nullptr)
        return nullptr;
    CKitControls* pControls = pControl->GetControls();
    const int nIndex = pControl->GetIndex();
    const int nNext = pControls->GetNext(nIndex, +1, TRUE, FALSE, FALSE);
    // A next index not above the current one means that the search wrapped to the bar's start, say
    // from 3 to 0. Unless bit 1 of keyboardCuesUse is set, the walk stays in this bar and takes
    // the wrapped control.
    if (nNext > nIndex || (m_options.keyboardCuesUse & 1) == 0)
        return pControls->GetAt(nNext);
    // Wrapped: with access keys on every bar the visit goes on in the next
    // visible bar.
    CKitCommandBar* pBar = pControl->GetParent();
    const int nBar = IndexOfBar(pBar);
    // A bar outside m_arrBars has no place in the ring, so its walk goes round within itself.
    const int nNextBar = nBar >= 0 ? GetNextVisibleBar(nBar, +1) : -1;
    CKitCommandBar* pNextBar = GetAt(nNextBar);
    if (pNextBar == nullptr || pNextBar == pBar)
        return pControls->GetAt(nNext);
    return pNextBar->GetControl(pNextBar->GetControls()->GetNext(-1, +1, TRUE, FALSE, FALSE));
}

CKitControl* CKitCommandBarSite::FindAcceleratorControl(CKitCommandBar* pBar, UINT chAccel, BOOL* pbDuplicate)
{
    if (pbDuplicate != nullptr)
        *pbDuplicate = FALSE;
    if (pBar == nullptr)
        return nullptr;
    CKitControls* pControls = pBar->GetControls();
    // The search begins after the hot control, so pressing the same key again moves on to the next
    // match instead of finding the current one first.
    CKitControl* pFirst = pControls->GetAt(pControls->GetNext(pBar->GetHotIndex(), +1, TRUE, FALSE, FALSE));
    CKitAccessKeyMatch match;
    CKitControl* pControl = pFirst;
    // Every control is visited once: the walk ends back at its start.
    for (int guard = 0; pControl != nullptr && guard < 4096; ++guard) {
        CString strCaption = pControl->IsCaptionVisible() ? pControl->GetCaption() : CString();
        if (pControl->GetEnabled() != 0 && pControl->GetRibbonGroup() == nullptr && !strCaption.IsEmpty()) {
            BOOL bMarked = FALSE;
            const wchar_t ch = CKitAccessKeyMatch::GetAccessCharacter(strCaption, &bMarked);
            CKitCommandBar* pOwner = pControl->GetParent();
            // An unmarked first letter counts only while bit 4 of keyboardCuesUse is clear, and
            // only on a menu bar or a bar that is tracking; elsewhere a control needs a marked
            // key.
            const BOOL bFirstLetterCounts = (m_options.keyboardCuesUse & 4) == 0 && pOwner != nullptr &&
                (pOwner->GetType() == barTypeMenuBar || pOwner->IsTrackingMode());
            if (IsAccessKey(chAccel, ch) && (bMarked || bFirstLetterCounts) && match.Add(pControl, bMarked))
                break;
        }
        pControl = GetNextAcceleratorControl(pControl);
        if (pControl == pFirst)
            break;
    }
    return match.GetResult(pbDuplicate);
}

BOOL CKitCommandBarSite::OnSystemKey(UINT chAccel)
{
    // The value is compared as a whole here, while 1 and 4 are tested as bits elsewhere.
    if (m_options.keyboardCuesUse == 2)
        return FALSE;
    if (chAccel >= VK_NUMPAD0 && chAccel <= VK_NUMPAD9 && !m_options.bUseNumPadAccessKeys)
        return FALSE;
    if (!KeyProducesCharacter(chAccel))
        return FALSE;
    // The target is chosen in order: the first registered bar that tracks, then a visible menu
    // bar, then, with bit 1 set, the first visible bar. A popup that is open and tracking
    // therefore gets the key before the menu bar.
    CKitCommandBar* pTarget = nullptr;
    for (CKitCommandBar* pBar : m_arrBarWindows)
        if (pBar->IsTrackingMode()) {
            pTarget = pBar;
            break;
        }
    CKitCommandBar* pMenuBar = GetMenuBar();
    if (pTarget == nullptr && pMenuBar != nullptr && pMenuBar->IsVisible())
        pTarget = pMenuBar;
    if (pTarget == nullptr && (m_options.keyboardCuesUse & 1) != 0)
        pTarget = GetAt(GetNextVisibleBar(-1, +1));
    if (pTarget == nullptr)
        return FALSE;
    if (pTarget->PreviewAccelerator(chAccel))
        return TRUE;
    BOOL bDuplicate = FALSE;
    CKitControl* pControl = FindAcceleratorControl(pTarget, chAccel, &bDuplicate);
    if (pControl == nullptr || pControl->GetParent() == nullptr)
        return FALSE;
    CKitCommandBar* pBar = pControl->GetParent();
    // The match may lie on another bar than the target, because the walk can cross bars. Tracking
    // elsewhere is closed before that bar starts its own.
    if (!pBar->IsTrackingMode())
        CloseAllTracking();
    ShowKeyboardCues(TRUE);
    pBar->SetTrackingMode(trackingOn, FALSE, TRUE);
    pBar->SetHotIndex(pControl->GetIndex(), TRUE);
    // A duplicate is only made hot, not carried out. With "&File" and "&Format", the first F
    // highlights File and the next starts after it and highlights Format.
    if (!bDuplicate)
        pControl->OnMnemonicKey();
    return TRUE;
}

// Direction 0 tracks pBar itself; any other moves to the neighbouring visible bar and fails if
// there is none. A pBar outside m_arrBars has index -1, so the move then starts from the first or
// last bar.
BOOL CKitCommandBarSite::TrackBarFromKeyboard(CKitCommandBar* pBar, int nDirection)
{
    if (pBar == nullptr)
        return FALSE;
    CKitCommandBar* pTarget = pBar;
    if (nDirection != 0) {
        if (GetCount() < 2)
            return FALSE;
        pTarget = GetAt(GetNextVisibleBar(IndexOfBar(pBar), nDirection));
        if (pTarget == nullptr || pTarget == pBar)
            return FALSE;
    }
    CloseAllTracking();
    ShowKeyboardCues(TRUE);
    pTarget->SetTrackingMode(trackingOn, FALSE, TRUE);
    pTarget->SetHotIndex(pTarget->GetControls()->GetNext(-1, +1, TRUE, FALSE, FALSE), TRUE);
    return TRUE;
}

CKitCommandBar* CKitCommandBarSite::GetMenuBar() const
{
    // The menu bar is returned even when hidden, so callers such as OnSystemKey test its
    // visibility themselves.
    for (CKitCommandBar* pBar : m_arrBars)
        if (pBar->GetType() == barTypeMenuBar)
            return pBar;
    return nullptr;
}

void CKitCommandBarSite::ToggleBarVisible(int nIndex)
{
    CKitCommandBar* pBar = GetAt(nIndex);
    if (pBar == nullptr)
        return;
    pBar->SetVisible(!pBar->IsVisible());
    // Marks the options as changed, as MarkCommandUsed and SetQuickCustomizeMode do.
    m_options.bDirty = TRUE;
}

// ---- bar objects ----

CKitCommandBar* CKitCommandBarSite::CreateCommandBarObject()
{
    CKitCommandBar* pBar = new CKitCommandBar();
    // The bar knows its site but is not put into m_arrBars, so the destructor will not release it;
    // that stays with the caller.
    pBar->SetSite(this);
    return pBar;
}

void CKitCommandBarSite::FillExpandPopup(CKitToolBar* pBar, CKitCommandBar* pPopup)
{
    if (pBar != nullptr && pPopup != nullptr)
        pBar->CopyHiddenControls(pPopup);
}

void CKitCommandBarSite::FillCustomizePopup(CKitToolBar* /*pBar*/, CKitCommandBar* pPopup)
{
    if (pPopup != nullptr)
        pPopup->GetControls()->Add(ControlTypeButton, KIT_ID_CUSTOMIZE);
}

CKitCommandBar* CKitCommandBarSite::CreatePopupBarObject()
{
    // The :: picks the free factory function, which this method's own name would otherwise hide.
    // When it returns null, a plain bar is turned into a popup instead.
    if (CKitPopupBar* pPopup = ::CreatePopupBarObject(this))
        return pPopup;
    CKitCommandBar* pBar = CreateCommandBarObject();
    pBar->SetType(barTypePopup);
    pBar->SetPositionValue(barPopup);
    return pBar;
}
