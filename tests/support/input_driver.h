// input_driver.h: synthetic input for window tests — pointer messages posted
// to one window (safe while other tests share the display), real input
// through SendInput (for menus and drag loops that read the device state; a
// test program using it must run alone: name it *_input_test.cpp). The pump
// it waits with is message_pump.h's.
#pragma once

#include <windows.h>

#include "tests/support/message_pump.h"

namespace testsupport {


// Mouse messages posted to hWnd at client points, then dispatched: a click
// (move, left button down, up) and a drag in steps with the button held.
void PostClick(HWND hWnd, POINT client);
void PostDrag(HWND hWnd, POINT from, POINT to, int steps = 4);

// Real input: the pointer to a point of hWnd's client area.
void MouseMove(HWND hWnd, POINT client);
// Left button down at "from", moves in steps to "to", up there.
void MouseDrag(HWND hWnd, POINT from, POINT to, int steps = 4);
void MouseClick(HWND hWnd, POINT client);
// Right button down and up at a point (a context menu opens as it would
// for the operator).
void MouseRightClick(HWND hWnd, POINT client);
// A key pressed and released (to the focused window).
void PressKey(WORD virtualKey);

} // namespace testsupport
