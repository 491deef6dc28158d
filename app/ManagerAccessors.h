// ManagerAccessors.h: the process-wide manager singletons. Each accessor owns
// one ManagerSingleton: the object is made on first use and lives until the
// shutdown deletes it (after which a call makes a fresh, empty one).
// Subsystems declare the accessors of their own managers beside their class
// and keep the singleton the same way.
#pragma once

#include <atomic>
#include <mutex>

// One lazily created object. Creation happens exactly once even when two
// threads ask at the same moment (the second waits for the first). A manager
// whose constructor asks for itself deadlocks instead of being made twice.
template <class T> class ManagerSingleton {
public:
    constexpr ManagerSingleton() = default;
    ManagerSingleton(const ManagerSingleton&) = delete;
    ManagerSingleton& operator=(const ManagerSingleton&) = delete;

    // The object, made with its default constructor when there is none.
    T* Get()
    {
        T* object = m_object.load(std::memory_order_acquire);
        if (object)
            return object;
        std::lock_guard<std::mutex> lock(m_create);
        object = m_object.load(std::memory_order_relaxed);
        if (!object) {
            object = new T;
            m_object.store(object, std::memory_order_release);
        }
        return object;
    }

    // The object if it exists, else null; never creates.
    T* Peek() const { return m_object.load(std::memory_order_acquire); }

    // Deletes the object (if any) and sets the pointer back to null.
    void Delete()
    {
        std::lock_guard<std::mutex> lock(m_create);
        delete m_object.exchange(nullptr, std::memory_order_acq_rel);
    }

private:
    std::atomic<T*> m_object{nullptr};
    std::mutex m_create;
};

class CGlobalManager;
class CLogManager;

// The application core's own managers.
CGlobalManager* GetGlobalManager();
CLogManager* GetLogManager();

// Their singletons, for the shutdown that deletes them.
extern ManagerSingleton<CGlobalManager> g_globalManager;
extern ManagerSingleton<CLogManager> g_logManager;
