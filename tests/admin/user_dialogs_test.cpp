// Window tests of the login dialog and the user administration dialog: each
// runs modally on a worker thread and the test drives it as a user would;
// "userinfo.dat" is read back after every step.
#include "admin/LoginDlg.h"
#include "admin/UserDlg.h"
#include "app/SysConfManager.h"
#include "platform/core/Resources.h"
#include "res/users_ids.h"
#include "tests/app/app_test_environment.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Writes "userinfo.dat" (its folder first).
void WriteUserFile(const std::wstring& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    apptest::WriteBytes(path, bytes);
}

using testsupport::DialogDriver;

class UserDialogs : public apptest::AppTest {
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

    std::vector<tagUserData> FileUsers() const
    {
        return ParseUserFile(apptest::ReadBytes(std::wstring(GetUserFilePath())));
    }

    void WriteUsers(std::initializer_list<tagUserData> users)
    {
        WriteUserFile(std::wstring(GetUserFilePath()), SerializeUserFile(users));
    }

    static tagUserData User(int id, const char16_t* name, const char16_t* password, int level)
    {
        tagUserData u;
        MakeUserRecord(u, id, name, password, level);
        return u;
    }

    // Runs the dialog made by "make" on a worker thread, lets "drive" act on
    // it and returns its result.
    template <class Make, class Drive>
    INT_PTR Run(UINT templateId, Make make, Drive drive)
    {
        std::atomic<INT_PTR> result{-2};
        testsupport::ModalDialogThread ui;
        HWND hDlg = ui.Start(templateId, [&] { result = make(); });
        EXPECT_NE(nullptr, hDlg);
        if (hDlg) {
            DialogDriver driver(hDlg);
            drive(driver);
            if (!testsupport::WaitForClose(hDlg, 5000))
                ::PostMessageW(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
        ui.Close();
        return result.load();
    }

    static std::wstring Row(const DialogDriver& d, int row, int column)
    {
        wchar_t text[256] = {};
        ListView_GetItemText(d.Item(IDC_USER_LIST), row, column, text, 256);
        return text;
    }

    MessageBoxRecorder m_boxes;
    LANGID m_language = 0;
};

// No file: the dialog writes the administrator; "Admin" with an empty
// password logs in as level 2 and is remembered.
TEST_F(UserDialogs, FirstLoginAsTheDefaultAdministrator)
{
    INT_PTR result = Run(IDD_LOGIN, [] { return RunLoginDialog(); }, [&](DialogDriver& d) {
        EXPECT_EQ(304u, apptest::ReadBytes(std::wstring(GetUserFilePath())).size());
        EXPECT_EQ(L"Admin", std::wstring(d.Text(IDC_LOGIN_USER)));
        EXPECT_LT(0, static_cast<int>(::SendMessageW(d.Item(IDC_LOGIN_LANGUAGE), CB_GETCOUNT, 0, 0)));
        EXPECT_EQ(L"Login", std::wstring(d.Text(IDOK)));
        ::RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::Sleep(200);
        testsupport::SaveScreenshot(d.Handle(), "login_dialog");
        d.Press(IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(kLevelAdministrator, GetCurrentUser().level);
    EXPECT_EQ(u"Admin", UserName(GetCurrentUser()));
    EXPECT_STREQ(L"Admin", CSysConfManager().GetString(SysConfKeys::LastUserName));
    EXPECT_EQ(0u, m_boxes.Count());
}

// The client area shows bitmap 316 stretched over it: its plain corners and
// a screen of its wall read as the picture's own at the same places.
TEST_F(UserDialogs, LoginShowsItsBackdropStretchedOverTheClientArea)
{
    HBITMAP backdrop = static_cast<HBITMAP>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDB_LOGIN_BACKDROP),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, backdrop);
    DIBSECTION dib{};
    ASSERT_NE(0, ::GetObjectW(backdrop, sizeof(dib), &dib));
    const int bw = dib.dsBm.bmWidth, bh = dib.dsBm.bmHeight;
    // The picture's pixel (x, y) as 0x00RRGGBB (a bottom-up 24-bit DIB).
    auto source = [&](int x, int y) {
        const auto* bits = static_cast<const BYTE*>(dib.dsBm.bmBits);
        const BYTE* p = bits + static_cast<size_t>(bh - 1 - y) * dib.dsBm.bmWidthBytes + x * 3;
        return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    };
    auto similar = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 10)
                return false;
        return true;
    };
    Run(IDD_LOGIN, [] { return RunLoginDialog(); }, [&](DialogDriver& d) {
        ::RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::Sleep(200);
        testsupport::WindowPixels pixels = testsupport::CaptureClient(d.Handle());
        ASSERT_GT(pixels.width, 40);
        // Fractions of the width and height: the four corners (plain sky)
        // and the wall's upper right screen, between the boxes.
        const double points[][2] = {{0.01, 0.02}, {0.98, 0.02}, {0.01, 0.97}, {0.98, 0.97}, {0.86, 0.26}};
        for (const auto& point : points) {
            const int x = int(point[0] * pixels.width), y = int(point[1] * pixels.height);
            const uint32_t expected = source(int(point[0] * bw), int(point[1] * bh));
            EXPECT_TRUE(similar(expected, pixels.At(x, y)))
                << x << "," << y << ": " << std::hex << pixels.At(x, y) << " not " << expected;
        }
        d.Press(IDCANCEL);
    });
    ::DeleteObject(backdrop);
}

// A scene user logs in with that level; refusals keep the dialog open, and
// a wrong password still stores the chosen language.
TEST_F(UserDialogs, LoginChecksNameAndPasswordExactly)
{
    WriteUsers({User(0, u"Admin", u"", 2), User(1, u"scene", u"pw_5", 5)});
    INT_PTR result = Run(IDD_LOGIN, [] { return RunLoginDialog(); }, [&](DialogDriver& d) {
        struct Attempt {
            const wchar_t* name;
            const wchar_t* password;
            const wchar_t* box;
        } attempts[] = {
            {L"", L"", L"Please input your account name or select from list"},
            {L"Scene", L"pw_5", L"No information find for the account"},
            {L"scene", L"PW_5", L"Password incorrect, please input correct user name and password"},
        };
        d.SelectComboItem(IDC_LOGIN_LANGUAGE, 1);
        for (const Attempt& a : attempts) {
            size_t before = m_boxes.Count();
            d.SetText(IDC_LOGIN_USER, a.name);
            d.SetText(IDC_LOGIN_PASSWORD, a.password);
            d.Click(IDOK);
            ASSERT_EQ(before + 1, m_boxes.Count()) << a.box;
            EXPECT_STREQ(a.box, m_boxes.Boxes().back().text);
            EXPECT_STREQ(L"Login", m_boxes.Boxes().back().caption);
            EXPECT_TRUE(::IsWindowVisible(d.Handle()));
        }
        EXPECT_EQ(1, CSysConfManager().GetInt(SysConfKeys::CurLang));
        EXPECT_EQ(-1, GetCurrentUser().id);
        d.SetText(IDC_LOGIN_USER, L"scene");
        d.SetText(IDC_LOGIN_PASSWORD, L"pw_5");
        d.Press(IDOK);
    });
    EXPECT_EQ(IDOK, result);
    EXPECT_EQ(kLevelSceneUser, GetCurrentUser().level);
    EXPECT_EQ(1, GetCurrentLanguageIndex());
}

// The language chosen at login picks the resources' language: Chinese,
// English and traditional Chinese (the default list spells it "繁体") choose
// theirs; a language without resources leaves the one in use as it was.
TEST_F(UserDialogs, LoginLanguageChoosesTheResourceLanguage)
{
    constexpr LANGID kBefore = 1049;  // none of the list's
    const struct {
        int entry;
        const wchar_t* text;
        LANGID language;
    } cases[] = {{0, L"中文", 2052}, {1, L"英文", 1033}, {2, L"繁体", 1028}, {3, L"俄语", kBefore}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        AfxSetUILanguage(kBefore);
        INT_PTR result = Run(IDD_LOGIN, [] { return RunLoginDialog(); }, [&](DialogDriver& d) {
            d.SelectComboItem(IDC_LOGIN_LANGUAGE, c.entry);
            EXPECT_EQ(c.text, std::wstring(d.Text(IDC_LOGIN_LANGUAGE)));
            d.Press(IDOK);
        });
        EXPECT_EQ(IDOK, result);
        EXPECT_EQ(c.language, AfxGetUILanguage());
    }
}

// The remembered name selects the last entry found within it.
TEST_F(UserDialogs, RememberedNameSelectsTheLastEntryWithinIt)
{
    WriteUsers({User(0, u"Admin", u"", 2), User(1, u"op", u"", 3), User(2, u"operator", u"", 3)});
    CSysConfManager().SetString(SysConfKeys::LastUserName, L"operator");
    Run(IDD_LOGIN, [] { return RunLoginDialog(); }, [&](DialogDriver& d) {
        EXPECT_EQ(2, d.ComboSelection(IDC_LOGIN_USER));
        ::PostMessageW(d.Handle(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(-1, GetCurrentUser().id);
}

// Add, change a password, delete: the file follows each step; the new
// account takes the free id and its row sits at its place in id order.
TEST_F(UserDialogs, AdministrationAddsChangesAndDeletes)
{
    WriteUsers({User(0, u"Admin", u"", 2), User(2, u"carol", u"c", 3)});
    SetCurrentUser(User(0, u"Admin", u"", 2));
    Run(IDD_USER_ADMIN, [] { CUserDlg dlg; return dlg.DoModal(); }, [&](DialogDriver& d) {
        EXPECT_EQ(L"Administrator", Row(d, 0, 2));
        EXPECT_EQ(L"Normal user", Row(d, 1, 2));

        // A capital letter is refused; then the account is added.
        d.Click(IDC_USER_ADD);
        EXPECT_EQ(L"Cancel(&C)", std::wstring(d.Text(IDC_USER_ADD)));
        EXPECT_EQ(1, d.ComboSelection(IDC_USER_LEVEL));
        d.SetText(IDC_USER_NAME, L"bob");
        d.SetText(IDC_USER_PASSWORD, L"Pw");
        d.SetText(IDC_USER_REPEAT, L"Pw");
        d.Click(IDC_USER_SAVE);
        ASSERT_EQ(1u, m_boxes.Count());
        EXPECT_STREQ(L"Invalid characters in password", m_boxes.Boxes()[0].text);
        EXPECT_STREQ(L"Checking user information", m_boxes.Boxes()[0].caption);
        d.SetText(IDC_USER_PASSWORD, L"pw_1");
        d.SetText(IDC_USER_REPEAT, L"pw_1");
        d.SelectComboItem(IDC_USER_LEVEL, 2);
        d.Click(IDC_USER_SAVE);
        std::vector<tagUserData> users = FileUsers();
        ASSERT_EQ(3u, users.size());
        EXPECT_EQ(1, users[1].id);
        EXPECT_EQ(u"bob", UserName(users[1]));
        EXPECT_EQ(u"pw_1", UserPassword(users[1]));
        EXPECT_EQ(kLevelSceneUser, users[1].level);
        EXPECT_EQ(L"bob", Row(d, 1, 1));
        EXPECT_EQ(L"Scene User", Row(d, 1, 2));
        EXPECT_EQ(1, ListView_GetNextItem(d.Item(IDC_USER_LIST), -1, LVNI_SELECTED));
        EXPECT_EQ(L"Add(&A)", std::wstring(d.Text(IDC_USER_ADD)));
        ::RedrawWindow(d.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ::Sleep(200);
        testsupport::SaveScreenshot(d.Handle(), "user_dialog");

        // The password of the selected scene user changes; its level stays.
        d.Click(IDC_USER_EDIT);
        EXPECT_FALSE(::IsWindowEnabled(d.Item(IDC_USER_NAME)));
        EXPECT_FALSE(::IsWindowEnabled(d.Item(IDC_USER_LIST)));
        d.SetText(IDC_USER_PASSWORD, L"new_pw");
        d.SetText(IDC_USER_REPEAT, L"new_pw");
        d.Click(IDC_USER_SAVE);
        users = FileUsers();
        ASSERT_EQ(3u, users.size());
        EXPECT_EQ(u"new_pw", UserPassword(users[1]));
        EXPECT_EQ(kLevelSceneUser, users[1].level);
        EXPECT_EQ(u"c", UserPassword(users[2]));

        // The administrator cannot be deleted; bob can, after the question.
        ListView_SetItemState(d.Item(IDC_USER_LIST), 0, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_FALSE(::IsWindowEnabled(d.Item(IDC_USER_DELETE)));
        ListView_SetItemState(d.Item(IDC_USER_LIST), 0, 0, LVIS_SELECTED);
        ListView_SetItemState(d.Item(IDC_USER_LIST), 1, LVIS_SELECTED, LVIS_SELECTED);
        size_t before = m_boxes.Count();
        m_boxes.QueueAnswer(IDYES);
        d.Click(IDC_USER_DELETE);
        ASSERT_EQ(before + 2, m_boxes.Count());
        EXPECT_STREQ(L"Confirm to delete user account [ bob ] ?", m_boxes.Boxes()[before].text);
        EXPECT_STREQ(L"User accountbobDeleted!", m_boxes.Boxes()[before + 1].text);
        users = FileUsers();
        ASSERT_EQ(2u, users.size());
        EXPECT_EQ(u"carol", UserName(users[1]));
        EXPECT_EQ(L"carol", Row(d, 1, 1));
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

// A normal user may change only his own password and never add.
TEST_F(UserDialogs, NormalUserCannotAddAccounts)
{
    WriteUsers({User(0, u"Admin", u"", 2), User(1, u"carol", u"c", 3)});
    SetCurrentUser(User(1, u"carol", u"c", 3));
    Run(IDD_USER_ADMIN, [] { CUserDlg dlg; return dlg.DoModal(); }, [&](DialogDriver& d) {
        d.Click(IDC_USER_ADD);
        d.SetText(IDC_USER_NAME, L"eve");
        d.Click(IDC_USER_SAVE);
        ASSERT_EQ(1u, m_boxes.Count());
        EXPECT_STREQ(L"普通用户不容许改其他用户或者增加用户！", m_boxes.Boxes()[0].text);
        EXPECT_EQ(2u, FileUsers().size());
        ::PostMessageW(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
}

} // namespace
