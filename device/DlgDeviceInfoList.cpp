// DlgDeviceInfoList.cpp: the device information list and the device report.
#include "device/DlgDeviceInfoList.h"

#include "app/LanguageText.h"
#include "app/ProcessGlobals.h"
#include "device/CardQuery.h"
#include "device/CtrlCard.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/MachinePanelDlg.h"
#include "link/CardAbout.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"

#include <string>

namespace {

// Fills a five-tab dialog from live card queries and writes a report file from a separate round of
// answers. OnInitDialog drives it once: report, tabs, lists, columns, then rows. FillLists passes
// the inventoried cards to AddCardRow, which queries a card and shows what it answered, and
// gathers cards with a bad start status, system cards excepted, in m_problemCards. That vector
// feeds the error tab and the machine panel, so FillErrorList has to run after FillLists. Tab
// index, ListIndex and position in m_lists are the same number.
constexpr int kTabControl = 1385;
constexpr int kSketchMapButton = 1363;
constexpr int kFirstListId = 1001;
constexpr int kColumnWidth = 120;
// A card in trouble gets a row of red text on black (about 5.3 : 1).
constexpr COLORREF kProblemText = RGB(255, 0, 0);
constexpr COLORREF kProblemBack = RGB(0, 0, 0);

// The values index m_lists and follow the tab order in OnInitDialog; kErrorList, 4, continues them
// in the class. Changing one order alone would show rows under the wrong tab.
enum ListIndex { kSystemList, kInputList, kOutputList, kPreviewList };

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

std::wstring Label(const char* key)
{
    return std::wstring(static_cast<LPCWSTR>(GetLanguageText("DeviceInfoDlg", key)));
}

DeviceReportLabels ReportLabels()
{
    DeviceReportLabels l;
    l.device = Label("strDevice");
    l.cardId = Label("strCardID");
    l.fpgaVersion = Label("strFPGAver");
    l.firmwareVersion = Label("strFWver");
    l.date = Label("strDate");
    l.initState = Label("strBegainState");
    l.runState = Label("strRunState");
    l.channelId = Label("strChannelID");
    l.systemCard = Label("strSystemCard");
    l.inputCard = Label("strInputCard");
    l.outputCard = Label("strOutputCard");
    l.recordCard = Label("strRecordCard");
    l.syncCard = Label("str3DCard");
    return l;
}

} // namespace

// ---- MyListCtrl

BEGIN_MESSAGE_MAP(MyListCtrl, CKitListCtrl)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void MyListCtrl::OnLButtonDown(UINT, CPoint)
{
    // Swallowed: the lists only show.
}

// ---- CDlgDeviceInfoList

struct CDlgDeviceInfoList::CardRow {
    // The raw answers serve the problem test and the bit decoding. idText repeats the ID cell, so
    // the error list shows the card exactly as its own list does.
    CardQueryResult query;
    CString idText;
};

BEGIN_MESSAGE_MAP(CDlgDeviceInfoList, CDialogEx)
    ON_NOTIFY(TCN_SELCHANGE, kTabControl, OnTabSelChange)
    ON_BN_CLICKED(kSketchMapButton, OnSketchMap)
END_MESSAGE_MAP()

CDlgDeviceInfoList::CDlgDeviceInfoList(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgDeviceInfoList::~CDlgDeviceInfoList() = default;

void CDlgDeviceInfoList::DoDataExchange(CDataExchange* pDX)
{
    // The base class's OnInitDialog runs this exchange, which binds m_tab to its control; m_tab
    // cannot be used before that.
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kTabControl, m_tab);
}

// The file is opened before QueryReportCards runs, so a folder that cannot be written costs no
// card queries. CREATE_ALWAYS replaces an earlier report, and share mode 0 keeps other openers out
// until the handle is closed.
void CDlgDeviceInfoList::WriteDeviceReport()
{
    CString path = GetCurrentDeviceFolder() + L"\\DeviceInfo.dat";
    HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::vector<uint8_t> bytes = EncodeDeviceReport(BuildDeviceReport(ReportLabels(), QueryReportCards()));
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The order counts: the base call binds m_tab, the lists need it as their parent, cells need their
// columns, and the widths are fitted last because they depend on the cell texts.
BOOL CDlgDeviceInfoList::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    WriteDeviceReport();
    const UINT tabs[kListCount] = {102, 103, 106, 107, 111};
    for (int i = 0; i < kListCount; ++i)
        m_tab.InsertItem(i, LoadText(tabs[i]));
    CreateLists();
    AddColumns();
    ShowList(kSystemList);
    FillLists();
    FillErrorList();
    for (MyListCtrl& list : m_lists)
        list.AutoSizeColumn(-1);  // content and header
    return TRUE;
}

// The lists are children of the tab control, so the area is in its client coordinates: a client
// area of 600 by 400 gives a list from (2, 22) to (598, 398). They are created without WS_VISIBLE
// and stay hidden until ShowList picks one.
void CDlgDeviceInfoList::CreateLists()
{
    CRect area;
    m_tab.GetClientRect(&area);
    area.left += 2;
    area.right -= 2;
    area.top += 22;
    area.bottom -= 2;
    for (int i = 0; i < kListCount; ++i) {
        MyListCtrl& list = m_lists[i];
        list.Create(WS_CHILD | WS_BORDER | LVS_REPORT, area, &m_tab, kFirstListId + i);
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES);
        list.UseRowColors(true);
        list.UseSortColors(true);
    }
}

// Column order is a contract with AddCardRow, which fills cells by position. After slot and number
// come seven columns, three fixed and four loaded, for the seven texts of CardCellTexts; the
// system list has no number column, so its texts start one column earlier.
void CDlgDeviceInfoList::AddColumns()
{
    const CString slot = LoadText(121), number = LoadText(112);
    for (int i = kSystemList; i <= kPreviewList; ++i) {
        MyListCtrl& list = m_lists[i];
        list.AddColumn(slot, kColumnWidth);
        if (i != kSystemList)
            list.AddColumn(number, kColumnWidth);
        for (const wchar_t* fixed : {L"ID", L"FPGA", L"FW"})
            list.AddColumn(fixed, kColumnWidth);
        for (UINT id : {113u, 114u, 115u, 120u})
            list.AddColumn(LoadText(id), kColumnWidth);
    }
    m_lists[kOutputList].AddColumn(LoadText(223), kColumnWidth);
    m_lists[kOutputList].AddColumn(GetLanguageText("MainFrm", "strSynStatus"), kColumnWidth);
    MyListCtrl& errors = m_lists[kErrorList];
    errors.AddColumn(slot, kColumnWidth);
    errors.AddColumn(number, kColumnWidth);
    errors.AddColumn(L"ID", kColumnWidth);
    for (UINT id : {116u, 117u, 118u})
        errors.AddColumn(LoadText(id), kColumnWidth);
    // Three status columns above and eight chip columns here make eleven, one for each entry of
    // the bit table in FillErrorList.
    const CString chip = LoadText(119);
    for (int n = 1; n <= 8; ++n)
        errors.AddColumn(chip + Decimal(n), kColumnWidth);
}

// An index that matches no list, such as the -1 of a tab control without a selection, hides them
// all. The handle test skips lists that have no window yet.
void CDlgDeviceInfoList::ShowList(int index)
{
    for (int i = 0; i < kListCount; ++i)
        if (m_lists[i].GetSafeHwnd())
            m_lists[i].ShowWindow(i == index ? SW_SHOW : SW_HIDE);
}

void CDlgDeviceInfoList::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    ShowList(m_tab.GetCurSel());
    *pResult = 0;
}

// A negative list means query only: the answers come back but no row is made. A null number leaves
// out the number cell, and the running column counter then moves the later cells one to the left.
CDlgDeviceInfoList::CardRow CDlgDeviceInfoList::AddCardRow(int list, int row, int slot, const int* number,
                                                          UINT address, int frameKind)
{
    CardRow result{QueryCard(address, frameKind), CString()};
    MyListCtrl* control = list >= 0 ? &m_lists[list] : nullptr;
    const std::vector<std::wstring> cells = CardCellTexts(result.query);
    result.idText = cells[0].c_str();
    if (control == nullptr)
        return result;
    control->InsertItem(row, Decimal(slot));
    int column = 1;
    if (number != nullptr)
        control->SetItemText(row, column++, Decimal(*number));
    for (const std::wstring& cell : cells)
        control->SetItemText(row, column++, cell.c_str());
    if (list == kOutputList) {
        CDeviceCommandSet* link = GetDeviceCommandSet();
        const int temperature = link->GetTemperature(address, frameKind);
        // Text 224 stays when the reading is -1. Other readings are in tenths, so 365 is shown as
        // 36.5.
        CString text = LoadText(224);
        if (temperature != -1)
            text.Format(L"%.1f", temperature * 0.1);
        control->SetItemText(row, column++, text);
        control->SetItemText(row, column++, LoadText(link->GetSyncState(address, frameKind) != 0 ? 61205 : 61206));
    }
    if (result.query.IsProblem())
        control->ColorRow(row, kProblemText, kProblemBack);
    return result;
}

void CDlgDeviceInfoList::AddProblemCard(int slot, int number, const CardRow& row)
{
    m_problemCards.push_back({Decimal(slot), Decimal(number), row.idText, row.query.initStatus});
}

// Rebuilds the problem cards from nothing, but only adds rows to the lists, which must therefore
// be empty. System cards share one connection address; a problem among them colours the row
// without joining m_problemCards.
void CDlgDeviceInfoList::FillLists()
{
    CCtrlCard* inventory = GetCtrlCard();
    m_problemCards.clear();
    for (int i = 0; i < inventory->GetSystemCardCount(); ++i)
        AddCardRow(kSystemList, i, inventory->GetSystemCard(i).slot, nullptr, CDeviceCommandSet::kConnectAddress,
                   kFrameProcessor);
    for (int i = 0; i < inventory->GetInputCardCount(); ++i) {
        const _BSAECARDINFO card = inventory->GetInputCard(i);
        CardRow row = AddCardRow(kInputList, i, card.slot, &card.number, card.number, kFrameInputCard);
        if (row.query.IsProblem())
            AddProblemCard(card.slot, card.number, row);
    }
    for (int i = 0; i < inventory->GetOutputCardCount(); ++i) {
        const _BSAECARDINFO card = inventory->GetOutputCard(i);
        CardRow row = AddCardRow(kOutputList, i, card.slot, &card.number, card.number, kFrameOutputCard);
        if (row.query.IsProblem())
            AddProblemCard(card.slot, card.number, row);
    }
    const int previews = GetDeviceModelHost()->GetRecordCardCount();
    // Preview cards are addressed by their position, counted from 1, while the number shown comes
    // from the inventory.
    for (int i = 0; i < previews; ++i) {
        const _BSAECARDINFO card = inventory->GetPreviewCard(i);
        CardRow row = AddCardRow(kPreviewList, i, card.slot, &card.number, i + 1, kFramePreviewCard);
        if (row.query.IsProblem())
            AddProblemCard(card.slot, card.number, row);
    }
    QueryUnlistedCards(true);
    QueryUnlistedCards(false);
    // Error cards are not queried. Their empty number makes FillErrorList show its fixed text in
    // the number column.
    for (int i = 0; i < inventory->GetErrorCardCount(); ++i)
        m_problemCards.push_back({Decimal(inventory->GetErrorCard(i).slot), CString(), CString(), 0});
}

// Audio and 3D-sync cards have no list: a problem among them only joins the
// problem cards.
void CDlgDeviceInfoList::QueryUnlistedCards(bool audio)
{
    std::vector<int> numbers;
    if (audio)
        CCommandHandleToUI::CAudioCard::Instance().ReadOwnCardNumbers(numbers);
    else
        CCommandHandleToUI::C3DSynCard::Instance().ReadOwnCardNumbers(numbers);
    CCtrlCard* inventory = GetCtrlCard();
    // The numbers read from the card class supply the address, the inventory entry at the same
    // index supplies slot and number, so both must list the cards in the same order.
    for (size_t i = 0; i < numbers.size(); ++i) {
        const int index = static_cast<int>(i);
        const _BSAECARDINFO card = audio ? inventory->GetAudioCard(index) : inventory->Get3DSyncCard(index);
        CardRow row = AddCardRow(-1, index, card.slot, nullptr, static_cast<UINT>(numbers[i]),
                                 audio ? kFrameAudioCard : kFrame3dSyncCard);
        if (row.query.IsProblem())
            AddProblemCard(card.slot, card.number, row);
    }
}

// A set bit means failure. A status of 0x0102 has bits 1 and 8 set, so columns 3 and 6 read failed
// and the rest success; the -1 of a failed query has every bit set and reads failed throughout.
void CDlgDeviceInfoList::FillErrorList()
{
    MyListCtrl& list = m_lists[kErrorList];
    const CString failed = GetLanguageText("InputConfigDlg", "strFailed");
    const CString success = GetLanguageText("InputConfigDlg", "strSuccess");
    const int bits[] = {1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < m_problemCards.size(); ++i) {
        const tagProblemCard& card = m_problemCards[i];
        const int row = static_cast<int>(i);
        list.InsertItem(row, card.slot);
        list.SetItemText(row, 1, card.number.IsEmpty() ? CString(L"不支持") : card.number);
        list.SetItemText(row, 2, card.id);
        int column = 3;
        for (int bit : bits)
            list.SetItemText(row, column++, (card.initStatus >> bit) & 1 ? failed : success);
    }
}

void CDlgDeviceInfoList::OnSketchMap()
{
    if (!GetDeviceCommandSet()->IsConnected()) {
        AfxMessageBox(L"please connect!");
        return;
    }
    // The slots were stored as decimal text for the list and are turned back into numbers here.
    // They date from the filling of the lists; nothing is queried again.
    std::vector<int> slots;
    for (const tagProblemCard& card : m_problemCards)
        slots.push_back(_wtoi(card.slot));
    CMachinePanelDlg panel(this);
    panel.SetProblemSlots(slots);
    panel.DoModal();
}
