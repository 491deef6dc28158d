// InputManagerPorts.cpp: what CInputManager sends to single ports — resets
// ("RSTF"), the EDID import from a file ("WEDI") and the IP input's stream
// address ("RIIP", "WIIP").
#include "app/LanguageText.h"
#include "device/DeviceCommands.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/EdidFile.h"
#include "device/InputManager.h"
#include "platform/core/File.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ScopedHandle.h"
#include "platform/ui/CommonDialogs.h"

// Sends requests about single ports to the processor and tells the operator how the imports and
// address changes ended. The device is addressed by port number, so an index or id is first looked
// up in a list. Resets go through ResetPortAs, while the EDID import is split into the dialog and
// ImportEdidFile, which also works with a path already chosen. EditIpInputUrl first brings the
// stored address up to date from the device and stores a new one itself only once the device has
// taken it.
int CInputManager::ResetPortAs(int frameType, int index, BOOL byId)
{
    int number = 0;
    {
        // The lock covers only the look-up and the copy of the port number, so this method does
        // not hold the list while it waits for the device.
        Lock lock(m_lock);
        tagBasePort* record = Record(index, byId);
        if (!record)
            return 0;
        number = record->portNumber;
    }
    return devicecmd::ResetPort(frameType, static_cast<UINT>(number)) == 0 ? 0 : -1;
}

int CInputManager::ResetPort(int index, BOOL byId) { return ResetPortAs(devicecmd::kInput, index, byId); }

int CInputManager::ResetAllPorts()
{
    // The count is taken once. If the list shrinks meanwhile, ResetPort answers 0 for the missing
    // indexes and sends nothing.
    int count = GetCount();
    for (int i = 0; i < count; ++i)
        ResetPort(i);
    return 1;
}

int CInputManager::ImportEdid(int index, BOOL byId)
{
    CFileDialog dialog(TRUE, L".dat", L"edid", OFN_HIDEREADONLY, L"dat File(*.dat)|*.dat|All Files (*.*)|*.*|");
    if (dialog.DoModal() != IDOK)
        return 0;
    return ImportEdidFile(dialog.GetPathName(), index, byId);
}

int CInputManager::ImportEdidFile(LPCWSTR path, int index, BOOL byId)
{
    CScopedHandle file(CreateFileW(path ? path : L"", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) {
        AfxMessageBox(GetLanguageText("InputManager", "strMessBox1"), MB_OK | MB_ICONERROR);
        return 0;
    }
    LARGE_INTEGER size = {};
    GetFileSizeEx(file.Get(), &size);
    if (!edid::IsAcceptedLength(size.QuadPart)) {
        file.Close();
        AfxMessageBox(GetLanguageText("InputManager", "strMessBox2"), MB_OK | MB_ICONERROR);
        return 0;
    }
    // The buffer has the length to send, not the file's length. The read stops at the smaller of
    // the two, and a shorter file leaves zeros at the end.
    std::vector<uint8_t> bytes(static_cast<size_t>(edid::SentLength(size.QuadPart)), 0);
    DWORD read = 0;
    ::ReadFile(file.Get(), bytes.data(),
               static_cast<DWORD>(std::min<LONGLONG>(size.QuadPart, static_cast<LONGLONG>(bytes.size()))), &read,
               nullptr);
    file.Close();

    int port = GetInputManager()->GetPortNumber(index, byId);
    if (devicecmd::WriteEdid(static_cast<UINT>(port), edid::ToValues(bytes)) == -1) {
        AfxMessageBox(GetLanguageText("InputManager", "strMessBox3"), MB_OK | MB_ICONERROR);
        return 0;
    }
    AfxMessageBox(GetLanguageText("InputManager", "strMessBox4"), MB_OK | MB_ICONINFORMATION);
    return 1;
}

void CInputManager::EditIpInputUrl(int index, int x, int y)
{
    if (index < 0 || index >= GetCount())
        return;
    CInputManager* wallInputs = GetInputManager();
    UINT port = static_cast<UINT>(wallInputs->GetPortNumber(index));
    // The address the processor reports replaces the stored one, whatever
    // the operator does next; a read without an address (no answer, an
    // error reply) leaves the record empty, as the read-out does.
    CString current;
    devicecmd::ReadCameraIp(port, current);
    wallInputs->SetIpInputUrl(index, current);

    CDeviceModelHost* host = GetDeviceModelHost();
    CString entered;
    if (!host->RunStreamAddressDialog(current, x, y, entered) || entered.IsEmpty())
        return;
    // Only result 0 stores the entered address here. After any other result this method leaves the
    // record with the address read above, and results without a case end silently.
    int result = devicecmd::WriteCameraIp(port, entered);
    CString caption = GetLanguageText("InputManager", "strMessBox8");
    switch (result) {
    case 0:
        wallInputs->SetIpInputUrl(index, entered);
        break;
    case -3:
        AfxShowMessageBox(nullptr, GetLanguageText("InputManager", "strMessBox6"), caption, MB_OK | MB_ICONWARNING);
        break;
    case 0x10000:
        AfxShowMessageBox(nullptr, GetLanguageText("InputManager", "strMessBox7"), caption, MB_OK | MB_ICONWARNING);
        break;
    case -4:
        host->RunStreamLoginDialog(index, entered);
        break;
    default:
        break;
    }
}
