// OnOffScreenSet.cpp: COnOffScreenSet, the screen power settings dialog, and
// CLoopCOMDialog, its port-settings-only form.
#include "ports/OnOffScreenSet.h"

#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerDevice.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DataExchange.h"
#include "ports/ScreenPowerSender.h"
#include "ports/ScreenPowerText.h"
#include "res/peripherals_ids.h"
#include "res/resource.h"

#include <string>
#include <vector>

namespace {

// Edits the serial settings and the on and off command lists for screen power. m_nMode selects the
// target: 0 is the device's loop-out port, reached through the device command set, and any other
// value a COM port of this computer, reached through the shared sender. Opening the dialog fills
// the combos from the saved settings, then the port list, and last asks the device for its
// loop-out settings. The power combo picks the list file that mapping writes and unmapping
// deletes. CLoopCOMDialog runs the same code in a narrower window.
constexpr char kSection[] = "OnOffScreenSet";
constexpr int kBaudRates[] = {4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kLoopOutNarrowing = 330;  // pixels the loop-out form cuts off

CString DefaultComPortList()
{
    CString list;
    GetDeviceCommandSet()->EnumerateComPorts(list);
    return list;
}

// The baud combo is filled from kBaudRates in the same order, so the result also serves as its
// selection: 9600 gives 1. An unlisted rate gives -1.
int BaudIndex(int baud)
{
    for (int i = 0; i < 6; ++i)
        if (kBaudRates[i] == baud)
            return i;
    return -1;
}

// The number of a port name such as "COM3": the name without its first
// three characters.
int PortNumberOf(const CString& name)
{
    // "COM12" gives 12; a name of three characters or fewer gives 0.
    return name.GetLength() > 3 ? _wtoi(static_cast<LPCWSTR>(name) + 3) : 0;
}

void SetSmallIcon(CWnd& window)
{
    // LR_SHARED leaves the icon owned by the system, so nothing here destroys it.
    HICON icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (icon)
        window.SetIcon(icon, FALSE);
}

// The lines of a script file as 8-bit text: CR LF and LF end a line, as the
// text-mode line read sees them.
std::vector<std::string> ReadScriptLines(const CString& path, bool* ok)
{
    std::vector<std::string> lines;
    CFile file;
    *ok = file.Open(path, CFile::modeRead | CFile::shareDenyWrite) != FALSE;
    if (!*ok)
        return lines;
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // Read may deliver fewer bytes than the file length, so the buffer shrinks to what arrived.
    bytes.resize(bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    file.Close();
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays in the line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(bytes[i]);
        }
    }
    // Keeps a last line that has no line end; a file ending in LF gains no extra empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

// FillPortList takes the port names through this pointer as one comma-separated text, so a
// replacement must return that format.
CString (*COnOffScreenSet::listComPorts)() = DefaultComPortList;

// The two mode buttons only reload the controls when clicked; m_nMode follows at the next
// UpdateData(TRUE).
BEGIN_MESSAGE_MAP(COnOffScreenSet, CDialog)
    ON_BN_CLICKED(IDC_SCREEN_APPLY, OnApply)
    ON_BN_CLICKED(IDC_SCREEN_MAP, OnMapCommand)
    ON_BN_CLICKED(IDC_SCREEN_UNMAP, OnUnmapCommand)
    ON_BN_CLICKED(IDC_SCREEN_TEST, OnTestCommand)
    ON_BN_CLICKED(IDC_SCREEN_LOAD_FILE, OnLoadCommandFile)
    ON_BN_CLICKED(IDC_SCREEN_LOOP_OUT, ShowLoopOutSettings)
    ON_BN_CLICKED(IDC_SCREEN_HOST, ShowHostPortSettings)
END_MESSAGE_MAP()

COnOffScreenSet::COnOffScreenSet(CWnd* pParent) : COnOffScreenSet(IDD, pParent) {}

// ShowLoopOutSettings displays these defaults until the device has reported its own settings or
// others are applied.
COnOffScreenSet::COnOffScreenSet(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nBaudRate(9600), m_nParity(2), m_nStopBits(1), m_nMode(0)
{
}

void COnOffScreenSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SCREEN_BAUD, m_baud);
    DDX_Control(pDX, IDC_SCREEN_PARITY, m_parity);
    DDX_Control(pDX, IDC_SCREEN_STOP_BITS, m_stopBits);
    DDX_Control(pDX, IDC_SCREEN_DATA_BITS, m_dataBits);
    DDX_Control(pDX, IDC_SCREEN_POWER, m_power);
    DDX_Control(pDX, IDC_SCREEN_HOST_PORT, m_hostPort);
    DDX_Control(pDX, IDC_SCREEN_COMMANDS, m_commands);
    DDX_Radio(pDX, IDC_SCREEN_LOOP_OUT, m_nMode);
    DDX_Text(pDX, IDC_SCREEN_COMMANDS, m_strCommand);
}

CString COnOffScreenSet::Text(const char* key) const
{
    return GetLanguageText(kSection, key);
}

CScreenPowerSender& COnOffScreenSet::Sender() const
{
    return *GetScreenPowerSender();
}

BOOL COnOffScreenSet::OnInitDialog()
{
    // Runs the data exchange that attaches the control members, so it must come before the fills
    // below.
    CDialog::OnInitDialog();
    SetSmallIcon(*this);
    FillCombos();
    FillPortList();
    CSysConfManager settings;
    CheckDlgButton(IDC_SCREEN_HEX, settings.GetInt(SysConfKeys::LastHexMode) == 1 ? BST_CHECKED : BST_UNCHECKED);
    // Shown the next time the loop-out settings are shown.
    int baud = m_nBaudRate, parity = m_nParity, stopBits = m_nStopBits;
    // The query works on copies, so a failed one (-1) leaves the members at their defaults.
    if (GetDeviceCommandSet()->GetBypassPortSettings(baud, parity, stopBits) != -1) {
        m_nBaudRate = baud;
        m_nParity = parity;
        m_nStopBits = stopBits;
    }
    return TRUE;
}

void COnOffScreenSet::FillCombos()
{
    CSysConfManager settings;
    m_nMode = settings.GetInt(SysConfKeys::LastConnectMode);
    // Here and in the combos below, the order of the entries is part of the logic: the Selected
    // functions turn an index back into a value, such as data bits index 0 into 5.
    for (int baud : kBaudRates) {
        CString text;
        text.Format(L"%d", baud);
        m_baud.AddString(text);
    }
    for (const wchar_t* bits : {L"5", L"6", L"7", L"8"})
        m_dataBits.AddString(bits);
    for (const char* key : {"strCheckType1", "strCheckType2", "strCheckType3"})
        m_parity.AddString(Text(key));
    m_stopBits.AddString(L"1");
    m_stopBits.AddString(L"2");
    m_power.AddString(Text("strTakeOn"));
    m_power.AddString(Text("strTakeOff"));
    m_power.SetCurSel(0);
    SetDlgItemInt(IDC_SCREEN_INTERVAL, static_cast<UINT>(settings.GetInt(SysConfKeys::LastDealyTime)));
    if (m_nMode == 0)
        ShowLoopOutSettings();
    else
        ShowHostPortSettings();
    // Puts the saved mode into the radio buttons.
    UpdateData(FALSE);
}

void COnOffScreenSet::FillPortList()
{
    CString list = listComPorts();
    std::vector<CString> names;
    int start = 0;
    // Tokenize sets start to -1 once no name is left, and the test runs before the push, so the
    // empty closing result is not added.
    for (CString name = list.Tokenize(L",", start); start >= 0; name = list.Tokenize(L",", start))
        names.push_back(name);
    // Without a COM port the saved mode is overridden with loop-out and the host controls are
    // disabled.
    if (names.empty()) {
        m_nMode = 0;
        GetDlgItem(IDC_SCREEN_HOST)->EnableWindow(FALSE);
        m_hostPort.EnableWindow(FALSE);
        UpdateData(FALSE);
        return;
    }
    m_hostPort.ResetContent();
    const int lastPort = CSysConfManager().GetInt(SysConfKeys::LastComID);
    int selected = -1;
    for (const CString& port : names) {
        int index = m_hostPort.AddString(port);
        if (PortNumberOf(port) == lastPort)
            selected = index;
    }
    // When the last used port is gone, the last entry of the list is selected instead.
    m_hostPort.SetCurSel(selected >= 0 ? selected : m_hostPort.GetCount() - 1);
}

void COnOffScreenSet::ShowLoopOutSettings()
{
    m_dataBits.EnableWindow(FALSE);
    // Index 3 is 8 data bits; the disabled combo keeps the user from changing it in this mode.
    m_dataBits.SetCurSel(3);
    SetDlgItemText(IDC_SCREEN_APPLY, Text("strApply"));
    int baud = BaudIndex(m_nBaudRate);
    // A rate outside the table falls back to index 1, which is 9600.
    m_baud.SetCurSel(baud >= 0 ? baud : 1);
    m_parity.SetCurSel(m_nParity);
    m_stopBits.SetCurSel(m_nStopBits - 1);
}

void COnOffScreenSet::ShowHostPortSettings()
{
    CSysConfManager settings;
    m_dataBits.EnableWindow(TRUE);
    int baud = BaudIndex(settings.GetInt(SysConfKeys::ScreenPowerComRate));
    // A saved rate or data bit count outside the lists leaves the current selection as it is.
    if (baud >= 0)
        m_baud.SetCurSel(baud);
    int dataBits = settings.GetInt(SysConfKeys::LastComDataBit);
    if (dataBits >= 5 && dataBits <= 8)
        m_dataBits.SetCurSel(dataBits - 5);
    m_parity.SetCurSel(settings.GetInt(SysConfKeys::LastComCheckType));
    // The setting holds the number of stop bits, the combo an index: 2 selects entry 1, and 0
    // gives -1, which clears the selection.
    m_stopBits.SetCurSel(settings.GetInt(SysConfKeys::LastComBits) - 1);
    // The caption names what the next Apply does, so it depends on whether the port is open now.
    SetDlgItemText(IDC_SCREEN_APPLY, Text(Sender().IsPortOpen() ? "strClosePort" : "strOpenPort"));
}

int COnOffScreenSet::SelectedBaudRate() const
{
    int index = m_baud.GetCurSel();
    return index >= 0 && index < 6 ? kBaudRates[index] : 0;
}

char COnOffScreenSet::SelectedParityLetter() const
{
    // No selection counts as index 2, the same fallback as in OnApply, so the letter and the index
    // describe one parity.
    return ScreenPowerParityLetter(m_parity.GetCurSel() < 0 ? 2 : m_parity.GetCurSel());
}

int COnOffScreenSet::SelectedStopBits() const
{
    int index = m_stopBits.GetCurSel();
    return index == 0 ? 1 : index == 1 ? 2 : 0;
}

int COnOffScreenSet::SelectedDataBits() const
{
    int index = m_dataBits.GetCurSel();
    return index >= 0 && index <= 3 ? index + 5 : 0;
}

// An empty path means that no power state is selected; callers must test for it before touching a
// file.
CString COnOffScreenSet::SelectedListPath() const
{
    switch (m_power.GetCurSel()) {
    case 0: return ScreenPowerListPath(CScreenPowerSender::PowerOn);
    case 1: return ScreenPowerListPath(CScreenPowerSender::PowerOff);
    default: return CString();
    }
}

// In loop-out mode this sends the settings to the device. In host mode it is a toggle: an open
// port is closed, a closed one is opened with the chosen settings.
void COnOffScreenSet::OnApply()
{
    UpdateData(TRUE);
    const int baud = SelectedBaudRate();
    const int parityIndex = m_parity.GetCurSel() < 0 ? 2 : m_parity.GetCurSel();
    const char parity = SelectedParityLetter();
    const int stopBits = SelectedStopBits();
    const int dataBits = SelectedDataBits();
    // Kept in both modes, so the loop-out view later shows the values last applied here, even if
    // they were meant for the host port.
    m_nBaudRate = baud;
    m_nParity = parityIndex;
    m_nStopBits = stopBits;
    CSysConfManager settings;
    if (m_nMode == 0) {
        // The fourth value is the data bits the loop-out view shows (8).
        if (GetDeviceCommandSet()->SetBypassPort(baud, parityIndex, stopBits, dataBits) == -1)
            AfxMessageBox(Text("strMessBox1"));
        else
            AfxMessageBox(Text("strMessBox2"));
    } else if (Sender().IsPortOpen()) {
        Sender().ClosePort();
        SetDlgItemText(IDC_SCREEN_APPLY, Text("strOpenPort"));
    } else {
        CString name;
        m_hostPort.GetWindowText(name);
        int portNumber = PortNumberOf(name);
        if (!Sender().OpenPort(static_cast<UINT>(portNumber), static_cast<UINT>(baud), parity,
                               static_cast<UINT>(dataBits), static_cast<UINT>(stopBits))) {
            AfxMessageBox(GetLanguageText("MainFrm", "strMessBox4"));
            // Leaves early so that a failed open changes no saved setting, the mode included.
            return;
        }
        AfxMessageBox(Text("strMessBox2"));
        SetDlgItemText(IDC_SCREEN_APPLY, Text("strClosePort"));
        // Saved only after the port has opened; ShowHostPortSettings and FillPortList read these
        // values back.
        settings.SetInt(SysConfKeys::ScreenPowerComRate, baud);
        settings.SetInt(SysConfKeys::LastComBits, stopBits);
        settings.SetInt(SysConfKeys::LastComCheckType, parityIndex);
        settings.SetInt(SysConfKeys::LastComDataBit, dataBits);
        settings.SetInt(SysConfKeys::LastComID, portNumber);
    }
    // Reached in loop-out mode whatever the device answered, and after a host port was opened or
    // closed.
    settings.SetInt(SysConfKeys::LastConnectMode, m_nMode);
}

void COnOffScreenSet::OnMapCommand()
{
    UpdateData(TRUE);
    CSysConfManager settings;
    // Saved before the checks below, so the interval is kept even when there is no command to map.
    settings.SetInt(SysConfKeys::LastDealyTime, static_cast<int>(GetDlgItemInt(IDC_SCREEN_INTERVAL, nullptr, TRUE)));
    m_commands.GetWindowText(m_strCommand);
    if (m_strCommand.IsEmpty()) {
        AfxMessageBox(Text("strMessBox4"));
        return;
    }
    CString path = SelectedListPath();
    if (path.IsEmpty())
        return;
    const bool hex = IsDlgButtonChecked(IDC_SCREEN_HEX) == BST_CHECKED;
    // wchar_t has 16 bits on Windows, like char16_t, so the text is taken over unit by unit
    // without conversion.
    std::u16string units(reinterpret_cast<const char16_t*>(static_cast<LPCWSTR>(m_strCommand)),
                         static_cast<size_t>(m_strCommand.GetLength()));
    std::string bytes = EncodeCommandList(hex ? RemoveBlanks(units) : units);
    CFile file;
    // modeCreate empties an existing file, so the new list replaces the old one. If the file
    // cannot be opened, the hex setting stays unsaved too.
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite))
        return;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
    settings.SetInt(SysConfKeys::LastHexMode, hex ? 1 : 0);
}

void COnOffScreenSet::OnUnmapCommand()
{
    CString path = SelectedListPath();
    // A list file that does not exist makes DeleteFileW fail and so ends in the second message, as
    // does a missing power selection.
    if (!path.IsEmpty() && ::DeleteFileW(path))
        AfxMessageBox(Text("strMessBox5"));
    else
        AfxMessageBox(Text("strMessBox6"));
}

void COnOffScreenSet::OnTestCommand()
{
    UpdateData(TRUE);
    const int interval = static_cast<int>(GetDlgItemInt(IDC_SCREEN_INTERVAL, nullptr, TRUE));
    // A negative interval becomes 0; cast directly, -1 would be INFINITE and Sleep would never
    // return.
    const DWORD pause = static_cast<DWORD>(interval < 0 ? 0 : interval);
    if (m_strCommand.IsEmpty()) {
        AfxMessageBox(Text("strMessBox4"));
        return;
    }
    const bool hex = IsDlgButtonChecked(IDC_SCREEN_HEX) == BST_CHECKED;
    const int lines = m_commands.GetLineCount();
    for (int i = 0; i < lines; ++i) {
        // LineLength expects a character position, not a line number, hence the LineIndex call.
        int length = m_commands.LineLength(m_commands.LineIndex(i));
        // The edit control does not terminate the copied line and takes the buffer size from its
        // first element, so the buffer is larger than the text and the copied count sets the
        // string's length.
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 2, L'\0');
        int copied = length > 0 ? m_commands.GetLine(i, buffer.data(), length + 1) : 0;
        CString line(buffer.data(), copied);
        line.Remove(L'\r');
        if (m_nMode == 1) {
            // Tested again for each line, so the run stops with a notice as soon as the port is
            // found closed.
            if (!Sender().IsPortOpen()) {
                AfxMessageBox(Text("strNotice"));
                return;
            }
            // Host mode skips empty lines without a pause; the loop-out branch sends them like the
            // others.
            if (line.IsEmpty())
                continue;
            if (hex)
                Sender().SendHexToScreenPort(line);
            else
                Sender().SendTextToScreenPort(line);
            Sleep(pause);
        } else {
            // A successful send waits 100 ms on top of the interval: with 50 the next line follows
            // after 150 ms, after a failure 50 ms. Sleep blocks the dialog meanwhile.
            if (GetDeviceCommandSet()->SendBypassData(hex ? 1 : 0, line) != -1)
                Sleep(100);
            Sleep(pause);
        }
    }
}

void COnOffScreenSet::OnLoadCommandFile()
{
    CFileDialog dialog(TRUE, L".txt", nullptr, OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                       L"(*.txt)|*.txt|(*.cqzt)|*.cqzt||", this);
    if (dialog.DoModal() != IDOK)
        return;
    ImportCommandFile(dialog.GetPathName());
}

void COnOffScreenSet::ImportCommandFile(const CString& path)
{
    // Cleared before reading, so a file that cannot be opened leaves the command box empty.
    m_commands.SetWindowText(L"");
    m_strCommand.Empty();
    bool opened = false;
    std::vector<std::string> lines = ReadScriptLines(path, &opened);
    if (!opened)
        return;
    ScreenPowerScript script = ParseScreenPowerScript(lines);
    // Without a header, the power state, hex box and interval keep what the dialog shows, and the
    // text is mapped under those.
    if (script.hasHeader) {
        m_power.SetCurSel(script.power);
        CheckDlgButton(IDC_SCREEN_HEX, script.hex ? BST_CHECKED : BST_UNCHECKED);
        if (script.interval)
            SetDlgItemInt(IDC_SCREEN_INTERVAL, static_cast<UINT>(*script.interval), TRUE);
    }
    // Script files are 8-bit text in the computer's code page.
    m_strCommand = CString(script.commandText.data(), static_cast<int>(script.commandText.size()));
    m_commands.SetWindowText(m_strCommand);
    // Importing also maps: this reads the box and the power selection back and overwrites that
    // state's list file, so both must be set before.
    OnMapCommand();
}

CLoopCOMDialog::CLoopCOMDialog(CWnd* pParent) : COnOffScreenSet(IDD, pParent) {}

BOOL CLoopCOMDialog::OnInitDialog()
{
    // The base fills the controls first; only the window size differs here.
    COnOffScreenSet::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    // Left and top stay, so the cut is at the right edge: a width of 900 becomes 570.
    MoveWindow(window.left, window.top, window.Width() - kLoopOutNarrowing, window.Height());
    return TRUE;
}

void RunLoopComDialog()
{
    // The dialog lives on the stack, and DoModal returns only after it has closed.
    CLoopCOMDialog dialog;
    dialog.DoModal();
}
