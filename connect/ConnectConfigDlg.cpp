// ConnectConfigDlg.cpp: the connection dialog — connecting and the device
// check, the two network searches, the processor's network settings and
// its serial baud rate.
#include "connect/ConnectConfigDlg.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/LogManager.h"
#include "app/ManagerAccessors.h"
#include "app/ProcessGlobals.h"
#include "app/SysConfManager.h"
#include "app/UserManager.h"
#include "connect/DeviceCheck.h"
#include "link/CommunicateManagerDevice.h"
#include "link/DeviceDiscovery.h"
#include "link/LinkState.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "res/connect_ids.h"

#include <cstdio>
#include <cwctype>
#include <vector>

namespace {

// Runs a modal dialog on top of the one shared command set from GetDeviceCommandSet(): a button
// handler reads the controls, sends a command and reports the outcome in a message box. Connecting
// passes from OnConnect through ConnectDevice to CheckDevice, and the address and link choice are
// saved only once the check has passed. Both searches fill the same result list, and a
// double-click copies a row back into the address fields. The rest of the program is reached
// through the hooks in g_neighbours, each tested before it is called, so they should be registered
// before the dialog opens.
ConnectDialogNeighbours g_neighbours;

constexpr const char kSection[] = "ConnectConfigDlg";
// The device counts its rates from 1, so entry i of this table is index i + 1 in SetComRate and
// GetComRate: 9600 is entry 2 and index 3. The rate combo box must keep this same order, because
// its selection is used directly as an index here.
constexpr int kBaudRates[7] = {2400, 4800, 9600, 19200, 38400, 57600, 115200};
// ToggleAdvanced shows and hides exactly these controls. A control added to the advanced group has
// to be listed here too, or it stays visible when the group is folded.
constexpr UINT kAdvancedControls[] = {IDC_GROUP_ADVANCED, IDC_LABEL_IP, IDC_LABEL_MASK, IDC_LABEL_GATEWAY,
                                      IDC_LABEL_MAC, IDC_IP_NET_IP, IDC_IP_NET_MASK, IDC_IP_NET_GATEWAY,
                                      IDC_EDIT_MAC, IDC_BTN_DETECT, IDC_BTN_UPDATE};

CString Text(const char* key)
{
    return GetLanguageText(kSection, key);
}

// The logged-in user's level; 0 (all shown) before anybody logged in.
int UserLevel()
{
    // A registered hook takes precedence over the stored user.
    if (g_neighbours.userLevel)
        return g_neighbours.userLevel();
    tagUserData user = GetCurrentUser();
    return user.id >= 0 ? user.level : 0;
}

void SetIpControl(CIPAddressCtrl& control, const int* bytes)
{
    // The device delivers each address byte as an int; the casts keep the low eight bits.
    control.SetAddress(static_cast<BYTE>(bytes[0]), static_cast<BYTE>(bytes[1]), static_cast<BYTE>(bytes[2]),
                       static_cast<BYTE>(bytes[3]));
}

// The address field is read and written through its own messages, never its
// window text: the field's four edits show only what IPM_SETADDRESS put
// there, and Wine's field keeps a window text apart from them, so a text set
// or read as a window title would neither show nor follow what is typed.
CString AddressText(const CIPAddressCtrl& control)
{
    // A blank field gives an empty text, since GetAddress would report empty parts as zeros and
    // the result would look like 0.0.0.0.
    if (control.IsBlank())
        return CString();
    BYTE b[4] = {};
    control.GetAddress(b[0], b[1], b[2], b[3]);
    CString text;
    text.Format(L"%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return text;
}

// Shows a dotted address in the field; a text that is no dotted address
// (four numbers 0 to 255) leaves the field blank.
void SetAddressText(CIPAddressCtrl& control, const CString& text)
{
    unsigned v[4] = {};
    wchar_t tail = 0;
    if (swscanf(static_cast<LPCWSTR>(text), L"%u.%u.%u.%u%lc", &v[0], &v[1], &v[2], &v[3], &tail) == 4
        && v[0] < 256 && v[1] < 256 && v[2] < 256 && v[3] < 256)
        control.SetAddress(static_cast<BYTE>(v[0]), static_cast<BYTE>(v[1]), static_cast<BYTE>(v[2]),
                           static_cast<BYTE>(v[3]));
    else
        control.ClearAddress();
}

} // namespace

void SetConnectDialogNeighbours(const ConnectDialogNeighbours& neighbours)
{
    // The whole table is replaced, so a second registration also clears the hooks it leaves null.
    g_neighbours = neighbours;
}

// Expects the type code already shifted down to a plain byte, such as 0x85, which falls in the
// first range. The ranges do not overlap, so the order of the tests does not matter.
CString DeviceKindText(int typeCode, bool udpSearch)
{
    if (typeCode >= 0x80 && typeCode <= 0x8F)
        return Text("strDevice1");
    if (typeCode == 0x41)
        return Text("strDevice2");
    if (typeCode >= 0x90 && typeCode <= 0x9F)
        return Text("strDevice3");
    if (typeCode == 0xA0)
        return Text("strDevice4");
    if (typeCode == 0xB0 || typeCode == 0xB1)
        return Text("strDevice5");
    if (typeCode == 0xC0 || typeCode == 0xC1)
        return Text("strDevice6");
    if (typeCode == 0xB8 && udpSearch)
        return L"Zel7400";
    return CString();
}

BEGIN_MESSAGE_MAP(CConnectConfigDlg, CDialog)
    ON_BN_CLICKED(IDC_BTN_CONNECT, CConnectConfigDlg::OnConnect)
    ON_BN_CLICKED(IDC_BTN_SEARCH, CConnectConfigDlg::OnSearch)
    ON_BN_CLICKED(IDC_BTN_SCAN, CConnectConfigDlg::OnScanAddresses)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST_DEVICES, CConnectConfigDlg::OnResultDoubleClick)
    ON_BN_CLICKED(IDC_BTN_ADVANCE_NETCFG, CConnectConfigDlg::OnAdvanced)
    ON_BN_CLICKED(IDC_BTN_DETECT, CConnectConfigDlg::OnDetect)
    ON_BN_CLICKED(IDC_BTN_UPDATE, CConnectConfigDlg::OnUpdateNetwork)
    ON_BN_CLICKED(IDC_BTN_APPLY_BAUD, CConnectConfigDlg::OnApplyBaud)
    ON_BN_CLICKED(IDC_BTN_LOOP_SERIAL, CConnectConfigDlg::OnLoopSerial)
    ON_BN_CLICKED(IDC_RADIO_NET, CConnectConfigDlg::OnLinkKindChanged)
    ON_BN_CLICKED(IDC_RADIO_SERIAL, CConnectConfigDlg::OnLinkKindChanged)
    ON_WM_SHOWWINDOW()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CConnectConfigDlg::CConnectConfigDlg(CWnd* pParent)
    : CDialog(IDD_CONNECT_CONFIG, pParent), m_nLinkKind(0), m_nProtocol(0), m_bAdvancedShown(1)
{
}

// The first exchange, made by the base class's OnInitDialog, attaches the control members to their
// windows; before that they must not be used. Later exchanges only move the two radio choices
// between the members and the screen.
void CConnectConfigDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IP_DEVICE, m_address);
    DDX_Control(pDX, IDC_IP_NET_IP, m_netIp);
    DDX_Control(pDX, IDC_IP_NET_MASK, m_netMask);
    DDX_Control(pDX, IDC_IP_NET_GATEWAY, m_netGateway);
    DDX_Control(pDX, IDC_COMBO_COM, m_ports);
    DDX_Control(pDX, IDC_COMBO_BAUD, m_baudRates);
    DDX_Control(pDX, IDC_BTN_CONNECT, m_connect);
    DDX_Control(pDX, IDC_LIST_DEVICES, m_results);
    // The stored number is the button's position within its group, so the order of the radio
    // buttons in the resource decides what 0 and 1 mean to ConnectDevice.
    DDX_Radio(pDX, IDC_RADIO_NET, m_nLinkKind);
    DDX_Radio(pDX, IDC_RADIO_TCP, m_nProtocol);
}

void CConnectConfigDlg::ShowBox(UINT type, const char* textKey, const char* captionKey)
{
    // The caption's temporary string lives until the end of this whole statement, so the pointer
    // taken from it stays valid while the box is open.
    AfxShowMessageBox(m_hWnd, Text(textKey), captionKey ? static_cast<LPCWSTR>(Text(captionKey)) : nullptr, type);
}

void CConnectConfigDlg::ShowNotConnected()
{
    CString text;
    text.LoadString(IDS_NOT_CONNECTED);
    AfxShowMessageBox(m_hWnd, text, nullptr, MB_ICONERROR);
}

// Runs at start and again after every connect or disconnect, because the connect button's caption
// and checked look follow the link state.
void CConnectConfigDlg::ApplyTexts()
{
    static const struct {
        UINT id;
        const char* key;
    } texts[] = {
        {IDC_GROUP_LINK, "strDeviceCommunicationConfigText"}, {IDC_RADIO_NET, "strNetConnect"},
        {IDC_RADIO_SERIAL, "strSeriallPortConnect"}, {IDC_LABEL_DEV_IP, "strDeviceIP"},
        {IDC_LABEL_DEV_COM, "strSerialPort"}, {IDC_LABEL_CUR_BAUD, "strCurBaudRate"},
        {IDC_GROUP_SEARCH, "strSearchDeviceText"}, {IDC_BTN_SEARCH, "strSearch"},
        {IDC_BTN_LOOP_SERIAL, "strLoopserial"}, {IDC_GROUP_ADVANCED, "strCommunication"},
        {IDC_LABEL_IP, "strIPAdrees"}, {IDC_LABEL_MASK, "strNetmask"}, {IDC_LABEL_GATEWAY, "strGateway"},
        {IDC_LABEL_MAC, "strMACAdrees"}, {IDC_BTN_DETECT, "strDetect"}, {IDC_BTN_UPDATE, "strUpdate"},
        {IDC_LABEL_BAUD, "strBaudRate"}, {IDC_BTN_APPLY_BAUD, "strApply"},
    };
    for (const auto& t : texts) {
        CString text = Text(t.key);
        // A key without a text leaves the caption from the dialog template in place instead of
        // blanking the control.
        if (!text.IsEmpty())
            SetDlgItemText(t.id, text);
    }
    // The state is asked from the command set rather than remembered, so a refused or failed
    // connection shows the button as not connected.
    bool open = GetDeviceCommandSet()->IsConnected();
    m_connect.SetWindowText(Text(open ? "strBtnText2" : "strBtnText1"));
    m_connect.SetChecked(open ? 1 : 0);
}

BOOL CConnectConfigDlg::OnInitDialog()
{
    // Must come first: it attaches the control members that everything below uses.
    CDialog::OnInitDialog();
    KeepAddressDotsOnTextLine(m_hWnd);
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    ApplyTexts();

    CSysConfManager settings;
    CString address = settings.GetString(SysConfKeys::DefaultIP);
    // The fallback applies only to an empty setting. A saved text that is not a dotted address
    // leaves the field blank.
    SetAddressText(m_address, address.IsEmpty() ? CString(L"192.168.1.200") : address);
    // These network values are only starting text; OnDetect replaces them with the device's own,
    // and a double-click on a search result replaces all but the gateway.
    SetAddressText(m_netIp, L"192.168.1.200");
    SetAddressText(m_netMask, L"255.255.255.0");
    SetAddressText(m_netGateway, L"192.168.1.1");
    SetDlgItemText(IDC_EDIT_MAC, L"00-78-DC-E6-78-48");
    // The saved choices go into the members first and UpdateData(FALSE) then shows them. The port
    // check further down may still overrule the link kind.
    m_nLinkKind = settings.GetInt(SysConfKeys::LastMode);
    m_nProtocol = settings.GetInt(SysConfKeys::TcpOrUdp);
    UpdateData(FALSE);

    CString ports;
    GetDeviceCommandSet()->EnumerateComPorts(ports);
    int start = 0;
    // Tokenize sets start to -1 when no token is left, which ends the loop; a list such as
    // "COM1,COM3" adds two entries.
    for (CString name = ports.Tokenize(L",", start); start >= 0; name = ports.Tokenize(L",", start))
        if (!name.IsEmpty())
            m_ports.AddString(name);
    if (m_ports.GetCount() > 0) {
        // The last port in the list is preselected.
        m_ports.SetCurSel(m_ports.GetCount() - 1);
    } else {
        // Without a serial port the saved link kind is overruled in favour of the network, and the
        // second UpdateData(FALSE) moves the radio button to match. The setting itself changes
        // only after a successful connection.
        m_nLinkKind = 0;
        GetDlgItem(IDC_RADIO_SERIAL)->EnableWindow(FALSE);
        m_ports.EnableWindow(FALSE);
        SetDlgItemText(IDC_LABEL_DEV_COM, Text("strIDC_LABEL_DEV_COM_Text"));
        UpdateData(FALSE);
    }

    m_results.SetExtendedStyle(m_results.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    // The column positions are fixed knowledge elsewhere: both searches write address, mask, MAC
    // and kind to columns 1 to 4, and OnResultDoubleClick reads 1 to 3 back. Reordering them here
    // means changing those methods as well.
    const struct {
        const char* key;
        int width;
    } columns[] = {{"strNO", 50}, {"strIPAdrees", 100}, {"strNetmask", 100}, {"strMACAdrees", 120},
                   {"strIntroductions", 100}};
    for (int i = 0; i < 5; ++i)
        m_results.InsertColumn(i, Text(columns[i].key), LVCFMT_LEFT, columns[i].width);
    // This field is more than a display: ConnectDevice reads the rate for opening the serial port
    // from it.
    SetDlgItemInt(IDC_EDIT_CUR_BAUD, static_cast<UINT>(settings.GetInt(SysConfKeys::LastComRate)), FALSE);

    // The dialog works without tooltips; if creation fails, PreTranslateMessage finds no window
    // handle and relays nothing.
    if (m_tooltip.Create(this)) {
        m_tooltip.AddTool(&m_results, Text("strTip1"));
        m_tooltip.AddTool(GetDlgItem(IDC_BTN_SEARCH), Text("strTip2"));
        m_tooltip.AddTool(GetDlgItem(IDC_BTN_ADVANCE_NETCFG), Text("strTip3"));
        m_tooltip.AddTool(GetDlgItem(IDC_BTN_UPDATE), Text("strTip4"));
        m_tooltip.AddTool(GetDlgItem(IDC_BTN_DETECT), Text("strTip5"));
        m_tooltip.SetTipBkColor(RGB(250, 250, 240));
        m_tooltip.SetTipTextColor(RGB(80, 50, 40));
        m_tooltip.SetDelayTime(200);
        m_tooltip.Activate(TRUE);
    }
    for (int rate : kBaudRates) {
        CString text;
        text.Format(L"%d", rate);
        m_baudRates.AddString(text);
    }
    m_baudRates.SetCurSel(0);

    int level = UserLevel();
    // These two levels lose the buttons that open the advanced settings and the loop serial
    // dialog.
    if (level == 3 || level == 5) {
        GetDlgItem(IDC_BTN_ADVANCE_NETCFG)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_BTN_LOOP_SERIAL)->ShowWindow(SW_HIDE);
    }
    GotoDlgCtrl(GetDlgItem(IDC_EDIT_MAC));
    SendDlgItemMessage(IDC_EDIT_MAC, EM_SETSEL, 0, -1);
    // FALSE tells the dialog manager that the focus was set here; with TRUE it would move the
    // focus to its own first control.
    return FALSE;
}

BOOL CConnectConfigDlg::PreTranslateMessage(MSG* pMsg)
{
    // The tooltip control sees mouse movement only through the messages relayed to it here, before
    // they are dispatched.
    if (m_tooltip.m_hWnd)
        m_tooltip.RelayEvent(pMsg);
    // Enter and Escape are swallowed, as the dialog manager would otherwise turn them into OK and
    // Cancel and could close the dialog while somebody is typing.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CConnectConfigDlg::OnNcHitTest(CPoint point)
{
    LRESULT hit = CDialog::OnNcHitTest(point);
    // Reporting the client area as caption lets the user drag the dialog by its background. Child
    // windows such as buttons do their own hit test and keep their clicks.
    return hit == HTCLIENT ? HTCAPTION : hit;
}

void CConnectConfigDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    // The constructor marks the advanced group as shown, so the toggle on first display folds it
    // away.
    ToggleAdvanced();
}

// Resizes the dialog and the search group by the height of the advanced group. With a group 120
// high, folding takes a dialog of 500 to 380 and unfolding brings it back to 500, since the hidden
// group keeps its own size.
void CConnectConfigDlg::ToggleAdvanced()
{
    CRect dialog, search, advanced;
    GetWindowRect(&dialog);
    GetDlgItem(IDC_GROUP_SEARCH)->GetWindowRect(&search);
    ScreenToClient(&search);
    GetDlgItem(IDC_GROUP_ADVANCED)->GetWindowRect(&advanced);
    int h = advanced.Height();
    int change = m_bAdvancedShown ? -h : h;
    SetDlgItemText(IDC_BTN_ADVANCE_NETCFG,
                   Text(m_bAdvancedShown ? "strIDC_BTN_ADVANCE_NETCFG_Text1" : "strIDC_BTN_ADVANCE_NETCFG_Text2"));
    GetDlgItem(IDC_GROUP_SEARCH)
        ->SetWindowPos(nullptr, 0, 0, search.Width(), search.Height() + change, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(nullptr, 0, 0, dialog.Width(), dialog.Height() + change, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    // The flag flips in the middle on purpose: the size change and button caption above depend on
    // the old state, the visibility loop below on the new one.
    m_bAdvancedShown = !m_bAdvancedShown;
    for (UINT id : kAdvancedControls)
        GetDlgItem(id)->ShowWindow(m_bAdvancedShown ? SW_SHOW : SW_HIDE);
}

void CConnectConfigDlg::OnAdvanced()
{
    // The flag still holds the state before the toggle, so the device is read only when the group
    // is about to open. Without a connection OnDetect shows its box and the group opens all the
    // same.
    if (!m_bAdvancedShown) {
        OnDetect();
        // The answer counts from 1, so 3 selects entry 2, 9600. Anything outside 1 to 7 is
        // ignored, as it has no entry in the list.
        int index = 0;
        // A failed read leaves the list as it is.
        if (GetDeviceCommandSet()->GetComRate(index) == 0 && index >= 1 && index <= 7)
            m_baudRates.SetCurSel(index - 1);
    }
    ToggleAdvanced();
}

void CConnectConfigDlg::OnLinkKindChanged()
{
    // Brings m_nLinkKind and m_nProtocol up to date with the buttons.
    UpdateData(TRUE);
}

void CConnectConfigDlg::OnLoopSerial()
{
    if (g_neighbours.runLoopSerialDialog)
        g_neighbours.runLoopSerialDialog();
}

int CConnectConfigDlg::SelectedPortNumber()
{
    int selected = m_ports.GetCurSel();
    if (selected < 0)
        return 0;
    CString name;
    m_ports.GetLBText(selected, name);
    // Skips the three letters of a name like "COM12" and gives 12. A name of three characters or
    // fewer gives 0, which ConnectDevice takes as no port.
    return name.GetLength() > 3 ? _wtoi(static_cast<LPCWSTR>(name) + 3) : 0;
}

void CConnectConfigDlg::OnConnect()
{
    // Called before either direction, while the old link state still holds.
    if (g_neighbours.prepareForDeviceChange)
        g_neighbours.prepareForDeviceChange();
    if (GetDeviceCommandSet()->IsConnected())
        DisconnectDevice();
    else
        ConnectDevice();
    ApplyTexts();
    bool open = GetDeviceCommandSet()->IsConnected();
    // The status text is set after connecting and disconnecting alike, but the dialog closes only
    // when the hook accepted the text and the link is open. In all other cases it stays up for
    // another try.
    if (g_neighbours.setStatusText && g_neighbours.setStatusText(Text(open ? "strConnected" : "strNonConnected"))
        && open)
        EndDialog(IDOK);
    // Still valid after EndDialog, which only asks the modal loop to finish; the window exists
    // until this handler has returned.
    if (g_neighbours.afterStatusChange)
        g_neighbours.afterStatusChange();
}

void CConnectConfigDlg::ConnectDevice()
{
    UpdateData(TRUE);
    CDeviceCommandSet* manager = GetDeviceCommandSet();
    if (m_nLinkKind == 0) {
        // The outcome is not taken from this call; IsConnected below decides for both kinds of
        // link.
        manager->ConnectNetwork(AddressText(m_address), m_nProtocol == 1);
    } else {
        int port = SelectedPortNumber();
        BOOL ok = FALSE;
        int rate = static_cast<int>(GetDlgItemInt(IDC_EDIT_CUR_BAUD, &ok, TRUE));
        // Text that is no number, a rate of 0 or a missing port opens nothing and so ends in the
        // failure box below. OpenSerial takes a port index from 0, so COM3 is passed as 2.
        if (ok && rate > 0 && port > 0)
            manager->OpenSerial(port - 1, static_cast<DWORD>(rate));
    }
    if (!manager->IsConnected()) {
        ShowBox(MB_ICONERROR, "strMessBox9", "strMessBox8");
        return;
    }
    // CheckDevice has already told the user why it refused, so only the link is closed here, which
    // keeps a refused device from counting as connected.
    if (!CheckDevice()) {
        manager->Disconnect();
        return;
    }
    CSysConfManager settings;
    // The address is saved for a serial connection too. If the field is blank an empty text is
    // stored, and the next start of the dialog falls back to its built-in address.
    settings.SetString(SysConfKeys::DefaultIP, AddressText(m_address));
    settings.SetInt(SysConfKeys::LastMode, m_nLinkKind);
    settings.SetInt(SysConfKeys::TcpOrUdp, m_nProtocol);
    ShowBox(MB_ICONINFORMATION, "strMessBox7", "strMessBox8");
}

// Needs an open link and leaves closing it to the caller. The questions run from model code
// through temperature and type to the device code; the first one that fails shows its box and ends
// the check.
BOOL CConnectConfigDlg::CheckDevice()
{
    CDeviceCommandSet* manager = GetDeviceCommandSet();
    const UINT address = CDeviceCommandSet::kConnectAddress;
    if (manager->ReadModelCode(address, 1) != kSupportedModelCode) {
        ShowBox(MB_ICONERROR, "strMessBox13", "strMessBox8");
        return FALSE;
    }
    if (manager->GetDeviceStatus(address, 1) == kOverTemperatureStatus) {
        ShowOverTemperature(m_hWnd);
        manager->ClearOverTemperature();
        return FALSE;
    }
    int function = manager->ReadDeviceInfo(address, 1);
    // Prepared early because two failures below share it. The word is appended in hexadecimal, for
    // example "(0xba000001)".
    CString mismatch;
    mismatch.Format(L"%s(0x%0x)", static_cast<LPCWSTR>(Text("strMessBox14")), function);
    if (!IsProcessorType(function)) {
        AfxShowMessageBox(m_hWnd, mismatch, Text("strMessBox8"), MB_ICONERROR);
        return FALSE;
    }
    int code[4] = {};
    if (manager->ReadDeviceCode(address, 1, code) == -1) {
        AfxShowMessageBox(m_hWnd, mismatch, Text("strMessBox8"), MB_ICONERROR);
        return FALSE;
    }
    // The four numbers joined by dashes, such as 1-2-3-4, become the device's name and also the
    // folder of its log. Both are set before reloadForDevice, so that hook runs with the new
    // device in place.
    CString name;
    name.Format(L"%d-%d-%d-%d", code[0], code[1], code[2], code[3]);
    SetCurrentDeviceName(name);
    GetLogManager()->SetFilePath(GetDeviceInfoFolder() + name + L"\\Log\\rezuvez.log");
    if (g_neighbours.reloadForDevice)
        g_neighbours.reloadForDevice();
    // Only a device that passed the check may decide the wall's work mode
    // and lock the operator's switch: a refused one leaves both alone.
    if (int mode = FixedWorkModeOf(function)) {
        if (g_neighbours.fixWorkMode)
            g_neighbours.fixWorkMode(mode);
        WorkModeFixed = 1;
    }
    return TRUE;
}

void CConnectConfigDlg::DisconnectDevice()
{
    GetDeviceCommandSet()->Disconnect();
    // Asked again after the call, because the state and not a return value tells whether the link
    // really closed.
    if (GetDeviceCommandSet()->IsConnected())
        ShowBox(MB_ICONERROR, "strMessBox12", "strMessBox11");
    else
        ShowBox(MB_ICONINFORMATION, "strMessBox10", "strMessBox11");
    // Runs whichever box was shown, but not for level 3.
    if (UserLevel() != 3 && g_neighbours.rebuildDeviceRibbon)
        g_neighbours.rebuildDeviceRibbon();
}

void CConnectConfigDlg::OnSearch()
{
    // Drawing is off while the rows come in; each path out must switch it on again, or the list
    // stays frozen.
    m_results.SetRedraw(FALSE);
    m_results.DeleteAllItems();
    int row = 0;
    for (const std::string& reply : BroadcastNetworkQuery()) {
        std::vector<std::string> fields = SplitRnetReply(reply);
        // A reply that does not split into 19 fields is dropped without using up a row, so the
        // shown numbers stay consecutive.
        if (fields.size() != 19)
            continue;
        CString number;
        number.Format(L"%d", row + 1);
        std::string ip = FormatRnetIpAddress(fields);
        FormatRnetGateway(fields);  // known, not shown
        // Creates the row, so it has to come before the texts of the other columns.
        m_results.InsertItem(row, number);
        m_results.SetItemText(row, 3, CString(FormatMacAddress(fields).c_str()));
        m_results.SetItemText(row, 1, CString(ip.c_str()));
        m_results.SetItemText(row, 2, CString(FormatRnetNetmask(fields).c_str()));
        // Each device found is asked for its type in a separate query. Without an answer the row
        // stays, with an empty kind column.
        std::vector<int> function = ParseRdfnReply(QueryDeviceFunctionAt(ip));
        // The cast to unsigned keeps the shift from spreading the sign: 0xB8000000 gives 0xB8 and
        // not 0xFFFFFFB8.
        if (!function.empty())
            m_results.SetItemText(row, 4, DeviceKindText(static_cast<int>(static_cast<unsigned>(function[0]) >> 24), true));
        ++row;
    }
    m_results.SetRedraw(TRUE);
    m_results.Invalidate();
    ShowBox(MB_ICONINFORMATION, "strMessBox17", nullptr);
    UpdateData(TRUE);
}

void CConnectConfigDlg::OnScanAddresses()
{
    HCURSOR previous = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // DiscoverDevices receives a bare pointer and no size, so the buffer must have its full
    // capacity beforehand; only the first count entries are read afterwards.
    std::vector<tagLanDevice> found(kLanDeviceCapacity);
    int count = 0;
    GetDeviceCommandSet()->DiscoverDevices(found.data(), count);
    m_results.SetRedraw(FALSE);
    m_results.DeleteAllItems();
    for (int r = 0; r < count; ++r) {
        const tagLanDevice& device = found[r];
        CString number, mac;
        number.Format(L"%d", r + 1);
        mac.Format(L"%02x-%02x-%02x-%02x-%02x-%02x", device.mac[0], device.mac[1], device.mac[2], device.mac[3],
                   device.mac[4], device.mac[5]);
        mac.MakeUpper();
        m_results.InsertItem(r, number);
        m_results.SetItemText(r, 1, CString(device.ip));
        // A fixed text, not something the device reported. A double-click copies it into the mask
        // field like any other value.
        m_results.SetItemText(r, 2, L"255.255.255.0");
        m_results.SetItemText(r, 3, mac);
        m_results.SetItemText(r, 4, DeviceKindText(device.type, false));
    }
    m_results.SetRedraw(TRUE);
    m_results.Invalidate();
    ::SetCursor(previous);
    ShowBox(MB_ICONINFORMATION, "strMessBox17", nullptr);
}

void CConnectConfigDlg::OnResultDoubleClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* activate = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
    // The index is -1 when the double-click lands on empty space below the rows.
    if (activate->iItem >= 0) {
        // Only the fields are filled; nothing reaches a device until Connect or Update is pressed.
        // The gateway keeps its value, as the list has no column for it.
        CString ip = m_results.GetItemText(activate->iItem, 1).Left(255);
        SetAddressText(m_address, ip);
        SetAddressText(m_netIp, ip);
        SetAddressText(m_netMask, m_results.GetItemText(activate->iItem, 2).Left(255));
        SetDlgItemText(IDC_EDIT_MAC, m_results.GetItemText(activate->iItem, 3).Left(255));
    }
    *pResult = 0;
}

void CConnectConfigDlg::OnDetect()
{
    if (!GetDeviceCommandSet()->IsConnected()) {
        ShowNotConnected();
        return;
    }
    // Layout shared with ReadNetworkFields: 0 to 5 the MAC address, 6 to 9 the IP address, 10 to
    // 13 the mask, 14 to 17 the gateway.
    int block[18] = {};
    if (GetDeviceCommandSet()->ReadNetworkSettings(CDeviceCommandSet::kConnectAddress, 1, block) == -1) {
        ShowBox(MB_ICONERROR, "strMessBox1", "strMessBox2");
        return;
    }
    CString mac;
    mac.Format(L"%02X-%02X-%02X-%02X-%02X-%02X", block[0], block[1], block[2], block[3], block[4], block[5]);
    SetDlgItemText(IDC_EDIT_MAC, mac);
    SetIpControl(m_netIp, block + 6);
    SetIpControl(m_netMask, block + 10);
    SetIpControl(m_netGateway, block + 14);
    ShowBox(MB_ICONINFORMATION, "strMessBox3", "strMessBox2");
}

// Fills the block in the order OnDetect reads it. On false the values may be partly filled and
// must not be sent; the focus then rests on the field to correct.
bool CConnectConfigDlg::ReadNetworkFields(int (&values)[18])
{
    CIPAddressCtrl* controls[3] = {&m_netIp, &m_netMask, &m_netGateway};
    for (int c = 0; c < 3; ++c) {
        if (controls[c]->IsBlank()) {
            controls[c]->SetFocus();
            return false;
        }
        BYTE b[4];
        controls[c]->GetAddress(b[0], b[1], b[2], b[3]);
        // Each address takes four places after the MAC: for the mask, c is 1, so its third byte
        // lands at 6 + 4 + 2 = 12.
        for (int i = 0; i < 4; ++i)
            values[6 + c * 4 + i] = b[i];
    }
    CString mac;
    GetDlgItemText(IDC_EDIT_MAC, mac);
    mac.MakeUpper();
    std::vector<CString> pieces;
    int start = 0;
    // Empty pieces are skipped, so a doubled dash does no harm. An address written with colons
    // stays one piece and is refused by the count below.
    for (CString piece = mac.Tokenize(L"-", start); start >= 0; piece = mac.Tokenize(L"-", start))
        if (!piece.IsEmpty())
            pieces.push_back(piece);
    if (pieces.size() != 6) {
        GotoDlgCtrl(GetDlgItem(IDC_EDIT_MAC));
        SendDlgItemMessage(IDC_EDIT_MAC, EM_SETSEL, 0, -1);
        return false;
    }
    // Each piece is read as hexadecimal, so "DC" becomes 220.
    for (int i = 0; i < 6; ++i)
        values[i] = HexTextToInt(pieces[i]);
    return true;
}

void CConnectConfigDlg::OnUpdateNetwork()
{
    if (!GetDeviceCommandSet()->IsConnected()) {
        ShowNotConnected();
        return;
    }
    UpdateData(TRUE);
    int values[18] = {};
    if (!ReadNetworkFields(values)) {
        ShowBox(MB_ICONERROR, "strMessBox4", "strMessBox18");
        return;
    }
    // Only 0 counts as success here, whereas the read in OnDetect signals failure with -1.
    if (GetDeviceCommandSet()->WriteNetworkSettings(CDeviceCommandSet::kConnectAddress, 1, values) != 0)
        ShowBox(MB_ICONERROR, "strMessBox5", "strMessBox18");
    else
        ShowBox(MB_ICONINFORMATION, "strMessBox6", "strMessBox18");
}

void CConnectConfigDlg::OnApplyBaud()
{
    UpdateData(TRUE);
    int s = m_baudRates.GetCurSel();
    // With nothing selected the first rate, 2400, is taken.
    if (s < 0)
        s = 0;
    int target = s + 1;
    int rate = kBaudRates[s];
    CDeviceCommandSet* manager = GetDeviceCommandSet();
    // Saves the new rate and shows it in the current rate field, so the next serial connection
    // opens with it.
    auto succeed = [&] {
        CSysConfManager().SetInt(SysConfKeys::LastComRate, rate);
        SetDlgItemInt(IDC_EDIT_CUR_BAUD, static_cast<UINT>(rate), FALSE);
        ShowBox(MB_OK, "strMessBox15", "strMessBox15");
    };
    // Every box of the baud change has the one caption the dialog gives it
    // ("strMessBox15"); the text tells success from failure.
    auto fail = [&] { ShowBox(MB_OK, "strMessBox16", "strMessBox15"); };
    // On an open link the command goes straight out; the trial of rates below is only for a closed
    // one.
    if (manager->IsConnected()) {
        if (manager->SetComRate(target) == 0)
            succeed();
        else
            fail();
        return;
    }
    // The processor's present rate is unknown: try each rate once, from
    // the selected one, until it takes the command.
    int portIndex = SelectedPortNumber() - 1;
    // Switched on for the trials and off again on both ways out below.
    manager->SetFastPoll(1);
    manager->OpenSerial(portIndex, static_cast<DWORD>(rate));
    int trial = s;
    for (int attempt = 0; attempt < 7; ++attempt) {
        if (manager->SetComRate(target) != 0) {
            // Wraps around the table, so a start at entry 5 tries 5, 6, 0, 1, 2, 3, 4 and each
            // rate gets one turn.
            trial = (trial + 1) % 7;
            manager->Disconnect();
            manager->OpenSerial(portIndex, static_cast<DWORD>(kBaudRates[trial]));
            continue;
        }
        ::Sleep(2000);
        // The command was taken at the trial rate, but the device should now speak the new one, so
        // the port is reopened at that rate before asking.
        manager->Disconnect();
        manager->OpenSerial(portIndex, static_cast<DWORD>(rate));
        // Starts at 0, which is no valid target, so only a real answer at the new rate that names
        // the requested index counts as success.
        int index = 0;
        if (manager->GetComRate(index) == 0 && index == target)
            succeed();
        else
            fail();
        manager->SetFastPoll(0);
        manager->Disconnect();
        return;
    }
    // Reached when none of the seven rates got the command accepted; the port opened by the last
    // attempt is closed below.
    fail();
    manager->SetFastPoll(0);
    manager->Disconnect();
}
