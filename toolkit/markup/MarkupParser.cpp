// MarkupParser.cpp: the tokenizer's state machine (content, attributes,
// comment, CDATA, processing instruction) and entity decoding.
#include "toolkit/markup/MarkupParser.h"

#include <cstdint>
#include <cwchar>

namespace {

// The result is 0 to 15, or -1 for anything else. ScanInteger uses it for each base and stops at
// -1 or at a digit the base does not allow, such as 8 in octal.
int HexDigit(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}

// The formatted scan's reading of "%x" (nBase 16) or "%i" (nBase 0: a
// leading 0x is hexadecimal, a leading 0 octal, else decimal). Only the low
// bits are used, so the value wraps instead of overflowing.
bool ScanInteger(const wchar_t* p, int nBase, uint32_t& nValue) {
    while (CKitMarkupParser::IsWhiteSpace(*p) || *p == 11) ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+') negative = (*p++ == L'-');
    // The prefix is skipped only when a hexadecimal digit follows it. Otherwise the 0 is read as
    // the number and the scan stops at the x.
    if (nBase == 16 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexDigit(p[2]) >= 0) p += 2;
    if (nBase == 0) {
        if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexDigit(p[2]) >= 0) {
            nBase = 16;
            p += 2;
        } else if (p[0] == L'0') {
            // The leading 0 is not skipped. It counts as a digit, so a lone "0" succeeds with the
            // value 0.
            nBase = 8;
        } else {
            nBase = 10;
        }
    }
    uint32_t value = 0;
    int digits = 0;
    // "41" in base 16 gives 4, then 4 * 16 + 1 = 65. Whatever follows the digits is ignored, so
    // "65z" also reads as 65; only a text with no digit at all fails.
    for (;; ++p, ++digits) {
        int d = HexDigit(*p);
        if (d < 0 || d >= nBase) break;
        value = value * static_cast<uint32_t>(nBase) + static_cast<uint32_t>(d);
    }
    if (digits == 0) return false;
    // Negation wraps modulo 2^32: "-1" gives 0xFFFFFFFF, which ResolveEntity cuts down to 0xFFFF.
    nValue = negative ? 0u - value : value;
    return true;
}

}  // namespace

CKitMarkupParser::CKitMarkupParser() { m_value.reserve(kMaxErrorLength); }

CKitMarkupParser::~CKitMarkupParser() = default;

// Only the two pointers are kept, so the text must stay alive while tokens are read. The state,
// the line and column counts and a pushed-back character carry over from earlier input.
void CKitMarkupParser::SetInput(const wchar_t* lpszBegin, const wchar_t* lpszEnd) {
    m_pInput = lpszBegin;
    m_pInputEnd = lpszEnd;
}

wchar_t CKitMarkupParser::ReadChar() {
    // There is room for one pushed-back unit. It was counted when first read, so it returns
    // without touching the line and column. Since 0 means an empty slot, pushing back the 0 of the
    // end of input has no effect.
    if (m_chPushBack) {
        wchar_t ch = m_chPushBack;
        m_chPushBack = 0;
        return ch;
    }
    if (!m_pInput || m_pInput >= m_pInputEnd) return 0;
    wchar_t ch = *m_pInput++;
    if (ch == 0) {
        // A 0 unit ends the input, whatever follows it.
        m_pInput = m_pInputEnd;
        return 0;
    }
    // Both counts start at 0. The column is raised before the test for a line break, so the break
    // resets it to 0 and the first unit of the next line is in column 1.
    m_nColumn++;
    if (ch == 13 || ch == 10) {
        // A carriage return followed by a line feed ends one line, not two.
        if (!(ch == 10 && m_chLast == 13)) m_nLine++;
        m_nColumn = 0;
    }
    m_chLast = ch;
    return ch;
}

wchar_t CKitMarkupParser::SkipWhiteSpace() {
    wchar_t ch;
    do {
        ch = ReadChar();
    } while (ch && IsWhiteSpace(ch));
    return ch;
}

// On success the '<' is pushed back, so the next NextToken call starts with the root tag. On
// failure the character just read stays consumed.
bool CKitMarkupParser::SkipToRoot() {
    wchar_t ch = SkipWhiteSpace();
    if (ch != L'<') return false;
    PushBack(ch);
    return true;
}

int CKitMarkupParser::Error(const wchar_t* lpszText) {
    // The message replaces the token's text, so the caller fetches it with GetValue after
    // tokenError.
    m_value.assign(lpszText, wcsnlen(lpszText, kMaxErrorLength - 1));
    return tokenError;
}

void CKitMarkupParser::AppendName(wchar_t* buffer, int& nLength, wchar_t ch) {
    // Names longer than the buffer keep their first 127 units.
    if (nLength < kNameCapacity - 1) buffer[nLength++] = ch;
    buffer[nLength] = 0;
}

// The state left by the previous token picks the reader. ReadContent switches to attributes or to
// a section, and those readers switch back to content at their end. <a b="1">x</a> gives a start
// tag, an attribute, a text and an end tag.
int CKitMarkupParser::NextToken() {
    switch (m_state) {
    case stateAttributes:
        return ReadAttribute();
    case stateComment:
        return ReadSection(L"-->", tokenCommentEnd, true);
    case stateCData:
        return ReadSection(L"]]>", tokenCDataEnd, true);
    case stateInstruction:
        return ReadSection(L"?>", tokenInstructionEnd, false);
    case stateContent:
    default:
        return ReadContent();
    }
}

int CKitMarkupParser::ReadContent() {
    wchar_t ch = ReadChar();
    m_value.clear();
    if (!ch) return tokenEnd;
    if (ch == L'<') {
        m_nTagNameLength = 0;
        m_szTagName[0] = 0;
        ch = ReadChar();
        bool bEndTag = false;
        if (ch == L'/') {
            bEndTag = true;
            ch = ReadChar();
        } else if (ch == L'?') {
            m_state = stateInstruction;
            m_bEndSeen = false;
            return tokenInstructionStart;
        }
        int nRead = 0;
        while (ch && !IsWhiteSpace(ch) && ch != L'/' && ch != L'>') {
            AppendName(m_szTagName, m_nTagNameLength, ch);
            ++nRead;
            // Testing right at the third unit, and at the eighth for CDATA, keeps data that
            // follows without a space, as in <!--x-->, out of the tag name.
            if (nRead == 3 && wcscmp(m_szTagName, L"!--") == 0) {
                m_state = stateComment;
                m_bEndSeen = false;
                return tokenCommentStart;
            }
            if (nRead == 8 && wcscmp(m_szTagName, L"![CDATA[") == 0) {
                m_state = stateCData;
                m_bEndSeen = false;
                return tokenCDataStart;
            }
            ch = ReadChar();
        }
        if (ch && IsWhiteSpace(ch)) ch = SkipWhiteSpace();
        if (!ch) return Error(L"Unexpected end of file has occurred.");
        if (bEndTag) {
            if (ch != L'>') return Error(L"Unexpected token. The expected token is '>'");
            return tokenEndTag;
        }
        // The unit may be '>', '/' or the first letter of an attribute name, and ReadAttribute has
        // to see it again to tell these apart.
        PushBack(ch);
        m_state = stateAttributes;
        return tokenStartTag;
    }

    bool bWhiteSpace;
    if (ch == L'&') {
        // A decoded reference counts as text even when it stands for a space, so &#32; is never
        // reported as white space. A result of 0 means ReadEntity has already put the literal text
        // into m_value.
        ch = ReadEntity();
        bWhiteSpace = false;
    } else {
        bWhiteSpace = IsWhiteSpace(ch);
    }
    for (;;) {
        if (ch) m_value += ch;
        ch = ReadChar();
        if (!ch) break;
        // A run also ends before '&', so one stretch of text can arrive as several tokens: a&lt;b
        // gives "a", then "<b".
        if (ch == L'<' || ch == L'&' || IsWhiteSpace(ch) != bWhiteSpace) {
            PushBack(ch);
            break;
        }
    }
    if (m_value.empty()) return tokenEnd;
    return bWhiteSpace ? tokenWhiteSpace : tokenText;
}

int CKitMarkupParser::ReadAttribute() {
    wchar_t ch = SkipWhiteSpace();
    // The '>' of a start tag makes no token of its own; the call goes straight on to the first
    // token of the content.
    if (ch == L'>') {
        m_state = stateContent;
        return ReadContent();
    }
    if (ch == L'/') {
        ch = ReadChar();
        // A self-closing tag reports its end here, with the start tag's name still in m_szTagName.
        if (ch == L'>') {
            m_state = stateContent;
            return tokenEndTag;
        }
        PushBack(ch);
        return Error(L"Unexpected token. The expected token is '>'");
    }
    m_nAttributeNameLength = 0;
    m_szAttributeName[0] = 0;
    m_value.clear();
    while (ch != L'=') {
        if (!ch) return tokenEnd;
        if (ch == L'>') return Error(L"'>' is an unexpected token. The expected token is '='");
        if (ch == L'<') return Error(L"'<' is an unexpected token. The expected token is '='");
        if (IsWhiteSpace(ch)) {
            ch = SkipWhiteSpace();
            if (ch != L'=') return Error(L"Unexpected token. The expected token is '='");
            break;
        }
        AppendName(m_szAttributeName, m_nAttributeNameLength, ch);
        ch = ReadChar();
    }
    const wchar_t* kQuoteError = L"Unexpected token. The expected token is '\"' or '''";
    wchar_t chQuote = SkipWhiteSpace();
    if (chQuote != L'"' && chQuote != L'\'') return Error(kQuoteError);
    for (;;) {
        ch = ReadChar();
        if (!ch) return Error(kQuoteError);
        if (ch == chQuote) return tokenAttribute;
        // The decoded character is appended without being compared with chQuote, so &quot; can
        // stand inside a value in double quotes.
        if (ch == L'&') ch = ReadEntity();
        if (ch) m_value += ch;
    }
}

int CKitMarkupParser::ReadSection(const wchar_t* lpszEnd, int nEndToken, bool bKeepWhiteSpace) {
    // The end of a section takes two calls: the first returns the data before the terminator and
    // sets m_bEndSeen, the second returns the end token. An empty comment <!----> therefore still
    // gives one empty data token.
    if (m_bEndSeen) {
        m_bEndSeen = false;
        m_state = stateContent;
        return nEndToken;
    }
    m_value.clear();
    size_t nEnd = wcslen(lpszEnd);
    // One token covers at most kDataChunk units read, dropped white space included, so a long
    // section arrives as several data tokens.
    for (int nRead = 0; nRead < kDataChunk;) {
        wchar_t ch = ReadChar();
        if (!ch) return tokenEnd;
        ++nRead;
        // White space is dropped from instructions: xml version="1.0" is handed out as
        // xmlversion="1.0".
        if (!bKeepWhiteSpace && IsWhiteSpace(ch)) continue;
        m_value += ch;
        if (m_value.size() >= nEnd && m_value.compare(m_value.size() - nEnd, nEnd, lpszEnd) == 0) {
            m_value.resize(m_value.size() - nEnd);
            m_bEndSeen = true;
            return tokenData;
        }
    }
    return tokenData;
}

wchar_t CKitMarkupParser::ReadEntity() {
    wchar_t szName[32];
    int nLength = 0;
    wchar_t ch = 0;
    bool bTerminated = false;
    // The limit leaves room for the closing 0. A name of 31 units ends the loop before its ';' is
    // read, so the longest name that can be decoded has 30.
    while (nLength < 31) {
        ch = ReadChar();
        if (!ch) break;
        if (ch == L';') {
            bTerminated = true;
            break;
        }
        szName[nLength++] = ch;
    }
    szName[nLength] = 0;
    if (bTerminated) {
        static const struct {
            const wchar_t* name;
            wchar_t ch;
        } kNamed[] = {{L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"apos", L'\''}, {L"quot", L'"'}};
        for (const auto& entry : kNamed) {
            if (wcscmp(szName, entry.name) == 0) return entry.ch;
        }
        if (wchar_t decoded = ResolveEntity(szName, nLength)) return decoded;
    }
    // Not an entity: it stays in the text as it was written (without making
    // up a ';' when the end of the input or the length limit cut it short).
    m_value += L'&';
    m_value.append(szName, static_cast<size_t>(nLength));
    if (bTerminated) m_value += L';';
    return 0;
}

wchar_t CKitMarkupParser::ResolveEntity(const wchar_t* lpszName, int nLength) {
    if (nLength < 1 || lpszName[0] != L'#') return 0;
    uint32_t value = 0;
    // #x41 is scanned as hexadecimal and #65 as decimal, both giving 65. Base 0 also makes #010
    // octal, that is 8. #X41 has no digit where the scan begins, so it is no reference.
    bool ok = (lpszName[1] == L'x' && nLength > 2) ? ScanInteger(lpszName + 2, 16, value)
                                                   : ScanInteger(lpszName + 1, 0, value);
    if (!ok) return 0;
    // Only one UTF-16 unit is returned. A reference whose low 16 bits are 0, such as &#0;, looks
    // like a failure to ReadEntity and stays in the text as written.
    return static_cast<wchar_t>(value & 0xFFFFu);
}
