// batch_dialog_test.cpp: the batch dialog under Xvfb — its texts, a file
// chosen through the dialog's file-name seam, a run against the emulated
// processor that turns the button to "stop execute" and back when the
// finish notice comes, a stop in the middle, and the screenshot.
#include "external/DlgShellMode.h"
#include "tests/link/link_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <fstream>
#include <thread>

using testsupport::DialogDriver;

namespace {

class BatchDialog : public linktest::LinkTest {
protected:
    void TearDown() override
    {
        if (m_thread.joinable()) {
            if (m_hDlg)
                ::PostMessageW(m_hDlg, WM_COMMAND, IDCANCEL, 0);
            m_thread.join();
        }
        SetBatchJob(nullptr);
        LinkTest::TearDown();
    }

    void Open()
    {
        m_thread = std::thread([this] {
            CDlgShellMode dialog;
            // The file is named as the open-file dialog would name it.
            dialog.SetFileNameChooser([this](CString& path) {
                path = m_nextFile.c_str();
                return true;
            });
            dialog.DoModal();
            if (HANDLE worker = dialog.GetWorkerHandle())
                ::WaitForSingleObject(worker, 20000);
        });
        m_hDlg = testsupport::WaitForDialog(CDlgShellMode::IDD);
        ASSERT_NE(m_hDlg, nullptr);
    }

    void ChooseFile(const char* text)
    {
        std::wstring path = m_root + L"commands.txt";
        std::ofstream(path.c_str(), std::ios::binary) << text;
        DialogDriver driver(m_hDlg);
        m_nextFile = path;
        ASSERT_TRUE(driver.Click(506));  // returns once the dialog has read it
        EXPECT_EQ(driver.Text(1424), CString(path.c_str()));
    }

    bool WaitForButtonText(const wchar_t* text, DWORD timeoutMs)
    {
        for (DWORD waited = 0; waited < timeoutMs; waited += 20) {
            if (DialogDriver(m_hDlg).Text(IDOK) == CString(text))
                return true;
            ::Sleep(20);
        }
        return false;
    }

    std::thread m_thread;
    HWND m_hDlg = nullptr;
    std::wstring m_nextFile;
};

TEST_F(BatchDialog, ARunOfThreePassesAndTheButtonComesBack)
{
    ConnectTcp();
    Open();
    DialogDriver driver(m_hDlg);
    CString caption;
    ::GetWindowTextW(m_hDlg, caption.GetBuffer(64), 64);
    caption.ReleaseBuffer();
    EXPECT_EQ(caption, CString(L"File batch"));
    EXPECT_EQ(driver.Text(1425), CString(L"Batch processing File"));
    EXPECT_EQ(driver.Text(IDOK), CString(L"start execute"));
    EXPECT_EQ(driver.Text(IDCANCEL), CString(L"stop execute"));
    ChooseFile("<abcd,1>\ndelay(500)\nloop(2)\n");
    m_device.ClearLog();

    driver.Click(IDOK);
    EXPECT_EQ(driver.Text(IDOK), CString(L"stop execute"));
    testsupport::SaveScreenshot(m_hDlg, "batch_dialog_running");
    ASSERT_TRUE(WaitForButtonText(L"start execute", 10000));
    EXPECT_EQ(Requests(), (std::vector<std::string>(3, "<ABCD,1>")));
    EXPECT_FALSE(GetBatchJob()->IsRunning());

    // A second file appends its entries; a stop mid-run finishes the pass.
    ChooseFile("<efgh>\ndelay(400)\nloop(5)\n");
    EXPECT_EQ(GetBatchJob()->m_commands.size(), 4u);
    m_device.ClearLog();
    driver.Click(IDOK);
    ASSERT_TRUE(m_device.WaitForRequests(1, 5000));
    driver.Click(IDOK);
    EXPECT_EQ(driver.Text(IDOK), CString(L"start execute"));
    EXPECT_FALSE(GetBatchJob()->IsRunning());
    ::Sleep(1500);
    EXPECT_EQ(Requests(), (std::vector<std::string>{"<ABCD,1>", "<EFGH>"}));
}

TEST_F(BatchDialog, StartWithNoFileRunsAnEmptyListOnce)
{
    Open();
    DialogDriver driver(m_hDlg);
    driver.Click(IDOK);
    ASSERT_TRUE(WaitForButtonText(L"start execute", 5000));
    testsupport::SaveScreenshot(m_hDlg, "batch_dialog_idle");
    // Closing the dialog clears the running flag.
    driver.Click(IDOK);
    auto job = GetBatchJob();
    DialogDriver(m_hDlg).Press(IDCANCEL);
    m_thread.join();
    m_hDlg = nullptr;
    EXPECT_FALSE(job->IsRunning());
}

} // namespace
