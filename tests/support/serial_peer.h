// serial_peer.h: the other end of a serial pair (a socat pty pair mapped into
// Wine as COM ports): what the program under test sent down the line.
#pragma once
#include <windows.h>

#include <chrono>
#include <string>

namespace testsupport {

class SerialPeer {
public:
    // A read that gets nothing for "quietMs" ends: the line is taken as
    // quiet.
    SerialPeer(const std::string& port, DWORD quietMs)
    {
        m_handle = ::CreateFileA(("\\\\.\\" + port).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 0, nullptr);
        COMMTIMEOUTS timeouts = {};
        timeouts.ReadIntervalTimeout = 50;
        timeouts.ReadTotalTimeoutConstant = quietMs;
        ::SetCommTimeouts(m_handle, &timeouts);
    }
    ~SerialPeer()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
    }
    SerialPeer(const SerialPeer&) = delete;
    SerialPeer& operator=(const SerialPeer&) = delete;

    bool Ok() const { return m_handle != INVALID_HANDLE_VALUE; }

    // What arrives until "size" bytes are in, through quiet spells, for at
    // most ten seconds (a loaded machine is slow to send).
    std::string Read(size_t size)
    {
        std::string received;
        const auto start = std::chrono::steady_clock::now();
        while (received.size() < size && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
            if (!ReadSome(received))
                break;
        }
        return received;
    }

    // Everything that arrives until the line stays quiet.
    std::string ReadUntilQuiet()
    {
        std::string received;
        size_t before;
        do {
            before = received.size();
        } while (ReadSome(received) && received.size() > before);
        return received;
    }

private:
    bool ReadSome(std::string& received)
    {
        char buffer[4096];
        DWORD n = 0;
        if (!::ReadFile(m_handle, buffer, sizeof buffer, &n, nullptr))
            return false;
        received.append(buffer, n);
        return true;
    }

    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

} // namespace testsupport
