// WallViewMode.h: CWallViewMode, the one thing the layers below the wall ask
// of the wall view window itself: whether it shows matrix switching or the
// wall. The view's host interface (wall/WallViewHost.h) derives from it, so a
// port dialog reads the mode from the view's handle without the wall layer.
#pragma once

class CWallViewMode {
public:
    virtual ~CWallViewMode() = default;
    // 1 matrix mode, 2 wall mode.
    virtual int GetWorkMode() const = 0;
};

// The work mode of the registered wall view (GetWallViewHandle), or 0 when
// there is no view or its window is not one that knows a mode.
int GetWallViewWorkMode();
