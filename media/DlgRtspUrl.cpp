// DlgRtspUrl.cpp: the address prompt and the login prompt (see DlgRtspUrl.h).
#include "media/DlgRtspUrl.h"

#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/DeviceFrames.h"
#include "media/StreamAddress.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "res/media_ids.h"
#include "res/resource.h"

// Two prompts for the stream address of an IP input. The first shows m_rtspUrl for editing and
// hands the text back in the same member on OK; it sends nothing itself. The second joins a typed
// user name and password to the address it was constructed with, writes the result to the port,
// and after a failed write stays open for as long as the operator answers Yes to the retry
// question.
IMPLEMENT_DYNAMIC(CDlgRtspUrl, CDialog)

BEGIN_MESSAGE_MAP(CDlgRtspUrl, CDialog)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CDlgRtspUrl::CDlgRtspUrl(CWnd* pParent) : CDialog(IDD_DLG_RTSP_URL, pParent), m_showPoint{-1, -1} {}

BOOL CDlgRtspUrl::OnInitDialog()
{
    CDialog::OnInitDialog();
    // LR_SHARED leaves the icon with the system, so it must not be destroyed here.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon != nullptr)
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (CWnd* edit = GetDlgItem(IDC_RTSP_URL_EDIT)) {
        edit->SetWindowText(m_rtspUrl);
        edit->SetFocus();
        // Selects the whole text, so that typing replaces the old address.
        edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return FALSE;  // the focus is set
}

void CDlgRtspUrl::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The point counts as unset only when both coordinates are -1: (-1, 200) still moves the
    // window. SWP_NOSIZE makes the two zero sizes ignored.
    if (m_showPoint.x != -1 || m_showPoint.y != -1)
        SetWindowPos(&CWnd::wndTop, m_showPoint.x, m_showPoint.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CDlgRtspUrl::OnOK()
{
    // Read while the edit control still exists. Cancel does not come through here, so m_rtspUrl
    // then keeps its earlier text.
    GetDlgItemText(IDC_RTSP_URL_EDIT, m_rtspUrl);
    CDialog::OnOK();
}

IMPLEMENT_DYNAMIC(CDlgInputPassWordAndUserName, CDialog)

BEGIN_MESSAGE_MAP(CDlgInputPassWordAndUserName, CDialog)
END_MESSAGE_MAP()

CDlgInputPassWordAndUserName::CDlgInputPassWordAndUserName(int portIndex, const CString& address, CWnd* pParent)
    : CDialog(IDD_DLG_INPUT_PASSWORD, pParent), m_portIndex(portIndex), m_address(address)
{
}

// Does not call the base OnOK, which would end the dialog before the result of the write is known.
void CDlgInputPassWordAndUserName::OnOK()
{
    UpdateData(TRUE);
    CString user, password;
    GetDlgItemText(IDC_STREAM_LOGIN_USER, user);
    GetDlgItemText(IDC_STREAM_LOGIN_PASSWORD, password);
    const std::wstring address = LoginPromptAddress(user.GetString(), password.GetString(), m_address.GetString());
    const int port = GetInputManager()->GetPortNumber(m_portIndex, FALSE);
    const int result = devicecmd::WriteCameraIp(static_cast<UINT>(port), CString(address.c_str()));
    if (result == 0) {
        EndDialog(IDOK);
        return;
    }
    const CString caption = GetLanguageText("DlgInputPassWordAndUserName", "strMessBox5");
    // Stays null for a result without a text of its own; the operator then sees only the retry
    // question.
    const char* key = nullptr;
    if (result == -3)
        key = "strMessBox1";
    else if (result == devicelink::kLinkFailure)
        key = "strMessBox2";
    else if (result == -4)
        key = "strMessBox3";
    if (key != nullptr)
        AfxShowMessageBox(m_hWnd, GetLanguageText("DlgInputPassWordAndUserName", key), caption, MB_OK | MB_ICONEXCLAMATION);
    const int answer = AfxShowMessageBox(m_hWnd, GetLanguageText("DlgInputPassWordAndUserName", "strMessBox4"), caption,
                                         MB_YESNO);
    // Declining ends with IDOK just as a successful write does, so IDOK tells the caller that the
    // prompt is over, not that the port took the address.
    if (answer != IDYES) {
        EndDialog(IDOK);
        return;
    }
    // Only the two fields are emptied. m_address is unchanged, so the next try composes from the
    // original address and not from one that already holds a login.
    SetDlgItemText(IDC_STREAM_LOGIN_USER, L"");
    SetDlgItemText(IDC_STREAM_LOGIN_PASSWORD, L"");
    if (CWnd* edit = GetDlgItem(IDC_STREAM_LOGIN_USER))
        edit->SetFocus();
}
