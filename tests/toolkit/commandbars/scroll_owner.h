// A window that owns one window-less scroll bar, as a control embedding the
// scroll base would: it answers the bar's rectangle and range, performs the
// scroll commands on its range (logging each with the time it arrived and the
// repeat interval then in use), starts the tracking on a left-button press
// on the bar and paints the bar with its paint manager.
#pragma once
#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "toolkit/commandbars/KitScrollBase.h"
#include "toolkit/commandbars/themes/PaintManager.h"
#include "toolkit/commandbars/themes/ScrollBarPaintManager.h"

namespace toolkittest {

class ScrollOwner : public CWnd, public CKitScrollBase {
public:
    struct Call {
        int command;
        int pos;
        double ms;     // arrival, from the owner's clock start
        int interval;  // the repeat interval in use when it arrived
    };

    explicit ScrollOwner(CKitScrollBarPaintManager* pPaintManager) : m_pPaintManager(pPaintManager)
    {
        ::QueryPerformanceFrequency(&m_frequency);
        ::QueryPerformanceCounter(&m_start);
    }

    BOOL Create(CRect rcWindow, CRect rcBar, BOOL bVertical)
    {
        SetBar(rcBar, bVertical);
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"scroll owner", WS_POPUP | WS_VISIBLE, rcWindow, nullptr,
            0);
    }
    // The bar alone (no window is needed to lay it out and draw it).
    void SetBar(CRect rcBar, BOOL bVertical)
    {
        m_rcBar = rcBar;
        m_spi.fVert = bVertical;
        UpdateScrollBarInfo();
    }
    void SetRange(int nMin, int nMax, int nPage, int nPos)
    {
        m_si.nMin = nMin, m_si.nMax = nMax, m_si.nPage = nPage, m_si.nPos = nPos;
        UpdateScrollBarInfo();
    }
    int Pos() const { return m_si.nPos; }
    double Now() const
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return double(now.QuadPart - m_start.QuadPart) * 1000.0 / double(m_frequency.QuadPart);
    }
    std::vector<Call> Calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::vector<Call> CallsOf(int command) const
    {
        std::vector<Call> found;
        for (const Call& call : Calls())
            if (call.command == command)
                found.push_back(call);
        return found;
    }
    size_t CountOf(int command) const { return CallsOf(command).size(); }
    // Read from a thread that drives the pointer while the bar tracks.
    std::atomic<bool> m_bInside{false};
    std::atomic<bool> m_bTracking{false};

    // The owner's side of the scroll base.
    BOOL IsScrollBarEnabled() const override { return TRUE; }
    CWnd* GetParentWindow() const override { return const_cast<ScrollOwner*>(this); }
    void GetScrollBarRect(CRect& rc) override { rc = m_rcBar; }
    void GetScrollInfo(SCROLLINFO* pSI) override { *pSI = m_si; }
    CKitScrollBarPaintManager* GetScrollBarPaintManager() const override { return m_pPaintManager; }
    void RedrawScrollBar() override
    {
        const CTrackInfo* pTrack = GetTrackInfo();
        m_bInside = pTrack != nullptr && pTrack->bHitInside;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    void DoScroll(int nCommand, int nPos) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back({nCommand, nPos, Now(), GetRepeatInterval()});
        }
        const int last = m_si.nPage > 0 ? m_si.nMax - int(m_si.nPage) + 1 : m_si.nMax;
        int pos = m_si.nPos;
        switch (nCommand) {
        case 0: pos -= 1; break;
        case 1: pos += 1; break;
        case 2: pos -= int(m_si.nPage); break;
        case 3: pos += int(m_si.nPage); break;
        case 4:
        case 5: pos = nPos; break;
        default: break;
        }
        m_si.nPos = pos < m_si.nMin ? m_si.nMin : pos > last ? last : pos;
        UpdateScrollBarInfo();
        if (m_onScroll)
            m_onScroll(nCommand);
    }
    // Runs after each command (while the bar may still track).
    std::function<void(int)> m_onScroll;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            const CPoint pt(short(LOWORD(lParam)), short(HIWORD(lParam)));
            if (HitTest(pt) != 0) {
                m_bTracking = true;
                PerformTrack(m_hWnd, pt, &m_spi, (wParam & MK_SHIFT) != 0);
                m_bTracking = false;
            }
            return 0;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            CDC dc;
            dc.Attach(::BeginPaint(m_hWnd, &ps));
            CRect rc;
            ::GetClientRect(m_hWnd, &rc);
            dc.FillSolidRect(&rc, RGB(255, 255, 255));
            m_pPaintManager->DrawScrollBar(&dc, this);
            dc.Detach();
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CKitScrollBarPaintManager* m_pPaintManager;
    CRect m_rcBar;
    SCROLLINFO m_si = {sizeof(SCROLLINFO), SIF_ALL, 0, 99, 10, 0, 0};
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    LARGE_INTEGER m_frequency = {};
    LARGE_INTEGER m_start = {};
};

} // namespace toolkittest
