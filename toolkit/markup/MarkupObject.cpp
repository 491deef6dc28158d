// MarkupObject.cpp: reference counting, the base's virtual operations, the
// type registry and the typed collection.
#include "toolkit/markup/MarkupObject.h"

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupProperty.h"
#include "toolkit/markup/MarkupValues.h"

#include <cwchar>
#include <unordered_map>

// ---------------------------------------------------------------------------
// Builder exception and message formatting

CKitMarkupBuilderException::CKitMarkupBuilderException(const wchar_t* message) {
    size_t n = 0;
    if (message) {
        // At most 255 characters are kept and the terminator follows, so longer messages are cut.
        // A null message becomes an empty one.
        for (; message[n] && n < 255; ++n) m_szMessage[n] = message[n];
    }
    m_szMessage[n] = 0;
}

bool CKitMarkupBuilderException::GetErrorMessage(wchar_t* lpszError, unsigned nMaxError,
                                                 unsigned* pnHelpContext) const {
    // The help context is cleared first, so the caller gets a defined value even when there is no
    // buffer.
    if (pnHelpContext) *pnHelpContext = 0;
    if (!lpszError) return false;
    // With a size of zero not even the terminator fits, so nothing is written.
    if (nMaxError == 0) return true;
    unsigned n = 0;
    // One place is kept for the terminator: a buffer of 4 receives "abc" from "abcdef".
    for (; m_szMessage[n] && n + 1 < nMaxError; ++n) lpszError[n] = m_szMessage[n];
    lpszError[n] = 0;
    return true;
}

bool MarkupEqualsNoCase(const wchar_t* a, const wchar_t* b) {
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; };
    // A null string equals only another null, not an empty string.
    if (!a || !b) return a == b;
    for (; *a && *b; ++a, ++b) {
        if (lower(*a) != lower(*b)) return false;
    }
    // The loop stops at the end of the shorter string; the two are equal only if both ended there.
    return *a == *b;
}

// Only %ls is replaced, at most three times; every other character is copied as it stands,
// including other percent sequences. Inserted text is not scanned again, so a %ls inside an
// argument stays literal.
std::wstring MarkupFormat(const wchar_t* pattern, const wchar_t* a, const wchar_t* b, const wchar_t* c) {
    const wchar_t* args[3] = {a, b, c};
    int next = 0;
    std::wstring out;
    for (const wchar_t* p = pattern; *p; ++p) {
        if (p[0] == L'%' && p[1] == L'l' && p[2] == L's') {
            // A null argument, or a fourth placeholder, prints as (null).
            const wchar_t* arg = next < 3 ? args[next++] : nullptr;
            out += arg ? arg : L"(null)";
            // Skips two of the three characters; the loop's own increment takes the third.
            p += 2;
        } else {
            out += *p;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// CKitMarkupObject

CKitMarkupObject* CKitMarkupObject::CreateMarkupInstance() { return new CKitMarkupObject(); }
// Null marks the root and ends the walk in IsDerivedFrom.
CKitMarkupType* CKitMarkupObject::GetMarkupBaseType() { return nullptr; }
CKitMarkupType* CKitMarkupObject::GetType() const { return CKitMarkupObject::type; }

CKitMarkupObject::~CKitMarkupObject() {
    delete m_pProperties;
    delete[] m_lpszTagName;
}

CKitMarkupObject* CKitMarkupObject::GetValueCore(CKitMarkupDependencyProperty* pProperty) const {
    // The property store may not exist, which reads the same as a property without a value.
    return m_pProperties ? m_pProperties->Get(pProperty) : nullptr;
}

uintptr_t CKitMarkupObject::GetHashCode() const { return reinterpret_cast<uintptr_t>(this); }
bool CKitMarkupObject::IsEqual(const CKitMarkupObject* pOther) const { return pOther == this; }
int CKitMarkupObject::GetLogicalChildrenCount() const { return 0; }
CKitMarkupObject* CKitMarkupObject::GetLogicalChild(int) const { return nullptr; }

// The base accepts no content and reports that by an exception. It still takes over the caller's
// reference, so the content is released on this path.
void CKitMarkupObject::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    std::wstring message;
    if (CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pContent)) {
        message = MarkupFormat(L"Cannot convert the string '%ls' into a '%ls' object", pString->GetValue(),
                               GetType()->GetClassName());
    } else {
        message = MarkupFormat(L"Cannot add content to an object of type '%ls'", GetType()->GetClassName());
    }
    // Released only after the message is built, because the message reads the string's text.
    if (pContent) pContent->Release();
    CKitMarkupBuilder::ThrowBuilderException(message.c_str());
}

// Takes over the reference to pValue. A value of the wrong type is converted through the builder
// first; without a builder it goes to SetValue as it is.
void CKitMarkupObject::SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                                         CKitMarkupObject* pValue) {
    if (pBuilder && pProperty && pValue && !pValue->IsKindOf(pProperty->GetPropertyType())) {
        CKitMarkupObject* pConverted = nullptr;
        try {
            pConverted = pBuilder->ConvertValue(pProperty, pValue);
        } catch (CKitMarkupBuilderException*) {
            // The caller has already given its reference away, so a failed conversion has to drop
            // it here before the exception travels on.
            pValue->Release();
            throw;
        }
        pValue->Release();
        pValue = pConverted;
    }
    SetValue(pProperty, pValue);
}

CKitMarkupObject* CKitMarkupObject::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject*) { return nullptr; }
bool CKitMarkupObject::HasContentObject() const { return false; }
bool CKitMarkupObject::AllowWhiteSpaceContent() const { return false; }

void CKitMarkupObject::OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                                         CKitMarkupObject* pNewValue) {
    // Runs the callback registered in the property's metadata, if there is one. Overrides that
    // still want it must call this base version.
    CKitMarkupPropertyMetadata* pMetadata = pProperty->GetMetadata();
    if (pMetadata && pMetadata->m_pfnPropertyChanged) {
        CKitMarkupPropertyChangedEventArgs args{pProperty, pOldValue, pNewValue};
        pMetadata->m_pfnPropertyChanged(this, args);
    }
}

// The object deletes itself, so it has to be created with new.
void CKitMarkupObject::OnFinalRelease() { delete this; }

long CKitMarkupObject::AddRef() { return ++m_nRefCount; }

long CKitMarkupObject::Release() {
    long count = m_nRefCount.load();
    do {
        // A count of zero is left alone, so it never goes negative and the final release does not
        // run a second time. A failed exchange reloads count, and the test is repeated with the
        // fresh value.
        if (count == 0) return 0;
    } while (!m_nRefCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) OnFinalRelease();
    // OnFinalRelease may have deleted the object, so the result comes from the local copy and not
    // from the member.
    return count - 1;
}

bool CKitMarkupObject::IsKindOf(const CKitMarkupType* pType) const {
    CKitMarkupType* pOwn = GetType();
    return pOwn && pOwn->IsDerivedFrom(pType);
}

// Keeps its own copy, so the caller's buffer need not outlive the call. Null removes the name.
void CKitMarkupObject::SetTagName(const wchar_t* lpszTag) {
    delete[] m_lpszTagName;
    m_lpszTagName = nullptr;
    if (!lpszTag) return;
    size_t n = wcslen(lpszTag);
    m_lpszTagName = new wchar_t[n + 1];
    wmemcpy(m_lpszTagName, lpszTag, n + 1);
}

// Adds no reference: the result is the same pointer, valid only as long as the caller keeps the
// object alive.
CKitMarkupObject* MarkupCast(const CKitMarkupType* pType, CKitMarkupObject* pObject) {
    return pObject && pObject->IsKindOf(pType) ? pObject : nullptr;
}

// ---------------------------------------------------------------------------
// Type registry

// The process-wide map from tag to type and the list of all types. It lives
// until exit, when it releases every type record.
class CKitMarkupTypeRegistry {
public:
    static CKitMarkupTypeRegistry& Instance() {
        // Created on first use, so type records constructed during static initialisation find it
        // ready, whatever their order.
        static CKitMarkupTypeRegistry registry;
        return registry;
    }
    ~CKitMarkupTypeRegistry() {
        CKitMarkupType* pType = m_pFirst;
        m_pFirst = nullptr;
        m_byTag.clear();
        while (pType) {
            // Read before Release, which may delete the record that holds the link.
            CKitMarkupType* pNext = pType->m_pNextType;
            pType->Release();
            pType = pNext;
        }
    }
    // Takes over the new record's reference, which the destructor gives back. A type with a null
    // or empty tag is listed but cannot be found by tag. If a tag occurs twice, the later type
    // replaces the earlier one in the map, and both stay in the list.
    void Add(CKitMarkupType* pType) {
        if (pType->m_lpszTag && *pType->m_lpszTag) m_byTag[pType->m_lpszTag] = pType;
        pType->m_pNextType = m_pFirst;
        m_pFirst = pType;
    }
    CKitMarkupType* Find(const wchar_t* lpszTag) const {
        auto it = m_byTag.find(lpszTag);
        return it == m_byTag.end() ? nullptr : it->second;
    }
    CKitMarkupType* m_pFirst = nullptr;

private:
    std::unordered_map<std::wstring, CKitMarkupType*> m_byTag;
};

CKitMarkupType* FindTypeByTag(const wchar_t* lpszTag) {
    // A null tag must stop here, since the lookup builds a std::wstring from it. The lookup itself
    // is case-sensitive, and the pointer it returns carries no new reference.
    if (!lpszTag) return nullptr;
    return CKitMarkupTypeRegistry::Instance().Find(lpszTag);
}

void RegisterAllTypes() {
    // The list runs from newest to oldest, so a derived type can come before its base;
    // EnsureRegistered puts that right.
    for (CKitMarkupType* pType = GetFirstMarkupType(); pType; pType = pType->GetNextType()) {
        pType->EnsureRegistered();
    }
}

CKitMarkupType* GetFirstMarkupType() { return CKitMarkupTypeRegistry::Instance().m_pFirst; }

// ---------------------------------------------------------------------------
// CKitMarkupType

IMPLEMENT_MARKUPTYPE(CKitMarkupType, CKitMarkupObject)

CKitMarkupType::CKitMarkupType(const wchar_t* lpszTag, const wchar_t* lpszClassName, Factory pfnFactory,
                               BaseTypeFunction pfnBaseType, RegisterFunction pfnRegister)
    : m_lpszTag(lpszTag),
      m_lpszClassName(lpszClassName),
      m_pfnFactory(pfnFactory),
      m_pfnBaseType(pfnBaseType),
      m_pfnRegister(pfnRegister) {
    CKitMarkupTypeRegistry::Instance().Add(this);
}

CKitMarkupType::~CKitMarkupType() {
    if (m_pTypeStyle) m_pTypeStyle->Release();
}

// Takes over the caller's reference to the style and drops the one held before; the destructor
// releases the last.
void CKitMarkupType::SetTypeStyleObject(CKitMarkupObject* pStyle) {
    if (m_pTypeStyle) m_pTypeStyle->Release();
    m_pTypeStyle = pStyle;
}

CKitMarkupObject* CKitMarkupType::ConvertFrom(CKitMarkupBuilder*, CKitMarkupObject* pValue) {
    CKitMarkupString* pString = MarkupCast<CKitMarkupString>(pValue);
    if (!pString) return nullptr;
    CKitMarkupType* pType = FindTypeByTag(pString->GetValue());
    // The lookup only lends its pointer, while a converted value belongs to the caller, so a
    // reference is added. An unknown tag gives null.
    if (pType) pType->AddRef();
    return pType;
}

CKitMarkupObject* CKitMarkupType::CreateObject() const { return m_pfnFactory ? m_pfnFactory() : nullptr; }

CKitMarkupType* CKitMarkupType::GetBaseType() const { return m_pfnBaseType ? m_pfnBaseType() : nullptr; }

bool CKitMarkupType::IsDerivedFrom(const CKitMarkupType* pType) const {
    if (!pType) return false;
    // The walk starts with the type itself, so a type counts as derived from itself.
    for (const CKitMarkupType* p = this; p; p = p->GetBaseType()) {
        if (p == pType) return true;
    }
    return false;
}

void CKitMarkupType::EnsureRegistered() {
    if (m_bRegistered) return;
    CKitMarkupType* pBase = GetBaseType();
    // The base's register function has to run before the derived type's. The recursion climbs
    // until it meets a registered base or the root.
    if (pBase && !pBase->m_bRegistered) pBase->EnsureRegistered();
    // Set before the callback, so a nested call for this type returns at once instead of running
    // it twice.
    m_bRegistered = true;
    if (m_pfnRegister) m_pfnRegister();
}

// ---------------------------------------------------------------------------
// CKitMarkupCollection

IMPLEMENT_MARKUPTYPE(CKitMarkupCollection, CKitMarkupObject)

CKitMarkupCollection::CKitMarkupCollection(CKitMarkupType* pElementType, bool bOwnsChildren)
    : m_pElementType(pElementType), m_bOwnsChildren(bOwnsChildren) {}

CKitMarkupCollection::~CKitMarkupCollection() { ReleaseItems(); }

void CKitMarkupCollection::ReleaseItems() {
    std::vector<CKitMarkupObject*> items;
    // The items move to a local list first, so code that runs during a release sees an empty
    // collection and cannot disturb the loop.
    items.swap(m_items);
    for (CKitMarkupObject* pItem : items) {
        // An item may live on through other references, so its pointer back to this collection is
        // cleared before the release.
        if (m_bOwnsChildren) pItem->SetLogicalParent(nullptr);
        pItem->Release();
    }
}

CKitMarkupObject* CKitMarkupCollection::GetLogicalChild(int nIndex) const { return GetItem(nIndex); }

CKitMarkupObject* CKitMarkupCollection::GetItem(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return nullptr;
    return m_items[nIndex];
}

// Takes over the caller's reference to pItem, which the collection then holds until removal.
void CKitMarkupCollection::Insert(int nIndex, CKitMarkupObject* pItem) {
    if (!pItem) return;
    if (!m_pElementType || !pItem->IsKindOf(m_pElementType)) {
        // The caller handed its reference over; a refused item must not leak.
        pItem->Release();
        return;
    }
    if (m_bOwnsChildren) pItem->SetLogicalParent(this);
    // An index out of range means append: with three items, both -1 and 7 become 3.
    if (nIndex < 0 || nIndex > GetCount()) nIndex = GetCount();
    m_items.insert(m_items.begin() + nIndex, pItem);
    // The hooks run once the item is in place, so they already see the new count and order.
    OnItemAdded(pItem, nIndex);
    OnChanged();
}

void CKitMarkupCollection::RemoveAt(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    CKitMarkupObject* pItem = m_items[nIndex];
    // The item leaves the list before it is released, so the collection never holds a pointer to a
    // deleted object. An index out of range changes nothing and sends no notice.
    m_items.erase(m_items.begin() + nIndex);
    if (m_bOwnsChildren) pItem->SetLogicalParent(nullptr);
    pItem->Release();
    OnChanged();
}

void CKitMarkupCollection::RemoveAll() {
    ReleaseItems();
    // OnChanged is called even if the collection was already empty.
    OnChanged();
}

// Unlike Insert, which silently drops an item of the wrong type, this reports it by an exception
// naming both types. In either case the reference passed in is used up.
void CKitMarkupCollection::SetContentObject(CKitMarkupBuilder*, CKitMarkupObject* pContent) {
    if (!pContent || !m_pElementType || !pContent->IsKindOf(m_pElementType)) {
        std::wstring message = MarkupFormat(
            L"'%ls' object cannot be added to '%ls'. Object cannot be converted to type '%ls'",
            pContent ? pContent->GetType()->GetClassName() : L"", GetType()->GetClassName(),
            m_pElementType ? m_pElementType->GetClassName() : L"");
        if (pContent) pContent->Release();
        CKitMarkupBuilder::ThrowBuilderException(message.c_str());
    }
    Add(pContent);
}

// Empty hooks for derived collections: Insert calls OnItemAdded and then OnChanged, while removals
// call only OnChanged.
void CKitMarkupCollection::OnItemAdded(CKitMarkupObject*, int) {}
void CKitMarkupCollection::OnChanged() {}
