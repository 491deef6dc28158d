// DlgSceneLoopAll.h: CDlgSceneLoopAll, the all-walls scene tour dialog — one
// tab per wall with that wall's scenes to tick and order, dwell times saved
// at once, one button that starts and stops the six wall tours together,
// and the time left of the wall whose list changed last. Closing stops the
// tours.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/TabCtrl.h"
#include "toolkit/controls/KitListCtrl.h"

// The tab control that holds the six lists: what a list notifies and the
// list itself does not take goes on to the dialog.
class CSceneTabCtrl : public CTabCtrl {
protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CDlgSceneLoopAll : public CDialog {
    DECLARE_DYNAMIC(CDlgSceneLoopAll)
public:
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr int kWalls = 6;

    explicit CDlgSceneLoopAll(CWnd* pParent = nullptr);

    CKitListCtrl& GetList(int wall) { return m_lists[wall]; }
    int GetShownList() const { return m_shown; }
    int GetCurrentListIndex() const { return m_currentList; }

    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 5;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTickCommand(UINT id);
    afx_msg void OnOrderCommand(UINT id);
    afx_msg void OnDwellChange();
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void FillList(int wall);
    void ShowList(int wall);
    void ShowTourState();

    CKitListCtrl m_lists[kWalls];
    int m_shown = 0;
    CSpinButtonCtrl m_spins[3];
    CImageList m_images;
    int m_currentList = 0;
    CSceneTabCtrl m_tabs;
    bool m_exchanging = false;
};
