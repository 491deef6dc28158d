// Edit.cpp: CEdit creation, selection and line copying.
#include "platform/ui/Edit.h"

// Creates the edit control and handles the calls that take more than one step: writing the
// buffer's size before a line is read, and scrolling the caret into view after a selection.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(L"EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const
{
    if (lpszBuffer == nullptr || nMaxLength < 1)
        return 0;
    // EM_GETLINE reads the buffer's size from its first character.
    *reinterpret_cast<WORD*>(lpszBuffer) = WORD(nMaxLength > 0xFFFF ? 0xFFFF : nMaxLength);
    int copied = GetLine(nIndex, lpszBuffer);
    // A line that fills the buffer stays unterminated: with nMaxLength 10, nine characters leave
    // room for the zero, ten do not.
    if (copied < nMaxLength)
        lpszBuffer[copied] = L'\0';
    return copied;
}

// Each half holds 16 bits, so positions above 65535 need the two-int overload.
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    SendMessage(EM_SETSEL, WPARAM(nStartChar), nEndChar);
    if (!bNoScroll)
        SendMessage(EM_SCROLLCARET);
}
