// SceneManagerDlg.h: CSceneManagerDlg, the scene dialog in its three modes —
// saving the current wall as a scene in the processor (on a worker thread
// that reports back with WM_SCENE_SAVE_RESULT), calling a stored scene, and
// managing the stored scenes of the current wall (name, icon, short-cut,
// deletion) — plus the window scene files of the wall view.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/ToolTipCtrl.h"
#include "toolkit/controls/KitListCtrl.h"

#include <thread>

class CBaseSceneManager;

enum SceneDialogMode { SCENE_DLG_SAVE = 0, SCENE_DLG_LOAD = 1, SCENE_DLG_MANAGE = 2 };

// Sent by the save worker: WPARAM a new int32 pair {scene, wall} the handler
// frees, LPARAM the worker's int32 success flag (1 saved, 0 failed).
inline constexpr UINT WM_SCENE_SAVE_RESULT = 0x41E;

// What the dialog hands to its save worker (a copy the worker owns).
struct tagSceneSaveRequest {
    int scene;
    int wall;
    HWND dialog;
};

// The save worker: "SAVE", the wait box's result text, then the report.
void SceneSaveThread(tagSceneSaveRequest request);

class CSceneManagerDlg : public CDialog {
    DECLARE_DYNAMIC(CSceneManagerDlg)
public:
    CSceneManagerDlg(int mode, CWnd* pParent = nullptr);
    ~CSceneManagerDlg() override;

    CKitListCtrl& GetSceneList() { return m_sceneList; }
    // The wall the dialog works on: the view's current wall, or 20 in matrix mode.
    int Wall() const;

    int m_sceneNo = 1;
    CString m_sceneName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    afx_msg void OnLocalFile();
    afx_msg void OnShortcutClick();
    afx_msg void OnDelete();
    afx_msg void OnIconChange();
    afx_msg void OnNameChange();
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnSceneSaveResult(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void SetTitle();
    void InitIconCombo();
    void InitSceneList();
    void InitToolTip();
    void ApplyTexts();
    void ShowModeControls();
    void LayoutForMode();
    void SetSaveDefaults();
    void FillSceneList(int select);
    void ShowRow(int row);
    void SaveScene();
    void LoadScene();
    void ApplyChanges();
    int SelectedRow();
    int RowImage(int row);

    CButton m_shortcutCheck;
    CImageList m_smallIcons;
    CImageList m_largeIcons;
    CWnd m_iconCombo;
    CKitListCtrl m_sceneList;
    CSpinButtonCtrl m_spin;
    CToolTipCtrl m_toolTip;
    int m_mode;
    CBaseSceneManager* m_sceneManager;
    bool m_laidOut = false;
    std::thread m_saveWorker;
};
