// The wait box and the rename dialog run modally on the test thread while a
// helper thread drives them: the wait box ends with 5 on WM_CLOSE and with
// IDCANCEL on Esc, turns its icon and grows its dots with the ticks; the
// rename dialog takes 128 characters and refuses 129 with its message.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "app/LanguageText.h"
#include "controls/RenameDlg.h"
#include "controls/WaittingMsg.h"
#include "res/controls_ids.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

using testsupport::DialogDriver;

namespace {

// A language file with the texts these dialogs read.
class DialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring path = testsupport::FreshTestFolder() + L"ENG.ini";
        std::ofstream file(path.c_str());
        file << "[RenameDlg]\r\nstrMessBox1 = String length exceeds 128 characters!\r\nstrMessBox2 = Rename\r\n"
                "[WaittingMsg]\r\nstrFont = SimSun\r\n";
        file.close();
        SetLanguageFilePath(path.c_str());
    }
    void TearDown() override { SetLanguageFilePath(L""); }
};

// The wait box with its animation timer stopped, so a test steps the ticks.
class CSteppedWaitBox : public CWaittingMsg {
protected:
    BOOL OnInitDialog() override
    {
        BOOL result = CWaittingMsg::OnInitDialog();
        KillTimer(kTimerId);
        return result;
    }
};

// The shown window of a dialog that DoModal runs on the test thread. Waits
// long: under a loaded machine the first show can take seconds, and a helper
// that gave up would leave the modal loop running for ever.
HWND WaitForShown(const CWnd& dialog)
{
    for (int i = 0; i < 600; ++i) {
        HWND hwnd = dialog.m_hWnd;
        if (hwnd != nullptr && ::IsWindowVisible(hwnd))
            return hwnd;
        ::Sleep(100);
    }
    return nullptr;
}

void Settle()
{
    ::Sleep(150);
}

// The box's pixels once it has painted (its background is never black).
testsupport::WindowPixels CapturePainted(HWND hwnd)
{
    testsupport::WindowPixels pixels;
    for (int attempt = 0; attempt < 30; ++attempt) {
        ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ::Sleep(100);
        pixels = testsupport::CaptureClient(hwnd);
        if (pixels.width > 0 && pixels.At(2, 2) != 0)
            break;
    }
    return pixels;
}

} // namespace

TEST_F(DialogsTest, WaitBoxClosesWithFiveFromAHelperThread)
{
    CWaittingMsg box;
    int ticksSeen = 0;
    std::thread helper([&] {
        HWND hwnd = WaitForShown(box);
        ASSERT_NE(nullptr, hwnd);
        box.SetMessageText(L"Loading");
        ::Sleep(1000);
        ticksSeen = box.GetTicks();
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);
    });
    const INT_PTR result = box.DoModal();
    helper.join();
    EXPECT_EQ(5, result);
    EXPECT_EQ(L"Loading", std::wstring(box.GetMessageText().GetString()));
    // Five 200 ms ticks in a second: the counter wrapped at least once or stands at 1..3.
    EXPECT_GE(ticksSeen, 0);
    EXPECT_LE(ticksSeen, 3);
}

TEST_F(DialogsTest, WaitBoxTicksTurnTheIconAndAddDots)
{
    CSteppedWaitBox box;
    box.SetMessageText(L"Loading");
    testsupport::WindowPixels first;
    testsupport::WindowPixels second;
    int ticksAfterFour = -1;
    std::thread helper([&] {
        HWND hwnd = WaitForShown(box);
        ASSERT_NE(nullptr, hwnd);
        first = CapturePainted(hwnd);
        testsupport::SaveScreenshot(hwnd, "wait_box_tick0");
        ::SendMessageW(hwnd, WM_TIMER, CWaittingMsg::kTimerId, 0);
        ::SendMessageW(hwnd, WM_TIMER, CWaittingMsg::kTimerId, 0);
        second = CapturePainted(hwnd);
        testsupport::SaveScreenshot(hwnd, "wait_box_tick2");
        ::SendMessageW(hwnd, WM_TIMER, CWaittingMsg::kTimerId, 0);
        ::SendMessageW(hwnd, WM_TIMER, CWaittingMsg::kTimerId, 0);
        ticksAfterFour = box.GetTicks();
        // Enter leaves the box open; Esc ends it with the cancel result.
        ::SendMessageW(hwnd, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        ::PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    });
    const INT_PTR result = box.DoModal();
    helper.join();
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_EQ(0, ticksAfterFour);  // 0, 1, 2, 3, 0
    ASSERT_EQ(first.width, second.width);
    ASSERT_GT(first.width, 100);
    EXPECT_NE(0u, first.At(2, 2));  // painted: the background picture
    // The icon area (x 10..46) turned, and dots follow the text further right.
    int iconDiffs = 0;
    int textDiffs = 0;
    for (int y = 0; y < first.height; ++y) {
        for (int x = 0; x < first.width; ++x) {
            if (first.At(x, y) == second.At(x, y))
                continue;
            (x < 50 ? iconDiffs : textDiffs)++;
        }
    }
    EXPECT_GT(iconDiffs, 20);
    EXPECT_GT(textDiffs, 0);
}

TEST_F(DialogsTest, RenameDialogAcceptsAtMost128Characters)
{
    MessageBoxRecorder boxes;
    CRenameDlg dialog(L"Input 1");
    const std::wstring tooLong(129, L'x');
    const std::wstring longest(128, L'y');
    CString initial;
    std::thread helper([&] {
        HWND hwnd = WaitForShown(dialog);
        ASSERT_NE(nullptr, hwnd);
        DialogDriver driver(hwnd);
        initial = driver.Text(IDC_RENAME_EDIT);
        driver.SetText(IDC_RENAME_EDIT, tooLong.c_str());
        driver.Click(IDOK);
        EXPECT_TRUE(boxes.WaitForCount(1));
        EXPECT_TRUE(::IsWindowVisible(hwnd));
        EXPECT_EQ(tooLong, std::wstring(driver.Text(IDC_RENAME_EDIT).GetString()));  // text unchanged
        driver.SetText(IDC_RENAME_EDIT, longest.c_str());
        driver.Press(IDOK);
    });
    const INT_PTR result = dialog.DoModal();
    helper.join();
    EXPECT_STREQ(L"Input 1", initial.GetString());
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(longest, std::wstring(dialog.m_strName.GetString()));
    const auto recorded = boxes.Boxes();
    ASSERT_EQ(1u, recorded.size());
    EXPECT_STREQ(L"String length exceeds 128 characters!", recorded[0].text.GetString());
    EXPECT_STREQ(L"Rename", recorded[0].caption.GetString());
    EXPECT_EQ(UINT(MB_ICONERROR), recorded[0].type & MB_ICONMASK);
}

TEST_F(DialogsTest, RenameDialogMovesToItsPositionAndCancelKeepsTheName)
{
    CRenameDlg dialog(L"Output 2");
    dialog.m_ptPosition = POINT{123, 77};
    RECT where{};
    std::thread helper([&] {
        HWND hwnd = WaitForShown(dialog);
        ASSERT_NE(nullptr, hwnd);
        Settle();
        ::GetWindowRect(hwnd, &where);
        DialogDriver driver(hwnd);
        driver.SetText(IDC_RENAME_EDIT, L"");
        driver.Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    helper.join();
    EXPECT_EQ(123, where.left);
    EXPECT_EQ(77, where.top);
    EXPECT_STREQ(L"Output 2", dialog.m_strName.GetString());
}
