// PortTreeText.cpp: captions, card tags, pictures, output groups and the
// pop-up's value texts.
#include "porttree/PortTreeText.h"

#include <cstdint>

namespace porttree {

namespace {

// The division rounds up: port 4 gives card 1, port 5 gives 4 / 4 = 1 plus 1 for the remainder, so
// card 2.
std::wstring CardTag(const wchar_t* side, int portNumber)
{
    int card = portNumber / 4 + (portNumber % 4 != 0 ? 1 : 0);
    return L"(" + std::wstring(side) + std::to_wstring(card) + L")";
}

} // namespace

std::wstring InputCardTag(int portNumber) { return CardTag(L"I-", portNumber); }

std::wstring OutputCardTag(int portNumber) { return CardTag(L"O-", portNumber); }

std::wstring InputCaption(const std::wstring& name, const std::wstring& typeName)
{
    return name + L"(" + typeName + L")";
}

std::wstring FrontMatrixSuffix(const std::wstring& outputName) { return L"(矩阵输出" + outputName + L")"; }

std::wstring OutputCaption(const std::wstring& name, int wall, const std::wstring& screenText,
                           const std::wstring& noneText)
{
    // Wall indexes count from 0 but the caption from 1: wall 5 reads as 6. A value such as -1
    // falls through to noneText.
    if (IsWallIndex(wall))
        return name + L"(" + screenText + std::to_wstring(wall + 1) + L")";
    return name + L"(" + noneText + L")";
}

std::wstring OutputPortSuffix(const std::wstring& typeDisplayName, int portNumber)
{
    return L"(" + typeDisplayName + std::to_wstring(portNumber) + L")";
}

int SourcePicture(int typeCode) { return typeCode == 255 ? 1 : 0; }

// Walls 0 to 5 take pictures 3 to 8, so the image list has to keep these in wall order.
int OutputPicture(int wall) { return IsWallIndex(wall) ? 3 + wall : 9; }

bool IsWallIndex(int wall) { return wall >= 0 && wall <= 5; }

OutputGroup OutputGroupOf(int portNumber)
{
    // Port 6 gives 4 * 1 + 1 = 5, the group 5 to 8. For port 8 that formula would give 9, the next
    // group, so multiples of 4 step back by 3 instead.
    int first = portNumber % 4 == 0 ? portNumber - 3 : 4 * (portNumber / 4) + 1;
    return {first, first + 3};
}

SignalText InputSignalText(int width, int height, int refresh, int signalType, int portKind,
                           const std::wstring& typeName, const std::wstring& noSignalText)
{
    // Tested before the size, since an audio signal with zero width or height would otherwise read
    // as no signal.
    if (signalType == 160)
        return {L"audio", false};
    if (width == 0 || height == 0 || refresh == 0 || signalType == 255)
        return {noSignalText, true};
    // Comes after the no-signal test, so a split port without a signal still gets the warning
    // text.
    if (portKind == 0x40000)
        return {L"  " + typeName, false};
    return {L" " + std::to_wstring(width) + L"x" + std::to_wstring(height) + L" @ " + std::to_wstring(refresh) +
                L"Hz (" + typeName + L")",
            false};
}

std::wstring OutputTypeText(const std::wstring& typeDisplayName, int optionFlags, const std::wstring& blendText,
                            const std::wstring& anyAngleText, const std::wstring& verticalTurnText)
{
    std::wstring text = typeDisplayName + L" ";
    // The order of the tests is the priority: flags 0xC name blend alone. With no option set the
    // text keeps its trailing space.
    if (optionFlags & kOutputOptionBlend)
        text += blendText;
    else if (optionFlags & kOutputOptionAnyAngle)
        text += anyAngleText;
    else if (optionFlags & kOutputOptionVerticalTurn)
        text += verticalTurnText;
    return text;
}

std::wstring InputTitle(int portId, const std::wstring& name)
{
    // "%-2d": the number left-aligned in two columns.
    std::wstring number = std::to_wstring(portId + 1);
    // Padding keeps the dots aligned: id 4 gives "5 ." and id 11 gives "12.".
    if (number.size() < 2)
        number += L" ";
    return number + L"." + name;
}

std::wstring OutputTitle(int index, const std::wstring& name) { return std::to_wstring(index + 1) + L". " + name; }

std::wstring PlainPortAddress(int portNumber)
{
    // Unsigned, so the shift brings in zeros for a negative number too. The low half is written
    // first: 0x00020005 becomes "5.2".
    uint32_t value = static_cast<uint32_t>(portNumber);
    if ((value >> 16) != 0)
        return std::to_wstring(value & 0xFFFF) + L"." + std::to_wstring(value >> 16);
    return std::to_wstring(portNumber);
}

} // namespace porttree
