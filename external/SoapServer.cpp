// SoapServer.cpp: the server thread, the connection threads and the WSDL
// download of the wall-control web service, and the bounds that keep it
// available: the places of the connections (a request once read is always
// answered, "503" when no place serves it), their time-outs and deadlines,
// the size and markup checks of a request as it arrives, and an accept loop
// that one failed connection does not end.
#include "soapH.h"  // generated; brings the gSOAP runtime and Winsock first

#include "external/SoapServer.h"
#include "external/SoapMarkupGuard.h"
#include "external/SoapMessageExtent.h"
#include "external/SoapRequestText.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The locks, the pool and the places live as long as the process, never
// destroyed: a connection thread can still wait on them while the program's
// static objects are destroyed at exit, and a destroyed lock would end the
// process with an error instead of a clean exit.
std::mutex& g_settingsLock = *new std::mutex;
SoapServerSettings& g_settings = *new SoapServerSettings;
std::atomic<SoapServerState> g_state{SoapServerState::Stopped};
std::atomic<int> g_connections{0};
std::atomic<int> g_bindError{0};
// Set while StopSoapServer runs: the server leaves its accept loop, and no
// request starts on the device link.
std::atomic<bool> g_stopRequested{false};

// Connection threads are kept for the next connection once theirs ended:
// making a thread costs several device exchanges under Wine. A thread idle
// for a minute ends.
std::mutex& g_poolLock = *new std::mutex;
std::condition_variable& g_poolSignal = *new std::condition_variable;
std::deque<struct soap*>& g_waiting = *new std::deque<struct soap*>;  // accepted, not yet taken by a thread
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

// ---- the places of the connections

// What a connection is doing: waiting for a request's first byte, reading
// a request, or working on one (dispatch, device exchange, answer).
enum class Phase { Waiting, Reading, Working };

struct ConnectionPlace {
    SOAP_SOCKET socket = SOAP_INVALID_SOCKET;  // invalid once gSOAP closed it
    Phase phase = Phase::Waiting;
    Clock::time_point since;      // when the phase began
    // When the connection arrived, at the earliest: it may have waited to be
    // accepted (see AcceptConnections), and its client's time ran meanwhile.
    Clock::time_point arrived;
    // When the client's part of this exchange must be done: counted from the
    // start of the wait for its request (the first from the accept), for the
    // request to arrive and take its turn on the device link and (with the
    // device exchange left out) for its answer to go.
    Clock::time_point deadline;
    Clock::duration left{};       // of that time, what was left when the request was in
    bool answering = false;       // the answer's time is counted
    bool closed = false;          // its place was given to a new connection
    bool refusing = false;        // admitted beyond the places: its request is answered "503"
    bool late = false;            // its deadline passed before the request was in: answered "503"
    bool ended = false;           // the client has closed its side
    // Until when a request whose deadline passed before any of it was read
    // is still read, to be answered "503" (see ReceiveLate).
    Clock::time_point lateUntil;
    int requests = 0;             // requests read on this connection
    int idleSeconds = 0;
    int requestSeconds = 0;
    size_t received = 0;          // bytes of the current message
    const char* refusal = nullptr;  // why the current message is refused
    std::string ahead;            // bytes of the next request read with this one
    soapservice::SoapMarkupGuard markup;
    soapservice::SoapMessageExtent extent;  // which bytes read are this request's
    // Set (auto-reset) when the socket has bytes to read, room to write or
    // was closed; the connection's thread waits on it before a read.
    HANDLE ready = nullptr;
    // A write's wait may have taken the signal of bytes that arrived
    // meanwhile: the next read looks before it waits.
    bool signalTaken = false;
};

// Every connection a thread serves, under g_placesLock; the server thread
// reads their phases and shuts a socket down only while it holds the lock,
// and gSOAP closes a socket only through CloseSocket, which takes it too, so
// a socket shut down is always the connection's own.
std::mutex& g_placesLock = *new std::mutex;
std::list<ConnectionPlace*>& g_places = *new std::list<ConnectionPlace*>;

ConnectionPlace* PlaceOf(struct soap* soap)
{
    return static_cast<ConnectionPlace*>(soap->user);
}

// The least time an answer is given to go, however little of its
// exchange's time the request left: it is a few hundred bytes, which any
// client still waiting takes at once.
constexpr auto kLeastAnswerTime = std::chrono::seconds(1);

// A connection that has answered a request and waits for its next one is
// given this long before its place may go to a new client: a client that
// keeps its connection busy sends its next request at once, and would
// otherwise find it closed under that request.
constexpr auto kKeepAliveGrace = std::chrono::seconds(1);

// Whether a connection may be closed to make room (under g_placesLock):
// only while nothing of its next request has been read or waits in its
// socket, so no request it sent can be carried out unanswered.
bool MayClose(const ConnectionPlace& place, Clock::time_point now)
{
    if (place.closed || place.phase != Phase::Waiting)
        return false;
    if (place.requests > 0 && now - place.since < kKeepAliveGrace)
        return false;
    u_long pending = 0;
    return !soap_valid_socket(place.socket) || ioctlsocket(place.socket, FIONREAD, &pending) != 0 || pending == 0;
}

// Closes the connection of a place (under g_placesLock); its thread wakes
// from its wait, sees the end of the stream and ends. Should a request have
// arrived all the same, it is not carried out (FinishReceive).
void ClosePlace(ConnectionPlace& victim)
{
    victim.closed = true;
    if (soap_valid_socket(victim.socket))
        shutdown(victim.socket, SD_BOTH);
    SetEvent(victim.ready);
}

// Closes the longest-waiting of the places that may be closed; false when
// none may.
bool CloseOneOf(std::vector<ConnectionPlace*>& waiting, Clock::time_point now)
{
    std::sort(waiting.begin(), waiting.end(),
              [](const ConnectionPlace* a, const ConnectionPlace* b) { return a->since < b->since; });
    for (ConnectionPlace* place : waiting) {
        if (MayClose(*place, now)) {
            ClosePlace(*place);
            return true;
        }
    }
    return false;
}

// What becomes of a connection just accepted: served; read only to be
// answered "503" (every place is taken by a connection busy with a
// request); or answered "503" at once by the server thread and closed,
// with no thread of its own (the places for refusals are busy too).
enum class Admission { Serve, Refuse, Drop };

Admission Admit(const SoapServerSettings& settings)
{
    std::lock_guard<std::mutex> lock(g_placesLock);
    const Clock::time_point now = Clock::now();
    int serving = 0, refusing = 0;
    std::vector<ConnectionPlace*> waiting;
    for (ConnectionPlace* place : g_places) {
        if (place->closed)
            continue;
        ++(place->refusing ? refusing : serving);
        if (!place->refusing && place->phase == Phase::Waiting)
            waiting.push_back(place);
    }
    if (serving < settings.maxConnections || CloseOneOf(waiting, now))
        return Admission::Serve;
    // A refusal waiting for its request is no better to close than the new
    // connection (each has sent nothing the service read), and the new one
    // costs nothing to close.
    return refusing < settings.maxRefusals ? Admission::Refuse : Admission::Drop;
}

// A receive time-out for gSOAP: whole seconds, or (negative) microseconds
// for what is left of a deadline.
int ReceiveTimeout(Clock::duration left)
{
    long long micro = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    if (micro < 1)
        return -1;
    if (micro > 1000000LL * 1000)
        return static_cast<int>(micro / 1000000);
    return static_cast<int>(-micro);
}

// Refuses the request being read with a fault that says why, in SOAP 1.1
// when the envelope has not told its version yet.
int RefuseRequest(struct soap* soap, const char* why)
{
    if (!soap->version)
        soap->version = 1;
    return soap_sender_fault(soap, why, nullptr);
}

// Counts bytes of the request being read (under g_placesLock): the first
// ones make the connection one that is reading; a request larger than the
// service reads, or with an element holding too many attributes, is marked
// for refusal.
void Arrived(ConnectionPlace& place, const char* bytes, size_t length)
{
    if (place.phase == Phase::Waiting) {
        place.phase = Phase::Reading;
        place.since = Clock::now();
    }
    // Bytes of the client's next requests, read with the end of this one,
    // are counted toward those (they are fed again when the next begins).
    length = place.extent.Feed(bytes, length);
    place.received += length;
    if (place.refusal)
        return;
    if (place.received > kMaxSoapMessageBytes)
        place.refusal = "the request is larger than the service reads";
    else if (!place.markup.Feed(bytes, length))
        place.refusal = "an element holds too many attributes or namespace declarations";
}

// gSOAP's callbacks on a connection follow. A message starts: the
// connection waits for its first byte, a few seconds at most, unless the
// client sent it with the previous request (the runtime writes each answer
// through its receive buffer, so those bytes were put aside). The client's
// time for the exchange starts now.
int PrepareReceive(struct soap* soap)
{
    ConnectionPlace* place = PlaceOf(soap);
    if (!place)
        return SOAP_OK;
    std::lock_guard<std::mutex> lock(g_placesLock);
    place->phase = Phase::Waiting;
    place->since = Clock::now();
    // A connection's first request counts from the connection's arrival:
    // its client sent it then, and it may have waited to be accepted and
    // for a connection thread since.
    place->deadline = (place->requests == 0 ? place->arrived : place->since) +
                      std::chrono::seconds(place->requestSeconds);
    place->answering = false;
    place->late = false;
    place->received = 0;
    place->refusal = nullptr;
    place->markup.Reset();
    place->extent.Reset();
    if (!place->ahead.empty()) {
        size_t length = std::min(place->ahead.size(), sizeof soap->buf);
        std::memcpy(soap->buf, place->ahead.data(), length);
        soap->bufidx = 0;
        soap->buflen = length;
        place->ahead.clear();
        Arrived(*place, soap->buf, length);
        if (place->refusal)
            return RefuseRequest(soap, place->refusal);
    }
    return SOAP_OK;
}

// ---- the connection's socket calls
//
// With a time-out set, the runtime's own reads and writes wait in select
// first; under Wine a select is a poll request to the wineserver and a
// wake-up more. A blocking receive costs six wineserver round trips on an
// accepted socket (Wine fetches its descriptor again each time, and the
// receive that waits is an asynchronous request finished by a second call).
// A connection's socket reports instead to an auto-reset event
// (WSAEventSelect: read, write, close): the thread waits on the event with
// the time-out, one round trip, then reads what is there, two more; a
// write that finds no room waits the same way.

// A runtime time-out (whole seconds, or negative microseconds; 0 for none)
// in milliseconds (INFINITE for none).
DWORD TimeoutMs(int soapTimeout)
{
    if (soapTimeout > 0)
        return soapTimeout > INT_MAX / 1000 ? static_cast<DWORD>(INT_MAX) : static_cast<DWORD>(soapTimeout) * 1000;
    if (soapTimeout < 0)
        return std::max<DWORD>(1, static_cast<DWORD>((-static_cast<long long>(soapTimeout) + 999) / 1000));
    return INFINITE;
}

SOAP_SOCKET SocketOf(const struct soap* soap)
{
    return soap_valid_socket(soap->recvsk) ? soap->recvsk : soap->socket;
}

// Waits for the connection's socket to report, at most until "until" (a
// time-out of INFINITE waits for ever); false when the time is up or the
// wait failed.
bool WaitReady(const ConnectionPlace& place, DWORD timeoutMs, Clock::time_point until)
{
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
        long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0)
            return false;
        wait = static_cast<DWORD>(std::min<long long>(left, INT_MAX));
    }
    return WaitForSingleObject(place.ready, wait) == WAIT_OBJECT_0;
}

// Reads what the client sent, waiting at most the receive time-out; 0 at
// the end of the stream, on a time-out (errnum 0, as the runtime's own read
// leaves it) or on an error (its code in errnum).
size_t ReadSocket(struct soap* soap, ConnectionPlace& place, char* buffer, size_t size)
{
    soap->errnum = 0;
    SOAP_SOCKET socket = SocketOf(soap);
    DWORD timeoutMs = TimeoutMs(soap->recv_timeout);
    Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs == INFINITE ? 0 : timeoutMs);
    for (;;) {
        if (!soap_valid_socket(socket))
            return 0;
        if (!place.signalTaken && !WaitReady(place, timeoutMs, until))
            return 0;
        place.signalTaken = false;
        int n = recv(socket, buffer, static_cast<int>(std::min<size_t>(size, INT_MAX)), 0);
        if (n > 0)
            return static_cast<size_t>(n);
        if (n == 0) {
            place.ended = true;
            return 0;
        }
        int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK) {
            soap->errnum = error;
            return 0;
        }
        // Woken by room to write, or by bytes a previous read took: the
        // socket re-reports when the next bytes arrive.
    }
}

int (*g_send)(struct soap*, const char*, size_t) = nullptr;

// When the client's part of the exchange must be done, for a write: an
// answer's first write starts the count of what the request left of it.
Clock::time_point WriteDeadline(ConnectionPlace& place)
{
    std::lock_guard<std::mutex> lock(g_placesLock);
    if (place.phase == Phase::Working && !place.answering) {
        place.answering = true;
        place.deadline = Clock::now() + place.left;
    }
    return place.deadline;
}

// Writes the whole answer, each piece within the send time-out and all of
// it within the exchange's deadline.
int WriteSocket(struct soap* soap, const char* bytes, size_t size)
{
    ConnectionPlace* place = PlaceOf(soap);
    if (!place)
        return g_send(soap, bytes, size);
    soap->errnum = 0;
    SOAP_SOCKET socket = soap_valid_socket(soap->sendsk) ? soap->sendsk : soap->socket;
    const DWORD timeoutMs = TimeoutMs(soap->send_timeout);
    const Clock::time_point deadline = WriteDeadline(*place);
    auto pieceUntil = [&] {
        if (timeoutMs == INFINITE)
            return deadline;
        return std::min(deadline, Clock::now() + std::chrono::milliseconds(timeoutMs));
    };
    Clock::time_point until = pieceUntil();
    while (size > 0) {
        if (!soap_valid_socket(socket) || Clock::now() >= deadline)
            return SOAP_EOF;
        int n = send(socket, bytes, static_cast<int>(std::min<size_t>(size, INT_MAX)), 0);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
            until = pieceUntil();
            continue;
        }
        int error = WSAGetLastError();
        if (n == 0 || error != WSAEWOULDBLOCK) {
            soap->errnum = error;
            return SOAP_EOF;
        }
        // No room: the socket reports when there is (or a read's bytes
        // woke the wait, and the send is simply tried again).
        place->signalTaken = true;
        if (!WaitReady(*place, 0, until))
            return SOAP_EOF;
    }
    return SOAP_OK;
}

size_t (*g_receive)(struct soap*, char*, size_t) = nullptr;

// What a request refused before it could be read whole is answered: the
// runtime would close such a connection without a word.
const char kRefusalAnswer[] =
    "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
    "Connection: close\r\n\r\n";

// Writes kRefusalAnswer to a socket that has written nothing yet: a few
// dozen bytes, which a new connection's send buffer always takes, so the
// send does not wait.
void SendRefusal(SOAP_SOCKET socket)
{
    if (soap_valid_socket(socket))
        send(socket, kRefusalAnswer, static_cast<int>(sizeof kRefusalAnswer - 1), 0);
}

// How long a request found past its deadline before anything of it was
// read (a connection's first, which waited in the listen queue with its
// connection) is still read: its client sent it as it connected, so it is
// all but here, and it is answered "503" rather than closed unanswered.
constexpr auto kLateReadTime = std::chrono::seconds(1);

// A request found past its deadline is not carried out (FinishReceive); it
// is read only to be answered "503". One whose deadline passed before any of
// it was read is waited for until kLateReadTime after that; one whose
// deadline passed while it arrived (a client that trickles it) gets what of
// it is already here and no more. A request still not whole then is
// answered "503" at once and its connection closed.
size_t ReceiveLate(struct soap* soap, ConnectionPlace& place, char* buffer, size_t size)
{
    Clock::time_point until;
    {
        std::lock_guard<std::mutex> lock(g_placesLock);
        const Clock::time_point now = Clock::now();
        if (!place.late) {
            place.late = true;
            place.lateUntil = place.phase == Phase::Waiting ? now + kLateReadTime : now;
        }
        until = place.lateUntil;
        soap->recv_timeout = ReceiveTimeout(until - now);
    }
    // With no time left, this takes what is already here and no more.
    size_t length = ReadSocket(soap, place, buffer, size);
    std::lock_guard<std::mutex> lock(g_placesLock);
    if (length > 0) {
        Arrived(place, buffer, length);
        return length;
    }
    // Given up on: a request begun is told so; a connection that sent
    // nothing is closed as an idle one is.
    if (place.phase == Phase::Reading && soap->errnum == 0 && !place.closed)
        SendRefusal(SocketOf(soap));
    return 0;
}

// Whether a read that waited until the exchange's deadline came back empty
// with the client still there (not closed, no error): the deadline passed.
bool TimedOutAtDeadline(struct soap* soap, const ConnectionPlace& place)
{
    std::lock_guard<std::mutex> lock(g_placesLock);
    return soap->errnum == 0 && !place.ended && !place.closed;
}

// Every read from the socket: it waits the idle time for a request's first
// byte, and never past the exchange's deadline (ReceiveLate). What arrives
// is counted and its elements' attributes too; a request larger than the
// service reads, or with an element holding too many attributes, is marked
// for refusal (ReceivedBytes answers it).
size_t Receive(struct soap* soap, char* buffer, size_t size)
{
    ConnectionPlace* place = PlaceOf(soap);
    if (!place)
        return g_receive(soap, buffer, size);
    bool untilDeadline = false;  // the wait below ends at the deadline
    {
        std::unique_lock<std::mutex> lock(g_placesLock);
        const Clock::time_point now = Clock::now();
        const bool idle = place->phase == Phase::Waiting &&
                          place->since + std::chrono::seconds(place->idleSeconds) <= now;
        if (idle) {
            soap->errnum = 0;  // a time-out, as the runtime's own read reports it
            return 0;
        }
        if (place->late || place->deadline <= now) {
            lock.unlock();
            return ReceiveLate(soap, *place, buffer, size);
        }
        Clock::time_point until = place->deadline;
        if (place->phase == Phase::Waiting)
            until = std::min(until, place->since + std::chrono::seconds(place->idleSeconds));
        untilDeadline = until == place->deadline;
        soap->recv_timeout = ReceiveTimeout(until - now);
    }
    size_t length = ReadSocket(soap, *place, buffer, size);
    if (length == 0) {
        // The deadline came during the wait: a request not yet begun may be
        // on its way still, one begun is answered "503" (ReceiveLate).
        if (untilDeadline && TimedOutAtDeadline(soap, *place))
            return ReceiveLate(soap, *place, buffer, size);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_placesLock);
    Arrived(*place, buffer, length);
    return length;
}

// The runtime hands on what it received (an error from here, unlike one
// from a read, reaches the client as a fault).
int ReceivedBytes(struct soap* soap, const char*, size_t)
{
    ConnectionPlace* place = PlaceOf(soap);
    if (!place)
        return SOAP_OK;
    const char* refusal;
    {
        std::lock_guard<std::mutex> lock(g_placesLock);
        refusal = place->refusal;
    }
    return refusal ? RefuseRequest(soap, refusal) : SOAP_OK;
}

// The request is in: the connection works on it, and what is left of the
// client's time waits for the answer, at least kLeastAnswerTime (a refusal
// decided at the deadline still reaches its client). The receive time-out is the idle time
// again, which the answer's keep-alive header announces. Bytes already read
// beyond the request (a client that sends its next request before this
// answer) are put aside for the next message.
void RequestRead(struct soap* soap)
{
    ConnectionPlace* place = PlaceOf(soap);
    if (!place)
        return;
    std::lock_guard<std::mutex> lock(g_placesLock);
    place->phase = Phase::Working;
    place->since = Clock::now();
    place->left = std::max<Clock::duration>(kLeastAnswerTime, place->deadline - place->since);
    ++place->requests;
    soap->recv_timeout = place->idleSeconds;
    bool plain = (soap->mode & SOAP_IO) != SOAP_IO_CHUNK && !(soap->mode & SOAP_ENC_ZLIB);
    if (plain && soap->keep_alive && soap->bufidx < soap->buflen)
        place->ahead.assign(soap->buf + soap->bufidx, soap->buflen - soap->bufidx);
}

// The whole request is read; nothing of it has been carried out. A
// connection closed to make room while its request was arriving all the
// same is not served (its client got no answer); one admitted beyond the
// places, or read after its deadline, is answered "503".
int FinishReceive(struct soap* soap)
{
    if (ConnectionPlace* place = PlaceOf(soap)) {
        std::unique_lock<std::mutex> lock(g_placesLock);
        if (place->closed)
            return SOAP_EOF;
        bool refusing = place->refusing || place->late || place->deadline <= Clock::now();
        lock.unlock();
        RequestRead(soap);
        if (refusing)
            return 503;
        return SOAP_OK;
    }
    return SOAP_OK;
}

// After each answer on a kept-alive connection: what the request allocated
// is freed before the next one.
int AnswerSent(struct soap* soap)
{
    soap_destroy(soap);
    soap_end(soap);
    return SOAP_OK;
}

int CloseSocket(struct soap* soap, SOAP_SOCKET socket)
{
    if (ConnectionPlace* place = PlaceOf(soap)) {
        std::lock_guard<std::mutex> lock(g_placesLock);
        if (place->socket == socket)
            place->socket = SOAP_INVALID_SOCKET;
    }
    return closesocket(socket);
}

// A request that announces more bytes than the service reads is refused
// before its body is read.
int (*g_parseHeader)(struct soap*, const char*, const char*) = nullptr;

int ParseHeader(struct soap* soap, const char* key, const char* value)
{
    if (!soap_tag_cmp(key, "Content-Length") && std::strtoull(value, nullptr, 10) > kMaxSoapMessageBytes)
        return RefuseRequest(soap, "the request is larger than the service reads");
    return g_parseHeader(soap, key, value);
}

// A place for a connection just accepted, which arrived no earlier than
// "arrived"; its thread owns it. False when the socket cannot report to an
// event (the connection is then dropped).
bool AddPlace(struct soap* connection, const SoapServerSettings& settings, bool refusing,
              Clock::time_point arrived)
{
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!ready)
        return false;
    // Non-blocking from here on, as the runtime made it; see ReadSocket.
    if (WSAEventSelect(connection->socket, ready, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        CloseHandle(ready);
        return false;
    }
    auto* place = new ConnectionPlace;
    place->socket = connection->socket;
    place->since = Clock::now();
    place->arrived = std::min(arrived, place->since);
    place->idleSeconds = settings.idleTimeout;
    place->requestSeconds = settings.requestTimeout;
    place->refusing = refusing;
    place->ready = ready;
    connection->user = place;
    std::lock_guard<std::mutex> lock(g_placesLock);
    g_places.push_back(place);
    return true;
}

void RemovePlace(struct soap* connection)
{
    ConnectionPlace* place = PlaceOf(connection);
    if (!place)
        return;
    {
        std::lock_guard<std::mutex> lock(g_placesLock);
        g_places.remove(place);
    }
    connection->user = nullptr;
    CloseHandle(place->ready);
    delete place;
}

// Requests nest a handful of levels deep.
constexpr unsigned int kMaxNestingLevel = 32;
// How long the runtime's accept waits for a connection the listener
// reported (one reset before it was taken is gone).
constexpr long kAcceptWaitMicroseconds = 200000;

void ApplySettings(struct soap& listener, const SoapServerSettings& settings)
{
    // Kept-alive connections: further requests on one follow the runtime's
    // rules ("Connection: close" or HTTP/1.0 end it) up to maxKeepAlive.
    // The runtime counts the requests after the first against its limit,
    // so it is given one less (and a limit of one is no keep-alive; its
    // zero would mean none).
    if (settings.maxKeepAlive > 1) {
        soap_set_mode(&listener, SOAP_IO_KEEPALIVE);
        listener.max_keep_alive = settings.maxKeepAlive - 1;
    }
    listener.recv_timeout = settings.ioTimeout;
    listener.send_timeout = settings.ioTimeout;
    // A client that trickles its request, or reads its answer byte by
    // byte, is cut off at its exchange's deadline (see ConnectionPlace).
    // The accept itself follows a wait of the server's own for a
    // connection (WaitForConnection), which keeps the accept time-out: the
    // runtime's accept only takes what waits, and gives up soon should it
    // have gone meanwhile.
    listener.accept_timeout = -static_cast<int>(kAcceptWaitMicroseconds);
    listener.fget = SoapWsdlGet;
    // No other socket may share the port while the server holds it.
    listener.bind_flags = SO_EXCLUSIVEADDRUSE;
    // The runtime counts every byte it reads, those of pipelined requests
    // that follow too (a read takes up to a buffer of them): its bound is a
    // backstop; each request's own size is checked in Arrived.
    listener.recv_maxlength = kMaxSoapMessageBytes + sizeof listener.buf;
    listener.maxlength = static_cast<long>(soapservice::kCommandTextSize - 1);
    listener.maxlevel = kMaxNestingLevel;
    // Copied into every connection's context.
    listener.fprepareinitrecv = PrepareReceive;
    g_receive = listener.frecv;
    listener.frecv = Receive;
    g_send = listener.fsend;
    listener.fsend = WriteSocket;
    listener.fpreparerecv = ReceivedBytes;
    listener.fpreparefinalrecv = FinishReceive;
    listener.fserveloop = AnswerSent;
    listener.fclosesocket = CloseSocket;
    g_parseHeader = listener.fparsehdr;
    listener.fparsehdr = ParseHeader;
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
    if (g_stopRequested.load())
        return false;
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

void StopSoapServer()
{
    g_stopRequested.store(true);
    // The server thread sees the request before each accept, and at least
    // every kConnectionLookMs while it waits; once it has ended, no
    // connection is added.
    while (g_state.load() != SoapServerState::Stopped)
        Sleep(10);
    {
        std::lock_guard<std::mutex> lock(g_placesLock);
        for (ConnectionPlace* place : g_places)
            if (!place->closed)
                ClosePlace(*place);
    }
    // Each ends within the exchange it is in: reads and writes wake at the
    // close, and no request takes the link any more (SoapServiceStopping).
    while (g_connections.load() != 0)
        Sleep(10);
    g_stopRequested.store(false);
}

bool SoapServiceStopping()
{
    return g_stopRequested.load();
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

int SoapServerBindError()
{
    return g_bindError.load();
}

int ActiveSoapConnections()
{
    return g_connections.load();
}

bool SoapRequestDeadline(const struct soap* soap, std::chrono::steady_clock::time_point& deadline)
{
    const ConnectionPlace* place = soap ? static_cast<const ConnectionPlace*>(soap->user) : nullptr;
    if (!place)
        return false;
    std::lock_guard<std::mutex> lock(g_placesLock);
    deadline = place->deadline;
    return true;
}

DWORD WINAPI SoapServerThread(LPVOID)
{
    SoapServerLoop();
    // A server that never listened (its bind failed) has not said so yet.
    SoapServerState starting = SoapServerState::Starting;
    g_state.compare_exchange_strong(starting, SoapServerState::Stopped);
    return 0;
}

namespace {

// Binds and listens on the settings' port; false when it cannot (the port is
// taken by another program, or cannot be bound): the server then ends
// without a word, and the next read-out tries again.
bool Listen(struct soap& listener, const SoapServerSettings& settings)
{
    const char* host = settings.host.empty() ? nullptr : settings.host.c_str();
    if (soap_valid_socket(soap_bind(&listener, host, settings.port, settings.backlog))) {
        g_bindError.store(0);
        return true;
    }
    g_bindError.store(listener.errnum ? listener.errnum : -1);
    return false;
}

// What became of the listening socket after a failed accept. An accept
// fails for one connection when its client reset it before it was taken (a
// client that closes with a zero linger), or when a socket option cannot be
// set on it: the listening socket then still listens. Closed (its handle no
// longer names a socket) it is gone.
enum class Listening { Yes, No, Gone };

Listening ListeningState(SOAP_SOCKET master)
{
    if (!soap_valid_socket(master))
        return Listening::Gone;
    BOOL listening = FALSE;
    int length = sizeof listening;
    if (getsockopt(master, SOL_SOCKET, SO_ACCEPTCONN, reinterpret_cast<char*>(&listening), &length) != 0)
        return WSAGetLastError() == WSAENOTSOCK ? Listening::Gone : Listening::No;
    return listening ? Listening::Yes : Listening::No;
}

// Errors of the connection being accepted, after which the next accept may
// follow at once; any other (no socket or memory left for the moment) is
// given a pause, so that the loop does not spin while it lasts.
// Under Wine an accept of a connection its client reset fails with
// WSAENOTCONN: given the pause, each reset held every other client back for
// it (20 clients beside one that kept resetting got 1 % of their answers).
bool IsConnectionError(int error)
{
    return error == WSAECONNRESET || error == WSAECONNABORTED || error == WSAETIMEDOUT || error == WSAENETRESET ||
           error == WSAEINTR || error == WSAEWOULDBLOCK || error == WSAENOTCONN;
}
constexpr DWORD kAcceptErrorPauseMs = 50;

enum class ListenEnd { TimedOut, SocketGone, NoCopy, Stopped };

// Whether a connection waits to be accepted within "waitMs": 1, 0, or -1
// when the listener cannot be asked (the accept then tells why).
int ConnectionWaits(SOAP_SOCKET master, DWORD waitMs)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(master, &readable);
    timeval wait = {static_cast<long>(waitMs / 1000), static_cast<long>(waitMs % 1000 * 1000)};
    int ready = select(0, &readable, nullptr, nullptr, &wait);
    return ready > 0 ? 1 : ready == 0 ? 0 : -1;
}

// How long one look for a connection waits.
constexpr DWORD kConnectionLookMs = 100;

// Waits until a connection waits to be accepted (true; also when the
// listener cannot be asked), or "quietSince" lies the accept time-out back
// (false). "noneWaiting" is set to the last moment at which none was seen
// waiting: whatever is accepted next arrived after it (see ArrivalBound).
bool WaitForConnection(SOAP_SOCKET master, int acceptTimeoutSeconds, Clock::time_point quietSince,
                       Clock::time_point& noneWaiting)
{
    for (;;) {
        if (g_stopRequested.load())
            return false;
        Clock::time_point look = Clock::now();
        if (ConnectionWaits(master, 0) != 0)
            return true;
        noneWaiting = look;
        DWORD waitMs = kConnectionLookMs;
        if (acceptTimeoutSeconds > 0) {
            auto left = quietSince + std::chrono::seconds(acceptTimeoutSeconds) - look;
            long long leftMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count();
            if (leftMs <= 0)
                return false;
            waitMs = static_cast<DWORD>(std::min<long long>(leftMs, kConnectionLookMs));
        }
        if (ConnectionWaits(master, waitMs) != 0)
            return true;
    }
}

// When a connection about to be accepted arrived, at the earliest. Its
// client counts its time from when it connected, which the service cannot
// learn: the connection may have waited in the listen queue (behind others,
// or while this thread was kept busy), and a request carried out on the
// client's whole time counted from the accept would come after the client
// had given up. Two bounds, the later of which is taken:
// - the last moment no connection was seen waiting;
// - the queue holds at most "backlog" + 1 connections and hands them out
//   in the order they came, so a connection taken off it had not yet come
//   when the one that many takes before it was taken.
// The first alone never moves while the queue never empties (clients
// reconnecting without a pause): every first request then ran past its
// deadline and was closed unanswered. The second keeps up with the queue.
class ArrivalBound {
public:
    explicit ArrivalBound(int backlog)
        : m_depth(static_cast<size_t>(std::max(backlog, 1)) + 1 + kQueueSlack)
    {
    }

    // A connection is about to be taken off the queue (just before the
    // call that takes it).
    void Taking() { m_taking = Clock::now(); }
    // It was taken (accepted, or failed after it had left the queue).
    void Taken()
    {
        m_taken.push_back(m_taking);
        if (m_taken.size() > m_depth)
            m_taken.pop_front();
    }
    // The earliest arrival of the connection being taken now.
    Clock::time_point Earliest(Clock::time_point noneWaiting) const
    {
        if (m_taken.size() < m_depth)
            return noneWaiting;
        return std::max(noneWaiting, m_taken.front());
    }

private:
    // The system may let a few more in than the backlog when connections
    // complete at the same moment on several processors.
    static constexpr size_t kQueueSlack = 16;
    size_t m_depth;
    Clock::time_point m_taking;
    std::deque<Clock::time_point> m_taken;  // the last m_depth takes, oldest first
};

// Errors of an accept after which the connection has left the listen queue
// (Wine takes a connection its client reset and then fails its accept with
// "not connected").
bool TookConnection(int error)
{
    return error == WSAENOTCONN || error == WSAECONNRESET || error == WSAECONNABORTED;
}

// A connection closed as it is accepted, every place busy: it is answered
// "503" without a thread of its own. What of its request is already here is
// read first (no more is waited for), so that the close does not reset the
// connection under the answer.
void TurnAway(SOAP_SOCKET socket)
{
    u_long nonBlocking = 1;
    if (!soap_valid_socket(socket) || ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return;
    char discard[4096];
    for (int reads = 0; reads < 4 && recv(socket, discard, sizeof discard, 0) > 0; ++reads) {
    }
    SendRefusal(socket);
    shutdown(socket, SD_SEND);
}

// Accepts connections and hands each to a connection thread until no
// connection came for the accept time-out, the listening socket is gone, or
// no context can be copied for a connection.
ListenEnd AcceptConnections(struct soap& listener, const SoapServerSettings& settings)
{
    Clock::time_point quietSince = Clock::now();
    Clock::time_point noneWaiting = quietSince;
    ArrivalBound arrivals(settings.backlog);
    Clock::time_point lastFailureSaid{};
    int failedAccepts = 0;
    for (;;) {
        if (!WaitForConnection(listener.master, settings.acceptTimeout, quietSince, noneWaiting)) {
            if (g_stopRequested.load())
                return ListenEnd::Stopped;
            std::printf("server timed out\n");
            std::fflush(stdout);
            return ListenEnd::TimedOut;
        }
        const Clock::time_point arrived = arrivals.Earliest(noneWaiting);
        arrivals.Taking();
        SOAP_SOCKET socket = soap_accept(&listener);
        if (soap_valid_socket(socket) || TookConnection(listener.errnum))
            arrivals.Taken();
        if (!soap_valid_socket(socket)) {
            if (listener.errnum == 0)
                continue;  // the connection went before it was taken
            // An error of the connection itself leaves the listener as it
            // was: it is not asked (clients that keep resetting would make
            // every question one more call to the system).
            const bool connectionError = IsConnectionError(listener.errnum);
            Listening state = connectionError ? Listening::Yes : ListeningState(listener.master);
            if (state != Listening::Yes) {
                soap_print_fault(&listener, stderr);
                // A closed handle's number may already name another socket
                // or file: it is not closed again.
                if (state == Listening::Gone)
                    listener.master = SOAP_INVALID_SOCKET;
                return ListenEnd::SocketGone;
            }
            // That connection is ended (the runtime closed it); the others
            // and the service go on. Said at most once a second, with how
            // many failed since.
            ++failedAccepts;
            const Clock::time_point now = Clock::now();
            if (lastFailureSaid == Clock::time_point{} || now - lastFailureSaid >= std::chrono::seconds(1)) {
                std::fprintf(stderr,
                             "web service: a connection failed as it was accepted (socket error %d; %d since the "
                             "last such line)\n",
                             listener.errnum, failedAccepts);
                lastFailureSaid = now;
                failedAccepts = 0;
            }
            if (!connectionError)
                Sleep(kAcceptErrorPauseMs);
            continue;
        }
        unsigned int ip = static_cast<unsigned int>(listener.ip);
        std::printf("accepts socket %d connection from IP %d.%d.%d.%d\n", static_cast<int>(socket),
                    static_cast<int>((ip >> 24) & 0xFF), static_cast<int>((ip >> 16) & 0xFF),
                    static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF));
        std::fflush(stdout);
        // Idle clients must not use up the program's threads, nor lock a
        // new client out: a place is made for it by closing the connection
        // that has waited longest for a request it has sent nothing of.
        // While every place is busy with a request, the new one is read and
        // answered "503"; only when those places are busy too is it
        // answered "503" at once, without a thread, and closed.
        Admission admission = Admit(settings);
        if (admission == Admission::Drop) {
            TurnAway(listener.socket);
            soap_force_closesock(&listener);
            continue;
        }
        struct soap* copy = soap_copy(&listener);
        if (!copy)
            return ListenEnd::NoCopy;
        g_connections.fetch_add(1);
        quietSince = Clock::now();
        if (!AddPlace(copy, settings, admission == Admission::Refuse, arrived) || !HandOver(copy)) {
            // No event or no thread for it: this connection is dropped, the
            // service goes on.
            RemovePlace(copy);
            g_connections.fetch_sub(1);
            soap_force_closesock(copy);
            soap_free(copy);
        }
    }
}

// Binding again after the listening socket vanished: a few tries a second
// apart, for a port that the system has not quite let go of yet.
constexpr int kRebindTries = 5;
constexpr DWORD kRebindPauseMs = 1000;

} // namespace

void SoapServerLoop()
{
    SoapServerSettings settings = GetSoapServerSettings();
    // Set once the listening socket vanished: a bind that fails then is
    // tried again, up to kRebindTries binds; a first bind that fails is
    // left to the next read-out.
    bool rebinding = false;
    int rebindTries = 0;
    while (!g_stopRequested.load()) {
        struct soap listener;
        soap_init(&listener);
        ApplySettings(listener, settings);
        if (rebinding)
            ++rebindTries;
        if (!Listen(listener, settings)) {
            soap_done(&listener);
            if (!rebinding || rebindTries >= kRebindTries) {
                g_state.store(SoapServerState::Stopped);
                return;
            }
            Sleep(kRebindPauseMs);
            continue;
        }
        g_state.store(SoapServerState::Listening);
        ListenEnd end = AcceptConnections(listener, settings);
        soap_done(&listener);
        if (end != ListenEnd::SocketGone)
            break;
        // The service must not stay down until the next read-out: it
        // listens again on its own.
        g_state.store(SoapServerState::Starting);
        rebinding = true;
        rebindTries = 0;
    }
    g_state.store(SoapServerState::Stopped);
}

DWORD WINAPI SoapConnectionThread(LPVOID context)
{
    struct soap* connection = static_cast<struct soap*>(context);
    soap_serve(connection);
    soap_destroy(connection);
    soap_end(connection);
    RemovePlace(connection);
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
    RequestRead(soap);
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
