// input_driver.h: synthetic input for window tests — pointer messages posted
// to one window (safe while other tests share the display), real input
// through SendInput (for menus and drag loops that read the device state; a
// test program using it must run alone: name it *_input_test.cpp). The pump
// it waits with is message_pump.h's.
#pragma once

#include <windows.h>

#include <functional>

#include "tests/support/message_pump.h"

namespace testsupport {


// Mouse messages posted to hWnd at client points, then dispatched: a click
// (move, left button down, up, queued together) and a drag in steps with
// the button held (each step handled before the next).
void PostClick(HWND hWnd, POINT client);
void PostDrag(HWND hWnd, POINT from, POINT to, int steps = 4);

// The real pointer, which every test on the display shares. Between tests
// it rests on the screen's bottom-right pixel, where no test window lies:
// windows that open or close elsewhere never pass under it, so no window or
// mouse capture of a test running beside gets a move from it, and code
// that reads it reads that point. ./test parks the display's pointer there
// (Wine's SetCursorPos does not move it), and every window-test program
// parks Wine's there when it starts and ends (test_main.cpp); only programs
// that run alone (*_input_test.cpp) move it, each to the points it needs.
POINT ParkedPointer();
void ParkPointer();
// Moves the real pointer to a screen point and waits until the system
// reports it there (the X server moves it asynchronously).
void PlacePointer(POINT screen);
// The same for a client point of hWnd.
void PlacePointer(HWND hWnd, POINT client);

// Real input: the pointer to a point of hWnd's client area.
void MouseMove(HWND hWnd, POINT client);
// The same from a driving thread, for a drag loop that "reader"'s thread
// runs: returns once that thread has read the move. Wine moves the X
// pointer after each injected move, and X reports that motion back to the
// loop's thread, which makes a move of it when it next reads X's events;
// read late, the report of an older point lands after the next injected
// move and drags back to it (seen under load). So the move is sent on to X
// at once (GetCursorPos asks X where the pointer is), and the reader's
// thread answers a message, reading X's events first.
void MouseMoveReadBy(HWND hWnd, POINT client, HWND reader);
// The same on this thread's own window: pumps this thread's messages until
// the move at that point was taken from the queue and handled with all it
// caused (a fixed pause ends before a loaded machine handles it). The move
// goes on to X at once, so no report of an older point comes after it.
// False when it did not come within timeoutMs.
bool MouseMoveHandled(HWND hWnd, POINT client, DWORD timeoutMs = 30000);
// Left button down at "from", moves in steps to "to", up there.
void MouseDrag(HWND hWnd, POINT from, POINT to, int steps = 4);
void MouseClick(HWND hWnd, POINT client);
// Two clicks stamped as one quick double-click, however late they are handled.
void MouseDoubleClick(HWND hWnd, POINT client);
// A click whose press and release are queued together, for a press that
// waits for the release in a loop of its own on this thread.
void MouseClickInOneGo(HWND hWnd, POINT client);
// The left button pressed (down) or released at a point of hWnd, and
// nothing more: a press that starts a modal loop of the window holds this
// thread until the release, so such tests send from a second thread.
void MouseButton(HWND hWnd, POINT client, bool down);
// Right button down and up at a point (a context menu opens as it would
// for the operator).
void MouseRightClick(HWND hWnd, POINT client);
// Move, press and release queued in one go, nothing pumped: for a step run
// inside a modal loop (a tracking menu) that dispatches them itself.
void QueueMouseClick(HWND hWnd, POINT client, bool rightButton = false);
// The same for a double-click, its clicks stamped as one quick double-click.
void QueueMouseDoubleClick(HWND hWnd, POINT client);
// The pointer to a point of hWnd, then the wheel turned by delta (negative:
// towards the user).
void MouseWheel(HWND hWnd, POINT client, int delta);
// A key pressed and released (to the focused window).
void PressKey(WORD virtualKey);
// A key only pressed (down) or only released, for a key held while the
// pointer does something (Ctrl or Alt during a drag).
void KeyButton(WORD virtualKey, bool down);

// A press that starts a modal loop holds this thread until the release, so
// the input comes from a second thread: "script" runs there (sending input
// and waiting with WaitFor for what the windows did) while this thread runs
// "work" (a modal call, or nothing) and then pumps until the script ended;
// false when it did not end within timeoutMs.
bool DriveBeside(const std::function<void()>& script, const std::function<void()>& work, DWORD timeoutMs = 30000);
// Polls "done" without pumping (for the driving thread); false after timeoutMs.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 5000);

} // namespace testsupport
