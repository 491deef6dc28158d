// Map.h: CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>, the hash map, and its typed
// forms CMapPtrToPtr, CMapPtrToWord, CMapWordToPtr, CMapStringToPtr,
// CMapStringToOb and CMapStringToString.
#pragma once
#include <new>
#include <utility>

#include "platform/core/CollectionElements.h"

// The iteration order is part of the behaviour (callers store and show
// things in it): a key goes to bucket HashKey(key) % GetHashTableSize(), a new
// association is put at the HEAD of its bucket's chain, and GetStartPosition /
// GetNextAssoc walk the buckets from 0 upward and each chain from its head.
// So removing a key and adding it again moves it to the head of its bucket.
// The table (17 buckets unless InitHashTable says otherwise) is allocated on
// the first insertion; associations come from blocks of nBlockSize.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    // What PLookup and PGetFirstAssoc answer.
    class CPair {
    public:
        // Const because an association's place in the table depends on the hash of its key;
        // changing the key in place would leave it in the wrong bucket, where lookups could no
        // longer find it.
        const KEY key;
        VALUE value;

    protected:
        // value() value-initialises, so a key added through operator[] starts with a null pointer,
        // a zero WORD or an empty CString rather than leftover memory.
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair {
        friend class CMap;
        // Does double duty: the next association in the bucket's chain while in use, the next free
        // slot while on m_pFreeList.
        CAssoc* pNext;
        // Kept in full so that iteration can work out the bucket again without hashing the key,
        // and so that a search can skip most unequal keys without comparing them.
        UINT nHashValue;  // HashKey(key), before the modulo

    public:
        explicit CAssoc(ARG_KEY key) : CPair(key), pNext(nullptr), nHashValue(0) {}
    };

public:
    // A block size of zero or less becomes 10, because NewAssoc needs at least one slot from each
    // new block.
    explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CMap() override { RemoveAll(); }

    // Attributes
    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    const CPair* PLookup(ARG_KEY key) const;
    CPair* PLookup(ARG_KEY key);

    // Operations
    // The value of key, added (default value) when missing.
    VALUE& operator[](ARG_KEY key);
    // Adds or overwrites: an existing key keeps its association and its place in the iteration
    // order, and only the value changes.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const
    { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    // Answers the association at rNextPosition and moves it on (null after
    // the last one).
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const;
    CPair* PGetFirstAssoc();
    const CPair* PGetNextAssoc(const CPair* pAssoc) const;
    CPair* PGetNextAssoc(const CPair* pAssoc);

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Only while the map is empty: sets the bucket count (a prime a little
    // above the expected count is best) and, with bAllocNow, the table.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    // Null until the first insertion or an allocating InitHashTable, and again after RemoveAll. A
    // null table implies m_nCount == 0.
    CAssoc** m_pHashTable = nullptr;
    // Must stay above zero, since each bucket number is a hash modulo this size. The table does
    // not grow with the count, so chains simply get longer.
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    // Slots of the blocks in m_pBlocks that hold no live association; their key and value are not
    // constructed, only pNext is meaningful.
    CAssoc* m_pFreeList = nullptr;
    CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;

    CAssoc* NewAssoc(ARG_KEY key);
    void FreeAssoc(CAssoc* pAssoc);
    // The association of key, or null; nBucket and nHashValue tell where it
    // is or would go.
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHashValue) const;

private:
    CAssoc* FirstFromBucket(UINT nBucket) const;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow)
{
    // Existing associations are not moved to new buckets, so the size may change only while there
    // are none.
    ENSURE(m_nCount == 0 && hashSize > 0);
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (bAllocNow)
        m_pHashTable = new CAssoc*[hashSize]();
    // Set last, so that if the allocation above throws, the map is left with no table and its
    // former size, which the next insertion can still use.
    m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        // Associations sit in raw CPlex memory, so their destructors are run by hand here, before
        // FreeDataChain releases the blocks. Free slots are in no chain and are therefore not
        // destroyed a second time.
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;
                 pAssoc = pAssoc->pNext)
                pAssoc->CAssoc::~CAssoc();
        }
        delete[] m_pHashTable;
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key)
{
    if (m_pFreeList == nullptr) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, UINT_PTR(m_nBlockSize), sizeof(CAssoc));
        // Chain the new block's associations onto the free list.
        CAssoc* pAssoc = static_cast<CAssoc*>(pNewBlock->data()) + m_nBlockSize - 1;
        // Goes from the last slot down to the first, so the free list ends up in address order:
        // with a block size of 3 the slots 2, 1 and 0 are pushed, and slot 0 is handed out first.
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    // Read before the constructor runs, because CAssoc's constructor resets pNext to null and the
    // rest of the free list would be lost.
    CAssoc* pNextFree = pAssoc->pNext;
    ::new (static_cast<void*>(pAssoc)) CAssoc(key);
    // The list head and the count change only after construction. If copying the key throws, the
    // slot is still on the free list and the count is still right.
    m_pFreeList = pNextFree;
    ++m_nCount;
    return pAssoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc)
{
    // The caller must already have unlinked the association from its chain, because pNext is
    // reused for the free list from here on.
    pAssoc->CAssoc::~CAssoc();
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    // The last one gone: give everything back (the table size stays).
    if (m_nCount == 0)
        RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nBucket, UINT& nHashValue) const
{
    // Both outputs are set before the table is checked, since operator[] needs them to insert even
    // when no table exists yet.
    nHashValue = HashKey<ARG_KEY>(key);
    nBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        // The stored hash is compared first because it is cheap. With 17 buckets, hashes 3 and 20
        // share bucket 3 but differ here, so their keys are never compared. Keys that compare
        // equal must therefore also hash equal.
        if (pAssoc->nHashValue == nHashValue
            && CompareElements<KEY, std::remove_cv_t<std::remove_reference_t<ARG_KEY>>>(
                &pAssoc->key, &key))
            return pAssoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHashValue);
    // A missing key leaves rValue untouched and, unlike operator[], adds nothing to the map.
    if (pAssoc == nullptr)
        return FALSE;
    rValue = pAssoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PLookup(ARG_KEY key) const
{
    UINT nBucket, nHashValue;
    return GetAssocAt(key, nBucket, nHashValue);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PLookup(ARG_KEY key)
{
    UINT nBucket, nHashValue;
    return GetAssocAt(key, nBucket, nHashValue);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nBucket, nHashValue);
    if (pAssoc == nullptr) {
        // No table means no associations, so InitHashTable's condition holds. The size passed is
        // the current one, which keeps the nBucket computed above valid.
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc(key);
        pAssoc->nHashValue = nHashValue;
        pAssoc->pNext = m_pHashTable[nBucket];
        m_pHashTable[nBucket] = pAssoc;
    }
    // The reference stays good while other keys are added, since blocks are chained and not
    // reallocated. It ends when this key is removed or the map is emptied.
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    UINT nHashValue = HashKey<ARG_KEY>(key);
    // Points at the link that leads to the current association, first the bucket head and then the
    // previous pNext, so the head needs no special case when unlinking.
    CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (pAssoc->nHashValue == nHashValue
            && CompareElements<KEY, std::remove_cv_t<std::remove_reference_t<ARG_KEY>>>(
                &pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            // Removing the last association makes FreeAssoc release the table and blocks, so
            // neither pAssoc nor ppAssocPrev may be touched afterwards.
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstFromBucket(UINT nBucket) const
{
    if (m_pHashTable == nullptr)
        return nullptr;
    // nBucket may equal the table size when the caller has just finished the last bucket (16 + 1 =
    // 17); the loop is then skipped and null ends the iteration.
    for (; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket] != nullptr)
            return m_pHashTable[nBucket];
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(
    POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    ENSURE(rNextPosition != nullptr && m_pHashTable != nullptr);
    CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION
        ? FirstFromBucket(0)
        : reinterpret_cast<CAssoc*>(rNextPosition);
    ENSURE(pAssoc != nullptr);
    // At the end of a chain the search resumes in the following bucket: hash 20 with 17 buckets
    // lies in bucket 3, so it goes on from 4.
    CAssoc* pNext = pAssoc->pNext != nullptr
        ? pAssoc->pNext
        : FirstFromBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
    // The position already refers to the following association, so the key returned here may be
    // removed without upsetting the walk. Removing that following one would leave the position
    // dangling.
    rNextPosition = reinterpret_cast<POSITION>(pNext);
    rKey = pAssoc->key;
    rValue = pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc() const
{
    return m_nCount == 0 ? nullptr : FirstFromBucket(0);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetFirstAssoc()
{
    return m_nCount == 0 ? nullptr : FirstFromBucket(0);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
const typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(const CPair* pPair) const
{
    ENSURE(pPair != nullptr);
    // Valid only for a pair obtained from this map: the cast relies on the pair being the base of
    // a CAssoc, and the bucket is computed with this map's table size.
    const CAssoc* pAssoc = static_cast<const CAssoc*>(pPair);
    return pAssoc->pNext != nullptr ? pAssoc->pNext
                                    : FirstFromBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CPair*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::PGetNextAssoc(const CPair* pPair)
{
    ENSURE(pPair != nullptr);
    const CAssoc* pAssoc = static_cast<const CAssoc*>(pPair);
    return pAssoc->pNext != nullptr ? pAssoc->pNext
                                    : FirstFromBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD_PTR(m_nCount));
        if (m_nCount == 0)
            return;
        // Pairs are written in iteration order. Loading puts each at the head of its bucket, so a
        // chain comes back reversed: hashes 20, 3 stored from one bucket are loaded as 3, 20 into
        // an empty map of equal table size.
        for (CAssoc* pAssoc = FirstFromBucket(0); pAssoc != nullptr;) {
            SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
            SerializeElements<VALUE>(ar, &pAssoc->value, 1);
            pAssoc = pAssoc->pNext != nullptr
                ? pAssoc->pNext
                : FirstFromBucket(pAssoc->nHashValue % m_nHashTableSize + 1);
        }
    } else {
        DWORD_PTR nNewCount = ar.ReadCount();
        // The map is not emptied first: loaded pairs join those already present, and a key that
        // exists gets the loaded value.
        while (nNewCount-- > 0) {
            KEY newKey[1] = {};
            VALUE newValue[1] = {};
            SerializeElements<KEY>(ar, newKey, 1);
            SerializeElements<VALUE>(ar, newValue, 1);
            SetAt(newKey[0], newValue[0]);
        }
    }
}

// The typed maps under the class library's names (string keys are compared
// exactly, case-sensitive).
class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
// The key is copied into a CString, so the caller's string need not outlive the call that adds it.
class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
// Holds bare pointers: removing a key or destroying the map does not delete the objects, which
// remain the caller's to manage.
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*> {
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR> {
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap(nBlockSize) {}
};
