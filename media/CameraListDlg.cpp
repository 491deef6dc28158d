// CameraListDlg.cpp: CCameraListDlg (see CameraListDlg.h).
#include "media/CameraListDlg.h"

#include "controls/CellColumnTraits.h"
#include "controls/CellRowTraits.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "media/NetCameraDlg.h"
#include "media/StreamAddress.h"
#include "platform/ui/DataExchange.h"
#include "res/media_ids.h"

// Lets the operator choose a stored camera and sends its address to an input port. OnInitDialog
// sets up the columns and then has FillCameraList load the rows; a double-click reads columns 1, 3
// and 4 back from the selected row, composes them into one address and writes it to the port whose
// index SetInputPort stored. That index is 0 until SetInputPort is called, so it belongs before
// the dialog is opened.
IMPLEMENT_DYNAMIC(CCameraListDlg, CDialog)

BEGIN_MESSAGE_MAP(CCameraListDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnIgnoreCommand)
    ON_BN_CLICKED(IDCANCEL, OnIgnoreCommand)
    ON_WM_CLOSE()
    ON_NOTIFY(NM_DBLCLK, IDC_CAMERA_LIST, OnCameraDoubleClick)
END_MESSAGE_MAP()

CCameraListDlg::CCameraListDlg(CWnd* pParent) : CDialog(IDD_CAMERA_LIST_DLG, pParent) {}

void CCameraListDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAMERA_LIST, m_list);
}

BOOL CCameraListDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_list to its control; the list calls
    // below need that window.
    CDialog::OnInitDialog();
    m_list.SetRowHeightFactor(1.2);
    m_list.InstallRowTrait(new CCellRowTraitXP());
    m_list.UseExplorerTheme(true);
    // Check boxes nobody reads: the look the operator knows.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    struct Column {
        const wchar_t* title;
        int width;
    } const columns[] = {{L"名称", 50}, {L"rtsp", 100}, {L"IP地址", 100}, {L"用户名", 100}, {L"密码", 100}};
    for (int col = 0; col < 5; ++col)
        m_list.InsertTraitColumn(col, columns[col].title, LVCFMT_LEFT, columns[col].width, -1,
                                 new CCellColumnTraitText());
    FillCameraList(m_list);
    return TRUE;
}

// Replaces the default OK and Cancel handling, which would end the dialog.
void CCameraListDlg::OnIgnoreCommand() {}

// The default for WM_CLOSE is to send IDCANCEL, which OnIgnoreCommand swallows, so the dialog has
// to be ended directly here.
void CCameraListDlg::OnClose() { EndDialog(IDCANCEL); }

void CCameraListDlg::OnCameraDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // Gives -1 when no row is selected, as after a double-click on the empty part of the list;
    // nothing is sent then.
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    const std::wstring address = CameraAddressWithLogin(m_list.GetItemText(row, 1).GetString(),
                                                        m_list.GetItemText(row, 3).GetString(),
                                                        m_list.GetItemText(row, 4).GetString());
    // Nothing is shown whatever the processor answers: the chooser stays
    // open for another choice.
    const int port = GetInputManager()->GetPortNumber(m_inputPort, FALSE);
    devicecmd::WriteCameraIp(static_cast<UINT>(port), CString(address.c_str()));
}
