// SwitchSelectBar.h: CSwitchSelectBar, the cells of the switch grid — one
// per visible input (rows) and grid column. A cell shows whether its
// column's output shows its row's input (a filled mark) and whether the
// processor's channel list forbids that route (grey). A click routes the
// input to the output ("SWCH"), a click in column 0 to every output. The
// strip highlights the hovered row and column with the head and source
// strips, and keeps the channel map read during the device read-out.
#pragma once

#include "platform/ui/Wnd.h"
#include "switchview/SwitchLayout.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class CSwitchPage;

class CSwitchSelectBar : public CWnd {
    DECLARE_DYNAMIC(CSwitchSelectBar)
public:
    static constexpr UINT_PTR kHoverTimer = 1000;

    CSwitchSelectBar() = default;

    void SetHotCell(int column, int row);
    switchview::Cell GetHotCell() const { return m_hot; }
    switchview::Cell HitTest(int x, int y) const;
    void TrackHotCell(int x, int y);
    // Reads the channel list ("GCHM") of every matrix input and replaces the
    // map. Any thread: the map is swapped under its lock.
    void ReadChannelMap();
    // The channel lists of every matrix input, asked of the processor; any
    // thread, changes nothing.
    static std::map<int, std::vector<uint32_t>> ReadChannelMapFromDevice();
    // Replaces the map (under its lock).
    void SetChannelMap(std::map<int, std::vector<uint32_t>> map);
    // Whether the channel map forbids routing input index to output port number.
    bool IsBlocked(int inputIndex, int outputPortNumber) const;
    std::map<int, std::vector<uint32_t>> CopyChannelMap() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

private:
    CSwitchPage* Page() const;
    void Draw(void* graphics, const RECT& client);

    // Before the mouse has touched the strip the hot cell is column 6, row 7.
    switchview::Cell m_hot{6, 7};
    // Matrix input index at the time of the read -> output port numbers it
    // may not be routed to. The read-out replaces it while the strip paints.
    mutable std::mutex m_mapLock;
    std::map<int, std::vector<uint32_t>> m_channelMap;
};
