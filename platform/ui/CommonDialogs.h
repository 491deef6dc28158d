// CommonDialogs.h: the system's common dialogs — CFileDialog (open and save),
// CFontDialog, CColorDialog — on their CCommonDialog base, and the shell's
// folder browser (AfxBrowseForFolder).
//
// Each DoModal fills its structure (m_ofn, m_cf, m_cc), runs the system
// dialog owned by the dialog's parent (or the main window) and answers IDOK
// or IDCANCEL; the results are read from the structure afterwards.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "platform/core/CString.h"
#include "platform/core/CollectionElements.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <string>
#include <vector>

class CDC;

// Stands in for an open-file dialog where a dialog offers that seam: fills
// the path and answers true, or answers false as Cancel would. Tests name
// their files through it; the product leaves it empty and shows the system
// dialog.
using FileNameChooser = std::function<bool(CString& path)>;

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    // The owner of the system dialog (see CDialog::PreModal).
    HWND OwnerForModal();
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: pairs of text and pattern separated by '|' ("Text (*.txt)|
    // *.txt|All (*.*)|*.*||"). lpszDefExt is added to a typed name without
    // extension; lpszFileName is the name shown at first. The initial folder
    // goes into m_ofn.lpstrInitialDir before DoModal. dwSize and
    // bVistaStyle are accepted for the class library's signature; the
    // dialog is always the system's Explorer-style one.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                         LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);

    INT_PTR DoModal() override;

    OPENFILENAME m_ofn;
    OPENFILENAME& GetOFN() { return m_ofn; }
    const OPENFILENAME& GetOFN() const { return m_ofn; }

    // Results (after IDOK). With several files chosen, GetPathName is the
    // first one; walk all with GetStartPosition / GetNextPathName.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& pos) const;

protected:
    BOOL m_bOpenFileDialog;
    std::wstring m_strFilter;  // the filter with '|' turned into NULs
    std::wstring m_strDefExt;
    std::vector<WCHAR> m_szFileName;  // room for many names (multiple selection)
    WCHAR m_szFileTitle[MAX_PATH];

private:
    // Whether the buffer holds "folder\0name\0name\0\0" (several files).
    bool HasSeveralFiles() const;
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    // A non-null lplfInitial selects that font at first (CF_INITTOLOGFONTSTRUCT).
    explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CHOOSEFONT m_cf;
    LOGFONT m_lf;

    void GetCurrentFont(LPLOGFONT lplf) const { *lplf = m_lf; }
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    CString GetStyleName() const { return CString(m_szStyleName); }
    // In tenths of a point.
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsBold() const { return m_lf.lfWeight == FW_BOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }

protected:
    WCHAR m_szStyleName[64];
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    // A clrInit other than 0 is selected at first (CC_RGBINIT).
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CHOOSECOLOR m_cc;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    // The 16 custom colours shared by every colour dialog of the process
    // (white at first).
    static COLORREF* PASCAL GetSavedCustomColors();
};

// Shows the shell's folder browser owned by pOwner (or the main window) with
// the given title and BIF_ flags, starting at strFolder when it names a
// folder. TRUE when a file-system folder was chosen: strFolder then holds
// its path (without a trailing backslash, as the shell gives it).
BOOL AFXAPI AfxBrowseForFolder(CWnd* pOwner, LPCTSTR lpszTitle, CString& strFolder,
                               UINT ulFlags = BIF_RETURNONLYFSDIRS);
