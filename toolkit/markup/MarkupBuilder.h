// MarkupBuilder.h: CKitMarkupBuilder turns the parser's tokens into a tree of
// markup objects: elements from tags, property values from attributes and
// property elements, markup extensions ({x:Static}, {StaticResource},
// {x:Type}), and one error text with line and position. No Windows header.
#pragma once

#include "toolkit/markup/MarkupObject.h"

#include <string>
#include <vector>

class CKitMarkupContext;
class CKitMarkupParser;

class CKitMarkupBuilder {
public:
    explicit CKitMarkupBuilder(CKitMarkupContext* pContext);
    virtual ~CKitMarkupBuilder();
    CKitMarkupBuilder(const CKitMarkupBuilder&) = delete;
    CKitMarkupBuilder& operator=(const CKitMarkupBuilder&) = delete;

    // The root element with one reference (the caller's), or null; the last
    // error text tells why.
    CKitMarkupObject* Parse(CKitMarkupParser* pParser);
    const wchar_t* GetLastError() const { return m_strLastError.c_str(); }
    CKitMarkupContext* GetContext() const { return m_pContext; }

    // The value for a property made from another object (one new reference);
    // throws the builder exception when nothing converts it. The caller
    // keeps (and releases) pValue.
    CKitMarkupObject* ConvertValue(CKitMarkupDependencyProperty* pProperty, CKitMarkupObject* pValue);
    CKitMarkupObject* CreateObjectByTag(const wchar_t* lpszTag);
    CKitMarkupDependencyProperty* FindAttributeProperty(const CKitMarkupType* pType, const wchar_t* lpszName);
    [[noreturn]] static void ThrowBuilderException(const wchar_t* lpszMessage);

    // The system colour operations of markup extensions; each returns one
    // more reference on the cached object. nIndex is 0 to 30.
    CKitMarkupObject* GetSystemColorBrush(int nIndex);
    CKitMarkupObject* GetSystemColor(int nIndex);
    CKitMarkupObject* GetSystemBrushKey(int nIndex);
    CKitMarkupObject* GetSystemColorKey(int nIndex);

    static constexpr int kSystemColorCount = 31;
    // Markup extensions nested in one attribute ({StaticResource {...}}).
    static constexpr int kMaxExtensionDepth = 8;

private:
    void ReleaseStack();
    void FlushText(CKitMarkupObject* pElement);
    void OnStartTag();
    void OnAttribute();
    void OnText();
    void OnEndTag();
    CKitMarkupObject* ReadAttributeValue(const wchar_t* lpszText);
    CKitMarkupObject* ResolveExtension(const wchar_t* lpszText);
    CKitMarkupObject* ResolveStatic(const std::wstring& member);
    CKitMarkupObject* ResolveResource(const wchar_t* lpszKey);
    CKitMarkupObject* GetCachedSystemObject(int nBlock, int nIndex);
    void AppendText(const wchar_t* lpszText, size_t nLength);

    std::wstring m_strLastError;
    CKitMarkupContext* m_pContext;
    CKitMarkupObject** m_pSystemColors = nullptr;  // 4 blocks of 31, created on first use
    std::vector<CKitMarkupObject*> m_stack;        // open elements, innermost last

    // State of one parse.
    CKitMarkupParser* m_pParser = nullptr;
    CKitMarkupObject* m_pRoot = nullptr;
    CKitMarkupObject* m_pPendingValue = nullptr;
    std::vector<wchar_t> m_text;  // the text buffer: grown by 256 characters, or to fit a longer piece
    size_t m_nTextLength = 0;
    bool m_bWhiteSpace = false;
    int m_nExtensionDepth = 0;
};

// The platform colour index of a system colour name (the part between
// "SystemColors." and the suffix), compared over the given length; -1 when none.
int MarkupSystemColorIndex(const wchar_t* lpszName, size_t nLength);
