// DlgBlendSet.cpp: the blend mapping dialog (see DlgBlendSet.h).
#include "wall/DlgBlendSet.h"

#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/PortCaches.h"
#include "link/CommunicateManagerWall.h"
#include "platform/ui/DataExchange.h"

#include <commctrl.h>

// Shows the blend mapping as a grid and changes it one press at a time. OnInitDialog fills rows
// and columns from the cached input and output ports. PreTranslateMessage hands a left press on
// the grid to PressCell, which writes to the processor first and touches the marks and the cache
// only once that succeeds. Row j must stay input index j, and column k + 1 output index k.
IMPLEMENT_DYNAMIC(CDlgBlendSet, CDialog)

CDlgBlendSet::CDlgBlendSet(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgBlendSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The grid is attached once; later exchanges find its window handle set and skip it.
    if (!grid.GetSafeHwnd())
        DDX_Control(pDX, 1481, grid);
}

BOOL CDlgBlendSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    grid.SetExtendedStyle(grid.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    grid.InsertColumn(0, L"", LVCFMT_CENTER, 60);
    CBlendInputManager* inputs = GetBlendInputManager();
    CBlendOutputManager* outputs = GetBlendOutputManager();
    const CString output = GetLanguageText("InputManager", "strOutput");
    for (int k = 0; k < outputs->GetCount(); ++k) {
        CString header;
        header.Format(L"%s%d", static_cast<LPCWSTR>(output), outputs->GetPort(k));
        grid.InsertColumn(k + 1, header, LVCFMT_CENTER, 60);
    }
    for (int j = 0; j < inputs->GetCount(); ++j) {
        CString label;
        label.Format(L"%s%d", L"\x8F93\x5165", inputs->GetPort(j));
        grid.InsertItem(j, label);
        // An output's value is the number of the input port feeding it: with value 3, the row of
        // input port 3 gets the mark.
        for (int k = 0; k < outputs->GetCount(); ++k)
            grid.SetItemText(j, k + 1, outputs->GetPortValue(k) == inputs->GetPort(j) ? kMark : L"");
    }
    return TRUE;
}

void CDlgBlendSet::PressCell(POINT point)
{
    LVHITTESTINFO info{};
    info.pt = point;
    grid.SubItemHitTest(&info);
    // Column 0 holds the input labels, and a press outside the rows gives item -1; neither is a
    // mapping.
    if (info.iItem < 0 || info.iSubItem < 1)
        return;
    const int row = info.iItem, column = info.iSubItem, k = column - 1;
    CBlendInputManager* inputs = GetBlendInputManager();
    CBlendOutputManager* outputs = GetBlendOutputManager();
    if (k >= outputs->GetCount() || row >= inputs->GetCount())
        return;
    const int outputPort = outputs->GetPort(k);
    CWallCommandSet* link = GetWallCommandSet();
    // A marked cell is unmapped by writing input 0 for its output. A nonzero result leaves grid
    // and cache as they were.
    if (grid.GetItemText(row, column) == kMark) {
        if (link->WriteBlendMap(CCommunicateCore::kConnectAddress, 1, outputPort, 0) != 0)
            return;
        grid.SetItemText(row, column, L"");
        outputs->SetPortValue(0, k);
        return;
    }
    const int inputPort = inputs->GetPort(row);
    if (link->WriteBlendMap(CCommunicateCore::kConnectAddress, 1, outputPort, inputPort) != 0)
        return;
    // An output has one input at most, so marking this row clears the rest of the column.
    for (int j = 0; j < grid.GetItemCount(); ++j)
        grid.SetItemText(j, column, j == row ? kMark : L"");
    outputs->SetPortValue(inputPort, k);
}

BOOL CDlgBlendSet::PreTranslateMessage(MSG* pMsg)
{
    // The press counts before the grid sees it; then the grid handles it as usual.
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == grid.GetSafeHwnd())
        PressCell(POINT{static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam))});
    return CDialog::PreTranslateMessage(pMsg);
}
