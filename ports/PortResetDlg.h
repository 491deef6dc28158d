// PortResetDlg.h: CPortReSetDlg (dialog 407), the port reset dialog — five
// tabs list the system cards, input cards, output cards, input ports and
// output ports; the checked rows of the shown tab each get one "RSTF" and a
// result.
#pragma once

#include "platform/ui/Dialog.h"
#include "ports/PortCheckList.h"

class CInputManager;
class COutputManager;

class CPortReSetDlg : public CDialog {
public:
    enum { IDD = 407 };
    // The lists in tab order.
    enum Tab { kSystemCards, kInputCards, kOutputCards, kInputPorts, kOutputPorts, kTabCount };
    static constexpr int kResultColumn = 2;

    // The matrix managers in matrix switching, else the wall managers.
    explicit CPortReSetDlg(CWnd* pParent = nullptr);

    // ---- Attributes (tests read them)
    CKitListCtrl& GetList(int tab) { return m_lists[tab]; }
    int GetShownTab() const { return m_nShown; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnPortCheckChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnCheckButton(UINT id);
    afx_msg void OnReset();
    DECLARE_MESSAGE_MAP()

private:
    void InitTabs();
    void BuildLists();
    void ShowList(int tab);
    // The address of row k of a tab: the card's value or the port number.
    UINT RowAddress(int tab, int row);

    CInputManager* m_pInputs;
    COutputManager* m_pOutputs;
    CPortListTab m_tab;
    CKitListCtrl m_lists[kTabCount];
    int m_nShown = kSystemCards;
};
