// raw_client.h: plain Winsock clients for the emulator's tests — a TCP
// connection and a UDP socket that send bytes and collect what comes back,
// with nothing of the controller's own link code in between.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <chrono>
#include <string>

namespace rawclient {

class Winsock {
public:
    Winsock() { WSAStartup(MAKEWORD(2, 2), &m_data); }
    ~Winsock() { WSACleanup(); }

private:
    WSADATA m_data;
};

inline sockaddr_in Endpoint(const std::string& address, unsigned short port)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &peer.sin_addr);
    return peer;
}

// Waits up to ms for the socket to become readable.
inline bool Readable(SOCKET s, int ms)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval timeout{ms / 1000, (ms % 1000) * 1000};
    return select(0, &set, nullptr, nullptr, &timeout) > 0;
}

class TcpClient {
public:
    TcpClient(const std::string& address, unsigned short port = 62452)
    {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in peer = Endpoint(address, port);
        m_connected = connect(m_socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) == 0;
    }
    ~TcpClient() { closesocket(m_socket); }
    TcpClient(const TcpClient&) = delete;
    TcpClient& operator=(const TcpClient&) = delete;

    bool Connected() const { return m_connected; }
    SOCKET Socket() const { return m_socket; }
    bool Send(const std::string& bytes)
    {
        return send(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
    }

    // One recv: what arrived within ms ("" when nothing did); closed is set
    // when the emulator closed the connection.
    std::string ReadOnce(int ms, bool* closed = nullptr)
    {
        if (closed)
            *closed = false;
        if (!Readable(m_socket, ms))
            return {};
        char buffer[8192];
        int n = recv(m_socket, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed)
                *closed = true;
            return {};
        }
        return std::string(buffer, static_cast<size_t>(n));
    }

    // Collects bytes until "count" frame ends (">") arrived, the connection
    // closed, or ms passed in all.
    std::string ReadFrames(int count = 1, int ms = 3000, bool* closed = nullptr)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        std::string bytes;
        bool gone = false;
        while (!gone) {
            int ends = 0;
            for (char c : bytes)
                ends += c == '>';
            if (ends >= count)
                break;
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            bytes += ReadOnce(static_cast<int>(left.count()), &gone);
        }
        if (closed)
            *closed = gone;
        return bytes;
    }

    // Sends a request and returns its reply frame.
    std::string Ask(const std::string& request, int ms = 3000)
    {
        Send(request);
        return ReadFrames(1, ms);
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
    bool m_connected = false;
};

class UdpClient {
public:
    UdpClient(const std::string& address, unsigned short port = 62452) : m_peer(Endpoint(address, port))
    {
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    }
    ~UdpClient() { closesocket(m_socket); }
    UdpClient(const UdpClient&) = delete;
    UdpClient& operator=(const UdpClient&) = delete;

    bool Send(const std::string& bytes)
    {
        return sendto(m_socket, bytes.data(), static_cast<int>(bytes.size()), 0,
                      reinterpret_cast<const sockaddr*>(&m_peer), sizeof m_peer) == static_cast<int>(bytes.size());
    }
    // One datagram, or "" after ms.
    std::string Receive(int ms = 3000)
    {
        if (!Readable(m_socket, ms))
            return {};
        char buffer[65536];
        int n = recvfrom(m_socket, buffer, sizeof buffer, 0, nullptr, nullptr);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    std::string Ask(const std::string& request, int ms = 3000)
    {
        Send(request);
        return Receive(ms);
    }

private:
    SOCKET m_socket = INVALID_SOCKET;
    sockaddr_in m_peer;
};

} // namespace rawclient
