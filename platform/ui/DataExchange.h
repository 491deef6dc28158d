// DataExchange.h: dialog data exchange — CDataExchange, the DDX_ functions
// moving values between controls and members, the DDV_ checks, and
// CUserException, which ends an exchange that failed at one field.
//
// DoDataExchange lists one DDX_ call per control, each followed by its DDV_
// checks. When saving (UpdateData(TRUE)), a text that does not convert or a
// value out of range shows the standard message (through the message-box
// sink, in the UI language), puts the focus on that control (selecting an
// edit's text) and throws CUserException, which UpdateData catches: the
// fields after it are left as they were and UpdateData answers FALSE.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

class CWnd;

// Raised by CDataExchange::Fail after the user was told what is wrong; it
// carries no message of its own.
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    explicit CUserException(BOOL bAutoDelete = TRUE) : CSimpleException(bAutoDelete) {}

protected:
    LPCTSTR GetSimpleMessage() const override;
};

[[noreturn]] void AFXAPI AfxThrowUserException();

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: controls → members
    CWnd* m_pDlgWnd;
    UINT m_idLastControl;  // the control of the last DDX_ call
    BOOL m_bEditLastControl;  // it is an edit control

    // The control nIDC of the dialog, noted as the last control; a missing
    // control is a programming error (asserted, CNotSupportedException).
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last control (selecting an edit's text) and throws
    // CUserException; call after telling the user why.
    [[noreturn]] void Fail();
};

// Subclasses the control with rControl the first time (both directions).
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Window text. Numbers accept surrounding blanks and nothing else; a text
// that is not a number of the type, or does not fit it, fails the exchange.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);

// Check box state: 0 unchecked, 1 checked, 2 indeterminate.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked button in the radio group starting at nIDC (the
// control with WS_GROUP), -1 for none.
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);

// Combo and list boxes: selected index (-1 none) or text. DDX_CBString
// selects the first item starting with the text (or sets an edit's text);
// the Exact forms select only an item equal to it.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value);

// Range checks of the value just exchanged; they fail only when saving.
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
// At most nChars characters; when loading, also limits the edit control of
// the last DDX_Text to nChars.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// The standard data-exchange messages (string ids of the class library; a
// string table entry of the program with that id wins, else the built-in
// text in the UI language). %1 and %2 stand for the limits.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF111
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_REAL_RANGE 0xF113
#define AFX_IDP_PARSE_STRING_SIZE 0xF114
#define AFX_IDP_PARSE_RADIO_BUTTON 0xF115
#define AFX_IDP_PARSE_BYTE 0xF116
#define AFX_IDP_PARSE_UINT 0xF117

// The text of a standard message with %1/%2 replaced.
CString AFXAPI AfxGetDataExchangeMessage(UINT nIDPrompt, LPCTSTR lpsz1 = nullptr,
    LPCTSTR lpsz2 = nullptr);
