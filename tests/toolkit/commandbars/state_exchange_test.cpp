// Storing and reading back bars and controls: the exact bytes of a small bar
// and of a tool bar with a combo box and its list, round trips that leave
// out temporaries and re-link popups to their bars by id (one bar, and a
// tool bar with a popup, an edit and a combo into fresh bars), older
// schemas, original controls, the menu bar's document menus, a loaded tool
// bar merged by its original controls (also when a store is loaded into a
// live tool bar, and when the bar's originals change while the operator is
// asked about new defaults), damaged stores that must leave the
// live bars untouched (popups linking bars into a cycle among them), walks
// through popups that end on a bar cycle, and a popup's check column.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/thread_time.h"
#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlButton.h"
#include "toolkit/commandbars/KitControlKinds.h"
#include "toolkit/commandbars/KitControlProgress.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControlFields.h"
#include "toolkit/commandbars/KitPopupBar.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitStateExchange.h"
#include "toolkit/drawing/PropExchange.h"

// A control kind that has no stored form (its class carries no schema).
class UnstorableControl : public CKitControl {
    DECLARE_DYNCREATE(UnstorableControl)
};
IMPLEMENT_DYNCREATE(UnstorableControl, CKitControl)

namespace {

using Bytes = std::vector<BYTE>;

struct TestBar {
    CKitCommandBar* bar = new CKitCommandBar();
    ~TestBar() { bar->InternalRelease(); }
    CKitControls* controls() const { return bar->GetControls(); }
};

Bytes Contents(CMemFile& file)
{
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Stores one bar in the binary form (the current schema, no schema marker).
Bytes Store(CKitCommandBar* bar, CKitPropExchangeParam* param = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        px.m_pParam = param;
        EXPECT_TRUE(KitSaveCommandBarState(bar, &px));
    }
    return Contents(file);
}

BOOL Load(CKitCommandBar* bar, const Bytes& bytes, CKitPropExchangeParam* param = nullptr)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CKitPropExchangeArchive px(ar);
    px.m_pParam = param;
    BOOL ok = KitLoadCommandBarState(bar, &px);
    file.Detach();
    return ok;
}

// The ids of a collection's controls, in order (none for no collection).
std::vector<int> ControlIds(CKitControls* c)
{
    std::vector<int> v;
    for (int i = 0; c != nullptr && i < c->GetCount(); ++i)
        v.push_back(c->GetAt(i)->GetId());
    return v;
}

// Little helpers that spell the binary form out of its parts.
void Int(Bytes& b, int v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<BYTE>((static_cast<unsigned>(v) >> (8 * i)) & 0xFF));
}
void Word(Bytes& b, int v)
{
    b.push_back(static_cast<BYTE>(v & 0xFF));
    b.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
}
void Text(Bytes& b, const char* s)
{
    b.insert(b.end(), {0xFF, 0xFE, 0xFF});
    size_t n = strlen(s);
    b.push_back(static_cast<BYTE>(n));
    for (size_t i = 0; i < n; ++i)
        Word(b, s[i]);
}
void NewClass(Bytes& b, const char* name)
{
    Word(b, 0xFFFF);
    Word(b, 38);
    Word(b, static_cast<int>(strlen(name)));
    b.insert(b.end(), name, name + strlen(name));
}
// The keys every control writes, in order, for a control with only a type,
// an id and a caption of its own.
void ControlKeys(Bytes& b, int type, int id, const char* caption, int width = 0)
{
    Int(b, type);            // Type
    Int(b, id);              // Id
    Int(b, 0);               // IconId
    Int(b, 0);               // BeginGroup
    Int(b, 0);               // Tag
    Int(b, 0);               // Flags
    Int(b, 0);               // HideFlags
    Text(b, caption);        // Caption
    Text(b, "");             // ShortcutText
    Text(b, "");             // TooltipText
    Text(b, "");             // DescriptionText
    Text(b, "");             // Parameter
    Int(b, 0);               // CustomIconId
    Text(b, "");             // CustomCaption
    Text(b, "");             // Category
    Word(b, 0);              // DocTemplatesExcluded: no entries
    Word(b, 0);              // DocTemplatesAssigned: no entries
    Int(b, 0);               // DefaultItem
    Int(b, 1);               // CloseSubMenuOnClick
    Int(b, -1);              // CustomStyle
    Int(b, 0);               // HelpId
    Int(b, 0);               // Style
    Int(b, width);           // Width
    Int(b, 0);               // Height
    Int(b, 0);               // ExecuteOnPressInterval
    Text(b, "");             // ShortcutTextAuto
    Text(b, "");             // KeyboardTip
    Int(b, 0);               // IconSize
    Int(b, 0);
}

// Bar 5 "Bar": a popup "P" (id 10) opening bar 7, then buttons 11 and 12.
void BuildSmallBar(CKitCommandBar* bar)
{
    bar->SetBarID(5);
    bar->SetTitle(L"Bar");
    CKitControls* c = bar->GetControls();
    CKitControl* popup = c->Add(ControlTypePopup, 10);
    popup->SetCaption(L"P");
    CKitCommandBar* sub = new CKitCommandBar();
    sub->SetBarID(7);
    sub->SetType(barTypePopup);
    static_cast<CKitControlPopup*>(popup)->SetCommandBar(sub);
    c->Add(ControlTypeButton, 11);
    c->Add(ControlTypeButton, 12);
}

TEST(StateExchange, SmallBarIsStoredInTheExactBinaryForm)
{
    TestBar t;
    BuildSmallBar(t.bar);

    Bytes expected;
    Int(expected, 1);        // Type (tool bar)
    Int(expected, 7);        // Position (none: the bar's own default)
    Int(expected, 5);        // BarID
    Int(expected, 0);        // Flags
    Int(expected, 0x400000); // Style (the gripper, the bar's own default)
    Text(expected, "Bar");   // Title
    Int(expected, 1);        // Customizable
    Int(expected, 32767);    // MRUWidth (the bar's own default)
    Int(expected, 0);        // IconSize
    Int(expected, 0);
    Int(expected, 0);        // ButtonSize
    Int(expected, 0);
    Int(expected, 2);        // ShowTextBelowIcons (the theme decides)
    Int(expected, 0);        // EnableAnimation
    Int(expected, 0);        // DefaultButtonStyle
    Word(expected, 3);       // Controls: three items
    NewClass(expected, "CKitControlPopup");       // class index 1, object 2
    ControlKeys(expected, ControlTypePopup, 10, "P");
    Int(expected, 7);        // CommandBarId
    NewClass(expected, "CKitControlButton");      // class index 3, object 4
    ControlKeys(expected, ControlTypeButton, 11, "");
    Word(expected, 0x8003);  // the button class again
    ControlKeys(expected, ControlTypeButton, 12, "");
    Int(expected, 0);        // OriginalControls
    Int(expected, 0);        // CustomizedControls

    Bytes actual = Store(t.bar);
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(expected[i], actual[i]) << "byte " << i;
}

// The bars reachable from `top`, numbered and stored one after another, then
// read back into fresh bars and re-linked.
TEST(StateExchange, RoundTripLeavesOutTemporariesAndRelinksPopupsById)
{
    CKitCommandBarSite site;
    site.EnableActions();
    CKitControlAction* action = site.AddAction(11);
    ASSERT_NE(nullptr, action);

    TestBar top;
    CKitControls* c = top.controls();
    CKitControl* popup = c->Add(ControlTypePopup, 10);
    popup->SetCaption(L"&File");
    CKitCommandBar* sub = new CKitCommandBar();
    sub->SetType(barTypePopup);
    sub->GetControls()->Add(ControlTypeButton, 21)->SetCaption(L"Open");
    static_cast<CKitControlPopup*>(popup)->SetCommandBar(sub);
    CKitControl* button = c->Add(ControlTypeButton, 12);
    button->SetCaption(L"Twelve");
    button->SetTooltip(L"tip");
    button->SetBeginGroup(TRUE);
    button->GetAssignedDocTemplates().SetAt(130, TRUE);
    c->Add(ControlTypeButton, 9148, nullptr, -1, TRUE);  // an expand button: temporary
    c->Add(ControlTypeButton, 11);

    // Numbering: the tool bar keeps id 0, the popup gets the next number.
    CKitCommandBarList saved;
    int nextId = 100;
    top.bar->CollectForSave(&nextId, &saved, nullptr);
    ASSERT_EQ(2, saved.GetCount());
    EXPECT_EQ(0u, top.bar->GetBarID());
    EXPECT_EQ(100u, sub->GetBarID());
    EXPECT_EQ(101, nextId);
    top.bar->CollectForSave(&nextId, &saved, nullptr);  // already listed: nothing
    EXPECT_EQ(2, saved.GetCount());

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        for (int i = 0; i < saved.GetCount(); ++i)
            saved.GetAt(i)->ExchangeProperties(&px);
    }
    Bytes bytes = Contents(file);

    CKitPropExchangeParam param;
    param.pSite = &site;
    CKitCommandBarList loaded;
    {
        CMemFile in(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&in, CArchive::load);
        CKitPropExchangeArchive px(ar);
        px.m_pParam = &param;
        for (int i = 0; i < 2; ++i) {
            CKitCommandBar* bar = new CKitCommandBar();
            bar->ExchangeProperties(&px);
            loaded.Add(bar);
            bar->InternalRelease();
        }
        in.Detach();
    }
    CKitCommandBar* first = loaded.GetAt(0);
    EXPECT_EQ(&site, first->GetSite());
    ASSERT_EQ(3, first->GetControlCount());  // the temporary one is gone
    auto* loadedPopup = static_cast<CKitControlPopup*>(first->GetControl(0));
    ASSERT_TRUE(loadedPopup->IsKindOf(RUNTIME_CLASS(CKitControlPopup)));
    EXPECT_EQ(100u, loadedPopup->GetPendingBarId());
    EXPECT_EQ(nullptr, loadedPopup->GetCommandBar());

    first->NotifyAllControls(&loaded);
    EXPECT_EQ(loaded.GetAt(1), loadedPopup->GetCommandBar());
    EXPECT_EQ(0u, loadedPopup->GetPendingBarId());
    EXPECT_EQ(CString(L"Open"), loadedPopup->GetCommandBar()->GetControl(0)->GetCaption());

    CKitControl* twelve = first->GetControl(1);
    EXPECT_TRUE(twelve->IsKindOf(RUNTIME_CLASS(CKitControlButton)));
    EXPECT_EQ(CString(L"Twelve"), twelve->GetCaption());
    EXPECT_EQ(CString(L"tip"), twelve->GetTooltipText());
    EXPECT_TRUE(twelve->GetBeginGroup());
    EXPECT_TRUE(twelve->GetAssignedDocTemplates().Lookup(130));
    EXPECT_EQ(nullptr, twelve->GetAction());
    // Id 11 has an action in the site: the loaded control takes it.
    EXPECT_EQ(action, first->GetControl(2)->GetAction());
}

TEST(StateExchange, PopupNamingNoLoadedBarKeepsItsPendingId)
{
    TestBar t;
    BuildSmallBar(t.bar);
    Bytes bytes = Store(t.bar);
    TestBar back;
    ASSERT_TRUE(Load(back.bar, bytes));
    CKitCommandBarList list;  // bar 7 was not loaded
    back.bar->NotifyAllControls(&list);
    auto* popup = static_cast<CKitControlPopup*>(back.bar->GetControl(0));
    EXPECT_EQ(nullptr, popup->GetCommandBar());
    EXPECT_EQ(7u, popup->GetPendingBarId());
}

// A popup that shows its check marks in a column of their own keeps that
// column across a store: it is the popup's "DoubleGripper" setting.
TEST(StateExchange, APopupsCheckColumnComesBackAsItsDoubleGripper)
{
    for (const BOOL column : {FALSE, TRUE}) {
        SCOPED_TRACE(column);
        auto* out = new CKitPopupBar();
        out->SetSeparateCheckColumn(column);
        const Bytes bytes = Store(out);
        auto* back = new CKitPopupBar();
        back->SetSeparateCheckColumn(!column);
        ASSERT_TRUE(Load(back, bytes));
        EXPECT_EQ(column, back->HasSeparateCheckColumn());
        EXPECT_EQ(column, back->m_bDoubleGripper);
        out->InternalRelease();
        back->InternalRelease();
    }
}

TEST(StateExchange, ControlKindsComeBackAsTheirOwnClassWithTheirKeys)
{
    TestBar t;
    auto* progress = new CKitControlProgress();
    progress->SetRange(10, 20);
    progress->SetPos(15);
    t.controls()->Add(progress);
    t.controls()->Add(ControlTypeCheckBox, 31);
    t.controls()->Add(ControlTypeLabel, 32);

    TestBar back;
    ASSERT_TRUE(Load(back.bar, Store(t.bar)));
    ASSERT_EQ(3, back.bar->GetControlCount());
    auto* loaded = dynamic_cast<CKitControlProgress*>(back.bar->GetControl(0));
    ASSERT_NE(nullptr, loaded);
    int nMin = 0, nMax = 0;
    loaded->GetRange(nMin, nMax);
    EXPECT_EQ(10, nMin);
    EXPECT_EQ(20, nMax);
    EXPECT_EQ(15, loaded->GetPos());
    EXPECT_TRUE(back.bar->GetControl(1)->IsKindOf(RUNTIME_CLASS(CKitControlCheckBox)));
    EXPECT_TRUE(back.bar->GetControl(2)->IsKindOf(RUNTIME_CLASS(CKitControlLabel)));
    EXPECT_EQ(32, back.bar->GetControl(2)->GetId());
}

TEST(StateExchange, BarWithAControlThatCannotBeStoredReportsFailure)
{
    TestBar t;
    t.controls()->Add(ControlTypeButton, 1);
    t.controls()->Add(new UnstorableControl());
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CKitPropExchangeArchive px(ar);
    EXPECT_FALSE(KitSaveCommandBarState(t.bar, &px));
    EXPECT_EQ(2, t.bar->GetControlCount());
    ar.Abort();
}

TEST(StateExchange, OriginalControlsAreStoredOnlyWhenAskedFor)
{
    TestBar t;
    BuildSmallBar(t.bar);
    t.controls()->CreateOriginalControls();
    t.controls()->Add(ControlTypeButton, 13);  // customized after

    TestBar without;
    ASSERT_TRUE(Load(without.bar, Store(t.bar)));
    EXPECT_EQ(nullptr, without.controls()->GetOriginalControls());
    EXPECT_EQ(4, without.bar->GetControlCount());

    CKitPropExchangeParam param;
    param.bSaveOriginalControls = TRUE;
    TestBar with;
    ASSERT_TRUE(Load(with.bar, Store(t.bar, &param)));
    ASSERT_NE(nullptr, with.controls()->GetOriginalControls());
    EXPECT_EQ(3, with.controls()->GetOriginalControls()->GetCount());
    EXPECT_TRUE(with.controls()->IsChanged());
}

TEST(StateExchange, OlderSchemaGivesStyleZeroTheNoStyleValue)
{
    // Schema 17: no width, help id or keyboard tip keys, and a stored custom
    // style of 0 reads as "none" (-1).
    struct Row {
        int schema, stored, expected;
    };
    const Row rows[] = {{17, 0, -1}, {17, 3, 3}, {18, 0, 0}, {38, 0, 0}};
    for (const Row& row : rows) {
        CKitControlButton out;
        out.SetCustomStyle(row.stored);
        out.SetWidth(50);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CKitPropExchangeArchive px(ar);
            px.SetSchema(row.schema);
            out.ExchangeProperties(&px);
        }
        file.SeekToBegin();
        CKitControlButton in;
        {
            CArchive ar(&file, CArchive::load);
            CKitPropExchangeArchive px(ar);
            px.SetSchema(row.schema);
            in.ExchangeProperties(&px);
        }
        EXPECT_EQ(row.expected, in.GetCustomStyle()) << "schema " << row.schema;
        EXPECT_EQ(row.schema > 18 ? 50 : 0, in.GetWidth()) << "schema " << row.schema;
        EXPECT_EQ(file.GetLength(), file.GetPosition()) << "schema " << row.schema;  // read what was written
    }
}

// The live bar as built, for comparing after a refused load.
void ExpectSmallBar(CKitCommandBar* bar)
{
    EXPECT_EQ(5u, bar->GetBarID());
    EXPECT_EQ(CString(L"Bar"), bar->GetTitle());
    ASSERT_EQ(3, bar->GetControlCount());
    EXPECT_EQ(10, bar->GetControl(0)->GetId());
    EXPECT_NE(nullptr, bar->GetControl(0)->GetCommandBar());
    EXPECT_EQ(12, bar->GetControl(2)->GetId());
}

TEST(StateExchange, EveryTruncatedStoreIsRefusedAndTheLiveBarStays)
{
    TestBar source;
    source.bar->SetBarID(9);
    source.bar->SetTitle(L"Stored");
    source.controls()->Add(ControlTypeButton, 40);
    source.controls()->Add(ControlTypePopup, 41);
    Bytes bytes = Store(source.bar);

    // Controls read before the damage link to the site's action; refused
    // loads must leave none of them behind in it.
    CKitCommandBarSite site;
    site.EnableActions();
    CKitControlAction* action = site.AddAction(40);
    CKitPropExchangeParam param;
    param.pSite = &site;

    TestBar live;
    BuildSmallBar(live.bar);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(Load(live.bar, part, &param)) << "cut at " << cut;
    }
    ExpectSmallBar(live.bar);
    EXPECT_EQ(0, action->GetCount());
    ASSERT_TRUE(Load(live.bar, bytes, &param));  // the whole store is taken
    EXPECT_EQ(9u, live.bar->GetBarID());
    EXPECT_EQ(2, live.bar->GetControlCount());
    EXPECT_EQ(action, live.bar->GetControl(0)->GetAction());
    EXPECT_EQ(1, action->GetCount());
}

TEST(StateExchange, GarbledStoresAreRefusedWithoutWildAllocation)
{
    TestBar source;
    BuildSmallBar(source.bar);
    source.controls()->GetAt(1)->GetAssignedDocTemplates().SetAt(7, TRUE);
    const Bytes good = Store(source.bar);
    const size_t countAt = 4 * 5 + 3 + 1 + 2 * 3 + 4 * 9;  // the item count follows the bar keys
    ASSERT_EQ(3, good[countAt]);

    struct Case {
        const char* what;
        Bytes bytes;
    };
    std::vector<Case> cases;
    {
        // A count of two billion controls, then the first item as stored.
        Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(countAt));
        Word(b, 0xFFFF);
        Int(b, 0x7FFFFFFF);
        b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(countAt + 2), good.end());
        cases.push_back({"absurd control count", b});
    }
    {
        Bytes b = good;
        b[countAt + 2 + 6] = 'X';  // "CKitControlPopup" -> "XKitControlPopup"
        cases.push_back({"unknown class", b});
    }
    {
        // A class that exists but is no control.
        Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(countAt + 2));
        NewClass(b, "CKitControls");
        b.insert(b.end(), good.begin() + static_cast<std::ptrdiff_t>(countAt + 2 + 6 + 16), good.end());
        cases.push_back({"class of no control", b});
    }
    {
        Bytes b = good;
        b[countAt + 2] = 0x05;  // an object index where a class is due
        b[countAt + 3] = 0x00;
        cases.push_back({"object tag for a class", b});
    }
    {
        // The first document-template map claims 40,000 entries.
        Bytes b;
        ControlKeys(b, ControlTypePopup, 10, "P");
        Bytes needle(b.begin(), b.begin() + 8);
        auto it = std::search(good.begin(), good.end(), needle.begin(), needle.end());
        ASSERT_NE(good.end(), it);
        // Seven ints, the caption "P", four empty texts, an int, two empty texts.
        Bytes keys;
        for (int i = 0; i < 7; ++i)
            Int(keys, 0);
        Text(keys, "P");
        for (int i = 0; i < 4; ++i)
            Text(keys, "");
        Int(keys, 0);
        Text(keys, "");
        Text(keys, "");
        const size_t mapAt = static_cast<size_t>(it - good.begin()) + keys.size();
        Bytes g = good;
        ASSERT_EQ(0, g[mapAt]);
        ASSERT_EQ(0, g[mapAt + 1]);
        g[mapAt] = 0x40;
        g[mapAt + 1] = 0x9C;
        cases.push_back({"absurd template count", g});
    }

    TestBar live;
    BuildSmallBar(live.bar);
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(live.bar, c.bytes)) << c.what;
        ExpectSmallBar(live.bar);
    }
}

// A keyed store that holds nothing but a huge "Count": every other value is
// missing, so every item would read as a default control. Reading it must be
// refused by the count, not after making two billion controls.
class HugeCountStore : public CKitPropExchange {
public:
    HugeCountStore() { m_bLoading = TRUE; }
    BOOL ExchangeProp(LPCWSTR name, int type, void* value, const void* def) override
    {
        if (type == KIT_PROP_I4 && CString(name) == L"Count") {
            *static_cast<int*>(value) = 0x7FFFFFFF;
            return TRUE;
        }
        if (def == nullptr)
            return FALSE;
        switch (type) {
        case KIT_PROP_I4:
        case KIT_PROP_BOOL: *static_cast<int*>(value) = *static_cast<const int*>(def); break;
        case KIT_PROP_TEXT: *static_cast<CString*>(value) = *static_cast<const CString*>(def); break;
        case KIT_PROP_SIZE: *static_cast<SIZE*>(value) = *static_cast<const SIZE*>(def); break;
        default: break;
        }
        return FALSE;
    }
    CKitPropExchange* GetSection(LPCWSTR) override
    {
        HugeCountStore* child = new HugeCountStore();
        child->InheritFrom(this);
        return child;
    }
};

TEST(StateExchange, DeeplyNestedCollectionsAreRefusedNotRecursedInto)
{
    // Each level: no controls, no originals, "customized controls" follow.
    // Two hundred thousand levels would run a recursive reader off its stack.
    const int levels = 200000;
    Bytes nested;
    nested.reserve(static_cast<size_t>(levels) * 10 + 10);
    for (int i = 0; i < levels; ++i) {
        Word(nested, 0);
        Int(nested, 0);
        Int(nested, 1);
    }
    Word(nested, 0);
    Int(nested, 0);
    Int(nested, 0);

    TestBar source;
    const Bytes good = Store(source.bar);  // an empty bar: its keys, then the controls
    const size_t keys = good.size() - 10;
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keys));
    b.insert(b.end(), nested.begin(), nested.end());

    TestBar live;
    BuildSmallBar(live.bar);
    EXPECT_FALSE(Load(live.bar, b));
    ExpectSmallBar(live.bar);

    // Two levels, as an older store may hold, still read.
    Bytes two(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(keys));
    two.insert(two.end(), nested.end() - 30, nested.end());
    EXPECT_TRUE(Load(live.bar, two));
    EXPECT_EQ(0, live.bar->GetControlCount());
}

TEST(StateExchange, KeyedStoreWithAbsurdCountIsRefusedBeforeMakingControls)
{
    TestBar live;
    BuildSmallBar(live.bar);
    HugeCountStore store;
    EXPECT_FALSE(KitLoadCommandBarState(live.bar, &store));
    ExpectSmallBar(live.bar);
}

} // namespace

// ---- tool bars, popup bars, the combo's list and the menu bar ----

namespace {

// The keys every command bar writes, for a bar with only its id, type,
// position, flags, style, title and MRU width set.
void BarKeys(Bytes& b, int type, int position, int barId, int flags, int style, const char* title, int mruWidth)
{
    Int(b, type);            // Type
    Int(b, position);        // Position
    Int(b, barId);           // BarID
    Int(b, flags);           // Flags
    Int(b, style);           // Style
    Text(b, title);          // Title
    Int(b, 1);               // Customizable
    Int(b, mruWidth);        // MRUWidth
    Int(b, 0);               // IconSize
    Int(b, 0);
    Int(b, 0);               // ButtonSize
    Int(b, 0);
    Int(b, 2);               // ShowTextBelowIcons
    Int(b, 0);               // EnableAnimation
    Int(b, 0);               // DefaultButtonStyle
}

void ToolBarKeys(Bytes& b)
{
    Int(b, 1);               // BuiltIn
    Int(b, 0);               // TearOff
    Int(b, 1);               // Closeable
    Int(b, 1);               // ContextMenuPresent
    Int(b, 1);               // CustomizeDialogPresent
}

void ExpectBytes(const Bytes& expected, const Bytes& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(expected[i], actual[i]) << "byte " << i;
}

// Tool bar 3 "Tools" holding combo 20 "Find" (120 wide, drop-down style,
// hint "Search", completion on, at most 8 rows, 30 characters) whose list
// holds "alpha" (data 7) and "beta".
CKitControlComboBox* BuildComboBar(CKitToolBar* bar)
{
    bar->SetBarID(3);
    bar->SetTitle(L"Tools");
    auto* combo = static_cast<CKitControlComboBox*>(bar->GetControls()->Add(new CKitControlComboBox(), 20));
    combo->SetCaption(L"Find");
    combo->SetWidth(120);
    combo->SetDropDown(TRUE);
    combo->SetEditHint(L"Search");
    combo->EnableAutoComplete(TRUE);
    combo->SetDropDownItemCount(8);
    combo->SetTextLimit(30);
    combo->AddString(L"alpha", 7);
    combo->AddString(L"beta");
    return combo;
}

} // namespace

TEST(StateExchange, ToolBarWithAComboAndItsListAreStoredInTheExactBinaryForm)
{
    CKitToolBar* bar = new CKitToolBar();
    BuildComboBar(bar);
    CKitCommandBarList bars;
    int nextId = 50;
    bar->CollectForSave(&nextId, &bars, nullptr);
    ASSERT_EQ(2, bars.GetCount());  // the tool bar, then the combo's list (numbered 50)

    Bytes expected;
    BarKeys(expected, barTypeNormal, barNone, 3, 0x3F, 0x400000, "Tools", 32767);
    Word(expected, 1);       // Controls: one item
    NewClass(expected, "CKitControlComboBox");
    ControlKeys(expected, ControlTypeComboBox, 20, "Find", 120);
    Int(expected, 50);       // CommandBarId: the list
    Int(expected, 1);        // DropDown
    Int(expected, 120);      // Width
    Int(expected, 0);        // ComboStyle
    Text(expected, "Search");// EditHint
    Int(expected, 0);        // ShellAutoCompleteFlags
    Int(expected, 1);        // AutoComplete
    Int(expected, 0);        // EditIconId
    Int(expected, 8);        // DropDownItemCount
    Int(expected, 0);        // EditStyle
    Int(expected, 30);       // TextLimit
    Int(expected, 0);        // OriginalControls
    Int(expected, 0);        // CustomizedControls
    ToolBarKeys(expected);
    // The list: a popup bar in the list position, as wide as its combo.
    BarKeys(expected, barTypePopup, barListBox, 50, 0, 0, "", 0);
    Word(expected, 0);       // Controls: none
    Int(expected, 0);        // OriginalControls
    Int(expected, 0);        // CustomizedControls
    Int(expected, 0);        // TearOffPopup
    Text(expected, "");      // TearOffCaption
    Int(expected, 0);        // TearOffId
    Int(expected, 0);        // TearOffWidth
    for (int v : {2, 4, 2, 4})
        Int(expected, v);    // Borders
    Int(expected, 1);        // ShowShadow
    Int(expected, 0);        // DoubleGripper
    Int(expected, 0);        // ContextMenu
    Int(expected, -1);       // ListIconId
    Int(expected, 2);        // Items: Count
    Text(expected, "alpha"); // Item0
    Int(expected, 7);        // ItemData0
    Text(expected, "beta");  // Item1
    Int(expected, 0);        // ItemData1

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        EXPECT_TRUE(KitSaveCommandBarsState(bars, &px));
    }
    ExpectBytes(expected, Contents(file));
    bar->InternalRelease();
}

namespace {

// The bars a tool bar reaches: the tool bar, a popup "Go" (bar with button
// 21), an edit 30 with hint "Name", the combo of BuildComboBar and a
// temporary button.
struct FullBar {
    CKitToolBar* bar = new CKitToolBar();
    CKitCommandBarList bars;
    FullBar()
    {
        BuildComboBar(bar);
        CKitControls* c = bar->GetControls();
        CKitControl* popup = c->Add(ControlTypePopup, 10);
        popup->SetCaption(L"Go");
        CKitPopupBar* sub = new CKitPopupBar();
        sub->GetControls()->Add(ControlTypeButton, 21)->SetCaption(L"Open");
        static_cast<CKitControlPopup*>(popup)->SetCommandBar(sub);
        auto* edit = static_cast<CKitControlEdit*>(c->Add(new CKitControlEdit(), 30));
        edit->SetEditHint(L"Name");
        c->Add(ControlTypeButton, 9148, nullptr, -1, TRUE);  // temporary
        int nextId = 100;
        bar->CollectForSave(&nextId, &bars, nullptr);
    }
    ~FullBar() { bar->InternalRelease(); }
    Bytes Store()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            CKitPropExchangeArchive px(ar);
            EXPECT_TRUE(KitSaveCommandBarsState(bars, &px));
        }
        return Contents(file);
    }
};

BOOL LoadBars(const CKitCommandBarList& bars, const Bytes& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CKitPropExchangeArchive px(ar);
    BOOL ok = KitLoadCommandBarsState(bars, &px);
    file.Detach();
    return ok;
}

// What FullBar holds, seen through the bars of a list (tool bar first);
// `controls` is 4 while the live tool bar keeps its temporary button, 3
// after a load (temporaries are not stored).
void ExpectFullBar(const CKitCommandBarList& bars, int controls = 3)
{
    ASSERT_EQ(3, bars.GetCount());
    CKitCommandBar* top = bars.GetAt(0);
    ASSERT_EQ(controls, top->GetControlCount());
    auto* combo = dynamic_cast<CKitControlComboBox*>(top->GetControl(0));
    auto* popup = dynamic_cast<CKitControlPopup*>(top->GetControl(1));
    auto* edit = dynamic_cast<CKitControlEdit*>(top->GetControl(2));
    ASSERT_NE(nullptr, combo);
    ASSERT_NE(nullptr, popup);
    ASSERT_NE(nullptr, edit);
    // Each popup names the bar with its id in the list.
    EXPECT_EQ(bars.GetAt(1), combo->GetCommandBar()) << "the combo's list";
    EXPECT_EQ(bars.GetAt(2), popup->GetCommandBar()) << "the popup's bar";
    EXPECT_EQ(2, combo->GetCount());
    EXPECT_EQ(CString(L"Search"), combo->GetEditHint());
    EXPECT_TRUE(combo->GetDropDown());
    EXPECT_TRUE(combo->IsAutoCompleteEnabled());
    EXPECT_EQ(7u, combo->GetListBox()->GetItemData(0));
    EXPECT_EQ(CString(L"Name"), edit->GetEditHint());
    ASSERT_EQ(1, bars.GetAt(2)->GetControlCount());
    EXPECT_EQ(CString(L"Open"), bars.GetAt(2)->GetControl(0)->GetCaption());
}

} // namespace

TEST(StateExchange, ToolBarWithPopupEditAndComboRoundTripsIntoFreshBars)
{
    FullBar source;
    ASSERT_EQ(3, source.bars.GetCount());  // tool bar, combo list (100), popup bar (101)
    EXPECT_EQ(100u, source.bars.GetAt(1)->GetBarID());
    EXPECT_EQ(101u, source.bars.GetAt(2)->GetBarID());
    const Bytes bytes = source.Store();

    CKitCommandBarList fresh;
    CKitCommandBar* made[] = {new CKitToolBar(), new CKitControlComboBoxList(), new CKitPopupBar()};
    for (CKitCommandBar* bar : made) {
        fresh.Add(bar);
        bar->InternalRelease();
    }
    ASSERT_TRUE(LoadBars(fresh, bytes));
    ExpectFullBar(fresh);
    EXPECT_EQ(3u, fresh.GetAt(0)->GetBarID());
}

TEST(StateExchange, DamagedStoreOfSeveralBarsLeavesEveryLiveBarAsItWas)
{
    FullBar live;
    const Bytes bytes = live.Store();
    for (size_t cut = 0; cut < bytes.size(); cut += 3) {
        Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_FALSE(LoadBars(live.bars, part)) << "cut at " << cut;
    }
    // The list claims two billion items.
    Bytes garbled = bytes;
    Bytes needle;
    Int(needle, -1);        // ListIconId
    Int(needle, 2);         // Items: Count
    auto it = std::search(garbled.begin(), garbled.end(), needle.begin(), needle.end());
    ASSERT_NE(garbled.end(), it);
    it[4] = 0xFF;
    it[5] = 0xFF;
    it[6] = 0xFF;
    it[7] = 0x7F;
    EXPECT_FALSE(LoadBars(live.bars, garbled));
    ExpectFullBar(live.bars, 4);

    ASSERT_TRUE(LoadBars(live.bars, bytes));  // the whole store is taken
    ExpectFullBar(live.bars);
}

namespace {

// Document menus kept in a plain list for the menu bar's keys.
class TestDocumentMenus : public CKitDocumentMenus {
public:
    struct Menu {
        UINT id;
        CKitControls* controls;
        BOOL changed;
    };
    ~TestDocumentMenus() override
    {
        for (Menu& m : menus)
            m.controls->InternalRelease();
    }
    int GetCount() const override { return static_cast<int>(menus.size()); }
    UINT GetId(int i) const override { return menus[static_cast<size_t>(i)].id; }
    CKitControls* GetControls(int i) const override { return menus[static_cast<size_t>(i)].controls; }
    BOOL IsChanged(int i) const override { return menus[static_cast<size_t>(i)].changed; }
    void PrepareForStore() override { ++prepared; }
    CKitControls* FindOrAdd(UINT id) override
    {
        for (Menu& m : menus)
            if (m.id == id)
                return m.controls;
        menus.push_back({id, new CKitControls(), FALSE});
        return menus.back().controls;
    }
    std::vector<Menu> menus;
    int prepared = 0;
};

} // namespace

TEST(StateExchange, MenuBarKeepsItsResourceAndChangedDocumentMenus)
{
    CKitToolBar* bar = new CKitToolBar();
    bar->SetType(barTypeMenuBar);
    TestDocumentMenus menus;
    menus.FindOrAdd(128)->Add(ControlTypeButton, 1);
    menus.FindOrAdd(129)->Add(ControlTypeButton, 2);
    menus.menus[1].changed = TRUE;

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        UINT resource = 130;
        KitExchangeMenuBarProperties(bar, &px, resource, &menus);
    }
    EXPECT_EQ(1, menus.prepared);
    const Bytes bytes = Contents(file);
    Bytes tail;
    ToolBarKeys(tail);
    Int(tail, 130);          // ResourceId
    Int(tail, 1);            // Count: the changed menu only
    Int(tail, 129);          // MDIMenu0: Id
    Word(tail, 1);           // its controls: one item
    ASSERT_GT(bytes.size(), tail.size());
    auto it = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
    EXPECT_NE(bytes.end(), it);

    // Read back: the changed document menu comes back under its id.
    CKitToolBar* back = new CKitToolBar();
    back->SetType(barTypeMenuBar);
    TestDocumentMenus read;
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        CKitPropExchangeArchive px(ar);
        UINT resource = 0;
        KitExchangeMenuBarProperties(back, &px, resource, &read);
        EXPECT_EQ(130u, resource);
    }
    ASSERT_EQ(1, read.GetCount());
    EXPECT_EQ(129u, read.GetId(0));
    ASSERT_EQ(1, read.GetControls(0)->GetCount());
    EXPECT_EQ(2, read.GetControls(0)->GetAt(0)->GetId());
    bar->InternalRelease();
    back->InternalRelease();
}

// Taking a loaded tool bar's layout: whether the loaded controls are taken,
// which original controls the bar keeps, and when the operator is asked.
TEST(StateExchange, LoadedToolBarIsMergedByItsOriginalControls)
{
    auto fill = [](CKitControls* c, std::initializer_list<int> list) {
        c->RemoveAll();
        for (int id : list)
            c->Add(ControlTypeButton, id);
    };
    struct Row {
        const char* what;
        bool loadedOriginals;   // the store kept original controls
        bool defaultsChanged;   // they differ from the program's bar now
        bool customized;        // the stored layout differs from its originals
        BOOL preferNew;
        int answer;             // to the question, when asked
        bool taken;             // the loaded controls replace the bar's
        bool asked;
    };
    const Row rows[] = {
        {"same defaults, customized", true, false, true, FALSE, 0, true, false},
        {"store without originals", false, false, true, FALSE, 0, true, false},
        {"new defaults, not customized", true, true, false, FALSE, 0, false, false},
        {"new defaults, preferred", true, true, true, TRUE, 0, false, false},
        {"new defaults, operator keeps them", true, true, true, FALSE, IDYES, false, true},
        {"new defaults, operator keeps the layout", true, true, true, FALSE, IDNO, true, true},
    };
    for (const Row& row : rows) {
        CKitToolBar* bar = new CKitToolBar();
        bar->SetTitle(L"Standard");
        fill(bar->GetControls(), {1, 2, 3});
        bar->GetControls()->CreateOriginalControls();
        CKitOriginalControls* own = bar->GetControls()->GetOriginalControls();

        CKitToolBar* loaded = new CKitToolBar();
        fill(loaded->GetControls(), {1, 2});
        if (!row.defaultsChanged)
            loaded->GetControls()->Add(ControlTypeButton, 3);
        if (row.loadedOriginals)
            loaded->GetControls()->CreateOriginalControls();
        if (row.customized)
            loaded->GetControls()->Add(ControlTypeButton, 9);
        const std::vector<int> loadedIds = ControlIds(loaded->GetControls());

        MessageBoxRecorder boxes;
        if (row.answer != 0)
            boxes.QueueAnswer(row.answer);
        bar->ApplyLoadedState(loaded, row.preferNew);

        EXPECT_EQ(row.taken ? loadedIds : std::vector<int>({1, 2, 3}), ControlIds(bar->GetControls())) << row.what;
        EXPECT_EQ(row.asked ? 1u : 0u, boxes.Count()) << row.what;
        if (row.asked) {
            EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), boxes.Boxes()[0].type & 0xFF) << row.what;
            EXPECT_NE(-1, boxes.Boxes()[0].text.Find(L"Standard")) << row.what;
        }
        // The program's bar stays the measure, unless the store's originals
        // match it anyway.
        if (row.taken && !(row.loadedOriginals && !row.defaultsChanged))
            EXPECT_EQ(own, bar->GetControls()->GetOriginalControls()) << row.what;
        EXPECT_EQ(std::vector<int>({1, 2, 3}), ControlIds(bar->GetControls()->GetOriginalControls())) << row.what;
        loaded->InternalRelease();
        bar->InternalRelease();
    }
}

// The question about new defaults runs a message loop. When the program
// gives the bar new originals meanwhile (letting go of the ones compared),
// keeping the operator's layout measures it against those new originals.
TEST(StateExchange, OriginalsReplacedWhileTheNewDefaultsQuestionIsOpenAreKept)
{
    CKitToolBar* bar = new CKitToolBar();
    bar->SetTitle(L"Standard");
    for (int id : {1, 2, 3})
        bar->GetControls()->Add(ControlTypeButton, id);
    bar->GetControls()->CreateOriginalControls();

    CKitToolBar* loaded = new CKitToolBar();
    for (int id : {1, 2})
        loaded->GetControls()->Add(ControlTypeButton, id);
    loaded->GetControls()->CreateOriginalControls();
    loaded->GetControls()->Add(ControlTypeButton, 9);  // customized

    CKitOriginalControls* during = nullptr;
    MessageBoxSink previous = AfxSetMessageBoxSink([&](HWND, const CString&, const CString&, UINT) {
        bar->GetControls()->Add(ControlTypeButton, 4);
        bar->GetControls()->CreateOriginalControls();  // the compared originals are let go
        during = bar->GetControls()->GetOriginalControls();
        return IDNO;
    });
    const BOOL taken = bar->ApplyLoadedState(loaded, FALSE);
    AfxSetMessageBoxSink(previous);

    EXPECT_TRUE(taken);
    ASSERT_NE(nullptr, during);
    EXPECT_EQ(during, bar->GetControls()->GetOriginalControls());
    EXPECT_EQ(std::vector<int>({1, 2, 9}), ControlIds(bar->GetControls()));
    EXPECT_EQ(std::vector<int>({1, 2, 3, 4}), ControlIds(bar->GetControls()->GetOriginalControls()));
    loaded->InternalRelease();
    bar->InternalRelease();
}

// Loading a store into a live tool bar goes through that merge: a store
// without originals leaves the program's buttons as the measure, and a store
// made against an older default bar (not customized) leaves the bar as it is.
TEST(StateExchange, StoredLayoutLoadsIntoALiveToolBarThroughTheMerge)
{
    struct Row {
        const char* what;
        std::vector<int> storedOriginals;  // empty: the store keeps none
        std::vector<int> stored;
        std::vector<int> expected;
    };
    const Row rows[] = {
        {"store without originals", {}, {2, 9}, {2, 9}},
        {"store of an older default bar", {1, 2}, {1, 2}, {1, 2, 3}},
    };
    for (const Row& row : rows) {
        CKitToolBar* stored = new CKitToolBar();
        stored->SetTitle(L"Standard");
        for (int id : row.storedOriginals)
            stored->GetControls()->Add(ControlTypeButton, id);
        CKitPropExchangeParam param;
        if (!row.storedOriginals.empty()) {
            stored->GetControls()->CreateOriginalControls();
            param.bSaveOriginalControls = TRUE;
        }
        stored->GetControls()->RemoveAll();
        for (int id : row.stored)
            stored->GetControls()->Add(ControlTypeButton, id);
        const Bytes bytes = Store(stored, &param);

        CKitToolBar* live = new CKitToolBar();
        live->SetTitle(L"Standard");
        const UINT buttons[] = {1, 2, 3};
        live->SetButtons(buttons, 3);
        live->GetControls()->CreateOriginalControls();
        MessageBoxRecorder boxes;
        EXPECT_TRUE(Load(live, bytes)) << row.what;
        EXPECT_EQ(row.expected, ControlIds(live->GetControls())) << row.what;
        EXPECT_EQ(std::vector<int>({1, 2, 3}), ControlIds(live->GetControls()->GetOriginalControls())) << row.what;
        EXPECT_EQ(0u, boxes.Count()) << row.what;
        live->InternalRelease();
        stored->InternalRelease();
    }
}

namespace {

// A bar `id` holding button 1 and a popup (id 10) that names bar `target`
// in the store; the popup opens a stand-in bar that carries that id, so the
// bars in memory form no cycle while the store does.
CKitCommandBar* BarNaming(UINT id, UINT target)
{
    CKitCommandBar* bar = new CKitCommandBar();
    bar->SetBarID(id);
    bar->SetType(barTypePopup);
    bar->GetControls()->Add(ControlTypeButton, 1);
    CKitCommandBar* standIn = new CKitCommandBar();
    standIn->SetBarID(target);
    static_cast<CKitControlPopup*>(bar->GetControls()->Add(ControlTypePopup, 10))->SetCommandBar(standIn);
    return bar;
}

// The stores of one bar opening itself and of two bars opening each other.
struct CyclicStore {
    const char* what;
    std::vector<std::pair<UINT, UINT>> bars;  // (bar id, the id its popup names)
};
const CyclicStore kCyclicStores[] = {
    {"a popup opening its own bar", {{5, 5}}},
    {"two bars opening each other", {{5, 7}, {7, 5}}},
};

Bytes StoreBars(const CyclicStore& store)
{
    CKitCommandBarList bars;
    for (const auto& entry : store.bars) {
        CKitCommandBar* bar = BarNaming(entry.first, entry.second);
        bars.Add(bar);
        bar->InternalRelease();
    }
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CKitPropExchangeArchive px(ar);
        EXPECT_TRUE(KitSaveCommandBarsState(bars, &px));
    }
    return Contents(file);
}

// Breaks the cycles a test made, so that its bars are freed.
void Unlink(std::initializer_list<CKitCommandBar*> bars)
{
    for (CKitCommandBar* bar : bars)
        for (int i = 0; i < bar->GetControlCount(); ++i)
            if (auto* popup = dynamic_cast<CKitControlPopup*>(bar->GetControl(i)))
                popup->SetCommandBar(nullptr);
}

} // namespace

// A store whose popups would link bars into a cycle is damaged: the guarded
// loads refuse it and leave the live bars as they were, and re-linking by
// hand keeps every such popup pending, without a bar.
TEST(StateExchange, CyclicPopupLinksAreRefusedAtLoad)
{
    for (const CyclicStore& store : kCyclicStores) {
        SCOPED_TRACE(store.what);
        const Bytes bytes = StoreBars(store);

        CKitCommandBarList live;
        for (size_t i = 0; i < store.bars.size(); ++i) {
            CKitCommandBar* bar = new CKitCommandBar();
            bar->SetTitle(L"live");
            bar->SetBarID(static_cast<UINT>(40 + i));
            live.Add(bar);
            bar->InternalRelease();
        }
        EXPECT_FALSE(LoadBars(live, bytes));
        for (int i = 0; i < live.GetCount(); ++i) {
            EXPECT_EQ(CString(L"live"), live.GetAt(i)->GetTitle());
            EXPECT_EQ(static_cast<UINT>(40 + i), live.GetAt(i)->GetBarID());
            EXPECT_EQ(0, live.GetAt(i)->GetControlCount());
        }
        if (store.bars.size() == 1) {
            TestBar single;
            BuildSmallBar(single.bar);
            EXPECT_FALSE(Load(single.bar, bytes));
            ExpectSmallBar(single.bar);
        }

        // Read without the guard, then re-linked: no popup gets a bar.
        CKitCommandBarList read;
        {
            CMemFile in(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
            CArchive ar(&in, CArchive::load);
            CKitPropExchangeArchive px(ar);
            for (size_t i = 0; i < store.bars.size(); ++i) {
                CKitCommandBar* bar = new CKitCommandBar();
                bar->ExchangeProperties(&px);
                read.Add(bar);
                bar->InternalRelease();
            }
            in.Detach();
        }
        for (int i = 0; i < read.GetCount(); ++i)
            read.GetAt(i)->NotifyAllControls(&read);
        for (int i = 0; i < read.GetCount(); ++i) {
            auto* popup = static_cast<CKitControlPopup*>(read.GetAt(i)->GetControl(1));
            EXPECT_EQ(nullptr, popup->GetCommandBar());
            EXPECT_EQ(store.bars[static_cast<size_t>(i)].second, popup->GetPendingBarId());
        }
    }
}

// Thousands of bars are refused or taken at once: the check walked every bar
// for every popup with a linear search at each step (2,000 bars took 5.2 s
// to refuse, a chain of them 15.5 s to take).
TEST(StateExchange, ThousandsOfLinkedBarsAreCheckedInLinearTime)
{
    const UINT kBars = 2000;
    for (const bool ring : {false, true}) {
        SCOPED_TRACE(ring ? "a chain of bars whose last opens itself" : "a chain of bars, each opening the next");
        CyclicStore store{"", {}};
        for (UINT id = 1; id <= kBars; ++id)
            store.bars.emplace_back(id, id < kBars ? id + 1 : ring ? kBars : kBars + 1);
        const Bytes bytes = StoreBars(store);
        CKitCommandBarList live;
        for (UINT i = 0; i < kBars; ++i) {
            CKitCommandBar* bar = new CKitCommandBar();
            bar->SetBarID(i + 1);
            live.Add(bar);
            bar->InternalRelease();
        }
        // The thread's processor time, which other work on the machine does
        // not stretch as it stretches the time on the clock.
        const ULONGLONG before = testsupport::ThreadCpuMilliseconds();
        const BOOL loaded = LoadBars(live, bytes);
        const ULONGLONG took = testsupport::ThreadCpuMilliseconds() - before;
        std::cout << (ring ? "refused" : "taken") << " in " << took << " ms of processor time\n";
        EXPECT_LT(took, 1500u);  // a tenth of what the old check took; a quiet machine needs under 0.2 s
        EXPECT_EQ(!ring, loaded != FALSE);
        if (!ring) {
            // Each popup opens the next bar; the last names none that was loaded.
            for (UINT i = 0; i + 1 < kBars; i += 499)
                EXPECT_EQ(live.GetAt(static_cast<int>(i) + 1), live.GetAt(static_cast<int>(i))->GetControl(1)->GetCommandBar());
            auto* last = static_cast<CKitControlPopup*>(live.GetAt(static_cast<int>(kBars) - 1)->GetControl(1));
            EXPECT_EQ(nullptr, last->GetCommandBar());
            EXPECT_EQ(kBars + 1, last->GetPendingBarId());
        }
    }
}

// Bars that a program linked into a cycle itself: finding, comparing and
// deep copies through the popups end (they recursed until the stack was gone).
TEST(StateExchange, WalksThroughPopupsEndOnABarCycle)
{
    for (const bool twoBars : {false, true}) {
        SCOPED_TRACE(twoBars ? "two bars opening each other" : "a popup opening its own bar");
        TestBar a;
        TestBar b;
        a.controls()->Add(ControlTypeButton, 1);
        b.controls()->Add(ControlTypeButton, 2);
        auto* popupA = static_cast<CKitControlPopup*>(a.controls()->Add(ControlTypePopup, 10));
        CKitCommandBar* target = twoBars ? b.bar : a.bar;
        target->InternalAddRef();
        popupA->SetCommandBar(target);
        if (twoBars) {
            auto* popupB = static_cast<CKitControlPopup*>(b.controls()->Add(ControlTypePopup, 20));
            a.bar->InternalAddRef();
            popupB->SetCommandBar(a.bar);
        }

        EXPECT_EQ(nullptr, a.controls()->Find(ControlTypeButton, 99, FALSE, TRUE));
        CKitControl* two = a.controls()->Find(ControlTypeButton, 2, FALSE, TRUE);
        EXPECT_EQ(twoBars ? b.controls()->GetAt(0) : nullptr, two);

        CKitCommandBar* copy = a.bar->Clone(TRUE);
        ASSERT_EQ(2, copy->GetControlCount());
        EXPECT_NE(nullptr, copy->GetControl(1)->GetCommandBar());
        EXPECT_TRUE(a.controls()->Compare(copy->GetControls()));
        a.controls()->CreateOriginalControls();
        EXPECT_FALSE(a.controls()->IsChanged());
        a.controls()->GetAt(0)->SetCaption(L"changed");
        EXPECT_TRUE(a.controls()->IsChanged());
        EXPECT_FALSE(a.controls()->Compare(copy->GetControls()));

        copy->InternalRelease();  // its chain ends in a link to a live bar
        a.controls()->SetOriginalControls(nullptr);
        Unlink({a.bar, b.bar});
    }
}
