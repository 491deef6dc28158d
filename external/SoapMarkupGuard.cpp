// SoapMarkupGuard.cpp: the per-element count of a request's attributes and
// namespace declarations.
#include "external/SoapMarkupGuard.h"

namespace soapservice {

namespace {
constexpr char kXmlns[] = "xmlns";
constexpr size_t kXmlnsLength = sizeof kXmlns - 1;
} // namespace

void SoapMarkupGuard::Reset()
{
    *this = SoapMarkupGuard();
}

bool SoapMarkupGuard::Feed(const char* data, size_t size)
{
    for (size_t i = 0; i < size && !m_refused; ++i) {
        char c = data[i];
        if (m_inBody) {
            m_refused = !Count(c);
            continue;
        }
        if (!m_started) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            m_started = true;
            if (c == '<') {  // plain XML, no HTTP header
                m_inBody = true;
                m_refused = !Count(c);
                continue;
            }
        }
        // The header ends at its first empty line ("\r\n" or "\n" alone).
        if (c == '\n') {
            m_inBody = m_lineLength == 0;
            m_lineLength = 0;
        } else if (c != '\r') {
            ++m_lineLength;
        }
    }
    return !m_refused;
}

bool SoapMarkupGuard::Count(char c)
{
    if (c == '<') {
        m_equalSigns = m_namespaces = m_xmlnsMatched = 0;
        return true;
    }
    if (c == '=' && ++m_equalSigns > kMaxAttributesPerElement)
        return false;
    if (c == kXmlns[m_xmlnsMatched]) {
        if (++m_xmlnsMatched == kXmlnsLength) {
            m_xmlnsMatched = 0;
            if (++m_namespaces > kMaxNamespacesPerElement)
                return false;
        }
    } else {
        m_xmlnsMatched = c == kXmlns[0] ? 1 : 0;
    }
    return true;
}

} // namespace soapservice
