// CollectionElements.h: what the collection templates share — POSITION, the
// CPlex block allocator of list nodes and map associations, and the element
// helpers SerializeElements, CompareElements and HashKey, which a program may
// specialise for its own element types.
#pragma once
#include <windows.h>

#include <cstring>
#include <type_traits>

#include "platform/core/Archive.h"
#include "platform/core/CString.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

// An opaque place in a list or map.
struct __POSITION {};
typedef __POSITION* POSITION;
// GetStartPosition of a non-empty map: "before the first association".
#define BEFORE_START_POSITION ((POSITION)-1L)

// A chain of memory blocks, each holding nMax elements of cbElement bytes.
// Lists and maps carve their nodes from blocks and keep freed nodes on a
// free list; the blocks are released together (RemoveAll, destruction).
struct alignas(16) CPlex {
    CPlex* pNext;

    void* data() { return this + 1; }
    // Adds a block at the head of the chain; throws CMemoryException.
    static CPlex* Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement);
    // Frees this block and every block after it.
    void FreeDataChain();
};

// Stores or loads nCount elements. The general form moves the bytes as they
// lie in memory (right for plain records and numbers, byte-exact for packed
// records); strings and object pointers have their own forms below.
template <class TYPE>
void AFXAPI SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    // Large arrays go in pieces a UINT can count.
    const ULONGLONG chunk = 0x40000000u - (0x40000000u % sizeof(TYPE));
    ULONGLONG remaining = ULONGLONG(nCount) * sizeof(TYPE);
    BYTE* p = reinterpret_cast<BYTE*>(pElements);
    while (remaining > 0) {
        UINT n = UINT(remaining < chunk ? remaining : chunk);
        if (ar.IsStoring()) {
            ar.Write(p, n);
        } else if (ar.Read(p, n) != n) {
            // A short archive must not leave the rest of the elements as
            // whatever the memory held.
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        }
        p += n;
        remaining -= n;
    }
}

template <>
void AFXAPI SerializeElements<CString>(CArchive& ar, CString* pElements, INT_PTR nCount);
template <>
void AFXAPI SerializeElements<CStringA>(CArchive& ar, CStringA* pElements, INT_PTR nCount);
template <>
void AFXAPI SerializeElements<CObject*>(CArchive& ar, CObject** pElements, INT_PTR nCount);

// Whether an element equals a key or search value (CList::Find, map lookup).
template <class TYPE, class ARG_TYPE>
BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// The hash of a map key; the bucket is HashKey(key) % table size. Numbers
// and pointers: the value shifted right by 4 (heap addresses are 16-byte
// aligned). Texts: h = h * 33 + character, from 0. Stored iteration orders
// follow from this rule, so it must not change.
template <class ARG_KEY>
UINT AFXAPI HashKey(ARG_KEY key)
{
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<Key>)
        return UINT(reinterpret_cast<DWORD_PTR>(key) >> 4);
    else
        return UINT(DWORD_PTR(key) >> 4);
}

template <> UINT AFXAPI HashKey<LPCWSTR>(LPCWSTR key);
template <> UINT AFXAPI HashKey<LPCSTR>(LPCSTR key);
template <> UINT AFXAPI HashKey<LPWSTR>(LPWSTR key);
template <> UINT AFXAPI HashKey<LPSTR>(LPSTR key);
template <> UINT AFXAPI HashKey<const CString&>(const CString& key);
template <> UINT AFXAPI HashKey<const CStringA&>(const CStringA& key);
template <> UINT AFXAPI HashKey<CString>(CString key);
template <> UINT AFXAPI HashKey<CStringA>(CStringA key);
