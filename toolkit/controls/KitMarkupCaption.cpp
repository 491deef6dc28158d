// KitMarkupCaption.cpp: markup captions for the controls (see
// KitMarkupCaption.h).
#include "toolkit/controls/KitMarkupCaption.h"

#include <cwchar>

#include "toolkit/markup/MarkupBuilder.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupElements.h"
#include "toolkit/markup/MarkupParser.h"

// Wraps the markup classes in free functions that tolerate null arguments, so a control can run
// the same calls with markup on or off. ParseMarkupText ties an element tree to a context, and
// measuring, rendering and message handling get that context back from the element. A caller makes
// the context first, sets its defaults, parses, then measures or renders, and releases the element
// and the context separately.
CKitMarkupContext* CreateMarkupContext(HWND hwndHost)
{
    return new CKitMarkupContext(hwndHost);
}

SIZE MeasureMarkup(CKitMarkupUIElement* pElement, int nWidth, int nHeight)
{
    if (pElement == nullptr)
        return SIZE{0, 0};
    CKitMarkupDrawingContext dc(pElement->GetMarkupContext());
    pElement->Measure(&dc, nWidth, nHeight);
    const MarkupSize size = pElement->GetDesiredSize();
    return SIZE{size.cx, size.cy};
}

void RenderMarkup(CKitMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect)
{
    if (pElement == nullptr || hDC == nullptr || lpRect == nullptr)
        return;
    CKitMarkupDrawingContext dc(pElement->GetMarkupContext(), hDC);
    // Measures again even after MeasureMarkup, whose limits may have differed from this rectangle;
    // arranging and drawing follow from this measurement.
    pElement->Measure(&dc, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top);
    pElement->Arrange(MarkupRect(*lpRect));
    pElement->Render(&dc);
}

void SetMarkupDefaultFont(CKitMarkupContext* pContext, HFONT hFont, COLORREF clrText)
{
    if (pContext == nullptr)
        return;
    LOGFONTW font = {};
    // A handle that GetObjectW cannot describe leaves the context's default font as it was.
    if (hFont != nullptr && ::GetObjectW(hFont, sizeof(font), &font) != 0)
        pContext->SetDefaultFont(&font);
    if (clrText != COLORREF(-1))
        pContext->SetDefaultTextColor(clrText);
}

BOOL HandleMarkupMessage(CKitMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
    LRESULT* pResult)
{
    CKitMarkupContext* pContext = pElement != nullptr ? pElement->GetMarkupContext() : nullptr;
    if (pContext == nullptr)
        return FALSE;
    intptr_t result = 0;
    const bool bHandled = pContext->OnWndMsg(pElement, message, wParam, lParam, &result);
    // An unhandled message leaves the caller's result untouched.
    if (bHandled && pResult != nullptr)
        *pResult = result;
    return bHandled ? TRUE : FALSE;
}

CKitMarkupUIElement* ParseMarkupText(CKitMarkupContext* pContext, LPCWSTR lpszText)
{
    if (pContext == nullptr || lpszText == nullptr)
        return nullptr;
    CKitMarkupParser parser;
    // The end pointer is exclusive, so the terminator stays out: "abc" gives a range of three
    // characters.
    parser.SetInput(lpszText, lpszText + wcslen(lpszText));
    CKitMarkupBuilder builder(pContext);
    // A failed parse leaves its error text with the builder; the caller
    // falls back to plain text.
    CKitMarkupObject* pRoot = builder.Parse(&parser);
    auto* pElement = dynamic_cast<CKitMarkupUIElement*>(pRoot);
    // A root that is not an element is released here, because the caller receives null and could
    // not release it.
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
