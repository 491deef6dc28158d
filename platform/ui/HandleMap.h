// HandleMap.h: CHandleMap, one thread's map from Win32 handles to the wrapper
// objects of one kind (DCs, GDI objects, menus, image lists), with permanent
// entries (objects that Attach'ed a handle) and temporary ones (made by
// FromHandle for a handle nobody wraps, deleted by AfxDeleteTempMaps), and
// CSharedPermanentMap, permanent entries shared by all threads.
#pragma once
#include <windows.h>

#include <mutex>
#include <unordered_map>

// Permanent entries seen by every thread. GDI objects, DCs, menus and image
// lists are not tied to a thread: one made on a worker thread may be deleted
// on the user-interface thread, and a per-thread entry would then be left
// pointing at a deleted wrapper.
template <class CT, class H>
class CSharedPermanentMap {
public:
    CT* Lookup(H h)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_map.find(h);
        return it == m_map.end() ? nullptr : it->second;
    }
    void Set(H h, CT* p)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_map[h] = p;
    }
    void Remove(H h, const CT* p)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = m_map.find(h);
        if (it != m_map.end() && it->second == p)
            m_map.erase(it);
    }

private:
    std::mutex m_lock;
    std::unordered_map<H, CT*> m_map;
};

// The part of a map AfxDeleteTempMaps reaches; every map registers itself
// with its thread when it is made.
class CHandleMapBase {
public:
    CHandleMapBase();
    virtual ~CHandleMapBase();
    CHandleMapBase(const CHandleMapBase&) = delete;
    CHandleMapBase& operator=(const CHandleMapBase&) = delete;

    // Deletes the temporary objects (their handles stay alive).
    virtual void DeleteTemp() = 0;
};

// Deletes the temporary wrappers of every handle map of the calling thread;
// the thread's idle processing calls this, so a pointer from FromHandle is
// good until the next idle time.
void AfxDeleteTempMaps();

// CT wraps a handle of type H. The map makes a temporary object with
// pfnConstruct(handle) and, before deleting it, lets pfnRelease(object) take
// the handle out so the object's destructor does not free it. With a shared
// map, permanent entries live there instead of in this thread's map.
template <class CT, class H>
class CHandleMap : public CHandleMapBase {
public:
    using ConstructFn = CT* (*)(H);
    using ReleaseFn = void (*)(CT*);

    CHandleMap(ConstructFn pfnConstruct, ReleaseFn pfnRelease,
               CSharedPermanentMap<CT, H>* pShared = nullptr)
        : m_pfnConstruct(pfnConstruct), m_pfnRelease(pfnRelease), m_pShared(pShared) {}
    ~CHandleMap() override
    {
        DeleteTemp();
    }

    // The permanent object of the handle, else a temporary one (made on
    // demand); null for a null handle.
    CT* FromHandle(H h)
    {
        if (h == nullptr)
            return nullptr;
        if (CT* p = LookupPermanent(h))
            return p;
        if (CT* p = LookupTemporary(h))
            return p;
        CT* p = m_pfnConstruct(h);
        m_temporary[h] = p;
        return p;
    }

    CT* LookupPermanent(H h) const
    {
        return m_pShared ? m_pShared->Lookup(h) : Find(m_permanent, h);
    }
    CT* LookupTemporary(H h) const { return Find(m_temporary, h); }

    void SetPermanent(H h, CT* p)
    {
        if (m_pShared)
            m_pShared->Set(h, p);
        else
            m_permanent[h] = p;
    }
    // Forgets the handle's permanent object, if it is that object.
    void RemoveHandle(H h, const CT* p)
    {
        if (m_pShared) {
            m_pShared->Remove(h, p);
            return;
        }
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == p)
            m_permanent.erase(it);
    }

    void DeleteTemp() override
    {
        // A release may reach back into the map; work on a detached copy.
        std::unordered_map<H, CT*> temporary;
        temporary.swap(m_temporary);
        for (auto& entry : temporary) {
            m_pfnRelease(entry.second);
            delete entry.second;
        }
    }

private:
    static CT* Find(const std::unordered_map<H, CT*>& map, H h)
    {
        auto it = map.find(h);
        return it == map.end() ? nullptr : it->second;
    }

    ConstructFn m_pfnConstruct;
    ReleaseFn m_pfnRelease;
    CSharedPermanentMap<CT, H>* m_pShared;
    std::unordered_map<H, CT*> m_permanent;
    std::unordered_map<H, CT*> m_temporary;
};
