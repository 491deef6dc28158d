// Dlg3DSync.cpp: the 3D sync card settings dialog and its channel page.
#include "ports/Dlg3DSync.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/PortCaches.h"
#include "link/CommunicateManagerOverlay.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "res/peripherals_ids.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Edits the settings of the 3D sync channels, with one page window serving every tab. The outer
// dialog makes a tab per cached channel and, on a tab change, fills the page from the cache and
// moves m_nPort, which picks the channel that later commands address. The page's write handlers
// look up the cached record, send the new value through the overlay command set and store it in
// the cache only once the link returns 0. Detection reads into a copy, so it changes what is shown
// but not the cache.
constexpr char kPageSection[] = "Dlg3DsyncPort";
constexpr char kDialogSection[] = "Dlg3DSync";
constexpr int kSyncFrame = 7;  // "<pT,...": a 3D-sync channel
// Indexed by list item: the first item stands for value 1 and the second for 0, so the source list
// must be filled in this same order.
constexpr int kSourceValues[] = {1, 0, 2, 3};

C3dSyncPortManager& Cache() { return *Get3dSyncPortManager(); }

int CachedChannelCount() { return static_cast<int>(Cache().m_ports.GetSize()); }

// The port record as the ten values the link reads into.
void ToValues(const tag3dSyncPort& record, int (&values)[10]) { std::memcpy(values, &record, sizeof values); }
// Both copies go by layout: the record must begin with ten ints in the link's order, so reordering
// the fields of tag3dSyncPort would mix up the values.
void FromValues(const int (&values)[10], tag3dSyncPort& record) { std::memcpy(&record, values, sizeof values); }

// The new value a spin notification asks for: up (delta -1) adds one, down
// subtracts one but stays at 0 or above. Up from the largest int stays there
// (a value read from the processor or typed may be that large; one more
// would wrap to a negative delay).
int SpunValue(int value, int delta)
{
    // Only the sign of delta counts, so a larger spin step still moves the value by one.
    if (delta < 0)
        return value == std::numeric_limits<int>::max() ? value : value + 1;
    if (delta > 0)
        return std::max(value - 1, 0);
    return value;
}

} // namespace

// ---- CDlg3DsyncPort

BEGIN_MESSAGE_MAP(CDlg3DsyncPort, CDialog)
    ON_BN_CLICKED(IDC_3D_APPLY_MODE, OnApplyMode)
    ON_BN_CLICKED(IDC_3D_APPLY_DELAY, OnApplyDelay)
    ON_BN_CLICKED(IDC_3D_DETECT, OnDetect)
    ON_CBN_SELCHANGE(IDC_3D_POLARITY, OnPolarityChanged)
    ON_CBN_SELCHANGE(IDC_3D_EDGE, OnEdgeChanged)
    ON_NOTIFY(UDN_DELTAPOS, IDC_3D_DELAY_SPIN, OnDelaySpin)
    ON_NOTIFY(UDN_DELTAPOS, IDC_3D_WIDTH_SPIN, OnWidthSpin)
END_MESSAGE_MAP()

CDlg3DsyncPort::CDlg3DsyncPort(CWnd* pParent) : CDialog(IDD, pParent), m_nPort(1) {}

void CDlg3DsyncPort::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_3D_VERSION, m_version);
    DDX_Control(pDX, IDC_3D_SIGNAL, m_signal);
    DDX_Control(pDX, IDC_3D_HIGH, m_high);
    DDX_Control(pDX, IDC_3D_LOW, m_low);
    DDX_Control(pDX, IDC_3D_SOURCE, m_source);
    DDX_Control(pDX, IDC_3D_MODE, m_mode);
    DDX_Control(pDX, IDC_3D_DELAY, m_delay);
    DDX_Control(pDX, IDC_3D_POLARITY, m_polarity);
    DDX_Control(pDX, IDC_3D_WIDTH, m_width);
    DDX_Control(pDX, IDC_3D_EDGE, m_edge);
}

int CDlg3DsyncPort::SourceItemOfValue(int value)
{
    for (int item = 0; item < 4; ++item)
        if (kSourceValues[item] == value)
            return item;
    // No item has this value; passed to SetCurSel, -1 leaves the list without a selection.
    return -1;
}

int CDlg3DsyncPort::SourceValueOfItem(int item)
{
    // A list without a selection (-1) gives source 0.
    return item >= 0 && item < 4 ? kSourceValues[item] : 0;
}

BOOL CDlg3DsyncPort::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto fill = [](CComboBox& list, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            list.AddString(GetLanguageText(kPageSection, key));
        list.SetCurSel(0);
    };
    // Item order matters: the source list follows kSourceValues, while in the other lists the item
    // index is itself the value stored in the record.
    fill(m_source, {"strInputSource2", "strInputSource1", "strInputSource3", "strInputSource4"});
    fill(m_mode, {"strOutputMode1", "strOutputMode2", "strOutputMode3", "strOutputMode4", "strOutputMode5"});
    fill(m_polarity, {"strInvert1", "strInvert2"});
    fill(m_edge, {"strDege1", "strDege2"});
    // This runs inside Create, so m_nPort must be set before the page is created.
    OnDetect();
    return TRUE;
}

tag3dSyncPort* CDlg3DsyncPort::CachedRecord()
{
    // Ports count from 1 and the array from 0: port 2 is m_ports[1]. With an empty cache every
    // port is out of range, and the handlers return without doing anything.
    if (m_nPort < 1 || m_nPort > CachedChannelCount())
        return nullptr;
    // Points into the cache itself, so what a handler stores here is what a later tab change
    // shows.
    return &Cache().m_ports[m_nPort - 1];
}

int CDlg3DsyncPort::EditValue(const CEdit& edit)
{
    CString text;
    edit.GetWindowText(text);
    // An empty box or text that doesn't start with a number gives 0; "12ab" gives 12.
    return _wtoi(text);
}

void CDlg3DsyncPort::SetEditValue(CEdit& edit, int value)
{
    CString text;
    text.Format(L"%d", value);
    edit.SetWindowText(text);
}

void CDlg3DsyncPort::EnableModeFields(int mode)
{
    // Pulse width belongs to mode 3 and the edge to modes 1 and 2; any other mode disables both.
    m_width.EnableWindow(mode == 3);
    m_edge.EnableWindow(mode == 1 || mode == 2);
}

void CDlg3DsyncPort::ShowApplyFailed()
{
    AfxMessageBox(GetLanguageText(kPageSection, "strMessBox1"), MB_ICONERROR);
}

// The section only selects the signal text. SetCurSel sends no CBN_SELCHANGE, so filling the lists
// doesn't start a write.
void CDlg3DsyncPort::FillFromRecord(const tag3dSyncPort& record, const char* section)
{
    CString text;
    // Shown in hexadecimal: version 18 appears as 0X12.
    text.Format(L"0X%x", record.version);
    m_version.SetWindowText(text);
    m_signal.SetWindowText(GetLanguageText(section, record.inputSignal == 0 ? "strNoSignal" : "strHasSignal"));
    SetEditValue(m_high, record.highDuration);
    SetEditValue(m_low, record.lowDuration);
    m_source.SetCurSel(SourceItemOfValue(record.inputSource));
    m_mode.SetCurSel(record.outputMode);
    SetEditValue(m_delay, record.outputDelay);
    m_polarity.SetCurSel(record.outputInverted);
    if (record.outputMode == 3)
        SetEditValue(m_width, record.pulseWidth);
    else
        m_width.SetWindowText(L"");
    m_edge.SetCurSel(record.outputMode == 1 || record.outputMode == 2 ? record.syncEdge : -1);
    EnableModeFields(record.outputMode);
}

void CDlg3DsyncPort::OnDetect()
{
    tag3dSyncPort* cached = CachedRecord();
    if (!cached)
        return;
    // Read into a copy: the cache keeps what was read at start-up.
    tag3dSyncPort record = *cached;
    COverlayCommandSet* link = GetOverlayCommandSet();
    int version = 0, signal = 0, high = 0, low = 0;
    // The two reads succeed or fail independently; if this one fails, these four fields keep their
    // cached values.
    if (link->Get3DSyncSettings(static_cast<UINT>(m_nPort), kSyncFrame, version, signal, high, low) == 0) {
        record.version = version;
        record.inputSignal = signal;
        record.highDuration = high;
        record.lowDuration = low;
    }
    int values[10];
    // The array starts with the cached values and whatever the first read brought. If the second
    // read fails, the array is dropped and the record stays as it is.
    ToValues(record, values);
    if (link->Get3DSyncPort(static_cast<UINT>(m_nPort), kSyncFrame, values) == 0)
        FromValues(values, record);
    FillFromRecord(record, kPageSection);
}

void CDlg3DsyncPort::OnApplyMode()
{
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    int source = SourceValueOfItem(m_source.GetCurSel());
    int mode = m_mode.GetCurSel();
    // On failure the cached mode and the enabled state of the fields stay as they were.
    if (GetOverlayCommandSet()->Set3DSyncMode(static_cast<UINT>(m_nPort), kSyncFrame, source, mode) != 0) {
        ShowApplyFailed();
        return;
    }
    record->inputSource = source;
    record->outputMode = mode;
    EnableModeFields(mode);
}

void CDlg3DsyncPort::OnApplyDelay()
{
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    int delay = EditValue(m_delay);
    int width = EditValue(m_width);
    COverlayCommandSet* link = GetOverlayCommandSet();
    // The delay is sent and stored first, so a failed width write afterwards still leaves the new
    // delay in the cache.
    if (link->Set3DSyncDelay(static_cast<UINT>(m_nPort), kSyncFrame, delay) != 0) {
        ShowApplyFailed();
        return;
    }
    record->outputDelay = delay;
    // This tests the cached mode, not the list's selection: picking mode 3 without applying it
    // sends no width.
    if (record->outputMode != 3)
        return;
    if (link->Set3DSyncWidth(static_cast<UINT>(m_nPort), kSyncFrame, width) != 0) {
        ShowApplyFailed();
        return;
    }
    record->pulseWidth = width;
}

void CDlg3DsyncPort::OnPolarityChanged()
{
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    int polarity = m_polarity.GetCurSel();
    // Picking the value already recorded sends nothing.
    if (polarity == record->outputInverted)
        return;
    if (GetOverlayCommandSet()->Set3DSyncV(static_cast<UINT>(m_nPort), kSyncFrame, polarity) != 0) {
        ShowApplyFailed();
        return;
    }
    record->outputInverted = polarity;
}

void CDlg3DsyncPort::OnEdgeChanged()
{
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    int edge = m_edge.GetCurSel();
    if (edge == record->syncEdge)
        return;
    if (GetOverlayCommandSet()->Set3DSyncG(static_cast<UINT>(m_nPort), kSyncFrame, edge) != 0) {
        ShowApplyFailed();
        return;
    }
    record->syncEdge = edge;
}

void CDlg3DsyncPort::OnDelaySpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    // The step starts from the box, not the cache: with 10 cached and 20 typed, one step up sends
    // 21.
    const int old = EditValue(m_delay);
    const int value = SpunValue(old, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    if (GetOverlayCommandSet()->Set3DSyncDelay(static_cast<UINT>(m_nPort), kSyncFrame, value) != 0) {
        ShowApplyFailed();
        // Rewrites the box from the parsed number, so an empty box becomes 0.
        SetEditValue(m_delay, old);
        return;
    }
    record->outputDelay = value;
    SetEditValue(m_delay, value);
}

void CDlg3DsyncPort::OnWidthSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    tag3dSyncPort* record = CachedRecord();
    if (!record)
        return;
    const int old = EditValue(m_width);
    const int value = SpunValue(old, reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta);
    // In other modes the width is neither sent nor stored; only the box changes.
    if (record->outputMode == 3) {
        if (GetOverlayCommandSet()->Set3DSyncWidth(static_cast<UINT>(m_nPort), kSyncFrame, value) != 0) {
            ShowApplyFailed();
            SetEditValue(m_width, old);
            return;
        }
        record->pulseWidth = value;
    }
    SetEditValue(m_width, value);
}

// ---- CDlg3DSync

BEGIN_MESSAGE_MAP(CDlg3DSync, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_3D_SYNC_TAB, OnTabChanged)
END_MESSAGE_MAP()

CDlg3DSync::CDlg3DSync(CWnd* pParent) : CDialog(IDD, pParent), m_pPage(nullptr) {}

CDlg3DSync::~CDlg3DSync()
{
    // The dialog owns the page; the pointer is still null if OnInitDialog never ran, which delete
    // accepts.
    delete m_pPage;
}

void CDlg3DSync::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_3D_SYNC_TAB, m_tab);
}

BOOL CDlg3DSync::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect area;
    m_tab.GetClientRect(&area);
    // Leaves a margin of 5 at the sides and bottom and 22 at the top for the tab labels: a 300 by
    // 200 client area gives a page of 290 by 173.
    area.left += 5;
    area.top += 22;
    area.right -= 5;
    area.bottom -= 5;
    const CString prefix = GetLanguageText(kDialogSection, "str3DPort");
    const int channels = CachedChannelCount();
    for (int i = 0; i < channels; ++i) {
        CString text;
        text.Format(L"%s%d", static_cast<LPCWSTR>(prefix), i + 1);
        m_tab.InsertItem(i, text);
    }
    m_pPage = new CDlg3DsyncPort();
    m_pPage->m_nPort = 1;
    // The tab control is the parent, so area, already in its client coordinates, can go to
    // MoveWindow unchanged.
    m_pPage->Create(CDlg3DsyncPort::IDD, &m_tab);
    m_pPage->MoveWindow(&area);
    m_pPage->ShowWindow(SW_SHOW);
    // What shows at opening is the cached record, not what the page's own
    // detection read.
    if (channels > 0)
        m_pPage->FillFromRecord(Cache().m_ports[0], kDialogSection);
    return TRUE;
}

void CDlg3DSync::OnTabChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    const int tab = m_tab.GetCurSel();
    if (!m_pPage || tab < 0 || tab >= CachedChannelCount())
        return;
    // Shows the cached values without a read from the link; OnDetect does that on request.
    m_pPage->FillFromRecord(Cache().m_ports[tab], kDialogSection);
    // Without this, later writes and detection would still address the previous tab's channel.
    m_pPage->m_nPort = tab + 1;
}
