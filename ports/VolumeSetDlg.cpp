// VolumeSetDlg.cpp: CVolumeSetDlg and CVideoProDlg (see VolumeSetDlg.h).
#include "ports/VolumeSetDlg.h"

#include "app/LanguageText.h"
#include "link/CommunicateManagerPort.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "ports/PortCommandHelpers.h"
#include "res/volume_video_ids.h"

#include <commctrl.h>

// ---- CVolumeSetDlg ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVolumeSetDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CVolumeSetDlg, CDialogEx)
    ON_NOTIFY(NM_RELEASEDCAPTURE, IDC_VOLUME_SLIDER, OnSliderReleased)
END_MESSAGE_MAP()

CVolumeSetDlg::CVolumeSetDlg(const std::string& address, CWnd* pParent)
    : CDialogEx(IDD_VOLUME_SET, pParent), m_address(address)
{
}

// The base OnInitDialog triggers this exchange, which attaches m_slider and m_value to their
// controls. Neither member can be used before that call returns.
void CVolumeSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOLUME_SLIDER, m_slider);
    DDX_Control(pDX, IDC_VOLUME_VALUE, m_value);
}

BOOL CVolumeSetDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The range is set before the position, because a slider holds its position within its current
    // range.
    m_slider.SetRange(0, 100, FALSE);
    // When the read fails, the slider and the text stay as the template made them and m_nVolume
    // keeps its -1.
    if (std::optional<int> volume = GetAudioCommandHelper().ReadVolume(m_address)) {
        m_slider.SetPos(*volume);
        CString text;
        text.Format(L"%d", *volume);
        m_value.SetWindowText(text);
        m_nVolume = *volume;
    }
    return TRUE;
}

// The notification comes when the mouse lets go of the slider, so the number does not follow the
// drag. Nothing is sent to the port here; that waits for OnOK.
void CVolumeSetDlg::OnSliderReleased(NMHDR*, LRESULT* pResult)
{
    CString text;
    text.Format(L"%d", m_slider.GetPos());
    m_value.SetWindowText(text);
    *pResult = 0;
}

void CVolumeSetDlg::OnOK()
{
    // The slider's position, whether or not its text was brought up to date;
    // a refused write is not reported.
    const int position = m_slider.GetPos();
    GetAudioCommandHelper().WriteVolume(m_address, position);
    // Stored without looking at the write's outcome, so the caller sees the volume asked for.
    // After a cancel, m_nVolume still holds what OnInitDialog read.
    m_nVolume = position;
    // Ends the dialog directly in place of the base OnOK. The slider has to be read before this,
    // while its window exists.
    EndDialog(IDOK);
}

// ---- CVideoProDlg -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CVideoProDlg, CDialog)

BEGIN_MESSAGE_MAP(CVideoProDlg, CDialog)
    ON_BN_CLICKED(IDC_VIDEO_PRO_SET, OnSet)
END_MESSAGE_MAP()

namespace {

// The list's entries, the same in every language, and the codes they send.
const struct {
    // Row order matters: the list shows these texts in table order, and ColorSpaceCode uses the
    // selected position as the index here. A row moved in one place but not the other would send
    // another row's code.
    const wchar_t* text;
    int code;
} kColorSpaces[] = {
    {L"默认CSC功能", 255},
    {L"关闭CSC功能", 240},
    {L"YpbPr601(0~255->RGB(0~255)", 2},
    {L"YpbPr701(0~255)->RGB(0~255)", 3},
    {L"YpbPr601(16~235)->RGB(0~255)", 18},
    {L"YpbPr701(16~235)->RGB(0~255)", 19},
    {L"RGB(16~235)->RGB(0~255)", 0},
};
constexpr int kColorSpaceCount = static_cast<int>(sizeof(kColorSpaces) / sizeof(kColorSpaces[0]));
constexpr int kInputAddress = 2;

} // namespace

CVideoProDlg::CVideoProDlg(CWnd* pParent) : CDialog(IDD_VIDEO_PRO, pParent) {}

// Position 0 gives 255 and position 4 gives 18, while 7, one past the last row, comes back as 7.
int CVideoProDlg::ColorSpaceCode(int position)
{
    return position >= 0 && position < kColorSpaceCount ? kColorSpaces[position].code : position;
}

void CVideoProDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VIDEO_PRO_LIST, m_list);
}

BOOL CVideoProDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template's list entries: a dialog template cannot carry them, so
    // they are added here, in their fixed order.
    if (m_list.GetCount() == 0)
        for (const auto& entry : kColorSpaces)
            m_list.AddString(entry.text);
    // The first row is preselected whatever conversion the input now uses, as the current setting
    // is not read.
    m_list.SetCurSel(0);
    return TRUE;
}

// Sends the selected row's code at once and leaves the dialog open, so another conversion can be
// tried. Only a result of -1 brings up the error box; success shows nothing.
void CVideoProDlg::OnSet()
{
    const int code = ColorSpaceCode(m_list.GetCurSel());
    // m_nPortNumber must be set by the opener before this, otherwise the command goes out for port
    // 0.
    const int result = GetPortCommandSet()->WriteInputColorSpace(static_cast<UINT>(m_nPortNumber), kInputAddress, code);
    if (result == -1)
        AfxShowMessageBox(m_hWnd, GetLanguageText("SourcePropertyDlg", "strMessBox10"),
                          GetLanguageText("SourcePropertyDlg", "strMessBox11"), MB_OK | MB_ICONERROR);
}
