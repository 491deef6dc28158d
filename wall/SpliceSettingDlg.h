// SpliceSettingDlg.h: CSpliceSettingDlg, the modal "Setting for screen
// joint" dialog (template 362) in which the operator designs the current
// wall's layout — columns and rows, aligning grid, output timing, each
// screen's place — and applies it (ApplySpliceLayout); it also sends the
// aligning grid on its own, opens the snap settings, keeps the timing list
// and, for wall 1, the outputs' synchronisation.
#pragma once

#include "controls/IconComboBox.h"
#include "controls/NumberEdit.h"
#include "device/ResolutionManager.h"
#include "link/CommandRecords.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ImageList.h"
#include "ports/SyncPickers.h"
#include "wall/LayoutIllustration.h"

#include <vector>

class CDrawWndPage;
class CDemoView;

class CSpliceSettingDlg : public CDialog, public CSyncChoiceTarget {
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
    int columns, rows, alignColumns, alignRows;
    int hGap, vGap;
    int shownColumnEdge, shownRowEdge;
    int shownLeft, shownTop, shownWidth, shownHeight;
    int syncGroup, syncMode, syncInput, syncOption, syncPortId;
    tagSpliceModel* layout;
    CDrawWndPage* page;
    int mode;
    std::vector<tagSpliceScreen> screens;
    std::vector<int> columnEdges;  // empty until complex mode or stored edges
    std::vector<int> rowEdges;
    int applied;
    CLayoutIllustration illustration;  // also holds the selected screen and edges
    CDemoView* preview;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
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
    DECLARE_MESSAGE_MAP()

private:
    int CurWall() const;
    tagTiming SelectedTiming() const;
    void LoadLastTrySettings(int wall);
    void CreatePreview();
    void FillScreenList();
    void ShowTiming(int index);
    void FillTimingList();
    void UpdateModeControls();
    void EnterComplexMode();
    void BuildSimpleLayout();
    void BuildComplexLayout();
    void CommitComplexEdges(int c, int r);
    void CommitScreen(int index);
    void CommitForMode();
    void ShowScreen(int index);
    void ShowEdge(int c, int r);
    void ConfirmPendingChanges();
    void ResetScreens();
    void Exchange(BOOL save);
    int ReadInt(int id) const;

    CNumberEdit m_layoutEdits[4];   // 1272 to 1275
    CNumberEdit m_gapEdits[2];      // 1316, 1317
    CNumberEdit m_screenEdits[4];   // 1324 to 1327
    CIconListBox m_screenList;      // 1323
    CImageList m_images;
    HWND m_tip;
    int m_ready;  // the fields exist and hold the values
};
