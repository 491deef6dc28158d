// markup_host.h: a real window that hands its messages to a markup context
// and paints the tree the markup text gives (the window tests of the markup
// engine share it). The markup's "parent" and "child" handlers write into
// the host's log.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "markup_test_support.h"
#include "toolkit/markup/MarkupDrawing.h"
#include "toolkit/markup/MarkupPlatform.h"

namespace markuptest {

// A window that hands its messages to a markup context and paints the tree.
class MarkupHost {
public:
    explicit MarkupHost(const wchar_t* markup) {
        // The static local registers the window class once per process, however many hosts are
        // built; registering the same name again would fail.
        static ATOM atom = [] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = &MarkupHost::WindowProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = L"OrvantaMarkupHostTest";
            return ::RegisterClassW(&wc);
        }();
        (void)atom;
        // Passing this lets WindowProc find the host from WM_NCCREATE on. Messages that arrive
        // during creation still find a null context and go to DefWindowProcW.
        hWnd = ::CreateWindowExW(0, L"OrvantaMarkupHostTest", L"markup", WS_POPUP | WS_VISIBLE, 40, 40, 200, 120,
                                 nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
        context = new CKitMarkupContext(hWnd);
        context->SetGdiPlusEnabled(false);
        // Delegates come before the parse, since an event attribute that names an unknown delegate
        // makes the parse fail.
        for (const wchar_t* name : {L"parent", L"child"}) context->AddDelegate(name, new RecordingDelegate(&log, name));
        ParseMarkupIn(context, markup, tree);
        // A failed parse leaves no root, so layout is skipped and the test reports the error. The
        // size is that of the borderless popup, whose client area is the whole window.
        if (auto* pRoot = Root()) {
            pRoot->Measure(nullptr, 200, 120);
            pRoot->Arrange({0, 0, 200, 120});
        }
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
    }
    ~MarkupHost() {
        ::DestroyWindow(hWnd);
        // The window is gone by now, so its last messages still found a living tree and context.
        // The tree is released before the context it was parsed with.
        if (tree.root) tree.root->Release();
        tree.root = nullptr;
        context->Release();
    }
    CKitMarkupUIElement* Root() const { return MarkupCast<CKitMarkupUIElement>(tree.root); }
    // The window belongs to the calling thread, so the message is handled before this returns and
    // the log can be checked at once.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessageW(hWnd, message, wParam, lParam); }

    HWND hWnd = nullptr;
    CKitMarkupContext* context = nullptr;
    ParseResult tree;
    std::vector<std::wstring> log;
    int redrawNotes = 0;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
            ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
        }
        auto* pHost = reinterpret_cast<MarkupHost*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (!pHost || !pHost->context) return ::DefWindowProcW(hWnd, message, wParam, lParam);
        // Counting doesn't consume the message; it goes on to the context below.
        if (message == kMarkupRedrawMessage) ++pHost->redrawNotes;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(hWnd, &ps);
            RECT rc;
            ::GetClientRect(hWnd, &rc);
            ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
            if (CKitMarkupUIElement* pRoot = pHost->Root()) {
                // Ends with the if block, before EndPaint gives the device context back.
                CKitMarkupDrawingContext dc(pHost->context, hDC);
                pRoot->Render(&dc);
            }
            ::EndPaint(hWnd, &ps);
            return 0;
        }
        intptr_t result = 0;
        // Messages that the context doesn't take get the default handling.
        if (pHost->context->OnWndMsg(pHost->Root(), message, wParam, lParam, &result)) return result;
        return ::DefWindowProcW(hWnd, message, wParam, lParam);
    }
};

}  // namespace markuptest
