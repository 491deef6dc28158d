// The command-bar site: visible-bar stepping, access keys across bars,
// system keys, keyboard tracking between bars, toggling bars, customize
// selection, drops of dragged controls, and the shortcut texts of the
// site's accelerator table, and the managers the site hands its bars.
#include <windows.h>

#include <thread>

#include <gtest/gtest.h>

#include "platform/app/FrameWnd.h"
#include "platform/ui/Menu.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"

namespace {

// A tool bar whose visibility the test sets; it has a (hidden) window, as a
// bar needs one to take a hot control.
class VisibleBar : public CKitCommandBar {
public:
    BOOL IsVisible() const override { return m_bVisible; }
    void SetVisible(BOOL bVisible) override { m_bVisible = bVisible; }
    BOOL m_bVisible = TRUE;
};

class SiteTest : public testing::Test {
protected:
    VisibleBar* AddBar(std::initializer_list<const wchar_t*> captions)
    {
        VisibleBar* bar = new VisibleBar();
        site.AddBar(bar);
        bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 20), nullptr, 0);
        int id = 100 * site.GetCount();
        for (const wchar_t* caption : captions) {
            CKitControl* control = bar->GetControls()->Add(ControlTypeButton, ++id);
            control->SetCaption(caption);
            control->SetStyle(ButtonStyleCaption);
        }
        return bar;
    }

    CKitCommandBarSite site;
};

TEST_F(SiteTest, NextVisibleBarWrapsOnceAndComesBackToItself)
{
    VisibleBar* a = AddBar({});
    VisibleBar* b = AddBar({});
    VisibleBar* c = AddBar({});
    EXPECT_EQ(1, site.GetNextVisibleBar(0, +1));
    EXPECT_EQ(0, site.GetNextVisibleBar(2, +1));
    EXPECT_EQ(2, site.GetNextVisibleBar(-1, -1));
    EXPECT_EQ(0, site.GetNextVisibleBar(-1, +1));
    b->m_bVisible = FALSE;
    c->m_bVisible = FALSE;
    EXPECT_EQ(0, site.GetNextVisibleBar(0, +1));  // the only visible bar: its own index
    a->m_bVisible = FALSE;
    EXPECT_EQ(-1, site.GetNextVisibleBar(-1, +1));

    site.ToggleBarVisible(1);
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(site.GetOptions()->bDirty);
    EXPECT_EQ(nullptr, site.FindBar(0));  // id 0 names no bar
    b->SetBarID(77);
    EXPECT_EQ(b, site.FindBar(77));
    EXPECT_EQ(1, site.IndexOfBar(b));
    EXPECT_EQ(nullptr, site.GetAt(3));
}

TEST_F(SiteTest, MarkedAccessKeysWinAndDuplicatesTakeTurns)
{
    VisibleBar* bar = AddBar({L"&File", L"&Format", L"&Edit"});
    BOOL duplicate = FALSE;
    EXPECT_EQ(bar->GetControl(0), site.FindAcceleratorControl(bar, 'F', &duplicate));
    EXPECT_TRUE(duplicate);
    bar->SetHotIndex(0, TRUE);
    EXPECT_EQ(bar->GetControl(1), site.FindAcceleratorControl(bar, 'F', &duplicate));
    EXPECT_EQ(bar->GetControl(2), site.FindAcceleratorControl(bar, 'E', &duplicate));
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(nullptr, site.FindAcceleratorControl(bar, 'X', &duplicate));
    bar->GetControl(2)->SetEnabled(FALSE);
    EXPECT_EQ(nullptr, site.FindAcceleratorControl(bar, 'E', &duplicate));
}

TEST_F(SiteTest, FirstLettersCountOnlyOnTrackingOrMenuBars)
{
    VisibleBar* bar = AddBar({L"Open", L"Print"});
    EXPECT_EQ(nullptr, site.FindAcceleratorControl(bar, 'O', nullptr));
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    EXPECT_EQ(bar->GetControl(0), site.FindAcceleratorControl(bar, 'O', nullptr));
    site.GetOptions()->keyboardCuesUse = 4;  // no first-letter matches
    EXPECT_EQ(nullptr, site.FindAcceleratorControl(bar, 'O', nullptr));
}

TEST_F(SiteTest, SystemKeyMakesTheMatchHotInATrackingBar)
{
    VisibleBar* bar = AddBar({L"&File", L"&Format", L"&Edit"});
    EXPECT_FALSE(site.OnSystemKey('F'));  // no menu bar, access keys only there
    site.GetOptions()->keyboardCuesUse = 1;
    EXPECT_TRUE(site.OnSystemKey('F'));
    EXPECT_TRUE(bar->IsTrackingMode());
    EXPECT_EQ(0, bar->GetHotIndex());
    EXPECT_EQ(2, bar->GetControl(0)->GetSelected());  // hot from the keyboard
    EXPECT_TRUE(site.OnSystemKey('F'));
    EXPECT_EQ(1, bar->GetHotIndex());
    EXPECT_FALSE(site.OnSystemKey('Q'));
    site.GetOptions()->keyboardCuesUse = 2;  // access keys off
    EXPECT_FALSE(site.OnSystemKey('E'));
}

TEST_F(SiteTest, TrackBarFromKeyboardMovesToTheNextVisibleBar)
{
    VisibleBar* first = AddBar({L"&One"});
    EXPECT_FALSE(site.TrackBarFromKeyboard(first, +1));  // a single bar
    VisibleBar* second = AddBar({L"&Two", L"T&hree"});
    second->GetControls()->Add(ControlTypeLabel, 0, nullptr, 0);  // labels are skipped
    EXPECT_TRUE(site.TrackBarFromKeyboard(first, +1));
    EXPECT_TRUE(second->IsTrackingMode());
    EXPECT_EQ(1, second->GetHotIndex());
    EXPECT_EQ(2, second->GetControl(1)->GetSelected());
    second->m_bVisible = FALSE;
    EXPECT_FALSE(site.TrackBarFromKeyboard(first, +1));
}

// The site answers the managers of the thread that first asked and keeps
// them: asked again on another thread it still answers those, and its bars
// track in them.
TEST_F(SiteTest, TheSiteKeepsTheManagersItFirstLookedUp)
{
    CKitMouseManager* mouse = site.GetMouseManager();
    CKitKeyboardManager* keyboard = site.GetKeyboardManager();
    EXPECT_EQ(CKitMouseManager::GetInstance(), mouse);
    EXPECT_EQ(CKitKeyboardManager::GetInstance(), keyboard);
    CKitMouseManager* mouseElsewhere = nullptr;
    CKitKeyboardManager* keyboardElsewhere = nullptr;
    std::thread([&] {
        mouseElsewhere = site.GetMouseManager();
        keyboardElsewhere = site.GetKeyboardManager();
    }).join();
    EXPECT_EQ(mouse, mouseElsewhere);
    EXPECT_EQ(keyboard, keyboardElsewhere);

    VisibleBar* bar = AddBar({L"&One"});
    bar->SetTrackingMode(trackingOn, FALSE, TRUE);
    EXPECT_TRUE(site.GetMouseManager()->IsTrackedBar(bar));
    site.CloseAllTracking();
    EXPECT_FALSE(bar->IsTrackingMode());
    EXPECT_FALSE(site.GetMouseManager()->IsTrackedBar(bar));
}

TEST_F(SiteTest, CustomizeSelectionHoldsAReference)
{
    VisibleBar* bar = AddBar({L"One"});
    CKitControl* control = bar->GetControl(0);
    site.SetCustomizeSelection(control);
    EXPECT_EQ(control, site.GetCustomizeSelection());
    bar->GetControls()->Remove(control);  // the selection keeps it alive
    EXPECT_EQ(CString(L"One"), site.GetCustomizeSelection()->GetCaption());
    site.SetCustomizeSelection(nullptr);
    EXPECT_EQ(nullptr, site.GetCustomizeSelection());

    site.SetQuickCustomizeMode(TRUE);
    EXPECT_TRUE(site.IsCustomizeMode());
    EXPECT_TRUE(site.GetOptions()->bDirty);
    site.SetQuickCustomizeMode(FALSE);
    EXPECT_FALSE(site.IsCustomizeMode());
}

TEST_F(SiteTest, DroppingAControlOnABar)
{
    VisibleBar* bar = AddBar({L"One", L"Two", L"Three"});
    for (int i = 0; i < 3; ++i)
        bar->GetControl(i)->SetRect(CRect(2 + 40 * i, 2, 42 + 40 * i, 24));
    site.SetCustomizeMode(TRUE);

    CRect mark;
    int index = -1;
    BOOL after = FALSE;
    bar->FindDropIndex(nullptr, CPoint(95, 10), mark, index, after);
    EXPECT_EQ(2, index);
    EXPECT_FALSE(after);
    EXPECT_EQ(CRect(82, 2, 88, 24), mark);
    bar->FindDropIndex(nullptr, CPoint(118, 10), mark, index, after);
    EXPECT_TRUE(after);
    EXPECT_EQ(CRect(116, 2, 122, 24), mark);  // the last control: inside its far edge

    // A drop on the dragged control itself moves nothing.
    CKitControl* two = bar->GetControl(1);
    DWORD effect = DROPEFFECT_MOVE;
    bar->OnCustomizeDrop(two, effect, CPoint(63, 10), CPoint(61, 10));
    EXPECT_EQ(DWORD(5), effect);
    EXPECT_EQ(3, bar->GetControlCount());
    EXPECT_FALSE(two->GetBeginGroup());
    // Moved more than 4 pixels but still on itself, after its centre: a group starts.
    bar->OnCustomizeDrop(two, effect, CPoint(70, 10), CPoint(50, 10));
    EXPECT_TRUE(two->GetBeginGroup());

    // A drop before the third control inserts a copy that takes its group start.
    bar->GetControl(2)->SetBeginGroup(TRUE);
    bar->OnCustomizeDrop(bar->GetControl(0), effect, CPoint(90, 10), CPoint(10, 10));
    ASSERT_EQ(4, bar->GetControlCount());
    EXPECT_EQ(CString(L"One"), bar->GetControl(2)->GetCaption());
    EXPECT_TRUE(bar->GetControl(2)->GetBeginGroup());
    EXPECT_FALSE(bar->GetControl(3)->GetBeginGroup());
    EXPECT_EQ(bar->GetControl(2), site.GetCustomizeSelection());
    site.SetCustomizeSelection(nullptr);
}

TEST_F(SiteTest, DocumentTemplateConditionsHideControls)
{
    VisibleBar* bar = AddBar({L"Assigned", L"Excluded", L"Free"});
    bar->GetControl(0)->GetAssignedDocTemplates().SetAt(7, TRUE);
    bar->GetControl(1)->GetExcludedDocTemplates().SetAt(7, TRUE);
    bar->m_dwFlags = 0;
    site.SetCurrentDocTemplate(7);
    bar->UpdateConditionalHideFlags();
    EXPECT_EQ(DWORD(0), bar->GetControl(0)->GetHideFlags());
    EXPECT_EQ(DWORD(HideFlagDocTemplate), bar->GetControl(1)->GetHideFlags());
    EXPECT_EQ(DWORD(0), bar->GetControl(2)->GetHideFlags());
    EXPECT_TRUE(bar->IsLayoutPending());

    bar->m_dwFlags = 0;
    site.SetCurrentDocTemplate(8);
    bar->UpdateConditionalHideFlags();
    EXPECT_EQ(DWORD(HideFlagDocTemplate), bar->GetControl(0)->GetHideFlags());
    EXPECT_EQ(DWORD(0), bar->GetControl(1)->GetHideFlags());
    EXPECT_TRUE(bar->IsLayoutPending());
    bar->m_dwFlags = 0;
    bar->UpdateConditionalHideFlags();  // nothing changed
    EXPECT_FALSE(bar->IsLayoutPending());
}

// A bar built from a menu shows the shortcuts of the frame's accelerator
// table: a caption's own text where the table agrees, the table's key where
// the caption has none, nothing for a command the table has no key for.
TEST_F(SiteTest, MenuBarShowsTheShortcutsOfTheFrameTable)
{
    ACCEL keys[] = {
        {FCONTROL | FVIRTKEY, 'O', 101},
        {FCONTROL | FSHIFT | FVIRTKEY, 'S', 102},
        {FVIRTKEY, VK_F5, 103},
        {FALT | FVIRTKEY, VK_DELETE, 105},
        {FVIRTKEY, VK_F6, 105},  // a second key of a command: the first one shows
    };
    CFrameWnd frame;
    frame.m_hAccelTable = ::CreateAcceleratorTableW(keys, 5);
    site.SetSiteWindow(&frame);
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const struct {
        UINT id;
        const wchar_t* item;
        const wchar_t* shortcut;
    } rows[] = {
        {101, L"&Open\tCtrl+O", L"Ctrl+O"},
        {102, L"Save &As", L"Ctrl+Shift+S"},
        {103, L"&Refresh", L"F5"},
        {104, L"&Print\tCtrl+P", L""},
        {105, L"&Delete", L"Alt+Del"},
    };
    for (const auto& row : rows)
        menu.AppendMenu(MF_STRING, row.id, row.item);
    VisibleBar* bar = AddBar({});
    ASSERT_TRUE(bar->FillFromMenu(&menu, TRUE));
    bar->UpdateShortcutTexts();
    ASSERT_EQ(5, bar->GetControlCount());
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(CString(rows[i].shortcut), bar->GetControl(i)->GetShortcutText());
    }

    // A table set on the site wins over the frame's.
    ACCEL own[] = {{FCONTROL | FVIRTKEY, 'P', 104}};
    HACCEL table = ::CreateAcceleratorTableW(own, 1);
    site.SetAccelerators(table);
    bar->UpdateShortcutTexts();
    EXPECT_EQ(CString(L"Ctrl+P"), bar->GetControl(3)->GetShortcutText());
    EXPECT_EQ(CString(), bar->GetControl(0)->GetShortcutText());
    site.SetAccelerators(nullptr);
    ::DestroyAcceleratorTable(table);
    site.SetSiteWindow(nullptr);
}

TEST(SiteAccelerators, KeysAreNamedWithTheirModifiers)
{
    const struct {
        BYTE virt;
        WORD key;
        const wchar_t* text;
    } rows[] = {
        {FCONTROL | FVIRTKEY, 'O', L"Ctrl+O"},
        {FCONTROL | FSHIFT | FALT | FVIRTKEY, 'N', L"Ctrl+Shift+Alt+N"},
        {FVIRTKEY, VK_F12, L"F12"},
        {FSHIFT | FVIRTKEY, VK_INSERT, L"Shift+Ins"},
        {FCONTROL | FVIRTKEY, VK_NUMPAD3, L"Ctrl+Num 3"},
        {FCONTROL | FVIRTKEY, VK_NEXT, L"Ctrl+PgDn"},
        {0, 15, L"Ctrl+O"},  // a control character ("^O")
        {0, 'a', L"A"},
        {FALT, 'x', L"Alt+X"},
    };
    for (const auto& row : rows) {
        ACCEL accel = {row.virt, row.key, 1};
        EXPECT_EQ(CString(row.text), CKitCommandBarSite::FormatAccelerator(accel)) << row.text;
    }
}

} // namespace
