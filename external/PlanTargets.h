// PlanTargets.h: the rule that tells a plan command's target kind from its
// text. The plan runner sends by it and the external device dialog refuses
// the two fixed targets' names for a device. No Windows header.
#pragma once

#include <string>

namespace plans {

// Where a plan command goes. The controller and the loop-out device are the
// texts of the language file in use, compared exactly (case included); any
// other text names an external device, so a plan saved under another
// language addresses an external device of that name.
enum class Target { Controller, LoopOut, External };
Target ClassifyTarget(const std::wstring& target, const std::wstring& controllerText,
                      const std::wstring& loopOutText);

} // namespace plans
