// Controls and their collections: keyboard stepping, comparison, type
// changes, creation by id and from menu items, prompts from string
// resources, actions, captions, copies and visibility.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/ui/Menu.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitInputManagers.h"

namespace {

// A bar without a window, released with the test.
struct TestBar {
    // The bar is born with one reference, which this struct owns. The destructor gives it back
    // through InternalRelease instead of deleting the bar, because bars are reference counted.
    CKitCommandBar* bar = new CKitCommandBar();
    ~TestBar() { bar->InternalRelease(); }
    CKitControls* controls() { return bar->GetControls(); }
};

// Walks one bar of six controls, each of which is kept out by a different rule, so an expected
// index tells which rules applied. A start of -1 stands before the first control for a step of +1
// and behind the last one for a step of -1.
TEST(Controls, GetNextStepsOverControlsTheKeyboardCannotReach)
{
    TestBar t;
    CKitControls* c = t.controls();
    c->Add(ControlTypeButton, 100);                             // 0
    c->Add(ControlTypeLabel, 101);                              // 1 label: skipped by the keyboard
    c->Add(ControlTypeButton, 102)->SetVisible(FALSE);          // 2 hidden
    c->Add(ControlTypeButton, 103, nullptr, -1, TRUE);          // 3 temporary
    CKitControl* rare = c->Add(ControlTypeButton, 104);         // 4 rarely used
    rare->SetHideFlags(HideFlagRarelyUsed);
    CKitControl* scrolled = c->Add(ControlTypeButton, 105);     // 5 scrolled out: counts always
    scrolled->SetHideFlags(HideFlagScroll);

    struct Row {
        int start, step;
        BOOL keyboard, skipTemporary, countScrolled;
        int expected;
    };
    // From start 0 with the keyboard, the search passes the label at 1 and the hidden button at 2
    // and stops at 3. Skipping temporary controls moves it on to 4, and counting scrolled ones as
    // well rules out the rarely used control there, which leaves 5.
    const Row rows[] = {
        {-1, +1, TRUE, FALSE, TRUE, 0},
        {0, +1, TRUE, FALSE, TRUE, 3},
        {0, +1, FALSE, FALSE, TRUE, 1},     // the label counts without the keyboard
        {0, +1, TRUE, TRUE, TRUE, 5},       // the temporary and the rarely used one skipped
        {0, +1, TRUE, TRUE, FALSE, 4},      // rarely used ones count unless scrolled ones are counted
        {5, +1, TRUE, TRUE, TRUE, 0},       // wraps once
        {-1, -1, TRUE, FALSE, TRUE, 5},     // from the end
        {0, -1, TRUE, TRUE, TRUE, 5},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, c->GetNext(row.start, row.step, row.keyboard, row.skipTemporary, row.countScrolled))
            << "start " << row.start << " step " << row.step;

    // With no controls there is no index to wrap to, so the answer has to be -1 and not a loop
    // without end.
    CKitControls empty;
    EXPECT_EQ(-1, empty.GetNext(-1, +1));
    // Hiding 5 and 0 leaves a label, a hidden button, a temporary control and a rarely used one.
    // The flags of the last call reject all four, so the search must give up after one round.
    scrolled->SetVisible(FALSE);
    c->GetAt(0)->SetVisible(FALSE);
    EXPECT_EQ(-1, c->GetNext(-1, +1, TRUE, TRUE, TRUE));  // nothing qualifies
}

// When just one control qualifies, the search goes round and comes back to where it began. Callers
// stepping with the arrow keys thus stay on that control and do not get -1.
TEST(Controls, GetNextReturnsTheOnlyEligibleControl)
{
    TestBar t;
    CKitControls* c = t.controls();
    c->Add(ControlTypeButton, 100);
    c->Add(ControlTypeLabel, 101);
    c->Add(ControlTypeLabel, 102);
    EXPECT_EQ(0, c->GetNext(-1, +1));
    EXPECT_EQ(0, c->GetNext(0, +1));  // the start, after wrapping once
    c->GetAt(0)->SetVisible(FALSE);
    // Inserting at 2 pushes the second label to 3. The row is now hidden button, label, button,
    // label, so both directions have to end at 2.
    c->Add(ControlTypeButton, 103, nullptr, 2);  // index 2 now
    EXPECT_EQ(2, c->GetNext(2, +1));
    EXPECT_EQ(2, c->GetNext(-1, -1));
}

// The temporary controls stand at different places in the two bars, so comparing index by index
// would fail. Compare has to pair the stored controls by their order among themselves.
TEST(Controls, CompareIgnoresTemporaryControls)
{
    TestBar a, b;
    for (TestBar* t : {&a, &b}) {
        t->controls()->Add(ControlTypeButton, 100)->SetCaption(L"Open");
        t->controls()->Add(ControlTypeButton, 101);
    }
    // Bar b becomes 100, 900, 101 while bar a becomes 100, 101, 901. Without the temporary ones
    // both read 100, 101.
    b.controls()->Add(ControlTypeButton, 900, nullptr, 1, TRUE);
    a.controls()->Add(ControlTypeButton, 901, nullptr, -1, TRUE);
    EXPECT_TRUE(a.controls()->Compare(b.controls()));
    EXPECT_TRUE(b.controls()->Compare(a.controls()));

    b.controls()->GetAt(0)->SetCaption(L"Close");
    EXPECT_FALSE(a.controls()->Compare(b.controls()));
    b.controls()->GetAt(0)->SetCaption(L"Open");
    b.controls()->Add(ControlTypeButton, 102);  // one more stored control
    // The extra stored control is in b, so the comparison runs both ways: a walk over the shorter
    // side alone would find a partner for each of its controls and miss the one left over.
    EXPECT_FALSE(a.controls()->Compare(b.controls()));
    EXPECT_FALSE(b.controls()->Compare(a.controls()));

    // IsChanged compares with a stored set of originals. Until CreateOriginalControls has made
    // that set, the collection counts as changed.
    EXPECT_TRUE(a.controls()->IsChanged());  // no originals yet
    a.controls()->CreateOriginalControls();
    EXPECT_FALSE(a.controls()->IsChanged());
    // Index 1 is the stored control 101, since the temporary 901 sits behind it at 2. A change
    // made to the temporary one would not show here.
    a.controls()->GetAt(1)->SetBeginGroup(TRUE);
    EXPECT_TRUE(a.controls()->IsChanged());
}

// A button and a popup are different classes, so changing between them makes a new object that
// takes over the id, caption and place. Two popup kinds share one class, so there the same object
// just gets another type, and pointers to it stay good.
TEST(Controls, ChangeTypeReplacesUnlessBothArePopupKinds)
{
    TestBar t;
    CKitControls* c = t.controls();
    CKitControl* button = c->Add(ControlTypeButton, 100);
    button->SetCaption(L"&Open");
    c->Add(ControlTypeButton, 101);
    // ChangeType drops the collection's reference to the old button. Without this extra one, the
    // later GetControls call on it could touch a freed object; the release below balances it.
    button->InternalAddRef();  // keep it to see that it left

    CKitControl* popup = c->ChangeType(0, ControlTypePopup);
    ASSERT_NE(nullptr, popup);
    EXPECT_NE(button, popup);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CKitControlPopup)));
    EXPECT_EQ(ControlTypePopup, popup->GetType());
    EXPECT_EQ(0, popup->GetIndex());  // put right after the old one, which then left
    EXPECT_EQ(2, c->GetCount());
    EXPECT_EQ(100, popup->GetId());
    EXPECT_EQ(CString(L"&Open"), popup->GetCaption());
    EXPECT_EQ(nullptr, button->GetControls());
    button->InternalRelease();

    CKitControl* split = c->ChangeType(0, ControlTypeSplitButtonPopup);
    EXPECT_EQ(popup, split);
    EXPECT_EQ(ControlTypeSplitButtonPopup, split->GetType());
    // The bar holds two controls, so index 7 names none and nothing is created.
    EXPECT_EQ(nullptr, c->ChangeType(7, ControlTypeButton));
}

// A popup control is made of the kind asked for, each of the three.
TEST(Controls, CreateControlPopupMakesTheKindAskedFor)
{
    for (const int kind : {ControlTypePopup, ControlTypeButtonPopup, ControlTypeSplitButtonPopup}) {
        CKitControlPopup* popup = CKitControlPopup::CreateControlPopup(kind);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(kind, popup->GetType());
        // A popup made this way has no bar yet; whoever creates it must set one before using its
        // contents. The reference that comes with it belongs to the caller.
        EXPECT_EQ(nullptr, popup->GetCommandBar());
        popup->InternalRelease();
    }
}

TEST(Controls, AddByTypeCreatesTheKindTheIdAsksFor)
{
    TestBar t;
    CKitControls* c = t.controls();
    struct Row {
        int type, id;
        BOOL temporary;
        CRuntimeClass* kind;
    };
    // The id can override the requested type: 35003 asked for as a button becomes a recent file
    // list when stored, but stays a plain button when temporary.
    const Row rows[] = {
        {ControlTypeButton, 35003, TRUE, RUNTIME_CLASS(CKitControlButton)},
        {ControlTypeButton, 35003, FALSE, RUNTIME_CLASS(CKitControlRecentFileList)},
        {ControlTypeButton, 35000, FALSE, RUNTIME_CLASS(CKitControlWindowList)},
        {ControlTypeButton, 0xE800, FALSE, RUNTIME_CLASS(CKitControlToolbars)},
        {ControlTypeLabel, 5, FALSE, RUNTIME_CLASS(CKitControlLabel)},
        {ControlTypeCustom, 6, FALSE, RUNTIME_CLASS(CKitControlCustom)},
        {ControlTypeButtonPopup, 7, FALSE, RUNTIME_CLASS(CKitControlPopup)},
    };
    for (const Row& row : rows) {
        CKitControl* control = c->Add(row.type, row.id, nullptr, -1, row.temporary);
        ASSERT_NE(nullptr, control);
        // The runtime classes are compared for identity, because IsKindOf would also accept a
        // derived class.
        EXPECT_EQ(row.kind, control->GetRuntimeClass()) << row.id;
        EXPECT_EQ(row.temporary, control->IsTemporary());
    }
    // The custom control keeps the type its constructor gave; a label skips
    // the keyboard and is not updated by the program's handlers.
    EXPECT_EQ(ControlTypeButton, c->Find(0, 6)->GetType());
    EXPECT_EQ(DWORD(0x1A), c->Find(0, 5)->GetFlags());
    // Types 0 and 12 make no control. The loop below then shows that the collection is still
    // numbered without gaps and that each control knows its bar and its collection.
    EXPECT_EQ(nullptr, c->Add(0, 8));
    EXPECT_EQ(nullptr, c->Add(12, 8));

    for (int i = 0; i < c->GetCount(); ++i) {
        EXPECT_EQ(i, c->GetAt(i)->GetIndex());
        EXPECT_EQ(t.bar, c->GetAt(i)->GetParent());
        EXPECT_EQ(c, c->GetAt(i)->GetControls());
    }
}

// The resource's top row gives the popup its caption, and the submenu under that row gives it its
// controls. The row itself does not become a control.
TEST(Controls, PopupOfAMenuResourceTakesItsFirstSubMenu)
{
    TestBar t;
    CKitControl* popup = t.controls()->Add(ControlTypePopup, 48010);
    ASSERT_NE(nullptr, popup->GetCommandBar());
    EXPECT_EQ(CString(L"&View"), popup->GetCaption());
    EXPECT_EQ(2, popup->GetCommandBar()->GetControlCount());
    EXPECT_EQ(48012, popup->GetCommandBar()->GetControl(1)->GetId());

    // Id 0 still gives the popup a bar, just an empty one, so code that fills it later needs no
    // null check.
    CKitControl* empty = t.controls()->Add(ControlTypePopup, 0);
    ASSERT_NE(nullptr, empty->GetCommandBar());
    EXPECT_EQ(0, empty->GetCommandBar()->GetControlCount());
}

// Four items go through AddMenuItem. What follows the tab in an item's text is read in two ways:
// as the id for a submenu item, which has no command id of its own to give, and as the shortcut
// text for a command.
TEST(Controls, AddMenuItemTurnsItemsIntoControls)
{
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenuW(MF_STRING, 500, L"Inner");
    CMenu sub0;
    sub0.CreatePopupMenu();
    CMenu menu;
    menu.CreatePopupMenu();
    // Detach hands the submenu handle to the parent menu, which destroys its submenus together
    // with itself. If the CMenu object kept the handle, it would be destroyed twice.
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"Name\t1234");
    menu.AppendMenuW(MF_STRING, 0xFF00, L"End");
    menu.AppendMenuW(MF_STRING, 600, L"&Print\tCtrl+P");
    menu.AppendMenuW(MF_POPUP, reinterpret_cast<UINT_PTR>(sub0.Detach()), L"Zero\t0");
    // TRUE makes the 2 a position and not a command id, so the default item is "&Print".
    menu.SetDefaultItem(2, TRUE);

    TestBar t;
    CKitControl* popup = t.controls()->AddMenuItem(&menu, 0);
    ASSERT_NE(nullptr, popup);
    EXPECT_TRUE(popup->IsKindOf(RUNTIME_CLASS(CKitControlPopup)));
    EXPECT_EQ(ControlTypePopup, popup->GetType());
    EXPECT_EQ(1234, popup->GetId());
    EXPECT_EQ(CString(L"Name"), popup->GetCaption());
    ASSERT_NE(nullptr, popup->GetCommandBar());
    EXPECT_EQ(1, popup->GetCommandBar()->GetControlCount());
    EXPECT_EQ(CString(L"Name"), popup->GetCommandBar()->GetTitle());

    // The item with id 0xFF00 yields no control, which is why the count at the end is 3 after four
    // items.
    EXPECT_EQ(nullptr, t.controls()->AddMenuItem(&menu, 1));

    CKitControl* print = t.controls()->AddMenuItem(&menu, 2);
    ASSERT_NE(nullptr, print);
    EXPECT_EQ(600, print->GetId());
    EXPECT_EQ(CString(L"&Print"), print->GetCaption());
    EXPECT_EQ(CString(L"Ctrl+P"), print->GetShortcutText());
    EXPECT_TRUE(print->IsDefaultItem());

    // A number 0 after the tab is no id: the text and the item's id stay.
    CKitControl* zero = t.controls()->AddMenuItem(&menu, 3);
    ASSERT_NE(nullptr, zero);
    EXPECT_EQ(CString(L"Zero"), zero->GetCaption());
    EXPECT_EQ(CString(L"0"), zero->GetShortcutText());
    EXPECT_EQ(3, t.controls()->GetCount());
}

// A site window that makes the menu item with the given id a popup control.
class PopupMakingWindow : public CWnd {
public:
    int popupId = 0;

    // The sender passes a record in lParam and reads the choice back from it. Returning TRUE marks
    // the message as handled, while the result tells whether this window decided the control's
    // type; for other ids it is FALSE and the record stays untouched.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_CMDBAR_CREATECONTROL) {
            auto* record = reinterpret_cast<KIT_CREATECONTROL*>(lParam);
            const BOOL bMine = record->nId == popupId;
            if (bMine)
                record->controlType = ControlTypePopup;
            *pResult = bMine;
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, pResult);
    }
};

TEST(Controls, AddMenuItemFillsASubmenulessPopupFromItsMenuResource)
{
    // Menu 48010 of the test resources: a "&View" row whose submenu holds
    // 48011 and 48012. The popup shows those two, not the row.
    PopupMakingWindow window;
    window.popupId = 48010;
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CKitCommandBarSite site;
    site.SetSiteWindow(&window);
    {
        // The inner scope releases the bar, and with it the popup, before the site's window is
        // destroyed.
        TestBar t;
        t.bar->SetSite(&site);
        CMenu menu;
        menu.CreatePopupMenu();
        // The item is a plain string without a submenu. It becomes a popup only through the
        // window's answer, so its contents must come from the menu resource of the same id.
        menu.AppendMenuW(MF_STRING, 48010, L"&Show");
        CKitControl* popup = t.controls()->AddMenuItem(&menu, 0);
        ASSERT_NE(nullptr, popup);
        EXPECT_EQ(ControlTypePopup, popup->GetType());
        CKitCommandBar* bar = popup->GetCommandBar();
        ASSERT_NE(nullptr, bar);
        ASSERT_EQ(2, bar->GetControlCount());
        EXPECT_EQ(48011, bar->GetControl(0)->GetId());
        EXPECT_EQ(48012, bar->GetControl(1)->GetId());
    }
    window.DestroyWindow();
}

TEST(Controls, SetIdReadsThePromptOfTheStringResource)
{
    CKitControlButton control;
    control.SetId(48001);  // "Opens a file\nOpen"
    EXPECT_EQ(CString(L"Opens a file"), control.GetDescription());
    EXPECT_EQ(CString(L"Open"), control.GetTooltip());
    EXPECT_EQ(CString(L"Open"), control.GetCaption());  // no third part: the tooltip
    EXPECT_EQ(48001, control.GetId());

    // The caption is set before the id, because SetId fills a caption only where there is none.
    // Otherwise the third part of the prompt, "Save &All", would become the caption; the fourth
    // part is the keyboard tip.
    CKitControlButton full;
    full.SetCaption(L"Keep");
    full.SetId(48002);  // four parts; the caption stays
    EXPECT_EQ(CString(L"Keep"), full.GetCaption());
    EXPECT_EQ(CString(L"Save"), full.GetTooltip());
    EXPECT_EQ(CString(L"S"), full.GetKeyboardTip());

    CKitControlButton single;
    single.SetId(48003);  // no new line: both texts take the whole prompt
    EXPECT_EQ(CString(L"Closes the file"), single.GetDescription());
    EXPECT_EQ(CString(L"Closes the file"), single.GetTooltip());

    CKitControlButton missing;
    // A missing string is no failure: the texts stay empty and the id is taken all the same.
    missing.SetId(48999);
    EXPECT_TRUE(missing.GetDescription().IsEmpty());
    EXPECT_EQ(48999, missing.GetId());
}

TEST(Controls, ActionsAreSharedButNeverMadeForToolkitIds)
{
    // Locals are destroyed in reverse order, so declaring the site first lets it outlive the bar
    // that points to it. Actions are enabled before any control is added, because adding a control
    // is what links it to its action.
    CKitCommandBarSite site;
    site.EnableActions();
    TestBar t;
    t.bar->SetSite(&site);
    CKitControl* a = t.controls()->Add(ControlTypeButton, 48002);
    CKitControl* b = t.controls()->Add(ControlTypeButton, 48002);
    ASSERT_NE(nullptr, a->GetAction());
    EXPECT_EQ(a->GetAction(), b->GetAction());
    EXPECT_EQ(CString(L"Save &All"), a->GetCaption());  // the action's third part
    // The state lives in the shared action, so disabling it through one control must show in the
    // other.
    a->GetAction()->SetEnabled(FALSE);
    EXPECT_EQ(0, b->GetEnabled());
    site.SetCustomizeMode(TRUE);
    EXPECT_EQ(TRUE, b->GetEnabled());  // customizing shows everything enabled
    site.SetCustomizeMode(FALSE);

    for (int id : {9100, 9150, 9299, 35000, 35003}) {
        // The controls are temporary so that an id such as 35003 gives a plain button and not a
        // list control.
        CKitControl* control = t.controls()->Add(ControlTypeButton, id, nullptr, -1, TRUE);
        EXPECT_EQ(nullptr, control->GetAction()) << id;
        EXPECT_EQ(nullptr, site.FindAction(id)) << id;
    }
    EXPECT_EQ(nullptr, site.AddAction(0));
    EXPECT_EQ(nullptr, site.AddAction(0x0FFFFFFF));

    // Actions stay sorted by id.
    site.AddAction(300);
    // The ids go in as 300 and then 20, both below the 48002 already there, so appending at the
    // end would break the order. The strict comparison below also rules out two actions with one
    // id.
    site.AddAction(20);
    CKitControlActions* actions = site.GetActions();
    for (int i = 1; i < actions->GetCount(); ++i)
        EXPECT_LT(actions->GetAt(i - 1)->GetId(), actions->GetAt(i)->GetId());

    // Leaving the collection unlinks the control.
    t.controls()->Remove(a);
    // Two controls shared this action. One left means that removal took the first off the action's
    // list, where it would otherwise remain as a stale pointer.
    EXPECT_EQ(1, b->GetAction()->GetCount());
    t.bar->GetControls()->RemoveAll();
}

TEST(Controls, CaptionWithTabKeepsTheShortcutApart)
{
    TestBar t;
    CKitControl* control = t.controls()->Add(ControlTypeButton, 1);
    // Adding the control may already have asked for a layout. Clearing the flags makes sure that a
    // pending layout comes from SetCaption.
    t.bar->m_dwFlags = 0;
    control->SetCaption(L"&Open\tCtrl+O");
    EXPECT_EQ(CString(L"&Open"), control->GetCaption());
    EXPECT_EQ(CString(L"Ctrl+O"), control->GetShortcutText());
    EXPECT_TRUE(t.bar->IsLayoutPending());
    t.bar->m_dwFlags = 0;
    // The text is split before it is compared. Comparing the whole text, tab included, with the
    // stored "&Open" would find a difference each time and ask for a needless layout.
    control->SetCaption(L"&Open\tCtrl+O");
    EXPECT_FALSE(t.bar->IsLayoutPending());  // nothing changed, no layout
}

TEST(Controls, VisibilityCopiesAndAccessKeys)
{
    CKitControlButton control;
    for (DWORD bit : {HideFlagGeneric, HideFlagScroll, HideFlagRarelyUsed}) {
        control.SetHideFlags(bit);
        // The argument is a mask of hide flags to overlook. With 0x29 each of the three bits
        // leaves the control visible; with 0 each of them hides it.
        EXPECT_TRUE(control.IsVisible(0x29)) << bit;
        EXPECT_FALSE(control.IsVisible(0)) << bit;
    }
    control.SetHideFlags(HideFlagCustomize | HideFlagWrap);
    control.SetCaption(L"Copy me");
    CKitControl* copy = control.Clone();
    // A copy keeps the customize flag but drops the wrap flag, which belongs to the layout of the
    // bar it came from. IsEqual still holds below, so hide flags do not count as a difference.
    EXPECT_EQ(DWORD(HideFlagCustomize), copy->GetHideFlags());
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(CKitControlButton)));
    EXPECT_TRUE(copy->IsEqual(&control));
    copy->InternalRelease();

    EXPECT_EQ(CString(L""), CKitControl::GetMnemonicText(L"Fish && Chips"));
    // A doubled ampersand stands for a literal one, so the scan must step over both characters.
    // Stopping at the first would give "&" or a blank and not "C".
    EXPECT_EQ(CString(L"C"), CKitControl::GetMnemonicText(L"Fish && &Chips"));
    EXPECT_EQ(CString(L"O"), CKitControl::GetMnemonicText(L"&Open"));
}

TEST(Controls, RemovingTheHotControlClearsTheBarsHotIndexFirst)
{
    TestBar t;
    t.controls()->Add(ControlTypeButton, 1);
    CKitControl* hot = t.controls()->Add(ControlTypeButton, 2);
    // Only a bar with a window takes a hot control.
    ASSERT_TRUE(t.bar->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP, CRect(0, 0, 200, 20),
        nullptr, 0));
    t.bar->SetHotIndex(1, FALSE);
    EXPECT_EQ(1, hot->GetSelected());
    // Removal leaves one control, so a hot index still at 1 would point past the end of the
    // collection.
    t.controls()->Remove(hot);
    EXPECT_EQ(-1, t.bar->GetHotIndex());
    EXPECT_EQ(1, t.controls()->GetCount());
}

TEST(Controls, ExecutingWithIdZeroSendsNothingButClosesTracking)
{
    TestBar t;
    CKitControl* control = t.controls()->Add(ControlTypeButton, 0);
    // Tracking is switched on by hand, so its end can only come from OnExecute. The bar has no
    // site here, and id 0 names no command.
    t.bar->SetTrackingMode(trackingOn, FALSE, FALSE);
    control->OnExecute();
    EXPECT_FALSE(t.bar->IsTrackingMode());
}

TEST(Controls, ExecutingWithoutASiteClosesEveryTrackedBar)
{
    // A context popup on its own and another bar tracking beside it: the
    // command ends every open menu of the thread, not only its own bar.
    TestBar other;
    TestBar t;
    CKitControl* control = t.controls()->Add(ControlTypeButton, 0);
    other.bar->SetTrackingMode(trackingOn, FALSE, FALSE);
    t.bar->SetTrackingMode(trackingOn, FALSE, FALSE);
    control->OnExecute();
    EXPECT_FALSE(t.bar->IsTrackingMode());
    EXPECT_FALSE(other.bar->IsTrackingMode());
    // The mouse manager is shared, so a bar left on its tracked list would outlive this test as a
    // stale entry and disturb the next one.
    EXPECT_TRUE(CKitMouseManager::GetInstance()->IsTrackedEmpty());
}

} // namespace
