// PortNames.cpp: default input names, captions, the names file look-ups and
// the rename operation.
#include "device/PortNames.h"

#include "app/DisplayHelpers.h"
#include "app/LanguageText.h"
#include "app/SysConfManager.h"
#include "device/DeviceManagers.h"
#include "device/DeviceModelHost.h"
#include "device/InputManager.h"
#include "device/PortNumbers.h"

#include <functional>

namespace portnames {

namespace {

CString PortText() { return GetLanguageText("ZelTreeCtrl", "strPort"); }

// The 4K prefix of a card type after the rule; null when it names neither.
LPCWSTR FourKPrefix(int fourKType)
{
    if (fourKType == ports::kPortTypeDp)
        return L"DP4K60";
    if (fourKType == ports::kPortTypeHdmi4k)
        return L"HDMI4K60";
    return nullptr;
}

} // namespace

CString DefaultInputName(NameForm form, int fourKType, int displayType, int port, int part, int subPart)
{
    CString name;
    if (LPCWSTR prefix = FourKPrefix(fourKType)) {
        CString portText = PortText();
        switch (form) {
        case NameForm::Level0: name.Format(L"%s%s%d", prefix, portText.GetString(), port); break;
        case NameForm::Level1: name.Format(L"%s%s%d.%d", prefix, portText.GetString(), port, part); break;
        case NameForm::Level2: name.Format(L"%s%s%d.%d.%d", prefix, portText.GetString(), port, part, subPart); break;
        case NameForm::DualA: name.Format(L"%s%s%d.1", prefix, portText.GetString(), port); break;
        case NameForm::DualB: name.Format(L"%s%s%d.2", prefix, portText.GetString(), port); break;
        }
        return name;
    }
    CString display = PortTypeDisplayName(displayType);
    switch (form) {
    case NameForm::Level0: name.Format(L"%s%d", display.GetString(), port); break;
    case NameForm::Level1: name.Format(L"%s%d.%d", display.GetString(), port, part); break;
    case NameForm::Level2: name.Format(L"%s%d.%d.%d", display.GetString(), port, part, subPart); break;
    case NameForm::DualA: name.Format(L"%s%d.1", display.GetString(), port); break;
    case NameForm::DualB: name.Format(L"%s%d.2", display.GetString(), port); break;
    }
    return name;
}

CString InputCaption(int level, int portNumber, int partIndex, int subPartIndex)
{
    CString portText = PortText();
    CString caption;
    int port = ports::PhysicalPort(portNumber);
    if (level == 0)
        caption.Format(L"(%s%d)", portText.GetString(), portNumber);
    else if (level == 1)
        caption.Format(L"(%s%d.%d)", portText.GetString(), port, partIndex + 1);
    else if (level == 2)
        caption.Format(L"(%s%d.%d.%d)", portText.GetString(), port, partIndex + 1, subPartIndex + 1);
    return caption;
}

CString NumberedText(const char* section, const char* key, int number)
{
    CString text;
    text.Format(L"%s%d", GetLanguageText(section, key).GetString(), number);
    return text;
}

} // namespace portnames

namespace {

// The names file, for one operation.
class CPortNameFile : public CSysConfManager {
public:
    CPortNameFile() { SetFilePath(GetPortNameFilePath()); }
};

CString HexText(int value)
{
    CString text;
    text.Format(L"%x", value);
    return text;
}

// A stored name counts only beside the card type it was given for. The type
// is read only for a name: each read goes to the file, and a read-out asks
// for every port.
CString CheckedName(const CString& name, const std::function<CString()>& readType, int cardType)
{
    if (name.IsEmpty())
        return CString();
    const CString type = readType();
    if (type.IsEmpty() || type != HexText(cardType))
        return CString();
    return name;
}

} // namespace

CString CInputManager::LookupWallInputName(int key, int cardType)
{
    CPortNameFile file;
    return CheckedName(file.GetInPortName(key), [&] { return file.GetPortType(key); }, cardType);
}

CString CInputManager::LookupMatrixInputName(int key, int cardType)
{
    CPortNameFile file;
    return CheckedName(file.GetMatrixInPortName(key), [&] { return file.GetMatrixInPortType(key); }, cardType);
}

void CInputManager::RenamePort(int index, int x, int y, int isOutput)
{
    // A copy: the dialog runs a message loop while a read-out may rebuild the list.
    CString current;
    if (!CopyPortName(index, current))
        return;
    CString entered;
    if (!GetDeviceModelHost()->RunRenameDialog(current, isOutput == 1 ? x - 200 : x, y, entered))
        return;
    CString name = entered;
    if (isOutput == 0) {
        // The caption is that of the wall input at the same index.
        CInputManager* wallInputs = GetInputManager();
        tagBasePort record = wallInputs->GetPortRecord(index);
        name += portnames::InputCaption(record.namingLevel, record.portNumber, record.partIndex, record.subPartIndex);
    }
    SetPortName(index, name);
    CPortNameFile file;
    if (isOutput == 0) {
        file.SetInPortName(index, name);
        file.SetPortType(index, HexText(GetInputManager()->GetCardType(index)));
    } else {
        file.SetOutPortName(index, name);
    }
}
