// Tests of the common dialogs: the file dialog's filter, default extension and
// results (driven through the real system dialog), multiple selection, the
// colour and font dialogs, and the folder browser.
#include "platform/ui/CommonDialogs.h"

#include "tests/support/dialog_driver.h"
#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// The system dialogs read the shell's folders first; under a loaded machine
// that can take many seconds.
const DWORD kDialogWaitMs = 30000;


// Runs "drive" on another thread while the dialog runs on this one.
template <class Drive>
INT_PTR RunDriven(CDialog& dialog, Drive drive)
{
    // The driver must be running before DoModal is entered, because DoModal holds this thread
    // until something closes the dialog, and that something is the driver's button press.
    std::thread driver(drive);
    INT_PTR result = dialog.DoModal();
    // Joining before the return keeps the locals that the driver captured by reference alive for
    // as long as it uses them. A std::thread destroyed while still joinable would also end the
    // whole process.
    driver.join();
    return result;
}

const int kFileNameBox = 0x47C;  // the file name field of the system dialog

}  // namespace

TEST(CFileDialog, FilterTextBecomesTheSystemsListAndDefaultsAreFilledIn)
{
    // This filter text ends in a single bar, while the cancel test passes one ending in two. The
    // extension is given with its dot.
    CFileDialog dialog(TRUE, L".scr", L"Splice", 5, L"scr File(*.scr)|*.scr|All Files (*.*)|*.*|");
    // The array holds 44 characters: 42 up to the NUL after the last pattern, one more written
    // out, and the literal's own terminator. The comparison passes the length explicitly because a
    // plain string compare would stop at the first embedded NUL.
    const wchar_t expected[] = L"scr File(*.scr)\0*.scr\0All Files (*.*)\0*.*\0\0";
    ASSERT_NE(dialog.m_ofn.lpstrFilter, nullptr);
    EXPECT_EQ(std::wstring(dialog.m_ofn.lpstrFilter, sizeof(expected) / sizeof(wchar_t)),
              std::wstring(expected, sizeof(expected) / sizeof(wchar_t)));
    EXPECT_STREQ(dialog.m_ofn.lpstrDefExt, L"scr") << "the dialog wants no dot";
    EXPECT_STREQ(dialog.m_ofn.lpstrFile, L"Splice");
    // 5 is the two bits 4 and 1, and comparing the masked value with 5 demands both; a bare truth
    // test would pass with either one.
    EXPECT_EQ(dialog.m_ofn.Flags & 5u, 5u);
    EXPECT_TRUE(dialog.m_ofn.Flags & OFN_EXPLORER);

    // Without a filter and an extension the structure must hold null pointers, not pointers to
    // empty strings.
    CFileDialog noFilter(FALSE);
    EXPECT_EQ(noFilter.m_ofn.lpstrFilter, nullptr);
    EXPECT_EQ(noFilter.m_ofn.lpstrDefExt, nullptr);
}

TEST(CFileDialog, SaveDialogAddsTheDefaultExtensionAndReportsTheParts)
{
    std::wstring folder = testsupport::FreshTestFolder();
    CFileDialog dialog(FALSE, L".scr", L"Splice", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
        L"scr File(*.scr)|*.scr|All Files (*.*)|*.*|");
    // The driver finds the dialog by this title, so the text here and in WaitForDialog must stay
    // the same.
    dialog.m_ofn.lpstrTitle = L"Save the scene";
    // The structure keeps only the pointer, so folder must stay alive and unchanged until DoModal
    // has returned.
    dialog.m_ofn.lpstrInitialDir = folder.c_str();
    // The name is appended directly, so the folder text has to end in a separator. The folder must
    // not already hold scene1.scr either, or the overwrite prompt would appear and the driver does
    // not answer it.
    std::wstring typed = folder + L"scene1";
    INT_PTR result = RunDriven(dialog, [&] {
        HWND hDlg = testsupport::WaitForDialog(L"Save the scene", kDialogWaitMs);
        ASSERT_NE(hDlg, nullptr);
        testsupport::DialogDriver driver(hDlg);
        driver.SetText(kFileNameBox, typed.c_str());
        driver.Press(IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetPathName(), CString((typed + L".scr").c_str()));
    EXPECT_EQ(dialog.GetFileName(), CString(L"scene1.scr"));
    EXPECT_EQ(dialog.GetFileExt(), CString(L"scr"));
    EXPECT_EQ(dialog.GetFileTitle(), CString(L"scene1"));
}

TEST(CFileDialog, CancelAnswersIdCancel)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, L"All Files (*.*)|*.*||");
    dialog.m_ofn.lpstrTitle = L"Open to cancel";
    INT_PTR result = RunDriven(dialog, [] {
        HWND hDlg = testsupport::WaitForDialog(L"Open to cancel", kDialogWaitMs);
        ASSERT_NE(hDlg, nullptr);
        testsupport::DialogDriver(hDlg).Press(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(CFileDialog, SeveralChosenFilesAreWalkedWithTheirFolder)
{
    // No dialog is run here. The result buffer is filled by hand in the layout of an
    // Explorer-style multiple selection: folder, NUL, each name with its NUL, then an empty name.
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT);
    const wchar_t several[] = L"C:\\walls\0a.scr\0b.scr\0\0";
    memcpy(dialog.m_ofn.lpstrFile, several, sizeof(several));
    // "C:\walls" takes indexes 0 to 7 and its NUL index 8, so the first name starts at 9.
    dialog.m_ofn.nFileOffset = 9;

    std::vector<std::wstring> paths;
    // The loop has no step of its own: GetNextPathName moves pos on through its reference
    // parameter and sets it to null after the last name.
    for (POSITION pos = dialog.GetStartPosition(); pos != nullptr;)
        paths.push_back(dialog.GetNextPathName(pos).GetString());
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"C:\\walls\\a.scr", L"C:\\walls\\b.scr"}));
    EXPECT_EQ(dialog.GetPathName(), CString(L"C:\\walls\\a.scr"));
    EXPECT_EQ(dialog.GetFileName(), CString(L"a.scr"));

    // One file in the same mode is a plain path.
    const wchar_t one[] = L"C:\\walls\\c.scr\0";
    // The two closing NULs land on indexes 14 and 15. The second overwrites the b of the old
    // b.scr, so no second name follows the path.
    memcpy(dialog.m_ofn.lpstrFile, one, sizeof(one));
    // The offset is 9 again, but index 8 now holds a backslash instead of a NUL, which is how a
    // full path differs from a folder followed by names.
    dialog.m_ofn.nFileOffset = 9;
    POSITION pos = dialog.GetStartPosition();
    EXPECT_EQ(dialog.GetNextPathName(pos), CString(L"C:\\walls\\c.scr"));
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(dialog.GetFileName(), CString(L"c.scr"));
}

TEST(CColorDialog, StartsAtTheGivenColourAndSharesCustomColours)
{
    CColorDialog dialog(RGB(10, 120, 200));
    EXPECT_TRUE(dialog.m_cc.Flags & CC_RGBINIT);
    // The pointers are compared, not the colours: each dialog must edit the one shared array, so
    // that custom colours carry over to the next dialog.
    EXPECT_EQ(dialog.m_cc.lpCustColors, CColorDialog::GetSavedCustomColors());
    EXPECT_EQ(CColorDialog::GetSavedCustomColors()[15], RGB(255, 255, 255));
    EXPECT_FALSE(CColorDialog().m_cc.Flags & CC_RGBINIT) << "black is no initial colour";

    // The id is read here and captured by value, since inside the lambda the same call would give
    // the driver's own thread and the dialog would not be found.
    DWORD threadId = ::GetCurrentThreadId();
    INT_PTR result = RunDriven(dialog, [threadId] {
        HWND hDlg = testsupport::WaitForThreadDialog(threadId);
        ASSERT_NE(hDlg, nullptr);
        testsupport::DialogDriver(hDlg).Press(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetColor(), RGB(10, 120, 200));
}

TEST(CFontDialog, StartsAtTheGivenFontAndReportsTheChoice)
{
    LOGFONT initial = {};
    initial.lfHeight = -16;
    initial.lfWeight = FW_BOLD;
    initial.lfCharSet = DEFAULT_CHARSET;
    wcscpy(initial.lfFaceName, L"Tahoma");
    CFontDialog dialog(&initial);
    EXPECT_TRUE(dialog.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
    // The structure must point at the object's own copy of the font, because the system writes the
    // user's choice through this pointer and the getters report it.
    EXPECT_EQ(dialog.m_cf.lpLogFont, &dialog.m_lf);
    EXPECT_EQ(dialog.GetFaceName(), CString(L"Tahoma"));
    EXPECT_TRUE(dialog.IsBold());

    // Wine's font dialog does not select the initial font, so only check
    // that the choice arrives in the object.
    DWORD threadId = ::GetCurrentThreadId();
    INT_PTR result = RunDriven(dialog, [threadId] {
        HWND hDlg = testsupport::WaitForThreadDialog(threadId);
        ASSERT_NE(hDlg, nullptr);
        testsupport::DialogDriver(hDlg).Press(IDOK);
    });
    ASSERT_EQ(result, IDOK);
    EXPECT_FALSE(dialog.GetFaceName().IsEmpty());
    EXPECT_GT(dialog.GetSize(), 0);
}

TEST(AfxBrowseForFolder, GivesTheChosenFolderOrLeavesTheTextAlone)
{
    // Wine's browser cannot preselect a folder; OK takes what it shows.
    DWORD threadId = ::GetCurrentThreadId();
    // RunDriven needs a CDialog, so this helper starts the driver for a plain function call. The
    // inner lambda captures by value because button is gone once the helper returns.
    auto pressAfterStart = [threadId](int button) {
        return std::thread([threadId, button] {
            HWND hDlg = testsupport::WaitForThreadDialog(threadId);
            ASSERT_NE(hDlg, nullptr);
            testsupport::DialogDriver(hDlg).Press(button);
        });
    };

    CString chosen(L"unchanged");
    std::thread cancel = pressAfterStart(IDCANCEL);
    EXPECT_FALSE(AfxBrowseForFolder(nullptr, L"", chosen));
    // The first driver is finished before the second starts, so the two never look for a dialog on
    // this thread at the same time.
    cancel.join();
    EXPECT_EQ(chosen, CString(L"unchanged"));

    std::thread ok = pressAfterStart(IDOK);
    EXPECT_TRUE(AfxBrowseForFolder(nullptr, L"", chosen, BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE));
    ok.join();
    DWORD attributes = ::GetFileAttributesW(chosen);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << chosen.GetString();
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
