// Menu.cpp: CMenu and its handle map.
#include "platform/ui/Menu.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/HandleMap.h"
#include "platform/ui/Wnd.h"

// Binds menu handles to CMenu objects and forwards menu operations to the Windows API. Creating
// and loading all end in Attach, which stores the handle and registers the object as its permanent
// wrapper; Detach undoes both, and DestroyMenu builds on Detach. Permanent wrappers sit in one map
// shared by the process, while temporary ones belong to a per-thread map and last until
// DeleteTempMap. The remaining methods pass m_hMenu straight on, so a menu must be attached before
// they are useful.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

CMenu* NewTemporaryMenu(HMENU hMenu)
{
    auto* p = new CMenu;
    p->m_hMenu = hMenu;
    return p;
}

// Clearing the handle keeps the destructor from destroying a menu that the temporary wrapper
// merely borrowed: DestroyMenu returns early on null.
void ReleaseTemporaryMenu(CMenu* p)
{
    p->m_hMenu = nullptr;
}

CSharedPermanentMap<CMenu, HMENU>& SharedMenuMap()
{
    // Never deleted: menus with static storage detach while the process ends.
    static auto* map = new CSharedPermanentMap<CMenu, HMENU>;
    return *map;
}

// One per thread, so temporary wrappers are not shared between threads. The third argument links
// it to the process-wide map of permanent wrappers.
struct MenuMap : CNoTrackObject {
    CHandleMap<CMenu, HMENU> map{&NewTemporaryMenu, &ReleaseTemporaryMenu, &SharedMenuMap()};
};

CThreadLocal<MenuMap> t_menuMap;

// Turns a null CBitmap pointer into a null handle, so callers may pass no bitmap.
HBITMAP BitmapOf(const CBitmap* pBitmap)
{
    return static_cast<HBITMAP>(pBitmap ? pBitmap->m_hObject : nullptr);
}

}  // namespace

CMenu::CMenu() : m_hMenu(nullptr) {}

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName)
{
    return Attach(AfxLoadMenu(lpszResourceName));
}

// MAKEINTRESOURCEW packs the number into a pointer value, not a real string, so it must reach the
// string overload untouched.
BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return LoadMenu(MAKEINTRESOURCEW(nIDResource));
}

BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate)
{
    return Attach(::LoadMenuIndirectW(lpMenuTemplate));
}

// Detach runs first, so the map no longer holds the handle when Windows frees it and may reuse its
// value. Windows destroys submenus along with the menu; a popup inserted into another menu should
// therefore be detached from its own CMenu. Returns FALSE when nothing is attached.
BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
        return FALSE;
    return ::DestroyMenu(Detach());
}

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    return t_menuMap->map.FromHandle(hMenu);
}

// Looks only in the shared map and creates no temporary wrapper, so null means that no CMenu is
// attached to the handle. It also finds menus attached on other threads.
CMenu* PASCAL CMenu::FromHandlePermanent(HMENU hMenu)
{
    return hMenu ? SharedMenuMap().Lookup(hMenu) : nullptr;
}

void PASCAL CMenu::DeleteTempMap()
{
    // A thread without map data has no temporary wrappers to delete.
    if (MenuMap* map = t_menuMap.GetDataNA())
        map->map.DeleteTemp();
}

// The object must be empty on entry, so call Detach or DestroyMenu before reusing it. A null
// handle gives FALSE, which is how a failed create or load reaches the caller. On success the
// object owns the menu.
BOOL CMenu::Attach(HMENU hMenu)
{
    ASSERT(m_hMenu == nullptr);
    if (hMenu == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    t_menuMap->map.SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    // Goes to the shared map directly and leaves the per-thread data alone, so it also works for
    // menus that are torn down while the process ends.
    if (hMenu != nullptr)
        SharedMenuMap().Remove(hMenu, this);
    m_hMenu = nullptr;
    return hMenu;
}

// Destroys the submenu if the item opens one, whereas RemoveMenu leaves the submenu alive for
// reuse.
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    // MF_BITMAP makes Windows read the text argument as a bitmap handle, hence the cast. The menu
    // does not take ownership: the bitmap must outlive its use there.
    return ::AppendMenuW(m_hMenu, nFlags | MF_BITMAP, nIDNewItem,
        reinterpret_cast<LPCWSTR>(BitmapOf(pBmp)));
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::InsertMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
        reinterpret_cast<LPCWSTR>(BitmapOf(pBmp)));
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const CBitmap* pBmp)
{
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags | MF_BITMAP, nIDNewItem,
        reinterpret_cast<LPCWSTR>(BitmapOf(pBmp)));
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::InsertMenuItemW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                               const CBitmap* pBmpChecked)
{
    // A null bitmap shows nothing for that state; with both null Windows uses its default check
    // mark.
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, BitmapOf(pBmpUnchecked),
        BitmapOf(pBmpChecked));
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return UINT(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}

BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos)
{
    return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos);
}

// The API takes fByPos before the flags, the reverse of this method's order. Returns (UINT)-1 if
// there is no default item.
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos)
{
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}

// A failure, -1 from Windows, becomes the largest UINT, so check for it before using the result as
// a loop limit.
UINT CMenu::GetMenuItemCount() const
{
    return UINT(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // With a null buffer the call copies nothing and returns the text length without the
    // terminator.
    int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (length <= 0) {
        // Clears the caller's string, so no old text remains for a separator, an empty item or an
        // error.
        rString.Empty();
        return length;
    }
    // The count includes the terminator: for "Open" the length is 4, GetBuffer(4) has room for 4
    // characters plus the null, and 5 is passed. Passing 4 would give "Ope".
    int copied = ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(length), length + 1, nFlags);
    rString.ReleaseBuffer();
    return copied;
}

// The caller must set cbSize and fMask first; they tell Windows the structure version and which
// fields to fill.
BOOL CMenu::GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

BOOL CMenu::SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos)
{
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
}

// The wrapper may be temporary and does not own the popup, so use it at once and do not store it.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

BOOL CMenu::GetMenuInfo(LPMENUINFO lpcmi) const
{
    return ::GetMenuInfo(m_hMenu, lpcmi);
}

BOOL CMenu::SetMenuInfo(LPCMENUINFO lpcmi)
{
    return ::SetMenuInfo(m_hMenu, lpcmi);
}

DWORD CMenu::GetMenuContextHelpId() const
{
    return ::GetMenuContextHelpId(m_hMenu);
}

BOOL CMenu::SetMenuContextHelpId(DWORD dwContextHelpId)
{
    return ::SetMenuContextHelpId(m_hMenu, dwContextHelpId);
}

// With TPM_RETURNCMD the BOOL carries a command id, so compare it with ids and not with TRUE.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm)
{
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
    // Menus with owner-drawn items override this.
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
    // Menus with owner-drawn items override this.
}
