// KitMarkupCaption.h: the functions through which controls show markup
// captions — make a markup context, parse a caption into an element tree,
// ask an element for its context and release both. Each control keeps its
// context (null: markup off) and the element of its current text (null:
// plain text); a text that does not parse stays plain text.
//
// Measuring, rendering, the default font and colour and the message
// handling of elements belong to the markup runtime (layout, drawing
// context, input routing); they join these functions with it.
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
// The element's context, or null for a null element.
CKitMarkupContext* GetElementMarkupContext(CKitMarkupUIElement* pElement);
// Releases one reference and clears the pointer; nothing when it is null.
void ReleaseMarkupContext(CKitMarkupContext*& pContext);
// Releases one reference and clears the pointer; the release result, 0 for null.
long ReleaseMarkupElement(CKitMarkupUIElement*& pElement);
