// Object.cpp: CObject, the run-time class list, and the process- and
// thread-local holders; also the report behind ASSERT and TRACE.
#include "platform/core/Object.h"

#include "platform/core/Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

// ---- checks and trace ------------------------------------------------------

bool AfxAssertFailedLine(const char* lpszFileName, int nLine, const char* lpszExpression)
{
    // A longer message is cut to fit: snprintf counts the terminating zero within the 1024 bytes,
    // so at most 1023 characters remain.
    char text[1024];
    std::snprintf(text, sizeof text, "%s(%d): assertion failed: %s\n",
        lpszFileName ? lpszFileName : "?", nLine, lpszExpression ? lpszExpression : "");
    ::OutputDebugStringA(text);
    std::fputs(text, stderr);
    // Flushed before the abort below, which is not required to write out stream buffers.
    std::fflush(stderr);
#ifdef _DEBUG
    std::abort();
#endif
    // Reached when _DEBUG is not defined: the failure is reported and the caller carries on with a
    // false result.
    return false;
}

void AfxAssertValidObject(const CObject* pOb, const char* lpszFileName, int nLine)
{
    if (pOb == nullptr) {
        AfxAssertFailedLine(lpszFileName, nLine, "ASSERT_VALID: null object");
        // Without _DEBUG the report returns, so leaving here keeps the null pointer from being
        // used for the virtual call below.
        return;
    }
    pOb->AssertValid();
}

void AfxTrace(const wchar_t* lpszFormat, ...)
{
    wchar_t text[1024];
    va_list args;
    va_start(args, lpszFormat);
    // The Microsoft runtime's form: %s takes a wide string in a wide format.
    int n = ::_vsnwprintf(text, std::size(text) - 1, lpszFormat, args);
    va_end(args);
    // _vsnwprintf adds no zero when the text fills or exceeds its limit of 1023 units. A result of
    // 5 puts the zero at text[5]; a full buffer or a negative result puts it at text[1023].
    text[n < 0 ? std::size(text) - 1 : n] = L'\0';
    ::OutputDebugStringW(text);
}

void AfxTrace(const char* lpszFormat, ...)
{
    char text[1024];
    va_list args;
    va_start(args, lpszFormat);
    // Unlike the wide form above, vsnprintf terminates the text itself even when it has to cut it.
    std::vsnprintf(text, sizeof text, lpszFormat, args);
    va_end(args);
    ::OutputDebugStringA(text);
}

// ---- the run-time class list ----------------------------------------------

namespace {

// Constant-initialised, so classes registering during static initialisation
// of any translation unit find it ready.
CRuntimeClass* g_pFirstClass = nullptr;
// Guards the list head and the m_pNextClass links while classes are added or searched.
SRWLOCK g_classListLock = SRWLOCK_INIT;

} // namespace

// Pushes the class at the head of the list: registering A, then B, gives B -> A. With duplicate
// names FromName therefore finds the one registered last. A descriptor must be registered once,
// because a second pass would overwrite its m_pNextClass and could close the list into a loop.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    ::AcquireSRWLockExclusive(&g_classListLock);
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
    ::ReleaseSRWLockExclusive(&g_classListLock);
}

CObject* CRuntimeClass::CreateObject() const
{
    if (m_pfnCreateObject == nullptr) {
        TRACE("CRuntimeClass::CreateObject: %s is not creatable\n", m_lpszClassName);
        return nullptr;
    }
    return m_pfnCreateObject();
}

// Walks from this class up through the base-class functions, comparing descriptor addresses rather
// than names. The walk starts at the class itself, so a class counts as derived from itself. It
// ends after CObject, whose base function is null, and a null pBaseClass gives FALSE.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr) {
        if (c == pBaseClass)
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* AFXAPI CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    CRuntimeClass* found = nullptr;
    ::AcquireSRWLockShared(&g_classListLock);
    for (CRuntimeClass* c = g_pFirstClass; c != nullptr; c = c->m_pNextClass) {
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) {
            found = c;
            break;
        }
    }
    ::ReleaseSRWLockShared(&g_classListLock);
    // The pointer stays usable after the lock is released, since nothing here unlinks a class.
    return found;
}

CRuntimeClass* AFXAPI CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    if (lpszClassName == nullptr)
        return nullptr;
    // Class names are plain ASCII identifiers; anything else matches nothing.
    std::string narrow;
    for (const wchar_t* p = lpszClassName; *p != L'\0'; ++p) {
        // Without this test the cast below would drop the high byte: U+0143 would turn into 0x43,
        // "C", and could match a class it does not name.
        if (*p > 0x7F)
            return nullptr;
        narrow += char(*p);
    }
    return FromName(narrow.c_str());
}

CObject* AFXAPI CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

CObject* AFXAPI CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
    CRuntimeClass* c = FromName(lpszClassName);
    return c ? c->CreateObject() : nullptr;
}

// ---- CObject ---------------------------------------------------------------

CRuntimeClass CObject::classCObject = {
    "CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr };
// Registered by hand because the IMPLEMENT_ forms need a base class, and CObject has none.
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

CRuntimeClass* AFXAPI CObject::GetThisClass() { return &classCObject; }
CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsSerializable() const
{
    // GetRuntimeClass is virtual, so the schema tested is that of the object's own class, even
    // through a CObject pointer.
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&) {}

void CObject::AssertValid() const {}

// ---- process- and thread-local holders -------------------------------------

CProcessLocalObject::~CProcessLocalObject()
{
    // Takes no lock, so other threads must have finished with the holder before it is destroyed.
    delete m_pObject.load();
}

// Double-checked creation. Once the object exists, the acquire load returns it without locking; it
// pairs with the release store, so a thread that skips the mutex still sees a fully constructed
// object. The factory must not ask the same holder for its data, as m_create is not recursive.
CNoTrackObject* CProcessLocalObject::GetData(CNoTrackObject* (AFXAPI* pfnCreateObject)())
{
    CNoTrackObject* p = m_pObject.load(std::memory_order_acquire);
    if (p != nullptr)
        return p;
    std::lock_guard<std::mutex> lock(m_create);
    // Another thread may have created the object while this one waited for the mutex. A relaxed
    // load is enough here because the mutex already orders the two threads.
    p = m_pObject.load(std::memory_order_relaxed);
    if (p == nullptr) {
        p = pfnCreateObject();
        m_pObject.store(p, std::memory_order_release);
    }
    return p;
}

namespace {

// Every object a thread owns through CThreadLocal holders. A fiber-local slot
// with a callback frees them when the thread ends, whoever started it.
struct ThreadLocalObjects {
    std::vector<std::pair<const CThreadLocalObject*, CNoTrackObject*>> items;
    ~ThreadLocalObjects()
    {
        // Newest first: a later object may use an earlier one while it dies.
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            delete it->second;
    }
};

void WINAPI FreeThreadLocalObjects(void* p)
{
    delete static_cast<ThreadLocalObjects*>(p);
}

DWORD ThreadLocalSlot()
{
    // The function-local static allocates one slot on first use; all holders and threads share it,
    // each thread with its own value.
    static const DWORD slot = ::FlsAlloc(&FreeThreadLocalObjects);
    return slot;
}

ThreadLocalObjects* CurrentThreadObjects(bool create)
{
    DWORD slot = ThreadLocalSlot();
    auto* objects = static_cast<ThreadLocalObjects*>(::FlsGetValue(slot));
    // Plain lookups pass false, so asking for data that does not exist allocates no list.
    if (objects == nullptr && create) {
        objects = new ThreadLocalObjects;
        ::FlsSetValue(slot, objects);
    }
    return objects;
}

} // namespace

CNoTrackObject* CThreadLocalObject::GetData(CNoTrackObject* (AFXAPI* pfnCreateObject)())
{
    if (CNoTrackObject* p = GetDataNA())
        return p;
    CNoTrackObject* p = pfnCreateObject();
    // Appended after construction on purpose: if the constructor of p uses another holder, that
    // object enters the list first and, with newest-first deletion, outlives p.
    CurrentThreadObjects(true)->items.emplace_back(this, p);
    return p;
}

CNoTrackObject* CThreadLocalObject::GetDataNA() const
{
    ThreadLocalObjects* objects = CurrentThreadObjects(false);
    if (objects == nullptr)
        return nullptr;
    // Entries are matched by the holder's address. The list belongs to the calling thread, so the
    // search needs no lock.
    for (const auto& item : objects->items) {
        if (item.first == this)
            return item.second;
    }
    return nullptr;
}
