// SentMessageWait.h: the one wait that answers sent messages
// (WaitAnsweringSentMessages of Sync.h) with its choices: also repaint the
// calling thread's windows, and give up after a time.
#pragma once

#include <windows.h>

enum class SentMessageWait {
    AnswerOnly,  // answer sent messages; paints, posted messages and input stay queued
    AlsoPaint,   // answer them and repaint this thread's windows too
};

// Waits for "handle" (null: for nothing, until the time is up) at most
// "timeoutMs" milliseconds while answering the messages other threads send
// to windows of the calling thread, and with AlsoPaint while repainting
// them. With "closeOf", a WM_CLOSE posted to that window is taken too (a
// window the user closes must not wait for the end). True when the handle
// was signalled.
bool WaitAnsweringSentMessages(HANDLE handle, SentMessageWait mode, DWORD timeoutMs = INFINITE,
                               HWND closeOf = nullptr);
