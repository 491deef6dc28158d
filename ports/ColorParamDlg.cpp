// ColorParamDlg.cpp: the colour parameters dialog (see ColorParamDlg.h).
#include "ports/ColorParamDlg.h"

#include "link/AbstractCommandManager.h"
#include "platform/core/Conversions.h"
#include "platform/core/MessageBox.h"
#include "platform/ui/DataExchange.h"
#include "ports/PortDialogRules.h"

namespace {

// Shows and writes one output's colour settings. Opening the dialog reads the whole parameter set
// once into m_params; the three groups (0 saturation, 1 hue, 2 temperature) then show from that
// copy the value of the colour picked in their list. Writes go the other way, one word at a time,
// through WriteParam, which sends and then reports the outcome in a box. Control ids, array
// indexes and command words all follow the group number.
constexpr int kSwitchOpen = 1399, kSwitchClose = 1400;
const wchar_t* const kColourNames[] = {L"红色", L"绿色", L"蓝色", L"白色"};
const wchar_t kSwitchCaption[] = L"色彩属性";

// The reply-text table's entry of a key, as wide text (the entries are GBK).
CString ReplyText(const CAbstractCommandManager::ReplyTexts& texts, const std::string& key)
{
    // A key without an entry gives an empty string, so the message box just lacks that part.
    auto entry = texts.find(key);
    return entry == texts.end() ? CString() : CString(static_cast<LPCWSTR>(CA2W(entry->second.c_str(), 936)));
}

} // namespace

// The range entries need each group's ids to be consecutive, since the handlers subtract the first
// id to get the group.
BEGIN_MESSAGE_MAP(CColorParamDlg, CDialog)
    ON_BN_CLICKED(kSwitchOpen, OnSwitchOpen)
    ON_BN_CLICKED(kSwitchClose, OnSwitchClose)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kSaturationList, kTemperatureList, OnColourChanged)
    ON_COMMAND_RANGE(kWriteSaturation, kWriteTemperature, OnWriteValue)
END_MESSAGE_MAP()

CColorParamDlg::CColorParamDlg(int output, CWnd* pParent) : CDialog(IDD, pParent), m_nOutput(output) {}

void CColorParamDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int group = 0; group < 3; ++group) {
        DDX_Control(pDX, kSaturationList + group, m_lists[group]);
        DDX_Control(pDX, kSaturationSlider + group, m_sliders[group]);
    }
}

BOOL CColorParamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int group = 0; group < 3; ++group) {
        for (const wchar_t* name : kColourNames)
            m_lists[group].AddString(name);
        // ShowGroup reads the list selection, so a colour must be selected before ShowParams runs.
        m_lists[group].SetCurSel(0);
        // Set before any position, as a slider clamps its position to its range.
        m_sliders[group].SetRange(0, 100);
    }
    m_sliders[0].SetTicFreq(1);
    m_params = CCommandHandleToUI::Instance().ReadColorParams(m_nOutput);
    ShowParams();
    return TRUE;
}

CCommandHandleToUI::ColorValues& CColorParamDlg::ValuesOf(int key)
{
    return m_params.second[key];  // a missing key is added as (0, 0, 0)
}

void CColorParamDlg::ShowParams()
{
    if (m_params.first)
        CheckDlgButton(kSwitchOpen, BST_CHECKED);
    for (int group = 0; group < 3; ++group)
        ShowGroup(group);
}

void CColorParamDlg::ShowGroup(int group)
{
    int key = portdialogs::ColourKeyOfListIndex(m_lists[group].GetCurSel());
    CCommandHandleToUI::ColorValues& values = ValuesOf(key);
    int value = group == 0 ? values.get<0>() : group == 1 ? values.get<1>() : values.get<2>();
    m_sliders[group].SetPos(value);
}

void CColorParamDlg::OnColourChanged(UINT id)
{
    ShowGroup(static_cast<int>(id) - kSaturationList);
}

void CColorParamDlg::OnSwitchOpen()
{
    WriteParam("WCMS", {"1"}, kSwitchCaption);
}

void CColorParamDlg::OnSwitchClose()
{
    WriteParam("WCMS", {"0"}, kSwitchCaption);
}

void CColorParamDlg::OnWriteValue(UINT id)
{
    static const char* const kWords[] = {"WSTN", "WHUE", "WCTP"};
    // For example, id 1365 gives group 2: WCTP is sent with the position in the temperature list
    // and that slider's value.
    int group = static_cast<int>(id) - kWriteSaturation;
    // Writes name the colour by its list position: white is 3 here.
    WriteParam(kWords[group],
               {std::to_string(m_lists[group].GetCurSel()), std::to_string(m_sliders[group].GetPos())}, nullptr);
}

void CColorParamDlg::WriteParam(const char* word, std::vector<std::string> args, const wchar_t* caption)
{
    bool ok = CCommandHandleToUI::Instance().WriteOutputParam(m_nOutput, word, std::move(args));
    CAbstractCommandManager::ReplyTexts texts = CAbstractCommandManager::Instance().GetReplyTexts();
    // The word's own reply text comes first, then the one for success or failure.
    CString text = ReplyText(texts, word) + ReplyText(texts, ok ? "SUCCESS" : "FAIL");
    AfxShowMessageBox(m_hWnd, text, caption, MB_OK);
}
