// Markup object model: reference counting, the type registry, typed
// collections and the registration of types' properties.
#include "markup_test_support.h"

// An object starts with one reference, held by whoever created it, so the first AddRef gives 2.
// Release returns the count that is left, and the object is destroyed when that reaches 0, not
// earlier.
TEST_F(MarkupTest, ReleaseCountsDownAndStopsAtZero) {
    int destroyed = 0;
    auto* pObject = new CountingObject(&destroyed);
    EXPECT_EQ(pObject->AddRef(), 2);
    EXPECT_EQ(pObject->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(pObject->Release(), 0);
    EXPECT_EQ(destroyed, 1);

    // An object whose final release keeps it: a further Release stays at 0.
    struct Keeper : CKitMarkupObject {
        // Replaces the step that would delete the object. That lets the test put it on the stack
        // and still read it after its count has reached 0.
        void OnFinalRelease() override { ++finalReleases; }
        int finalReleases = 0;
    } keeper;
    EXPECT_EQ(keeper.Release(), 0);
    EXPECT_EQ(keeper.Release(), 0);
    EXPECT_EQ(keeper.GetRefCount(), 0);
    // The second Release neither took the count below 0 nor ran the final step again, which for an
    // ordinary object would mean deleting it twice.
    EXPECT_EQ(keeper.finalReleases, 1);
}

// The lookup compares whole tags and minds upper and lower case. It goes by tag, not by class
// name: "Data" finds the path data type, while a class name such as CKitMarkupInline finds
// nothing.
TEST_F(MarkupTest, RegistryFindsTagsExactly) {
    ASSERT_NE(FindTypeByTag(L"Border"), nullptr);
    EXPECT_EQ(FindTypeByTag(L"Border"), CKitMarkupBorder::type);
    EXPECT_EQ(FindTypeByTag(L"border"), nullptr);
    EXPECT_EQ(FindTypeByTag(L"CKitMarkupInline"), nullptr);
    EXPECT_EQ(FindTypeByTag(L"Data"), CKitMarkupPathData::type);
    EXPECT_EQ(FindTypeByTag(L"Figures"), CKitMarkupPathGeometryFigures::type);
    EXPECT_EQ(FindTypeByTag(L""), nullptr);
}

TEST_F(MarkupTest, RegistryHoldsAllTypesMostRecentFirst) {
    int count = 0;
    CKitMarkupType* pFirst = GetFirstMarkupType();
    for (CKitMarkupType* p = pFirst; p; p = p->GetNextType()) {
        ++count;
        EXPECT_TRUE(p->IsRegistered()) << Narrow(p->GetClassName());
    }
    // 86 records, plus the ones other tests of this program made.
    EXPECT_GE(count, 86);
    CKitMarkupType* pLast = nullptr;
    // New records go to the front of the list, so walking to its end finds the oldest one.
    for (CKitMarkupType* p = pFirst; p; p = p->GetNextType()) pLast = p;
    EXPECT_EQ(pLast, CKitMarkupBool::type);  // the first record built
}

// The search starts at the newest record, so the later of two types with the same tag hides the
// earlier one. The tag is used by this test alone, which keeps the lookups of the other tests as
// they are.
TEST_F(MarkupTest, LaterTypeWithSameTagWins) {
    auto* pFirst = new CKitMarkupType(L"DuplicateTagProbe", L"First", &CKitMarkupObject::CreateMarkupInstance,
                                      &CKitMarkupObject::GetMarkupBaseType, nullptr);
    auto* pSecond = new CKitMarkupType(L"DuplicateTagProbe", L"Second", &CKitMarkupObject::CreateMarkupInstance,
                                       &CKitMarkupObject::GetMarkupBaseType, nullptr);
    EXPECT_EQ(FindTypeByTag(L"DuplicateTagProbe"), pSecond);
    EXPECT_NE(pFirst, pSecond);  // both stay in the list until exit
}

// IsKindOf follows the base types up from the object's own type. A check box is thus a button base
// and a UI element but no panel, and a null type matches nothing.
TEST_F(MarkupTest, KindsFollowTheTypeTree) {
    CKitMarkupObject* pCheckBox = CKitMarkupCheckBox::type->CreateObject();
    EXPECT_TRUE(pCheckBox->IsKindOf(CKitMarkupButtonBase::type));
    EXPECT_TRUE(pCheckBox->IsKindOf(CKitMarkupUIElement::type));
    EXPECT_TRUE(pCheckBox->IsKindOf(CKitMarkupObject::type));
    EXPECT_FALSE(pCheckBox->IsKindOf(CKitMarkupPanel::type));
    EXPECT_FALSE(pCheckBox->IsKindOf(nullptr));
    EXPECT_EQ(MarkupCast<CKitMarkupPanel>(pCheckBox), nullptr);
    // The cast gives back the same object under another type; a failed one gives null, as with the
    // panel above.
    EXPECT_EQ(MarkupCast<CKitMarkupToggleButton>(pCheckBox), pCheckBox);
    pCheckBox->Release();

    // Classes without a record report their base's type.
    CKitMarkupUIElementCollection children;
    EXPECT_EQ(children.GetType(), CKitMarkupCollection::type);
    CKitMarkupProperties store(nullptr);
    EXPECT_EQ(store.GetType(), CKitMarkupObject::type);
    EXPECT_EQ(CKitMarkupPage::type->GetBaseType(), CKitMarkupFrameworkElement::type);
    // The root has no base type, which is what ends a walk up the chain.
    EXPECT_EQ(CKitMarkupObject::type->GetBaseType(), nullptr);
}

TEST_F(MarkupTest, TypeConvertsFromItsTag) {
    CKitMarkupString text(L"Border");
    CKitMarkupObject* pType = CKitMarkupType::type->CreateObject();
    CKitMarkupObject* pResult = pType->ConvertFrom(nullptr, &text);
    // The result is the registered type itself and not a copy, so the pointers can be compared. It
    // comes with a reference that the test gives back.
    EXPECT_EQ(pResult, CKitMarkupBorder::type);
    if (pResult) pResult->Release();
    CKitMarkupString unknown(L"NoSuchTag");
    // An unknown tag gives null, not an exception.
    EXPECT_EQ(pType->ConvertFrom(nullptr, &unknown), nullptr);
    pType->Release();
}

namespace {
// The callbacks below capture nothing, so the order they note and the base type they return have
// to live outside the test.
std::vector<std::wstring> g_registrationOrder;
CKitMarkupType* g_pProbeBase = nullptr;
}  // namespace

// Registering a type first registers its base and then runs its own callback, each once. The three
// calls below therefore leave just two entries, base before derived. The base must be stored in
// the global before the first call, since the derived type asks for it through its callback.
TEST_F(MarkupTest, EnsureRegisteredRunsBaseChainFirstOnce) {
    g_pProbeBase = new CKitMarkupType(nullptr, L"ProbeBase", nullptr, &CKitMarkupObject::GetMarkupBaseType,
                                      [] { g_registrationOrder.push_back(L"base"); });
    auto* pDerived = new CKitMarkupType(nullptr, L"ProbeDerived", nullptr, [] { return g_pProbeBase; },
                                        [] { g_registrationOrder.push_back(L"derived"); });
    pDerived->EnsureRegistered();
    pDerived->EnsureRegistered();
    g_pProbeBase->EnsureRegistered();
    EXPECT_EQ(g_registrationOrder, (std::vector<std::wstring>{L"base", L"derived"}));
}

// ---------------------------------------------------------------------------
// Collections

class CountingCollection : public CKitMarkupCollection {
public:
    // Accepts integers only; the refusal tests below depend on this item type.
    CountingCollection() : CKitMarkupCollection(CKitMarkupInt::type) {}
    void OnItemAdded(CKitMarkupObject*, int nIndex) override { added.push_back(nIndex); }
    void OnChanged() override { ++changes; }
    std::vector<int> added;
    int changes = 0;
};

TEST_F(MarkupTest, CollectionInsertsAndRemoves) {
    CountingCollection items;
    items.Add(new CKitMarkupInt(1));
    // A negative index or one past the end appends. The items land at 0, 1, 2 and, for the last
    // one, at 0, which pushes the others up. Each value then equals its index.
    items.Insert(-1, new CKitMarkupInt(2));   // appends
    items.Insert(99, new CKitMarkupInt(3));   // appends
    items.Insert(0, new CKitMarkupInt(0));
    ASSERT_EQ(items.GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(static_cast<CKitMarkupInt*>(items.GetItem(i))->GetValue(), i);
    EXPECT_EQ(items.added, (std::vector<int>{0, 1, 2, 0}));  // where each item landed
    EXPECT_EQ(items.changes, 4);
    EXPECT_EQ(items.GetItem(0)->GetLogicalParent(), &items);
    EXPECT_EQ(items.GetItem(4), nullptr);

    CKitMarkupObject* pSecond = items.GetItem(1);
    // An extra reference keeps the item alive after its removal, so that its parent can still be
    // checked.
    pSecond->AddRef();
    items.RemoveAt(items.GetCount());  // past the end: nothing
    EXPECT_EQ(items.changes, 4);
    items.RemoveAt(1);
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_EQ(pSecond->GetLogicalParent(), nullptr);
    // The count reaches 0 here, so the collection has given up its own reference on removal.
    EXPECT_EQ(pSecond->Release(), 0);
    items.RemoveAll();
    EXPECT_EQ(items.GetCount(), 0);
    // Four inserts, one removal and one RemoveAll make 6: emptying the collection counts as a
    // single change, though it still held three items.
    EXPECT_EQ(items.changes, 6);
}

// Add takes over the caller's reference even when it refuses the item. The collection has to
// release it then, as the caller no longer does.
TEST_F(MarkupTest, CollectionReleasesRefusedItem) {
    int destroyed = 0;
    CountingCollection items;
    items.Add(new CountingObject(&destroyed));  // not an integer
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(items.changes, 0);
    EXPECT_EQ(destroyed, 1);

    // Content of the wrong type is a build error that names all three classes.
    auto* pText = new CKitMarkupString(L"x");
    try {
        items.SetContentObject(nullptr, pText);
        FAIL() << "no error";
    } catch (CKitMarkupBuilderException* e) {
        EXPECT_STREQ(e->GetMessage(),
                     L"'CKitMarkupString' object cannot be added to 'CKitMarkupCollection'. "
                     L"Object cannot be converted to type 'CKitMarkupInt'");
        e->Delete();
    }
    EXPECT_EQ(items.GetCount(), 0);
}

// With false as the second argument the collection does not become the parent of its items. It
// still lists them as its logical children and as content.
TEST_F(MarkupTest, CollectionNotOwningLeavesParents) {
    CKitMarkupCollection chain(CKitMarkupObject::type, false);
    auto* pItem = new CKitMarkupInt(5);
    chain.Add(pItem);
    EXPECT_EQ(pItem->GetLogicalParent(), nullptr);
    EXPECT_EQ(chain.GetLogicalChildrenCount(), 1);
    EXPECT_TRUE(chain.HasContentObject());
}

// A type that takes no content refuses it with one of two messages: a string is reported as a
// failed conversion and quotes its text, anything else as content that cannot be added.
TEST_F(MarkupTest, BaseRefusesContent) {
    struct Case {
        CKitMarkupObject* content;
        const wchar_t* message;
    };
    CKitMarkupSetter setter;
    Case cases[] = {
        {new CKitMarkupString(L"hello"), L"Cannot convert the string 'hello' into a 'CKitMarkupSetter' object"},
        {new CKitMarkupInt(3), L"Cannot add content to an object of type 'CKitMarkupSetter'"},
    };
    for (const Case& c : cases) {
        try {
            setter.SetContentObject(nullptr, c.content);
            // Notes the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (CKitMarkupBuilderException* e) {
            EXPECT_STREQ(e->GetMessage(), c.message);
            e->Delete();
        }
    }
}

// The message keeps at most 255 characters, so 45 of the 300 are dropped. Copying it out cuts once
// more to fit the buffer: 8 places hold 7 letters and the closing zero.
TEST_F(MarkupTest, ExceptionCutsLongMessages) {
    std::wstring longText(300, L'a');
    CKitMarkupBuilderException e(longText.c_str());
    EXPECT_EQ(wcslen(e.GetMessage()), 255u);
    wchar_t buffer[8];
    // Starts at something other than 0, so the check below shows that the call really wrote it.
    unsigned help = 7;
    EXPECT_TRUE(e.GetErrorMessage(buffer, 8, &help));
    EXPECT_STREQ(buffer, L"aaaaaaa");
    EXPECT_EQ(help, 0u);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 8));
}
