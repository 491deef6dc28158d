// NetCameraDlg.cpp: CNetCameraDlg and the camera rows (see NetCameraDlg.h).
#include "media/NetCameraDlg.h"

#include "app/LanguageText.h"
#include "controls/CellColumnTraits.h"
#include "controls/CellRowTraits.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/IPAddressCtrl.h"
#include "res/media_ids.h"

namespace {

// Name, RTSP address, IP address, user name, password: FillCameraList, CamerasOfList, OnAddCamera
// and the headings all rely on this column order, and CCameraListDlg reads columns 1, 3 and 4 by
// number. Moving a column means changing all of them together.
constexpr int kCameraColumns = 5;

CString CellText(CListCtrl& list, int row, int col) { return list.GetItemText(row, col); }

} // namespace

// Reloads from the file, so rows added or edited since the last save are lost when this runs on a
// list in use.
void FillCameraList(CListCtrl& list)
{
    list.DeleteAllItems();
    const NetCameraList cameras = LoadNetCameras(kNetCameraListName);
    for (size_t i = 0; i < cameras.size(); ++i) {
        const CNetCamera& camera = cameras[i];
        // The remaining cells go to the row InsertItem returns, not to i, so they stay with their
        // name even if the list places the row elsewhere.
        int row = list.InsertItem(static_cast<int>(i), camera.camera_name.c_str());
        list.SetItemText(row, 1, camera.rtsp_url.c_str());
        list.SetItemText(row, 2, camera.ip.c_str());
        list.SetItemText(row, 3, camera.user_name.c_str());
        list.SetItemText(row, 4, camera.password.c_str());
    }
}

// The reverse of FillCameraList. The cells are the only copy of the operator's changes while the
// dialog is open, so the list control must still exist when this is called.
NetCameraList CamerasOfList(CListCtrl& list)
{
    NetCameraList cameras;
    const int rows = list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        CNetCamera camera;
        camera.camera_name = CellText(list, row, 0).GetString();
        camera.rtsp_url = CellText(list, row, 1).GetString();
        camera.ip = CellText(list, row, 2).GetString();
        camera.user_name = CellText(list, row, 3).GetString();
        camera.password = CellText(list, row, 4).GetString();
        cameras.push_back(camera);
    }
    return cameras;
}

IMPLEMENT_DYNAMIC(CNetCameraDlg, CDialog)

BEGIN_MESSAGE_MAP(CNetCameraDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnAddCamera)
    ON_BN_CLICKED(IDCANCEL, OnDeleteCameras)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CNetCameraDlg::CNetCameraDlg(CWnd* pParent) : CDialog(IDD_NET_CAMERA_DLG, pParent) {}

void CNetCameraDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CAMERA_LIST, m_list);
}

BOOL CNetCameraDlg::OnInitDialog()
{
    // Attaches m_list through DoDataExchange; it has to come before the first list call.
    CDialog::OnInitDialog();
    KeepAddressDotsOnTextLine(m_hWnd);
    m_list.SetRowHeightFactor(1.2);
    m_list.InstallRowTrait(new CCellRowTraitXP());
    m_list.UseExplorerTheme(true);
    m_list.InsertHiddenFirstColumn();
    struct Column {
        const char* key;
        int width;
    } const columns[kCameraColumns] = {
        {"strName", 50}, {"strRtsp", 100}, {"strIP", 100}, {"strUserName", 100}, {"strPwd", 100}};
    // The edit trait makes the cells editable in place; a change stays in the list until OnClose
    // saves it.
    for (int col = 0; col < kCameraColumns; ++col)
        m_list.InsertTraitColumn(col, GetLanguageText("CameraManagement", columns[col].key), LVCFMT_LEFT,
                                 columns[col].width, -1, new CCellColumnTraitEdit());
    // Comes after the columns, since the cells of columns 1 to 4 need them to exist.
    FillCameraList();
    return TRUE;
}

// Puts the new camera at row 0, above the stored ones, and OnClose saves it in that position. The
// fields are taken as typed: empty ones and repeated names are accepted, and the entry fields keep
// their text afterwards.
void CNetCameraDlg::OnAddCamera()
{
    CString name, ip, rtsp, user, password;
    GetDlgItemText(IDC_CAMERA_NAME, name);
    GetDlgItemText(IDC_CAMERA_IP, ip);
    GetDlgItemText(IDC_CAMERA_RTSP, rtsp);
    GetDlgItemText(IDC_CAMERA_USER, user);
    GetDlgItemText(IDC_CAMERA_PASSWORD, password);
    int row = m_list.InsertItem(0, name);
    m_list.SetItemText(row, 1, rtsp);
    m_list.SetItemText(row, 2, ip);
    m_list.SetItemText(row, 3, user);
    m_list.SetItemText(row, 4, password);
}

void CNetCameraDlg::OnDeleteCameras()
{
    // From the bottom, so the indices above stay valid.
    for (int row = m_list.GetItemCount() - 1; row >= 0; --row) {
        // The mask limits the answer to the selection bit. With rows 1 and 3 selected, 3 is
        // deleted first and 1 is still the right index.
        if (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            m_list.DeleteItem(row);
    }
}

// The one place where the list is saved; it replaces the whole stored list. WM_CLOSE needs its own
// handler because its default sends IDCANCEL, which in this dialog deletes the selected rows.
void CNetCameraDlg::OnClose()
{
    SaveNetCameras(CamerasOfList(m_list), kNetCameraListName);
    EndDialog(IDCANCEL);
}
