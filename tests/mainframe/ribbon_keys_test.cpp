// The key tips of the main window's ribbon, in every language and for every
// user level: every tab, collapsed panel, command element, scene button and
// entry of the application menu has Latin keys a keyboard types, the same in
// every language, and no key in one tip set (the tabs with the application
// button and the quick-access digits; one tab's panels and elements; one
// menu's entries) is another's or begins another's.
#include "mainframe/MainFrameIds.h"
#include "mainframe/MainFrm.h"
#include "scenes/BaseSceneManager.h"
#include "tests/mainframe/frame_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// One set of tips shown together: the keys and what they name.
struct TipSet {
    std::string name;
    std::vector<std::pair<std::wstring, std::wstring>> tips;  // keys, what
};

bool Typable(const std::wstring& keys)
{
    if (keys.empty())
        return false;
    for (wchar_t ch : keys)
        if (!((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9')))
            return false;
    return true;
}

// Problems of a set: keys missing or not typable, equal keys, a key that
// begins another.
std::vector<std::string> Problems(const TipSet& set)
{
    std::vector<std::string> problems;
    auto narrow = [](const std::wstring& text) {
        std::string out;
        for (wchar_t ch : text)
            out += ch < 0x80 ? static_cast<char>(ch) : '?';
        return out;
    };
    for (size_t i = 0; i < set.tips.size(); ++i) {
        const auto& [keys, what] = set.tips[i];
        if (!Typable(keys))
            problems.push_back(set.name + ": " + narrow(what) + " has keys \"" + narrow(keys) + "\"");
        for (size_t j = 0; j < set.tips.size(); ++j)
            if (i != j && !keys.empty() && set.tips[j].first.compare(0, keys.size(), keys) == 0 &&
                (keys.size() < set.tips[j].first.size() || i < j))
                problems.push_back(set.name + ": \"" + narrow(keys) + "\" (" + narrow(what) + ") begins \"" +
                                   narrow(set.tips[j].first) + "\" (" + narrow(set.tips[j].second) + ")");
    }
    return problems;
}

bool IsCommand(const CMFCRibbonBaseElement* element)
{
    return element->GetID() != 0 && element->GetKind() != RibbonElementKind::Separator &&
           element->GetKind() != RibbonElementKind::Label;
}

std::wstring IdText(UINT id) { return L"#" + std::to_wstring(id); }

class RibbonKeysTest : public frametest::FrameTest {
protected:
    RibbonKeysTest() : FrameTest("OrvantaKeys.") {}

    void SetUp() override
    {
        FrameTest::SetUp();
        g_baseSceneManager.Delete();
        // Eleven scenes, ten of them on the scene panel: two-digit numbers.
        for (int number = 1; number <= 11; ++number) {
            auto* head = new CSceneHeadInfo;
            head->SceneNo = number;
            head->Shortcut = number <= 10 ? 1 : 0;
            head->SetName((L"场景" + std::to_wstring(number)).c_str());
            GetBaseSceneManager()->AddScene(head);
        }
    }
    void TearDown() override
    {
        CloseFrame();
        SetLoggedInUserLevel(2);
        g_baseSceneManager.Delete();
        FrameTest::TearDown();
    }

    // The frame's tip sets; keysOf collects every element's keys by command.
    std::vector<TipSet> TipSets(CMainFrame* frame, std::map<std::wstring, std::wstring>* keysOf)
    {
        CMFCRibbonBar& ribbon = frame->GetRibbonBar();
        std::vector<TipSet> sets;
        TipSet tabs{"tabs", {}};
        for (int i = 0; i < ribbon.GetCategoryCount(); ++i) {
            CMFCRibbonCategory* category = ribbon.GetCategory(i);
            tabs.tips.push_back({category->GetKeys(), category->GetName()});
            (*keysOf)[L"tab " + std::to_wstring(i)] = category->GetKeys();
            TipSet tab{"tab " + std::to_string(i), {}};
            for (int j = 0; j < category->GetPanelCount(); ++j) {
                CMFCRibbonPanel* panel = category->GetPanel(j);
                tab.tips.push_back({panel->GetKeys(), panel->GetName()});
                (*keysOf)[L"panel " + std::to_wstring(i) + L"." + std::to_wstring(j)] = panel->GetKeys();
                for (int k = 0; k < panel->GetCount(); ++k)
                    Collect(panel->GetElement(k), &tab, &sets, keysOf);
            }
            sets.push_back(tab);
        }
        tabs.tips.push_back({ribbon.GetApplicationButton()->GetKeyTip().GetString(), L"application button"});
        for (int i = 0; i < ribbon.GetQuickAccessCommandCount(); ++i)
            tabs.tips.push_back({std::to_wstring(i + 1), L"quick access"});
        sets.push_back(tabs);
        TipSet menu{"application menu", {}};
        CMFCRibbonMainPanel* main = ribbon.GetMainPanel();
        for (int k = 0; k < main->GetCount(); ++k)
            Collect(main->GetElement(k), &menu, &sets, keysOf);
        sets.push_back(menu);
        return sets;
    }

    void Collect(CMFCRibbonBaseElement* element, TipSet* set, std::vector<TipSet>* sets,
                 std::map<std::wstring, std::wstring>* keysOf)
    {
        if (!IsCommand(element))
            return;
        set->tips.push_back({element->GetKeyTip().GetString(), element->GetText()});
        (*keysOf)[IdText(element->GetID())] = element->GetKeyTip().GetString();
        auto* button = dynamic_cast<CMFCRibbonButton*>(element);
        if (button == nullptr || !button->HasSubItems())
            return;
        TipSet menu{set->name + " menu of #" + std::to_string(element->GetID()), {}};
        for (int i = 0; i < button->GetSubItemCount(); ++i)
            Collect(button->GetSubItems()[i], &menu, sets, keysOf);
        sets->push_back(menu);
    }
};

TEST_F(RibbonKeysTest, EveryElementHasTypableUniqueKeysTheSameInEveryLanguage)
{
    for (int level : {2, 3, 5}) {
        std::map<std::wstring, std::wstring> english;
        for (const wchar_t* language : {L"ENG", L"CHN", L"FANTI"}) {
            UseLanguage(language);
            SetLoggedInUserLevel(level);
            CMainFrame* frame = OpenFrame();
            ASSERT_NE(nullptr, frame);
            frame->SendMessage(WM_SCENES_LOADED, 0, 0);
            frame->RebuildDeviceRibbon();
            std::map<std::wstring, std::wstring> keysOf;
            const std::vector<TipSet> sets = TipSets(frame, &keysOf);
            for (const TipSet& set : sets)
                for (const std::string& problem : Problems(set))
                    ADD_FAILURE() << "level " << level << ", language " << (language[0] == L'E' ? "ENG" : "other")
                                  << ": " << problem;
            if (language[0] == L'E')
                english = keysOf;
            else
                EXPECT_EQ(english, keysOf) << "level " << level;
            CloseFrame();
        }
    }
}

TEST_F(RibbonKeysTest, TheTipsNamedByTheOperatorsPathAreThere)
{
    UseLanguage(L"CHN");
    CMainFrame* frame = OpenFrame();
    ASSERT_NE(nullptr, frame);
    frame->SendMessage(WM_SCENES_LOADED, 0, 0);
    CMFCRibbonBar& ribbon = frame->GetRibbonBar();
    EXPECT_STREQ(L"M", ribbon.GetCategory(0)->GetKeys());
    CMFCRibbonBaseElement* open = frame->GetMainCategory()->FindByID(ID_SCENE_OPEN);
    ASSERT_NE(nullptr, open);
    EXPECT_STREQ(L"ZS", open->GetParentPanel()->GetKeys());
    EXPECT_STREQ(L"O", open->GetKeyTip());
    // The application button's keys are its menu's ("\nf").
    EXPECT_STREQ(L"\nf", ribbon.GetApplicationButton()->GetKeys());
    EXPECT_STREQ(L"f", ribbon.GetApplicationButton()->GetMenuKeys());
    EXPECT_STREQ(L"F", ribbon.GetApplicationButton()->GetKeyTip());
    // Scene buttons are numbered two digits wide, after "Y" on the panel.
    CMFCRibbonPanel* scenes = open->GetParentPanel();
    EXPECT_STREQ(L"Y01", scenes->GetElement(scenes->GetCount() - 10)->GetKeyTip());
    EXPECT_STREQ(L"Y10", scenes->GetElement(scenes->GetCount() - 1)->GetKeyTip());
    auto* openButton = dynamic_cast<CMFCRibbonButton*>(open);
    ASSERT_EQ(11, openButton->GetSubItemCount());
    EXPECT_STREQ(L"11", openButton->GetSubItems()[10]->GetKeyTip());
}

} // namespace
