// Dependency properties: name lookup through owners and bases, the value
// store, effective values (own, inherited, default) and change notification.
#include "markup_test_support.h"

using DP = CKitMarkupDependencyProperty;

// Results are compared as pointers, so each match shows that the lookup returns the very record
// registered elsewhere, not an equal copy.
TEST_F(MarkupTest, FindPropertyWalksBasesAndOwners) {
    EXPECT_EQ(DP::FindProperty(CKitMarkupBorder::type, L"Margin"), CKitMarkupFrameworkElement::m_pMarginProperty);
    EXPECT_EQ(DP::FindProperty(CKitMarkupBorder::type, L"x:Name"), MarkupObjectProperties::m_pNameProperty);
    EXPECT_EQ(DP::FindProperty(CKitMarkupTextBlock::type, L"FontSize"),
              DP::FindProperty(CKitMarkupTextElement::type, L"FontSize"));
    // Control and Trigger answer with the records held by Border and Setter: one record can serve
    // several types, so a change to it affects them all.
    EXPECT_EQ(DP::FindProperty(CKitMarkupControl::type, L"Padding"), CKitMarkupBorder::m_pPaddingProperty);
    EXPECT_EQ(DP::FindProperty(CKitMarkupTrigger::type, L"Value"), CKitMarkupSetter::m_pValueProperty);
    // Names are case sensitive. An unknown name and a null name both give nullptr, so callers must
    // check the result.
    EXPECT_EQ(DP::FindProperty(CKitMarkupBorder::type, L"margin"), nullptr);
    EXPECT_EQ(DP::FindProperty(CKitMarkupBorder::type, L"FontSize"), nullptr);
    EXPECT_EQ(DP::FindProperty(CKitMarkupBorder::type, nullptr), nullptr);

    DP* pClick = DP::FindProperty(CKitMarkupButton::type, L"Click");
    ASSERT_NE(pClick, nullptr);
    EXPECT_TRUE(pClick->IsEvent());
    // A slot is an index into the value store. An event has none and reports -1, which must not be
    // used as an index.
    EXPECT_EQ(pClick->GetSlot(), -1);
    EXPECT_EQ(pClick->GetType(), CKitMarkupDependencyProperty::type);
    EXPECT_EQ(DP::FindProperty(CKitMarkupHyperlink::type, L"Click"), pClick);
}

TEST_F(MarkupTest, RegisteredRecordsCarryTheirMetadata) {
    DP* pFontSize = CKitMarkupTextElement::m_pFontSizeProperty;
    EXPECT_TRUE(pFontSize->IsAttached());
    EXPECT_EQ(pFontSize->GetFlags(), 5u);
    EXPECT_EQ(pFontSize->GetPropertyType(), CKitMarkupInt::type);
    EXPECT_FALSE(CKitMarkupFrameworkElement::m_pMarginProperty->IsAttached());

    DP* pTabIndex = DP::FindProperty(CKitMarkupKeyboardNavigation::type, L"TabIndex");
    ASSERT_NE(pTabIndex, nullptr);
    // Any markup object can be asked for any of these properties. With nothing set on it, GetValue
    // falls back to the default in the property's metadata, even on a plain integer object.
    CKitMarkupInt element;
    EXPECT_EQ(*static_cast<CKitMarkupInt*>(element.GetValue(pTabIndex)), 0x7FFFFFFF);
    EXPECT_TRUE(*static_cast<CKitMarkupBool*>(element.GetValue(CKitMarkupUIElement::m_pIsEnabledProperty)));
}

// A text element that records the changes it is told about.
class RecordingRun : public CKitMarkupRun {
public:
    // The counter ignores which property changed, so a test that sets up values first has to reset
    // it before the step it measures.
    void OnPropertyChanged(DP* pProperty, CKitMarkupObject* pOld, CKitMarkupObject* pNew) override {
        CKitMarkupRun::OnPropertyChanged(pProperty, pOld, pNew);
        ++changes;
    }
    int changes = 0;
};

TEST_F(MarkupTest, InheritedChangeReachesEveryDescendantTextElement) {
    DP* pFontSize = CKitMarkupTextElement::m_pFontSizeProperty;
    auto* pOuter = new CKitMarkupSpan();
    auto* pInner = new CKitMarkupSpan();
    auto* pPlain = new RecordingRun();
    auto* pOwnSize = new RecordingRun();
    pOwnSize->SetValue(pFontSize, new CKitMarkupInt(20));
    // Drops whatever setting the size of 20 counted. The runs join the tree after this point, so
    // the later count of 1 also shows that being added reports no change.
    pOwnSize->changes = 0;
    pInner->GetInlines()->Add(pPlain);
    pInner->GetInlines()->Add(pOwnSize);
    pOuter->GetInlines()->Add(pInner);

    // The value is set two levels above the runs once the tree is built, so the notice has to pass
    // down through pInner, which has no size of its own.
    pOuter->SetValue(pFontSize, new CKitMarkupInt(12));
    EXPECT_EQ(pPlain->changes, 1);
    EXPECT_EQ(pOwnSize->changes, 1);  // notified although it keeps its own value
    EXPECT_EQ(*static_cast<CKitMarkupInt*>(pPlain->GetValue(pFontSize)), 12);
    EXPECT_EQ(*static_cast<CKitMarkupInt*>(pOwnSize->GetValue(pFontSize)), 20);
    // The search for an owner stops at the nearest element with its own value: pPlain passes
    // pInner and reaches pOuter (12), while pOwnSize stops at itself (20).
    EXPECT_EQ(pPlain->FindValueOwner(pFontSize), pOuter);
    EXPECT_EQ(pOwnSize->FindValueOwner(pFontSize), pOwnSize);
    // The inner span and both runs belong to the tree by now, so releasing the root is enough.
    pOuter->Release();
}

TEST_F(MarkupTest, InheritedValueIsAncestorsOwnNotItsDefault) {
    // IsEnabled does not inherit: a child sees its default, not the parent's value.
    auto* pParent = new CKitMarkupSpan();
    auto* pChild = new CKitMarkupRun();
    pParent->GetInlines()->Add(pChild);
    pParent->SetValue(CKitMarkupUIElement::m_pIsEnabledProperty, CreateFalseValue());
    EXPECT_TRUE(*static_cast<CKitMarkupBool*>(pChild->GetValue(CKitMarkupUIElement::m_pIsEnabledProperty)));
    // FontSize inherits and has no default: nothing set anywhere gives null.
    EXPECT_EQ(pChild->GetValue(CKitMarkupTextElement::m_pFontSizeProperty), nullptr);
    pParent->Release();
}

TEST_F(MarkupTest, SetValueRefusesWrongTypeAndReleasesIt) {
    RecordingRun run;
    run.SetValue(CKitMarkupRun::m_pTextProperty, new CKitMarkupString(L"kept"));
    run.changes = 0;
    int destroyed = 0;
    // SetValue takes over the reference even when it refuses the value: the object is destroyed
    // before the call returns, and the caller must not touch it again.
    run.SetValue(CKitMarkupRun::m_pTextProperty, new CountingObject(&destroyed));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(run.changes, 0);
    EXPECT_STREQ(run.GetText(), L"kept");
}

TEST_F(MarkupTest, ClearingWithoutAnyValueNotifiesNothing) {
    RecordingRun run;
    // Old and new value are both null, so there is no change to report, and the store is not even
    // created. Code that reads GetPropertyStore must expect null.
    run.SetValue(CKitMarkupRun::m_pTextProperty, nullptr);
    EXPECT_EQ(run.changes, 0);
    EXPECT_EQ(run.GetPropertyStore(), nullptr);
    // A null property is ignored; the count of 1 below belongs entirely to the call after this
    // one.
    run.SetValue(nullptr, nullptr);
    // Clearing a value that has a default still notifies (old default, new default).
    run.SetValue(CKitMarkupInputElement::m_pIsMouseOverProperty, nullptr);
    EXPECT_EQ(run.changes, 1);
}

TEST_F(MarkupTest, StoredValueGetsOwnerAsParent) {
    CKitMarkupBorder border;
    auto* pBrush = new CKitMarkupSolidColorBrush();
    border.SetValue(CKitMarkupBorder::m_pBackgroundProperty, pBrush);
    EXPECT_EQ(pBrush->GetLogicalParent(), &border);
    // The extra reference keeps the brush alive once the border lets go, so its parent can still
    // be read. The final Release returning 0 proves that the border gave up its own reference.
    pBrush->AddRef();
    border.SetValue(CKitMarkupBorder::m_pBackgroundProperty, nullptr);
    EXPECT_EQ(pBrush->GetLogicalParent(), nullptr);
    EXPECT_EQ(pBrush->Release(), 0);
}

namespace {
int g_lateChanges = 0;
void CountLateChange(CKitMarkupObject*, const CKitMarkupPropertyChangedEventArgs& args) {
    // Clearing a value passes a null new value and is not counted.
    if (args.m_pNewValue) ++g_lateChanges;
}
}  // namespace

TEST_F(MarkupTest, PropertyRegisteredAfterStoreCanBeSetAndRead) {
    CKitMarkupRun run;
    run.SetValue(CKitMarkupRun::m_pTextProperty, new CKitMarkupString(L"x"));
    // The length is taken before the new property exists, so its slot lies beyond the end of this
    // store. Reading there must be bounds-checked, and setting must grow the store without losing
    // the text already in it.
    int length = run.GetPropertyStore()->GetLength();

    static auto* pOwner = new CKitMarkupType(nullptr, L"LateOwner", &CKitMarkupObject::CreateMarkupInstance,
                                             &CKitMarkupObject::GetMarkupBaseType, nullptr);
    DP* pLate = DP::Register(L"Late", CKitMarkupInt::type, pOwner,
                             new CKitMarkupPropertyMetadata(nullptr, CountLateChange, 0));
    ASSERT_GE(pLate->GetSlot(), length);
    EXPECT_EQ(run.GetValue(pLate), nullptr);  // a missing slot reads as null
    run.SetValue(pLate, new CKitMarkupInt(7));
    ASSERT_NE(run.GetValue(pLate), nullptr);
    EXPECT_EQ(*static_cast<CKitMarkupInt*>(run.GetValue(pLate)), 7);
    EXPECT_EQ(g_lateChanges, 1);
    EXPECT_STREQ(run.GetText(), L"x");
}

TEST_F(MarkupTest, StoreCopiesValues) {
    CKitMarkupRun a, b;
    a.SetValue(CKitMarkupRun::m_pTextProperty, new CKitMarkupString(L"copied"));
    CKitMarkupProperties store(nullptr);
    store.CopyValuesFrom(a.GetPropertyStore());
    CKitMarkupObject* pValue = store.Get(CKitMarkupRun::m_pTextProperty);
    EXPECT_EQ(StringOf(pValue), L"copied");
    // The copy shares the value object instead of cloning it: one reference is held by a's store
    // and one by this store. Get adds none, so its result must not be released.
    EXPECT_EQ(pValue->GetRefCount(), 2);
    EXPECT_EQ(store.Get(nullptr), nullptr);
}
