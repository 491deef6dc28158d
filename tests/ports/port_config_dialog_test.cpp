// Window tests of the input and output port configuration against the
// emulated processor: which inputs are listed (a failed card-type read ends
// the list with no row selected), Apply's "WINT" frames, row
// colours, the refresh rate in the toolkit's combo box and the last applied
// timing, the slider's tip, the input limits that refuse a timing before
// any frame, the 3D mode column ("G3DM" choices, "WO3D", its result told
// after the editor's notification), every action
// after a header click sorted the rows, and
// on the output side the group-of-four checks, rotation ("WRTN") and the
// display's timing ("REDN") joining the list (screenshots).
#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "device/Timing.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "ports/InputConfigDlg.h"
#include "ports/InputModeColumn.h"
#include "ports/OutputConfigDlg.h"
#include "res/port_config_ids.h"
#include "toolkit/controls/KitComboBox.h"
#include "tests/device/device_fixture.h"
#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_pump.h"
#include "tests/support/layout_check.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

std::wstring ItemText(HWND dialog, int id)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

void Click(HWND dialog, int id)
{
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void ClickCell(HWND dialog, int row, int col)
{
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = ::GetDlgItem(dialog, IDC_PORT_LIST);
    click.hdr.idFrom = IDC_PORT_LIST;
    click.hdr.code = NM_CLICK;
    click.iItem = row;
    click.iSubItem = col;
    ::SendMessageW(dialog, WM_NOTIFY, IDC_PORT_LIST, reinterpret_cast<LPARAM>(&click));
}

// A click on a heading of the port list, as the list reports it.
void HeaderClick(HWND dialog, int col)
{
    NMLISTVIEW click{};
    click.hdr.hwndFrom = ::GetDlgItem(dialog, IDC_PORT_LIST);
    click.hdr.idFrom = IDC_PORT_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = col;
    ::SendMessageW(dialog, WM_NOTIFY, IDC_PORT_LIST, reinterpret_cast<LPARAM>(&click));
}

// The text the thread's tip gets for the slider once the pointer moved over
// it: the move goes through the pre-translation as the program's loop sends
// it; empty when no tip holds the slider.
std::wstring SliderTipText(HWND dialog)
{
    HWND slider = ::GetDlgItem(dialog, IDC_PORT_TIMING_SLIDER);
    RECT rect{};
    ::GetWindowRect(slider, &rect);
    MSG move{slider, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5)};
    move.pt = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    move.time = ::GetTickCount();
    AfxInternalPreTranslateMessage(&move);
    HWND tip = CWnd::GetThreadToolTip();
    if (tip == nullptr)
        return L"";
    wchar_t text[128] = L"";
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(slider);
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The index of the timing with that text; -1 when none.
int IndexOf(CResolutionManager& timings, int h, int v, int refresh)
{
    wchar_t wanted[64];
    wsprintfW(wanted, L"%d x %d @%dHz", h, v, refresh);
    for (int i = 0; i < timings.GetCount(); ++i)
        if (lstrcmpW(timings.GetTimingText(i), wanted) == 0)
            return i;
    return -1;
}

void SelectTiming(HWND dialog, CResolutionManager& timings, int h, int v, int refresh)
{
    const int index = IndexOf(timings, h, v, refresh);
    ASSERT_GE(index, 0);
    HWND slider = ::GetDlgItem(dialog, IDC_PORT_TIMING_SLIDER);
    ::SendMessageW(slider, TBM_SETRANGEMAX, TRUE, timings.GetCount() - 1);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, index);
    ::SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, index), reinterpret_cast<LPARAM>(slider));
}

// Six inputs with card types 0, 6, 6, 10, 23 and 128 (double input closed);
// input 2 takes 3D modes; eight outputs, output 6 can rotate.
const char kDevice[] = R"(chassis 1x4
card slot=1 type=input ports=4
card slot=2 type=input ports=2
card slot=3 type=output ports=4
card slot=4 type=output ports=4
input 1 cardtype=0
input 2 cardtype=6
input 3 cardtype=6
input 4 cardtype=10
input 5 cardtype=23
input 6 cardtype=128
output 6 rates=3 rotation=0,0
feature 848 0
feature 774 1 at=2X
)";

class PortConfigDialog : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Connect(kDevice);
        m_device->Modify([](emulator::DeviceState& state) {
            for (emulator::InputPort& input : state.inputs)
                if (input.port == 2) {
                    input.inputMode3d = {3, 0, 1, 7};
                    input.outputMode3d = 4;
                }
        });
        ASSERT_EQ(1, GetInputManager()->ReadWallInputs());
        m_device->ClearLog();
    }
};

TEST_F(PortConfigDialog, InputListApplyAndLastTiming)
{
    CInputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
    HWND hwnd = dialog.GetSafeHwnd();
    CMylistCtrl& list = dialog.GetList();
    // Card types 0 and 10 are not listed; the numbers have no gaps.
    ASSERT_EQ(4, list.GetItemCount());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::to_wstring(row + 1), std::wstring(list.GetItemText(row, 0).GetString()));
    EXPECT_EQ((std::vector<int>{1, 2, 4, 5}), std::vector<int>(dialog.GetRowMap().GetData(),
                                                                dialog.GetRowMap().GetData() + 4));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, IDC_PORT_READ_SECONDARY)));

    SelectTiming(hwnd, dialog.GetTimings(), 1920, 1080, 60);
    EXPECT_EQ(L"1920 x 1080 @60Hz", ItemText(hwnd, IDC_PORT_TIMING_TEXT));
    // The slider's tip tells the timing it stands on.
    EXPECT_EQ(L"1920 x 1080 @60Hz", SliderTipText(hwnd));
    SelectTiming(hwnd, dialog.GetTimings(), 1280, 720, 60);
    EXPECT_EQ(L"1280 x 720 @60Hz", SliderTipText(hwnd));
    SelectTiming(hwnd, dialog.GetTimings(), 1920, 1080, 60);
    // The refresh rate shows in the toolkit's combo box, which tracks the
    // pointer over it.
    HWND refresh = ::GetDlgItem(hwnd, IDC_PORT_REFRESH);
    auto* combo = dynamic_cast<CKitComboBox*>(CWnd::FromHandlePermanent(refresh));
    ASSERT_NE(nullptr, combo) << "the refresh combo is not the toolkit's";
    EXPECT_EQ(1, combo->GetCount());
    EXPECT_EQ(0, combo->GetCurSel());
    EXPECT_EQ(L"60", ItemText(hwnd, IDC_PORT_REFRESH));
    ::SendMessageW(refresh, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_TRUE(combo->IsHot());
    list.SetCheck(0, TRUE);
    list.SetCheck(1, TRUE);
    ASSERT_NE(nullptr, list.FindRowColor(0));
    EXPECT_EQ(RGB(124, 124, 114), list.FindRowColor(0)->crBack);
    m_device->ClearLog();
    Click(hwnd, IDC_PORT_APPLY);
    EXPECT_EQ((Frames{"<2X,WINT,0,60,2200,1920,88,44,1,1125,1080,4,5,1,14850>",
                      "<3X,WINT,0,60,2200,1920,88,44,1,1125,1080,4,5,1,14850>"}),
              Requests("WINT"));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(L"Success!", std::wstring(list.GetItemText(row, CInputConfigDlg::kResultColumn).GetString()));
        ASSERT_NE(nullptr, list.FindRowColor(row));
        EXPECT_EQ(RGB(100, 100, 255), list.FindRowColor(row)->crBack);
    }
    EXPECT_EQ(L"", std::wstring(list.GetItemText(2, CInputConfigDlg::kResultColumn).GetString()));
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Update done!", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    EXPECT_EQ(L"1920 x 1080 @60Hz", ItemText(hwnd, IDC_PORT_LAST_APPLIED));
    EXPECT_EQ(L"1920 x 1080 @60Hz", std::wstring(CSysConfManager().GetLastTryResolution(TRUE).GetString()));

    // Esc and Enter do not close it.
    MSG key{hwnd, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(dialog.PreTranslateMessage(&key));
    // The list's font change is answered 1.
    NMHDR fontChanged{list.GetSafeHwnd(), IDC_PORT_LIST, static_cast<UINT>(NM_FONTCHANGED)};
    EXPECT_EQ(1, ::SendMessageW(hwnd, WM_NOTIFY, IDC_PORT_LIST, reinterpret_cast<LPARAM>(&fontChanged)));
    dialog.ShowWindow(SW_SHOW);
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(hwnd, "input_port_config");
    EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hwnd));
    dialog.DestroyWindow();
}

// The list stops at the first port whose card type cannot be read (refused,
// or the link gone): the rows before it stay, and no row is selected. A list
// read whole selects its first row.
TEST_F(PortConfigDialog, ACardTypeReadFailingPartWayEndsTheListWithNoRowSelected)
{
    struct Case {
        const char* what;
        std::optional<emulator::Misbehaviour> fourthPort;  // the answer to "<4X,GCTP>"
        int rows;
        int selected;
    } cases[] = {
        {"all answered", std::nullopt, 4, 0},
        {"refused", emulator::Misbehaviour().Error(3), 2, -1},
        {"link dropped", emulator::Misbehaviour().DropConnection(), 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_device->ClearMisbehaviour();
        if (c.fourthPort) {
            m_device->Misbehave("GCTP", emulator::Misbehaviour(), 3);  // inputs 1 to 3 answer
            m_device->Misbehave("GCTP", *c.fourthPort);
        }
        m_device->ClearLog();
        CInputConfigDlg dialog;
        ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
        CMylistCtrl& list = dialog.GetList();
        EXPECT_EQ(c.rows, list.GetItemCount());
        EXPECT_EQ(c.selected, list.GetNextItem(-1, LVNI_SELECTED));
        // Nothing is asked of the ports after the failed one.
        const Frames cardTypes = Requests("GCTP");
        EXPECT_EQ(c.fourthPort ? "<4X,GCTP>" : "<6X,GCTP>", cardTypes.empty() ? "" : cardTypes.back());
        dialog.DestroyWindow();
    }
}

TEST_F(PortConfigDialog, InputLimitsRefuseBeforeAnyFrame)
{
    struct Case {
        int cardType;  // of the checked row's port (input 2)
        int h, v, clock;
        const wchar_t* box;
    } cases[] = {
        {22, 4096, 2160, 29700, L"Maximum resolution for HDMI4K\\HDBASET\\DP port is 4095*4095/2400, please set a valid resolution"},
        {6, 2049, 1080, 14850, L"Maximum resolution for VGA\\HDMI\\DVI_M\\DVI_D port is 2048*2400, please set a valid resolution"},
        {6, 2048, 2401, 14850, L"Maximum resolution for VGA\\HDMI\\DVI_M\\DVI_D port is 2048*2400, please set a valid resolution"},
        {6, 1920, 1080, 16600, L"PixelRate Out of range"},
    };
    for (const Case& c : cases) {
        GetInputManager()->SetCardType(1, c.cardType);
        CInputConfigDlg dialog;
        ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
        HWND hwnd = dialog.GetSafeHwnd();
        tagTiming timing = FindStandardTiming(1920, 1080, 60);
        timing.hActive = c.h, timing.vActive = c.v, timing.pixelClock = c.clock, timing.reserved3 = 1;
        timing.hTotal = c.h + 280, timing.vTotal = c.v + 45;
        if (dialog.GetTimings().AddTiming(TRUE, timing) < 0)
            dialog.GetTimings().SetTiming(IndexOf(dialog.GetTimings(), c.h, c.v, 60), timing);
        SelectTiming(hwnd, dialog.GetTimings(), c.h, c.v, 60);
        dialog.GetList().SetCheck(0, TRUE);
        m_device->ClearLog();
        const size_t before = m_boxes.Count();
        Click(hwnd, IDC_PORT_APPLY);
        EXPECT_TRUE(Requests("WINT").empty()) << c.h << "x" << c.v << " " << (Requests("WINT").empty() ? "" : Requests("WINT")[0]) << " type " << dialog.GetPorts()->GetCardType(1);
        ASSERT_EQ(before + 1, m_boxes.Count());
        EXPECT_EQ(std::wstring(c.box), std::wstring(m_boxes.Boxes().back().text.GetString()));
        if (c.clock == 16600) {  // the plain box: OK and no icon
            EXPECT_EQ(static_cast<UINT>(MB_OK), m_boxes.Boxes().back().type);
        }
        dialog.DestroyWindow();
    }
    // 1920 x 1080 at 14850 passes on HDMI.
    GetInputManager()->SetCardType(1, 6);
    CInputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
    SelectTiming(dialog.GetSafeHwnd(), dialog.GetTimings(), 1920, 1080, 60);
    dialog.GetList().SetCheck(0, TRUE);
    m_device->ClearLog();
    Click(dialog.GetSafeHwnd(), IDC_PORT_APPLY);
    EXPECT_EQ(1u, Requests("WINT").size());
    dialog.DestroyWindow();
}

TEST_F(PortConfigDialog, ThreeDModeColumn)
{
    CInputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
    CMylistCtrl& list = dialog.GetList();
    const int col = CInputConfigDlg::kModeColumn;
    // Port 2 is in mode 4; the others have no 3D support.
    EXPECT_EQ(L"Frame Packing 转上下模式", std::wstring(list.GetItemText(0, col).GetString()));
    // (The language file's reader trims the key's trailing blank.)
    EXPECT_EQ(std::wstring(GetLanguageText("InputConfigDlg", "strnoSupport").GetString()),
              std::wstring(list.GetItemText(1, col).GetString()));
    EXPECT_EQ(L"UnKownmode2", std::wstring(ThreeDModeText(6).GetString()));

    // An unsupported cell opens no editor.
    EXPECT_EQ(nullptr, list.StartCellEdit(1, col, CPoint(-1, -1)));

    // "G3DM" 3,0,1,7: three entries, the leading 3 skipped.
    CWnd* editor = list.StartCellEdit(0, col, CPoint(-1, -1));
    ASSERT_NE(nullptr, editor);
    auto* combo = dynamic_cast<CComboBox*>(editor);
    ASSERT_NE(nullptr, combo);
    ASSERT_EQ(3, combo->GetCount());
    CString entry;
    combo->GetLBText(0, entry);
    EXPECT_EQ(L"2D mode", std::wstring(entry.GetString()));
    combo->GetLBText(1, entry);
    EXPECT_EQ(L"3D Top and bottom format", std::wstring(entry.GetString()));
    combo->GetLBText(2, entry);
    EXPECT_EQ(L"UnKownmode3", std::wstring(entry.GetString()));
    EXPECT_EQ(2, dialog.GetModeTrait()->GetRememberedPort());

    combo->SetCurSel(1);
    m_device->ClearLog();
    list.SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    EXPECT_EQ((Frames{"<2X,WO3D,1>"}), Requests("WO3D"));
    testsupport::PumpUntil([&] { return m_boxes.Count() >= 1; }, 2000);
    ASSERT_GE(m_boxes.Count(), 1u);
    EXPECT_EQ(L"设置成功!", std::wstring(m_boxes.Boxes().back().text.GetString()));
    EXPECT_EQ(static_cast<UINT>(MB_OK), m_boxes.Boxes().back().type) << "the plain box: OK and no icon";
    dialog.DestroyWindow();
}

// The result of a 3D mode choice is told once the editor's notification is
// over. A box takes the focus and runs a message loop: the edit ends on the
// focus loss and the editor closes in that loop, which inside the
// notification destroyed the editor (and the combo control) under its own
// handler. A box that behaves so stands in for the real one here.
TEST_F(PortConfigDialog, TheThreeDModeResultIsToldAfterTheEditorsNotification)
{
    CInputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.m_hWnd);
    CMylistCtrl& list = dialog.GetList();
    testsupport::FreedMemoryTrap trap;  // the editor made below faults once freed
    auto* combo = dynamic_cast<CComboBox*>(list.StartCellEdit(0, CInputConfigDlg::kModeColumn, CPoint(-1, -1)));
    ASSERT_NE(nullptr, combo);
    combo->SetFocus();
    combo->SetCurSel(1);
    std::vector<CString> told;
    const MessageBoxSink recorder = AfxSetMessageBoxSink([&](HWND, const CString& text, const CString&, UINT) {
        told.push_back(text);
        HWND box = ::CreateWindowExW(0, L"STATIC", text, WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, dialog.m_hWnd, nullptr,
                                     nullptr, nullptr);
        ::SetActiveWindow(box);
        ::SetFocus(box);
        testsupport::PumpFor(200);
        ::DestroyWindow(box);
        return IDOK;
    });
    m_device->ClearLog();
    list.SendMessage(WM_COMMAND, MAKEWPARAM(combo->GetDlgCtrlID(), CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(combo->GetSafeHwnd()));
    EXPECT_TRUE(told.empty()) << "told inside the notification";
    EXPECT_EQ((Frames{"<2X,WO3D,1>"}), Requests("WO3D")) << "sent at once";
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !told.empty(); }, 2000));
    AfxSetMessageBoxSink(recorder);
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(L"设置成功!", std::wstring(told[0].GetString()));
    dialog.DestroyWindow();
}

// A click on a heading sorts the rows; Apply, the resets, a row click, the
// check colours and the 3D cells then still take the port each row shows.
TEST_F(PortConfigDialog, AfterAHeaderClickEveryActionTakesThePortItsRowShows)
{
    CInputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(CInputConfigDlg::IDD));
    HWND hwnd = dialog.GetSafeHwnd();
    CMylistCtrl& list = dialog.GetList();
    ASSERT_EQ(4, list.GetItemCount());
    // Input 6 (port index 5) stands on a timing of its own.
    ASSERT_GE(IndexOf(dialog.GetTimings(), 1280, 720, 60), 0);
    dialog.GetPorts()->SetPortTiming(5, dialog.GetTimings().GetTiming(IndexOf(dialog.GetTimings(), 1280, 720, 60)));
    list.SetCheck(0, TRUE);  // input 2
    // The number heading twice: ascending, then descending.
    HeaderClick(hwnd, 0);
    HeaderClick(hwnd, 0);
    std::vector<int> numbers;
    for (int row = 0; row < list.GetItemCount(); ++row)
        numbers.push_back(static_cast<int>(list.GetItemData(row)));
    ASSERT_EQ((std::vector<int>{6, 5, 3, 2}), numbers) << "the rows were not sorted";
    EXPECT_TRUE(list.GetCheck(3));
    const auto* grey = list.FindRowColor(3);
    EXPECT_TRUE(grey != nullptr && grey->crBack == RGB(124, 124, 114)) << "the grey stays with input 2's row";
    EXPECT_TRUE(list.FindRowColor(0) == nullptr || list.FindRowColor(0)->crBack == RGB(255, 255, 255));

    ClickCell(hwnd, 0, 1);
    EXPECT_EQ(L"1280 x 720 @60Hz", ItemText(hwnd, IDC_PORT_TIMING_TEXT)) << "the row click took another port";

    // Only the first row, input 6, checked.
    list.SetCheck(3, FALSE);
    list.SetCheck(0, TRUE);
    SelectTiming(hwnd, dialog.GetTimings(), 1920, 1080, 60);
    m_device->ClearLog();
    Click(hwnd, IDC_PORT_APPLY);
    EXPECT_EQ((Frames{"<6X,WINT,0,60,2200,1920,88,44,1,1125,1080,4,5,1,14850>"}), Requests("WINT"));
    EXPECT_EQ(1920, dialog.GetPorts()->GetPortTiming(5).hActive);
    EXPECT_EQ(L"Success!", std::wstring(list.GetItemText(0, CInputConfigDlg::kResultColumn).GetString()));
    EXPECT_EQ(L"", std::wstring(list.GetItemText(3, CInputConfigDlg::kResultColumn).GetString()));

    m_device->ClearLog();
    Click(hwnd, IDC_PORT_RESET_CHANNEL);
    EXPECT_EQ((Frames{"<6X,RSTF>"}), Requests("RSTF"));

    const int col = CInputConfigDlg::kModeColumn;
    EXPECT_EQ(nullptr, list.StartCellEdit(0, col, CPoint(-1, -1))) << "input 6 has no 3D support";
    CWnd* editor = list.StartCellEdit(3, col, CPoint(-1, -1));
    ASSERT_NE(nullptr, editor) << "input 2's 3D cell opens no editor";
    auto* combo = dynamic_cast<CComboBox*>(editor);
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(3, combo->GetCount());
    EXPECT_EQ(2, dialog.GetModeTrait()->GetRememberedPort());
    list.SetFocus();

    dialog.DestroyWindow();
}

// The groups are 4k + 1 .. 4k + 4: with the ports numbered from 0, port 0
// is alone (its group -3 .. 0) and port 4 takes 1 to 3.
TEST_F(PortConfigDialog, OutputPortZeroHasNoGroupPartners)
{
    COutputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(COutputConfigDlg::IDD));
    CKitListCtrl& list = dialog.GetList();
    ASSERT_EQ(8, list.GetItemCount());
    for (int row = 0; row < 8; ++row)
        dialog.GetPorts()->SetPortNumber(row, row);
    list.SetCheck(0, TRUE);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(row == 0, list.GetCheck(row) != FALSE) << "row " << row;
    list.SetCheck(0, FALSE);
    list.SetCheck(4, TRUE);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(row >= 1 && row <= 4, list.GetCheck(row) != FALSE) << "row " << row;
    dialog.DestroyWindow();
}

TEST_F(PortConfigDialog, OutputGroupsRotationAndDisplayTiming)
{
    COutputConfigDlg dialog;
    ASSERT_TRUE(dialog.Create(COutputConfigDlg::IDD));
    HWND hwnd = dialog.GetSafeHwnd();
    CKitListCtrl& list = dialog.GetList();
    ASSERT_EQ(8, list.GetItemCount());
    EXPECT_EQ(L"Not supported rotate!",
              std::wstring(list.GetItemText(0, COutputConfigDlg::kRotationColumn).GetString()));
    EXPECT_EQ(L"normal", std::wstring(list.GetItemText(5, COutputConfigDlg::kRotationColumn).GetString()));
    EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(hwnd, IDC_PORT_READ_SECONDARY), GWL_STYLE) & WS_VISIBLE)
        << "the output side reads the display's timing";

    // Output 6 checks its group 5 to 8, nothing else.
    list.SetCheck(5, TRUE);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(row >= 4, list.GetCheck(row) != FALSE) << "row " << row;
    // Unchecking output 1 unchecks 2 to 4.
    list.SetCheck(0, TRUE);
    EXPECT_TRUE(list.GetCheck(3));
    list.SetCheck(0, FALSE);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(list.GetCheck(row));
    // Invert flips every row without spreading.
    Click(hwnd, IDC_PORT_INVERT);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(row < 4, list.GetCheck(row) != FALSE) << "row " << row;

    // Rotation: "rotate left" sends 90; the stored angle sends nothing.
    dialog.ShowWindow(SW_SHOW);
    ClickCell(hwnd, 5, COutputConfigDlg::kRotationColumn);
    CComboBox* rotation = dialog.GetRotationCombo();
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ(4, rotation->GetCount());
    EXPECT_EQ(0, rotation->GetCurSel());
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(hwnd, "output_port_config_rotation");
    {
        // The box lies in the list, over the cell's label one pixel inside
        // it, as wide as the column less two, with the cell's text; its list
        // drops down with room for the four angles.
        EXPECT_EQ(list.GetSafeHwnd(), ::GetParent(rotation->GetSafeHwnd()));
        CRect cell, box;
        list.GetSubItemRect(5, COutputConfigDlg::kRotationColumn, LVIR_LABEL, cell);
        rotation->GetWindowRect(&box);
        list.ScreenToClient(&box);
        EXPECT_EQ(cell.left + 1, box.left);
        EXPECT_EQ(cell.top + 1, box.top);
        EXPECT_EQ(list.GetColumnWidth(COutputConfigDlg::kRotationColumn) - 2, box.Width());
        wchar_t text[64] = L"";
        ::GetWindowTextW(rotation->GetSafeHwnd(), text, 64);
        EXPECT_EQ(L"normal", std::wstring(text));
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetComboBoxInfo(rotation->GetSafeHwnd(), &info));
        EXPECT_TRUE(rotation->GetDroppedState());
        CRect dropped;
        ::GetClientRect(info.hwndList, &dropped);
        EXPECT_GE(dropped.Height(), 4 * static_cast<int>(::SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0)));
    }
    rotation->SetCurSel(1);
    m_device->ClearLog();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_PORT_ROTATION_COMBO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(rotation->GetSafeHwnd()));
    EXPECT_EQ((Frames{"<6Y,WRTN,90>"}), Requests("WRTN"));
    EXPECT_EQ(L"rotate left", std::wstring(list.GetItemText(5, COutputConfigDlg::kRotationColumn).GetString()));
    EXPECT_EQ(90, dialog.GetPorts()->GetRotation(5));
    EXPECT_EQ(nullptr, dialog.GetRotationCombo());
    ClickCell(hwnd, 5, COutputConfigDlg::kRotationColumn);
    ASSERT_NE(nullptr, dialog.GetRotationCombo());
    dialog.GetRotationCombo()->SetCurSel(1);
    m_device->ClearLog();
    ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDC_PORT_ROTATION_COMBO, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(dialog.GetRotationCombo()->GetSafeHwnd()));
    EXPECT_TRUE(Requests("WRTN").empty());

    // "REDN" 1920 x 1200 @ 60, not in the list, is added and selected.
    m_device->Modify([](emulator::DeviceState& state) {
        for (emulator::OutputPort& output : state.outputs)
            output.downstream = emulator::Timing::Standard(1920, 1200, 60);
    });
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The display's timing differs from the standard 1920 x 1200 row in its
    // blanking and polarities, so it is a timing of its own.
    const int before = dialog.GetTimings().GetCount();
    Click(hwnd, IDC_PORT_READ_SECONDARY);
    EXPECT_EQ(before + 1, dialog.GetTimings().GetCount());
    const tagTiming added = dialog.GetTimings().GetTiming(dialog.GetCurrentTiming());
    EXPECT_EQ(1920, added.hActive);
    EXPECT_EQ(1200, added.vActive);
    EXPECT_EQ(60, added.refresh);
    EXPECT_EQ(0, added.reserved3);
    EXPECT_EQ(L"1920 x 1200 @60Hz", ItemText(hwnd, IDC_PORT_TIMING_TEXT));

    // Apply always ends with "Apply done".
    const size_t boxes = m_boxes.Count();
    Click(hwnd, IDC_PORT_APPLY);
    ASSERT_EQ(boxes + 1, m_boxes.Count());
    EXPECT_EQ(L"Apply done", std::wstring(m_boxes.Boxes().back().text.GetString()));
    EXPECT_EQ(4u, Requests("WOUT").size());
    testsupport::PumpFor(200);
    testsupport::SaveScreenshot(hwnd, "output_port_config");
    EXPECT_EQ(std::vector<std::string>{}, testsupport::LayoutProblems(hwnd));
    dialog.DestroyWindow();
}

} // namespace
