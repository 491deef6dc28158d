// KitDockBar.cpp: the dock bar — placing and removing bars, choosing a
// dropped bar's row, and laying the rows out (push apart, shrink, wrap).
#include "toolkit/commandbars/KitDockBar.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/BarLayout.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessageMap.h"
#include "toolkit/commandbars/KitCommandBarSite.h"
#include "toolkit/commandbars/KitCommandBarsFrameHook.h"
#include "toolkit/commandbars/KitDockContext.h"
#include "toolkit/commandbars/KitToolBar.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/drawing/DrawHelpers.h"

// Keeps a dock bar's tool bars in one flat list, with null entries between and around the rows,
// and turns that list into window positions. PlaceBar and RemoveBar edit the list and then ask the
// site to recalculate the frame. When the frame sizes its children, OnSizeParent calls CalcLayout,
// which cuts the list into rows for LayoutRowWrapping, and LayoutRow fits one row at a time.
// Wanted places come from the bars' dock contexts, and layout writes neither shifts nor wraps
// back, so a wider frame lets bars return to where they were dropped.
IMPLEMENT_DYNAMIC(CKitDockBar, CWnd)

BEGIN_MESSAGE_MAP(CKitDockBar, CWnd)
    ON_MESSAGE(0x0361, OnSizeParent)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_WM_ERASEBKGND()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

const wchar_t kDockBarClass[] = L"KitDockBar";
const DWORD kBarFlagStretch = 0x40;
const DWORD kBarFlagHideWrap = 0x20;

// The bar's window rectangle in the dock bar's client coordinates.
CRect ClientRectOf(CWnd* pDockBar, CWnd* pBar)
{
    CRect rc;
    pBar->GetWindowRect(&rc);
    pDockBar->ScreenToClient(&rc);
    return rc;
}

} // namespace

CKitDockBar::CKitDockBar(CKitCommandBarSite* pSite) : m_dwDockStyle(0), m_pSite(pSite)
{
    // The list starts with one null and stays bounded by nulls at both ends. Index 0 is therefore
    // not a bar, and the entry before a bar can be read without a check.
    m_arrBars.push_back(nullptr);
}

CKitDockBar::~CKitDockBar()
{
    // The list does not own its bars. Those that still name this dock bar lose the pointer; one
    // that has moved elsewhere keeps its own.
    for (CKitToolBar* pBar : m_arrBars)
        if (pBar != nullptr && pBar->GetDockBar() == this)
            pBar->SetDockBar(nullptr);
}

BOOL CKitDockBar::Create(CWnd* pParent, DWORD dwDockStyle, UINT nId)
{
    m_dwDockStyle = dwDockStyle;
    RegisterToolkitWindowClass(AfxGetInstanceHandle(), kDockBarClass, 0);
    // The low 16 bits of the dock style go into the window style, where OnSizeParent reads the
    // alignment back.
    return CreateEx(0, kDockBarClass, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (dwDockStyle & 0xFFFF),
        CRect(0, 0, 0, 0), pParent, nId);
}

int CKitDockBar::GetPosition() const
{
    // Each mask joins a side's alignment bit with the border bit of the opposite edge: 0x2800 is
    // KIT_DOCK_ALIGN_TOP plus KIT_DOCK_BORDER_BOTTOM. The first match wins, and a style that
    // matches none counts as right.
    if ((m_dwDockStyle & 0x2800) != 0)
        return 0;
    if ((m_dwDockStyle & 0x8200) != 0)
        return 1;
    if ((m_dwDockStyle & 0x1400) != 0)
        return 2;
    return 3;
}

// The skip lets PlaceBar find a bar's old entry while its new one is already in the list. A null
// pBar matches a row separator, so an index has to be above 0 to mean a bar.
int CKitDockBar::FindBar(const void* pBar, int nSkipIndex) const
{
    for (int i = 0; i < GetBarCount(); ++i)
        if (i != nSkipIndex && m_arrBars[i] == pBar)
            return i;
    return -1;
}

CKitToolBar* CKitDockBar::GetBarAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetBarCount())
        AfxThrowInvalidArgException();
    return m_arrBars[nIndex];
}

BOOL CKitDockBar::HasRibbonMenuBar() const
{
    CKitCommandBar* pMenuBar = m_pSite != nullptr ? m_pSite->GetMenuBar() : nullptr;
    return pMenuBar != nullptr && pMenuBar->IsRibbonBar() && pMenuBar->IsKindOf(RUNTIME_CLASS(CKitToolBar)) &&
        static_cast<CKitToolBar*>(pMenuBar)->GetDockBar() == this;
}

// ---- placing and removing ----

void CKitDockBar::PlaceBar(CKitToolBar* pBar, const RECT* lpScreenRect)
{
    if (pBar == nullptr)
        return;
    const BOOL bHere = FindBar(pBar) > 0;
    if (bHere && lpScreenRect == nullptr)
        return;
    if (bHere && pBar->GetSafeHwnd() != nullptr) {
        CRect rcWindow;
        pBar->GetWindowRect(&rcWindow);
        if (rcWindow == CRect(*lpScreenRect))
            return;
    }
    int nIndex = -1;
    if (lpScreenRect != nullptr) {
        CRect rcClient = *lpScreenRect;
        ScreenToClient(&rcClient);
        const CPoint ptCentre(rcClient.left + (rcClient.right - rcClient.left) / 2,
            rcClient.top + (rcClient.bottom - rcClient.top) / 2);
        // The new entry goes in before the old one comes out, so a bar moved within this dock bar
        // is listed twice until RemoveBar below. The dock context keeps the client rectangle as
        // the place LayoutRow will aim for.
        nIndex = InsertBar(pBar, rcClient, ptCentre);
        if (CKitDockContext* pContext = pBar->GetDockContext())
            pContext->SetDockedRect(rcClient);
    } else {
        m_arrBars.push_back(pBar);
        m_arrBars.push_back(nullptr);
        if (CKitDockContext* pContext = pBar->GetDockContext())
            pContext->SetDockedRect(CRect(0, 0, 0, 0));
    }
    if (pBar->GetSafeHwnd() != nullptr && ::GetParent(pBar->GetSafeHwnd()) != m_hWnd)
        pBar->SetParent(this);
    CKitDockBar* pOld = pBar->GetDockBar();
    // Passing nIndex spares the new entry. With [null, A, null, B, null], dropping A below B gives
    // [null, A, null, B, null, A, null] and nIndex 5; RemoveBar finds index 1 and leaves [null, B,
    // null, A, null].
    if (bHere)
        RemoveBar(pBar, nIndex);
    else if (pOld != nullptr && pOld != this)
        pOld->RemoveBar(pBar, -1);
    // This must follow the removal, because RemoveBar clears the bar's pointer to the dock bar it
    // leaves, even when that is this one.
    pBar->SetDockBar(this);
    IsolateStretchedBars();
    if (m_pSite != nullptr)
        m_pSite->RecalcFrameLayout(TRUE);
}

// Compares the drop centre with the far edge of each row, measured from its visible bars' windows,
// and returns the new entry's index. With rows ending at y = 26 and y = 52, a centre at 30 joins
// the second row, 26 opens a row between the two, and 60 opens a last row.
int CKitDockBar::InsertBar(CKitToolBar* pBar, RECT /*rcClient*/, POINT ptCentre)
{
    const BOOL bHorizontal = IsHorizontal();
    const int c = bHorizontal ? ptCentre.y : ptCentre.x;
    // A ribbon menu bar keeps the first row to itself.
    const BOOL bAnyRow = !(HasRibbonMenuBar() && !pBar->IsRibbonBar());
    int nRowStart = 0, nFar = 0, nPreviousFar = 0;
    for (int i = 0; i < GetBarCount(); ++i) {
        CKitToolBar* pEntry = m_arrBars[i];
        if (pEntry == nullptr) {
            // At the leading null nFar is still 0, so a centre at a negative coordinate opens a
            // new first row. While a ribbon menu bar lies here, other bars pass this test from the
            // second row on.
            if (c < nFar && (bAnyRow || nRowStart > 0)) {
                if (i == 0 || c == nPreviousFar)
                    m_arrBars.insert(m_arrBars.begin() + nRowStart + 1, nullptr);
                // The bar goes to the front of the row's list wherever it was dropped along the
                // row. LayoutRow favours earlier entries, so the dropped bar tends to keep its
                // place while its neighbours give way.
                m_arrBars.insert(m_arrBars.begin() + nRowStart + 1, pBar);
                return nRowStart + 1;
            }
            nPreviousFar = nFar;
            nFar = 0;
            nRowStart = i;
        } else if (pEntry->IsVisible() && pEntry->GetSafeHwnd() != nullptr) {
            const CRect rc = ClientRectOf(this, pEntry);
            nFar = std::max<int>(nFar, bHorizontal ? rc.bottom : rc.right);
        }
    }
    // No row takes it: a new last row.
    m_arrBars.push_back(pBar);
    m_arrBars.push_back(nullptr);
    return GetBarCount() - 2;
}

BOOL CKitDockBar::RemoveBar(CKitToolBar* pBar, int nSkipIndex)
{
    const int nIndex = pBar != nullptr ? FindBar(pBar, nSkipIndex) : -1;
    if (nIndex <= 0)
        return FALSE;
    m_arrBars.erase(m_arrBars.begin() + nIndex);
    // The row became empty: one of its two bounding nulls goes.
    if (nIndex < GetBarCount() && m_arrBars[nIndex - 1] == nullptr && m_arrBars[nIndex] == nullptr)
        m_arrBars.erase(m_arrBars.begin() + nIndex);
    if (pBar->GetDockBar() == this)
        pBar->SetDockBar(nullptr);
    if (m_pSite != nullptr)
        m_pSite->RecalcFrameLayout(TRUE);
    return TRUE;
}

// Gives a stretched bar a row of its own by adding the nulls missing on either side. With S
// stretched, [null, A, S, B, null] becomes [null, A, null, S, null, B, null].
void CKitDockBar::IsolateStretchedBars()
{
    for (int i = 1; i < GetBarCount(); ++i) {
        CKitToolBar* pBar = m_arrBars[i];
        if (pBar == nullptr || (pBar->GetFlags() & kBarFlagStretch) == 0)
            continue;
        if (m_arrBars[i - 1] != nullptr) {
            m_arrBars.insert(m_arrBars.begin() + i, nullptr);
            ++i;
        }
        if (i + 1 < GetBarCount() && m_arrBars[i + 1] != nullptr)
            m_arrBars.insert(m_arrBars.begin() + i + 1, nullptr);
    }
}

// ---- layout ----

DWORD CKitDockBar::GetRowLayoutMode(BOOL bHorizontal, CKitToolBar* pBar) const
{
    DWORD dwMode;
    if ((pBar->GetFlags() & kBarFlagStretch) != 0)
        dwMode = bHorizontal ? 0x0B : 0x11;
    else
        dwMode = bHorizontal ? 0x0A : 0x10;
    // In full customize mode no bar gets the hide-wrap bit. LayoutRow then has nothing it may
    // shrink, and a row that is too long loses bars to further rows instead.
    const BOOL bFullCustomize = m_pSite != nullptr && m_pSite->IsCustomizeMode() && !m_pSite->IsQuickCustomizeMode();
    if ((pBar->GetFlags() & kBarFlagHideWrap) != 0 && !bFullCustomize)
        dwMode |= LM_HIDEWRAP;
    return dwMode;
}

CSize CKitDockBar::CalcLayout(int nLength, DWORD dwMode, AFX_SIZEPARENTPARAMS* pLayout)
{
    const BOOL bHorizontal = (dwMode & LM_HORZ) != 0;
    CSize answer(0, 0);
    // 0x7FFF asks for as much length as there is; OnSizeParent cuts it to the room left in the
    // frame. Without the stretch bit the length comes back as 0.
    if ((dwMode & LM_STRETCH) != 0)
        answer = bHorizontal ? CSize(0x7FFF, 0) : CSize(0, 0x7FFF);
    HDWP hDWP = nullptr;
    // Without a deferral in the layout the rows are measured and no window moves. The bars need
    // their own batch, since windows in one deferral must share a parent and these are children of
    // the dock bar.
    const BOOL bCommit = pLayout != nullptr && pLayout->hDWP != nullptr;
    if (bCommit)
        hDWP = ::BeginDeferWindowPos(GetBarCount());
    int x = 0, y = 0;
    std::vector<CKitToolBar*> row;
    for (int i = 1; i < GetBarCount(); ++i) {
        CKitToolBar* pBar = m_arrBars[i];
        if (pBar != nullptr) {
            if (pBar->IsVisible())
                row.push_back(pBar);
            continue;
        }
        if (row.empty())
            continue;
        const int nThickness = LayoutRowWrapping(row, x, y, nLength, bHorizontal, bCommit ? &hDWP : nullptr);
        if (bHorizontal) {
            y += nThickness;
            answer.cy = std::max<int>(answer.cy, y);
        } else {
            x += nThickness;
            answer.cx = std::max<int>(answer.cx, x);
        }
        row.clear();
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    return answer;
}

// Lays out one listed row, which may take several rows on screen. When A, B and C, from left to
// right, do not fit, C leaves first and then, if needed, B; A is placed and [C, B] is tried as the
// next row. m_arrBars is not changed, so wrapping is worked out afresh on each layout.
int CKitDockBar::LayoutRowWrapping(std::vector<CKitToolBar*> bars, int x, int y, int nLength, BOOL bHorizontal,
    HDWP* phDWP)
{
    int nTotal = 0;
    std::vector<CKitToolBar*> overflow;
    // Each failure moves one bar out; a row of one never fails.
    for (int guard = 0; guard < 4 * GetBarCount() + 4 && !bars.empty(); ++guard) {
        int nFailed = -1;
        // A failing call returns before it defers a window move, so nothing has to be undone
        // before the retry.
        const int nThickness = LayoutRow(bars, x, y, nLength, bHorizontal, phDWP, &nFailed);
        if (nThickness < 0) {
            // The next row lists its bars in the order they left this one.
            overflow.push_back(bars[nFailed]);
            bars.erase(bars.begin() + nFailed);
            continue;
        }
        if (bHorizontal)
            y += nThickness;
        else
            x += nThickness;
        nTotal += nThickness;
        if (overflow.empty())
            break;
        bars.swap(overflow);
        overflow.clear();
    }
    return nTotal;
}

// Returns the row's thickness, or -1 with *pnFailedIndex set to the entry of bars that has to
// leave. Windows move only when phDWP is given.
int CKitDockBar::LayoutRow(const std::vector<CKitToolBar*>& bars, int x, int y, int nLength, BOOL bHorizontal,
    HDWP* phDWP, int* pnFailedIndex)
{
    // Along the row every rectangle runs from left to right; a vertical dock
    // bar's rectangles are transposed.
    CDockInfoArray infos;
    for (int i = 0; i < static_cast<int>(bars.size()); ++i) {
        CKitToolBar* pBar = bars[i];
        const CSize size = pBar->CalcDockedSize(nLength, GetRowLayoutMode(bHorizontal, pBar), 0);
        CKitDockContext* pContext = pBar->GetDockContext();
        const CRect rcPlace = pContext != nullptr ? pContext->GetDockedRect() : CRect(0, 0, 0, 0);
        const int nStart = bHorizontal ? rcPlace.left : rcPlace.top;
        DOCK_INFO info = {};
        info.pBar = pBar;
        info.rcBar = bHorizontal ? CRect(nStart, 0, nStart + size.cx, size.cy)
                                 : CRect(nStart, 0, nStart + size.cy, size.cx);
        info.rcDesired = info.rcBar;
        info.nIndex = i;
        infos.push_back(info);
    }
    // After sorting, a position in infos no longer matches one in bars; nIndex keeps the link.
    // Bars with equal starts stay in list order.
    std::stable_sort(infos.begin(), infos.end(),
        [](const DOCK_INFO& a, const DOCK_INFO& b) { return a.rcBar.left < b.rcBar.left; });
    auto move = [](RECT& rc, int nLeft) {
        rc.right += nLeft - rc.left;
        rc.left = nLeft;
    };

    // Left to right: a bar that overlaps the one before it gives way when it
    // comes later in the row's list, or when the one before moved too. A bar
    // that overlaps nothing stays, so the next one is not pushed on its
    // account.
    int nEdge = 0, nPrevious = -1;
    BOOL bMoved = TRUE;
    for (DOCK_INFO& info : infos) {
        BOOL bThisMoved = FALSE;
        // With a length of 300, take D dropped at 120..220 and listed before A at 60..160. D
        // overlaps A but has the lower index, and A has not moved, so D stays; the next pass then
        // slides A to 20..120.
        if (info.rcBar.left < nEdge && (info.nIndex > nPrevious || bMoved)) {
            move(info.rcBar, nEdge);
            bThisMoved = TRUE;
        }
        bMoved = bThisMoved;
        nEdge = info.rcBar.right;
        nPrevious = info.nIndex;
    }
    // Right to left: the same against the row's end and the bar after.
    nEdge = nLength;
    nPrevious = -1;
    bMoved = TRUE;
    for (int k = static_cast<int>(infos.size()) - 1; k >= 0; --k) {
        DOCK_INFO& info = infos[k];
        BOOL bThisMoved = FALSE;
        if (info.rcBar.right > nEdge && (bMoved || info.nIndex > nPrevious)) {
            // This can push a bar to a negative start. The last pass brings it back to 0 and may
            // in turn run past the row's end, which the shrinking below handles.
            move(info.rcBar, nEdge - (info.rcBar.right - info.rcBar.left));
            bThisMoved = TRUE;
        }
        bMoved = bThisMoved;
        nEdge = info.rcBar.left;
        nPrevious = info.nIndex;
    }
    // Left to right once more: nothing overlaps.
    nEdge = 0;
    for (DOCK_INFO& info : infos) {
        if (info.rcBar.left < nEdge)
            move(info.rcBar, nEdge);
        nEdge = info.rcBar.right;
    }

    if (!infos.empty() && infos.back().rcBar.right > nLength) {
        // Too long: bars that may hide controls shrink towards their
        // smallest layout; one that may not claims the whole row.
        int nSum = 0;
        for (DOCK_INFO& info : infos) {
            const DWORD dwMode = GetRowLayoutMode(bHorizontal, info.pBar);
            if ((dwMode & LM_HIDEWRAP) != 0) {
                const CSize szMin = info.pBar->CalcDockedSize(1, dwMode, 0);
                info.nMinLength = bHorizontal ? szMin.cx : szMin.cy;
            } else {
                info.nMinLength = nLength;
            }
            // The room that the bars to the left need at their smallest; this bar may not start
            // before it.
            info.nMinStart = nSum;
            nSum += info.nMinLength;
        }
        nEdge = nLength;
        for (int k = static_cast<int>(infos.size()) - 1; k >= 0; --k) {
            DOCK_INFO& info = infos[k];
            // From the right end, a bar starts as near its wanted place as its full length and the
            // minimums to its left allow. With length 300, A at 0..200 wanting 0, B at 200..400
            // wanting 150 and minimums of 50, B becomes 150..300 and A 0..150.
            int nLeft = std::min<int>(info.rcBar.left, info.rcDesired.left);
            nLeft = std::max<int>(nLeft, nEdge - (info.rcBar.right - info.rcBar.left));
            nLeft = std::max<int>(nLeft, info.nMinStart);
            if (nEdge - nLeft < info.nMinLength)
                nLeft = nEdge - info.nMinLength;
            // Even the smallest sizes do not fit, so the right-most bar leaves. Its nIndex is
            // reported because the caller's list is not sorted by place.
            if ((nEdge - nLeft < info.nMinLength || nLeft < info.nMinStart) && infos.size() > 1) {
                *pnFailedIndex = infos.back().nIndex;
                return -1;
            }
            info.rcBar.left = std::max(nLeft, 0);
            info.rcBar.right = nEdge;
            nEdge = info.rcBar.left;
        }
    }

    int nThickness = 0;
    for (DOCK_INFO& info : infos) {
        // Measured again at the final lengths, since a shortened bar may have another thickness.
        // The thickest bar sets the row.
        const CSize size = info.pBar->CalcDockedSize(info.rcBar.right - info.rcBar.left,
            GetRowLayoutMode(bHorizontal, info.pBar), 0);
        nThickness = std::max<int>(nThickness, bHorizontal ? size.cy : size.cx);
    }

    if (phDWP != nullptr) {
        for (size_t k = 0; k < infos.size(); ++k) {
            DOCK_INFO& info = infos[k];
            DWORD dwMode = GetRowLayoutMode(bHorizontal, info.pBar) | LM_COMMIT;
            if ((info.pBar->GetFlags() & KIT_BARFLAG_FILLROW) != 0) {
                // A filling bar reaches to its neighbours or the row's ends: of bars at 20..100
                // and 140..200, the first one filling becomes 0..140. Places change in order, so
                // the next bar sees the widened right edge.
                info.rcBar.right = k + 1 < infos.size() ? infos[k + 1].rcBar.left : nLength;
                info.rcBar.left = k == 0 ? 0 : std::min<int>(info.rcBar.left, infos[k - 1].rcBar.right);
                dwMode |= LM_STRETCH;
            }
            const CSize size = info.pBar->CalcDockedSize(info.rcBar.right - info.rcBar.left, dwMode, nThickness);
            const CRect rcWindow = bHorizontal
                ? CRect(info.rcBar.left, y, info.rcBar.left + size.cx, y + size.cy)
                : CRect(x, info.rcBar.left, x + size.cx, info.rcBar.left + size.cy);
            if (CKitDockContext* pContext = info.pBar->GetDockContext())
                pContext->SetDockSide(GetPosition());
            if (info.pBar->GetSafeHwnd() != nullptr && ClientRectOf(this, info.pBar) != rcWindow) {
                *phDWP = ::DeferWindowPos(*phDWP, info.pBar->GetSafeHwnd(), nullptr, rcWindow.left, rcWindow.top,
                    rcWindow.Width(), rcWindow.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
                info.pBar->Redraw(nullptr, TRUE);
            }
        }
    }
    return nThickness;
}

// ---- messages ----

LRESULT CKitDockBar::OnSizeParent(WPARAM /*wParam*/, LPARAM lParam)
{
    // The layout is shared by the frame's children: each takes a slice off the remaining rectangle
    // and adds to the total. With 800 by 600 left and one row 26 high, a stretched top dock bar
    // takes 800 by 26 and leaves what lies below y = 26.
    auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (pLayout == nullptr || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    const DWORD dwStyle = GetStyle();
    const BOOL bVertical = (dwStyle & (KIT_DOCK_ALIGN_TOP | KIT_DOCK_ALIGN_BOTTOM)) == 0;
    DWORD dwMode;
    if ((m_dwDockStyle & 0x01) != 0 && (m_dwDockStyle & 0x04) != 0)
        dwMode = 7;
    else
        dwMode = bVertical ? 0x11 : 0x0B;
    if (!pLayout->bStretch)
        dwMode &= ~LM_STRETCH;
    CRect& rcRemaining = *reinterpret_cast<CRect*>(&pLayout->rect);
    CSize size = CalcLayout(bVertical ? rcRemaining.Height() : rcRemaining.Width(), dwMode, pLayout);
    size.cx = std::min<int>(size.cx, rcRemaining.Width());
    size.cy = std::min<int>(size.cy, rcRemaining.Height());
    CRect rcPart = rcRemaining;
    if (bVertical) {
        pLayout->sizeTotal.cx += size.cx;
        pLayout->sizeTotal.cy = std::max<int>(pLayout->sizeTotal.cy, size.cy);
        if ((dwStyle & KIT_DOCK_ALIGN_LEFT) != 0) {
            rcPart.right = rcPart.left + size.cx;
            rcRemaining.left += size.cx;
        } else {
            rcPart.left = rcPart.right - size.cx;
            rcRemaining.right -= size.cx;
        }
        rcPart.bottom = rcPart.top + size.cy;
    } else {
        pLayout->sizeTotal.cy += size.cy;
        pLayout->sizeTotal.cx = std::max<int>(pLayout->sizeTotal.cx, size.cx);
        if ((dwStyle & KIT_DOCK_ALIGN_TOP) != 0) {
            rcPart.bottom = rcPart.top + size.cy;
            rcRemaining.top += size.cy;
        } else {
            rcPart.top = rcPart.bottom - size.cy;
            rcRemaining.bottom -= size.cy;
        }
        rcPart.right = rcPart.left + size.cx;
    }
    // Without a deferral the caller wants sizes alone, and the window stays where it is.
    if (pLayout->hDWP != nullptr)
        AfxRepositionWindow(pLayout, m_hWnd, &rcPart);
    Invalidate(FALSE);
    return 0;
}

BOOL CKitDockBar::OnEraseBkgnd(CDC* /*pDC*/)
{
    return TRUE;
}

void CKitDockBar::OnPaint()
{
    // Made before the manager is looked up, because it validates the window. Without it a dock bar
    // that has no manager would keep getting WM_PAINT.
    CPaintDC dc(this);
    if (CKitPaintManager* pPaintManager = m_pSite != nullptr ? m_pSite->GetPaintManager() : nullptr)
        pPaintManager->FillDockBar(&dc, this);
}

LRESULT CKitDockBar::OnPrintClient(WPARAM wParam, LPARAM /*lParam*/)
{
    CKitPaintManager* pPaintManager = m_pSite != nullptr ? m_pSite->GetPaintManager() : nullptr;
    if (pPaintManager != nullptr && wParam != 0)
        pPaintManager->FillDockBar(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), this);
    return 1;
}

void CKitDockBar::OnRButtonDown(UINT /*nFlags*/, CPoint point)
{
    if (m_pSite == nullptr)
        return;
    ClientToScreen(&point);
    m_pSite->ShowBarsContextMenu(point.x, point.y);
}

LRESULT CKitDockBar::OnNcHitTest(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // HTTRANSPARENT passes the hit test to a window of the same thread beneath this one, so the
    // strip around the ribbon does not take the mouse itself.
    if (GetPosition() == 0 && HasRibbonMenuBar())
        return HTTRANSPARENT;
    return Default();
}

void CKitDockBar::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // The glass of a composed frame may reach over the top dock bar: its
    // margin follows the bar's height.
    if (GetPosition() == 0 && m_pSite != nullptr && m_pSite->IsFrameThemed())
        m_pSite->GetFrameHook()->ExtendGlass();
}
