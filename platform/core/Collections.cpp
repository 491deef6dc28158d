// Collections.cpp: the block allocator, the string and object element forms
// of SerializeElements, the text hash, and the run-time classes of the typed
// arrays, lists and maps.
#include "platform/core/Collections.h"

#include <new>

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

CPlex* CPlex::Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement)
{
    if (nMax == 0 || cbElement == 0 || nMax > (SIZE_MAX - sizeof(CPlex)) / cbElement)
        AfxThrowInvalidArgException();
    void* memory = ::operator new(sizeof(CPlex) + nMax * cbElement, std::nothrow);
    if (memory == nullptr)
        AfxThrowMemoryException();
    CPlex* p = static_cast<CPlex*>(memory);
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != nullptr) {
        CPlex* pNext = p->pNext;
        ::operator delete(p);
        p = pNext;
    }
}

namespace {

// Elements that store themselves with << and >> (strings, object pointers)
// instead of as raw bytes.
template <class TYPE>
void SerializeEach(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    for (INT_PTR i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

} // namespace

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount)
{
    SerializeEach(ar, pElements, nCount);
}

template <>
void AFXAPI SerializeElements<CStringA>(CArchive& ar, CStringA* pElements, INT_PTR nCount)
{
    SerializeEach(ar, pElements, nCount);
}

template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount)
{
    SerializeEach(ar, pElements, nCount);
}

namespace {

template <class Ch>
UINT HashText(const Ch* key)
{
    UINT nHash = 0;
    if (key == nullptr)
        return 0;
    // Each character adds its value as the compiler promotes it: UTF-16
    // units as 0..0xFFFF, narrow chars signed (a GBK byte 0xB3 adds
    // 0xFFFFFFB3), so narrow-keyed maps keep the order they have elsewhere.
    while (*key != 0)
        nHash = (nHash << 5) + nHash + UINT(*key++);
    return nHash;
}

} // namespace

template <> UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key) { return HashText(key); }
template <> UINT AFXAPI HashKey<LPCSTR>(LPCSTR key) { return HashText(key); }
template <> UINT AFXAPI HashKey<LPWSTR>(LPWSTR key) { return HashText(key); }
template <> UINT AFXAPI HashKey<LPSTR>(LPSTR key) { return HashText(key); }
template <> UINT AFXAPI HashKey<const CString&>(const CString& key) { return HashText(key.GetString()); }
template <> UINT AFXAPI HashKey<const CStringA&>(const CStringA& key) { return HashText(key.GetString()); }
template <> UINT AFXAPI HashKey<CString>(CString key) { return HashText(key.GetString()); }
template <> UINT AFXAPI HashKey<CStringA>(CStringA key) { return HashText(key.GetString()); }
