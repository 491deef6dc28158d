// PlanTargets.cpp: the plan targets' names and their rule (see PlanTargets.h).
#include "external/PlanTargets.h"

#include <algorithm>

namespace plans {

const std::vector<std::wstring>& ControllerTexts()
{
    static const std::vector<std::wstring> texts = {L"控制器", L"Controller"};
    return texts;
}

const std::vector<std::wstring>& LoopOutTexts()
{
    static const std::vector<std::wstring> texts = {L"环出设备", L"LoopDev", L"環出設備"};
    return texts;
}

Target ClassifyTarget(const std::wstring& target, const std::wstring& controllerText,
                      const std::wstring& loopOutText)
{
    auto among = [&](const std::vector<std::wstring>& texts, const std::wstring& current) {
        return (!current.empty() && target == current) || std::find(texts.begin(), texts.end(), target) != texts.end();
    };
    if (among(ControllerTexts(), controllerText))
        return Target::Controller;
    if (among(LoopOutTexts(), loopOutText))
        return Target::LoopOut;
    return Target::External;
}

} // namespace plans
