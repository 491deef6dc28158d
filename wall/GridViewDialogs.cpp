// GridViewDialogs.cpp: the wall view's commands that open the wall dialogs —
// window properties (ID_WINDOW_PROPERTY), layout plan (ID_SPLIT_SET), screen
// wall settings (ID_SCREEN_WALL_SET) and the screen menu's active area
// (ID_ACTIVE_AREA_DIALOG) — and the per-wall records those dialogs write
// back.
#include "wall/GridView.h"

#include "wall/DlgActiveAreaSet.h"
#include "wall/ScreenWallSetDlg.h"
#include "wall/SpliceSettingDlg.h"
#include "wall/WndProperty.h"

#include <cstring>

void CGridView::SetSpliceModel(int wall, const tagSpliceModel& layout)
{
    if (wall >= 0 && wall < kWallCount)
        layouts[wall] = layout;
}

void CGridView::SetActiveAreaRects(int wall, const CRect& wallRect, const CRect& viewRect)
{
    if (wall < 0 || wall >= kWallCount)
        return;
    activeArea[wall] = wallRect;
    activeAreaView[wall] = viewRect;
}

void CGridView::OnWindowProperties()
{
    CWndProperty dialog(&page, GetSpliceModel(curWall), this);
    dialog.DoModal();
}

void CGridView::OnLayoutPlan()
{
    tagSpliceModel copy = GetSpliceModel(curWall);
    // A wall never laid out starts from an empty layout.
    if (copy.rows == 0)
        std::memset(&copy, 0, sizeof(copy));
    CSpliceSettingDlg dialog(&copy, &page, this);
    if (dialog.DoModal() == IDOK)
        RefreshWall();
}

void CGridView::OnScreenWallSettings()
{
    if (wallSetDialog)
        return;
    auto* dialog = new CScreenWallSetDlg(GetSpliceModel(curWall), &page, this);
    dialog->onDestroyed = [this] { wallSetDialog = nullptr; };
    if (!dialog->Create(CScreenWallSetDlg::IDD, this)) {
        delete dialog;
        return;
    }
    wallSetDialog = dialog;
    dialog->LockWallWindows();
    dialog->ShowWindow(SW_SHOW);
}

void CGridView::OnActiveAreaSettings()
{
    CDlgActiveAreaSet dialog(this, &page);
    dialog.DoModal();
}
