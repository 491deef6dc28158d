// Escape and Alt+F4 pressed as the operator presses them (real keys) in the
// modal dialogs: Escape cancels a dialog unless the dialog keeps it for
// itself (then it stays open), and Alt+F4 closes every one of them.
#include "connect/ConnectConfigDlg.h"
#include "external/ThirdPartyDeviceDlg.h"
#include "ports/InputConfigDlg.h"
#include "ports/OutputConfigDlg.h"
#include "ports/TestPatternDlg.h"
#include "scenes/PlanPro.h"
#include "scenes/SceneManagerDlg.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/modal_dialog.h"
#include "tests/support/screenshot.h"
#include "tests/wall/wall_fixture.h"
#include "wall/DialogSynSet.h"
#include "wall/SpliceSettingDlg.h"
#include "wall/WndProperty.h"

#include <functional>
#include <memory>

namespace {

struct KeyContext {
    CDrawWndPage* page;
    tagSpliceModel* layout;
};

struct KeyCase {
    UINT templateId;
    const char* name;
    std::function<CDialog*(KeyContext&)> make;
    bool escapeCloses;  // false: the dialog keeps Escape and stays open
};

const KeyCase kDialogs[] = {
    {351, "connection", [](KeyContext&) -> CDialog* { return new CConnectConfigDlg; }, false},
    {362, "layout plan",
     [](KeyContext& c) -> CDialog* { return new CSpliceSettingDlg(c.layout, c.page, nullptr); }, false},
    {352, "input port configuration", [](KeyContext&) -> CDialog* { return new CInputConfigDlg; }, false},
    {352, "output port configuration", [](KeyContext&) -> CDialog* { return new COutputConfigDlg; }, false},
    {353, "image test", [](KeyContext&) -> CDialog* { return new CTestPatternDlg; }, false},
    {350, "scene save", [](KeyContext&) -> CDialog* { return new CSceneManagerDlg(0); }, false},
    {350, "scene open", [](KeyContext&) -> CDialog* { return new CSceneManagerDlg(1); }, false},
    {521, "plan editor", [](KeyContext&) -> CDialog* { return new CPlanPro; }, false},
    // Escape is its Delete button's key; with no device selected it deletes nothing.
    {523, "external devices", [](KeyContext&) -> CDialog* { return new CThirdPartyDeviceDlg; }, false},
    {556, "sync settings", [](KeyContext&) -> CDialog* { return new CDialogSynSet; }, true},
    {367, "window properties", [](KeyContext& c) -> CDialog* { return new CWndProperty(c.page, *c.layout); }, true},
};

class DialogKeysTest : public walltest::WallTest {
protected:
    void SetUp() override
    {
        WallTest::SetUp();
        Connect(walltest::kWallDevice);
        AddScreens(0, {1, 2, 3, 4});
        SetCards({0, 0});
        AddWindow(0, 7, 1, CRect(100, 100, 500, 400))->SetName(L"Camera");
        m_layout = walltest::Layout(2, 2, 960, 540);
    }

    // Opens the dialog modally on its own thread with the keyboard in it.
    HWND Open(testsupport::ModalDialogThread& run, const KeyCase& c)
    {
        KeyContext context{m_page.get(), &m_layout};
        HWND hDlg = run.Start(c.templateId, [&c, context]() mutable {
            std::unique_ptr<CDialog> dialog(c.make(context));
            dialog->DoModal();
        });
        if (!hDlg)
            return nullptr;
        ::SetForegroundWindow(hDlg);
        testsupport::PumpUntil([hDlg] { return ::GetForegroundWindow() == hDlg; });
        return hDlg;
    }

    // True once the dialog's modal run ended. A dialog that should close is
    // waited for as long as a loaded machine takes (closing one saves its
    // file); one that should stay is given the time a closing dialog takes
    // on a quiet one, then looked at once more.
    static bool Closed(testsupport::ModalDialogThread& run, bool expected)
    {
        testsupport::PumpUntil([&run] { return run.Ended(); }, expected ? 15000 : 1500);
        return run.Ended();
    }

    // The caption's close box, which closes each of them.
    static void CloseIfOpen(testsupport::ModalDialogThread& run, HWND hDlg)
    {
        if (!run.Ended())
            ::PostMessageW(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0);
        testsupport::PumpUntil([&run] { return run.Ended(); });
        run.Close();
    }

    tagSpliceModel m_layout;
};

TEST_F(DialogKeysTest, EscapeCancelsUnlessTheDialogKeepsIt)
{
    for (const KeyCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        testsupport::ModalDialogThread run;
        HWND hDlg = Open(run, c);
        ASSERT_NE(nullptr, hDlg);
        testsupport::PressKey(VK_ESCAPE);
        EXPECT_EQ(c.escapeCloses, Closed(run, c.escapeCloses));
        CloseIfOpen(run, hDlg);
    }
}

// The save dialog starts where the dialog's own order puts the focus, not
// in the scene's name; Enter saves nothing and leaves the dialog open however
// often it is pressed (the dialog ends only through Close or the caption's
// close box).
TEST_F(DialogKeysTest, SaveSceneStartsOutsideTheNameAndEnterLeavesItOpen)
{
    testsupport::ModalDialogThread run;
    HWND hDlg = Open(run, kDialogs[5]);
    ASSERT_NE(nullptr, hDlg);
    HWND name = ::GetDlgItem(hDlg, 1069);
    ASSERT_NE(nullptr, name);
    GUITHREADINFO info{sizeof(info)};
    ASSERT_TRUE(::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &info));
    EXPECT_NE(name, info.hwndFocus) << "focus on control " << ::GetDlgCtrlID(info.hwndFocus);
    for (int press = 1; press <= 3; ++press) {
        testsupport::PressKey(VK_RETURN);
        testsupport::PumpFor(200);
        EXPECT_FALSE(run.Ended()) << "Enter " << press << " ended the dialog";
    }
    EXPECT_TRUE(Requests().empty()) << "Enter saved: " << (Requests().empty() ? "" : Requests()[0]);
    CloseIfOpen(run, hDlg);
}

TEST_F(DialogKeysTest, AltF4ClosesEveryDialog)
{
    for (const KeyCase& c : kDialogs) {
        SCOPED_TRACE(c.name);
        testsupport::ModalDialogThread run;
        HWND hDlg = Open(run, c);
        ASSERT_NE(nullptr, hDlg);
        testsupport::KeyButton(VK_MENU, true);
        testsupport::PressKey(VK_F4);
        testsupport::KeyButton(VK_MENU, false);
        EXPECT_TRUE(Closed(run, true));
        CloseIfOpen(run, hDlg);
    }
}

} // namespace

