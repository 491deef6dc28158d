// SoapRequestText.h: what the web service checks in a request before it
// reaches the processor, and the command texts it forms from one. No Windows
// header: it builds natively too.
//
// A request's texts and numbers go to the processor as received, unchecked,
// but for what would break the frame they become part of ("<MOVE,2A,5,...>"):
// a text that could end the frame, start another, split a field or open a
// counted data block is refused before anything is sent, and so is a scene
// group whose letter would be such a character.
#pragma once

#include <cstddef>
#include <string>

namespace soapservice {

// The command text buffer: at most 8191 characters and the terminating zero.
inline constexpr size_t kCommandTextSize = 8192;

inline constexpr int kMatrixSceneGroup = 20;

// Null when the text may travel as one field of a device frame (a missing
// or empty text may); otherwise why not ("holds ..."): it must be free of
// "<", ">", ",", the quotation mark and control characters.
const char* CheckFrameField(const char* text);

// The letter the device link writes after a scene number for a scene group:
// "A" onward for the walls' groups 0 to 5 (and any other value, counted on
// from "A" in one byte), "N" for the matrix scenes.
char SceneGroupLetter(int group);
// Null when a scene group's letter may travel in a frame field; otherwise
// why not.
const char* CheckSceneGroup(int group);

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
