// MarkupParser.h: CKitMarkupParser, the tokenizer of the markup language. It
// reads UTF-16 text and hands out one token at a time (tags, attributes,
// text, white space, comment/CDATA/instruction data), decoding character
// entities and counting lines and columns for error texts. No Windows header.
#pragma once

#include <string>

class CKitMarkupParser {
public:
    enum Token {
        tokenError = -1,
        tokenEnd = 0,
        tokenStartTag = 1,
        tokenEndTag = 2,
        tokenAttribute = 3,
        tokenText = 4,
        tokenWhiteSpace = 5,
        tokenData = 6,
        tokenCommentStart = 7,
        tokenCommentEnd = 8,
        tokenCDataStart = 9,
        tokenCDataEnd = 10,
        tokenInstructionStart = 11,
        tokenInstructionEnd = 12,
    };

    CKitMarkupParser();
    virtual ~CKitMarkupParser();
    CKitMarkupParser(const CKitMarkupParser&) = delete;
    CKitMarkupParser& operator=(const CKitMarkupParser&) = delete;

    // UTF-16 input from begin up to (not including) end.
    void SetInput(const wchar_t* lpszBegin, const wchar_t* lpszEnd);
    int NextToken();
    // True when the first character that is not white space is '<'.
    bool SkipToRoot();
    // True when nothing is left to read.
    bool IsAtEnd() const { return !m_chPushBack && (!m_pInput || m_pInput >= m_pInputEnd); }

    const wchar_t* GetTagName() const { return m_szTagName; }
    const wchar_t* GetAttributeName() const { return m_szAttributeName; }
    const wchar_t* GetValue() const { return m_value.c_str(); }
    int GetValueLength() const { return static_cast<int>(m_value.size()); }
    int GetLine() const { return m_nLine; }
    int GetColumn() const { return m_nColumn; }
    // The code page of 8-bit input; the builder sets 65001 for encoding="utf-8".
    void SetCodePage(unsigned nCodePage) { m_nCodePage = nCodePage; }
    unsigned GetCodePage() const { return m_nCodePage; }

    static bool IsWhiteSpace(wchar_t ch) { return ch == 9 || ch == 10 || ch == 12 || ch == 13 || ch == 32; }

protected:
    // Decodes a numeric character reference (#65, #x41); 0 when it is none.
    virtual wchar_t ResolveEntity(const wchar_t* lpszName, int nLength);

private:
    enum State { stateContent, stateAttributes, stateComment, stateCData, stateInstruction };
    enum { kNameCapacity = 128, kMaxErrorLength = 1024, kDataChunk = 1023 };

    wchar_t ReadChar();
    void PushBack(wchar_t ch) { m_chPushBack = ch; }
    wchar_t SkipWhiteSpace();
    // The decoded character, or 0 when the text after '&' was kept literally.
    wchar_t ReadEntity();
    int Error(const wchar_t* lpszText);
    static void AppendName(wchar_t* buffer, int& nLength, wchar_t ch);

    int ReadContent();
    int ReadAttribute();
    int ReadSection(const wchar_t* lpszEnd, int nEndToken, bool bKeepWhiteSpace);

    State m_state = stateContent;
    std::wstring m_value;
    wchar_t m_szTagName[kNameCapacity] = {};
    int m_nTagNameLength = 0;
    wchar_t m_szAttributeName[kNameCapacity] = {};
    int m_nAttributeNameLength = 0;
    wchar_t m_chPushBack = 0;
    bool m_bEndSeen = false;
    int m_nLine = 0;
    int m_nColumn = 0;
    wchar_t m_chLast = 0;  // the last unit read from the input (carriage return + line feed is one line)
    unsigned m_nCodePage = 0;
    const wchar_t* m_pInputEnd = nullptr;
    const wchar_t* m_pInput = nullptr;
};
