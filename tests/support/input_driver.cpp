// input_driver.cpp: synthetic pointer and key input.
#include "tests/support/input_driver.h"

#include <atomic>
#include <thread>

#include "platform/ui/Wnd.h"

namespace testsupport {

namespace {

void PostMouse(HWND hWnd, UINT message, WPARAM keys, POINT client)
{
    ::PostMessageW(hWnd, message, keys, MAKELPARAM(client.x, client.y));
}

}  // namespace

void PostClick(HWND hWnd, POINT client)
{
    // All three are queued before the first is handled, as a quick click's
    // are, so no timer of the window runs between them: a command bar's
    // mouse-leave check reads the real pointer, parked off this window, and
    // run between the press and the release it would drop the press.
    PostMouse(hWnd, WM_MOUSEMOVE, 0, client);
    PostMouse(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, client);
    PostMouse(hWnd, WM_LBUTTONUP, 0, client);
    PumpFor(10);
}

void PostDrag(HWND hWnd, POINT from, POINT to, int steps)
{
    auto post = [hWnd](UINT message, WPARAM keys, POINT client) {
        PostMouse(hWnd, message, keys, client);
        PumpFor(10);
    };
    post(WM_MOUSEMOVE, 0, from);
    post(WM_LBUTTONDOWN, MK_LBUTTON, from);
    for (int i = 1; i <= steps; ++i) {
        POINT step = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        post(WM_MOUSEMOVE, MK_LBUTTON, step);
    }
    post(WM_LBUTTONUP, 0, to);
}

namespace {

INPUT MouseInput(POINT screen, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = LONG((screen.x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = LONG((screen.y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    return input;
}

// "time" stamps the event (0: the system stamps it as it arrives).
void SendMouse(POINT screen, DWORD flags, DWORD time = 0)
{
    INPUT input = MouseInput(screen, flags);
    input.mi.time = time;
    ::SendInput(1, &input, sizeof(input));
    PumpFor(30);
}

POINT ToScreen(HWND hWnd, POINT client)
{
    ::ClientToScreen(hWnd, &client);
    return client;
}

}  // namespace

POINT ParkedPointer()
{
    return POINT{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
}

void ParkPointer()
{
    PlacePointer(ParkedPointer());
}

void PlacePointer(POINT screen)
{
    POINT now = {};
    if (::GetCursorPos(&now) && now.x == screen.x && now.y == screen.y)
        return;  // no move, so no event for any window
    ::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 50; ++i) {
        if (::GetCursorPos(&now) && now.x == screen.x && now.y == screen.y)
            break;
        PumpFor(10);
    }
    PumpMessages();
}

void PlacePointer(HWND hWnd, POINT client)
{
    PlacePointer(ToScreen(hWnd, client));
}

void MouseMove(HWND hWnd, POINT client)
{
    SendMouse(ToScreen(hWnd, client), 0);
}

void MouseMoveReadBy(HWND hWnd, POINT client, HWND reader)
{
    MouseMove(hWnd, client);
    POINT now = {};
    ::GetCursorPos(&now);
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(reader, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
}

namespace {

// The move MouseMoveHandled waits to have been taken from the queue.
HWND g_moveWindow = nullptr;
POINT g_movePoint = {};
bool g_moveTaken = false;

LRESULT CALLBACK NoteTakenMove(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_MOUSEMOVE && msg->hwnd == g_moveWindow &&
        static_cast<short>(LOWORD(msg->lParam)) == g_movePoint.x &&
        static_cast<short>(HIWORD(msg->lParam)) == g_movePoint.y)
        g_moveTaken = true;
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

bool MouseMoveHandled(HWND hWnd, POINT client, DWORD timeoutMs)
{
    g_moveWindow = hWnd;
    g_movePoint = client;
    g_moveTaken = false;
    HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, NoteTakenMove, nullptr, ::GetCurrentThreadId());
    MouseMove(hWnd, client);
    POINT now = {};
    ::GetCursorPos(&now);
    const bool taken = PumpUntil([] { return g_moveTaken; }, timeoutMs);
    PumpMessages();
    ::UnhookWindowsHookEx(hook);
    return taken;
}

void MouseDrag(HWND hWnd, POINT from, POINT to, int steps)
{
    SendMouse(ToScreen(hWnd, from), 0);
    SendMouse(ToScreen(hWnd, from), MOUSEEVENTF_LEFTDOWN);
    for (int i = 1; i <= steps; ++i) {
        POINT step = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        SendMouse(ToScreen(hWnd, step), 0);
    }
    SendMouse(ToScreen(hWnd, to), MOUSEEVENTF_LEFTUP);
}

void MouseClick(HWND hWnd, POINT client)
{
    POINT screen = ToScreen(hWnd, client);
    SendMouse(screen, 0);
    SendMouse(screen, MOUSEEVENTF_LEFTDOWN);
    SendMouse(screen, MOUSEEVENTF_LEFTUP);
}

namespace {

// A move and two clicks at a screen point, stamped as one quick
// double-click: the system pairs the clicks by their stamps, so a loaded
// machine that handles the events late cannot split them into two single
// clicks.
void DoubleClickInputs(POINT screen, INPUT (&inputs)[5])
{
    const DWORD flags[5] = {0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
    const DWORD time = ::GetTickCount();
    for (int i = 0; i < 5; ++i) {
        inputs[i] = MouseInput(screen, flags[i]);
        inputs[i].mi.time = time + static_cast<DWORD>(i);
    }
}

}  // namespace

void MouseDoubleClick(HWND hWnd, POINT client)
{
    INPUT inputs[5];
    DoubleClickInputs(ToScreen(hWnd, client), inputs);
    for (INPUT& input : inputs) {
        ::SendInput(1, &input, sizeof(input));
        PumpFor(30);
    }
}

void MouseClickInOneGo(HWND hWnd, POINT client)
{
    POINT screen = ToScreen(hWnd, client);
    SendMouse(screen, 0);
    INPUT inputs[2] = {MouseInput(screen, MOUSEEVENTF_LEFTDOWN), MouseInput(screen, MOUSEEVENTF_LEFTUP)};
    ::SendInput(2, inputs, sizeof(INPUT));
    PumpFor(100);
}

void MouseButton(HWND hWnd, POINT client, bool down)
{
    SendMouse(ToScreen(hWnd, client), down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
}

void MouseRightClick(HWND hWnd, POINT client)
{
    POINT screen = ToScreen(hWnd, client);
    SendMouse(screen, 0);
    // Down and up in one go: a control may wait for the release in a loop
    // of its own as the press arrives (the tree view does), and this thread
    // could not send it from there.
    INPUT inputs[2] = {MouseInput(screen, MOUSEEVENTF_RIGHTDOWN), MouseInput(screen, MOUSEEVENTF_RIGHTUP)};
    ::SendInput(2, inputs, sizeof(INPUT));
    PumpFor(100);
}

void QueueMouseClick(HWND hWnd, POINT client, bool rightButton)
{
    POINT screen = ToScreen(hWnd, client);
    INPUT inputs[3] = {MouseInput(screen, 0),
        MouseInput(screen, rightButton ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
        MouseInput(screen, rightButton ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
    ::SendInput(3, inputs, sizeof(INPUT));
}

void QueueMouseDoubleClick(HWND hWnd, POINT client)
{
    INPUT inputs[5];
    DoubleClickInputs(ToScreen(hWnd, client), inputs);
    ::SendInput(5, inputs, sizeof(INPUT));
}

void MouseWheel(HWND hWnd, POINT client, int delta)
{
    POINT screen = ToScreen(hWnd, client);
    SendMouse(screen, 0);
    INPUT input = MouseInput(screen, MOUSEEVENTF_WHEEL);
    input.mi.mouseData = static_cast<DWORD>(delta);
    ::SendInput(1, &input, sizeof(input));
    PumpFor(50);
}

void PressKey(WORD virtualKey)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = virtualKey;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

void KeyButton(WORD virtualKey, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

bool DriveBeside(const std::function<void()>& script, const std::function<void()>& work, DWORD timeoutMs)
{
    std::atomic<bool> done{false};
    std::thread driver([&] {
        script();
        done = true;
    });
    work();
    const bool ended = PumpUntil([&] { return done.load(); }, timeoutMs);
    driver.join();
    PumpMessages();
    return ended;
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::Sleep(2);
    }
    return true;
}

} // namespace testsupport
