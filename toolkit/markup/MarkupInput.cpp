// MarkupInput.cpp: input elements: handler maps and routed events, mouse
// notifications, cursor queries, capture and focus requests, and the style
// part (value lookup through triggers and styles, active triggers).
#include <algorithm>

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupConverters.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupPlatform.h"
#include "toolkit/markup/MarkupValues.h"

// ---------------------------------------------------------------------------
// Event arguments, delegates and handler maps

CKitMarkupRoutedEventArgs::CKitMarkupRoutedEventArgs(CKitMarkupRoutedEvent* pEvent, CKitMarkupObject* pSource)
    : m_pEvent(pEvent), m_pSource(pSource) {
    // The arguments hold the source for their whole life, so a handler that drops another
    // reference to it cannot leave GetSource callers with a dead object. The event itself is not
    // counted.
    if (m_pSource) m_pSource->AddRef();
}

CKitMarkupRoutedEventArgs::~CKitMarkupRoutedEventArgs() {
    if (m_pSource) m_pSource->Release();
}

// Subtracts the visual offset of the element and of each visual above it from the stored point.
// With m_x 100, an element at offset 10 inside a parent at offset 30 gives 60. Parents that are
// not visuals add nothing but do not end the walk, and a null element returns the stored point
// unchanged.
MarkupPointI CKitMarkupMouseEventArgs::GetPosition(CKitMarkupObject* pElement) const {
    MarkupPointI pt{m_x, m_y};
    for (CKitMarkupObject* p = pElement; p; p = p->GetLogicalParent()) {
        if (auto* pVisual = MarkupCast<CKitMarkupVisual>(p)) {
            pt.x -= pVisual->GetVisualOffset().x;
            pt.y -= pVisual->GetVisualOffset().y;
        }
    }
    return pt;
}

void CKitMarkupDelegate::Invoke(CKitMarkupObject*, CKitMarkupRoutedEventArgs*) {}

// Releases one reference per entry, the one handed over to Add.
MarkupHandlerMap::~MarkupHandlerMap() {
    for (auto& list : lists) {
        for (CKitMarkupDelegate* pDelegate : list.second) pDelegate->Release();
    }
}

// Takes over the caller's reference without adding one. Handlers of one event run in the order
// they were added, and a delegate added twice is listed, called and released twice.
void MarkupHandlerMap::Add(CKitMarkupObject* pEvent, CKitMarkupDelegate* pDelegate) {
    for (auto& list : lists) {
        if (list.first == pEvent) {
            list.second.push_back(pDelegate);
            return;
        }
    }
    lists.emplace_back(pEvent, std::vector<CKitMarkupDelegate*>{pDelegate});
}

// The result points into the map, and a later Add for the same event may move the list's contents,
// so it must not be kept across calls to handlers.
const std::vector<CKitMarkupDelegate*>* MarkupHandlerMap::Find(const CKitMarkupObject* pEvent) const {
    for (const auto& list : lists) {
        if (list.first == pEvent) return &list.second;
    }
    return nullptr;
}

// A null map is normal: an element has none until its first handler is added. Every delegate in
// the list runs even if an earlier one marks the arguments handled; RaiseEvent checks that mark
// only between elements.
void InvokeHandlers(const MarkupHandlerMap* pMap, CKitMarkupObject* pSender, CKitMarkupRoutedEventArgs* pArgs) {
    if (!pMap || !pArgs) return;
    const std::vector<CKitMarkupDelegate*>* pList = pMap->Find(pArgs->GetRoutedEvent());
    if (!pList) return;
    // A copy: a handler may add handlers.
    std::vector<CKitMarkupDelegate*> delegates = *pList;
    for (CKitMarkupDelegate* pDelegate : delegates) pDelegate->Invoke(pSender, pArgs);
}

// ---------------------------------------------------------------------------
// Input element: life, handlers and events

CKitMarkupInputElement::~CKitMarkupInputElement() {
    delete m_pHandlers;
    if (m_pActiveTriggers) m_pActiveTriggers->Release();
    if (m_pTriggerStore) m_pTriggerStore->Release();
}

void CKitMarkupInputElement::OnFinalRelease() {
    // The context is told while the element is still whole; after the delete nothing may touch a
    // member.
    if (m_pMarkupContext) m_pMarkupContext->OnElementReleased(this);
    delete this;
}

CKitMarkupObject* CKitMarkupInputElement::CreateMarkupObject(CKitMarkupType* pType) const {
    if (!pType) return nullptr;
    return m_pMarkupContext ? m_pMarkupContext->CreateMarkupObject(pType) : pType->CreateObject();
}

// Takes over the reference to pDelegate in every case, also when the call is refused for a null
// event, so the caller never releases it afterwards.
void CKitMarkupInputElement::AddHandler(CKitMarkupRoutedEvent* pEvent, CKitMarkupDelegate* pDelegate) {
    if (!pEvent || !pDelegate) {
        if (pDelegate) pDelegate->Release();
        return;
    }
    if (!m_pHandlers) m_pHandlers = new MarkupHandlerMap();
    m_pHandlers->Add(pEvent, pDelegate);
}

void CKitMarkupInputElement::RaiseEvent(CKitMarkupRoutedEventArgs* pArgs) {
    if (!pArgs || !pArgs->GetRoutedEvent()) return;
    // Without flag bit 1 the event stays here: only this element's handlers run, and neither the
    // parents nor the context hear of it.
    if (!(pArgs->GetRoutedEvent()->GetFlags() & 1)) {
        InvokeHandlers(m_pHandlers, this, pArgs);
        return;
    }
    // The event climbs from this element through the logical parents. Parents that are not input
    // elements are passed over, each element's handlers get that element as sender, and the walk
    // ends after the first element that leaves the event handled. Only an unhandled event reaches
    // the context.
    for (CKitMarkupObject* p = this; p; p = p->GetLogicalParent()) {
        auto* pElement = MarkupCast<CKitMarkupInputElement>(p);
        if (!pElement) continue;
        InvokeHandlers(pElement->m_pHandlers, pElement, pArgs);
        if (pArgs->IsHandled()) return;
    }
    if (m_pMarkupContext) m_pMarkupContext->RaiseContextEvent(this, pArgs);
}

void CKitMarkupInputElement::SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                                               CKitMarkupObject* pValue) {
    // Ordinary properties go to the base class. For an event the value is the name of a delegate,
    // which the context turns into the delegate itself. This branch owns pValue, so each way out
    // releases it, also before throwing.
    if (!pProperty || !pProperty->IsEvent()) {
        CKitMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
        return;
    }
    if (!m_pMarkupContext) {
        if (pValue) pValue->Release();
        CKitMarkupBuilder::ThrowBuilderException(L"Markup Context is NULL");
    }
    auto* pName = MarkupCast<CKitMarkupString>(pValue);
    CKitMarkupDelegate* pDelegate = m_pMarkupContext->LookupDelegate(pName ? pName->GetValue() : L"");
    if (!pDelegate) {
        // The message is built before the release because pName is pValue itself, and its text may
        // go with it.
        std::wstring message = MarkupFormat(L"'%ls' delegate not found", pName ? pName->GetValue() : L"");
        if (pValue) pValue->Release();
        CKitMarkupBuilder::ThrowBuilderException(message.c_str());
    }
    // AddHandler takes over one reference, so one is added for it and the looked-up delegate's
    // existing count stays untouched.
    pDelegate->AddRef();
    AddHandler(static_cast<CKitMarkupRoutedEvent*>(pProperty), pDelegate);
    if (pValue) pValue->Release();
}

// Stores null rather than a false value; the registered default for IsMouseOver is false.
void CKitMarkupInputElement::OnMouseLeave(CKitMarkupMouseEventArgs*) { SetValue(m_pIsMouseOverProperty, nullptr); }

void CKitMarkupInputElement::OnMouseEnter(CKitMarkupMouseEventArgs*) {
    SetValue(m_pIsMouseOverProperty, CreateTrueValue());
}

void CKitMarkupInputElement::OnQueryCursor(CKitMarkupQueryCursorEventArgs* pArgs) {
    auto* pCursor = MarkupCast<CKitMarkupInt>(GetValue(m_pCursorProperty));
    // Without a Cursor value the query stays unhandled and its cursor untouched, so something else
    // can still answer it.
    if (!pCursor) return;
    pArgs->SetHandled();
    pArgs->m_hCursor = MarkupLoadSystemCursor(pCursor->GetValue());
}

void CKitMarkupInputElement::CaptureMouse() {
    if (m_pMarkupContext) m_pMarkupContext->CaptureMouse(this);
}

// The context is not told which element asks, so a call from an element that does not hold the
// capture looks the same to it.
void CKitMarkupInputElement::ReleaseMouseCapture() {
    if (m_pMarkupContext) m_pMarkupContext->ReleaseMouseCapture();
}

void CKitMarkupInputElement::Focus() {
    // Without a context or its keyboard navigation the request is dropped silently.
    if (m_pMarkupContext && m_pMarkupContext->GetKeyboardNavigation()) {
        m_pMarkupContext->GetKeyboardNavigation()->Focus(this);
    }
}

namespace {

// The cursor change callback: the context asks for the cursor at once.
void OnCursorChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs&) {
    auto* pElement = MarkupCast<CKitMarkupInputElement>(pObject);
    if (pElement && pElement->GetMarkupContext()) pElement->GetMarkupContext()->HandleSetCursor();
}

void OnStyleChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs& args) {
    auto* pElement = MarkupCast<CKitMarkupInputElement>(pObject);
    if (!pElement) return;
    auto* pStyle = MarkupCast<CKitMarkupStyle>(args.m_pNewValue);
    // The style is sealed before the element starts to use it, as ApplyStyle also does for the
    // implicit style. A new value that is null or no style passes null to SetStyle.
    if (pStyle) pStyle->Seal();
    pElement->SetStyle(pStyle);
}

}  // namespace

void CKitMarkupInputElement::RegisterMarkupDependencyProperties() {
    using Metadata = CKitMarkupPropertyMetadata;
    using DP = CKitMarkupDependencyProperty;
    // Has to come first: the AddOwner call below goes through
    // CKitMarkupStyle::m_pResourcesProperty, which must already be registered.
    CKitMarkupStyle::type->EnsureRegistered();
    CKitMarkupType* t = CKitMarkupInputElement::type;
    m_pCursorProperty = DP::Register(L"Cursor", CKitMarkupInt::type, t,
                                     new Metadata(nullptr, markupconverters::Cursor, OnCursorChanged, 0));
    m_pIsMouseOverProperty = DP::Register(L"IsMouseOver", CKitMarkupBool::type, t, new Metadata(CreateFalseValue(), 0));
    m_pResourcesProperty = CKitMarkupStyle::m_pResourcesProperty->AddOwner(t);
    m_pStyleProperty = DP::Register(L"Style", CKitMarkupStyle::type, t, new Metadata(nullptr, OnStyleChanged, 0));
    m_pIsKeyboardFocusedProperty = DP::Register(L"IsKeyboardFocused", CKitMarkupBool::type, t,
                                                new Metadata(CreateFalseValue(), Metadata::MetadataAffectsRender));
    m_pIsFocusableProperty = DP::Register(L"IsFocusable", CKitMarkupBool::type, t, new Metadata(CreateFalseValue(), 0));
    m_pToolTipProperty = DP::Register(L"ToolTip", CKitMarkupObject::type, t);
    struct EventRow {
        CKitMarkupRoutedEvent** ppEvent;
        const wchar_t* name;
    };
    const EventRow events[] = {
        {&m_pMouseLeaveEvent, L"MouseLeave"},
        {&m_pMouseEnterEvent, L"MouseEnter"},
        {&m_pMouseLeftButtonUpEvent, L"MouseLeftButtonUp"},
        {&m_pMouseLeftButtonDownEvent, L"MouseLeftButtonDown"},
        {&m_pMouseRightButtonUpEvent, L"MouseRightButtonUp"},
        {&m_pMouseRightButtonDownEvent, L"MouseRightButtonDown"},
        {&m_pMouseMoveEvent, L"MouseMove"},
        {&m_pLostMouseCaptureEvent, L"LostMouseCapture"},
    };
    // Each row pairs the address of a static event pointer with its name, so a new event needs
    // only a new row.
    for (const EventRow& row : events) *row.ppEvent = CKitMarkupRoutedEvent::RegisterRoutedEvent(row.name, 0, t);
}

// ---------------------------------------------------------------------------
// Styles and triggers

namespace {

CKitMarkupStyle* BasedOn(CKitMarkupStyle* pStyle) {
    return MarkupCast<CKitMarkupStyle>(pStyle->GetValue(CKitMarkupStyle::m_pBasedOnProperty));
}

// A trigger's or setter's "Property": the property object, or its name
// looked up for the element's type.
CKitMarkupDependencyProperty* PropertyOf(CKitMarkupObject* pObject, const CKitMarkupObject* pElement) {
    // The setter's property object is used for triggers as well, so both types must share it;
    // m_pValueProperty is read the same way. A name unknown to the element's type yields no
    // property, and the callers skip that trigger or setter.
    CKitMarkupObject* pValue = pObject->GetValue(CKitMarkupSetter::m_pPropertyProperty);
    if (auto* pProperty = MarkupCast<CKitMarkupDependencyProperty>(pValue)) return pProperty;
    if (auto* pName = MarkupCast<CKitMarkupString>(pValue)) {
        return CKitMarkupDependencyProperty::FindProperty(pElement->GetType(), pName->GetValue());
    }
    return nullptr;
}

CKitMarkupCollection* SettersOf(CKitMarkupObject* pTrigger) {
    return MarkupCast<CKitMarkupCollection>(pTrigger->GetValue(CKitMarkupTrigger::m_pSettersProperty));
}

// Two nulls are equal and a null never equals an object, so IsEqual is never called on or with a
// null.
bool ValuesEqual(const CKitMarkupObject* a, const CKitMarkupObject* b) {
    if (!a || !b) return a == b;
    return a->IsEqual(b);
}

}  // namespace

// The first source with a value wins: the base class lookup, then the values set by active
// triggers, then the element's style, then the style of its type. A value found by the base class
// thus hides whatever a trigger sets.
CKitMarkupObject* CKitMarkupInputElement::GetValueCore(CKitMarkupDependencyProperty* pProperty) const {
    if (CKitMarkupObject* pValue = CKitMarkupObject::GetValueCore(pProperty)) return pValue;
    if (m_pTriggerStore) {
        if (CKitMarkupObject* pValue = m_pTriggerStore->Get(pProperty)) return pValue;
    }
    // The element's style is not asked for the Style property, so it cannot supply its own
    // replacement.
    if (m_pStyle && pProperty != m_pStyleProperty) {
        if (CKitMarkupObject* pValue = m_pStyle->GetStyleValue(pProperty)) return pValue;
    }
    if (auto* pTypeStyle = MarkupCast<CKitMarkupStyle>(GetType()->GetTypeStyle())) {
        if (CKitMarkupObject* pValue = pTypeStyle->GetStyleValue(pProperty)) return pValue;
    }
    return nullptr;
}

int CKitMarkupInputElement::GetActiveTriggerCount() const {
    return m_pActiveTriggers ? m_pActiveTriggers->GetCount() : 0;
}

// Appends the triggers that now match and returns true only if one was new. The base style goes
// first and each style runs from its last trigger to its first. Base triggers B1, B2 and own
// triggers D1, D2 that all match on an empty list give B2, B1, D2, D1. ApplyTriggers writes
// setters in that order and the last write stays, so D1 wins.
bool CKitMarkupInputElement::CollectActiveTriggers(CKitMarkupStyle* pStyle, CKitMarkupDependencyProperty* pProperty,
                                                   CKitMarkupObject* pValue) {
    bool bCollected = false;
    if (CKitMarkupStyle* pBase = BasedOn(pStyle)) {
        if (pBase != pStyle) bCollected = CollectActiveTriggers(pBase, pProperty, pValue);
    }
    auto* pTriggers = MarkupCast<CKitMarkupCollection>(pStyle->GetValue(CKitMarkupStyle::m_pTriggersProperty));
    for (int i = pTriggers ? pTriggers->GetCount() - 1 : -1; i >= 0; --i) {
        CKitMarkupObject* pTrigger = pTriggers->GetItem(i);
        if (!pTrigger) continue;
        CKitMarkupDependencyProperty* pTriggerProperty = PropertyOf(pTrigger, this);
        if (!pTriggerProperty) continue;
        if (pProperty && pTriggerProperty != pProperty) continue;
        // With a property, only triggers on it are tested, against the new value passed in. With
        // null, as from ApplyStyle, every trigger is tested against the element's current value of
        // its own property.
        CKitMarkupObject* pCompared = pProperty ? pValue : GetValue(pTriggerProperty);
        if (!ValuesEqual(pTrigger->GetValue(CKitMarkupSetter::m_pValueProperty), pCompared)) continue;
        if (!m_pActiveTriggers) m_pActiveTriggers = new CKitMarkupCollection(CKitMarkupTrigger::type, false);
        // A trigger that is already active stays once: a repeated equal
        // change must not grow the list (it would grow without limit).
        bool bActive = false;
        for (int k = 0; k < m_pActiveTriggers->GetCount() && !bActive; ++k) {
            bActive = m_pActiveTriggers->GetItem(k) == pTrigger;
        }
        if (bActive) continue;
        // The active list needs a reference of its own beside the one the style's collection
        // holds.
        pTrigger->AddRef();
        m_pActiveTriggers->Add(pTrigger);
        bCollected = true;
    }
    return bCollected;
}

// Works in stages: drop active triggers on this property whose value no longer matches, collect
// those that match now, write the setters of all active triggers into the store, then report the
// changes. Reports come last so that callbacks see the finished store.
void CKitMarkupInputElement::ApplyTriggers(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pNewValue) {
    std::vector<std::pair<CKitMarkupDependencyProperty*, CKitMarkupObject*>> previous;
    // Keeps only the first value seen for a property, the one from before the whole pass. If red
    // is cleared and then blue is written, the report says red to blue, not null to blue. The
    // added reference keeps the old value alive once the store lets go of it.
    auto remember = [&previous](CKitMarkupDependencyProperty* p, CKitMarkupObject* pValue) {
        for (const auto& entry : previous) {
            if (entry.first == p) return;
        }
        if (pValue) pValue->AddRef();
        previous.emplace_back(p, pValue);
    };
    bool bChanged = false;
    // Runs backwards because RemoveAt moves the later entries down. The null property from
    // ApplyStyle drops nothing, since triggers are collected only when their property is known.
    for (int i = m_pActiveTriggers ? m_pActiveTriggers->GetCount() - 1 : -1; i >= 0; --i) {
        CKitMarkupObject* pTrigger = m_pActiveTriggers->GetItem(i);
        if (PropertyOf(pTrigger, this) != pProperty) continue;
        if (ValuesEqual(pTrigger->GetValue(CKitMarkupSetter::m_pValueProperty), pNewValue)) continue;
        if (CKitMarkupCollection* pSetters = SettersOf(pTrigger)) {
            for (int k = 0; k < pSetters->GetCount(); ++k) {
                CKitMarkupObject* pSetter = pSetters->GetItem(k);
                CKitMarkupDependencyProperty* pSet = pSetter ? PropertyOf(pSetter, this) : nullptr;
                if (!pSet) continue;
                remember(pSet, m_pTriggerStore ? m_pTriggerStore->Get(pSet) : nullptr);
                // Another trigger that stays active may set the same property. Clearing it here is
                // fine because bChanged makes the pass below write the setters of all remaining
                // triggers again.
                if (m_pTriggerStore) m_pTriggerStore->Set(pSet, nullptr);
            }
        }
        m_pActiveTriggers->RemoveAt(i);
        bChanged = true;
    }
    // Triggers of the type style count only when the element has no style of its own, although
    // GetValueCore still falls back to the type style for plain values.
    CKitMarkupStyle* pStyle = m_pStyle ? m_pStyle : MarkupCast<CKitMarkupStyle>(GetType()->GetTypeStyle());
    bool bCollected = pStyle && CollectActiveTriggers(pStyle, pProperty, pNewValue);
    if (bChanged || bCollected) {
        if (!m_pTriggerStore) m_pTriggerStore = new CKitMarkupProperties(nullptr);
        // Goes from front to back, so where two active triggers set one property, the later entry
        // decides.
        for (int i = 0; m_pActiveTriggers && i < m_pActiveTriggers->GetCount(); ++i) {
            CKitMarkupCollection* pSetters = SettersOf(m_pActiveTriggers->GetItem(i));
            for (int k = 0; pSetters && k < pSetters->GetCount(); ++k) {
                CKitMarkupObject* pSetter = pSetters->GetItem(k);
                CKitMarkupDependencyProperty* pSet = pSetter ? PropertyOf(pSetter, this) : nullptr;
                if (!pSet) continue;
                CKitMarkupObject* pValue = pSetter->GetValue(CKitMarkupSetter::m_pValueProperty);
                CKitMarkupObject* pStored = m_pTriggerStore->Get(pSet);
                // An equal value is neither written nor remembered, so unchanged properties cause
                // no report.
                if (ValuesEqual(pValue, pStored)) continue;
                remember(pSet, pStored);
                // The store takes over a reference, while the setter keeps its own.
                if (pValue) pValue->AddRef();
                m_pTriggerStore->Set(pSet, pValue);
            }
        }
    }
    for (auto& entry : previous) {
        // The new value comes from the full lookup, so after a trigger ends it may be the style's
        // value. The old value is only what the trigger store held: null if no trigger had set the
        // property, even if a style supplied one.
        CKitMarkupObject* pNow = GetValue(entry.first);
        if (entry.second || pNow) {
            OnPropertyChanged(entry.first, entry.second, pNow);
            if (entry.first->GetFlags() & CKitMarkupPropertyMetadata::MetadataInherits) {
                // Descendants read the inherited value anew.
                std::vector<CKitMarkupObject*> pending{this};
                // Uses its own stack instead of recursion, so a deep tree does not use up the call
                // stack.
                while (!pending.empty()) {
                    CKitMarkupObject* p = pending.back();
                    pending.pop_back();
                    for (int i = 0; i < p->GetLogicalChildrenCount(); ++i) {
                        CKitMarkupObject* pChild = p->GetLogicalChild(i);
                        if (!pChild) continue;
                        // Only children of the property's owner type are told, but each child is
                        // pushed all the same, so matching elements below one that does not match
                        // are still reached.
                        if (pChild->IsKindOf(entry.first->GetOwnerType())) {
                            pChild->OnPropertyChanged(entry.first, entry.second, pNow);
                        }
                        pending.push_back(pChild);
                    }
                }
            }
        }
        // Gives back the reference that remember took.
        if (entry.second) entry.second->Release();
    }
}

// Looks for an implicit style only while the element has none; one that is found stays in
// m_pStyle, so later calls do not search again.
void CKitMarkupInputElement::ApplyStyle() {
    if (!m_pStyle) {
        // The implicit style: a resource keyed by the element's type record.
        m_pStyle = MarkupCast<CKitMarkupStyle>(FindTreeResource(this, GetType()));
        if (m_pStyle) m_pStyle->Seal();
    }
    if (!m_pStyle && !GetType()->GetTypeStyle()) return;
    // A null property means that every trigger of the style is tested, not just those on one
    // changed property.
    ApplyTriggers(nullptr, nullptr);
}

void ApplyStyles(CKitMarkupObject* pRoot) {
    static thread_local int t_nDepth = 0;
    CKitMarkupWalkDepth depth(t_nDepth);
    // The counter is kept per thread and the walk stops when the depth guard reports too deep,
    // leaving the subtree from there on without this pass.
    if (!pRoot || depth.Deep()) return;
    // Children come before their parent, so a parent whose triggers change an inherited property
    // reports it to descendants that already have their styles.
    for (int i = 0; i < pRoot->GetLogicalChildrenCount(); ++i) ApplyStyles(pRoot->GetLogicalChild(i));
    if (auto* pElement = MarkupCast<CKitMarkupInputElement>(pRoot)) pElement->ApplyStyle();
}
