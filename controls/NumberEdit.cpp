// NumberEdit.cpp: CNumberEdit (see NumberEdit.h).
#include "controls/NumberEdit.h"

// Decides for each typed character whether a numeric edit takes it, and carries the decision out.
// OnChar reads the text and the selection and hands them to NumberEditFilter, which touches no
// window and only returns a verdict. OnChar then passes the key on, rebuilds the text with a minus
// in front, or does nothing.
NumberKeyAction NumberEditFilter(const std::wstring& text, int selStart, int selEnd, wchar_t ch)
{
    const bool digitLike = (ch >= L'0' && ch <= L'9') || ch == 8 || ch == 16;
    // The whole text selected: the next character replaces it, so any
    // character that could start a number goes through.
    if (selStart == 0 && selEnd == static_cast<int>(text.size()) && !text.empty())
        return (digitLike || ch == L'-' || ch == L'.') ? NumberKeyAction::Accept : NumberKeyAction::Drop;
    if (ch == L'.')
        return text.find(L'.') == std::wstring::npos ? NumberKeyAction::Accept : NumberKeyAction::Drop;
    if (ch == L'-') {
        if (text.find(L'-') != std::wstring::npos)
            return NumberKeyAction::Drop;
        // At position 0 the edit can insert the minus itself; elsewhere OnChar has to put it in
        // front.
        return selEnd == 0 ? NumberKeyAction::Accept : NumberKeyAction::MinusFront;
    }
    if (!digitLike)
        return NumberKeyAction::Drop;
    if (text.empty() || ch != L'0')
        return NumberKeyAction::Accept;
    // No second leading zero: "0" before "0…" or right after the minus.
    const size_t firstZero = text.find(L'0');
    if (text.find(L'-') == std::wstring::npos) {
        // In "0.5" a zero typed at 0 or 1 is dropped, while at 2 it gives "0.05".
        if (firstZero == 0 && (selEnd == 0 || selEnd == 1))
            return NumberKeyAction::Drop;
    } else if (firstZero == 1 && (selEnd == 1 || selEnd == 2)) {
        return NumberKeyAction::Drop;
    }
    return NumberKeyAction::Accept;
}

IMPLEMENT_DYNAMIC(CNumberEdit, CKitEdit)

BEGIN_MESSAGE_MAP(CNumberEdit, CKitEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CNumberEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CString text;
    GetWindowText(text);
    int start = 0;
    int end = 0;
    GetSel(start, end);
    const std::wstring current(text.GetString());
    switch (NumberEditFilter(current, start, end, static_cast<wchar_t>(nChar))) {
    case NumberKeyAction::Accept:
        CKitEdit::OnChar(nChar, nRepCnt, nFlags);
        break;
    case NumberKeyAction::MinusFront:
        // Typing a minus at the end of "12" gives "-12" with the caret at 3, still after the 2.
        SetWindowText((L"-" + current).c_str());
        SetSel(end + 1, end + 1, FALSE);
        break;
    case NumberKeyAction::Drop:
        break;
    }
}
