// layout_check.h: what an operator would call a broken window, found from the
// window's children: a visible child outside the client area, two visible
// children that overlap (a group box around the other, a spin on its buddy
// and a control inside a static frame aside), and a static or button text
// wider than its control, measured with the control's own font.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// One line per fault, naming the controls by id and text; empty when whole.
std::vector<std::string> LayoutProblems(HWND window);

} // namespace testsupport
