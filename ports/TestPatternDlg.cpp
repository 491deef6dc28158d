// TestPatternDlg.cpp: the image test dialog (see TestPatternDlg.h).
#include "ports/TestPatternDlg.h"

#include "app/LanguageText.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandRecords.h"
#include "link/CommunicateManagerPort.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/GdiObject.h"
#include "ports/PortDialogRules.h"
#include "ports/PortDialogSupport.h"

namespace {

// Lists the input and output ports on two tabs and sends the chosen test, display or colour
// command to the checked rows of one list. A button goes through OnSend, which wraps the command
// in a function; SendToCheckedPorts calls it once per checked row and then shows the results
// together. The grid members are shared by the edits, the drop-down lists, the sent record and the
// preview, so code that changes them also updates the controls or invalidates the window.
const char kSection[] = "TestPatternDlg";
constexpr int kTabControl = 1307;
constexpr UINT kListId = 1310;
constexpr int kSelectAll = 1240, kUncheck = 1241, kInvert = 1242;
constexpr int kBackgroundButton = 1005, kLineButton = 1093, kGridCheck = 1092;
constexpr int kLineWidthEdit = 1085, kHIntervalEdit = 1087, kVIntervalEdit = 1088;
constexpr int kStartXEdit = 1103, kStartYEdit = 1104;
constexpr int kLineWidthList = 1086, kHIntervalList = 1089, kVIntervalList = 1090, kOsdList = 1438;
constexpr int kPanelLine = 1243, kPreviewFrame = 1096;
constexpr int kInputFrame = 2, kOutputFrame = 3;  // "<%dX," and "<%dY,"

CString Text(const char* key) { return GetLanguageText(kSection, key); }

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Selects the list item whose text is the value.
void SelectByText(CComboBox& list, int value)
{
    // A value without an entry finds nothing (-1), and SetCurSel(-1) then clears the selection: 32
    // selects its entry, 33 leaves the list blank.
    list.SetCurSel(list.FindStringExact(-1, Decimal(value)));
}

} // namespace

BEGIN_MESSAGE_MAP(CTestPatternDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_NOTIFY(TCN_SELCHANGE, kTabControl, OnTabChange)
    ON_NOTIFY(LVN_ITEMCHANGED, kListId, OnListItemChanged)
    ON_COMMAND_RANGE(kSelectAll, kInvert, OnCheckButton)
    ON_COMMAND_RANGE(kBackgroundTest, kBackgroundTest, OnSend)
    ON_COMMAND_RANGE(kCancelTest, kCancelTest, OnSend)
    ON_COMMAND_RANGE(kShowOsd, kHideOsd, OnSend)
    ON_COMMAND_RANGE(kSetBackground, kDefaultBackground, OnSend)
    ON_COMMAND_RANGE(kSetWindowColour, kDefaultWindowColour, OnSend)
    ON_BN_CLICKED(kPreviewButton, OnPreview)
    ON_BN_CLICKED(kGridCheck, OnGridCheck)
    ON_BN_CLICKED(kBackgroundButton, OnColourChosen)
    ON_BN_CLICKED(kLineButton, OnColourChosen)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kLineWidthList, kLineWidthList, OnGridChoice)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kHIntervalList, kVIntervalList, OnGridChoice)
END_MESSAGE_MAP()

CTestPatternDlg::CTestPatternDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_pInputs(DialogInputManager()), m_pOutputs(DialogOutputManager())
{
}

void CTestPatternDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTabControl, m_tab);
    DDX_Control(pDX, kBackgroundButton, m_backgroundColour);
    DDX_Control(pDX, kLineButton, m_lineColour);
    DDX_Control(pDX, kLineWidthList, m_lineWidthList);
    DDX_Control(pDX, kHIntervalList, m_hIntervalList);
    DDX_Control(pDX, kVIntervalList, m_vIntervalList);
    DDX_Control(pDX, kOsdList, m_osdList);
    DDX_Text(pDX, kLineWidthEdit, m_nLineWidth);
    // Each range check directly follows the transfer of its own field, because a failed check
    // reports on the control transferred last.
    DDV_MinMaxInt(pDX, m_nLineWidth, 1, 64);
    DDX_Text(pDX, kHIntervalEdit, m_nHInterval);
    DDV_MinMaxInt(pDX, m_nHInterval, 2, 256);
    DDX_Text(pDX, kVIntervalEdit, m_nVInterval);
    DDV_MinMaxInt(pDX, m_nVInterval, 2, 128);
    DDX_Text(pDX, kStartXEdit, m_nStartX);
    DDX_Text(pDX, kStartYEdit, m_nStartY);
    DDX_Check(pDX, kGridCheck, m_bGrid);
}

BOOL CTestPatternDlg::OnInitDialog()
{
    // The base call attaches the control members through DoDataExchange, so it has to come before
    // any use of the colour buttons and lists.
    CDialog::OnInitDialog();
    SetDialogSmallIcon(*this);
    m_backgroundColour.SetColor(RGB(0, 0, 0));
    m_backgroundColour.EnableOtherButton(L"Other");
    m_lineColour.SetColor(RGB(255, 255, 255));
    m_lineColour.EnableOtherButton(L"Other");
    for (int value : {1, 2, 4, 8, 16, 32, 64})
        m_lineWidthList.AddString(Decimal(value));
    for (int value : {2, 4, 8, 16, 32, 64, 128, 256})
        m_hIntervalList.AddString(Decimal(value));
    for (int value : {2, 4, 8, 16, 32, 64, 128})
        m_vIntervalList.AddString(Decimal(value));
    // These selections repeat the starting values of the members, 1, 32 and 32; change them
    // together.
    SelectByText(m_lineWidthList, 1);
    SelectByText(m_hIntervalList, 32);
    SelectByText(m_vIntervalList, 32);
    EnableGridControls();

    // The tab positions equal the enum values, which also index m_lists; CurrentTab relies on
    // this.
    m_tab.InsertItem(kInputTab, Text("strTab1"));
    m_tab.InsertItem(kOutputTab, Text("strTab2"));
    CRect area = portlist::TabListArea(m_tab);
    for (int tab : {kInputTab, kOutputTab}) {
        CKitListCtrl& list = m_lists[tab];
        portlist::CreateTabList(list, m_tab, area, kListId, kSection);
        // COutputManager derives from CInputManager, so one loop fills both lists.
        CInputManager* ports = tab == kInputTab ? m_pInputs : m_pOutputs;
        int count = ports->GetCount();
        // Rows follow the manager's index order, and PortNumberOfRow later uses the row as that
        // index. Sorting or removing rows would send commands to the wrong port.
        for (int row = 0; row < count; ++row) {
            CString name;
            ports->CopyPortName(row, name);
            list.InsertItem(row, Decimal(row + 1));
            list.SetItemText(row, 1, name);
        }
    }
    m_lists[kInputTab].ShowWindow(SW_SHOW);
    m_lists[kOutputTab].ShowWindow(SW_HIDE);
    EnableColourButtons(false);
    // The position in this list is the value passed to SetOsd, so the order of the keys matters.
    for (const char* key : {"strFlag1", "strFlag2", "strFlag3", "strFlag4"})
        m_osdList.AddString(Text(key));
    m_osdList.SetCurSel(0);
    return TRUE;
}

int CTestPatternDlg::CurrentTab() const
{
    // Anything but the output tab counts as the input tab, including no selection (-1), so the
    // result can always index m_lists.
    return m_tab.GetCurSel() == kOutputTab ? kOutputTab : kInputTab;
}

void CTestPatternDlg::EnableColourButtons(bool enable)
{
    for (int id : {kSetBackground, kDefaultBackground, kSetWindowColour, kDefaultWindowColour})
        GetDlgItem(id)->EnableWindow(enable);
}

void CTestPatternDlg::EnableGridControls()
{
    bool grid = m_bGrid != FALSE;
    for (int id : {kStartXEdit, kStartYEdit, kLineWidthEdit, kHIntervalEdit, kVIntervalEdit, kLineWidthList,
                   kHIntervalList, kVIntervalList, kLineButton})
        GetDlgItem(id)->EnableWindow(grid);
    // The preview depends on the grid flag, so it is repainted along with the change.
    Invalidate();
}

// ---- Lists ------------------------------------------------------------------------------

void CTestPatternDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    int tab = CurrentTab();
    m_lists[kInputTab].ShowWindow(tab == kInputTab ? SW_SHOW : SW_HIDE);
    m_lists[kOutputTab].ShowWindow(tab == kOutputTab ? SW_SHOW : SW_HIDE);
    // The colour commands go to outputs only, so their buttons work only while the output list is
    // showing.
    EnableColourButtons(tab == kOutputTab);
    *pResult = 0;
}

void CTestPatternDlg::OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    CKitListCtrl& list = m_lists[CurrentTab()];
    // Both lists share one control id, so the window handle tells them apart. Changes in the list
    // that is not current are ignored, such as those raised while the output list is filled behind
    // the input tab.
    if (pNMHDR->hwndFrom == list.m_hWnd)
        portlist::ColourCheckChange(list, *reinterpret_cast<const NMLISTVIEW*>(pNMHDR));
    *pResult = 0;
}

void CTestPatternDlg::OnCheckButton(UINT id)
{
    using portlist::CheckAction;
    // The message map sends just the three consecutive ids 1240 to 1242 here, so what is neither
    // of the first two is the invert button.
    CheckAction action = id == kSelectAll ? CheckAction::All : id == kUncheck ? CheckAction::None : CheckAction::Invert;
    portlist::ApplyChecks(m_lists[CurrentTab()], action);
}

UINT CTestPatternDlg::PortNumberOfRow(int tab, int row)
{
    CInputManager* ports = tab == kInputTab ? m_pInputs : m_pOutputs;
    return static_cast<UINT>(ports->GetPortNumber(ports->GetPortId(row), TRUE));
}

// ---- Sends ------------------------------------------------------------------------------

void CTestPatternDlg::SendToCheckedPorts(int tab, bool resetFirst, const Sender& send)
{
    CKitListCtrl& list = m_lists[tab];
    // The colour commands skip this step: they use only the colour button, not the edits, and
    // leave earlier results standing until the new ones are shown.
    if (resetFirst) {
        portlist::ResetResults(list, kResultColumn);
        UpdateData(TRUE);  // a refused value leaves its member as it was
    }
    int frameType = tab == kInputTab ? kInputFrame : kOutputFrame;
    portlist::RowResults results;
    // A return of 0 counts as success. With rows 0 and 2 checked and returns of 0 and 5, the
    // results are {0, true} and {2, false}; unchecked rows get no entry.
    for (int row : portlist::CheckedRows(list))
        results.emplace_back(row, send(PortNumberOfRow(tab, row), frameType) == 0);
    portlist::ShowResults(list, kResultColumn, results, Text("strFailed"), Text("strSuccess"));
}

void CTestPatternDlg::OnSend(UINT id)
{
    CPortCommandSet* link = GetPortCommandSet();
    // The record is built inside each send, after SendToCheckedPorts has read the controls;
    // building it before that call would send the previous edit values.
    auto pattern = [this](bool cancel) {
        // The grid flag is read when the send starts (after the controls).
        tagTestPattern record;
        bool grid = m_bGrid != FALSE;
        // Solid picture 0, grid 2, cancel solid 3, cancel grid 4. Cancelling therefore follows the
        // grid flag as it stands now, not as it was when the test was sent.
        record.mode = grid ? (cancel ? 4 : 2) : (cancel ? 3 : 0);
        record.colour = grid ? m_lineColour.GetColor() : m_backgroundColour.GetColor();
        // The order is fixed by position: start x, start y, horizontal interval, vertical
        // interval, line width.
        const int values[5] = {m_nStartX, m_nStartY, m_nHInterval, m_nVInterval, m_nLineWidth};
        std::copy(std::begin(values), std::end(values), record.values);
        return record;
    };
    // The window colour commands use this background colour as well. The functions below capture
    // these locals by reference, which holds because each send finishes before OnSend returns.
    COLORREF colour = m_backgroundColour.GetColor();
    int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    switch (id) {
    case kBackgroundTest:
    case kCancelTest:
        SendToCheckedPorts(CurrentTab(), true, [&](UINT port, int type) {
            return link->SetTestPattern(port, type, pattern(id == kCancelTest));
        });
        return;
    case kShowOsd:
        SendToCheckedPorts(CurrentTab(), true,
                           [&](UINT port, int type) { return link->SetOsd(port, type, m_osdList.GetCurSel()); });
        return;
    case kHideOsd:
        SendToCheckedPorts(CurrentTab(), true, [&](UINT port, int type) { return link->CloseOsd(port, type); });
        return;
    case kSetBackground:
        // The output list is named outright instead of asking for the current tab, since these
        // commands are meant for outputs.
        SendToCheckedPorts(kOutputTab, false,
                           [&](UINT port, int type) { return link->SetBackgroundColor(port, type, 1, r, g, b); });
        return;
    case kDefaultBackground:
        // The default commands pass 255 where the set commands pass 1, with zeros for the colour,
        // so the chosen colour plays no part.
        SendToCheckedPorts(kOutputTab, false,
                           [&](UINT port, int type) { return link->SetBackgroundColor(port, type, 255, 0, 0, 0); });
        return;
    case kSetWindowColour:
        SendToCheckedPorts(kOutputTab, false,
                           [&](UINT port, int type) { return link->SetWindowColor(port, type, 1, r, g, b); });
        return;
    case kDefaultWindowColour:
        SendToCheckedPorts(kOutputTab, false,
                           [&](UINT port, int type) { return link->SetWindowColor(port, type, 255, 0, 0, 0); });
        return;
    default:
        return;
    }
}

// ---- Grid values ------------------------------------------------------------------------

void CTestPatternDlg::OnGridCheck()
{
    UpdateData(TRUE);
    EnableGridControls();
}

void CTestPatternDlg::OnGridChoice(UINT id)
{
    CComboBox& list = id == kLineWidthList ? m_lineWidthList : id == kHIntervalList ? m_hIntervalList : m_vIntervalList;
    int selected = list.GetCurSel();
    if (selected < 0)
        return;
    CString text;
    list.GetLBText(selected, text);
    int value = _wtoi(text);
    (id == kLineWidthList ? m_nLineWidth : id == kHIntervalList ? m_nHInterval : m_nVInterval) = value;
    // Writes all the fields, so the other edits also go back to their members' values.
    UpdateData(FALSE);
    Invalidate();
}

// Runs when Enter is pressed in one of the three grid edits, and takes all three at once. Text
// that is not a number reads as 0 and goes through the same clamp.
void CTestPatternDlg::ApplyGridEdits()
{
    // Read without the range check: out-of-range values are clamped, not refused.
    m_nLineWidth = portdialogs::ClampLineWidth(static_cast<int>(GetDlgItemInt(kLineWidthEdit, nullptr, TRUE)));
    m_nHInterval = portdialogs::ClampHorizontalInterval(static_cast<int>(GetDlgItemInt(kHIntervalEdit, nullptr, TRUE)));
    m_nVInterval = portdialogs::ClampVerticalInterval(static_cast<int>(GetDlgItemInt(kVIntervalEdit, nullptr, TRUE)));
    // A clamped value need not be in its list: a line width of 5 stays in the edit while the list
    // shows no selection.
    SelectByText(m_lineWidthList, m_nLineWidth);
    SelectByText(m_hIntervalList, m_nHInterval);
    SelectByText(m_vIntervalList, m_nVInterval);
    UpdateData(FALSE);
    Invalidate();
}

BOOL CTestPatternDlg::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        return TRUE;  // Esc does not close the dialog
    // Enter is swallowed wherever the focus is, so it never presses the default button and closes
    // the dialog. The parent test limits the grid update to direct children of this dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        int id = ::GetDlgCtrlID(pMsg->hwnd);
        if (::GetParent(pMsg->hwnd) == m_hWnd && (id == kLineWidthEdit || id == kHIntervalEdit || id == kVIntervalEdit))
            ApplyGridEdits();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- Preview ----------------------------------------------------------------------------

void CTestPatternDlg::OnColourChosen()
{
    Invalidate();
}

void CTestPatternDlg::PlaceWindow()
{
    PlaceFoldOutWindow(*this, m_bPreviewOpen, kPanelLine, kPreviewFrame);
}

void CTestPatternDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        PlaceWindow();
}

void CTestPatternDlg::OnPreview()
{
    // The flag changes first because both the placement and the new button label are taken from
    // it.
    m_bPreviewOpen = !m_bPreviewOpen;
    PlaceWindow();
    RelabelFoldButton(*this, kPreviewButton, m_bPreviewOpen);
}

void CTestPatternDlg::DrawPreview(CDC& dc)
{
    CWnd* frame = GetDlgItem(kPreviewFrame);
    CRect area;
    frame->GetClientRect(&area);
    // The device context belongs to the dialog, so the frame's client area is converted to dialog
    // coordinates before drawing.
    frame->MapWindowPoints(this, &area);
    dc.FillSolidRect(&area, m_backgroundColour.GetColor());
    if (!m_bGrid)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, m_nLineWidth, m_lineColour.GetColor());
    // The earlier object is selected back at the end, since GDI cannot properly delete a pen that
    // is still selected, and this pen is destroyed on return.
    CGdiObject* old = dc.SelectObject(&pen);
    for (int x : portdialogs::GridLinePositions(area.left, area.Width(), m_nLineWidth, m_nHInterval)) {
        // LineTo leaves out its end point, so ending at area.bottom, one past the last row, covers
        // the full height.
        dc.MoveTo(x, area.top);
        dc.LineTo(x, area.bottom);
    }
    for (int y : portdialogs::GridLinePositions(area.top, area.Height(), m_nLineWidth, m_nVInterval)) {
        dc.MoveTo(area.left, y);
        dc.LineTo(area.right, y);
    }
    dc.SelectObject(old);
}

void CTestPatternDlg::OnPaint()
{
    // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    DrawPreview(dc);
}
