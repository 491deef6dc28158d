// scene_fixture.h: the fixture of the scene store and tour tests — the wall
// fixture (folders, emulator, wall page) with a view that has a real window:
// the window takes the wall window lists (with the crops read for them) and
// the matrix routing the stores and tours send, rebuilds the wall from a
// list as the wall view does, and records what came.
#pragma once

#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"
#include "scenes/SceneMessages.h"
#include "tests/wall/wall_fixture.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace scenetest {

// One message that reached the view window.
struct ViewDelivery {
    UINT message;
    std::vector<int> values;
    DWORD tick;
};

class SceneTestView : public walltest::TestWallView {
public:
    int GetWorkMode() const override { return workMode; }
    HWND GetViewHwnd() const override { return hwnd; }
    void RefreshWall() override { ++wallRefreshes; }

    std::vector<ViewDelivery> Deliveries()
    {
        std::lock_guard<std::mutex> hold(lock);
        return deliveries;
    }

    int workMode = 2;
    HWND hwnd = nullptr;
    std::atomic<int> wallRefreshes{0};
    std::mutex lock;
    std::vector<ViewDelivery> deliveries;
};

class SceneTest : public walltest::WallTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static CSceneHeadInfo* Head(int number, const wchar_t* name = L"", int dwellMs = 5000, int group = 0)
    {
        CSceneHeadInfo* head = new CSceneHeadInfo;
        head->SceneNo = number;
        head->ListIcon = head->ButtonIcon = number % 9;
        head->Group = group;
        head->DwellMs = head->TimeLeftMs = dwellMs;
        head->SetName(name);
        return head;
    }

    // The numbers of a group, in order.
    static std::vector<int> Numbers(CBaseSceneManager* store, int group)
    {
        std::vector<int> numbers;
        for (const SceneRecord& record : store->GetGroupCopy(group))
            numbers.push_back(record.SceneNo);
        return numbers;
    }

    std::wstring ScenePath() const { return DeviceFolder() + L"Scene.tmp"; }
    std::wstring MatrixPath() const { return DeviceFolder() + L"MartixScene.tmp"; }

    // Stores scene "number" of "wall" with "windows" in the emulator.
    void StoreEmulatorScene(int wall, int number, int windows);

    // The wall model's windows of "wall": id, source, layer and rectangle.
    std::vector<std::string> WallWindows(int wall);

    SceneTestView m_sceneView;
};

} // namespace scenetest
