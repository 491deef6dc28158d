// tab_workspace_fixture.h: a frame with a real MDI client taken over by a
// tab client, and documents that each paint a colour of their own, so that
// which document shows in a group is read back from the screen.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/app/FrameWnd.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/KitTabWorkspace.h"

namespace tabworkspacetest {

const UINT kFirstChild = 0xFF00;
const COLORREF kColors[] = {RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(200, 160, 0)};

inline LRESULT CALLBACK DocumentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        HBRUSH hBrush = ::CreateSolidBrush(static_cast<COLORREF>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA)));
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    return ::DefMDIChildProcW(hWnd, message, wParam, lParam);
}

using Group = CKitTabClientWnd::CWorkspace;

// A frame that lets the tab client answer the group actions first.
class TabFrame : public CFrameWnd {
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (m_pClient != nullptr && m_pClient->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    CKitTabClientWnd* m_pClient = nullptr;
};

class TabWorkspaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DocumentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"TabWorkspaceDocument";
        ::RegisterClassW(&wc);
        ASSERT_TRUE(frame->Create(nullptr, L"workspace", WS_POPUP | WS_VISIBLE, CRect(30, 30, 670, 430)));
        CLIENTCREATESTRUCT create = {nullptr, kFirstChild};
        hClient = ::CreateWindowExW(0, L"MDICLIENT", nullptr,
            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | MDIS_ALLCHILDSTYLES, 0, 0, 640, 400, frame->GetSafeHwnd(),
            nullptr, ::GetModuleHandleW(nullptr), &create);
        ASSERT_NE(hClient, nullptr);
        ASSERT_TRUE(client.AttachToFrame(frame, nullptr));
        frame->m_pClient = &client;
    }
    void TearDown() override
    {
        client.DetachFromFrame();
        frame->DestroyWindow();
    }
    HWND NewDocument(LPCWSTR title)
    {
        MDICREATESTRUCTW create = {L"TabWorkspaceDocument", title, ::GetModuleHandleW(nullptr), 0, 0, 100, 100,
            WS_VISIBLE, 0};
        auto hChild = reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        ::SetWindowLongPtrW(hChild, GWLP_USERDATA, static_cast<LONG_PTR>(kColors[documents.size() % 4]));
        ::InvalidateRect(hChild, nullptr, TRUE);
        documents.push_back(hChild);
        return hChild;
    }
    HWND Active() const { return reinterpret_cast<HWND>(::SendMessageW(hClient, WM_MDIGETACTIVE, 0, 0)); }
    Group* GroupAt(int i) const { return client.GetGroupAt(i); }
    // The windows of a group's tabs, in tab order.
    std::vector<HWND> Tabs(int nGroup) const
    {
        std::vector<HWND> windows;
        for (int i = 0; i < GroupAt(nGroup)->GetItemCount(); ++i)
            windows.push_back(GroupAt(nGroup)->GetItem(i)->m_hWnd);
        return windows;
    }
    // The colour filling the middle of a group's document area, on screen.
    COLORREF DocumentColor(int nGroup)
    {
        ::RedrawWindow(hClient, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpMessages();
        const testsupport::WindowPixels pixels = testsupport::CaptureClient(hClient);
        const CRect rc = GroupAt(nGroup)->m_rcGroup;
        const CPoint pt(rc.CenterPoint().x, (rc.bottom + GroupAt(nGroup)->GetHeaderRect().bottom) / 2);
        return pixels.ColorAt(pt.x, pt.y);
    }
    // A press on a tab whose release is already queued: the drag loop reads
    // the moves queued before the release.
    void PressTab(CKitTabManagerItem* pItem, const std::vector<CPoint>& moves = {})
    {
        for (const CPoint& pt : moves)
            ::PostMessageW(hClient, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        const CPoint end = moves.empty() ? pItem->GetRect().CenterPoint() : moves.back();
        ::PostMessageW(hClient, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        const CPoint pt = pItem->GetRect().CenterPoint();
        ::SendMessageW(hClient, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    }

    TabFrame* frame = new TabFrame();
    HWND hClient = nullptr;
    CKitTabClientWnd client;
    std::vector<HWND> documents;
};

}  // namespace tabworkspacetest
