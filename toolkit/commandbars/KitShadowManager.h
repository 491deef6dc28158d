// KitShadowManager.h: CKitShadowManager, the drop shadows of popups. For
// each shadowed window it makes two thin top-level windows (a band along
// the right edge and one along the bottom, plus a corner pixel for a window
// with a complex region) that follow their owner through the hook manager:
// hidden and shown with it, destroyed with it. With layered windows the
// bands are per-pixel alpha with soft ends (ShadowMath.h); without them,
// solid 2-pixel bands shown only when a theme asks for shadows anyway.
//
// A popup calls SetShadow (owner, the rectangle of the control it drops
// from, group) once it is shown, RemoveShadow (owner) when it closes or
// before it shows again, and OffsetShadow (owner, dx, dy) after it grew.
#pragma once
#include <windows.h>

#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"
#include "platform/core/List.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitHookManager.h"

class CKitShadowManager : public CCmdTarget {
public:
    // One band (or the corner pixel) of a shadowed window.
    class CShadowWnd : public CWnd, public CKitHookManagerHookAble {
    public:
        CShadowWnd(CKitShadowManager* pManager, int nKind);
        ~CShadowWnd() override;

        // Creates the window when needed and places it along ownerRect.
        BOOL Position(CRect rcOwner);
        // Steps aside for the bands of neighbouring windows.
        void AdjustToNeighbours();
        // Cuts a screen rectangle out of the band.
        void ExcludeRect(CRect rc);
        int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

        int GetKind() const { return m_nKind; }
        HWND GetOwnerWindow() const { return m_hWndOwner; }
        BOOL IsFixed() const { return m_bFixed; }
        int GetGroup() const { return m_nGroup; }
        BOOL HasRegion() const { return m_bHasRegion; }

    protected:
        afx_msg void OnPaint();
        afx_msg void OnSize(UINT nType, int cx, int cy);
        DECLARE_MESSAGE_MAP()

        // Hands the band's alpha pixels to the layered window.
        void UpdateLayered(int cx, int cy);

    public:
        int m_nKind;
        BOOL m_bHasRegion;
        HWND m_hWndOwner;
        int m_nGroup;
        BOOL m_bFixed;
        CKitShadowManager* m_pManager;
    };

    class CShadowList : public CList<CShadowWnd*, CShadowWnd*> {
    public:
        CShadowList() : CList<CShadowWnd*, CShadowWnd*>(10) {}
    };

    typedef BOOL(WINAPI* PFNUPDATELAYEREDWINDOW)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*,
        DWORD);

    CKitShadowManager();
    ~CKitShadowManager() override;

    // Shadows for a window; exclude (screen coordinates) is the owner
    // control's rectangle, cut out with kind bit 0x02.
    void SetShadow(CWnd* pOwner, const CRect& rcExclude = CRect(0, 0, 0, 0), int nGroup = 0);
    // Shadows for a control rectangle joined to its popup (kind 3 only).
    void SetControlShadow(const CRect& rc, CWnd* pPopup);
    // Every shadow of the window goes.
    void RemoveShadow(CWnd* pOwner);
    // The window grew by (dx, dy): its bands follow (control shadows stay).
    void OffsetShadow(CWnd* pOwner, int dx, int dy);
    CShadowWnd* CreateShadow(int nKind, CRect rcOwner, CRect rcExclude, CWnd* pOwner, BOOL bFixed, int nGroup);
    void DestroyShadow(CShadowWnd* pShadow);

    BOOL IsAlphaShadows() const { return m_bAlphaShadows; }
    int GetShadowKind() const { return m_nShadowKind; }
    void SetShadowKind(int nKind) { m_nShadowKind = nKind; }
    COLORREF GetShadowColor() const { return m_clrShadow; }
    void SetShadowColor(COLORREF clr) { m_clrShadow = clr; }
    const CShadowList& GetShadows() const { return m_lstShadow; }

public:
    BOOL m_bSaveBitsClass;
    PFNUPDATELAYEREDWINDOW m_pfnUpdateLayeredWindow;
    CShadowList m_lstShadow;
    BOOL m_bAlphaShadows;
    int m_nShadowKind;
    COLORREF m_clrShadow;
};
