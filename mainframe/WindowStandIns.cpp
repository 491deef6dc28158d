// WindowStandIns.cpp: the stand-in main window and wall view.
#include "mainframe/WindowStandIns.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

void CMainFrame::CloseWaitBox() {}

IMPLEMENT_DYNCREATE(CGridView, CView)

CGridView::CGridView() = default;
CGridView::~CGridView() = default;

void CGridView::OnDraw(CDC*) {}
