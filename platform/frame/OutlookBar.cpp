// OutlookBar.cpp: the outlook-style pane and its page control — pages,
// layout, drawing (from a picture kept while nothing drawn changed) and
// clicks.
#include "platform/frame/OutlookBar.h"

#include "platform/frame/FrameTips.h"
#include "platform/frame/VisualManager.h"
#include "platform/ui/DC.h"

#include <algorithm>
#include <cstring>

// Keeps a list of page windows with one active, and lays out, paints and hit-tests the caption,
// buttons and strip around it. AddTab, RemoveTab and a click lead to SetActiveTab, which shows one
// page, hides the others and calls RecalcLayout. The derived control places the active page and
// the strip's tips there, then invalidates itself. OnPaint compares a PaintKey of the current
// state with the one its bitmap was drawn from and calls Draw only when they differ. The pane at
// the end hosts the control and keeps it as large as its own client area.
IMPLEMENT_DYNAMIC(CMFCBaseTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMFCOutlookBarTabCtrl, CMFCBaseTabCtrl)
IMPLEMENT_DYNAMIC(CMFCOutlookBar, CDockablePane)

BOOL CMFCOutlookBarTabCtrl::m_bIsTabsAnimation = FALSE;
BOOL CMFCOutlookBarTabCtrl::m_bKeptPicture = TRUE;

namespace {
// Pixel sizes shared by the rectangle functions, the drawing and, through those rectangles, the
// clicks and tips. A change here moves them all together.
constexpr int kCaptionHeight = 24;
constexpr int kButtonHeight = 30;
constexpr int kStripHeight = 26;
constexpr int kStripButton = 24;
}

// ---- CMFCBaseTabCtrl ---------------------------------------------------------------

CMFCBaseTabCtrl::CMFCBaseTabCtrl() : m_iActiveTab(-1) {}
CMFCBaseTabCtrl::~CMFCBaseTabCtrl() = default;

// Stores the pointer without taking ownership, so pTabWnd must stay alive for as long as it is
// listed. The first page added becomes the active one; a null window is ignored, and a null label
// is stored as an empty one.
void CMFCBaseTabCtrl::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId, BOOL bDetachable)
{
    if (pTabWnd == nullptr)
        return;
    // Reparenting needs both windows. When either has no handle yet, the page is only listed here.
    if (pTabWnd->GetSafeHwnd() != nullptr && GetSafeHwnd() != nullptr)
        pTabWnd->SetParent(this);
    m_tabs.push_back(Tab{pTabWnd, lpszTabLabel != nullptr ? lpszTabLabel : L"", uiImageId, bDetachable});
    if (m_iActiveTab < 0)
        m_iActiveTab = 0;
    // Applies the active index again even though it has not changed: this hides the page just
    // added when another is active, and makes room for its button.
    SetActiveTab(m_iActiveTab);
}

BOOL CMFCBaseTabCtrl::RemoveTab(int iTab, BOOL bRecalcLayout)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_tabs.erase(m_tabs.begin() + iTab);
    // Keeps the index within the shortened list. With three pages and the last one active, a
    // removal leaves two, so 2 becomes 1; removing the only page gives -1, which means no active
    // page.
    if (m_iActiveTab >= GetTabsNum())
        m_iActiveTab = GetTabsNum() - 1;
    if (bRecalcLayout)
        SetActiveTab(m_iActiveTab);
    return TRUE;
}

void CMFCBaseTabCtrl::RemoveAllTabs()
{
    m_tabs.clear();
    m_iActiveTab = -1;
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

// Any index out of range gives null, including the -1 of a control without pages, so callers may
// pass m_iActiveTab unchecked.
CWnd* CMFCBaseTabCtrl::GetTabWnd(int iTab) const
{
    return iTab >= 0 && iTab < GetTabsNum() ? m_tabs[size_t(iTab)].pWnd : nullptr;
}

BOOL CMFCBaseTabCtrl::GetTabLabel(int iTab, CString& strLabel) const
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    strLabel = m_tabs[size_t(iTab)].label;
    return TRUE;
}

// Refuses an index out of range and leaves the state as it was. Choosing the page already active
// is allowed and simply repeats the layout.
BOOL CMFCBaseTabCtrl::SetActiveTab(int iTab)
{
    if (iTab < 0 || iTab >= GetTabsNum())
        return FALSE;
    m_iActiveTab = iTab;
    for (int i = 0; i < GetTabsNum(); ++i) {
        CWnd* pWnd = m_tabs[size_t(i)].pWnd;
        // Pages whose window does not exist are skipped. SW_SHOWNOACTIVATE shows the chosen page
        // without activating it.
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->ShowWindow(i == iTab ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    if (GetSafeHwnd() != nullptr) {
        RecalcLayout();
        Invalidate();
    }
    return TRUE;
}

// ---- CMFCOutlookBarTabCtrl ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CMFCOutlookBarTabCtrl, CMFCBaseTabCtrl)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CMFCOutlookBarTabCtrl::CMFCOutlookBarTabCtrl() : m_pFontButtons(nullptr) {}
CMFCOutlookBarTabCtrl::~CMFCOutlookBarTabCtrl()
{
    // Frees a picture still held when the object goes. After OnDestroy the handles are already
    // null and this does nothing.
    ForgetPicture();
}

BOOL CMFCOutlookBarTabCtrl::Create(const CRect& rect, CWnd* pParentWnd, UINT nID)
{
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, lpszClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CMFCOutlookBarTabCtrl::SetImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    // A new list may come back with the old one's handle.
    ForgetPicture();
    m_images.DeleteImageList();
    return m_images.Create(uiID, cx, 0, clrTransp);
}

BOOL CMFCOutlookBarTabCtrl::SetToolbarImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    // The picture lists are not part of PaintKey, so without this the next paint would find an
    // equal key and blit the old small pictures.
    ForgetPicture();
    m_toolbarImages.DeleteImageList();
    return m_toolbarImages.Create(uiID, cx, 0, clrTransp);
}

// Counts upwards from the strip, so the last page's button is the lowest. In a client 400 high
// with three pages, page 2 gets 344 to 374 and page 0 gets 284 to 314.
CRect CMFCOutlookBarTabCtrl::GetTabButtonRect(int iTab) const
{
    CRect client;
    GetClientRect(&client);
    int bottom = client.bottom - kStripHeight - (GetTabsNum() - 1 - iTab) * kButtonHeight;
    return CRect(client.left, bottom - kButtonHeight, client.right, bottom);
}

// Counts leftwards from 4 pixels inside the right edge, so the last page is rightmost. In a client
// 200 wide with three pages, page 2 spans 172 to 196 and page 0 spans 124 to 148. One pixel is
// left free at the strip's top, where Draw puts the border line, and one at its bottom.
CRect CMFCOutlookBarTabCtrl::GetToolbarButtonRect(int iTab) const
{
    CRect client;
    GetClientRect(&client);
    int right = client.right - 4 - (GetTabsNum() - 1 - iTab) * kStripButton;
    return CRect(right - kStripButton, client.bottom - kStripHeight + 1, right, client.bottom - 1);
}

// The bottom is the top of the first button: 400 - 26 - 3 * 30 = 284 for three pages in a client
// 400 high.
CRect CMFCOutlookBarTabCtrl::PageRect() const
{
    CRect client;
    GetClientRect(&client);
    CRect page(client.left, client.top + kCaptionHeight, client.right,
        client.bottom - kStripHeight - GetTabsNum() * kButtonHeight);
    // In a low window the buttons need more than there is: a height of 100 with three pages gives
    // 100 - 26 - 90 = -16. The page then gets height 0 at the caption's lower edge instead of a
    // negative one.
    if (page.bottom < page.top)
        page.bottom = page.top;
    return page;
}

// Must run after each change of size or of the page list, since the tips hold copies of the
// rectangles and labels. It does nothing before the window exists.
void CMFCOutlookBarTabCtrl::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr)
        return;
    const CRect page = PageRect();
    if (CWnd* pWnd = GetTabWnd(m_iActiveTab)) {
        if (pWnd->GetSafeHwnd() != nullptr)
            pWnd->MoveWindow(&page);
    }
    // The small pictures have no label: each names its page under the pointer.
    std::vector<CFrameAreaTip> tips;
    for (int i = 0; i < GetTabsNum(); ++i)
        tips.push_back({GetToolbarButtonRect(i), m_tabs[size_t(i)].label});
    // Hands over the whole list, one tip per page in page order, including pages without a small
    // picture.
    m_tips.Set(m_hWnd, tips);
    Invalidate();
}

void CMFCOutlookBarTabCtrl::OnDestroy()
{
    // The pages were children of this window and go with it; their objects
    // may be deleted next, so a control made again must not show them.
    m_tabs.clear();
    m_iActiveTab = -1;
    m_tips.Forget();  // owned by this window, it goes too
    ForgetPicture();
    CMFCBaseTabCtrl::OnDestroy();
}

void CMFCOutlookBarTabCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    m_tips.PointerCame(m_hWnd, nFlags, MAKELPARAM(point.x, point.y));
    CMFCBaseTabCtrl::OnMouseMove(nFlags, point);
}

void CMFCOutlookBarTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    CMFCBaseTabCtrl::OnSize(nType, cx, cy);
    RecalcLayout();
}

BOOL CMFCOutlookBarTabCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background is erased, so nothing is wiped before OnPaint covers it; this avoids
    // flicker.
    return TRUE;
}

// Colors and fonts are compared byte by byte. A difference that cannot be seen costs one extra
// drawing, but a visible one is not missed.
bool CMFCOutlookBarTabCtrl::PaintKey::operator==(const PaintKey& other) const
{
    return size == other.size && active == other.active && activePage == other.activePage && tabs == other.tabs
        && std::memcmp(&colors, &other.colors, sizeof(colors)) == 0
        && std::memcmp(&captionFont, &other.captionFont, sizeof(captionFont)) == 0
        && std::memcmp(&buttonFont, &other.buttonFont, sizeof(buttonFont)) == 0;
}

// Collects what Draw reads apart from the picture lists. Anything new that Draw comes to depend on
// must be added here and to operator==, or a stale picture will be shown.
CMFCOutlookBarTabCtrl::PaintKey CMFCOutlookBarTabCtrl::MakePaintKey() const
{
    PaintKey key;
    CRect client;
    GetClientRect(&client);
    key.size = client.Size();
    key.active = m_iActiveTab;
    // Decides in OnPaint whether the whole picture is copied or only the bands around the page.
    key.activePage = GetTabWnd(m_iActiveTab) != nullptr;
    for (const Tab& tab : m_tabs)
        key.tabs.emplace_back(tab.label, tab.image);
    key.colors = CMFCVisualManager::GetInstance()->Colors();
    // By what the fonts are, not their handles: a handle let go may come
    // back as another font.
    ::GetObjectW(afxGlobalData.fontRegular.m_hObject, sizeof(key.captionFont), &key.captionFont);
    // The same choice of font as in Draw; the two must stay in step.
    HGDIOBJ hButtons = m_pFontButtons != nullptr ? m_pFontButtons->m_hObject : afxGlobalData.fontBold.m_hObject;
    ::GetObjectW(hButtons, sizeof(key.buttonFont), &key.buttonFont);
    return key;
}

// Can be called at any time and more than once, since it leaves null handles and a default key
// behind. The old bitmap is selected back first because GDI does not delete a bitmap that is still
// selected into a DC.
void CMFCOutlookBarTabCtrl::ForgetPicture()
{
    if (m_hPictureDC != nullptr) {
        ::SelectObject(m_hPictureDC, m_hPictureOld);
        ::DeleteDC(m_hPictureDC);
    }
    if (m_hPicture != nullptr)
        ::DeleteObject(m_hPicture);
    m_hPictureDC = nullptr;
    m_hPicture = nullptr;
    m_hPictureOld = nullptr;
    m_pictureKey = PaintKey();
}

void CMFCOutlookBarTabCtrl::OnPaint()
{
    // Constructed before any return: BeginPaint validates the window, and without it WM_PAINT
    // would keep coming.
    CPaintDC dc(this);
    if (!m_bKeptPicture) {
        ForgetPicture();
        Draw(&dc);
        return;
    }
    // Under Wine each picture drawn from an image list costs about as much
    // as a window's whole paint: the control is drawn into its picture only
    // when something it shows changed, and the picture is blitted.
    PaintKey key = MakePaintKey();
    if (key.size.cx <= 0 || key.size.cy <= 0)
        return;
    if (m_hPictureDC == nullptr || !(key == m_pictureKey)) {
        // Only a new size needs a new bitmap. For a changed label, color or active page the
        // existing one is drawn over.
        if (m_hPictureDC == nullptr || key.size != m_pictureKey.size) {
            ForgetPicture();
            m_hPictureDC = ::CreateCompatibleDC(dc.m_hDC);
            m_hPicture = ::CreateCompatibleBitmap(dc.m_hDC, key.size.cx, key.size.cy);
            // Without a memory DC or bitmap the control still appears, drawn straight to the
            // window, and the next paint tries again.
            if (m_hPictureDC == nullptr || m_hPicture == nullptr) {
                ForgetPicture();
                Draw(&dc);
                return;
            }
            m_hPictureOld = ::SelectObject(m_hPictureDC, m_hPicture);
        }
        CDC memory;
        memory.Attach(m_hPictureDC);
        // Draw changes the text color and background mode and does not set them back; restoring
        // the DC gives every drawing the same starting state.
        const int saved = ::SaveDC(m_hPictureDC);
        Draw(&memory);
        ::RestoreDC(m_hPictureDC, saved);
        // The wrapper is local but the DC is kept for later paints, so it must let go of the
        // handle before it ends.
        memory.Detach();
        // Stored only after the drawing, so the key describes what the bitmap holds. The local key
        // is moved from here, which is why the lines below read m_pictureKey.
        m_pictureKey = std::move(key);
    }
    // What the drawing draws: the caption, the buttons and the strip, and
    // the page's place only when no page fills it.
    const int cx = m_pictureKey.size.cx, cy = m_pictureKey.size.cy;
    if (!m_pictureKey.activePage) {
        ::BitBlt(dc.m_hDC, 0, 0, cx, cy, m_hPictureDC, 0, 0, SRCCOPY);
        return;
    }
    // With a page present, only the caption and everything from the first button down are copied:
    // rows 0 to 24 and 284 to 400 in the example of three pages and height 400.
    const int pageBottom = PageRect().bottom;
    ::BitBlt(dc.m_hDC, 0, 0, cx, std::min(cy, kCaptionHeight), m_hPictureDC, 0, 0, SRCCOPY);
    ::BitBlt(dc.m_hDC, 0, pageBottom, cx, cy - pageBottom, m_hPictureDC, 0, pageBottom, SRCCOPY);
}

// Paints to the window or to the kept picture alike, so it must use only the DC it is given.
// Positions come from the client rectangle, which the picture matches in size.
void CMFCOutlookBarTabCtrl::Draw(CDC* pDC)
{
    CDC& dc = *pDC;
    const CMFCVisualManager* pLook = CMFCVisualManager::GetInstance();
    const CLookColors& colors = pLook->Colors();
    CRect client;
    GetClientRect(&client);
    CString caption;
    // With no active page this fails and leaves the caption empty.
    GetTabLabel(m_iActiveTab, caption);
    pLook->DrawPaneCaption(&dc, CRect(client.left, client.top, client.right, client.top + kCaptionHeight), caption);
    if (GetTabWnd(m_iActiveTab) == nullptr) {
        CRect empty(client.left, client.top + kCaptionHeight, client.right, client.bottom);
        dc.FillSolidRect(&empty, colors.panelFace);
    }
    HGDIOBJ oldFont = ::SelectObject(dc.m_hDC,
        m_pFontButtons != nullptr ? m_pFontButtons->m_hObject : afxGlobalData.fontBold.m_hObject);
    ::SetBkMode(dc.m_hDC, TRANSPARENT);
    HBRUSH border = ::CreateSolidBrush(colors.barBorder);
    for (int i = 0; i < GetTabsNum(); ++i) {
        CRect button = GetTabButtonRect(i);
        CRect face = button;
        if (i == m_iActiveTab)
            dc.FillSolidRect(&face, colors.checkedFace);
        else
            pLook->FillBar(&dc, face);
        CRect line(button.left, button.top, button.right, button.top + 1);
        ::FillRect(dc.m_hDC, &line, border);
        int x = button.left + 6;
        UINT image = m_tabs[size_t(i)].image;
        // The test for UINT(-1) is needed besides the count: converted to int it is -1, which is
        // below any count and would pass as a valid index.
        if (m_images.GetSafeHandle() != nullptr && image != UINT(-1) && int(image) < m_images.GetImageCount()) {
            IMAGEINFO info = {};
            m_images.GetImageInfo(int(image), &info);
            int height = info.rcImage.bottom - info.rcImage.top;
            ::ImageList_Draw(m_images.GetSafeHandle(), int(image), dc.m_hDC, x, button.top + (button.Height() - height) / 2,
                ILD_TRANSPARENT);
            // The label starts after the picture: with one 24 pixels wide, 6 + 24 + 6 = 36 from
            // the button's left edge. Without a picture it starts at 6.
            x += info.rcImage.right - info.rcImage.left + 6;
        }
        CRect text(x, button.top, button.right - 4, button.bottom);
        ::SetTextColor(dc.m_hDC,
            i == m_iActiveTab ? pLook->GetTextColorOn(colors.checkedFace, TRUE) : colors.barText);
        ::DrawTextW(dc.m_hDC, m_tabs[size_t(i)].label, -1, &text,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    CRect strip(client.left, client.bottom - kStripHeight, client.right, client.bottom);
    pLook->FillBar(&dc, strip);
    CRect line(strip.left, strip.top, strip.right, strip.top + 1);
    ::FillRect(dc.m_hDC, &line, border);
    ::DeleteObject(border);
    if (m_toolbarImages.GetSafeHandle() != nullptr) {
        for (int i = 0; i < GetTabsNum(); ++i) {
            UINT image = m_tabs[size_t(i)].image;
            // Such a page leaves its place in the strip blank; the others do not move up, so the
            // pictures stay on the rectangles used for tips and clicks.
            if (image == UINT(-1) || int(image) >= m_toolbarImages.GetImageCount())
                continue;
            CRect button = GetToolbarButtonRect(i);
            pLook->DrawButtonState(&dc, button, FALSE, FALSE, i == m_iActiveTab);
            ::ImageList_Draw(m_toolbarImages.GetSafeHandle(), int(image), dc.m_hDC, button.left + 4,
                button.top + 4, ILD_TRANSPARENT);
        }
    }
    ::SelectObject(dc.m_hDC, oldFont);
}

// Tests the same rectangles that Draw uses. A click on the caption matches none and changes
// nothing.
void CMFCOutlookBarTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    CMFCBaseTabCtrl::OnLButtonDown(nFlags, point);
    for (int i = 0; i < GetTabsNum(); ++i) {
        if (GetTabButtonRect(i).PtInRect(point) || GetToolbarButtonRect(i).PtInRect(point)) {
            SetActiveTab(i);
            return;
        }
    }
}

// ---- CMFCOutlookBar ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMFCOutlookBar, CDockablePane)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMFCOutlookBar::CMFCOutlookBar() : m_bMode2003(FALSE) {}
CMFCOutlookBar::~CMFCOutlookBar() = default;

BOOL CMFCOutlookBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle,
                            DWORD dwControlBarStyle, CCreateContext* pContext)
{
    if (!CDockablePane::Create(lpszCaption, pParentWnd, rect, FALSE, nID, dwStyle, AFX_CBRS_REGULAR_TABS,
            dwControlBarStyle, pContext))
        return FALSE;
    CRect client;
    GetClientRect(&client);
    // The control fills the pane's client area. If it cannot be made, the pane's window is
    // destroyed too, so a failed Create leaves no empty pane behind.
    if (!m_wndTabs.Create(client, this, 101)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// Any one of the three styles is enough while the pane is docked; a floating pane reports 0
// whatever its styles.
int CMFCOutlookBar::GetCaptionHeight() const
{
    bool captioned = (m_dwControlBarStyle & (AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_CLOSE)) != 0;
    return captioned && !IsFloating() ? kPaneCaptionHeight : 0;
}

CString CMFCOutlookBar::GetAutoHideTabText() const
{
    CString label;
    // Without an active page GetTabLabel fails, and a page may have an empty label; both fall back
    // to the docking pane's own text.
    if (!m_wndTabs.GetTabLabel(m_wndTabs.GetActiveTab(), label) || label.IsEmpty())
        return CDockablePane::GetAutoHideTabText();
    return label;
}

// Only the pointer is kept, and each paint reads the font through it, so the font must outlive its
// use here. Null brings back the bold default font.
void CMFCOutlookBar::SetButtonsFont(CFont* pFont, BOOL bRedraw)
{
    m_wndTabs.SetButtonsFont(pFont);
    if (bRedraw && m_wndTabs.GetSafeHwnd() != nullptr)
        m_wndTabs.Invalidate();
}

void CMFCOutlookBar::GetPaneName(CString& strName) const
{
    GetWindowText(strName);
}

void CMFCOutlookBar::RecalcLayout()
{
    // WM_SIZE can arrive while the pane is still being created, before the control has a window.
    if (m_wndTabs.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_wndTabs.MoveWindow(&client);
    // Moving the control to the size it already has brings no WM_SIZE, so its layout is asked for
    // explicitly.
    m_wndTabs.RecalcLayout();
}

void CMFCOutlookBar::OnSize(UINT nType, int cx, int cy)
{
    CDockablePane::OnSize(nType, cx, cy);
    RecalcLayout();
}
