// PortNames.h: the default names of input records built by the read-outs
// and the caption that marks a wall input's port number (the texts come
// from the language file).
#pragma once

#include "platform/core/CString.h"

namespace portnames {

enum class NameForm { Level0, Level1, Level2, DualA, DualB };

// The default name of an input record. fourKType is the card type after
// the 4K rule when the 4K form applies (9 DP, 22 4K HDMI), else 0: then the
// type form with the display name of displayType (the card type as
// answered). port is the physical port, part and subPart are 1-based.
CString DefaultInputName(NameForm form, int fourKType, int displayType, int port, int part, int subPart);

// "(Port3)", "(Port3.2)", "(Port3.2.1)" by naming level; empty for another level.
CString InputCaption(int level, int portNumber, int partIndex, int subPartIndex);

// "%s%d" of a language text and a number.
CString NumberedText(const char* section, const char* key, int number);

} // namespace portnames
