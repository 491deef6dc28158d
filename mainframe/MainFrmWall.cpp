// MainFrmWall.cpp: what the main window does for the wall view — the frame
// services it installs for the view (user level, snap options, sync mode,
// zoom indicator, source-tree captions), and its wall commands: wall
// selection (35146 to 35151) with a button for each wall the processor has,
// the wall on/off settings (35152), the current
// wall's power flag (35194) and the three snap modes (35174, 35175, 35181).
#include "mainframe/MainFrm.h"

#include "mainframe/MainFrameIds.h"
#include "mainframe/WindowAccessors.h"
#include "platform/app/WinApp.h"
#include "link/LinkState.h"
#include "media/RecordCardCtrl.h"
#include "wall/GridView.h"
#include "wall/WallFlagTable.h"

#include <atomic>

namespace {

std::atomic<int> g_previewDecoderReady{0};

} // namespace

int GetPreviewDecoderReady() { return g_previewDecoderReady.load(); }
void SetPreviewDecoderReady(int ready) { g_previewDecoderReady.store(ready); }

// ---- The services the view takes from this window ------------------------------------

int CMainFrameWallServices::GetUserLevel() { return GetLoggedInUserLevel(); }

int CMainFrameWallServices::GetModeLock() { return WorkModeFixed.load(); }

SnapOptions CMainFrameWallServices::GetSnapOptions()
{
    SnapOptions options;
    options.snapToWindows = m_frame.snapToWindows;
    options.snapToGridLines = m_frame.snapToGridLines;
    options.snapToWindowsAndGridLines = m_frame.snapToWindowsAndGridLines;
    return options;
}

void CMainFrameWallServices::SetSnapOptions(const SnapOptions& options)
{
    m_frame.snapToWindows = options.snapToWindows;
    m_frame.snapToGridLines = options.snapToGridLines;
    m_frame.snapToWindowsAndGridLines = options.snapToWindowsAndGridLines;
}

int CMainFrameWallServices::GetSyncMode() { return m_frame.m_nSyncMode; }

int CMainFrameWallServices::GetPreviewFlag() { return GetPreviewDecoderReady(); }

void CMainFrameWallServices::SetZoomIndicator(double scale) { m_frame.SetZoomIndicator(scale); }

void CMainFrameWallServices::UpdateSourceTreeTexts() { m_frame.UpdateSourceTreeTexts(); }

// ---- Wall commands ------------------------------------------------------------------------

int CMainFrame::ViewWorkMode() const
{
    CGridView* view = GetGridView();
    return view != nullptr ? view->GetWorkMode() : 2;
}

void CMainFrame::OnSelectWall(UINT id)
{
    CGridView* view = GetGridView();
    const int wall = static_cast<int>(id) - ID_WALL_SCREEN_FIRST;
    if (view == nullptr || wall < 0 || wall >= kWallCount)
        return;
    CWaitCursor wait;
    view->SetCurWall(wall);
    if (m_wndWallScreenBar.m_hWnd != nullptr)
        for (int i = 0; i < kWallCount && i < m_wndWallScreenBar.GetCount(); ++i)
            m_wndWallScreenBar.InvalidateButton(i);
    view->page.SetSpliceModel(view->layouts[wall]);
    // Only the shown wall's windows show their video, and only while the
    // walls' live video runs.
    const bool videoShown = GetRecordCardCtrl()->previewMode == 1;
    for (int j = 0; j < kWallCount; ++j) {
        CWndArray* windows = view->page.GetWindowArray(j);
        for (INT_PTR i = 0; windows != nullptr && i < windows->GetSize(); ++i) {
            HWND video = windows->GetAt(i)->videoWnd;
            if (video == nullptr || !::IsWindow(video))
                continue;
            if (j != wall)
                ::ShowWindow(video, SW_HIDE);
            else if (videoShown)
                ::ShowWindow(video, SW_SHOW);
        }
    }
    UpdateQuickSceneCaptions();
    view->RecalcLayout();
    view->RefreshWall();
    RefreshScenePanel();
}

void CMainFrame::ApplyWallSetState()
{
    CGridView* view = GetGridView();
    for (int k = 1; k <= 5; ++k) {
        // A button the processor's wall count hides stays hidden.
        if (m_wndWallScreenBar.m_hWnd != nullptr && k < m_wndWallScreenBar.GetCount()) {
            const UINT hidden = m_wndWallScreenBar.GetButtonStyle(k) & TBBS_HIDDEN;
            if (m_nWallSetState[k] == 1)
                m_wndWallScreenBar.SetButtonInfo(k, ID_WALL_SCREEN_FIRST + k, TBBS_BUTTON | hidden, k);
            else
                m_wndWallScreenBar.SetButtonInfo(k, 1000, TBBS_BUTTON | TBBS_DISABLED | hidden, k);
        }
        if (m_nWallSetState[k] != 1 && view != nullptr && view->GetCurWall() == k)
            OnSelectWall(ID_WALL_SCREEN_FIRST);
    }
    if (m_wndWallScreenBar.m_hWnd != nullptr)
        m_wndWallScreenBar.Invalidate();
}

int CMainFrame::GetProcessorWallCount() const
{
    CGridView* view = GetGridView();
    int count = 1;
    for (int wall = 1; view != nullptr && wall < kWallCount; ++wall)
        if (view->layouts[wall].rows > 0)
            count = wall + 1;
    return count;
}

void CMainFrame::ShowWallButtons()
{
    if (m_wndWallScreenBar.m_hWnd == nullptr)
        return;
    const int walls = GetProcessorWallCount();
    bool changed = false;
    for (int wall = kFirstOptionalWallButton; wall < kWallCount && wall < m_wndWallScreenBar.GetCount(); ++wall) {
        const UINT style = m_wndWallScreenBar.GetButtonStyle(wall);
        const UINT wanted = wall < walls ? (style & ~TBBS_HIDDEN) : (style | TBBS_HIDDEN);
        if (wanted != style) {
            m_wndWallScreenBar.SetButtonStyle(wall, wanted);
            changed = true;
        }
    }
    // The bar's width changed: the frame lays its bars out again (not while
    // it is still being made).
    if (changed && m_hWnd != nullptr && IsWindowVisible())
        RecalcLayout();
}

void CMainFrame::OnWallOnOffSettings()
{
    COpenCloseWallSetDlg dialog(this, m_nWallSetState);
    if (dialog.DoModal() == IDOK)
        ApplyWallSetState();
}

void CMainFrame::OnWallPower()
{
    CGridView* view = GetGridView();
    ToggleWallOnOff(view != nullptr ? view->GetCurWall() : 0);
}

void CMainFrame::ToggleSnap(SnapOption which)
{
    m_wallServices.SetSnapOptions(ToggleSnapOption(m_wallServices.GetSnapOptions(), which));
}

void CMainFrame::OnSnapToWindows() { ToggleSnap(SnapOption::Windows); }

void CMainFrame::OnSnapToGridLines() { ToggleSnap(SnapOption::GridLines); }

void CMainFrame::OnSnapToWindowsAndGridLines() { ToggleSnap(SnapOption::WindowsAndGridLines); }
