// WinAppEx.cpp: CWinAppEx (see WinAppEx.h): the profile below the registry
// base and the frame's managers, made once for the process.
#include "platform/frame/WinAppEx.h"

#include <memory>

#include "platform/frame/ContextMenuManager.h"

// Plain reads and writes of integers and strings pass an empty subsection to the section calls,
// which build a path with GetRegSectionPath and hand it to CWinApp's profile functions; the binary
// pair builds its path directly. The base is read afresh at each call, so SetRegistryBase affects
// later calls only and must come before the values that belong under it are loaded. The managers
// are kept at file level, not in the object, and are made by whichever Init or Get call comes
// first.
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

namespace {

// These own the managers, which are freed with the process's static objects and not in the
// CWinAppEx destructor.
std::unique_ptr<CContextMenuManager> g_contextMenuManager;
std::unique_ptr<CKeyboardManager> g_keyboardManager;
std::unique_ptr<CTooltipManager> g_tooltipManager;
std::unique_ptr<CShellManager> g_shellManager;

// Makes the process's manager on first use.
template <class Manager>
Manager* MadeOnce(std::unique_ptr<Manager>& manager)
{
    if (!manager)
        manager = std::make_unique<Manager>();
    // Ownership stays with the unique_ptr: callers must not delete the pointer, and later calls
    // return the same one.
    return manager.get();
}

} // namespace

// ---- CWinAppEx ---------------------------------------------------------------------

CWinAppEx::CWinAppEx(BOOL bResourceSmartUpdate)
    : m_bResourceSmartUpdate(bResourceSmartUpdate), m_strRegSection(L"Workspace")
{
}

CWinAppEx::~CWinAppEx() = default;

LPCTSTR CWinAppEx::SetRegistryBase(LPCTSTR lpszSectionName)
{
    m_strRegSection = lpszSectionName != nullptr ? lpszSectionName : L"Workspace";
    // This points into the member string, so it should not be kept past the next change of the
    // base.
    return m_strRegSection;
}

CString CWinAppEx::GetRegSectionPath(LPCTSTR lpszSubSection)
{
    CString path = m_strRegSection;
    // Trimming the copy leaves one separator at the join: base "Tools\" with "Bars" gives
    // "Tools\Bars", and with an empty subsection just "Tools".
    path.TrimRight(L'\\');
    if (lpszSubSection != nullptr && *lpszSubSection != 0) {
        path += L'\\';
        path += lpszSubSection;
    }
    return path;
}

int CWinAppEx::GetInt(LPCTSTR lpszEntry, int nDefault)
{
    return GetSectionInt(L"", lpszEntry, nDefault);
}

BOOL CWinAppEx::WriteInt(LPCTSTR lpszEntry, int nValue)
{
    return WriteSectionInt(L"", lpszEntry, nValue);
}

CString CWinAppEx::GetString(LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return GetSectionString(L"", lpszEntry, lpszDefault);
}

BOOL CWinAppEx::WriteString(LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return WriteSectionString(L"", lpszEntry, lpszValue);
}

BOOL CWinAppEx::GetBinary(LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    return GetProfileBinary(GetRegSectionPath(), lpszEntry, ppData, pBytes);
}

BOOL CWinAppEx::WriteBinary(LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    return WriteProfileBinary(GetRegSectionPath(), lpszEntry, pData, nBytes);
}

int CWinAppEx::GetSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nDefault)
{
    // The cast restores the sign of the unsigned reply: a stored -1 arrives as 0xFFFFFFFF and
    // leaves as -1.
    return static_cast<int>(GetProfileInt(GetRegSectionPath(lpszSubSection), lpszEntry, nDefault));
}

BOOL CWinAppEx::WriteSectionInt(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, int nValue)
{
    return WriteProfileInt(GetRegSectionPath(lpszSubSection), lpszEntry, nValue);
}

CString CWinAppEx::GetSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    return GetProfileString(GetRegSectionPath(lpszSubSection), lpszEntry, lpszDefault);
}

BOOL CWinAppEx::WriteSectionString(LPCTSTR lpszSubSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    return WriteProfileString(GetRegSectionPath(lpszSubSection), lpszEntry, lpszValue);
}

// ---- CWinAppEx's managers ----------------------------------------------------------------

BOOL CWinAppEx::InitContextMenuManager()
{
    // Init only moves construction earlier; a second call keeps the existing manager and still
    // returns TRUE.
    MadeOnce(g_contextMenuManager);
    return TRUE;
}

BOOL CWinAppEx::InitKeyboardManager()
{
    MadeOnce(g_keyboardManager);
    return TRUE;
}

BOOL CWinAppEx::InitTooltipManager()
{
    MadeOnce(g_tooltipManager);
    return TRUE;
}

BOOL CWinAppEx::InitShellManager()
{
    MadeOnce(g_shellManager);
    return TRUE;
}

CContextMenuManager* CWinAppEx::GetContextMenuManager()
{
    return MadeOnce(g_contextMenuManager);
}

CKeyboardManager* CWinAppEx::GetKeyboardManager()
{
    return MadeOnce(g_keyboardManager);
}

CTooltipManager* CWinAppEx::GetTooltipManager()
{
    return MadeOnce(g_tooltipManager);
}

CShellManager* CWinAppEx::GetShellManager()
{
    return MadeOnce(g_shellManager);
}
