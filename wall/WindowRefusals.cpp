// WindowRefusals.cpp: the operator's message of refused window changes.
#include "wall/WindowRefusals.h"

#include "app/LanguageText.h"
#include "link/CommunicateManagerWall.h"

#include <algorithm>

namespace {

// The processor's codes after "RTER" for a window it will not show there.
constexpr int kErrorOutsideActiveArea = 3;
constexpr int kErrorCardOverloaded = 4;

CString Text(const char* key) { return GetLanguageText("DrawWndObj", key); }

CString WithNumber(const char* key, int number)
{
    CString text;
    text.Format(Text(key), number);
    return text;
}

} // namespace

CString WindowRefusalReason(const WindowCommandAnswer& answer)
{
    if (answer.notSupported)
        return Text("strRefusedUnsupported");
    switch (answer.errorCode) {
    case 0:
        return Text("strRefusedAnswer");
    case kErrorOutsideActiveArea:
        return WithNumber("strRefusedArea", answer.errorCode);
    case kErrorCardOverloaded:
        return WithNumber("strRefusedLayers", answer.errorCode);
    default:
        return WithNumber("strRefusedError", answer.errorCode);
    }
}

void CWindowRefusalNotice::Note(const CString& reason)
{
    ++m_count;
    if (std::find(m_reasons.begin(), m_reasons.end(), reason) == m_reasons.end())
        m_reasons.push_back(reason);
}

CString CWindowRefusalNotice::Take()
{
    CString message;
    if (m_count == 0)
        return message;
    for (const CString& reason : m_reasons)
        message += reason + L"\n";
    if (m_count > 1)
        message += WithNumber("strRefusedCount", m_count) + L"\n";
    message += Text("strRefusedBack");
    m_reasons.clear();
    m_count = 0;
    return message;
}
