// Edit.h: CEdit, the edit control. Each member is the message it sends.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// Turns the edit control's messages into typed calls. The class adds no data to CWnd: text,
// selection, limits and undo state live in the window, so a window must exist before the other
// members are of use. Pointers go straight to the control, which reads or fills them while
// SendMessage runs.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Attributes
    BOOL CanUndo() const { return BOOL(SendMessage(EM_CANUNDO)); }
    int GetLineCount() const { return int(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, WPARAM(bModified)); }
    void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    // Start in the low word, end in the high word.
    DWORD GetSel() const { return DWORD(SendMessage(EM_GETSEL)); }
    // Receives full 32-bit positions, where the packed form above returns -1 once a position
    // passes 65535.
    void GetSel(int& nStartChar, int& nEndChar) const
    {
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&nStartChar), reinterpret_cast<LPARAM>(&nEndChar));
    }
    // Copies line nIndex into lpszBuffer (its first WORD holds the buffer's
    // size in characters, as EM_GETLINE expects); no terminating zero.
    int GetLine(int nIndex, LPTSTR lpszBuffer) const
    { return int(SendMessage(EM_GETLINE, WPARAM(nIndex), reinterpret_cast<LPARAM>(lpszBuffer))); }
    // The same with the size given; the text is zero-terminated when it fits.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    UINT GetLimitText() const { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    // Limits what the user can enter, not text set by the program; 0 selects the control's largest
    // limit.
    void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
    TCHAR GetPasswordChar() const { return TCHAR(SendMessage(EM_GETPASSWORDCHAR)); }
    void SetPasswordChar(TCHAR ch) { SendMessage(EM_SETPASSWORDCHAR, WPARAM(ch)); }
    int GetFirstVisibleLine() const { return int(SendMessage(EM_GETFIRSTVISIBLELINE)); }
    DWORD GetMargins() const { return DWORD(SendMessage(EM_GETMARGINS)); }
    // Both flags are sent, so both margins change together; the left one travels in the low word.
    void SetMargins(UINT nLeft, UINT nRight)
    { SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight)); }
    CPoint PosFromChar(UINT nChar) const { return CPoint(LPARAM(SendMessage(EM_POSFROMCHAR, nChar))); }
    // Character index in the low word, line in the high word.
    int CharFromPos(CPoint pt) const { return int(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y))); }
    // The hint shows only while the control is empty; fDrawWhenFocused keeps it visible after the
    // control gets the focus.
    BOOL SetCueBanner(LPCWSTR lpszText, BOOL fDrawWhenFocused = FALSE)
    { return BOOL(SendMessage(EM_SETCUEBANNER, WPARAM(fDrawWhenFocused), reinterpret_cast<LPARAM>(lpszText))); }
    BOOL GetCueBanner(LPWSTR lpszText, int cchText) const
    { return BOOL(SendMessage(EM_GETCUEBANNER, reinterpret_cast<WPARAM>(lpszText), cchText)); }

    // Operations
    void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
    // Changes only the text read back, not the display: with TRUE, soft line breaks appear in it
    // as two carriage returns and a line feed.
    BOOL FmtLines(BOOL bAddEOL) { return BOOL(SendMessage(EM_FMTLINES, WPARAM(bAddEOL))); }
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, WPARAM(nChars)); }
    // -1 asks for the line with the caret, or the one where the selection starts.
    int LineFromChar(int nIndex = -1) const { return int(SendMessage(EM_LINEFROMCHAR, WPARAM(nIndex))); }
    // Gives the index of the line's first character, or -1 when nLine is past the last line.
    int LineIndex(int nLine = -1) const { return int(SendMessage(EM_LINEINDEX, WPARAM(nLine))); }
    // EM_LINELENGTH takes the index of a character within the line, not a line number, so pass
    // LineIndex(n) to measure line n.
    int LineLength(int nLine = -1) const { return int(SendMessage(EM_LINELENGTH, WPARAM(nLine))); }
    // The message wants the horizontal amount first, so the two arguments swap places here.
    void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, WPARAM(nChars), nLines); }
    // With nothing selected, the text goes in at the caret.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE)
    { SendMessage(EM_REPLACESEL, WPARAM(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText)); }
    void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
    void SetRectNP(LPCRECT lpRect) { SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(lpRect)); }
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops)
    { return BOOL(SendMessage(EM_SETTABSTOPS, WPARAM(nTabStops), reinterpret_cast<LPARAM>(rgTabStops))); }
    // A count of zero restores the default stops, 32 dialog units apart.
    void SetTabStops() { SendMessage(EM_SETTABSTOPS); }
    // With a count of one, the control repeats this distance for every stop.
    BOOL SetTabStops(const int& cxEachStop)
    { return BOOL(SendMessage(EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&cxEachStop))); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return BOOL(SendMessage(EM_SETREADONLY, WPARAM(bReadOnly))); }

    // Clipboard operations
    BOOL Undo() { return BOOL(SendMessage(EM_UNDO)); }
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};
