// DataExchange.cpp: UpdateData, CDataExchange, the DDX_ and DDV_ functions
// and the standard messages they show.
#include "platform/ui/DataExchange.h"

#include "platform/core/Debug.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndState.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <limits>

// Moves values between a dialog's controls and its members in the direction held by a
// CDataExchange that lives for one UpdateData call. UpdateData hands that object to the
// DoDataExchange override, whose DDX_ calls look up each control and note it as the last one; the
// DDV_ checks and Fail rely on that note, so a check has to follow the DDX_ call for its own
// field. Text goes through strict parsers that leave the member alone on bad input. A refused
// field leads through FailWith to a message, then focus, then an exception that unwinds to
// UpdateData and becomes FALSE.
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

LPCTSTR CUserException::GetSimpleMessage() const
{
    return L"";
}

// Thrown by pointer from the heap, so whoever catches it must call Delete, as UpdateData does.
void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

// ---- UpdateData ------------------------------------------------------------------

void CWnd::DoDataExchange(CDataExchange*) {}

// Success is simply that DoDataExchange returned: a failing field leaves by exception, so nothing
// in between has to pass a status along. Members saved before the failing field keep their new
// values; there is no rollback.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    ASSERT(::IsWindow(m_hWnd));
    CDataExchange dx(this, bSaveAndValidate);
    // Setting the controls makes them notify; that is not the user's input.
    AFX_WND_THREAD_STATE* state = AfxGetWndThreadState();
    // The previous lockout window is kept and put back afterwards, since an exchange may start
    // while another one on this thread is still running. Resetting to null would end the outer
    // one's lockout too early.
    HWND hWndOldLockout = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = m_hWnd;
    BOOL bOK = FALSE;
    // CUserException is caught ahead of the general handler so that an ordinary input error is not
    // traced as a failed exchange. Both handlers fall through to the restore below.
    try {
        DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        // The user was told; the field has the focus.
        e->Delete();
    } catch (CException* e) {
        TRACE(L"UpdateData: exchange failed with %hs\n", e->GetRuntimeClass()->m_lpszClassName);
        e->Delete();
    }
    state->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

// ---- CDataExchange ---------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0),
      m_bEditLastControl(FALSE)
{
    ASSERT(pDlgWnd != nullptr);
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    // 0 is reserved: m_idLastControl uses it for "no control yet", which Fail and DDV_MaxChars
    // test.
    ASSERT(nIDC != 0 && nIDC != -1);
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr) {
        AfxAssertFailedLine(__FILE__, __LINE__, "data exchange with a control the dialog lacks");
        AfxThrowNotSupportedException();
    }
    // Noted only once the control is found, so the id recorded here had a window at that moment.
    // The edit flag is cleared each time; otherwise a check box after an edit would still count as
    // an edit.
    m_idLastControl = static_cast<UINT>(nIDC);
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Never returns, so callers need no return after it. The message must already have been shown,
// because the exception carries no text.
void CDataExchange::Fail()
{
    // While loading, the focus is left where it is: the user has typed nothing that needs
    // correcting.
    if (!m_bSaveAndValidate) {
        TRACE(L"CDataExchange::Fail while loading the controls\n");
    } else if (m_idLastControl != 0) {
        HWND hWndLast = ::GetDlgItem(m_pDlgWnd->m_hWnd, static_cast<int>(m_idLastControl));
        if (hWndLast != nullptr) {
            ::SetFocus(hWndLast);
            // The range 0 to -1 selects the whole text, so typing replaces the refused entry.
            // Other controls are not sent this edit message.
            if (m_bEditLastControl)
                ::SendMessageW(hWndLast, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

// ---- standard messages -------------------------------------------------------------

namespace {

// One message in three languages. Each translation must keep the same %1 and %2 marks, since the
// limits are filled in after the language is chosen.
struct StandardMessage {
    UINT id;
    const wchar_t* english;
    const wchar_t* simplified;
    const wchar_t* traditional;
};

// Searched by id, so the order of rows does not matter. The byte text spells out 0 and 255 because
// TextUnsigned passes no limits to FailWith.
const StandardMessage kMessages[] = {
    {AFX_IDP_PARSE_INT, L"Please enter an integer.",
     L"请输入一个整数。", L"請輸入一個整數。"},
    {AFX_IDP_PARSE_REAL, L"Please enter a number.",
     L"请输入一个数字。", L"請輸入一個數字。"},
    {AFX_IDP_PARSE_INT_RANGE, L"Please enter an integer between %1 and %2.",
     L"请输入一个介于 %1 和 %2 之间的整数。", L"請輸入一個介於 %1 和 %2 之間的整數。"},
    {AFX_IDP_PARSE_REAL_RANGE, L"Please enter a number between %1 and %2.",
     L"请输入一个介于 %1 和 %2 之间的数字。", L"請輸入一個介於 %1 和 %2 之間的數字。"},
    {AFX_IDP_PARSE_STRING_SIZE, L"Please enter no more than %1 characters.",
     L"请输入不超过 %1 个字符。", L"請輸入不超過 %1 個字元。"},
    {AFX_IDP_PARSE_RADIO_BUTTON, L"Please select a button.",
     L"请选择一个按钮。", L"請選擇一個按鈕。"},
    {AFX_IDP_PARSE_BYTE, L"Please enter an integer between 0 and 255.",
     L"请输入一个介于 0 和 255 之间的整数。", L"請輸入一個介於 0 和 255 之間的整數。"},
    {AFX_IDP_PARSE_UINT, L"Please enter a positive integer.",
     L"请输入一个正整数。", L"請輸入一個正整數。"},
};

// Picks the text by UI language: English for anything but Chinese, then traditional or simplified
// by sublanguage. An id not in the table gives an empty string.
CString BuiltInText(UINT nID)
{
    LANGID language = AfxGetUILanguage();
    for (const StandardMessage& message : kMessages) {
        if (message.id != nID)
            continue;
        if (PRIMARYLANGID(language) != LANG_CHINESE)
            return message.english;
        WORD sub = SUBLANGID(language);
        // Taiwan, Hong Kong and Macau read traditional characters; other Chinese sublanguages,
        // such as Singapore, get the simplified text.
        bool traditional = sub == SUBLANG_CHINESE_TRADITIONAL || sub == SUBLANG_CHINESE_HONGKONG
            || sub == SUBLANG_CHINESE_MACAU;
        return traditional ? message.traditional : message.simplified;
    }
    return CString();
}

// Shows the message and fails the exchange at the last control.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR lpsz1 = nullptr,
    LPCTSTR lpsz2 = nullptr)
{
    // The message comes first because Fail throws. Focus is then set after the box has closed, so
    // it stays on the field in error.
    AfxMessageBox(AfxGetDataExchangeMessage(nIDPrompt, lpsz1, lpsz2), MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

} // namespace

CString AFXAPI AfxGetDataExchangeMessage(UINT nIDPrompt, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    LPCWSTR resource = nullptr;
    int length = AfxGetStringResource(nIDPrompt, &resource);
    // Strings in a string table are not null-terminated, so the length has to go along with the
    // pointer. An absent or empty entry falls back to the built-in text.
    CString text = length > 0 ? CString(resource, length) : BuiltInText(nIDPrompt);
    // A null argument leaves its mark in the text. With "1" and "10", the integer range message
    // becomes "Please enter an integer between 1 and 10."
    if (lpsz1 != nullptr)
        text.Replace(L"%1", lpsz1);
    if (lpsz2 != nullptr)
        text.Replace(L"%2", lpsz2);
    return text;
}

// ---- text conversions -------------------------------------------------------------------

namespace {

CString WindowText(HWND hWnd)
{
    CString text;
    // The length leaves out the terminator, hence the + 1 in the read. It may also be larger than
    // the real text, so ReleaseBuffer measures the string again up to its null.
    int length = ::GetWindowTextLengthW(hWnd);
    ::GetWindowTextW(hWnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

// Sets the text only when it differs, so an unchanged field sends no
// EN_CHANGE and does not flicker.
void SetWindowTextIfChanged(HWND hWnd, LPCTSTR text)
{
    if (WindowText(hWnd) != text)
        ::SetWindowTextW(hWnd, text);
}

const wchar_t* SkipBlanks(const wchar_t* p)
{
    while (*p != 0 && std::iswspace(*p))
        ++p;
    return p;
}

// Accepts one decimal integer with optional blanks around it: " 42 " gives 42, while "12abc", "1
// 2" and an empty text are refused. The output is written only on success.
bool ParseSigned(const CString& text, long long minValue, long long maxValue, long long& value)
{
    const wchar_t* p = SkipBlanks(text.GetString());
    if (*p == 0)
        return false;
    wchar_t* end = nullptr;
    // wcstoll sets errno on overflow but does not clear it, so an old ERANGE would make a good
    // number look too large.
    errno = 0;
    long long parsed = std::wcstoll(p, &end, 10);
    // Three refusals: no digits were read, something other than blanks follows them, or the number
    // overflows long long and was clamped.
    if (end == p || *SkipBlanks(end) != 0 || errno == ERANGE)
        return false;
    if (parsed < minValue || parsed > maxValue)
        return false;
    value = parsed;
    return true;
}

// A minus sign is refused: wcstoull would wrap "-1" to the largest value.
bool ParseUnsigned(const CString& text, unsigned long long maxValue, unsigned long long& value)
{
    // Blanks are skipped before the sign test, so " -1" is refused just as "-1" is.
    const wchar_t* p = SkipBlanks(text.GetString());
    if (*p == 0 || *p == L'-')
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    unsigned long long parsed = std::wcstoull(p, &end, 10);
    if (end == p || *SkipBlanks(end) != 0 || errno == ERANGE || parsed > maxValue)
        return false;
    value = parsed;
    return true;
}

// Finite numbers only: "inf" and "nan" are not values a field can mean.
bool ParseReal(const CString& text, double maxMagnitude, double& value)
{
    const wchar_t* p = SkipBlanks(text.GetString());
    if (*p == 0)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    double parsed = std::wcstod(p, &end);
    // Overflow such as "1e999" yields infinity and is stopped by the isfinite test, so errno is
    // not consulted. The magnitude limit serves float: 1e39 is a valid double but exceeds FLT_MAX,
    // about 3.4e38.
    if (end == p || *SkipBlanks(end) != 0 || !std::isfinite(parsed)
        || std::fabs(parsed) > maxMagnitude)
        return false;
    value = parsed;
    return true;
}

// Writes the value with the given number of significant digits, dropping trailing zeros. With 6
// digits the float nearest 0.1 shows as "0.1"; with 15 it would show as 0.100000001490116. Saving
// reads back this rounded text, not the original bits.
CString FormatReal(double value, int digits)
{
    wchar_t buffer[64];
    // _snwprintf adds no terminator when the output fills the count, so the last place is kept for
    // the null set below.
    _snwprintf(buffer, 63, L"%.*g", digits, value);
    buffer[63] = 0;
    return buffer;
}

// Shared by the signed DDX_Text overloads. Parsing is done in long long and checked against the
// limits of T, so the final cast cannot lose anything: 40000 typed for a short exceeds 32767 and
// fails. FailWith does not return, so value then keeps its old content.
template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseSigned(WindowText(hWndCtrl), std::numeric_limits<T>::min(),
                std::numeric_limits<T>::max(), parsed))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(parsed);
    } else {
        CString text;
        text.Format(L"%lld", static_cast<long long>(value));
        SetWindowTextIfChanged(hWndCtrl, text);
    }
}

// The unsigned counterpart, with only an upper limit to check: for a BYTE, 255 passes and 256
// fails with the prompt the caller chose.
template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long parsed = 0;
        if (!ParseUnsigned(WindowText(hWndCtrl), std::numeric_limits<T>::max(), parsed))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(parsed);
    } else {
        CString text;
        text.Format(L"%llu", static_cast<unsigned long long>(value));
        SetWindowTextIfChanged(hWndCtrl, text);
    }
}

// For double and float. maxMagnitude keeps the cast to T within range, and digits is the precision
// that T holds reliably, used only for display.
template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, double maxMagnitude, int digits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        if (!ParseReal(WindowText(hWndCtrl), maxMagnitude, parsed))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = static_cast<T>(parsed);
    } else {
        SetWindowTextIfChanged(hWndCtrl, FormatReal(value, digits));
    }
}

} // namespace

// ---- DDX ----------------------------------------------------------------------------

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // Already attached, so a later exchange does nothing here. It also skips PrepareCtrl, which
    // leaves the last control as the previous DDX_ call set it.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) {
        AfxAssertFailedLine(__FILE__, __LINE__, "DDX_Control could not subclass the control");
        AfxThrowNotSupportedException();
    }
}

// No conversion takes place, so saving accepts whatever text is there; limits come from a
// DDV_MaxChars call after it.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        SetWindowTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_UINT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    TextUnsigned(pDX, nIDC, value, AFX_IDP_PARSE_BYTE);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_MAX, DBL_DIG);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    TextReal(pDX, nIDC, value, FLT_MAX, FLT_DIG);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
        return;
    }
    // This corrects the member itself, not just what is shown: a value of 5 becomes 0 in the
    // dialog object.
    if (value < 0 || value > 2) {
        TRACE(L"DDX_Check: value %d out of range, using 0\n", value);
        value = 0;
    }
    ::SendMessageW(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndFirst = pDX->PrepareCtrl(nIDC);
    // The group starts at nIDC.
    ASSERT(::GetWindowLongPtrW(hWndFirst, GWL_STYLE) & WS_GROUP);
    // Start from "none", since the loop below writes only when it meets a checked button.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    for (HWND hWnd = hWndFirst; hWnd != nullptr; hWnd = ::GetWindow(hWnd, GW_HWNDNEXT)) {
        // The first button carries WS_GROUP itself, so the test skips it; the next control with
        // that style begins another group and ends this one.
        if (hWnd != hWndFirst && (::GetWindowLongPtrW(hWnd, GWL_STYLE) & WS_GROUP))
            break;
        // Only radio buttons are counted. For button, label, button, the second button has index
        // 1, not 2.
        if (!(::SendMessageW(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;  // a label inside the group
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(hWnd, BM_GETCHECK, 0, 0) != 0)
                value = iButton;
        } else {
            ::SendMessageW(hWnd, BM_SETCHECK, iButton == value, 0);
        }
        // When loading, a value that matches no index, such as -1, unchecks the whole group.
        ++iButton;
    }
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // CB_ERR is -1, so no selection is saved as -1, and loading -1 clears the selection again.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

CString ComboText(HWND hWndCtrl)
{
    // A drop-down list has no edit: read the selected item.
    if ((::GetWindowLongPtrW(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
        auto sel = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
        if (sel == CB_ERR)
            return CString();
        auto length = static_cast<int>(::SendMessageW(hWndCtrl, CB_GETLBTEXTLEN, sel, 0));
        if (length == CB_ERR)
            return CString();
        CString text;
        ::SendMessageW(hWndCtrl, CB_GETLBTEXT, sel, reinterpret_cast<LPARAM>(text.GetBuffer(length)));
        text.ReleaseBuffer();
        return text;
    }
    return WindowText(hWndCtrl);
}

// Reads the item reported by LB_GETCURSEL, so it suits single-selection lists; no selection gives
// an empty string.
CString ListText(HWND hWndCtrl)
{
    auto sel = static_cast<int>(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
    if (sel == LB_ERR)
        return CString();
    auto length = static_cast<int>(::SendMessageW(hWndCtrl, LB_GETTEXTLEN, sel, 0));
    CString text;
    ::SendMessageW(hWndCtrl, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(text.GetBuffer(length)));
    text.ReleaseBuffer();
    return text;
}

} // namespace

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // Noted as a plain control, not an edit, so Fail and DDV_MaxChars send the combo box no edit
    // messages.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    // Starting at -1 searches from the top. The match is by beginning and ignores case, so "par"
    // selects "Paris" if that comes first.
    if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR)
        SetWindowTextIfChanged(hWndCtrl, value);  // no effect on a drop-down list
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    // The whole item must match, though case is still ignored: "Par" does not select "Paris" and
    // goes into the edit as text instead.
    LRESULT index = ::SendMessageW(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
        reinterpret_cast<LPARAM>(value.GetString()));
    if (index == CB_ERR)
        SetWindowTextIfChanged(hWndCtrl, value);
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // When loading, a text that begins no item leaves the current selection unchanged;
    // DDX_LBStringExact clears it instead.
    if (pDX->m_bSaveAndValidate)
        value = ListText(hWndCtrl);
    else
        ::SendMessageW(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
            reinterpret_cast<LPARAM>(value.GetString()));
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ListText(hWndCtrl);
        return;
    }
    // A text without an equal item ends with index -1, which removes any selection, so the list
    // does not show an item the member does not hold.
    LRESULT index = ::SendMessageW(hWndCtrl, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
        reinterpret_cast<LPARAM>(value.GetString()));
    ::SendMessageW(hWndCtrl, LB_SETCURSEL, index == LB_ERR ? static_cast<WPARAM>(-1)
                                                          : static_cast<WPARAM>(index), 0);
}

// ---- DDV ----------------------------------------------------------------------------

namespace {

// Loading never fails: the dialog shows the member as it is.
template <class T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, const wchar_t* format, UINT nIDPrompt)
{
    ASSERT(minVal <= maxVal);
    if (value >= minVal && value <= maxVal)
        return;
    if (!pDX->m_bSaveAndValidate) {
        TRACE(L"DDV: initial value out of range\n");
        return;
    }
    CString low;
    CString high;
    low.Format(format, minVal);
    high.Format(format, maxVal);
    FailWith(pDX, nIDPrompt, low, high);
}

// Separate from MinMax so that the limits are printed by FormatReal, in the same form as the
// field. A NaN fails both comparisons and counts as out of range.
void MinMaxReal(CDataExchange* pDX, double value, double minVal, double maxVal, int digits)
{
    ASSERT(minVal <= maxVal);
    if (value >= minVal && value <= maxVal)
        return;
    if (!pDX->m_bSaveAndValidate) {
        TRACE(L"DDV: initial value out of range\n");
        return;
    }
    FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatReal(minVal, digits), FormatReal(maxVal, digits));
}

} // namespace

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    MinMax(pDX, value, minVal, maxVal, L"%d", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMax(pDX, value, minVal, maxVal, L"%u", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    MinMax(pDX, value, minVal, maxVal, L"%ld", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    MinMax(pDX, value, minVal, maxVal, L"%lu", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    // Widened to UINT so that the limits passed to Format match %u.
    MinMax<UINT>(pDX, value, minVal, maxVal, L"%u", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    MinMax<int>(pDX, value, minVal, maxVal, L"%d", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    MinMaxReal(pDX, value, minVal, maxVal, DBL_DIG);
}

void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    // Floats convert to double exactly, so a value equal to its limit still passes. FLT_DIG keeps
    // the limits in the message short.
    MinMaxReal(pDX, value, minVal, maxVal, FLT_DIG);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    ASSERT(nChars >= 1);
    if (pDX->m_bSaveAndValidate) {
        // Length is counted in UTF-16 units, so a character outside the basic plane counts as two.
        // With a limit of 10, length 10 passes and 11 fails. The check is still needed beside the
        // edit's own limit, which restricts typing but not text set by the program.
        if (value.GetLength() > nChars) {
            CString limit;
            limit.Format(L"%d", nChars);
            FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, limit);
        }
        return;
    }
    // Loading: the edit itself keeps the user within the limit.
    if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        // The limit goes to the last control noted, so this call must come directly after the
        // DDX_Text of the same field; after another DDX_Text it would restrict the wrong edit.
        HWND hWndLast = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, static_cast<int>(pDX->m_idLastControl));
        ::SendMessageW(hWndLast, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
