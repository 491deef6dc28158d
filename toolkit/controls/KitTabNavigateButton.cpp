// Navigate buttons of a tab strip: placement, glyphs, and the press loop that
// repeats scrolling every 20 ms while an arrow is held (and ends, touching
// nothing, once the button's tab or strip went meanwhile).
#include "toolkit/controls/KitTabManager.h"

#include "platform/ui/DC.h"
#include "toolkit/controls/KitTabAppearanceSet.h"
#include "toolkit/controls/KitTabPaintManager.h"
#include "toolkit/drawing/ResourceManager.h"

namespace {

// Places a tab strip's scroll and close buttons, draws their glyphs and runs the press that fires
// them. A layout pass hands one strip rectangle to the buttons in turn, and each shown button cuts
// its own space off the far end, so call order decides their order on screen. An empty rectangle
// marks a hidden button for drawing and hit tests alike. A press runs a modal loop whose idle
// callback sends repeat ticks, followed by one final call on release. Arrows act only on the
// ticks, close buttons only on the release.
constexpr DWORD kRepeatTick = 20;  // milliseconds between repeated actions

} // namespace

void CKitTabManagerNavigateButtons::RemoveAll()
{
    // Each destructor also clears the manager's highlight if it points at that button, so the
    // manager's memory must still be valid here.
    for (CKitTabManagerNavigateButton* pButton : m_buttons)
        delete pButton;
    m_buttons.clear();
}

CKitTabManagerNavigateButton::CKitTabManagerNavigateButton(CKitTabManager* pManager, UINT nId, int nDisplayMode)
    : m_nId(nId), m_nDisplayMode(nDisplayMode), m_pManager(pManager), m_bEnabled(TRUE), m_bPressed(FALSE),
      m_pItem(nullptr)
{
}

CKitTabManagerNavigateButton::~CKitTabManagerNavigateButton()
{
    // Otherwise the manager would keep a dangling highlight after a tab's removal deletes its
    // buttons.
    if (m_pManager != nullptr && m_pManager->m_pHighlightedNavigateButton == this)
        m_pManager->m_pHighlightedNavigateButton = nullptr;
}

void CKitTabManagerNavigateButton::AdjustWidth(int& nLength)
{
    if (!m_pManager->IsNavigateButtonVisible(this))
        return;
    const int nPosition = m_pManager->GetPosition();
    // Length runs along the strip, so positions 1 and 3 give up the button's height and the others
    // its width.
    nLength -= (nPosition == 1 || nPosition == 3) ? GetSize().cy : GetSize().cx;
}

CSize CKitTabManagerNavigateButton::GetSize() const { return m_pManager->GetPaintManager()->m_szNavigateButton; }

void CKitTabManagerNavigateButton::Draw(CDC* pDC)
{
    if (!m_rcButton.IsRectEmpty())
        m_pManager->GetPaintManager()->DrawNavigateButton(pDC, this, m_rcButton);
}

void CKitTabManagerNavigateButton::Reposition(CRect& rc)
{
    if (!m_pManager->IsNavigateButtonVisible(this)) {
        m_rcButton.SetRectEmpty();
        return;
    }
    const CSize sz = GetSize();
    if (!m_pManager->IsHorizontalPosition()) {
        // Centred across the strip, flush with its bottom end. An odd size rounds differently here
        // than in the horizontal case: around a middle of 12, a size of 15 spans 5 to 20 here but
        // 4 to 19 there.
        const int x = (rc.left + rc.right) / 2 - sz.cx / 2;
        m_rcButton.SetRect(x, rc.bottom - sz.cy, x + sz.cx, rc.bottom);
        rc.bottom -= sz.cy;
    } else {
        const int y = (rc.top + rc.bottom) / 2 + sz.cy / 2;
        m_rcButton.SetRect(rc.right - sz.cx, y - sz.cy, rc.right, y);
        // The next button, and then the tabs, get only what is left: with a width of 200 and a
        // button of 14, this one takes 186 to 200 and the rest ends at 186.
        rc.right -= sz.cx;
    }
}

namespace {

struct PressTrack {
    CKitTabManagerNavigateButton* pButton;
    DWORD dwLastTick;
    // A tab's own button goes with the tab's removal, every button with the
    // strip: the held tab and the strip's watch tell, without a read of the
    // button.
    CKitTabManagerItem* pItem;
    const CKitTabManager::CDestroyWatch* pWatch;
    BOOL bGone;  // the loop's stop flag, set once IsGone answers TRUE
    BOOL IsGone() const
    {
        // The watch is asked first. The tab can be read even after its removal because
        // PerformClick holds a reference to it, while the button is only compared by address. A
        // strip button has no tab, so only the watch counts for it.
        return pWatch->IsDestroyed() || (pItem != nullptr && !pItem->m_arrNavigateButtons.Contains(pButton));
    }
};

// Runs due ticks and keeps the pressed look in step with the mouse; answers
// how long to sleep until the next tick is due.
DWORD PressIdle(void* pContext, CKitTabManager::TrackState& state)
{
    auto* track = static_cast<PressTrack*>(pContext);
    if (track->IsGone()) {
        track->bGone = TRUE;  // the loop ends before it reads again
        return 0;
    }
    CKitTabManagerNavigateButton* pButton = track->pButton;
    const DWORD dwNow = ::GetTickCount();
    // Unsigned subtraction stays correct when the tick count wraps around. The test is strict, so
    // a repeat is due from 21 ms on.
    if (dwNow - track->dwLastTick > kRepeatTick && pButton->m_bEnabled) {
        track->dwLastTick = dwNow;
        pButton->OnExecute(TRUE);
    }
    const BOOL bInside = pButton->m_rcButton.PtInRect(state.point);
    if (bInside != pButton->m_bPressed) {
        pButton->m_bPressed = bInside;
        pButton->m_pManager->RedrawControl(pButton->m_rcButton, TRUE);
    }
    const DWORD dwElapsed = ::GetTickCount() - track->dwLastTick;
    // Sleeps just until the strict test above can pass: 5 ms after a tick the answer is 16, which
    // lands on 21.
    return dwElapsed > kRepeatTick ? 0 : kRepeatTick + 1 - dwElapsed;
}

} // namespace

void CKitTabManagerNavigateButton::PerformClick(HWND hWnd, CPoint pt)
{
    // An existing mouse capture means another drag or press is under way, and a second loop must
    // not start inside it.
    if (::GetCapture() != nullptr || !m_bEnabled)
        return;
    // What the loop dispatches may remove the button's tab (its document
    // closed) or destroy the strip: then nothing of either is touched, and
    // nothing is executed.
    CKitTabManager::CItemHold hold(m_pItem);
    CKitTabManager::CDestroyWatch watch(m_pManager);
    PressTrack track{this, ::GetTickCount(), m_pItem, &watch, FALSE};
    CKitTabManager::TrackState state;
    state.point = pt;
    state.pbStop = &track.bGone;
    // No move callback is needed, since the idle callback compares the current point with the
    // button itself.
    CKitTabManager::RunTrackLoop(hWnd, state, nullptr, PressIdle, &track);
    // Must precede any member access, because this button may already be deleted.
    if (track.IsGone())
        return;
    // Read before the flag is cleared. The point is tested again because the mouse may have moved
    // since the last idle pass.
    const BOOL bWasPressed = m_bPressed && m_rcButton.PtInRect(state.point);
    m_bPressed = FALSE;
    m_pManager->PerformMouseMove(hWnd, state.point);
    m_pManager->RedrawControl(nullptr, FALSE);
    // The action comes last, as a close handler may remove the tab that owns this button; no
    // member is read after it.
    if (state.bReleased && bWasPressed)
        OnExecute(FALSE);
}

// ---------------------------------------------------------------- arrows

void CKitTabManager::CNavigateButtonArrow::AdjustWidth(int& nLength)
{
    // Only mode 2 reserves length in advance; in mode 1 the need for arrows is known only once
    // Reposition compares the tabs with the strip.
    if (m_nDisplayMode == 2)
        CKitTabManagerNavigateButton::AdjustWidth(nLength);
}

void CKitTabManager::CNavigateButtonArrow::Reposition(CRect& rc)
{
    if (m_pManager->GetLayout() == kitTabLayoutMultiRow) {
        m_rcButton.SetRectEmpty();
        return;
    }
    if (m_nDisplayMode != 1) {
        CKitTabManagerNavigateButton::Reposition(rc);
        return;
    }
    if (m_pManager->GetLayout() == kitTabLayoutSizeToFit) {
        m_rcButton.SetRectEmpty();
        return;
    }
    const CRect rcMargin = m_pManager->GetAppearanceSet()->GetHeaderMargin();
    const int nLength = m_pManager->IsHorizontalPosition() ? rc.Width() : rc.Height();
    const int nOffset = m_pManager->GetScrollOffset();
    // Mode 1 shows arrows when the tabs overflow or are already scrolled. With length 200 and
    // right margin 2, tabs of 199 give 198 > 198 and no arrow, while 200 shows it. A negative
    // offset keeps the arrows, so the user can scroll back. Once one arrow has shortened the
    // rectangle, the same test holds for the other.
    if (m_pManager->GetItemsLength() + nOffset - 1 > nLength - rcMargin.right || nOffset < 0)
        CKitTabManagerNavigateButton::Reposition(rc);
    else
        m_rcButton.SetRectEmpty();
}

CString CKitTabManager::LoadButtonTooltip(UINT nId)
{
    CString str = CKitResourceManager::Instance()->LoadString(nId);
    // A missing or empty resource string falls back to the English text, where any id that is not
    // a scroll id reads as Close.
    if (!str.IsEmpty())
        return str;
    switch (nId) {
    case KIT_IDS_TAB_SCROLL_LEFT: return L"Scroll Left";
    case KIT_IDS_TAB_SCROLL_RIGHT: return L"Scroll Right";
    case KIT_IDS_TAB_SCROLL_UP: return L"Scroll Up";
    case KIT_IDS_TAB_SCROLL_DOWN: return L"Scroll Down";
    default: return L"Close";
    }
}

void CKitTabManager::CNavigateButtonArrowLeft::Reposition(CRect& rc)
{
    m_strToolTip = LoadButtonTooltip(m_pManager->IsHorizontalPosition() ? KIT_IDS_TAB_SCROLL_LEFT : KIT_IDS_TAB_SCROLL_UP);
    // The offset is zero at the start and negative once scrolled, so there is something to go back
    // to only below zero.
    m_bEnabled = m_pManager->GetScrollOffset() < 0;
    CNavigateButtonArrow::Reposition(rc);
}

void CKitTabManager::CNavigateButtonArrowRight::Reposition(CRect& rc)
{
    const BOOL bHorizontal = m_pManager->IsHorizontalPosition();
    m_strToolTip = LoadButtonTooltip(bHorizontal ? KIT_IDS_TAB_SCROLL_RIGHT : KIT_IDS_TAB_SCROLL_DOWN);
    const CRect rcMargin = m_pManager->GetAppearanceSet()->GetHeaderMargin();
    const int nLength = bHorizontal ? rc.Width() : rc.Height();
    // Measured before the base call cuts this button out of the rectangle. With length 200 and
    // margins of 2, the limit is 168: tabs of 300 at offset -100 end at 200 and can scroll on, at
    // -132 they end at 168 and the arrow is disabled.
    m_bEnabled = m_pManager->GetScrollOffset() + m_pManager->GetItemsLength()
        > nLength - rcMargin.right - rcMargin.left - 28;
    CNavigateButtonArrow::Reposition(rc);
}

void CKitTabManager::CNavigateButtonArrowLeft::DrawGlyph(CDC* pDC, CRect rc)
{
    // The triangle is drawn with the pen and brush already selected into the DC, so the caller
    // sets its colour.
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    POINT pts[3];
    if (m_pManager->IsHorizontalPosition())
        pts[0] = {cx + 2, cy - 5}, pts[1] = {cx - 2, cy - 1}, pts[2] = {cx + 2, cy + 3};
    else
        pts[0] = {cx - 5, cy + 2}, pts[1] = {cx - 1, cy - 2}, pts[2] = {cx + 3, cy + 2};
    ::Polygon(pDC->m_hDC, pts, 3);
}

void CKitTabManager::CNavigateButtonArrowRight::DrawGlyph(CDC* pDC, CRect rc)
{
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    POINT pts[3];
    if (m_pManager->IsHorizontalPosition())
        pts[0] = {cx - 2, cy - 5}, pts[1] = {cx + 2, cy - 1}, pts[2] = {cx - 2, cy + 3};
    else
        pts[0] = {cx - 5, cy - 2}, pts[1] = {cx - 1, cy + 2}, pts[2] = {cx + 3, cy - 2};
    ::Polygon(pDC->m_hDC, pts, 3);
}

void CKitTabManager::CNavigateButtonArrowLeft::OnExecute(BOOL bRepeat)
{
    // The final call on release is ignored, so a press shorter than one tick scrolls nothing.
    if (bRepeat)
        m_pManager->OnScroll(FALSE);
}

void CKitTabManager::CNavigateButtonArrowRight::OnExecute(BOOL bRepeat)
{
    if (bRepeat)
        m_pManager->OnScroll(TRUE);
}

// ---------------------------------------------------------------- close

CKitTabManager::CNavigateButtonClose::CNavigateButtonClose(CKitTabManager* pManager, int nMode)
    : CKitTabManagerNavigateButton(pManager, 2, nMode)
{
    m_strToolTip = LoadButtonTooltip(KIT_IDS_TAB_CLOSE);
}

void CKitTabManager::CNavigateButtonClose::DrawGlyph(CDC* pDC, CRect rc)
{
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    // Two parallel lines per diagonal make the cross two pixels wide. LineTo leaves out its end
    // point, so the first line, aimed at (3, 4), stops at (2, 3), and the cross covers -4 to 3
    // across and -3 to 3 down.
    const int lines[4][4] = {{-4, -3, 3, 4}, {-3, -3, 4, 4}, {-4, 3, 3, -4}, {-3, 3, 4, -4}};
    for (const auto& l : lines) {
        pDC->MoveTo(cx + l[0], cy + l[1]);
        pDC->LineTo(cx + l[2], cy + l[3]);
    }
}

void CKitTabManager::CNavigateButtonClose::OnExecute(BOOL bRepeat)
{
    // Ticks are ignored, so holding the button does not close repeatedly, and dragging off before
    // release cancels.
    if (!bRepeat)
        m_pManager->OnNavigateButtonClick(this);
}
