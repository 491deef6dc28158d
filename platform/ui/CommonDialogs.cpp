// CommonDialogs.cpp: the file, font and colour dialogs and the folder browser.
#include "platform/ui/CommonDialogs.h"

#include "platform/core/LateBoundEntry.h"
#include "platform/ui/DC.h"

// Runs the comdlg32 dialogs and the shell's folder picker as modal calls. A constructor fills the
// Win32 structure and points it at buffers inside the dialog object, so the object must stay alive
// and in place while the structure is used. DoModal sets the owner, looks up the library entry on
// the first call, runs it and then calls PostModal. Accessors read the same structure and buffers
// afterwards; for a multiple selection, the position of the walk is an address inside the name
// buffer.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

// ---- CCommonDialog -------------------------------------------------------------

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<LPCTSTR>(nullptr), pParentWnd) {}

// Each DoModal here pairs this call with PostModal, whichever way the dialog ends.
HWND CCommonDialog::OwnerForModal()
{
    return PreModal();
}

// ---- CFileDialog ---------------------------------------------------------------

namespace {

// Big enough for a long multiple selection ("folder\0name\0…\0\0").
const size_t kFileBufferLength = 32768;

}  // namespace

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                         DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_ofn{}, m_bOpenFileDialog(bOpenFileDialog),
      m_szFileName(kFileBufferLength, L'\0'), m_szFileTitle{}
{
    m_ofn.lStructSize = sizeof(m_ofn);
    // The dialog writes its result into this vector, so the vector must not be resized while m_ofn
    // points at it.
    m_ofn.lpstrFile = m_szFileName.data();
    m_ofn.nMaxFile = DWORD(m_szFileName.size());
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    // The Explorer style separates the names of a multiple selection by NULs, the layout that
    // HasSeveralFiles and GetNextPathName rely on.
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    if (lpszDefExt != nullptr) {
        // The dialog wants the extension without its dot.
        m_strDefExt = lpszDefExt[0] == L'.' ? lpszDefExt + 1 : lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    // lstrcpynW cuts a name that is too long and still terminates it.
    if (lpszFileName != nullptr)
        ::lstrcpynW(m_szFileName.data(), lpszFileName, int(m_szFileName.size()));
    if (lpszFilter != nullptr) {
        m_strFilter = lpszFilter;
        // "Text|*.txt||" becomes "Text\0*.txt\0\0", the NUL-separated pairs the dialog expects.
        for (WCHAR& ch : m_strFilter) {
            if (ch == L'|')
                ch = L'\0';
        }
        // Two NULs end the list even when the text lacks its final "||".
        m_strFilter.push_back(L'\0');
        m_strFilter.push_back(L'\0');
        // Taken only after the last push_back, because growing the string can move its buffer.
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerForModal();
    m_ofn.hInstance = nullptr;
    // The common dialogs' library is loaded when a dialog first opens, not
    // at the program's start; without it the dialog answers a cancel.
    static auto* const getOpenFileName =
        LateBoundEntry<decltype(::GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
    // Being static, each lookup runs once, and a null result is kept for the rest of the process
    // as well.
    static auto* const getSaveFileName =
        LateBoundEntry<decltype(::GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
    auto* const show = m_bOpenFileDialog ? getOpenFileName : getSaveFileName;
    BOOL ok = show != nullptr && show(&m_ofn);
    PostModal();
    // A failed call and a cancel give the same answer.
    return ok ? IDOK : IDCANCEL;
}

// For "C:\dir\0a.txt\0b.txt\0\0" nFileOffset is 7 and character 6 is NUL, so there are several
// files. For "C:\dir\a.txt" the offset is also 7, but character 6 is a backslash.
bool CFileDialog::HasSeveralFiles() const
{
    // With several files the folder ends at a NUL before the first name.
    return (m_ofn.Flags & OFN_ALLOWMULTISELECT) && m_ofn.nFileOffset > 0
        && m_ofn.lpstrFile[m_ofn.nFileOffset - 1] == L'\0';
}

CString CFileDialog::GetPathName() const
{
    if (HasSeveralFiles()) {
        POSITION pos = GetStartPosition();
        return GetNextPathName(pos);
    }
    return CString(m_ofn.lpstrFile);
}

// With several files this is the first name. Otherwise it is the part after the last slash of
// either kind, or the whole text when there is none.
CString CFileDialog::GetFileName() const
{
    if (HasSeveralFiles())
        return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
    std::wstring path(m_ofn.lpstrFile);
    size_t slash = path.find_last_of(L"\\/");
    return CString(slash == std::wstring::npos ? path.c_str() : path.c_str() + slash + 1);
}

// Only the last dot counts: "a.tar.gz" gives "gz", and a name without a dot gives an empty string.
CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

// Removes what GetFileExt returns together with the dot: "a.tar.gz" gives "a.tar".
CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(L'.');
    return dot >= 0 ? name.Left(dot) : name;
}

// The position points into m_szFileName, so it is valid only while this object lives and its
// buffer is unchanged. An empty buffer gives null, which ends a walk before it starts.
POSITION CFileDialog::GetStartPosition() const
{
    return m_ofn.lpstrFile[0] != L'\0' ? reinterpret_cast<POSITION>(m_ofn.lpstrFile) : nullptr;
}

// Returns the file at pos and moves pos on, to null after the last one. With
// "C:\dir\0a.txt\0b.txt\0\0" the first call gives "C:\dir\a.txt" and moves pos to offset 13; the
// second gives "C:\dir\b.txt" and finds the closing NUL.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    auto* current = reinterpret_cast<LPCWSTR>(pos);
    if (current == nullptr)
        return CString();
    if (!HasSeveralFiles()) {
        pos = nullptr;
        return CString(current);
    }
    // The first position is the folder itself: step to the first name.
    LPCWSTR folder = m_ofn.lpstrFile;
    if (current == folder)
        current = folder + m_ofn.nFileOffset;
    CString path(folder);
    // A root folder such as "C:\" already ends in a backslash.
    if (!path.IsEmpty() && path[path.GetLength() - 1] != L'\\')
        path += L'\\';
    path += current;
    LPCWSTR next = current + wcslen(current) + 1;
    pos = *next != L'\0' ? reinterpret_cast<POSITION>(const_cast<LPWSTR>(next)) : nullptr;
    return path;
}

// ---- CFontDialog ---------------------------------------------------------------

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf{}, m_lf{}, m_szStyleName{}
{
    m_cf.lStructSize = sizeof(m_cf);
    m_cf.lpLogFont = &m_lf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    // The font is copied, so the user's choice ends up in m_lf and the caller's structure stays
    // unchanged.
    if (lplfInitial != nullptr) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    // The printer DC is only borrowed and must remain valid until DoModal returns.
    if (pdcPrinter != nullptr) {
        m_cf.hDC = pdcPrinter->GetSafeHdc();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

INT_PTR CFontDialog::DoModal()
{
    m_cf.hwndOwner = OwnerForModal();
    static auto* const chooseFont = LateBoundEntry<decltype(::ChooseFontW)>(L"comdlg32.dll", "ChooseFontW");
    BOOL ok = chooseFont != nullptr && chooseFont(&m_cf);
    PostModal();
    return ok ? IDOK : IDCANCEL;
}

// ---- CColorDialog --------------------------------------------------------------

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cc{}
{
    m_cc.lStructSize = sizeof(m_cc);
    // The dialog edits this table in place, so custom colours mixed in one dialog appear in the
    // next.
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // Black needs no flag, because the dialog starts at black without CC_RGBINIT.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = OwnerForModal();
    static auto* const chooseColor = LateBoundEntry<decltype(::ChooseColorW)>(L"comdlg32.dll", "ChooseColorW");
    BOOL ok = chooseColor != nullptr && chooseColor(&m_cc);
    PostModal();
    return ok ? IDOK : IDCANCEL;
}

COLORREF* PASCAL CColorDialog::GetSavedCustomColors()
{
    static COLORREF colors[16] = {
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
        RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
    };
    return colors;
}

// ---- Folder browser ------------------------------------------------------------

namespace {

// lpData is the lParam of BROWSEINFOW, here the starting path. TRUE as WPARAM tells the browser
// that it gets a path string and not an item list.
int CALLBACK BrowseCallback(HWND hWnd, UINT message, LPARAM, LPARAM lpData)
{
    if (message == BFFM_INITIALIZED && lpData != 0)
        ::SendMessageW(hWnd, BFFM_SETSELECTIONW, TRUE, lpData);
    return 0;
}

}  // namespace

BOOL AFXAPI AfxBrowseForFolder(CWnd* pOwner, LPCTSTR lpszTitle, CString& strFolder, UINT ulFlags)
{
    // The browser's newer style needs COM on this thread.
    HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The callback reads this copy while the browser is open; strFolder itself is written only
    // after a successful choice.
    CString start(strFolder);
    BROWSEINFOW info = {};
    info.hwndOwner = CWnd::GetSafeOwner(pOwner)->GetSafeHwnd();
    info.lpszTitle = lpszTitle;
    info.ulFlags = ulFlags;
    if (!start.IsEmpty()) {
        info.lpfn = &BrowseCallback;
        info.lParam = reinterpret_cast<LPARAM>(start.GetString());
    }
    BOOL chosen = FALSE;
    // The item list belongs to the caller, hence the CoTaskMemFree below. Null means the user
    // cancelled.
    if (LPITEMIDLIST pidl = ::SHBrowseForFolderW(&info)) {
        WCHAR path[MAX_PATH] = {};
        // A virtual folder has no file-system path; the call then fails and the answer stays
        // FALSE.
        if (::SHGetPathFromIDListW(pidl, path)) {
            strFolder = path;
            chosen = TRUE;
        }
        ::CoTaskMemFree(pidl);
    }
    // S_FALSE, for a thread already initialised, counts as success and needs its CoUninitialize
    // too. If the thread uses another COM model the call fails and there is nothing to balance.
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return chosen;
}
