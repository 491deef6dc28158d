// DlgIpCardSet.h: CDlgIpCardSet (dialog 464), the IP card settings — lists
// the chassis' IP input cards with the network settings each holds (address,
// gateway, subnet mask, MAC), edits them in place and writes the ticked
// cards' settings back to the processor.
#pragma once

#include "controls/EditCtrl.h"
#include "platform/core/Array.h"
#include "platform/ui/Dialog.h"

class CDlgIpCardSet : public CDialog {
public:
    enum { IDD = 464 };

    // The identifiers of the two kinds of IP input card ("RDID").
    static constexpr int kIpCardId = 0x7051;
    static constexpr int kIpCardId4K = 0x71D1;

    explicit CDlgIpCardSet(CWnd* pParent = nullptr);
    ~CDlgIpCardSet() override;

    COtherEditCtrl& GetList() { return m_list; }
    // The card number of each row, in row order.
    const CArray<int, int>& GetCardNumbers() const { return m_cardNumbers; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    void SetUpList();
    void AddCardRow(int cardNumber);
    // Reads the row's cells and writes them to its card: 0 when the
    // processor took them, -1 otherwise (also for a cell that is not an
    // address, which sends nothing).
    int WriteRow(int row);

    COtherEditCtrl m_list;
    CArray<int, int> m_cardNumbers;
};
