// PlanPro.cpp: the plan entry editor (see PlanPro.h).
#include "scenes/PlanPro.h"

#include "app/LanguageText.h"
#include "external/ThirdPartyDevice.h"
#include "platform/ui/DataExchange.h"
#include "res/plans_ids.h"
#include "scenes/PlanCommand.h"

#include <commctrl.h>

// Runs the editor for one new plan command. OnInitDialog fills the combo boxes, OnOK copies the
// controls into member strings and flags, and the getters hand those copies out. Combo positions
// carry the meaning between filling and reading, so both sides must change together.
IMPLEMENT_DYNAMIC(CPlanPro, CDialog)

CPlanPro::CPlanPro(CWnd* pParent) : CDialog(IDD_PLAN_PRO, pParent) {}

void CPlanPro::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLANPRO_KIND, m_kindCombo);
    DDX_Control(pDX, IDC_PLANPRO_ENABLE, m_enableCombo);
    DDX_Control(pDX, IDC_PLANPRO_TARGET, m_targetCombo);
}

namespace {

// The const_cast is needed because the structure serves reading and writing alike; inserting only
// reads the text.
void InsertText(CComboBoxEx& combo, int index, LPCWSTR text)
{
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    combo.SendMessage(CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

} // namespace

// OnOK decodes by index: kind 0 is the scene call and enable 0 is yes. Reordering these entries
// would invert the stored flags.
void CPlanPro::InitChoices()
{
    InsertText(m_kindCombo, 0, kSceneCallKind);
    InsertText(m_kindCombo, 1, kCustomCommandKind);
    InsertText(m_enableCombo, 0, L"是");
    InsertText(m_enableCombo, 1, L"否");
    m_kindCombo.SetCurSel(1);
    m_enableCombo.SetCurSel(0);
    SetDlgItemText(IDC_PLANPRO_NAME, L"新命令");
}

BOOL CPlanPro::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitChoices();
    m_targetCombo.AddString(GetLanguageText("DlgSystemPlanSet", "strController"));
    m_targetCombo.AddString(GetLanguageText("DlgSystemPlanSet", "strLoopDev"));
    for (const CThirdPartyDevice& device : LoadThirdPartyDevices(kThirdPartyListName))
        m_targetCombo.AddString(device.GetDevName().c_str());
    m_targetCombo.SetCurSel(0);
    return TRUE;
}

// The controls are read before the base OnOK ends the dialog, since the getters have only the
// members to return afterwards.
void CPlanPro::OnOK()
{
    GetDlgItemText(IDC_PLANPRO_NAME, m_name);
    m_custom = m_kindCombo.GetCurSel() != 0 ? 1 : 0;
    m_enable = m_enableCombo.GetCurSel() == 0 ? 1 : 0;
    GetDlgItemText(IDC_PLANPRO_COMMAND, m_command);
    int target = m_targetCombo.GetCurSel();
    m_target.Empty();
    // With no selection the index is -1 and the target stays empty.
    if (target >= 0)
        m_targetCombo.GetLBText(target, m_target);
    GetDlgItemText(IDC_PLANPRO_DELAY, m_delay);
    CDialog::OnOK();
}

BOOL CPlanPro::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        // Escape never closes the editor; Return on the dialog itself does nothing.
        if (pMsg->wParam == VK_ESCAPE)
            return TRUE;
        // Return pressed in a child control has another window handle and goes on to the base
        // class.
        if (pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd)
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
