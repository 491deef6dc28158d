// DeviceCheck.cpp: the shared steps of the device checks (DeviceCheck.h).
#include "connect/DeviceCheck.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

constexpr unsigned kProcessorTypeCode = 0xBA;

} // namespace

bool IsProcessorType(int deviceInfo)
{
    return (static_cast<unsigned>(deviceInfo) >> 24) == kProcessorTypeCode;
}

void ShowOverTemperature(HWND owner)
{
    CString hot, hint;
    hot.LoadString(133);
    hint.LoadString(134);
    AfxShowMessageBox(owner, hot, hot, MB_OK | MB_ICONERROR);
    AfxShowMessageBox(owner, hint, hint, MB_OK);
}
