// MainFrmKeyboard.cpp: the main window's keys among its regions — what the
// pointer reaches on the bars and panes, the keyboard reaches too, and the
// frame's keys work from every window inside it.
#include "mainframe/MainFrm.h"

#include "platform/app/View.h"

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // The view first: Escape from a bar returns there.
        m_frameKeys.SetFrame(this);
        m_frameKeys.SetRegions(std::vector<CWnd*>{GetActiveView(), &m_wndWallScreenBar, &m_wndQuickSceneBar,
                                                  &m_wndSourcePane, &m_wndOutputPane, &m_wndPreviewPane,
                                                  &m_wndStatusBar});
        if (m_frameKeys.PreTranslateMessage(pMsg))
            return TRUE;
    }
    return CFrameWndEx::PreTranslateMessage(pMsg);
}
