// MainFrmKeyboard.cpp: the main window's keys among its regions — what the
// pointer reaches on the bars and panes, the keyboard reaches too.
#include "mainframe/MainFrm.h"

#include "platform/app/View.h"

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        // The view first: Escape from a bar returns there.
        m_frameKeys.SetRegions(std::vector<CWnd*>{GetActiveView(), &m_wndWallScreenBar, &m_wndQuickSceneBar,
                                                  &m_wndSourcePane, &m_wndOutputPane, &m_wndPreviewPane,
                                                  &m_wndStatusBar});
        if (m_frameKeys.PreTranslateMessage(pMsg))
            return TRUE;
    }
    return CFrameWndEx::PreTranslateMessage(pMsg);
}
