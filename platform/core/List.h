// List.h: CList<TYPE, ARG_TYPE>, the doubly linked list walked by POSITION,
// and its typed forms CPtrList, CObList and CStringList.
#pragma once
#include <new>
#include <utility>

#include "platform/core/CollectionElements.h"

// Nodes come from blocks of nBlockSize (CPlex); a removed node goes to a free
// list and is reused, the blocks are freed when the list becomes empty
// through RemoveAll or is destroyed. A POSITION stays valid until its own
// node is removed. Taking from an empty list or a null POSITION throws
// CInvalidArgException.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // data is raw memory until NewNode constructs an element in it and again after FreeNode. While
    // a node is free, pNext links it into the free list and pPrev has no meaning.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // A size of zero or less is replaced, since NewNode relies on each block supplying at least
    // one node.
    explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CList() override { RemoveAll(); }

    // Attributes
    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The reference points into the node, so it must not be used after that element is removed.
    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    // Operations
    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    // Copies all of pNewList to the front / the end (in its order).
    void AddHead(const CList* pNewList);
    void AddTail(const CList* pNewList);
    void RemoveAll();

    // Null for an empty list, so a loop that runs while the position is not null needs no separate
    // test.
    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // The element at rPosition; rPosition moves to the next (previous) one,
    // null after the last (first).
    TYPE& GetNext(POSITION& rPosition);
    const TYPE& GetNext(POSITION& rPosition) const;
    TYPE& GetPrev(POSITION& rPosition);
    const TYPE& GetPrev(POSITION& rPosition) const;

    // Only null is caught. A position of a removed node or of another list is not recognised, so
    // the caller must keep positions and lists together.
    TYPE& GetAt(POSITION position) { return NodeAt(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeAt(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeAt(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    // The first element equal to searchValue after startAfter (from the head
    // when null); null when there is none.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    // The position of the nIndex-th element from the head; null past the end.
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    // Singly linked through pNext; its nodes lie in the same blocks as the used ones.
    CNode* m_pNodeFree = nullptr;
    CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;

    // Sets only the new node's own links. The caller must then point the neighbours, or head and
    // tail, at it.
    CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value);
    // The node must already be unlinked from its neighbours and from head and tail; when it was
    // the last one, its memory is released too.
    void FreeNode(CNode* pNode);

private:
    // A POSITION is simply the node's address, which is why adding or removing other elements does
    // not disturb it.
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* NodeAt(POSITION position)
    {
        if (position == nullptr)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* NonEmpty(CNode* pNode)
    {
        if (pNode == nullptr)
            AfxThrowInvalidArgException();
        return pNode;
    }
};

template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(
    CNode* pPrev, CNode* pNext, ARG_TYPE value)
{
    // Copy first: the value may be an element of this list.
    TYPE copy(value);
    // A new block is needed only when no removed or unused node is left.
    if (m_pNodeFree == nullptr) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, UINT_PTR(m_nBlockSize), sizeof(CNode));
        // Chain the new block's nodes onto the free list, first one on top.
        CNode* pNode = static_cast<CNode*>(pNewBlock->data()) + m_nBlockSize - 1;
        // Pushed from last to first, so nodes are later taken in address order: a block of 3 is
        // pushed as 2, 1, 0 and handed out as 0, 1, 2.
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pNode) {
            pNode->pNext = m_pNodeFree;
            m_pNodeFree = pNode;
        }
    }
    CNode* pNode = m_pNodeFree;
    // Taken off the free list before pNext is overwritten with the list link.
    m_pNodeFree = m_pNodeFree->pNext;
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ::new (static_cast<void*>(&pNode->data)) TYPE(std::move(copy));
    ++m_nCount;
    return pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode)
{
    // Ends the element's life only; the node's memory stays in its block for reuse.
    pNode->data.~TYPE();
    pNode->pNext = m_pNodeFree;
    m_pNodeFree = pNode;
    --m_nCount;
    // With the last element gone all blocks are given back, including the one holding pNode, so
    // callers must not touch the node after this call. Head and tail are already null here, so
    // RemoveAll does not destroy the element a second time.
    if (m_nCount == 0)
        RemoveAll();
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    // Walks the used nodes only, because free ones hold no element. Destroying data leaves pNext
    // intact, so the loop can still step on.
    for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
        pNode->data.~TYPE();
    m_nCount = 0;
    // The free list has to be dropped as well, since its nodes lie in the blocks released next.
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks != nullptr)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    // NewNode runs before any link changes, so if copying the value throws, the elements and their
    // order are as before.
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead, newElement);
    // In an empty list the new node becomes tail as well as head.
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr, newElement);
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList)
{
    ENSURE(pNewList != nullptr && pNewList != this);
    // Backwards from its tail keeps its order at our front.
    POSITION pos = pNewList->GetTailPosition();
    while (pos != nullptr)
        AddHead(pNewList->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList)
{
    // The lists must differ: with elements a, b the copy of a would land behind b, and the walk
    // would run on into the copies without end.
    ENSURE(pNewList != nullptr && pNewList != this);
    POSITION pos = pNewList->GetHeadPosition();
    while (pos != nullptr)
        AddTail(pNewList->GetNext(pos));
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    CNode* pOldNode = NonEmpty(m_pNodeHead);
    // Taken out before FreeNode destroys the element and perhaps its block.
    TYPE returnValue(std::move(pOldNode->data));
    m_pNodeHead = pOldNode->pNext;
    // If the removed node was the only one, the tail is cleared too, so that FreeNode meets an
    // empty list.
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* pOldNode = NonEmpty(m_pNodeTail);
    TYPE returnValue(std::move(pOldNode->data));
    // Mirrors RemoveHead: the tail steps back, and when nothing is left the head is cleared.
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition)
{
    CNode* pNode = NodeAt(rPosition);
    // rPosition has already left the node when the element is returned, so a caller who kept the
    // old position may remove that element and continue the walk.
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CList<TYPE, ARG_TYPE>::GetNext(POSITION& rPosition) const
{
    CNode* pNode = NodeAt(rPosition);
    rPosition = ToPosition(pNode->pNext);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition)
{
    CNode* pNode = NodeAt(rPosition);
    // pPrev is null at the head, which ends a backward walk.
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
const TYPE& CList<TYPE, ARG_TYPE>::GetPrev(POSITION& rPosition) const
{
    CNode* pNode = NodeAt(rPosition);
    rPosition = ToPosition(pNode->pPrev);
    return pNode->data;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOldNode = NodeAt(position);
    // The head has no predecessor, so the head pointer changes instead. For a single node this
    // test and the next both hold, leaving head and tail null as FreeNode requires.
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    // Comes last, because FreeNode reuses the node's pNext for the free list.
    FreeNode(pOldNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pOldNode = NodeAt(position);
    // The new node gets both of its links first; the old node's pPrev is still needed to reach the
    // predecessor and is changed last.
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
    if (pOldNode->pPrev != nullptr)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pOldNode = NodeAt(position);
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
    // No successor means that the position was the tail, so the new node takes over that role.
    if (pOldNode->pNext != nullptr)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return ToPosition(pNewNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    // The search begins behind startAfter, so passing in the last result finds the next match. In
    // 5, 7, 5 a search for 5 gives the first node, then the third, then null.
    CNode* pNode = startAfter == nullptr ? m_pNodeHead
                                         : reinterpret_cast<CNode*>(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext) {
        // const and reference are stripped from ARG_TYPE, so that for const CString& the
        // comparison is chosen for plain CString.
        if (CompareElements<TYPE, std::remove_cv_t<std::remove_reference_t<ARG_TYPE>>>(
                &pNode->data, &searchValue))
            return ToPosition(pNode);
    }
    return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    // With the range checked here the walk below needs no null test; an index equal to the count
    // already gives null.
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    // One step for each index, so calling this in a loop over the whole list takes quadratic time;
    // use GetNext for that.
    while (nIndex-- > 0)
        pNode = pNode->pNext;
    return ToPosition(pNode);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes first, since loading must know how many elements follow.
        ar.WriteCount(DWORD_PTR(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            SerializeElements<TYPE>(ar, &pNode->data, 1);
    } else {
        // Loaded elements are appended to those already present; a caller who wants to replace the
        // contents empties the list first.
        DWORD_PTR nNewCount = ar.ReadCount();
        while (nNewCount-- > 0) {
            // Made anew each round and value-initialised, so pointers and numbers start as null or
            // zero; AddTail then stores a copy.
            TYPE newData[1] = {};
            SerializeElements<TYPE>(ar, newData, 1);
            AddTail(newData[0]);
        }
    }
}

// The typed lists under the class library's names.
class CPtrList : public CList<void*, void*> {
    // Holds bare pointers: removing an element or destroying the list does not free what it points
    // to.
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
// The list does not own its objects. RemoveAll discards only the pointers, so whoever created the
// objects must delete them.
class CObList : public CList<CObject*, CObject*> {
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
// Declaring AddHead, AddTail and Find here hides the base class's versions, so the forms for a
// CString and for a whole list are repeated beside those for a plain string.
class CStringList : public CList<CString, const CString&> {
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
    // The temporary CString lives until the call returns, which is enough because NewNode stores
    // its own copy.
    POSITION AddHead(LPCTSTR newElement) { return CList::AddHead(CString(newElement)); }
    POSITION AddHead(const CString& newElement) { return CList::AddHead(newElement); }
    void AddHead(const CStringList* pNewList) { CList::AddHead(pNewList); }
    POSITION AddTail(LPCTSTR newElement) { return CList::AddTail(CString(newElement)); }
    POSITION AddTail(const CString& newElement) { return CList::AddTail(newElement); }
    void AddTail(const CStringList* pNewList) { CList::AddTail(pNewList); }
    // The text is converted once, and the search then compares CString elements.
    POSITION Find(LPCTSTR searchValue, POSITION startAfter = nullptr) const
    { return CList::Find(CString(searchValue), startAfter); }
};
