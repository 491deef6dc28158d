// DeviceCheck.h: what the start-up's device check and the connection
// dialog's check share — the status that means over-temperature, the
// processor's type code, the types that fix the work mode, and the two
// boxes an over-temperature shows. (Each
// check keeps its own order of questions and its own messages.)
#pragma once

#include <windows.h>

// "GSTA" answering this: the processor is over-temperature.
inline constexpr int kOverTemperatureStatus = 256;

// True when the top byte of the "RDFN" word is the processor's type (0xBA).
bool IsProcessorType(int deviceInfo);

// The work mode a device of this "RDFN" word has the wall view set to before
// the main window's mode switch flips it: 2 for the type 0xA0 (which so ends
// in matrix switching), 1 for 0xB0 (ends in wall splicing); 0 when the type
// leaves the work mode to the operator.
int FixedWorkModeOf(int deviceInfo);

// The two boxes of an over-temperature, owned by "owner": string-table text
// 133 as text and caption with the error icon, then text 134 the same way
// without an icon. The caller then sends "<CTMP>" (ClearOverTemperature).
void ShowOverTemperature(HWND owner);
