// SystemServices.h: the toolkit's accessibility base (CKitAccessible, an
// IAccessible whose oleacc and user32 entry points are found at run time),
// the multi-monitor helper, the menu sound player and the current thread.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "toolkit/drawing/ModuleServices.h"

// Accessibility calls enter through the nested COM object, which holds nothing but a pointer to
// its owner and forwards each IAccessible method to a virtual of the owner, so derived classes
// change answers by overriding those virtuals and leave the COM side alone. The monitor class
// holds pointers to system functions and gives screen and work rectangles for a monitor, point,
// rectangle or window. The sound player passes one pending request at a time to its worker thread
// through members both threads can see. The monitor helper and the player each offer a shared
// instance.
class CWnd;
class CWinThread;

class CKitAccessible {
public:
    CKitAccessible();
    virtual ~CKitAccessible();
    // Copying is ruled out because m_xAccessible stores the address of its owner: a memberwise
    // copy would carry a COM face that still forwards to the source object.
    CKitAccessible(const CKitAccessible&) = delete;
    CKitAccessible& operator=(const CKitAccessible&) = delete;

    // IAccessible methods: E_NOTIMPL here, S_FALSE for focus and selection.
    virtual HRESULT GetAccessibleParent(IDispatch** ppdispParent);
    virtual HRESULT GetAccessibleChildCount(long* pcountChildren);
    // Here and below varChild follows the IAccessible convention: VT_I4 with CHILDID_SELF (0)
    // means the object itself, and other values name one of its simple children.
    virtual HRESULT GetAccessibleChild(VARIANT varChild, IDispatch** ppdispChild);
    virtual HRESULT GetAccessibleName(VARIANT varChild, BSTR* pszName);
    virtual HRESULT GetAccessibleValue(VARIANT varChild, BSTR* pszValue);
    virtual HRESULT GetAccessibleDescription(VARIANT varChild, BSTR* pszDescription);
    virtual HRESULT GetAccessibleRole(VARIANT varChild, VARIANT* pvarRole);
    virtual HRESULT GetAccessibleState(VARIANT varChild, VARIANT* pvarState);
    virtual HRESULT GetAccessibleHelp(VARIANT varChild, BSTR* pszHelp);
    virtual HRESULT GetAccessibleHelpTopic(BSTR* pszHelpFile, VARIANT varChild, long* pidTopic);
    virtual HRESULT GetAccessibleKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
    virtual HRESULT GetAccessibleFocus(VARIANT* pvarChild);
    virtual HRESULT GetAccessibleSelection(VARIANT* pvarChildren);
    virtual HRESULT GetAccessibleDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
    virtual HRESULT AccessibleSelect(long flagsSelect, VARIANT varChild);
    // As IAccessible defines it, the answer is in screen coordinates and gives a width and height,
    // not a right and bottom edge; an override that starts from client coordinates has to convert
    // them.
    virtual HRESULT AccessibleLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild);
    virtual HRESULT AccessibleNavigate(long navDir, VARIANT varStart, VARIANT* pvarEndUpAt);
    // The point arrives in screen coordinates too, so it can be compared with AccessibleLocation's
    // rectangle without conversion.
    virtual HRESULT AccessibleHitTest(long xLeft, long yTop, VARIANT* pvarChild);
    virtual HRESULT AccessibleDoDefaultAction(VARIANT varChild);
    virtual HRESULT PutAccessibleName(VARIANT varChild, BSTR szName);
    virtual HRESULT PutAccessibleValue(VARIANT varChild, BSTR szValue);
    // The command target that carries the object's reference count.
    virtual CCmdTarget* GetAccessibleTarget();

    void NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild);
    HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwId, REFIID riid, void** ppvObject);
    // Serves a window's answer to WM_GETOBJECT: wParam is that message's own wParam, and the
    // result is what the window procedure returns.
    LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
    // VT_EMPTY 0; VT_I2/VT_I4 (also by reference) their value; -1 otherwise.
    static long AFXAPI GetChildIndex(VARIANT* pVar);

    // The IAccessible face of the object; its IUnknown goes to the target.
    class XAccessible : public IAccessible {
    public:
        // Keeps a bare pointer and takes no reference. That is sound because this object is a
        // member of its owner and lives exactly as long; counting the owner from here would keep
        // it alive forever.
        explicit XAccessible(CKitAccessible* pOwner) : m_pOwner(pOwner) {}
        STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
        STDMETHOD_(ULONG, AddRef)() override;
        STDMETHOD_(ULONG, Release)() override;
        // The four IDispatch methods are refused, so late-bound callers get nothing from this
        // object; clients have to call through the IAccessible vtable.
        STDMETHOD(GetTypeInfoCount)(UINT*) override { return E_NOTIMPL; }
        STDMETHOD(GetTypeInfo)(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
        STDMETHOD(GetIDsOfNames)(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
        STDMETHOD(Invoke)(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
        {
            return E_NOTIMPL;
        }
        // From here on each method passes its arguments through unchanged and returns the owner's
        // HRESULT as it is, so an override must itself keep the COM rules for output parameters.
        STDMETHOD(get_accParent)(IDispatch** p) override { return m_pOwner->GetAccessibleParent(p); }
        STDMETHOD(get_accChildCount)(long* p) override { return m_pOwner->GetAccessibleChildCount(p); }
        STDMETHOD(get_accChild)(VARIANT v, IDispatch** p) override { return m_pOwner->GetAccessibleChild(v, p); }
        STDMETHOD(get_accName)(VARIANT v, BSTR* p) override { return m_pOwner->GetAccessibleName(v, p); }
        STDMETHOD(get_accValue)(VARIANT v, BSTR* p) override { return m_pOwner->GetAccessibleValue(v, p); }
        STDMETHOD(get_accDescription)(VARIANT v, BSTR* p) override { return m_pOwner->GetAccessibleDescription(v, p); }
        STDMETHOD(get_accRole)(VARIANT v, VARIANT* p) override { return m_pOwner->GetAccessibleRole(v, p); }
        STDMETHOD(get_accState)(VARIANT v, VARIANT* p) override { return m_pOwner->GetAccessibleState(v, p); }
        STDMETHOD(get_accHelp)(VARIANT v, BSTR* p) override { return m_pOwner->GetAccessibleHelp(v, p); }
        STDMETHOD(get_accHelpTopic)(BSTR* f, VARIANT v, long* t) override
        {
            return m_pOwner->GetAccessibleHelpTopic(f, v, t);
        }
        STDMETHOD(get_accKeyboardShortcut)(VARIANT v, BSTR* p) override
        {
            return m_pOwner->GetAccessibleKeyboardShortcut(v, p);
        }
        STDMETHOD(get_accFocus)(VARIANT* p) override { return m_pOwner->GetAccessibleFocus(p); }
        STDMETHOD(get_accSelection)(VARIANT* p) override { return m_pOwner->GetAccessibleSelection(p); }
        STDMETHOD(get_accDefaultAction)(VARIANT v, BSTR* p) override
        {
            return m_pOwner->GetAccessibleDefaultAction(v, p);
        }
        STDMETHOD(accSelect)(long f, VARIANT v) override { return m_pOwner->AccessibleSelect(f, v); }
        STDMETHOD(accLocation)(long* x, long* y, long* cx, long* cy, VARIANT v) override
        {
            return m_pOwner->AccessibleLocation(x, y, cx, cy, v);
        }
        STDMETHOD(accNavigate)(long d, VARIANT s, VARIANT* e) override { return m_pOwner->AccessibleNavigate(d, s, e); }
        STDMETHOD(accHitTest)(long x, long y, VARIANT* p) override { return m_pOwner->AccessibleHitTest(x, y, p); }
        STDMETHOD(accDoDefaultAction)(VARIANT v) override { return m_pOwner->AccessibleDoDefaultAction(v); }
        STDMETHOD(put_accName)(VARIANT v, BSTR s) override { return m_pOwner->PutAccessibleName(v, s); }
        STDMETHOD(put_accValue)(VARIANT v, BSTR s) override { return m_pOwner->PutAccessibleValue(v, s); }

    private:
        CKitAccessible* m_pOwner;
    } m_xAccessible;

protected:
    // These types must match the exported functions exactly, WINAPI included: an address found by
    // name carries no type, and a wrong calling convention would upset the stack on 32-bit x86.
    typedef void(WINAPI* PFNNOTIFYWINEVENT)(DWORD, HWND, LONG, LONG);
    typedef LRESULT(WINAPI* PFNLRESULTFROMOBJECT)(REFIID, WPARAM, LPUNKNOWN);
    typedef HRESULT(WINAPI* PFNACCESSIBLEOBJECTFROMWINDOW)(HWND, DWORD, REFIID, void**);
    bool LoadOleAcc();

    PFNNOTIFYWINEVENT m_pNotifyWinEvent;
    PFNLRESULTFROMOBJECT m_pLresultFromObject;
    PFNACCESSIBLEOBJECTFROMWINDOW m_pAccessibleObjectFromWindow;
    // The marker -1 is not a module, so the handle has to be compared with it before being given
    // to a module function; the same holds for m_hOleAcc.
    HMODULE m_hUser32;  // -1: the function is missing
    HMODULE m_hOleAcc;  // -1: unusable
};

class CMultiMonitorSupport {
public:
    static CMultiMonitorSupport& AFXAPI Instance();
    CMultiMonitorSupport();

    BOOL GetMonitorInfo(HMONITOR hMonitor, MONITORINFO* pInfo);
    CRect GetScreenArea(HMONITOR hMonitor);
    CRect GetScreenArea(POINT pt);
    CRect GetScreenArea(const RECT& rc);
    // A work area is the monitor's rectangle less the taskbar and docked app bars, so it suits
    // placing windows and menus; GetScreenArea suits covering the whole monitor.
    CRect GetWorkArea(HMONITOR hMonitor);
    CRect GetWorkArea(POINT pt);
    CRect GetWorkArea(HWND hWnd);
    CRect GetWorkArea(const RECT& rc);
    CRect GetWorkArea(CWnd* pWnd);
    CRect GetWorkArea();
    // One pointer answers for the whole group, so whatever removes the monitor functions must null
    // m_pfnMonitorFromPoint as well.
    BOOL HasMonitorFunctions() const { return m_pfnMonitorFromPoint != nullptr; }
    // Takes the monitor functions away, as on a system without them.
    void ClearMonitorFunctions();

protected:
    int(WINAPI* m_pfnGetSystemMetrics)(int);
    HMONITOR(WINAPI* m_pfnMonitorFromWindow)(HWND, DWORD);
    HMONITOR(WINAPI* m_pfnMonitorFromRect)(LPCRECT, DWORD);
    HMONITOR(WINAPI* m_pfnMonitorFromPoint)(POINT, DWORD);
    BOOL(WINAPI* m_pfnGetMonitorInfo)(HMONITOR, LPMONITORINFO);
    CKitModuleHandle m_user32;
};

// Plays the system's "MenuCommand" (1) and "MenuPopup" (2) sounds on a
// worker thread; the later of two quick requests wins.
class CMenuSoundPlayer {
public:
    static CMenuSoundPlayer& AFXAPI Instance();
    CMenuSoundPlayer();
    ~CMenuSoundPlayer();
    // Two copies would hold the same thread and event handles, and stopping one would pull them
    // from under the other.
    CMenuSoundPlayer(const CMenuSoundPlayer&) = delete;
    CMenuSoundPlayer& operator=(const CMenuSoundPlayer&) = delete;

    void PlaySound(int nSound);
    // Test seam: called with each sound the worker plays instead of PlaySoundW.
    void SetPlayHook(void (*pfnHook)(int nSound)) { m_pfnHook = pfnHook; }
    // Tells only that a thread handle is held; a thread that has ended still counts as running
    // until the handle is reset.
    BOOL IsRunning() const { return m_hThread != nullptr; }

protected:
    // Static because a Win32 thread entry has no this pointer; whatever object it works on has to
    // come through pParam.
    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Start();
    void Stop();

    // A single slot and not a queue: if 1 is requested and then 2 before the worker looks, only 2
    // is left to play.
    volatile LONG m_nPending;
    HANDLE m_hThread;
    volatile LONG m_bStop;
    HANDLE m_hEvent;
    // Runs on the worker thread, so a hook that records sounds has to synchronise with the thread
    // that reads them.
    void (*m_pfnHook)(int);
};

CWinThread* AFXAPI GetCurrentWinThread();
