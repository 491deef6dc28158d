// WindowMessages.h: the private window messages of the class library (frame
// layout, idle updates, status text, modal loops) and the reflection offset.
#pragma once

#include <windows.h>

// A notification or owner-draw message offered back to the control that sent
// it arrives in the control's own map as WM_REFLECT_BASE + the message.
#define WM_REFLECT_BASE 0xBC00

// The 16-bit colour message, kept as the single table key of all WM_CTLCOLOR*
// messages (the handler receives the CTLCOLOR_* kind as an argument).
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

#define WM_QUERYAFXWNDPROC 0x0360  // answers 1 when the window is ours
#define WM_SIZEPARENT 0x0361  // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or lParam: text
#define WM_IDLEUPDATECMDUI 0x0363  // wParam: bDisableIfNoHandler
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A  // wParam: MSGF_*, lParam: idle count; answer TRUE for more
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_RESERVED_036F 0x036F
#define WM_RESERVED_0370 0x0370
#define WM_RESERVED_0371 0x0371
#define WM_RESERVED_0372 0x0372
#define WM_SOCKET_NOTIFY 0x0373
#define WM_SOCKET_DEAD 0x0374
#define WM_POPMESSAGESTRING 0x0375
#define WM_HELPPROMPTADDR 0x0376
#define WM_QUEUE_SENTINEL 0x0379
// Posted to a window by another thread that ends its modal loop or dialog,
// so the state changes on the window's own thread. wParam: the result.
#define WM_ENDMODALLOOP_POSTED 0x037A
#define WM_ENDDIALOG_POSTED 0x037B
