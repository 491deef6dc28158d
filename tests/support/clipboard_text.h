// clipboard_text.h: the clipboard's Unicode text, put there and read back,
// for tests of cut, copy and paste.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace testsupport {

// Replaces the clipboard's content with the text; false when the clipboard
// could not be opened.
inline bool PutClipboardText(const wchar_t* text)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    const size_t bytes = (std::wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(hText), text, bytes);
    ::GlobalUnlock(hText);
    const bool put = ::SetClipboardData(CF_UNICODETEXT, hText) != nullptr;
    ::CloseClipboard();
    return put;
}

// The clipboard's text; empty when it holds none.
inline std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (HANDLE hText = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(hText));
        ::GlobalUnlock(hText);
    }
    ::CloseClipboard();
    return text;
}

} // namespace testsupport
