// ScopedHandle.h: CScopedHandle, the one owner of a kernel handle (file,
// event, process, thread, mutex) that closes it when it goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

// Owns one handle; both null and INVALID_HANDLE_VALUE mean "none", since
// CreateFile answers the one and most other calls the other. Movable, not
// copyable, so a handle is closed exactly once.
class CScopedHandle {
public:
    CScopedHandle() = default;
    explicit CScopedHandle(HANDLE handle) : m_handle(handle) {}
    ~CScopedHandle() { Close(); }
    CScopedHandle(const CScopedHandle&) = delete;
    CScopedHandle& operator=(const CScopedHandle&) = delete;
    CScopedHandle(CScopedHandle&& other) noexcept : m_handle(other.Detach()) {}
    CScopedHandle& operator=(CScopedHandle&& other) noexcept
    {
        if (this != &other)
            Attach(other.Detach());
        return *this;
    }

    HANDLE Get() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }

    // Closes the handle held (if any) and takes "handle".
    void Attach(HANDLE handle)
    {
        Close();
        m_handle = handle;
    }
    // Gives the handle up without closing it.
    HANDLE Detach() { return std::exchange(m_handle, nullptr); }
    // CloseHandle's result; TRUE when there was nothing to close.
    BOOL Close()
    {
        HANDLE handle = Detach();
        return handle != nullptr && handle != INVALID_HANDLE_VALUE ? ::CloseHandle(handle) : TRUE;
    }

private:
    HANDLE m_handle = nullptr;
};
