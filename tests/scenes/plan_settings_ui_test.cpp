// Tests of the plan settings dialog and the plan entry editor, driven from a
// second thread while the runner's page runs them modally: adding plans and
// commands on an empty folder, saving, hot keys reaching the runner,
// deleting a checked group with its subtree, renaming by a label edit,
// saves whose file is held.
#include "tests/scenes/plan_fixture.h"

#include "res/plans_ids.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace plantest;
using testsupport::DialogDriver;

namespace {

class PlanSettings : public PlanTest {
protected:
    // Presses the runner's Setting button and runs "steps" on a second
    // thread against the settings dialog it opens; returns when the dialog
    // closed and the runner reloaded.
    void WithSettings(const std::function<void(DialogDriver&)>& steps)
    {
        std::atomic<bool> done{false};
        std::thread driver([&] {
            HWND dialog = testsupport::WaitForDialog(IDD_SYSTEM_PLAN_SET);
            EXPECT_TRUE(dialog);
            if (dialog) {
                DialogDriver settings(dialog);
                steps(settings);
                settings.Press(IDCANCEL);
                testsupport::WaitForClose(dialog);
            }
            done = true;
        });
        ::PostMessageW(Runner().m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(Runner().GetDlgItem(IDOK)->m_hWnd));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return done.load(); }, 60000));
        driver.join();
        testsupport::PumpMessages();
    }

    static HTREEITEM Root(DialogDriver& d)
    {
        return reinterpret_cast<HTREEITEM>(::SendMessageW(d.Item(IDC_PLANSET_TREE), TVM_GETNEXTITEM, TVGN_ROOT, 0));
    }
    static HTREEITEM Child(DialogDriver& d, HTREEITEM item)
    {
        return reinterpret_cast<HTREEITEM>(
            ::SendMessageW(d.Item(IDC_PLANSET_TREE), TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    }
    static void Select(DialogDriver& d, HTREEITEM item)
    {
        ::SendMessageW(d.Item(IDC_PLANSET_TREE), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    }
    static CString CellText(DialogDriver& d, int row, int col)
    {
        wchar_t text[256] = {};
        LVITEMW item = {};
        item.iSubItem = col;
        item.pszText = text;
        item.cchTextMax = 256;
        ::SendMessageW(d.Item(IDC_PLANSET_COMMANDS), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static void SetCellText(DialogDriver& d, int row, int col, const wchar_t* text)
    {
        LVITEMW item = {};
        item.iSubItem = col;
        item.pszText = const_cast<wchar_t*>(text);
        ::SendMessageW(d.Item(IDC_PLANSET_COMMANDS), LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    }

    std::string TreeText() const { return apptest::ReadBytes(PlansFolder() + L"tree.xml"); }

    // Presses "button" while the plan's file is held open with no sharing,
    // as another program can hold it, and lets it go once a box came (then
    // the last of m_boxes); false when no box came.
    bool PressWithPlanFileHeld(DialogDriver& settings, int button, int planId)
    {
        HANDLE held = CreateFileW(PlanFilePath(planId).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (held == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "the plan file could not be held";
            return false;
        }
        const size_t boxes = m_boxes.Count();
        settings.Press(button);
        const bool shown = m_boxes.WaitForCount(boxes + 1);
        CloseHandle(held);
        return shown;
    }
};

TEST_F(PlanSettings, AddPlanAndCommandThenTheRunnerRegistersItsHotKey)
{
    RemoveDirectoryW(PlansFolder().c_str());  // an empty program folder
    StartRunner();
    WithSettings([&](DialogDriver& settings) {
        ASSERT_TRUE(settings.Click(IDC_PLANSET_ADD_PLAN));
        std::string tree = TreeText();
        EXPECT_NE(std::string::npos, tree.find("<Item Title=\"" + apptest::Ansi(L"新预案") + "\" ID=\"0\""));
        EXPECT_EQ(1u, [&] {
            size_t items = 0;
            for (size_t at = tree.find("<Item "); at != std::string::npos; at = tree.find("<Item ", at + 1))
                ++items;
            return items;
        }());
        Select(settings, Root(settings));

        // The editor with its defaults; Escape does not close it.
        settings.Press(IDC_PLANSET_ADD_COMMAND);
        HWND editorWindow = testsupport::WaitForDialog(IDD_PLAN_PRO);
        ASSERT_TRUE(editorWindow);
        DialogDriver editor(editorWindow);
        EXPECT_EQ(CString(L"新命令"), editor.Text(IDC_PLANPRO_NAME));
        EXPECT_EQ(1, editor.ComboSelection(IDC_PLANPRO_KIND));
        EXPECT_EQ(0, editor.ComboSelection(IDC_PLANPRO_ENABLE));
        EXPECT_EQ(CString(L"Controller"), editor.Text(IDC_PLANPRO_TARGET));
        EXPECT_EQ(2, static_cast<int>(::SendMessageW(editor.Item(IDC_PLANPRO_TARGET), CB_GETCOUNT, 0, 0)));
        testsupport::SaveScreenshot(editorWindow, "plan_entry_editor");
        ::PostMessageW(editor.Item(IDC_PLANPRO_NAME), WM_KEYDOWN, VK_ESCAPE, 0);
        Sleep(300);
        EXPECT_TRUE(::IsWindowVisible(editorWindow));
        editor.Press(IDOK);
        ASSERT_TRUE(testsupport::WaitForClose(editorWindow));
        for (int i = 0; i < 50 && !apptest::Exists(PlansFolder() + L"0Plan.xml"); ++i)
            Sleep(100);
        PlanCommandList records = ReadPlanFile(0);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(L"新命令", records[0].m_commandName);
        EXPECT_EQ(kCustomCommandKind, records[0].m_funcType);
        EXPECT_EQ(1, records[0].m_Enable);
        EXPECT_EQ(L"", records[0].m_commandContent);
        EXPECT_EQ(L"Controller", records[0].m_controlDev);
        EXPECT_EQ(0, records[0].m_delayTime);

        // Shift+F5 as the hot key, saved.
        ::SendMessageW(settings.Item(IDC_PLANSET_HOT_KEY), HKM_SETHOTKEY, MAKEWORD(VK_F5, HOTKEYF_SHIFT), 0);
        settings.SetText(IDC_PLANSET_POLL_SECONDS, L"5");
        size_t boxes = m_boxes.Count();
        settings.Press(IDOK);
        ASSERT_TRUE(m_boxes.WaitForCount(boxes + 1));
        EXPECT_EQ(CString(L"保存成功!"), m_boxes.Boxes().back().text);
        testsupport::SaveScreenshot(settings.Handle(), "plan_settings");
        std::string saved = TreeText();
        EXPECT_NE(std::string::npos, saved.find("timepoll=\"::5\""));
        EXPECT_NE(std::string::npos, saved.find("vK=\"116\" wM=\"1\""));
    });
    // The runner reloaded: the plan's command and its hot key.
    EXPECT_EQ(1u, Runner().GetRunList().size());
    HWND probe = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(::RegisterHotKey(probe, 1, MOD_SHIFT, VK_F5));
    EXPECT_EQ(1409u, GetLastError());
    ::DestroyWindow(probe);
}

TEST_F(PlanSettings, DeletingACheckedGroupDeletesItsSubtreeAndFiles)
{
    TreeItem group = Plan(0, "Group", "::", "0", "::", "0", 0, 0, "1");
    group.children = {Plan(1, "one"), Plan(2, "two")};
    WriteTree({group, Plan(3, "three")});
    for (int id = 0; id <= 3; ++id)
        WritePlan(id, {{L"#x", L"Controller"}});
    StartRunner();
    WithSettings([&](DialogDriver& settings) {
        HWND tree = settings.Item(IDC_PLANSET_TREE);
        TVITEMW item = {};
        item.mask = TVIF_STATE;
        item.hItem = Root(settings);
        item.stateMask = TVIS_STATEIMAGEMASK;
        item.state = INDEXTOSTATEIMAGEMASK(2);  // checked
        ::SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        size_t boxes = m_boxes.Count();
        settings.Press(IDC_PLANSET_DELETE_ITEMS);
        ASSERT_TRUE(m_boxes.WaitForCount(boxes + 1));
        RecordedMessageBox box = m_boxes.Boxes().back();
        EXPECT_EQ(CString(L"确定要删除吗?"), box.text);
        EXPECT_EQ(CString(L"确认"), box.caption);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION), box.type);
        Sleep(300);
        EXPECT_EQ(1, static_cast<int>(::SendMessageW(tree, TVM_GETCOUNT, 0, 0)));
    });
    for (int id = 0; id <= 2; ++id)
        EXPECT_FALSE(apptest::Exists(PlanFilePath(id))) << id;
    EXPECT_TRUE(apptest::Exists(PlanFilePath(3)));
    std::string tree = TreeText();
    EXPECT_EQ(std::string::npos, tree.find("Title=\"Group\""));
    EXPECT_EQ(std::string::npos, tree.find("Title=\"one\""));
    EXPECT_NE(std::string::npos, tree.find("Title=\"three\""));
}

TEST_F(PlanSettings, CommandRowsAndLabelEditsAreSavedToTheSelectedItem)
{
    WriteTree({Plan(0, "first"), Plan(1, "second")});
    WritePlan(1, {{L"#a", L"Controller"}, {L"#b", L"Dev9", 0, 0}});
    StartRunner();
    WithSettings([&](DialogDriver& settings) {
        HTREEITEM first = Root(settings);
        HTREEITEM second = reinterpret_cast<HTREEITEM>(::SendMessageW(settings.Item(IDC_PLANSET_TREE),
                                                                      TVM_GETNEXTITEM, TVGN_NEXT,
                                                                      reinterpret_cast<LPARAM>(first)));
        Select(settings, second);
        // The selected plan is shown: its rows, "否" for the disabled one.
        EXPECT_EQ(CString(L"是"), CellText(settings, 0, 2));
        EXPECT_EQ(CString(L"否"), CellText(settings, 1, 2));
        EXPECT_EQ(CString(L"Dev9"), CellText(settings, 1, 4));
        // The language's own yes counts as enabled; a letter delay is 0.
        SetCellText(settings, 1, 2, L"Yes");
        SetCellText(settings, 0, 2, L"否");
        SetCellText(settings, 0, 5, L"abc");
        settings.Press(IDOK);
        // The dialog's thread saves: wait for the file to change, not a
        // fixed time (half a second was too short under load).
        PlanCommandList records;
        for (int i = 0; i < 200; ++i) {
            records = ReadPlanFile(1);
            if (records.size() == 2 && records[0].m_Enable == 0)
                break;
            Sleep(50);
        }
        ASSERT_EQ(2u, records.size());
        EXPECT_EQ(0, records[0].m_Enable);
        EXPECT_EQ(1, records[1].m_Enable);
        EXPECT_EQ(0, records[0].m_delayTime);
        EXPECT_EQ(1, records[0].m_planID);

        // A label edit renames the item that was edited, and it is saved.
        HWND edit = reinterpret_cast<HWND>(::SendMessageW(settings.Item(IDC_PLANSET_TREE), TVM_EDITLABELW, 0,
                                                          reinterpret_cast<LPARAM>(second)));
        ASSERT_TRUE(edit);
        ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
        ::SendMessageW(settings.Item(IDC_PLANSET_TREE), TVM_ENDEDITLABELNOW, FALSE, 0);
        // Saved by the dialog's thread too: wait for the file, not a fixed
        // time (300 ms was too short under load).
        for (int i = 0; i < 200 && TreeText().find("Title=\"renamed\"") == std::string::npos; ++i)
            Sleep(50);
    });
    std::string tree = TreeText();
    EXPECT_NE(std::string::npos, tree.find("<Item Title=\"renamed\" ID=\"1\""));
    EXPECT_NE(std::string::npos, tree.find("<Item Title=\"first\" ID=\"0\""));
}

// A plan file held open by another program cannot be replaced: the save
// says it failed instead of "保存成功!", and works once the file is free.
TEST_F(PlanSettings, ASaveThatCannotWriteThePlanFileSaysItFailed)
{
    WriteTree({Plan(0, "only")});
    WritePlan(0, {{L"#a", L"Controller"}});
    const std::wstring name = ReadPlanFile(0).at(0).m_commandName;
    StartRunner();
    WithSettings([&](DialogDriver& settings) {
        Select(settings, Root(settings));
        SetCellText(settings, 0, 0, L"#changed");
        const size_t boxes = m_boxes.Count();
        ASSERT_TRUE(PressWithPlanFileHeld(settings, IDOK, 0));
        EXPECT_EQ(CString(L"保存失败了!"), m_boxes.Boxes().back().text);
        Sleep(300);
        EXPECT_EQ(boxes + 1, m_boxes.Count()) << "also said saved";
        EXPECT_EQ(name, ReadPlanFile(0).at(0).m_commandName);

        settings.Press(IDOK);
        ASSERT_TRUE(m_boxes.WaitForCount(boxes + 2));
        EXPECT_EQ(CString(L"保存成功!"), m_boxes.Boxes().back().text);
        EXPECT_EQ(L"#changed", ReadPlanFile(0).at(0).m_commandName);
    });
}

// A row deleted while its plan file is held says the save failed, as OK
// does: closing the dialog would otherwise lose the deletion unseen.
TEST_F(PlanSettings, DeletingACommandRowThatCannotBeSavedSaysItFailed)
{
    WriteTree({Plan(0, "only")});
    WritePlan(0, {{L"#a", L"Controller"}, {L"#b", L"Controller"}});
    StartRunner();
    WithSettings([&](DialogDriver& settings) {
        Select(settings, Root(settings));
        HWND list = settings.Item(IDC_PLANSET_COMMANDS);
        LVITEMW state = {};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        const size_t boxes = m_boxes.Count();
        ASSERT_TRUE(PressWithPlanFileHeld(settings, IDC_PLANSET_DELETE_COMMAND, 0));
        EXPECT_EQ(CString(L"保存失败了!"), m_boxes.Boxes().back().text);
        EXPECT_EQ(1, static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
        EXPECT_EQ(2u, ReadPlanFile(0).size());

        settings.Press(IDOK);
        ASSERT_TRUE(m_boxes.WaitForCount(boxes + 2));
        EXPECT_EQ(CString(L"保存成功!"), m_boxes.Boxes().back().text);
        PlanCommandList records = ReadPlanFile(0);
        ASSERT_EQ(1u, records.size());
        EXPECT_EQ(L"#b", records[0].m_commandContent);
    });
}

} // namespace
