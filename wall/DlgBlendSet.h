// DlgBlendSet.h: CDlgBlendSet, the modal blend mapping dialog (template
// 497): a grid of blend inputs (rows) by blend outputs (columns) marking
// which input feeds each output; a click on a cell maps or unmaps it on the
// processor at once ("WGMP") and in the device model's blend caches.
#pragma once

#include "platform/ui/Dialog.h"
#include "toolkit/controls/KitListCtrl.h"

class CDlgBlendSet : public CDialog {
    DECLARE_DYNAMIC(CDlgBlendSet)
public:
    static constexpr UINT IDD = 497;
    explicit CDlgBlendSet(CWnd* parent = nullptr);

    // The mark of a mapped cell.
    static constexpr const wchar_t* kMark = L"\x221A";

    CKitListCtrl grid;  // 1481

    // A press on the grid at a client point: the cell's mapping changes.
    void PressCell(POINT point);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
};
