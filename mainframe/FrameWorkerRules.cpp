// FrameWorkerRules.cpp: the worker threads' and preview commands' decisions
// (no Windows header).
#include "mainframe/FrameWorkerRules.h"

#include "preview/PreviewLayout.h"

#include <algorithm>
#include <string>

namespace frameworkers {

SceneRecord ReadoutSceneHeader(int number, int group)
{
    SceneRecord record;
    record.SceneNo = number;
    // Gives 0 to 8 for stored scenes: scene 8 gets icon 8, scene 9 starts again at 0.
    record.ListIcon = number % 9;
    record.ButtonIcon = number % 9;
    record.Group = group;
    record.Shortcut = 0;
    record.DwellMs = 5000;
    record.TimeLeftMs = 5000;
    return record;
}

bool IsStoredSceneList(const int* values, int count)
{
    // The pointer and count are tested first, so values[0] is read only when it exists.
    return values != nullptr && count > 0 && values[0] != 0;
}

int FirstDuplicateMac(const std::vector<std::array<int, 6>>& macs)
{
    if (macs.size() < 2 || macs.size() > 4)
        return -1;
    std::vector<std::wstring> texts;
    for (const std::array<int, 6>& mac : macs) {
        std::wstring text = previewlayout::FormatMac(mac.data());
        // texts holds just the earlier cards, so its size is the current card's index: for A, B, A
        // the third card returns 2.
        if (std::find(texts.begin(), texts.end(), text) != texts.end())
            return static_cast<int>(texts.size());
        texts.push_back(text);
    }
    return -1;
}

PlacementStep DecidePlacement(const PlacementWindow& window, int card, int currentWall)
{
    PlacementStep step;
    if (window.previewCard == card && !window.videoBound && window.areaCount > 0) {
        if (window.previewMode == 18 || window.previewMode == 20) {
            step.bind = PlacementStep::Quarters;
            // Six areas give 4 quarters, two areas give 2.
            step.quarters = std::min(window.areaCount, kQuarterWindows);
        } else {
            step.bind = PlacementStep::Whole;
        }
    }
    // Decided apart from the binding: a window off the current wall can be bound and hidden in the
    // same step.
    step.hide = window.wall != currentWall;
    return step;
}

} // namespace frameworkers
