// The main window's ribbon, as the program builds it, drawn again at every
// whole redraw, also after a change nothing of the bar's own state tells;
// after each change of what it shows, that whole redraw gives the very
// pixels the next one gives, and after a tab change and a hover, in every
// look, so does the screen as the change left it. A tab chosen again shows
// any change made while it was away.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "tests/mainframe/operator_frame_fixture.h"
#include "tests/support/input_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/kept_picture_check.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonControlTab.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/KitRibbonGroup.h"
#include "toolkit/ribbon/KitRibbonTab.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::PumpMessages;
using testsupport::WindowPixels;

// A control's state fields, set with no redraw of their own.
struct ControlFields : CKitControl {
    using CKitControl::m_bChecked;
    using CKitControl::m_bEnabled;
    using CKitControl::m_strCaption;
};
constexpr int CKitControl::*kEnabled = &ControlFields::m_bEnabled;
constexpr int CKitControl::*kChecked = &ControlFields::m_bChecked;
constexpr CString CKitControl::*kCaption = &ControlFields::m_strCaption;

class MainRibbonRedrawMatchesFreshTest : public frametest::OperatorFrameTest {
protected:
    MainRibbonRedrawMatchesFreshTest() : OperatorFrameTest("OrvantaTest.") {}

    void SetUp() override
    {
        OperatorFrameTest::SetUp();
        frame = OpenFrame();
        ASSERT_NE(nullptr, frame);
        frame->SetWindowPos(&CWnd::wndTop, 0, 0, 1280, 800, SWP_SHOWWINDOW);
        PumpMessages();
        ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
        ASSERT_NE(nullptr, ribbon);
        ASSERT_NE(nullptr, ribbon->GetSafeHwnd());
        WholeRedraw();
    }

    // The ribbon redrawn whole, as a change of its state asks, and read off
    // the screen.
    WindowPixels WholeRedraw() { return keptpicture::WholeRedraw(ribbon); }

    // A whole redraw against the next one.
    void ExpectKeptEqualsFresh(const std::string& what)
    {
        const keptpicture::KeptAndFresh pixels = keptpicture::RedrawKeptAndFresh(ribbon);
        const WindowPixels& kept = pixels.kept;
        const WindowPixels& fresh = pixels.fresh;
        ASSERT_EQ(fresh.width, kept.width) << what;
        ASSERT_EQ(fresh.height, kept.height) << what;
        int nDiffer = 0, xFirst = -1, yFirst = -1;
        for (int y = 0; y < kept.height; ++y)
            for (int x = 0; x < kept.width; ++x)
                if (kept.At(x, y) != fresh.At(x, y) && nDiffer++ == 0) {
                    xFirst = x;
                    yFirst = y;
                }
        EXPECT_EQ(0, nDiffer) << what << ": first differing pixel at (" << xFirst << ", " << yFirst << ")";
    }

    // A visible control of the selected tab's groups, the n-th.
    CKitControl* GroupControl(int n)
    {
        for (int i = 0; i < ribbon->GetControlCount(); ++i) {
            CKitControl* pControl = ribbon->GetControl(i);
            if (pControl->GetRibbonGroup() != nullptr && pControl->IsVisible() && n-- == 0)
                return pControl;
        }
        return nullptr;
    }

    CMainFrame* frame = nullptr;
    CKitRibbonBar* ribbon = nullptr;
};

// A whole redraw draws the ribbon again: a change that nothing of the bar,
// its controls or its looks tells (the bar's font made anew in place, as a
// program may) shows at once.
TEST_F(MainRibbonRedrawMatchesFreshTest, AWholeRedrawDrawsTheRibbonAgain)
{
    const WindowPixels before = WholeRedraw();
    CFont* font = ribbon->GetPaintManager()->GetRegularFont();
    LOGFONT lf = {};
    ASSERT_NE(0, font->GetLogFont(&lf));
    const LOGFONT original = lf;
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight * 2 : -24;
    lf.lfWeight = FW_BOLD;
    font->DeleteObject();
    ASSERT_TRUE(font->CreateFontIndirect(&lf));
    const WindowPixels after = WholeRedraw();
    font->DeleteObject();
    font->CreateFontIndirect(&original);
    WholeRedraw();
    EXPECT_FALSE(after.rgb == before.rgb) << "the larger font shows";
}

// Changes made straight to the state, with no redraw of their own asked, so
// only the record tells the next whole redraw that the picture is stale.
TEST_F(MainRibbonRedrawMatchesFreshTest, EachStateChangeOfAControlOrTheBarIsDrawnFresh)
{
    CKitControl* pButton = GroupControl(0);
    CKitControl* pOther = GroupControl(1);
    ASSERT_NE(nullptr, pButton);
    ASSERT_NE(nullptr, pOther);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"hot control", [&] { pButton->SetSelectedValue(1); }},
        {"hot control left", [&] { pButton->SetSelectedValue(0); }},
        {"pressed", [&] { pButton->SetPressed(1); }},
        {"released", [&] { pButton->SetPressed(0); }},
        {"disabled", [&] { pOther->*kEnabled = FALSE; }},
        {"enabled", [&] { pOther->*kEnabled = TRUE; }},
        {"checked", [&] { pOther->*kChecked = TRUE; }},
        {"unchecked", [&] { pOther->*kChecked = FALSE; }},
        {"caption", [&] { pButton->*kCaption = L"Xy"; }},
        {"icon", [&] { pButton->SetIconId(pOther->GetIconId()); }},
        {"tab row focused", [&] { ribbon->GetControlTab()->SetFocused(TRUE); }},
        {"tab row unfocused", [&] { ribbon->GetControlTab()->SetFocused(FALSE); }},
        {"hot tab", [&] { ribbon->GetControlTab()->m_pHighlighted = ribbon->GetTab(1); }},
        {"no hot tab", [&] { ribbon->GetControlTab()->m_pHighlighted = nullptr; }},
        {"title", [&] { ::SetWindowTextW(frame->m_hWnd, L"Another title"); }},
    };
    for (const Change& change : changes) {
        change.apply();
        ExpectKeptEqualsFresh(change.what);
    }
}

// Changes made as the program makes them, each with whatever redraws and
// layouts it asks, handled before the whole redraw.
TEST_F(MainRibbonRedrawMatchesFreshTest, EachChangeTheProgramMakesIsDrawnFresh)
{
    ASSERT_GE(ribbon->GetTabCount(), 2);
    struct Change {
        std::string what;
        std::function<void()> apply;
    };
    std::vector<Change> changes = {
        {"another tab", [&] { ribbon->SelectTab(1); }},
        {"first tab", [&] { ribbon->SelectTab(0); }},
        {"minimized", [&] { ribbon->SetRibbonMinimized(TRUE); }},
        {"restored", [&] { ribbon->SetRibbonMinimized(FALSE); }},
        {"narrow frame", [&] { frame->SetWindowPos(nullptr, 0, 0, 520, 800, SWP_NOZORDER | SWP_NOMOVE); }},
        {"wide frame", [&] { frame->SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_NOMOVE); }},
        {"key tips", [&] { ribbon->PreviewAccelerator(VK_MENU); }},
        {"key tips gone", [&] {
             if (CKitCommandBarSite* pSite = ribbon->GetSite())
                 pSite->CloseAllTracking();
         }},
        {"frame inactive", [&] { frame->SendMessage(WM_NCACTIVATE, FALSE, 0); }},
        {"frame active", [&] { frame->SendMessage(WM_NCACTIVATE, TRUE, 0); }},
    };
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look)
        changes.push_back({"look " + std::to_string(look), [this, look] {
                               frame->SendMessage(WM_COMMAND, MAKEWPARAM(look, 0), 0);
                           }});
    for (const Change& change : changes) {
        change.apply();
        PumpMessages();
        ExpectKeptEqualsFresh(change.what);
    }
}

// The real mouse over a group's control lights it: the whole redraw after it
// shows that as a fresh drawing does, and again once the mouse has left.
TEST_F(MainRibbonRedrawMatchesFreshTest, AControlUnderTheMouseIsDrawnFresh)
{
    CKitControl* pButton = GroupControl(0);
    ASSERT_NE(nullptr, pButton);
    frame->SetForegroundWindow();
    PumpMessages();
    testsupport::MouseMove(ribbon->GetSafeHwnd(), pButton->GetRect().CenterPoint());
    PumpMessages();
    EXPECT_EQ(pButton->GetIndex(), ribbon->GetHotIndex());
    ExpectKeptEqualsFresh("hovered");
    CRect rcClient;
    frame->GetClientRect(&rcClient);
    testsupport::MouseMove(frame->GetSafeHwnd(), rcClient.CenterPoint());
    PumpMessages();
    EXPECT_EQ(-1, ribbon->GetHotIndex());
    ExpectKeptEqualsFresh("left");
    testsupport::ParkPointer();
}

// A tab chosen again shows what a whole redraw shows; each change made while
// another tab was shown (to one of its elements, the tab row or the look)
// shows on it.
TEST_F(MainRibbonRedrawMatchesFreshTest, ATabChosenAgainShowsWhatChangedWhileItWasAway)
{
    ASSERT_GE(ribbon->GetTabCount(), 2);
    auto choose = [&](int tab) {
        ribbon->SelectTab(tab);
        PumpMessages();
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::GdiFlush();
    };
    // The screen after the change against a whole redraw.
    auto freshDrawing = [&] { return WholeRedraw(); };
    auto differing = [](const WindowPixels& a, const WindowPixels& b) {
        int n = 0;
        for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
            n += a.rgb[i] != b.rgb[i];
        return n;
    };
    choose(1);
    choose(0);
    choose(1);
    const WindowPixels unchanged = testsupport::CaptureClient(ribbon->GetSafeHwnd());
    EXPECT_EQ(0, differing(unchanged, freshDrawing()));

    // An element of the second tab whose control shows, and the tab row.
    CMFCRibbonCategory* pCategory = frame->GetRibbonBar().GetCategory(1);
    ASSERT_NE(nullptr, pCategory);
    CMFCRibbonBaseElement* pElement = nullptr;
    for (int p = 0; p < pCategory->GetPanelCount() && pElement == nullptr; ++p) {
        CMFCRibbonPanel* pPanel = pCategory->m_arPanels[p];
        for (int e = 0; e < pPanel->GetCount() && pElement == nullptr; ++e) {
            CKitControl* pShown = KitGetFacadeControl(frame->GetRibbonBar(), pPanel->m_arElements[e]);
            if (pShown != nullptr && pShown->IsVisible() && CString(pPanel->m_arElements[e]->GetText()).GetLength() > 0)
                pElement = pPanel->m_arElements[e];
        }
    }
    ASSERT_NE(nullptr, pElement);
    const CString text = pElement->GetText();
    struct Change {
        std::string what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    // Each made as the program makes it (the facade's element and the look)
    // or straight to the state the drawing reads (the hot tab).
    const std::vector<Change> changes = {
        {"caption", [&] { pElement->SetText(L"Xy"); }, [&] { pElement->SetText(text); }},
        {"hot tab", [&] { ribbon->GetControlTab()->m_pHighlighted = ribbon->GetTab(0); },
            [&] { ribbon->GetControlTab()->m_pHighlighted = nullptr; }},
        {"look", [&] { frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_APPLOOK_OFF_2007_AQUA, 0), 0); },
            [&] { frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_APPLOOK_FIRST, 0), 0); }},
    };
    for (const Change& change : changes) {
        choose(0);
        change.apply();
        PumpMessages();
        choose(1);
        const WindowPixels shown = testsupport::CaptureClient(ribbon->GetSafeHwnd());
        const WindowPixels fresh = freshDrawing();
        EXPECT_NE(0, differing(fresh, unchanged)) << change.what << ": the change shows on the tab";
        EXPECT_EQ(0, differing(shown, fresh)) << change.what << ": pixels on the screen that differ from a fresh drawing";
        change.undo();
        PumpMessages();
        WholeRedraw();
    }
}

// In every look, what the operator sees after a change of tab and after the
// pointer lit a control, moved on and left: the picture on the screen as the
// change left it (its fades run out) is what a whole redraw of the ribbon
// shows, and the next whole redraw shows the same.
TEST_F(MainRibbonRedrawMatchesFreshTest, AfterATabChangeAndAHoverTheScreenShowsWhatAFreshDrawingShowsInEveryLook)
{
    ASSERT_GE(ribbon->GetTabCount(), 2);
    frame->SetForegroundWindow();
    PumpMessages();
    CRect rcClient;
    frame->GetClientRect(&rcClient);
    // What is on the screen now against a whole redraw, and that against the
    // next one.
    auto expectShownFresh = [&](const std::string& what) {
        // Every fade has shown its last step. The control's tip, shown by
        // then, is taken away first: it lies over the ribbon on the screen.
        EXPECT_TRUE(testsupport::PumpUntil([&] { return ribbon->GetAnimation()->GetAnimationCount() == 0; }))
            << what;
        for (CKitToolTipContext* tips : {ribbon->GetToolTipContext(),
                 ribbon->GetSite() != nullptr ? ribbon->GetSite()->GetToolTipContext() : nullptr})
            if (tips != nullptr)
                tips->HideTip();
        // The display reports the uncovered area back before it is painted.
        testsupport::PumpFor(300);
        const WindowPixels shown = testsupport::CaptureClient(ribbon->GetSafeHwnd());
        const keptpicture::KeptAndFresh pixels = keptpicture::RedrawKeptAndFresh(ribbon);
        ASSERT_EQ(pixels.fresh.width, shown.width) << what;
        ASSERT_EQ(pixels.fresh.height, shown.height) << what;
        int nShown = 0, nKept = 0;
        CRect rcShown;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                if (shown.At(x, y) != pixels.fresh.At(x, y)) {
                    ++nShown;
                    rcShown.UnionRect(rcShown, CRect(x, y, x + 1, y + 1));
                }
                nKept += pixels.kept.At(x, y) != pixels.fresh.At(x, y);
            }
        EXPECT_EQ(0, nShown) << what << ": pixels on the screen that differ from a fresh drawing, within ("
                             << rcShown.left << ", " << rcShown.top << ")-(" << rcShown.right << ", " << rcShown.bottom
                             << ")";
        EXPECT_EQ(0, nKept) << what << ": pixels of a whole redraw that differ from the next one";
    };
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        const std::string name = "look " + std::to_string(look);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(look, 0), 0);
        PumpMessages();
        WholeRedraw();
        for (int tab : {1, 0}) {
            ribbon->SelectTab(tab);
            PumpMessages();
            frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            expectShownFresh(name + ", tab " + std::to_string(tab));
            CKitControl* pFirst = GroupControl(0);
            CKitControl* pSecond = GroupControl(1);
            ASSERT_NE(nullptr, pFirst) << name;
            ASSERT_NE(nullptr, pSecond) << name;
            // Each move is waited for until the ribbon has taken it.
            testsupport::MouseMove(ribbon->GetSafeHwnd(), pFirst->GetRect().CenterPoint());
            EXPECT_TRUE(testsupport::PumpUntil([&] { return ribbon->GetHotIndex() == pFirst->GetIndex(); })) << name;
            expectShownFresh(name + ", tab " + std::to_string(tab) + ", hovered");
            testsupport::MouseMove(ribbon->GetSafeHwnd(), pSecond->GetRect().CenterPoint());
            EXPECT_TRUE(testsupport::PumpUntil([&] { return ribbon->GetHotIndex() == pSecond->GetIndex(); })) << name;
            expectShownFresh(name + ", tab " + std::to_string(tab) + ", moved on");
            testsupport::MouseMove(frame->GetSafeHwnd(), rcClient.CenterPoint());
            EXPECT_TRUE(testsupport::PumpUntil([&] { return ribbon->GetHotIndex() == -1; })) << name;
            expectShownFresh(name + ", tab " + std::to_string(tab) + ", left");
        }
    }
    testsupport::ParkPointer();
}

} // namespace
