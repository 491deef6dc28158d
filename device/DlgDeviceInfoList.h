// DlgDeviceInfoList.h: CDlgDeviceInfoList (dialog 582), the device
// information list — every card's identity, versions and state in five
// tabbed lists (system, input, output and IP preview cards, and the cards
// that did not start correctly), the device report "DeviceInfo.dat" written
// at every opening, and the chassis picture with the problem slots tinted.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabCtrl.h"
#include "toolkit/controls/KitListCtrl.h"

#include <cstdint>
#include <vector>

// A report list that ignores the left button: no selection, no focus change.
class MyListCtrl : public CKitListCtrl {
protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// One card that did not start correctly.
struct tagProblemCard {
    CString slot;
    CString number;
    CString id;
    int32_t initStatus = 0;
};

class CDlgDeviceInfoList : public CDialogEx {
public:
    enum { IDD = 582 };
    static constexpr int kListCount = 5;
    static constexpr int kErrorList = 4;

    explicit CDlgDeviceInfoList(CWnd* pParent = nullptr);
    ~CDlgDeviceInfoList() override;

    // Writes "DeviceInfo.dat" in the per-device folder; nothing when the
    // file cannot be created.
    void WriteDeviceReport();
    // Shows list "index" and hides the others.
    void ShowList(int index);

    const std::vector<tagProblemCard>& GetProblemCards() const { return m_problemCards; }
    MyListCtrl& GetList(int index) { return m_lists[index]; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnSketchMap();
    DECLARE_MESSAGE_MAP()

private:
    void CreateLists();
    void AddColumns();
    void FillLists();
    void FillErrorList();
    // Queries one card and inserts it as row "row" of list "list"; returns
    // the row's answers.
    struct CardRow;
    CardRow AddCardRow(int list, int row, int slot, const int* number, UINT address, int frameKind);
    void AddProblemCard(int slot, int number, const CardRow& row);
    void QueryUnlistedCards(bool audio);

    CTabCtrl m_tab;
    MyListCtrl m_lists[kListCount];
    std::vector<tagProblemCard> m_problemCards;
};
