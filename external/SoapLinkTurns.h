// SoapLinkTurns.h: the web service's requests take the device link in turn,
// in the order they asked for it, each waiting no longer than its exchange's
// deadline. A request whose deadline passes while it waits is answered "503"
// and not carried out: its client may have given up on it by then, and a
// command the client no longer waits for must not reach the processor.
#pragma once

#include <chrono>

class CLinkLock;
struct soap;

namespace soapservice {

// Waits for "link" behind the requests that asked before, at most until
// "deadline"; true with the link held (GiveLinkTurnBack lets it go), false
// when the deadline came first. Only the first in line waits on the link
// itself, beside the program's other users of it.
bool TakeLinkTurn(CLinkLock& link, std::chrono::steady_clock::time_point deadline);
void GiveLinkTurnBack(CLinkLock& link);

} // namespace soapservice

// Holds the device link for the request being served on a connection of the
// web service, for a scope, if it came before the request's deadline.
class CSoapLinkTurn {
public:
    explicit CSoapLinkTurn(struct soap* soap);
    ~CSoapLinkTurn();
    CSoapLinkTurn(const CSoapLinkTurn&) = delete;
    CSoapLinkTurn& operator=(const CSoapLinkTurn&) = delete;

    // False: the deadline passed first; the operation answers "503".
    bool Held() const { return m_held; }

private:
    CLinkLock& m_link;
    bool m_held = false;
};
