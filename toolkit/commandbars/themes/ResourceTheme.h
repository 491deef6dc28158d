// ResourceTheme.h: CKitResourceTheme, the skinned look (theme id 5). It
// draws like the Office 2003 theme with its gradient state boxes, but reads
// every colour from the loaded skin's colour table (by section and key) and
// a few parts from the skin's pictures (by upper-case part name), both held
// by the process-wide skin set (GetGlobalResourceImages). A key the skin
// lacks keeps the Office 2003 colour already in place; a missing picture
// leaves its part undrawn. Its galleries, zoom slider and progress bar are
// drawn from the skin's pictures too, by painters the ribbon makes
// (SetResourceThemePartsFactory). Also the icons a skinned frame's caption
// shows.
#pragma once

#include "toolkit/commandbars/themes/Office2003Theme.h"

class CKitResourceImage;
class CKitResourceImages;

class CKitResourceTheme : public CKitOffice2003Theme {
public:
    CKitResourceTheme();
    ~CKitResourceTheme() override;

    COLORREF GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
        int barType, int barPosition) override;
    void DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* pPane, BOOL bGripperPane) override;
    void DrawStatusBarGripper(CDC* pDC, CRect rcClient) override;
    void FillMessageBar(CDC* pDC, CKitMessageBar* pBar) override;
    void DrawMessageBarButton(CDC* pDC, CKitMessageBarButton* pButton) override;
    void FillStatusBar(CDC* pDC, CKitStatusBar* pBar) override;
    void RefreshMetrics() override;
    int GetThemeKind() const override { return 5; }
    void FillWorkspace(CDC* pDC, CRect rc) override;
    // The skin-picture frame painter, made on first use.
    CKitFramePaintManager* GetFramePaintManager() override;

    CKitResourceImages* GetImages() const { return m_pImages; }
    // The skin picture of a part name, or null when the skin has none.
    CKitResourceImage* LoadImage(LPCWSTR lpszName) const;

    // The drawing of the status bar, message bar and workspace on plain
    // rectangles: the message rectangle is the bar's inner message area;
    // the workspace leaves the excluded rectangle untouched.
    void FillStatusBarRect(CDC* pDC, CRect rcClient);
    void FillMessageBarRect(CDC* pDC, CRect rcClient, CRect rcMessage);
    void DrawMessageBarButtonRect(CDC* pDC, CRect rc, BOOL bPressed, BOOL bHot, UINT nId);
    void FillWorkspace(CDC* pDC, CRect rc, CRect rcExclude);

    COLORREF m_clrMenuBarText{};
    COLORREF m_clrStatusBarShadow{};
    CKitPaintManagerColorGradient m_grcStatusBarTop;
    CKitPaintManagerColorGradient m_grcStatusBarBottom;
    COLORREF m_clrWorkspaceTop{};
    COLORREF m_clrWorkspaceMiddle{};
    COLORREF m_clrWorkspaceBottom{};
    CKitPaintManagerColorGradient m_grcMessageBar;
    COLORREF m_clrMessageBarFrame{};
    COLORREF m_clrMessageBarFace{};

protected:
    // A fill or 1-px frame in a skin colour; nothing for an unset one (-1).
    static void AFXAPI FillIfSet(CDC* pDC, const CRect& rc, COLORREF clr);
    static void AFXAPI FrameIfSet(CDC* pDC, const CRect& rc, COLORREF clr);

    CKitResourceImages* m_pImages;
};

// The skin's gallery, zoom-slider and progress-bar painters belong to the
// ribbon (a layer above); it says how a resource theme makes them
// (InstallRibbonServices, called at every program's start).
// Until it has, a resource theme keeps the plain painters.
struct KIT_RESOURCE_THEME_PARTS {
    CKitControlGalleryPaintManager*(AFXAPI* pfnCreateGallery)(CKitResourceTheme* pTheme);
    CKitSliderPaintManager*(AFXAPI* pfnCreateSlider)(CKitResourceTheme* pTheme);
    CKitProgressPaintManager*(AFXAPI* pfnCreateProgress)(CKitResourceTheme* pTheme);
};
void AFXAPI SetResourceThemePartsFactory(const KIT_RESOURCE_THEME_PARTS& parts);

// The picture of a part name from the process-wide skin set, for painters
// that have no theme of their own to ask.
CKitResourceImage* AFXAPI LoadGlobalResourceImage(LPCWSTR lpszName);

class CWnd;

// The icons a skinned frame shows. The small one: none for no window, a
// window without a system menu, or a tool window; else the window's or its
// class's small icon; else, unless the window is a dialog frame, its drag
// icon or the system's logo. The big one: the window's or its class's.
HICON AFXAPI GetFrameSmallIcon(CWnd* pWnd);
HICON AFXAPI GetWindowBigIcon(CWnd* pWnd);
