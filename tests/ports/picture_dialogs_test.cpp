// picture_dialogs_test.cpp: the picture and signal dialogs under Xvfb,
// driven as a user would, against the emulated processor through a real TCP
// link: the crop editor (a drawn crop applied), the port reset (system
// cards, ports, a refusal), the test pattern (inputs, outputs, grid values),
// the signal properties (the moving sampling range, the send on release)
// and the colour parameters (white's values); a screenshot of each.
#include "device/CtrlCard.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "ports/ColorParamDlg.h"
#include "ports/InCutDlg.h"
#include "ports/PortCheckList.h"
#include "ports/PortResetDlg.h"
#include "ports/SourcePropertyDlg.h"
#include "ports/TestPatternDlg.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

using devicetest::DeviceTest;
using testsupport::DialogDriver;
using testsupport::ModalDialogThread;

namespace {

const char kDevice[] = R"(card slot=2 type=input ports=4 timing=1920x1080@60
card slot=3 type=output ports=4
)";

tagBasePort Port(int id, int number, const wchar_t* name, int cropFlag = 1, int level = 0)
{
    tagBasePort record{};
    record.id = id;
    record.portNumber = number;
    for (size_t i = 0; name[i] && i < kPortNameLength - 1; ++i)
        record.name[i] = static_cast<char16_t>(name[i]);
    record.cropFlag = cropFlag;
    record.namingLevel = level;
    record.signalType = 6;
    record.timing = timing::UnknownTiming();
    return record;
}

COLORREF RowBack(CKitListCtrl& list, int row)
{
    CKitListBase::ROWCOLOR* colour = list.FindRowColor(row);
    return colour ? colour->crBack : COLORREF(-1);
}

// Selects a tab as a click would: the selection, then its notification.
void SelectTab(HWND hDlg, int tabId, int tab)
{
    HWND hTab = ::GetDlgItem(hDlg, tabId);
    ::SendMessageW(hTab, TCM_SETCURSEL, tab, 0);
    NMHDR header{hTab, static_cast<UINT_PTR>(tabId), static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(hDlg, WM_NOTIFY, tabId, reinterpret_cast<LPARAM>(&header));
}

void SetChecks(CKitListCtrl& list, std::initializer_list<int> rows)
{
    for (int row : rows)
        list.SetCheck(row, TRUE);
}

class PictureDialogs : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Connect(kDevice);
        CInputManager* inputs = GetInputManager();
        inputs->RemoveAllPorts();
        inputs->AddPort(Port(0, 1, L"IN 1"));
        inputs->AddPort(Port(1, 2, L"IN 2"));
        inputs->AddPort(Port(2, 2 | (1 << 16), L"IN 2.1", 1, 1));  // a sub-port: not croppable
        inputs->AddPort(Port(3, 3, L"IN 3", 0));                   // not offered for cropping
        inputs->AddPort(Port(4, 4, L"IN 4"));
        COutputManager* outputs = GetOutputManager();
        outputs->RemoveAllPorts();
        for (int i = 0; i < 4; ++i) {
            CString name;
            name.Format(L"OUT %d", i + 1);
            outputs->AddPort(Port(i, i + 1, name));
        }
    }

    void TearDown() override
    {
        // A crop editor a test left open closes (and deletes itself).
        if (m_crop && m_crop->GetSafeHwnd())
            ::SendMessageW(m_crop->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);
        DeviceTest::TearDown();
    }

    CInCutDlg* m_crop = nullptr;
};

// ---- Crop editor ------------------------------------------------------------------------

TEST_F(PictureDialogs, ACropDrawnOnThePictureIsAppliedToTheCheckedInput)
{
    // Input 4 holds a crop larger than its picture.
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::InputPort& input : state.inputs)
            if (input.port == 4)
                input.cut = {2000, 100, 5000, 5000};
    });
    CInCutDlg::Show(nullptr, m_crop);
    ASSERT_NE(m_crop, nullptr);
    HWND hDlg = m_crop->GetSafeHwnd();
    ASSERT_NE(hDlg, nullptr);
    // The timings were unknown: read, then the crops (of every plain port,
    // listed or not).
    EXPECT_EQ(Requests("RINT").size(), 4u);
    EXPECT_EQ(Requests("RCUT"), (std::vector<std::string>{"<1X,RCUT>", "<2X,RCUT>", "<3X,RCUT>", "<4X,RCUT>"}));

    CEditCtrl& list = m_crop->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);  // no sub-port, no unflagged port, numbered without gaps
    EXPECT_EQ(list.GetItemText(2, 0), CString(L"3"));
    EXPECT_EQ(list.GetItemText(2, 1), CString(L"IN 4"));
    EXPECT_EQ(list.GetItemText(2, 2), CString(L"1920 x 1080 @60Hz"));
    // Clamped: X to the width, width to the width less the stored X (not
    // below 0), height to the height less the stored Y.
    EXPECT_EQ(list.GetItemText(2, 3), CString(L"1920"));
    EXPECT_EQ(list.GetItemText(2, 4), CString(L"100"));
    EXPECT_EQ(list.GetItemText(2, 5), CString(L"0"));
    EXPECT_EQ(list.GetItemText(2, 6), CString(L"980"));

    // Two rows checked: no preview; one: the preview opens.
    HWND preview = ::GetDlgItem(hDlg, CInCutDlg::kPreviewButton);
    SetChecks(list, {0, 1});
    testsupport::PumpFor(250);
    EXPECT_FALSE(::IsWindowEnabled(preview));
    list.SetCheck(1, FALSE);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ::IsWindowEnabled(preview) != FALSE; }));
    ::SendMessageW(preview, BM_CLICK, 0, 0);
    EXPECT_TRUE(m_crop->IsPreviewOpen());
    CString label;
    ::GetWindowTextW(preview, label.GetBuffer(64), 64);
    label.ReleaseBuffer();
    EXPECT_EQ(label, CString(L"Output Preview<<"));
    RECT picture = m_crop->GetPictureRect();
    EXPECT_EQ(picture.right - picture.left, 320);
    EXPECT_EQ(picture.bottom - picture.top, 180);

    // A drag from (10,10) to (110,60) of the picture, drawn bottom-up.
    testsupport::PostDrag(hDlg, POINT{picture.left + 110, picture.top + 60}, POINT{picture.left + 10, picture.top + 10});
    testsupport::PumpMessages();
    EXPECT_EQ(list.GetItemText(0, 3), CString(L"60"));
    EXPECT_EQ(list.GetItemText(0, 4), CString(L"60"));
    EXPECT_EQ(list.GetItemText(0, 5), CString(L"600"));
    EXPECT_EQ(list.GetItemText(0, 6), CString(L"300"));
    // A click without movement, and a drag leaving the picture, change nothing.
    testsupport::PostClick(hDlg, POINT{picture.left + 5, picture.top + 5});
    testsupport::PostDrag(hDlg, POINT{picture.left + 5, picture.top + 5}, POINT{picture.right + 20, picture.top + 5});
    EXPECT_EQ(list.GetItemText(0, 5), CString(L"600"));
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::SaveScreenshot(hDlg, "input_cut_dialog");
    m_device->ClearLog();

    ::SendMessageW(::GetDlgItem(hDlg, IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1X,WCUT,60,60,600,300>"}));
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(L"Update done!"));
    EXPECT_EQ(m_boxes.Boxes()[0].caption, CString(L"Apply"));
    EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(list.GetItemText(0, 7), CString(L"Success!"));
    EXPECT_EQ(RowBack(list, 0), portlist::kRowSucceeded);
    RECT stored = GetInputManager()->GetPortRect(0);
    EXPECT_EQ(stored.left, 60);
    EXPECT_EQ(stored.right, 600);

    // Cancel the cutting: refused for the row, which turns red.
    m_device->Misbehave("WCUT", emulator::Misbehaviour().Error(1));
    ::SendMessageW(::GetDlgItem(hDlg, CInCutDlg::kCancelCutButton), BM_CLICK, 0, 0);
    EXPECT_EQ(list.GetItemText(0, 7), CString(L"Failed!"));
    EXPECT_EQ(RowBack(list, 0), portlist::kRowFailed);
    EXPECT_EQ(m_boxes.Count(), 1u);  // no box for the cancellation

    // Closing clears the main window's holder; the next command makes a new one.
    ::SendMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(m_crop, nullptr);
    EXPECT_FALSE(::IsWindow(hDlg));
}

TEST_F(PictureDialogs, CancelTheCuttingShowsTheWholePicture)
{
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::InputPort& input : state.inputs)
            if (input.port == 4)
                input.cut = {2000, 100, 5000, 5000};
    });
    CInCutDlg::Show(nullptr, m_crop);
    ASSERT_NE(m_crop, nullptr);
    CEditCtrl& list = m_crop->GetList();
    SetChecks(list, {1});
    m_device->ClearLog();
    ::SendMessageW(::GetDlgItem(m_crop->GetSafeHwnd(), CInCutDlg::kCancelCutButton), BM_CLICK, 0, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<2X,WCUT,0,0,0,0>"}));
    EXPECT_EQ(list.GetItemText(1, 5), CString(L"1920"));
    EXPECT_EQ(list.GetItemText(1, 6), CString(L"1080"));
    EXPECT_EQ(list.GetItemText(1, 7), CString(L"Success!"));
    // A stored crop larger than the picture goes out as shown: width 0, as
    // a negative width would travel as a sub-port pair (-80 as 65456.65535).
    list.SetCheck(1, FALSE);
    list.SetCheck(2, TRUE);
    m_device->ClearLog();
    ::SendMessageW(::GetDlgItem(m_crop->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<4X,WCUT,1920,100,0,980>"}));
    list.SetCheck(2, FALSE);

    // Apply with nothing checked still says it is done.
    m_device->ClearLog();
    ::SendMessageW(::GetDlgItem(m_crop->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(list.GetItemText(1, 7), CString(L""));
    EXPECT_EQ(RowBack(list, 1), portlist::kRowUnchecked);
    ASSERT_EQ(m_boxes.Count(), 2u);
    EXPECT_EQ(m_boxes.Boxes()[1].text, CString(L"Update done!"));
    ::SendMessageW(m_crop->GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(m_crop, nullptr);
}

// ---- Port reset -------------------------------------------------------------------------

TEST_F(PictureDialogs, PortResetSendsOneResetPerCheckedRow)
{
    CCtrlCard* cards = GetCtrlCard();
    cards->RemoveAllCards();
    for (int i = 0; i < 3; ++i)
        cards->AddCard(_BSAECARDINFO{kCardTypeSystem, 5 + i, 1});
    cards->AddCard(_BSAECARDINFO{kCardTypeInput, 2, 2});
    CPortReSetDlg* dialog = nullptr;
    ModalDialogThread run;
    HWND hDlg = run.Start(CPortReSetDlg::IDD, [&dialog] {
        CPortReSetDlg reset;
        dialog = &reset;
        reset.DoModal();
    });
    ASSERT_NE(hDlg, nullptr);
    DialogDriver driver(hDlg);
    CKitListCtrl& system = dialog->GetList(CPortReSetDlg::kSystemCards);
    ASSERT_EQ(system.GetItemCount(), 3);
    EXPECT_EQ(system.GetItemText(1, 1), CString(L"System control card6"));
    EXPECT_TRUE(::IsWindowVisible(system.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dialog->GetList(CPortReSetDlg::kInputPorts).m_hWnd));

    // Nothing checked: nothing sent.
    driver.Click(1245);
    EXPECT_TRUE(Requests().empty());
    driver.Click(1240);  // select all
    driver.Click(1245);
    EXPECT_EQ(Requests(), (std::vector<std::string>(3, "<RSTF>")));
    EXPECT_EQ(system.GetItemText(2, 2), CString(L"Success"));
    EXPECT_EQ(RowBack(system, 2), portlist::kRowSucceeded);

    // Input ports: port 4 (row 4); a refusal shows "Failure".
    SelectTab(hDlg, 1383, CPortReSetDlg::kInputPorts);
    CKitListCtrl& ports = dialog->GetList(CPortReSetDlg::kInputPorts);
    EXPECT_TRUE(::IsWindowVisible(ports.m_hWnd));
    ports.SetCheck(4, TRUE);
    EXPECT_EQ(RowBack(ports, 4), portlist::kRowChecked);
    testsupport::SaveScreenshot(hDlg, "port_reset_dialog");
    m_device->ClearLog();
    m_device->Misbehave("RSTF", emulator::Misbehaviour().Error(1));
    driver.Click(1245);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<4X,RSTF>"}));
    EXPECT_EQ(ports.GetItemText(4, 2), CString(L"Failure"));
    EXPECT_EQ(RowBack(ports, 4), portlist::kRowFailed);

    // Input cards address their card's value; each tab kept its results.
    SelectTab(hDlg, 1383, CPortReSetDlg::kInputCards);
    m_device->ClearLog();
    driver.Click(1240);
    driver.Click(1245);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<2P,RSTF>"}));
    EXPECT_EQ(system.GetItemText(0, 2), CString(L"Success"));
    EXPECT_EQ(ports.GetItemText(4, 2), CString(L"Failure"));
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// ---- Test pattern -----------------------------------------------------------------------

TEST_F(PictureDialogs, TestPatternGoesToTheCheckedPortsOfTheShownTab)
{
    CTestPatternDlg* dialog = nullptr;
    ModalDialogThread run;
    HWND hDlg = run.Start(CTestPatternDlg::IDD, [&dialog] {
        CTestPatternDlg pattern;
        dialog = &pattern;
        pattern.DoModal();
    });
    ASSERT_NE(hDlg, nullptr);
    DialogDriver driver(hDlg);
    CKitListCtrl& inputs = dialog->GetList(CTestPatternDlg::kInputTab);
    ASSERT_EQ(inputs.GetItemCount(), 5);
    for (int id : {1378, 1379, 1382, 1383})
        EXPECT_FALSE(::IsWindowEnabled(driver.Item(id))) << id;
    EXPECT_EQ(driver.ComboSelection(1438), 0);

    SetChecks(inputs, {0, 1});
    EXPECT_EQ(RowBack(inputs, 1), portlist::kRowChecked);
    driver.Click(CTestPatternDlg::kBackgroundTest);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1X,TST0,0,0,0,0>", "<2X,TST0,0,0,0,0>"}));
    EXPECT_EQ(inputs.GetItemText(1, 2), CString(L"Success"));
    m_device->ClearLog();
    driver.Click(CTestPatternDlg::kCancelTest);
    driver.SelectComboItem(1438, 2);
    driver.Click(CTestPatternDlg::kShowOsd);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1X,TST0,255,0,0,0>", "<2X,TST0,255,0,0,0>",
                                                    "<1X,YOSD,16,2>", "<2X,YOSD,16,2>"}));

    // Outputs: the colour commands, with the background colour.
    SelectTab(hDlg, 1307, CTestPatternDlg::kOutputTab);
    for (int id : {1378, 1379, 1382, 1383})
        EXPECT_TRUE(::IsWindowEnabled(driver.Item(id))) << id;
    CKitListCtrl& outputs = dialog->GetList(CTestPatternDlg::kOutputTab);
    EXPECT_TRUE(::IsWindowVisible(outputs.m_hWnd));
    SetChecks(outputs, {2});
    dialog->GetBackgroundButton().SetColor(RGB(10, 20, 30));
    m_device->ClearLog();
    driver.Click(CTestPatternDlg::kSetBackground);
    driver.Click(CTestPatternDlg::kDefaultWindowColour);
    m_device->Misbehave("COSD", emulator::Misbehaviour().Error(1));
    driver.Click(CTestPatternDlg::kHideOsd);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<3Y,SBGC,1,10,20,30>", "<3Y,SWDC,255,0,0,0>", "<3Y,COSD>"}));
    EXPECT_EQ(outputs.GetItemText(2, 2), CString(L"Failed"));
    EXPECT_EQ(RowBack(outputs, 2), portlist::kRowFailed);

    // Enter in the grid edits clamps them (the edits are enabled here only
    // to type into; the dialog keeps them off without the grid flag).
    ::EnableWindow(driver.Item(1085), TRUE);
    driver.SetText(1085, L"0");
    driver.SetText(1087, L"300");
    ::SetFocus(nullptr);
    ::PostMessageW(driver.Item(1085), WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(hDlg, WM_NULL, 0, 0);
    testsupport::PumpFor(50);
    EXPECT_EQ(driver.Text(1085), CString(L"1"));
    EXPECT_EQ(driver.Text(1087), CString(L"256"));
    EXPECT_EQ(dialog->GetHorizontalInterval(), 256);
    EXPECT_EQ(driver.ComboSelection(1089), 7);

    driver.Click(CTestPatternDlg::kPreviewButton);
    EXPECT_TRUE(dialog->IsPreviewOpen());
    EXPECT_EQ(driver.Text(CTestPatternDlg::kPreviewButton), CString(L"Preview<<"));
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::SaveScreenshot(hDlg, "test_pattern_dialog");
    // Esc does not close it.
    ::PostMessageW(driver.Item(CTestPatternDlg::kPreviewButton), WM_KEYDOWN, VK_ESCAPE, 0);
    ::SendMessageW(hDlg, WM_NULL, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(hDlg));
}

// ---- Signal properties ------------------------------------------------------------------

TEST_F(PictureDialogs, SamplingSlidersFollowTheReadValuesAndSendOnRelease)
{
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::InputPort& input : state.inputs)
            if (input.port == 1) {
                input.sampling = {300, 20, 1024, 768};
                input.phase = 40;
                input.colourSpace = 0;
            }
    });
    CSourcePropertyDlg* dialog = nullptr;
    ModalDialogThread run;
    HWND hDlg = run.Start(CSourcePropertyDlg::IDD, [&dialog] {
        CSourcePropertyDlg properties;
        properties.m_nPortNumber = 1;
        properties.m_nSignalType = 0;  // CVBS: brightness read when shown, no phase
        dialog = &properties;
        properties.DoModal();
    });
    ASSERT_NE(hDlg, nullptr);
    DialogDriver driver(hDlg);
    ::SendMessageW(hDlg, WM_NULL, 0, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1X,RICS>", "<1X,RPM2>", "<1X,RPM1>"}));
    EXPECT_EQ(driver.ComboSelection(1195), 6);  // code 0
    CMySliderCtrl& left = dialog->GetSlider(CSourcePropertyDlg::kLeft);
    EXPECT_EQ(left.GetRangeMin(), 250);
    EXPECT_EQ(left.GetRangeMax(), 350);
    EXPECT_EQ(left.GetPos(), 300);
    EXPECT_EQ(driver.Text(1187), CString(L"300"));
    EXPECT_FALSE(::IsWindowEnabled(driver.Item(1363)));  // no phase for CVBS
    testsupport::SaveScreenshot(hDlg, "signal_properties_dialog");

    // A release over a sampling slider sends the window once.
    m_device->ClearLog();
    ::SendMessageW(left.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1X,WPM1,300,20,1024,768>"}));

    // Scrolled to the end of its range, the slider's range moves on.
    left.SetPos(350);
    ::SendMessageW(hDlg, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, 350), reinterpret_cast<LPARAM>(left.m_hWnd));
    EXPECT_EQ(left.GetRangeMin(), 300);
    EXPECT_EQ(left.GetRangeMax(), 400);
    EXPECT_EQ(dialog->GetValue(CSourcePropertyDlg::kLeft), 350);

    // A release over the phase slider sends nothing; the phase read is clamped.
    m_device->ClearLog();
    ::SendMessageW(dialog->GetSlider(CSourcePropertyDlg::kPhase).m_hWnd, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(Requests().empty());
    ::EnableWindow(driver.Item(1363), TRUE);
    driver.Click(1363);
    EXPECT_EQ(dialog->GetValue(CSourcePropertyDlg::kPhase), 32);

    // A failed read shows its group's message.
    m_device->Misbehave("RST2", emulator::Misbehaviour().Error(1));
    driver.Press(1007);
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(L"Read brightness/contrast property failed"));
    EXPECT_EQ(m_boxes.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(PictureDialogs, AVgaInputOpensWithoutBrightnessAndContrast)
{
    ModalDialogThread run;
    HWND hDlg = run.Start(CSourcePropertyDlg::IDD, [] {
        CSourcePropertyDlg properties;
        properties.m_nPortNumber = 2;
        properties.m_nSignalType = 2;
        properties.DoModal();
    });
    ASSERT_NE(hDlg, nullptr);
    ::SendMessageW(hDlg, WM_NULL, 0, 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<2X,RICS>", "<2X,RPM1>"}));
    for (int id : {1007, 1008, 1009, 1164, 1165})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDlg, id))) << id;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hDlg, 1363)));
    // The colour-space list sends its item's code.
    DialogDriver driver(hDlg);
    driver.SelectComboItem(1195, 4);
    m_device->ClearLog();
    driver.Click(1013);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<2X,WICS,18>"}));
    // Enter does not close it.
    ::PostMessageW(::GetDlgItem(hDlg, 1187), WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageW(hDlg, WM_NULL, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(hDlg));
}

// ---- Colour parameters ------------------------------------------------------------------

TEST_F(PictureDialogs, ColourParametersShowWhiteUnderItsDeviceKey)
{
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::OutputPort& output : state.outputs)
            if (output.port == 1) {
                output.colour.enabled = true;
                output.colour.saturation = {{0, 10}, {6, 60}};
                output.colour.hue = {{6, 61}};
                output.colour.temperature = {{6, 62}};
            }
    });
    CColorParamDlg* dialog = nullptr;
    ModalDialogThread run;
    HWND hDlg = run.Start(CColorParamDlg::IDD, [&dialog] {
        CColorParamDlg colours(1);
        dialog = &colours;
        colours.DoModal();
    });
    ASSERT_NE(hDlg, nullptr);
    DialogDriver driver(hDlg);
    std::vector<std::string> reads{"<1Y,RCMS>"};
    for (int key : {0, 1, 2, 6})
        for (const char* word : {"RSTN", "RHUE", "RCTP"})
            reads.push_back("<1Y," + std::string(word) + "," + std::to_string(key) + ">");
    EXPECT_EQ(Requests(), reads);
    EXPECT_EQ(driver.Check(1399), BST_CHECKED);
    auto slider = [&](int id) { return static_cast<int>(::SendMessageW(driver.Item(id), TBM_GETPOS, 0, 0)); };
    EXPECT_EQ(slider(CColorParamDlg::kSaturationSlider), 10);  // red
    EXPECT_EQ(slider(CColorParamDlg::kHueSlider), 0);
    for (int group = 0; group < 3; ++group)
        driver.SelectComboItem(CColorParamDlg::kSaturationList + group, 3);  // white
    EXPECT_EQ(slider(CColorParamDlg::kSaturationSlider), 60);
    EXPECT_EQ(slider(CColorParamDlg::kHueSlider), 61);
    EXPECT_EQ(slider(CColorParamDlg::kTemperatureSlider), 62);
    driver.SelectComboItem(CColorParamDlg::kSaturationList, 1);  // green: not reported
    EXPECT_EQ(slider(CColorParamDlg::kSaturationSlider), 0);
    driver.SelectComboItem(CColorParamDlg::kSaturationList, 3);
    testsupport::SaveScreenshot(hDlg, "colour_parameters_dialog");

    // A write names white 3, and reports with the reply texts.
    m_device->ClearLog();
    driver.Press(CColorParamDlg::kWriteSaturation);
    ASSERT_TRUE(m_boxes.WaitForCount(1));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1Y,WSTN,3,60>"}));
    EXPECT_EQ(m_boxes.Boxes()[0].text, CString(L"设置饱和度成功!"));
    // The slider's position goes out; the list shows what was read at open.
    ::SendMessageW(driver.Item(CColorParamDlg::kSaturationSlider), TBM_SETPOS, TRUE, 80);
    m_device->ClearLog();
    driver.Press(CColorParamDlg::kWriteSaturation);
    ASSERT_TRUE(m_boxes.WaitForCount(2));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<1Y,WSTN,3,80>"}));
    driver.SelectComboItem(CColorParamDlg::kSaturationList, 0);
    driver.SelectComboItem(CColorParamDlg::kSaturationList, 3);
    EXPECT_EQ(slider(CColorParamDlg::kSaturationSlider), 60);
    m_device->Misbehave("WCMS", emulator::Misbehaviour().Error(1));
    driver.Press(1400);
    ASSERT_TRUE(m_boxes.WaitForCount(3));
    EXPECT_EQ(m_boxes.Boxes()[2].text, CString(L"使能颜色参数设置失败!"));
    EXPECT_EQ(m_boxes.Boxes()[2].caption, CString(L"色彩属性"));
    EXPECT_EQ(Requests("WCMS"), (std::vector<std::string>{"<1Y,WCMS,0>"}));
}

} // namespace
