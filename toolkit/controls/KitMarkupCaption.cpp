// KitMarkupCaption.cpp: markup captions for the controls (see
// KitMarkupCaption.h).
#include "toolkit/controls/KitMarkupCaption.h"

#include <cwchar>

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"

CKitMarkupContext* CreateMarkupContext(HWND /*hwndHost*/)
{
    return new CKitMarkupContext();
}

CKitMarkupUIElement* ParseMarkupText(CKitMarkupContext* pContext, LPCWSTR lpszText)
{
    if (pContext == nullptr || lpszText == nullptr)
        return nullptr;
    CKitMarkupParser parser;
    parser.SetInput(lpszText, lpszText + wcslen(lpszText));
    CKitMarkupBuilder builder(pContext);
    // A failed parse leaves its error text with the builder; the caller
    // falls back to plain text.
    CKitMarkupObject* pRoot = builder.Parse(&parser);
    auto* pElement = dynamic_cast<CKitMarkupUIElement*>(pRoot);
    if (pElement == nullptr && pRoot != nullptr)
        pRoot->Release();
    return pElement;
}

CKitMarkupContext* GetElementMarkupContext(CKitMarkupUIElement* pElement)
{
    return pElement != nullptr ? pElement->GetMarkupContext() : nullptr;
}

void ReleaseMarkupContext(CKitMarkupContext*& pContext)
{
    if (pContext == nullptr)
        return;
    pContext->Release();
    pContext = nullptr;
}

long ReleaseMarkupElement(CKitMarkupUIElement*& pElement)
{
    if (pElement == nullptr)
        return 0;
    const long result = pElement->Release();
    pElement = nullptr;
    return result;
}
