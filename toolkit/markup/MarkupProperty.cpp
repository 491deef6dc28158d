// MarkupProperty.cpp: property registration and lookup, the value store, and
// the object's effective-value and set-value algorithms.
#include "toolkit/markup/MarkupProperty.h"

#include <map>
#include <utility>

// ---------------------------------------------------------------------------
// Metadata

CKitMarkupPropertyMetadata::CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, unsigned nFlags)
    : CKitMarkupPropertyMetadata(pDefault, nullptr, nullptr, nFlags) {}

CKitMarkupPropertyMetadata::CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, MarkupTextConverter pfnConverter,
                                                       unsigned nFlags)
    : CKitMarkupPropertyMetadata(pDefault, pfnConverter, nullptr, nFlags) {}

// The other constructors delegate here. The default value is stored without AddRef and released by
// the destructor, so the caller's reference passes to the metadata.
CKitMarkupPropertyMetadata::CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, MarkupTextConverter pfnConverter,
                                                       MarkupPropertyChangedCallback pfnCallback, unsigned nFlags)
    : m_pDefaultValue(pDefault), m_pfnConverter(pfnConverter), m_pfnPropertyChanged(pfnCallback), m_nFlags(nFlags) {}

CKitMarkupPropertyMetadata::CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault,
                                                       MarkupPropertyChangedCallback pfnCallback, unsigned nFlags)
    : CKitMarkupPropertyMetadata(pDefault, nullptr, pfnCallback, nFlags) {}

CKitMarkupPropertyMetadata::~CKitMarkupPropertyMetadata() {
    if (m_pDefaultValue) m_pDefaultValue->Release();
}

// ---------------------------------------------------------------------------
// The from-name map: (owner type, name) -> property, one reference per entry.

namespace {

class PropertyFromNameMap {
public:
    // The map is built on first use, so properties can be registered from static initializers in
    // whatever order those run.
    static PropertyFromNameMap& Instance() {
        static PropertyFromNameMap map;
        return map;
    }
    ~PropertyFromNameMap() {
        // The entries are moved out first, so the map is already empty while the releases destroy
        // properties.
        auto entries = std::move(m_entries);
        m_entries.clear();
        for (auto& entry : entries) entry.second->Release();
    }
    void Set(const CKitMarkupType* pOwner, const wchar_t* lpszName, CKitMarkupDependencyProperty* pProperty) {
        // try_emplace leaves an existing entry alone and returns it, which lets the code below
        // tell a repeated registration of the same property from a replacement by another one.
        // Types are compared by address, names by their text.
        auto [it, inserted] = m_entries.try_emplace(Key(pOwner, lpszName), pProperty);
        if (!inserted) {
            CKitMarkupDependencyProperty* pOld = it->second;
            it->second = pProperty;
            // The same record entered twice holds one reference too many. A
            // different record that loses its entry stays alive: its owner
            // class still points to it for the rest of the run.
            if (pOld == pProperty) pOld->Release();
        }
    }
    CKitMarkupDependencyProperty* Find(const CKitMarkupType* pOwner, const wchar_t* lpszName) const {
        auto it = m_entries.find(Key(pOwner, lpszName));
        return it == m_entries.end() ? nullptr : it->second;
    }

private:
    using Key = std::pair<const CKitMarkupType*, std::wstring>;
    std::map<Key, CKitMarkupDependencyProperty*> m_entries;
};

// This is both the next free slot and the number of slots given out. Slots are not reused, so each
// property that is not an event keeps its own index in the value stores.
int g_nSlotCount = 0;

}  // namespace

// ---------------------------------------------------------------------------
// CKitMarkupDependencyProperty

IMPLEMENT_MARKUPTYPE(CKitMarkupDependencyProperty, CKitMarkupObject)

CKitMarkupDependencyProperty::~CKitMarkupDependencyProperty() { delete m_pMetadata; }

void CKitMarkupDependencyProperty::Initialize(const wchar_t* lpszName, CKitMarkupType* pValueType,
                                              CKitMarkupType* pOwnerType, CKitMarkupPropertyMetadata* pMetadata,
                                              bool bAttached) {
    m_lpszName = lpszName;
    m_pValueType = pValueType;
    m_pOwnerType = pOwnerType;
    m_bAttached = bAttached;
    // An event gets -1, for which a value store returns null from Get and keeps nothing in Set.
    // Other properties are numbered in order of registration: the third one gets slot 2.
    m_nSlot = IsEvent() ? -1 : g_nSlotCount++;
    PropertyFromNameMap::Instance().Set(pOwnerType, lpszName, this);
    // The property takes over the metadata and deletes it in its destructor, so one metadata
    // object must not be passed to two registrations.
    m_pMetadata = pMetadata;
}

CKitMarkupDependencyProperty* CKitMarkupDependencyProperty::Register(const wchar_t* lpszName,
                                                                     CKitMarkupType* pValueType,
                                                                     CKitMarkupType* pOwnerType,
                                                                     CKitMarkupPropertyMetadata* pMetadata) {
    // The map's Set does not call AddRef. The new object's own reference becomes that of the map
    // entry, and the returned pointer is borrowed.
    auto* pProperty = new CKitMarkupDependencyProperty();
    pProperty->Initialize(lpszName, pValueType, pOwnerType, pMetadata, false);
    return pProperty;
}

CKitMarkupDependencyProperty* CKitMarkupDependencyProperty::RegisterAttached(const wchar_t* lpszName,
                                                                             CKitMarkupType* pValueType,
                                                                             CKitMarkupType* pOwnerType,
                                                                             CKitMarkupPropertyMetadata* pMetadata) {
    auto* pProperty = new CKitMarkupDependencyProperty();
    pProperty->Initialize(lpszName, pValueType, pOwnerType, pMetadata, true);
    return pProperty;
}

CKitMarkupDependencyProperty* CKitMarkupDependencyProperty::AddOwner(CKitMarkupType* pOwnerType) {
    // The additional map entry needs a reference of its own. Slot and metadata stay shared, so a
    // value set through either owner type is the same value. If the type was already entered with
    // this property, Set gives the reference back.
    AddRef();
    PropertyFromNameMap::Instance().Set(pOwnerType, m_lpszName, this);
    return this;
}

CKitMarkupDependencyProperty* CKitMarkupDependencyProperty::FindProperty(const CKitMarkupType* pType,
                                                                         const wchar_t* lpszName) {
    if (!lpszName) return nullptr;
    // The prefix is dropped before the lookup, so x:Name finds the property registered as Name.
    if (lpszName[0] == L'x' && lpszName[1] == L':') lpszName += 2;
    // The search goes from the type towards its bases, so a property registered on a derived type
    // hides one of the same name on a base.
    for (const CKitMarkupType* p = pType; p; p = p->GetBaseType()) {
        if (CKitMarkupDependencyProperty* pFound = PropertyFromNameMap::Instance().Find(p, lpszName)) return pFound;
    }
    return nullptr;
}

int CKitMarkupDependencyProperty::GetSlotCount() { return g_nSlotCount; }

// ---------------------------------------------------------------------------
// CKitMarkupProperties

CKitMarkupProperties::CKitMarkupProperties(CKitMarkupObject* pOwner)
    : m_values(static_cast<size_t>(g_nSlotCount), nullptr), m_pOwner(pOwner) {}

CKitMarkupProperties::~CKitMarkupProperties() {
    for (CKitMarkupObject* pValue : m_values) {
        if (pValue) pValue->Release();
    }
}

// The pointer is borrowed. Null can mean that no value is set, that the property is an event, or
// that its slot lies beyond the end because it was registered after this store was made.
CKitMarkupObject* CKitMarkupProperties::Get(const CKitMarkupDependencyProperty* pProperty) const {
    int nSlot = pProperty ? pProperty->GetSlot() : -1;
    if (nSlot < 0 || nSlot >= GetLength()) return nullptr;
    return m_values[nSlot];
}

// The store takes over the caller's reference to pValue, and null clears the slot. That is why a
// value that cannot be stored is released here and not just ignored.
void CKitMarkupProperties::Set(const CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue) {
    int nSlot = pProperty ? pProperty->GetSlot() : -1;
    if (nSlot < 0) {
        if (pValue) pValue->Release();
        return;
    }
    // A property registered after this store was made still gets its slot.
    if (nSlot >= GetLength()) {
        // Clearing a slot that does not exist yet needs no growth. Storing does: with 5 entries
        // and slot 7, the vector grows to 8.
        if (!pValue) return;
        m_values.resize(static_cast<size_t>(nSlot) + 1, nullptr);
    }
    CKitMarkupObject* pOld = m_values[nSlot];
    // The old value may live on through other references, so it is detached from the owner before
    // its release. Setting the same object again also works: the handed-over reference keeps it
    // alive through the release, and the parent is set again at the end.
    if (pOld) {
        if (m_pOwner) pOld->SetLogicalParent(nullptr);
        pOld->Release();
    }
    m_values[nSlot] = pValue;
    if (pValue && m_pOwner) pValue->SetLogicalParent(m_pOwner);
}

// The value objects are shared, not duplicated. Slots that are empty in pOther keep this store's
// value.
void CKitMarkupProperties::CopyValuesFrom(const CKitMarkupProperties* pOther) {
    if (!pOther) return;
    for (size_t i = 0; i < pOther->m_values.size(); ++i) {
        if (CKitMarkupObject* pValue = pOther->m_values[i]) {
            if (i >= m_values.size()) m_values.resize(i + 1, nullptr);
            // Taking the reference before the release matters when both stores hold the same
            // object, which could otherwise be destroyed in between.
            pValue->AddRef();
            if (m_values[i]) m_values[i]->Release();
            m_values[i] = pValue;
        }
    }
}

// ---------------------------------------------------------------------------
// Effective values and changes on CKitMarkupObject

CKitMarkupObject* CKitMarkupObject::GetValue(CKitMarkupDependencyProperty* pProperty) const {
    // The object's own value wins, then for an inheriting property that of the nearest logical
    // ancestor, then the default from the metadata. The result is borrowed; a caller that keeps it
    // must call AddRef.
    if (!pProperty) return nullptr;
    if (CKitMarkupObject* pValue = GetValueCore(pProperty)) return pValue;
    CKitMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
    if (!pMetadata) return nullptr;
    if (pMetadata->m_nFlags & CKitMarkupPropertyMetadata::MetadataInherits) {
        for (CKitMarkupObject* p = m_pLogicalParent; p; p = p->GetLogicalParent()) {
            // Ancestors are asked for their own value and not through GetValue, which would return
            // the default at the first parent and hide a value set higher up.
            if (CKitMarkupObject* pValue = p->GetValueCore(pProperty)) return pValue;
        }
    }
    return pMetadata->m_pDefaultValue;
}

// This follows the search order of GetValue but returns the object that holds the value. Null
// means that no value was found on the way, so GetValue would fall back to the default.
CKitMarkupObject* CKitMarkupObject::FindValueOwner(CKitMarkupDependencyProperty* pProperty) const {
    if (!pProperty) return nullptr;
    if (GetValueCore(pProperty)) return const_cast<CKitMarkupObject*>(this);
    if (pProperty->GetFlags() & CKitMarkupPropertyMetadata::MetadataInherits) {
        for (CKitMarkupObject* p = m_pLogicalParent; p; p = p->GetLogicalParent()) {
            if (p->GetValueCore(pProperty)) return p;
        }
    }
    return nullptr;
}

namespace {

// Notifies the children (recursively) of an inheriting property's change.
void PropagateInheritedChange(CKitMarkupObject* pObject, CKitMarkupDependencyProperty* pProperty,
                              CKitMarkupObject* pOld, CKitMarkupObject* pNew) {
    int nCount = pObject->GetLogicalChildrenCount();
    for (int i = 0; i < nCount; ++i) {
        CKitMarkupObject* pChild = pObject->GetLogicalChild(i);
        if (!pChild) continue;
        // A child that is not of the owner type is passed over, but the walk still goes through it
        // to its descendants. Children with a value of their own are notified too; pOld and pNew
        // are those of the object that was changed, not the child's.
        if (pChild->IsKindOf(pProperty->GetOwnerType())) pChild->OnPropertyChanged(pProperty, pOld, pNew);
        PropagateInheritedChange(pChild, pProperty, pOld, pNew);
    }
}

}  // namespace

// The caller's reference to pValue is used up on each path, including the refusals. Passing null
// removes the object's own value.
void CKitMarkupObject::SetValue(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue) {
    if (!pProperty) {
        if (pValue) pValue->Release();
        return;
    }
    if (pValue && !pValue->IsKindOf(pProperty->GetPropertyType())) {
        // Refused: the object stays as it was, and the handed-over reference
        // must not leak.
        pValue->Release();
        return;
    }
    // The store is made with the first value. Clearing a property on an object without one
    // allocates nothing.
    if (!m_pProperties && pValue) m_pProperties = new CKitMarkupProperties(this);

    CKitMarkupObject* pOld = GetValue(pProperty);
    // Replacing the value may drop its last reference, and the change handlers still receive the
    // old object, so it is held until they have run.
    if (pOld) pOld->AddRef();
    if (m_pProperties) {
        m_pProperties->Set(pProperty, pValue);
    } else if (pValue) {
        pValue->Release();
    }
    // The effective value is read again because it need not be pValue. If a value 5 is cleared
    // where the default is 0 and nothing is inherited, the handlers get 5 as old and 0 as new.
    CKitMarkupObject* pNew = GetValue(pProperty);
    // The two values are not compared, so setting an equal value also notifies. Only when there
    // was no value before and there is none now do the handlers stay silent.
    if (pOld || pNew) {
        OnPropertyChanged(pProperty, pOld, pNew);
        if (pProperty->GetFlags() & CKitMarkupPropertyMetadata::MetadataInherits) {
            PropagateInheritedChange(this, pProperty, pOld, pNew);
        }
    }
    if (pOld) pOld->Release();
}
