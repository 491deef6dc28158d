// SoapMarkupGuard.h: SoapMarkupGuard, a count of the attributes and namespace
// declarations of each element of a web-service request, kept while the
// request arrives. The XML reader's cost grows with the square of an
// element's attributes (one hostile element of 200,000 costs tens of seconds
// of processor time), and the reader itself has no limit on them; the
// service refuses such a request at its first bytes instead. No Windows
// header: it builds natively too.
#pragma once

#include <cstddef>

namespace soapservice {

// The most any element of the eight operations' requests needs is an
// envelope with a handful of namespace declarations.
inline constexpr size_t kMaxAttributesPerElement = 32;
inline constexpr size_t kMaxNamespacesPerElement = 16;

class SoapMarkupGuard {
public:
    // A new message starts: its HTTP header comes first (a message that
    // starts with "<" has none).
    void Reset();

    // Scans the next bytes of the message; false once an element has held
    // more than the limits (and for every call after that).
    bool Feed(const char* data, size_t size);

private:
    // An element is counted from its "<" to the next "<": attribute values
    // cannot hold a "<", so no attribute escapes the count whatever quotes
    // or ">" a value holds.
    bool Count(char c);

    bool m_inBody = false;
    bool m_started = false;      // a byte other than a blank has come
    size_t m_lineLength = 0;     // header characters since the last line feed
    size_t m_equalSigns = 0;     // "=" in the current element: its attributes
    size_t m_namespaces = 0;     // "xmlns" in the current element
    size_t m_xmlnsMatched = 0;   // characters of "xmlns" matched so far
    bool m_refused = false;
};

} // namespace soapservice
