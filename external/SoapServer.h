// SoapServer.h: the wall-control web service's server — one server thread
// that binds and accepts, and connection threads that each serve one
// accepted connection at a time with the message layer gSOAP generates from
// soap/WallService.h (a thread whose connection ended waits a minute for
// the next one before it ends); and the download of the service description
// on a GET of "/?wsdl". The eight operations are in SoapOperations.cpp.
//
// The start-up read-out calls StartSoapServer after every completed first
// stage; only one server runs at a time, so later calls while it runs start
// nothing. The server ends after an hour without a connection; the next
// read-out starts it again.
#pragma once

#include <windows.h>

#include <string>

struct soap;

// Where and how the server listens. The program keeps the defaults; tests
// put it on their own loopback address and shorten the time-outs.
struct SoapServerSettings {
    std::string host;           // empty: every local interface
    int port = 8087;
    int backlog = 100;
    int acceptTimeout = 3600;   // seconds without a connection before the server ends
    int ioTimeout = 60;         // seconds a receive or send, and a whole message, may take
    int maxKeepAlive = 100;     // requests on one kept-alive connection
    int maxConnections = 64;    // connections served at once; more are closed at once
};

void SetSoapServerSettings(const SoapServerSettings& settings);
SoapServerSettings GetSoapServerSettings();

// Starts the server thread unless a server already runs; true when it
// started one.
bool StartSoapServer();

enum class SoapServerState { Stopped, Starting, Listening };
SoapServerState GetSoapServerState();
// Waits until the server listens or has ended; true when it listens.
bool WaitForSoapServer(DWORD timeoutMs);
// Connections being served now.
int ActiveSoapConnections();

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
