// SoapMessageExtent.h: SoapMessageExtent, where one web-service request
// ends in the bytes a connection reads. A client on a kept-alive connection
// may send its next requests before the first is answered, and one read then
// holds the end of one request and the start of the next; the service's
// size and markup limits apply to each request on its own, so it must know
// which bytes are whose. An HTTP request ends after its header's
// Content-Length bytes of body; one without that length (chunked, or plain
// XML with no header) is taken to run to the end of what arrives, which is
// what a client that sends such a request one at a time gives. No Windows
// header: it builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>

namespace soapservice {

class SoapMessageExtent {
public:
    // A new message starts with the next byte fed.
    void Reset();

    // How many of the next "size" bytes belong to the current message; the
    // rest begin the next one (and 0 of them belong once it has ended).
    size_t Feed(const char* data, size_t size);

    // The message's last byte has been fed.
    bool Ended() const { return m_state == State::Ended; }

private:
    enum class State { Starting, Header, Body, Unbounded, Ended };

    // Ends a header line: the field it held is noted; an empty one ends the
    // header.
    void EndLine();

    State m_state = State::Starting;
    // The start of the current header line, enough to read the two fields
    // that decide the extent ("Content-Length", "Transfer-Encoding").
    static constexpr size_t kLineKept = 96;
    char m_line[kLineKept] = {};
    size_t m_lineLength = 0;
    bool m_lengthGiven = false;
    bool m_chunked = false;
    uint64_t m_length = 0;   // the announced body length, saturated
    uint64_t m_bodyLeft = 0;
};

} // namespace soapservice
