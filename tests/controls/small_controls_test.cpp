// The small own controls driven as real windows: the numeric edit's typed
// keys, the slider's release message, the button item's id message, the
// in-place edit's Enter and Esc messages, and the highlight list's colours.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "controls/BnItem.h"
#include "controls/MySliderCtrl.h"
#include "controls/NumberEdit.h"
#include "controls/RenameDlg.h"
#include "controls/ZelListCtrl.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"

using toolkittest::ControlsFixture;

namespace {

// Counts the messages the own controls send their parent.
class CCountingParent : public CWnd {
public:
    // Each counter starts at zero with a fresh fixture, so a test can check absolute counts
    // without resetting anything.
    int released = 0;
    WPARAM releasedWParam = 0;
    // -1 lies outside the 0 to 100 range the slider test sets, so it can only mean that no release
    // has arrived yet.
    int sliderPosAtRelease = -1;
    int bnItemMessages = 0;
    int escapes = 0;
    int returns = 0;

    // Overriding WindowProc catches the messages before MFC looks in any message map, so none has
    // to be declared here. The four counted messages end here with 0, and everything else goes on
    // to CWnd.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SLIDER_RELEASED:
            ++released;
            releasedWParam = wParam;
            // wParam holds the address of the slider object, which must still exist at this
            // moment. Its position is read inside the message, so the value kept is the one a
            // parent would see at release.
            sliderPosAtRelease = reinterpret_cast<CMySliderCtrl*>(wParam)->GetPos();
            return 0;
        // 0x1F5 is 501, the id the press-and-release test gives its item: the item uses its own id
        // as the message number. An item with another id, such as 498 or 499, is not counted here.
        case 0x1F5:
            ++bnItemMessages;
            return 0;
        case WM_INPLACE_EDIT_ESCAPE:
            ++escapes;
            return 0;
        case WM_INPLACE_EDIT_RETURN:
            ++returns;
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// Gives every test a visible host window that records what its controls report. The controls are
// locals of the test bodies, so they are destroyed before the host they point to.
class SmallControlsTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first, since the host is created as a child of the fixture's
        // parent window. If creation fails, the fatal assertion keeps the test body from running.
        ControlsFixture::SetUp();
        ASSERT_TRUE(host.Create(AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 540, 400), &parent, 1));
    }
    CCountingParent host;
};

} // namespace

TEST_F(SmallControlsTest, NumberEditFiltersTypedKeys)
{
    CNumberEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 200, 34), &host, 100));
    struct Case {
        const wchar_t* text;
        int selStart;
        int selEnd;
        wchar_t key;
        const wchar_t* expected;
        int caret;  // -1: not checked
    };
    // A refused key must also leave selected text standing: 'x' typed over the whole of "12" still
    // gives "12", while '7' in the same place gives "7".
    const Case cases[] = {
        {L"12", 2, 2, L'-', L"-12", 3},   // minus goes to the front, caret after the 2
        {L"-12", 3, 3, L'-', L"-12", -1}, // a second minus is dropped
        {L"", 0, 0, L'-', L"-", 1},       // a lone minus
        {L"12", 0, 0, L'-', L"-12", 1},   // at the start it is simply typed
        {L"5", 0, 0, L'0', L"05", 1},     // the text holds no zero yet: accepted
        {L"05", 0, 0, L'0', L"05", -1},   // a second leading zero is dropped
        {L"-0", 1, 1, L'0', L"-0", -1},   // right after the minus of "-0"
        {L"1.5", 3, 3, L'.', L"1.5", -1}, // one point only
        {L"1.5", 0, 3, L'.', L".", 1},    // whole text selected: replaced, point and all
        {L"12", 0, 2, L'7', L"7", 1},
        {L"12", 0, 2, L'x', L"12", -1},   // letters never
        {L"12", 2, 2, L'a', L"12", -1},
        {L"12", 2, 2, L'+', L"12", -1},
        {L"12", 2, 2, L'3', L"123", 3},
        {L"12", 2, 2, L'.', L"12.", 3},
        {L"", 0, 0, L'0', L"0", 1},
        {L"10", 2, 2, L'0', L"100", 3},   // zeros later in the number are fine
    };
    for (const Case& c : cases) {
        edit.SetWindowText(c.text);
        // The selection is set after the text, because replacing the text of an edit control
        // resets its selection.
        edit.SetSel(c.selStart, c.selEnd);
        // SendMessage returns only after the control has handled the key, so the text can be read
        // back at once without pumping.
        edit.SendMessage(WM_CHAR, c.key, 1);
        CString text;
        edit.GetWindowText(text);
        EXPECT_STREQ(c.expected, text.GetString()) << "text " << std::wstring(c.text).size() << " key " << char(c.key);
        if (c.caret >= 0) {
            int start = -1;
            int end = -1;
            edit.GetSel(start, end);
            // Both ends must equal the caret column: the key has to leave a bare caret and no
            // selection.
            EXPECT_EQ(c.caret, start);
            EXPECT_EQ(c.caret, end);
        }
    }
}

TEST_F(SmallControlsTest, SliderTellsItsParentOncePerRelease)
{
    CMySliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 60, 310, 90), &host, 101));
    slider.SetRange(0, 100);
    slider.SetPos(40);
    // The press lands near the right end of a control 300 wide, far from position 40, so the value
    // has to change before the button comes up.
    slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(250, 15));
    slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(260, 15));
    // Neither the press nor the drag may report a release.
    EXPECT_EQ(0, host.released);
    slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(260, 15));
    // Pumping lets a posted message arrive as well as a sent one, and would also bring in a
    // second, unwanted one before the count is checked.
    Pump();
    EXPECT_EQ(1, host.released);
    EXPECT_EQ(reinterpret_cast<WPARAM>(&slider), host.releasedWParam);
    EXPECT_NE(40, host.sliderPosAtRelease);  // the drag has moved it before the release
}

TEST_F(SmallControlsTest, BnItemSendsItsIdOnceWhereverReleased)
{
    CBnItem item;
    // Create takes no rectangle, so the bounds must be set before it. They are given as left, top,
    // width and height: 20 + 48 = 68 and 120 + 32 = 152 make the rectangle expected below.
    item.SetBounds(20, 120, 48, 32);
    item.SetImages(391, 391, 391, 391);
    ASSERT_TRUE(item.Create(WS_CHILD | WS_VISIBLE, &host, 501));
    CRect rect;
    item.GetWindowRect(&rect);
    host.ScreenToClient(&rect);
    EXPECT_EQ(CRect(20, 120, 68, 152), rect);

    item.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(CBnItem::StatePressed, item.GetState());
    // With the capture held, Windows keeps sending mouse input to the item when the pointer leaves
    // it, so a release outside still ends the press.
    EXPECT_EQ(item.m_hWnd, ::GetCapture());
    item.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 200));  // outside
    EXPECT_EQ(CBnItem::StatePressed, item.GetState());
    item.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 200));
    // No pump stands between the release and this check, so the item must send its message
    // synchronously; a posted one would still be waiting.
    EXPECT_EQ(1, host.bnItemMessages);
    EXPECT_EQ(CBnItem::StateNormal, item.GetState());
    EXPECT_EQ(nullptr, ::GetCapture());

    // A release without a press sends nothing.
    item.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(1, host.bnItemMessages);

    item.Enable(FALSE);
    EXPECT_EQ(CBnItem::StateDisabled, item.GetState());
    // Disabling must reach the window itself as well as the drawn state.
    EXPECT_FALSE(item.IsWindowEnabled());
    item.Enable(TRUE);
    EXPECT_EQ(CBnItem::StateNormal, item.GetState());
}

TEST_F(SmallControlsTest, BnItemPaintsGradientAndPictureByState)
{
    CBnItem plain;
    // Both items are 60 by 40, so their backgrounds match pixel for pixel and any difference found
    // later comes from the picture.
    plain.SetBounds(20, 20, 60, 40);
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, &host, 498));
    CBnItem arrow;
    arrow.SetBounds(100, 20, 60, 40);
    arrow.SetImages(391, 391, 391, 0);
    arrow.SetRotation(1);
    ASSERT_TRUE(arrow.Create(WS_CHILD | WS_VISIBLE, &host, 499));
    plain.UpdateWindow();
    arrow.UpdateWindow();
    PumpFor(100);
    testsupport::SaveScreenshot(host.m_hWnd, "bn_items");
    const auto pixels = testsupport::CaptureClient(plain.m_hWnd);
    ASSERT_EQ(60, pixels.width);
    // Normal state: (218, 234, 255) at the top, (183, 215, 255) at the bottom.
    const uint32_t top = pixels.At(30, 0);
    const uint32_t bottom = pixels.At(30, 39);
    // Pixels are 0xRRGGBB, so the shift by 16 leaves red. A tolerance of 4 accepts 214 to 222.
    EXPECT_NEAR(218, int(top >> 16), 4);
    EXPECT_NEAR(234, int((top >> 8) & 0xFF), 4);
    EXPECT_NEAR(183, int(bottom >> 16), 6);
    // An unknown picture id paints only the background; the arrow item shows its picture.
    const auto arrowPixels = testsupport::CaptureClient(arrow.m_hWnd);
    // Compares one column, x = 30, through the middle of both items and stops at the first row
    // that differs.
    bool differs = false;
    for (int y = 0; y < 40 && !differs; ++y)
        differs = arrowPixels.At(30, y) != pixels.At(30, y);
    EXPECT_TRUE(differs);
}

TEST_F(SmallControlsTest, InplaceEditReportsEnterAndEscapeEveryKeyDown)
{
    CInplaceEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 200, 200, 224), &host, 102));
    // The message is handed straight to PreTranslateMessage, where the edit looks at keys before
    // they are dispatched; no message loop or focus is needed.
    MSG msg{edit.m_hWnd, WM_KEYDOWN, VK_RETURN, 1};
    edit.PreTranslateMessage(&msg);
    msg.lParam = 0x40000001;  // auto-repeat
    edit.PreTranslateMessage(&msg);
    EXPECT_EQ(2, host.returns);
    // lParam still carries the auto-repeat bit, so this Esc counts although it is marked as a
    // repeat.
    msg.wParam = VK_ESCAPE;
    edit.PreTranslateMessage(&msg);
    EXPECT_EQ(1, host.escapes);
    msg.wParam = 'A';
    edit.PreTranslateMessage(&msg);
    EXPECT_EQ(2, host.returns);
    EXPECT_EQ(1, host.escapes);
}

TEST_F(SmallControlsTest, HighlightListKeepsSelectedRowsBlueWithoutFocus)
{
    CZelListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(10, 10, 310, 200),
        &host, 103));
    // The two columns end at 280, so x = 260 lies in the second one, well past the short word it
    // holds.
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 140);
    list.InsertColumn(1, L"Level", LVCFMT_LEFT, 140);
    for (int i = 0; i < 4; ++i) {
        list.InsertItem(i, (L"user " + std::to_wstring(i)).c_str());
        list.SetItemText(i, 1, L"operator");
    }
    // Rows 1 and 3 are selected with row 2 left between them, so the colour must follow each row's
    // own state.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    ::SetFocus(nullptr);
    // RDW_UPDATENOW repaints before the call returns, so the capture shows the list as it looks
    // without focus.
    list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpFor(100);
    testsupport::SaveScreenshot(list.m_hWnd, "highlight_list");
    const auto pixels = testsupport::CaptureClient(list.m_hWnd);
    CRect row1;
    CRect row2;
    list.GetItemRect(1, &row1, LVIR_BOUNDS);
    list.GetItemRect(2, &row2, LVIR_BOUNDS);
    // A background pixel right of the text of the second column.
    const int x = 260;
    EXPECT_EQ(0x3399FFu, pixels.At(x, row1.top + 2));
    EXPECT_EQ(0xFFFFFFu, pixels.At(x, row2.top + 2));
    CRect row3;
    list.GetItemRect(3, &row3, LVIR_BOUNDS);
    EXPECT_EQ(0x3399FFu, pixels.At(x, row3.top + 2));
}

// A record built with no arguments must have set its members itself; otherwise the pointer and the
// count would hold whatever was on the stack.
TEST(ItemResize, StartsEmpty)
{
    CItemResize record;
    EXPECT_EQ(0, record.m_rect.left);
    EXPECT_EQ(0, record.m_rect.bottom);
    EXPECT_EQ(nullptr, record.m_pItems);
    EXPECT_EQ(0, record.m_nItems);
}
