// SoapMessageExtent.cpp: the end of one web-service request among the bytes
// a kept-alive connection reads.
#include "external/SoapMessageExtent.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace soapservice {

namespace {

// The field's value when "line" is "name:" (any case) followed by it.
const char* FieldValue(const char* line, size_t length, const char* name)
{
    size_t nameLength = std::strlen(name);
    if (length <= nameLength || line[nameLength] != ':')
        return nullptr;
    for (size_t i = 0; i < nameLength; ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != name[i])
            return nullptr;
    }
    return line + nameLength + 1;
}

bool HoldsWord(const char* text, const char* end, const char* word)
{
    size_t wordLength = std::strlen(word);
    for (const char* at = text; at + wordLength <= end; ++at) {
        size_t i = 0;
        while (i < wordLength && std::tolower(static_cast<unsigned char>(at[i])) == word[i])
            ++i;
        if (i == wordLength)
            return true;
    }
    return false;
}

} // namespace

void SoapMessageExtent::Reset()
{
    *this = SoapMessageExtent();
}

size_t SoapMessageExtent::Feed(const char* data, size_t size)
{
    size_t used = 0;
    while (used < size) {
        switch (m_state) {
        case State::Ended:
            return used;
        case State::Unbounded:
            return size;
        case State::Body: {
            size_t take = static_cast<size_t>(std::min<uint64_t>(m_bodyLeft, size - used));
            used += take;
            m_bodyLeft -= take;
            if (m_bodyLeft == 0)
                m_state = State::Ended;
            break;
        }
        case State::Starting: {
            // Blank lines a client leaves between requests belong to the
            // one that follows; "<" first is plain XML with no header.
            char c = data[used];
            if (c == '<') {
                m_state = State::Unbounded;
                break;
            }
            ++used;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                m_state = State::Header;
                m_line[m_lineLength++] = c;
            }
            break;
        }
        case State::Header: {
            char c = data[used++];
            if (c == '\n')
                EndLine();
            else if (c != '\r' && m_lineLength < kLineKept)
                m_line[m_lineLength++] = c;
            break;
        }
        }
    }
    return used;
}

void SoapMessageExtent::EndLine()
{
    const char* end = m_line + m_lineLength;
    if (m_lineLength == 0) {
        if (m_chunked || !m_lengthGiven)
            m_state = State::Unbounded;
        else if (m_length == 0)
            m_state = State::Ended;
        else {
            m_bodyLeft = m_length;
            m_state = State::Body;
        }
        return;
    }
    if (const char* value = FieldValue(m_line, m_lineLength, "content-length")) {
        while (value < end && (*value == ' ' || *value == '\t'))
            ++value;
        // A length the service would never read is as good as endless: the
        // size limit refuses the request either way.
        uint64_t length = 0;
        bool digits = false;
        for (; value < end && *value >= '0' && *value <= '9'; ++value) {
            digits = true;
            length = length > UINT64_MAX / 16 ? UINT64_MAX / 16 : length * 10 + static_cast<uint64_t>(*value - '0');
        }
        if (digits) {
            m_lengthGiven = true;
            m_length = length;
        }
    } else if (const char* coding = FieldValue(m_line, m_lineLength, "transfer-encoding")) {
        m_chunked = m_chunked || HoldsWord(coding, end, "chunked");
    }
    m_lineLength = 0;
}

} // namespace soapservice
