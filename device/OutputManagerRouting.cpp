// OutputManagerRouting.cpp: output resets and the matrix routing ("SWCH").
#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/OutputManager.h"
#include "platform/core/MessageBox.h"

namespace {

// Sends output resets and matrix switches to the device and keeps the recorded routing in step
// with it. A switch first turns list entries into port numbers and kinds, then sends the command,
// and records the route only when the command did not return -1. A refusal therefore shows this
// message and leaves the list as it was.
void ShowSwitchFailure()
{
    AfxMessageBox(GetLanguageText("OutputManager", "strMessBox1"), MB_OK | MB_ICONERROR);
}

} // namespace

int COutputManager::ResetPort(int index, BOOL byId) { return ResetPortAs(devicecmd::kOutput, index, byId); }

// Every output in turn, through this class's ResetPort.
int COutputManager::ResetAllPorts() { return CInputManager::ResetAllPorts(); }

void COutputManager::SwitchToOutput(int outputIndex, int inputId, BOOL toggle, BOOL byId)
{
    int output = GetPortNumber(outputIndex, byId);
    if (output < 0)
        return;
    CInputManager* inputs = GetMatrixInputManager();
    int input = inputs->GetPortNumber(inputId, TRUE);
    int kind = inputs->GetPortKind(inputId, TRUE);
    // Only the values sent become 0. The inputId itself stays unchanged, because SetRoutedInput
    // below needs it to apply the toggle to the record.
    if (toggle && GetRoutedInput(outputIndex, byId) == inputId) {
        input = 0;
        kind = 0;
    }
    if (devicecmd::SwitchInput(static_cast<UINT>(input), kind, output, 0) == -1) {
        ShowSwitchFailure();
        return;
    }
    SetRoutedInput(outputIndex, inputId, toggle, byId);
}

void COutputManager::SwitchToAllOutputs(int inputId, BOOL toggle)
{
    int input = 0, kind = 0;
    // -1 stands for no input and has no port to look up, so 0 is sent for both number and kind.
    if (inputId != -1) {
        CInputManager* inputs = GetMatrixInputManager();
        input = inputs->GetPortNumber(inputId, TRUE);
        kind = inputs->GetPortKind(inputId, TRUE);
    }
    if (devicecmd::SwitchOutput(static_cast<UINT>(input), kind, 2) == -1) {
        ShowSwitchFailure();
        return;
    }
    SetRoutedInputAll(inputId, toggle);
}
