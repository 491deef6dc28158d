// DlgRecordSet.cpp: the preview card settings (see DlgRecordSet.h).
#include "preview/DlgRecordSet.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerOverlay.h"
#include "media/RecordCardCtrl.h"
#include "preview/PreviewFrameServices.h"
#include "preview/PreviewLayout.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "res/preview_ids.h"

#include "app/UpperWindows.h"
#include "wall/DrawWndPage.h"
#include "wall/WallViewHost.h"

using namespace previewlayout;

namespace {

constexpr int kNoAddress = 1;    // a frame without an address prefix
constexpr int kCardAddress = 6;  // a preview card by its number

// Callers pass the zero-based card index, so the card on the first tab is kept under "0", while
// commands to that same card carry number 1.
CString QualityKey(int card)
{
    CString key;
    key.Format(L"%d", card);
    return key;
}

int ReadQuality(int card) { return CSysConfManager().GetInt(L"RecordQuality", QualityKey(card), 1); }

void PlainBox(const CString& text) { AfxMessageBox(text, MB_OK); }

// Reads four consecutive ints from the given position of a network block. Each is cut to its low
// eight bits: 192 stays 192, 256 would show as 0.
void SetAddress(CIPAddressCtrl& control, const int* bytes)
{
    control.SetAddress(BYTE(bytes[0]), BYTE(bytes[1]), BYTE(bytes[2]), BYTE(bytes[3]));
}

// The control hands out bytes while the network block holds ints, hence the detour through b. What
// lands in the block is therefore between 0 and 255.
void GetAddress(CIPAddressCtrl& control, int* bytes)
{
    BYTE b[4] = {};
    control.GetAddress(b[0], b[1], b[2], b[3]);
    for (int i = 0; i < 4; ++i)
        bytes[i] = b[i];
}

// Offsets of the parts of a card's network block.
constexpr int kMac = 0, kIp = 6, kMask = 10, kGateway = 14;

} // namespace

// ---- The page ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgRecordChild, CDialog)

BEGIN_MESSAGE_MAP(CDlgRecordChild, CDialog)
END_MESSAGE_MAP()

CDlgRecordChild::CDlgRecordChild(CWnd* pParent) : CDialog(IDD_RECORD_CHILD, pParent) {}

void CDlgRecordChild::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RECORD_IP, m_ip);
    DDX_Control(pDX, IDC_RECORD_GATEWAY, m_gateway);
    DDX_Control(pDX, IDC_RECORD_MASK, m_mask);
    DDX_Control(pDX, IDC_RECORD_MAC, m_mac);
    DDX_Control(pDX, IDC_RECORD_ENCODING, m_encoding);
    DDX_Control(pDX, IDC_RECORD_RATE, m_rate);
    DDX_Control(pDX, IDC_RECORD_DELAY, m_delay);
    DDX_Control(pDX, IDC_RECORD_RESOLUTION, m_resolution);
    DDX_Control(pDX, IDC_RECORD_MAX_PREVIEW, m_maxPreview);
    DDX_Control(pDX, IDC_RECORD_QUALITY, m_quality);
}

BOOL CDlgRecordChild::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the combo box members to their windows.
    // The lists can only be filled after it.
    CDialog::OnInitDialog();
    KeepAddressDotsOnTextLine(m_hWnd);
    // The order of the entries matters: OnSetup stores the entry index plus one as the codec, so
    // h.264 gives 1 and h.265 gives 2.
    m_encoding.AddString(L"h.264");
    m_encoding.AddString(L"h.265");
    m_encoding.SetCurSel(0);
    // As with the encoding, the position counts: the three rates become bitRate 1, 2 and 3 in
    // OnSetup.
    for (const char* key : {"strRate1", "strRate2", "strRate3"})
        m_rate.AddString(GetLanguageText("DlgRecordChild", key));
    m_rate.SetCurSel(0);
    // OnSetup hands only the entry index to ApplyResolution, so a reordered or added entry has to
    // be matched there and in ResolutionEntry.
    m_resolution.AddString(L"1920*1080@60Hz");
    m_resolution.AddString(L"2560*1440@30Hz");
    m_resolution.SetCurSel(0);
    for (const wchar_t* entry : {L"4", L"8", L"16", L"32", L"64"})
        m_maxPreview.AddString(entry);
    // Index 2 preselects "16". ShowCard replaces this default as soon as there is a card to show.
    m_maxPreview.SetCurSel(2);
    for (const char* key : {"strCombo1", "strCombo2", "strCombo3"})
        m_quality.AddString(GetLanguageText("DlgRecordChild", key));
    m_quality.SetCurSel(0);
    return TRUE;
}

// ---- The dialog ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgRecordSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgRecordSet, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_RECORD_TABS, OnTabChanged)
    ON_BN_CLICKED(IDC_RECORD_SETUP, OnSetupClicked)
END_MESSAGE_MAP()

CDlgRecordSet::CDlgRecordSet(int cardCount, CWnd* pParent)
    : CDialog(IDD_RECORD_SET, pParent), m_cardCount(cardCount), m_page(new CDlgRecordChild)
{
}

// The dialog owns the page object from its constructor on. The page's window comes later, in
// OnInitDialog.
CDlgRecordSet::~CDlgRecordSet() { delete m_page; }

void CDlgRecordSet::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RECORD_TABS, m_tabs);
}

BOOL CDlgRecordSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    CRect area;
    m_tabs.GetClientRect(&area);
    // The page lies inside the tab control and is inset from its client area: 400 by 300 leaves
    // the rectangle from (5, 22) to (395, 295).
    area.left += 5, area.top += 22, area.right -= 5, area.bottom -= 5;
    const CString title = GetLanguageText("DlgRecordSet", "strRecordCard");
    for (int i = 0; i < m_cardCount; ++i) {
        CString caption;
        // Captions count from 1, tab indexes from 0: tab 0 carries the number 1.
        caption.Format(L"%s%d", title.GetString(), i + 1);
        m_tabs.InsertItem(i, caption);
    }
    // A single page window serves all tabs. Changing the tab only refills it through ShowCard, so
    // entries not yet applied with Setup are replaced by the stored values of the other card.
    m_page->Create(IDD_RECORD_CHILD, &m_tabs);
    m_page->MoveWindow(&area);
    m_page->ShowWindow(SW_SHOW);
    LoadCards();
    return TRUE;
}

// Shows the first card and then records the state of each card, which OnSetup compares with the
// page to find out what changed. The four lists grow together, so one card index fits them all.
void CDlgRecordSet::LoadCards()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    // Without cards the lists stay empty, and the range check in OnSetup then returns before
    // touching them.
    if (ctrl->cards.empty())
        return;
    ShowCard(0);
    for (const recordCard* card : ctrl->cards) {
        // The block has room for 18 ints: six for the MAC, then four each for IP, mask and
        // gateway. The card's network array must not be longer than that.
        std::array<int, 18> block;
        std::copy(std::begin(card->network), std::end(card->network), block.begin());
        m_netBlocks.push_back(block);
        // Combo box entries are kept here, not card values, so that OnSetup can compare them
        // directly with GetCurSel.
        m_encodingSel.push_back(EncodingEntry(card->codec));
        m_rateSel.push_back(RateEntry(card->bitRate));
        m_resolutionSel.push_back(ResolutionEntry(card->width, card->height, card->refreshRate));
    }
}

// The index is zero-based like the tabs. An index outside the card list, such as the -1 of a tab
// control without a selection, leaves the page as it is.
void CDlgRecordSet::ShowCard(int index)
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    if (index < 0 || index >= static_cast<int>(ctrl->cards.size()))
        return;
    recordCard& card = *ctrl->cards[index];
    SetAddress(m_page->m_ip, card.network + kIp);
    SetAddress(m_page->m_gateway, card.network + kGateway);
    SetAddress(m_page->m_mask, card.network + kMask);
    m_page->m_mac.SetWindowText(FormatMac(card.network + kMac).c_str());
    m_page->m_encoding.SetCurSel(EncodingEntry(card.codec));
    m_page->m_rate.SetCurSel(RateEntry(card.bitRate));
    m_page->m_resolution.SetCurSel(ResolutionEntry(card.width, card.height, card.refreshRate));
    m_page->m_maxPreview.SetCurSel(GridEntry(card.rows, card.columns));
    m_page->m_delay.SetCurSel(0);
    // The quality comes from the settings, not from the processor, and is copied into the card on
    // each display.
    card.recordQuality = ReadQuality(index);
    // SetCurSel with -1 would clear the box, so a negative entry is not passed on.
    int entry = QualityEntry(card.recordQuality);
    if (entry >= 0)
        m_page->m_quality.SetCurSel(entry);
}

void CDlgRecordSet::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    // TCN_SELCHANGE arrives after the selection has moved, so GetCurSel already names the new tab.
    ShowCard(m_tabs.GetCurSel());
    *pResult = 0;
}

// Copies the page into the selected card and sends the network, encoding, rate and resolution only
// where they differ from the recorded state. The grid is sent on each run. Afterwards the wall's
// video windows are recreated, the preview is stopped, the source tree is refilled and the quality
// is saved.
void CDlgRecordSet::OnSetup()
{
    CRecordCardCtrl* ctrl = GetRecordCardCtrl();
    // In these two modes nothing is read or sent. Closing the single-signal window sets mode 1,
    // opening it sets mode 3.
    if (ctrl->previewMode == 1 || ctrl->previewMode == 2) {
        CString text;
        text.LoadString(108);
        PlainBox(text);
        return;
    }
    // The page's exchange only binds controls and carries no values, so each value below is read
    // from its control.
    m_page->UpdateData(TRUE);
    const int i = m_tabs.GetCurSel();
    // Without a selected tab (no preview card) there is no card to apply to.
    if (i < 0 || i >= static_cast<int>(ctrl->cards.size()) || i >= static_cast<int>(m_netBlocks.size()))
        return;
    recordCard& card = *ctrl->cards[i];
    COverlayCommandSet* link = GetOverlayCommandSet();
    const UINT number = static_cast<UINT>(i + 1);

    // Clearing first matters for a short MAC: with two pieces, only the first two bytes are filled
    // and the other four stay 0.
    std::fill(std::begin(card.network), std::end(card.network), 0);
    GetAddress(m_page->m_ip, card.network + kIp);
    GetAddress(m_page->m_gateway, card.network + kGateway);
    GetAddress(m_page->m_mask, card.network + kMask);
    CString macText;
    m_page->m_mac.GetWindowText(macText);
    // Only six MAC bytes exist: further pieces are ignored.
    std::vector<std::wstring> pieces = MacPieces(macText.GetString());
    for (size_t k = 0; k < pieces.size() && k < 6; ++k)
        card.network[kMac + k] = HexTextToInt(pieces[k].c_str());
    // The block is compared and sent as a whole: one changed address byte writes all of the card's
    // network settings.
    if (!std::equal(std::begin(card.network), std::end(card.network), m_netBlocks[i].begin())) {
        if (GetDeviceCommandSet()->WriteCardNetworkSettings(0, kCardAddress, number, card.network) != 0)
            PlainBox(L"Set WNET Fail!");
        std::copy(std::begin(card.network), std::end(card.network), m_netBlocks[i].begin());
    }

    const int encoding = m_page->m_encoding.GetCurSel();
    card.codec = encoding + 1;
    if (encoding != m_encodingSel[i]) {
        // The third argument tells the settings apart: 1 goes with the codec, 2 with the bit rate,
        // 4 with the resolution.
        if (link->SetMonitorTable(number, kCardAddress, 1, card.codec, 0, 0) != 0)
            PlainBox(L"Set SMNT Fail!");
        m_encodingSel[i] = encoding;
    }
    const int rate = m_page->m_rate.GetCurSel();
    card.bitRate = rate + 1;
    if (rate != m_rateSel[i]) {
        if (link->SetMonitorTable(number, kCardAddress, 2, card.bitRate, 0, 0) != 0)
            PlainBox(L"Set SMNT Fail!");
        m_rateSel[i] = rate;
    }
    const int resolution = m_page->m_resolution.GetCurSel();
    // The card gets its new width, height and refresh rate before the comparison, because the
    // command below sends them from the card.
    ApplyResolution(resolution, card.width, card.height, card.refreshRate);
    if (resolution != m_resolutionSel[i]) {
        if (link->SetMonitorTable(number, kCardAddress, 4, card.refreshRate, card.width, card.height) != 0)
            PlainBox(L"Set SMNT Fail!");
        m_resolutionSel[i] = resolution;
    }
    // No earlier grid is recorded, so rows and columns go out on each Setup, even when unchanged.
    ApplyGrid(m_page->m_maxPreview.GetCurSel(), card.rows, card.columns);
    if (link->SetMonitorPort(0, kNoAddress, i + 1, card.rows, card.columns) != 0)
        PlainBox(L"Set SMNT Fail!");

    // FromHandlePermanent finds only windows that have a lasting CWnd object and otherwise gives
    // null. The cast keeps null as null, so the rebuild is skipped without a wall view.
    auto* view = dynamic_cast<CWallViewHost*>(CWnd::FromHandlePermanent(GetWallViewHandle()));
    if (CDrawWndPage* page = view != nullptr ? view->GetWallPage() : nullptr)
        for (int wall = 0; wall < kWallCount; ++wall)
            page->RecreateVideoWindows(wall);
    GetPreviewFrameServices().StopRecordPreview();
    GetPreviewFrameServices().FillSourceTree();

    ApplyQuality(m_page->m_quality.GetCurSel(), card.recordQuality);
    // Stored under the same zero-based key that ShowCard reads. No command to the card carries the
    // quality here.
    CSysConfManager().SetInt(L"RecordQuality", QualityKey(i), card.recordQuality);
    PlainBox(GetLanguageText("InCutDlg", "strMessBox1"));
}
