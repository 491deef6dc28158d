// MessageBox.h: AfxMessageBox and the one replaceable function every message
// box of the program goes through (tests record and answer boxes with it).
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

#include <functional>

// Shows a box and returns the button pressed (IDOK, IDYES ...), as MessageBoxW.
using MessageBoxSink = std::function<int(HWND owner, const CString& text, const CString& caption, UINT type)>;

// Replaces the sink for all threads and returns the previous one; an empty
// sink puts back the real MessageBoxW.
MessageBoxSink AfxSetMessageBoxSink(MessageBoxSink sink);

// The window form (CWnd::MessageBox): a null caption means the application
// name. Raised on any thread; the sink is called on that thread.
int AfxShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Box owned by the calling thread's active window, captioned with the
// application name. Without an icon in "type", OK and OK/Cancel boxes get the
// exclamation mark and Yes/No boxes the question mark, as the class library
// shows them. "helpId" is accepted for the class library's signature.
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);

// The same with the text of string table entry "idPrompt" in the UI language.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
