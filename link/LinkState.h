// LinkState.h: the process-wide state of the device link — 0 no link,
// 1 network link, 2 serial link. Every sender reads it first; connecting,
// disconnecting and a failed network exchange write it.
#pragma once

#include <atomic>

inline constexpr int kLinkNone = 0;
inline constexpr int kLinkNetwork = 1;
inline constexpr int kLinkSerial = 2;

// Atomic so that the threads that send, connect and fail never race on it;
// it reads and assigns like the plain int it stands for.
extern std::atomic<int> LinkState;

// 1 while the connected device's type fixes the work mode (the connection
// dialog sets it); a disconnect clears it, so the mode switch works again.
extern std::atomic<int> WorkModeFixed;
