// WndState.h: what the window layer keeps per thread — the window being
// created, the creation hook, the message being handled and the temporary
// window objects — and the process-wide map of permanent window objects.
// Private to platform/ui.
#pragma once

#include <windows.h>

#include "platform/core/Object.h"
#include "platform/ui/HandleMap.h"

class CWnd;

struct AFX_WND_THREAD_STATE : CNoTrackObject {
    AFX_WND_THREAD_STATE();

    CWnd* m_pWndInit = nullptr;  // the object the next created window joins
    HHOOK m_hHookCbt = nullptr;
    MSG m_lastSentMsg = {};  // the message being handled (Default, reflection)
    HWND m_hLockoutNotifyWindow = nullptr;  // UpdateData running: ignore its controls' notifications
    CHandleMap<CWnd, HWND> m_map;  // temporary objects; permanent ones are shared
};

// The calling thread's state (made on first use).
AFX_WND_THREAD_STATE* AfxGetWndThreadState();
