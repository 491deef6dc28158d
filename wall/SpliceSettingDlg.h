// SpliceSettingDlg.h: CSpliceSettingDlg, the modal "Setting for screen
// joint" dialog (template 362) in which the operator designs the current
// wall's layout — columns and rows, aligning grid, output timing, each
// screen's place — and applies it (ApplySpliceLayout); it also sends the
// aligning grid on its own, opens the snap settings, keeps the timing list
// and, for wall 1, the outputs' synchronisation.
#pragma once

#include "device/ResolutionManager.h"
#include "link/CommandRecords.h"
#include "ports/SyncPickers.h"
#include "wall/SpliceEditDlgBase.h"

#include <vector>

class CDrawWndPage;
class CDemoView;

class CSpliceSettingDlg : public CSpliceEditDlgBase, public CSyncChoiceTarget {
    DECLARE_DYNAMIC(CSpliceSettingDlg)
public:
    static constexpr UINT IDD = 362;

    // layout: the caller's copy of the wall's record (all zero for a wall
    // never laid out), which the apply overwrites; page: the wall model.
    CSpliceSettingDlg(tagSpliceModel* layout, CDrawWndPage* page, CWnd* parent);
    ~CSpliceSettingDlg() override;

    // A cell of the preview was clicked.
    void SelectScreen(int index);

    // ---- CSyncChoiceTarget (the pickers' OK)
    void SetSyncInputChoice(int inputIndex) override { syncPortId = inputIndex; }
    void SetSyncOptionChoice(int option) override { syncOption = option; }

    // ---- State
    CResolutionManager timings;
    int selectedTiming;
    int syncGroup, syncMode, syncInput, syncOption, syncPortId;
    tagSpliceModel* layout;
    CDrawWndPage* page;
    int applied;
    CDemoView* preview;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void UpdateModeControls() override;
    void BuildComplexLayout() override;
    void OnReturnInField(int id) override;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLayoutFieldChange(UINT id);
    afx_msg void OnGapChange(UINT id);
    afx_msg void OnScreenFieldChange(UINT id);
    afx_msg void OnEdgeChange(UINT id);
    afx_msg void OnTimingSelected();
    afx_msg void OnScreenListSelected();
    afx_msg void OnAddTiming();
    afx_msg void OnDeleteTiming();
    afx_msg void OnEditTiming();
    afx_msg void OnUpdateGridLines();
    afx_msg void OnSnapSettings();
    afx_msg void OnModeSimple();
    afx_msg void OnModeComplex();
    afx_msg void OnModeCustom();
    afx_msg void OnModeRotation();
    afx_msg void OnApplyScreen();
    afx_msg void OnSyncApply();
    afx_msg void OnSyncRead();
    afx_msg void OnSyncRadio(UINT id);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int CurWall() const;
    tagTiming SelectedTiming() const;
    void LoadLastTrySettings(int wall);
    void CreatePreview();
    void FillScreenList();
    void ShowTiming(int index);
    void FillTimingList();
    void BuildSimpleLayout();
    void CommitScreen(int index) { CommitScreenRect(index); }
    void CommitForMode();
    void ConfirmPendingChanges();
    void ResetScreens();
    // The trackbar's tip: "strTip1" in the dialog's colours.
    void CreateTrackbarTip(HWND track);

    CNumberEdit m_layoutEdits[4];  // 1272 to 1275
    HWND m_tip;  // the trackbar's tooltip
};
