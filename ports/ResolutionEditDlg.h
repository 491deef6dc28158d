// ResolutionEditDlg.h: CResolutionEditDlg, the modal timing editor
// ("Detailed Resolution", template 354) that adds, modifies or confirms the
// deletion of one timing of a timing list. It edits a copy of the timing and
// hands it back on OK; it sends nothing and leaves the list to its caller.
//
// Use: construct with the timing and the mode, DoModal, and on IDOK take
// "timing" (in add mode its last int, the user-added flag, is 1).
#pragma once

#include "link/TimingRecord.h"
#include "platform/ui/Dialog.h"

class CResolutionEditDlg : public CDialog {
    DECLARE_DYNAMIC(CResolutionEditDlg)
public:
    static constexpr UINT IDD = 354;
    enum Mode { ModeAdd = 0, ModeModify = 1, ModeDelete = 2 };

    // In add mode the timing's blanking becomes the reduced blanking.
    CResolutionEditDlg(const tagTiming& start, int mode, CWnd* parent = nullptr);

    // The edited timing; the caller's result after IDOK.
    tagTiming timing;
    // The summary values: horizontal pixels, vertical lines, refresh.
    int horizontalPixels;
    int verticalLines;
    int refreshRate;
    int mode;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnHorizontalPixelsChange();
    afx_msg void OnVerticalLinesChange();
    afx_msg void OnRefreshChange();
    afx_msg void OnHorizontalTotalChange();
    afx_msg void OnVerticalTotalChange();
    afx_msg void OnDefaultSetting();
    DECLARE_MESSAGE_MAP()

private:
    // Reads the controls, applies "rule", recomputes the pixel clock and
    // writes the values back (its own change notifications ignored).
    template <typename Rule>
    void ChangeWith(int requiredMode, Rule rule);
    void RecomputePixelClock();
    void ShowPixelClock();
    void EnableControls();

    // 1 from construction to the end of the set-up and while the values
    // are written back: the change handlers do nothing meanwhile.
    int initialising;
};
