// input_driver.h: synthetic input for window tests — the pointer and keys as
// the operator gives them (SendInput, so hooks, capture and menus see real
// input), and pumping this thread's messages while waiting for an effect.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Dispatches this thread's messages (with the windows' pre-translation)
// until "done" holds; false when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);
// Dispatches what is queued now and what arrives within ms.
void PumpFor(DWORD ms);

// The pointer to a point of hWnd's client area.
void MouseMove(HWND hWnd, POINT client);
// Left button down at "from", moves in steps to "to", up there.
void MouseDrag(HWND hWnd, POINT from, POINT to, int steps = 4);
void MouseClick(HWND hWnd, POINT client);
// A key pressed and released (to the focused window).
void PressKey(WORD virtualKey);

} // namespace testsupport
