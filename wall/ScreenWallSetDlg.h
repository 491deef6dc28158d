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
// it unlocks exactly the windows it locked, clears the view's pointer to it
// and deletes itself.
#pragma once

#include "controls/IconComboBox.h"
#include "controls/NumberEdit.h"
#include "link/CommandRecords.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "wall/LayoutIllustration.h"

#include <functional>
#include <vector>

class CDrawWndPage;

class CScreenWallSetDlg : public CDialog {
    DECLARE_DYNAMIC(CScreenWallSetDlg)
public:
    static constexpr UINT IDD = 459;
    CScreenWallSetDlg(const tagSpliceModel& layout, CDrawWndPage* page, CWnd* parent);

    // Locks every window of the dialog's wall and remembers the ones that
    // were not locked before.
    void LockWallWindows();
    // Called once the window is gone (the view clears its pointer here).
    std::function<void()> onDestroyed;

    tagSpliceModel layout;
    CDrawWndPage* page;
    int wall;
    int columns, rows, alignColumns, alignRows, mode;
    std::vector<tagSpliceScreen> screens;
    std::vector<int> rotations;  // mode 3 only
    int hGap, vGap;
    std::vector<int> columnEdges, rowEdges;
    int shownX, shownY, shownWidth, shownHeight;
    int shownColumnEdge, shownRowEdge;
    CLayoutIllustration illustration;  // holds the selected screen and edges
    std::vector<int> lockedByDialog;   // ids of the windows this dialog locked

    void OnApply();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnScreenListSelected();
    afx_msg void OnAngleSelected();
    afx_msg void OnRadio(UINT id);
    afx_msg void OnGapChange(UINT id);
    afx_msg void OnScreenFieldChange(UINT id);
    afx_msg void OnEdgeChange(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void LoadLastTrySettings();
    void SaveLastTrySettings();
    void FillScreenList();
    void UpdateModeControls();
    void EnterComplexMode();
    void BuildSimpleLayout();
    void BuildComplexLayout();
    void CommitComplexEdges(int c, int r);
    void CommitScreen(int index);
    void CommitEdits();
    void ShowScreen(int index);
    void ShowEdge(int c, int r);
    void Exchange(BOOL save);
    void UnlockWallWindows();

    CIconListBox m_screenList;
    CNumberEdit m_gapEdits[2];
    CNumberEdit m_screenEdits[4];
    CImageList m_images;
    int m_ready;
};
