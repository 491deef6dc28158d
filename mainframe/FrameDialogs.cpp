// FrameDialogs.cpp: CDlgTimerSet and CMatrixOutputNewNameDlg.
#include "mainframe/FrameDialogs.h"

#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "mainframe/MainFrm.h"
#include "mainframe/WindowAccessors.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "res/mainframe_ids.h"
#include "res/resource.h"

// ---- CDlgTimerSet -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgTimerSet, CDialog)

CDlgTimerSet::CDlgTimerSet(CWnd* pParent) : CDialog(IDD_TIMER_SET, pParent), m_nInterval(0) {}

void CDlgTimerSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Moves the number between the edit and m_nInterval, in the direction pDX asks for.
    DDX_Text(pDX, IDC_TIMER_INTERVAL, m_nInterval);
}

BOOL CDlgTimerSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // LR_SHARED leaves the icon with the system, so it must not be destroyed here. The one handle
    // serves as both big and small icon.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME),
                                                 IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // Has to follow the base call, which puts m_nInterval (0 after construction) into the edit. 15
    // is shown when no interval is stored; m_nInterval itself changes only when the edit is read
    // back.
    SetDlgItemInt(IDC_TIMER_INTERVAL, CSysConfManager().GetInt(L"REFRESHTIME", L"REFRESHTIME", 15), TRUE);
    SetWindowText(GetLanguageText("DlgTimerSet", "strTimeInterval"));
    SetDlgItemText(IDOK, GetLanguageText("DlgTimerSet", "strOK"));
    SetDlgItemText(IDCANCEL, GetLanguageText("DlgTimerSet", "strCancel"));
    // Only the simplified-Chinese template gives its labels ids.
    if (GetDlgItem(IDC_TIMER_LABEL) != nullptr)
        SetDlgItemText(IDC_TIMER_LABEL, GetLanguageText("DlgTimerSet", "strTimeInterval"));
    if (GetDlgItem(IDC_TIMER_SECOND) != nullptr)
        SetDlgItemText(IDC_TIMER_SECOND, GetLanguageText("DlgTimerSet", "strSecond"));
    return TRUE;
}

void CDlgTimerSet::OnOK()
{
    // Text that is not a number ends here with the dialog still open and nothing stored.
    if (!UpdateData(TRUE))
        return;
    // 9 is refused and 10 accepted; zero and negative numbers are refused as well.
    if (m_nInterval <= 9) {
        AfxMessageBox(IDS_REFRESH_TOO_SHORT, MB_OK);
        return;
    }
    // The running frame gets the new interval at once; the stored value serves later runs and is
    // written even without a frame.
    if (CMainFrame* frame = GetMainFrame())
        frame->m_nAutoRefreshInterval = m_nInterval;
    CSysConfManager().SetInt(L"REFRESHTIME", L"REFRESHTIME", m_nInterval);
    EndDialog(IDOK);
}

// ---- CMatrixOutputNewNameDlg --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMatrixOutputNewNameDlg, CDialogEx)

CMatrixOutputNewNameDlg::CMatrixOutputNewNameDlg(CWnd* pParent)
    : CDialogEx(IDD_MATRIX_OUTPUT_NEW_NAME, pParent)
{
}

BOOL CMatrixOutputNewNameDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetDlgItemText(IDC_NEW_NAME_EDIT, m_strName);
    return TRUE;
}

void CMatrixOutputNewNameDlg::OnOK()
{
    GetDlgItemText(IDC_NEW_NAME_EDIT, m_strName);
    // A name of 8 passes (8 < 9) and one of 9 is refused; an empty name passes too.
    if (m_strName.GetLength() < kMaxNameLength + 1) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(L"字符串长度不能超过8个！", MB_OK);
    // Only the member is cleared: the edit keeps the refused text for correction, and a Cancel
    // after this leaves m_strName empty, not at its former name.
    m_strName.Empty();
}
