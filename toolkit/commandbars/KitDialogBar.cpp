// KitDialogBar.cpp: the dialog bar — caption strip layout, the hosted
// window's placement, edge resizing with a minimum size, the active caption
// while the focus is inside, and the caption controls' drawing.
#include "toolkit/commandbars/KitDialogBar.h"

#include <algorithm>

#include "platform/ui/DC.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/ColorManager.h"
#include "toolkit/drawing/DCGuards.h"
#include "toolkit/drawing/ResourceManager.h"

// Surrounds one hosted child window with margins and an optional caption strip, and converts
// between the child's size and the bar's outer size. CalcDockedSize and CalcDynamicSize feed
// separate stored child sizes into CalcDialogBarLayout, which also creates and places the caption
// controls and records the strip height that IsPointInBar reads. ResizeTo goes the other way: it
// subtracts the margins from a dragged rectangle, stores the result and lays out again. OnSize
// then fits the child into what GetClientMargins leaves. The caption controls do not exist until a
// layout has run with the caption visible and a paint manager present.
IMPLEMENT_DYNCREATE(CKitDialogBar, CKitToolBar)

BEGIN_MESSAGE_MAP(CKitDialogBar, CKitToolBar)
    ON_MESSAGE(WM_NCHITTEST, OnDialogBarNcHitTest)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {
// The sizing border of a resizable bar.
const int kSizingBorder = 3;
}  // namespace

// ---- the caption controls ----

void CKitDialogBar::CControlButtonHide::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    // 8 points at 96 dots per inch: the same pixel size at any resolution.
    const int nPointTenths = ::MulDiv(80, 96, pDC->GetDeviceCaps(LOGPIXELSX));
    LOGFONT lf = {};
    lf.lfHeight = -::MulDiv(nPointTenths, pDC->GetDeviceCaps(LOGPIXELSY), 720);
    lf.lfCharSet = SYMBOL_CHARSET;
    ::lstrcpynW(lf.lfFaceName, L"Marlett", LF_FACESIZE);
    // Declared before the font guard, so the guard is destroyed first and the font is no longer in
    // use when it is deleted.
    CFont font;
    font.CreateFontIndirect(&lf);
    CKitFontDC fontDC(pDC, &font);
    pPaintManager->DrawControlBackground(pDC, this);
    pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    CRect rc = GetRect();
    // In the Marlett symbol font the letter r is the close cross, hence the symbol character set
    // above.
    pDC->DrawText(CString(L"r"), rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(nOldMode);
}

CKitDialogBar::CControlCaptionPopup::CControlCaptionPopup() : m_bShowArrow(FALSE)
{
    SetFlags(0x1E);
}

void CKitDialogBar::CControlCaptionPopup::Draw(CDC* pDC)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    if (pPaintManager == nullptr)
        return;
    CKitFontDC font(pDC, pPaintManager->m_fontSmCaption.GetFont());
    // With an arrow the caption paints like a control, background included; without one it is a
    // plain label in the button text colour.
    if (m_bShowArrow) {
        pPaintManager->DrawControlBackground(pDC, this);
        pDC->SetTextColor(pPaintManager->GetControlTextColor(this));
    } else {
        pDC->SetTextColor(GetKitColor(COLOR_BTNTEXT));
    }
    const CRect rc = GetRect();
    // The arrow takes 15 pixels off the text. With rc.right at 100 the text ends at 85, and the
    // triangle spans 87 to 95 with its tip at 91.
    CRect rcText(rc.left + 2, rc.top, rc.right - (m_bShowArrow ? 15 : 2), rc.bottom);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(GetCaption(), rcText, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    pDC->SetBkMode(nOldMode);
    if (m_bShowArrow) {
        const int y = rc.CenterPoint().y;
        const POINT triangle[] = {{rc.right - 13, y - 2}, {rc.right - 5, y - 2}, {rc.right - 9, y + 2}};
        const COLORREF clr = pDC->GetTextColor();
        CBrush brush(clr);
        CPen pen(PS_SOLID, 1, clr);
        CBrush* pOldBrush = pDC->SelectObject(&brush);
        CPen* pOldPen = pDC->SelectObject(&pen);
        pDC->Polygon(triangle, 3);
        // The old pen and brush go back before the local ones are destroyed, since a GDI object
        // must not be deleted while selected.
        pDC->SelectObject(pOldPen);
        pDC->SelectObject(pOldBrush);
    }
}

BOOL CKitDialogBar::CControlCaptionPopup::SetPopupOpen(BOOL bOpen)
{
    // Without an arrow there is nothing to drop down.
    if (!m_bShowArrow)
        return TRUE;
    return CKitControlPopup::SetPopupOpen(bOpen);
}

// The orientation passed in is ignored: the paint manager is told FALSE in every case, and without
// a paint manager rc stays unchanged.
void CKitDialogBar::CControlCaptionPopup::AdjustExcludeRect(CRect& rc, BOOL /*bVertical*/)
{
    if (CKitPaintManager* pPaintManager = GetPaintManager())
        pPaintManager->AdjustExcludeRect(rc, this, FALSE);
}

CKitDialogBar::CCaptionPopupBar::CCaptionPopupBar()
{
    m_popupFlags = KIT_POPUPDIR_BELOW;
}

void CKitDialogBar::CCaptionPopupBar::UpdatePopupDirection()
{
    // The base runs first so that the position and flags set below replace whatever it chose. The
    // popup point becomes the lower left corner of the excluded rectangle.
    CKitPopupBar::UpdatePopupDirection();
    m_ptPopup = CPoint(m_rcExclude.left, m_rcExclude.bottom);
    m_popupFlags = KIT_POPUPDIR_LEFT | KIT_POPUPDIR_BELOW;
}

// ---- construction ----

CKitDialogBar::CKitDialogBar()
    : m_rcMargins(3, 3, 3, 3), m_bResizable(TRUE), m_szMin(50, 50), m_bCaptionVisible(TRUE), m_bCaptionPopup(TRUE),
      m_nCaptionHeight(0), m_szDockingClient(200, 200), m_szFloatingClient(200, 200), m_hwndChild(nullptr),
      m_pPopupBar(new CCaptionPopupBar), m_bActive(FALSE)
{
    // This also keeps the bar from being a drop target in CKitCustomizeDragManager::DragOver,
    // unless the site option bCustomizeNonCustomizable is set.
    SetCustomizable(FALSE);
}

CKitDialogBar::~CKitDialogBar()
{
    // Drops the bar's own reference only; CalcDialogBarLayout adds another one before it hands the
    // popup to the caption control.
    m_pPopupBar->InternalRelease();
}

CKitCommandBar* CKitDialogBar::Clone(BOOL bRecursive)
{
    // Creating through the runtime class gives a derived bar a clone of its own class, provided
    // that class declares dynamic creation too.
    auto* pClone = static_cast<CKitDialogBar*>(GetRuntimeClass()->CreateObject());
    pClone->CopyFrom(this, bRecursive);
    return pClone;
}

// ---- layout ----

int CKitDialogBar::MeasureCaption(CSize* pGripper)
{
    CKitPaintManager* pPaintManager = GetPaintManager();
    CSize szGripper(0, 0);
    if (m_bCaptionVisible && pPaintManager != nullptr) {
        // Before the bar has a window the screen's device context serves for measuring, so a size
        // can be calculated ahead of creation.
        CClientDC dc(GetSafeHwnd() != nullptr ? this : nullptr);
        CKitFontDC font(&dc, pPaintManager->GetCommandBarFont(this));
        szGripper = pPaintManager->DrawFloatingBarCaption(&dc, this, FALSE);
    }
    if (pGripper != nullptr)
        *pGripper = szGripper;
    return szGripper.cy;
}

CSize CKitDialogBar::CalcDialogBarLayout(int nLength, DWORD dwMode, CSize szClient)
{
    // Sizes grow outward from the child: 200 by 200 with margins of 3 gives 206 by 206, and a
    // caption 20 high later makes it 206 by 226.
    int w = szClient.cx + m_rcMargins.left + m_rcMargins.right;
    int h = szClient.cy + m_rcMargins.top + m_rcMargins.bottom;
    const BOOL bVertDock = (dwMode & LM_VERTDOCK) != 0;
    if (!m_bCaptionVisible || GetPaintManager() == nullptr) {
        // A zero height makes the strip tested by IsPointInBar empty. This branch hides caption
        // controls left from an earlier layout but creates none.
        m_nCaptionHeight = 0;
        if ((dwMode & LM_STRETCH) != 0) {
            if (bVertDock)
                h = std::max(h, nLength);
            else
                w = std::max(w, nLength);
        }
        if (CKitControl* pHide = m_pControls->FindById(KIT_ID_TOOLBAR_HIDE))
            pHide->SetHideFlags(HideFlagGeneric);
        if (CKitControl* pCaption = m_pControls->FindById(KIT_ID_DIALOGBAR_CAPTION))
            pCaption->SetHideFlags(HideFlagGeneric);
        return CSize(w, h);
    }
    CSize szGripper;
    const int gh = MeasureCaption(&szGripper);
    h += gh;
    // Counts the top margin as well, so it reaches from the window's top edge to the child: 3 + 20
    // = 23.
    m_nCaptionHeight = m_rcMargins.top + gh;
    if ((dwMode & LM_STRETCH) != 0) {
        if (bVertDock)
            h = std::max(h, nLength);
        else
            w = std::max(w, nLength);
    }
    // Unlike the branch without a caption, this one caps the size at nLength: the width for
    // LM_HORZ, otherwise the height.
    if ((dwMode & LM_HORZ) != 0)
        w = std::min(w, nLength);
    else
        h = std::min(h, nLength);

    // r is the right end of the space still free and c the strip's middle line. For a width of
    // 206, margins of 3 and a strip of 20 they are 203 and 13, so the cross covers x 187 to 203
    // and y 5 to 21, and the caption ends at 187.
    int r = w - m_rcMargins.right;
    const int c = m_rcMargins.top + gh / 2;

    CKitControl* pHide = m_pControls->FindById(KIT_ID_TOOLBAR_HIDE);
    if (pHide == nullptr && m_bCloseable) {
        pHide = m_pControls->Add(new CControlButtonHide, KIT_ID_TOOLBAR_HIDE, L"", -1, TRUE);
        // The cross gets a tip like every tool button.
        CString strTip = CKitResourceManager::Instance()->LoadString(KIT_ID_TOOLBAR_HIDE);
        pHide->SetTooltip(strTip.IsEmpty() ? CString(L"Close") : strTip);
    }
    // Once created, the cross is hidden rather than removed, so m_bCloseable can change between
    // layouts.
    if (pHide != nullptr && !m_bCloseable) {
        pHide->SetHideFlags(HideFlagGeneric);
    } else if (pHide != nullptr) {
        pHide->SetHideFlags(0);
        pHide->SetRect(CRect(r - 16, c - 8, r, c + 8));
        r -= 16;
    }

    CKitControl* pFound = m_pControls->FindById(KIT_ID_DIALOGBAR_CAPTION);
    CControlCaptionPopup* pCaption = nullptr;
    if (pFound == nullptr) {
        pCaption = static_cast<CControlCaptionPopup*>(
            m_pControls->Add(new CControlCaptionPopup, KIT_ID_DIALOGBAR_CAPTION, L"", -1, TRUE));
        // Taken once, when the control is created; later layouts find the control by id and must
        // not add further references.
        m_pPopupBar->InternalAddRef();
        pCaption->SetCommandBar(m_pPopupBar);
    } else {
        // The unchecked cast relies on this id being used for no other kind of control on the bar.
        pCaption = static_cast<CControlCaptionPopup*>(pFound);
    }
    // Worked out anew in each layout, so controls added to the popup later show the arrow, and can
    // be dropped down, only after the next layout.
    pCaption->m_bShowArrow = m_bCaptionPopup && m_pPopupBar->GetControlCount() > 0;
    pCaption->SetHideFlags(0);
    pCaption->SetRect(CRect(m_rcMargins.left + szGripper.cx, c - 8, r, c + 8));
    pCaption->SetCaption(m_strCaption.IsEmpty() ? m_strTitle : m_strCaption);
    return CSize(w, h);
}

CSize CKitDialogBar::CalcDockedSize(int nLength, DWORD dwMode, int /*nRowThickness*/)
{
    return CalcDialogBarLayout(nLength, dwMode, m_szDockingClient);
}

CSize CKitDialogBar::CalcDynamicSize(int /*nLength*/, DWORD dwMode)
{
    // The caller's length is ignored. 32000 is large enough that the cap on width or height does
    // not cut an ordinary floating size.
    return CalcDialogBarLayout(32000, dwMode, m_szFloatingClient);
}

CRect CKitDialogBar::GetClientMargins()
{
    CRect rc = m_rcMargins;
    // Measured afresh instead of read from m_nCaptionHeight, so the result does not depend on an
    // earlier layout.
    if (m_bCaptionVisible)
        rc.top += MeasureCaption(nullptr);
    return rc;
}

// ---- resizing ----

void CKitDialogBar::ResizeTo(int left, int top, int right, int bottom, int hitCode)
{
    const int w = right - left;
    const int h = bottom - top;
    // The minimum applies to the whole bar, margins and caption included. A smaller request is
    // dropped entirely, not clamped, so the last accepted size stays.
    if (w < m_szMin.cx || h < m_szMin.cy)
        return;
    const CRect rcMargins = GetClientMargins();
    const CSize szClient(w - rcMargins.left - rcMargins.right, h - rcMargins.top - rcMargins.bottom);
    if (m_barPosition == barFloating) {
        m_szFloatingClient = szClient;
        // Called for its side effects, placing the caption controls for the new width; the
        // returned size is not needed. The new client size must be stored first.
        CalcDynamicSize(0, 0);
        if (GetSafeHwnd() != nullptr)
            MoveWindow(left, top, w, h, TRUE);
        Redraw(nullptr, TRUE);
        return;
    }
    // A docked bar changes only the dimension across the dragged edge and keeps the other, as its
    // rectangle may have been stretched beyond the stored size.
    if (hitCode == HTLEFT || hitCode == HTRIGHT)
        m_szDockingClient.cx = szClient.cx;
    else
        m_szDockingClient.cy = szClient.cy;
    Relayout();
}

LRESULT CKitDialogBar::OnDialogBarNcHitTest(WPARAM wParam, LPARAM lParam)
{
    if (!m_bResizable)
        return OnNcHitTest(wParam, lParam);
    // The casts keep the sign, since screen coordinates are negative on monitors left of or above
    // the primary one.
    const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    CRect rc;
    GetWindowRect(&rc);
    rc.DeflateRect(kSizingBorder, kSizingBorder);
    if (m_barPosition == barFloating) {
        // Corners are tested along with the top and bottom edges, before the plain sides. For a
        // window from 100 to 300 both ways the inner rectangle runs from 103 to 297: (101, 101)
        // gives HTTOPLEFT and (101, 200) gives HTLEFT.
        if (pt.y < rc.top)
            return pt.x < rc.left ? HTTOPLEFT : pt.x >= rc.right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= rc.bottom)
            return pt.x < rc.left ? HTBOTTOMLEFT : pt.x >= rc.right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (pt.x < rc.left)
            return HTLEFT;
        if (pt.x >= rc.right)
            return HTRIGHT;
        return OnNcHitTest(wParam, lParam);
    }
    const BOOL bStretched = (m_dwBarFlags & 0x40) != 0;
    // Docked bars offer no corners, matching ResizeTo, which changes one dimension. A bottom bar
    // is sized at its top edge and a right bar at its left; a stretched bar offers no edge at the
    // end of its long direction.
    const BOOL bVertical = m_barPosition == barLeft || m_barPosition == barRight || m_barPosition == barPopup;
    if (m_barPosition == barBottom) {
        if (pt.y <= rc.top)
            return HTTOP;
    } else if (pt.y >= rc.bottom && !(bStretched && bVertical)) {
        return HTBOTTOM;
    }
    if (m_barPosition != barRight && pt.x >= rc.right && !(bStretched && !bVertical))
        return HTRIGHT;
    if (m_barPosition == barRight && pt.x <= rc.left)
        return HTLEFT;
    return OnNcHitTest(wParam, lParam);
}

// ---- the hosted window ----

void CKitDialogBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_hwndChild == nullptr || !::IsWindow(m_hwndChild))
        return;
    // Inverse of the layout: a client area of 206 by 226 with a strip of 20 puts the child at (3,
    // 23), 200 by 200.
    const CRect rcMargins = GetClientMargins();
    ::SetWindowPos(m_hwndChild, nullptr, rcMargins.left, rcMargins.top, cx - rcMargins.left - rcMargins.right,
        cy - rcMargins.top - rcMargins.bottom, SWP_NOACTIVATE | SWP_NOZORDER);
    ::InvalidateRect(m_hwndChild, nullptr, FALSE);
}

BOOL CKitDialogBar::IsPointInBar(CPoint ptScreen) const
{
    CRect rc;
    GetWindowRect(&rc);
    rc.bottom = rc.top + m_nCaptionHeight;
    // Clicks in the hosted window never count as clicks on the bar.
    return rc.PtInRect(ptScreen) ? 1 : -2;
}

void CKitDialogBar::OnIdleUpdate(BOOL bDisableIfNoHandler, LPARAM lParam)
{
    BOOL bActive = FALSE;
    HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && GetSafeHwnd() != nullptr) {
        // IsChild is false for a window and itself, so focus on the bar's own window needs the
        // separate comparison.
        if (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)) {
            bActive = TRUE;
        } else {
            // A drop-down list of a combo box inside the hosted dialog is
            // owned by (or a child of) a window inside the bar.
            HWND hOwner = ::GetWindow(hFocus, GW_OWNER);
            if (hOwner == nullptr)
                hOwner = ::GetParent(hFocus);
            bActive = hOwner != nullptr && ::IsChild(m_hWnd, hOwner);
        }
    }
    // Idle updates come often, so the bar is redrawn only when the state flips.
    if (bActive != m_bActive) {
        m_bActive = bActive;
        Redraw(nullptr, TRUE);
    }
    CKitToolBar::OnIdleUpdate(bDisableIfNoHandler, lParam);
}
