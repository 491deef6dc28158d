// Tests of CDlgLanSet, the dialog language mix-in: texts collected by
// control id and by window handle are applied to a real dialog.
#include "app/DlgLanSet.h"
#include "platform/ui/Dialog.h"
#include "tests/app/app_resources.h"
#include "tests/app/app_test_environment.h"

#include <gtest/gtest.h>

namespace {

using apptest::AppTest;

// Derives from the dialog first and the mix-in second, as the system's
// dialogs do; collects its texts at the end of its initialisation.
class LanguageDialog : public CDialog, public CDlgLanSet {
public:
    LanguageDialog() : CDialog(IDD_TEST_LANGUAGE) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        SetItemText(IDC_TEST_LABEL, L"first text");
        SetItemText(IDC_TEST_LABEL, GetLanguageText("GlobalDefines", "strRecordCard"));  // the later one wins
        SetItemText(IDC_TEST_KEPT, GetLanguageText("GlobalDefines", "strNoSuchKey"));    // empty: kept
        SetItemText(IDOK, GetLanguageText("ZelTreeCtrl", "strPort"));
        SetItemText(4242, L"no such control");                                           // skipped
        SetHandleText(m_hWnd, GetLanguageText("GlobalDefines", "strFailed"));            // the caption
        SetHandleText(::GetDlgItem(m_hWnd, IDC_TEST_EDIT), L"编辑");
        SetHandleText(::GetDlgItem(m_hWnd, IDCANCEL), L"");                               // empty: kept
        ApplyTexts();
        return TRUE;
    }
};

CString Text(HWND window)
{
    WCHAR text[256] = L"";
    ::GetWindowTextW(window, text, 256);
    return text;
}

class DlgLanSet : public AppTest {};

TEST_F(DlgLanSet, SetsEachControlsTextFromTheMaps)
{
    struct Case {
        const wchar_t* language;
        const wchar_t* label;
        const wchar_t* ok;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {L"ENG", L"Preview card", L"Port", L"connection failed!"},
        {L"CHN", L"预览卡", L"端口", L"连接失败！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.language).GetString());
        UseLanguage(c.language);
        LanguageDialog dialog;
        ASSERT_TRUE(dialog.Create(IDD_TEST_LANGUAGE));
        HWND window = dialog.m_hWnd;
        EXPECT_STREQ(c.label, Text(::GetDlgItem(window, IDC_TEST_LABEL)));
        EXPECT_STREQ(L"template kept", Text(::GetDlgItem(window, IDC_TEST_KEPT)));
        EXPECT_STREQ(c.ok, Text(::GetDlgItem(window, IDOK)));
        EXPECT_STREQ(c.caption, Text(window));
        EXPECT_STREQ(L"编辑", Text(::GetDlgItem(window, IDC_TEST_EDIT)));
        EXPECT_STREQ(L"template Cancel", Text(::GetDlgItem(window, IDCANCEL)));
        dialog.DestroyWindow();
    }
}

TEST_F(DlgLanSet, NothingHappensWithoutAWindow)
{
    LanguageDialog dialog;  // never created
    dialog.SetItemText(IDC_TEST_LABEL, L"text");
    dialog.ApplyTexts();
    EXPECT_EQ(nullptr, dialog.m_hWnd);
}

} // namespace
