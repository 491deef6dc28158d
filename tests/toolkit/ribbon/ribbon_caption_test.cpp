// The ribbon's caption band in a frame whose frame hook draws the frame:
// the hook takes the ribbon as the caption's painter, the band reaches into
// the frame's borders, the window's caption buttons stand at its right as
// the window's styles allow (none without a system menu, restore when
// maximized), each with the system menu's text as its tip and posting its
// system command; the title follows the window text; the caption answers
// hit codes like a frame's; the window's icon stands at its left unless
// the round system button does; a context header's caption steps down in a
// maximised frame, and a double click on it acts on the frame's caption with
// or without the hook; moving the quick access bar repaints the
// frame; the frame draws its own caption again while the
// ribbon is hidden, and for good once the ribbon goes.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/support/message_pump.h"
#include "tests/toolkit/ribbon/caption_fixture.h"
#include "tests/toolkit/ribbon/kept_picture_check.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/pixel_canvas.h"
#include "tests/toolkit/skin_module.h"
#include "tests/toolkit/solid_icon.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ImageManager.h"
#include "toolkit/drawing/PropExchange.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonCaption.h"
#include "toolkit/ribbon/KitRibbonSystemButton.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"

using toolkittest::RibbonCaptionFrame;

namespace {

// The client area's top, measured from the window's top edge.
int ClientTop(HWND hWnd)
{
    POINT origin = {0, 0};
    ::ClientToScreen(hWnd, &origin);
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return origin.y - rc.top;
}

// "C", "R", "X", "N" for close, restore, maximize, minimize present, lower
// case when disabled.
std::string Buttons(const RibbonCaptionFrame& f)
{
    std::string s;
    const struct {
        int id;
        char c;
    } kinds[] = {{SC_CLOSE, 'C'}, {SC_RESTORE, 'R'}, {SC_MAXIMIZE, 'X'}, {SC_MINIMIZE, 'N'}};
    for (const auto& k : kinds)
        if (CKitControl* button = f.CaptionButton(k.id))
            s += button->GetEnabled() ? k.c : char(k.c - 'A' + 'a');
    return s;
}

// Counts the WM_NCPAINT messages that reach a window, ahead of every other
// handler of it (the frame hook included).
class NcPaintCounter {
public:
    explicit NcPaintCounter(HWND hWnd) : m_hWnd(hWnd)
    {
        s_count = 0;
        s_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NcPaintCounter::Proc)));
    }
    ~NcPaintCounter() { ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_previous)); }
    NcPaintCounter(const NcPaintCounter&) = delete;
    NcPaintCounter& operator=(const NcPaintCounter&) = delete;
    static int Count() { return s_count; }
    static void Reset() { s_count = 0; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_NCPAINT)
            ++s_count;
        return ::CallWindowProcW(s_previous, hWnd, nMessage, wParam, lParam);
    }
    HWND m_hWnd;
    static inline WNDPROC s_previous = nullptr;
    static inline int s_count = 0;
};

class RibbonCaption : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(toolkittest::LoadFrameSkin(skin)); }
    toolkittest::SkinModule skin;
};

} // namespace

TEST_F(RibbonCaption, TheRibbonDrawsTheCaptionBandWithTheWindowsButtons)
{
    RibbonCaptionFrame f;
    CKitCommandBarsFrameHook* hook = f.Hook();
    ASSERT_NE(nullptr, hook);
    EXPECT_EQ(f.ribbon, hook->GetRibbonBar());
    EXPECT_FALSE(hook->IsCaptionDrawnByHook());
    const int b = hook->GetBorderWidth(), ch = f.ribbon->GetCaptionHeight();
    ASSERT_GT(b, 0);
    EXPECT_EQ(ch + b, hook->GetCaptionHeight());
    // The client area starts below the top border: the band is the ribbon's,
    // and it reaches into the borders beside and above it.
    EXPECT_EQ(b, ClientTop(f.frame->GetSafeHwnd()));
    CRect rcClient;
    f.ribbon->GetClientRect(&rcClient);
    const int w = rcClient.Width();
    EXPECT_EQ(CRect(-b, -b, w + b, ch), f.ribbon->GetCaptionRect());
    EXPECT_EQ(ch, f.ribbon->GetTabRowRect().top);

    // Close, maximize, minimize from the right, squares as high as the
    // caption area; no restore for a window that is not maximized.
    EXPECT_EQ("CXN", Buttons(f));
    const int side = ch - 3;
    EXPECT_EQ(CRect(w - side, 0, w, side), f.CaptionButton(SC_CLOSE)->GetRect());
    EXPECT_EQ(CRect(w - 2 * side, 0, w - side, side), f.CaptionButton(SC_MAXIMIZE)->GetRect());
    EXPECT_EQ(CRect(w - 3 * side, 0, w - 2 * side, side), f.CaptionButton(SC_MINIMIZE)->GetRect());
    EXPECT_NE(nullptr, dynamic_cast<CKitRibbonBarControlCaptionButton*>(f.CaptionButton(SC_CLOSE)));

    // The tip: the system menu's text, cut before its shortcut.
    wchar_t text[256] = {};
    ASSERT_GT(::GetMenuStringW(::GetSystemMenu(f.frame->GetSafeHwnd(), FALSE), SC_CLOSE, text, 256, MF_BYCOMMAND), 0);
    CString expected(text);
    ASSERT_GE(expected.Find(L'\t'), 1) << "the system menu's close item carries its shortcut";
    expected = expected.Left(expected.Find(L'\t'));
    EXPECT_EQ(expected, f.CaptionButton(SC_CLOSE)->GetTooltip());

    // The title: the window's text, clear of the quick access bar and of the
    // buttons.
    EXPECT_EQ(CString(L"Wall 1 - Orvanta"), f.ribbon->GetCaptionText());
    const CRect title = f.ribbon->GetCaptionTextRect();
    EXPECT_GT(title.Width(), 20);
    EXPECT_LE(title.right, f.CaptionButton(SC_MINIMIZE)->GetRect().left);
    EXPECT_GE(title.left, f.ribbon->GetQuickAccessCustomizeButton()->GetRect().right);
}

TEST_F(RibbonCaption, TheButtonsFollowTheWindowsStylesAndSystemMenu)
{
    RibbonCaptionFrame f;
    const HWND hwnd = f.frame->GetSafeHwnd();
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    const struct {
        const char* what;
        LONG style;
        const char* expected;
    } cases[] = {
        {"no minimize box: shown disabled", style & ~WS_MINIMIZEBOX, "CXn"},
        {"no maximize box", style & ~WS_MAXIMIZEBOX, "CxN"},
        {"no system menu: none", style & ~WS_SYSMENU, ""},
        {"back to the overlapped window", style, "CXN"},
    };
    for (const auto& c : cases) {
        ::SetWindowLongW(hwnd, GWL_STYLE, c.style);
        f.Relayout();
        EXPECT_EQ(c.expected, Buttons(f)) << c.what;
    }

    // Maximized: restore instead of maximize.
    f.frame->ShowWindow(SW_MAXIMIZE);
    f.Relayout();
    EXPECT_EQ("CRN", Buttons(f)) << "maximized";
    f.frame->ShowWindow(SW_RESTORE);
    f.Relayout();
    EXPECT_EQ("CXN", Buttons(f)) << "restored";

    // The system menu's close item grayed: the close button is disabled.
    ::EnableMenuItem(::GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    f.Relayout();
    EXPECT_EQ("cXN", Buttons(f)) << "close grayed";

    // A button made anew while the system menu has no item of its command
    // gets an empty tip (nothing else stands in).
    ::DeleteMenu(::GetSystemMenu(hwnd, FALSE), SC_MINIMIZE, MF_BYCOMMAND);
    ::SetWindowLongW(hwnd, GWL_STYLE, style & ~WS_SYSMENU);
    f.Relayout();
    ::SetWindowLongW(hwnd, GWL_STYLE, style);
    f.Relayout();
    ASSERT_NE(nullptr, f.CaptionButton(SC_MINIMIZE));
    EXPECT_TRUE(f.CaptionButton(SC_MINIMIZE)->GetTooltip().IsEmpty());
    EXPECT_FALSE(f.CaptionButton(SC_MAXIMIZE)->GetTooltip().IsEmpty());
}

TEST_F(RibbonCaption, EachButtonPostsItsSystemCommandToTheSite)
{
    RibbonCaptionFrame f;
    for (int id : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}) {
        f.frame->commands.clear();
        CKitControl* button = f.CaptionButton(id);
        ASSERT_NE(nullptr, button);
        button->OnExecute();
        EXPECT_TRUE(f.frame->commands.empty()) << "posted, not sent";
        testsupport::PumpMessages();
        ASSERT_EQ(1u, f.frame->commands.size()) << id;
        EXPECT_EQ(WPARAM(id), f.frame->commands[0]);
    }
}

TEST_F(RibbonCaption, TheCaptionAnswersHitCodesLikeAFrame)
{
    RibbonCaptionFrame f;
    CKitRibbonBar* ribbon = f.ribbon;
    const CRect caption = ribbon->GetCaptionRect();
    const CRect close = f.CaptionButton(SC_CLOSE)->GetRect();
    const int middle = caption.Height() / 2 + caption.top;
    const CRect area = ribbon->GetCaptionAreaRect();
    const struct {
        const char* what;
        CPoint at;
        int expected;
    } cases[] = {
        {"free caption", CPoint(area.CenterPoint().x, middle), HTCAPTION},
        {"where the frame's icon stands", CPoint(3, middle), HTSYSMENU},
        {"the caption's first rows: the sizing edge", CPoint(area.CenterPoint().x, caption.top), HTTOP},
        {"a caption button is a control", close.CenterPoint(), 0},
        {"the tab row (no flat frame)", CPoint(caption.right - 30, ribbon->GetTabRowRect().CenterPoint().y), 0},
        {"the groups", ribbon->GetGroupsRect().CenterPoint(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ribbon->HitTestCaption(c.at)) << c.what;

    // Over the ribbon the frame answers "client", so the ribbon takes the
    // mouse; its close button is no longer the hook's.
    const HWND hwnd = f.frame->GetSafeHwnd();
    auto frameHit = [&](CPoint ribbonPoint) {
        POINT pt = ribbonPoint;
        ::ClientToScreen(ribbon->GetSafeHwnd(), &pt);
        return ::SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    EXPECT_EQ(HTCLIENT, frameHit(close.CenterPoint()));
    EXPECT_EQ(HTCLIENT, frameHit(CPoint(area.CenterPoint().x, middle)));
    EXPECT_EQ(HTTOP, frameHit(CPoint(area.CenterPoint().x, caption.top))) << "the frame's own top border";
    POINT pt = area.CenterPoint();
    ::ClientToScreen(ribbon->GetSafeHwnd(), &pt);
    EXPECT_EQ(HTCLIENT, ribbon->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))) << "no glass";

    // A maximized window has no sizing edge.
    f.frame->ShowWindow(SW_MAXIMIZE);
    f.Relayout();
    EXPECT_EQ(HTCAPTION, ribbon->HitTestCaption(CPoint(ribbon->GetCaptionAreaRect().CenterPoint().x,
                             ribbon->GetCaptionRect().top)));
}

TEST_F(RibbonCaption, APressWhereTheIconStandsOpensTheSystemMenu)
{
    RibbonCaptionFrame f;
    const CRect caption = f.ribbon->GetCaptionRect();
    const CPoint icon(3, caption.Height() / 2 + caption.top);
    f.ribbon->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x, icon.y));
    f.ribbon->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(icon.x, icon.y));
    ASSERT_EQ(1u, f.frame->systemMenus.size());
    POINT expected = {0, caption.bottom};  // the ribbon's left edge, on the caption's bottom
    ::ClientToScreen(f.ribbon->GetSafeHwnd(), &expected);
    EXPECT_EQ(expected.x, f.frame->systemMenus[0].x);
    EXPECT_EQ(expected.y, f.frame->systemMenus[0].y);

    // A right release on the free caption shows it at the point; on a
    // caption button it does not.
    const CPoint free(f.ribbon->GetCaptionAreaRect().CenterPoint().x, icon.y);
    EXPECT_TRUE(f.ribbon->OnCaptionRButtonUp(free));
    ASSERT_EQ(2u, f.frame->systemMenus.size());
    POINT at = free;
    ::ClientToScreen(f.ribbon->GetSafeHwnd(), &at);
    EXPECT_EQ(at.x, f.frame->systemMenus[1].x);
    EXPECT_FALSE(f.ribbon->OnCaptionRButtonUp(f.CaptionButton(SC_CLOSE)->GetRect().CenterPoint()));
    EXPECT_EQ(2u, f.frame->systemMenus.size());
}

// The window's small icon stands at the caption's left unless the round
// system button takes that corner; a system button that is a file tab stands
// in the tab row and leaves the icon where it is.
TEST_F(RibbonCaption, TheWindowsIconStandsInTheCaptionUnlessTheRoundButtonDoes)
{
    RibbonCaptionFrame f;
    const COLORREF kIcon = RGB(30, 160, 90);
    HICON icon = toolkittest::SolidIcon(16, kIcon);
    f.frame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    auto iconPixels = [&] {
        f.Relayout();
        f.ribbon->Redraw(nullptr, FALSE);
        f.ribbon->UpdateWindow();
        const CRect caption = f.ribbon->GetCaptionRect();
        const int cx = ::GetSystemMetrics(SM_CXSMICON), cy = ::GetSystemMetrics(SM_CYSMICON);
        const CRect at(CPoint(caption.left + f.Hook()->GetBorderWidth() + 1, caption.top + (caption.Height() - cy) / 2),
            CSize(cx, cy));
        return testsupport::CaptureClient(f.ribbon->GetSafeHwnd()).CountColor(at, kIcon);
    };
    const int whole = iconPixels();
    EXPECT_GT(whole, 16 * 16 / 2) << "no system button";

    CKitRibbonControlSystemButton* button = f.ribbon->AddSystemButton(7000);
    button->SetCaption(L"&File");
    button->SetStyle(ButtonStyleCaption);
    EXPECT_EQ(whole, iconPixels()) << "a file tab";

    button->SetStyle(ButtonStyleAutomatic);
    EXPECT_EQ(0, iconPixels()) << "the round button";
    ::DestroyIcon(icon);
}

TEST_F(RibbonCaption, TheTitleFollowsTheWindowText)
{
    RibbonCaptionFrame f;
    const int narrow = f.ribbon->GetCaptionTextRect().Width();
    f.frame->SetWindowText(L"Scene 12 of the evening programme - Wall 1 - Orvanta");
    testsupport::PumpMessages();
    EXPECT_EQ(CString(L"Scene 12 of the evening programme - Wall 1 - Orvanta"), f.ribbon->GetCaptionText());
    EXPECT_GT(f.ribbon->GetCaptionTextRect().Width(), narrow + 50);

    // A text set past the hook is noticed at the next idle update.
    ASSERT_FALSE(f.ribbon->IsLayoutPending());
    ::DefWindowProcW(f.frame->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Wall 2"));
    f.ribbon->UpdateMDIButtons();
    EXPECT_TRUE(f.ribbon->IsLayoutPending()) << "the title changed";
}

// The quick access bar moving into or out of the caption changes the band
// the frame's border is drawn around: the frame repaints it at once.
TEST_F(RibbonCaption, MovingTheQuickAccessBarRepaintsTheFrame)
{
    RibbonCaptionFrame f;
    ASSERT_FALSE(f.Hook()->IsDwmEnabled());
    testsupport::PumpMessages();
    NcPaintCounter counter(f.frame->GetSafeHwnd());
    const struct {
        UINT id;
        BOOL below;
    } moves[] = {{9608, TRUE}, {9610, FALSE}, {9609, FALSE}};
    for (const auto& move : moves) {
        NcPaintCounter::Reset();
        f.ribbon->SendMessage(WM_COMMAND, move.id, 0);
        // Below, the ribbon grows by the quick access row under the groups.
        CRect client;
        f.ribbon->GetClientRect(&client);
        EXPECT_EQ(move.below, client.bottom > f.ribbon->GetGroupsRect().bottom) << move.id;
        EXPECT_GT(NcPaintCounter::Count(), 0) << move.id;
    }
}

TEST_F(RibbonCaption, TheFrameDrawsItsOwnCaptionWhileTheRibbonIsHiddenAndOnceItIsGone)
{
    RibbonCaptionFrame f;
    CKitCommandBarsFrameHook* hook = f.Hook();
    const HWND hwnd = f.frame->GetSafeHwnd();
    const int b = hook->GetBorderWidth();
    ASSERT_EQ(b, ClientTop(hwnd));

    // Narrower than the ribbon's minimum: the ribbon hides, the frame's own
    // caption comes back (after the delayed frame recalculation).
    f.frame->SetWindowPos(nullptr, 0, 0, 240, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    testsupport::PumpMessages();
    EXPECT_FALSE(f.ribbon->IsRibbonBarVisible());
    EXPECT_TRUE(hook->IsCaptionDrawnByHook());
    EXPECT_EQ(hook->GetCaptionHeight(), ClientTop(hwnd));
    f.frame->SetWindowPos(nullptr, 0, 0, 720, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    testsupport::PumpMessages();
    EXPECT_FALSE(hook->IsCaptionDrawnByHook());
    EXPECT_EQ(b, ClientTop(hwnd));

    // Hidden by the application: the same.
    f.ribbon->SetVisible(FALSE);
    testsupport::PumpMessages();
    EXPECT_TRUE(hook->IsCaptionDrawnByHook());
    EXPECT_EQ(hook->GetCaptionHeight(), ClientTop(hwnd));
    f.ribbon->SetVisible(TRUE);
    testsupport::PumpMessages();
    EXPECT_FALSE(hook->IsCaptionDrawnByHook());
    EXPECT_EQ(b, ClientTop(hwnd));

    // The ribbon removed from the site switches the skinned frame off.
    f.site.RemoveToolBar(f.ribbon);
    testsupport::PumpMessages();
    EXPECT_EQ(nullptr, f.site.GetFrameHook());
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(ERROR, ::GetWindowRgn(hwnd, region)) << "the hook's region is gone";
    ::DeleteObject(region);
}

TEST_F(RibbonCaption, ContextHeadersStandInTheCaptionAndTheTitleStepsAside)
{
    RibbonCaptionFrame f;
    f.ribbon->AddTab(L"Format", 3)->SetContextTab(3, L"Picture Tools");
    f.ribbon->AddTab(L"Arrange", 4)->SetContextTab(3, L"Picture Tools");
    f.frame->SetWindowText(L"A long window title that reaches over the contextual header - Orvanta");
    testsupport::PumpMessages();
    const auto& headers = f.ribbon->GetContextHeaders();
    ASSERT_EQ(1u, headers.size());
    const CRect header = headers[0]->m_rcHeader;
    const CRect caption = f.ribbon->GetCaptionRect();
    EXPECT_EQ(f.ribbon->GetTab(2)->GetRect().left, header.left);
    EXPECT_EQ(f.ribbon->GetTab(3)->GetRect().right, header.right);
    EXPECT_EQ(caption.top + 4, header.top);
    EXPECT_EQ(caption.bottom, header.bottom);
    // The headers lie left of the title's centre: the title moves right of
    // them, and stays inside the caption area.
    const CRect title = f.ribbon->GetCaptionTextRect();
    EXPECT_GE(title.left, header.right);
    EXPECT_LE(title.right, f.ribbon->GetCaptionAreaRect().right);
    // A header is no caption to drag by; a press on it selects its first tab.
    EXPECT_EQ(0, f.ribbon->HitTestCaption(header.CenterPoint()));
    const CPoint at = header.CenterPoint();
    f.ribbon->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    f.ribbon->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(f.ribbon->GetTab(2), f.ribbon->GetSelectedTab());
}

// A maximised frame's borders lie off the screen, and the band's top with
// them: a context header's caption steps down by the border less 2.
TEST_F(RibbonCaption, AContextHeadersCaptionStepsDownInAMaximisedFrame)
{
    RibbonCaptionFrame f;
    f.ribbon->AddTab(L"Format", 3)->SetContextTab(3, L"Picture Tools");
    f.Relayout();
    CKitRibbonPaintManager* painter = f.site.GetPaintManager()->GetRibbonPaintManager();
    // The first row of the header's caption below the header's top.
    auto textTop = [&]() -> int {
        f.Relayout();
        const auto& headers = f.ribbon->GetContextHeaders();
        if (headers.size() != 1)
            return -1;
        CKitRibbonTabContextHeader* header = headers[0];
        const CRect rc = header->m_rcHeader;
        auto draw = [&](toolkittest::PixelCanvas& canvas) {
            // The header may reach into the border above the client area.
            ::SetViewportOrgEx(canvas.Handle(), 0, 20, nullptr);
            painter->DrawContextTabHeaders(canvas.DC(), f.ribbon);
        };
        toolkittest::PixelCanvas withText(rc.right + 10, rc.bottom + 40);
        draw(withText);
        const CString caption = header->m_strCaption;
        header->m_strCaption.Empty();
        toolkittest::PixelCanvas without(rc.right + 10, rc.bottom + 40);
        draw(without);
        header->m_strCaption = caption;
        for (int y = rc.top; y < rc.bottom + 6; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (withText.At(x, y + 20) != without.At(x, y + 20))
                    return int(y - rc.top);
        return -1;
    };
    const int restored = textTop();
    ASSERT_GE(restored, 0);
    f.frame->ShowWindow(SW_MAXIMIZE);
    const int maximised = textTop();
    f.frame->ShowWindow(SW_RESTORE);
    ASSERT_GE(maximised, 0);
    EXPECT_EQ(maximised - restored, f.Hook()->GetBorderWidth() - 2);
    EXPECT_EQ(textTop(), restored);
}

TEST(RibbonCaptionFlatFrame, TheTabRowIsCaptionWhereNoTabLies)
{
    toolkittest::SkinModule skin;
    ASSERT_TRUE(toolkittest::LoadFrameSkin(skin, true, true, "FlatFrame = 1\r\n"));
    RibbonCaptionFrame f;
    ASSERT_NE(0, f.site.GetPaintManager()->GetRibbonPaintManager()->m_nFlatFrame);
    const CRect tabs = f.ribbon->GetTabRowRect();
    EXPECT_EQ(HTCAPTION, f.ribbon->HitTestCaption(CPoint(tabs.right - 30, tabs.CenterPoint().y)));
    EXPECT_EQ(0, f.ribbon->HitTestCaption(f.ribbon->GetTab(0)->GetRect().CenterPoint())) << "a tab";
}

TEST_F(RibbonCaption, ADoubleClickOnTheCaptionActsAsOnTheFramesCaption)
{
    RibbonCaptionFrame f;
    const CRect caption = f.ribbon->GetCaptionRect();
    const int middle = caption.top + caption.Height() / 2;
    const struct {
        const char* what;
        CPoint at;
        WPARAM command;  // 0: none
    } cases[] = {
        {"free caption: maximize", CPoint(f.ribbon->GetCaptionAreaRect().CenterPoint().x, middle), SC_MAXIMIZE},
        {"where the icon stands: close", CPoint(3, middle), SC_CLOSE},
        {"a tab: no window command", f.ribbon->GetTab(1)->GetRect().CenterPoint(), 0},
    };
    for (const auto& c : cases) {
        f.frame->commands.clear();
        f.frame->systemMenus.clear();
        const LPARAM lp = MAKELPARAM(c.at.x, c.at.y);
        f.ribbon->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lp);
        f.ribbon->SendMessage(WM_LBUTTONUP, 0, lp);
        testsupport::PumpMessages();
        if (c.command == 0) {
            EXPECT_TRUE(f.frame->commands.empty()) << c.what;
        } else {
            ASSERT_EQ(1u, f.frame->commands.size()) << c.what;
            EXPECT_EQ(c.command, f.frame->commands[0]) << c.what;
        }
    }
}

// A double click on a context header acts as on the frame's caption,
// whether the ribbon draws the frame or the system does.
TEST_F(RibbonCaption, ADoubleClickOnAContextHeaderActsAsOnTheFramesCaption)
{
    RibbonCaptionFrame f;
    f.ribbon->AddTab(L"Format", 3)->SetContextTab(3, L"Picture Tools");
    for (const bool hooked : {true, false}) {
        SCOPED_TRACE(hooked ? "frame hook" : "system frame");
        f.site.EnableFrameTheme(hooked ? TRUE : FALSE);
        f.frame->RecalcLayout();
        testsupport::PumpMessages();
        ASSERT_EQ(hooked, f.Hook() != nullptr);
        const auto& headers = f.ribbon->GetContextHeaders();
        ASSERT_EQ(1u, headers.size());
        const CPoint at = headers[0]->m_rcHeader.CenterPoint();
        f.frame->commands.clear();
        f.ribbon->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        f.ribbon->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        testsupport::PumpMessages();
        ASSERT_EQ(1u, f.frame->commands.size());
        EXPECT_EQ(WPARAM(SC_MAXIMIZE), f.frame->commands[0]);
    }
}

// Without a skin the plain look draws the band from the system's caption
// colours: the caption buttons' strokes and the title in the caption text
// colour (drawn off screen through the bar's own drawing).
TEST(RibbonCaptionPlainLook, TheSystemColoursDrawTheBandItsButtonsAndTitle)
{
    RibbonCaptionFrame f(0);
    ASSERT_NE(nullptr, dynamic_cast<CKitRibbonSystemFrameTheme*>(f.Hook()->GetFramePaintManager()));
    ASSERT_EQ("CXN", Buttons(f));
    CRect rc;
    f.ribbon->GetClientRect(&rc);
    toolkittest::PixelCanvas canvas(rc.Width(), rc.Height());
    f.ribbon->DrawCommandBar(canvas.DC(), rc);
    testsupport::SavePixels(canvas.Pixels(), "ribbon_caption_plain");
    const COLORREF text = ::GetSysColor(COLOR_CAPTIONTEXT);
    for (int id : {SC_CLOSE, SC_MAXIMIZE, SC_MINIMIZE}) {
        const CRect button = f.CaptionButton(id)->GetRect();
        int strokes = 0;
        for (int y = button.top; y < button.bottom; ++y)
            for (int x = button.left; x < button.right; ++x)
                strokes += canvas.At(x, y) == text;
        EXPECT_GT(strokes, 8) << "the glyph of " << id;
    }
    // The title in the caption text colour of the frame's state (the test
    // window need not be the active one).
    const COLORREF titleText = ::GetSysColor(f.Hook()->IsActive() ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
    const CRect title = f.ribbon->GetCaptionTextRect();
    int titlePixels = 0;
    for (int y = std::max<int>(title.top, 0); y < title.bottom; ++y)
        for (int x = title.left; x < title.right; ++x)
            titlePixels += canvas.At(x, y) == titleText;
    EXPECT_GT(titlePixels, 20);
}

// A whole redraw shows what the next one does after each change of the frame the caption band stands for, made
// with no redraw of the ribbon's own where the frame allows it: the frame's
// activation, its icon and title, a caption button lit, the frame maximized
// and restored.
TEST_F(RibbonCaption, AWholeRedrawFollowsTheFrame)
{
    RibbonCaptionFrame f;
    const HWND hFrame = f.frame->GetSafeHwnd();
    HICON icon = toolkittest::SolidIcon(16, RGB(30, 160, 90));
    keptpicture::ExpectEachChangeShownFresh(f.ribbon, {
        {"inactive", [&] { f.frame->SendMessage(WM_NCACTIVATE, FALSE, 0); testsupport::PumpMessages(); }},
        {"active", [&] { f.frame->SendMessage(WM_NCACTIVATE, TRUE, 0); testsupport::PumpMessages(); }},
        {"icon", [&] { ::DefWindowProcW(hFrame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)); }},
        {"title", [&] { ::DefWindowProcW(hFrame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Wall 2")); }},
        {"close lit", [&] { f.CaptionButton(SC_CLOSE)->SetSelectedValue(1); }},
        {"close dark", [&] { f.CaptionButton(SC_CLOSE)->SetSelectedValue(0); }},
        {"maximized", [&] { f.frame->ShowWindow(SW_MAXIMIZE); testsupport::PumpMessages(); }},
        {"restored", [&] { f.frame->ShowWindow(SW_RESTORE); testsupport::PumpMessages(); }},
    });
    ::DestroyIcon(icon);
}

// A field draws more than the record of a ribbon tells (its window, caret,
// typed text): a ribbon that shows one draws at every paint, and its picture
// is the fresh one whatever the field does.
TEST_F(RibbonCaption, ARibbonShowingAFieldIsDrawnAtEveryPaint)
{
    RibbonCaptionFrame f;
    CKitRibbonGroup* group = f.ribbon->GetTab(0)->GetGroups()->GetAt(0);
    auto* edit = static_cast<CKitControlEdit*>(group->Add(ControlTypeEdit, 5002, L"Name"));
    f.ribbon->DelayLayout();
    f.frame->RecalcLayout();
    testsupport::PumpMessages();
    ASSERT_TRUE(edit->IsVisible());
    edit->SetEditText(L"Wall 7");
    edit->SetFocused(TRUE);
    testsupport::PumpMessages();
    const keptpicture::KeptAndFresh focused = keptpicture::RedrawKeptAndFresh(f.ribbon);
    EXPECT_TRUE(focused.kept.rgb == focused.fresh.rgb);
    edit->SetFocused(FALSE);
}

// The round button without a picture of its own shows the frame's large
// icon: a new one set on the frame alone (the ribbon asks no redraw for
// it) is what the next whole redraw shows, as a fresh drawing does.
TEST_F(RibbonCaption, AWholeRedrawFollowsTheLargeIconTheRoundButtonShows)
{
    RibbonCaptionFrame f;
    CKitRibbonControlSystemButton* button = f.ribbon->AddSystemButton(7000);
    button->SetStyle(ButtonStyleAutomatic);
    f.Relayout();
    const COLORREF kIcon = RGB(200, 40, 160);
    HICON icon = toolkittest::SolidIcon(32, kIcon);
    keptpicture::WholeRedraw(f.ribbon);

    ::DefWindowProcW(f.frame->GetSafeHwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    const keptpicture::KeptAndFresh pixels = keptpicture::RedrawKeptAndFresh(f.ribbon);
    EXPECT_GT(pixels.fresh.CountColor(button->GetRect(), kIcon), 16 * 16) << "the icon stands on the round button";
    EXPECT_TRUE(pixels.kept.rgb == pixels.fresh.rgb);
    ::DefWindowProcW(f.frame->GetSafeHwnd(), WM_SETICON, ICON_BIG, 0);
    ::DestroyIcon(icon);
}

// The title part of the caption (the frame's title at the end of its text,
// with the prefix-title style) is drawn in its own colour: a change of the
// frame's title or of that style alone, the window text unchanged, is what
// the next whole redraw shows.
TEST_F(RibbonCaption, AWholeRedrawFollowsTheTitlePartOfTheCaption)
{
    RibbonCaptionFrame f;
    const DWORD dwFrameStyle = f.frame->m_dwFrameStyle;
    keptpicture::ExpectEachChangeShownFresh(f.ribbon, {
        {"prefix title", [&] { f.frame->m_dwFrameStyle = dwFrameStyle | FWS_PREFIXTITLE; f.frame->SetTitle(L"Orvanta"); }},
        {"another title", [&] { f.frame->SetTitle(L"- Orvanta"); }},
        {"no prefix title", [&] { f.frame->m_dwFrameStyle = dwFrameStyle & ~FWS_PREFIXTITLE; }},
    });
}

// The paint manager's drawing switches are public fields a program may set
// straight (no metrics refreshed, no redraw asked): the access-key
// underlines forced on or off and the split arrow's form show at the next
// whole redraw as a fresh drawing does.
TEST_F(RibbonCaption, AWholeRedrawFollowsThePaintManagersSwitches)
{
    RibbonCaptionFrame f;
    CKitControl* open = f.ribbon->GetControls()->FindById(5001);
    ASSERT_NE(nullptr, open);
    open->SetCaption(L"&Open");
    CKitPaintManager* pm = f.ribbon->GetPaintManager();
    const int cues = pm->m_bShowKeyboardCues;
    keptpicture::ExpectEachChangeShownFresh(f.ribbon, {
        {"underlines always", [&] { pm->m_bShowKeyboardCues = 1; }},
        {"underlines never", [&] { pm->m_bShowKeyboardCues = 0; }},
        {"underlines as the bar says", [&] { pm->m_bShowKeyboardCues = cues; }},
    });
}

namespace {

// Each change in turn, made with no redraw asked: the next whole redraw
// shows it (the picture is not the one before) as a fresh drawing does.
void ExpectEachChangeShownAsFresh(CKitRibbonBar* ribbon, std::initializer_list<keptpicture::Change> changes)
{
    for (const keptpicture::Change& change : changes) {
        const testsupport::WindowPixels before = keptpicture::WholeRedraw(ribbon);
        change.apply();
        const keptpicture::KeptAndFresh pixels = keptpicture::RedrawKeptAndFresh(ribbon);
        EXPECT_FALSE(pixels.fresh.rgb == before.rgb) << change.what << ": the change shows";
        EXPECT_TRUE(pixels.kept.rgb == pixels.fresh.rgb) << change.what;
    }
}

} // namespace

// Every public setter of the looks, each in turn with no redraw asked: the
// paint manager's colours and fonts, the group caption's font and colour,
// the tab row's font and text colour, the skin's pictures and the icons of
// the image manager (added, replaced in their set or in the icon itself,
// loaded through the set's exchange). The next whole redraw shows the
// change, and shows what a fresh drawing does.
TEST_F(RibbonCaption, AWholeRedrawFollowsEverySetterOfTheLooks)
{
    RibbonCaptionFrame f;
    CKitPaintManager* pm = f.ribbon->GetPaintManager();
    CKitRibbonPaintManager* ribbonPm = f.ribbon->GetRibbonPaintManager();
    CKitTabPaintManager* tabs = ribbonPm->GetTabPaintManager();
    ASSERT_NE(nullptr, tabs);
    // The ribbon's own image manager, so no icon outlives the test.
    auto* images = new CKitImageManager();
    f.ribbon->SetImageManager(images);
    ASSERT_EQ(images, f.ribbon->GetControls()->FindById(5001)->GetImageManager());

    LOGFONT big = {};
    big.lfHeight = -19;
    big.lfWeight = FW_BOLD;
    lstrcpynW(big.lfFaceName, L"Tahoma", LF_FACESIZE);
    HICON red = toolkittest::SolidIcon(16, RGB(220, 30, 30));
    HICON blue = toolkittest::SolidIcon(16, RGB(30, 30, 220));
    HICON green = toolkittest::SolidIcon(16, RGB(30, 200, 30));
    HICON yellow = toolkittest::SolidIcon(16, RGB(230, 220, 20));
    CKitImageManagerImage redImage(red, FALSE), blueImage(blue, FALSE), greenImage(green, FALSE);
    // A set of another manager, stored as the set's exchange stores it.
    CMemFile stored;
    {
        CKitImageManager source;
        CKitImageManagerImage yellowImage(yellow, FALSE);
        ASSERT_TRUE(source.SetIcon(yellowImage, 5001, CSize(16, 16)));
        CArchive ar(&stored, CArchive::store);
        CKitPropExchangeArchive px(ar);
        source.ExchangeIconSet(5001, &px);
    }
    // A skin picture the caption band shows, in other pixels.
    CKitResourceImage* topCenter = GetGlobalResourceImages()->LoadImage(L"FRAMETOPCENTER");
    ASSERT_NE(nullptr, topCenter);
    HDC screen = ::GetDC(nullptr);
    HBITMAP repainted = ::CreateCompatibleBitmap(screen, 8, 60);
    HDC memory = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(memory, repainted);
    HBRUSH brush = ::CreateSolidBrush(RGB(120, 30, 140));
    const RECT all = {0, 0, 8, 60};
    ::FillRect(memory, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);

    ExpectEachChangeShownAsFresh(f.ribbon, {
        {"group caption font", [&] { ribbonPm->m_fontGroupCaption.SetCustomFont(&big); }},
        {"group caption colour", [&] { ribbonPm->m_clrGroupCaptionText = RGB(230, 20, 20); }},
        {"bar font", [&] { pm->SetCommandBarsFont(&big, FALSE); }},
        {"tab font", [&] { tabs->SetFontIndirect(&big); }},
        {"tab text colour", [&] { tabs->GetColorSet()->m_clrTextSelected.SetCustomValue(RGB(250, 20, 20)); }},
        {"icon added", [&] { images->SetIcon(redImage, 5001, CSize(16, 16)); }},
        {"icon set's picture", [&] { images->GetIconSet(5001)->SetNormalIcon(blueImage, 16); }},
        {"icon's picture", [&] { images->GetImage(5001, 16)->SetNormalIcon(greenImage); }},
        {"icon set loaded", [&] {
             stored.SeekToBegin();
             CArchive ar(&stored, CArchive::load);
             CKitPropExchangeArchive px(ar);
             images->ExchangeIconSet(5001, &px);
         }},
        {"skin picture", [&] { topCenter->SetBitmap(repainted, FALSE); }},
    });
    for (HICON icon : {red, blue, green, yellow})
        ::DestroyIcon(icon);
    ::DeleteObject(repainted);

    // The colour table, which the plain look draws the ribbon's texts with.
    RibbonCaptionFrame plain(0);
    CKitPaintManager* plainPm = plain.ribbon->GetPaintManager();
    ExpectEachChangeShownAsFresh(plain.ribbon, {
        {"a colour of the table", [&] { plainPm->SetCustomColor(COLOR_BTNTEXT, RGB(20, 200, 200)); }},
        {"standard colours", [&] {
             const int index[] = {COLOR_BTNTEXT};
             const COLORREF colour[] = {RGB(200, 120, 20)};
             plainPm->SetCustomColor(COLOR_BTNTEXT, COLORREF(-1));
             plainPm->SetStandardColors(1, index, colour);
         }},
    });
}

// The text colours of the tab row's colour set, set straight (a look tints
// them after making its theme), show at the next whole redraw as a fresh
// drawing does.
TEST_F(RibbonCaption, AWholeRedrawFollowsTheTabRowsTextColours)
{
    RibbonCaptionFrame f;
    CKitTabPaintManager* tabs = f.ribbon->GetRibbonPaintManager()->GetTabPaintManager();
    ASSERT_NE(nullptr, tabs);
    CKitTabPaintManagerColorSet* colors = tabs->GetColorSet();
    ASSERT_NE(nullptr, colors);
    const COLORREF clrNormal = colors->m_clrTextNormal;
    keptpicture::ExpectEachChangeShownFresh(f.ribbon, {
        {"tinted captions", [&] { colors->m_clrTextNormal.SetStandardValue(RGB(250, 20, 20)); }},
        {"captions untinted", [&] { colors->m_clrTextNormal.SetStandardValue(clrNormal); }},
    });
}
