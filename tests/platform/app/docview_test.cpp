// Tests of the document/view layer with a small SDI application: File New
// making document, frame and view from the template; command routing
// (view → document → frame → application); menu items updated as their
// popup opens; bar layout and idle updates in the application's loop; the
// scroll view's range, scrolling and painting; status messages;
// accelerators; documents written and read through Serialize; a shown
// frame raised only when something lies above it.
#include "platform/app/DocManager.h"
#include "platform/app/DocTemplate.h"
#include "platform/app/Document.h"
#include "platform/frame/FrameWndEx.h"
#include "platform/app/ScrollView.h"
#include "platform/frame/WinAppEx.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/ui/DC.h"
#include "platform/ui/Menu.h"
#include "tests/platform/app/docview_test_resource.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/message_pump.h"
#include "platform/core/ScopedHandle.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const COLORREF kPaper = RGB(250, 250, 235);
const COLORREF kGrid = RGB(40, 90, 200);
const CSize kTotal(2000, 1500);

// What the objects of the application saw, for the tests to read.
struct Seen {
    int documentOpens = 0;
    int disabledUpdates = 0;
    int frameCommands = 0;
    int appCommands = 0;
    int barIdleUpdates = 0;
    int initialUpdates = 0;
    std::function<void()> onBarIdle;
};
Seen g_seen;

class CSceneDoc : public CDocument {
    DECLARE_DYNCREATE(CSceneDoc)
public:
    int m_value = 0;
    void DeleteContents() override { m_value = 0; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }

protected:
    afx_msg void OnFileOpen() { ++g_seen.documentOpens; }
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI)
    {
        ++g_seen.disabledUpdates;
        pCmdUI->Enable(FALSE);
    }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CSceneDoc, CDocument)

BEGIN_MESSAGE_MAP(CSceneDoc, CDocument)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
END_MESSAGE_MAP()

// A scroll view over a 2000 x 1500 grid with lines every 100 units.
class CGridTestView : public CScrollView {
    DECLARE_DYNCREATE(CGridTestView)
public:
    void OnInitialUpdate() override
    {
        ++g_seen.initialUpdates;
        CScrollView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, kTotal, CSize(200, 200), CSize(20, 20));
    }
    void OnDraw(CDC* pDC) override
    {
        pDC->FillSolidRect(0, 0, kTotal.cx, kTotal.cy, kPaper);
        for (int x = 100; x < kTotal.cx; x += 100)
            pDC->FillSolidRect(x, 0, 2, kTotal.cy, kGrid);
        for (int y = 100; y < kTotal.cy; y += 100)
            pDC->FillSolidRect(0, y, kTotal.cx, 2, kGrid);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        for (int y = 0; y < kTotal.cy; y += 100) {
            for (int x = 0; x < kTotal.cx; x += 100) {
                CString label;
                label.Format(L"%d,%d", x / 100, y / 100);
                pDC->TextOut(x + 8, y + 8, label);
            }
        }
    }
};

IMPLEMENT_DYNCREATE(CGridTestView, CScrollView)

// A bar along the top of the frame, as tool bars are: it takes its room in
// the layout and counts its idle updates.
class CTestBar : public CWnd {
public:
    static const int kHeight = 30;

protected:
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect rect(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + kHeight);
        layout->rect.top += kHeight;
        AfxRepositionWindow(layout, m_hWnd, &rect);
        return 0;
    }
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++g_seen.barIdleUpdates;
        if (g_seen.onBarIdle) {
            auto once = std::move(g_seen.onBarIdle);
            g_seen.onBarIdle = nullptr;
            once();
        }
        return 0;
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC)
    {
        CRect client;
        GetClientRect(&client);
        pDC->FillSolidRect(&client, RGB(200, 220, 240));
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// The status bar control, taking its height at the bottom of the frame.
class CTestStatusBar : public CWnd {
protected:
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect own;
        GetWindowRect(&own);
        CRect rect(layout->rect.left, layout->rect.bottom - own.Height(), layout->rect.right,
            layout->rect.bottom);
        layout->rect.bottom -= own.Height();
        AfxRepositionWindow(layout, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestStatusBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CTestBar m_bar;
    CTestStatusBar m_status;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        if (CFrameWndEx::OnCreate(lpCreateStruct) == -1)
            return -1;
        m_bar.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
            AFX_IDW_CONTROLBAR_FIRST + 5);
        m_status.Create(STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), this,
            AFX_IDW_STATUS_BAR);
        RecalcLayout();
        return 0;
    }
    afx_msg void OnFrameCommand() { ++g_seen.frameCommands; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWndEx)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_FRAME_COMMAND, OnFrameCommand)
END_MESSAGE_MAP()

class CSdiApp : public CWinAppEx {
public:
    CString commandLineFile;  // as if named on the command line
    bool withoutFileNewEntry = false;  // as if the map had no ID_FILE_NEW

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (withoutFileNewEntry && nID == ID_FILE_NEW)
            return FALSE;
        return CWinAppEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

    BOOL InitInstance() override
    {
        CWinAppEx::InitInstance();
        AddDocTemplate(new CSingleDocTemplate(IDR_SDI_TEST, RUNTIME_CLASS(CSceneDoc),
            RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CGridTestView)));
        // The standard start: File New through the application's map, or
        // File Open of a file named on the command line.
        CCommandLineInfo cmdInfo;
        if (!commandLineFile.IsEmpty())
            cmdInfo.ParseParam(commandLineFile, FALSE, TRUE);
        if (!ProcessShellCommand(cmdInfo))
            return FALSE;
        m_pMainWnd->MoveWindow(0, 0, 640, 480);
        return TRUE;
    }

protected:
    afx_msg void OnAppCommand() { ++g_seen.appCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSdiApp, CWinAppEx)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_TEST_APP_COMMAND, OnAppCommand)
END_MESSAGE_MAP()

using testsupport::PumpMessages;

// An application started with File New; the frame is shown without
// activation.
class SdiFixture : public testing::Test {
protected:
    void SetUp() override
    {
        g_seen = Seen();
        app.m_nCmdShow = SW_SHOWNOACTIVATE;
        ASSERT_TRUE(app.InitInstance());
        frame = dynamic_cast<CTestFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        view = dynamic_cast<CGridTestView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        document = dynamic_cast<CSceneDoc*>(view->GetDocument());
        ASSERT_NE(document, nullptr);
        PumpMessages();
    }
    void TearDown() override
    {
        if (app.m_pMainWnd != nullptr)
            app.m_pMainWnd->DestroyWindow();
        PumpMessages();
    }

    CSdiApp app;
    CTestFrame* frame = nullptr;
    CGridTestView* view = nullptr;
    CSceneDoc* document = nullptr;
};

SCROLLINFO ScrollInfo(CWnd* pWnd, int bar)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    ::GetScrollInfo(pWnd->GetSafeHwnd(), bar, &info);
    return info;
}

}  // namespace

TEST_F(SdiFixture, FileNewMakesTheDocumentFrameAndViewOfTheTemplate)
{
    EXPECT_EQ(document->GetDocTemplate()->m_nIDResource, UINT(IDR_SDI_TEST));
    EXPECT_EQ(frame->GetActiveDocument(), document);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(g_seen.initialUpdates, 1);
    EXPECT_EQ(document->GetTitle(), CString(L"Scene")) << "the template's document name";
    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"SDI Test - Scene"));
    ASSERT_NE(frame->GetMenu(), nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());

    // A second File New reuses the one document and frame.
    document->m_value = 7;
    app.OnFileNew();
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(frame->GetActiveDocument(), document);
    EXPECT_EQ(g_seen.initialUpdates, 2);
}

TEST_F(SdiFixture, CommandsRouteThroughViewDocumentFrameAndApplication)
{
    frame->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);  // 57601
    EXPECT_EQ(g_seen.documentOpens, 1) << "the document's handler got 57601";
    frame->SendMessage(WM_COMMAND, ID_TEST_FRAME_COMMAND, 0);
    EXPECT_EQ(g_seen.frameCommands, 1);
    frame->SendMessage(WM_COMMAND, ID_TEST_APP_COMMAND, 0);
    EXPECT_EQ(g_seen.appCommands, 1);

    // The view's neighbours: a command sent to the view itself reaches its
    // document, and the frame's accelerator turns F7 into its command.
    view->SendMessage(WM_COMMAND, ID_FILE_OPEN, 0);
    EXPECT_EQ(g_seen.documentOpens, 2);
    MSG key = {view->GetSafeHwnd(), WM_KEYDOWN, VK_F7, 0x00410001};
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    EXPECT_EQ(g_seen.frameCommands, 2);
}

TEST_F(SdiFixture, UpdateHandlersRunAsThePopupOpens)
{
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), MAKELPARAM(0, FALSE));

    auto grayed = [&](UINT id) { return (file->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    EXPECT_TRUE(grayed(ID_TEST_DISABLED)) << "its update handler disabled it";
    EXPECT_TRUE(grayed(ID_TEST_NO_HANDLER)) << "no handler below 0xF000";
    EXPECT_FALSE(grayed(ID_TEST_FRAME_COMMAND)) << "the frame handles it";
    EXPECT_FALSE(grayed(ID_TEST_APP_COMMAND)) << "the application handles it";
    EXPECT_FALSE(grayed(ID_FILE_OPEN)) << "the document handles it";
    EXPECT_FALSE(grayed(ID_TEST_SYSTEM_RANGE)) << "system commands are left alone";
    // The submenu stood for its first item: the handler ran for it too, and
    // the popup entry itself stays usable.
    EXPECT_EQ(g_seen.disabledUpdates, 2);
    EXPECT_FALSE(file->GetMenuState(8, MF_BYPOSITION) & MF_GRAYED);

    // With automatic disabling off, items without a handler stay enabled.
    file->EnableMenuItem(ID_TEST_NO_HANDLER, MF_ENABLED);
    frame->m_bAutoMenuEnable = FALSE;
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->GetSafeHmenu()), MAKELPARAM(0, FALSE));
    EXPECT_FALSE(grayed(ID_TEST_NO_HANDLER));
    EXPECT_TRUE(grayed(ID_TEST_DISABLED));
}

TEST_F(SdiFixture, BarsTakeTheirRoomAndTheViewGetsTheRest)
{
    CRect client;
    frame->GetClientRect(&client);
    CRect bar;
    frame->m_bar.GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    CRect status;
    frame->m_status.GetWindowRect(&status);
    frame->ScreenToClient(&status);
    CRect viewRect;
    view->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);

    EXPECT_EQ(bar, CRect(0, 0, client.right, CTestBar::kHeight));
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(viewRect, CRect(0, CTestBar::kHeight, client.right, status.top));

    // After a resize the layout follows.
    frame->MoveWindow(0, 0, 500, 400);
    frame->GetClientRect(&client);
    view->GetWindowRect(&viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.right, client.right);
}

TEST_F(SdiFixture, ScrollRangeFollowsSetScrollSizes)
{
    CRect client;
    view->GetClientRect(&client);
    SCROLLINFO vertical = ScrollInfo(view, SB_VERT);
    SCROLLINFO horizontal = ScrollInfo(view, SB_HORZ);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    EXPECT_EQ(vertical.nMin, 0);
    EXPECT_EQ(vertical.nMax, kTotal.cy - 1);
    EXPECT_EQ(vertical.nPage, UINT(client.Height()));
    EXPECT_EQ(horizontal.nMax, kTotal.cx - 1);
    EXPECT_EQ(horizontal.nPage, UINT(client.Width()));

    // Smaller than the window: nothing to scroll, no bars.
    view->SetScrollSizes(MM_TEXT, CSize(100, 80));
    EXPECT_FALSE(view->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 0));

    // Taller only, and narrow enough for the client without bars: the
    // vertical bar takes the width that made it fit, so both bars come.
    int widthWithoutBar = client.Width() + ::GetSystemMetrics(SM_CXVSCROLL);
    view->SetScrollSizes(MM_TEXT, CSize(widthWithoutBar - 5, 3000));
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_EQ(ScrollInfo(view, SB_VERT).nMax, 2999);

    // In a metric mode the sizes are converted to pixels.
    view->SetScrollSizes(MM_LOMETRIC, CSize(10000, 10000));
    int nMapMode = 0;
    SIZE total = {};
    SIZE page = {};
    SIZE line = {};
    view->GetDeviceScrollSizes(nMapMode, total, page, line);
    EXPECT_EQ(nMapMode, MM_LOMETRIC);
    CClientDC dc(view);
    EXPECT_NEAR(total.cx, 10000 * dc.GetDeviceCaps(LOGPIXELSX) / 254, 40);
    EXPECT_EQ(ScrollInfo(view, SB_HORZ).nMax, total.cx - 1);
}

TEST_F(SdiFixture, ScrollingMovesThePositionWithinItsLimits)
{
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 200));
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 220));
    view->SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(20, 220));
    view->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(view->GetScrollPosition().y, 0);

    CRect client;
    view->GetClientRect(&client);
    view->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(view->GetScrollPosition().y, kTotal.cy - client.Height()) << "stops at the limit";
    view->ScrollToPosition(CPoint(-50, 300));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 300));

    // The DC follows: logical (0, 300) is the client's top-left.
    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    CPoint origin(0, 300);
    dc.LPtoDP(&origin);
    EXPECT_EQ(origin, CPoint(0, 0));

    // Shrinking the total puts the position back inside.
    view->SetScrollSizes(MM_TEXT, CSize(kTotal.cx, client.Height() + 50));
    EXPECT_LE(view->GetScrollPosition().y, 50);
}

TEST_F(SdiFixture, ThePaintedViewShowsItsScrolledGrid)
{
    view->ScrollToPosition(CPoint(150, 250));
    view->RedrawWindow();
    PumpMessages();
    testsupport::SaveScreenshot(frame->GetSafeHwnd(), "docview_sdi_frame");
    testsupport::WindowPixels pixels = testsupport::CaptureClient(view->GetSafeHwnd());
    ASSERT_GT(pixels.width, 100);
    // Grid lines at logical x = 200 and y = 300 land 50 pixels in.
    EXPECT_EQ(pixels.At(50, 20), 0x285AC8u) << "vertical line at x 200";
    EXPECT_EQ(pixels.At(20, 50), 0x285AC8u) << "horizontal line at y 300";
    EXPECT_EQ(pixels.At(90, 90), 0xFAFAEBu) << "paper between the lines and labels";
}

TEST_F(SdiFixture, MessageStringsGoToTheStatusBar)
{
    auto statusText = [&] {
        CString text;
        frame->m_status.GetWindowText(text);
        return text;
    };
    frame->SetMessageText(ID_TEST_FRAME_COMMAND);
    EXPECT_EQ(statusText(), CString(L"Runs the frame's command")) << "the text before '\\n'";
    frame->SetMessageText(L"plain text");
    EXPECT_EQ(statusText(), CString(L"plain text"));

    // Highlighting a menu item shows its prompt; closing the menu goes back
    // to the idle text (none in these resources).
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_FRAME_COMMAND, MF_STRING),
        reinterpret_cast<LPARAM>(frame->GetMenu()->GetSafeHmenu()));
    EXPECT_EQ(statusText(), CString(L"Runs the frame's command"));
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(statusText(), CString(L""));

    // The frame finds its status bar again once the one it used is gone or
    // no longer one: a new bar deeper among its windows, then one that takes
    // the id back from a bar that gave it up.
    CWnd holder;
    ASSERT_TRUE(holder.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame,
        AFX_IDW_CONTROLBAR_FIRST + 6));
    frame->m_status.DestroyWindow();
    CWnd deeper;
    ASSERT_TRUE(deeper.Create(STATUSCLASSNAMEW, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &holder, AFX_IDW_STATUS_BAR));
    frame->SetMessageText(L"on the new bar");
    CString text;
    deeper.GetWindowText(text);
    EXPECT_EQ(text, CString(L"on the new bar"));
    deeper.SetDlgCtrlID(AFX_IDW_STATUS_BAR + 1);
    CWnd another;
    ASSERT_TRUE(another.Create(STATUSCLASSNAMEW, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, AFX_IDW_STATUS_BAR));
    frame->SetMessageText(L"on another");
    another.GetWindowText(text);
    EXPECT_EQ(text, CString(L"on another"));
    deeper.GetWindowText(text);
    EXPECT_EQ(text, CString(L"on the new bar")) << "a window that gave the id up keeps its text";
    another.DestroyWindow();
    deeper.DestroyWindow();
    holder.DestroyWindow();
}

TEST_F(SdiFixture, DocumentsAreWrittenAndReadThroughSerialize)
{
    std::wstring path = testsupport::FreshTestFolder() + L"scene.scr";
    document->m_value = 1234;
    document->SetModifiedFlag();
    ASSERT_TRUE(document->DoSave(path.c_str()));
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(document->GetTitle(), CString(L"scene.scr"));

    document->m_value = 0;
    ASSERT_TRUE(document->OnOpenDocument(path.c_str()));
    EXPECT_EQ(document->m_value, 1234);

    // A missing file is reported and leaves the document as it was.
    MessageBoxRecorder boxes;
    document->m_value = 5;
    EXPECT_FALSE(document->OnOpenDocument((path + L".missing").c_str()));
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(document->m_value, 5);

    // A truncated file fails as a whole instead of half-filling the
    // document. (Its own path would only answer the open document.)
    EXPECT_EQ(app.m_pDocManager->OpenDocumentFile(path.c_str()), document);
    std::wstring truncated = testsupport::FreshTestFolder() + L"truncated.scr";
    {
        CScopedHandle file(::CreateFileW(truncated.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ::WriteFile(file.Get(), "\x01", 1, &written, nullptr);
    }
    EXPECT_EQ(app.m_pDocManager->OpenDocumentFile(truncated.c_str()), nullptr);
    EXPECT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(document->m_value, 0) << "emptied, not half read";
    EXPECT_EQ(app.m_pMainWnd, frame) << "the frame stays";
}

TEST(SdiApplication, ShellFileNewWithoutAMapEntryStillMakesTheDocument)
{
    g_seen = Seen();
    CSdiApp app;
    app.m_nCmdShow = SW_SHOWNOACTIVATE;
    app.withoutFileNewEntry = true;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    EXPECT_EQ(g_seen.initialUpdates, 1);
    app.m_pMainWnd->DestroyWindow();
    PumpMessages();
}

TEST(SdiApplication, FileNamedOnTheCommandLineOpensThroughTheTemplate)
{
    g_seen = Seen();
    std::wstring path = testsupport::FreshTestFolder() + L"start.scr";
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << 4321;
    }
    {
        CSdiApp app;
        app.m_nCmdShow = SW_SHOWNOACTIVATE;
        app.commandLineFile = path.c_str();
        ASSERT_TRUE(app.InitInstance());
        auto* frame = dynamic_cast<CTestFrame*>(app.m_pMainWnd);
        ASSERT_NE(frame, nullptr) << "the template made the frame";
        auto* document = dynamic_cast<CSceneDoc*>(frame->GetActiveDocument());
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_value, 4321);
        EXPECT_EQ(document->GetPathName(), CString(path.c_str()));
        EXPECT_EQ(g_seen.initialUpdates, 1);
        EXPECT_EQ(app.OpenDocumentFile(path.c_str()), document) << "already open";
        frame->DestroyWindow();
        PumpMessages();
    }

    // A file that cannot be read is reported and the start-up fails
    // without a main window.
    MessageBoxRecorder boxes;
    CSdiApp app;
    app.commandLineFile = (path + L".missing").c_str();
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    PumpMessages();
}

// Notes the z-order requests windows get that neither show nor move them:
// raises, as BringWindowToTop makes them.
class RaiseCounter {
public:
    RaiseCounter()
    {
        s_raised.clear();
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, OnMessage, nullptr, ::GetCurrentThreadId());
    }
    ~RaiseCounter() { ::UnhookWindowsHookEx(m_hook); }
    RaiseCounter(const RaiseCounter&) = delete;
    RaiseCounter& operator=(const RaiseCounter&) = delete;
    int Raises(HWND hWnd) const { return static_cast<int>(std::count(s_raised.begin(), s_raised.end(), hWnd)); }

private:
    static LRESULT CALLBACK OnMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGING) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(call->lParam);
            if (!(pos->flags & (SWP_NOZORDER | SWP_SHOWWINDOW | SWP_HIDEWINDOW)))
                s_raised.push_back(call->hwnd);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static inline std::vector<HWND> s_raised;
    HHOOK m_hook = nullptr;
};

bool IsAbove(HWND upper, HWND lower)
{
    for (HWND above = ::GetWindow(lower, GW_HWNDPREV); above != nullptr; above = ::GetWindow(above, GW_HWNDPREV)) {
        if (above == upper)
            return true;
    }
    return false;
}

// The frame the start-up shows is active and above the other programs'
// windows; a frame shown again from behind another window is raised and
// activated. One that the show already left active on top is not raised a
// second time (under Wine that restacks its window: a tenth of the main
// window's first show).
TEST(SdiApplication, AShownFrameIsActiveOnTopAndRaisedOnlyFromBehind)
{
    g_seen = Seen();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
        CRect(20, 20, 300, 200), nullptr, 0));
    ::SetActiveWindow(other.m_hWnd);
    CSdiApp app;
    RaiseCounter raises;
    ASSERT_TRUE(app.InitInstance());
    HWND frame = app.m_pMainWnd->GetSafeHwnd();
    EXPECT_EQ(::GetActiveWindow(), frame);
    EXPECT_TRUE(IsAbove(frame, other.m_hWnd));
    EXPECT_EQ(raises.Raises(frame), 0) << "the show left it on top";

    ::SetWindowPos(other.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetActiveWindow(other.m_hWnd);
    ASSERT_TRUE(IsAbove(other.m_hWnd, frame));
    static_cast<CFrameWnd*>(app.m_pMainWnd)->ActivateFrame(SW_SHOW);
    EXPECT_EQ(::GetActiveWindow(), frame);
    EXPECT_TRUE(IsAbove(frame, other.m_hWnd));
    EXPECT_EQ(raises.Raises(frame), 1);

    app.m_pMainWnd->DestroyWindow();
    other.DestroyWindow();
    PumpMessages();
}

TEST(SdiApplication, ControlBarGetsIdleUpdatesWhenTheQueueRunsEmpty)
{
    g_seen = Seen();
    CSdiApp app;
    // The bar closes the frame from its first idle update, which ends the
    // loop; a time-out closes it otherwise.
    g_seen.onBarIdle = [&app] { app.m_pMainWnd->PostMessage(WM_CLOSE); };
    struct Watchdog {
        UINT_PTR id = ::SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->PostMessage(WM_CLOSE);
        });
        ~Watchdog() { ::KillTimer(nullptr, id); }
    } watchdog;
    int code = AfxWinMain(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""),
        SW_SHOWNOACTIVATE);
    EXPECT_EQ(code, 0);
    EXPECT_GE(g_seen.barIdleUpdates, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr) << "closing the frame ended the application";
}
