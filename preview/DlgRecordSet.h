// DlgRecordSet.h: the preview card settings — CDlgRecordSet (one tab per
// card, Setup writes the changed network, encoder and grid settings to the
// processor and keeps the image quality in "sys.ini") and its one page
// CDlgRecordChild.
#pragma once

#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/TabCtrl.h"

#include <array>
#include <vector>

class CDlgRecordChild : public CDialog {
    DECLARE_DYNAMIC(CDlgRecordChild)
public:
    explicit CDlgRecordChild(CWnd* pParent = nullptr);

    CIPAddressCtrl m_ip, m_gateway, m_mask;
    CEdit m_mac;
    CComboBox m_encoding, m_rate, m_delay, m_resolution, m_maxPreview, m_quality;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};

class CDlgRecordSet : public CDialog {
    DECLARE_DYNAMIC(CDlgRecordSet)
public:
    CDlgRecordSet(int cardCount, CWnd* pParent = nullptr);
    ~CDlgRecordSet() override;

    int m_cardCount;
    CTabCtrl m_tabs;
    CDlgRecordChild* m_page;
    // What Setup last applied, per card.
    std::vector<std::array<int, 18>> m_netBlocks;
    std::vector<int> m_encodingSel, m_rateSel, m_resolutionSel;

    void OnSetup();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSetupClicked() { OnSetup(); }
    DECLARE_MESSAGE_MAP()

private:
    void LoadCards();
    void ShowCard(int card);
};
