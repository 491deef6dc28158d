// The main window's ribbon by keyboard alone (real keys, no mouse), in
// English and in simplified Chinese: Alt shows the tabs' key tips; the tips
// of the main tab and "Open" open the scene dialog, also through the tip of
// "Scene management" collapsed to its button; the application button's tip
// opens its menu with the entries' own tips; Escape twice closes the tips
// and leaves the focus in the frame; F10 shows the tips too, and Right in
// tracking selects the next tab. The tests type real keys and place the
// pointer: they run alone.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "res/about_ids.h"
#include "res/scenes_ids.h"
#include "tests/mainframe/frame_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitKeyboardTips.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/KitRibbonTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::PressKey;
using testsupport::PumpUntil;
using Texts = std::vector<std::wstring>;

class RibbonKeyboardInputTest : public frametest::FrameTest, public testing::WithParamInterface<const wchar_t*> {
protected:
    RibbonKeyboardInputTest() : FrameTest("OrvantaRibbonKeys.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        UseLanguage(GetParam());
        SetLoggedInUserLevel(2);
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        frame->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER);
        frame->SetForegroundWindow();
        testsupport::PumpFor(100);
        ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
        site = KitGetFacadeRibbonSite(frame->GetRibbonBar());
        ASSERT_NE(nullptr, ribbon);
        ASSERT_NE(nullptr, site);
        // The pointer rests on the status bar, away from every tip and button.
        CRect client;
        frame->GetClientRect(&client);
        testsupport::PlacePointer(frame->m_hWnd, {client.right - 300, client.bottom - 8});
    }
    void TearDown() override
    {
        if (site != nullptr)
            site->HideKeyboardTips();
        CloseFrame();
        SetLoggedInUserLevel(2);
        FrameTest::TearDown();
    }

    Texts Shown() const
    {
        Texts texts;
        for (CKitCommandBarKeyboardTip* tip : site->GetKeyboardTips())
            if (tip->GetSafeHwnd() != nullptr && ::IsWindowVisible(tip->GetSafeHwnd()))
                texts.push_back(std::wstring(tip->GetTipText().GetString()));
        return texts;
    }
    bool Shows(const wchar_t* text) const
    {
        const Texts shown = Shown();
        return std::find(shown.begin(), shown.end(), std::wstring(text)) != shown.end();
    }
    bool TipsOfLevel(int level) const
    {
        return PumpUntil([&] { return site->GetKeyboardTipLevel(ribbon) == level; }, 3000);
    }
    static std::string FocusClass()
    {
        char name[128] = "";
        ::GetClassNameA(::GetFocus(), name, sizeof(name));
        return name;
    }
    bool FocusInFrame() const
    {
        HWND focus = ::GetFocus();
        return focus != nullptr && (focus == frame->m_hWnd || ::IsChild(frame->m_hWnd, focus));
    }
    void Type(const wchar_t* keys)
    {
        for (const wchar_t* key = keys; *key != 0; ++key)
            PressKey(static_cast<WORD>(*key));
    }
    // The index of the tab row's selected tab (-1: none).
    int SelectedTab() const
    {
        for (int i = 0; i < ribbon->GetTabCount(); ++i)
            if (ribbon->GetTab(i) == ribbon->GetSelectedTab())
                return i;
        return -1;
    }
    // Alt, the main tab's tip, the panel's keys when given (its popup then
    // shows its own tips), then the keys of Open, from beside the modal scene
    // dialog they open; true when the scene dialog opened.
    bool OpenTheSceneDialog(const wchar_t* panelKeys, const wchar_t* keys, const std::string& shot)
    {
        PressKey(VK_MENU);
        if (!TipsOfLevel(1))
            return false;
        for (const wchar_t* tab : {L"M", L"C", L"S", L"T"})
            EXPECT_TRUE(Shows(tab)) << "tab tip " << static_cast<char>(tab[0]);
        Type(L"M");
        if (!TipsOfLevel(2))
            return false;
        testsupport::SavePixels(testsupport::CaptureClient(::GetDesktopWindow()), shot + "_" + Language());
        if (panelKeys != nullptr) {
            Type(panelKeys);
            if (!PumpUntil([&] { return site->GetKeyboardTipBar() != ribbon && Shows(keys); }, 3000)) {
                ADD_FAILURE() << "the panel's popup shows no tips of its own";
                return false;
            }
            testsupport::SavePixels(testsupport::CaptureClient(::GetDesktopWindow()), shot + "_popup_" + Language());
        }
        HWND dialog = nullptr;
        const bool ended = testsupport::DriveBeside(
            [&] {
                Type(keys);
                dialog = testsupport::WaitForDialog(IDD_SCENE_MANAGER_DLG, 10000);
                if (dialog != nullptr) {
                    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                    testsupport::WaitForClose(dialog);
                }
            },
            [] {});
        EXPECT_TRUE(ended);
        EXPECT_TRUE(PumpUntil([&] { return site->GetKeyboardTips().empty(); }, 2000));
        return dialog != nullptr;
    }
    CMFCRibbonPanel* ScenePanel() const
    {
        return frame->GetMainCategory()->FindByID(ID_SCENE_OPEN)->GetParentPanel();
    }
    std::string Language() const { return GetParam()[0] == L'E' ? "english" : "chinese"; }

    CMainFrame* frame = nullptr;
    CKitRibbonBar* ribbon = nullptr;
    CKitCommandBarSite* site = nullptr;
};

TEST_P(RibbonKeyboardInputTest, AltThenOpenOpensTheSceneDialog)
{
    ASSERT_FALSE(ScenePanel()->IsCollapsed());
    EXPECT_TRUE(OpenTheSceneDialog(nullptr, L"O", "ribbon_key_tips_main"));
}

TEST_P(RibbonKeyboardInputTest, TheApplicationButtonsTipOpensItsMenuWithTheEntriesOwnTips)
{
    PressKey(VK_MENU);
    ASSERT_TRUE(TipsOfLevel(1));
    Type(L"F");
    EXPECT_TRUE(PumpUntil([&] {
        return site->GetKeyboardTipBar() != nullptr && site->GetKeyboardTipBar() != ribbon && Shows(L"O") &&
               Shows(L"SA");
    }, 3000));
    testsupport::SavePixels(testsupport::CaptureClient(::GetDesktopWindow()), "ribbon_key_tips_menu_" + Language());
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return site->GetKeyboardTips().empty() && !ribbon->IsTrackingMode(); }, 3000));
}

// "Scene management" collapses to its button only where its captions do
// not fit: in the Office 2003 look the English ones at the window's
// smallest width (800 px; the Office 2007 skin's compact metrics fit them
// there); the Chinese ones are narrower and fit, so the panel stays spread.
class RibbonKeyboardCollapsedInputTest : public RibbonKeyboardInputTest {};

TEST_P(RibbonKeyboardCollapsedInputTest, AltThenSceneManagementThenOpenOpensTheSceneDialog)
{
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2003, 0);
    testsupport::PumpFor(50);
    for (int width = 1100; width >= 800 && !ScenePanel()->IsCollapsed(); width -= 100) {
        frame->SetWindowPos(nullptr, 0, 0, width, 800, SWP_NOZORDER | SWP_NOMOVE);
        testsupport::PumpFor(50);
    }
    EXPECT_TRUE(ScenePanel()->IsCollapsed());
    if (ScenePanel()->IsCollapsed())
        EXPECT_TRUE(OpenTheSceneDialog(L"ZS", L"O", "ribbon_key_tips_collapsed"));
    frame->SendMessage(WM_COMMAND, ID_VIEW_APPLOOK_OFF_2007_BLACK, 0);
}

TEST_P(RibbonKeyboardInputTest, EscapeTwiceClosesTheTipsAndLeavesTheFocusInTheFrame)
{
    PressKey(VK_MENU);
    ASSERT_TRUE(TipsOfLevel(1));
    Type(L"M");
    ASSERT_TRUE(TipsOfLevel(2));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(TipsOfLevel(1));
    EXPECT_TRUE(Shows(L"M"));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return site->GetKeyboardTips().empty() && !ribbon->IsTrackingMode(); }, 3000));
    EXPECT_TRUE(FocusInFrame());
    EXPECT_EQ(frame->m_hWnd, ::GetForegroundWindow());
}

TEST_P(RibbonKeyboardInputTest, FTenShowsTheTipsAndRightMovesTheSelectedTab)
{
    ASSERT_EQ(0, SelectedTab());
    PressKey(VK_F10);
    ASSERT_TRUE(TipsOfLevel(1));
    EXPECT_TRUE(Shows(L"M"));
    EXPECT_TRUE(ribbon->IsTrackingMode());

    PressKey(VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return SelectedTab() == 1; }, 3000));
    // The facade follows: the frame's active category is the second one.
    EXPECT_TRUE(PumpUntil([&] { return frame->GetRibbonBar().GetActiveCategory() ==
                                       frame->GetRibbonBar().GetCategory(1); },
                          3000));
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !ribbon->IsTrackingMode(); }, 3000));
    EXPECT_TRUE(FocusInFrame());
}

TEST_P(RibbonKeyboardInputTest, AltFFourClosingADialogShowsNoKeyTips)
{
    // A dialog opened as the operator opens it, then closed by Alt+F4: Alt
    // held, F4 closes it, the held Alt repeats over the frame and comes up
    // there. The about box has the focus on its button, the scene dialog on
    // its list.
    struct Dialog {
        const char* name;
        UINT command;
        UINT templateId;
        const wchar_t* keys;  // its key tips on the main tab
    };
    const Dialog dialogs[] = {{"about box", ID_ABOUT, IDD_ABOUTBOX, L"AB"},
                              {"scene dialog", ID_SCENE_OPEN, IDD_SCENE_MANAGER_DLG, L"O"}};
    enum class How { Command, KeyTips, Click };
    auto tipLevel = [this](int level) {
        return testsupport::WaitFor([&] { return site->GetKeyboardTipLevel(ribbon) == level; });
    };
    for (const Dialog& d : dialogs) {
        for (How how : {How::Command, How::KeyTips, How::Click}) {
            SCOPED_TRACE(testing::Message() << d.name << ", opened by "
                                            << (how == How::Command ? "its command"
                                                : how == How::KeyTips ? "its key tips"
                                                                      : "a click on its button"));
            HWND dialog = nullptr;
            bool closed = false;
            bool altHeld = false;
            const bool ended = testsupport::DriveBeside(
                [&] {
                    if (how == How::KeyTips) {
                        PressKey(VK_MENU);
                        if (!tipLevel(1))
                            return;
                        Type(L"M");
                        if (!tipLevel(2))
                            return;
                        Type(d.keys);
                    } else if (how == How::Click) {
                        CMFCRibbonBaseElement* button = frame->GetRibbonBar().FindByID(d.command);
                        if (button == nullptr)
                            return;
                        testsupport::QueueMouseClick(frame->GetRibbonBar().m_hWnd, button->GetRect().CenterPoint());
                    }
                    dialog = testsupport::WaitForDialog(d.templateId, 10000);
                    if (dialog == nullptr || !testsupport::WaitFor([&] { return ::GetForegroundWindow() == dialog; }))
                        return;
                    testsupport::KeyButton(VK_MENU, true);
                    altHeld = true;
                    PressKey(VK_F4);
                    closed = testsupport::WaitForClose(dialog);
                    // As the operator lets go: once the frame has the focus back.
                    testsupport::WaitFor([&] {
                        GUITHREADINFO gti{sizeof(gti)};
                        ::GetGUIThreadInfo(::GetWindowThreadProcessId(frame->m_hWnd, nullptr), &gti);
                        return !::IsWindow(dialog) && gti.hwndFocus != nullptr
                            && (gti.hwndFocus == frame->m_hWnd || ::IsChild(frame->m_hWnd, gti.hwndFocus));
                    });
                },
                [&] {
                    if (how == How::Command)
                        frame->SendMessage(WM_COMMAND, d.command, 0);
                });
            if (altHeld && !closed)
                testsupport::KeyButton(VK_MENU, false);
            ASSERT_TRUE(ended);
            ASSERT_NE(nullptr, dialog);
            ASSERT_TRUE(closed) << "Alt+F4 closes the dialog";
            // Held on, Alt repeats over the frame, then comes up there; the
            // frame's own loop reads them. The repeat comes as the keyboard
            // gives it: Wine takes its state of an injected key from the X
            // server when the focus moves, which never saw this Alt, so an
            // injected second press would read as a new one.
            ::PostMessageW(::GetFocus(), WM_SYSKEYDOWN, VK_MENU, 0x60380001);
            testsupport::KeyButton(VK_MENU, false);
            // Alone, Alt shows the tips as soon as its release is read: here
            // they must not come.
            EXPECT_FALSE(
                PumpUntil([&] { return !site->GetKeyboardTips().empty() || ribbon->IsTrackingMode(); }, 1500))
                << "key tips after Alt+F4; the focus on " << FocusClass();
            site->HideKeyboardTips();
            PumpUntil([&] { return !ribbon->IsTrackingMode(); }, 1000);
            testsupport::PlacePointer(frame->m_hWnd, {100, 500});
        }
    }
    // Alt pressed alone in the frame still shows them.
    EXPECT_TRUE(FocusInFrame());
    PressKey(VK_MENU);
    EXPECT_TRUE(TipsOfLevel(1));
}

std::string LanguageName(const testing::TestParamInfo<const wchar_t*>& info)
{
    return info.param[0] == L'E' ? "English" : "Chinese";
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonKeyboardInputTest, testing::Values(L"ENG", L"CHN"), LanguageName);
INSTANTIATE_TEST_SUITE_P(Languages, RibbonKeyboardCollapsedInputTest, testing::Values(L"ENG"), LanguageName);

} // namespace
