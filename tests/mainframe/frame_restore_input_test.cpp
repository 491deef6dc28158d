// A system restore from the main window as the operator meets it, against
// the emulator through real sockets: the restore dialog's OK pressed by a
// real click, the main window's wait box up on its own thread meanwhile,
// then the success box, which must come up in front and answer a real
// Enter or click, ending the dialog. It drives the shared pointer and the
// focus, so this program runs alone.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "platform/core/MessageBox.h"
#include "res/users_ids.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The visible dialog of this process that holds "control", or null.
HWND FindDialogWith(int control)
{
    struct Search {
        int control;
        HWND found = nullptr;
    } search{control};
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD process = 0;
            ::GetWindowThreadProcessId(hwnd, &process);
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(hwnd) && ::GetDlgItem(hwnd, s->control)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The message box over "owner" (a box's text is its static 0xFFFF), or null.
HWND MessageBoxOver(HWND owner)
{
    HWND box = ::GetLastActivePopup(owner);
    wchar_t name[16] = L"";
    ::GetClassNameW(box, name, 16);
    if (box == owner || !::IsWindowVisible(box) || std::wstring(name) != L"#32770" || !::GetDlgItem(box, IDOK)
        || !::GetDlgItem(box, 0xFFFF))
        return nullptr;
    return box;
}

void ClickButton(HWND dialog, int id)
{
    HWND button = ::GetDlgItem(dialog, id);
    RECT r = {};
    ::GetClientRect(button, &r);
    testsupport::MouseClick(button, POINT{r.right / 2, r.bottom / 2});
}

class FrameRestoreInputTest : public frametest::FrameTest {
protected:
    FrameRestoreInputTest() : FrameTest("OrvantaRestoreInput.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseWallDevice();
        ConnectTcp();
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(PlaceAndReadOut(frame));
    }
    void TearDown() override
    {
        testsupport::ParkPointer();
        FrameTest::TearDown();
    }

    CMainFrame* frame = nullptr;
};

// Enter, then a click: each time the success box is the window in front
// and its answer ends the restore dialog. The wait box's thread handed the
// activation back to the dialog, which the box had disabled, after the box
// came up: the box sat under it and neither key nor click reached it.
TEST_F(FrameRestoreInputTest, TheSuccessBoxComesUpInFrontAndAnswers)
{
    const MessageBoxSink recorder = AfxSetMessageBoxSink(MessageBoxSink());  // the real boxes
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "a click on the box's button" : "Enter");
        HWND dialog = nullptr;
        HWND box = nullptr;
        bool inFront = false;
        bool answered = false;
        const bool ended = testsupport::DriveBeside(
            [&] {
                if (!testsupport::WaitFor([&] { return (dialog = FindDialogWith(IDC_CHECK_HARDWARE_PARAM)) != nullptr; },
                                          20000))
                    return;
                // Nothing to send: only the end of the restore is looked at.
                ::SendMessageW(::GetDlgItem(dialog, IDC_CHECK_HARDWARE_PARAM), BM_SETCHECK, BST_UNCHECKED, 0);
                ::SendMessageW(::GetDlgItem(dialog, IDC_CHECK_PORT_NAMES), BM_SETCHECK, BST_UNCHECKED, 0);
                ::Sleep(200);
                ClickButton(dialog, IDOK);
                if (!testsupport::WaitFor([&] { return (box = MessageBoxOver(dialog)) != nullptr; }, 60000))
                    return;
                // What the wait box's end still hands over arrives first.
                ::Sleep(700);
                inFront = ::GetForegroundWindow() == box;
                testsupport::SavePixels(testsupport::CaptureWindow(frame->m_hWnd),
                                        click ? "frame_restore_success_click" : "frame_restore_success_enter");
                if (click)
                    ClickButton(box, IDOK);
                else
                    testsupport::PressKey(VK_RETURN);
                answered = testsupport::WaitFor([&] { return !::IsWindow(dialog); }, 10000);
                if (!answered && ::IsWindow(box))
                    ::PostMessageW(box, WM_COMMAND, IDOK, 0);  // unstick it for the next case
                testsupport::WaitFor([&] { return !::IsWindow(dialog); }, 10000);
            },
            [&] { frame->PostMessage(WM_COMMAND, ID_RESTORE, 0); }, 120000);
        ASSERT_TRUE(ended);
        ASSERT_NE(nullptr, dialog) << "the restore dialog";
        ASSERT_NE(nullptr, box) << "the success box";
        EXPECT_TRUE(inFront) << "the box is in front";
        EXPECT_TRUE(answered) << "the box answered and the dialog ended";
    }
    AfxSetMessageBoxSink(recorder);
}

} // namespace
