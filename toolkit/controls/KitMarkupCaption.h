// KitMarkupCaption.h: the functions through which controls show markup
// captions — make a markup context, parse a caption into an element tree,
// measure and render the tree into a rectangle, give it window messages,
// set the default font and colour, ask an element for its context and
// release both. Each control keeps its context (null: markup off) and the
// element of its current text (null: plain text); a text that does not
// parse stays plain text.
#pragma once
#include <windows.h>

class CKitMarkupContext;
class CKitMarkupUIElement;

// A new context with one reference (the caller's). Every control passes a
// null host window; a host window is kept once the runtime context has one.
CKitMarkupContext* CreateMarkupContext(HWND hwndHost);
// The root element of lpszText with one reference, or null when the context
// or the text is null, the text does not parse or its root is not an element.
// An empty text still goes through the parser and builder.
CKitMarkupUIElement* ParseMarkupText(CKitMarkupContext* pContext, LPCWSTR lpszText);
// The element's desired size for the available size; (0, 0) for a null
// element (no context is touched).
SIZE MeasureMarkup(CKitMarkupUIElement* pElement, int nWidth, int nHeight);
// Measures with the rectangle's size, arranges into it and draws; nothing
// when an argument is null.
void RenderMarkup(CKitMarkupUIElement* pElement, HDC hDC, LPCRECT lpRect);
// The font's description becomes the context's default font (when given)
// and a colour other than -1 its default text colour.
void SetMarkupDefaultFont(CKitMarkupContext* pContext, HFONT hFont, COLORREF clrText);
// The context's handling of a host message (hover, clicks, cursor, tips);
// FALSE without an element or context.
BOOL HandleMarkupMessage(CKitMarkupUIElement* pElement, UINT message, WPARAM wParam, LPARAM lParam,
    LRESULT* pResult);
// The element's context, or null for a null element.
CKitMarkupContext* GetElementMarkupContext(CKitMarkupUIElement* pElement);
// Releases one reference and clears the pointer; nothing when it is null.
void ReleaseMarkupContext(CKitMarkupContext*& pContext);
// Releases one reference and clears the pointer; the release result, 0 for null.
long ReleaseMarkupElement(CKitMarkupUIElement*& pElement);
