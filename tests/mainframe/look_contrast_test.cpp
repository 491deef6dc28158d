// Tests of the application looks on the main window: every look in English,
// simplified and traditional Chinese, saved as a screenshot for a person to
// look at, with pixel probes of the text the frame draws itself — the status
// bar's panes and zoom percentage, the navigation pane's caption and page
// buttons and the captions of the quick-scene and wall buttons, checked, not
// checked and disabled — each at
// least 4.5:1 against its face; in every look a ribbon button redrawn alone
// ends on the picture a whole redraw gives. Also what a look sets in the
// toolkit.
#include "mainframe/LookApply.h"
#include "mainframe/LookThemes.h"
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "platform/core/TextContrast.h"
#include "platform/frame/VisualManager.h"
#include "scenes/BaseSceneManager.h"
#include "tests/mainframe/operator_frame_fixture.h"
#include "tests/support/message_pump.h"
#include "tests/support/screenshot.h"
#include "tests/toolkit/ribbon/kept_picture_check.h"
#include "toolkit/commandbars/KitCommandBarAnimation.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/controls/KitTabColorSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/ResourceImages.h"
#include "toolkit/ribbon/KitRibbonBar.h"
#include "toolkit/ribbon/KitRibbonFacadeAdapter.h"
#include "toolkit/ribbon/themes/RibbonPaintManager.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using testsupport::PumpMessages;
using testsupport::PumpUntil;
using textcontrast::kReadableRatio;

struct Language {
    const wchar_t* file;
    const char* tag;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.tag; }

class LookContrastTest : public frametest::OperatorFrameTest, public testing::WithParamInterface<Language> {
protected:
    LookContrastTest() : OperatorFrameTest("OrvantaLook.") {}

    void SetUp() override
    {
        OperatorFrameTest::SetUp();
        UseLanguage(GetParam().file);
    }

    // The caption band of a tool-bar button (under its picture), in the
    // tool-bar control's client coordinates.
    static CRect CaptionBand(CMYToolBar& bar, int index)
    {
        RECT button{};
        ::SendMessageW(bar.GetToolBarCtrl(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&button));
        return CRect(button.left + 3, button.bottom - 17, button.right - 3, button.bottom - 2);
    }
};

// Every look in every language: the text the frame draws itself reads.
TEST_P(LookContrastTest, FrameTextReadsInEveryLook)
{
    // Quick scenes 1 and 2 are stored and scene 1 is the one last called:
    // its button is checked, as is the current wall's (wall 1). Buttons of
    // scenes not stored are disabled: their dimmed captions read too.
    for (int n : {1, 2}) {
        auto* head = new CSceneHeadInfo;
        head->SceneNo = n;
        head->Shortcut = n;
        head->SetName((L"Scene" + std::to_wstring(n)).c_str());
        ASSERT_EQ(n - 1, GetBaseSceneManager()->AddScene(head));
    }
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_SCENES_LOADED, 0, 0);
    SetCurrentQuickScene(1);

    CMYToolBar& scenes = frame->GetQuickSceneBar();
    CMYToolBar& walls = frame->GetWallScreenBar();
    CMFCRibbonStatusBar& status = frame->GetStatusBar();
    COutlookBar& pane = frame->GetSourcePane();
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        frame->SendMessage(WM_COMMAND, look, 0);
        scenes.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        walls.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages();
        testsupport::SaveScreenshot(frame->m_hWnd,
            "main_frame_look_" + std::to_string(look) + "_" + GetParam().tag);

        // The checked buttons are the called scene's and the current wall's.
        const UINT checked = TBSTATE_CHECKED;
        ASSERT_EQ(checked, ::SendMessageW(scenes.GetToolBarCtrl(), TB_GETSTATE, ID_QUICK_SCENE_FIRST, 0) & checked);
        ASSERT_EQ(checked, ::SendMessageW(walls.GetToolBarCtrl(), TB_GETSTATE, ID_WALL_SCREEN_FIRST, 0) & checked);
        for (CMYToolBar* bar : {&scenes, &walls}) {
            testsupport::WindowPixels shot = testsupport::CaptureClient(bar->GetToolBarCtrl());
            for (int index : {0, 1})
                EXPECT_GE(testsupport::TextContrastIn(shot, CaptionBand(*bar, index)), kReadableRatio)
                    << (bar == &scenes ? "scene" : "wall") << " button " << index;
        }
        // Scene 3 is not stored: its button is disabled, its caption dimmed
        // but readable.
        ASSERT_EQ(0u, ::SendMessageW(scenes.GetToolBarCtrl(), TB_GETSTATE, ID_QUICK_SCENE_FIRST + 2, 0) & TBSTATE_ENABLED);
        testsupport::WindowPixels sceneShot = testsupport::CaptureClient(scenes.GetToolBarCtrl());
        EXPECT_GE(testsupport::TextContrastIn(sceneShot, CaptionBand(scenes, 2)), kReadableRatio) << "disabled scene button";

        // The status bar's text panes and the zoom percentage.
        testsupport::WindowPixels bar = testsupport::CaptureClient(status.m_hWnd);
        int probed = 0;
        for (int i = 0; i < status.GetCount() + status.GetExCount(); ++i) {
            CMFCRibbonBaseElement* element = i < status.GetCount() ? status.GetElement(i)
                                                                   : status.GetExElement(i - status.GetCount());
            if (element == nullptr || !element->IsVisible() || CString(element->GetText()).IsEmpty())
                continue;
            CRect rect = element->GetRect();
            rect.DeflateRect(1, 2);
            EXPECT_GE(testsupport::TextContrastIn(bar, rect), kReadableRatio)
                << "status text \"" << CStringA(element->GetText()).GetString() << "\"";
            ++probed;
        }
        EXPECT_GE(probed, 2);  // at least the state pane and the zoom percentage

        // The navigation pane's caption (its buttons left out).
        testsupport::WindowPixels paneShot = testsupport::CaptureWindow(pane.m_hWnd);
        CRect caption(2, 2, paneShot.width - 50, pane.GetCaptionHeight() - 2);
        EXPECT_GE(testsupport::TextContrastIn(paneShot, caption), kReadableRatio) << "pane caption";
        // Its page buttons: the shown page's on the checked face, the other's
        // on the bar's face (their pictures left out).
        auto* tabs = dynamic_cast<CMFCOutlookBarTabCtrl*>(pane.GetUnderlyingWindow());
        ASSERT_NE(nullptr, tabs);
        testsupport::WindowPixels tabShot = testsupport::CaptureClient(tabs->m_hWnd);
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
            CRect button = tabs->GetTabButtonRect(i);
            CRect label(button.left + 30, button.top + 2, button.right - 4, button.bottom - 2);
            EXPECT_GE(testsupport::TextContrastIn(tabShot, label), kReadableRatio) << "pane page button " << i;
        }
    }
}

// A button the frame's update disables (as it does the sync and echo
// settings buttons after the read-out) is drawn again alone, fading from its
// old picture: in every look it ends on the picture a whole redraw gives,
// its group's face behind its caption (the plain looks showed a black
// rectangle there until the frame was next drawn whole).
TEST_P(LookContrastTest, AButtonRedrawnAloneShowsItsGroupsFaceInEveryLook)
{
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    CKitRibbonBar* ribbon = KitGetFacadeRibbon(frame->GetRibbonBar());
    ASSERT_NE(nullptr, ribbon);
    std::vector<CKitControl*> buttons;
    for (int i = 0; i < ribbon->GetControlCount(); ++i) {
        CKitControl* control = ribbon->GetControl(i);
        if (control->GetId() == static_cast<int>(ID_SYNC_TO_SCREEN) ||
            control->GetId() == static_cast<int>(ID_ECHO_SETTINGS))
            buttons.push_back(control);
    }
    ASSERT_EQ(2u, buttons.size());
    CKitCommandBarAnimation* animation = ribbon->GetAnimation();
    for (UINT look = ID_VIEW_APPLOOK_FIRST; look <= ID_VIEW_APPLOOK_OFF_2007_AQUA; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        frame->SendMessage(WM_COMMAND, look, 0);
        for (CKitControl* button : buttons)
            button->SetEnabled(TRUE);
        keptpicture::WholeRedraw(ribbon);
        // Neither command can run before a preview starts: the update
        // disables both, each button redrawn on its own.
        frame->GetRibbonBar().SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        ASSERT_FALSE(buttons[0]->GetEnabled());
        ASSERT_FALSE(buttons[1]->GetEnabled());
        ASSERT_TRUE(PumpUntil([&] { return animation->GetAnimationCount() == 0 && !animation->IsTimerRunning(); }))
            << "the fades end";
        const testsupport::WindowPixels shown = testsupport::CaptureClient(ribbon->m_hWnd);
        const testsupport::WindowPixels whole = keptpicture::WholeRedraw(ribbon);
        ASSERT_EQ(whole.width, shown.width);
        ASSERT_EQ(whole.height, shown.height);
        for (CKitControl* button : buttons) {
            const CRect rect = button->GetRect();
            // The caption's band, under the picture.
            const CRect caption(rect.left, rect.top + 40, rect.right, rect.bottom);
            EXPECT_EQ(0, shown.CountColor(caption, RGB(0, 0, 0))) << "black behind caption of " << button->GetId();
            int differing = 0;
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x)
                    differing += shown.At(x, y) != whole.At(x, y);
            EXPECT_EQ(0, differing) << "button " << button->GetId() << " differs from a whole redraw";
            if (differing != 0)
                testsupport::SavePixels(shown, "look_redrawn_alone_" + std::to_string(look) + "_" + GetParam().tag);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LookContrastTest,
    testing::Values(Language{L"ENG", "eng"}, Language{L"CHN", "chs"}, Language{L"FANTI", "cht"}),
    [](const testing::TestParamInfo<Language>& info) { return std::string(info.param.tag); });

// A look sets the toolkit's process-wide theme with its colour set, and the
// frame's visual manager, from the one table; the last look is kept. The
// program carries the skins of the Office 2007 looks: such a look loads its
// own into the process-wide skin set, and a look without one unloads it
// (the toolkit's controls and ribbon draw from any skin that is loaded).
TEST(LookThemes, ALookSetsTheToolkitThemeAndTheFramesPalette)
{
    CKitResourceImages* pSkins = GetGlobalResourceImages();
    // Both ways round: a skin after a plain look and a plain look after a skin.
    const unsigned order[] = {210, 215, 216, 213, 217, 218, 211, 212, 214, 215, 210};
    for (unsigned look : order) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        ApplyApplicationLook(look);
        const looks::LookTheme& row = looks::FindLookTheme(look);
        CKitPaintManager* pTheme = GetGlobalPaintManager();
        EXPECT_EQ(row.themeId, pTheme->GetCurrentTheme());
        if (row.colorSet != looks::kColorSetThemeOwn)
            EXPECT_EQ(row.colorSet, pTheme->GetCurrentSystemTheme());
        const bool office2007 = CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007));
        EXPECT_EQ(row.frame == looks::FrameLook::Office2007, office2007);
        EXPECT_EQ(row.skin != nullptr, pSkins->IsLoaded() != FALSE);
        if (row.skin != nullptr) {
            EXPECT_EQ(0, pSkins->GetIniName().CompareNoCase(row.skin));
            EXPECT_NE(nullptr, pSkins->LoadImage(L"RIBBONTAB"));
        } else {
            EXPECT_EQ(nullptr, pSkins->LoadImage(L"RIBBONTAB"));
        }
    }
}

// A toolkit site (the ribbon's) takes the look of the frame's visual
// manager: the look's theme and colour set, and the system-colour ribbon
// the look's bar face (a skinned one its skin's face) with tab captions
// that read on it.
TEST(LookThemes, ASiteTakesTheLookOfTheVisualManager)
{
    InstallRibbonPaintManagerFactory();
    CKitCommandBarSite site;
    for (unsigned look = looks::kFirstLook; look <= looks::kLastLook; ++look) {
        SCOPED_TRACE(testing::Message() << "look " << look);
        ApplyApplicationLook(look);
        const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
        ApplyLookToToolkitSite(&site, pLook);
        const looks::LookTheme& row = looks::FindLookTheme(look);
        CKitPaintManager* pTheme = site.GetPaintManager();
        ASSERT_NE(nullptr, pTheme);
        EXPECT_NE(GetGlobalPaintManager(), pTheme);  // a paint manager of its own
        EXPECT_EQ(row.themeId, pTheme->GetCurrentTheme());
        if (row.colorSet != looks::kColorSetThemeOwn)
            EXPECT_EQ(row.colorSet, pTheme->GetCurrentSystemTheme());
        CKitRibbonPaintManager* pRibbon = pTheme->GetRibbonPaintManager();
        ASSERT_NE(nullptr, pRibbon);
        // A skinned ribbon takes its face from the look's skin.
        const COLORREF face = row.skin != nullptr ? GetGlobalResourceImages()->GetColor(L"Ribbon", L"RibbonFace")
                                                  : pLook->Colors().barFace;
        EXPECT_EQ(face, pRibbon->GetRibbonFace());
        CKitTabPaintManagerColorSet* pTabs = pRibbon->GetTabPaintManager()->GetColorSet();
        ASSERT_NE(nullptr, pTabs);
        EXPECT_GE(textcontrast::ContrastRatio(pTabs->m_clrTextNormal, face), kReadableRatio);
    }
}

} // namespace
