// ScreenWallSetDlg.h: CScreenWallSetDlg, the modeless "Screen wall
// settings" dialog (template 459) that adjusts the screen rectangles (and,
// in mode 3, the angles) of one wall inside its existing layout: the gaps
// in mode 0, the edge offsets in mode 1, each screen in modes 2 and 3.
// Apply hands them to the wall page, which sends "SOPS" ("WRTN") for every
// changed screen, and records the attempt in the wall's ".ini" and in the
// single "LastTrySpliceModel.lts" of the configuration folder.
//
// The dialog stays with the wall it was opened on. While it is open the
// wall's windows are locked (LockWallWindows); when its window is destroyed
// it unlocks every window of the wall current then (also windows locked
// before it opened), clears the view's pointer to it and deletes itself.
#pragma once

#include "link/CommandRecords.h"
#include "wall/SpliceEditDlgBase.h"

#include <functional>
#include <vector>

class CDrawWndPage;

class CScreenWallSetDlg : public CSpliceEditDlgBase {
    DECLARE_DYNAMIC(CScreenWallSetDlg)
public:
    static constexpr UINT IDD = 459;
    CScreenWallSetDlg(const tagSpliceModel& layout, CDrawWndPage* page, CWnd* parent);

    // Locks every window of the dialog's wall.
    void LockWallWindows();
    // Called once the window is gone (the view clears its pointer here).
    std::function<void()> onDestroyed;

    tagSpliceModel layout;
    CDrawWndPage* page;
    int wall;
    std::vector<int> rotations;       // mode 3 only

    void OnApply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    void UpdateModeControls() override;
    void BuildComplexLayout() override;
    void ShowScreen(int index) override;
    void OnReturnInField(int id) override;
    afx_msg void OnClose();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnScreenListSelected();
    afx_msg void OnAngleSelected();
    afx_msg void OnRadio(UINT id);
    afx_msg void OnGapChange(UINT id);
    afx_msg void OnScreenFieldChange(UINT id);
    afx_msg void OnEdgeChange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void SaveLastTrySettings();
    void BuildSimpleLayout();
    void CommitScreen(int index);
    void CommitEdits();
    void UnlockWallWindows();
};
