// The end of a restore as the operator meets it: the wait box runs on a
// thread of its own (as the main window's does), the success box follows
// it, and the operator's Enter or click on that box's button answers it and
// ends the dialog. The real keys and clicks make this program run alone.
#include "admin/BackupRestoreDlg.h"
#include "controls/WaittingMsg.h"
#include "res/users_ids.h"
#include "tests/device/device_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

std::atomic<HWND> g_restoreDialog{nullptr};
std::atomic<CWaittingMsg*> g_box{nullptr};

// The main window's wait box as the restore meets it: made on the calling
// (wait) thread, owned by the window that is active above the main window,
// which is the restore dialog.
void RunWaitBox(BOOL show, const CString& text)
{
    if (!show) {
        if (CWaittingMsg* box = g_box.load(); box && ::IsWindow(box->m_hWnd))
            ::SendMessageW(box->m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    CWaittingMsg box;
    box.m_pParentWnd = CWnd::FromHandle(g_restoreDialog.load());
    box.SetMessageText(text);
    g_box = &box;
    box.DoModal();
    g_box = nullptr;
}

// The program's own message box owned by "owner", once it is on screen.
HWND WaitForBoxOf(HWND owner, DWORD timeoutMs)
{
    HWND found = nullptr;
    testsupport::PumpUntil(
        [&] {
            HWND box = ::GetLastActivePopup(owner);
            wchar_t name[16] = L"";
            ::GetClassNameW(box, name, 16);
            if (box != owner && ::IsWindowVisible(box) && wcscmp(name, L"#32770") == 0
                && ::GetDlgItem(box, IDOK) != nullptr)
                found = box;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

class RestoreDialogInput : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        BackupNeighbours neighbours;
        neighbours.showWaitMessage = RunWaitBox;
        SetBackupNeighbours(neighbours);
        // The real box, which real input answers.
        m_recorderSink = AfxSetMessageBoxSink(MessageBoxSink());
    }
    void TearDown() override
    {
        AfxSetMessageBoxSink(m_recorderSink);
        SetBackupNeighbours(BackupNeighbours{});
        DeviceTest::TearDown();
    }

    MessageBoxSink m_recorderSink;
};

// Each way the operator answers the success box: it answers, and the dialog
// ends with OK. The box was left below the restore dialog, which had the
// activation back from the wait box's thread while the box disabled it:
// neither the key nor the click reached the box, and the program was stuck.
TEST_F(RestoreDialogInput, TheSuccessBoxAnswersAndTheDialogEnds)
{
    Connect("card slot=1 type=system\ncard slot=2 type=input ports=4\ncard slot=3 type=output ports=4\n");
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click on the box's button" : "Enter");
        std::atomic<INT_PTR> result{-2};
        testsupport::ModalDialogThread ui;
        HWND dialog = ui.Start(IDD_BACKUP_RESTORE, [&] {
            CRestoreDlg dlg;
            dlg.m_startPause = 300;  // the wait box comes up before the work ends
            dlg.m_resultPause = 10;
            result = dlg.DoModal();
        });
        ASSERT_NE(nullptr, dialog);
        g_restoreDialog = dialog;
        testsupport::DialogDriver d(dialog);
        // Nothing to send: only the end of the restore is looked at.
        d.SetCheck(IDC_CHECK_HARDWARE_PARAM, false);
        d.SetCheck(IDC_CHECK_PORT_NAMES, false);
        d.Press(IDOK);
        HWND box = WaitForBoxOf(dialog, 60000);
        ASSERT_NE(nullptr, box);
        // Let anything the wait box's end still hands over arrive first.
        testsupport::PumpFor(500);
        testsupport::SaveScreenshot(box, click ? "restore_success_box_click" : "restore_success_box_enter");
        EXPECT_EQ(box, ::GetForegroundWindow());
        if (click) {
            HWND button = ::GetDlgItem(box, IDOK);
            RECT r;
            ::GetClientRect(button, &r);
            testsupport::MouseClick(button, POINT{r.right / 2, r.bottom / 2});
        } else {
            testsupport::PressKey(VK_RETURN);
        }
        const bool ended = testsupport::PumpUntil([&] { return !::IsWindow(dialog); }, 10000);
        EXPECT_TRUE(ended);
        if (!ended && ::IsWindow(box))
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);  // unstick it for the next case
        ui.Close();
        EXPECT_EQ(IDOK, result.load());
    }
}

} // namespace
