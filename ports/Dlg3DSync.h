// Dlg3DSync.h: CDlg3DSync (dialog 498), the 3D sync card settings — one tab
// per 3D-sync channel of the port cache — and CDlg3DsyncPort (499), the
// page under the tabs that shows and sets one channel's input source, output
// mode, delay, polarity, pulse width and trigger edge. Every change is sent
// at once and kept in the cache only when the processor accepts it.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TabCtrl.h"

struct tag3dSyncPort;

class CDlg3DsyncPort : public CDialog {
public:
    enum { IDD = 499 };

    explicit CDlg3DsyncPort(CWnd* pParent = nullptr);

    // Shows a record; "section" names the language section of the signal
    // texts.
    void FillFromRecord(const tag3dSyncPort& record, const char* section);

    // The list item of an input source value and back (item 0 is value 1,
    // item 1 value 0, items 2 and 3 values 2 and 3); -1 / 0 out of range.
    static int SourceItemOfValue(int value);
    static int SourceValueOfItem(int item);

    CEdit m_version;
    CEdit m_signal;
    CEdit m_high;
    CEdit m_low;
    CComboBox m_source;
    CComboBox m_mode;
    CEdit m_delay;
    CComboBox m_polarity;
    CEdit m_width;
    CComboBox m_edge;
    int m_nPort;  // the channel shown, 1-based

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // A page inside a tab: Enter and Esc do not end it.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnApplyMode();
    afx_msg void OnApplyDelay();
    afx_msg void OnDetect();
    afx_msg void OnPolarityChanged();
    afx_msg void OnEdgeChanged();
    afx_msg void OnDelaySpin(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnWidthSpin(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // The cached record of the channel shown; null when the cache is empty
    // or the channel is not in it.
    tag3dSyncPort* CachedRecord();
    void EnableModeFields(int mode);
    void ShowApplyFailed();
    static int EditValue(const CEdit& edit);
    static void SetEditValue(CEdit& edit, int value);
};

class CDlg3DSync : public CDialog {
public:
    enum { IDD = 498 };

    explicit CDlg3DSync(CWnd* pParent = nullptr);
    ~CDlg3DSync() override;

    CDlg3DsyncPort* GetPage() const { return m_pPage; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CTabCtrl m_tab;
    CDlg3DsyncPort* m_pPage;
};
