// Tests of the external device dialog driven from a second thread: the
// checks of an add, an add that reaches the file, Escape deleting the
// selected device, grid edits saved on close.
#include "external/ThirdPartyDevice.h"
#include "external/ThirdPartyDeviceDlg.h"
#include "res/plans_ids.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using testsupport::DialogDriver;

namespace {

// Drives the external device dialog as a user would and checks what ends up in the device list
// file. The dialog runs modally on the test's thread while a second thread clicks, types and sends
// list messages to it, then posts the close. Message boxes are recorded, so a refused add is
// recognised by its text. The saved list is loaded only after the dialog has closed and the second
// thread has been joined.
class ThirdPartyDeviceDialog : public apptest::AppTest {
protected:
    void SetUp() override
    {
        // Saving writes nothing when the plans folder is missing, so it has to exist before a test
        // saves. The language decides which device names are reserved: under ENG "Controller" and
        // "LoopDev" are refused.
        AppTest::SetUp();
        UseLanguage(L"ENG");
        CreateDirectoryW((m_root + L"Program\\plans").c_str(), nullptr);
    }

    // Runs the dialog modally here and "steps" against it on a second thread.
    void WithDialog(const std::function<void(DialogDriver&)>& steps)
    {
        // Started before the dialog exists, because DoModal blocks this thread until the close.
        // Capturing by reference is sound only because the join below comes before this function
        // returns.
        std::thread driver([&] {
            HWND dialog = testsupport::WaitForDialog(IDD_THIRD_PARTY_DEVICE);
            EXPECT_TRUE(dialog);
            if (!dialog)
                return;
            DialogDriver d(dialog);
            steps(d);
            ::PostMessageW(dialog, WM_CLOSE, 0, 0);
        });
        CThirdPartyDeviceDlg dialog;
        dialog.DoModal();
        driver.join();
    }

    static void SetIp(DialogDriver& d, BYTE a, BYTE b, BYTE c, BYTE e)
    {
        ::SendMessageW(d.Item(IDC_THIRDDEV_IP), IPM_SETADDRESS, 0, MAKEIPADDRESS(a, b, c, e));
    }
    static void ClearIp(DialogDriver& d) { ::SendMessageW(d.Item(IDC_THIRDDEV_IP), IPM_CLEARADDRESS, 0, 0); }

    // Presses Add and returns the box it raised ("" for none).
    CString Add(DialogDriver& d)
    {
        // The recorder keeps its boxes for the whole test, so only a count that grew shows that
        // this click raised one; the last entry alone could be from an earlier add.
        size_t before = m_boxes.Count();
        d.Click(IDOK);
        return m_boxes.Count() > before ? m_boxes.Boxes().back().text : CString();
    }

    MessageBoxRecorder m_boxes;
};

TEST_F(ThirdPartyDeviceDialog, AddChecksItsFieldsAndWritesTheFile)
{
    WithDialog([&](DialogDriver& d) {
        // Each step repairs just the field refused before it, so the next message shows which
        // check comes next: name, address, port, then duplicate name.
        d.SetText(IDC_THIRDDEV_NAME, L"");
        EXPECT_EQ(CString(L"设备名称不能为空!"), Add(d));
        d.SetText(IDC_THIRDDEV_NAME, L"Controller");
        EXPECT_EQ(CString(L"设备名称不能为控制器!"), Add(d));
        d.SetText(IDC_THIRDDEV_NAME, L"LoopDev");
        EXPECT_EQ(CString(L"设备名称不能为环出设备!"), Add(d));
        // Another language's names are device names like any other: the
        // address is checked next.
        for (const wchar_t* name : {L"控制器", L"环出设备"}) {
            d.SetText(IDC_THIRDDEV_NAME, name);
            ClearIp(d);
            EXPECT_EQ(CString(L"IP格式不正确"), Add(d)) << CStringA(name).GetString();
        }
        d.SetText(IDC_THIRDDEV_NAME, L"Proj");
        ClearIp(d);
        EXPECT_EQ(CString(L"IP格式不正确"), Add(d));  // blank is 0.0.0.0
        SetIp(d, 255, 255, 255, 255);
        EXPECT_EQ(CString(L"IP格式不正确"), Add(d));
        // A valid address stays in place from here, so the refusals that follow come from the
        // port; 70000 is above 65535.
        SetIp(d, 10, 1, 1, 10);
        d.SetText(IDC_THIRDDEV_PORT, L"70000");
        EXPECT_EQ(CString(L"端口号的范围为0-65535!"), Add(d));
        d.SetText(IDC_THIRDDEV_PORT, L"");
        EXPECT_EQ(CString(L"端口号不能为空!"), Add(d));
        d.SetText(IDC_THIRDDEV_PORT, L"4001");
        d.SetCheck(IDC_THIRDDEV_UDP, true);
        EXPECT_EQ(CString(), Add(d));
        // The same fields again: the first add stored "Proj", so now the name is refused and the
        // list doesn't grow.
        EXPECT_EQ(CString(L"设备名称不能重复!请重新命名!"), Add(d));
        // A serial device skips the address and port checks.
        d.SetText(IDC_THIRDDEV_NAME, L"Screen");
        ClearIp(d);
        d.SetText(IDC_THIRDDEV_PORT, L"");
        d.SetCheck(IDC_THIRDDEV_SERIAL, true);
        // Indexes count from zero: entry 4 is saved as COM5 and entry 11 as 115200.
        d.SelectComboItem(IDC_THIRDDEV_COM, 4);
        d.SelectComboItem(IDC_THIRDDEV_BAUD, 11);
        EXPECT_EQ(CString(), Add(d));
        testsupport::SaveScreenshot(d.Handle(), "external_device_dialog");
    });
    ThirdPartyDeviceList devices = LoadThirdPartyDevices(kThirdPartyListName);
    ASSERT_EQ(2u, devices.size());
    EXPECT_EQ(L"Proj", devices[0].GetDevName());
    EXPECT_EQ(L"2", devices[0].GetConectWay());
    EXPECT_EQ(L"10.1.1.10", devices[0].GetIp());
    EXPECT_EQ(L"4001", devices[0].GetPort());
    EXPECT_EQ(L"3", devices[1].GetConectWay());
    EXPECT_EQ(L"COM5", devices[1].GetComPort());
    EXPECT_EQ(L"115200", devices[1].GetBaudRate());
    // Blank, although a new record starts with data bit "8" and stop bit "1".
    EXPECT_EQ(L"", devices[1].GetDataBit());
    EXPECT_EQ(L"", devices[1].GetStopBit());
}

TEST_F(ThirdPartyDeviceDialog, EscapeDeletesTheSelectedDeviceAndCloseSaves)
{
    ThirdPartyDeviceList devices(2);
    devices[0].SetDevice(L"A", L"1", L"10.1.1.10", L"1", L"COM1", L"9600", L"8", L"1");
    devices[1].SetDevice(L"B", L"2", L"10.1.1.11", L"2", L"COM2", L"9600", L"8", L"1");
    // Saved before the dialog opens, so that its grid starts with both rows.
    SaveThirdPartyDevices(devices, kThirdPartyListName);
    WithDialog([&](DialogDriver& d) {
        HWND grid = d.Item(IDC_THIRDDEV_GRID);
        EXPECT_EQ(2, static_cast<int>(::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0)));
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessageW(grid, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        // The dialog must survive this click: the grid is read again afterwards, with one row
        // left.
        d.Click(IDCANCEL);  // what Escape presses
        EXPECT_EQ(1, static_cast<int>(::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0)));
        // The connection cell edited to the serial text: saved as "3".
        LVITEMW cell = {};
        // Row 0 is B now that A is gone, and column 1 holds the connection, so B's way goes from
        // "2" to "3".
        cell.iSubItem = 1;
        cell.pszText = const_cast<wchar_t*>(L"串口");
        ::SendMessageW(grid, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));
    });
    ThirdPartyDeviceList saved = LoadThirdPartyDevices(kThirdPartyListName);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(L"B", saved[0].GetDevName());
    EXPECT_EQ(L"3", saved[0].GetConectWay());
    // B was stored with data bit "8"; saving from the dialog leaves it blank.
    EXPECT_EQ(L"", saved[0].GetDataBit());
}

} // namespace
