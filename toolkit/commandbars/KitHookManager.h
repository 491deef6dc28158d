// KitHookManager.h: CKitHookManager, which lets toolkit objects watch the
// messages of windows they do not own. Each watched window is subclassed
// once, whatever the number of watchers (CKitHookManagerHookAble clients);
// its clients see every message before the window's own procedure, newest
// first. The subclass is removed with the last client — without overwriting
// a subclasser installed later that takes over our previous procedure — and
// everything is dropped when the window is destroyed.
#pragma once
#include <windows.h>

#include "platform/core/Array.h"
#include "platform/core/Map.h"
#include "toolkit/markup/ToolkitStartup.h"

// A watcher of foreign windows' messages.
class CKitHookManagerHookAble {
public:
    CKitHookManagerHookAble() = default;
    // A client that goes away leaves every window it still watches.
    virtual ~CKitHookManagerHookAble();
    CKitHookManagerHookAble(const CKitHookManagerHookAble&) = delete;
    CKitHookManagerHookAble& operator=(const CKitHookManagerHookAble&) = delete;

    // 0: not handled, ask the next client; 1: handled, the result stands and
    // the window's own procedure is not called; 2: stop asking, the window's
    // procedure still runs. wParam and lParam may be changed for those after.
    virtual int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) = 0;

    // Deleted when removed from a window or when the window goes away.
    BOOL m_bAutoDestroy = FALSE;
};

// WM_HOOKMANAGER_SINKREMOVED (registered once, at the toolkit's start-up,
// toolkit/markup/ToolkitStartup.h) is sent to a window whose sink goes away:
// wParam the procedure leaving, lParam the procedure it would restore. A
// subclasser that sits on top and answers non-zero has taken lParam over as
// its own previous procedure.

class CKitHookManager {
public:
    // The clients of one subclassed window.
    class CHookSink : public CPtrArray {
    public:
        CHookSink(HWND hWnd);
        ~CHookSink();
        // 1 when a client handled the message (lResult stands), else 0.
        int OnSinkMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult);
        // Gives the window its previous procedure back (see the message above).
        void Unsubclass();
        int Find(CKitHookManagerHookAble* pClient) const;
        CKitHookManagerHookAble* GetClient(INT_PTR nIndex) const
        { return static_cast<CKitHookManagerHookAble*>(GetAt(nIndex)); }

        WNDPROC m_pOldWndProc;
        HWND m_hWnd;
        BOOL m_bUnicode;
        BOOL m_bDestroyed;
        // Messages of this sink being dispatched; a sink emptied meanwhile is
        // unhooked at once but deleted when the last of them returns.
        int m_nDispatching = 0;
        BOOL m_bDetached = FALSE;
    };

    static CKitHookManager& AFXAPI Instance();

    void SetHook(HWND hWnd, CKitHookManagerHookAble* pClient);
    void RemoveHook(HWND hWnd, CKitHookManagerHookAble* pClient);
    void RemoveAll(CKitHookManagerHookAble* pClient);
    void RemoveAll(HWND hWnd, BOOL bDestroyed);
    CHookSink* Lookup(HWND hWnd) const;

    // The previous procedure of the window of the message being handled,
    // with that message (or other parameters); 0 when the window has no sink.
    LRESULT Default();
    LRESULT Default(WPARAM wParam, LPARAM lParam);

    static LRESULT CALLBACK HookWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

private:
    CKitHookManager();
    ~CKitHookManager();
    // Takes the client out of every sink (emptied sinks go), without deleting it.
    void Detach(CKitHookManagerHookAble* pClient);
    // Unhooks an emptied sink, takes it out of the map and deletes it (later,
    // when one of its messages is still being dispatched).
    void DropSink(CHookSink* pSink);
    // An auto-destroyed client is deleted once, after it left every window.
    void DestroyClient(CKitHookManagerHookAble* pClient);

    CMapPtrToPtr m_mapSinks;

    friend class CKitHookManagerHookAble;
    static CKitHookManager* s_pInstance;
};
