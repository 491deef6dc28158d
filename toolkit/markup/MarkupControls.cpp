// MarkupControls.cpp: the markup buttons' press, capture, click and toggle
// logic with their measure and arrange, and the scroll viewer: its layout,
// scroll bars, offsets and wheel, and the scroll bar's geometry and hit test.
// No Windows header (drawing and tracking are MarkupControls_win.cpp's).
#include "toolkit/markup/MarkupControls.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupPlatform.h"
#include "toolkit/markup/MarkupValues.h"

namespace {

// The platform's MulDiv: rounded, -1 for a zero divisor.
int MulDivRounded(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits, so multiplying two large int values cannot overflow before
    // the division brings the result back into range.
    int64_t product = static_cast<int64_t>(a) * b;
    // Half the divisor's magnitude is added to the product's magnitude, so ties round away from
    // zero: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7 * 1 / 2 gives -4.
    int64_t half = (c < 0 ? -c : c) / 2;
    bool bNegative = (product < 0) != (c < 0);
    int64_t q = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(bNegative ? -q : q);
}

// A control without padding gets a shared static zero thickness, so callers can read the sides
// without a null test. That object is shared by all controls, so the result must be treated as
// read-only.
CKitMarkupThickness* PaddingOf(const CKitMarkupControl* pControl) {
    static CKitMarkupThickness zero;
    const CKitMarkupThickness* p = pControl->GetPadding();
    return const_cast<CKitMarkupThickness*>(p ? p : &zero);
}

// System metric indexes, spelled out because no Windows header is included. The first two give a
// bar's thickness in MeasureOverride, the last two its arrow length in CalcScrollBarInfo.
constexpr int kSmCxVScroll = 2, kSmCyHScroll = 3, kSmCyVScroll = 20, kSmCxHScroll = 21;

}  // namespace

// ---------------------------------------------------------------------------
// Button base

CKitMarkupButtonBase::CKitMarkupButtonBase() { SetValue(m_pFocusableProperty, CreateTrueValue()); }

// A value that is absent or is not a CKitMarkupBool reads as false, so callers need no null test
// of their own.
bool CKitMarkupButtonBase::GetBool(CKitMarkupDependencyProperty* pProperty) const {
    auto* p = MarkupCast<CKitMarkupBool>(GetValue(pProperty));
    return p && p->GetValue();
}

// m_bMouseOver follows the pointer even during a press, because OnMouseLeftButtonUp decides on a
// click from it. While pushed, re-entering just restores the pressed look and the base handler is
// skipped.
void CKitMarkupButtonBase::OnMouseEnter(CKitMarkupMouseEventArgs* pArgs) {
    m_bMouseOver = 1;
    if (m_bPushed) {
        SetValue(m_pIsPressedProperty, CreateTrueValue());
        return;
    }
    CKitMarkupInputElement::OnMouseEnter(pArgs);
    InvalidateVisual();
}

// Leaving during a press drops the pressed look but keeps m_bPushed, so coming back presses the
// button again. The base handler is skipped here too, and SetPushed(false) makes up for that when
// the press ends.
void CKitMarkupButtonBase::OnMouseLeave(CKitMarkupMouseEventArgs* pArgs) {
    m_bMouseOver = 0;
    if (m_bPushed) {
        SetValue(m_pIsPressedProperty, nullptr);
        return;
    }
    CKitMarkupInputElement::OnMouseLeave(pArgs);
    InvalidateVisual();
}

void CKitMarkupButtonBase::OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) {
    // Marked handled before the enabled test, so a disabled button also consumes the press.
    pArgs->SetHandled();
    if (!GetBool(m_pIsEnabledProperty)) return;
    Focus();
    SetPushed(true);
    CaptureMouse();
}

void CKitMarkupButtonBase::OnMouseLeftButtonUp(CKitMarkupMouseButtonEventArgs* pArgs) {
    // A release that does not end a press of this button stays unhandled.
    if (!m_bPushed) return;
    // Capture is given up before the click is raised, so click handlers do not run with the mouse
    // still captured here. If this leads to OnLostMouseCapture, the press is already over and the
    // next call finds nothing left to clear.
    ReleaseMouseCapture();
    SetPushed(false);
    // Releasing outside the button cancels the click. m_bMouseOver is used for this because
    // m_bPushed is already 0 by now.
    if (m_bMouseOver) OnClick();
    pArgs->SetHandled();
}

// Losing the capture for any reason ends the press without a click, so the button cannot stay
// stuck in the pressed state.
void CKitMarkupButtonBase::OnLostMouseCapture(CKitMarkupMouseEventArgs*) { SetPushed(false); }

// Changes m_bPushed and IsPressed together. Repeated calls with the same state leave both alone,
// which lets the button-up and lost-capture paths both call it.
void CKitMarkupButtonBase::SetPushed(bool bPushed) {
    if (bPushed) {
        if (m_bPushed) return;
        m_bPushed = 1;
        SetValue(m_pIsPressedProperty, CreateTrueValue());
        return;
    }
    if (m_bPushed) {
        m_bPushed = 0;
        SetValue(m_pIsPressedProperty, nullptr);
    }
    // If the pointer left during the press, OnMouseLeave returned before its base handler, so
    // IsMouseOver can still be true. It is cleared here, otherwise the button would keep its hover
    // look with the pointer elsewhere.
    if (!m_bMouseOver && GetBool(m_pIsMouseOverProperty)) {
        SetValue(m_pIsMouseOverProperty, nullptr);
        InvalidateVisual();
    }
}

void CKitMarkupButtonBase::OnClick() {
    auto* pArgs = new CKitMarkupRoutedEventArgs(m_pClickEvent, this);
    RaiseEvent(pArgs);
    // Drops the reference that came with new; a handler that needs the arguments later must hold
    // its own.
    pArgs->Release();
}

// ---------------------------------------------------------------------------
// Button, check box, radio button: layout

MarkupSize CKitMarkupButton::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    ReopenTheme();
    const CKitMarkupThickness* p = PaddingOf(this);
    // The 8 is 4 pixels on each side, the same inset ArrangeOverride takes off. With padding 2 all
    // round and content 40 wide, the button asks for 40 + 12 = 52, and arranging at 52 gives the
    // content 6 to 46, again 40.
    MarkupSize extra{p->left + p->right + 8, p->top + p->bottom + 8};
    auto* pContent = MarkupCast<CKitMarkupUIElement>(GetContent());
    if (!pContent) return extra;
    // The space left for the content is held at 0 or more, so a button offered less than its own
    // padding does not pass on a negative size.
    pContent->Measure(pDC, std::max(MarkupSubtractSize(nWidth, extra.cx), 0),
                      std::max(MarkupSubtractSize(nHeight, extra.cy), 0));
    MarkupSize content = pContent->GetDesiredSize();
    return {content.cx + extra.cx, content.cy + extra.cy};
}

MarkupSize CKitMarkupButton::ArrangeOverride(int nWidth, int nHeight) {
    MarkupRect rc{0, 0, nWidth, nHeight};
    // The pressed look moves the content one pixel right and down. A themed button does this just
    // when it has a background of its own; the size returned is the same either way.
    if (GetBool(m_pIsPressedProperty) && (!IsThemed() || GetValue(CKitMarkupPanel::m_pBackgroundProperty))) {
        rc.Offset(1, 1);
    }
    const CKitMarkupThickness* p = PaddingOf(this);
    rc = {rc.left + p->left + 4, rc.top + p->top + 4, rc.right - p->right - 4, rc.bottom - p->bottom - 4};
    if (auto* pContent = MarkupCast<CKitMarkupUIElement>(GetContent())) pContent->Arrange(rc);
    return {nWidth, nHeight};
}

namespace {

// Shared measure of check boxes and radio buttons. The 16 pixels at the left are kept free for the
// mark, and ArrangeCheckLike must start the content after the same 16.
MarkupSize MeasureCheckLike(CKitMarkupButtonBase* pButton, CKitMarkupDrawingContext* pDC, int nWidth, int nHeight,
                            bool bRadio) {
    pButton->ReopenTheme();
    const CKitMarkupThickness* p = PaddingOf(pButton);
    MarkupSize extra{p->left + p->right + 16, p->top + p->bottom};
    auto* pContent = MarkupCast<CKitMarkupUIElement>(pButton->GetContent());
    // The one place where bRadio matters: without content a radio button is still at least 13
    // high, while a check box takes its height from its padding.
    if (!pContent) return {extra.cx, bRadio ? std::max(extra.cy, 13) : extra.cy};
    pContent->Measure(pDC, std::max(MarkupSubtractSize(nWidth, extra.cx), 0),
                      std::max(MarkupSubtractSize(nHeight, extra.cy), 0));
    MarkupSize content = pContent->GetDesiredSize();
    // With content, both kinds are at least 13 high: no padding and content of 50 by 10 gives 66
    // by 13.
    return {content.cx + extra.cx, std::max(content.cy + extra.cy, 13)};
}

MarkupSize ArrangeCheckLike(CKitMarkupButtonBase* pButton, int nWidth, int nHeight) {
    const CKitMarkupThickness* p = PaddingOf(pButton);
    // Must match the extra space in MeasureCheckLike, or the content would run under the mark or
    // be cut at the right.
    MarkupRect rc{p->left + 16, p->top, nWidth - p->right, nHeight - p->bottom};
    if (auto* pContent = MarkupCast<CKitMarkupUIElement>(pButton->GetContent())) pContent->Arrange(rc);
    return {nWidth, nHeight};
}

}  // namespace

MarkupSize CKitMarkupCheckBox::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    return MeasureCheckLike(this, pDC, nWidth, nHeight, false);
}

MarkupSize CKitMarkupCheckBox::ArrangeOverride(int nWidth, int nHeight) {
    return ArrangeCheckLike(this, nWidth, nHeight);
}

MarkupSize CKitMarkupRadioButton::MeasureOverride(CKitMarkupDrawingContext* pDC, int nWidth, int nHeight) {
    return MeasureCheckLike(this, pDC, nWidth, nHeight, true);
}

MarkupSize CKitMarkupRadioButton::ArrangeOverride(int nWidth, int nHeight) {
    return ArrangeCheckLike(this, nWidth, nHeight);
}

// ---------------------------------------------------------------------------
// Toggle buttons

int CKitMarkupToggleButton::GetIsChecked() const {
    auto* p = MarkupCast<CKitMarkupEnum>(GetValue(m_pIsCheckedProperty));
    return p ? p->GetValue() : 0;
}

void CKitMarkupToggleButton::SetIsChecked(int nValue) { SetValue(m_pIsCheckedProperty, CreateEnumValue(nValue)); }

// The state changes before the Click event is raised, so a click handler that calls GetIsChecked
// sees the new state.
void CKitMarkupToggleButton::OnClick() {
    OnToggle();
    CKitMarkupButtonBase::OnClick();
}

void CKitMarkupToggleButton::OnToggle() {
    int nNow = GetIsChecked();
    // Steps 0 to 1, then 1 to 2 if the button is three-state and otherwise back to 0, and 2 to 0.
    // A button left at 2 after three-state was turned off therefore still returns to 0.
    SetIsChecked(nNow == 1 ? (GetBool(m_pIsThreeStateProperty) ? 2 : 0) : nNow == 2 ? 0 : 1);
}

void CKitMarkupToggleButton::RaiseStateEvent(CKitMarkupRoutedEvent* pEvent) {
    auto* pArgs = new CKitMarkupRoutedEventArgs(pEvent, this);
    RaiseEvent(pArgs);
    pArgs->Release();
}

void CKitMarkupToggleButton::OnChecked() { RaiseStateEvent(m_pCheckedEvent); }
void CKitMarkupToggleButton::OnUnchecked() { RaiseStateEvent(m_pUncheckedEvent); }
void CKitMarkupToggleButton::OnIndeterminate() { RaiseStateEvent(m_pIndeterminateEvent); }

// The "IsChecked" change callback: exactly one state event per change.
void OnIsCheckedChanged(CKitMarkupObject* pObject, const CKitMarkupPropertyChangedEventArgs& args) {
    auto* pToggle = MarkupCast<CKitMarkupToggleButton>(pObject);
    if (!pToggle) return;
    auto* pValue = MarkupCast<CKitMarkupEnum>(args.m_pNewValue);
    // A null new value, or one that is not an enum, counts as 0 and so raises Unchecked.
    int nValue = pValue ? pValue->GetValue() : 0;
    if (nValue == 1) pToggle->OnChecked();
    else if (nValue == 2) pToggle->OnIndeterminate();
    else pToggle->OnUnchecked();
}

// Clicking a radio button that is already checked leaves it checked; it is unchecked through a
// sibling or a direct SetIsChecked.
void CKitMarkupRadioButton::OnToggle() { SetIsChecked(1); }

void CKitMarkupRadioButton::OnChecked() {
    // Siblings are cleared before this button's Checked event goes out, so its handlers do not
    // find the previous choice still checked.
    UncheckSiblingRadioButtons();
    CKitMarkupToggleButton::OnChecked();
}

// The group is the set of radio buttons directly under the same visual parent; those nested deeper
// are not touched. Setting a sibling to 0 leads to OnUnchecked, which does not come back here, so
// there is no recursion.
void CKitMarkupRadioButton::UncheckSiblingRadioButtons() {
    CKitMarkupVisual* pParent = GetVisualParent();
    if (!pParent) return;
    // The count is read again on each pass, since SetIsChecked can run handlers that change the
    // children.
    for (int i = 0; i < pParent->GetVisualChildrenCount(); ++i) {
        auto* pRadio = MarkupCast<CKitMarkupRadioButton>(pParent->GetVisualChild(i));
        if (pRadio && pRadio != this && pRadio->GetIsChecked() != 0) pRadio->SetIsChecked(0);
    }
}

// ---------------------------------------------------------------------------
// Scroll bar geometry

CKitMarkupScrollBar::~CKitMarkupScrollBar() { delete m_pTracking; }

MarkupSize CKitMarkupScrollBar::MeasureOverride(CKitMarkupDrawingContext*, int, int) {
    // A bar asks for its thickness and reports 0 for its length; the viewer sets the length when
    // it arranges the bar.
    if (m_nOrientation == 1) return {MarkupGetSystemMetrics(kSmCxVScroll), 0};
    return {0, MarkupGetSystemMetrics(kSmCyHScroll)};
}

MarkupSize CKitMarkupScrollBar::ArrangeOverride(int nWidth, int nHeight) {
    // The geometry starts at 0,0, so it is relative to the bar, like the points the mouse handlers
    // get from GetPosition(this).
    CalcScrollBarInfo({0, 0, nWidth, nHeight});
    return {nWidth, nHeight};
}

// Turns the scroll range into pixels. Example: a vertical bar 200 long with 17-pixel arrows, range
// 0 to 399, page 200, position 100. The track is 166, the thumb 166 * 200 / 400 = 83, its travel
// cpx 83, and its top 17 + 100 * 83 / 200, rounded, = 59.
void CKitMarkupScrollBar::CalcScrollBarInfo(const MarkupRect& rc) {
    ScrollBarPosInfo& pi = m_posInfo;
    pi.fVert = m_nOrientation == 1 ? 1 : 0;
    pi.pxPopup = 0;
    pi.rc = rc;
    int m;
    if (pi.fVert) {
        // pxTop and pxBottom run along the bar, pxLeft and pxRight across it. A horizontal bar
        // swaps the axes here, so all the arithmetic below serves both orientations.
        pi.pxTop = rc.top, pi.pxBottom = rc.bottom, pi.pxLeft = rc.left, pi.pxRight = rc.right;
        m = MarkupGetSystemMetrics(kSmCyVScroll);
    } else {
        pi.pxTop = rc.left, pi.pxBottom = rc.right, pi.pxLeft = rc.top, pi.pxRight = rc.bottom;
        m = MarkupGetSystemMetrics(kSmCxHScroll);
    }
    pi.posMin = m_scrollInfo.nMin;
    pi.posMax = m_scrollInfo.nMax;
    pi.page = static_cast<int>(m_scrollInfo.nPage);
    pi.pos = m_scrollInfo.nPos;
    pi.cpxThumb = m;
    // On a short bar the arrows share the length: with 20 pixels and a metric of 17, each gets 10
    // and no track remains.
    const int arrow = std::min((pi.pxBottom - pi.pxTop) / 2, m);
    pi.pxUpArrow = pi.pxTop + arrow;
    pi.pxDownArrow = pi.pxBottom - arrow;
    const int range = pi.posMax - pi.posMin + 1;
    // A page of 0 keeps the metric as thumb length. An empty range, such as 0 to -1 for content of
    // zero size, is excluded because it would be the divisor.
    if (pi.page != 0 && range != 0) {
        // The thumb takes the page's share of the track but has a lower limit, so it can still be
        // grabbed in very long content: 16 pixels for a metric of 17, 20 for a metric of 40.
        pi.cpxThumb = std::max(MulDivRounded(pi.pxBottom - pi.pxTop - 2 * arrow, pi.page, range), std::max(m / 2, 16));
    }
    pi.pxMin = pi.pxTop + arrow;
    pi.cpx = pi.pxBottom - arrow - pi.pxMin - pi.cpxThumb;
    int top = pi.pxMin;
    const int page = std::max(pi.page, 1);
    // range - page is the highest position relative to posMin, 200 in the example. When the page
    // equals the range there is nowhere to scroll and the divisor would be 0, so the thumb stays
    // at the start.
    if (range != page) top = pi.pxMin + MulDivRounded(pi.pos - pi.posMin, pi.cpx, range - page);
    pi.pxThumbTop = top;
    pi.pxThumbBottom = top + pi.cpxThumb;
}

bool CKitMarkupScrollBar::IsScrollable() const {
    // True when the range is larger than the page: 0 to 399 with page 200 gives 199, with page 400
    // it gives -1. It reads m_posInfo, so it reflects the last layout, not a SetScrollInfo made
    // since.
    return m_posInfo.posMax - m_posInfo.page - m_posInfo.posMin >= 0;
}

// Returns 0 outside the bar or when there is nothing to scroll. The tests run from the arrows
// inwards and each relies on the ones before. In the example bar, 10 is the up arrow, 30 page up,
// 100 the thumb, 150 page down and 190 the down arrow.
int CKitMarkupScrollBar::HitTest(int x, int y) const {
    const ScrollBarPosInfo& pi = m_posInfo;
    if (!IsScrollable() || !pi.rc.Contains(x, y)) return 0;
    const int p = pi.fVert ? y : x;
    if (p < pi.pxUpArrow) return kScrollHitUpArrow;
    if (pi.pxPopup > 0 && p > pi.pxPopup) return 65;
    if (p >= pi.pxDownArrow) return kScrollHitDownArrow;
    if (p < pi.pxThumbTop) return kScrollHitPageUp;
    if (p < pi.pxThumbBottom) return kScrollHitThumb;
    return kScrollHitPageDown;
}

// The inverse of the thumb placement in CalcScrollBarInfo: px is where the thumb's top would be,
// not the pointer. Pixels before the track give the first position and pixels past the travel the
// last.
int CKitMarkupScrollBar::PixelToPos(int px) const {
    const ScrollBarPosInfo& pi = m_posInfo;
    if (px < pi.pxMin) return pi.posMin;
    if (px < pi.pxMin + pi.cpx) {
        if (pi.cpx == 0) return pi.posMin - 1;
        // The last position is posMax less page - 1, because a full page must still fit after it.
        // In the example the travel of 83 pixels spreads over 399 - 199 = 200 positions.
        return pi.posMin + MulDivRounded(pi.posMax - pi.posMin - (pi.page > 0 ? pi.page - 1 : 0), px - pi.pxMin, pi.cpx);
    }
    return pi.page > 0 ? pi.posMax - pi.page + 1 : pi.posMax;
}

void CKitMarkupScrollBar::OnMouseMove(CKitMarkupMouseEventArgs* pArgs) {
    MarkupPointI pt = pArgs->GetPosition(this);
    int ht = HitTest(pt.x, pt.y);
    // Repaints when the part under the pointer changes, not on every move.
    if (ht != m_posInfo.ht) {
        m_posInfo.ht = ht;
        InvalidateVisual();
    }
    pArgs->SetHandled();
}

void CKitMarkupScrollBar::OnMouseLeave(CKitMarkupMouseEventArgs* pArgs) {
    if (m_posInfo.ht != 0) {
        m_posInfo.ht = 0;
        InvalidateVisual();
    }
    CKitMarkupInputElement::OnMouseLeave(pArgs);
}

void CKitMarkupScrollBar::OnMouseLeftButtonDown(CKitMarkupMouseButtonEventArgs* pArgs) {
    pArgs->SetHandled();
    // A bar with nothing to scroll still consumes the press but starts no tracking.
    if (!IsScrollable()) return;
    MarkupPointI pt = pArgs->GetPosition(this);
    StartTracking(pArgs->m_hWnd, pt.x, pt.y, MarkupIsShiftPressed());
}

// Moves the thumb to pixel px during tracking and tells the viewer when that means a new position.
// The thumb follows the pixel even if the position stays the same, so dragging looks smooth when
// several pixels share one position.
void CKitMarkupScrollBar::MoveThumb(int px) {
    if (!m_pTracking || px == m_pTracking->pxOld) return;
    ScrollBarPosInfo& pi = m_posInfo;
    for (;;) {
        m_pTracking->posNew = PixelToPos(px);
        if (m_pTracking->posNew == m_pTracking->posOld) break;
        // The viewer is told before posOld is updated, and m_pTracking is used again right after,
        // so tracking must still be active when this call returns.
        NotifyScroll(kScrollThumbTrack, m_pTracking->posNew);
        m_pTracking->posOld = m_pTracking->posNew;
        if (px < pi.pxMin + pi.cpx) break;
        // At or past the end of the travel, px is pulled back to the end so the thumb does not run
        // into the arrow. The position there is then compared with the one just sent.
        px = pi.pxMin + pi.cpx;
        if (PixelToPos(px) == m_pTracking->posOld) break;
    }
    // Written after the notification, so the thumb shows the dragged pixel even if the viewer laid
    // the bar out again in the meantime.
    pi.pxThumbTop = px;
    pi.pxThumbBottom = px + pi.cpxThumb;
    m_pTracking->pxOld = px;
    InvalidateVisual();
}

void CKitMarkupScrollBar::NotifyScroll(int nCommand, int nPos) {
    // The viewer is found through the logical parent; a bar without one, for instance after
    // ReleaseBar, scrolls nothing.
    if (auto* pViewer = MarkupCast<CKitMarkupScrollViewer>(GetLogicalParent())) {
        pViewer->OnScroll(m_posInfo.fVert != 0, nCommand, nPos);
    }
}

void CKitMarkupScrollBar::SetScrollInfo(const MarkupScrollInfo& info) {
    if (info.nMax == m_scrollInfo.nMax && info.nPage == m_scrollInfo.nPage && info.nPos == m_scrollInfo.nPos) return;
    m_scrollInfo = MarkupScrollInfo();
    m_scrollInfo.nMin = info.nMin;
    m_scrollInfo.nMax = info.nMax;
    m_scrollInfo.nPage = info.nPage;
    m_scrollInfo.nPos = info.nPos;
    // m_posInfo keeps the old geometry until ArrangeOverride runs again. The flag marks the bar
    // for that even if its rectangle stays the same.
    m_bArrangeDirty = true;
}

// ---------------------------------------------------------------------------
// Scroll viewer

CKitMarkupScrollViewer::CKitMarkupScrollViewer() { SetValue(m_pClipToBoundsProperty, CreateTrueValue()); }

CKitMarkupScrollViewer::~CKitMarkupScrollViewer() {
    ReleaseBar(m_pVerticalBar);
    ReleaseBar(m_pHorizontalBar);
    if (m_pGripper) m_pGripper->Release();
}

void CKitMarkupScrollViewer::ReleaseBar(CKitMarkupScrollBar*& pBar) {
    if (!pBar) return;
    // The parent is cleared before the release, so a bar kept alive by another reference no longer
    // reports to this viewer. Taking the pointer by reference lets the member become null, which
    // is how the rest of the viewer knows there is no bar.
    pBar->SetLogicalParent(nullptr);
    pBar->Release();
    pBar = nullptr;
}

// Must count the same objects that GetVisualChild walks.
int CKitMarkupScrollViewer::GetVisualChildrenCount() const {
    return (GetContent() ? 1 : 0) + (m_pVerticalBar ? 1 : 0) + (m_pHorizontalBar ? 1 : 0) + (m_pGripper ? 1 : 0);
}

CKitMarkupObject* CKitMarkupScrollViewer::GetVisualChild(int nIndex) const {
    CKitMarkupObject* children[] = {GetContent(), m_pVerticalBar, m_pHorizontalBar, m_pGripper};
    for (CKitMarkupObject* p : children) {
        if (!p) continue;
        // The index goes down just for children that exist, so there are no gaps: with content and
        // a horizontal bar alone, index 1 is the horizontal bar. An index out of range gives null.
        if (nIndex-- == 0) return p;
    }
    return nullptr;
}

CKitMarkupScrollBar* CKitMarkupScrollViewer::EnsureScrollBar(bool bVertical) {
    // A reference to the member, so a bar created below is stored in the viewer, which keeps its
    // reference until ReleaseBar.
    CKitMarkupScrollBar*& pBar = bVertical ? m_pVerticalBar : m_pHorizontalBar;
    if (!pBar) {
        pBar = static_cast<CKitMarkupScrollBar*>(CreateMarkupObject(CKitMarkupScrollBar::type));
        pBar->m_nOrientation = bVertical ? 1 : 0;
        pBar->SetLogicalParent(this);
    }
    return pBar;
}

int CKitMarkupScrollViewer::GetMaxOffset(bool bVertical) const {
    CKitMarkupScrollBar* pBar = GetScrollBar(bVertical);
    if (!pBar) return 0;
    const MarkupScrollInfo& info = pBar->GetScrollInfo();
    // For content 400 high in a view of 200, nMax is 399 and the page 200, so the largest offset
    // is 399 - 199 = 200. A page of 0 or 1 takes nothing off.
    return std::max(info.nMax - (info.nPage >= 2 ? static_cast<int>(info.nPage) - 1 : 0), 0);
}

void CKitMarkupScrollViewer::OnScroll(bool bVertical, int nCommand, int nPos) {
    CKitMarkupScrollBar* pBar = GetScrollBar(bVertical);
    if (!pBar) return;
    const MarkupScrollInfo& info = pBar->GetScrollInfo();
    const int max = GetMaxOffset(bVertical);
    // Steps start from the position last given to the bar. With c at 190 and a maximum of 200, a
    // line down of 16 stops at 200; an unknown command leaves the value at c.
    const int c = info.nPos, page = static_cast<int>(info.nPage);
    int value = c;
    switch (nCommand) {
        case kScrollLineUp: value = std::max(c - 16, 0); break;
        case kScrollLineDown: value = std::min(c + 16, max); break;
        case kScrollPageUp: value = std::max(c - page, 0); break;
        case kScrollPageDown: value = std::min(c + page, max); break;
        case kScrollThumbPosition:
        case kScrollThumbTrack: value = nPos; break;
        case kScrollTop: value = 0; break;
        case kScrollBottom: value = max; break;
        default: break;
    }
    SetOffset(bVertical, value);
}

void CKitMarkupScrollViewer::SetOffset(bool bVertical, int nValue) {
    // The upper limit comes from the bar's range, which is out of date while a layout is pending.
    // In that case the value is kept and ArrangeOverride limits it against the new content size.
    if (!m_bArrangeDirty) nValue = std::min(nValue, GetMaxOffset(bVertical));
    nValue = std::max(nValue, 0);
    int& offset = bVertical ? m_nVerticalOffset : m_nHorizontalOffset;
    if (nValue == offset) return;
    offset = nValue;
    InvalidateArrange();
}

void CKitMarkupScrollViewer::OnMouseWheel(CKitMarkupMouseWheelEventArgs* pArgs) {
    // One wheel message moves three lines of 16 pixels; just the sign of the delta counts. The
    // message is handled even when the offset is already at its limit.
    SetOffset(true, m_nVerticalOffset + (pArgs->m_nDelta > 0 ? -48 : 48));
    pArgs->SetHandled();
}

namespace {

int VisibilityOf(const CKitMarkupObject* pViewer, CKitMarkupDependencyProperty* pProperty, int nDefault) {
    auto* p = MarkupCast<CKitMarkupEnum>(pViewer->GetValue(pProperty));
    return p ? p->GetValue() : nDefault;
}

}  // namespace

// The visibility codes act as follows: 0 holds the content to the available size, 1 shows a bar if
// the content does not fit, 2 shows it regardless. Another value gives the content unlimited room
// without a bar. The vertical bar is settled first, because its width affects the horizontal
// choice.
MarkupSize CKitMarkupScrollViewer::MeasureOverride(CKitMarkupDrawingContext* pDC, int aw, int ah) {
    auto* pContent = MarkupCast<CKitMarkupUIElement>(GetContent());
    if (!pContent) return {};
    int v = VisibilityOf(this, m_pVerticalVisibilityProperty, 2);
    int h = VisibilityOf(this, m_pHorizontalVisibilityProperty, 0);
    int cw = h != 0 ? kMarkupInfinity : aw;
    int ch = ah;
    if (v == 1) {
        // A trial measure with unlimited height finds the content's natural height: 300 in an
        // available 200 turns the code into 2, while 150 turns it into 0.
        pContent->Measure(pDC, cw, kMarkupInfinity);
        v = ah < pContent->GetDesiredSize().cy ? 2 : 0;
        ch = kMarkupInfinity;
    } else if (v != 0) {
        ch = kMarkupInfinity;
    }
    int vw = 0, hh = 0;
    if (v == 2) {
        CKitMarkupScrollBar* pBar = EnsureScrollBar(true);
        pBar->Measure(pDC, aw, ah);
        vw = pBar->GetDesiredSize().cx;
        // The bar takes its width from content held to a fixed width. An unlimited width stays as
        // it is, so it keeps its meaning.
        if (cw < kMarkupHalfInfinity) cw = std::max(cw - vw, 0);
    } else {
        ReleaseBar(m_pVerticalBar);
        // Without a bar the user could not scroll back, so an old offset would leave the content
        // shifted out of view.
        m_nVerticalOffset = 0;
    }
    if (h == 1) {
        pContent->Measure(pDC, cw, ch);
        // Compares with the width left beside the vertical bar: content 190 wide fits into 200,
        // but not into the 183 that remain next to a bar of 17.
        h = aw - vw < pContent->GetDesiredSize().cx ? 2 : 0;
    }
    if (h == 2) {
        CKitMarkupScrollBar* pBar = EnsureScrollBar(false);
        pBar->Measure(pDC, aw, ah);
        hh = pBar->GetDesiredSize().cy;
        if (ch < kMarkupHalfInfinity) ch = std::max(ch - hh, 0);
    } else {
        ReleaseBar(m_pHorizontalBar);
        m_nHorizontalOffset = 0;
    }
    // The gripper fills the corner where two bars meet, so it exists exactly as long as both do.
    if (m_pVerticalBar && m_pHorizontalBar) {
        if (!m_pGripper) {
            m_pGripper = static_cast<CKitMarkupScrollBarGripper*>(CreateMarkupObject(CKitMarkupScrollBarGripper::type));
            m_pGripper->SetLogicalParent(this);
        }
    } else if (m_pGripper) {
        m_pGripper->SetLogicalParent(nullptr);
        m_pGripper->Release();
        m_pGripper = nullptr;
    }
    // The trial measures used other limits, so the content is measured once more with the final
    // ones. ArrangeOverride relies on the desired size this leaves.
    pContent->Measure(pDC, cw, ch);
    MarkupSize content = pContent->GetDesiredSize();
    // Capped at the available size; what lies beyond is reached by scrolling.
    return {std::min(aw, vw + content.cx), std::min(ah, hh + content.cy)};
}

MarkupSize CKitMarkupScrollViewer::ArrangeOverride(int w, int h) {
    auto* pContent = MarkupCast<CKitMarkupUIElement>(GetContent());
    if (!pContent) return {w, h};
    const int vBarWidth = m_pVerticalBar ? m_pVerticalBar->GetDesiredSize().cx : 0;
    const int hBarHeight = m_pHorizontalBar ? m_pHorizontalBar->GetDesiredSize().cy : 0;
    const int vw = w - vBarWidth, vh = h - hBarHeight;
    const MarkupSize content = pContent->GetDesiredSize();
    if (m_pVerticalBar) {
        // Pulls the offset back when the content shrank or the view grew, so no empty space shows
        // below the end. With offset 200, view 200 and content now 250, 250 < 400 and the offset
        // becomes 50.
        if (m_nVerticalOffset > 0 && content.cy < vh + m_nVerticalOffset) {
            m_nVerticalOffset = std::max(content.cy - vh, 0);
        }
        MarkupScrollInfo info;
        // nMax is the last pixel, not the size, which is why CalcScrollBarInfo adds 1 to get the
        // range.
        info.nMax = content.cy - 1;
        info.nPage = static_cast<unsigned>(std::max(vh, 0));
        info.nPos = m_nVerticalOffset;
        // The scroll values must be set before Arrange, because the bar computes its thumb from
        // them there.
        m_pVerticalBar->SetScrollInfo(info);
        m_pVerticalBar->Arrange({w - vBarWidth, 0, w, vh});
    }
    if (m_pHorizontalBar) {
        if (m_nHorizontalOffset > 0 && content.cx < vw + m_nHorizontalOffset) {
            m_nHorizontalOffset = std::max(content.cx - vw, 0);
        }
        MarkupScrollInfo info;
        info.nMax = content.cx - 1;
        info.nPage = static_cast<unsigned>(std::max(vw, 0));
        info.nPos = m_nHorizontalOffset;
        m_pHorizontalBar->SetScrollInfo(info);
        m_pHorizontalBar->Arrange({0, h - hBarHeight, vw, h});
    }
    if (m_pGripper) m_pGripper->Arrange({w - vBarWidth, h - hBarHeight, w, h});
    // The content gets at least the whole view, so small content can fill it. The offset then
    // moves it up and left: a vertical offset of 50 puts its top at -50, and the clipping turned
    // on in the constructor hides that part.
    MarkupRect rc{0, 0, std::max(vw, content.cx), std::max(vh, content.cy)};
    rc.Offset(-m_nHorizontalOffset, -m_nVerticalOffset);
    pContent->Arrange(rc);
    return {w, h};
}
