// CommandResult.h: the one test of a command method's result for failure,
// shared by the command methods and the device model that calls them.
#pragma once

#include "link/CommunicateManagerCore.h"

namespace commandset {

// A failed exchange or an error reply: 0x10000 or 0x10001. The negative
// status results ("RTNS" -2, "NOLK" -3, "NOPW" -4) carry every high bit,
// bit 16 too, yet are answers: they never count as failed here.
inline bool Failed(int result) { return result >= 0 && (result & CCommunicateCore::kFailure) != 0; }

} // namespace commandset
