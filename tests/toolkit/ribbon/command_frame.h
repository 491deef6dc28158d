// command_frame.h: a frame for ribbon tests that records the commands
// reaching it, in order, and then handles them as any frame does.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/app/FrameWnd.h"

namespace ribbontest {

class CommandFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

} // namespace ribbontest
