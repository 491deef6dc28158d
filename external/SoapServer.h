// SoapServer.h: the wall-control web service's server — one server thread
// that binds and accepts, and connection threads that each serve one
// accepted connection at a time with the message layer gSOAP generates from
// soap/WallService.h (a thread whose connection ended waits a minute for
// the next one before it ends); and the download of the service description
// on a GET of "/?wsdl". The eight operations are in SoapOperations.cpp.
//
// Connections are kept alive between requests (up to 100 on one), so a
// client that sends many pays for one connection. The service stays
// available to a new client whatever others do: a connection may wait only
// a few seconds for a request's first byte and a bounded time for the whole
// exchange, a request is refused once it is larger than any of the eight
// operations needs or one of its elements holds too many attributes, and
// when every place is taken the connection that has waited longest without
// having sent anything of a request is closed to make room. A request once
// read is never dropped: it is carried out and answered, or, while every
// place is busy with a request, when its deadline passed before it was in
// (a connection that waited long to be accepted: its request is still read
// for a second, to be told so) or while it waited for the device link
// behind others (SoapLinkTurns.h), answered "503" and not carried out.
//
// The start-up read-out calls StartSoapServer after every completed first
// stage; only one server runs at a time, so later calls while it runs start
// nothing. The shutdown stops it (StopSoapServer). The server ends after an hour without a connection; the next
// read-out starts it again. An accept that fails for one connection (its
// client reset it before it was taken) ends that connection only; should the
// listening socket itself be gone, the server binds its port again at once.
// A server that cannot bind its port (another program holds it) ends
// silently; the next read-out tries again.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

struct soap;

// Where and how the server listens. The program keeps the defaults; tests
// put it on their own loopback address and shorten the time-outs.
struct SoapServerSettings {
    std::string host;           // empty: every local interface
    int port = 8087;
    int backlog = 100;
    int acceptTimeout = 3600;   // seconds without a connection before the server ends
    int ioTimeout = 60;         // seconds one receive or send may take
    int idleTimeout = 5;        // seconds a connection may wait for a request's first byte
    // Seconds the client has for each exchange, from the start of the wait
    // for its request (for a connection's first, from the connection's
    // arrival, before it was accepted, as far as the listen queue tells):
    // for the request to arrive, to take its turn on the device link (a
    // request past it is answered "503" and not carried out) and for its
    // answer to go (the device exchange itself not counted; an answer has a
    // second at least).
    int requestTimeout = 10;
    int maxKeepAlive = 100;     // requests on one kept-alive connection
    // Connections served at once. A further one takes the place of the
    // connection that has waited longest without having sent anything of a
    // request; while every one has a request in hand, it is refused.
    int maxConnections = 64;
    // Connections refused at once: each is read and answered "503". Beyond
    // them a new connection is answered "503" by the server thread as it is
    // accepted, and closed.
    int maxRefusals = 16;
};

void SetSoapServerSettings(const SoapServerSettings& settings);
SoapServerSettings GetSoapServerSettings();

// Starts the server thread unless a server already runs; true when it
// started one.
bool StartSoapServer();

// Stops the service, as the program's shutdown does before it deletes the
// communication manager: the server stops listening, every connection is
// closed, and this returns once no connection thread is at work (an
// exchange with the device under way ends first). A later StartSoapServer
// starts it again. Not called from a connection thread.
void StopSoapServer();
// True while StopSoapServer runs: a request no longer takes the device link.
bool SoapServiceStopping();

enum class SoapServerState { Stopped, Starting, Listening };
SoapServerState GetSoapServerState();
// Waits until the server listens or has ended; true when it listens.
bool WaitForSoapServer(DWORD timeoutMs);
// The socket error of the last start's bind (or of making its socket); 0
// when it listened.
int SoapServerBindError();
// Connection threads at work now (a closed connection's thread counts until
// it has ended).
int ActiveSoapConnections();
// When the request being served on a connection must have taken the device
// link by: its exchange's deadline. False (the time unchanged) for a context
// that is not a connection of the server.
bool SoapRequestDeadline(const struct soap* soap, std::chrono::steady_clock::time_point& deadline);
// The largest message the service reads; a larger one is refused.
constexpr unsigned kMaxSoapMessageBytes = 8 * 1024;

// The server thread's procedure: runs SoapServerLoop, returns 0.
DWORD WINAPI SoapServerThread(LPVOID unused);
// Binds, accepts and dispatches until the server ends.
void SoapServerLoop();
// Serves one accepted connection; owns the context copy made for it and
// frees it; returns 0.
DWORD WINAPI SoapConnectionThread(LPVOID context);
// The GET handler: "ns.wsdl" from the current folder for a path whose text
// from its first "?" is exactly "?wsdl".
int SoapWsdlGet(struct soap* soap);
