// PlanTargets.cpp: the plan targets' rule (see PlanTargets.h).
#include "external/PlanTargets.h"

namespace plans {

Target ClassifyTarget(const std::wstring& target, const std::wstring& controllerText,
                      const std::wstring& loopOutText)
{
    if (target == controllerText)
        return Target::Controller;
    if (target == loopOutText)
        return Target::LoopOut;
    return Target::External;
}

} // namespace plans
