// ProgressPaintManager.h: CKitProgressPaintManager, which draws a progress
// bar either through the system theme ("PROGRESS": a bar with chunks) or
// flat in the button face with a highlight fill.
#pragma once
#include <windows.h>

class CDC;
class CKitPaintManager;
class CKitProgressBase;
class CKitWinThemeWrapper;

class CKitProgressPaintManager {
public:
    explicit CKitProgressPaintManager(CKitPaintManager* pPaintManager);
    CKitProgressPaintManager(const CKitProgressPaintManager&) = delete;
    CKitProgressPaintManager& operator=(const CKitProgressPaintManager&) = delete;

    // Virtual operations, in slot order.
    virtual ~CKitProgressPaintManager();
    virtual void DrawProgress(CDC* pDC, CKitProgressBase* pProgress);
    // Re-opens the "PROGRESS" style.
    virtual void RefreshMetrics();

    CKitPaintManager* GetPaintManager() const { return m_pPaintManager; }

protected:
    CKitWinThemeWrapper* m_themeProgress;
    CKitPaintManager* m_pPaintManager;

public:
    int m_cyProgress;  // bar height
};
