// VideoBackgroundWnd.h: CVideoBackgroundWnd, the child window of the wall
// view that lies over a wall window and carries its live video. It paints
// nothing, hands presses, moves and releases to the view at the same screen
// position, passes double clicks to its window object and shows a tooltip
// with the window's id, source, layer, position and size (as they were when
// the tip was made; each child is one tool of a tooltip control its view's
// children share).
// CRecordCardVideoServices is the wall's live-video services over it and
// the record-card controller; a retired child is hidden at once and
// destroyed in idle time.
#pragma once

#include "platform/ui/IdleBatches.h"
#include "platform/ui/ToolTipCtrl.h"
#include "platform/ui/Wnd.h"
#include "wall/WallVideoServices.h"

class CDrawWndObj;

// The tooltip control that the view's video children share, with one more
// user (made with the first); null when it cannot be made. Each acquiring
// is released once, when its tool is gone.
CToolTipCtrl* AcquireSharedTip(HWND view);
void ReleaseSharedTip(HWND view);

class CVideoBackgroundWnd : public CWnd {
    DECLARE_DYNAMIC(CVideoBackgroundWnd)
public:
    explicit CVideoBackgroundWnd(int windowId);

    // The tooltip, when there is none yet and the window object with this
    // id is on the current wall.
    void CreateInfoTip();
    // The same with a text fixed earlier (InfoTipText); empty: as above.
    void CreateInfoTip(const CString& text);
    // The tooltip's text for the window object with this id on the current
    // wall as it is now; empty when the id is 0 or no such window is there.
    static CString InfoTipText(int windowId);
    // Detaches the child from its window for good: hidden, without its
    // tooltip tool, window id and control id (it waits to be destroyed).
    void Retire();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    int source = 0;
    int windowId = 0;
    // 1 once the whole child is bound to a record card as one picture.
    int singleVideo = 0;
    // The tooltip control of the view's children once this child is one of
    // its tools (its whole client area); null before.
    CToolTipCtrl* toolTip = nullptr;

    // The window object the last press or double click on any video child
    // found; a window object clears it when its gesture ends.
    static CDrawWndObj* pressedWindow;

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // The point (this window's client coordinates) in the view's client coordinates.
    CPoint ToViewClient(CPoint point) const;
    // Sends the mouse message to the view at the same screen position.
    void ForwardToView(UINT message, UINT flags, CPoint point);
    // Takes this child's tool out of the view's shared tooltip.
    void DropInfoTip();

    // The view whose shared tooltip holds this child's tool.
    HWND m_tipView = nullptr;
    // The text the tool was made with.
    CString m_tipText;
};

// Live video through the record-card controller and the RTSP player; the
// video child of each wall window is a CVideoBackgroundWnd with four
// picture children (static controls 5556 to 5559).
class CRecordCardVideoServices : public CWallVideoServices {
public:
    int GetPreviewMode() override;
    int GetRecordCardCount() override;
    void ReleaseWindows(int card, HWND* handles, int count) override;
    void AddChannelWindow(int card, const RECT& area, HWND window) override;
    HWND CreateVideoChild(CWallViewHost* view, int source, int windowId, HWND* pictures, int pictureCount) override;
    // Retires the child (CVideoBackgroundWnd::Retire) and destroys it, with
    // its pictures, in an idle-time batch; at once off its own thread.
    void DestroyVideoChild(HWND child) override;
    // Destroys retired children until the time is up; true when none is
    // left. Runs in idle-time batches; tests call it to finish.
    static bool DestroyRetiredVideoChildren(DWORD budgetMs = CIdleBatches::kBatchMs);
    static size_t RetiredVideoChildCount();
    void UpdateVideoChild(HWND child, int source, int windowId) override;
    void UpdateVideoChildTip(HWND child, int source, int windowId, LPCWSTR tipText) override;
    std::wstring GetVideoChildTip(HWND child) override;
    void SetSingleVideo(HWND child, int flag) override;
    // Asks the main window to place the pictures (WM_PLACE_PREVIEW_WINDOWS).
    void StartPreviewPlacement() override;
};
