// ZelTreeMenus.cpp: the port trees' context menus — the input port menu
// (forced formats, channels, double input, sub-ports, switch mode, stream
// address, the port tools) and the output port menu (rename, output
// mappings, colour, volume): the values read, the menu built from the
// decision (PortMenuDecision.h), tracked through the context-menu manager,
// and the chosen command carried out.
#include "porttree/ZelTreeCtrl.h"

#include "app/LanguageText.h"
#include "device/CardModels.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandHandleToUI.h"
#include "link/CommandHelpers.h"
#include "link/CommandRecords.h"
#include "link/CommunicateManagerDevice.h"
#include "link/CommunicateManagerPort.h"
#include "link/CommunicateManagerWall.h"
#include "link/MyTool.h"
#include "media/CameraListDlg.h"
#include "platform/frame/WinAppEx.h"
#include "platform/core/MessageBox.h"
#include "platform/frame/ContextMenuManager.h"
#include "porttree/PortMenuDecision.h"
#include "porttree/PortTreeHost.h"
#include "porttree/PortTreeText.h"
#include "ports/ColorParamDlg.h"
#include "ports/PortCommandHelpers.h"
#include "ports/VolumeSetDlg.h"
#include "ports/SourcePropertyDlg.h"
#include "wall/DrawWndPage.h"
#include "wall/WallViewHost.h"

#include <algorithm>

using namespace porttree;

namespace {

// Text() looks its keys up in this section. Texts kept under other sections, such as "MainFrm" and
// "InputConfigDlg", are fetched with GetLanguageText directly.
const char kSection[] = "ZelTreeCtrl";
constexpr int kInputAddress = 2;  // "<%dX," / "<%d.%dX,"

CString Text(const char* key) { return GetLanguageText(kSection, key); }

// Null when the application object is not a CWinAppEx. Both port menus then return before reading
// anything from the device.
CContextMenuManager* MenuManager()
{
    CWinAppEx* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    return app ? app->GetContextMenuManager() : nullptr;
}

// Appends the decided entries; a submenu's current setting is its default.
void AppendItems(HMENU menu, const std::vector<PortMenuItem>& items)
{
    for (const PortMenuItem& item : items) {
        // An entry with a text key is translated; one without shows its fixed text as it stands.
        CString text = item.textKey.empty() ? CString(item.fixedText.c_str()) : Text(item.textKey.c_str());
        // Id 0 marks a submenu, whose entries are appended by recursion. Once appended, the
        // submenu belongs to its parent, so destroying the top menu in Track frees the whole tree.
        if (item.id == 0) {
            HMENU sub = ::CreatePopupMenu();
            AppendItems(sub, item.items);
            ::AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text.GetString());
            continue;
        }
        ::AppendMenuW(menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), item.id, text.GetString());
        // FALSE selects the default entry by command id, not by position.
        if (item.isDefault)
            ::SetMenuDefaultItem(menu, item.id, FALSE);
    }
}

// Returns the chosen command id; the callers take 0 as nothing chosen. That cannot clash with an
// entry, because id 0 is reserved for submenus.
UINT Track(const std::vector<PortMenuItem>& items, POINT at, CWnd* owner, CContextMenuManager* manager)
{
    HMENU menu = ::CreatePopupMenu();
    AppendItems(menu, items);
    UINT chosen = manager->TrackPopupMenu(menu, at.x, at.y, owner);
    ::DestroyMenu(menu);
    return chosen;
}

void Box(CWnd* owner, const CString& text, const CString& caption, UINT icon)
{
    AfxShowMessageBox(owner ? owner->m_hWnd : nullptr, text, caption, MB_OK | icon);
}

} // namespace

// ---- Opening ----------------------------------------------------------------------------

void CZelTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    // (-1, -1): the Menu key or Shift+F10, which belong to the selection.
    if (point.x == -1 && point.y == -1)
        OpenSelectionMenu();
    else
        OpenContextMenu();
}

// The result of 1 tells the tree control to skip its own handling of the right click, which would
// otherwise go on to raise a context menu message for the same press.
void CZelTreeCtrl::OnRightClick(NMHDR*, LRESULT* pResult)
{
    OpenContextMenu();
    *pResult = 1;
}

void CZelTreeCtrl::OpenContextMenu()
{
    // The cursor, not the message's point: the tree view raises the menu
    // from its own loop, after the press.
    POINT cursor = cursorSource();
    // HitTest needs client coordinates, while the menu is placed in screen coordinates. The copy
    // is converted and the original cursor is kept for OpenMenuOf.
    CPoint point(cursor);
    ScreenToClient(&point);
    // A press that hits no item opens no menu and leaves the selection alone.
    HTREEITEM item = HitTest(point);
    if (!item)
        return;
    OpenMenuOf(item, cursor);
}

void CZelTreeCtrl::OpenSelectionMenu()
{
    HTREEITEM item = GetSelectedItem();
    if (!item)
        return;
    // Scrolling must come before measuring: GetItemRect fails for an item out of view, and an
    // earlier rectangle would be stale after the scroll.
    EnsureVisible(item);
    CRect label;
    if (!GetItemRect(item, &label, TRUE))
        return;
    // Inside the item's label, as a list places its keyboard menu.
    const int d = std::min(label.Height() / 2, label.Width() / 2);
    // With a label at left 100, top 40, 80 wide and 16 high, d is min(8, 40) = 8 and the point is
    // (108, 48). For a very narrow label the half width wins, which keeps the point inside it.
    CPoint at(label.left + d, label.top + label.Height() / 2);
    ClientToScreen(&at);
    OpenMenuOf(item, at);
}

// Common end of the mouse and keyboard paths; at is in screen coordinates. Selecting the item and
// calling SetCurrentPort come before the menu, because the output menu finds its port through
// CurrentOutputNumber and the input menu reads the card type for CurrentSourceNumber.
void CZelTreeCtrl::OpenMenuOf(HTREEITEM item, POINT at)
{
    m_hContextItem = item;
    SelectItem(item);
    SetCurrentPort(item);
    SetFocus();
    // Set just while the menu and its command run, so that MenuPoint() gives the keyboard position
    // too. The reset below makes later calls fall back to the cursor. m_hContextItem stays set,
    // and the output rename uses it to update the caption.
    m_menuPoint = at;
    if (m_nTreeKind == kSourceTree)
        ShowInputPortMenu(GetItemPosition(item));
    else
        ShowOutputPortMenu();
    m_menuPoint.reset();
}

// The point fixed by OpenMenuOf, or the live cursor when no menu is being opened through it.
POINT CZelTreeCtrl::MenuPoint() const { return m_menuPoint ? *m_menuPoint : cursorSource(); }

// ---- The input port menu ----------------------------------------------------------------

void CZelTreeCtrl::ShowInputPortMenu(int position)
{
    // The menu needs both a manager to track it and a parent window to own it; without either, no
    // value is read.
    CContextMenuManager* manager = MenuManager();
    CWnd* owner = GetParent();
    if (!manager || !owner)
        return;
    CInputManager* inputs = GetInputManager();
    CDeviceCommandSet* link = GetDeviceCommandSet();
    // Two numbers identify the input from here on: position indexes the input manager's model, and
    // port goes into the device commands. They are not interchangeable.
    int port = inputs->GetPortNumber(position);

    InputMenuValues values;
    values.modeCode = ReadInputValue(GetPortCommandSet(), &CPortCommandSet::GetPortMode3, port);
    values.signalCode = ReadInputValue(GetPortCommandSet(), &CPortCommandSet::ReadPortMode3, port);
    values.cardType =
        ReadInputValue(GetDeviceCommandSet(), &CDeviceCommandSet::GetCardType, CurrentSourceNumber.load());
    values.portKind = inputs->GetPortKind(position);
    values.cardId = link->ReadCardId(static_cast<UINT>(port), kInputAddress);
    values.namingLevel = inputs->GetPortLevel(position);
    // The card type may be absent, so it is tested before it is dereferenced. Channels are queried
    // for type 254 and otherwise keep their initial value.
    if (values.cardType && *values.cardType == 254)
        values.channels = CCommandHandleToUI::Instance().GetInputChannels(port);
    // Just level 0 is asked for the feature, and the sub-port state is queried only when the
    // feature is there. This saves device queries for the other inputs, whose values keep their
    // defaults.
    if (values.namingLevel == 0) {
        CPortCommandHelper& helper = GetPortCommandHelper();
        values.feature848 = helper.SupportsFeature848(FormatAddressX(port));
        if (values.feature848)
            values.subPortState = helper.QuerySubPortState(port);
    }
    values.backupValue2 = inputs->GetSwitchSetting2(position);
    values.switchMode = inputs->GetSwitchSetting3(position);

    // Taken before tracking, since the mouse moves while the user picks an entry. Rename and the
    // stream address editor open at this point.
    POINT cursor = MenuPoint();
    UINT chosen = Track(DecideInputPortMenu(values, CardModelNames()), cursor, owner, manager);
    // The card table is tried first. One matching row counts as handled even if its write failed,
    // so RunInputCommand does not run after it.
    if (chosen != 0 && !RunChannelTablePass(chosen, position, port))
        RunInputCommand(chosen, position, port, cursor);
    // Whatever was chosen (a rename too), the captions follow the model.
    if (m_pHost)
        m_pHost->UpdateSourceTreeTexts();
}

// Carries out a command that belongs to the card model table, the same table the menu decision was
// given. Returns whether a row matched, not whether the write succeeded. The loop does not stop at
// the first match: rows sharing a command id are each written in turn.
bool CZelTreeCtrl::RunChannelTablePass(unsigned command, int position, int port)
{
    bool matched = false;
    CInputManager* inputs = GetInputManager();
    for (const auto& [code, row] : CardModelNames()) {
        if (static_cast<unsigned>(row.commandId) != command)
            continue;
        matched = true;
        // The table key is the code sent to the device. On failure the model stays as it was, so
        // it does not claim a mode the device refused.
        if (GetPortCommandSet()->WritePortMode3(static_cast<UINT>(port), kInputAddress, code) != 0) {
            Box(this, Text("strMessBox3"), Text("strMessBox2"), MB_ICONERROR);
            continue;
        }
        // A row whose name contains "DP-4K60" is recorded with signal type 25 and card type 9, and
        // its name starts with "DP4K60". All other rows get 38, 22 and "HDMI4K60". The port text
        // and the plain address follow in the name.
        bool displayPort = std::wstring(row.name).find(L"DP-4K60") != std::wstring::npos;
        int typeCode = displayPort ? 9 : 22;
        inputs->SetSignalType(position, displayPort ? 25 : 38);
        inputs->SetCardType(position, typeCode);
        CString name = (displayPort ? L"DP4K60" : L"HDMI4K60") + Text("strPort") + PlainPortAddress(port).c_str();
        inputs->SetPortName(position, name, TRUE);
        inputs->SetCardType(position, typeCode);
    }
    return matched;
}

// Tries the forced formats first, then the channel commands, and last the single commands of the
// switch. The first two groups write to the device, report the result and return, so the switch
// never sees their ids.
void CZelTreeCtrl::RunInputCommand(unsigned command, int position, int port, POINT cursor)
{
    CInputManager* inputs = GetInputManager();
    CPortCommandSet* link = GetPortCommandSet();
    int written = 0, recorded = 0;
    ChannelCommand channel{};
    // The code sent to the device and the signal type kept in the model can differ, so
    // ForcedFormatCode fills both. The model is changed after the device has accepted the write.
    if (ForcedFormatCode(command, written, recorded)) {
        if (link->WritePortMode3(static_cast<UINT>(port), kInputAddress, written) != 0) {
            Box(this, Text("strMessBox3"), Text("strMessBox2"), MB_ICONERROR);
            return;
        }
        Box(this, Text("strMessBox1"), Text("strMessBox2"), MB_ICONINFORMATION);
        inputs->SetSignalType(position, recorded);
        return;
    }
    if (ChannelCommandOf(command, channel)) {
        if (link->WritePortMode3(static_cast<UINT>(port), kInputAddress, channel.code) != 0) {
            Box(this, Text("strMessBox3"), Text("strMessBox2"), MB_ICONERROR);
            return;
        }
        Box(this, Text("strMessBox1"), Text("strMessBox2"), MB_ICONINFORMATION);
        inputs->SetSignalType(position, channel.code);
        CString portText = Text("strPort");
        // The channel setting covers three consecutive model positions: the port and its two
        // sub-ports. For port 5 the names end in "5", "5.1" and "5.2". The signal type is set on
        // the first position alone, the name and card type on all three.
        for (int k = 0; k < 3; ++k) {
            CString name;
            if (k == 0)
                name.Format(L"%s%s%d", channel.namePrefix, portText.GetString(), port);
            else
                name.Format(L"%s%s%d.%d", channel.namePrefix, portText.GetString(), port, k);
            inputs->SetPortName(position + k, name, TRUE);
            inputs->SetCardType(position + k, channel.typeCode);
        }
        return;
    }
    switch (command) {
    case kCmdRefreshSources:
        if (m_pHost)
            m_pHost->RefreshSources();
        return;
    case kCmdRename:
        inputs->RenamePort(position, cursor.x, cursor.y, 0);
        return;
    case kCmdAutoMode:
    case kCmdForceInputMode:
    case kCmdNonForcedInputMode: {
        // Auto is 0, forced is 1 and non-forced is 2. The number is sent to the device, picks the
        // message row below and is stored in the model.
        int mode = command == kCmdAutoMode ? 0 : command == kCmdForceInputMode ? 1 : 2;
        // The command carries the switch settings as a group, so settings 2, 1 and 4 are sent back
        // from the model along with the new mode.
        int result = link->WriteInputSwitchMode(static_cast<UINT>(port), kInputAddress,
                                                inputs->GetSwitchSetting2(position),
                                                inputs->GetSwitchSetting1(position),
                                                inputs->GetSwitchSetting4(position), mode);
        // One row per mode: success text, failure text, caption. Row 2 has the same text for both
        // outcomes, so the success or failure word is appended to it from "InputConfigDlg".
        static const char* const kTexts[3][3] = {{"strMessBox4", "strMessBox5", "strMessBox6"},
                                                 {"strMessBox7", "strMessBox8", "strMessBox9"},
                                                 {"strMenu17", "strMenu17", "strMessBox6"}};
        const char* const* texts = kTexts[mode];
        if (result != 0) {
            Box(this, mode == 2 ? Text(texts[1]) + GetLanguageText("InputConfigDlg", "strFailed") : Text(texts[1]),
                Text(texts[2]), MB_ICONERROR);
            return;
        }
        Box(this, mode == 2 ? Text(texts[0]) + GetLanguageText("InputConfigDlg", "strSuccess") : Text(texts[0]),
            Text(texts[2]), MB_ICONINFORMATION);
        // Stored on success only; the next input menu reads it back as its switch mode.
        inputs->SetSwitchSetting3(position, mode);
        return;
    }
    case kCmdSignalProperty: {
        CSourcePropertyDlg dialog;
        dialog.m_nPortNumber = CurrentSourceNumber.load();
        dialog.m_nSignalType = inputs->GetSignalType(position);
        dialog.DoModal();
        return;
    }
    case kCmdCameraList: {
        CCameraListDlg dialog;
        dialog.SetInputPort(position);
        dialog.DoModal();
        return;
    }
    case kCmdEdidUpdate:
        inputs->ImportEdid(position);
        return;
    case kCmdVideoProperty: {
        CVideoProDlg dialog(nullptr);
        dialog.m_nPortNumber = CurrentSourceNumber.load();
        dialog.m_nSignalType = inputs->GetSignalType(position);
        dialog.DoModal();
        return;
    }
    case kCmdRtspAddress:
        inputs->EditIpInputUrl(position, cursor.x, cursor.y);
        return;
    case kCmdOpenSecondSubport:
    case kCmdCloseSecondSubport: {
        // The sub-port change alters the list of inputs, so the matrix inputs and then the input
        // model are read again before the output tree is refreshed. The source captions follow in
        // ShowInputPortMenu once this returns.
        int mode = command == kCmdOpenSecondSubport ? 1 : 0;
        link->SetPortMode(static_cast<UINT>(port), kInputAddress, mode);
        GetMatrixInputManager()->ReadMatrixInputs();
        inputs->ReadFromDevice();
        if (m_pHost)
            m_pHost->RefreshOutputTree();
        return;
    }
    case kCmdOpenDoubleInput:
    case kCmdCloseDoubleInput:
        ReopenSourceTree(command == kCmdOpenDoubleInput, port);
        return;
    default:
        // The video properties wait for their dialog (disabled).
        return;
    }
}

// Switches double input and rebuilds the source tree, keeping the scroll position and selection.
// If the device does not take the change, the tree is left untouched and no message appears.
void CZelTreeCtrl::ReopenSourceTree(bool open, int port)
{
    if (!GetPortCommandHelper().SetSubPortState(port, open ? 1 : 0, 2))
        return;
    AfxMessageBox(Text(open ? "strOpenDoubleInput" : "strCloseDoubleInput") +
                  GetLanguageText("InputConfigDlg", "strSuccess"));
    int scroll = GetScrollPos(SB_VERT);
    // The selection is remembered as a position, because item handles do not outlast a refill of
    // the tree.
    int selected = GetItemPosition(GetSelectedItem());
    CInputManager* inputs = GetInputManager();
    inputs->ReadWallInputs();
    inputs->ReadPortDetails();
    if (m_pHost)
        m_pHost->FillSourceTree();
    SetScrollPos(SB_VERT, scroll, TRUE);
    // SetScrollPos moves just the scroll bar; this message makes the tree scroll its content to
    // match.
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, scroll), 0);
    // The refilled tree may have no item at the old position, and then nothing is selected here.
    if (HTREEITEM item = GetVisibleItemAt(selected))
        SelectItem(item);
}

// ---- The output port menu ---------------------------------------------------------------

void CZelTreeCtrl::ShowOutputPortMenu()
{
    CContextMenuManager* manager = MenuManager();
    CWnd* owner = GetParent();
    if (!manager || !owner)
        return;
    COutputManager* outputs = GetOutputManager();
    // The output comes from CurrentOutputNumber, set before the menu opens. The index found here
    // is used for the model and, as text such as "3Y" for index 3, for the audio query and the
    // volume dialog.
    int index = outputs->FindIndexByPortNumber(CurrentOutputNumber);
    OutputMenuValues values;
    values.colourFlag = outputs->GetSupports816(index);
    values.feature832 = GetAudioCommandHelper().SupportsFeature832(std::to_string(index) + "Y");
    POINT cursor = MenuPoint();
    UINT chosen = Track(DecideOutputPortMenu(values), cursor, owner, manager);
    if (chosen != 0)
        RunOutputCommand(chosen, index, cursor);
}

void CZelTreeCtrl::RunOutputCommand(unsigned command, int outputIndex, POINT cursor)
{
    COutputManager* outputs = GetOutputManager();
    switch (command) {
    // The name is read back after the rename, and the tree caption is rebuilt from it. The wall
    // index counts from 0 and is shown from 1, so wall 0 appears as screen 1; -1 means no wall and
    // gets the "strHaveNot" text.
    case kCmdRename: {
        outputs->RenamePort(outputIndex, cursor.x, cursor.y, 1);
        CString name;
        outputs->CopyPortName(outputIndex, name);
        int wall = outputs->GetWallIndex(outputIndex, TRUE);
        CString caption;
        if (wall == -1)
            caption.Format(L"%s(%s)", name.GetString(), GetLanguageText("MainFrm", "strHaveNot").GetString());
        else
            caption.Format(L"%s(%s%d)", name.GetString(), GetLanguageText("MainFrm", "strScreen").GetString(),
                           wall + 1);
        if (m_pHost)
            caption = m_pHost->AppendOutputCaption(caption, outputs->GetPortId(outputIndex));
        if (m_hContextItem)
            SetItemText(m_hContextItem, caption);
        // Host, wall view and page may each be missing; the rename itself does not depend on them.
        if (CWallViewHost* view = m_pHost ? m_pHost->GetWallView() : nullptr)
            if (CDrawWndPage* page = view->GetWallPage())
                page->Redraw(1);
        return;
    }
    case kCmdDeleteOutputMappings:
        DeleteOutputMappings();
        return;
    case kCmdVolume: {
        CVolumeSetDlg dialog(std::to_string(outputIndex) + "Y", nullptr);
        dialog.DoModal();
        return;
    }
    case kCmdColourParameters: {
        CColorParamDlg dialog(CurrentOutputNumber.load());
        dialog.DoModal();
        return;
    }
    default:
        return;
    }
}

// Detaches the current output from its screens on the displayed wall. It refuses with a message
// while that wall has windows open, or when the output belongs to another wall, and does nothing
// for an unassigned output.
void CZelTreeCtrl::DeleteOutputMappings()
{
    CWallViewHost* view = m_pHost ? m_pHost->GetWallView() : nullptr;
    CDrawWndPage* page = view ? view->GetWallPage() : nullptr;
    if (!page)
        return;
    int current = view->GetCurWall();
    if (page->GetWindowCount(current) > 0) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox10"), L"", MB_OK);
        return;
    }
    COutputManager* outputs = GetOutputManager();
    int index = outputs->FindIndexByPortCode(static_cast<UINT>(CurrentOutputNumber.load()));
    if (outputs->GetAssignedFlag(index) == 0)
        return;
    int wall = outputs->GetWallIndex(index);
    if (wall != current) {
        AfxShowMessageBox(m_hWnd, Text("strMessBox11"), L"", MB_OK);
        return;
    }
    int count = page->GetScreenCount(wall);
    // There is no early exit, so each screen that uses this output is cleared. The model flags
    // change inside the loop, and so stay as they are if no screen matches.
    for (int i = 0; i < count; ++i) {
        CDrawScreenObj* screen = page->GetScreenAt(i, wall);
        if (!screen || screen->outputPort != CurrentOutputNumber.load())
            continue;
        screen->SetOutPort(-1);
        outputs->SetAssignedFlag(index, 0);
        outputs->SetWallIndex(index, -1);
        ScreenRect rect = screen->GetRect();
        // The device record wants inclusive edges, hence the minus 1: X 1920 with width 1920 gives
        // left 1920 and right 3839. The output port -1 tells it that the screen has no output.
        tagSpliceScreen record;
        record.number = screen->GetScreenIndex();
        record.outputPort = -1;
        record.left = rect.X;
        record.top = rect.Y;
        record.right = rect.X + rect.Width - 1;
        record.bottom = rect.Y + rect.Height - 1;
        GetWallCommandSet()->SetOutputParams(CCommunicateCore::kConnectAddress, 1, wall, record);
        page->Redraw(1);
        if (m_pHost)
            m_pHost->UpdateOutputTreeTexts();
    }
}
