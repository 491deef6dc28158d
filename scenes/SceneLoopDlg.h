// SceneLoopDlg.h: CSceneLoopDlg, the matrix scene tour dialog — the matrix
// scenes to tick and order, one dwell time, start and stop, and the running
// scene's time left. It refuses to close during a tour and ends the tour
// engine when it closes.
#pragma once

#include "controls/NumberEdit.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "toolkit/controls/KitListCtrl.h"

class CSceneLoopDlg : public CDialog {
    DECLARE_DYNAMIC(CSceneLoopDlg)
public:
    static constexpr UINT_PTR kTimerId = 1000;

    explicit CSceneLoopDlg(CWnd* pParent = nullptr);

    CKitListCtrl& GetList() { return m_list; }

    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 5;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnTickCommand(UINT id);
    afx_msg void OnOrderCommand(UINT id);
    afx_msg void OnDwellChange();
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

    void FillList();
    void ShowTourState();
    void TryClose();

    CKitListCtrl m_list;
    CImageList m_images;
    CSpinButtonCtrl m_spins[3];
    CNumberEdit m_edits[3];
};
