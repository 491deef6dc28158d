// MessageBox.cpp: the message-box sink and AfxMessageBox on top of it.
#include "platform/core/MessageBox.h"

#include "platform/core/Resources.h"

#include <mutex>
#include <utility>

namespace {

std::mutex g_sinkLock;
MessageBoxSink g_sink;

UINT WithDefaultIcon(UINT type)
{
    if (type & MB_ICONMASK)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return type | MB_ICONQUESTION;
    default:
        return type;
    }
}

}  // namespace

MessageBoxSink AfxSetMessageBoxSink(MessageBoxSink sink)
{
    std::lock_guard<std::mutex> lock(g_sinkLock);
    return std::exchange(g_sink, std::move(sink));
}

int AfxShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    MessageBoxSink sink;
    {
        std::lock_guard<std::mutex> lock(g_sinkLock);
        sink = g_sink;
    }
    // The box may stay open for long; the sink runs outside the lock so
    // other threads can raise boxes (or replace the sink) meanwhile.
    CString boxCaption(caption ? caption : AfxGetAppName());
    if (sink)
        return sink(owner, CString(text), boxCaption, type);
    return MessageBoxW(owner, text, boxCaption, type);
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT /*helpId*/)
{
    return AfxShowMessageBox(GetActiveWindow(), text, nullptr, WithDefaultIcon(type));
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT helpId)
{
    CString text;
    text.LoadString(idPrompt);
    return AfxMessageBox(text, type, helpId);
}
