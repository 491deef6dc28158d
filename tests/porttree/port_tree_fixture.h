// port_tree_fixture.h: the fixture of the port-tree window tests — the
// device-model fixture (folders, English texts, message boxes, emulator), a
// small test frame standing in for the main window (it holds the source and
// the output tree side by side, records what reaches it and what reaches
// the active view, and keeps the trees' host, CPortTreePanes, as the main
// window does), and a wall view model whose walls the trees ask about.
#pragma once

#include "app/AppMessages.h"
#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/CommandRecords.h"
#include "platform/frame/WinAppEx.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ToolTipCtrl.h"
#include "porttree/PortTreeFill.h"
#include "porttree/PortTreeHost.h"
#include "porttree/PortTreePanes.h"
#include "porttree/ZelTreeCtrl.h"
#include "tests/device/device_fixture.h"
#include "tests/support/message_pump.h"
#include "wall/GridView.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace porttreetest {

// Lets tests drive two real tree controls through window messages and read back what the trees
// sent. A recording window plays the frame, both panes and, as a second instance, the active view.
// SetUp wires these into the panes object, whose callbacks read the fixture's members at each
// call, so a test can change its mind midway. Clock, cursor and menu tracking are replaced by
// fixture values through static hooks, which TearDown must put back because they refer to the
// fixture. Tests fill a tree, act on it with helpers such as Press, BeginDrag and Release, then
// check what the view recorded.
struct SeenMessage {
    UINT message;
    int port;            // *wParam for the port messages
    tagSpliceScreen screen;  // for the screen binding
};

// A window that records the trees' messages and hands the show-port-help message on.
class RecorderWnd : public CWnd {
public:
    std::vector<SeenMessage> seen;
    int portHelps = 0;
    std::function<void()> onShowPortHelp;

    std::vector<UINT> Messages() const
    {
        std::vector<UINT> messages;
        for (const SeenMessage& m : seen)
            messages.push_back(m.message);
        return messages;
    }

protected:
    // Records first and then passes the message to CWnd, so recording does not change the usual
    // handling; the help message alone ends here with 0.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam is a pointer to the port number. The number is copied at once, so the record does
        // not depend on the sender's variable living on.
        if (message == porttree::kMsgSetWindowSource || message == porttree::kMsgDropSource ||
            message == porttree::kMsgDropOutput)
            seen.push_back({message, *reinterpret_cast<int*>(wParam), {}});
        if (message == porttree::kMsgBindScreenOutput)
            seen.push_back({message, 0, *reinterpret_cast<tagSpliceScreen*>(wParam)});
        if (message == porttree::kMsgShowPortHelp) {
            // Counted even with no handler set, so a test can check that the frame was told apart
            // from what the handler does.
            ++portHelps;
            if (onShowPortHelp)
                onShowPortHelp();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A wall input record.
inline tagBasePort Input(int id, int number, const wchar_t* name, int level = 0, int typeCode = 6, int role = -1)
{
    // Zeroing the whole record also supplies the terminator of the name, which the copy loop below
    // does not write.
    tagBasePort r{};
    r.id = id;
    r.portNumber = number;
    // Stops one short of kPortNameLength, so a longer name is cut and its last element stays zero.
    for (int i = 0; name[i] && i < kPortNameLength - 1; ++i)
        r.name[i] = static_cast<char16_t>(name[i]);
    r.namingLevel = level;
    r.cardType = typeCode;
    // The signal type is 6 whatever typeCode is passed; a test that needs another one must set it
    // on the returned record.
    r.signalType = 6;
    // The role decides the badge drawn beside a source item; -1 means no badge.
    r.switchSetting1 = role;
    r.switchSetting2 = -1;
    r.switchSetting3 = -1;
    r.switchSetting4 = -1;
    return r;
}

// A wall output record.
inline tagBasePort Output(int id, int number, const wchar_t* name, int wall, int usable = 1)
{
    tagBasePort r = Input(id, number, name);
    r.wallIndex = wall;
    // Wall indexes start at 0, so wall 0 counts as assigned and only a negative index gives 0.
    r.assignedFlag = wall >= 0 ? 1 : 0;
    r.outputUsable = usable;
    return r;
}

// Member order matters here: m_panes is built from the trees and the image list, so it has to be
// declared after them.
class PortTreeTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
        // These numbers and the hovered positions are shared by all trees and outlive a test, so
        // each test starts them at -1, meaning none.
        CurrentSourceNumber = -1;
        CurrentOutputNumber = -1;
        CZelTreeCtrl::hoveredSourcePosition = -1;
        CZelTreeCtrl::hoveredOutputPosition = -1;
        MakeImages();
        // The frame is created visible because IsWindowVisible is false for a child whose parent
        // is hidden, and tests ask that of the trees.
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), L"Port trees", WS_POPUP | WS_VISIBLE,
                                     CRect(20, 20, 620, 420), nullptr, 0));
        ASSERT_TRUE(m_view.CreateEx(0, AfxRegisterWndClass(0), L"View", WS_CHILD, CRect(0, 0, 10, 10), &m_frame, 59648));
        // TVS_SHOWSELALWAYS keeps the selected item marked when the tree has no focus, which the
        // test of the own selection colours needs.
        DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                      TVS_SHOWSELALWAYS;
        ASSERT_TRUE(m_source.Create(style, CRect(0, 0, 290, 400), &m_frame, 1000));
        ASSERT_TRUE(m_output.Create(style, CRect(310, 0, 600, 400), &m_frame, 1001));
        m_grid = std::make_unique<CGridView>();
        // One window stands for the main window and both panes, so pop-ups are placed against the
        // frame's edges and tests compute their expected places from the frame's client area.
        CPortTreePanes::Windows windows;
        windows.mainWindow = &m_frame;
        windows.sourcePane = &m_frame;
        windows.outputPane = &m_frame;
        windows.activeView = [this]() -> CWnd* { return &m_view; };
        // Evaluated at each call: once a test clears m_wallViewActive, the trees find no wall
        // view.
        windows.wallView = [this] { return m_wallViewActive ? m_grid.get() : nullptr; };
        windows.frontMatrixLabels = [this] { return m_associations; };
        windows.refreshSources = [this] { ++m_sourceRefreshes; };
        m_panes.SetWindows(windows);
        // Set before any fill, since a fill sends the help message and the panes make the source
        // pop-ups in answer.
        m_frame.onShowPortHelp = [this] { m_panes.OnShowPortHelp(); };
        AfxSetPopupTracker(&ScriptedTracker);
        // The tracker state is a function-local static, so menus and the answer left by an earlier
        // test are dropped here.
        Tracker() = {};
        CZelTreeCtrl::tickSource = [this] { return m_tick; };
        CZelTreeCtrl::cursorSource = [this] { return m_cursor; };
    }

    void TearDown() override
    {
        // The hooks below are static and capture this fixture, so they go back to the system's
        // clock and cursor before the fixture is destroyed.
        AfxSetPopupTracker(nullptr);
        CZelTreeCtrl::tickSource = [] { return ::GetTickCount(); };
        CZelTreeCtrl::cursorSource = [] {
            POINT point{};
            ::GetCursorPos(&point);
            return point;
        };
        // Children go before the frame; destroying the frame first would take their windows along
        // with it.
        m_source.DestroyWindow();
        m_output.DestroyWindow();
        m_view.DestroyWindow();
        m_frame.DestroyWindow();
        m_grid.reset();
        Gdiplus::GdiplusShutdown(m_gdiplus);
        DeviceTest::TearDown();
    }

    // ---- The main window's tree operations
    void FillSourceTree() { m_panes.FillSourceTree(); }
    void UpdateSourceTreeTexts() { m_panes.UpdateSourceTreeTexts(); }
    void RefreshOutputTree() { m_panes.RefreshOutputTree(); }
    void UpdateOutputTreeTexts() { m_panes.UpdateOutputTreeTexts(); }

    // ---- Helpers
    // Ten pictures of distinct colours, 32 x 32 as the main window's.
    void MakeImages()
    {
        m_images.Create(32, 32, ILC_COLOR32 | ILC_MASK, 10, 0);
        // The position in this array is the picture number tests compare: 0 for an HDMI source, 1
        // for type 255, 3 to 8 for outputs on walls 0 to 5, and 9 for an output on no wall.
        const COLORREF colours[10] = {RGB(0, 160, 0),   RGB(160, 160, 160), RGB(0, 0, 0),     RGB(200, 0, 0),
                                      RGB(0, 0, 200),   RGB(200, 120, 0),   RGB(120, 0, 200), RGB(0, 150, 150),
                                      RGB(150, 150, 0), RGB(90, 90, 90)};
        HDC screen = ::GetDC(nullptr);
        for (COLORREF colour : colours) {
            HDC memory = ::CreateCompatibleDC(screen);
            HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
            // The previous bitmap is kept so it can be selected back; the new one must be out of
            // the device context before the image list reads it.
            HGDIOBJ old = ::SelectObject(memory, bitmap);
            RECT all{0, 0, 32, 32};
            HBRUSH brush = ::CreateSolidBrush(colour);
            ::FillRect(memory, &all, brush);
            ::DeleteObject(brush);
            ::SelectObject(memory, old);
            ::DeleteDC(memory);
            // The mask colour, magenta, is none of the ten colours, so no part of a picture turns
            // transparent. The list copies the pixels, which is why the bitmap can be deleted
            // right after.
            ImageList_AddMasked(m_images.m_hImageList, bitmap, RGB(255, 0, 255));
            ::DeleteObject(bitmap);
        }
        ::ReleaseDC(nullptr, screen);
    }

    // Follows siblings from the root only, in display order, so sub-ports are not in the result.
    std::vector<HTREEITEM> TopItems(CZelTreeCtrl& tree)
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            items.push_back(item);
        return items;
    }
    std::vector<std::wstring> TopCaptions(CZelTreeCtrl& tree)
    {
        std::vector<std::wstring> captions;
        for (HTREEITEM item : TopItems(tree))
            captions.push_back(tree.GetItemText(item).GetString());
        return captions;
    }
    // Also checks that an item shows the same picture selected and unselected. The starting -1 is
    // what comes back if the control gives no picture.
    int Picture(CZelTreeCtrl& tree, HTREEITEM item)
    {
        int image = -1, selected = -1;
        tree.GetItemImage(item, image, selected);
        EXPECT_EQ(image, selected);
        return image;
    }
    // Six HDMI inputs, ports 1 to 6.
    void SixInputs()
    {
        CInputManager* inputs = GetInputManager();
        inputs->RemoveAllPorts();
        const wchar_t* names[] = {L"HDMI-1", L"HDMI-2", L"HDMI-3", L"HDMI-4", L"HDMI-5", L"HDMI-6"};
        // The roles run -1, 0, 1, 2, 3, -1, so the first and last inputs have no badge and input 2
        // has role 0.
        for (int i = 0; i < 6; ++i)
            inputs->AddPort(Input(i, i + 1, names[i], 0, 6, i % 5 - 1));
    }
    CPoint Centre(CZelTreeCtrl& tree, HTREEITEM item)
    {
        CRect text;
        // TRUE asks for the label's rectangle rather than the whole row. The control gives none
        // for an item under a collapsed parent, so the item must be expanded into view.
        tree.GetItemRect(item, &text, TRUE);
        return text.CenterPoint();
    }

    // A left press on the item (the control's own press handling ends at
    // the release queued before it).
    void Press(CZelTreeCtrl& tree, HTREEITEM item)
    {
        CPoint at = Centre(tree, item);
        // Posted before the press is sent: the control waits for the release inside its press
        // handling, so a release queued later would come too late.
        tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        testsupport::PumpMessages();
    }
    // The control's begin-drag notification for the item, as the frame
    // reflects it.
    void BeginDrag(CZelTreeCtrl& tree, HTREEITEM item)
    {
        NMTREEVIEWW info{};
        info.hdr.hwndFrom = tree.m_hWnd;
        info.hdr.idFrom = static_cast<UINT_PTR>(tree.GetDlgCtrlID());
        info.hdr.code = TVN_BEGINDRAGW;
        info.action = TVC_UNKNOWN;
        info.itemNew.hItem = item;
        info.ptDrag = Centre(tree, item);
        // Sent to the frame because the control notifies its parent, and MFC reflects the
        // notification back to the tree.
        m_frame.SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }
    // The point is in the tree's client coordinates and may lie outside the tree, as it does when
    // a drag ends elsewhere.
    void Release(CZelTreeCtrl& tree, CPoint at) { tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y)); }
    // The notification names no item, so the tree acts on its selection; select the item before
    // calling this.
    void Notify(CZelTreeCtrl& tree, UINT code)
    {
        NMHDR hdr{tree.m_hWnd, static_cast<UINT_PTR>(tree.GetDlgCtrlID()), code};
        m_frame.SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    }
    // The right button on an item: the context menu at its centre.
    void RightClick(CZelTreeCtrl& tree, HTREEITEM item)
    {
        CPoint at = Centre(tree, item);
        // WM_CONTEXTMENU carries screen coordinates, and the scripted cursor is put on the same
        // point so that both sources agree.
        tree.ClientToScreen(&at);
        m_cursor = at;
        tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.m_hWnd), MAKELPARAM(at.x, at.y));
    }

    // ---- The scripted tracker: records each menu, answers the queued id.
    struct MenuEntry {
        UINT id;
        std::wstring text;
        bool isDefault;
        bool grayed;
        std::vector<MenuEntry> items;
    };
    struct TrackerState {
        std::vector<std::vector<MenuEntry>> menus;
        // The same answer is given to each menu until a test changes it; 0 is what a dismissed
        // menu returns.
        UINT answer = 0;
    };
    static TrackerState& Tracker()
    {
        static TrackerState state;
        return state;
    }
    // Copies a menu into plain values, submenus by recursion, so it can be examined after the menu
    // itself is destroyed. Texts are cut at 127 characters.
    static std::vector<MenuEntry> ReadMenu(HMENU menu)
    {
        std::vector<MenuEntry> entries;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = L"";
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
            ::GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            MenuEntry entry{info.wID, text, (info.fState & MFS_DEFAULT) != 0, (info.fState & MFS_GRAYED) != 0, {}};
            if (info.hSubMenu) {
                // A submenu entry is recorded with id 0, so tests tell it by its text and items.
                entry.id = 0;
                entry.items = ReadMenu(info.hSubMenu);
            }
            entries.push_back(entry);
        }
        return entries;
    }
    // A plain function without a fixture pointer, hence the static state. It returns at once, so
    // no menu loop waits for a user.
    static UINT ScriptedTracker(HMENU menu, UINT, int, int, HWND)
    {
        Tracker().menus.push_back(ReadMenu(menu));
        return Tracker().answer;
    }

    ULONG_PTR m_gdiplus = 0;
    CWinAppEx m_app;
    CImageList m_images;
    RecorderWnd m_frame;
    RecorderWnd m_view;
    CZelTreeCtrl m_source;
    CZelTreeCtrl m_output;
    CPortTreePanes m_panes{m_source, m_output, m_images};
    std::unique_ptr<CGridView> m_grid;
    bool m_wallViewActive = true;
    // Front matrix labels keyed by the input's port number as decimal text, for example "2" for
    // port 2.
    std::map<std::string, std::string> m_associations;
    int m_sourceRefreshes = 0;  // the re-reads of the inputs asked for
    // The trees' clock in milliseconds. It stands still unless a test adds to it, so drag delays
    // are exact.
    DWORD m_tick = 100000;
    POINT m_cursor{0, 0};
};

} // namespace porttreetest
