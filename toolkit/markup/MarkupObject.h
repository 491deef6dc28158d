// MarkupObject.h: the root of the markup class tree (CKitMarkupObject), the
// type record and process-wide type registry (CKitMarkupType), the typed
// collection (CKitMarkupCollection) and the builder's exception.
// No Windows header: the markup core builds natively and is fuzzed.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class CKitMarkupBuilder;
class CKitMarkupDependencyProperty;

// The deepest element nesting the builder takes (real markup nests a few
// dozen levels). Controls add a few visual levels of their own to each, so
// the recursive walks (styles, measure, arrange, render) stop at
// kMarkupMaxWalkDepth instead: no tree, built from text or in code, runs
// them out of stack.
constexpr int kMarkupMaxDepth = 256;
constexpr int kMarkupMaxWalkDepth = 4 * kMarkupMaxDepth;

// Counts the levels of one recursive walk on this thread while it lives;
// Deep() tells that this level lies beyond kMarkupMaxWalkDepth and must not
// be walked.
class CKitMarkupWalkDepth {
public:
    explicit CKitMarkupWalkDepth(int& nDepth) : m_nDepth(nDepth) { ++m_nDepth; }
    ~CKitMarkupWalkDepth() { --m_nDepth; }
    CKitMarkupWalkDepth(const CKitMarkupWalkDepth&) = delete;
    CKitMarkupWalkDepth& operator=(const CKitMarkupWalkDepth&) = delete;
    bool Deep() const { return m_nDepth > kMarkupMaxWalkDepth; }

private:
    int& m_nDepth;
};
class CKitMarkupProperties;
class CKitMarkupStyle;
class CKitMarkupType;

// Declares the markup type of a class: its record, the factory, the base-type
// function and the registration function that the record points to.
#define DECLARE_MARKUPTYPE(ClassName)                          \
public:                                                        \
    static CKitMarkupType* type;                               \
    CKitMarkupType* GetType() const override;                  \
    static CKitMarkupObject* CreateMarkupInstance();                   \
    static CKitMarkupType* GetMarkupBaseType();                      \
    static void RegisterMarkupDependencyProperties();

// Defines GetType, the factory and the base-type function; the registration
// function is written by hand beside it.
#define IMPLEMENT_MARKUPTYPE_BASE(ClassName, BaseName)                             \
    CKitMarkupType* ClassName::GetType() const { return ClassName::type; }         \
    CKitMarkupObject* ClassName::CreateMarkupInstance() { return new ClassName(); }        \
    CKitMarkupType* ClassName::GetMarkupBaseType() { return BaseName::type; }

// The same for a class whose properties are all inherited.
#define IMPLEMENT_MARKUPTYPE(ClassName, BaseName)   \
    IMPLEMENT_MARKUPTYPE_BASE(ClassName, BaseName)  \
    void ClassName::RegisterMarkupDependencyProperties() {}

// A build error: the message (at most 255 units) travels to the builder,
// which adds the line and position. Thrown by pointer; the catcher deletes it.
class CKitMarkupBuilderException {
public:
    explicit CKitMarkupBuilderException(const wchar_t* message);
    virtual ~CKitMarkupBuilderException() = default;

    // Copies the message into the buffer (cut to nMaxError - 1 units); sets the
    // help context to 0. False with a null buffer.
    bool GetErrorMessage(wchar_t* lpszError, unsigned nMaxError, unsigned* pnHelpContext = nullptr) const;
    const wchar_t* GetMessage() const { return m_szMessage; }
    void Delete() { delete this; }

private:
    wchar_t m_szMessage[256];
};

// Text equality ignoring the case of the letters A-Z.
bool MarkupEqualsNoCase(const wchar_t* a, const wchar_t* b);

// Fills each "%ls" of the pattern with the next argument, in order.
std::wstring MarkupFormat(const wchar_t* pattern, const wchar_t* a = nullptr, const wchar_t* b = nullptr,
                          const wchar_t* c = nullptr);

class CKitMarkupObject {
public:
    static CKitMarkupType* type;
    static CKitMarkupObject* CreateMarkupInstance();
    static CKitMarkupType* GetMarkupBaseType();
    static void RegisterMarkupDependencyProperties();

    CKitMarkupObject() = default;
    CKitMarkupObject(const CKitMarkupObject&) = delete;
    CKitMarkupObject& operator=(const CKitMarkupObject&) = delete;

    // Virtual operations, in slot order.
    virtual CKitMarkupType* GetType() const;
    virtual ~CKitMarkupObject();
    virtual CKitMarkupObject* GetValueCore(CKitMarkupDependencyProperty* pProperty) const;
    virtual uintptr_t GetHashCode() const;
    virtual bool IsEqual(const CKitMarkupObject* pOther) const;
    virtual int GetLogicalChildrenCount() const;
    virtual CKitMarkupObject* GetLogicalChild(int nIndex) const;
    // Takes over the content's reference, also when it throws.
    virtual void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent);
    virtual void SetPropertyObject(CKitMarkupBuilder* pBuilder, CKitMarkupDependencyProperty* pProperty,
                                   CKitMarkupObject* pValue);
    virtual CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue);
    virtual bool HasContentObject() const;
    virtual bool AllowWhiteSpaceContent() const;
    virtual void OnPropertyChanged(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pOldValue,
                                   CKitMarkupObject* pNewValue);
    virtual void OnFinalRelease();

    long AddRef();
    // A count already at 0 is left alone (answers 0).
    long Release();
    long GetRefCount() const { return m_nRefCount.load(); }

    CKitMarkupObject* GetLogicalParent() const { return m_pLogicalParent; }
    void SetLogicalParent(CKitMarkupObject* pParent) { m_pLogicalParent = pParent; }

    bool IsKindOf(const CKitMarkupType* pType) const;

    // The effective value (no reference taken).
    CKitMarkupObject* GetValue(CKitMarkupDependencyProperty* pProperty) const;
    // Takes over the reference to pValue (null clears the local value).
    void SetValue(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue);
    // The object holding the value GetValue finds (itself or, for inheriting
    // properties, an ancestor), or null.
    CKitMarkupObject* FindValueOwner(CKitMarkupDependencyProperty* pProperty) const;

    const wchar_t* GetTagName() const { return m_lpszTagName; }
    void SetTagName(const wchar_t* lpszTag);

    CKitMarkupProperties* GetPropertyStore() const { return m_pProperties; }

protected:
    CKitMarkupObject* m_pLogicalParent = nullptr;
    CKitMarkupProperties* m_pProperties = nullptr;
    wchar_t* m_lpszTagName = nullptr;
    std::atomic<long> m_nRefCount{1};
};

// The object when it is of the type (or derived), else null; no reference.
CKitMarkupObject* MarkupCast(const CKitMarkupType* pType, CKitMarkupObject* pObject);

// Typed cast helper: MarkupCast<CKitMarkupString>(object).
template <class T>
T* MarkupCast(CKitMarkupObject* pObject) {
    return static_cast<T*>(MarkupCast(T::type, pObject));
}

class CKitMarkupType : public CKitMarkupObject {
public:
    using Factory = CKitMarkupObject* (*)();
    using BaseTypeFunction = CKitMarkupType* (*)();
    using RegisterFunction = void (*)();

    DECLARE_MARKUPTYPE(CKitMarkupType)

    CKitMarkupType() = default;
    // Enters the type into the registry (under its tag when it has one).
    CKitMarkupType(const wchar_t* lpszTag, const wchar_t* lpszClassName, Factory pfnFactory,
                   BaseTypeFunction pfnBaseType, RegisterFunction pfnRegister);
    ~CKitMarkupType() override;

    CKitMarkupObject* ConvertFrom(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pValue) override;

    CKitMarkupObject* CreateObject() const;
    CKitMarkupType* GetBaseType() const;
    bool IsDerivedFrom(const CKitMarkupType* pType) const;
    void EnsureRegistered();

    const wchar_t* GetTag() const { return m_lpszTag; }
    const wchar_t* GetClassName() const { return m_lpszClassName; }
    CKitMarkupType* GetNextType() const { return m_pNextType; }
    bool IsRegistered() const { return m_bRegistered; }
    // The type's default style (a CKitMarkupStyle), or null.
    CKitMarkupObject* GetTypeStyle() const { return m_pTypeStyle; }
    // Takes over the reference; the old style is released.
    void SetTypeStyleObject(CKitMarkupObject* pStyle);

private:
    friend class CKitMarkupTypeRegistry;
    const wchar_t* m_lpszTag = nullptr;
    const wchar_t* m_lpszClassName = nullptr;
    CKitMarkupType* m_pNextType = nullptr;
    bool m_bRegistered = false;
    Factory m_pfnFactory = nullptr;
    BaseTypeFunction m_pfnBaseType = nullptr;
    RegisterFunction m_pfnRegister = nullptr;
    CKitMarkupObject* m_pTypeStyle = nullptr;
};

// The type registered under the tag (exact, case-sensitive), or null.
CKitMarkupType* FindTypeByTag(const wchar_t* lpszTag);
// Runs EnsureRegistered on every type, most recently constructed first.
void RegisterAllTypes();
// Once per process: RegisterAllTypes and the element types the engine needs.
void InitializeMarkupTypes();
// The head of the list of all types (the most recently constructed).
CKitMarkupType* GetFirstMarkupType();

class CKitMarkupCollection : public CKitMarkupObject {
    DECLARE_MARKUPTYPE(CKitMarkupCollection)
public:
    explicit CKitMarkupCollection(CKitMarkupType* pElementType = nullptr, bool bOwnsChildren = true);
    ~CKitMarkupCollection() override;

    int GetLogicalChildrenCount() const override { return GetCount(); }
    CKitMarkupObject* GetLogicalChild(int nIndex) const override;
    void SetContentObject(CKitMarkupBuilder* pBuilder, CKitMarkupObject* pContent) override;
    bool HasContentObject() const override { return GetCount() > 0; }
    virtual void OnItemAdded(CKitMarkupObject* pItem, int nIndex);
    virtual void OnChanged();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    CKitMarkupObject* GetItem(int nIndex) const;
    // Takes over the reference when the item is accepted. A refused item
    // (null or of the wrong type) is released, so it does not leak.
    void Insert(int nIndex, CKitMarkupObject* pItem);
    void Add(CKitMarkupObject* pItem) { Insert(GetCount(), pItem); }
    void RemoveAt(int nIndex);
    void RemoveAll();

    CKitMarkupType* GetElementType() const { return m_pElementType; }

protected:
    void ReleaseItems();

    std::vector<CKitMarkupObject*> m_items;
    CKitMarkupType* m_pElementType;
    bool m_bOwnsChildren;
};
