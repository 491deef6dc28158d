// PlanTargets.h: the names a plan command uses for the controller and the
// loop-out device, in every language the program ships, and the rule that
// tells a target text's kind. The plan runner sends by it and the external
// device dialog refuses these names for a device. No Windows header.
#pragma once

#include <string>
#include <vector>

namespace plans {

// Where a plan command goes. The controller and the loop-out device are
// recognised by their texts in every language the program ships (a plan
// saved under another language still reaches them) and by the texts of the
// language file in use; any other text names an external device.
enum class Target { Controller, LoopOut, External };
Target ClassifyTarget(const std::wstring& target, const std::wstring& controllerText,
                      const std::wstring& loopOutText);
// The built-in target texts ("控制器", "Controller", … ).
const std::vector<std::wstring>& ControllerTexts();
const std::vector<std::wstring>& LoopOutTexts();

} // namespace plans
