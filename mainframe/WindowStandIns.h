// WindowStandIns.h: the least stand-ins of the main window (CMainFrame) and
// the wall view (CGridView) — a frame and a view the document template can
// make — until the main window and the wall view are built; they replace
// this file. Only this layer knows these classes: the layers below reach
// the windows by handle (app/UpperWindows.h).
#pragma once

#include "platform/frame/FrameWndEx.h"
#include "platform/app/View.h"

class CMainFrame : public CFrameWndEx {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // Ends the modal wait box with result 0; the stand-in has none.
    void CloseWaitBox();
};

class CGridView : public CView {
    DECLARE_DYNCREATE(CGridView)
public:
    CGridView();
    ~CGridView() override;

protected:
    void OnDraw(CDC* pDC) override;
};
