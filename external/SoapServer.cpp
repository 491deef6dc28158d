// SoapServer.cpp: the server thread, the connection threads and the WSDL
// download of the wall-control web service.
#include "soapH.h"  // generated; brings the gSOAP runtime and Winsock first

#include "external/SoapServer.h"
#include "external/SoapRequestText.h"

#include "ns.nsmap"  // the namespace table, defined once for the program

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

std::mutex g_settingsLock;
SoapServerSettings g_settings;
std::atomic<SoapServerState> g_state{SoapServerState::Stopped};
std::atomic<int> g_connections{0};

// Connection threads are kept for the next connection once theirs ended:
// making a thread costs several device exchanges under Wine. A thread idle
// for a minute ends.
std::mutex g_poolLock;
std::condition_variable g_poolSignal;
std::deque<struct soap*> g_waiting;  // accepted connections no thread has taken yet
size_t g_idleThreads = 0;
constexpr auto kIdleThreadLife = std::chrono::seconds(60);

DWORD WINAPI ConnectionWorker(LPVOID)
{
    std::unique_lock<std::mutex> lock(g_poolLock);
    for (;;) {
        ++g_idleThreads;
        bool handed = g_poolSignal.wait_for(lock, kIdleThreadLife, [] { return !g_waiting.empty(); });
        --g_idleThreads;
        if (!handed)
            return 0;
        struct soap* connection = g_waiting.front();
        g_waiting.pop_front();
        lock.unlock();
        SoapConnectionThread(connection);
        lock.lock();
    }
}

// Hands an accepted connection to an idle connection thread, or to a new
// one; false when no thread could be made for it.
bool HandOver(struct soap* connection)
{
    std::lock_guard<std::mutex> lock(g_poolLock);
    g_waiting.push_back(connection);
    if (g_idleThreads >= g_waiting.size()) {
        g_poolSignal.notify_one();
        return true;
    }
    HANDLE thread = CreateThread(nullptr, 0, ConnectionWorker, nullptr, 0, nullptr);
    if (!thread) {
        g_waiting.pop_back();
        return false;
    }
    CloseHandle(thread);
    return true;
}

// A message larger than this is refused while it is read: the largest
// request holds two texts of at most 8191 characters.
constexpr ULONG64 kMaxMessageBytes = 1 << 20;
// Requests nest a handful of levels deep.
constexpr unsigned int kMaxNestingLevel = 32;

void ApplySettings(struct soap& listener, const SoapServerSettings& settings)
{
    listener.recv_timeout = settings.ioTimeout;
    listener.send_timeout = settings.ioTimeout;
    // A client that trickles its request byte by byte is cut off too.
    listener.transfer_timeout = settings.ioTimeout;
    listener.accept_timeout = settings.acceptTimeout;
    listener.max_keep_alive = settings.maxKeepAlive;
    listener.fget = SoapWsdlGet;
    // No other socket may share the port while the server holds it.
    listener.bind_flags = SO_EXCLUSIVEADDRUSE;
    listener.recv_maxlength = kMaxMessageBytes;
    listener.maxlength = static_cast<long>(soapservice::kCommandTextSize - 1);
    listener.maxlevel = kMaxNestingLevel;
}

} // namespace

void SetSoapServerSettings(const SoapServerSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    g_settings = settings;
}

SoapServerSettings GetSoapServerSettings()
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    return g_settings;
}

bool StartSoapServer()
{
    SoapServerState expected = SoapServerState::Stopped;
    if (!g_state.compare_exchange_strong(expected, SoapServerState::Starting))
        return false;
    HANDLE thread = CreateThread(nullptr, 0, SoapServerThread, nullptr, 0, nullptr);
    if (!thread) {
        g_state.store(SoapServerState::Stopped);
        return false;
    }
    CloseHandle(thread);
    return true;
}

SoapServerState GetSoapServerState()
{
    return g_state.load();
}

bool WaitForSoapServer(DWORD timeoutMs)
{
    DWORD start = GetTickCount();
    while (g_state.load() == SoapServerState::Starting && GetTickCount() - start < timeoutMs)
        Sleep(5);
    return g_state.load() == SoapServerState::Listening;
}

int ActiveSoapConnections()
{
    return g_connections.load();
}

DWORD WINAPI SoapServerThread(LPVOID)
{
    SoapServerLoop();
    // A server that never listened (its bind failed) has not said so yet.
    SoapServerState starting = SoapServerState::Starting;
    g_state.compare_exchange_strong(starting, SoapServerState::Stopped);
    return 0;
}

void SoapServerLoop()
{
    SoapServerSettings settings = GetSoapServerSettings();
    struct soap listener;
    soap_init(&listener);
    ApplySettings(listener, settings);
    const char* host = settings.host.empty() ? nullptr : settings.host.c_str();
    if (!soap_valid_socket(soap_bind(&listener, host, settings.port, settings.backlog))) {
        // The port is taken (another server holds it) or cannot be bound.
        soap_done(&listener);
        return;
    }
    g_state.store(SoapServerState::Listening);
    for (;;) {
        SOAP_SOCKET socket = soap_accept(&listener);
        if (!soap_valid_socket(socket)) {
            if (listener.errnum != 0) {
                // A socket error ends the service, not the whole program.
                soap_print_fault(&listener, stderr);
            } else {
                std::printf("server timed out\n");
                std::fflush(stdout);
            }
            break;
        }
        unsigned int ip = static_cast<unsigned int>(listener.ip);
        std::printf("accepts socket %d connection from IP %d.%d.%d.%d\n", static_cast<int>(socket),
                    static_cast<int>((ip >> 24) & 0xFF), static_cast<int>((ip >> 16) & 0xFF),
                    static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF));
        std::fflush(stdout);
        // Idle clients must not use up the program's threads: beyond the
        // limit a connection is closed at once, and the service goes on.
        if (g_connections.load() >= settings.maxConnections) {
            soap_force_closesock(&listener);
            continue;
        }
        struct soap* copy = soap_copy(&listener);
        if (!copy)
            break;
        g_connections.fetch_add(1);
        if (!HandOver(copy)) {
            // No thread for it: this connection is dropped, the service goes on.
            g_connections.fetch_sub(1);
            soap_force_closesock(copy);
            soap_free(copy);
        }
    }
    soap_done(&listener);
    g_state.store(SoapServerState::Stopped);
}

DWORD WINAPI SoapConnectionThread(LPVOID context)
{
    struct soap* connection = static_cast<struct soap*>(context);
    soap_serve(connection);
    soap_destroy(connection);
    soap_end(connection);
    soap_free(connection);  // closes the connection and frees the copy
    g_connections.fetch_sub(1);
    return 0;
}

int SoapWsdlGet(struct soap* soap)
{
    std::printf("GET %.200s\n", soap->path);
    std::fflush(stdout);
    const char* query = std::strchr(soap->path, '?');
    if (!query || std::strcmp(query, "?wsdl") != 0)
        return SOAP_GET_METHOD;
    FILE* file = std::fopen("ns.wsdl", "rb");
    if (!file)
        return 404;
    soap->http_content = "text/xml";
    if (soap_response(soap, SOAP_FILE) != SOAP_OK) {
        std::fclose(file);
        return soap->error;
    }
    char block[2048];
    for (;;) {
        size_t count = std::fread(block, 1, sizeof block, file);
        if (count == 0 || soap_send_raw(soap, block, count) != SOAP_OK)
            break;
    }
    std::fclose(file);
    soap_end_send(soap);
    return SOAP_OK;
}
