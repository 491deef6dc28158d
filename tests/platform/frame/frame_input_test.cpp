// Frame-layer tests that need the real pointer and keyboard (so this program
// runs alone): the context-menu manager's real pop-up closed with Escape,
// and an OLE drag from a list row to a registered drop target.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/app/WinApp.h"
#include "platform/frame/ContextMenuManager.h"
#include "platform/frame/OleDragDrop.h"
#include "platform/ui/ListCtrl.h"
#include "tests/support/input_driver.h"

using testsupport::PumpFor;

namespace {

// Takes a drop when the data offers CF_UNICODETEXT and answers copy, whatever keys are held. The
// dropped string stays in text for the test to compare.
class CTextDropTarget : public COleDropTarget {
public:
    CString text;
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        return OnDragOver(pWnd, pData, dwKeyState, point);
    }
    DROPEFFECT OnDragOver(CWnd*, COleDataObject* pData, DWORD, CPoint) override
    {
        return pData->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    BOOL OnDrop(CWnd*, COleDataObject* pData, DROPEFFECT, CPoint) override
    {
        HGLOBAL hText = pData->GetGlobalData(CF_UNICODETEXT);
        if (hText == nullptr)
            return FALSE;
        // The assignment copies the characters into the CString, so it has to come before the
        // unlock and the free.
        text = static_cast<const wchar_t*>(::GlobalLock(hText));
        ::GlobalUnlock(hText);
        ::GlobalFree(hText);
        return TRUE;
    }
};

class FrameInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The parent comes first, since both children are made with &window. The list covers x 0
        // to 250 and the target 300 to 600, so the drag crosses a gap.
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            L"Input", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 250, 300), &window, 1));
        list.InsertColumn(0, L"Port", LVCFMT_LEFT, 200);
        list.InsertItem(0, L"Input 1");
        list.InsertItem(1, L"Input 2");
        ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            L"", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(300, 0, 600, 300), &window, 2));
        ::SetForegroundWindow(window.m_hWnd);
        PumpFor(50);
    }
    // Destroying the parent destroys the list and the target with it, as Windows does for child
    // windows.
    void TearDown() override { window.DestroyWindow(); }
    CWnd window;
    CListCtrl list;
    CWnd target;
};

TEST_F(FrameInputTest, TheRealPopupClosedWithEscapeChoosesNothing)
{
    CContextMenuManager manager;
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuW(hMenu, MF_STRING, 100, L"One");
    ::AppendMenuW(hMenu, MF_STRING, 101, L"Two");
    // TrackPopupMenu holds this thread until the menu closes, so another thread presses Escape. It
    // looks for the menu window class #32768 up to 200 times, 20 ms apart, about 4 seconds.
    std::thread escape([] {
        HWND menu = nullptr;
        for (int i = 0; i < 200 && menu == nullptr; ++i) {
            ::Sleep(20);
            menu = ::FindWindowW(L"#32768", nullptr);
        }
        ::Sleep(50);
        testsupport::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(manager.TrackPopupMenu(hMenu, 100, 100, &window, FALSE), 0u);
    escape.join();
    ::DestroyMenu(hMenu);
}

TEST_F(FrameInputTest, DraggingAListRowDropsItsTextOnTheTarget)
{
    ASSERT_TRUE(AfxOleInit());
    CTextDropTarget dropTarget;
    ASSERT_TRUE(dropTarget.Register(&target));
    COleDataSource source;
    // The size counts the terminator: 8 characters of 2 bytes are 16 bytes. OnDrop reads up to
    // that zero.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(L"Input 2"));
    memcpy(::GlobalLock(hText), L"Input 2", sizeof(L"Input 2"));
    ::GlobalUnlock(hText);
    source.CacheGlobalData(CF_UNICODETEXT, hText);
    CRect row;
    // Index 1 is the row "Input 2", the text put in the data source above.
    list.GetItemRect(1, &row, LVIR_LABEL);
    testsupport::MouseMove(list.m_hWnd, row.CenterPoint());
    INPUT down = {};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &down, sizeof(down));
    PumpFor(30);
    // The drag loop runs on this thread; another moves the pointer over the
    // target and lets go.
    HWND hTarget = target.m_hWnd;
    // Waits 300 ms for the drag loop to start, then steps through x 100, 110, 120 and 130 inside
    // the target. The release after about 540 ms ends the drag; without it DoDragDrop would keep
    // waiting.
    std::thread pointer([hTarget] {
        ::Sleep(300);
        for (int i = 0; i < 4; ++i) {
            testsupport::MouseMove(hTarget, POINT{100 + i * 10, 100});
            ::Sleep(60);
        }
        INPUT up = {};
        up.type = INPUT_MOUSE;
        up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &up, sizeof(up));
    });
    DROPEFFECT result = source.DoDragDrop(DROPEFFECT_COPY);
    pointer.join();
    EXPECT_EQ(result, DROPEFFECT(DROPEFFECT_COPY));
    EXPECT_EQ(dropTarget.text, CString(L"Input 2"));
    dropTarget.Revoke();
}

}  // namespace
