// Tests of the port trees' context menus against the emulated processor:
// what each menu offers for what the processor answers, and what the chosen
// entries send and change.
#include "tests/porttree/port_tree_fixture.h"

#include "porttree/PortMenuDecision.h"
#include "ports/ColorParamDlg.h"
#include "ports/SourcePropertyDlg.h"
#include "tests/support/dialog_driver.h"

#include <thread>

using namespace porttreetest;

namespace {

// Drives the context menus of the source and output trees from the click to the frames sent, the
// message boxes and the changed model. Connect starts from this device script, to which tests
// append lines for other card types or features. FourInputs or FourOutputs then fills the model
// and its tree, and Tracker().answer sets the command the menu is to return. It must be set before
// RightClick, which runs the menu and the chosen command. Afterwards Tracker().menus holds the
// offered entries, Requests the frames and m_boxes the messages.
const char kDevice[] = R"(card slot=2 type=input ports=4
card slot=3 type=output ports=4
input 3 cardtype=128 gpm3=6
wall A 2x2 screen=960x540 outputs=1,2,3,4
)";

class PortMenusTest : public PortTreeTest {
protected:
    // The index counts from 0 and the port number from 1: index 2 is number 3 and is addressed as
    // "3X" in the frames. The tree is filled last because it shows what the manager holds at that
    // moment.
    void FourInputs()
    {
        CInputManager* inputs = GetInputManager();
        inputs->RemoveAllPorts();
        for (int i = 0; i < 4; ++i) {
            CString name;
            name.Format(L"HDMI-%d", i + 1);
            inputs->AddPort(Input(i, i + 1, name));
        }
        FillSourceTree();
    }

    // The wall given goes to the output with index 1 alone, the one most output tests click; the
    // others get -1, no wall.
    void FourOutputs(int assignedWall)
    {
        COutputManager* outputs = GetOutputManager();
        outputs->RemoveAllPorts();
        for (int i = 0; i < 4; ++i) {
            CString name;
            name.Format(L"Out-%d", i + 1);
            outputs->AddPort(Output(i, i + 1, name, i == 1 ? assignedWall : -1));
        }
        RefreshOutputTree();
    }

    // Wall w of the view model: four 960 x 540 screens on these outputs.
    void Screens(int wall, const std::vector<int>& outputs)
    {
        m_grid->page.DeleteAllScreens(wall);  // the view starts with the default layout's screens
        for (int i = 0; i < static_cast<int>(outputs.size()); ++i) {
            CDrawScreenObj* screen = new CDrawScreenObj(&m_grid->page);
            screen->SetNumber(i + 1);
            screen->SetOutPort(outputs[i]);
            // Two screens to a row: i = 3 gives column 1 and row 1, so x = 960 and y = 540.
            screen->SetWallRect((i % 2) * 960, (i / 2) * 540, 960, 540);
            m_grid->page.AddScreen(screen, wall);
        }
    }

    // Finds the item by the output index stored as its data, so tests do not depend on the order
    // in the tree. Gives null if no top item carries the index.
    HTREEITEM OutputItem(int index)
    {
        for (HTREEITEM item : TopItems(m_output))
            if (static_cast<int>(m_output.GetItemData(item)) == index)
                return item;
        return nullptr;
    }

    // Compares the whole text and looks at the given level only; for a submenu, pass the items of
    // its entry. The pointer leads into the vector and lasts only as long as that is unchanged.
    static const MenuEntry* Find(const std::vector<MenuEntry>& menu, const std::wstring& text)
    {
        for (const MenuEntry& entry : menu)
            if (entry.text == text)
                return &entry;
        return nullptr;
    }
};

TEST_F(PortMenusTest, ACard128OffersTheForcedFormatsWithTheCurrentOneBold)
{
    Connect(kDevice);
    FourInputs();
    Tracker().answer = porttree::kCmdForceDvi;
    RightClick(m_source, TopItems(m_source)[2]);

    EXPECT_EQ(3, CurrentSourceNumber.load());
    ASSERT_EQ(1u, Tracker().menus.size());
    const std::vector<MenuEntry>& menu = Tracker().menus[0];
    const MenuEntry* forced = Find(menu, L"Forced setting to");
    ASSERT_NE(nullptr, forced);
    // The star marks the default entry, so one comparison covers the texts, their order and which
    // of them is bold.
    std::vector<std::wstring> texts;
    for (const MenuEntry& entry : forced->items)
        texts.push_back(entry.text + (entry.isDefault ? L"*" : L""));
    EXPECT_EQ((std::vector<std::wstring>{L"DVI mode", L"HDMI mode*", L"VGA mode", L"YPbPr mode", L"CVBS mode"}), texts);
    EXPECT_FALSE(Find(menu, L"Refresh signal source lists")->grayed);
    EXPECT_FALSE(Find(menu, L"Rename")->grayed);

    // The values are read first, each in its own exchange; then the choice.
    std::vector<std::string> expected{"<3X,GPM3>", "<3X,RPM3>", "<3X,GCTP>", "<3X,RDID>", "<3X,GFNS,848>",
                                      "<3X,WPM3,8>"};
    EXPECT_EQ(expected, Requests());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Forced mode success", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    EXPECT_EQ(L"Forced mode", std::wstring(m_boxes.Boxes()[0].caption.GetString()));
    EXPECT_TRUE(m_boxes.Boxes()[0].type & MB_ICONINFORMATION);
    // The value sent with WPM3 is also the signal type stored, but only for this format; the next
    // test sends 23 and stores 7.
    EXPECT_EQ(8, GetInputManager()->GetSignalType(2));
}

TEST_F(PortMenusTest, ARefusedForcedFormatShowsTheErrorAndKeepsTheModel)
{
    Connect(std::string(kDevice) + "input 4 cardtype=23 gpm3=22\n");
    FourInputs();
    Tracker().answer = porttree::kCmdForce4kHdbaset;
    RightClick(m_source, TopItems(m_source)[3]);
    EXPECT_EQ(std::vector<std::string>{"<4X,WPM3,23>"}, Requests("WPM3"));
    ASSERT_EQ(1u, m_boxes.Count());
    // The emulator takes 23 on any input; the port records HDBASET (7).
    EXPECT_EQ(7, GetInputManager()->GetSignalType(3));

    // From here on the emulator answers WPM3 with an error.
    m_device->Misbehave("WPM3", emulator::Misbehaviour().Error(1));
    Tracker().answer = porttree::kCmdForceDvi;
    // A value other than the 8 that DVI would store, so that a model changed in spite of the error
    // would be noticed.
    GetInputManager()->SetSignalType(2, 6);
    RightClick(m_source, TopItems(m_source)[2]);
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(L"Forced mode failed", std::wstring(m_boxes.Boxes()[1].text.GetString()));
    EXPECT_TRUE(m_boxes.Boxes()[1].type & MB_ICONERROR);
    EXPECT_EQ(6, GetInputManager()->GetSignalType(2));
}

TEST_F(PortMenusTest, AChannelOfACard254IsWrittenAndNamesThePort)
{
    Connect(std::string(kDevice) + "input 2 cardtype=254 gpm3=27 channels=4,27,283,38\n");
    FourInputs();
    Tracker().answer = 35201;  // "DP-4K60-1", code 283
    RightClick(m_source, TopItems(m_source)[1]);
    const MenuEntry* channels = Find(Tracker().menus[0], L"Manual switch input port");
    ASSERT_NE(nullptr, channels);
    // An ASSERT, since the entries are indexed right below.
    ASSERT_EQ(3u, channels->items.size());
    EXPECT_EQ(L"DP-4K60", channels->items[0].text);
    EXPECT_TRUE(channels->items[0].isDefault);
    EXPECT_EQ(std::vector<std::string>{"<2X,GPTN>"}, Requests("GPTN"));
    EXPECT_EQ(std::vector<std::string>{"<2X,WPM3,283>"}, Requests("WPM3"));
    CInputManager* inputs = GetInputManager();
    CString name;
    inputs->CopyPortName(1, name);
    EXPECT_EQ(L"DP4K60Port2", std::wstring(name.GetString()));
    // The code sent and the types stored are different numbers: 283 goes to the device, while the
    // model gets signal type 25 and card type 9.
    EXPECT_EQ(25, inputs->GetSignalType(1));
    EXPECT_EQ(9, inputs->GetCardType(1));
    EXPECT_EQ(0u, m_boxes.Count());  // success is silent
    // The caption follows after the menu.
    EXPECT_EQ(L"DP4K60Port2(DP)(I-1)", std::wstring(m_source.GetItemText(TopItems(m_source)[1]).GetString()));
}

TEST_F(PortMenusTest, SwitchModeSendsTheBackupValuesAndTheNewMode)
{
    Connect(kDevice);
    FourInputs();
    CInputManager* inputs = GetInputManager();
    inputs->SetSwitchSetting1(1, 0);  // role
    inputs->SetSwitchSetting2(1, 2);  // the port has switch modes
    inputs->SetSwitchSetting3(1, 0);  // auto now
    inputs->SetSwitchSetting4(1, 5);
    Tracker().answer = porttree::kCmdForceInputMode;
    RightClick(m_source, TopItems(m_source)[1]);
    const MenuEntry* modes = Find(Tracker().menus[0], L"Switch mode");
    ASSERT_NE(nullptr, modes);
    EXPECT_TRUE(modes->items[0].isDefault);
    // The 2 and the 5 are settings 2 and 4 as stored above. The last value, 1, is the new mode,
    // which setting 3 takes over after the device has accepted it.
    EXPECT_EQ(std::vector<std::string>{"<2X,WBKP,2,0,5,1>"}, Requests("WBKP"));
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Forced input mode success", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    EXPECT_EQ(L"Forced mode success", std::wstring(m_boxes.Boxes()[0].caption.GetString()));
    EXPECT_EQ(1, inputs->GetSwitchSetting3(1));

    m_device->Misbehave("WBKP", emulator::Misbehaviour().Error(1));
    // Auto is mode 0, so the 1 still found in setting 3 after the error shows that the model was
    // not touched.
    Tracker().answer = porttree::kCmdAutoMode;
    RightClick(m_source, TopItems(m_source)[1]);
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(L"Auto mode failed", std::wstring(m_boxes.Boxes()[1].text.GetString()));
    EXPECT_EQ(1, inputs->GetSwitchSetting3(1));  // kept
}

TEST_F(PortMenusTest, DoubleInputOpensAndTheTreeIsRefilled)
{
    Connect(std::string(kDevice) + "input 2 text=0,2\nfeature 848 1 at=2X\n");
    FourInputs();
    Tracker().answer = porttree::kCmdOpenDoubleInput;
    RightClick(m_source, TopItems(m_source)[1]);
    ASSERT_NE(nullptr, Find(Tracker().menus[0], L"OpenDoubleInput"));
    // The script's text=0,2 comes back as 1,2: the first value is switched on and the second is
    // sent as it was read.
    EXPECT_EQ(std::vector<std::string>{"<2X,SPTX,1,2>"}, Requests("SPTX"));
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"OpenDoubleInputSuccess!", std::wstring(m_boxes.Boxes()[0].text.GetString()));
}

TEST_F(PortMenusTest, DeletingTheMappingsOfAnOutputOnTheCurrentWallSendsOneFramePerScreen)
{
    Connect(kDevice);
    FourOutputs(0);
    // The list holds output numbers, not indexes. Output 2 stands on two screens, so removing its
    // mappings takes two frames.
    Screens(0, {2, 2, 3, 4});
    Tracker().answer = porttree::kCmdDeleteOutputMappings;
    RightClick(m_output, OutputItem(1));

    EXPECT_EQ(2, CurrentOutputNumber.load());
    std::vector<std::wstring> texts;
    for (const MenuEntry& entry : Tracker().menus[0])
        texts.push_back(entry.text);
    EXPECT_EQ((std::vector<std::wstring>{L"Rename", L"Delete output mappings"}), texts);
    // Right and bottom are the last pixels inside the screen: the second one starts at x = 960 and
    // ends at 960 + 960 - 1 = 1919, with 540 - 1 = 539 below.
    EXPECT_EQ((std::vector<std::string>{"<SOPS,1A,0,0,0,959,539>", "<SOPS,2A,0,960,0,1919,539>"}), Requests("SOPS"));
    EXPECT_EQ(-1, m_grid->page.GetScreenAt(0, 0)->outputPort);
    EXPECT_EQ(-1, m_grid->page.GetScreenAt(1, 0)->outputPort);
    // The third screen shows output 3 and must keep it.
    EXPECT_EQ(3, m_grid->page.GetScreenAt(2, 0)->outputPort);
    EXPECT_EQ(0, GetOutputManager()->GetAssignedFlag(1));
    EXPECT_EQ(-1, GetOutputManager()->GetWallIndex(1));
    EXPECT_EQ(L"Out-2(None)(HDMI Port2)", std::wstring(m_output.GetItemText(OutputItem(1)).GetString()));
    EXPECT_EQ(0u, m_boxes.Count());
}

TEST_F(PortMenusTest, MappingsOfAnotherWallOrWithWindowsOpenAreKept)
{
    Connect(kDevice);
    // The output belongs to wall 1 while the view is on wall 0, so the deletion is refused.
    FourOutputs(1);
    Screens(1, {2, 2, 3, 4});
    Tracker().answer = porttree::kCmdDeleteOutputMappings;
    RightClick(m_output, OutputItem(1));
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"The output port is not assgned to current screen wall",
              std::wstring(m_boxes.Boxes()[0].text.GetString()));

    // The output is still on the other wall, yet the second click reports the open window: that
    // check comes before the one for the wall.
    m_grid->page.GetWindowArray(0)->Add(new CDrawWndObj(&m_grid->page, 1, 0));
    RightClick(m_output, OutputItem(1));
    ASSERT_EQ(2u, m_boxes.Count());
    EXPECT_EQ(L"Please close all windows before this operation", std::wstring(m_boxes.Boxes()[1].text.GetString()));
    // Covers both clicks: neither refusal sent a frame.
    EXPECT_TRUE(Requests("SOPS").empty());
    EXPECT_EQ(2, m_grid->page.GetScreenAt(0, 1)->outputPort);
}

TEST_F(PortMenusTest, OutputMenuColourOpensTheColourDialogOfThatOutput)
{
    Connect(std::string(kDevice) + "feature 832 1 at=1Y\n");
    FourOutputs(0);
    tagBasePort record = GetOutputManager()->GetPortRecord(1);
    // The record is read, changed and written back whole, so its other fields stay as FourOutputs
    // set them.
    record.feature816 = 1;
    GetOutputManager()->SetPortRecord(record, 1);
    Tracker().answer = porttree::kCmdColourParameters;
    // The dialog runs modally on this thread; another one looks at it and closes it.
    CString caption;
    // Started before the click, because RightClick does not return while the dialog is open. If no
    // dialog comes, the caption stays empty and the comparison below fails.
    std::thread closer([&caption] {
        HWND dialog = testsupport::WaitForDialog(CColorParamDlg::IDD);
        if (!dialog)
            return;
        ::GetWindowTextW(dialog, caption.GetBuffer(64), 64);
        caption.ReleaseBuffer();
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RightClick(m_output, OutputItem(1));
    // The caption is written by the other thread, so it may be read only after this join.
    closer.join();
    // The volume address is the output's index, not its number: "1Y".
    EXPECT_EQ(std::vector<std::string>{"<1Y,GFNS,832>"}, Requests("GFNS"));
    const std::vector<MenuEntry>& menu = Tracker().menus[0];
    ASSERT_EQ(4u, menu.size());
    EXPECT_EQ(L"color pro", menu[2].text);
    EXPECT_FALSE(menu[2].grayed);
    EXPECT_EQ(L"音量调节", menu[3].text);
    EXPECT_FALSE(menu[3].grayed);
    // The dialog is the one of output 2 (the item's port number).
    EXPECT_EQ(CString(L"Color parameter"), caption);
    // The colour dialog addresses the output by its number, "2Y", unlike the volume query "1Y" for
    // the same item.
    EXPECT_EQ(std::vector<std::string>{"<2Y,RCMS>"}, Requests("RCMS"));
}

TEST_F(PortMenusTest, VolumeEntryOpensTheVolumeDialogAtTheOutputsIndexAddress)
{
    Connect(std::string(kDevice) + "feature 832 1 at=1Y\n");
    FourOutputs(0);
    Tracker().answer = porttree::kCmdVolume;
    // Presses OK without changing anything, so the test also shows that OK writes the volume even
    // when it was not moved.
    std::thread driver([] {
        HWND dialog = testsupport::WaitForDialog(574);
        if (dialog)
            testsupport::DialogDriver(dialog).Press(IDOK);
    });
    RightClick(m_output, OutputItem(1));
    driver.join();
    // The clicked output has number 2, but its volume is read and written at its index, 1.
    EXPECT_EQ(std::vector<std::string>{"<1Y,RADV>"}, Requests("RADV"));
    EXPECT_EQ(std::vector<std::string>{"<1Y,WADV,50>"}, Requests("WADV"));
}

TEST_F(PortMenusTest, SignalPropertiesOpenForTheClickedInputWithItsSignalType)
{
    Connect(std::string(kDevice) + "input 2 mode3=2\n");
    FourInputs();
    // The entry is named after the signal type in the model: type 2 gives "VGA property", although
    // the port itself is called HDMI-2.
    GetInputManager()->SetSignalType(1, 2);
    Tracker().answer = porttree::kCmdSignalProperty;
    CString caption;
    bool pictureGroupDisabled = false;
    std::thread closer([&] {
        HWND dialog = testsupport::WaitForDialog(CSourcePropertyDlg::IDD);
        if (!dialog)
            return;
        ::GetWindowTextW(dialog, caption.GetBuffer(64), 64);
        caption.ReleaseBuffer();
        // Has to be read here, while the dialog still exists; after RightClick the control is
        // gone.
        pictureGroupDisabled = !::IsWindowEnabled(::GetDlgItem(dialog, 1009));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    RightClick(m_source, TopItems(m_source)[1]);
    closer.join();
    ASSERT_EQ(1u, Tracker().menus.size());
    const MenuEntry* entry = Find(Tracker().menus[0], L"VGA property");
    ASSERT_NE(nullptr, entry);
    EXPECT_FALSE(entry->grayed);
    EXPECT_EQ(CString(L"Signal property - HDMI-2"), caption);
    EXPECT_TRUE(pictureGroupDisabled);  // VGA: no brightness and contrast
    EXPECT_EQ(std::vector<std::string>{"<2X,RICS>"}, Requests("RICS"));
    EXPECT_EQ(std::vector<std::string>{"<2X,RPM1>"}, Requests("RPM1"));
}

// The rename dialog as the device model asks for it: answers a fixed name
// and remembers where it was to open.
class RenamingHost : public CDeviceModelHost {
public:
    // Opens no window. Returning true stands for a confirmed dialog, and the name in entered is
    // then taken over.
    bool RunRenameDialog(const CString&, int x, int y, CString& entered) override
    {
        at = POINT{x, y};
        entered = L"Lobby";
        return true;
    }
    POINT at{};
};

TEST_F(PortMenusTest, RenamingAnOutputOnNoWallRecaptionsItsItem)
{
    Connect(kDevice);
    FourOutputs(0);
    RenamingHost host;
    // The host lives on this test's stack, so it is taken out again right after the click, before
    // it goes out of scope.
    SetDeviceModelHost(&host);
    Tracker().answer = porttree::kCmdRename;
    // Index 2 is one of the outputs that FourOutputs leaves without a wall, hence "None" in the
    // caption.
    RightClick(m_output, OutputItem(2));
    SetDeviceModelHost(nullptr);
    EXPECT_EQ(m_cursor.x - 200, host.at.x);  // left of the cursor, the output pane being on the right
    EXPECT_EQ(L"Lobby(None)(HDMI Port3)", std::wstring(m_output.GetItemText(OutputItem(2)).GetString()));
}

TEST_F(PortMenusTest, RenamingAnInputShowsTheNewCaptionAfterTheMenu)
{
    Connect(kDevice);
    FourInputs();
    RenamingHost host;
    SetDeviceModelHost(&host);
    Tracker().answer = porttree::kCmdRename;
    RightClick(m_source, TopItems(m_source)[0]);
    SetDeviceModelHost(nullptr);
    // For an input the dialog opens at the cursor itself, without the shift of 200 used for an
    // output.
    EXPECT_EQ(m_cursor.x, host.at.x);
    // The device model adds the port's own caption to an input's new name.
    EXPECT_EQ(L"Lobby(Port1)(HDMI)(I-1)", std::wstring(m_source.GetItemText(TopItems(m_source)[0]).GetString()));
}

// "Refresh signal source lists" is offered and enabled always, also with no
// link: choosing it starts the read-out's re-reading of the inputs.
TEST_F(PortMenusTest, TheRefreshEntryIsEnabledWithoutALinkAndStartsTheReRead)
{
    // There is no Connect before this, so the menu is built without a device to ask.
    FourInputs();
    Tracker().answer = porttree::kCmdRefreshSources;
    RightClick(m_source, TopItems(m_source)[1]);
    ASSERT_EQ(1u, Tracker().menus.size());
    const MenuEntry* refresh = Find(Tracker().menus[0], L"Refresh signal source lists");
    ASSERT_NE(nullptr, refresh);
    EXPECT_FALSE(refresh->grayed);
    // Counted by the fixture: one choice must ask for exactly one re-read.
    EXPECT_EQ(1, m_sourceRefreshes);
}

TEST_F(PortMenusTest, WithoutAContextMenuManagerOwnerOrItemNothingOpens)
{
    FourInputs();
    m_cursor = POINT{-500, -500};  // over no item
    // Sent directly, as there is no item to give to RightClick. The call returns after the message
    // is handled, so the list of menus can be checked at once.
    m_source.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_source.m_hWnd), 0);
    EXPECT_TRUE(Tracker().menus.empty());
}

} // namespace
