// AboutDlg.cpp: CAboutDlg, the about box and its run-state read-out.
#include "mainframe/AboutDlg.h"

#include "app/AppEnvironment.h"
#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "device/DeviceManagers.h"
#include "device/DlgDeviceInfoList.h"
#include "device/InputManager.h"
#include "mainframe/AboutText.h"
#include "mainframe/RunStateHelper.h"
#include "mainframe/RunStateLog.h"
#include "res/about_ids.h"

#include <shellapi.h>

#include <algorithm>

// Shows when the running program was built and turns the dialog's buttons into actions. The texts
// are filled in once as the dialog opens: the build time comes from the program file's own
// timestamp, the captions from the language texts. The folder and update-log buttons both go
// through one shell helper, whose call a static hook can replace. The run-state button walks the
// inputs port by port and appends their entries to a log.
BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
    ON_BN_CLICKED(IDC_ABOUT_DEVICE_INFO, OnDeviceInfo)
    ON_BN_CLICKED(IDC_ABOUT_OPEN_CONFIG, OnOpenConfigFile)
    ON_BN_CLICKED(IDC_ABOUT_UPDATE_LOG, OnUpdateLog)
    ON_BN_CLICKED(IDC_ABOUT_RUN_STATE, OnReadRunState)
END_MESSAGE_MAP()

CAboutDlg::ShellExecuteCall CAboutDlg::shellExecute;

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CString CAboutDlg::BuildText()
{
    wchar_t path[MAX_PATH] = L"";
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // GetModuleFileNameW returns 0 on failure and the buffer size when the path was cut, so a
    // length of MAX_PATH is refused too: a cut path would name another file or none.
    if (length == 0 || length >= MAX_PATH)
        return CString();
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW(path, &found);
    if (search == INVALID_HANDLE_VALUE)
        return CString();
    ::FindClose(search);
    SYSTEMTIME utc = {}, local = {};
    // File times are kept in UTC; the null zone stands for the machine's current time zone.
    if (!::FileTimeToSystemTime(&found.ftLastWriteTime, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return CString();
    // Month 3, day 5 at 9:07:02 ends the text in "0305-09:07:02".
    return FormatBuildText(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond).c_str();
}

BOOL CAboutDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // Without a readable time the template's text stays.
    CString build = BuildText();
    if (!build.IsEmpty())
        SetDlgItemText(IDC_ABOUT_BUILD_TEXT, build);
    // Only the simplified-Chinese template names its program-name static.
    if (GetDlgItem(IDC_ABOUT_APP_NAME) != nullptr)
        SetDlgItemText(IDC_ABOUT_APP_NAME, GetLanguageText("AboutDlg", "strAppName"));
    SetDlgItemText(IDC_ABOUT_DEVICE_INFO, GetLanguageText("AboutDlg", "strGetDevInfo"));
    SetDlgItemText(IDC_ABOUT_OPEN_CONFIG, GetLanguageText("AboutDlg", "strOpenIniFile"));
    SetDlgItemText(IDC_ABOUT_UPDATE_LOG, GetLanguageText("AboutDlg", "strUpdateLog"));
    return TRUE;
}

void CAboutDlg::Shell(LPCWSTR verb, LPCWSTR file, LPCWSTR parameters)
{
    // A shell that cannot open the folder or the log is not reported: the
    // operator sees nothing open and the box stays.
    if (shellExecute)
        shellExecute(m_hWnd, verb, file, parameters, SW_SHOWNORMAL);
    else
        ::ShellExecuteW(m_hWnd, verb, file, parameters, nullptr, SW_SHOWNORMAL);
}

void CAboutDlg::OnDeviceInfo()
{
    CDlgDeviceInfoList dialog;
    dialog.DoModal();
}

void CAboutDlg::OnOpenConfigFile()
{
    CString folder;
    // The two parts are joined with nothing between them, so the folder must bring its own
    // trailing backslash.
    folder.Format(L"%s%s", GetDeviceInfoFolder().GetString(), GetCurrentDeviceName().GetString());
    Shell(nullptr, L"explorer", folder);
}

void CAboutDlg::OnUpdateLog()
{
    CString log = GetProgramFolder() + L"updatelog.txt";
    Shell(L"open", log, nullptr);
}

void CAboutDlg::OnReadRunState()
{
    // Fetched once before the loops, so the entries of one click go to the same log.
    const CString path = GetRunStateLogPath();
    CInputManager* inputs = GetInputManager();
    CRunStateHelper* helper = GetRunStateHelper();
    for (int i = 0; i < inputs->GetCount(); ++i) {
        const uint32_t port = static_cast<uint32_t>(inputs->GetPortNumber(i));
        // The cap bounds the queries made for one port; a port with count 0 adds nothing.
        const unsigned count =
            std::min(helper->GetRunStateCount(port, CRunStateHelper::kInputPort), kMaxRunStateEntries);
        for (unsigned index = 0; index < count; ++index)
            AppendRunStateLog(path, helper->QueryRunState(static_cast<int>(index), port, CRunStateHelper::kInputPort));
    }
}
