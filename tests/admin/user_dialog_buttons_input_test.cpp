// The picture buttons of the user administration dialog and the backup
// dialog's picture as the operator meets them: each button shows its own
// picture beside its label (greyed while disabled, never its transparent
// colour), names itself in a tip that follows its label, and is reached by
// Tab and by its access key (real keys); the backup dialog shows its
// picture. The real keys make this program run alone.
#include "admin/BackupRestoreDlg.h"
#include "admin/UserDlg.h"
#include "platform/frame/MFCButton.h"
#include "res/users_ids.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <string>

namespace {

constexpr COLORREF kTransparent = RGB(255, 0, 255);

// Each button and a colour only its picture has.
struct ButtonPicture {
    UINT id;
    const wchar_t* tip;
    COLORREF ink;
};
const ButtonPicture kButtons[] = {
    {IDC_USER_ADD, L"Add", RGB(40, 170, 40)},
    {IDC_USER_EDIT, L"Edit", RGB(240, 190, 40)},
    {IDC_USER_SAVE, L"Save", RGB(40, 80, 170)},
    {IDC_USER_DELETE, L"Delete", RGB(215, 40, 40)},
};

// The window as it paints now (its own thread paints it).
testsupport::WindowPixels Painted(HWND hwnd)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return testsupport::CaptureClient(hwnd);
}

int Count(const testsupport::WindowPixels& pixels, COLORREF colour)
{
    return pixels.CountColor(RECT{0, 0, pixels.width, pixels.height}, colour);
}

// The text the tip of the button's tool holds.
std::wstring TipText(HWND button)
{
    auto* wrapper = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(button));
    if (wrapper == nullptr || wrapper->GetToolTipCtrl() == nullptr)
        return L"(no tip)";
    wchar_t text[128] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = ::GetParent(button);
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = text;
    ::SendMessageW(wrapper->GetToolTipCtrl(), TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return text;
}

HWND FocusOf(HWND hDlg)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &info);
    return info.hwndFocus;
}

class UserDialogButtons : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        UseLanguage(L"ENG");
        m_language = AfxGetUILanguage();
        AfxSetUILanguage(1033);
        SetCurrentUser(EmptyUserRecord());
    }
    void TearDown() override
    {
        AfxSetUILanguage(m_language);
        AppTest::TearDown();
    }

    // The dialog modal on its own thread with the keyboard in it.
    HWND Open(testsupport::ModalDialogThread& run, UINT templateId, std::function<void()> body)
    {
        HWND hDlg = run.Start(templateId, std::move(body));
        if (hDlg == nullptr)
            return nullptr;
        ::SetForegroundWindow(hDlg);
        testsupport::PumpUntil([hDlg] { return ::GetForegroundWindow() == hDlg; });
        return hDlg;
    }

    LANGID m_language = 0;
};

TEST_F(UserDialogButtons, PicturesTipsAndKeysOfTheAdministrationButtons)
{
    // An administrator and a normal user, who can be deleted.
    tagUserData admin, guest;
    MakeUserRecord(admin, 0, u"Admin", u"", kLevelAdministrator);
    MakeUserRecord(guest, 1, u"guest", u"", 3);
    std::filesystem::create_directories(std::filesystem::path(std::wstring(GetUserFilePath())).parent_path());
    apptest::WriteBytes(std::wstring(GetUserFilePath()), SerializeUserFile({admin, guest}));

    testsupport::ModalDialogThread run;
    HWND hDlg = Open(run, IDD_USER_ADMIN, [] {
        CUserDlg dialog;
        dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    testsupport::DialogDriver d(hDlg);
    HWND list = d.Item(IDC_USER_LIST);
    LVITEMW select{};
    select.stateMask = select.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageW(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&select));
    ASSERT_TRUE(::IsWindowEnabled(d.Item(IDC_USER_DELETE)));
    ASSERT_FALSE(::IsWindowEnabled(d.Item(IDC_USER_SAVE)));

    for (const ButtonPicture& b : kButtons) {
        SCOPED_TRACE(testing::Message() << "button " << b.id);
        HWND button = d.Item(b.id);
        auto* wrapper = dynamic_cast<CMFCButton*>(CWnd::FromHandlePermanent(button));
        ASSERT_NE(nullptr, wrapper) << "not a picture button";
        EXPECT_NE(nullptr, wrapper->GetImage());
        // The dialog paints on its own thread: a busy machine can capture
        // the button before that thread has drawn it, so look again until
        // the picture shows (or the time is up).
        testsupport::WindowPixels pixels = Painted(button);
        // Save is disabled until adding starts: its picture is greyed.
        if (::IsWindowEnabled(button))
            EXPECT_TRUE(testsupport::PumpUntil([&] {
                pixels = Painted(button);
                return Count(pixels, b.ink) > 3;
            }, 2000)) << "its picture: " << Count(pixels, b.ink) << " pixels of its ink";
        else
            EXPECT_EQ(0, Count(pixels, b.ink)) << "the picture of a disabled button is greyed";
        EXPECT_EQ(0, Count(pixels, kTransparent));
        EXPECT_EQ(std::wstring(b.tip), TipText(button));
        EXPECT_NE(0, ::GetWindowLongW(button, GWL_STYLE) & WS_TABSTOP);
    }
    testsupport::SaveScreenshot(hDlg, "user_admin_picture_buttons");

    // Tab reaches the buttons that are enabled, in their order.
    HWND add = d.Item(IDC_USER_ADD);
    for (int presses = 0; presses < 20 && FocusOf(hDlg) != add; ++presses) {
        testsupport::PressKey(VK_TAB);
        testsupport::PumpFor(30);
    }
    ASSERT_EQ(add, FocusOf(hDlg)) << "Tab never reached Add";
    testsupport::PressKey(VK_TAB);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return FocusOf(hDlg) == d.Item(IDC_USER_EDIT); }, 2000));
    testsupport::PressKey(VK_TAB);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return FocusOf(hDlg) == d.Item(IDC_USER_DELETE); }, 2000))
        << "Save is disabled: Tab goes on to Delete";

    // Alt+A presses Add: adding starts, the button and its tip read Cancel,
    // and Save shows its picture.
    testsupport::KeyButton(VK_MENU, true);
    testsupport::PressKey('A');
    testsupport::KeyButton(VK_MENU, false);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return d.Text(IDC_USER_ADD) == L"Cancel(&C)"; }, 2000));
    EXPECT_EQ(L"Cancel", TipText(add));
    HWND save = d.Item(IDC_USER_SAVE);
    ASSERT_TRUE(::IsWindowEnabled(save));
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Count(Painted(save), kButtons[2].ink) > 3; }, 2000));
    run.Close();
}

TEST_F(UserDialogButtons, TheBackupDialogShowsItsPicture)
{
    testsupport::ModalDialogThread run;
    HWND hDlg = Open(run, IDD_BACKUP_RESTORE, [] {
        CBackupAndRestoreDlg dialog;
        dialog.DoModal();
    });
    ASSERT_NE(nullptr, hDlg);
    HWND picture = ::GetDlgItem(hDlg, IDC_BACKUP_PICTURE);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(SS_BITMAP, ::GetWindowLongW(picture, GWL_STYLE) & SS_TYPEMASK);
    EXPECT_NE(0, ::SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    const testsupport::WindowPixels pixels = Painted(picture);
    EXPECT_EQ(32, pixels.width);
    EXPECT_GT(Count(pixels, RGB(40, 160, 60)), 20) << "the arrow of the picture";
    testsupport::SaveScreenshot(hDlg, "backup_picture");
    run.Close();
}

} // namespace
