// NumberEdit.h: CNumberEdit, the toolkit edit that takes only what can form
// a signed decimal number, and NumberEditFilter, its key rule (no Windows
// calls, so it is table-tested on its own).
#pragma once

#include <string>

#include "toolkit/controls/KitEdit.h"

// What the numeric filter does with one typed character.
enum class NumberKeyAction {
    Accept,     // pass the character to the edit's own handling
    Drop,       // ignore it
    MinusFront  // put '-' in front of the text and move the caret one right
};

// The filter over the text, the selection (start, end) and the character.
NumberKeyAction NumberEditFilter(const std::wstring& text, int selStart, int selEnd, wchar_t ch);

class CNumberEdit : public CKitEdit {
    DECLARE_DYNAMIC(CNumberEdit)
public:
    CNumberEdit() = default;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};
