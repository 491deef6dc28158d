// WallFrameServices.h: CWallFrameServices, what the wall view and the wall
// model take from the application object and the main window, which sit in
// layers above them: the logged-in user's level, the preview and mode-lock
// flags, the restart flag, the main window's snap options, synchronisation
// mode and language list, its zoom indicator and source-tree captions. The
// main window's layer installs its own (SetWallFrameServices); until then
// the default answers as a fresh program does (administrator, flags 0, no
// snapping) and keeps the snap options and restart flag itself.
#pragma once

#include "wall/WindowSnap.h"

class CWallFrameServices {
public:
    virtual ~CWallFrameServices() = default;

    // 2 administrator, 3 normal user, 5 scene user.
    virtual int GetUserLevel() { return 2; }
    // The application's preview flag and mode-lock flag.
    virtual int GetPreviewFlag() { return 0; }
    virtual int GetModeLock() { return 0; }
    // The application's restart flag (the next start skips the login).
    virtual void SetRestartFlag(int value) { restartFlag = value; }
    virtual int GetRestartFlag() { return restartFlag; }
    // The main window's snap options (ID_SNAP_TO_WINDOW, ID_SNAP_TO_GRID,
    // ID_SNAP_TO_BOTH).
    virtual SnapOptions GetSnapOptions() { return snapOptions; }
    virtual void SetSnapOptions(const SnapOptions& options) { snapOptions = options; }
    // The main window's matrix synchronisation mode (0 or 2).
    virtual int GetSyncMode() { return 0; }
    // The index selected in the ribbon's language list (ID_SWITCH_LANGUAGE);
    // negative when there is none.
    virtual int GetSelectedLanguageIndex() { return -1; }
    // The status bar's zoom slider shows the scale.
    virtual void SetZoomIndicator(double /*scale*/) {}
    // The source tree's input items are captioned again.
    virtual void UpdateSourceTreeTexts() {}
    // The output tree is rebuilt from the wall output manager.
    virtual void RefreshOutputTree() {}

private:
    int restartFlag = 0;
    SnapOptions snapOptions;
};

// The installed services (never null); null installs the default again.
CWallFrameServices* GetWallFrameServices();
void SetWallFrameServices(CWallFrameServices* services);
