// MarkupControls_win.cpp: the markup controls' window-system side: the
// buttons' visual style and classic drawing, the scroll bar's drawing and
// its modal mouse-tracking loop, the gripper, and the system metrics.
#include <windows.h>

#include <algorithm>

#include "toolkit/drawing/DrawHelpers.h"
#include "toolkit/drawing/ScrollBarDrag.h"
#include "toolkit/drawing/WinThemeWrapper.h"
#include "toolkit/markup/MarkupContext.h"
#include "toolkit/markup/MarkupControls.h"
#include "toolkit/markup/MarkupValues.h"

// Passes the index straight on, unlike the native build, which answers 17 for every index.
int MarkupGetSystemMetrics(int nIndex) { return ::GetSystemMetrics(nIndex); }

namespace {

// Valid only for the pointer that ReopenTheme stores, since void* carries no type to check.
CKitWinThemeWrapper* ThemeOf(void* p) { return static_cast<CKitWinThemeWrapper*>(p); }

// Fills a rectangle with a colour through the drawing context (0x00BBGGRR).
void FillColor(CKitMarkupDrawingContext* pDC, const MarkupRect& rc, COLORREF clr) {
    // GetSysColor-style values have a zero top byte, so opaque alpha is added: 0x00F0F0F0 becomes
    // 0xFFF0F0F0.
    pDC->FillSolidRect(rc, 0xFF000000u | (clr & 0xFFFFFFu));
}

// Relies on MarkupRect being laid out like RECT, as four 32-bit integers in the order left, top,
// right, bottom. Adding a field in front or a virtual method would break each drawing call that
// uses it.
const RECT& AsRect(const MarkupRect& rc) { return *reinterpret_cast<const RECT*>(&rc); }

// Sets white text on black first, so the dotted pattern does not depend on colours left in the
// device context. DrawFocusRect inverts pixels, so drawing the same rectangle twice removes it.
void DrawFocus(CKitMarkupDrawingContext* pDC, const MarkupRect& rc) {
    HDC hDC = pDC->GetDC();
    if (hDC) {
        ::SetTextColor(hDC, RGB(255, 255, 255));
        ::SetBkColor(hDC, RGB(0, 0, 0));
        ::DrawFocusRect(hDC, &AsRect(rc));
    }
    pDC->ReleaseDC(hDC);
}

}  // namespace

// ---------------------------------------------------------------------------
// Buttons

CKitMarkupButtonBase::~CKitMarkupButtonBase() { delete ThemeOf(m_pTheme); }

void CKitMarkupButtonBase::ReopenTheme() {
    // Later calls reuse the same wrapper and only open the theme data again.
    if (!m_pTheme) m_pTheme = new CKitWinThemeWrapper();
    ThemeOf(m_pTheme)->OpenThemeData(nullptr, L"BUTTON");
}

// False until ReopenTheme has run once, so a button without a wrapper takes the classic path.
bool CKitMarkupButtonBase::IsThemed() const { return m_pTheme && ThemeOf(m_pTheme)->IsAppThemed(); }

// Chooses the fill and three edge colours first, then draws the edges by pressed state. The themed
// branch returns early because the style paints its own edges.
void CKitMarkupButton::OnRender(CKitMarkupDrawingContext* pDC) {
    const int w = m_szRender.cx, h = m_szRender.cy;
    const MarkupRect r{0, 0, w, h};
    const bool bPressed = GetBool(m_pIsPressedProperty), bOver = GetBool(m_pIsMouseOverProperty),
               bEnabled = GetBool(m_pIsEnabledProperty);
    auto* pBackground = MarkupCast<CKitMarkupBrush>(GetValue(CKitMarkupPanel::m_pBackgroundProperty));
    COLORREF light, shadow, dark;
    if (pBackground) {
        // The packed value holds hue in the low byte, saturation in the next and lightness in the
        // third. Hue and saturation are kept and only lightness changes, so the edges match the
        // brush's tint.
        const DWORD hsl = RgbToHsl(pBackground->GetColor());
        const DWORD hue = hsl & 0xFF, saturation = (hsl >> 8) & 0xFF, lightness = (hsl >> 16) & 0xFF;
        // Halving before adding 120 keeps the result within a byte: lightness 0 gives 120, 200
        // gives 220 and 255 gives 247.
        light = HslToRgb(hue | (saturation << 8) | ((lightness / 2 + 120) << 16));
        // Two thirds of the lightness, rounded: 200 gives 401 / 3 = 133, and 100 gives 201 / 3 =
        // 67.
        shadow = HslToRgb(hue | (saturation << 8) | (static_cast<DWORD>((lightness * 2 + 1) / 3) << 16));
        pDC->FillRectangle(r, pBackground);
        dark = RGB(GetRValue(shadow) / 2, GetGValue(shadow) / 2, GetBValue(shadow) / 2);
    } else if (IsThemed()) {
        HDC hDC = pDC->GetDC();
        // Disabled wins over pressed and pressed over hover, so a disabled button under the mouse
        // still gets 4.
        const int state = !bEnabled ? 4 : bPressed ? 3 : bOver ? 2 : 1;
        if (hDC) ThemeOf(m_pTheme)->DrawThemeBackground(hDC, 1, state, &AsRect(r), nullptr);
        pDC->ReleaseDC(hDC);
        return;
    } else {
        FillColor(pDC, r, ::GetSysColor(COLOR_BTNFACE));
        light = ::GetSysColor(COLOR_WINDOW);
        shadow = ::GetSysColor(COLOR_BTNSHADOW);
        dark = ::GetSysColor(COLOR_3DDKSHADOW);
    }
    // A pressed button gets two nested flat frames in place of raised edges. Both brushes are
    // released here because this function created them.
    if (bPressed) {
        auto* pFrame = new CKitMarkupSolidColorBrush(::GetSysColor(COLOR_WINDOWFRAME));
        auto* pShadow = new CKitMarkupSolidColorBrush(shadow);
        pDC->DrawRectangle(r, pFrame);
        pDC->DrawRectangle({1, 1, w - 1, h - 1}, pShadow);
        pFrame->Release();
        pShadow->Release();
        return;
    }
    // The order of the fills matters at the corners. Light first covers the whole top row and left
    // column, then dark takes over the top-right and bottom-left pixels. Shadow lies one pixel
    // inside the dark edges.
    FillColor(pDC, {0, 0, w, 1}, light);
    FillColor(pDC, {0, 0, 1, h}, light);
    FillColor(pDC, {1, h - 2, w - 1, h - 1}, shadow);
    FillColor(pDC, {w - 2, 1, w - 1, h - 1}, shadow);
    FillColor(pDC, {0, h - 1, w - 1, h}, dark);
    FillColor(pDC, {w - 1, 0, w, h}, dark);
}

void CKitMarkupButton::OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) {
    DrawFocus(pDC, {3, 3, m_szRender.cx - 3, m_szRender.cy - 3});
}

namespace {

// Shared by check boxes and radio buttons. It is not a member, so the callers hand in the
// protected m_pTheme themselves.
void RenderCheckLike(CKitMarkupToggleButton* pButton, CKitMarkupDrawingContext* pDC, bool bRadio, void* pTheme,
                     bool bThemed) {
    const int h = pButton->GetRenderSize().cy;
    // A 13 by 13 box, centred vertically at the left edge: a height of 20 gives 4 to 17, and a
    // height of 13 gives 0 to 13.
    const RECT box{0, h / 2 - 6, 13, h / 2 + 7};
    const bool bPressed = pButton->GetBool(CKitMarkupButtonBase::m_pIsPressedProperty);
    const bool bOver = pButton->GetBool(CKitMarkupInputElement::m_pIsMouseOverProperty);
    const bool bEnabled = pButton->GetBool(CKitMarkupUIElement::m_pIsEnabledProperty);
    const int checked = pButton->GetIsChecked();
    HDC hDC = pDC->GetDC();
    if (!hDC) return;
    if (bThemed) {
        // States come in groups of four per check value. A hovered indeterminate check box gives 2
        // + 8 = 10, and a pressed, selected radio button 3 + 4 = 7.
        int state = !bEnabled ? 4 : bPressed ? 3 : bOver ? 2 : 1;
        if (bRadio) state += checked != 0 ? 4 : 0;
        else state += checked == 1 ? 4 : checked == 2 ? 8 : 0;
        ThemeOf(pTheme)->DrawThemeBackground(hDC, bRadio ? 2 : 3, state, &box, nullptr);
    } else {
        // A copy, because DrawFrameControl takes a rectangle it may write to.
        RECT rc = box;
        UINT flags = bRadio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
        if (bRadio ? checked != 0 : checked == 1) flags |= DFCS_CHECKED;
        // Both flags are needed for the indeterminate look; the line above sets DFCS_CHECKED only
        // for the value 1.
        if (!bRadio && checked == 2) flags |= DFCS_CHECKED | DFCS_BUTTON3STATE;
        if (bPressed) flags |= DFCS_PUSHED;
        ::DrawFrameControl(hDC, &rc, DFC_BUTTON, flags);
    }
    pDC->ReleaseDC(hDC);
}

}  // namespace

void CKitMarkupCheckBox::OnRender(CKitMarkupDrawingContext* pDC) { RenderCheckLike(this, pDC, false, m_pTheme, IsThemed()); }

void CKitMarkupCheckBox::OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) {
    // The focus rectangle goes round the content, two pixels right of the 13-pixel box, so without
    // content there is nothing to outline.
    if (GetContent()) DrawFocus(pDC, {15, 0, m_szRender.cx, m_szRender.cy});
}

void CKitMarkupRadioButton::OnRender(CKitMarkupDrawingContext* pDC) { RenderCheckLike(this, pDC, true, m_pTheme, IsThemed()); }

void CKitMarkupRadioButton::OnRenderFocusVisual(CKitMarkupDrawingContext* pDC) {
    if (GetContent()) DrawFocus(pDC, {15, 0, m_szRender.cx, m_szRender.cy});
}

// ---------------------------------------------------------------------------
// Scroll bar drawing

void CKitMarkupScrollBarGripper::OnRender(CKitMarkupDrawingContext* pDC) {
    MarkupRect rc = GetFinalRect();
    FillColor(pDC, rc, ::GetSysColor(COLOR_BTNFACE));
}

void CKitMarkupScrollBar::OnRender(CKitMarkupDrawingContext* pDC) {
    const ScrollBarPosInfo& pi = m_posInfo;
    // An arrow or page area looks pressed only while the mouse is over it, but a dragged thumb
    // stays pressed wherever the mouse goes.
    const int pressed = m_pTracking && (m_pTracking->bThumbTracking || m_pTracking->bHitInside) ? pi.ht : 0;
    const int hot = m_pTracking ? 0 : pi.ht;
    if (pi.pxRight - pi.pxLeft <= 0) return;
    const bool bEnabled = IsScrollable();
    int thumbLength = pi.pxThumbBottom - pi.pxThumbTop, thumbStart = pi.pxThumbTop - pi.pxUpArrow;
    // Hides the thumb when there is nothing to scroll or it would overlap the second arrow. With
    // both values 0, pageUp and thumb are empty and pageDown covers the whole track.
    if (!bEnabled || pi.pxDownArrow < pi.pxThumbBottom) thumbLength = thumbStart = 0;
    // Turns a range along the bar into a rectangle; for a horizontal bar, pxLeft and pxRight serve
    // as top and bottom.
    auto along = [&pi](int from, int to) {
        return pi.fVert ? MarkupRect{pi.pxLeft, from, pi.pxRight, to} : MarkupRect{from, pi.pxLeft, to, pi.pxRight};
    };
    const MarkupRect first = along(pi.pxTop, pi.pxUpArrow), second = along(pi.pxDownArrow, pi.pxBottom);
    const MarkupRect track = along(pi.pxUpArrow, pi.pxDownArrow);
    // With pxUpArrow 17, a thumb from 40 to 70 and pxDownArrow 183, thumbStart is 23 and
    // thumbLength 30. The pieces are then 17 to 40, 40 to 70 and 70 to 183.
    const MarkupRect pageUp = along(pi.pxUpArrow, pi.pxUpArrow + thumbStart);
    const MarkupRect thumb = along(pi.pxUpArrow + thumbStart, pi.pxUpArrow + thumbStart + thumbLength);
    const MarkupRect pageDown = along(pi.pxUpArrow + thumbStart + thumbLength, pi.pxDownArrow);
    HDC hDC = pDC->GetDC();
    if (!hDC) return;
    CKitWinThemeWrapper theme;
    theme.OpenThemeData(nullptr, L"SCROLLBAR");
    if (theme.IsAppThemed()) {
        auto state = [&](int code) { return !bEnabled ? 4 : pressed == code ? 3 : hot == code ? 2 : 1; };
        // Each arrow direction has its own group of four states: up adds 0, down 4, left 8 and
        // right 12. A pressed right arrow is 3 + 12 = 15.
        theme.DrawThemeBackground(hDC, 1, state(kScrollHitUpArrow) + (pi.fVert ? 0 : 8), &AsRect(first), nullptr);
        theme.DrawThemeBackground(hDC, 1, state(kScrollHitDownArrow) + (pi.fVert ? 4 : 12), &AsRect(second), nullptr);
        if (!track.IsEmpty()) {
            if (!pageUp.IsEmpty())
                theme.DrawThemeBackground(hDC, pi.fVert ? 6 : 4, state(kScrollHitPageUp), &AsRect(pageUp), nullptr);
            if (!thumb.IsEmpty()) {
                theme.DrawThemeBackground(hDC, pi.fVert ? 3 : 2, state(kScrollHitThumb), &AsRect(thumb), nullptr);
                // The extra part on top of the thumb is left out at 13 pixels or less.
                if (thumbLength > 13)
                    theme.DrawThemeBackground(hDC, pi.fVert ? 9 : 8, state(kScrollHitThumb), &AsRect(thumb), nullptr);
            }
            if (!pageDown.IsEmpty())
                theme.DrawThemeBackground(hDC, pi.fVert ? 7 : 5, state(kScrollHitPageDown), &AsRect(pageDown), nullptr);
        }
    } else {
        auto arrow = [&](const MarkupRect& rc, UINT kind, int code) {
            RECT r = AsRect(rc);
            UINT flags = kind | (pressed == code ? DFCS_PUSHED : 0) | (bEnabled ? 0 : DFCS_INACTIVE);
            ::DrawFrameControl(hDC, &r, DFC_SCROLL, flags);
        };
        arrow(first, pi.fVert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, kScrollHitUpArrow);
        arrow(second, pi.fVert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, kScrollHitDownArrow);
        ::SetBkColor(hDC, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNFACE));
        // Asks for the system's scroll bar brush. Neither this one nor the fallback is created
        // here, so neither is deleted.
        HBRUSH hBrush = reinterpret_cast<HBRUSH>(::SendMessageW(::GetDesktopWindow(), WM_CTLCOLORSCROLLBAR,
                                                                reinterpret_cast<WPARAM>(hDC),
                                                                reinterpret_cast<LPARAM>(::GetDesktopWindow())));
        if (!hBrush) hBrush = ::GetSysColorBrush(COLOR_SCROLLBAR);
        ::FillRect(hDC, &AsRect(track), hBrush);
        // Must follow the track fill, which would otherwise paint over the inverted area.
        if (pressed == kScrollHitPageUp) ::InvertRect(hDC, &AsRect(pageUp));
        if (!track.IsEmpty() && !thumb.IsEmpty()) {
            // BF_ADJUST makes DrawEdge shrink the rectangle it is given, so it works on a copy.
            RECT r = AsRect(thumb);
            ::FillRect(hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
            ::DrawEdge(hDC, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        }
        if (pressed == kScrollHitPageDown) ::InvertRect(hDC, &AsRect(pageDown));
    }
    pDC->ReleaseDC(hDC);
}

// ---------------------------------------------------------------------------
// Scroll bar tracking

namespace {

// Setting a timer again with the same window and id replaces the old one, which lets the repeat
// rate change without a second timer.
constexpr UINT_PTR kTrackTimer = 0xF771;

// The cursor position in the bar's coordinates.
MarkupPointI CursorInBar(CKitMarkupScrollBar* pBar, HWND hWnd) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(hWnd, &pt);
    // Without a context the offset is zero and the result stays in window client coordinates.
    MarkupRect rc = pBar->GetMarkupContext() ? pBar->GetMarkupContext()->GetClientBoundingRect(pBar) : MarkupRect();
    return {pt.x - rc.left, pt.y - rc.top};
}

}  // namespace

// Does not return until the press is over. It finds the part under the mouse, captures the mouse
// and runs its own message loop, passing mouse messages to TrackThumb or TrackBox. A call without
// a context or during another press does nothing.
void CKitMarkupScrollBar::StartTracking(HWND hWnd, int x, int y, bool bShift) {
    CKitMarkupContext* pContext = GetMarkupContext();
    if (!pContext || m_pTracking) return;
    ScrollBarPosInfo& pi = m_posInfo;
    m_pTracking = new ScrollBarTrackInfo();
    ScrollBarTrackInfo& t = *m_pTracking;
    t.hWnd = hWnd;
    t.pPosInfo = &pi;
    const int p = pi.fVert ? y : x;
    auto part = [&pi](int from, int to) {
        return pi.fVert ? MarkupRect{pi.pxLeft, from, pi.pxRight, to} : MarkupRect{from, pi.pxLeft, to, pi.pxRight};
    };
    bool bThumb = false;
    // Each test relies on the ones before it. With arrows ending at 17 and starting at 183 and a
    // thumb from 40 to 70, 30 is page up, 55 the thumb and 100 page down.
    if (p < pi.pxUpArrow) {
        pi.ht = kScrollHitUpArrow, t.nCommand = kScrollLineUp, t.rcTrack = part(pi.pxTop, pi.pxUpArrow);
    } else if (p >= pi.pxDownArrow) {
        pi.ht = kScrollHitDownArrow, t.nCommand = kScrollLineDown, t.rcTrack = part(pi.pxDownArrow, pi.pxBottom);
    } else if (p < pi.pxThumbTop) {
        pi.ht = kScrollHitPageUp, t.nCommand = kScrollPageUp, t.rcTrack = part(pi.pxUpArrow, pi.pxThumbTop);
    } else if (p < pi.pxThumbBottom) {
        pi.ht = kScrollHitThumb, bThumb = true;
    } else {
        pi.ht = kScrollHitPageDown, t.nCommand = kScrollPageDown, t.rcTrack = part(pi.pxThumbBottom, pi.pxDownArrow);
    }
    // Shift with a click in a page area drags the thumb to the mouse instead of paging; the arrows
    // are not affected.
    if (bShift && (t.nCommand == kScrollPageUp || t.nCommand == kScrollPageDown)) bThumb = true;
    if (bThumb) {
        // The thumb fills the track and cannot move. The tracking state must go before returning,
        // or the check at the top would refuse each later press.
        if (pi.pxDownArrow - pi.pxUpArrow <= pi.cpxThumb) {
            delete m_pTracking;
            m_pTracking = nullptr;
            return;
        }
        t.nCommand = kScrollThumbPosition;
        // The initialiser goes by position, so it must follow the field order of
        // KIT_SCROLLBARPOSINFO.
        KIT_SCROLLBARPOSINFO info = {pi.posMin, pi.posMax, pi.page, pi.pos, pi.pxTop, pi.pxBottom, pi.pxLeft,
                                     pi.pxRight, pi.cpxThumb, pi.pxUpArrow, pi.pxDownArrow, pi.pxStart,
                                     pi.pxThumbBottom, pi.pxThumbTop, pi.pxPopup, pi.cpx, pi.pxMin, 0, pi.ht, pi.fVert};
        KIT_SCROLLBARTRACKINFO drag = {};
        drag.pSBInfo = &info;
        CalcTrackDragRect(&drag);
        t.rcTrack = MarkupRect(drag.rcTrack);
        pi.pxStart = pi.pxThumbTop;
        t.pxOld = pi.pxThumbTop;
        t.posOld = t.posNew = pi.pos;
        // Keeps the grabbed point under the mouse: pressing at 55 on a thumb that starts at 40
        // gives -15, so moving to 75 asks for 60. With Shift, a 30-pixel thumb also gets -15,
        // which centres it on the mouse.
        t.nThumbOffset = bShift ? -(pi.cpxThumb / 2) : pi.pxStart - p;
        t.bThumbTracking = 1;
        CaptureMouse();
        NotifyScroll(kScrollThumbTrack, t.posOld);
    }
    CaptureMouse();
    // Feeds in the original press, which the loop will not see. For a box this sends the first
    // scroll step and starts the timer.
    if (t.bThumbTracking) TrackThumb(WM_LBUTTONDOWN, x, y);
    else TrackBox(WM_LBUTTONDOWN, x, y);
    MSG msg;
    // EndTracking releases the capture, and that ends the loop; so does losing the capture to
    // another element.
    while (m_pTracking && pContext->GetCapturedElement() == this) {
        // Zero means WM_QUIT, which is posted again after being taken here so that the outer
        // message loop ends too.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A handler run by DispatchMessageW may have destroyed the window.
        if (!::IsWindow(hWnd)) break;
        if (msg.message == WM_TIMER && msg.wParam == kTrackTimer) {
            OnTrackTimer();
        } else if (msg.message >= WM_MOUSEFIRST && msg.message <= 0x20D) {
            MarkupPointI pt = CursorInBar(this, hWnd);
            POINT screen = msg.pt;
            ::ScreenToClient(hWnd, &screen);
            // msg.pt is where the mouse was when the message was posted. The bar's rectangle is
            // fetched for each message, so a change in its place is taken into account.
            MarkupRect rc = pContext->GetClientBoundingRect(this);
            pt = {screen.x - rc.left, screen.y - rc.top};
            if (m_pTracking && m_pTracking->bThumbTracking) TrackThumb(msg.message, pt.x, pt.y);
            else TrackBox(msg.message, pt.x, pt.y);
        } else {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // Reached however the loop ended. EndTracking leaves the state allocated, so it is freed here.
    if (m_pTracking) {
        if (m_pTracking->nTimerId) ::KillTimer(hWnd, kTrackTimer);
        delete m_pTracking;
        m_pTracking = nullptr;
    }
    if (::IsWindow(hWnd)) {
        MarkupPointI pt = CursorInBar(this, hWnd);
        // The press is over, so the part now under the mouse becomes the hovered one.
        pi.ht = HitTest(pt.x, pt.y);
        InvalidateVisual();
    }
}

void CKitMarkupScrollBar::TrackBox(unsigned message, int x, int y) {
    if (!m_pTracking) return;
    if (message != 0 && (message < WM_MOUSEFIRST || message > 0x20D)) return;
    ScrollBarTrackInfo& t = *m_pTracking;
    const ScrollBarPosInfo& pi = m_posInfo;
    // The page area ends at the thumb, so its edge follows as the thumb moves. Holding at 30 pages
    // up while the thumb starts at 40; once it starts at 25, the mouse is outside and repeating
    // stops.
    if (t.nCommand == kScrollPageUp) (pi.fVert ? t.rcTrack.bottom : t.rcTrack.right) = pi.pxThumbTop;
    if (t.nCommand == kScrollPageDown) (pi.fVert ? t.rcTrack.top : t.rcTrack.left) = pi.pxThumbBottom;
    const int bInside = t.rcTrack.Contains(x, y) ? 1 : 0;
    const bool bChanged = bInside != t.bHitInside;
    if (bChanged) {
        t.bHitInside = bInside;
        InvalidateVisual();
    }
    UINT delay;
    // With a double-click time of 500 ms, the first repeat comes after 400 ms and re-entering the
    // area waits only 50 ms.
    if (message == WM_MOUSEMOVE) {
        delay = ::GetDoubleClickTime() / 10;
    } else if (message == WM_LBUTTONDOWN) {
        t.nTimerId = 0;
        delay = ::GetDoubleClickTime() * 4 / 5;
    } else if (message == WM_LBUTTONUP) {
        EndTracking();
        return;
    } else {
        return;
    }
    // Acts only on entry, so moving about inside neither scrolls again nor restarts the timer. The
    // first press counts as entry because bHitInside starts at 0.
    if (bInside && bChanged) {
        t.nTimerId = ::SetTimer(t.hWnd, kTrackTimer, delay, nullptr);
        NotifyScroll(t.nCommand, 0);
    }
}

void CKitMarkupScrollBar::OnTrackTimer() {
    if (!m_pTracking) return;
    MarkupPointI pt = CursorInBar(this, m_pTracking->hWnd);
    // Updates bHitInside from the live cursor first, so no step is sent once the mouse or the
    // thumb has moved away.
    TrackBox(0, pt.x, pt.y);
    if (m_pTracking && m_pTracking->bHitInside) {
        // Replaces the longer first delay with the short repeat interval.
        m_pTracking->nTimerId = ::SetTimer(m_pTracking->hWnd, kTrackTimer, ::GetDoubleClickTime() / 10, nullptr);
        NotifyScroll(m_pTracking->nCommand, 0);
    }
}

void CKitMarkupScrollBar::TrackThumb(unsigned message, int x, int y) {
    if (!m_pTracking || message < WM_MOUSEFIRST || message > 0x20D) return;
    const ScrollBarPosInfo& pi = m_posInfo;
    int px;
    if (m_pTracking->rcTrack.Contains(x, y)) {
        // Limits the thumb to its travel: with pxMin 17 and cpx 136 it stays within 17 to 153.
        // std::clamp needs cpx not to be negative.
        px = std::clamp((pi.fVert ? y : x) + m_pTracking->nThumbOffset, pi.pxMin, pi.pxMin + pi.cpx);
    } else {
        // Outside the drag rectangle the thumb jumps back to where the drag began, and it follows
        // again when the mouse returns.
        px = pi.pxStart;
    }
    MoveThumb(px);
    // GetKeyState is negative while the button is down, so this also ends a drag whose release
    // message never arrived here.
    if (message == WM_LBUTTONUP || ::GetKeyState(VK_LBUTTON) >= 0) EndTracking();
}

// Ends the press but does not free m_pTracking, which StartTracking deletes after its loop.
void CKitMarkupScrollBar::EndTracking() {
    if (!m_pTracking) return;
    ScrollBarTrackInfo& t = *m_pTracking;
    const int nCommand = t.nCommand;
    t.nCommand = 0;
    ReleaseMouseCapture();
    if (t.bThumbTracking) {
        // A drag reports its final position before the closing kScrollEnd, which follows both
        // kinds of press.
        NotifyScroll(kScrollThumbPosition, t.posOld);
        InvalidateVisual();
    } else if (t.nTimerId) {
        ::KillTimer(t.hWnd, kTrackTimer);
        t.nTimerId = 0;
    }
    (void)nCommand;
    NotifyScroll(kScrollEnd, 0);
}
