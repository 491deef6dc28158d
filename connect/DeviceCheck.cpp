// DeviceCheck.cpp: the shared steps of the device checks (DeviceCheck.h).
#include "connect/DeviceCheck.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

// Classifies a device by the top byte of its information word and shows the two over-temperature
// boxes.
constexpr unsigned kProcessorTypeCode = 0xBA;
constexpr unsigned kMatrixTypeCode = 0xA0;
constexpr unsigned kWallTypeCode = 0xB0;

} // namespace

bool IsProcessorType(int deviceInfo)
{
    // The cast comes before the shift because a top byte of 0xBA makes the int negative, and a
    // signed shift would give 0xFFFFFFBA.
    return (static_cast<unsigned>(deviceInfo) >> 24) == kProcessorTypeCode;
}

int FixedWorkModeOf(int deviceInfo)
{
    switch (static_cast<unsigned>(deviceInfo) >> 24) {
    case kMatrixTypeCode:
        return 2;
    case kWallTypeCode:
        return 1;
    default:
        return 0;
    }
}

void ShowOverTemperature(HWND owner)
{
    CString hot, hint;
    hot.LoadString(133);
    hint.LoadString(134);
    // Modal, so the hint appears only after this box is closed.
    AfxShowMessageBox(owner, hot, hot, MB_OK | MB_ICONERROR);
    AfxShowMessageBox(owner, hint, hint, MB_OK);
}
