// MarkupProperty.h: dependency properties (CKitMarkupDependencyProperty), their
// metadata, the process-wide name lookup and the per-object value store
// (CKitMarkupProperties). No Windows header.
#pragma once

#include "toolkit/markup/MarkupObject.h"

#include <memory>

// What a change callback receives.
struct CKitMarkupPropertyChangedEventArgs {
    CKitMarkupDependencyProperty* m_pProperty;
    CKitMarkupObject* m_pOldValue;
    CKitMarkupObject* m_pNewValue;
};

// Turns a raw attribute value into a new value object with one reference, or null.
using MarkupTextConverter = CKitMarkupObject* (*)(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
using MarkupPropertyChangedCallback = void (*)(CKitMarkupObject* pObject,
                                               const CKitMarkupPropertyChangedEventArgs& args);

class CKitMarkupPropertyMetadata {
public:
    enum {
        MetadataInherits = 1,
        MetadataAffectsArrange = 2,
        MetadataAffectsMeasure = 4,
        MetadataAffectsRender = 32,
    };

    // Each takes over the reference of the default value (may be null).
    CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, unsigned nFlags);
    CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, MarkupTextConverter pfnConverter, unsigned nFlags);
    CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, MarkupTextConverter pfnConverter,
                               MarkupPropertyChangedCallback pfnCallback, unsigned nFlags);
    CKitMarkupPropertyMetadata(CKitMarkupObject* pDefault, MarkupPropertyChangedCallback pfnCallback,
                               unsigned nFlags);
    ~CKitMarkupPropertyMetadata();
    CKitMarkupPropertyMetadata(const CKitMarkupPropertyMetadata&) = delete;
    CKitMarkupPropertyMetadata& operator=(const CKitMarkupPropertyMetadata&) = delete;

    CKitMarkupObject* m_pDefaultValue;
    MarkupTextConverter m_pfnConverter;
    MarkupPropertyChangedCallback m_pfnPropertyChanged;
    unsigned m_nFlags;
};

class CKitMarkupDependencyProperty : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupDependencyProperty)
public:
    CKitMarkupDependencyProperty() = default;
    ~CKitMarkupDependencyProperty() override;

    virtual bool IsEvent() const { return false; }

    // Registration; the metadata (may be null) is taken over. The returned
    // property is kept alive by the name map until exit.
    static CKitMarkupDependencyProperty* Register(const wchar_t* lpszName, CKitMarkupType* pValueType,
                                                  CKitMarkupType* pOwnerType,
                                                  CKitMarkupPropertyMetadata* pMetadata = nullptr);
    static CKitMarkupDependencyProperty* RegisterAttached(const wchar_t* lpszName, CKitMarkupType* pValueType,
                                                          CKitMarkupType* pOwnerType,
                                                          CKitMarkupPropertyMetadata* pMetadata = nullptr);
    // Enters the property under (its name, pOwnerType) too.
    CKitMarkupDependencyProperty* AddOwner(CKitMarkupType* pOwnerType);
    // Looks the name up for the type and its bases ("x:" is skipped).
    static CKitMarkupDependencyProperty* FindProperty(const CKitMarkupType* pType, const wchar_t* lpszName);
    // The number of properties that received a slot so far.
    static int GetSlotCount();

    const wchar_t* GetName() const { return m_lpszName; }
    CKitMarkupType* GetPropertyType() const { return m_pValueType; }
    CKitMarkupType* GetOwnerType() const { return m_pOwnerType; }
    CKitMarkupPropertyMetadata* GetMetadata() const { return m_pMetadata; }
    bool IsAttached() const { return m_bAttached; }
    int GetSlot() const { return m_nSlot; }
    unsigned GetFlags() const { return m_pMetadata ? m_pMetadata->m_nFlags : 0; }

protected:
    // Stores the fields, numbers the slot (not for events) and enters the map.
    void Initialize(const wchar_t* lpszName, CKitMarkupType* pValueType, CKitMarkupType* pOwnerType,
                    CKitMarkupPropertyMetadata* pMetadata, bool bAttached);

    const wchar_t* m_lpszName = nullptr;
    CKitMarkupType* m_pValueType = nullptr;
    CKitMarkupType* m_pOwnerType = nullptr;
    CKitMarkupPropertyMetadata* m_pMetadata = nullptr;
    bool m_bAttached = false;
    int m_nSlot = -1;
};

// The value store of one object: one slot per registered property.
class CKitMarkupProperties : public CKitMarkupObject {
public:
    explicit CKitMarkupProperties(CKitMarkupObject* pOwner);
    ~CKitMarkupProperties() override;

    CKitMarkupObject* Get(const CKitMarkupDependencyProperty* pProperty) const;
    // Takes over the reference to pValue. The store grows when the property
    // was registered after the store was made; an event (slot -1) stores
    // nothing and the value is released.
    void Set(const CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue);
    void CopyValuesFrom(const CKitMarkupProperties* pOther);
    int GetLength() const { return static_cast<int>(m_values.size()); }

private:
    std::vector<CKitMarkupObject*> m_values;
    CKitMarkupObject* m_pOwner;
};
