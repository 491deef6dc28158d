// MessageBox.cpp: the message-box sink and AfxMessageBox on top of it; a
// real box is widened to show its whole caption.
#include "platform/core/MessageBox.h"

#include "platform/core/Resources.h"

#include <algorithm>
#include <cwchar>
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

// How wide a window's caption bar must be for its whole text: the text in
// the caption font, the close button and the frame on both sides.
int CaptionBarWidth(HWND window)
{
    wchar_t text[512] = {};
    const int length = ::GetWindowTextW(window, text, 512);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    if (length <= 0 || !::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return 0;
    HFONT font = ::CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE size = {};
    ::GetTextExtentPoint32W(dc, text, length, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return size.cx + 2 * metrics.iCaptionWidth + 4 * ::GetSystemMetrics(SM_CXFIXEDFRAME) + 16;
}

// The system sizes a box to its text and buttons only: a short text under a
// long caption (the application's title) cut the caption off. The box is
// widened to its caption, its contents moved to stay centred.
thread_local HHOOK t_captionHook = nullptr;

void FitBoxToCaption(HWND box)
{
    RECT rect = {};
    ::GetWindowRect(box, &rect);
    const int width = rect.right - rect.left;
    int needed = CaptionBarWidth(box);
    RECT work = {};
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
        needed = std::min<int>(needed, work.right - work.left);
    if (needed <= width)
        return;
    const int shift = (needed - width) / 2;
    ::SetWindowPos(box, nullptr, rect.left - shift, rect.top, needed, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = ::GetWindow(box, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT place = {};
        ::GetWindowRect(child, &place);
        ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
        ::SetWindowPos(child, nullptr, place.left + shift, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The box is activated while it lays itself out (its buttons are placed
// after): the fit comes from a message posted then, which the box's loop
// takes before its first paint.
thread_local WNDPROC t_boxProc = nullptr;

UINT FitMessage()
{
    static const UINT message = ::RegisterWindowMessageW(L"OrvantaFitBoxToCaption");
    return message;
}

LRESULT CALLBACK FitBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC next = t_boxProc;
    if (message == FitMessage() && next != nullptr) {
        ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next));
        t_boxProc = nullptr;
        FitBoxToCaption(box);
        return 0;
    }
    return next != nullptr ? ::CallWindowProcW(next, box, message, wParam, lParam)
                           : ::DefWindowProcW(box, message, wParam, lParam);
}

LRESULT CALLBACK CaptionHook(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = t_captionHook;
    if (code == HCBT_ACTIVATE) {
        wchar_t className[16] = {};
        HWND window = reinterpret_cast<HWND>(wParam);
        if (::GetClassNameW(window, className, 16) && std::wcscmp(className, L"#32770") == 0) {
            if (t_boxProc == nullptr) {
                t_boxProc = reinterpret_cast<WNDPROC>(
                    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FitBoxProc)));
                ::PostMessageW(window, FitMessage(), 0, 0);
            }
            // Only the box this call raised.
            ::UnhookWindowsHookEx(hook);
            t_captionHook = nullptr;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

int ShowFittedBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // A box raised from within a box's own hook call keeps the outer hook.
    const bool hooked = t_captionHook == nullptr
        && (t_captionHook = ::SetWindowsHookExW(WH_CBT, &CaptionHook, nullptr, ::GetCurrentThreadId())) != nullptr;
    const int result = MessageBoxW(owner, text, caption, type);
    if (hooked && t_captionHook != nullptr) {
        ::UnhookWindowsHookEx(t_captionHook);
        t_captionHook = nullptr;
    }
    return result;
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
    return ShowFittedBox(owner, text, boxCaption, type);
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
