// DlgIpCardSet.cpp: CDlgIpCardSet, the IP card settings dialog.
#include "ports/DlgIpCardSet.h"

#include "app/LanguageText.h"
#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/app/WinApp.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "ports/NetworkSettingsText.h"
#include "ports/RedrawGuard.h"
#include "res/peripherals_ids.h"
#include "res/resource.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

// Lists the input cards whose identifier is one of the two IP kinds, shows the network settings
// each one reports, and writes the ticked rows back. OnInitDialog creates the columns before any
// row; AddCardRow then appends a row and its card number together, so the row index alone finds
// the card later. The cells are the only store of the edited settings: WriteRow parses their text
// again at Apply. OnApply clears the old results, writes one card after the other, and shows the
// outcomes when the writes are over.
constexpr char kSection[] = "DlgIpCardSet";
constexpr int kCardFrame = 4;  // "<nP,...": a card
// Index of the "strApplyState" column, the last of the seven that SetUpList inserts; it has to
// change along with that table.
constexpr int kResultColumn = 6;
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kUnticked = RGB(255, 255, 255);
constexpr COLORREF kTicked = RGB(124, 124, 114);
constexpr COLORREF kWritten = RGB(100, 100, 255);
constexpr COLORREF kFailed = RGB(255, 0, 0);

CString Wide(const std::string& text) { return CString(text.c_str()); }

std::string Narrow(const CString& text)
{
    CStringA narrow(text);
    return std::string(narrow.GetString(), static_cast<size_t>(narrow.GetLength()));
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgIpCardSet, CDialog)
    ON_BN_CLICKED(IDC_IP_CARD_APPLY, OnApply)
END_MESSAGE_MAP()

CDlgIpCardSet::CDlgIpCardSet(CWnd* pParent) : CDialog(IDD, pParent) {}

CDlgIpCardSet::~CDlgIpCardSet() = default;

void CDlgIpCardSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IP_CARD_LIST, m_list);
}

BOOL CDlgIpCardSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    // LR_SHARED leaves the icon with the system, so the dialog must not destroy the handle.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon)
        SetIcon(icon, FALSE);
    SetUpList();
    CCtrlCard* cards = GetCtrlCard();
    const int count = cards->GetInputCardCount();
    for (int i = 0; i < count; ++i) {
        int number = cards->GetInputCard(i).number;
        // Cards with any other identifier get no row, so row numbers and card indexes drift apart.
        // AddCardRow is therefore handed the card's own number.
        int id = GetDeviceCommandSet()->ReadCardId(static_cast<UINT>(number), kCardFrame);
        if (id == kIpCardId || id == kIpCardId4K)
            AddCardRow(number);
    }
    if (count > 0)
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

void CDlgIpCardSet::SetUpList()
{
    m_list.SetListExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    m_list.UseSortColors(true);
    m_list.UseCustomColors(true);
    m_list.UseRowColors(true);
    m_list.SetCustomBackColor(kUnticked);
    struct Column {
        const char* key;
        int format;
        int width;
    };
    const Column columns[] = {
        {"strNO", LVCFMT_RIGHT, 50},       {"strName", LVCFMT_LEFT, 80},      {"strIP", LVCFMT_RIGHT, 100},
        {"strgateway", LVCFMT_RIGHT, 100}, {"strmask", LVCFMT_CENTER, 100},   {"strMac", LVCFMT_CENTER, 120},
        {"strApplyState", LVCFMT_CENTER, 100},
    };
    int index = 0;
    for (const Column& column : columns)
        m_list.InsertColumn(index++, GetLanguageText(kSection, column.key), column.format, column.width);
}

// The name is looked up by port number, four ports to a card: card 1 uses port 1, card 3 uses port
// 4 * 3 - 3 = 9.
void CDlgIpCardSet::AddCardRow(int cardNumber)
{
    const int row = m_list.GetItemCount();
    CString number;
    number.Format(L"%d", row + 1);
    m_list.InsertItem(row, number);
    // The card's first input names it.
    LPCWSTR name = GetInputManager()->GetPortNameByNumber(4 * cardNumber - 3);
    m_list.SetItemText(row, 1, name ? name : L"");
    // A failed read shows zeros.
    int block[18] = {};
    GetDeviceCommandSet()->ReadNetworkSettings(static_cast<UINT>(cardNumber), kCardFrame, block);
    NetworkSettings record{};
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = block[i];
    m_list.SetItemText(row, 2, Wide(FormatDottedAddress(record, kNetworkAddressAt)));
    m_list.SetItemText(row, 3, Wide(FormatDottedAddress(record, kNetworkGatewayAt)));
    m_list.SetItemText(row, 4, Wide(FormatDottedAddress(record, kNetworkMaskAt)));
    m_list.SetItemText(row, 5, Wide(FormatMacAddress(record)));
    // Entry n has to describe row n, because WriteRow uses the row as an index here. A row
    // inserted without its entry would send every later row's settings to the wrong card.
    m_cardNumbers.Add(cardNumber);
}

int CDlgIpCardSet::WriteRow(int row)
{
    auto record = ParseNetworkSettings(Narrow(m_list.GetItemText(row, 2)), Narrow(m_list.GetItemText(row, 3)),
                                       Narrow(m_list.GetItemText(row, 4)), Narrow(m_list.GetItemText(row, 5)));
    // A cell that does not parse returns before anything is sent. OnApply counts only 0 as
    // success, so such a row is shown as failed like a refused write.
    if (!record || row >= m_cardNumbers.GetSize())
        return -1;
    int block[18];
    for (size_t i = 0; i < record->size(); ++i)
        block[i] = (*record)[i];
    return GetDeviceCommandSet()->WriteNetworkSettings(static_cast<UINT>(m_cardNumbers[row]), kCardFrame, block);
}

void CDlgIpCardSet::OnApply()
{
    CWaitCursor wait;
    const int rows = m_list.GetItemCount();
    for (int row = 0; row < rows; ++row) {
        // All rows are reset, not just the ticked ones, so a row unticked since the last Apply
        // does not keep its old result and colour.
        m_list.SetItemText(row, kResultColumn, L"");
        m_list.ColorRow(row, kText, m_list.GetCheck(row) ? kTicked : kUnticked);
    }
    // Results are gathered first and drawn in one go under the redraw guard below, so the list is
    // not held locked during the slow writes.
    std::vector<std::pair<int, int>> outcomes;  // row, result
    for (int row = 0; row < rows; ++row) {
        if (!m_list.GetCheck(row))
            continue;
        outcomes.emplace_back(row, WriteRow(row));
        Sleep(10);
    }
    {
        CRedrawGuard guard(&m_list);
        for (const auto& [row, result] : outcomes) {
            const bool ok = result == 0;
            m_list.ColorRow(row, kText, ok ? kWritten : kFailed);
            m_list.SetItemText(row, kResultColumn, GetLanguageText("InputConfigDlg", ok ? "strSuccess" : "strFailed"));
        }
    }
    // Appears whatever the outcome, even with no row ticked; the result column tells which cards
    // took the settings.
    MessageBox(GetLanguageText("InputConfigDlg", "strMessBox1"), GetLanguageText("InputConfigDlg", "strMessBox2"),
               MB_ICONINFORMATION);
}
