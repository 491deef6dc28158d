// wall_fixture.h: the fixture of the wall-model tests — the device-model
// fixture (folders, language, message boxes, emulator), a wall page with a
// stand-in view that records what the page asks of it, and a 2 x 2 wall of
// 960 x 540 screens (1920 x 1080 wall pixels) drawn 960 view pixels wide.
#pragma once

#include "device/DeviceManagers.h"
#include "device/InputManager.h"
#include "device/OutputManager.h"
#include "link/WallCommandHooks.h"
#include "tests/device/device_fixture.h"
#include "wall/DrawWndPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace walltest {

// The view as the page sees it: plain fields, and the commands it handles.
class TestWallView : public CWallViewHost {
public:
    int GetCurWall() const override { return curWall; }
    int GetWorkMode() const override { return 2; }
    bool IsActiveAreaOn(int wall) const override { return areaOn[wall]; }
    CRect GetActiveArea(int wall) const override { return area[wall]; }
    CRect GetActiveAreaView(int wall) const override { return areaView[wall]; }
    void SetActiveAreaOn(int wall, int on) override { areaOn[wall] = on != 0; }
    void ResetActiveAreaOrigin(int wall) override
    {
        area[wall].left = 0;
        area[wall].top = 0;
    }
    tagSpliceModel GetSpliceModel(int wall) const override { return models[wall]; }
    void SetAligningLines(int wall, int columns, int rows) override
    {
        models[wall].alignLines1 = columns;
        models[wall].alignLines2 = rows;
    }
    bool GetShowGridLines() const override { return false; }
    void RefreshWall() override { ++refreshes; }
    void InvalidateView() override { ++invalidates; }
    HWND GetViewHwnd() const override { return nullptr; }
    CPoint GetScrollPosition() const override { return CPoint(); }
    void SendViewCommand(UINT id) override
    {
        commands.push_back(id);
        if (id == 32915 && page)
            page->CloseSelectedWindow();
    }

    CDrawWndPage* page = nullptr;
    int curWall = 0;
    bool areaOn[kWallCount] = {};
    CRect area[kWallCount], areaView[kWallCount];
    tagSpliceModel models[kWallCount];
    int refreshes = 0, invalidates = 0;
    std::vector<UINT> commands;
};

// A layout of columns x rows screens of w x h.
inline tagSpliceModel Layout(int columns, int rows, int w, int h)
{
    tagSpliceModel model;
    model.columns = columns;
    model.rows = rows;
    model.alignLines1 = columns;
    model.alignLines2 = rows;
    model.wallWidth = columns * w;
    model.wallHeight = rows * h;
    model.timing.hActive = w;
    model.timing.vActive = h;
    return model;
}

// The processor shows the window as the model has it (right and bottom
// inclusive there), so it takes the window's later changes: it refuses a
// change of a window it does not know, and the model then takes it back.
inline void ShowOnDevice(emulator::ProcessorEmulator& device, int wall, const CDrawWndObj* window)
{
    emulator::Window shown;
    shown.id = window->id;
    shown.source = static_cast<uint32_t>(window->source);
    shown.layer = window->layer;
    shown.left = window->wallRect.left;
    shown.top = window->wallRect.top;
    shown.right = window->wallRect.right - 1;
    shown.bottom = window->wallRect.bottom - 1;
    device.Modify(
        [&](emulator::DeviceState& state) { state.walls[static_cast<size_t>(wall)].windows.push_back(shown); });
}

// The processor of these tests: one input card (inputs 1-4), two output
// cards (outputs 1-4 and 5-8), wall A 2 x 2 on outputs 1-4.
inline const char kWallDevice[] = R"(chassis 2x5
card slot=1 type=system
card slot=2 type=input ports=4
card slot=3 type=output ports=4
card slot=4 type=output ports=4
wall A 2x2 screen=960x540 outputs=1,2,3,4
)";

class WallTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        GetInputManager()->CreateDefaultPorts();
        GetOutputManager()->CreateDefaultPorts();
        CurrentSourceNumber = 1;
        SetPreviewHoldQuery(nullptr);
        CDrawWndPage::lockAll = 0;
        m_page = std::make_unique<CDrawWndPage>();
        m_view.page = m_page.get();
        for (tagSpliceModel& model : m_view.models)
            model = Layout(2, 2, 960, 540);
        m_page->SetOwnerView(&m_view);
        m_page->SetSpliceModel(Layout(2, 2, 960, 540));
        m_page->SetDrawRect(CRect(0, 0, 960, 540));
    }

    void TearDown() override
    {
        m_page.reset();
        SetPreviewHoldQuery(nullptr);
        DeviceTest::TearDown();
    }

    // The four screens of a 2 x 2 wall on the given outputs, without "SOPS".
    void AddScreens(int wall, const std::vector<int>& outputs)
    {
        for (int i = 0; i < static_cast<int>(outputs.size()); ++i) {
            CDrawScreenObj* screen = new CDrawScreenObj(m_page.get());
            screen->SetNumber(i + 1);
            screen->SetOutPort(outputs[i]);
            screen->SetWallRect((i % 2) * 960, (i / 2) * 540, 960, 540);
            screen->UpdateViewRect();
            m_page->AddScreen(screen, wall);
        }
    }

    // A window on the wall at a wall rectangle, in the model only.
    CDrawWndObj* AddWindow(int wall, int id, int source, const CRect& rect)
    {
        CDrawWndObj* window = new CDrawWndObj(m_page.get(), source, 0);
        window->id = id;
        window->source = source;
        window->SetWallRect(rect);
        window->layer = m_page->GetWindowCount(wall) + 1;
        m_page->GetWindowArray(wall)->Add(window);
        return window;
    }

    // One output card record per group of four ports, all loads as given.
    void SetCards(const std::vector<int>& loads)
    {
        std::vector<tagOutputCardLoad> table;
        for (int c = 1; c <= static_cast<int>(loads.size()); ++c)
            table.push_back({c - 1, {4 * c - 3, 4 * c - 2, 4 * c - 1, 4 * c}, loads[c - 1]});
        m_page->SetLoadTable(table);
    }

    int CardLoad(int card) const { return m_page->GetLoadTable()[card].load; }

    std::unique_ptr<CDrawWndPage> m_page;
    TestWallView m_view;
};

} // namespace walltest
