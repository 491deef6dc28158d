// KitMenuBar.cpp: the menu bar — loading a menu, the frame's menu taken away
// and given back, the hooks on the frame, its MDI client and the active
// child, the Alt key's tracking, document menus switched on WM_MDISETMENU,
// the maximised child's window buttons and system menu, reset, copies and
// what deciding to save needs.
#include "toolkit/commandbars/KitMenuBar.h"

#include "platform/app/DocManager.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/WinApp.h"
#include "platform/core/Resources.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "toolkit/drawing/KitResourceIds.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"
#include "toolkit/commandbars/KitStateExchange.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/ResourceManager.h"

#include <vector>

// Puts an application's menu on a dockable bar and keeps it in step with the frame. LoadMenuBar
// fills the controls, hooks the site window and its MDI client, and takes the frame's own menu
// into m_hSavedFrameMenu. From then on OnHookMessage drives the bar: a menu change goes through
// OnMdiSetMenu and OnFrameSetMenu to SwitchMDIMenu, while changes of the active child post a timer
// message that ends in RefreshMDIState. Each document menu's control collection is parked in
// m_pMdiMenus by menu id and swapped in with AttachControls, so reference counts decide which
// collections outlive a switch.
IMPLEMENT_DYNCREATE(CKitMenuBar, CKitToolBar)

BEGIN_MESSAGE_MAP(CKitMenuBar, CKitToolBar)
    ON_WM_DESTROY()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The first of the platform's descriptions of the system commands: one
// string per group of 16 command ids from SC_SIZE on.
const UINT kIdSysCommandPrompts = 0xEF00;

// The upper bound matches the description table: (0xF1EF - 0xF000) / 16 is 30, the last group
// whose string SetSysMenu looks up.
BOOL IsSystemCommand(UINT nId)
{
    return nId >= 0xF000 && nId <= 0xF1EF;
}

HWND SafeHwnd(const CWnd* pWnd)
{
    return pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
}

// The document template of the application whose resource id is nId.
CDocTemplate* FindDocTemplate(UINT nId)
{
    // Id 0 stands for no menu and matches no template. When several templates share a resource id,
    // the first in the document manager's order wins.
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr || pApp->m_pDocManager == nullptr || nId == 0)
        return nullptr;
    POSITION pos = pApp->m_pDocManager->GetFirstDocTemplatePosition();
    while (pos != nullptr) {
        CDocTemplate* pTemplate = pApp->m_pDocManager->GetNextDocTemplate(pos);
        if (pTemplate != nullptr && pTemplate->m_nIDResource == nId)
            return pTemplate;
    }
    return nullptr;
}

// The icon a child shows for its system menu: its own answer, its small or
// big icon, its class's small icon, else the system's.
HICON FindChildIcon(HWND hWndChild)
{
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, WM_CMDBAR_GETWINDOWICON, 0, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageW(hWndChild, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWndChild, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = ::LoadIconW(nullptr, IDI_WINLOGO);
    return hIcon;
}

}  // namespace

// ---- document menus ----

CKitMenuBarMDIMenuInfo::CKitMenuBarMDIMenuInfo(CKitCommandBarSite* pSite, UINT nId)
    : m_pControls(new CKitControls()), m_hIcon(nullptr), m_nId(nId), m_bChanged(FALSE)
{
    // The collection made by the constructor is empty; whoever creates the info either fills it or
    // swaps another one in. Without a matching template the title and description stay empty.
    m_pControls->SetSite(pSite);
    if (CDocTemplate* pTemplate = FindDocTemplate(nId)) {
        pTemplate->GetDocString(m_strTitle, CDocTemplate::docName);
        pTemplate->GetDocString(m_strDescription, CDocTemplate::regFileTypeName);
    }
    m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nId));
}

CKitMenuBarMDIMenuInfo::~CKitMenuBarMDIMenuInfo()
{
    if (m_pControls != nullptr)
        m_pControls->InternalRelease();
}

CKitMenuBarMDIMenus::CKitMenuBarMDIMenus(CKitMenuBar* pMenuBar) : m_map(10), m_pMenuBar(pMenuBar)
{
    // The bucket count is set while the map is still empty, because the elements are hashed
    // against it. FALSE leaves the table unallocated until the first insertion.
    m_map.InitHashTable(17, FALSE);
}

CKitMenuBarMDIMenus::~CKitMenuBarMDIMenus()
{
    RemoveAll();
}

CKitMenuBarMDIMenuInfo* CKitMenuBarMDIMenus::Lookup(UINT nId) const
{
    // The pointer is lent: no reference is added, so a caller that keeps it beyond the next change
    // of the map must add its own.
    CKitMenuBarMDIMenuInfo* pInfo = nullptr;
    return m_map.Lookup(nId, pInfo) ? pInfo : nullptr;
}

void CKitMenuBarMDIMenus::SetAt(UINT nId, CKitMenuBarMDIMenuInfo* pInfo)
{
    if (pInfo == nullptr)
        return;
    // The new reference is taken before the old one is dropped, so storing the info an id already
    // has does not destroy it. The caller keeps its own reference and releases it separately, as
    // SwitchMDIMenu does after each SetAt.
    pInfo->InternalAddRef();
    CKitMenuBarMDIMenuInfo* pOld = Lookup(nId);
    m_map.SetAt(nId, pInfo);
    if (pOld != nullptr)
        pOld->InternalRelease();
}

void CKitMenuBarMDIMenus::Remove(UINT nId)
{
    CKitMenuBarMDIMenuInfo* pInfo = Lookup(nId);
    if (pInfo == nullptr)
        return;
    // The key goes first, so the map no longer leads to the info if the release destroys it.
    m_map.RemoveKey(nId);
    pInfo->InternalRelease();
}

void CKitMenuBarMDIMenus::RemoveAll()
{
    // Until the final m_map.RemoveAll the map still holds pointers the loop may have destroyed, so
    // nothing an info does while dying may look into this map.
    POSITION pos = m_map.GetStartPosition();
    while (pos != nullptr)
        GetNext(pos)->InternalRelease();
    m_map.RemoveAll();
}

CKitMenuBarMDIMenuInfo* CKitMenuBarMDIMenus::GetNext(POSITION& rPosition) const
{
    // The order is the hash table's, not that of insertion. rPosition becomes null once the last
    // entry has been returned, which is what ends the callers' loops.
    UINT nId = 0;
    CKitMenuBarMDIMenuInfo* pInfo = nullptr;
    m_map.GetNextAssoc(rPosition, nId, pInfo);
    return pInfo;
}

// ---- the child's window buttons ----

CKitMenuBar::CControlMDIButton::CControlMDIButton()
{
    SetFlags(ControlFlagRightAlign | ControlFlagSkipFocus | ControlFlagManualUpdate | ControlFlagNoMovable);
}

void CKitMenuBar::CControlMDIButton::OnExecute()
{
    auto* pMenuBar = dynamic_cast<CKitMenuBar*>(m_pParent);
    HWND hWndChild = pMenuBar != nullptr ? pMenuBar->GetActiveMdiChild() : nullptr;
    if (hWndChild == nullptr)
        return;
    // Minimise is the command for whichever id is not close or restore. The command is posted, not
    // sent, so the child acts on it after this method has returned; closing the child can lead
    // UpdateMDIButtons to remove this very button.
    WPARAM nCommand = SC_MINIMIZE;
    if (GetId() == KIT_ID_MENUBAR_CLOSE)
        nCommand = SC_CLOSE;
    else if (GetId() == KIT_ID_MENUBAR_RESTORE)
        nCommand = SC_RESTORE;
    ::PostMessageW(hWndChild, WM_SYSCOMMAND, nCommand, 0);
}

CSize CKitMenuBar::CControlMDIButton::GetSize(CDC* /*pDC*/)
{
    return CSize(16, 16);
}

void CKitMenuBar::CControlMDIButton::Draw(CDC* pDC)
{
    if (CKitPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->DrawGlyphControl(pDC, this);
}

// ---- the child's system menu ----

CKitMenuBar::CControlMDISysMenuPopup::CControlMDISysMenuPopup(HWND hWndChild, HMENU hMenu)
    : m_hSysMenu(nullptr), m_hSmallIcon(nullptr)
{
    // The popup bar has to be in place before SetSysMenu runs, since that method fills the bar's
    // controls and returns early without one. Both handles start null because SetSysMenu destroys
    // any icon it finds from before.
    SetFlags(ControlFlagManualUpdate | ControlFlagNoMovable);
    m_controlType = ControlTypePopup;
    SetCaption(L"-");
    auto* pPopup = new CKitSysMenuPopupBar();
    pPopup->SetCustomizable(FALSE);
    SetCommandBar(pPopup);
    SetSysMenu(hWndChild, hMenu);
}

CKitMenuBar::CControlMDISysMenuPopup::~CControlMDISysMenuPopup()
{
    if (m_hSmallIcon != nullptr)
        ::DestroyIcon(m_hSmallIcon);
}

CSize CKitMenuBar::CControlMDISysMenuPopup::GetSize(CDC* /*pDC*/)
{
    return CSize(16, 16);
}

void CKitMenuBar::CControlMDISysMenuPopup::Draw(CDC* pDC)
{
    if (m_hSmallIcon == nullptr || pDC == nullptr)
        return;
    const CRect rc = GetRect();
    ::DrawStateW(pDC->GetSafeHdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(m_hSmallIcon), 0, rc.left, rc.top,
        16, 16, DST_ICON);
}

void CKitMenuBar::CControlMDISysMenuPopup::AdjustExcludeRect(CRect& rc, BOOL /*bVertical*/)
{
    rc.InflateRect(1, 1);
}

// Rebuilds the popup for a child: replaces the small icon, empties the popup's controls and makes
// one control per menu item. A null or dead menu handle leaves the popup empty but still updates
// the icon.
void CKitMenuBar::CControlMDISysMenuPopup::SetSysMenu(HWND hWndChild, HMENU hMenu)
{
    m_hSysMenu = hMenu;
    HICON hIcon = hWndChild != nullptr ? FindChildIcon(hWndChild) : nullptr;
    if (m_hSmallIcon != nullptr)
        ::DestroyIcon(m_hSmallIcon);
    // CopyImage makes a separate 16 x 16 icon that this object owns and destroys, here or in the
    // destructor. The icon FindChildIcon returned is only borrowed and must not be destroyed.
    m_hSmallIcon = hIcon != nullptr
        ? static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, 16, 16, 0))
        : nullptr;
    if (m_pCommandBar == nullptr)
        return;
    CKitControls* pControls = m_pCommandBar->GetControls();
    pControls->RemoveAll();
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return;
    // Asked by position, so the result compares with i. Without a default item the answer is -1,
    // which no index equals.
    const int nDefault = static_cast<int>(::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED));
    const int nCount = ::GetMenuItemCount(hMenu);
    BOOL bBeginGroup = FALSE;
    for (int i = 0; i < nCount; ++i) {
        // A separator has id 0 and becomes no control; it only marks the next one as the start of
        // a group. Thus Restore, separator, Close gives two controls with the group starting at
        // Close, and a trailing separator has no effect. A submenu's id is -1, outside the system
        // range, so it goes to AddMenuItem.
        const UINT nId = ::GetMenuItemID(hMenu, i);
        if (nId == 0) {
            bBeginGroup = TRUE;
            continue;
        }
        CKitControl* pControl = nullptr;
        if (IsSystemCommand(nId)) {
            pControl = pControls->Add(ControlTypeButton, static_cast<int>(nId));
            if (pControl == nullptr)
                continue;
            pControl->SetFlags(ControlFlagManualUpdate);
            CString strCaption;
            CKitResourceManager::GetMenuString(hMenu, static_cast<UINT>(i), strCaption, MF_BYPOSITION);
            pControl->SetCaption(strCaption);
            CString strPrompt;
            // System command ids step by 16, so the offset divided by 16 picks the string:
            // SC_CLOSE is 0xF060, 0x60 / 16 is 6, and the prompt is 0xEF06. If the string cannot
            // be loaded the control simply has no description set.
            if (strPrompt.LoadString(kIdSysCommandPrompts + (nId - 0xF000) / 16))
                pControl->SetDescription(strPrompt);
            if (i == nDefault)
                pControl->SetDefaultItem(TRUE);
            // A greyed item cannot be chosen either (the system greys its
            // commands with MF_GRAYED alone).
            const UINT nState = ::GetMenuState(hMenu, static_cast<UINT>(i), MF_BYPOSITION);
            pControl->SetEnabled((nState & (MF_DISABLED | MF_GRAYED)) == 0);
        } else {
            pControl = pControls->AddMenuItem(CMenu::FromHandle(hMenu), i);
        }
        if (pControl != nullptr && bBeginGroup)
            pControl->SetBeginGroup(TRUE);
        bBeginGroup = FALSE;
    }
}

// ---- construction ----

CKitMenuBar::CKitMenuBar()
    : m_pMdiFrame(nullptr), m_hWndMdiClient(nullptr), m_hWndHookedChild(nullptr), m_hSavedFrameMenu(nullptr),
      m_nDefaultMenuId(0), m_nCurrentMenuId(0), m_pMdiMenus(nullptr), m_bDefaultMenuRestored(FALSE)
{
    m_barType = barTypeMenuBar;
    m_nBarID = 1;
    m_dwBarFlags = 0x5F;
    m_bShowExpandButton = FALSE;
    m_bCloseable = FALSE;
    m_pMdiMenus = new CKitMenuBarMDIMenus(this);
}

CKitMenuBar::~CKitMenuBar()
{
    // The window goes while this is still a menu bar, so its frame gets its
    // menu back; no hooked window may call into a half-destroyed bar.
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
    // Normally OnDestroy has restored the menu already and this does nothing, as the saved handle
    // is null by then. It matters for a bar whose window was gone or never made.
    RestoreFrameMenu();
    CKitHookManager::Instance().RemoveAll(this);
    if (m_pMdiMenus != nullptr) {
        m_pMdiMenus->RemoveAll();
        m_pMdiMenus->InternalRelease();
        m_pMdiMenus = nullptr;
    }
}

// ---- loading ----

BOOL CKitMenuBar::LoadMenuBar(UINT nMenuId)
{
    // Id 0 loads no menu but still hooks the windows, sets the icons and takes the frame's menu.
    // If loading or filling fails, the method returns before the ids, hooks or frame are touched.
    if (nMenuId != 0) {
        CMenu menu;
        if (!menu.LoadMenu(nMenuId))
            return FALSE;
        if (!FillFromMenu(&menu, TRUE)) {
            menu.DestroyMenu();
            return FALSE;
        }
    }
    // Both ids start equal. SwitchMDIMenu refuses to work while the current id is 0, so a bar
    // loaded with 0 never changes to a document menu through it.
    m_nDefaultMenuId = nMenuId;
    m_nCurrentMenuId = nMenuId;

    HookSiteWindows();
    const HWND hWndSite = SafeHwnd(GetSiteWindow());

    // The toolkit's bitmap of the system commands' icons (16 x 16 each).
    if (CKitCommandBarSite* pSite = GetSite()) {
        const UINT commands[] = {SC_RESTORE, SC_MINIMIZE, SC_MAXIMIZE, SC_CLOSE};
        if (CKitImageManager* pImageManager = pSite->GetImageManager())
            pImageManager->SetIconsFromBitmapResource(MAKEINTRESOURCEW(KIT_IDB_MDIICONS), commands, 4,
                CSize(16, 16), 0);
    }

    // The menu is taken just once: a later load finds the saved handle and keeps it, since the
    // frame no longer has a menu to ask for. SetMenu detaches the old menu without destroying it,
    // so the bar must give it back.
    if (m_hSavedFrameMenu == nullptr && hWndSite != nullptr) {
        m_hSavedFrameMenu = ::GetMenu(hWndSite);
        ::SetMenu(hWndSite, nullptr);
    }
    return TRUE;
}

void CKitMenuBar::HookSiteWindows()
{
    CWnd* pSiteWindow = GetSiteWindow();
    const HWND hWndSite = SafeHwnd(pSiteWindow);
    // Only a direct child of the site window is found. Without an MDI client m_pMdiFrame stays
    // null too, and GetActiveMdiChild then reports no child, so no window buttons appear.
    m_hWndMdiClient = hWndSite != nullptr ? ::FindWindowExW(hWndSite, nullptr, L"MDIClient", nullptr) : nullptr;
    m_pMdiFrame = m_hWndMdiClient != nullptr ? pSiteWindow : nullptr;
    if (hWndSite != nullptr)
        CKitHookManager::Instance().SetHook(hWndSite, this);
    if (m_hWndMdiClient != nullptr)
        CKitHookManager::Instance().SetHook(m_hWndMdiClient, this);
}

// Clearing the saved handle makes repeated calls harmless, which is needed because the bar's
// OnDestroy, its destructor and the frame's WM_DESTROY can each lead here.
void CKitMenuBar::RestoreFrameMenu()
{
    if (m_hSavedFrameMenu == nullptr)
        return;
    const HWND hWndSite = SafeHwnd(GetSiteWindow());
    if (hWndSite != nullptr && ::IsWindow(hWndSite))
        ::SetMenu(hWndSite, m_hSavedFrameMenu);
    m_hSavedFrameMenu = nullptr;
}

void CKitMenuBar::OnDestroy()
{
    RestoreFrameMenu();
    CKitToolBar::OnDestroy();
}

// ---- the hooks ----

int CKitMenuBar::OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult)
{
    // Returning 1 ends the handling with lResult as the answer; whatever is not claimed goes on to
    // the base class. The same method serves the site window, the MDI client and the active child,
    // so cases that concern just one of them compare hWnd.
    if (hWnd != nullptr) {
        switch (nMessage) {
        case WM_DESTROY:
            // The system destroys the menu attached to a window along with that window, so the
            // saved menu is put back before the frame goes; a detached one would be left over.
            if (hWnd == SafeHwnd(GetSiteWindow()))
                RestoreFrameMenu();
            break;
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            if (hWnd != m_hWndHookedChild)
                break;
            [[fallthrough]];
        case WM_MDICREATE:
        case WM_MDIDESTROY:
        case WM_MDIACTIVATE:
            // The child's state settles after these: refresh afterwards.
            if (GetSafeHwnd() != nullptr)
                PostMessage(WM_TIMER, KIT_TIMER_MDIREFRESH, 0);
            break;
        case WM_SYSCOMMAND:
            if (OnKeyMenu(wParam, lParam)) {
                lResult = 0;
                return 1;
            }
            break;
        case WM_MDISETMENU:
            if (hWnd == m_hWndMdiClient && OnMdiSetMenu(wParam)) {
                lResult = 0;
                return 1;
            }
            break;
        default:
            break;
        }
    }
    return CKitToolBar::OnHookMessage(hWnd, nMessage, wParam, lParam, lResult);
}

// Turns the bare Alt key into tracking of this bar. TRUE makes the hook swallow the command, so
// the default procedure does not start its own menu loop; FALSE lets it pass on.
BOOL CKitMenuBar::OnKeyMenu(WPARAM wParam, LPARAM lParam)
{
    // The system uses the low four bits of the command itself, so they are masked off: 0xF105
    // still counts as SC_KEYMENU, 0xF100. A nonzero lParam carries the character typed with Alt,
    // which is not the bare key handled here.
    if ((wParam & 0xFFF0) != SC_KEYMENU || lParam != 0)
        return FALSE;
    if (GetSafeHwnd() == nullptr || !IsVisible() || !IsWindowVisible())
        return FALSE;
    CRect rc;
    GetWindowRect(&rc);
    if (rc.IsRectEmpty())
        return FALSE;
    const CKitMouseManager* pMouse = CKitMouseManager::GetInstance();
    if ((pMouse != nullptr && pMouse->GetLockCount() > 0) || ::GetKeyState(VK_SHIFT) < 0)
        return FALSE;
    CKitCommandBarSite* pSite = GetSite();
    if (pSite != nullptr && pSite->IsCustomizeMode())
        return FALSE;
    // PreviewAccelerator has the first chance at Alt; tracking from the keyboard starts only when
    // it declines.
    if (PreviewAccelerator(VK_MENU))
        return TRUE;
    if (pSite == nullptr)
        return FALSE;
    pSite->TrackBarFromKeyboard(this, 0);
    return TRUE;
}

// TRUE means the MDI client does not see the message. A hidden bar leaves the menu to the frame if
// the frame has one and otherwise still swallows the change. A visible bar keeps the frame without
// a menu on both paths, but in customise mode it leaves its own controls as they are.
BOOL CKitMenuBar::OnMdiSetMenu(WPARAM& wParam)
{
    const HWND hWndSite = SafeHwnd(GetSiteWindow());
    if (!IsVisible())
        return hWndSite == nullptr || ::GetMenu(hWndSite) == nullptr;
    if (IsCustomizeMode()) {
        if (hWndSite != nullptr)
            ::SetMenu(hWndSite, nullptr);
    } else {
        // A null menu handle is taken as a return to the frame's original menu, which
        // OnFrameSetMenu recognises by comparing handles.
        if ((m_dwBarFlags & KIT_MENUBAR_IGNORESETMENU) == 0)
            OnFrameSetMenu(wParam != 0 ? reinterpret_cast<HMENU>(wParam) : m_hSavedFrameMenu);
        if (hWndSite != nullptr)
            ::SetMenu(hWndSite, nullptr);
        if (GetSafeHwnd() != nullptr)
            PostMessage(WM_TIMER, KIT_TIMER_MDIREFRESH, 0);
    }
    wParam = 0;
    return TRUE;
}

void CKitMenuBar::OnFrameSetMenu(HMENU hMenu)
{
    CKitCommandBarSite* pSite = GetSite();
    UINT nId = pSite != nullptr ? pSite->GetCurrentDocTemplate() : 0;
    // The saved frame menu stands for the default id whatever template the site reports, so the
    // bar returns to its default controls when the frame does.
    if (hMenu != nullptr && hMenu == m_hSavedFrameMenu)
        nId = m_nDefaultMenuId;
    if (nId == 0 || m_nCurrentMenuId == 0 || nId == m_nCurrentMenuId)
        return;
    // SwitchMDIMenu records the new id as current even if it has nothing to fill from, so a dead
    // or empty menu is stopped here.
    if (hMenu != nullptr && ::IsMenu(hMenu) && ::GetMenuItemCount(hMenu) > 0)
        SwitchMDIMenu(nId, CMenu::FromHandle(hMenu));
}

// ---- the MDI state ----

HWND CKitMenuBar::GetActiveMdiChild(BOOL* pbMaximized) const
{
    BOOL bMaximized = FALSE;
    HWND hWndChild = nullptr;
    if (m_pMdiFrame != nullptr && m_hWndMdiClient != nullptr && ::IsWindow(m_hWndMdiClient))
        hWndChild = reinterpret_cast<HWND>(
            ::SendMessageW(m_hWndMdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&bMaximized)));
    // The maximised flag is reported only together with a child, so callers may test it alone.
    if (pbMaximized != nullptr)
        *pbMaximized = hWndChild != nullptr && bMaximized;
    return hWndChild;
}

// KIT_TIMER_MDIREFRESH arrives as a posted WM_TIMER, not from a running timer, so there is no
// timer to stop here.
void CKitMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == KIT_TIMER_MDIREFRESH)
        RefreshMDIState();
    CKitToolBar::OnTimer(nIDEvent);
}

void CKitMenuBar::RefreshMDIState()
{
    // The child hook is brought up to date even while the bar is hidden; only the buttons depend
    // on visibility.
    HookActiveChild();
    if (IsVisible())
        UpdateMDIButtons();
}

void CKitMenuBar::HookActiveChild()
{
    // At most one child is hooked at a time. The old hook is removed before the new child is
    // recorded, because OnHookMessage uses m_hWndHookedChild to decide whose size changes count.
    const HWND hWndChild = GetActiveMdiChild();
    if (hWndChild == m_hWndHookedChild)
        return;
    if (m_hWndHookedChild != nullptr)
        CKitHookManager::Instance().RemoveHook(m_hWndHookedChild, this);
    if (hWndChild != nullptr)
        CKitHookManager::Instance().SetHook(hWndChild, this);
    m_hWndHookedChild = hWndChild;
}

void CKitMenuBar::AddMdiControl(CKitControlButton* pControl, UINT nId, LPCWSTR lpszCaption, int nBefore)
{
    if (pControl == nullptr)
        return;
    m_pControls->Add(pControl, static_cast<int>(nId), nullptr, nBefore, TRUE);
    pControl->SetCaption(lpszCaption);
}

void CKitMenuBar::UpdateMDIButtons()
{
    BOOL bMaximized = FALSE;
    const HWND hWndChild = GetActiveMdiChild(&bMaximized);
    const DWORD dwStyle = hWndChild != nullptr ? static_cast<DWORD>(::GetWindowLongW(hWndChild, GWL_STYLE)) : 0;
    BOOL bChanged = FALSE;

    CKitControl* pSysMenu = m_pControls->FindById(KIT_ID_MENUBAR_SYSMENU);
    // The handle is null when no child is maximised, the bar's flag is off or the child has no
    // system menu, so one branch below removes the icon in all three cases.
    const HMENU hSysMenu = bMaximized && (m_dwBarFlags & KIT_MENUBAR_SHOWSYSICON) != 0
        ? ::GetSystemMenu(hWndChild, FALSE) : nullptr;
    if (hSysMenu == nullptr) {
        if (pSysMenu != nullptr) {
            m_pControls->Remove(pSysMenu);
            bChanged = TRUE;
        }
    } else if (pSysMenu == nullptr) {
        AddMdiControl(new CControlMDISysMenuPopup(hWndChild, hSysMenu), KIT_ID_MENUBAR_SYSMENU, L"-", 0);
        bChanged = TRUE;
    } else if (auto* pPopup = dynamic_cast<CControlMDISysMenuPopup*>(pSysMenu)) {
        // A different handle means another child is active. The control is refilled in place and
        // keeps its 16 x 16 size, so a redraw is enough and no layout is asked for.
        if (pPopup->GetSysMenu() != hSysMenu) {
            pPopup->SetSysMenu(hWndChild, hSysMenu);
            Redraw();
        }
    }

    // Added in this order, so the row ends minimise, restore, close.
    struct ButtonRule {
        int nId;
        // All these bits must be present, not just one: a maximised child with WS_SYSMENU but
        // neither box style gets the close button alone.
        DWORD dwStyleNeeded;
        DWORD dwHidingFlag;
        LPCWSTR lpszGlyph;
    };
    static const ButtonRule kButtons[] = {
        {KIT_ID_MENUBAR_MINIMIZE, WS_MINIMIZEBOX | WS_SYSMENU, KIT_MENUBAR_NOMINIMIZE, L"0"},
        {KIT_ID_MENUBAR_RESTORE, WS_MAXIMIZEBOX | WS_SYSMENU, KIT_MENUBAR_NORESTORE, L"2"},
        {KIT_ID_MENUBAR_CLOSE, WS_SYSMENU, KIT_MENUBAR_NOCLOSE, L"r"},
    };
    for (const ButtonRule& rule : kButtons) {
        CKitControl* pButton = m_pControls->FindById(rule.nId);
        // A button the active child's style or the bar's flags do not allow
        // any more goes too (another maximised child became active).
        const BOOL bWanted = bMaximized && (dwStyle & rule.dwStyleNeeded) == rule.dwStyleNeeded &&
            (m_dwBarFlags & rule.dwHidingFlag) == 0;
        if (pButton != nullptr && !bWanted) {
            m_pControls->Remove(pButton);
            bChanged = TRUE;
        } else if (pButton == nullptr && bWanted) {
            AddMdiControl(new CControlMDIButton(), static_cast<UINT>(rule.nId), rule.lpszGlyph, -1);
            bChanged = TRUE;
        }
    }
    if (bChanged)
        Relayout();
}

// ---- document menus ----

void CKitMenuBar::AttachControls(CKitControls* pControls)
{
    // The popup and hot indexes refer to positions in the old collection, so they are cleared
    // while it is still attached.
    if (GetSafeHwnd() != nullptr) {
        SetPopupedIndex(-1);
        SetHotIndex(-1, 0);
    }
    // The new collection is referenced before the old one is released, so attaching the collection
    // already in use does not destroy it. The old one survives only if something else holds it,
    // such as an info in m_pMdiMenus.
    pControls->InternalAddRef();
    if (m_pControls != nullptr) {
        m_pControls->SetParent(nullptr);
        m_pControls->InternalRelease();
    }
    m_pControls = pControls;
    m_pControls->SetParent(this);
}

void CKitMenuBar::SwitchMDIMenu(UINT nMenuId, CMenu* pMenu)
{
    // Id 0 and the id already shown are ignored, as is a bar with no current menu, since its
    // controls could not be parked under an id.
    if (nMenuId == 0 || m_nCurrentMenuId == 0 || nMenuId == m_nCurrentMenuId)
        return;
    CKitCommandBarSite* pSite = GetSite();
    CKitMenuBarMDIMenuInfo* pInfo = m_pMdiMenus->Lookup(nMenuId);
    // With quick customisation, or when the id already has an entry, every menu keeps a collection
    // of its own so that changes survive switching. Otherwise the one collection is simply
    // refilled from pMenu.
    if ((pSite != nullptr && pSite->IsQuickCustomizeAllowed()) || pInfo != nullptr) {
        if (pMenu == nullptr && pInfo == nullptr)
            return;
        // Parks the controls now on the bar under the outgoing id. The info's own empty collection
        // is dropped for m_pControls, with a reference added, so the controls outlive the
        // AttachControls call that takes them off the bar.
        if (m_pMdiMenus->Lookup(m_nCurrentMenuId) == nullptr) {
            auto* pCurrent = new CKitMenuBarMDIMenuInfo(pSite, m_nCurrentMenuId);
            pCurrent->m_pControls->InternalRelease();
            pCurrent->m_pControls = m_pControls;
            m_pControls->InternalAddRef();
            m_pMdiMenus->SetAt(m_nCurrentMenuId, pCurrent);
            pCurrent->InternalRelease();
        }
        if (pInfo != nullptr) {
            AttachControls(pInfo->m_pControls);
            if (m_pControls->GetOriginalControls() == nullptr && pMenu != nullptr) {
                // The originals of the menu, built in a scratch collection.
                CKitControls* pLive = m_pControls;
                // FillFromMenu works on the bar's current controls, so the scratch collection
                // takes their place for a moment. The extra reference keeps the live collection
                // through that, and the scratch is left held by the bar alone.
                pLive->InternalAddRef();
                auto* pScratch = new CKitControls();
                pScratch->SetSite(pSite);
                AttachControls(pScratch);
                pScratch->InternalRelease();
                FillFromMenu(pMenu, TRUE);
                pScratch->CreateOriginalControls();
                CKitOriginalControls* pOriginal = pScratch->GetOriginalControls();
                // Attaching the live collection drops the scratch one, so its originals need a
                // reference of their own to survive until they are handed over.
                pOriginal->InternalAddRef();
                AttachControls(pLive);
                pLive->InternalRelease();
                pLive->SetOriginalControls(pOriginal);
            }
            // The default menu's controls now belong to the bar alone, so the map again lists only
            // menus that are not on display by default. The removal may destroy pInfo, which is
            // not used after it.
            if (nMenuId == m_nDefaultMenuId)
                m_pMdiMenus->Remove(nMenuId);
        } else {
            auto* pNew = new CKitMenuBarMDIMenuInfo(pSite, nMenuId);
            AttachControls(pNew->m_pControls);
            if (pMenu != nullptr)
                FillFromMenu(pMenu, TRUE);
            m_pControls->CreateOriginalControls();
            m_pMdiMenus->SetAt(nMenuId, pNew);
            pNew->InternalRelease();
        }
    } else if (pMenu != nullptr) {
        FillFromMenu(pMenu, TRUE);
    }
    Relayout();
    // Set last, because the parking step above still needs the outgoing id.
    m_nCurrentMenuId = nMenuId;
}

// ---- reset, saving, copies ----

void CKitMenuBar::ResetToOriginal(BOOL bAskUser)
{
    // The confirmation box runs a loop of its own, whose messages may release
    // the bar: it stays alive until the reset is over.
    InternalAddRef();
    // Controls with recorded originals are reset by the base class. Without them the current menu
    // is loaded again from its resource, and with id 0 there is nothing to reload, but the refresh
    // and layout below still run.
    if (m_pControls->GetOriginalControls() != nullptr) {
        CKitToolBar::ResetToOriginal(bAskUser);
    } else if (m_nCurrentMenuId != 0) {
        if (bAskUser && !ConfirmReset()) {
            InternalRelease();
            return;
        }
        // Without its menu nothing was reset: the site is not told it was.
        CMenu menu;
        CWnd* pSiteWindow = GetSiteWindow();
        if (menu.LoadMenu(m_nCurrentMenuId) && FillFromMenu(&menu, TRUE) && pSiteWindow != nullptr
            && pSiteWindow->GetSafeHwnd() != nullptr)
            pSiteWindow->SendMessage(WM_CMDBAR_BARRESET, 0, reinterpret_cast<LPARAM>(this));
    }
    RefreshMDIState();
    OnIdleUpdate(TRUE, 0);
    Relayout();
    InternalRelease();  // may delete this bar: nothing follows
}

BOOL CKitMenuBar::PrepareDocumentMenusForStore()
{
    if (m_pMdiMenus->GetCount() == 0)
        return FALSE;
    // Passing no menu works by finding the default controls in the map: they return to the bar and
    // their entry goes, so the loop below checks document menus only. The menu on display
    // beforehand is parked first and so is included.
    SwitchMDIMenu(m_nDefaultMenuId, nullptr);
    m_bDefaultMenuRestored = TRUE;
    BOOL bChanged = FALSE;
    POSITION pos = m_pMdiMenus->GetStartPosition();
    while (pos != nullptr) {
        CKitMenuBarMDIMenuInfo* pInfo = m_pMdiMenus->GetNext(pos);
        pInfo->m_bChanged = pInfo->m_pControls->IsChanged();
        bChanged = bChanged || pInfo->m_bChanged;
    }
    return bChanged;
}

BOOL CKitMenuBar::IsStateWorthSaving() const
{
    if (!IsCustomizable())
        return FALSE;
    // This query has a side effect: if document menus exist, the bar may switch back to its
    // default menu. The call comes first so that m_pControls in the return line is the collection
    // left after that switch.
    BOOL bWorth = const_cast<CKitMenuBar*>(this)->PrepareDocumentMenusForStore();
    // The default menu's own changes are stored with the bar's controls
    // whether or not document menus exist.
    return bWorth || m_pControls->GetOriginalControls() == nullptr || m_pControls->IsChanged();
}

namespace {

// The menu bar's document menus as the state exchange sees them, in the
// map's order at the time they are taken.
class CMenuBarDocumentMenus : public CKitDocumentMenus {
public:
    // Holds plain pointers into the map without references. Each step that may change the map
    // therefore calls Take again, after which an index may mean another menu; valid indexes run
    // from 0 to GetCount() - 1 and are not checked.
    explicit CMenuBarDocumentMenus(CKitMenuBar* pBar) : m_pBar(pBar) { Take(); }

    int GetCount() const override { return static_cast<int>(m_infos.size()); }
    UINT GetId(int nIndex) const override { return m_infos[static_cast<size_t>(nIndex)]->m_nId; }
    CKitControls* GetControls(int nIndex) const override { return m_infos[static_cast<size_t>(nIndex)]->m_pControls; }
    BOOL IsChanged(int nIndex) const override { return m_infos[static_cast<size_t>(nIndex)]->m_bChanged; }
    void PrepareForStore() override
    {
        m_pBar->PrepareDocumentMenusForStore();
        Take();
    }
    CKitControls* FindOrAdd(UINT nId) override
    {
        CKitMenuBarMDIMenus* pMenus = m_pBar->GetMDIMenus();
        CKitMenuBarMDIMenuInfo* pInfo = pMenus->Lookup(nId);
        if (pInfo == nullptr) {
            pInfo = new CKitMenuBarMDIMenuInfo(m_pBar->GetSite(), nId);
            pMenus->SetAt(nId, pInfo);
            pInfo->InternalRelease();  // the map holds it
            Take();
        }
        // The collection is lent by the info in the map. A new one is empty and has no originals;
        // SwitchMDIMenu builds those when the menu is first shown.
        return pInfo->m_pControls;
    }

private:
    void Take()
    {
        m_infos.clear();
        CKitMenuBarMDIMenus* pMenus = m_pBar->GetMDIMenus();
        POSITION pos = pMenus->GetStartPosition();
        while (pos != nullptr)
            m_infos.push_back(pMenus->GetNext(pos));
    }

    CKitMenuBar* m_pBar;
    std::vector<CKitMenuBarMDIMenuInfo*> m_infos;
};

} // namespace

void CKitMenuBar::ExchangeProperties(CKitPropExchange* pPX)
{
    // The adapter lives only for this call, so its snapshot starts from the map as it is now.
    // m_nDefaultMenuId is passed directly and the document menus through the adapter.
    CMenuBarDocumentMenus menus(this);
    KitExchangeMenuBarProperties(this, pPX, m_nDefaultMenuId, &menus);
}

void CKitMenuBar::CollectForSave(int* pNextId, CKitCommandBarList* pList, CKitPropExchangeParam* pParam)
{
    CMenuBarDocumentMenus menus(this);
    KitCollectMenuBarForSave(this, pNextId, pList, pParam, &menus);
}

void CKitMenuBar::NotifyAllControls(CKitCommandBarList* pList)
{
    CMenuBarDocumentMenus menus(this);
    KitNotifyMenuBarControls(this, pList, &menus);
}

void CKitMenuBar::CopyFrom(CKitCommandBar* pCommandBar, BOOL bRecursive)
{
    CKitToolBar::CopyFrom(pCommandBar, bRecursive);
    auto* pSource = dynamic_cast<CKitMenuBar*>(pCommandBar);
    if (pSource == nullptr || pSource == this)
        return;
    m_nDefaultMenuId = pSource->m_nDefaultMenuId;
    POSITION pos = pSource->m_pMdiMenus->GetStartPosition();
    while (pos != nullptr) {
        CKitMenuBarMDIMenuInfo* pSourceInfo = pSource->m_pMdiMenus->GetNext(pos);
        CKitMenuBarMDIMenuInfo* pInfo = m_pMdiMenus->Lookup(pSourceInfo->m_nId);
        if (pInfo == nullptr) {
            // The info itself is shared by both bars, not copied: SetAt adds a reference, and
            // later changes to its controls are seen through either map.
            m_pMdiMenus->SetAt(pSourceInfo->m_nId, pSourceInfo);
            continue;
        }
        CKitControls* pControls = pSourceInfo->m_pControls;
        CKitOriginalControls* pOriginal = pInfo->m_pControls->GetOriginalControls();
        // The source's collection is about to replace this bar's. If it has no originals, it
        // receives those recorded here, which would otherwise be lost with the replaced
        // collection.
        if (pOriginal != nullptr && pControls->GetOriginalControls() == nullptr) {
            pOriginal->InternalAddRef();
            pControls->SetOriginalControls(pOriginal);
        }
        pControls->InternalAddRef();
        pInfo->m_pControls->InternalRelease();
        pInfo->m_pControls = pControls;
    }
}

CKitCommandBar* CKitMenuBar::Clone(BOOL bRecursive)
{
    // The new bar has no window yet, and the caller receives the reference it was created with.
    CKitMenuBar* pClone = new CKitMenuBar;
    pClone->CopyFrom(this, bRecursive);
    return pClone;
}
