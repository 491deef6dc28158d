// PortTreeText.h: the texts and small rules of the port trees and the port
// pop-up — item captions and card tags, item pictures, the output group a
// drop checks, and the pop-up's value texts. No Windows header: the window
// code passes the language texts in.
#pragma once

#include <string>

namespace porttree {

// "(I-%d)" / "(O-%d)": the card of four ports that holds port n (n / 4,
// a remainder counting as one more).
std::wstring InputCardTag(int portNumber);
std::wstring OutputCardTag(int portNumber);

// "%s(%s)" of the input's name and the plain name of its port type.
std::wstring InputCaption(const std::wstring& name, const std::wstring& typeName);
// "(矩阵输出" + the front-matrix output's name + ")".
std::wstring FrontMatrixSuffix(const std::wstring& outputName);
// "%s(%s%d)" of the name, the screen text and wall + 1 for a wall 0 to 5;
// "%s(%s)" of the name and the none text for any other wall value.
std::wstring OutputCaption(const std::wstring& name, int wall, const std::wstring& screenText,
                           const std::wstring& noneText);
// "(%s%d)" of the localized port-type name and the port number.
std::wstring OutputPortSuffix(const std::wstring& typeDisplayName, int portNumber);

// Item pictures of the tree image list: a source 0, or 1 for type code 255;
// an output 3 + w on wall w (0 to 5), else 9.
int SourcePicture(int typeCode);
int OutputPicture(int wall);
bool IsWallIndex(int wall);

// The group of four outputs that an output drop checks: n - 3 .. n for a
// multiple of 4, else 4 * (n / 4) + 1 .. + 3.
struct OutputGroup {
    int first;
    int last;
};
OutputGroup OutputGroupOf(int portNumber);

// The value of the pop-up's input row.
struct SignalText {
    std::wstring text;
    bool noSignal;  // drawn in the warning colour
};
// t = 160 "audio"; no size or rate, or t = 255: the no-signal text; the
// whole of a split port (kind 0x40000): "  %s" of the type name; else
// " %dx%d @ %dHz (%s)".
SignalText InputSignalText(int width, int height, int refresh, int signalType, int portKind,
                           const std::wstring& typeName, const std::wstring& noSignalText);

// The output's option flags: bit 0x4 blend, 0x8 any-angle rotation, 0x10
// vertical turn; only the first set one is named.
inline constexpr int kOutputOptionBlend = 0x4;
inline constexpr int kOutputOptionAnyAngle = 0x8;
inline constexpr int kOutputOptionVerticalTurn = 0x10;
// "%s " of the type's localized name, then the first option's text.
std::wstring OutputTypeText(const std::wstring& typeDisplayName, int optionFlags, const std::wstring& blendText,
                            const std::wstring& anyAngleText, const std::wstring& verticalTurnText);

// The pop-up titles: "%-2d.%s" of (input id + 1, name); "%d. %s" of
// (output index + 1, name).
std::wstring InputTitle(int portId, const std::wstring& name);
std::wstring OutputTitle(int index, const std::wstring& name);

// "%d" of the port, or "%d.%d" when its high 16 bits are not 0.
std::wstring PlainPortAddress(int portNumber);

} // namespace porttree
