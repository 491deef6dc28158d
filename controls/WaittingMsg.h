// WaittingMsg.h: CWaittingMsg, the small modal box the main window shows
// while a long operation runs: a turning icon and a one-line text followed by
// a growing row of dots. WM_CLOSE ends it with 5, Esc with IDCANCEL;
// kStopAnimationMessage stops the animation on the thread that runs the box.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

class CWaittingMsg : public CDialog {
    DECLARE_DYNAMIC(CWaittingMsg)
public:
    static constexpr UINT_PTR kTimerId = 1000;
    static constexpr UINT kTimerPeriod = 200;
    static constexpr int kClosedResult = 5;
    // Sent to the box by a thread other than the one that runs it: the
    // animation timer is that thread's, so the stop is done there.
    static constexpr UINT kStopAnimationMessage = WM_APP + 40;

    CWaittingMsg();

    // Replaces the text (from any thread); shown at the next repaint.
    void SetMessageText(const CString& text);
    // Sees every text a box is given, in order, on the giving thread: the
    // record of what the operator was told, which sampling the box cannot
    // give on a loaded machine (tests put one in; none by default).
    static std::function<void(const CString&)> textGiven;
    CString GetMessageText() const;
    void ResetTicks() { m_nTicks = 0; }
    // On the box's own thread: the animation timer stops, the ticks start
    // again from 0 and the box repaints (the result text stands still).
    void StopAnimation();
    int GetTicks() const { return m_nTicks; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}  // Enter and the default button leave the box open
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg LRESULT OnStopAnimation(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    mutable std::mutex m_textLock;  // the text may be replaced by a worker thread
    CString m_strText;
    int m_nTicks;  // 0..3: the icon's quarter turns and the pairs of dots
};
