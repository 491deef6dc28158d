// SourcePropertyDlg.cpp: the signal properties dialog (see SourcePropertyDlg.h).
#include "ports/SourcePropertyDlg.h"

#include "app/LanguageText.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "link/CommunicateManagerPort.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "ports/PortDialogRules.h"
#include "ports/PortDialogSupport.h"

using portdialogs::ClampInt;

namespace {

// Shows and adjusts the picture, sampling, phase and colour space settings of one input port
// through the port command set. The array m_values stands between the parts: sliders and edits are
// filled from it, and the commands take their values from it and put their answers into it. Moving
// a slider changes only the dialog; releasing it sends the picture or sampling values, and the
// buttons read, restore or apply one group. The sampling sliders have no fixed range but move
// around m_centres, so new sampling values have to pass through RecentreSampling.
const char kSection[] = "SourcePropertyDlg";
constexpr int kInputAddress = 2;  // "<%dX,"
constexpr int kColourSpaceList = 1195;

// Per slider: its id, its edit, range and tick spacing (the sampling
// sliders' ranges follow their centres).
struct SliderSpec {
    int id, edit, low, high, tick;
};
// Rows are found by slider index, the same index that m_sliders, m_values and kDefaults use, so a
// row can move only together with its entries there.
const SliderSpec kSliders[CSourcePropertyDlg::kSliderCount] = {
    {1164, 1184, 0, 100, 5},  {1165, 1185, 0, 100, 5},  {1166, 1186, 0, 32, 1},   {1171, 1192, -20, 20, 1},
    {1167, 1187, 0, 100, 5},  {1168, 1188, 0, 100, 5},  {1169, 1193, 0, 100, 5},  {1170, 1194, 0, 100, 5},
    {1172, 1189, 0, 255, 10}, {1173, 1190, 0, 255, 10}, {1174, 1191, 0, 255, 10},
};
const int kDefaults[CSourcePropertyDlg::kSliderCount] = {50, 50, 16, 0, 0, 0, 0, 0, 100, 100, 100};

CString Text(const char* key) { return GetLanguageText(kSection, key); }

bool IsComposite(int code) { return code == 0 || (code >= 32 && code <= 35); }

} // namespace

BEGIN_MESSAGE_MAP(CSourcePropertyDlg, CDialog)
    ON_WM_SHOWWINDOW()
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_SLIDER_RELEASED, OnSliderReleased)
    ON_BN_CLICKED(1007, OnPictureRestore)
    ON_BN_CLICKED(1008, OnPictureDetect)
    ON_BN_CLICKED(1009, OnPictureApply)
    ON_BN_CLICKED(1010, OnSamplingRestore)
    ON_BN_CLICKED(1011, OnSamplingAuto)
    ON_BN_CLICKED(1022, OnSamplingDetect)
    ON_BN_CLICKED(1012, OnSamplingApply)
    ON_BN_CLICKED(1013, OnColourSpaceSetup)
    ON_BN_CLICKED(1363, OnPhaseDetect)
    ON_BN_CLICKED(1364, OnPhaseApply)
END_MESSAGE_MAP()

CSourcePropertyDlg::CSourcePropertyDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    // These values fill the sliders and edits until a read from the device replaces them.
    std::copy(std::begin(kDefaults), std::end(kDefaults), m_values);
}

void CSourcePropertyDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kSliderCount; ++i)
        DDX_Control(pDX, kSliders[i].id, m_sliders[i]);
    DDX_Control(pDX, kColourSpaceList, m_colourSpace);
    for (int i = 0; i < kSliderCount; ++i) {
        DDX_Text(pDX, kSliders[i].edit, m_values[i]);
        // The first two and the sliders from kRed on are held to their slider ranges; the others
        // accept whatever number DDX_Text takes.
        if (i == kBrightness || i == kContrast)
            DDV_MinMaxInt(pDX, m_values[i], 0, 100);
        else if (i >= kRed)
            DDV_MinMaxInt(pDX, m_values[i], 0, 255);
    }
}

BOOL CSourcePropertyDlg::OnInitDialog()
{
    // The base call runs the exchange that attaches the slider and combo members, so nothing may
    // use them before it.
    CDialog::OnInitDialog();
    SetDialogSmallIcon(*this);
    CString name;
    CInputManager* inputs = GetInputManager();
    inputs->CopyPortName(inputs->FindIndexByPortNumber(m_nPortNumber), name);
    CString title;
    title.Format(L"%s - %s", Text("strSignalProperty").GetString(), name.GetString());
    SetWindowText(title);
    // The order of the entries matters, because the selection is turned into a code, and back, by
    // its index.
    for (const wchar_t* item : {L"默认CSC功能", L"关闭CSC功能", L"Rec601(0~255->RGB(0~255)", L"Rec701(0~255)->RGB(0~255)",
                                L"Rec601(16~235)->RGB(0~255)", L"Rec701(16~235)->RGB(0~255)", L"RGB(16~235)->RGB(0~255)"})
        m_colourSpace.AddString(item);
    SetupSliders();
    int code = 0;
    // A failed read is not reported here; the list then shows the entry for code 0.
    if (GetPortCommandSet()->ReadInputColorSpace(Port(), kInputAddress, code) != 0)
        code = 0;
    m_colourSpace.SetCurSel(portdialogs::ColourSpaceIndexOfCode(code));
    EnableBySignalType();
    return TRUE;
}

void CSourcePropertyDlg::SetupSliders()
{
    for (int i = 0; i < kSliderCount; ++i) {
        CMySliderCtrl& slider = m_sliders[i];
        slider.SetBuddy(GetDlgItem(kSliders[i].edit), FALSE);
        if (i >= kFirstSampling && i < kFirstSampling + 4) {
            // Sampling sliders take their range from the centre, not from the low and high of
            // kSliders.
            int centre = m_centres[i - kFirstSampling];
            const portdialogs::SamplingRange range = portdialogs::SamplingRangeAround(centre);
            slider.SetRange(range.low, range.high, TRUE);
        } else {
            slider.SetRange(kSliders[i].low, kSliders[i].high, TRUE);
        }
        slider.SetTicFreq(kSliders[i].tick);
        slider.SetPos(m_values[i]);
    }
    WriteEdits();
}

// Controls are only switched off here, never on again, so this suits one call at set-up with a
// signal type that stays fixed. Types 0, 1 and 32 to 35 lose the phase controls, type 2 the
// picture buttons and sliders.
void CSourcePropertyDlg::EnableBySignalType()
{
    auto enable = [this](std::initializer_list<int> ids, bool on) {
        for (int id : ids)
            if (CWnd* item = GetDlgItem(id))
                item->EnableWindow(on);
    };
    if (IsComposite(m_nSignalType) || m_nSignalType == 1)
        enable({1166, 1186, 1363, 1364}, false);
    if (m_nSignalType == 2)
        enable({1007, 1008, 1009, 1164, 1165}, false);
}

void CSourcePropertyDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialog::OnShowWindow(bShow, nStatus);
    if (!bShow)
        return;
    // Only type 0 has its picture values read on showing, while the sampling values are read for
    // each type. Both reads report their own failure, so a silent device can bring up two message
    // boxes.
    if (m_nSignalType == 0)
        OnPictureDetect();
    OnSamplingDetect();
}

BOOL CSourcePropertyDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter does not close the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// ---- Sliders ----------------------------------------------------------------------------

int CSourcePropertyDlg::SliderIndexOf(HWND slider) const
{
    // Controls are matched by window handle, as the scroll notification may bring a different
    // wrapper object; -1 means the window is none of these sliders.
    for (int i = 0; i < kSliderCount; ++i)
        if (m_sliders[i].m_hWnd == slider)
            return i;
    return -1;
}

// Both ends are included. Only the thumbs move; the edits need WriteEdits.
void CSourcePropertyDlg::ShowSliders(int first, int last)
{
    for (int i = first; i <= last; ++i)
        m_sliders[i].SetPos(m_values[i]);
}

void CSourcePropertyDlg::RecentreSampling()
{
    for (int k = 0; k < 4; ++k) {
        int value = m_values[kFirstSampling + k];
        m_centres[k] = value;
        CMySliderCtrl& slider = m_sliders[kFirstSampling + k];
        const portdialogs::SamplingRange range = portdialogs::SamplingRangeAround(value);
        // The range is set before the position, because a trackbar limits a position to the range
        // it has at that moment.
        slider.SetRange(range.low, range.high, TRUE);
        slider.SetPos(value);
    }
}

// Follows the thumb while it is dragged and sends nothing to the device; that waits for
// OnSliderReleased. A null scroll bar or a foreign control is ignored.
void CSourcePropertyDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    int i = pScrollBar ? SliderIndexOf(pScrollBar->m_hWnd) : -1;
    if (i < 0)
        return;
    CMySliderCtrl& slider = m_sliders[i];
    if (i >= kFirstSampling && i < kFirstSampling + 4) {
        int k = i - kFirstSampling;
        // The rule gets the old centre and the thumb position and answers the new value, and a new
        // centre when the range has to move.
        portdialogs::SamplingScroll scroll = portdialogs::ScrollSampling(m_centres[k], slider.GetPos());
        m_values[i] = scroll.value;
        if (scroll.recentred) {
            // The thumb reached an end: the drag ends and the range moves with it.
            ::ReleaseCapture();
            m_centres[k] = scroll.centre;
            const portdialogs::SamplingRange range = portdialogs::SamplingRangeAround(scroll.centre);
            slider.SetRange(range.low, range.high, TRUE);
            slider.SetPos(scroll.value);
        }
    } else {
        m_values[i] = slider.GetPos();
    }
    WriteEdits();
}

LRESULT CSourcePropertyDlg::OnSliderReleased(WPARAM wParam, LPARAM)
{
    auto* released = reinterpret_cast<CMySliderCtrl*>(wParam);
    int i = released ? SliderIndexOf(released->m_hWnd) : -1;
    ReadEdits();
    CPortCommandSet* link = GetPortCommandSet();
    // These sends report nothing, whatever the result.
    if (i == kBrightness || i == kContrast) {
        // The command carries brightness and contrast together, so moving one slider sends the
        // other's current value too.
        link->WritePositionParams2(Port(), kInputAddress, m_values[kBrightness], m_values[kContrast]);
    } else if (i >= kFirstSampling && i < kFirstSampling + 4) {
        // The commands expect the order left, top, width, height.
        const int sampling[4] = {m_values[kLeft], m_values[kTop], m_values[kWidth], m_values[kHeight]};
        link->WritePositionParams1(Port(), kInputAddress, sampling);
    }
    return 0;
}

// ---- Buttons ----------------------------------------------------------------------------

void CSourcePropertyDlg::Fail(const CString& text, const CString& caption)
{
    AfxShowMessageBox(m_hWnd, text, caption, MB_OK | MB_ICONERROR);
}

// Serves both the restore and the detect button; the flag picks which of the two read commands
// fills the values. On failure the dialog keeps what it showed.
void CSourcePropertyDlg::ReadPicture(bool defaults)
{
    ReadEdits();
    int brightness = 0, contrast = 0;
    CPortCommandSet* link = GetPortCommandSet();
    int result = defaults ? link->ReadSourceParams2(Port(), kInputAddress, brightness, contrast)
                          : link->ReadPositionParams2(Port(), kInputAddress, brightness, contrast);
    // Reads accept only 0, as any other result brings no values to show, whereas the writes in
    // this dialog fail only on -1.
    if (result != 0) {
        Fail(Text("strMessBox1"), Text("strMessBox2"));
        return;
    }
    // The answer is limited to the slider's range, so thumb and edit show the same number.
    m_values[kBrightness] = ClampInt(brightness, 0, 100);
    m_values[kContrast] = ClampInt(contrast, 0, 100);
    ShowSliders(kBrightness, kContrast);
    WriteEdits();
}

void CSourcePropertyDlg::OnPictureRestore()
{
    ReadPicture(true);
}

void CSourcePropertyDlg::OnPictureDetect()
{
    ReadPicture(false);
}

void CSourcePropertyDlg::OnPictureApply()
{
    ReadEdits();
    // "RTNS" (not supported) counts as success.
    if (GetPortCommandSet()->WritePositionParams2(Port(), kInputAddress, m_values[kBrightness],
                                                      m_values[kContrast]) == -1) {
        Fail(Text("strMessBox3"), Text("strMessBox2"));
        return;
    }
    // Values typed into the edits have not moved the thumbs yet; this brings them into line after
    // a successful write.
    ShowSliders(kBrightness, kContrast);
}

// The three sampling buttons differ only in the command and the caption of the error box, so both
// are passed in. The read parameter is a pointer to a member function, called on the current
// command set.
void CSourcePropertyDlg::ReadSampling(int (CPortCommandSet::*read)(UINT, int, int (&)[4]), const char* captionKey)
{
    ReadEdits();
    int sampling[4] = {};
    if ((GetPortCommandSet()->*read)(Port(), kInputAddress, sampling) != 0) {
        Fail(Text("strMessBox4"), Text(captionKey));
        return;
    }
    // These values are not limited, because the ranges are about to move around them. They must be
    // stored first, since RecentreSampling takes its centres from m_values.
    for (int k = 0; k < 4; ++k)
        m_values[kFirstSampling + k] = sampling[k];
    RecentreSampling();
    WriteEdits();
}

void CSourcePropertyDlg::OnSamplingRestore()
{
    ReadSampling(&CPortCommandSet::ReadSourceParams1, "strMessBox5");
}

void CSourcePropertyDlg::OnSamplingAuto()
{
    ReadSampling(&CPortCommandSet::AutoAdjustSource, "strMessBox6");
}

void CSourcePropertyDlg::OnSamplingDetect()
{
    ReadSampling(&CPortCommandSet::ReadPositionParams1, "strMessBox7");
}

void CSourcePropertyDlg::OnSamplingApply()
{
    ReadEdits();
    const int sampling[4] = {m_values[kLeft], m_values[kTop], m_values[kWidth], m_values[kHeight]};
    if (GetPortCommandSet()->WritePositionParams1(Port(), kInputAddress, sampling) == -1) {
        Fail(Text("strMessBox8"), Text("strMessBox9"));
        return;
    }
    // After a successful write the applied values become the new centres, which gives each slider
    // room on both sides again.
    RecentreSampling();
}

void CSourcePropertyDlg::OnColourSpaceSetup()
{
    ReadEdits();
    int code = portdialogs::ColourSpaceCodeOfIndex(m_colourSpace.GetCurSel());
    // A failed write is only reported; the list keeps the new selection.
    if (GetPortCommandSet()->WriteInputColorSpace(Port(), kInputAddress, code) == -1)
        Fail(Text("strMessBox10"), Text("strMessBox11"));
}

void CSourcePropertyDlg::OnPhaseDetect()
{
    ReadEdits();
    int phase = 0;
    if (GetPortCommandSet()->ReadPhase(Port(), kInputAddress, phase) != 0) {
        Fail(Text("strMessBox12"), Text("strMessBox13"));
        return;
    }
    // 0 to 32 is the range kSliders gives the phase slider.
    m_values[kPhase] = ClampInt(phase, 0, 32);
    ShowSliders(kPhase, kPhase);
    WriteEdits();
}

void CSourcePropertyDlg::OnPhaseApply()
{
    ReadEdits();
    int phase = m_values[kPhase];
    if (GetPortCommandSet()->WritePhase(Port(), kInputAddress, phase) == -1) {
        Fail(Text("strMessBox14"), Text("strMessBox15"));
        return;
    }
    RecentreSampling();
}
