// ResourceTheme.cpp: the skinned look. RefreshMetrics lays the skin's
// colour table over the Office 2003 colours (and turns the gradient state
// boxes on); the status bar, message bar and workspace are drawn from the
// skin's colours and pictures, and so are its slider and progress bar.
#include "toolkit/commandbars/themes/ResourceTheme.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/CommandBarDefs.h"
#include "toolkit/commandbars/KitShadowManager.h"
#include "toolkit/commandbars/KitStatusBar.h"
#include "toolkit/commandbars/themes/FramePaintManager.h"
#include "toolkit/commandbars/themes/GalleryPaintManager.h"
#include "toolkit/commandbars/themes/ProgressPaintManager.h"
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ResourceImages.h"

namespace {

// Zero-initialised, so all three function pointers are null until SetResourceThemePartsFactory
// runs. The constructor tests each pointer on its own, so a table filled only in part is allowed.
KIT_RESOURCE_THEME_PARTS g_parts = {};

// All 32 bits set. RGB() leaves the top byte zero, so no colour built with it can equal this mark,
// and black (0) stays usable as a real skin colour.
const COLORREF kUnset = COLORREF(-1);
const COLORREF kTransparent = RGB(255, 0, 255);

// A gradient is drawn only when the skin gave both of its colours.
void GradientIfSet(CDC* pDC, const CRect& rc, const CKitPaintManagerColorGradient& grc, BOOL bHorz)
{
    // One missing end is enough to skip the whole gradient. IsRectEmpty is also true for an
    // inverted rectangle, so callers may pass a band whose top lies below its bottom and nothing
    // is drawn.
    if (grc.clrLight.GetEffectiveColor() != kUnset && grc.clrDark.GetEffectiveColor() != kUnset
        && !rc.IsRectEmpty())
        CKitDrawHelpers::Instance().GradientFill(pDC, rc, grc, bHorz, nullptr);
}

} // namespace

void AFXAPI CKitResourceTheme::FillIfSet(CDC* pDC, const CRect& rc, COLORREF clr)
{
    if (clr != kUnset && !rc.IsRectEmpty())
        pDC->FillSolidRect(rc, clr);
}

void AFXAPI CKitResourceTheme::FrameIfSet(CDC* pDC, const CRect& rc, COLORREF clr)
{
    if (clr != kUnset && !rc.IsRectEmpty())
        pDC->Draw3dRect(rc, clr, clr);
}

// Reads the same process-wide set as the theme's own LoadImage. The theme's destructor empties
// that set, so a picture pointer must not be kept beyond the theme's life.
CKitResourceImage* AFXAPI LoadGlobalResourceImage(LPCWSTR lpszName)
{
    return GetGlobalResourceImages()->LoadImage(lpszName);
}

// The plain colours start as unset rather than as the zero their declarations give, which would be
// black. Until RefreshMetrics has read the skin, FillIfSet and FrameIfSet therefore draw nothing
// for them.
CKitResourceTheme::CKitResourceTheme()
    : m_clrMenuBarText(kUnset), m_clrStatusBarShadow(kUnset), m_clrWorkspaceTop(kUnset),
      m_clrWorkspaceMiddle(kUnset), m_clrWorkspaceBottom(kUnset), m_clrMessageBarFrame(kUnset),
      m_clrMessageBarFace(kUnset), m_pImages(nullptr)
{
    m_pShadowManager->SetShadowKind(3);
    m_systemTheme = 0;
    m_bThemedStatusBar = TRUE;
    m_bThinSplitArrow = TRUE;
    // Set before the factories below run: they receive this theme and may ask it for its pictures.
    // The skin's colours are not read in this constructor, so a factory must not rely on them yet.
    m_pImages = GetGlobalResourceImages();
    // The gallery, slider and progress bar are drawn from the skin too.
    if (g_parts.pfnCreateGallery != nullptr) {
        // The painter already in place is owned by the theme and has to be deleted before its
        // pointer is overwritten. With no factory it simply stays in use.
        delete m_pGalleryPaintManager;
        m_pGalleryPaintManager = g_parts.pfnCreateGallery(this);
    }
    // Each part is replaced independently. A table that holds only a slider factory changes the
    // slider and leaves the gallery and progress painters as they were.
    if (g_parts.pfnCreateSlider != nullptr) {
        delete m_pSliderPaintManager;
        m_pSliderPaintManager = g_parts.pfnCreateSlider(this);
    }
    if (g_parts.pfnCreateProgress != nullptr) {
        delete m_pProgressPaintManager;
        m_pProgressPaintManager = g_parts.pfnCreateProgress(this);
    }
}

// The table is copied, so the caller's struct need not live on. Only themes constructed afterwards
// use it; an existing theme keeps the painters it has, because the table is read in the
// constructor alone.
void AFXAPI SetResourceThemePartsFactory(const KIT_RESOURCE_THEME_PARTS& parts)
{
    g_parts = parts;
}

CKitResourceTheme::~CKitResourceTheme()
{
    // The set outlives the theme; its cached pictures do not.
    m_pImages->RemoveAll();
}

// The painter's metrics are refreshed before the pointer is first handed out, so no caller sees it
// unprepared. Later calls return the same object without refreshing it again.
CKitFramePaintManager* CKitResourceTheme::GetFramePaintManager()
{
    if (m_pFramePaintManager == nullptr) {
        m_pFramePaintManager = new CKitFramePaintManager(this);
        m_pFramePaintManager->RefreshMetrics();
    }
    return m_pFramePaintManager;
}

CKitResourceImage* CKitResourceTheme::LoadImage(LPCWSTR lpszName) const
{
    return m_pImages->LoadImage(lpszName);
}

// Works in two passes: the base class fills in its colours, then the skin's keys are laid over
// them. Missing keys are handled in two ways. Colours the base theme also has fall back to the
// value in place, while colours only this theme has fall back to kUnset, which makes the drawing
// code skip that part.
void CKitResourceTheme::RefreshMetrics()
{
    // Has to come first. The helpers below read the current standard colours as their defaults,
    // and a later base pass would overwrite what the skin supplied.
    CKitOffice2003Theme::RefreshMetrics();
    CKitResourceImages* img = m_pImages;
    // A key the skin lacks keeps what is in place, so a partial skin still
    // paints with valid colours.
    auto color = [img](LPCWSTR section, LPCWSTR key, COLORREF clrDefault) {
        return img->GetColor(section, key, clrDefault);
    };
    // The target's own standard colour is passed as the default, so for a missing key the same
    // value is written back and nothing changes.
    auto setColor = [&](CKitPaintManagerColor& target, LPCWSTR section, LPCWSTR key) {
        target.SetStandardValue(color(section, key, target.GetStandardColor()));
    };
    auto setEntry = [&](int index, LPCWSTR section, LPCWSTR key) { setColor(m_arrColor[index], section, key); };
    // The two ends fall back separately: a skin that gives only the light key gets its own light
    // colour combined with the dark one already in place.
    auto setGradient = [&](CKitPaintManagerColorGradient& target, LPCWSTR section, LPCWSTR light, LPCWSTR dark,
                           float split) {
        target.SetStandardColors(color(section, light, target.clrLight.GetStandardColor()),
            color(section, dark, target.clrDark.GetStandardColor()), split);
    };
    // There is no base colour to fall back on here. If either key is missing, that end becomes
    // kUnset and GradientIfSet then leaves out the whole gradient, even though the other end was
    // given.
    auto setOwnGradient = [&](CKitPaintManagerColorGradient& target, LPCWSTR section, LPCWSTR light,
                              LPCWSTR dark) {
        target.SetStandardColors(color(section, light, kUnset), color(section, dark, kUnset));
    };

    m_clrStatusTextColor = color(L"StatusBar", L"StatusBarText", m_clrStatusTextColor);
    m_clrStatusTextGrayColor = color(L"StatusBar", L"StatusBarTextGray", m_clrStatusTextGrayColor);
    m_clrStatusBarShadow = color(L"StatusBar", L"StatusBarShadow", kUnset);
    setOwnGradient(m_grcStatusBarTop, L"StatusBar", L"StatusBarFaceTopLight", L"StatusBarFaceTopDark");
    setOwnGradient(m_grcStatusBarBottom, L"StatusBar", L"StatusBarFaceBottomLight", L"StatusBarFaceBottomDark");

    // Tested before use, unlike the entries that pass their old value as default: storing kUnset
    // would replace the base theme's dock bar gradient with the marker value.
    const COLORREF dockFace = color(L"Toolbar", L"DockBarFace", kUnset);
    if (dockFace != kUnset)
        m_grcDockBar.SetStandardColor(dockFace);
    setGradient(m_grcToolBar, L"Toolbar", L"ToolbarFaceLight", L"ToolbarFaceDark", 0.75f);
    setColor(m_clrBarShadow, L"Toolbar", L"ToolbarFaceShadow");
    setGradient(m_grcExpandButton, L"Toolbar", L"ControlToolbarExpandLight", L"ControlToolbarExpandDark", 0.75f);
    setGradient(m_grcPopuped, L"Toolbar", L"ControlHighlightPopupedLight", L"ControlHighlightPopupedDark", 0.5f);
    setGradient(m_grcIconColumn, L"Toolbar", L"MenuPopupGripperLight", L"MenuPopupGripperDark", 0.5f);
    setGradient(
        m_grcRareColumn, L"Toolbar", L"MenuPopupExpandedGripperLight", L"MenuPopupExpandedGripperDark", 0.5f);
    // Copies the gradient, so it must stay after the line that sets m_grcPopuped; placed earlier
    // it would pick up the base theme's colours instead of the skin's.
    m_grcExpandBubble = m_grcPopuped;
    m_pShadowManager->SetShadowColor(RGB(0, 0, 0));
    setColor(m_clrTearOffFace, L"Toolbar", L"MenuPopupTearOffGripper");
    m_clrMenuBarText = color(L"Toolbar", L"MenuBarText", kUnset);
    // A fixed colour, as are the black and grey text entries below. They are not looked up by key,
    // so the skin's table cannot change them here.
    m_arrColor[COLOR_KIT_MENUBAR_FACE].SetStandardValue(RGB(246, 246, 246));
    setEntry(COLOR_KIT_MENUBAR_BORDER, L"Toolbar", L"MenuPopupBorder");
    setEntry(COLOR_KIT_GRIPPER, L"Toolbar", L"ToolbarGripper");
    for (int index : {COLOR_KIT_MENUBAR_TEXT, COLOR_KIT_HIGHLIGHT_TEXT, COLOR_KIT_BARTEXT})
        m_arrColor[index].SetStandardValue(RGB(0, 0, 0));
    // A braced list in a range-based for needs a single element type, which the cast to int
    // ensures next to the two plain numbers.
    for (int index : {60, 58, int(COLOR_KIT_GRAYTEXT)})
        m_arrColor[index].SetStandardValue(RGB(141, 141, 141));
    setEntry(54, L"Window", L"WindowFrame");
    setColor(m_clrFloatingGripper, L"Toolbar", L"FloatingBarGripper");
    setColor(m_clrFloatingGripperText, L"Toolbar", L"FloatingBarGripperText");
    setEntry(COLOR_KIT_FLOATBORDER, L"Toolbar", L"FloatingBarBorder");
    setEntry(COLOR_APPWORKSPACE, L"Workspace", L"AppWorkspace");
    setEntry(51, L"Window", L"ButtonFace");
    // Derived from m_clrBarShadow, not from a key of its own, so it has to follow the line that
    // reads ToolbarFaceShadow. If the skin lacks that key, this entry takes the base theme's
    // shadow.
    m_arrColor[52].SetStandardValue(m_clrBarShadow.GetEffectiveColor());
    setEntry(COLOR_KIT_BARFACE, L"Toolbar", L"ToolbarFace");
    setEntry(COLOR_KIT_SEPARATOR, L"Toolbar", L"ToolbarSeparator");
    setEntry(COLOR_KIT_DISABLED, L"Toolbar", L"ControlDisabledIcon");
    m_clrWorkspaceTop = color(L"Workspace", L"WorkspaceClientTop", kUnset);
    m_clrWorkspaceMiddle = color(L"Workspace", L"WorkspaceClientMiddle", kUnset);
    m_clrWorkspaceBottom = color(L"Workspace", L"WorkspaceClientBottom", kUnset);
    setEntry(COLOR_KIT_HIGHLIGHT, L"Window", L"HighlightSelected");
    setEntry(COLOR_KIT_HIGHLIGHTBORDER, L"Window", L"HighlightSelectedBorder");
    setEntry(COLOR_KIT_HIGHLIGHTPUSHED, L"Window", L"HighlightPressed");
    setEntry(COLOR_KIT_PUSHEDBORDER, L"Window", L"HighlightPressedBorder");
    setEntry(COLOR_KIT_CHECKEDFILL, L"Window", L"HighlightChecked");
    setEntry(COLOR_KIT_CHECKEDBORDER, L"Window", L"HighlightCheckedBorder");
    m_arrColor[COLOR_KIT_PUSHED_TEXT].SetStandardValue(RGB(0, 0, 0));
    // Assigned after the base pass, so it holds TRUE whatever that pass decided from the system's
    // state.
    m_bLunaTheme = TRUE;
    setGradient(m_grcSelected, L"Window", L"HighlightSelectedLight", L"HighlightSelectedDark", 0.5f);
    setGradient(m_grcChecked, L"Window", L"HighlightCheckedLight", L"HighlightCheckedDark", 0.5f);
    setGradient(m_grcPushed, L"Window", L"HighlightPressedLight", L"HighlightPressedDark", 0.5f);
    setEntry(56, L"Toolbar", L"ControlLabel");
    setEntry(53, L"Toolbar", L"ControlEditBorder");
    setGradient(m_clrDisabledIcon, L"Toolbar", L"ControlDisabledIconLight", L"ControlDisabledIconDark", 0.5f);
    setOwnGradient(m_grcMessageBar, L"MessageBar", L"MessageBarLight", L"MessageBarDark");
    m_clrMessageBarFrame = color(L"MessageBar", L"MessageBarFrame", kUnset);
    m_clrMessageBarText = color(L"MessageBar", L"MessageBarText", m_clrMessageBarText);
    m_clrMessageBarFace = color(L"MessageBar", L"MessageBar", kUnset);
    // Called last, when the gradients and colours above are final, so that whatever it rebuilds is
    // based on the skin's values.
    RebuildExpandBubble();
}

COLORREF CKitResourceTheme::GetStateTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
    BOOL bPopuped, int barType, int barPosition)
{
    // The skin's menu bar text applies only to an enabled item in its plain state. With
    // MenuBarText given, an idle item gets that colour, but once it is selected, pressed, checked
    // or popped up the base theme decides, as it does for every item when the key is missing.
    if (barType == barTypeMenuBar && bEnabled && !bSelected && !bPressed && !bChecked && !bPopuped
        && m_clrMenuBarText != kUnset)
        return m_clrMenuBarText;
    return CKitOffice2003Theme::GetStateTextColor(
        bSelected, bPressed, bEnabled, bChecked, bPopuped, barType, barPosition);
}

// ---- caption icons ----

HICON AFXAPI GetFrameSmallIcon(CWnd* pWnd)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return nullptr;
    const DWORD style = pWnd->GetStyle(), exStyle = pWnd->GetExStyle();
    if ((style & WS_SYSMENU) == 0 || (exStyle & WS_EX_TOOLWINDOW) != 0)
        return nullptr;
    // The window is asked first because an icon set on the window itself takes precedence over the
    // one registered with its class. The icon still belongs to the window, its class or the
    // system, so the caller must not destroy it.
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICONSM));
    if (hIcon != nullptr)
        return hIcon;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so WS_DLGFRAME has to be tested without
    // WS_BORDER. Otherwise every window with a normal caption would count as a dialog frame.
    const BOOL bDialogFrame = (style & WS_DLGFRAME) != 0 && (style & WS_BORDER) == 0;
    if (bDialogFrame || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        return nullptr;
    // Sent with a 100 ms limit and SMTO_ABORTIFHUNG, so a window that does not respond cannot hold
    // up the caption's drawing for long at this step. On failure hIcon is still null and the
    // system icon is used.
    DWORD_PTR result = 0;
    if (::SendMessageTimeoutW(hWnd, WM_QUERYDRAGICON, 0, 0, SMTO_ABORTIFHUNG, 100, &result) != 0)
        hIcon = reinterpret_cast<HICON>(result);
    return hIcon != nullptr ? hIcon : ::LoadIconW(nullptr, IDI_WINLOGO);
}

// Unlike the small icon, this one has no final fallback and does not look at the window's styles:
// the result is null when neither the window nor its class has a big icon.
HICON AFXAPI GetWindowBigIcon(CWnd* pWnd)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return nullptr;
    HICON hIcon = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0));
    return hIcon != nullptr ? hIcon : reinterpret_cast<HICON>(::GetClassLongPtrW(hWnd, GCLP_HICON));
}

// ---- status bar ----

void CKitResourceTheme::FillStatusBarRect(CDC* pDC, CRect rc)
{
    // The bar is drawn as three bands. For a bar 22 high with its top at 0, row 0 is the shadow,
    // rows 1 to 8 the upper gradient and rows 9 to 21 the lower one.
    FillIfSet(pDC, CRect(rc.left, rc.top, rc.right, rc.top + 1), m_clrStatusBarShadow);
    GradientIfSet(pDC, CRect(rc.left, rc.top + 1, rc.right, std::min(rc.top + 9, rc.bottom)), m_grcStatusBarTop,
        FALSE);
    // In a bar only 6 high this band would run from 9 to 6. That rectangle counts as empty and is
    // skipped, while the min above has already cut the upper band at 6.
    GradientIfSet(pDC, CRect(rc.left, rc.top + 9, rc.right, rc.bottom), m_grcStatusBarBottom, FALSE);
}

void CKitResourceTheme::FillStatusBar(CDC* pDC, CKitStatusBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    FillStatusBarRect(pDC, rc);
}

// Builds a triangle of six dots in the lower right corner: three in the bottom row, then two, then
// one, 4 pixels apart. In a client area of 100 by 20 the first dot is at (97, 17) with its white
// copy at (98, 18). White goes first so that the separator colour covers the pixel they share.
void CKitResourceTheme::DrawStatusBarGripper(CDC* pDC, CRect rcClient)
{
    const COLORREF separator = GetColor(COLOR_KIT_SEPARATOR);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
            const int x = rcClient.right - 3 - 4 * i, y = rcClient.bottom - 3 - 4 * row;
            pDC->FillSolidRect(x + 1, y + 1, 2, 2, RGB(255, 255, 255));
            pDC->FillSolidRect(x, y, 2, 2, separator);
        }
}

void CKitResourceTheme::DrawStatusBarPaneBorder(CDC* pDC, CRect rc, CKitStatusBarPane* /*pPane*/, BOOL bGripperPane)
{
    if (bGripperPane)
        return;
    // For a pane whose right edge is 100, the separator line takes column 99 and the white line
    // column 100, one past the pane. Clipping to the pane would therefore lose the white line.
    // Both lines stop 2 pixels above the bottom.
    pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height() - 2, GetColor(COLOR_KIT_SEPARATOR));
    pDC->FillSolidRect(rc.right, rc.top, 1, rc.Height() - 2, RGB(255, 255, 255));
}

// ---- message bar ----

void CKitResourceTheme::FillMessageBarRect(CDC* pDC, CRect rcClient, CRect rcMessage)
{
    // Goes from the outside in: the face covers the whole bar, the frame outlines the message
    // area, and the gradient is inset by 1 pixel so that it does not paint over the frame.
    FillIfSet(pDC, rcClient, m_clrMessageBarFace);
    FrameIfSet(pDC, rcMessage, m_clrMessageBarFrame);
    rcMessage.DeflateRect(1, 1);
    GradientIfSet(pDC, rcMessage, m_grcMessageBar, FALSE);
}

void CKitResourceTheme::FillMessageBar(CDC* pDC, CKitMessageBar* pBar)
{
    if (pDC == nullptr || pBar == nullptr)
        return;
    CRect rc;
    pBar->GetClientRect(&rc);
    FillMessageBarRect(pDC, rc, pBar->GetMessageRect());
}

void CKitResourceTheme::DrawMessageBarButton(CDC* pDC, CKitMessageBarButton* pButton)
{
    if (pDC != nullptr && pButton != nullptr)
        DrawMessageBarButtonRect(pDC, pButton->GetRect(), pButton->IsPressed(), pButton->IsHot(), pButton->GetId());
}

// The pressed look exists for the close button only. Any other button shows the highlight box when
// hot, pressed or not, and a white box with the message bar's frame otherwise. An idle close
// button gets no box, so the bar shows behind its picture.
void CKitResourceTheme::DrawMessageBarButtonRect(CDC* pDC, CRect rc, BOOL bPressed, BOOL bHot, UINT nId)
{
    const BOOL bClose = nId == SC_CLOSE;
    if (bPressed && bClose)
        DrawRectangle(pDC, rc, COLOR_KIT_PUSHEDBORDER, COLOR_KIT_HIGHLIGHTPUSHED);
    else if (bHot)
        DrawRectangle(pDC, rc, COLOR_KIT_HIGHLIGHTBORDER, COLOR_KIT_HIGHLIGHT);
    else if (!bClose) {
        pDC->FillSolidRect(rc, RGB(255, 255, 255));
        FrameIfSet(pDC, rc, m_clrMessageBarFrame);
    }
    if (!bClose)
        return;
    CKitResourceImage* pImage = LoadImage(L"FRAMECAPTIONCLOSE17");
    if (pImage == nullptr)
        return;
    // The same part of the picture is used whatever the button's state; only the box drawn
    // beforehand tells hot and pressed apart.
    const CRect rcSrc = pImage->GetStateRect(0, 5);
    // Centres the picture at its own size, without stretching. A button 21 wide and a source 15
    // wide give an offset of 3.
    const int left = rc.left + (rc.Width() - rcSrc.Width()) / 2;
    const int top = rc.top + (rc.Height() - rcSrc.Height()) / 2;
    pImage->DrawPartClipped(pDC, CRect(left, top, left + rcSrc.Width(), top + rcSrc.Height()), rcSrc,
        CRect(0, 0, 0, 0), kTransparent);
}

// ---- workspace ----

void CKitResourceTheme::FillWorkspace(CDC* pDC, CRect rc)
{
    FillWorkspace(pDC, rc, CRect(0, 0, 0, 0));
}

void CKitResourceTheme::FillWorkspace(CDC* pDC, CRect rc, CRect rcExclude)
{
    // The gradient below starts at the picture's lower edge, so the picture's height is needed for
    // the whole layout. Without the picture nothing is drawn, the gradient included.
    CKitResourceImage* pImage = LoadImage(L"WORKSPACETOPLEFT");
    if (pImage == nullptr)
        return;
    // The clip region is narrowed below, so the DC's state is saved here and restored at the end;
    // without that, the caller's later drawing would stay clipped.
    const int nSaved = ::SaveDC(pDC->m_hDC);
    ::IntersectClipRect(pDC->m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    if (!rcExclude.IsRectEmpty())
        ::ExcludeClipRect(pDC->m_hDC, rcExclude.left, rcExclude.top, rcExclude.right, rcExclude.bottom);
    const CSize size = pImage->GetExtent();
    // The target is never narrower than the picture. A picture 400 wide over a workspace 300 wide
    // keeps its 400 and the clip region cuts it off, while a workspace 900 wide makes the target
    // 900.
    const CRect rcImage(rc.left, rc.top, rc.left + std::max<int>(size.cx, rc.Width()), rc.top + size.cy);
    pImage->DrawPart(pDC, rcImage, CRect(0, 0, size.cx, size.cy), CRect(size.cx - 1, 0, 0, 0));
    const int top = rc.top + size.cy;
    if (top < rc.bottom) {
        // Two thirds of what remains go to the first gradient. With rc.top at 0, a picture 80 high
        // and a bottom of 380, the split is 80 + 300 * 2 / 3 = 280. Multiplying before dividing
        // loses less to integer rounding.
        const int split = top + (rc.bottom - top) * 2 / 3;
        CKitDrawHelpers& helpers = CKitDrawHelpers::Instance();
        helpers.GradientFillSimple(
            pDC, CRect(rc.left, top, rc.right, split), m_clrWorkspaceTop, m_clrWorkspaceMiddle, FALSE);
        // Starts with the colour the gradient above ends with, so no edge shows at the split.
        helpers.GradientFillSimple(
            pDC, CRect(rc.left, split, rc.right, rc.bottom), m_clrWorkspaceMiddle, m_clrWorkspaceBottom, FALSE);
    }
    ::RestoreDC(pDC->m_hDC, nSaved);
}
