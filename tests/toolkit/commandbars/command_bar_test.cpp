// A command bar window in a host frame: idle command-UI updates from the
// frame's handlers, the pending layout, the printed image of a disabled
// button, accessibility through WM_GETOBJECT, help hit tests, status texts
// and the site's keyboard cues.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/core/CmdTarget.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/WindowMessages.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"

using toolkittest::PixelCanvas;

namespace {

// The interface id of IAccessible. The accessibility test passes it when it asks for the bar's
// object and again when it queries a single control for its own object.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const UINT kBarId = 59400;

// The frame whose update handlers decide the buttons' states; it records
// the commands and status texts it receives.
class HostFrame : public CFrameWnd {
public:
    // Read by OnUpdateSecond at each idle update, so changing it has no effect on the second
    // button until the next WM_IDLEUPDATECMDUI reaches a visible bar.
    BOOL disableSecond = TRUE;
    int commands = 0;
    int lastCommand = 0;
    CString statusText;
    int pops = 0;

protected:
    void OnUpdateFirst(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateSecond(CCmdUI* pCmdUI) { pCmdUI->Enable(!disableSecond); }
    void OnUpdateThird(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnCommandAny(UINT nID)
    {
        ++commands;
        lastCommand = static_cast<int>(nID);
    }
    // The text comes in lParam and wParam is ignored, so the tests see the last string sent and
    // not how many were sent.
    LRESULT OnSetMessageString(WPARAM, LPARAM lParam)
    {
        statusText = reinterpret_cast<LPCWSTR>(lParam);
        return 0;
    }
    LRESULT OnPopMessageString(WPARAM, LPARAM)
    {
        ++pops;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

// Ids 101 to 103 are the ones SetUp gives the three buttons (101 + i). Each has its own update
// entry, while a single range entry takes all their commands, so OnCommandAny needs the id to tell
// them apart. A button added with another id needs entries here as well.
BEGIN_MESSAGE_MAP(HostFrame, CFrameWnd)
    ON_UPDATE_COMMAND_UI(101, OnUpdateFirst)
    ON_UPDATE_COMMAND_UI(102, OnUpdateSecond)
    ON_UPDATE_COMMAND_UI(103, OnUpdateThird)
    ON_COMMAND_RANGE(101, 103, OnCommandAny)
    ON_MESSAGE(0x0362, OnSetMessageString)
    ON_MESSAGE(0x0375, OnPopMessageString)
END_MESSAGE_MAP()

// Counts the layouts the idle update runs.
class CountingBar : public CKitCommandBar {
public:
    // Replaces the base layout without calling it: the controls are laid out in one row over the
    // client width. LM_COMMIT keeps the result, which is what gives the controls the rectangles
    // that the tests read with GetRect.
    void Relayout() override
    {
        ++relayouts;
        CClientDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        CRect borders = GetBorders();
        // The gripper takes room at the left, so its width is added to the left border and the
        // first control starts after it. SetUp uses bar style 0, so this applies only in the test
        // that sets the gripper style.
        if ((GetBarStyle() & KIT_BARSTYLE_GRIPPER) != 0)
            borders.left += GetPaintManager()->DrawFloatingBarCaption(&dc, this, FALSE).cx;
        GetControls()->CalcLayout(&dc, rc.Width(), LM_HORZ | LM_HORZDOCK | LM_COMMIT, borders);
    }
    int relayouts = 0;
};

// Each test gets a fresh frame, site and bar. The bar and the site are reference counted:
// destroying the bar's window does not free the bar, which is why TearDown destroys the window
// first and then releases the object. The site goes last, after the bar and the frame that use it.
class CommandBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame->Create(nullptr, L"command bars", WS_POPUP | WS_VISIBLE, CRect(40, 40, 440, 240)));
        site = new CKitCommandBarSite(frame);
        // The site is set before CreateEx, since a bar picks up what the site offers while its
        // window is made, as the tooltip context test shows.
        bar->SetSite(site);
        bar->SetType(barTypeNormal);
        bar->SetPositionValue(barTop);
        bar->SetBarStyle(0);
        bar->SetTitle(L"Standard");
        const wchar_t* captions[] = {L"&One", L"&Two", L"T&hree"};
        for (int i = 0; i < 3; ++i) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, 101 + i);
            control->SetCaption(captions[i]);
            control->SetStyle(ButtonStyleCaption);
            // Only the first button has a description, and the status text test selects that one.
            control->SetDescription(i == 0 ? L"The first command" : L"");
        }
        ASSERT_TRUE(bar->CreateEx(0, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"Standard",
            WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), frame, kBarId));
    }
    void TearDown() override
    {
        bar->DestroyWindow();
        bar->InternalRelease();
        frame->DestroyWindow();
        site->InternalRelease();
    }

    HostFrame* frame = new HostFrame();
    CKitCommandBarSite* site = nullptr;
    CountingBar* bar = new CountingBar();
};

// Pixels inside a rectangle of the canvas that pass a test.
template <class Test>
int CountPixels(const PixelCanvas& canvas, const CRect& rc, Test test)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += test(canvas.At(x, y)) ? 1 : 0;
    return n;
}

// Text pixels are smoothed: dark means all channels well below the grey
// text colour.
bool IsDark(COLORREF c)
{
    return GetRValue(c) < 0x50 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50;
}

TEST_F(CommandBarTest, IdleUpdateTakesTheFramesStatesAndRunsThePendingLayoutOnce)
{
    EXPECT_TRUE(bar->IsLayoutPending());  // the controls changed
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar->GetControl(0)->GetEnabled());
    EXPECT_EQ(0, bar->GetControl(1)->GetEnabled());
    EXPECT_EQ(1, bar->GetControl(2)->GetChecked());
    // The first idle update both fetches the states and runs the layout, which clears the pending
    // flag. The second one finds nothing pending, so the count stays at 1.
    EXPECT_EQ(1, bar->relayouts);
    EXPECT_FALSE(bar->IsLayoutPending());
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar->relayouts);

    frame->disableSecond = FALSE;
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar->GetControl(1)->GetEnabled());

    // A hidden bar is not updated.
    frame->disableSecond = TRUE;
    // The frame now wants the second button disabled, but it was last enabled. Its state still
    // being 1 after the message shows that the hidden bar did not ask the frame.
    bar->ShowWindow(SW_HIDE);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(1, bar->GetControl(1)->GetEnabled());
}

TEST_F(CommandBarTest, PrintedImageShowsTheDisabledButtonDisabled)
{
    // The idle update comes first because it disables the second button and lays the controls out.
    // Without it the rectangles read below would not be those of a finished layout.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CRect rcClient;
    bar->GetClientRect(&rcClient);
    PixelCanvas canvas(rcClient.Width(), rcClient.Height());
    // The bar draws into the canvas whose device context is passed in wParam, so windows lying
    // over the frame cannot disturb the pixels.
    EXPECT_EQ(1, bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT));
    testsupport::SavePixels(canvas.Pixels(), "command_bar_disabled");

    CKitPaintManager* pm = bar->GetPaintManager();
    const COLORREF face = pm->GetColor(COLOR_BTNFACE), grey = pm->GetColor(COLOR_GRAYTEXT);
    const CRect enabled = bar->GetControl(0)->GetRect(), disabled = bar->GetControl(1)->GetRect();
    // These two checks give the zero count below its meaning: an empty rectangle would hold no
    // dark pixels anyway, and a dark grey text colour would make a properly greyed caption fail.
    ASSERT_FALSE(disabled.IsRectEmpty());
    ASSERT_FALSE(IsDark(grey));
    EXPECT_GT(CountPixels(canvas, enabled, IsDark), 10);
    EXPECT_EQ(0, CountPixels(canvas, disabled, IsDark));
    // The disabled caption is there, in grey with its light embossing.
    EXPECT_GT(CountPixels(canvas, disabled, [&](COLORREF c) { return c != face; }), 20);
    EXPECT_GT(CountPixels(canvas, disabled, [&](COLORREF c) { return c == grey; }), 0);
    // The face around the captions is the button face.
    EXPECT_EQ(pm->GetColor(COLOR_BTNFACE), canvas.At(rcClient.right - 5, rcClient.bottom / 2));
}

TEST_F(CommandBarTest, AccessibleObjectsOfTheBarAndItsControls)
{
    IAccessible* acc = nullptr;
    ASSERT_EQ(S_OK, bar->AccessibleObjectFromWindow(bar->m_hWnd, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
        reinterpret_cast<void**>(&acc)));
    ASSERT_NE(nullptr, acc);
    long count = 0;
    EXPECT_EQ(S_OK, acc->get_accChildCount(&count));
    EXPECT_EQ(3, count);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    ASSERT_EQ(S_OK, acc->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_TOOLBAR, role.lVal);
    VARIANT child = self;
    // Child ids start at 1, so child 1 is GetControl(0). Id 0 is CHILDID_SELF, the object itself.
    child.lVal = 1;
    ASSERT_EQ(S_OK, acc->get_accRole(child, &role));
    EXPECT_EQ(ROLE_SYSTEM_MENUITEM, role.lVal);
    BSTR name = nullptr;
    ASSERT_EQ(S_OK, acc->get_accName(child, &name));
    EXPECT_STREQ(L"One", name);
    ::SysFreeString(name);

    // The same button answers differently by the road taken: as a child of the bar it is a menu
    // item, through its own object a push button.
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(S_OK, acc->get_accChild(child, &dispatch));
    IAccessible* control = nullptr;
    ASSERT_EQ(S_OK, dispatch->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&control)));
    ASSERT_EQ(S_OK, control->get_accRole(self, &role));
    EXPECT_EQ(ROLE_SYSTEM_PUSHBUTTON, role.lVal);
    BSTR key = nullptr;
    ASSERT_EQ(S_OK, control->get_accKeyboardShortcut(self, &key));
    EXPECT_STREQ(L"O", key);
    ::SysFreeString(key);
    // Only mnemonic ampersands go from the name: a doubled one is a literal
    // ampersand of the caption.
    bar->GetControl(0)->SetCaption(L"Save && &Exit");
    // The object was fetched before the caption changed, yet it gives the new name, so it reads
    // the caption when asked. In "Save && &Exit" the first pair becomes one ampersand and the
    // single one before E marks the key.
    ASSERT_EQ(S_OK, control->get_accName(self, &name));
    EXPECT_STREQ(L"Save & Exit", name);
    ::SysFreeString(name);
    ASSERT_EQ(S_OK, control->get_accKeyboardShortcut(self, &key));
    EXPECT_STREQ(L"E", key);
    ::SysFreeString(key);
    VARIANT bad = self;
    // With three controls the valid child ids run from 0 to 3, so 5 must be refused.
    bad.lVal = 5;
    EXPECT_EQ(E_INVALIDARG, acc->get_accRole(bad, &role));
    control->Release();
    dispatch->Release();
    acc->Release();
}

TEST_F(CommandBarTest, HelpHitTestAnswersForControlsAndEmptySpace)
{
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    const CRect rc = bar->GetControl(0)->GetRect();
    // The answer for a control is 0x10000 plus its command id, here 65536 + 101 = 65637. The point
    // is in client coordinates.
    EXPECT_EQ(0x10000 + 101, bar->SendMessage(0x0366, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y)));
    // A help id of its own takes the place of the command id in the answer.
    bar->GetControl(0)->SetHelpId(7);
    EXPECT_EQ(0x10000 + 7, bar->SendMessage(0x0366, 0, MAKELPARAM(rc.CenterPoint().x, rc.CenterPoint().y)));
    // The point (295, 15) lies beyond the last button, so the bar answers for itself with 0x50000
    // plus its window id. Once that id is 0 the answer is plain 0, without the 0x50000.
    EXPECT_EQ(0x50000 + static_cast<LRESULT>(kBarId), bar->SendMessage(0x0366, 0, MAKELPARAM(295, 15)));
    bar->SetDlgCtrlID(0);
    EXPECT_EQ(0, bar->SendMessage(0x0366, 0, MAKELPARAM(295, 15)));
}

TEST_F(CommandBarTest, ExecutingSendsTheCommandAndSelectingShowsTheDescription)
{
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    bar->GetControl(2)->OnExecute();
    EXPECT_EQ(1, frame->commands);
    EXPECT_EQ(103, frame->lastCommand);
    EXPECT_EQ(0, bar->GetControl(2)->GetPressed());
    // Executing also enters the command id in the site's record of used commands.
    EXPECT_TRUE(site->GetOptions()->mapUsedCommands.count(103) == 1);

    // Selecting a control sends its description to the frame and makes its command id the site's
    // help id. Index -1 selects nothing: the frame is told to pop the text and the help id returns
    // to 0.
    bar->SetHotIndex(0, FALSE);
    EXPECT_EQ(CString(L"The first command"), frame->statusText);
    EXPECT_EQ(101u, site->GetHelpId());
    bar->SetHotIndex(-1, FALSE);
    EXPECT_GE(frame->pops, 1);
    EXPECT_EQ(0u, site->GetHelpId());
}

TEST_F(CommandBarTest, SiteRegistersBarWindowsAndShowsCuesOnlyInHideCuesMode)
{
    EXPECT_TRUE(site->IsBarRegistered(bar));
    EXPECT_TRUE(bar->AreKeyboardCuesShown());
    EXPECT_FALSE(site->ShowKeyboardCues(FALSE));  // hide-cues mode is off
    EXPECT_TRUE(bar->AreKeyboardCuesShown());
    site->SetHideKeyboardCuesMode(TRUE);
    EXPECT_TRUE(site->ShowKeyboardCues(FALSE));
    EXPECT_FALSE(bar->AreKeyboardCuesShown());
    // Destroying the window is enough to leave the site's register, although the bar object lives
    // on until TearDown releases it.
    bar->DestroyWindow();
    EXPECT_FALSE(site->IsBarRegistered(bar));
}

TEST_F(CommandBarTest, GripperAndSeparatorsOnlyBetweenVisibleControls)
{
    // The first visible control begins a group but gets no separator; the
    // third does.
    bar->SetBarStyle(KIT_BARSTYLE_GRIPPER);
    bar->GetControl(0)->SetVisible(FALSE);
    bar->GetControl(1)->SetBeginGroup(TRUE);
    bar->GetControl(2)->SetBeginGroup(TRUE);
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    CRect rcClient;
    bar->GetClientRect(&rcClient);
    PixelCanvas canvas(rcClient.Width(), rcClient.Height());
    bar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Handle()), PRF_CLIENT);
    testsupport::SavePixels(canvas.Pixels(), "command_bar_separators");

    CKitPaintManager* pm = bar->GetPaintManager();
    const COLORREF face = pm->GetColor(COLOR_BTNFACE), shadow = pm->GetColor(COLOR_BTNSHADOW);
    const CRect second = bar->GetControl(1)->GetRect(), third = bar->GetControl(2)->GetRect();
    const int middle = second.CenterPoint().y;
    EXPECT_EQ(pm->GetColor(COLOR_BTNHIGHLIGHT), canvas.At(3, middle));  // the gripper's raised bar
    EXPECT_EQ(shadow, canvas.At(5, middle));
    // A separator is a shadow column 4 pixels left of its control with a highlight column right
    // after it. Plain face colour at that place means that the second button, now the first
    // visible one, has none.
    EXPECT_EQ(face, canvas.At(second.left - 4, middle));
    EXPECT_EQ(shadow, canvas.At(third.left - 4, middle));
    EXPECT_EQ(pm->GetColor(COLOR_BTNHIGHLIGHT), canvas.At(third.left - 3, middle));
    EXPECT_GT(second.left, 6);  // after the gripper
}

TEST_F(CommandBarTest, RedrawWhileLockedHappensOnceAtTheUnlock)
{
    // The layout and any waiting paint are finished first. An update region left over from SetUp
    // would otherwise make the check under the lock fail.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    testsupport::PumpMessages();
    bar->LockRedraw();
    bar->Redraw();
    EXPECT_NE(0u, bar->GetInternalFlags() & KIT_BAR_REDRAWPENDING);
    EXPECT_FALSE(::GetUpdateRect(bar->m_hWnd, nullptr, FALSE));
    // While locked, Redraw only sets the pending flag and invalidates nothing. The unlock clears
    // the flag and turns it into one invalidation.
    bar->UnlockRedraw();
    EXPECT_EQ(0u, bar->GetInternalFlags() & KIT_BAR_REDRAWPENDING);
    EXPECT_TRUE(::GetUpdateRect(bar->m_hWnd, nullptr, FALSE));
}

TEST_F(CommandBarTest, CaptionColoursFollowThePartTheyStandOn)
{
    CKitPaintManager* pm = bar->GetPaintManager();
    const COLORREF text = pm->GetColor(COLOR_BTNTEXT), grey = pm->GetColor(COLOR_GRAYTEXT);
    CKitControl* split = bar->GetControls()->Add(ControlTypeSplitButtonPopup, 0);
    struct Row {
        // The rows show how the value works for a split button: 4 leaves the command part enabled
        // and the arrow part disabled, 5 the reverse, and 0 disables both. The caption takes the
        // colour of the part it stands on, so the same value gives opposite colours in the two
        // styles.
        int style, enabled;
        COLORREF expected;
    };
    const Row rows[] = {
        {ButtonStyleIconAndCaption, 5, grey},  // the command part is disabled
        {ButtonStyleIconAndCaption, 4, text},
        {ButtonStyleIconAndCaptionBelow, 4, grey},  // the caption stands on the arrow part
        {ButtonStyleIconAndCaptionBelow, 5, text},
        {ButtonStyleIconAndCaption, 0, grey},
    };
    for (const Row& row : rows) {
        split->SetStyle(row.style);
        split->SetEnabled(row.enabled);
        EXPECT_EQ(row.expected, pm->GetControlTextColor(split)) << row.style << " " << row.enabled;
    }
}

TEST_F(CommandBarTest, DisabledTextIsEmbossedOnlyWhenNotSelected)
{
    CKitPaintManager* pm = bar->GetPaintManager();
    const COLORREF light = pm->GetColor(COLOR_BTNHIGHLIGHT);
    // Counts highlight-coloured pixels after drawing a disabled text on plain button face. The
    // grey text itself adds none, so whatever is counted comes from the embossing.
    auto lightPixels = [&](BOOL selected, BOOL emboss) {
        PixelCanvas canvas(80, 24, pm->GetColor(COLOR_BTNFACE));
        pm->m_bEmbossedDisabledText = emboss;
        canvas.DC()->SetBkMode(TRANSPARENT);
        CFont* old = canvas.DC()->SelectObject(pm->GetRegularFont());
        canvas.DC()->SetTextColor(pm->GetColor(COLOR_GRAYTEXT));
        pm->DrawControlText(canvas.DC(), L"Disabled", CRect(2, 0, 78, 24), 0, TRUE, selected, FALSE);
        // The old font goes back before the canvas is destroyed, so that its device context does
        // not end with the paint manager's font still selected.
        canvas.DC()->SelectObject(old);
        int n = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 80; ++x)
                n += canvas.At(x, y) == light;
        return n;
    };
    EXPECT_GT(lightPixels(FALSE, TRUE), 5);
    EXPECT_EQ(0, lightPixels(TRUE, TRUE));
    EXPECT_EQ(0, lightPixels(FALSE, FALSE));
    // The last call left embossing off in the bar's paint manager, so it is switched on again.
    pm->m_bEmbossedDisabledText = TRUE;
}

TEST_F(CommandBarTest, NewBarTakesTheSitesTooltipContext)
{
    CKitToolTipContext* context = new CKitToolTipContext();
    site->SetToolTipContext(context);
    CKitCommandBar* other = new CKitCommandBar();
    other->SetSite(site);
    ASSERT_TRUE(other->CreateEx(0, AfxRegisterWndClass(0), L"Other", WS_CHILD, CRect(0, 40, 100, 60), frame, 2));
    EXPECT_EQ(context, other->GetToolTipContext());
    // The creating reference passed to the site with SetToolTipContext, so the test releases
    // nothing itself. Creating the bar's window added the second reference, and releasing the bar
    // brings the count back to 1.
    EXPECT_EQ(2, context->m_dwRef);  // the site's and the bar's
    other->DestroyWindow();
    other->InternalRelease();
    EXPECT_EQ(1, context->m_dwRef);
}

TEST_F(CommandBarTest, ControlStateForAccessibility)
{
    // The unavailable and checked states expected below come from the frame's update handlers, so
    // this message has to run first.
    bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state;
    struct Row {
        int index;
        long expected;
    };
    bar->SetHotIndex(0, FALSE);
    const Row rows[] = {
        {0, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_HOTTRACKED | STATE_SYSTEM_FOCUSED | STATE_SYSTEM_SELECTED},
        {1, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_UNAVAILABLE},
        {2, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
    };
    for (const Row& row : rows) {
        ASSERT_EQ(S_OK, bar->GetControl(row.index)->GetAccessibleState(self, &state));
        EXPECT_EQ(row.expected, state.lVal) << row.index;
    }
    bar->GetControl(2)->SetVisible(FALSE);
    // Only the one bit is tested, since hiding the control leaves the rest of its state open.
    bar->GetControl(2)->GetAccessibleState(self, &state);
    EXPECT_NE(0, state.lVal & STATE_SYSTEM_INVISIBLE);

    // The control's own hit test: itself inside its rectangle.
    CRect rc = bar->GetControl(0)->GetRect();
    // The hit test takes screen coordinates, so the client rectangle is converted first. A control
    // answers only for its own rectangle: 40 pixels past its right edge is S_FALSE, even if a
    // neighbour stands there.
    bar->ClientToScreen(&rc);
    VARIANT hit;
    EXPECT_EQ(S_OK, bar->GetControl(0)->AccessibleHitTest(rc.left + 1, rc.top + 1, &hit));
    EXPECT_EQ(S_FALSE, bar->GetControl(0)->AccessibleHitTest(rc.right + 40, rc.top + 1, &hit));
    EXPECT_EQ(S_FALSE, bar->GetControl(0)->AccessibleHitTest(-500, -500, &hit));
}

} // namespace
