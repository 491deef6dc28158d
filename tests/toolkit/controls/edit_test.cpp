// The themed edit: the toolkit border replacing the platform's 3D edge, the
// flat look that shows its border only while hot, the parent's brushes as
// background and the buddy rectangle beside it.
#include "tests/support/screenshot.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "tests/toolkit/pixel_canvas.h"
#include "toolkit/controls/KitEdit.h"
#include "toolkit/drawing/ColorManager.h"

using toolkittest::ControlsFixture;
using toolkittest::PixelCanvas;

namespace {

class EditTest : public ControlsFixture {};

TEST_F(EditTest, ClientEdgeBecomesTheToolkitTwoPixelBorder)
{
    CKitEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"text", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 34),
        &parent, 100));
    EXPECT_TRUE(edit.HasOwnBorder());
    EXPECT_FALSE(edit.GetExStyle() & WS_EX_CLIENTEDGE);
    CRect window, client;
    edit.GetWindowRect(&window);
    edit.GetClientRect(&client);
    edit.ClientToScreen(&client);
    EXPECT_EQ(2, client.left - window.left);
    EXPECT_EQ(2, client.top - window.top);
    EXPECT_EQ(2, window.right - client.right);
    EXPECT_EQ(2, window.bottom - client.bottom);

    CKitEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 40, 160, 64), &parent, 101));
    EXPECT_FALSE(plain.HasOwnBorder());
    plain.GetWindowRect(&window);
    plain.GetClientRect(&client);
    EXPECT_EQ(window.Width(), client.Width());
}

// A dialog's edit is subclassed after the platform edit computed its frame:
// the border still gets its two pixels and is drawn (it used to be lost, the
// field reaching its window's edge with no frame at all).
TEST_F(EditTest, SubclassedEditGetsItsBorder)
{
    HWND hwnd = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"12", WS_CHILD | WS_VISIBLE, 10, 10, 150, 24,
        parent.m_hWnd, reinterpret_cast<HMENU>(102), ::GetModuleHandleW(nullptr), nullptr);
    CKitEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hwnd));
    EXPECT_TRUE(edit.HasOwnBorder());
    PumpFor(50);
    CRect window, client;
    edit.GetWindowRect(&window);
    edit.GetClientRect(&client);
    edit.ClientToScreen(&client);
    EXPECT_EQ(CRect(2, 2, 2, 2), CRect(client.left - window.left, client.top - window.top,
        window.right - client.right, window.bottom - client.bottom));
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(50);
    const testsupport::WindowPixels shot = testsupport::CaptureClient(parent.m_hWnd);
    const COLORREF field = ::GetSysColor(COLOR_WINDOW);
    for (const POINT& p : {POINT{10, 10}, POINT{159, 33}, POINT{80, 10}, POINT{10, 20}})
        EXPECT_NE(field, shot.ColorAt(p.x, p.y)) << p.x << "," << p.y;
    edit.UnsubclassWindow();
    ::DestroyWindow(hwnd);
}

TEST_F(EditTest, FlatEditShowsItsBorderOnlyWhileHot)
{
    CKitEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"flat", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 34),
        &parent, 100));
    edit.SetUseVisualStyle(FALSE);
    edit.SetTheme(1);
    edit.SetFlatStyle(TRUE);
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    {
        PixelCanvas canvas(150, 24, RGB(1, 2, 3));
        edit.DrawBorder(canvas.DC(), CRect(0, 0, 150, 24));
        EXPECT_EQ(window, canvas.At(0, 0));
        EXPECT_EQ(window, canvas.At(149, 12));
    }
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(edit.IsHot());
    {
        PixelCanvas canvas(150, 24, RGB(1, 2, 3));
        edit.DrawBorder(canvas.DC(), CRect(0, 0, 150, 24));
        EXPECT_EQ(edit.GetHotBorderColor(), canvas.At(0, 0));
        EXPECT_EQ(edit.GetHotBorderColor(), canvas.At(149, 12));
        EXPECT_EQ(window, canvas.At(1, 1));  // the inner band is background
    }
    edit.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(edit.IsHot());
}

// A parent that answers the colour messages with brushes of its own.
class CColourParent : public CWnd {
public:
    HBRUSH editBrush = ::CreateSolidBrush(RGB(200, 220, 240));
    HBRUSH staticBrush = ::CreateSolidBrush(RGB(240, 220, 200));
    ~CColourParent() override
    {
        ::DeleteObject(editBrush);
        ::DeleteObject(staticBrush);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CTLCOLOREDIT)
            return reinterpret_cast<LRESULT>(editBrush);
        if (message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(staticBrush);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(EditTest, ReadOnlyAndDisabledEditsTakeTheStaticBrush)
{
    CColourParent host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 50));
    CKitEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 34), &host, 100));
    PixelCanvas canvas(10, 10);
    EXPECT_EQ(host.editBrush, edit.GetBackgroundBrush(canvas.DC()));
    edit.SetReadOnly(TRUE);
    EXPECT_EQ(host.staticBrush, edit.GetBackgroundBrush(canvas.DC()));
    edit.SetReadOnly(FALSE);
    edit.EnableWindow(FALSE);
    EXPECT_EQ(host.staticBrush, edit.GetBackgroundBrush(canvas.DC()));
}

TEST_F(EditTest, BuddyRectangleShrinksBesideTheBorder)
{
    CKitEdit edit;
    ASSERT_TRUE(edit.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 160, 34), &parent, 100));
    edit.SetUseVisualStyle(FALSE);
    CRect rc(0, 0, 20, 24);
    edit.AdjustBuddyRect(nullptr, rc, 4);
    EXPECT_EQ(CRect(0, 2, 18, 22), rc);
    edit.SetFlatStyle(TRUE);
    CRect flat(0, 0, 20, 24);
    edit.AdjustBuddyRect(nullptr, flat, 4);
    EXPECT_EQ(CRect(0, 0, 20, 24), flat);
}

TEST_F(EditTest, LooksOfTheBorder)
{
    CKitEdit edits[4];
    const int themes[] = {0, 1, 3, 5};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(edits[i].CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"Orvanta 12", WS_CHILD | WS_VISIBLE,
            CRect(10, 10 + 30 * i, 200, 34 + 30 * i), &parent, 100 + i));
        edits[i].SetUseVisualStyle(i == 0);
        edits[i].SetTheme(themes[i]);
    }
    CKitEdit flat;
    ASSERT_TRUE(flat.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"flat, not hot", WS_CHILD | WS_VISIBLE,
        CRect(10, 130, 200, 154), &parent, 110));
    flat.SetTheme(1);
    flat.SetUseVisualStyle(FALSE);
    flat.SetFlatStyle(TRUE);
    edits[3].SetFocus();  // focused draws the hot border
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpFor(100);
    EXPECT_FALSE(testsupport::SaveScreenshot(parent.m_hWnd, "toolkit_edit_borders").empty());

    const testsupport::WindowPixels shot = testsupport::CaptureClient(parent.m_hWnd);
    auto colour = [](int n) { return CKitColorManager::Instance()->GetColor(n); };
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    // Each border's top-left and bottom-right pixel, and the background band inside it.
    const struct { int top; COLORREF topLeft, bottomRight; } cases[] = {
        {40, colour(COLOR_WINDOWFRAME), colour(COLOR_WINDOWFRAME)},  // flat
        {70, colour(COLOR_BTNSHADOW), colour(20)},                    // Office 2000: sunken
        {100, colour(32), colour(32)},                                // Office 2003, focused: hot
        {130, window, window},                                        // flat and not hot: no border
    };
    // The visual style's frame: where the style's part draws no visible
    // frame (Wine's), the edit falls back to its own sunken edge; either
    // way the frame stands out from the field inside it.
    for (const POINT& p : {POINT{10, 10}, POINT{199, 33}, POINT{100, 10}, POINT{10, 22}})
        EXPECT_NE(window, shot.ColorAt(p.x, p.y)) << p.x << "," << p.y;
    for (const auto& c : cases) {
        EXPECT_EQ(c.topLeft, shot.ColorAt(10, c.top)) << c.top;
        EXPECT_EQ(c.bottomRight, shot.ColorAt(199, c.top + 23)) << c.top;
        EXPECT_EQ(window, shot.ColorAt(11, c.top + 1)) << c.top;
    }
}

} // namespace
