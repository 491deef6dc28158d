// Tests of CWnd: creation through the hook, handle maps, subclassing with
// Default() reaching the original procedure, message-map dispatch, command
// updates, and reflection of notifications to the control that sent them.
#include "platform/ui/Wnd.h"

#include "platform/core/Thread.h"
#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using testsupport::PumpUntil;

// Types into a window as the keyboard would, through this thread's queue:
// key down and key up, the loop's TranslateMessage makes the character.
// (SendInput would go to whichever window has the focus, and tests of other
// processes share the display.)
void TypeText(HWND hWnd, const wchar_t* text)
{
    // The keys are posted, not sent, so nothing has arrived when this returns: the caller must
    // pump the queue until the text shows up.
    for (const wchar_t* p = text; *p != 0; ++p) {
        // The low byte of the result is the virtual key and the high byte the shift state, which
        // the mask drops. The text must therefore hold characters typed without Shift, as the
        // "abc" of the typing test.
        auto vk = static_cast<WPARAM>(::VkKeyScanW(*p) & 0xFF);
        // The scan code belongs in bits 16 to 23 of the key message's lParam, above the repeat
        // count of 1. The key up also sets bit 30 (the key was down before) and bit 31 (it is
        // being released).
        LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16;
        ::PostMessageW(hWnd, WM_KEYDOWN, vk, scan | 1);
        ::PostMessageW(hWnd, WM_KEYUP, vk, scan | 1 | (1LL << 30) | (1LL << 31));
    }
}

// A top-level window recording what its map saw.
class CRecordingWnd : public CWnd {
public:
    // Filled by the creation and destruction handlers in order of arrival, so the tests can check
    // both what came and what came first.
    std::vector<UINT> messages;
    // Counts the EN_CHANGE notifications that got past reflection. Both edit ids share the
    // handler, so a test with several rounds sets it back to 0.
    int enChanges = 0;
    int parentCustomDraws = 0;
    int commands = 0;
    // Read by the update handler. Once it is false, a WM_COMMAND for the test command must no
    // longer reach OnTestCommand.
    bool commandEnabled = true;
    // Points to a flag outside the object, so a test can still read it after the object has
    // deleted itself.
    bool* deleted = nullptr;
    // Set this only on an object made with new, since PostNcDestroy then deletes it. Objects on
    // the stack leave it false.
    bool selfDeleting = false;
    LRESULT registeredAnswer = 0;

    // The position and size matter to other tests: CenterWindow works out its expected point from
    // 100,100 and 400 by 300. The 1 added to COLOR_WINDOW is how a window class tells a system
    // colour index from a brush handle.
    BOOL CreateTopLevel()
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            L"wnd test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr);
    }
    ~CRecordingWnd() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }

protected:
    // The message is recorded before the base class runs, and the base's answer is returned
    // because FALSE here would abort the creation.
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT cs)
    {
        messages.push_back(WM_NCCREATE);
        return CWnd::OnNcCreate(cs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        messages.push_back(WM_CREATE);
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnDestroy()
    {
        messages.push_back(WM_DESTROY);
        CWnd::OnDestroy();
    }
    afx_msg void OnEditChange() { ++enChanges; }
    afx_msg void OnCustomDraw(NMHDR*, LRESULT* pResult)
    {
        ++parentCustomDraws;
        *pResult = CDRF_DODEFAULT;
    }
    afx_msg void OnTestCommand() { ++commands; }
    afx_msg void OnUpdateTestCommand(CCmdUI* pCmdUI) { pCmdUI->Enable(commandEnabled); }
    // The sum shows that both parameters arrived whole, 40 and 2 giving 42, and the stored copy
    // lets a test see the answer from the handler's side.
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM lParam)
    {
        return registeredAnswer = static_cast<LRESULT>(wParam + lParam);
    }
    afx_msg LRESULT OnUserMessage(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
    // Runs after the window's last message, when nothing in the window needs the object any
    // longer. The delete must stay the last step, as no member may be touched after it.
    void PostNcDestroy() override
    {
        if (selfDeleting)
            delete this;
    }
    DECLARE_MESSAGE_MAP()

public:
    static UINT s_registeredMessage;
};

// Windows hands out this number at run time, so it cannot be a constant like WM_APP + 7. It is the
// same for every caller that registers the same string in the session.
UINT CRecordingWnd::s_registeredMessage = ::RegisterWindowMessageW(L"OrvantaWndTestMessage");

// CreateChild also derives a control's row from its id, so changing one of these control ids moves
// the control.
constexpr UINT kEditReflectEx = 101;
constexpr UINT kEditReflect = 102;
constexpr UINT kList = 103;
constexpr UINT kTestCommand = 40001;

// Both edits lead to one handler, so the count tells whether the parent was notified, not by which
// edit. WM_CTLCOLORSTATIC and WM_APP + 8 have no entry on purpose: tests rely on them falling
// through to the default procedure.
BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_EN_CHANGE(kEditReflectEx, OnEditChange)
    ON_EN_CHANGE(kEditReflect, OnEditChange)
    ON_NOTIFY(NM_CUSTOMDRAW, kList, OnCustomDraw)
    ON_COMMAND(kTestCommand, OnTestCommand)
    ON_UPDATE_COMMAND_UI(kTestCommand, OnUpdateTestCommand)
    ON_REGISTERED_MESSAGE(CRecordingWnd::s_registeredMessage, OnRegistered)
    ON_MESSAGE(WM_APP + 7, OnUserMessage)
END_MESSAGE_MAP()

// An edit control subclassed by an object that watches typing and answers
// its own EN_CHANGE, either keeping it (plain reflect) or passing it on.
class CWatchedEdit : public CWnd {
public:
    // TRUE lets the parent see the edit's EN_CHANGE too; FALSE keeps it in this object.
    explicit CWatchedEdit(BOOL passOn) : m_passOn(passOn) {}
    int chars = 0;
    int ownChanges = 0;
    // Expected to be 1 after Create as well as after SubclassDlgItem: the hook runs once whichever
    // way the object gets its control.
    int presubclassed = 0;

protected:
    void PreSubclassWindow() override { ++presubclassed; }
    // The base call hands the character on to the edit control's own procedure. Without it the
    // character would be counted but never inserted, and no EN_CHANGE would follow.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        ++chars;
        CWnd::OnChar(nChar, nRepCnt, nFlags);
    }
    // In the EX form the result says whether the notification is finished with: TRUE stops it
    // here, FALSE sends it on to the parent. Hence the negation, passOn TRUE answering FALSE.
    afx_msg BOOL OnChangeEx()
    {
        ++ownChanges;
        return !m_passOn;
    }
    BOOL m_passOn;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CWatchedEdit, CWnd)
    ON_WM_CHAR()
    ON_CONTROL_REFLECT_EX(EN_CHANGE, OnChangeEx)
END_MESSAGE_MAP()

class CPlainReflectEdit : public CWnd {
public:
    int ownChanges = 0;

protected:
    // This form returns nothing, so it has no means of passing the notification on: having the
    // entry is enough to keep it from the parent.
    afx_msg void OnChange() { ++ownChanges; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlainReflectEdit, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
END_MESSAGE_MAP()

class CCustomDrawList : public CWnd {
public:
    int customDraws = 0;

protected:
    // CDRF_DODEFAULT lets the list draw itself and asks for no further notifications for single
    // items, so one count stands for the start of a paint cycle.
    afx_msg void OnCustomDraw(NMHDR*, LRESULT* pResult)
    {
        ++customDraws;
        *pResult = CDRF_DODEFAULT;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCustomDrawList, CWnd)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

class CColouredStatic : public CWnd {
public:
    // A stock brush needs no deleting. A test sets this to null to make the control decline the
    // message.
    HBRUSH brush = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    // The start value matches no CTLCOLOR_ constant, so finding CTLCOLOR_STATIC here proves that
    // the handler ran.
    UINT kind = 0xFFFF;

protected:
    // A null brush means that the control has no answer, and the message goes on to the parent's
    // own handling.
    afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        kind = nCtlColor;
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColouredStatic, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// A bar along the top of its parent, as tool bars are: it takes its room
// in the layout.
class CTopBar : public CWnd {
public:
    static const int kHeight = 30;

protected:
    // The parent sends this while laying out its bars, with one layout structure passed from bar
    // to bar. Each takes its strip and leaves a smaller rectangle for the next. From a rectangle
    // 0,0,300,200 this bar takes 0,0,300,30 and leaves 0,30,300,200.
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        // Must be computed before layout->rect.top moves on, or the bar would be placed one height
        // too low.
        CRect rect(layout->rect.left, layout->rect.top, layout->rect.right, layout->rect.top + kHeight);
        layout->rect.top += kHeight;
        // The total is kept apart from the remaining rectangle; it is what a query without
        // stretching reports. The width is left alone, so that query gives a width of 0.
        layout->sizeTotal.cy += kHeight;
        // The move goes through the layout instead of straight to the window, because the same
        // message also serves queries, which must leave the bar where it is.
        AfxRepositionWindow(layout, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTopBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CRect RectInParent(HWND hWnd)
{
    // Ends up in the parent's client coordinates: the screen rectangle is mapped as two points,
    // its top left and bottom right corners.
    CRect rect;
    ::GetWindowRect(hWnd, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

// Makes a plain system control with no CWnd object on it, so that a test can decide how and when
// to wrap it. The id must be unique within the parent and is best kept at 100 or above, as it also
// picks the row.
HWND CreateChild(const wchar_t* cls, UINT id, CWnd& parent, DWORD style = 0)
{
    // Rows are 40 pixels apart and controls 30 high, so neighbours do not overlap: id 101 lies at
    // y 50 and id 104 at y 170.
    return ::CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10,
        10 + 40 * static_cast<int>(id - 100), 200, 30, parent.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(WndTest, CreationHookDeliversEveryMessageAndDestroyLeavesTheWindow)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    ASSERT_NE(wnd.m_hWnd, nullptr);
    // The object is in place before the window's first message.
    ASSERT_GE(wnd.messages.size(), 2u);
    // WM_NCCREATE being recorded means that the object was tied to the handle before CreateEx
    // returned; attaching afterwards would miss both creation messages.
    EXPECT_EQ(wnd.messages[0], UINT(WM_NCCREATE));
    EXPECT_EQ(wnd.messages[1], UINT(WM_CREATE));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    // The framework's window procedure answers this query with 1. DefWindowProc would give 0, so
    // the answer shows whose procedure the window has.
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_QUERYAFXWNDPROC, 0, 0), 1);

    // Kept aside because DestroyWindow clears m_hWnd, and the lookup below needs the old handle.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.messages.back(), UINT(WM_DESTROY));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(WndTest, SelfDeletingWindowIsDeletedAfterItsLastMessage)
{
    // Declared outside the object, since the destructor writes to it and the test reads it when
    // the object is gone.
    bool deleted = false;
    auto* wnd = new CRecordingWnd;
    wnd->selfDeleting = true;
    wnd->deleted = &deleted;
    ASSERT_TRUE(wnd->CreateTopLevel());
    // The handle must be copied now: after ::DestroyWindow the wnd pointer is dangling and may not
    // be used.
    HWND hWnd = wnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(WndTest, ObjectDestroyedFirstTakesItsWindowDown)
{
    HWND hWnd;
    {
        // The block ends the object while its window still exists. Its destructor has to destroy
        // the window, or messages would go on to an object that is no more.
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateTopLevel());
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(WndTest, CreatedControlKeepsItsOwnProcedureBehindTheMap)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    CWatchedEdit edit(TRUE);
    ASSERT_TRUE(edit.Create(L"EDIT", L"start", WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40),
        &parent, kEditReflectEx));
    EXPECT_EQ(edit.presubclassed, 1);
    // A control created from a system class has that class's own procedure stored here. Default()
    // reaches it for messages the map does not finish.
    EXPECT_NE(edit.m_pfnSuper, nullptr);
    // WM_SETTEXT / WM_GETTEXT have no entries: the edit control answers them.
    edit.SetWindowText(L"\x4E2D\x6587 text");
    CString text;
    edit.GetWindowText(text);
    // Characters outside ASCII show that the text passes through as UTF-16 unchanged. The space
    // after \x6587 also ends the escape.
    EXPECT_EQ(text, L"\x4E2D\x6587 text");
    // The edit control reports its text limit, which is above 0, whereas DefWindowProc would
    // answer 0. The message therefore reached the control's own procedure.
    EXPECT_EQ(edit.SendMessage(EM_GETLIMITTEXT) > 0, true);
}

TEST(WndTest, HandleMapsGivePermanentObjectsEverywhereAndTemporaryOnesPerThread)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);

    // The permanent object is found from any thread.
    CWnd* seenElsewhere = nullptr;
    // The join comes before the result is read, so the other thread has finished writing
    // seenElsewhere.
    std::thread([&] { seenElsewhere = CWnd::FromHandle(wnd.m_hWnd); }).join();
    EXPECT_EQ(seenElsewhere, &wnd);

    // A window nobody wraps gets one temporary object until the map is emptied.
    HWND foreign = CreateChild(L"STATIC", 104, wnd);
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, foreign);
    // The second lookup must return the same object, not a second wrapper for the same handle.
    EXPECT_EQ(CWnd::FromHandle(foreign), temp);
    // A temporary object does not count as permanent, so this lookup finds nothing although
    // FromHandle just succeeded.
    EXPECT_EQ(CWnd::FromHandlePermanent(foreign), nullptr);
    EXPECT_EQ(wnd.GetDlgItem(104), temp);
    // From here on temp is dangling; only the raw handle may still be used.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(foreign));  // the window outlives its temporary object
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

TEST(WndTest, AttachDetachAndSubclassOnlyOneObjectPerWindow)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    HWND hEdit = CreateChild(L"EDIT", kEditReflectEx, parent);
    // Read before subclassing, as the reference for two checks: m_pfnSuper must hold this
    // procedure, and unsubclassing must put it back.
    auto original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hEdit, GWLP_WNDPROC));

    CWatchedEdit edit(TRUE);
    ASSERT_TRUE(edit.SubclassDlgItem(kEditReflectEx, &parent));
    EXPECT_EQ(edit.presubclassed, 1);
    EXPECT_EQ(edit.m_pfnSuper, original);
    CWatchedEdit second(TRUE);
    // The window already has a permanent object, so the second one is refused and must stay
    // without a handle. Otherwise two destructors would claim one window.
    EXPECT_FALSE(second.SubclassWindow(hEdit));
    EXPECT_EQ(second.m_hWnd, nullptr);

    EXPECT_EQ(edit.UnsubclassWindow(), hEdit);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hEdit, GWLP_WNDPROC)), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);

    CWnd attached;
    EXPECT_TRUE(attached.Attach(hEdit));
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), &attached);
    // Detaching before the end of the test gives up the handle, so the destructor of attached does
    // not take the control down with it.
    EXPECT_EQ(attached.Detach(), hEdit);
    // No control has id 999, so there is nothing to subclass and the answer is FALSE.
    EXPECT_FALSE(CWatchedEdit(TRUE).SubclassDlgItem(999, &parent));
}

TEST(WndTest, SubclassedEditGetsTypedTextAndItsReflectedChange)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    // Three typed letters make three EN_CHANGE notifications, so the parent counts 3 when they are
    // passed on and 0 when they are kept.
    struct Case {
        BOOL passOn;
        int parentChanges;
    };
    // The EX form answering FALSE lets the parent see EN_CHANGE as well.
    for (Case c : {Case{TRUE, 3}, Case{FALSE, 0}}) {
        SCOPED_TRACE(c.passOn ? "reflect EX answering FALSE" : "reflect EX answering TRUE");
        HWND hEdit = CreateChild(L"EDIT", kEditReflectEx, parent);
        CWatchedEdit edit(c.passOn);
        ASSERT_TRUE(edit.SubclassWindow(hEdit));
        parent.enChanges = 0;
        edit.SetFocus();
        TypeText(edit.m_hWnd, L"abc");
        CString text;
        // The text is read again on each check because the letters come in one by one while the
        // queue is pumped.
        ASSERT_TRUE(PumpUntil([&] {
            edit.GetWindowText(text);
            return text == L"abc";
        })) << "typed text never arrived: \"" << std::wstring(text.GetString()).size() << "\"";
        EXPECT_EQ(edit.chars, 3);  // the map saw each WM_CHAR, Default() inserted it
        EXPECT_EQ(edit.ownChanges, 3);
        EXPECT_EQ(parent.enChanges, c.parentChanges);
        // The next round makes a control with the same id under the same parent, so this one has
        // to be gone first.
        edit.DestroyWindow();
    }
}

TEST(WndTest, PlainReflectionKeepsTheNotificationFromTheParent)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    CPlainReflectEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(CreateChild(L"EDIT", kEditReflect, parent)));
    edit.SetWindowText(L"x");
    // A single-line edit sends EN_CHANGE from within the setting of its text, so the count is
    // ready without pumping messages.
    EXPECT_EQ(edit.ownChanges, 1);
    EXPECT_EQ(parent.enChanges, 0);
    // Without an object on the control, the parent's entry answers.
    edit.UnsubclassWindow();
    ::SetWindowTextW(::GetDlgItem(parent.m_hWnd, kEditReflect), L"y");
    EXPECT_EQ(parent.enChanges, 1);
}

TEST(WndTest, CustomDrawReflectedToListIsNotSeenByParent)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    // The list view class must be registered before CreateChild uses it, or the window could not
    // be created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    HWND hList = CreateChild(WC_LISTVIEWW, kList, parent, LVS_REPORT);
    ::MoveWindow(hList, 10, 10, 300, 200, TRUE);
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    // The structure's text pointer is not const because it also serves for reading text back; an
    // insert only reads from it.
    column.pszText = const_cast<wchar_t*>(L"Name");
    ::SendMessageW(hList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<wchar_t*>(L"row");
    ::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));

    CCustomDrawList list;
    ASSERT_TRUE(list.SubclassWindow(hList));
    list.RedrawWindow();
    // The result is not checked here: if 2000 ms pass without a notification, the expectation that
    // follows fails.
    PumpUntil([&] { return list.customDraws > 0; }, 2000);
    EXPECT_GT(list.customDraws, 0);
    EXPECT_EQ(parent.parentCustomDraws, 0);

    // Unsubclassed, the same notifications reach the parent's ON_NOTIFY.
    list.UnsubclassWindow();
    ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // RDW_UPDATENOW paints before the call returns, so the parent's count can be read at once.
    EXPECT_GT(parent.parentCustomDraws, 0);
}

TEST(WndTest, ReflectedCtlColorAnswersForTheControlAndNullLeavesItToTheParent)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    HWND hStatic = CreateChild(L"STATIC", 105, parent);
    CColouredStatic label;
    ASSERT_TRUE(label.SubclassWindow(hStatic));
    HDC hDC = ::GetDC(hStatic);
    // Sent to the parent, as a control does when about to paint. The lParam names the control,
    // which is how the parent finds the object to reflect the message to.
    LRESULT brush = ::SendMessageW(parent.m_hWnd, WM_CTLCOLORSTATIC,
        reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hStatic));
    EXPECT_EQ(brush, reinterpret_cast<LRESULT>(label.brush));
    EXPECT_EQ(label.kind, UINT(CTLCOLOR_STATIC));

    label.brush = nullptr;
    LRESULT fallback = ::SendMessageW(parent.m_hWnd, WM_CTLCOLORSTATIC,
        reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hStatic));
    // The parent has no entry for the message either, so the fallback must be the very brush
    // DefWindowProc gives.
    EXPECT_EQ(fallback, ::DefWindowProcW(parent.m_hWnd, WM_CTLCOLORSTATIC,
        reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hStatic)));
    ::ReleaseDC(hStatic, hDC);
}

TEST(WndTest, UserRegisteredAndCommandMessagesReachTheirEntries)
{
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    EXPECT_EQ(wnd.SendMessage(WM_APP + 7, 21), 42);
    EXPECT_EQ(wnd.SendMessage(CRecordingWnd::s_registeredMessage, 40, 2), 42);
    // A message without an entry reaches DefWindowProc.
    EXPECT_EQ(wnd.SendMessage(WM_APP + 8, 1, 1), 0);

    // A menu command runs; once its update handler disables it, it does not.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kTestCommand, 0));
    EXPECT_EQ(wnd.commands, 1);
    // The update handler is asked before a command is run. With Enable(false) the second
    // WM_COMMAND is dropped and the count stays at 1.
    wnd.commandEnabled = false;
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(kTestCommand, 0));
    EXPECT_EQ(wnd.commands, 1);
}

TEST(WndTest, RegisteredClassNamesAreStableAndShared)
{
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    LPCTSTR first = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    LPCTSTR again = AfxRegisterWndClass(CS_DBLCLKS, arrow);
    // This compares the pointers, not the text: the same style and cursor must give back the same
    // stored name.
    EXPECT_EQ(first, again);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(std::wstring(first).rfind(L"Afx:", 0), 0u);
    // Turned into strings to compare the contents: another style and no cursor must lead to
    // another class.
    EXPECT_NE(std::wstring(first), std::wstring(AfxRegisterWndClass(0)));
    WNDCLASSW info = {};
    EXPECT_TRUE(::GetClassInfoW(::GetModuleHandleW(nullptr), first, &info));
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS));
    EXPECT_EQ(info.hCursor, arrow);
}

TEST(WndTest, SafeHandleAndTreeHelpersOnNullAndChildren)
{
    CWnd* volatile none = nullptr;
    EXPECT_EQ(none->GetSafeHwnd(), nullptr);
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    HWND hStatic = CreateChild(L"STATIC", 106, parent);
    CWnd* child = CWnd::FromHandle(hStatic);
    EXPECT_EQ(child->GetParent(), &parent);
    EXPECT_EQ(child->GetTopLevelParent(), &parent);
    EXPECT_EQ(child->GetParentOwner(), &parent);
    EXPECT_EQ(child->GetOwner(), &parent);
    EXPECT_EQ(parent.GetDescendantWindow(106), child);
    // The lookups above go from the child to its parent's permanent object, and from the parent
    // back to the same temporary one.
    EXPECT_EQ(child->GetDlgCtrlID(), 106);
    // The answer says whether the style changed, not whether it is set: the first call adds
    // SS_NOTIFY, and the second finds it there and gives FALSE.
    EXPECT_TRUE(child->ModifyStyle(0, SS_NOTIFY));
    EXPECT_FALSE(child->ModifyStyle(0, SS_NOTIFY));
    EXPECT_TRUE(child->GetStyle() & SS_NOTIFY);
}

TEST(WndTest, ToolHitTestNamesTheVisibleChildUnderThePoint)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    HWND hButton = ::CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 10, 10, 80, 30,
        parent.m_hWnd, reinterpret_cast<HMENU>(107), ::GetModuleHandleW(nullptr), nullptr);
    HWND hEdit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 60, 80, 30,
        parent.m_hWnd, reinterpret_cast<HMENU>(108), ::GetModuleHandleW(nullptr), nullptr);
    ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 10, 110, 80, 30, parent.m_hWnd,
        reinterpret_cast<HMENU>(109), ::GetModuleHandleW(nullptr), nullptr);

    TOOLINFO info = {};
    info.cbSize = sizeof(info);
    // The hit is reported twice, by the returned id and in the structure. As TTF_IDISHWND says,
    // uId there holds the child's handle instead of its id.
    EXPECT_EQ(parent.OnToolHitTest(CPoint(20, 20), &info), 107);
    EXPECT_EQ(info.hwnd, parent.m_hWnd);
    EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(hButton));
    EXPECT_EQ(info.uFlags, UINT(TTF_IDISHWND));
    // The text is not copied into the structure; the tip control asks for it when it is about to
    // show the tip.
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW);

    TOOLINFO editInfo = {};
    editInfo.cbSize = sizeof(editInfo);
    EXPECT_EQ(parent.OnToolHitTest(CPoint(20, 70), &editInfo), 108);
    EXPECT_EQ(editInfo.uId, reinterpret_cast<UINT_PTR>(hEdit));
    // The edit control gets two flags more than the push button, though its tool is found the same
    // way.
    EXPECT_EQ(editInfo.uFlags & (TTF_NOTBUTTON | TTF_CENTERTIP), UINT(TTF_NOTBUTTON | TTF_CENTERTIP));
    // A hidden child and empty space have no tool.
    EXPECT_EQ(parent.OnToolHitTest(CPoint(20, 120), nullptr), -1);
    EXPECT_EQ(parent.OnToolHitTest(CPoint(300, 20), nullptr), -1);

    // A group box without an id, made first and so on top, frames a button:
    // the button is the tool, and the box alone is none.
    ::CreateWindowExW(0, L"BUTTON", L"frame", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 200, 0, 200, 200, parent.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(-1)), ::GetModuleHandleW(nullptr), nullptr);
    HWND hFramed = ::CreateWindowExW(0, L"BUTTON", L"f", WS_CHILD | WS_VISIBLE, 220, 20, 80, 30, parent.m_hWnd,
        reinterpret_cast<HMENU>(110), ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowPos(hFramed, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    TOOLINFO framedInfo = {};
    framedInfo.cbSize = sizeof(framedInfo);
    // The point lies in both the box (200 to 400 across, 0 to 200 down) and the button (220 to
    // 300, 20 to 50). Taking the topmost child alone would stop at the box.
    EXPECT_EQ(parent.OnToolHitTest(CPoint(230, 30), &framedInfo), 110);
    EXPECT_EQ(framedInfo.uId, reinterpret_cast<UINT_PTR>(hFramed));
    // Inside the box but clear of the button, so the box, which has no id to name, must give no
    // tool.
    EXPECT_EQ(parent.OnToolHitTest(CPoint(350, 150), nullptr), -1);
}

TEST(WndTest, CenterWindowCentresOnTheOwnerAndStaysOnTheScreen)
{
    CRecordingWnd owner;
    ASSERT_TRUE(owner.CreateTopLevel());  // 100,100 400x300
    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), L"popup", WS_POPUP | WS_VISIBLE, 0, 0,
        200, 100, owner.m_hWnd, nullptr));
    popup.CenterWindow();
    CRect rect;
    popup.GetWindowRect(&rect);
    // The owner's centre is 300,250. Half the popup's 200 by 100 taken off gives 200,200.
    EXPECT_EQ(rect.TopLeft(), CPoint(200, 200));

    // Centred on an owner at the screen's corner, it is kept inside the work area.
    owner.MoveWindow(-150, -150, 200, 200);
    // The owner's centre is now -50,-50, which would put the popup at -150,-100. Both coordinates
    // are then moved to the edge of the work area.
    popup.CenterWindow();
    popup.GetWindowRect(&rect);
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.left, work.left);
    EXPECT_EQ(rect.top, work.top);
    popup.DestroyWindow();
}

TEST(WndTest, RepositionBarsGivesTheBarsTheirRoomAndThePaneTheRest)
{
    constexpr UINT kBarId = 0xE805;
    constexpr UINT kPaneId = 0xE900;
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    CTopBar bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
        &parent, kBarId));
    HWND pane = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kPaneId)), ::GetModuleHandleW(nullptr), nullptr);
    CRect client;
    parent.GetClientRect(&client);

    // A query computes the rest (or the bars' total) and moves nothing.
    CRect rest;
    parent.RepositionBars(0, 0xFFFF, kPaneId, reposQuery, &rest);
    // The bar's strip is taken from the top of the client area although neither window has moved.
    EXPECT_EQ(rest, CRect(0, CTopBar::kHeight, client.right, client.bottom));
    parent.RepositionBars(0, 0xFFFF, kPaneId, reposQuery, &rest, nullptr, FALSE);
    // Without stretching, the rectangle carries the bars' total size instead of the rest: 0 wide,
    // since the bar adds no width, and 30 high.
    EXPECT_EQ(rest, CRect(0, 0, 0, CTopBar::kHeight));
    EXPECT_EQ(RectInParent(bar.m_hWnd), CRect(0, 0, 10, 10));
    EXPECT_EQ(RectInParent(pane), CRect(0, 0, 10, 10));

    parent.RepositionBars(0, 0xFFFF, kPaneId);
    EXPECT_EQ(RectInParent(bar.m_hWnd), CRect(0, 0, client.right, CTopBar::kHeight));
    EXPECT_EQ(RectInParent(pane), CRect(0, CTopBar::kHeight, client.right, client.bottom));

    // Extra borders are kept around the pane; bars outside the ids are left out.
    CRect borders(5, 6, 7, 8);
    // The range ends one below the bar's id, so the bar is not asked for its strip: the pane
    // starts at 6, where it would start at 36 with the bar counted.
    parent.RepositionBars(0, kBarId - 1, kPaneId, reposExtra, &borders);
    EXPECT_EQ(RectInParent(pane), CRect(5, 6, client.right - 7, client.bottom - 8));
}

namespace {

// Update handlers for the controls of UpdateDialogControls.
class CUpdatingTarget : public CCmdTarget {
protected:
    // Empty on purpose: the mere existence of a command handler is what keeps button 108 enabled.
    afx_msg void OnCommand108() {}
    afx_msg void OnUpdate107(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdate109(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdatingTarget, CCmdTarget)
    ON_COMMAND(108, OnCommand108)
    ON_UPDATE_COMMAND_UI(107, OnUpdate107)
    ON_UPDATE_COMMAND_UI(109, OnUpdate109)
END_MESSAGE_MAP()

} // namespace

TEST(WndTest, UpdateDialogControlsAsksTheTargetForEachControl)
{
    CRecordingWnd parent;
    ASSERT_TRUE(parent.CreateTopLevel());
    auto make = [&](const wchar_t* cls, DWORD style, int id) {
        // The id sets the row, 107 at y 40 and 111 at y 160, and is what the target's map is asked
        // about.
        return ::CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, 10, 10 + 30 * (id - 106),
            80, 25, parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
            ::GetModuleHandleW(nullptr), nullptr);
    };
    HWND disabled = make(L"BUTTON", BS_PUSHBUTTON, 107);
    HWND handled = make(L"BUTTON", BS_PUSHBUTTON, 108);
    HWND checked = make(L"BUTTON", BS_AUTOCHECKBOX, 109);
    HWND unhandled = make(L"BUTTON", BS_PUSHBUTTON, 110);
    HWND edit = make(L"EDIT", 0, 111);
    CUpdatingTarget target;
    // TRUE asks for push buttons without a handler to be disabled. With the target's map, 107 is
    // disabled by its update handler and 110 for having none.
    parent.UpdateDialogControls(&target, TRUE);
    EXPECT_FALSE(::IsWindowEnabled(disabled));
    EXPECT_TRUE(::IsWindowEnabled(handled));
    EXPECT_EQ(::SendMessageW(checked, BM_GETCHECK, 0, 0), BST_CHECKED);
    // A push button without any handler stands for a command nobody runs.
    EXPECT_FALSE(::IsWindowEnabled(unhandled));
    // An edit control without a handler stays enabled, as it does not stand for a command.
    EXPECT_TRUE(::IsWindowEnabled(edit));
}

namespace {

// A window whose map answers the idle update, counting them; it may destroy
// another window when it gets one.
class CIdleCountingWnd : public CWnd {
public:
    int updates = 0;
    CWnd* destroyOnUpdate = nullptr;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM)
    {
        ++updates;
        // The handle is checked as well, so a later update does not try to destroy the same window
        // again.
        if (destroyOnUpdate != nullptr && destroyOnUpdate->m_hWnd != nullptr)
            destroyOnUpdate->DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CIdleCountingWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

// A window without an entry for it, counting what reaches its procedure.
class CIdleIgnoringWnd : public CWnd {
public:
    int updates = 0;

protected:
    // Counted here, ahead of the map, because a window without an entry has no handler to count
    // in. Any idle update sent to it would show up, even though nothing answers it.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_IDLEUPDATECMDUI)
            ++updates;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

double CounterMs()
{
    LARGE_INTEGER frequency, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    // Ticks become milliseconds: at 10,000,000 ticks a second, 25,000 ticks are 2.5 ms. The
    // starting point is arbitrary, so only the difference of two readings means something.
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The least of "runs" timings of "work", in ms.
double LeastMs(int runs, const std::function<void()>& work)
{
    // Starts above any real timing, so the first run replaces it. With runs at 0 this value would
    // be returned.
    double least = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = CounterMs();
        work();
        // Other load on the machine can only lengthen a run, so the shortest one comes closest to
        // the true cost.
        least = std::min(least, CounterMs() - start);
    }
    return least;
}

} // namespace

// The idle update reaches every descendant whose map answers it, however
// deep, and nothing else: not a window of the same tree without an entry,
// not a window elsewhere, not one an earlier update destroyed.
TEST(WndTest, IdleUpdateReachesTheDescendantsThatAnswerIt)
{
    CRecordingWnd frame;
    ASSERT_TRUE(frame.CreateTopLevel());
    const LPCTSTR cls = AfxRegisterWndClass(0);
    CIdleCountingWnd bar, nested, doomed, outside;
    CIdleIgnoringWnd container;
    ASSERT_TRUE(bar.Create(cls, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, 201));
    ASSERT_TRUE(container.Create(cls, L"", WS_CHILD, CRect(0, 30, 200, 200), &frame, 202));
    ASSERT_TRUE(nested.Create(cls, L"", WS_CHILD, CRect(0, 0, 50, 50), &container, 203));
    ASSERT_TRUE(doomed.Create(cls, L"", WS_CHILD, CRect(0, 60, 50, 90), &container, 204));
    ASSERT_TRUE(outside.CreateEx(0, cls, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The bar lies nearer the frame than the doomed window: it goes first.
    bar.destroyOnUpdate = &doomed;

    frame.SendIdleUpdateToDescendants(TRUE);
    EXPECT_EQ(bar.updates, 1);
    EXPECT_EQ(nested.updates, 1);  // hidden, two levels down: its own handler decides
    // Its window was alive when the pass began and was destroyed by the bar's handler, so the pass
    // must notice that before delivering to it.
    EXPECT_EQ(doomed.updates, 0);
    // The container is passed over for want of an entry, yet the search still goes through it to
    // reach the nested window.
    EXPECT_EQ(container.updates, 0);
    EXPECT_EQ(outside.updates, 0);
    outside.DestroyWindow();
}

// A pass costs the windows that answer it, not the windows that exist:
// thousands of plain children (a wall's pictures) add next to nothing,
// where walking the system's tree over them once costs a round trip to the
// window server each. Both timed here, under the same load.
TEST(WndTest, IdleUpdateCostDoesNotGrowWithPlainWindows)
{
    CRecordingWnd frame;
    ASSERT_TRUE(frame.CreateTopLevel());
    CIdleCountingWnd bar;
    ASSERT_TRUE(bar.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &frame, 201));
    HWND holder = CreateChild(L"STATIC", 100, frame);
    // Hidden and of no size, these children need no painting; they exist to make the window tree
    // large.
    for (int i = 0; i < 2000; ++i)
        ASSERT_NE(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 0, 0, holder, nullptr,
                      ::GetModuleHandleW(nullptr), nullptr),
            nullptr);
    const double pass = LeastMs(5, [&] { frame.SendIdleUpdateToDescendants(TRUE); });
    const double sweep = LeastMs(5, [&] {
        // The body is empty because the GetWindow calls are themselves the cost being measured.
        for (HWND hWnd = ::GetTopWindow(holder); hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        }
    });
    // Five timed passes reach the bar at least five times, which rules out a pass that is fast
    // because it does nothing.
    EXPECT_GE(bar.updates, 5);
    // A ratio holds on slow and fast machines alike where a fixed limit would not: with a walk of
    // 2 ms, the pass must stay under 0.5 ms.
    EXPECT_LT(pass, sweep / 4) << "idle pass " << pass << " ms, one walk over the children " << sweep << " ms";
}
