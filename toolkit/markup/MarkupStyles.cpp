// MarkupStyles.cpp: styles and their setters and triggers as the builder
// prepares them (names resolved, values converted once), sealing (merging
// based-on values and setters into one store), type styles and the lookup
// of resources up the logical tree. No Windows header.
#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

// Prepares styles for use and finds resources for elements. While markup is being built, setters
// and triggers pass through ResolveSetter, which replaces property names with property objects and
// converts values. Seal then merges the based-on style's values and the style's own setters into
// m_pValues, which GetStyleValue reads, so a style answers nothing before it is sealed.
// FindTreeResource climbs the logical tree from an element and looks into resources and styles on
// the way.
const wchar_t kBothPropertyAndValue[] = L"Must specify both Property and Value for Setter.";

CKitMarkupStyle* BasedOnOf(const CKitMarkupStyle* pStyle) {
    return MarkupCast<CKitMarkupStyle>(pStyle->GetValue(CKitMarkupStyle::m_pBasedOnProperty));
}

}  // namespace

CKitMarkupStyle::CKitMarkupStyle() : m_pSetters(new CKitMarkupSetterColection()) {
    m_pSetters->SetLogicalParent(this);
}

CKitMarkupStyle::~CKitMarkupStyle() {
    // The collection may outlive the style if something else holds a reference, so its link back
    // to the style is cleared first.
    m_pSetters->SetLogicalParent(nullptr);
    m_pSetters->Release();
    if (m_pValues) m_pValues->Release();
}

CKitMarkupObject* CKitMarkupStyle::GetLogicalChild(int nIndex) const { return nIndex == 0 ? m_pSetters : nullptr; }

void CKitMarkupStyle::SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) {
    if (!MarkupCast<CKitMarkupSetter>(pContent)) {
        CKitMarkupObject::SetContentObject(pBuilder, pContent);
        return;
    }
    try {
        ResolveSetter(pBuilder, pContent);
    } catch (CKitMarkupBuilderException*) {
        // The style has taken over the content's reference, so it must drop it when resolving
        // fails; on success the reference goes to the collection.
        pContent->Release();
        throw;
    }
    m_pSetters->Add(pContent);
}

void CKitMarkupStyle::SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                                        CKitMarkupObject* pValue) {
    // Trigger setters are resolved before the base class stores the collection, so a bad name or
    // value throws before the property changes.
    if (pProperty == m_pTriggersProperty) {
        if (auto* pTriggers = MarkupCast<CKitMarkupTriggerCollection>(pValue)) {
            try {
                for (int i = 0; i < pTriggers->GetCount(); ++i) ResolveTriggerSetters(pBuilder, pTriggers->GetItem(i));
            } catch (CKitMarkupBuilderException*) {
                pValue->Release();
                throw;
            }
        }
    }
    CKitMarkupObject::SetPropertyObject(pBuilder, pProperty, pValue);
}

// Can run twice on a setter: a property that is already an object skips the lookup, and a value
// that already has the right type skips conversion.
void CKitMarkupStyle::ResolveSetter(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pSetter) {
    if (!pSetter) return;
    CKitMarkupObject* pName = pSetter->GetValue(CKitMarkupSetter::m_pPropertyProperty);
    if (!pName) CKitMarkupBuilder::ThrowBuilderException(kBothPropertyAndValue);
    auto* pProperty = MarkupCast<CKitMarkupDependencyProperty>(pName);
    if (!pProperty) {
        auto* pString = MarkupCast<CKitMarkupString>(pName);
        if (!pString) CKitMarkupBuilder::ThrowBuilderException(kBothPropertyAndValue);
        // Names are resolved for the target type; without one only an
        // owner-qualified name ("Border.Background") names a property.
        auto* pType = MarkupCast<CKitMarkupType>(GetValue(m_pTargetTypeProperty));
        pProperty = pBuilder ? pBuilder->FindAttributeProperty(pType, pString->GetValue())
                             : CKitMarkupDependencyProperty::FindProperty(pType, pString->GetValue());
        if (!pProperty) {
            std::wstring message = MarkupFormat(L"Cannot find the Style Property '%ls'", pString->GetValue());
            CKitMarkupBuilder::ThrowBuilderException(message.c_str());
        }
        // SetValue takes over a reference, hence the AddRef. It also replaces the name string in
        // the setter, so pString must not be used after it.
        pProperty->AddRef();
        pSetter->SetValue(CKitMarkupSetter::m_pPropertyProperty, pProperty);
    }
    CKitMarkupObject* pValue = pSetter->GetValue(CKitMarkupSetter::m_pValueProperty);
    if (!pValue) CKitMarkupBuilder::ThrowBuilderException(kBothPropertyAndValue);
    if (pBuilder && !pValue->IsKindOf(pProperty->GetPropertyType())) {
        pSetter->SetValue(CKitMarkupSetter::m_pValueProperty, pBuilder->ConvertValue(pProperty, pValue));
    }
}

void CKitMarkupStyle::ResolveTriggerSetters(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pTrigger) {
    if (!pTrigger) return;
    // The trigger's own condition is a Property and Value pair too, so it goes through the same
    // checks as a setter and throws if either is absent.
    ResolveSetter(pBuilder, pTrigger);
    auto* pSetters = MarkupCast<CKitMarkupCollection>(pTrigger->GetValue(CKitMarkupTrigger::m_pSettersProperty));
    for (int i = 0; pSetters && i < pSetters->GetCount(); ++i) ResolveSetter(pBuilder, pSetters->GetItem(i));
}

// Later calls return at once, so setters added after sealing never reach m_pValues. Base values
// are copied before the style's own setters are applied, which lets the style override its base.
// If A is based on B and B on A, sealing A seals B, whose call back to A returns immediately; B
// copies A's still empty store and then A copies B's.
void CKitMarkupStyle::Seal() {
    if (m_bSealed) return;
    if (!m_pValues) m_pValues = new CKitMarkupProperties(this);
    SetLogicalParent(nullptr);
    // Sealed first so that a style based (directly or not) on itself ends.
    m_bSealed = 1;
    if (CKitMarkupStyle* pBase = BasedOnOf(this)) {
        pBase->Seal();
        if (pBase->m_pValues) m_pValues->CopyValuesFrom(pBase->m_pValues);
    }
    for (int i = 0; i < m_pSetters->GetCount(); ++i) {
        CKitMarkupObject* pSetter = m_pSetters->GetItem(i);
        auto* pProperty = MarkupCast<CKitMarkupDependencyProperty>(pSetter->GetValue(CKitMarkupSetter::m_pPropertyProperty));
        CKitMarkupObject* pValue = pSetter->GetValue(CKitMarkupSetter::m_pValueProperty);
        // A setter whose name was never resolved is passed over without an error.
        if (!pProperty) continue;
        if (pValue) pValue->AddRef();
        m_pValues->Set(pProperty, pValue);
    }
}

CKitMarkupObject* CKitMarkupStyle::GetStyleValue(CKitMarkupDependencyProperty* pProperty) const {
    return m_pValues ? m_pValues->Get(pProperty) : nullptr;
}

// Takes over the caller's reference to pStyle, even when there is no type to attach it to.
void SetTypeStyle(CKitMarkupType* pType, CKitMarkupStyle* pStyle) {
    if (!pType) {
        if (pStyle) pStyle->Release();
        return;
    }
    pType->SetTypeStyleObject(pStyle);
    if (pStyle) pStyle->Seal();
}

// The nearest match wins: an element's own resources, then those of its style, then its parent's.
// A dictionary passed as the start is searched alone, without climbing.
CKitMarkupObject* FindTreeResource(CKitMarkupObject* pStart, const CKitMarkupObject* pKey) {
    if (auto* pDictionary = MarkupCast<CKitMarkupResourceDictionary>(pStart)) return pDictionary->LookupResource(pKey);
    for (CKitMarkupObject* p = pStart; p; p = p->GetLogicalParent()) {
        auto* pResources = MarkupCast<CKitMarkupResourceDictionary>(p->GetValue(CKitMarkupStyle::m_pResourcesProperty));
        if (pResources) {
            if (CKitMarkupObject* pFound = pResources->LookupResource(pKey)) return pFound;
        }
        if (p->IsKindOf(CKitMarkupInputElement::type)) {
            auto* pStyle = MarkupCast<CKitMarkupStyle>(p->GetValue(CKitMarkupInputElement::m_pStyleProperty));
            if (pStyle && pStyle != p) {
                if (CKitMarkupObject* pFound = FindTreeResource(pStyle, pKey)) return pFound;
            }
        }
        // A style ends the climb, so the recursive call above looks into the style's own resources
        // and not into those of the style's parents.
        if (p->GetType() == CKitMarkupStyle::type) break;
    }
    return nullptr;
}

// The property is borrowed and gets its own reference here, while the caller's reference to pValue
// passes to the new setter. The caller owns the result.
CKitMarkupObject* CreateMarkupSetter(CKitMarkupType* pType, CKitMarkupDependencyProperty* pProperty,
                                     CKitMarkupObject* pValue) {
    CKitMarkupObject* pSetter = pType->CreateObject();
    pProperty->AddRef();
    pSetter->SetValue(CKitMarkupSetter::m_pPropertyProperty, pProperty);
    pSetter->SetValue(CKitMarkupSetter::m_pValueProperty, pValue);
    return pSetter;
}
