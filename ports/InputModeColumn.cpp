// InputModeColumn.cpp: the 3D mode column of the input port configuration.
#include "ports/InputModeColumn.h"

#include "app/LanguageText.h"
#include "controls/CellListCtrl.h"
#include "link/CommandHelpers.h"
#include "platform/core/MessageBox.h"
#include "ports/PortCommandHelpers.h"

#include <deque>

namespace {

constexpr char kSection[] = "InputConfigDlg";

// "Frame Packing 转上下模式" as the processor's firmware tables hold it, in
// the GBK code page, widened with the system's code page like every other
// protocol text of that table.
CString PackedModeText()
{
    static const char kGbk[] = "Frame Packing \xD7\xAA\xC9\xCF\xCF\xC2\xC4\xA3\xCA\xBD";
    wchar_t wide[64] = {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, kGbk, -1, wide, 64);
    if (n <= 0 || ::GetACP() != 936)
        return CString(L"Frame Packing \x8F6C\x4E0A\x4E0B\x6A21\x5F0F");
    return CString(wide);
}

} // namespace

CString ThreeDModeText(int mode)
{
    switch (mode) {
    case 0: return GetLanguageText(kSection, "str2Dmode");
    case 1: return GetLanguageText(kSection, "str3Dmode1");
    case 2: return GetLanguageText(kSection, "str3Dmode2");
    case 3: return CString(L"Frame Packing");
    case 4: return PackedModeText();
    default: break;
    }
    CString text;
    text.Format(L"%s%d", GetLanguageText(kSection, "strUnmode").GetString(), mode - 4);
    return text;
}

// ---- Trait ------------------------------------------------------------------------------

MyCCellColumnTraitCombo::~MyCCellColumnTraitCombo()
{
    m_editable.clear();
    m_rowChoices.clear();
}

CWnd* MyCCellColumnTraitCombo::BeginCellEdit(CCellListCtrl& list, int row, int col)
{
    m_port = static_cast<int>(list.GetItemData(row));
    auto editable = m_editable.find(m_port);
    if (editable != m_editable.end() && !editable->second)
        return nullptr;
    auto choices = m_rowChoices.find(m_port);
    if (choices != m_rowChoices.end()) {
        ClearChoices();
        for (const auto& [key, text] : choices->second)
            AddChoice(key, text);
    }
    return CCellColumnTraitCombo::BeginCellEdit(list, row, col);
}

CCellEditorComboBox* MyCCellColumnTraitCombo::CreateEditorWindow(CCellListCtrl& list, int row, int col, DWORD style,
                                                                 const CRect& rect)
{
    auto* editor = new CMyGridEditorComboBox(row, col, m_maxDropDownWidth, m_maxVisibleItems, m_showDropDown);
    if (!editor->Create(style | WS_CHILD, rect, &list, 0)) {
        delete editor;
        return nullptr;
    }
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (CWnd* header = CWnd::FromHandle(reinterpret_cast<HWND>(list.SendMessage(LVM_GETHEADER))))
        header->SendMessage(HDM_GETITEMW, col, reinterpret_cast<LPARAM>(&item));
    if (item.fmt & HDF_RIGHT)
        editor->ModifyStyleEx(0, WS_EX_RIGHT);
    editor->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(list.GetDrawFont()), 0);
    editor->SetOwnerTrait(this);
    return editor;
}

bool MyCCellColumnTraitCombo::WriteMode(int mode)
{
    return Get3DModeCommandHelper().Write3DOutputMode(m_port, mode);
}

// ---- Editor -----------------------------------------------------------------------------

namespace {

std::deque<CString>& PendingResults()
{
    static std::deque<CString> results;
    return results;
}

void CALLBACK TellPendingResult(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    while (!PendingResults().empty()) {
        const CString text = PendingResults().front();
        PendingResults().pop_front();
        // The application's plain box: an OK button and no icon.
        AfxShowMessageBox(::GetActiveWindow(), text, nullptr, MB_OK);
    }
}

// The box opens once the combo's notification has returned: it takes the
// focus, the edit ends on the focus loss and the editor closes in the box's
// loop, which inside the notification destroyed the editor and its combo
// under their own handlers. A thread timer carries it, as no window of the
// edit outlives the box.
void TellModeResult(const CString& text)
{
    PendingResults().push_back(text);
    if (PendingResults().size() == 1 && ::SetTimer(nullptr, 0, 0, TellPendingResult) == 0)
        TellPendingResult(nullptr, WM_TIMER, 0, 0);
}

} // namespace

BEGIN_MESSAGE_MAP(CMyGridEditorComboBox, CCellEditorComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELENDOK, OnSelectionAccepted)
    ON_CONTROL_REFLECT_EX(CBN_EDITCHANGE, OnSelectionAccepted)
END_MESSAGE_MAP()

BOOL CMyGridEditorComboBox::OnSelectionAccepted()
{
    OnModified();
    const int selected = GetCurSel();
    if (m_pTrait == nullptr || selected == CB_ERR)
        return FALSE;
    const int mode = static_cast<int>(GetItemData(selected));
    TellModeResult(m_pTrait->WriteMode(mode) ? L"设置成功!" : L"设置失败!");
    return FALSE;
}

// ---- Filling ----------------------------------------------------------------------------

void FillThreeDModeCell(CCellListCtrl& list, MyCCellColumnTraitCombo& trait, int row, int col, int port)
{
    C3DModeCommandHelper& helper = Get3DModeCommandHelper();
    boost::optional<int> mode = helper.Get3DModeChecked(port);
    if (!mode) {
        trait.SetRowEditable(port, false);
        list.SetItemText(row, col, GetLanguageText(kSection, "strnoSupport"));
        return;
    }
    trait.SetRowEditable(port, true);
    boost::optional<std::vector<uint32_t>> accepted = helper.Get3DInputMode(port);
    list.SetItemText(row, col, ThreeDModeText(*mode));
    std::vector<std::pair<int, CString>> choices;
    if (accepted) {
        for (size_t i = 1; i < accepted->size(); ++i) {
            const int value = static_cast<int>((*accepted)[i]);
            choices.emplace_back(value, ThreeDModeText(value));
        }
    } else {
        for (int value = 0; value < 4; ++value)
            choices.emplace_back(value, ThreeDModeText(value));
    }
    trait.SetRowChoices(port, std::move(choices));
}
