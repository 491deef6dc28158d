// KitCommandBarsFrameHook.h: CKitCommandBarsFrameHook, which lets the
// command bars draw a frame window's non-client area themselves — borders,
// caption, caption icon and text and four caption buttons of its own — through
// the frame paint manager of the site's paint manager, while the window
// keeps its ordinary styles. It watches the window through the hook manager,
// answers the non-client messages in place of the system, shapes the window
// with a region and runs its caption buttons (pressed, tracked, and sending
// WM_SYSCOMMAND only when released over the button; the press loop keeps the
// hook alive should a message it dispatches close the frame). With the
// system's desktop composition on it steps back and lets the system draw
// the frame, extending its glass into the client area.
// When the site's menu bar is a ribbon (a CKitFrameCaptionBar), the ribbon
// draws the caption band and its buttons; the hook draws the rest.
#pragma once
#include <windows.h>

#include "platform/core/Geometry.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitHookManager.h"

class CDC;
class CKitCommandBar;
class CKitCommandBarSite;
class CKitControls;
class CKitFrameCaptionBar;
class CKitFramePaintManager;
class CKitNotifySink;
class CKitPaintManager;

// Registered messages: the skin framework's state pair, and the question a
// frame window answers with its frame hook.
extern const wchar_t* const KIT_SKINFRAMEWORK_UPDATESTATE;
extern const wchar_t* const KIT_SKINFRAMEWORK_QUERYSTATE;
extern const wchar_t* const KIT_GETFRAMEHOOK;

// Timers the hook sets on the hooked window.
const UINT_PTR KIT_TIMER_FRAME_REFRESHSTYLE = 44241;
const UINT_PTR KIT_TIMER_CAPTION_HOT = 44209;
// The frame's status bar is the child with this id.
const int KIT_FRAME_STATUSBAR_ID = 59393;

class CKitCommandBarsFrameHook : public CKitHookManagerHookAble {
public:
    // One of the four caption buttons: its id is the system command it sends,
    // its help id the hit-test code it answers.
    class CControlCaptionButton : public CKitControl {
    public:
        explicit CControlCaptionButton(CKitCommandBarsFrameHook* pHook = nullptr) : m_pFrame(pHook) {}
        // Selected while it is the hook's hot button; pressed while it is hot
        // and held.
        int GetSelected() const override;
        int GetPressed() const override;

        CKitCommandBarsFrameHook* m_pFrame;
    };

    CKitCommandBarsFrameHook();

    // Reference counted (1 when made). The site holds one reference and
    // lets it go with ReleaseFromSite; an operation whose messages may close
    // the frame (the caption-button loop) holds another until it ends.
    void InternalAddRef() { ++m_nRefCount; }
    void InternalRelease();
    // The site lets the hook go: it is switched off at once (the window gets
    // its own frame back) and deleted with its last reference.
    void ReleaseFromSite();

    // Switches the hook on for the site's frame window, or off (null).
    void EnableFrameTheme(CKitCommandBarSite* pSite);
    int OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) override;

    // Operations.
    void DelayRecalcFrameLayout();
    void RecalcFrameLayout();
    void RedrawFrame();
    void RedrawRibbonBar();
    void UpdateFrameRegion(int cx, int cy, BOOL bForce);
    void RefreshFrameRegion();
    void RefreshFrameStyle();
    void RepositionCaptionButtons();
    void TrackCaptionButton(CKitControl* pButton);
    void ExtendGlass();
    // The glass ExtendGlass reaches into the client area from its top: the
    // caption height (0 when a ribbon draws the caption band, which then
    // lies in the client area), a flat frame's tab row below a ribbon's
    // band, and with the switch below the site's top dock bar.
    int GetGlassTopMargin() const;
    // The glass also covers the site's top dock bar: the bars docked there
    // below the ribbon (and the ribbon when it docks there too).
    void SetExtendOverSiteWindow(BOOL bExtend);
    BOOL IsExtendOverSiteWindow() const { return m_bExtendOverSiteWindow; }
    void DrawRibbonFrameEdges(CDC* pDC);
    // The system's answer over its own caption buttons on glass (HTNOWHERE
    // without composition).
    LRESULT CompositionHitTest(CPoint ptScreen) const;

    // Queries.
    CKitPaintManager* GetPaintManager() const;
    CKitFramePaintManager* GetFramePaintManager() const;
    int GetCaptionHeight() const;
    int GetBorderWidth() const { return m_nFrameBorder; }
    BOOL IsCaptionDrawnByHook() const;
    BOOL GetStatusBarRect(int* pHeight) const;
    BOOL IsMaximizedMDIChild() const;
    static BOOL AFXAPI IsTaskbarAutoHide();
    CKitControl* HitTestCaptionButton(CPoint point) const;
    BOOL IsActive() const { return m_bActive; }
    BOOL IsFrameHooked() const { return m_bEnabled; }
    BOOL IsDwmEnabled() const { return m_bDwmEnabled; }
    HWND GetSiteHwnd() const { return m_hwndSite; }
    CWnd* GetSite() const;
    CKitControls* GetCaptionButtons() const { return m_pCaptionButtons; }
    CKitControl* GetSelected() const { return m_pSelected; }
    BOOL IsButtonPressed() const { return m_bButtonPressed; }
    CKitCommandBarSite* GetCommandBarSite() const { return m_pCommandBars; }
    // The site's ribbon that draws the caption band (null when none).
    CKitCommandBar* GetRibbonBar() const { return m_pRibbonBar; }
    static CKitFrameCaptionBar* AFXAPI GetCaptionBar(CKitCommandBar* pBar);
    void SetPaintManager(CKitPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }

protected:
    // Deleted through InternalRelease only.
    ~CKitCommandBarsFrameHook() override;

    void UnhookFrame();
    // Extends the system's glass frame into the client area by the top
    // margin (virtual: a test hook records it, since Wine has no glass).
    virtual void ApplyGlassTopMargin(int nTop);
    // The system's composition state for the hooked window (virtual: a test
    // hook reports composition on, which Wine never has).
    virtual BOOL QueryDwmEnabled() const;
    void RemoveWindowRegion();
    void RecalcFrame();
    void SetHotButton(CKitControl* pButton);
    // The window-event hook shared by every hooked frame.
    void TakeWinEventHook();
    void ReleaseWinEventHook();
    void OnSkinChanged(DWORD dwNotifyCode, WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(HWND hWnd, CPoint point);
    // The handlers of the window procedure's longer steps.
    void OnSizeOrStyle(HWND hWnd, UINT nMessage, WPARAM wParam);
    LRESULT OnNcCalcSize(HWND hWnd, WPARAM wParam, LPARAM lParam);
    int OnNcActivate(HWND hWnd, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    int OnTimer(HWND hWnd, WPARAM nIDEvent);
    void OnCompositionChanged();
    void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    // The frame painter's drawing into a DC (nothing without a painter).
    void DrawFrameInto(HDC hDC);

    int m_nSkipNCPaint;  // the suppression count
    HWND m_hwndSite;
    CKitCommandBar* m_pRibbonBar;  // the site's menu bar when it is a ribbon that draws the caption
    CKitCommandBarSite* m_pCommandBars;
    CKitPaintManager* m_pPaintManager;
    BOOL m_bActive;
    CSize m_szFrameRegion;
    BOOL m_bDelayRecalcLayout;
    CKitControls* m_pCaptionButtons;
    CKitControl* m_pSelected;
    BOOL m_bButtonPressed;
    BOOL m_bEnabled;
    int m_nSkipNCPaintCount;
    int m_nFrameBorder;
    BOOL m_bDwmEnabled;
    BOOL m_bExtendOverSiteWindow;
    BOOL m_bInUpdateFrame;
    UINT m_nMsgUpdateSkinState;
    UINT m_nMsgQuerySkinState;
    CKitNotifySink* m_pSink;
    int m_nRefCount;

    static UINT s_nMsgGetFrameHook;
};
