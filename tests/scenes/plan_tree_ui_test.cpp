// Tests of the plan tree file ("plans\tree.xml" through TinyXML) on a real
// tree control: a three-level round trip with the attribute order, the
// loader's skipping rules, a damaged file.
#include "scenes/PlanFiles.h"
#include "scenes/TreeCtrlXML.h"
#include "scenes/TreeFileDepth.h"
#include "tests/app/app_test_environment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PlanTreeFile : public apptest::AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        CreateDirectoryW((m_root + L"Program\\plans").c_str(), nullptr);
        m_host = ::CreateWindowExW(0, L"STATIC", L"tree host", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr,
                                   nullptr);
        ASSERT_TRUE(m_host);
        ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 280, 280),
                                  CWnd::FromHandle(m_host), 100));
    }
    void TearDown() override
    {
        m_tree.DestroyWindow();
        ::DestroyWindow(m_host);
        AppTest::TearDown();
    }

    std::string Path() const { return apptest::Ansi(m_root + L"Program\\plans\\tree.xml"); }
    std::string FileText() const { return apptest::ReadBytes(m_root + L"Program\\plans\\tree.xml"); }

    HTREEITEM Add(const wchar_t* title, int id, HTREEITEM parent = TVI_ROOT)
    {
        HTREEITEM item = m_tree.InsertItem(title, parent, TVI_LAST);
        m_tree.SetItemData(item, static_cast<DWORD_PTR>(id));
        return item;
    }

    static PlanAttributes Attributes(int id, const std::wstring& title, const std::wstring& group)
    {
        return {{L"Title", title},    {L"ID", std::to_wstring(id)}, {L"autoPoll", L"0"}, {L"iconIndex", L"-1"},
                {L"isGroup", group},  {L"isTimeCall", L"1"},       {L"timecall", L"8:5:0"},
                {L"timepoll", L"::"}, {L"vK", L"116"},             {L"wM", L"1"}};
    }

    // Labels and ids in pre-order, each with its depth.
    std::wstring Shape()
    {
        std::wstring shape;
        for (HTREEITEM item = m_tree.GetRootItem(); item; item = m_tree.GetNextItemPreorder(item))
            shape += std::to_wstring(m_tree.GetItemDepth(item)) + L":" + m_tree.GetItemText(item).GetString() + L"#"
                     + std::to_wstring(m_tree.GetItemData(item)) + L" ";
        return shape;
    }

    HWND m_host = nullptr;
    CTreeCtrlXML m_tree;
};

TEST_F(PlanTreeFile, ThreeLevelsRoundTripWithTheirAttributes)
{
    HTREEITEM group = Add(L"分组", 0);
    HTREEITEM plan = Add(L"Plan <1>", 1, group);
    Add(L"Sub", 2, plan);
    Add(L"Top", 3);
    PlanAttributeTable table;
    table[0] = Attributes(0, L"分组", L"1");
    table[1] = Attributes(1, L"Plan <1>", L"0");
    table[2] = Attributes(2, L"Sub", L"0");
    table[3] = Attributes(3, L"Renamed", L"0");  // the map's title wins over the label
    m_tree.SetItemAttributes(table);
    ASSERT_TRUE(m_tree.SaveToFile(Path().c_str()));

    std::string text = FileText();
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>"));
    // The attributes in the order of the map (upper case before lower case),
    // "Title" first.
    EXPECT_NE(std::string::npos,
              text.find("<Item Title=\"Sub\" ID=\"2\" autoPoll=\"0\" iconIndex=\"-1\" isGroup=\"0\" isTimeCall=\"1\" "
                        "timecall=\"8:5:0\" timepoll=\"::\" vK=\"116\" wM=\"1\" />"));
    EXPECT_NE(std::string::npos, text.find("Title=\"Plan &lt;1&gt;\""));
    EXPECT_NE(std::string::npos, text.find("Title=\"Renamed\""));
    EXPECT_NE(std::string::npos, text.find(apptest::Ansi(L"Title=\"分组\"")));
    // After two levels up the next element sits directly in "Items":
    // both open elements are closed between them.
    size_t sub = text.find("Title=\"Sub\"");
    size_t top = text.find("Title=\"Renamed\"");
    std::string between = text.substr(sub, top - sub);
    EXPECT_EQ(2, [&] {
        int closes = 0;
        for (size_t at = between.find("</Item>"); at != std::string::npos; at = between.find("</Item>", at + 1))
            ++closes;
        return closes;
    }());

    m_tree.DeleteAllItems();
    m_tree.SetItemAttributes({});
    ASSERT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(L"0:分组#0 1:Plan <1>#1 2:Sub#2 0:Renamed#3 ", Shape());
    EXPECT_EQ(table, m_tree.GetItemAttributes());
    // Saved again, the file is the same.
    ASSERT_TRUE(m_tree.SaveToFile(Path().c_str()));
    EXPECT_EQ(text, FileText());
}

TEST_F(PlanTreeFile, LoaderRules)
{
    // An empty tree saves "XML" with an empty "Items" and loads as nothing.
    ASSERT_TRUE(m_tree.SaveToFile(Path().c_str()));
    EXPECT_NE(std::string::npos, FileText().find("<Items />"));
    EXPECT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(0u, m_tree.GetCount());

    // Items without "ID" or "Title" are skipped with their subtree; other
    // children are ignored; attributes are kept as found.
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml",
                        "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML><Items>"
                        "<Item Title=\"A\" ID=\"4\" extra=\"x\"><Other ID=\"9\" Title=\"no\"/></Item>"
                        "<Item ID=\"5\"><Item Title=\"C\" ID=\"6\"/></Item>"
                        "<Item Title=\"D\"/>"
                        "<Item Title=\"E\" ID=\" 7z\"/>"
                        "</Items></XML>");
    ASSERT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(L"0:A#4 0:E#7 ", Shape());
    PlanAttributeTable table = m_tree.GetItemAttributes();
    EXPECT_EQ(2u, table.size());
    EXPECT_EQ(L"x", table[4][L"extra"]);
    // Loading again adds the items again; the table keeps one entry per id.
    ASSERT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(4u, m_tree.GetCount());
    EXPECT_EQ(2u, m_tree.GetItemAttributes().size());

    // Missing file, no "XML": nothing.
    m_tree.DeleteAllItems();
    EXPECT_FALSE(m_tree.LoadFromFile(apptest::Ansi(m_root + L"Program\\plans\\none.xml").c_str()));
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml", "<Other><Items><Item Title=\"A\" ID=\"1\"/></Items></Other>");
    EXPECT_FALSE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(0u, m_tree.GetCount());
}

TEST_F(PlanTreeFile, DamagedFileAddsNothing)
{
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml",
                        "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML><Items>"
                        "<Item Title=\"A\" ID=\"1\"><Item Title=\"B\" ID=\"2\"/></Item>"
                        "<Item Title=\"C\" ID=\"3\"><Item Tit");
    EXPECT_FALSE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(0u, m_tree.GetCount());
    EXPECT_TRUE(m_tree.GetItemAttributes().empty());
    EXPECT_NE(std::string::npos, apptest::ReadBytes(SharedLogPath()).find("tree.xml"));
}

// 10,000 levels (329 KB) overflowed the stack of the parse and of the
// loading: such a file is refused whole, like any unreadable file.
TEST_F(PlanTreeFile, FileNestedTooDeepIsRefusedWithoutCrashing)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"gb2312\" standalone=\"yes\" ?>\n<XML><Items>";
    for (int i = 0; i < 10000; ++i)
        text += "<Item Title=\"a\" ID=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < 10000; ++i)
        text += "</Item>";
    text += "</Items></XML>";
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml", text);
    EXPECT_FALSE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(0u, m_tree.GetCount());
    EXPECT_NE(std::string::npos, apptest::ReadBytes(SharedLogPath()).find("nested too deep"));
    EXPECT_TRUE(m_tree.GetItemAttributes().empty());

    // As deep as the tree shows still loads.
    text = "<XML><Items>";
    for (int i = 0; i < kMaxPlanTreeDepth; ++i)
        text += "<Item Title=\"a\" ID=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < kMaxPlanTreeDepth; ++i)
        text += "</Item>";
    text += "</Items></XML>";
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml", text);
    EXPECT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    EXPECT_EQ(static_cast<UINT>(kMaxPlanTreeDepth), m_tree.GetCount());
}

// What the tree was told while a file loaded (a hook on this thread sees
// every message sent to it).
struct TreeTraffic {
    HWND tree = nullptr;
    bool drawing = true;
    int inserts = 0;
    int insertsWhileDrawing = 0;
    int itemSets = 0;
};
TreeTraffic* g_traffic = nullptr;

LRESULT CALLBACK CountTreeTraffic(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && g_traffic && call->hwnd == g_traffic->tree) {
        if (call->message == WM_SETREDRAW)
            g_traffic->drawing = call->wParam != 0;
        else if (call->message == TVM_INSERTITEMW) {
            ++g_traffic->inserts;
            g_traffic->insertsWhileDrawing += g_traffic->drawing ? 1 : 0;
        } else if (call->message == TVM_SETITEMW)
            ++g_traffic->itemSets;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// 100,000 top-level items once took 193 s: the tree redrew itself after
// every insert, and each item's data went in by a call of its own. Counted,
// not timed, so a loaded machine cannot fail it: every insert comes with its
// data while drawing is off.
TEST_F(PlanTreeFile, HundredThousandSiblingsLoadWithoutARedrawPerItem)
{
    std::string text = "<XML><Items>";
    for (int i = 0; i < 100000; ++i)
        text += "<Item Title=\"plan " + std::to_string(i) + "\" ID=\"" + std::to_string(i) + "\" isGroup=\"0\" />";
    text += "</Items></XML>";
    apptest::WriteBytes(m_root + L"Program\\plans\\tree.xml", text);
    TreeTraffic traffic;
    traffic.tree = m_tree.m_hWnd;
    g_traffic = &traffic;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, CountTreeTraffic, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    const DWORD start = GetTickCount();
    EXPECT_TRUE(m_tree.LoadFromFile(Path().c_str()));
    RecordProperty("load_ms", static_cast<int>(GetTickCount() - start));
    ::UnhookWindowsHookEx(hook);
    g_traffic = nullptr;
    EXPECT_EQ(100000, traffic.inserts);
    EXPECT_EQ(0, traffic.insertsWhileDrawing);
    EXPECT_EQ(0, traffic.itemSets);
    EXPECT_TRUE(traffic.drawing) << "drawing is on again after the load";
    EXPECT_EQ(100000u, m_tree.GetCount());
    EXPECT_EQ(L"plan 99999", std::wstring(m_tree.GetItemText(m_tree.GetNextItem(nullptr, TVGN_LASTVISIBLE)).GetString()));
    EXPECT_EQ(99999u, m_tree.GetItemData(m_tree.GetNextItem(nullptr, TVGN_LASTVISIBLE)));
}

TEST_F(PlanTreeFile, FailedSaveKeepsTheOldFile)
{
    Add(L"A", 1);
    m_tree.SetItemAttributes({{1, Attributes(1, L"A", L"0")}});
    ASSERT_TRUE(m_tree.SaveToFile(Path().c_str()));
    std::string before = FileText();
    HANDLE lock = CreateFileW((m_root + L"Program\\plans\\tree.xml").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    Add(L"B", 2);
    EXPECT_FALSE(m_tree.SaveToFile(Path().c_str()));
    CloseHandle(lock);
    EXPECT_EQ(before, FileText());
}

} // namespace
