// message_pump.h: the tests' one message pump — run this thread's queue
// now, or until a condition holds, or answer only what other threads send
// to it until then; a call run by whichever loop reads the queue next.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Translates and dispatches every message now waiting in this thread's
// queue, then returns.
void PumpMessages();

// Pumps this thread's messages, each through the windows' pre-translation
// first (as the program's own loop does), until "done" holds; false when
// "timeoutMs" passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Pumps everything waiting (through the pre-translation), then asks
// "done", until it holds: what a change caused is all handled before the
// answer. Waits at most "pollMs" for input between passes, so the wait adds
// little to a timing of a few milliseconds; false when "timeoutMs" passed.
bool PumpUntilSettled(const std::function<bool()>& done, DWORD timeoutMs = 5000, DWORD pollMs = 1);

// Pumps what is queued now and what arrives within "ms".
void PumpFor(DWORD ms);

// Answers only the messages other threads send to this one (posted ones
// stay queued, unread) until "done" holds; false when "timeoutMs" passed
// first. For waiting on a thread that may send to this thread's windows,
// without running what they posted.
bool AnswerSentUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Posts "call" to this thread's queue: it runs when a loop of this thread
// (the test's pump, or a modal loop the test started) dispatches it, so a
// test can act in the middle of such a loop.
void PostCall(std::function<void()> call);

} // namespace testsupport
