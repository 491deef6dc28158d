// Tests of CDialog: templates in the UI language, data exchange both ways,
// failed fields with the standard message, modal runs driven from another
// thread (OK, Cancel, a worker-thread dialog ended by a message, a dialog
// ended by a direct call from a worker thread, WM_QUIT),
// and the pre-translate order inside the modal loop.
#include "platform/ui/Dialog.h"

#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "tests/platform/ui/test_resource.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using testsupport::DialogDriver;
using testsupport::WaitForClose;
using testsupport::WaitForDialog;

namespace {

// Application messages start at WM_APP, which keeps this one clear of the messages of the system
// and its controls.
constexpr UINT WM_TEST_END = WM_APP + 1;

// Records which window's PreTranslateMessage saw a WM_KEYDOWN, in order.
struct KeyLog {
    // The dialog's thread adds entries while the driving thread polls, so both methods take this
    // lock.
    std::mutex lock;
    std::vector<std::string> seen;
    void Add(const char* who)
    {
        std::lock_guard<std::mutex> guard(lock);
        seen.push_back(who);
    }
    // The result is a copy made under the lock, so the caller can look through it while more
    // entries arrive.
    std::vector<std::string> Get()
    {
        std::lock_guard<std::mutex> guard(lock);
        return seen;
    }
};

// The edit stays silent until log is set, and it passes each message on to the base class so that
// normal handling is unchanged.
class CKeyWatchingEdit : public CWnd {
public:
    KeyLog* log = nullptr;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && log != nullptr)
            log->Add("control");
        return CWnd::PreTranslateMessage(pMsg);
    }
};

class CValuesDialog : public CDialog {
public:
    explicit CValuesDialog(CWnd* pParent = nullptr) : CDialog(IDD_TEST_VALUES, pParent) {}

    CString m_name = L"\x540D\x5B57";  // 名字
    int m_count = 5;
    int m_enable = 0;
    int m_radio = 0;
    int m_mode = 0;
    CString m_city = L"Shanghai";
    double m_ratio = 0.5;
    UINT m_size = 1;
    int nameChanges = 0;

    // Null means no key logging and no wrapped edit control. It must be set before the dialog is
    // created, because the first data exchange already reads it.
    KeyLog* keyLog = nullptr;
    CKeyWatchingEdit m_nameEdit;

    // The combo boxes are filled before the base class runs, because its OnInitDialog loads the
    // members into the controls, and an index or a city can only be selected once the items exist.
    BOOL OnInitDialog() override
    {
        for (const wchar_t* mode : {L"off", L"low", L"high"})
            SendDlgItemMessage(IDC_TEST_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(mode));
        for (const wchar_t* city : {L"Shanghai", L"Beijing", L"Shenzhen"})
            SendDlgItemMessage(IDC_TEST_CITY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(city));
        return CDialog::OnInitDialog();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && keyLog != nullptr)
            keyLog->Add("dialog");
        return CDialog::PreTranslateMessage(pMsg);
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        // The edit gets its log before DDX_Control ties it to the window, so no key message can
        // reach it without one.
        if (keyLog != nullptr) {
            m_nameEdit.log = keyLog;
            DDX_Control(pDX, IDC_TEST_NAME, m_nameEdit);
        }
        DDX_Text(pDX, IDC_TEST_NAME, m_name);
        // Each check directly follows the transfer of its own field, because a failed check
        // reports and focuses the field exchanged last. Moving it elsewhere would blame another
        // control.
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, IDC_TEST_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 99);
        DDX_Check(pDX, IDC_TEST_ENABLE, m_enable);
        DDX_Radio(pDX, IDC_TEST_RADIO1, m_radio);
        DDX_CBIndex(pDX, IDC_TEST_MODE, m_mode);
        DDX_CBString(pDX, IDC_TEST_CITY, m_city);
        DDX_Text(pDX, IDC_TEST_RATIO, m_ratio);
        DDV_MinMaxDouble(pDX, m_ratio, 0.0, 1.0);
        // The size field comes last, and the failure test uses it to see whether the exchange
        // stopped earlier.
        DDX_Text(pDX, IDC_TEST_SIZE, m_size);
    }
    afx_msg void OnNameChange() { ++nameChanges; }
    // The message's wParam becomes the result of DoModal, so another thread can end the dialog
    // with a value of its choice just by posting.
    afx_msg LRESULT OnTestEnd(WPARAM wParam, LPARAM)
    {
        EndDialog(static_cast<int>(wParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CValuesDialog, CDialog)
    ON_EN_CHANGE(IDC_TEST_NAME, OnNameChange)
    ON_MESSAGE(WM_TEST_END, OnTestEnd)
END_MESSAGE_MAP()

CString ItemText(CWnd& dlg, int id)
{
    CString text;
    dlg.GetDlgItemText(id, text);
    return text;
}

// Restores the UI language a test changed.
struct LanguageGuard {
    LANGID saved = AfxGetUILanguage();
    ~LanguageGuard() { AfxSetUILanguage(saved); }
};

} // namespace

TEST(DialogTest, TemplateComesInTheUserInterfaceLanguage)
{
    LanguageGuard guard;
    struct Case {
        LANGID language;
        const wchar_t* caption;
    };
    for (Case c : {Case{1033, L"Values"}, Case{2052, L"\x6570\x503C\x6D4B\x8BD5"}}) {
        AfxSetUILanguage(c.language);
        // A new dialog is made for each language, after the switch, because the template is picked
        // when the window is created.
        CValuesDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_VALUES));
        CString caption;
        dlg.GetWindowText(caption);
        EXPECT_EQ(caption, c.caption);
        dlg.DestroyWindow();
    }
}

TEST(DialogTest, ValuesRoundTripThroughUpdateData)
{
    CValuesDialog dlg;
    dlg.m_name = L"\x4E2D\x6587\x540D";  // 中文名
    dlg.m_count = 42;
    dlg.m_enable = 1;
    // The member is a zero-based position in the group, so 2 stands for the third button, as
    // checked below.
    dlg.m_radio = 2;
    dlg.m_mode = 1;
    dlg.m_city = L"Bei";  // selects the first item starting with it
    dlg.m_ratio = 0.25;
    dlg.m_size = 7;
    ASSERT_TRUE(dlg.Create(IDD_TEST_VALUES));  // OnInitDialog loads the controls

    EXPECT_EQ(ItemText(dlg, IDC_TEST_NAME), L"\x4E2D\x6587\x540D");
    EXPECT_EQ(ItemText(dlg, IDC_TEST_COUNT), L"42");
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_TEST_ENABLE), 1u);
    EXPECT_EQ(dlg.GetCheckedRadioButton(IDC_TEST_RADIO1, IDC_TEST_RADIO3), IDC_TEST_RADIO3);
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_TEST_MODE, CB_GETCURSEL), 1);
    EXPECT_EQ(ItemText(dlg, IDC_TEST_CITY), L"Beijing");
    EXPECT_EQ(ItemText(dlg, IDC_TEST_RATIO), L"0.25");
    EXPECT_EQ(ItemText(dlg, IDC_TEST_SIZE), L"7");
    // Loading the controls is not the user typing.
    EXPECT_EQ(dlg.nameChanges, 0);
    // DDV_MaxChars limits the edit when loading.
    EXPECT_EQ(dlg.SendDlgItemMessage(IDC_TEST_NAME, EM_GETLIMITTEXT), 8);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
    testsupport::SaveScreenshot(dlg.m_hWnd, "dialog_values_loaded");

    // Unlike the load above, this change must reach the handler: the count goes from 0 to exactly
    // 1.
    dlg.SetDlgItemText(IDC_TEST_NAME, L"abc");
    EXPECT_EQ(dlg.nameChanges, 1);
    // Blanks around the number are accepted, and the member receives 17.
    dlg.SetDlgItemText(IDC_TEST_COUNT, L" 17 ");
    dlg.CheckDlgButton(IDC_TEST_ENABLE, BST_UNCHECKED);
    dlg.CheckRadioButton(IDC_TEST_RADIO1, IDC_TEST_RADIO3, IDC_TEST_RADIO1);
    dlg.SendDlgItemMessage(IDC_TEST_MODE, CB_SETCURSEL, 2);
    // The text is not one of the three list items, so the member has to take what the field shows
    // rather than a list entry.
    dlg.SetDlgItemText(IDC_TEST_CITY, L"Xi'an");
    dlg.SetDlgItemText(IDC_TEST_RATIO, L"1");
    // The value is above 2147483647, the largest signed 32-bit number, but still fits an unsigned
    // one.
    dlg.SetDlgItemText(IDC_TEST_SIZE, L"4000000000");
    ASSERT_TRUE(dlg.UpdateData(TRUE));

    EXPECT_EQ(dlg.m_name, L"abc");
    EXPECT_EQ(dlg.m_count, 17);
    EXPECT_EQ(dlg.m_enable, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_city, L"Xi'an");
    EXPECT_EQ(dlg.m_ratio, 1.0);
    EXPECT_EQ(dlg.m_size, 4000000000u);
    dlg.DestroyWindow();
}

TEST(DialogTest, FailedFieldShowsStandardMessageFocusesItAndStopsThere)
{
    LanguageGuard guard;
    struct Case {
        LANGID language;
        int field;
        const wchar_t* text;
        const wchar_t* message;
    };
    // The count field has two different messages. "abc" is no integer at all, while "150" and "0"
    // are integers outside 1 to 99 and get the text that names both limits.
    const Case cases[] = {
        {2052, IDC_TEST_COUNT, L"abc", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6574\x6570\x3002"},
        {2052, IDC_TEST_COUNT, L"12abc", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6574\x6570\x3002"},
        // An overflowing number is refused, not wrapped.
        {2052, IDC_TEST_COUNT, L"99999999999", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6574\x6570\x3002"},
        {2052, IDC_TEST_COUNT, L"150",
         L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x4ECB\x4E8E 1 \x548C 99 \x4E4B\x95F4\x7684\x6574\x6570\x3002"},
        {2052, IDC_TEST_NAME, L"123456789",
         L"\x8BF7\x8F93\x5165\x4E0D\x8D85\x8FC7 8 \x4E2A\x5B57\x7B26\x3002"},
        {2052, IDC_TEST_RATIO, L"x", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6570\x5B57\x3002"},
        {2052, IDC_TEST_RATIO, L"inf", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6570\x5B57\x3002"},
        // "-1" would wrap to 4294967295 in an unsigned field.
        {2052, IDC_TEST_SIZE, L"-1", L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x6B63\x6574\x6570\x3002"},
        {1033, IDC_TEST_COUNT, L"0", L"Please enter an integer between 1 and 99."},
        {1033, IDC_TEST_RATIO, L"1.5", L"Please enter a number between 0 and 1."},
        {1033, IDC_TEST_SIZE, L"", L"Please enter a positive integer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.text).size());
        AfxSetUILanguage(c.language);
        // A new recorder for each case starts with no boxes, so the count below belongs to this
        // case alone.
        MessageBoxRecorder recorder;
        CValuesDialog dlg;
        ASSERT_TRUE(dlg.Create(IDD_TEST_VALUES));
        dlg.ShowWindow(SW_SHOW);
        // The edit's length limit restrains typing, not text set by a program. The nine-character
        // name therefore gets into the control, and the check itself has to refuse it.
        dlg.SetDlgItemText(c.field, c.text);
        // The member is changed after the controls were loaded, so the control still shows 1. Had
        // the exchange gone on to the last field, 12345 would have been replaced.
        dlg.m_size = 12345;  // the last field: never reached
        EXPECT_FALSE(dlg.UpdateData(TRUE));
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Boxes()[0].text, c.message);
        EXPECT_EQ(::GetFocus(), dlg.GetDlgItem(c.field)->m_hWnd);
        // In the size cases the failing field is this very member, so its value says nothing about
        // where the exchange stopped.
        if (c.field != IDC_TEST_SIZE) {
            EXPECT_EQ(dlg.m_size, 12345u);
        }
        dlg.DestroyWindow();
    }
}

TEST(DialogTest, OkWithAnOutOfRangeFieldKeepsTheDialogOpenUntilItIsFixed)
{
    MessageBoxRecorder recorder;
    CValuesDialog dlg;
    std::atomic<HWND> owner{nullptr};
    std::thread user([&] {
        HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
        ASSERT_NE(hDlg, nullptr);
        DialogDriver driver(hDlg);
        driver.SetText(IDC_TEST_COUNT, L"150");
        driver.Press(IDOK);
        // The driver waits until the message has been recorded before it looks at the dialog,
        // since only then has the first OK been refused.
        ASSERT_TRUE(recorder.WaitForCount(1));
        owner = recorder.Boxes()[0].owner;
        EXPECT_FALSE(WaitForClose(hDlg, 300));  // still open
        driver.SetText(IDC_TEST_COUNT, L"5");
        driver.SetCheck(IDC_TEST_ENABLE, true);
        driver.Click(IDC_TEST_RADIO2);
        driver.SelectComboItem(IDC_TEST_MODE, 2);
        driver.Press(IDOK);
        EXPECT_TRUE(WaitForClose(hDlg));
    });
    INT_PTR result = dlg.DoModal();
    user.join();
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text,
        L"\x8BF7\x8F93\x5165\x4E00\x4E2A\x4ECB\x4E8E 1 \x548C 99 \x4E4B\x95F4\x7684\x6574\x6570\x3002");
    // The message must come from the thread that runs DoModal, not from the one that pressed the
    // button.
    EXPECT_EQ(recorder.Boxes()[0].threadId, ::GetCurrentThreadId());
    // The window is gone by now, but the members keep the values that the successful OK stored.
    EXPECT_EQ(dlg.m_count, 5);
    EXPECT_EQ(dlg.m_enable, 1);
    EXPECT_EQ(dlg.m_radio, 1);
    EXPECT_EQ(dlg.m_mode, 2);
    EXPECT_EQ(dlg.m_hWnd, nullptr);  // DoModal destroyed it
}

TEST(DialogTest, CancelLeavesTheMembersAlone)
{
    CValuesDialog dlg;
    std::thread user([&] {
        HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
        ASSERT_NE(hDlg, nullptr);
        DialogDriver driver(hDlg);
        // 77 lies within the allowed range, so OK would have stored it. The member can stay at 5
        // only if Cancel skips the exchange.
        driver.SetText(IDC_TEST_COUNT, L"77");
        driver.Press(IDCANCEL);
        EXPECT_TRUE(WaitForClose(hDlg));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    user.join();
    EXPECT_EQ(dlg.m_count, 5);
}

TEST(DialogTest, WorkerThreadDialogIsEndedFromTheUserInterfaceThread)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        INT_PTR expected;
    };
    // The first case ends the dialog through its own message with a free result, the second
    // through the ordinary Cancel command.
    for (Case c : {Case{WM_TEST_END, 1234, 1234}, Case{WM_COMMAND, IDCANCEL, IDCANCEL}}) {
        std::atomic<INT_PTR> result{0};
        std::atomic<DWORD> workerId{0};
        std::thread worker([&] {
            // The id is stored before DoModal creates the window, so it is valid by the time the
            // other thread has found the dialog.
            workerId = ::GetCurrentThreadId();
            CValuesDialog dlg;
            result = dlg.DoModal();
        });
        HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
        ASSERT_NE(hDlg, nullptr);
        EXPECT_EQ(::GetWindowThreadProcessId(hDlg, nullptr), workerId.load());
        ::PostMessageW(hDlg, c.message, c.wParam, 0);
        // The result is written when DoModal returns on the worker, so it may be read only after
        // the join.
        worker.join();
        EXPECT_EQ(result.load(), c.expected);
        EXPECT_FALSE(::IsWindow(hDlg));
    }
}

// Records the thread each EndModalLoop runs on: the loop's state is the
// dialog thread's, so a call from elsewhere must arrive there.
class CThreadCheckingDialog : public CValuesDialog {
public:
    std::atomic<DWORD> endThread{0};
    void EndModalLoop(int nResult) override
    {
        // The last call wins. A direct call from the worker first records the worker's id here;
        // the test passes only if the method is then entered again on the dialog's thread and
        // overwrites it.
        endThread = ::GetCurrentThreadId();
        CValuesDialog::EndModalLoop(nResult);
    }
};

TEST(DialogTest, EndingFromAWorkerThreadRunsOnTheDialogThread)
{
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "EndModalLoop" : "EndDialog");
        // Each round has its own dialog, so endThread starts at 0 and an id from the previous
        // round cannot satisfy the check.
        CThreadCheckingDialog dlg;
        std::thread worker([&] {
            HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
            ASSERT_NE(hDlg, nullptr);
            if (direct)
                dlg.EndModalLoop(77);
            else
                dlg.EndDialog(77);
            EXPECT_TRUE(WaitForClose(hDlg));
        });
        EXPECT_EQ(dlg.DoModal(), 77);
        worker.join();
        EXPECT_EQ(dlg.endThread.load(), ::GetCurrentThreadId());
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST(DialogTest, QuitInsideTheModalLoopEndsItAndIsPostedAgain)
{
    // The id has to be taken outside the lambda, because WM_QUIT must go to the thread running
    // DoModal.
    DWORD uiThread = ::GetCurrentThreadId();
    std::thread user([&] {
        ASSERT_NE(WaitForDialog(IDD_TEST_VALUES), nullptr);
        ::PostThreadMessageW(uiThread, WM_QUIT, 7, 0);
    });
    CValuesDialog dlg;
    // A quit message gives -1 rather than a button id, so the caller can tell it from OK and
    // Cancel.
    EXPECT_EQ(dlg.DoModal(), -1);
    user.join();
    MSG msg;
    // Taking the reposted message out of the queue matters beyond this check: left there, it would
    // end the next message loop on this thread. Its exit code 7 must have survived.
    ASSERT_TRUE(::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(DialogTest, ControlPreTranslatesKeyDownBeforeTheDialogInTheModalLoop)
{
    // The log is declared before the dialog and so outlives it, since both the dialog and its edit
    // keep a pointer to it.
    KeyLog log;
    CValuesDialog dlg;
    dlg.keyLog = &log;
    std::thread user([&] {
        HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
        ASSERT_NE(hDlg, nullptr);
        // The key is posted, not sent: only messages taken from the queue by the modal loop pass
        // through PreTranslateMessage.
        DialogDriver driver(hDlg);
        ::PostMessageW(driver.Item(IDC_TEST_NAME), WM_KEYDOWN, VK_END, 0x014F0001);
        DWORD start = ::GetTickCount();
        // Cancel is held back until both entries are there, or five seconds have passed, so that
        // closing the dialog does not cut the sequence short.
        while (log.Get().size() < 2 && ::GetTickCount() - start < 5000)
            ::Sleep(10);
        driver.Press(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    user.join();
    // Comparing the whole list checks the order and also that each of the two saw the key just
    // once.
    EXPECT_EQ(log.Get(), (std::vector<std::string>{"control", "dialog"}));
}

TEST(DialogTest, ModalDialogDisablesItsOwnerAndGivesItBack)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        50, 50, 300, 200, nullptr, nullptr));
    // It starts as true, so the check below fails if the driver never got as far as sampling the
    // owner.
    std::atomic<bool> ownerEnabledMeanwhile{true};
    std::thread user([&] {
        HWND hDlg = WaitForDialog(IDD_TEST_VALUES);
        ASSERT_NE(hDlg, nullptr);
        // The state is sampled while the dialog is still open, because DoModal enables the owner
        // again before it returns.
        ownerEnabledMeanwhile = ::IsWindowEnabled(owner.m_hWnd) != FALSE;
        EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), owner.m_hWnd);
        DialogDriver(hDlg).Press(IDCANCEL);
    });
    CValuesDialog dlg(&owner);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    user.join();
    EXPECT_FALSE(ownerEnabledMeanwhile.load());
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}
