// SwitchSourceMenu.cpp: the source strip's context menu — the values read
// when it opens, the menu built from the decision (SourceMenuDecision.h),
// tracked through the context-menu manager, and the chosen command carried
// out on the matrix input.
#include "switchview/SwitchSourceBar.h"

#include "app/LanguageText.h"
#include "device/CardModels.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandHandleToUI.h"
#include "link/MyTool.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerPort.h"
#include "platform/frame/WinAppEx.h"
#include "platform/core/MessageBox.h"
#include "platform/frame/ContextMenuManager.h"
#include "ports/PortCommandHelpers.h"
#include "ports/SourcePropertyDlg.h"
#include "switchview/SourceMenuDecision.h"
#include "switchview/SwitchPage.h"

using namespace switchview;

namespace {

constexpr int kInputAddress = 2;  // "<%dX," / "<%d.%dX,"

// GetAsyncKeyState sets the high bit (0x8000) while a key is down at the moment of the call, so
// this reads the buttons' present state rather than their state as of the last message processed.
bool AsyncBothButtonsDown()
{
    return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 && (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

// Null when the application object is not a CWinAppEx; ShowContextMenu then opens nothing.
CContextMenuManager* MenuManager()
{
    CWinAppEx* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    return app ? app->GetContextMenuManager() : nullptr;
}

// An item with an empty textKey carries its caption literally in fixedText; otherwise section and
// textKey look the caption up in the language texts.
CString ItemText(const SourceMenuItem& item)
{
    return item.textKey.empty() ? CString(item.fixedText.c_str()) : GetLanguageText(item.section, item.textKey.c_str());
}

// Adds the items in list order and calls itself for nested lists. A submenu attached with MF_POPUP
// belongs to its parent, so the one DestroyMenu on the top menu in ShowContextMenu frees the whole
// tree.
void AppendItems(HMENU menu, const std::vector<SourceMenuItem>& items)
{
    for (const SourceMenuItem& item : items) {
        if (item.IsSeparator()) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // Id 0 marks a submenu, and separators are filtered out before this test. A command must
        // have a nonzero id, because 0 from the tracking call means nothing was chosen.
        if (item.id == 0) {
            HMENU sub = ::CreatePopupMenu();
            AppendItems(sub, item.items);
            ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), ItemText(item).GetString());
            continue;
        }
        ::AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), item.id, ItemText(item).GetString());
        if (item.isDefault)
            ::SetMenuDefaultItem(menu, item.id, FALSE);
    }
}

void Box(CWnd* owner, const char* section, const char* text, const char* caption)
{
    AfxShowMessageBox(owner ? owner->m_hWnd : nullptr, GetLanguageText(section, text),
                      GetLanguageText(section, caption), MB_OK | MB_ICONERROR);
}

} // namespace

bool (*CSwitchSourceBar::bothButtonsDown)() = &AsyncBothButtonsDown;

// Gathers the hot input's values, builds the menu from them, tracks it and runs the chosen command
// before returning. Nothing opens during a rename, without a hot row or menu manager, while both
// mouse buttons are down, or when the row lies past the last input.
void CSwitchSourceBar::ShowContextMenu()
{
    CDrawSourceItem* hot = GetHotItem();
    CContextMenuManager* manager = MenuManager();
    if (IsRenaming() || !hot || !manager)
        return;
    if (bothButtonsDown && bothButtonsDown())
        return;
    CInputManager* inputs = GetMatrixInputManager();
    // Rows count from the top of the strip, inputs from the start of the list: row 3 with first
    // visible input 10 is input 13.
    const int under = m_nHotRow + g_nFirstVisibleInput;
    if (under < 0 || under >= inputs->GetCount())
        return;
    KillTimer(kLeaveTimer);
    SendMessage(WM_KILLFOCUS, 0, 0);

    const int i = hot->GetIndex();
    const int n = inputs->GetPortNumber(i);
    SourceMenuValues values;
    values.modeCode = ReadInputValue(GetPortCommandSet(), &CPortCommandSet::GetPortMode3, n);
    values.cardType = ReadInputValue(GetDeviceCommandSet(), &CDeviceCommandSet::GetCardType, n);
    values.signalType = inputs->GetSignalType(under);
    values.portKind = inputs->GetPortKind(under);
    values.namingLevel = inputs->GetPortLevel(i);
    values.portTypeCode = inputs->GetCardType(i);
    // The card type may be missing after the read, so it is tested before it is dereferenced. The
    // channel values are filled only for type 254 at naming level 0 or 1.
    if (values.cardType && *values.cardType == 254 && (values.namingLevel == 0 || values.namingLevel == 1)) {
        values.channelMode = ReadInputValue(GetPortCommandSet(), &CPortCommandSet::GetPortMode3, n);
        values.channels = CCommandHandleToUI::Instance().GetInputChannels(n);
    }
    // The sub-port state is queried only at naming level 0 and only if the helper reports the
    // feature; otherwise it keeps its initial value.
    if (values.namingLevel == 0) {
        CPortCommandHelper& helper = GetPortCommandHelper();
        values.feature848 = helper.SupportsFeature848(FormatAddressX(static_cast<uint32_t>(n)));
        if (values.feature848)
            values.subPortState = helper.QuerySubPortState(n);
    }

    HMENU menu = ::CreatePopupMenu();
    AppendItems(menu, DecideSourceMenu(values, CardModelNames()));
    POINT cursor{};
    ::GetCursorPos(&cursor);
    const UINT chosen = manager->TrackPopupMenu(menu, cursor.x, cursor.y, this);
    if (chosen != 0)
        RunMenuCommand(chosen, i, n);
    ::DestroyMenu(menu);
}

// Tries three groups in turn: forced signal modes, card model switches, then the fixed commands. i
// is the input's index in the manager, n the port number used to address the device.
void CSwitchSourceBar::RunMenuCommand(unsigned command, int i, int n)
{
    CInputManager* inputs = GetMatrixInputManager();
    CPortCommandSet* link = GetPortCommandSet();
    CSwitchPage* page = Page();
    int code = 0;
    if (ForcedModeCode(command, code)) {
        // A nonzero result means the write failed; the box is shown and the stored signal type
        // stays as it was.
        if (link->WritePortMode3(static_cast<UINT>(n), kInputAddress, code) != 0) {
            Box(this, kSourceSection, "strMessbox3", "strMessbox1");
            return;
        }
        inputs->SetSignalType(i, code);
        // InvalidateRow takes a visible row, so the scroll position is subtracted: input 13 with
        // first visible input 10 is row 3.
        InvalidateRow(i - g_nFirstVisibleInput);
        return;
    }
    if (SwitchInputChannel(command, i, n))
        return;
    switch (command) {
    case kCmdSwitchToAll:
    case kCmdSwitchOffAll:
        // Source -1 stands for switching off; otherwise the input's port id goes to all outputs.
        GetMatrixOutputManager()->SwitchToAllOutputs(command == kCmdSwitchToAll ? inputs->GetPortId(i) : -1, FALSE);
        if (CSwitchHeadBar* head = page->GetHeadBar())
            head->InvalidateColumns();
        if (CSwitchSelectBar* cells = page->GetSelectBar())
            cells->Invalidate(TRUE);
        return;
    case kCmdOpenDoubleInput:
    case kCmdCloseDoubleInput:
        // The readout restarts only if the helper reports that the state was set.
        if (GetPortCommandHelper().SetSubPortState(n, command == kCmdOpenDoubleInput ? 1 : 0, 2))
            RequestMatrixReadoutRestart();
        return;
    case kCmdEdidUpdate:
        inputs->ImportEdid(i);
        return;
    case kCmdOpenSecondSubport:
    case kCmdCloseSecondSubport: {
        const int mode = command == kCmdOpenSecondSubport ? 1 : 0;
        link->SetPortMode(static_cast<UINT>(n), kInputAddress, mode);
        RequestMatrixReadoutRestart();
        return;
    }
    case kCmdSignalProperty: {
        CSourcePropertyDlg dialog;
        // The port is found by the input's id; an id no port has (a list
        // changed under the menu) falls back to the port the menu was read for.
        const int byId = inputs->GetPortNumber(i, TRUE);
        dialog.m_nPortNumber = byId >= 0 ? byId : n;
        dialog.m_nSignalType = inputs->GetSignalType(i);
        dialog.DoModal();
        return;
    }
    case kCmdRename:
        // BeginRename takes no argument, so the row is stored first, relative to the first visible
        // input.
        m_nRenameRow = i - g_nFirstVisibleInput;
        BeginRename();
        return;
    default:
        return;
    }
}

// Finds the card model whose commandId equals the command and writes that model's code to the
// port. Returns true for any match, even after a failed write, so RunMenuCommand stops there;
// false lets it go on to the fixed commands.
bool CSwitchSourceBar::SwitchInputChannel(unsigned command, int i, int n)
{
    for (const auto& [code, row] : CardModelNames()) {
        if (static_cast<unsigned>(row.commandId) != command)
            continue;
        if (GetPortCommandSet()->WritePortMode3(static_cast<UINT>(n), kInputAddress, code) != 0) {
            Box(this, kTreeSection, "strMessBox3", "strMessBox2");
        } else {
            CInputManager* inputs = GetMatrixInputManager();
            // The model's name decides what is stored locally: with "DP-4K60" in it, signal type
            // 25 and card type 9, otherwise 38 and 22. The port is renamed to match.
            const bool displayPort = std::wstring(row.name).find(L"DP-4K60") != std::wstring::npos;
            inputs->SetSignalType(i, displayPort ? 25 : 38);
            inputs->SetCardType(i, displayPort ? 9 : 22);
            CString name;
            name.Format(L"%s%s%s", displayPort ? L"DP4K60" : L"HDMI4K60",
                        GetLanguageText(kTreeSection, "strPort").GetString(),
                        CString(FormatAddressPlain(static_cast<uint32_t>(n)).c_str()).GetString());
            inputs->SetPortName(i, name);
        }
        // Runs after a failed write as well as a successful one.
        RequestMatrixReadoutRestart();
        return true;
    }
    return false;
}
