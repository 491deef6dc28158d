// NetCameraDlg.h: CNetCameraDlg, the modal camera list in which the operator
// adds, deletes and edits the stored network cameras (saved on close), and
// FillCameraList, the rows both camera dialogs show.
#pragma once

#include "controls/CellListCtrlGroups.h"
#include "media/NetCameraStore.h"
#include "platform/ui/Dialog.h"

// Empties "list" and adds one row per stored camera of "NetCameraDevice":
// name, RTSP address, IP address, user name, password (shown plain).
void FillCameraList(CListCtrl& list);
// The rows of "list" as cameras, top to bottom, cell texts unchanged.
NetCameraList CamerasOfList(CListCtrl& list);

class CNetCameraDlg : public CDialog {
    DECLARE_DYNAMIC(CNetCameraDlg)
public:
    explicit CNetCameraDlg(CWnd* pParent = nullptr);

    CCellListCtrl& GetList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Command 1 (Add, also Enter) and command 2 (Delete, also Esc).
    afx_msg void OnAddCamera();
    afx_msg void OnDeleteCameras();
    // The close box: the rows are saved and the dialog ends with cancel.
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    void FillCameraList() { ::FillCameraList(m_list); }

    CCellListCtrlGroups m_list;
};
