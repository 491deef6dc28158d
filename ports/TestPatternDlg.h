// TestPatternDlg.h: CTestPatternDlg (dialog 353), the image test — sends to
// the checked input or output ports a test picture (solid or grid) or its
// cancellation, the on-screen display or its cancellation, and, to outputs,
// a background or window colour or their defaults; a fold-out preview shows
// the test picture.
#pragma once

#include "platform/frame/ColorButton.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "ports/PortCheckList.h"

#include <functional>

class CInputManager;
class COutputManager;

class CTestPatternDlg : public CDialog {
public:
    enum { IDD = 353 };
    enum Tab { kInputTab, kOutputTab };
    static constexpr int kResultColumn = 2;
    // Buttons.
    static constexpr int kBackgroundTest = 1091, kCancelTest = 1006, kShowOsd = 1308, kHideOsd = 1309;
    static constexpr int kSetBackground = 1378, kDefaultBackground = 1379, kSetWindowColour = 1382,
                         kDefaultWindowColour = 1383;
    static constexpr int kPreviewButton = 1239;

    // The matrix managers in matrix switching, else the wall managers.
    explicit CTestPatternDlg(CWnd* pParent = nullptr);

    // ---- Attributes (tests read them)
    CKitListCtrl& GetList(int tab) { return m_lists[tab]; }
    int GetLineWidth() const { return m_nLineWidth; }
    int GetHorizontalInterval() const { return m_nHInterval; }
    int GetVerticalInterval() const { return m_nVInterval; }
    bool IsPreviewOpen() const { return m_bPreviewOpen; }
    CMFCColorButton& GetBackgroundButton() { return m_backgroundColour; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCheckButton(UINT id);
    afx_msg void OnSend(UINT id);
    afx_msg void OnPreview();
    afx_msg void OnGridCheck();
    afx_msg void OnGridChoice(UINT id);
    afx_msg void OnColourChosen();
    DECLARE_MESSAGE_MAP()

private:
    using Sender = std::function<int(UINT port, int frameType)>;
    // Sends to every checked row of the list; resets the results first for
    // the test and display commands.
    void SendToCheckedPorts(int tab, bool resetFirst, const Sender& send);
    void EnableGridControls();
    void EnableColourButtons(bool enable);
    void ApplyGridEdits();
    void PlaceWindow();
    void DrawPreview(CDC& dc);
    UINT PortNumberOfRow(int tab, int row);
    int CurrentTab() const;

    CInputManager* m_pInputs;
    COutputManager* m_pOutputs;
    CPortListTab m_tab;
    CKitListCtrl m_lists[2];
    CMFCColorButton m_backgroundColour;  // 1005
    CMFCColorButton m_lineColour;        // 1093
    CComboBox m_lineWidthList, m_hIntervalList, m_vIntervalList, m_osdList;
    int m_nLineWidth = 1;
    int m_nHInterval = 32;
    int m_nVInterval = 32;
    int m_nStartX = 0;
    int m_nStartY = 0;
    BOOL m_bGrid = FALSE;
    bool m_bPreviewOpen = false;
};
