// Array.h: CArray<TYPE, ARG_TYPE>, the growable array, and its typed forms
// CByteArray, CWordArray, CDWordArray, CUIntArray, CPtrArray, CObArray and
// CStringArray.
#pragma once
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/CollectionElements.h"

// Elements sit in one block, in order (GetData), and are constructed and
// destroyed as elements: new ones start zeroed and then default-constructed,
// so plain records read as zeros and strings as empty. Plain (trivially
// copyable) elements move as bytes, so packed records of any size keep
// every byte; others are move-constructed (a CString must not be moved as
// bytes). An index out of range throws CInvalidArgException.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override;

    // Attributes
    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }
    // nGrowBy: how many elements to add when the block is full; -1 keeps the
    // current choice (by default one eighth of the size, 4 to 1024).
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);

    // Operations
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    // Sets the element, growing the array when nIndex is past its end.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    // Appends; returns the new element's index.
    INT_PTR Add(ARG_TYPE newElement);
    // Appends a copy of src; returns the index of its first element.
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    // Inserts nCount copies at nIndex (past the end: the array grows to it).
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    // Inserts all elements of pNewArray at nStartIndex.
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    void Serialize(CArchive& ar) override;

protected:
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = -1;

private:
    static constexpr bool kBytewise = std::is_trivially_copyable_v<TYPE>;

    INT_PTR Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
        return nIndex;
    }
    static TYPE* Allocate(INT_PTR nCount);
    static void Deallocate(TYPE* p) { ::operator delete(p, std::align_val_t(alignof(TYPE))); }
    static void ConstructElements(TYPE* p, INT_PTR nCount);
    static void DestructElements(TYPE* p, INT_PTR nCount);
    // Moves nCount elements from src to the uninitialised dst (may overlap
    // only for the byte-wise form) and leaves src uninitialised.
    static void RelocateElements(TYPE* dst, TYPE* src, INT_PTR nCount);
    void Reallocate(INT_PTR nNewMax);
};

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray()
{
    DestructElements(m_pData, m_nSize);
    Deallocate(m_pData);
}

template <class TYPE, class ARG_TYPE>
TYPE* CArray<TYPE, ARG_TYPE>::Allocate(INT_PTR nCount)
{
    if (nCount < 0 || ULONGLONG(nCount) > SIZE_MAX / sizeof(TYPE))
        AfxThrowMemoryException();
    try {
        return static_cast<TYPE*>(
            ::operator new(size_t(nCount) * sizeof(TYPE), std::align_val_t(alignof(TYPE))));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::ConstructElements(TYPE* p, INT_PTR nCount)
{
    if (nCount <= 0)
        return;
    std::memset(static_cast<void*>(p), 0, size_t(nCount) * sizeof(TYPE));
    if constexpr (!std::is_trivially_default_constructible_v<TYPE>) {
        for (INT_PTR i = 0; i < nCount; ++i)
            ::new (static_cast<void*>(p + i)) TYPE;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::DestructElements(TYPE* p, INT_PTR nCount)
{
    if constexpr (!std::is_trivially_destructible_v<TYPE>) {
        for (INT_PTR i = 0; i < nCount; ++i)
            p[i].~TYPE();
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RelocateElements(TYPE* dst, TYPE* src, INT_PTR nCount)
{
    if (nCount <= 0 || dst == src)
        return;
    if constexpr (kBytewise) {
        std::memmove(static_cast<void*>(dst), static_cast<const void*>(src),
            size_t(nCount) * sizeof(TYPE));
    } else if (dst < src) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
            src[i].~TYPE();
        }
    } else {
        for (INT_PTR i = nCount - 1; i >= 0; --i) {
            ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
            src[i].~TYPE();
        }
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax)
{
    TYPE* pNewData = Allocate(nNewMax);
    RelocateElements(pNewData, m_pData, m_nSize);
    Deallocate(m_pData);
    m_pData = pNewData;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    ENSURE(nNewSize >= 0);
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        DestructElements(m_pData, m_nSize);
        Deallocate(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == nullptr) {
        INT_PTR nAllocSize = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
        m_pData = Allocate(nAllocSize);
        ConstructElements(m_pData, nNewSize);
        m_nSize = nNewSize;
        m_nMaxSize = nAllocSize;
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
        else
            DestructElements(m_pData + nNewSize, m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        INT_PTR growBy = m_nGrowBy;
        if (growBy <= 0) {
            // Grow by an eighth: few copies for big arrays, little slack for
            // small ones.
            growBy = m_nSize / 8;
            growBy = growBy < 4 ? 4 : (growBy > 1024 ? 1024 : growBy);
        }
        INT_PTR nNewMax = m_nMaxSize + growBy;
        if (nNewSize > nNewMax)
            nNewMax = nNewSize;
        Reallocate(nNewMax);
        ConstructElements(m_pData + m_nSize, nNewSize - m_nSize);
        m_nSize = nNewSize;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        Deallocate(m_pData);
        m_pData = nullptr;
        m_nMaxSize = 0;
        return;
    }
    Reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    ENSURE(nIndex >= 0);
    // The new element may be (or point into) one of ours: take it before the
    // block can move.
    TYPE value(newElement);
    if (nIndex >= m_nSize)
        SetSize(nIndex + 1, -1);
    m_pData[nIndex] = std::move(value);
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    ENSURE(this != &src);
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize);
    for (INT_PTR i = 0; i < src.m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    ENSURE(nIndex >= 0 && nCount > 0);
    TYPE value(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // The new slots at the end were constructed; make room by moving the
        // tail up over them.
        DestructElements(m_pData + nOldSize, nCount);
        RelocateElements(m_pData + nIndex + nCount, m_pData + nIndex, nOldSize - nIndex);
        ConstructElements(m_pData + nIndex, nCount);
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = value;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
{
    ENSURE(pNewArray != nullptr && nStartIndex >= 0);
    if (pNewArray->GetSize() == 0)
        return;
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    InsertAt(nStartIndex, pNewArray->GetAt(0), pNewArray->GetSize());
    for (INT_PTR i = 1; i < pNewArray->GetSize(); ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    DestructElements(m_pData + nIndex, nCount);
    INT_PTR nMoveCount = m_nSize - (nIndex + nCount);
    RelocateElements(m_pData + nIndex, m_pData + nIndex + nCount, nMoveCount);
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
        return;
    }
    // The stored count is not trusted with an allocation: the array grows
    // as elements arrive (by at most its size again), so a short or damaged
    // stream ends in the archive's end-of-file exception, not a huge block.
    DWORD_PTR nCount = ar.ReadCount();
    SetSize(0, -1);
    DWORD_PTR nLoaded = 0;
    while (nLoaded < nCount) {
        DWORD_PTR nStep = nLoaded < 1024 ? 1024 : nLoaded;
        if (nStep > nCount - nLoaded)
            nStep = nCount - nLoaded;
        SetSize(INT_PTR(nLoaded + nStep), -1);
        SerializeElements<TYPE>(ar, m_pData + nLoaded, INT_PTR(nStep));
        nLoaded += nStep;
    }
}

// The typed arrays: the same array with the run-time class of the class
// library's name (serialisable ones store and load as their element forms).
class CByteArray : public CArray<BYTE, BYTE> {
    DECLARE_SERIAL(CByteArray)
};
class CWordArray : public CArray<WORD, WORD> {
    DECLARE_SERIAL(CWordArray)
};
class CDWordArray : public CArray<DWORD, DWORD> {
    DECLARE_SERIAL(CDWordArray)
};
class CUIntArray : public CArray<UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};
class CPtrArray : public CArray<void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};
class CObArray : public CArray<CObject*, CObject*> {
    DECLARE_SERIAL(CObArray)
};
class CStringArray : public CArray<CString, const CString&> {
    DECLARE_SERIAL(CStringArray)
public:
    // Texts go in without a CString made by the caller.
    void SetAt(INT_PTR nIndex, LPCTSTR newElement) { CArray::SetAt(nIndex, CString(newElement)); }
    void SetAt(INT_PTR nIndex, const CString& newElement) { CArray::SetAt(nIndex, newElement); }
    void SetAtGrow(INT_PTR nIndex, LPCTSTR newElement) { CArray::SetAtGrow(nIndex, CString(newElement)); }
    void SetAtGrow(INT_PTR nIndex, const CString& newElement) { CArray::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(LPCTSTR newElement) { return CArray::Add(CString(newElement)); }
    INT_PTR Add(const CString& newElement) { return CArray::Add(newElement); }
    void InsertAt(INT_PTR nIndex, LPCTSTR newElement, INT_PTR nCount = 1)
    { CArray::InsertAt(nIndex, CString(newElement), nCount); }
    void InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount = 1)
    { CArray::InsertAt(nIndex, newElement, nCount); }
    void InsertAt(INT_PTR nStartIndex, const CStringArray* pNewArray)
    { CArray::InsertAt(nStartIndex, pNewArray); }
};
