// DeviceDiscovery.cpp: the ARP sweep and the identification of the hosts
// that answered (CDeviceCommandSet::DiscoverDevices), and the UDP tools.
#include "link/DeviceDiscovery.h"

#include "app/LanguageText.h"
#include "link/CommunicateManagerDevice.h"
#include "link/LinkLock.h"
#include "platform/core/LateBoundEntry.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::atomic<CArpProber*> g_prober{nullptr};
std::mutex g_addressLock;
std::string g_localOverride;
std::string g_broadcastOverride;

// The table the probe threads fill, guarded by its critical section.
CRITICAL_SECTION g_arpLock;
tagLanDevice g_arpTable[kLanDeviceCapacity];
int g_arpCount = 0;
ULONG g_arpSource = 0;  // the local address, network order

std::string EnvironmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string LocalOverride()
{
    std::lock_guard<std::mutex> hold(g_addressLock);
    return g_localOverride.empty() ? EnvironmentText("ORVANTA_DISCOVERY_LOCAL") : g_localOverride;
}

std::string BroadcastTarget()
{
    std::lock_guard<std::mutex> hold(g_addressLock);
    std::string target = g_broadcastOverride.empty() ? EnvironmentText("ORVANTA_DISCOVERY_BROADCAST")
                                                     : g_broadcastOverride;
    return target.empty() ? std::string("255.255.255.255") : target;
}

ULONG ToNetworkAddress(const std::string& text)
{
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 ? address.s_addr : INADDR_NONE;
}

// The host name's first IPv4 address; Windows sockets must be started.
std::string HostFirstAddress()
{
    char name[256] = {};
    if (gethostname(name, sizeof name) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    auto* address = reinterpret_cast<sockaddr_in*>(found->ai_addr);
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return text;
}

// Windows sockets for the length of one discovery call.
class WinsockSession {
public:
    WinsockSession()
    {
        WSADATA data;
        m_ok = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockSession()
    {
        if (m_ok)
            WSACleanup();
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;
    bool Ok() const { return m_ok; }

private:
    bool m_ok;
};

void ShowUdpBox(const wchar_t* text)
{
    ShowLinkMessageBox(GetLinkOwnerWindow(), CString(text), nullptr, MB_OK);
}

// Receives one reply text on "s" (the 500 ms time-out ends it early).
std::string ReceiveReplyText(SOCKET s)
{
    char buffer[UdpReplyRule::kBufferSize] = {};
    size_t stored = 0;
    for (int reads = 0;;) {
        size_t ask = UdpReplyRule::NextReadSize(stored);
        if (ask == 0)
            break;
        int received = recv(s, buffer + stored, static_cast<int>(ask), 0);
        if (received <= 0)
            break;
        stored += static_cast<size_t>(received);
        ++reads;
        if (UdpReplyRule::Done(buffer, stored, reads))
            break;
    }
    return std::string(buffer, stored);
}

// A UDP socket bound to the local address, port 62453, that can broadcast
// and waits at most 500 ms for a datagram; the request sent to "target".
// INVALID_SOCKET (its box shown, the socket closed) when a step failed.
SOCKET OpenAndSend(const std::string& target, const std::string& request)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET)
        return s;
    BOOL broadcast = TRUE;
    setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&broadcast), sizeof broadcast);
    DWORD timeout = 500;
    const wchar_t* failure = nullptr;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(kUdpDevicePort + 1);
    local.sin_addr.s_addr = ToNetworkAddress(DiscoveryLocalAddress());
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(kUdpDevicePort);
    peer.sin_addr.s_addr = ToNetworkAddress(target);
    if (setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout) != 0)
        failure = L"设置超时失败！";
    else if (local.sin_addr.s_addr == INADDR_NONE
             || bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        failure = L"绑定失败!";
    else if (sendto(s, request.data(), static_cast<int>(request.size()), 0, reinterpret_cast<const sockaddr*>(&peer),
                    sizeof peer)
             != static_cast<int>(request.size()))
        failure = L"Send udp fail!";
    if (!failure)
        return s;
    ShowUdpBox(failure);
    closesocket(s);
    return INVALID_SOCKET;
}

} // namespace

void SetArpProber(CArpProber* prober)
{
    g_prober.store(prober);
}

void SetDiscoveryLocalAddress(const std::string& address)
{
    std::lock_guard<std::mutex> hold(g_addressLock);
    g_localOverride = address;
}

void SetBroadcastAddress(const std::string& address)
{
    std::lock_guard<std::mutex> hold(g_addressLock);
    g_broadcastOverride = address;
}

std::string DiscoveryLocalAddress()
{
    std::string local = LocalOverride();
    if (!local.empty())
        return local;
    WinsockSession winsock;
    return winsock.Ok() ? HostFirstAddress() : std::string();
}

DWORD WINAPI ArpProbeThread(LPVOID parameter)
{
    const char* address = static_cast<const char*>(parameter);
    OutputDebugStringA("SendARP====\n");
    ULONG destination = ToNetworkAddress(address);
    unsigned char mac[6] = {};
    bool answered;
    if (CArpProber* prober = g_prober.load()) {
        answered = prober->Probe(destination, g_arpSource, mac);
    } else {
        // The helper library is loaded by the first sweep, not at the
        // program's start.
        static auto* const sendArp = LateBoundEntry<decltype(::SendARP)>(L"iphlpapi.dll", "SendARP");
        ULONG length = sizeof mac;
        answered = sendArp != nullptr && sendArp(destination, g_arpSource, mac, &length) == NO_ERROR;
    }
    if (answered) {
        EnterCriticalSection(&g_arpLock);
        OutputDebugStringA("ARP table entered\n");
        if (g_arpCount < kLanDeviceCapacity) {
            tagLanDevice& entry = g_arpTable[g_arpCount];
            std::strncpy(entry.ip, address, 15);
            entry.ip[15] = '\0';
            std::memcpy(entry.mac, mac, sizeof mac);
            ++g_arpCount;
        }
        OutputDebugStringA("ARP table left\n");
        LeaveCriticalSection(&g_arpLock);
    }
    const char* lastDot = std::strrchr(address, '.');
    return lastDot ? static_cast<DWORD>(std::atoi(lastDot + 1)) : 0;
}

void CDeviceCommandSet::DiscoverDevices(tagLanDevice* devices, int& count)
{
    std::string local = DiscoveryLocalAddress();
    if (local.empty() || ToNetworkAddress(local) == INADDR_NONE) {
        ShowLinkMessageBox(GetLinkOwnerWindow(), GetLanguageText("CommunicateManager", "MessBox1"), nullptr,
                           MB_ICONEXCLAMATION);
        return;
    }
    std::string prefix = NetworkPrefix(local);

    InitializeCriticalSection(&g_arpLock);
    g_arpCount = 0;
    std::memset(g_arpTable, 0, sizeof g_arpTable);
    g_arpSource = ToNetworkAddress(local);

    // One thread per host, all at once; their address texts live until
    // every thread has ended.
    auto addresses = std::make_unique<char[][16]>(kLanDeviceCapacity);
    std::vector<HANDLE> threads;
    threads.reserve(kLanDeviceCapacity);
    for (int n = 1; n <= kLanDeviceCapacity; ++n) {
        std::string text = prefix + std::to_string(n);
        std::strncpy(addresses[n - 1], text.c_str(), 15);
        addresses[n - 1][15] = '\0';
        if (HANDLE thread = CreateThread(nullptr, 0, ArpProbeThread, addresses[n - 1], 0, nullptr))
            threads.push_back(thread);
    }
    for (size_t first = 0; first < threads.size(); first += MAXIMUM_WAIT_OBJECTS) {
        DWORD group = static_cast<DWORD>(std::min<size_t>(MAXIMUM_WAIT_OBJECTS, threads.size() - first));
        WaitForMultipleObjects(group, threads.data() + first, TRUE, INFINITE);
    }
    for (HANDLE thread : threads)
        CloseHandle(thread);
    DeleteCriticalSection(&g_arpLock);

    // Identification runs on the discovery link alone: the device link and
    // LinkState stay as they are, so other threads' commands go on.
    count = 0;
    for (int i = 0; i < g_arpCount; ++i) {
        const tagLanDevice& entry = g_arpTable[i];
        char greeting[1025] = {};
        m_discovery.SetAddress(CString(entry.ip));
        if (!m_discovery.ConnectQuick(greeting)) {
            m_discovery.Close();  // a connect that failed part-way leaves nothing open
            continue;
        }
        std::string_view text(greeting, strnlen(greeting, sizeof greeting - 1));
        if (text.find(kGreetingModelText) == std::string_view::npos
            && text.find(kGreetingMakerText) == std::string_view::npos) {
            m_discovery.Close();
            continue;
        }
        if (ReadModelCodeOnLink(kConnectAddress, 1, m_discovery) == kSupportedModelCode) {
            int function = ReadDeviceInfoOnLink(kConnectAddress, 1, m_discovery);
            tagLanDevice& found = devices[count++];
            found = entry;
            found.type = static_cast<int>(static_cast<unsigned>(function) >> 24);
        }
        m_discovery.Close();
    }
}

std::vector<std::string> UdpBroadcastExchange(const std::string& request)
{
    std::vector<std::string> replies;
    WinsockSession winsock;
    if (!winsock.Ok()) {
        ShowUdpBox(L"InitVersion Error!");
        ShowUdpBox(L"数据发送失败！");
        return replies;
    }
    SOCKET s = OpenAndSend(BroadcastTarget(), request);
    if (s == INVALID_SOCKET) {
        ShowUdpBox(L"数据发送失败！");
        return replies;
    }
    // At most one reply per host of the local /24: a sender that never
    // stops (each datagram comes within the read's time-out) cannot hold
    // the dialog that waits for the end of the replies.
    while (replies.size() < static_cast<size_t>(kLanDeviceCapacity)) {
        std::string text = ReceiveReplyText(s);
        if (text.empty())
            break;
        replies.push_back(std::move(text));
    }
    closesocket(s);
    return replies;
}

std::string UdpUnicastExchange(const std::string& address, const std::string& request)
{
    WinsockSession winsock;
    if (!winsock.Ok()) {
        ShowUdpBox(L"InitVersion Error!");
        return {};
    }
    SOCKET s = OpenAndSend(address, request);
    if (s == INVALID_SOCKET)
        return {};
    std::string text = ReceiveReplyText(s);
    closesocket(s);
    return text;
}

std::vector<std::string> BroadcastNetworkQuery()
{
    return UdpBroadcastExchange("<RNET>");
}

std::string QueryDeviceFunctionAt(const std::string& address)
{
    return UdpUnicastExchange(address, "<RDFN>");
}
