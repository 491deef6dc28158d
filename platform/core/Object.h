// Object.h: CObject and CRuntimeClass — run-time class information, creation
// by class name, the DECLARE_/IMPLEMENT_ forms for dynamic, creatable and
// serialisable classes — plus CNoTrackObject, CProcessLocal and CThreadLocal.
#pragma once
#include <windows.h>

#include <atomic>
#include <mutex>

#ifndef AFXAPI
#define AFXAPI
#endif

class CArchive;
class CObject;

// Added to a schema number: ReadObject accepts every stored schema and lets
// the object ask the archive for it (GetObjectSchema) instead of failing.
#define VERSIONABLE_SCHEMA (0x80000000)

// One per class that has run-time information. Every CRuntimeClass defined by
// an IMPLEMENT_ form registers itself, during static initialisation, in one
// process-wide list that FromName searches by exact (narrow, case-sensitive)
// class name.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;  // 0xFFFF: not serialisable; may carry VERSIONABLE_SCHEMA
    CObject* (*m_pfnCreateObject)();  // null: not creatable
    CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject
    CRuntimeClass* m_pNextClass;  // the registered class list

    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    static CRuntimeClass* AFXAPI FromName(LPCSTR lpszClassName);
    static CRuntimeClass* AFXAPI FromName(LPCWSTR lpszClassName);
    static CObject* AFXAPI CreateObject(LPCSTR lpszClassName);
    static CObject* AFXAPI CreateObject(LPCWSTR lpszClassName);
};

// Registers a class in the class list; the IMPLEMENT_ forms create one each.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    static CRuntimeClass* AFXAPI GetThisClass(); \
    virtual CRuntimeClass* GetRuntimeClass() const;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* AFXAPI CreateObject();

// The extraction operator is defined by IMPLEMENT_SERIAL; the source file
// holding IMPLEMENT_SERIAL includes platform/core/Archive.h (it implements
// Serialize there anyway).
#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    static CRuntimeClass* AFXAPI _GetBaseClass##class_name() \
    { return RUNTIME_CLASS(base_class_name); } \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, int(sizeof(class_name)), (wSchema), (pfnNew), \
        &_GetBaseClass##class_name, nullptr }; \
    static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name); \
    CRuntimeClass* AFXAPI class_name::GetThisClass() \
    { return &class_name::class##class_name; } \
    CRuntimeClass* class_name::GetRuntimeClass() const \
    { return &class_name::class##class_name; }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* AFXAPI class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, \
        &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* AFXAPI class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, (wSchema), \
        &class_name::CreateObject) \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); \
        return ar; \
    }

// The root of the class hierarchy: virtual destructor, run-time class,
// serialisation hook. Objects are not copyable, as in the class library.
class CObject {
public:
    static CRuntimeClass classCObject;
    static CRuntimeClass* AFXAPI GetThisClass();
    virtual CRuntimeClass* GetRuntimeClass() const;

    virtual ~CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    BOOL IsSerializable() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);
    // Checked by ASSERT_VALID; an override calls the base and asserts its own
    // invariants.
    virtual void AssertValid() const;

protected:
    CObject() = default;
};

// Objects kept out of any leak tracking and owned by the process- or
// thread-local holders below (per-thread managers, resource caches).
class CNoTrackObject {
public:
    CNoTrackObject() = default;
    virtual ~CNoTrackObject() = default;
    CNoTrackObject(const CNoTrackObject&) = delete;
    CNoTrackObject& operator=(const CNoTrackObject&) = delete;
};

// One TYPE for the whole process, created on first use (thread-safe) and
// deleted with the holder.
class CProcessLocalObject {
public:
    CProcessLocalObject() = default;
    ~CProcessLocalObject();
    CProcessLocalObject(const CProcessLocalObject&) = delete;
    CProcessLocalObject& operator=(const CProcessLocalObject&) = delete;
    CNoTrackObject* GetData(CNoTrackObject* (AFXAPI* pfnCreateObject)());

private:
    std::atomic<CNoTrackObject*> m_pObject{nullptr};
    std::mutex m_create;
};

template <class TYPE>
class CProcessLocal : public CProcessLocalObject {
public:
    TYPE* GetData()
    { return static_cast<TYPE*>(CProcessLocalObject::GetData(&CreateObject)); }
    operator TYPE*() { return GetData(); }
    TYPE* operator->() { return GetData(); }
    static CNoTrackObject* AFXAPI CreateObject() { return new TYPE; }
};

// One TYPE per thread and holder, created on the thread's first use and
// deleted when that thread ends (also threads not started by us).
class CThreadLocalObject {
public:
    CThreadLocalObject() = default;
    CThreadLocalObject(const CThreadLocalObject&) = delete;
    CThreadLocalObject& operator=(const CThreadLocalObject&) = delete;
    CNoTrackObject* GetData(CNoTrackObject* (AFXAPI* pfnCreateObject)());
    // The calling thread's object, or null when it has none yet.
    CNoTrackObject* GetDataNA() const;
};

template <class TYPE>
class CThreadLocal : public CThreadLocalObject {
public:
    TYPE* GetData()
    { return static_cast<TYPE*>(CThreadLocalObject::GetData(&CreateObject)); }
    TYPE* GetDataNA() const
    { return static_cast<TYPE*>(CThreadLocalObject::GetDataNA()); }
    operator TYPE*() { return GetData(); }
    TYPE* operator->() { return GetData(); }
    static CNoTrackObject* AFXAPI CreateObject() { return new TYPE; }
};

#define THREAD_LOCAL(class_name, ident_name) CThreadLocal<class_name> ident_name;
#define EXTERN_THREAD_LOCAL(class_name, ident_name) \
    extern CThreadLocal<class_name> ident_name;
#define PROCESS_LOCAL(class_name, ident_name) CProcessLocal<class_name> ident_name;
#define EXTERN_PROCESS_LOCAL(class_name, ident_name) \
    extern CProcessLocal<class_name> ident_name;
