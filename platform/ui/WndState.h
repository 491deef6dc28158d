// WndState.h: what the window layer keeps per thread — the window being
// created, the creation hook, the message being handled and the temporary
// window objects — and the process-wide map of permanent window objects
// (and a copy of it to walk).
// Private to platform/ui.
#pragma once

#include <windows.h>

#include <utility>
#include <vector>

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

// The windows that have a permanent object (all threads'), with it, as they
// are at the call: a walk over the objects that exist, without a trip to
// the system per window.
std::vector<std::pair<HWND, CWnd*>> AfxPermanentWindows();
