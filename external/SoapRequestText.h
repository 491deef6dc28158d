// SoapRequestText.h: what the web service checks in a request before it
// reaches the processor, and the command texts it forms from one. No Windows
// header: it builds natively too.
//
// A request's texts become fields of a device frame ("<MOVE,2A,5,...>"), so
// a text that could end the frame, start another, split a field or open a
// counted data block is refused before anything is sent.
#pragma once

#include <cstddef>
#include <string>

namespace soapservice {

// The command text buffer: at most 8191 characters and the terminating zero.
inline constexpr size_t kCommandTextSize = 8192;

// Ranges a request's numbers must lie in.
inline constexpr int kMinCoordinate = 0;
inline constexpr int kMaxCoordinate = 65535;
inline constexpr int kMinLayer = 0;
inline constexpr int kMaxLayer = 65535;
inline constexpr int kMinScene = 1;
inline constexpr int kMaxScene = 128;
inline constexpr int kMatrixSceneGroup = 20;

// Null when the text may travel as one field of a device frame; otherwise
// why not ("is missing", "is empty", "holds ..."): a text must be present,
// not empty, and free of "<", ">", ",", the quotation mark and control
// characters.
const char* CheckFrameField(const char* text);

bool IsCoordinate(int value);
bool IsLayer(int value);
bool IsScene(int value);
// A wall's scene group (0 to 5) or the matrix scenes (20).
bool IsSceneGroup(int value);

// Formats "format" into the buffer; false (the buffer then holds an empty
// text) when the result would not fit.
bool FormatCommandText(char (&buffer)[kCommandTextSize], const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The id of an input port as the signal list gives it: "%d" at level 0,
// "%d.%d" at level 1, "%d.%d.%d" at level 2 (the low 16 bits of the port
// number, sub-port and sub-sub-port counted from 1); empty for any other
// level.
std::string SignalIdText(int portNumber, int level, int subPortIndex, int subSubPortIndex);

} // namespace soapservice
