// Tests of the matrix switch page in a wall view in work mode 1, driven with
// messages against an emulated 16 x 16 matrix: the title, the labels and
// the selection strip's edge on screen, routing by clicks (one output,
// toggling, all outputs, a refusal), the channel map's blocked cells, the
// head strip's volume dialog, the source strip's rename, context menu,
// forced mode and signal properties, and routing lists; the page's windows
// made when it is first asked for.
#include "app/AppMessages.h"
#include "app/SysConfManager.h"
#include "controls/RenameDlg.h"
#include "ports/SourcePropertyDlg.h"
#include "res/volume_video_ids.h"
#include "switchview/SwitchPage.h"
#include "tests/porttree/port_tree_fixture.h"
#include "tests/support/dialog_driver.h"
#include "tests/support/screenshot.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using emulator::Misbehaviour;

namespace {

using Frames = std::vector<std::string>;

// 16 inputs and 16 outputs of the matrix; input 3's card answers "GCTP" 26
// and, for the menu, card type 128 with mode 6.
const char kMatrix[] = R"(chassis 1x2
card slot=1 type=input ports=16
card slot=2 type=output ports=16
input 3 cardtype=128 gpm3=6
)";

class SwitchPageTest : public porttreetest::PortTreeTest {
protected:
    void SetUp() override
    {
        PortTreeTest::SetUp();
        m_app.InitContextMenuManager();
        RegisterSwitchPage();
        g_nFirstVisibleInput = 0;
        g_nFirstVisibleOutput = 0;
        CGridView::zoomLevel = 3;
    }

    void TearDown() override
    {
        CSwitchSourceBar::bothButtonsDown = m_savedButtons;
        if (::IsWindow(m_hwnd))
            ::DestroyWindow(m_hwnd);
        SetSwitchPageFactory(nullptr);
        PortTreeTest::TearDown();
    }

    // The emulated matrix read, and a wall view on the screen.
    void OpenView(const std::string& extra = "")
    {
        Connect(std::string(kMatrix) + extra);
        ASSERT_EQ(1, GetMatrixInputManager()->ReadMatrixInputs());
        m_device->ClearLog();
        m_view = new CGridView;
        ASSERT_TRUE(m_view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"matrix", WS_POPUP | WS_VISIBLE, 0, 0,
                                     1274, 760, nullptr, nullptr));
        m_hwnd = m_view->m_hWnd;
    }

    // The same view in work mode 1 showing the page.
    void OpenMatrix(const std::string& extra = "")
    {
        OpenView(extra);
        ASSERT_NE(nullptr, m_view);
        m_view->SetWorkMode(1);
        m_view->ShowSwitchPage(true);
        m_page = static_cast<CSwitchPage*>(m_view->GetSwitchPage());
        ASSERT_NE(nullptr, m_page);
        ASSERT_NE(nullptr, m_page->GetSelectBar());
        // The view's own first fit (its wall's screens) settles first.
        testsupport::PumpFor(300);
        m_device->ClearLog();
    }

    CSwitchSelectBar& Cells() { return *m_page->GetSelectBar(); }
    CSwitchSourceBar& Sources() { return *m_page->GetSourceBar(); }
    CSwitchHeadBar& Head() { return *m_page->GetHeadBar(); }

    // The centre of cell (column, row) in the selection strip.
    CPoint CellCentre(int column, int row)
    {
        const tagSwitchLayout& l = m_page->GetLayout();
        return CPoint(5 + column * l.columnWidth + l.columnWidth / 2, row * l.rowHeight + l.rowHeight / 2);
    }
    void ClickCell(int column, int row)
    {
        CPoint at = CellCentre(column, row);
        Cells().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        Cells().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        testsupport::PumpMessages();
    }
    uint32_t CellColour(int column, int row)
    {
        ::RedrawWindow(Cells().m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        testsupport::WindowPixels pixels = testsupport::CaptureClient(Cells().m_hWnd);
        CPoint at = CellCentre(column, row);
        return pixels.At(at.x, at.y);
    }
    // The mouse over a source row (its own coordinates), so that it is the hot row.
    CPoint HoverRow(int row, int xFromLeft)
    {
        RECT r = Sources().GetRow(row)->GetRect();
        CPoint at(r.left + xFromLeft, (r.top + r.bottom) / 2);
        Sources().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        return at;
    }
    int RoutedInputOf(int output) { return GetMatrixOutputManager()->GetRoutedInput(output); }

    CGridView* m_view = nullptr;
    HWND m_hwnd = nullptr;
    CSwitchPage* m_page = nullptr;
    bool (*m_savedButtons)() = CSwitchSourceBar::bothButtonsDown;
};

} // namespace

TEST_F(SwitchPageTest, ShowsTheMatrixWithTitleAndVerticalOutputLabels)
{
    OpenMatrix();
    const tagSwitchLayout& l = m_page->GetLayout();
    EXPECT_EQ(17, l.columns);  // every output fits: the all-outputs column and 16
    EXPECT_EQ(16, l.visibleRows);
    EXPECT_EQ(1024, l.pageWidth);
    EXPECT_FALSE(m_page->GetScrollBar().IsWindowVisible());
    EXPECT_TRUE(m_page->GetOutputTree()->IsWindowVisible());
    GetMatrixOutputManager()->SetRoutedInput(4, GetMatrixInputManager()->GetPortId(2), FALSE);
    ::RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testsupport::PumpFor(100);
    testsupport::SaveScreenshot(m_hwnd, "switch_page_16x16");
    // The title bar's background is picture 390 stretched; the band under
    // it has a frame per output column in (136, 0, 73).
    testsupport::WindowPixels pixels = testsupport::CaptureClient(m_page->m_hWnd);
    const int frameX = 240 + 1 + 5 + l.columnWidth + 2;
    EXPECT_EQ(0x880049u, pixels.At(frameX, l.titleHeight + 60));
    // The routed cell is filled with the routing colour, the others not.
    EXPECT_EQ(0xEAE191u, CellColour(5, 2));
    EXPECT_NE(0xEAE191u, CellColour(5, 3));
    // The selection strip's client rectangle is outlined in (101, 147, 207)
    // on its fill of (181, 213, 255). (Its right column lies one pixel
    // beyond the page, which clips it: the strip starts a pixel right of the
    // source strip and is as wide as the rest of the page.)
    testsupport::WindowPixels cells = testsupport::CaptureClient(Cells().m_hWnd);
    ASSERT_GT(cells.width, 2);
    ASSERT_GT(cells.height, 2);
    const int midX = cells.width / 2, midY = cells.height / 2;
    const POINT edges[] = {{0, midY}, {midX, 0}, {midX, cells.height - 1}};
    for (const POINT& edge : edges)
        EXPECT_EQ(0x6593CFu, cells.At(edge.x, edge.y)) << edge.x << "," << edge.y;
    EXPECT_EQ(0xB5D5FFu, cells.At(1, midY));
}

TEST_F(SwitchPageTest, ClickingCellsRoutesTogglesAndRoutesToAll)
{
    OpenMatrix();
    ClickCell(5, 2);  // input 3 to output 5
    EXPECT_EQ((Frames{"<SWCH,0,3,5>"}), Requests());
    const int input3 = GetMatrixInputManager()->GetPortId(2);
    EXPECT_EQ(input3, RoutedInputOf(4));
    ClickCell(5, 2);  // again: switched off
    EXPECT_EQ("<SWCH,0,0,5>", Requests().back());
    EXPECT_EQ(-1, RoutedInputOf(4));

    ClickCell(0, 2);  // input 3 to every output
    EXPECT_EQ("<SWCH,2,3>", Requests().back());
    for (int o = 0; o < 16; ++o)
        EXPECT_EQ(input3, RoutedInputOf(o)) << o;

    // Between two marks: nothing.
    m_device->ClearLog();
    const tagSwitchLayout& l = m_page->GetLayout();
    Cells().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5 + l.columnWidth * 3 + 1, l.rowHeight * 2 + 1));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(SwitchPageTest, ARefusedSwitchShowsItsMessageAndKeepsTheMark)
{
    OpenMatrix();
    ClickCell(5, 2);
    const int input3 = GetMatrixInputManager()->GetPortId(2);
    m_device->Misbehave("SWCH", Misbehaviour().Status("RTER"));
    ClickCell(5, 2);
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(GetLanguageText("OutputManager", "strMessBox1"), m_boxes.Boxes()[0].text);
    EXPECT_EQ(input3, RoutedInputOf(4));
    EXPECT_EQ(0xEAE191u, CellColour(5, 2));
}

TEST_F(SwitchPageTest, TheChannelMapGreysCellsAndBlocksTheirClicks)
{
    OpenMatrix();
    // Input 1's list: 0, 3, 2, 9, 10 -> outputs 9 and 10 are blocked for it.
    m_device->Misbehave("GCHM", Misbehaviour().Reply("<GCHM,0,3,2,9,10>"));
    m_view->SendMessage(WM_MATRIX_READOUT, kMatrixReadChannelMap, 0);
    Frames gchm = Requests("GCHM");
    ASSERT_EQ(16u, gchm.size());
    EXPECT_EQ("<GCHM,0,1>", gchm[0]);
    EXPECT_EQ("<GCHM,0,16>", gchm[15]);
    EXPECT_EQ(0x606060u, CellColour(9, 0));
    EXPECT_EQ(0x606060u, CellColour(10, 0));
    EXPECT_NE(0x606060u, CellColour(9, 1));
    m_device->ClearLog();
    ClickCell(9, 0);
    ClickCell(10, 0);
    EXPECT_TRUE(Requests("SWCH").empty());
    ClickCell(9, 1);  // another input may go there
    EXPECT_EQ((Frames{"<SWCH,0,2,9>"}), Requests("SWCH"));

    // Exactly four values: nothing blocked.
    m_device->Misbehave("GCHM", Misbehaviour().Reply("<GCHM,0,1,1,9>"));
    m_view->SendMessage(WM_MATRIX_READOUT, kMatrixReadChannelMap, 0);
    EXPECT_TRUE(Cells().CopyChannelMap()[0].empty());
    m_device->ClearLog();
    ClickCell(9, 0);
    EXPECT_EQ((Frames{"<SWCH,0,1,9>"}), Requests("SWCH"));
}

TEST_F(SwitchPageTest, DoubleClickingAHeadColumnOpensTheVolumeDialogWhenSupported)
{
    OpenMatrix("feature 833 1\n");
    RECT cell = Head().ColumnCell(5);
    const int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
    std::thread driver([] {
        HWND dialog = testsupport::WaitForDialog(IDD_VOLUME_SET);
        if (dialog) {
            ::SendMessageW(::GetDlgItem(dialog, IDC_VOLUME_SLIDER), TBM_SETPOS, TRUE, 64);
            testsupport::DialogDriver(dialog).Press(IDOK);
        }
    });
    Head().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    driver.join();
    EXPECT_EQ((Frames{"<5Y,GFNS,833>", "<5Y,RADV>", "<5Y,WADV,64>"}), Requests());
    EXPECT_EQ(64, GetMatrixOutputManager()->GetAudioVolume(4));

    // Column 0 opens nothing; without the feature nothing opens.
    m_device->ClearLog();
    RECT all = Head().ColumnCell(0);
    Head().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(all.left + 5, 10));
    EXPECT_TRUE(Requests().empty());
    m_device->Modify([](emulator::DeviceState& s) { s.features.clear(); });
    Head().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
    EXPECT_EQ((Frames{"<5Y,GFNS,833>"}), Requests());
}

TEST_F(SwitchPageTest, RenamingAnInputWritesTheNamesFileWithItsSuffixAndCardType)
{
    OpenMatrix();
    m_device->Modify([](emulator::DeviceState& s) {
        for (auto& input : s.inputs)
            if (input.port == 3)
                input.cardType = 26;
    });
    // The left 28 pixels of the row start no rename.
    CPoint left = HoverRow(2, 10);
    Sources().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(left.x, left.y));
    EXPECT_FALSE(Sources().IsRenaming());

    CPoint at = HoverRow(2, 60);
    Sources().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(Sources().IsRenaming());
    Sources().GetRenameEdit().SetWindowText(L"HDMI");
    Sources().SendMessage(WM_INPLACE_EDIT_RETURN, 0, 0);
    EXPECT_FALSE(Sources().IsRenaming());
    CString name;
    GetMatrixInputManager()->CopyPortName(2, name);
    EXPECT_EQ(L"HDMI(Port3)", std::wstring(name.GetString()));
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    EXPECT_EQ(L"HDMI(Port3)", std::wstring(names.GetString(L"MatrixInPortName", L"2", L"").GetString()));
    EXPECT_EQ(L"1a", std::wstring(names.GetString(L"MatrixInPortType", L"2", L"").GetString()));
}

TEST_F(SwitchPageTest, ContextMenuNeedsOneButtonAndARefusedForcedModeChangesNothing)
{
    OpenMatrix();
    HoverRow(2, 60);
    CSwitchSourceBar::bothButtonsDown = [] { return true; };
    Sources().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Sources().m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_TRUE(Tracker().menus.empty());
    EXPECT_TRUE(Requests().empty());

    CSwitchSourceBar::bothButtonsDown = [] { return false; };
    const int before = GetMatrixInputManager()->GetSignalType(2);
    m_device->Misbehave("WPM3", Misbehaviour().Status("RTER"));
    Tracker().answer = 32778;  // HDMI mode
    Sources().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Sources().m_hWnd), MAKELPARAM(-1, -1));
    ASSERT_EQ(1u, Tracker().menus.size());
    const auto& menu = Tracker().menus[0];
    ASSERT_GE(menu.size(), 3u);
    EXPECT_EQ(L"Switch to all outputs", menu[0].text);
    EXPECT_EQ(L"Manually mode", menu[2].text);
    ASSERT_EQ(5u, menu[2].items.size());
    EXPECT_TRUE(menu[2].items[1].isDefault);  // the mode read, 6: HDMI
    EXPECT_EQ((Frames{"<3X,GPM3>", "<3X,GCTP>", "<3X,GFNS,848>", "<3X,WPM3,6>"}), Requests());
    ASSERT_EQ(1u, m_boxes.Count());
    EXPECT_EQ(L"Forced mode failed", std::wstring(m_boxes.Boxes()[0].text.GetString()));
    EXPECT_EQ(L"Forced mode", std::wstring(m_boxes.Boxes()[0].caption.GetString()));
    EXPECT_EQ(before, GetMatrixInputManager()->GetSignalType(2));

    // Accepted: the input records the mode.
    Tracker().answer = 32779;  // VGA mode
    Sources().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Sources().m_hWnd), MAKELPARAM(-1, -1));
    EXPECT_EQ(2, GetMatrixInputManager()->GetSignalType(2));
}

// The property entry opens the signal properties of the input under the
// mouse, with its signal type: VGA greys the picture group, and the dialog
// reads that port's values.
TEST_F(SwitchPageTest, ThePropertyEntryOpensTheSignalPropertiesOfTheInput)
{
    OpenMatrix();
    GetMatrixInputManager()->SetSignalType(2, 2);  // VGA
    CSwitchSourceBar::bothButtonsDown = [] { return false; };
    HoverRow(2, 60);
    Tracker().answer = 32771;
    bool opened = false, pictureGroupDisabled = false;
    std::thread closer([&] {
        HWND dialog = testsupport::WaitForDialog(CSourcePropertyDlg::IDD);
        if (!dialog)
            return;
        opened = true;
        pictureGroupDisabled = !::IsWindowEnabled(::GetDlgItem(dialog, 1009));
        ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    Sources().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Sources().m_hWnd), MAKELPARAM(-1, -1));
    closer.join();
    ASSERT_EQ(1u, Tracker().menus.size());
    const auto& menu = Tracker().menus[0];
    const auto entry = std::find_if(menu.begin(), menu.end(), [](const auto& item) { return item.id == 32771; });
    ASSERT_NE(menu.end(), entry);
    EXPECT_EQ(L"VGA property", entry->text);
    EXPECT_FALSE(entry->grayed);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(pictureGroupDisabled);
    EXPECT_EQ(Frames{"<3X,RICS>"}, Requests("RICS"));
    EXPECT_EQ(Frames{"<3X,RPM1>"}, Requests("RPM1"));
}

TEST_F(SwitchPageTest, RoutingListsFromTheProcessorReachThePageThroughTheView)
{
    OpenMatrix();
    CInputManager* inputs = GetMatrixInputManager();
    // Output 1 shows input 2, output 2 a value no input has, output 99 does not exist.
    int list[] = {3, 2, 0x10007, 5};
    int count = 4;
    EXPECT_EQ(0, m_view->SendMessage(0x41B, reinterpret_cast<WPARAM>(list), reinterpret_cast<LPARAM>(&count)));
    EXPECT_EQ(inputs->GetPortId(1), RoutedInputOf(0));
    EXPECT_EQ(-1, RoutedInputOf(1));
    EXPECT_EQ(inputs->GetPortId(4), RoutedInputOf(2));
    EXPECT_EQ(0xEAE191u, CellColour(1, 1));

    // A count beyond the values sent is cut to them; a count of 0 changes nothing.
    int shortList[] = {16, 7};
    count = 2;
    m_view->SendMessage(0x41B, reinterpret_cast<WPARAM>(shortList), reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(inputs->GetPortId(6), RoutedInputOf(0));
    EXPECT_EQ(-1, RoutedInputOf(1));  // untouched
    int empty[] = {0};
    count = 1;
    m_view->SendMessage(0x41B, reinterpret_cast<WPARAM>(empty), reinterpret_cast<LPARAM>(&count));
    EXPECT_EQ(inputs->GetPortId(6), RoutedInputOf(0));
}

TEST_F(SwitchPageTest, ReadoutReadsVolumesAndFillsTheOutputTree)
{
    OpenMatrix("feature 832 1 at=2Y\nfeature 833 1 at=2Y\n");
    CSysConfManager names;
    names.SetFilePath(GetPortNameFilePath());
    names.SetMatrixOutPortName(3, L"Lobby");
    m_view->SendMessage(WM_MATRIX_READOUT, kMatrixReadVolumes | kMatrixFillOutputTree, 0);
    COutputManager* outputs = GetMatrixOutputManager();
    EXPECT_EQ(50, outputs->GetAudioVolume(1));
    EXPECT_EQ(-1, outputs->GetAudioVolume(0));
    EXPECT_EQ(1, outputs->GetVideoAttribute(1));
    Frames radv = Requests("RADV");
    EXPECT_EQ((Frames{"<2Y,RADV>"}), radv);
    CTreeCtrl* tree = static_cast<CTreeCtrl*>(m_page->GetOutputTree());
    EXPECT_EQ(16u, tree->GetCount());
    HTREEITEM third = tree->GetNextSiblingItem(tree->GetNextSiblingItem(tree->GetRootItem()));
    EXPECT_NE(std::wstring::npos, std::wstring(tree->GetItemText(third).GetString()).find(L")(Lobby)"));
    EXPECT_EQ(3u, tree->GetItemData(third));
}

// The page's windows are not made with the view (they would delay the main
// window's first paint) but when something first asks for the page, even
// from another thread (the read-out's): on the view's thread, hidden with
// its output tree, with nothing of the view drawn again for them, and above
// the view's children made meanwhile (a wall window's video), as if the
// view's creation had made them.
TEST_F(SwitchPageTest, ThePageIsMadeHiddenOnTheViewsThreadWhenFirstAskedFor)
{
    OpenView();
    ASSERT_NE(nullptr, m_view);
    // Above other tests' windows: one of them going would invalidate the view
    // where the test looks for what the making invalidated.
    ::SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The view draws itself again whenever it gains or loses the focus, and
    // other tests' windows take and give back the foreground at any moment:
    // while the test watches, the view does not hear of it.
    struct FocusKept {
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR)
        {
            return m == WM_SETFOCUS || m == WM_KILLFOCUS ? 0 : ::DefSubclassProc(h, m, w, l);
        }
    };
    ASSERT_TRUE(::SetWindowSubclass(m_hwnd, FocusKept::Proc, 1, 0));
    EXPECT_EQ(nullptr, ::GetDlgItem(m_hwnd, CSwitchPageBase::kPageId)) << "made with the view";
    EXPECT_EQ(nullptr, ::GetDlgItem(m_hwnd, CSwitchPageBase::kOutputTreeId));
    HWND video = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, m_hwnd, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(nullptr, video);
    // The view's first fit and paints, however long a busy machine takes.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !::GetUpdateRect(m_hwnd, nullptr, FALSE); }, 10000));
    testsupport::PumpFor(100);
    ASSERT_FALSE(::GetUpdateRect(m_hwnd, nullptr, FALSE));

    CSwitchPageBase* asked = nullptr;
    std::atomic<bool> answered{false};
    std::thread reader([&] {
        asked = m_view->GetSwitchPage();
        answered = true;
    });
    // Only sent messages are answered meanwhile: a paint the making asked
    // for stays to be seen.
    const ULONGLONG deadline = ::GetTickCount64() + 10000;
    while (!answered && ::GetTickCount64() < deadline) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    EXPECT_TRUE(answered);
    while (!answered)  // the reader waits for this thread
        testsupport::PumpMessages();
    reader.join();
    ASSERT_NE(nullptr, asked);
    HWND page = ::GetDlgItem(m_hwnd, CSwitchPageBase::kPageId);
    HWND tree = ::GetDlgItem(m_hwnd, CSwitchPageBase::kOutputTreeId);
    ASSERT_EQ(asked->m_hWnd, page);
    ASSERT_NE(nullptr, tree);
    EXPECT_EQ(::GetCurrentThreadId(), ::GetWindowThreadProcessId(page, nullptr));
    EXPECT_FALSE(::IsWindowVisible(page));
    EXPECT_FALSE(::IsWindowVisible(tree));
    EXPECT_FALSE(::GetUpdateRect(m_hwnd, nullptr, FALSE)) << "the view is drawn again for hidden windows";
    EXPECT_EQ(page, ::GetWindow(m_hwnd, GW_CHILD));
    EXPECT_EQ(tree, ::GetWindow(page, GW_HWNDNEXT));
    EXPECT_EQ(asked, m_view->GetSwitchPage()) << "made once";
    ::RemoveWindowSubclass(m_hwnd, FocusKept::Proc, 1);

    m_view->SetWorkMode(1);
    m_view->ShowSwitchPage(true);
    EXPECT_TRUE(::IsWindowVisible(page));
    EXPECT_TRUE(::IsWindowVisible(tree));
    EXPECT_EQ(page, ::GetWindow(m_hwnd, GW_CHILD));
}
