// markup_test_support.h: what the markup tests share: a fixture that runs the
// type start-up once, a markup object that counts its destructions, and a
// one-call parse. No Windows header (the tests also run natively).
#pragma once

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"
#include "toolkit/markup/MarkupValues.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

class MarkupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitializeMarkupTypes(); }
};

// A markup object (reporting the object type) that counts destructions.
class CountingObject : public CKitMarkupObject {
public:
    explicit CountingObject(int* pDestroyed) : m_pDestroyed(pDestroyed) {}
    ~CountingObject() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// The result of parsing one markup text in a fresh context.
struct ParseResult {
    CKitMarkupObject* root = nullptr;
    std::wstring error;
    ParseResult() = default;
    ParseResult(const ParseResult&) = delete;
    ParseResult& operator=(const ParseResult&) = delete;
    ~ParseResult() {
        if (root) root->Release();
    }
};

inline void ParseMarkup(const std::wstring& text, ParseResult& result, CKitMarkupBuilder* pBuilder = nullptr) {
    CKitMarkupContext* pContext = new CKitMarkupContext();
    {
        CKitMarkupParser parser;
        parser.SetInput(text.c_str(), text.c_str() + text.size());
        CKitMarkupBuilder own(pContext);
        CKitMarkupBuilder* pUsed = pBuilder ? pBuilder : &own;
        result.root = pUsed->Parse(&parser);
        result.error = pUsed->GetLastError();
    }
    pContext->Release();
}

inline std::wstring StringOf(CKitMarkupObject* pObject) {
    auto* pString = MarkupCast<CKitMarkupString>(pObject);
    return pString ? std::wstring(pString->GetValue(), static_cast<size_t>(pString->GetLength())) : L"<not a string>";
}

// Narrow text of a wide one, for failure messages.
inline std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) out += ch < 128 ? static_cast<char>(ch) : '?';
    return out;
}
