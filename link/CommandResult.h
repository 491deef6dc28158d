// CommandResult.h: the one test of a command method's result for failure,
// shared by the command methods and the device model that calls them.
#pragma once

#include "link/CommunicateManagerCore.h"

namespace commandset {

// A failed exchange or an error reply: 0x10000 or 0x10001. The negative
// status results ("RTNS" -2, "NOLK" -3, "NOPW" -4) carry every high bit,
// bit 16 too, yet are answers: they never count as failed here.
inline bool Failed(int result) { return result >= 0 && (result & CCommunicateCore::kFailure) != 0; }

// The failure bit as it stands in the result: a failed exchange, an error
// reply, and also a refusal ("RTNS", whose high bits include bit 16). The
// commands whose callers act on a refused value or setting as if it had
// been read or taken (a card type stored as 0, a blend mapping recorded as
// done) test this one.
inline bool FailedOrRefused(int result) { return (result & CCommunicateCore::kFailure) != 0; }

} // namespace commandset
