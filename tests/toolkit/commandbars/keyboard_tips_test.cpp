// Keyboard tips on command bars: which controls and bars get tips and how
// they are named, placed and drawn; typed keys narrowing them, choosing one
// (also when its command removes the control), and the beep of a key that
// matches none; levels and Escape; tips going when the bar moves on or goes.
// (A menu opened by a tip, which must keep the activation while it tracks,
// is in keyboard_tips_input_test.cpp.)
#include "tests/toolkit/commandbars/keyboard_tips_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/freed_memory_trap.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "toolkit/commandbars/themes/PaintManager.h"

using namespace keytiptest;
using namespace testsupport;
using trackingtest::TrackingFixture;

namespace {

using Texts_ = std::vector<std::wstring>;

class KeyboardTips : public KeyboardTipsFixture {};

TEST_F(KeyboardTips, BarTipsAreNamedPlacedAndDrawn)
{
    MakeBar({L"+&File", L"&Format", L"&Edit"});
    bar->GetControl(2)->SetEnabled(FALSE);
    site->ShowKeyboardTips(bar, 1);
    ASSERT_EQ((Texts_{L"FI", L"FO", L"E"}), Texts());
    EXPECT_EQ(1, site->GetKeyboardTipLevel(bar));
    EXPECT_EQ(bar, site->GetKeyboardTipBar());

    CKitPaintManager* pm = site->GetPaintManager();
    CClientDC dc(bar);
    CFont* oldFont = dc.SelectObject(pm->m_fontStatus.GetFont());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CKitCommandBarKeyboardTip* tip = site->GetKeyboardTips()[static_cast<size_t>(i)];
        const HWND hTip = tip->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(hTip));
        EXPECT_EQ(bar->GetControl(i), tip->GetOwner());
        const LONG_PTR exStyle = ::GetWindowLongPtrW(hTip, GWL_EXSTYLE);
        EXPECT_NE(0, exStyle & WS_EX_TOOLWINDOW);
        EXPECT_EQ(i == 2, (exStyle & WS_EX_LAYERED) != 0);  // only the disabled tip
        EXPECT_EQ(HTTRANSPARENT, ::SendMessageW(hTip, WM_NCHITTEST, 0, 0));
        // At (control left + 12, control bottom - 11) of the bar, sized by
        // the status font's text with the least size 16 x 15.
        const CRect rcControl = bar->GetControl(i)->GetRect();
        CPoint anchor(rcControl.left + 12, rcControl.bottom - 11);
        bar->ClientToScreen(&anchor);
        const CSize text = dc.GetTextExtent(tip->GetTipText());
        CRect rcTip;
        ::GetWindowRect(hTip, &rcTip);
        EXPECT_EQ(CRect(anchor, CSize(std::max<int>(text.cx + 6, 16), std::max<int>(text.cy + 2, 15))), rcTip);
    }
    dc.SelectObject(oldFont);

    // The disabled tip is translucent.
    if (pm->m_pfnSetLayeredWindowAttributes != nullptr) {
        BYTE alpha = 0;
        DWORD flags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(site->GetKeyboardTips()[2]->GetSafeHwnd(), nullptr, &alpha, &flags));
        EXPECT_EQ(150, alpha);
        EXPECT_NE(0u, flags & LWA_ALPHA);
    }
    // An enabled tip: info-background face, shadow frame, info-text letters.
    PumpFor(50);
    const WindowPixels tip = CaptureClient(site->GetKeyboardTips()[0]->GetSafeHwnd());
    ASSERT_GT(tip.width, 2);
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), tip.ColorAt(0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), tip.ColorAt(tip.width - 1, tip.height - 1));
    EXPECT_EQ(pm->GetColor(COLOR_INFOBK), tip.ColorAt(1, 1));
    // The letters, smoothed at their edges: pixels near the info-text colour.
    const COLORREF text = pm->GetColor(COLOR_INFOTEXT);
    int letters = 0;
    for (int y = 1; y < tip.height - 1; ++y)
        for (int x = 1; x < tip.width - 1; ++x) {
            const COLORREF c = tip.ColorAt(x, y);
            letters += std::abs(GetRValue(c) - GetRValue(text)) < 0x50 && std::abs(GetGValue(c) - GetGValue(text)) < 0x50 &&
                std::abs(GetBValue(c) - GetBValue(text)) < 0x50;
        }
    EXPECT_GT(letters, 5);
    CRect rcFrame;
    frame->GetWindowRect(&rcFrame);
    EXPECT_FALSE(SavePixels(ScreenArea(rcFrame), "keyboard_tips_bar").empty());

    const std::vector<HWND> windows = TipWindows();
    site->HideKeyboardTips();
    EXPECT_TRUE(AllGone(windows));
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    EXPECT_EQ(0, site->GetKeyboardTipLevel(bar));
}

TEST_F(KeyboardTips, TypedKeysNarrowTheTipsChooseOneOrBeep)
{
    MakeBar({L"Save", L"Save As", L"Save All", L"&Close", L"&Go", L"&Go", L"&Go"});
    bar->GetControl(3)->SetEnabled(FALSE);
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    site->ShowKeyboardTips(bar, 1);
    const Texts_ all{L"SA", L"SV", L"SE", L"C", L"GO", L"G1", L"G2"};
    ASSERT_EQ(all, Texts());

    struct Step {
        UINT key;
        int beeps;
        Texts_ tips;
        int typed;
    };
    const Step steps[] = {
        {'Q', 1, all, 0},                           // no tip: a beep, the tips stay
        {VK_SHIFT, 1, all, 0},                      // Shift never beeps
        {'C', 2, all, 0},                           // a disabled tip cannot be chosen
        {'S', 2, {L"SA", L"SV", L"SE"}, 1},         // narrowed to the "S" tips
        {'Q', 3, {L"SA", L"SV", L"SE"}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        bar->FilterKeyboardTips(step.key);
        EXPECT_EQ(step.beeps, beeps);
        EXPECT_EQ(step.tips, Texts());
        EXPECT_EQ(step.typed, site->GetKeyboardTipTypedLength());
    }
    const std::vector<HWND> windows = TipWindows();
    bar->FilterKeyboardTips('V');  // completes "SV": "Save As" runs
    EXPECT_TRUE(PumpUntil([&] { return !frame->commands.empty(); }, 2000));
    EXPECT_EQ((std::vector<UINT>{102}), frame->commands);
    EXPECT_TRUE(AllGone(windows));
    EXPECT_EQ(0, site->GetKeyboardTipLevel(bar));
    EXPECT_EQ(3, beeps);
}

// The command a tip runs may remove its own control from the bar: the tip
// keeps its owner alive until the choice has ended, which still asks the
// control whether it opened a popup.
TEST_F(KeyboardTips, AChoiceWhoseCommandRemovesItsControlEndsSafely)
{
    FreedMemoryTrap trap;  // a read of the control once gone ends the program
    MakeBar({L"&Open", L"&Print"});
    frame->onCommand = [&](UINT id) {
        if (id == 102)
            bar->GetControls()->Remove(bar->GetControl(1));
    };
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    site->ShowKeyboardTips(bar, 1);
    ASSERT_EQ((Texts_{L"O", L"P"}), Texts());
    bar->FilterKeyboardTips('P');
    EXPECT_EQ((std::vector<UINT>{102}), frame->commands);
    ASSERT_EQ(1, bar->GetControlCount());
    EXPECT_EQ(101, bar->GetControl(0)->GetId());
    frame->onCommand = nullptr;
}

// A bar whose visibility the test sets, with a window of its own.
class OtherBar : public CKitCommandBar {
public:
    BOOL IsVisible() const override { return m_bVisible; }
    BOOL m_bVisible = TRUE;
};

TEST_F(KeyboardTips, WhichControlsAndBarsGetTips)
{
    MakeBar({L"&Open", L"Hidden", L"Flagged", L"Gallery", L"", L"&Print"});
    bar->GetControl(1)->SetVisible(FALSE);
    bar->GetControl(2)->SetFlags(0x02);
    bar->GetControl(3)->SetType(ControlTypeGallery);
    bar->GetControl(5)->SetKeyboardTip(L"Q");  // its own tip text wins

    // The site's other bars: a visible one with a title, a hidden one and
    // one without a title.
    struct BarRow {
        const wchar_t* title;
        BOOL visible;
    };
    const BarRow rows[] = {{L"Standard", TRUE}, {L"Hidden bar", FALSE}, {L"", TRUE}};
    std::vector<OtherBar*> others;
    for (const BarRow& row : rows) {
        OtherBar* other = new OtherBar();
        other->m_bVisible = row.visible;
        other->SetTitle(row.title);
        other->GetControls()->Add(ControlTypeButton, 300)->SetCaption(L"&Tool");
        ASSERT_TRUE(other->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP,
            CRect(600, 300 + 40 * static_cast<int>(others.size()), 700, 320 + 40 * static_cast<int>(others.size())),
            nullptr, 0));
        site->AddBar(other);  // the site takes the reference
        others.push_back(other);
    }

    site->ShowKeyboardTips(bar, 1);
    ASSERT_EQ((Texts_{L"O", L"Q", L"S"}), Texts());
    const auto& tips = site->GetKeyboardTips();
    EXPECT_FALSE(tips[0]->IsExplicit());
    EXPECT_TRUE(tips[1]->IsExplicit());
    EXPECT_EQ(others[0], tips[2]->GetOwner());
    CRect rcBarTip;
    ::GetWindowRect(tips[2]->GetSafeHwnd(), &rcBarTip);
    EXPECT_EQ(CPoint(600, 300), rcBarTip.TopLeft());  // a bar's tip: its window's corner, on the screen

    // Choosing a bar's tip tracks that bar from the keyboard.
    bar->FilterKeyboardTips('S');
    EXPECT_TRUE(others[0]->IsTrackingMode());
    EXPECT_EQ(0, others[0]->GetHotIndex());
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    CKitMouseManager::GetInstance()->CloseAllTracked();
    for (OtherBar* other : others)
        other->DestroyWindow();
}

TEST_F(KeyboardTips, EscapeGoesUpALevelAndMovingOnHidesTheTips)
{
    MakeBar({L"&One", L"&Two"});
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    site->ShowKeyboardTips(bar, 2);
    std::vector<HWND> windows = TipWindows();
    bar->ProcessNavigationKey(navEscape);  // level 2: the tips one level up
    EXPECT_EQ(1, site->GetKeyboardTipLevel(bar));
    EXPECT_EQ((Texts_{L"O", L"T"}), Texts());
    EXPECT_TRUE(AllGone(windows));
    EXPECT_TRUE(bar->IsTrackingMode());
    windows = TipWindows();
    bar->ProcessNavigationKey(navEscape);  // level 1: tracking ends, and the tips with it
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_TRUE(AllGone(windows));
    EXPECT_EQ(nullptr, site->GetKeyboardTipBar());

    // Tab and the arrows move the hot control and hide the tips.
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    site->ShowKeyboardTips(bar, 1);
    windows = TipWindows();
    bar->ProcessNavigationKey(navNext);
    EXPECT_TRUE(AllGone(windows));
    EXPECT_TRUE(bar->IsTrackingMode());

    // With the site's option off nothing shows.
    site->GetOptions()->bShowKeyboardTips = FALSE;
    site->ShowKeyboardTips(bar, 1);
    EXPECT_TRUE(site->GetKeyboardTips().empty());
    EXPECT_EQ(0, site->GetKeyboardTipLevel(bar));

    // A bar that goes takes its tips along.
    site->GetOptions()->bShowKeyboardTips = TRUE;
    site->ShowKeyboardTips(bar, 1);
    windows = TipWindows();
    ASSERT_EQ(2u, windows.size());
    bar->DestroyWindow();
    EXPECT_TRUE(AllGone(windows));
    EXPECT_TRUE(site->GetKeyboardTips().empty());
}

} // namespace
