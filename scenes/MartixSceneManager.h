// MartixSceneManager.h: CMartixSceneManager, the matrix scene store — the
// headers of the processor's matrix scenes (routings) in one group, kept in
// "MartixScene.tmp" in the device's folder — and the matrix scene call.
#pragma once

#include "scenes/BaseSceneManager.h"

class CMartixSceneManager : public CBaseSceneManager {
public:
    CMartixSceneManager() = default;

    // Every complete record joins the single group, whatever its Group.
    BOOL Load(LPCWSTR path, BOOL unscramble) override;
    BOOL Save(LPCWSTR path, BOOL scramble) override;
    // Neither clear writes the file: it keeps its content until the next save.
    void ClearAll() override;
    void ClearGroup(int group) override;
    // Always the first list; the numbers are looked up in "group".
    void SetLoopList(const int* numbers, int count, int group) override;
    int CurrentGroup() override { return kMatrixSceneGroup; }

    // Calls matrix scene "number" (0: the current routing) and sends the
    // routing to the view; 1 on success.
    int CallScene(int number);
    using CBaseSceneManager::CallScene;

protected:
    CString DefaultFilePath() const override;
    // Every group argument selects the single group.
    CSceneHeadArray* GroupArray(int group) override;
};

CMartixSceneManager* GetMartixSceneManager();
extern ManagerSingleton<CMartixSceneManager> g_martixSceneManager;
