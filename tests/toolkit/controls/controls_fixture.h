// A shown top-level window for the toolkit control tests, with a message
// pump, and a parent that records the WM_COMMAND notifications it receives.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/ui/Wnd.h"
#include "tests/support/message_pump.h"

namespace toolkittest {

// Records (control id, notification code) of every WM_COMMAND; reflection
// to the controls still happens first.
class CRecordingParent : public CWnd {
public:
    std::vector<std::pair<int, int>> commands;
    // Called while a WM_COMMAND is being handled (after it was recorded).
    void (*onCommand)(CRecordingParent*, int id, int code) = nullptr;
    void* context = nullptr;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (CWnd::OnCommand(wParam, lParam))
            return TRUE;
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (onCommand != nullptr)
            onCommand(this, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    }
    int Count(int code) const
    {
        int n = 0;
        for (const auto& command : commands)
            n += command.second == code;
        return n;
    }
};

class ControlsFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
            reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), L"toolkit controls",
            WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 40, 40, 560, 420, nullptr, nullptr));
        parent.ShowWindow(SW_SHOWNA);
    }
    void TearDown() override { parent.DestroyWindow(); }

    // The tests' one message pump (tests/support/message_pump.h).
    static void Pump() { testsupport::PumpMessages(); }
    // Pumps messages for about the given time.
    static void PumpFor(DWORD milliseconds) { testsupport::PumpFor(milliseconds); }

    CRecordingParent parent;
};

} // namespace toolkittest
