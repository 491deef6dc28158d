// Tests of wall on/off: the table read from the processor ("GFNS" 784,
// "RRPE"), the toggle's raw "WRPE", and the dialog of the selectable walls
// writing "sys.ini" at each click.
#include "app/SysConfManager.h"
#include "tests/wall/wall_fixture.h"
#include "tests/support/dialog_driver.h"
#include "wall/WallFlagTable.h"

#include <future>

namespace {

class WallOnOffTest : public devicetest::DeviceTest {
protected:
    // Each call ends by putting a fresh table in place of the shared one, so values read by an
    // earlier case or test cannot satisfy the next expectation.
    void ConnectWithWallValue(bool feature, int value)
    {
        Connect(std::string(walltest::kWallDevice) + (feature ? "feature 784 1\n" : ""));
        m_device->Modify([value](emulator::DeviceState& state) { state.walls[0].onOff = value; });
        *GetWallFlagTable() = CWallFlagTable();
    }
};

TEST_F(WallOnOffTest, ToggleSendsTheFlippedValueRawAndReadsTheTableAgain)
{
    struct Case {
        int value;
        const char* sent;
    };
    // Any nonzero value counts as on, so 2 is sent back as 0, and 0 as 1. Starting from 2 rather
    // than 1 also catches a toggle that computes 1 - value or flips the lowest bit, as these would
    // give -1 or 3.
    for (const Case& c : {Case{2, "<WRPE,1,0>"}, Case{0, "<WRPE,1,1>"}}) {
        ConnectWithWallValue(true, c.value);
        EXPECT_EQ(1, GetWallFlagTable()->Refresh()) << "read";
        ASSERT_TRUE(GetWallFlagTable()->valid);
        EXPECT_EQ(c.value, GetWallFlagTable()->GetAt(0));
        // Refresh has already sent requests of its own. Without this, requests[0] would not be the
        // toggle's frame and the RRPE count would include the first reading.
        m_device->ClearLog();
        ToggleWallOnOff(0);
        const std::vector<std::string> requests = Requests();
        ASSERT_GE(requests.size(), 1u);
        EXPECT_EQ(c.sent, requests[0]);
        EXPECT_EQ(6u, Requests("RRPE").size()) << "the table is read again";
        EXPECT_EQ(c.value == 0 ? 1 : 0, GetWallFlagTable()->GetAt(0));
        m_device->Stop();
    }
}

TEST_F(WallOnOffTest, WithoutTheFeatureTheTableIsEmptyAndNothingIsRead)
{
    ConnectWithWallValue(false, 2);
    EXPECT_EQ(0, GetWallFlagTable()->Refresh());
    EXPECT_FALSE(GetWallFlagTable()->valid);
    EXPECT_TRUE(Requests("RRPE").empty());
    // Index 0 is a real wall, while 6 and -1 lie just outside 0 to 5; all of them must give 0 from
    // an empty table.
    for (int wall : {0, 6, -1})
        EXPECT_EQ(0, GetWallFlagTable()->GetAt(wall)) << wall;
}

TEST_F(WallOnOffTest, DialogClicksWriteAtOnceAndCancelKeepsThem)
{
    // Wall n has the key "walln", the check box 1400 + n and the entry flags[n - 1]: wall 3 is
    // 1403 and flags[2].
    CSysConfManager().SetInt(L"WallSetState", L"wall3", 1);
    CSysConfManager().SetInt(L"WallSetState", L"wall4", 0);
    int flags[6] = {};
    // DoModal blocks until the dialog closes, so it runs on a second thread while this one works
    // the controls.
    auto run = std::async(std::launch::async, [&] {
        COpenCloseWallSetDlg dialog(nullptr, flags);
        return dialog.DoModal();
    });
    HWND hDlg = testsupport::WaitForDialog(COpenCloseWallSetDlg::IDD);
    ASSERT_NE(nullptr, hDlg);
    testsupport::DialogDriver dlg(hDlg);
    EXPECT_EQ(1, dlg.Check(1403));
    // A fresh installation: walls never switched show unchecked.
    for (int id : {1402, 1405, 1406})
        EXPECT_EQ(0, dlg.Check(id)) << id;
    EXPECT_EQ(0, dlg.Check(1404)) << "a wall switched off stays off";
    EXPECT_EQ(1, flags[0]);
    EXPECT_EQ(0, flags[1]);
    EXPECT_EQ(1, flags[2]);
    dlg.SetCheck(1403, false);
    // The default of -1 tells a stored 0 from a key that is not there.
    EXPECT_EQ(0, CSysConfManager().GetInt(L"WallSetState", L"wall3", -1)) << "written at the click";
    EXPECT_EQ(0, flags[2]);
    dlg.Press(IDCANCEL);
    EXPECT_EQ(IDCANCEL, run.get());
    EXPECT_EQ(0, CSysConfManager().GetInt(L"WallSetState", L"wall3", -1));
}

} // namespace
