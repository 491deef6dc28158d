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
#include <vector>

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

// Parses in a given context (its delegates are visible to the markup).
inline void ParseMarkupIn(CKitMarkupContext* pContext, const std::wstring& text, ParseResult& result) {
    CKitMarkupParser parser;
    parser.SetInput(text.c_str(), text.c_str() + text.size());
    CKitMarkupBuilder builder(pContext);
    result.root = builder.Parse(&parser);
    result.error = builder.GetLastError();
}

// A handler that writes "<name>:<event>" into a shared log; a handler made
// with bHandles sets the event handled.
class RecordingDelegate : public CKitMarkupDelegate {
public:
    RecordingDelegate(std::vector<std::wstring>* pLog, const wchar_t* lpszName, bool bHandles = false)
        : m_pLog(pLog), m_name(lpszName), m_bHandles(bHandles) {}
    void Invoke(CKitMarkupObject*, CKitMarkupRoutedEventArgs* pArgs) override {
        m_pLog->push_back(m_name + L":" + pArgs->GetRoutedEvent()->GetName());
        if (m_bHandles) pArgs->SetHandled();
    }

private:
    std::vector<std::wstring>* m_pLog;
    std::wstring m_name;
    bool m_bHandles;
};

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
