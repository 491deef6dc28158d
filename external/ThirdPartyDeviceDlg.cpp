// ThirdPartyDeviceDlg.cpp: the external device dialog (see ThirdPartyDeviceDlg.h).
#include "external/ThirdPartyDeviceDlg.h"

#include "app/LanguageText.h"
#include "controls/CellColumnTraits.h"
#include "controls/CellRowTraits.h"
#include "external/PlanTargets.h"
#include "external/ThirdPartyDevice.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/IPAddressCtrl.h"
#include "res/plans_ids.h"

#include <cwchar>

namespace {

// Offered both by the grid's baud rate cells and by the field below the grid. The rates stay texts
// here; they become numbers only when a command is sent.
const wchar_t* const kBaudRates[] = {L"300",   L"600",   L"1200",  L"2400",  L"4800",  L"9600",
                                     L"19200", L"38400", L"43000", L"56000", L"57600", L"115200"};
// Both the text shown for a serial device and the one compared when a row is read back, so every
// use must go through this constant.
const wchar_t kSerialText[] = L"串口";

// The values are the column positions in the grid and the order of the column table in
// OnInitDialog; a new column goes before kGridColumns, which is the count, and into that table at
// the same place.
enum GridColumn { kColName, kColWay, kColIp, kColPort, kColCom, kColBaud, kGridColumns };

// Turns the stored code into the grid's text. A code other than "2" or "3", an empty one included,
// shows as TCP, and the next save then stores "1" for it.
CString WayText(const std::wstring& way)
{
    if (way == L"2")
        return L"UDP";
    if (way == L"3")
        return kSerialText;
    return L"TCP";
}

// The inverse of WayText, used when the rows are saved: "UDP" gives "2", the serial text "3", and
// what is left "1".
std::wstring WayOfText(const CString& text)
{
    if (text == L"UDP")
        return L"2";
    if (text == kSerialText)
        return L"3";
    return L"1";
}

// Works on the leading number: "70000" is out of range, "65535" is not. An empty text reads as 0
// and passes, so a caller that needs a port must test for emptiness itself.
bool PortOutOfRange(const CString& text)
{
    long value = std::wcstol(text.GetString(), nullptr, 10);
    return value < 0 || value > 65535;
}

void ShowWarning(LPCWSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

std::wstring Text(const CString& text) { return std::wstring(text.GetString()); }

} // namespace

// IDOK and IDCANCEL are the add and delete buttons here, so neither closes the dialog; OnClose
// does.
IMPLEMENT_DYNAMIC(CThirdPartyDeviceDlg, CDialog)

BEGIN_MESSAGE_MAP(CThirdPartyDeviceDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnAddDevice)
    ON_BN_CLICKED(IDCANCEL, OnDeleteDevice)
    ON_BN_CLICKED(IDC_THIRDDEV_UPDATE, OnUpdateDevice)
    ON_NOTIFY(NM_CLICK, IDC_THIRDDEV_GRID, OnClickDeviceList)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CThirdPartyDeviceDlg::CThirdPartyDeviceDlg() : CDialog(IDD_THIRD_PARTY_DEVICE, nullptr) {}

// Only the grid is bound to a member. The other fields are read and set by their ids at the moment
// they are needed.
void CThirdPartyDeviceDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THIRDDEV_GRID, m_grid);
}

BOOL CThirdPartyDeviceDlg::OnInitDialog()
{
    // Comes first because it runs the data exchange that attaches m_grid to its window; the grid
    // calls below need that.
    CDialog::OnInitDialog();
    KeepAddressDotsOnTextLine(m_hWnd);
    m_grid.SetRowHeightFactor(1.2);
    m_grid.InstallRowTrait(new CCellRowTraitXP());
    m_grid.UseExplorerTheme(true);
    m_grid.InsertHiddenFirstColumn();
    auto* wayTrait = new CCellColumnTraitCombo();
    wayTrait->SetComboStyle(CBS_DROPDOWNLIST);
    wayTrait->AddChoice(0, L"TCP");
    wayTrait->AddChoice(1, L"UDP");
    wayTrait->AddChoice(2, kSerialText);
    auto* comTrait = new CCellColumnTraitCombo();
    comTrait->SetComboStyle(CBS_DROPDOWNLIST);
    for (int i = 1; i <= 20; ++i) {
        CString name;
        name.Format(L"COM%d", i);
        comTrait->AddChoice(i - 1, name);
    }
    auto* baudTrait = new CCellColumnTraitCombo();
    // Unlike the two fixed lists, this one also takes a typed rate.
    baudTrait->SetComboStyle(CBS_DROPDOWN);
    // The bound is the length of kBaudRates, written out; a rate added to the array needs it
    // raised here, while the field's list below follows the array by itself.
    for (int i = 0; i < 12; ++i)
        baudTrait->AddChoice(i, kBaudRates[i]);
    struct Column {
        CString title;
        int width;
        CCellColumnTrait* trait;
    } const columns[kGridColumns] = {
        {GetLanguageText("ThirdDev", "strDeviceName"), 100, new CCellColumnTraitEdit()},
        {GetLanguageText("ThirdDev", "strConStyle"), 100, wayTrait},
        {L"IP", 100, new CCellColumnTraitEdit()},
        {GetLanguageText("ThirdDev", "strPort"), 100, new CCellColumnTraitEdit()},
        {L"COM口", 100, comTrait},
        {GetLanguageText("ThirdDev", "strBaudRate"), 50, baudTrait},
    };
    for (int col = 0; col < kGridColumns; ++col)
        m_grid.InsertTraitColumn(col, columns[col].title, LVCFMT_LEFT, columns[col].width, -1, columns[col].trait);

    auto* baud = static_cast<CComboBox*>(GetDlgItem(IDC_THIRDDEV_BAUD));
    for (const wchar_t* rate : kBaudRates)
        baud->AddString(rate);
    // Needs the columns inserted above, since it fills their cells.
    RefreshDeviceList();
    auto* com = static_cast<CComboBox*>(GetDlgItem(IDC_THIRDDEV_COM));
    for (int i = 1; i <= 20; ++i) {
        CString name;
        name.Format(L"COM%d", i);
        com->AddString(name);
    }
    com->SetCurSel(0);
    baud->SetCurSel(0);
    // Clears every button in the id range but the last argument's, so the UDP id has to lie
    // between the TCP and serial ids.
    CheckRadioButton(IDC_THIRDDEV_TCP, IDC_THIRDDEV_SERIAL, IDC_THIRDDEV_TCP);
    ApplyLanguageTexts();
    return TRUE;
}

// Pairs each control with its key in the "ThirdDev" section; a further control needs only a row in
// this table.
void CThirdPartyDeviceDlg::ApplyLanguageTexts()
{
    static const struct {
        UINT id;
        const char* key;
    } texts[] = {
        {IDC_THIRDDEV_LIST_GROUP, "strDeviceList"},  {IDC_THIRDDEV_NAME_LABEL, "strDeviceName"},
        {IDC_THIRDDEV_CONNECTION_GROUP, "strConStyle"}, {IDC_THIRDDEV_TCP, "strUseTCP"},
        {IDC_THIRDDEV_UDP, "strUseUDP"},             {IDC_THIRDDEV_SERIAL, "strUseComm"},
        {IDC_THIRDDEV_PORT_LABEL, "strPort"},        {IDC_THIRDDEV_COM_LABEL, "strCOM"},
        {IDC_THIRDDEV_BAUD_LABEL, "strBaudRate"},    {IDOK, "strAddDev"},
        {IDCANCEL, "strDeleteDev"},                  {IDC_THIRDDEV_UPDATE, "strUpdateDevInfo"},
    };
    for (const auto& text : texts)
        SetItemText(text.id, GetLanguageText("ThirdDev", text.key));
    ApplyTexts();
}

void CThirdPartyDeviceDlg::SetRow(int row, const CString& name, const CString& way, const CString& ip,
                                  const CString& port, const CString& com, const CString& baud)
{
    m_grid.SetItemText(row, kColName, name);
    m_grid.SetItemText(row, kColWay, way);
    m_grid.SetItemText(row, kColIp, ip);
    m_grid.SetItemText(row, kColPort, port);
    m_grid.SetItemText(row, kColCom, com);
    m_grid.SetItemText(row, kColBaud, baud);
}

// Discards the rows and reads the file again, so grid edits that were not saved yet are lost.
void CThirdPartyDeviceDlg::RefreshDeviceList()
{
    m_grid.DeleteAllItems();
    ThirdPartyDeviceList devices = LoadThirdPartyDevices(kThirdPartyListName);
    for (size_t i = 0; i < devices.size(); ++i) {
        const CThirdPartyDevice& device = devices[i];
        // The row the grid returns is used from here on, not the index asked for.
        int row = m_grid.InsertItem(static_cast<int>(i), device.GetDevName().c_str());
        SetRow(row, device.GetDevName().c_str(), WayText(device.GetConectWay()), device.GetIp().c_str(),
               device.GetPort().c_str(), device.GetComPort().c_str(), device.GetBaudRate().c_str());
    }
}

// The grid is the dialog's working copy: the file is rebuilt from its rows, in their order. A cell
// edited in place reaches the file only with the next call, from a button or on closing.
void CThirdPartyDeviceDlg::SaveDeviceList()
{
    ThirdPartyDeviceList devices;
    for (int row = 0; row < m_grid.GetItemCount(); ++row) {
        CThirdPartyDevice device;
        // The grid has no columns for data bits and stop bits, so both are stored as empty texts.
        device.SetDevice(Text(m_grid.GetItemText(row, kColName)), WayOfText(m_grid.GetItemText(row, kColWay)),
                         Text(m_grid.GetItemText(row, kColIp)), Text(m_grid.GetItemText(row, kColPort)),
                         Text(m_grid.GetItemText(row, kColCom)), Text(m_grid.GetItemText(row, kColBaud)), L"", L"");
        devices.push_back(device);
    }
    SaveThirdPartyDevices(devices, kThirdPartyListName);
}

// Gives the stored code, not the shown text; callers pass it through WayText before it goes into a
// cell.
CString CThirdPartyDeviceDlg::SelectedWay() const
{
    if (IsDlgButtonChecked(IDC_THIRDDEV_UDP) == BST_CHECKED)
        return L"2";
    if (IsDlgButtonChecked(IDC_THIRDDEV_SERIAL) == BST_CHECKED)
        return L"3";
    return L"1";
}

CString CThirdPartyDeviceDlg::IpText() const
{
    DWORD address = 0;
    ::SendMessage(::GetDlgItem(m_hWnd, IDC_THIRDDEV_IP), IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    CString text;
    text.Format(L"%d.%d.%d.%d", FIRST_IPADDRESS(address), SECOND_IPADDRESS(address), THIRD_IPADDRESS(address),
                FOURTH_IPADDRESS(address));
    return text;
}

// Each check that fails warns and returns before the grid or the file is touched; only a device
// that passes them all is added and saved.
void CThirdPartyDeviceDlg::OnAddDevice()
{
    CString name;
    GetDlgItemText(IDC_THIRDDEV_NAME, name);
    for (int row = 0; row < m_grid.GetItemCount(); ++row) {
        // Names are compared exactly, case included. OnUpdateDevice finds its row by name, so a
        // second row of the same name could not be reached from there.
        if (m_grid.GetItemText(row, kColName) == name) {
            ShowWarning(L"设备名称不能重复!请重新命名!");
            return;
        }
    }
    // The plan runner takes these names for the controller and the loop-out
    // device: a device named so would never get a command.
    const plans::Target target =
        plans::ClassifyTarget(name.GetString(), GetLanguageText("DlgSystemPlanSet", "strController").GetString(),
                              GetLanguageText("DlgSystemPlanSet", "strLoopDev").GetString());
    if (target == plans::Target::Controller) {
        ShowWarning(L"设备名称不能为控制器!");
        return;
    }
    if (target == plans::Target::LoopOut) {
        ShowWarning(L"设备名称不能为环出设备!");
        return;
    }
    if (name.IsEmpty()) {
        ShowWarning(L"设备名称不能为空!");
        return;
    }
    CString ip = IpText();
    CString way = SelectedWay();
    // Address and port are checked only for TCP and UDP; a serial device is stored with whatever
    // these fields hold.
    bool network = way == L"1" || way == L"2";
    if (network && !IsValidIPv4Text(std::string(CStringA(ip).GetString()))) {
        ShowWarning(L"IP格式不正确");
        return;
    }
    CString port;
    GetDlgItemText(IDC_THIRDDEV_PORT, port);
    if (network && PortOutOfRange(port)) {
        ShowWarning(L"端口号的范围为0-65535!");
        return;
    }
    // PortOutOfRange let an empty text through as 0, so it is caught here.
    if (network && port.IsEmpty()) {
        ShowWarning(L"端口号不能为空!");
        return;
    }
    CString com, baud;
    GetDlgItemText(IDC_THIRDDEV_COM, com);
    GetDlgItemText(IDC_THIRDDEV_BAUD, baud);
    // Added at the end; the row order becomes the file's order, in which commands are sent to
    // devices.
    int row = m_grid.InsertItem(m_grid.GetItemCount(), name);
    SetRow(row, name, WayText(Text(way)), ip, port, com, baud);
    SaveDeviceList();
}

void CThirdPartyDeviceDlg::OnDeleteDevice()
{
    // Runs from the last row up because a deletion shifts the rows after it. With rows 1 and 2
    // selected, deleting 1 first would move 2 into its place and a rising index would pass over
    // it.
    for (int row = m_grid.GetItemCount() - 1; row >= 0; --row) {
        if (m_grid.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            m_grid.DeleteItem(row);
    }
    SaveDeviceList();
}

// The name field is the key: the first row with that name takes the other fields' values, so a
// device cannot be renamed this way. With no such row the grid stays as it is.
void CThirdPartyDeviceDlg::OnUpdateDevice()
{
    CString name;
    GetDlgItemText(IDC_THIRDDEV_NAME, name);
    int found = -1;
    for (int row = 0; row < m_grid.GetItemCount() && found < 0; ++row) {
        if (m_grid.GetItemText(row, kColName) == name)
            found = row;
    }
    CString way = SelectedWay();
    CString ip = IpText();
    CString port, com, baud;
    GetDlgItemText(IDC_THIRDDEV_PORT, port);
    GetDlgItemText(IDC_THIRDDEV_COM, com);
    GetDlgItemText(IDC_THIRDDEV_BAUD, baud);
    if (found >= 0)
        SetRow(found, name, WayText(Text(way)), ip, port, com, baud);
    SaveDeviceList();
}

void CThirdPartyDeviceDlg::OnClickDeviceList(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The selection mark is -1 when there is none, and the fields then keep their contents.
    int row = static_cast<int>(m_grid.SendMessage(LVM_GETSELECTIONMARK));
    if (row < 0 || row >= m_grid.GetItemCount())
        return;
    SetDlgItemText(IDC_THIRDDEV_NAME, m_grid.GetItemText(row, kColName));
    CString way = m_grid.GetItemText(row, kColWay);
    // A text that is none of the three gives 0, which leaves the radio buttons alone.
    UINT radio = way == L"TCP" ? IDC_THIRDDEV_TCP : way == L"UDP" ? IDC_THIRDDEV_UDP : way == kSerialText ? IDC_THIRDDEV_SERIAL : 0;
    if (radio)
        CheckRadioButton(IDC_THIRDDEV_TCP, IDC_THIRDDEV_SERIAL, radio);
    CStringA ip(m_grid.GetItemText(row, kColIp));
    unsigned a = 0, b = 0, c = 0, d = 0;
    // The address field changes only when all four numbers were read.
    if (sscanf(ip.GetString(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
        ::SendMessage(::GetDlgItem(m_hWnd, IDC_THIRDDEV_IP), IPM_SETADDRESS, 0,
                      static_cast<LPARAM>(MAKEIPADDRESS(a, b, c, d)));
    SetDlgItemText(IDC_THIRDDEV_PORT, m_grid.GetItemText(row, kColPort));
    for (auto [id, col] : {std::pair<UINT, int>{IDC_THIRDDEV_COM, kColCom}, {IDC_THIRDDEV_BAUD, kColBaud}}) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
        // An exact search from the start of the list, so "COM1" cannot land on "COM10". The
        // temporary cell text lives until the call has returned. A text not in the list leaves the
        // selection unchanged.
        int index = static_cast<int>(combo->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(m_grid.GetItemText(row, col).GetString())));
        if (index >= 0)
            combo->SetCurSel(index);
    }
}

// Sees the grid's notifications before the base class does, so a bad address or port can be
// refused before the edit is completed.
BOOL CThirdPartyDeviceDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->idFrom == IDC_THIRDDEV_GRID && header->code == LVN_ENDLABELEDITW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        // A null text means the user cancelled the edit, so there is nothing to check.
        if (info->item.pszText) {
            const CString text(info->item.pszText);
            bool refused = false;
            if (info->item.iSubItem == kColIp && !IsValidIPv4Text(std::string(CStringA(text).GetString()))) {
                ShowWarning(L"IP地址不正确");
                refused = true;
            } else if (info->item.iSubItem == kColPort && PortOutOfRange(text)) {
                ShowWarning(L"端口号的范围为0-65535!");
                refused = true;
            }
            // A refused edit goes on as a cancelled one: the cell keeps its text.
            if (refused)
                info->item.pszText = nullptr;
        }
    } else if (header->code == HDN_ITEMCLICKW || header->code == HDN_ITEMCLICKA) {
        *pResult = 1;
        // TRUE ends the handling here: a click on a column header does not go on to the base
        // class.
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Saves first, so that edits made in the cells are kept, then ends the dialog itself because
// IDCANCEL is taken by the delete button.
void CThirdPartyDeviceDlg::OnClose()
{
    SaveDeviceList();
    EndDialog(IDCANCEL);
}
