// KitMaskEdit.inl: the members of CKitMaskEditT (included by KitMaskEdit.h).
#pragma once

#include <cwctype>
#include <cstring>

template <class TBase>
CString CKitMaskEditT<TBase>::WindowText() const
{
    CString text;
    this->GetWindowText(text);
    return text;
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::IsMaskActive() const
{
    return m_bUseMask && ::IsWindow(this->m_hWnd) && !(this->GetStyle() & ES_READONLY)
        && !m_strMask.empty();
}

template <class TBase>
int CKitMaskEditT<TBase>::IsAlphaChar(wchar_t ch)
{
    return std::iswalpha(ch) || KitConvertCase(ch, true) != ch || KitConvertCase(ch, false) != ch;
}

template <class TBase>
int CKitMaskEditT<TBase>::CheckChar(wchar_t* ch, int pos)
{
    if (!IsMaskActive())
        return FALSE;
    return CKitMaskEditCore::CheckChar(ch, pos);
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::SetEditMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, LPCTSTR lpszDefault)
{
    std::wstring mask = lpszMask ? lpszMask : L"";
    std::wstring literal = lpszLiteral ? lpszLiteral : L"";
    if (mask.size() != literal.size())
        return FALSE;
    m_strMask = mask;
    m_strLiteral = literal;
    if (lpszDefault != nullptr) {
        m_strDefault = lpszDefault;
        m_strWindowText = m_strDefault;
        if (m_strDefault.size() != m_strLiteral.size()) {
            PutTextAt(m_strDefault, 0);
            m_strDefault = m_strWindowText;
        }
    } else {
        m_strDefault = m_strLiteral;
        m_strWindowText = m_strLiteral;
    }
    m_bRedo = FALSE;
    m_bModified = FALSE;
    if (::IsWindow(this->m_hWnd))
        this->SetWindowText(m_strWindowText.c_str());
    m_strUndoBuffer = m_strWindowText;
    return TRUE;
}

template <class TBase>
void CKitMaskEditT<TBase>::ReadWindowState(BOOL bAdjust)
{
    if (!::IsWindow(this->m_hWnd))
        return;
    this->GetSel(m_nStartChar, m_nEndChar);
    m_strWindowText = WindowText().GetString();
    SyncShadowText();
    if (bAdjust)
        AdjustSelection();
}

template <class TBase>
void CKitMaskEditT<TBase>::UpdateWindowText(BOOL bSaveUndo)
{
    if (!::IsWindow(this->m_hWnd))
        return;
    const std::wstring old = WindowText().GetString();
    SyncShadowText();
    this->HideCaret();
    if (m_strWindowText != old) {
        this->SetWindowText(m_strWindowText.c_str());
        if (bSaveUndo || m_bUndoAtNextChange)
            m_strUndoBuffer = old;
        m_bRedo = FALSE;
        m_bModified = TRUE;
    }
    m_bUndoAtNextChange = bSaveUndo;
    this->SetSel(m_nStartChar, m_nEndChar);
    this->ShowCaret();
}

template <class TBase>
void CKitMaskEditT<TBase>::SelectAll()
{
    if (IsMaskActive()) {
        int first = 0;
        FindInputPosition(&first, true);
        this->SetSel(first, -1);
    } else {
        this->SetSel(0, -1);
    }
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::CopyToClipboard(const std::wstring& text)
{
    if (!::OpenClipboard(this->m_hWnd))
        return FALSE;
    ::EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) {
        ::CloseClipboard();
        return FALSE;
    }
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        ::CloseClipboard();
        return FALSE;
    }
    memcpy(target, text.c_str(), bytes);
    ::GlobalUnlock(memory);
    if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr)
        ::GlobalFree(memory);  // still ours when the clipboard refused it
    return ::CloseClipboard();
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnCopy()
{
    if (!IsMaskActive())
        return BOOL(this->DefWindowProc(WM_COPY, 0, 0));
    ReadWindowState(TRUE);
    CopyToClipboard(GetInputChars(m_nStartChar, m_nEndChar));
    return TRUE;
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnClear()
{
    if (!IsMaskActive())
        return BOOL(this->DefWindowProc(WM_CLEAR, 0, 0));
    ReadWindowState(TRUE);
    DeleteSelection();
    UpdateWindowText(TRUE);
    return TRUE;
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnCut()
{
    if (!IsMaskActive())
        return BOOL(this->DefWindowProc(WM_CUT, 0, 0));
    OnCopy();
    OnClear();
    return TRUE;
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnPaste()
{
    if (!IsMaskActive())
        return BOOL(this->DefWindowProc(WM_PASTE, 0, 0));
    ReadWindowState(TRUE);
    if (!::OpenClipboard(this->m_hWnd))
        return FALSE;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
            std::wstring copy(text);
            ::GlobalUnlock(data);
            PasteText(copy);
            UpdateWindowText(TRUE);
        }
    }
    ::CloseClipboard();
    return TRUE;
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnUndo()
{
    if (!IsMaskActive())
        return BOOL(this->DefWindowProc(WM_UNDO, 0, 0));
    this->GetSel(m_nStartChar, m_nEndChar);
    if (m_bRedo) {
        this->SetWindowText(m_strRedoBuffer.c_str());
    } else {
        m_strRedoBuffer = WindowText().GetString();
        this->SetWindowText(m_strUndoBuffer.c_str());
    }
    m_bRedo = !m_bRedo;
    m_bModified = TRUE;
    this->SetSel(m_nStartChar, m_nStartChar);
    return TRUE;
}

template <class TBase>
void CKitMaskEditT<TBase>::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsMaskActive()) {
        TBase::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    wchar_t ch = wchar_t(nChar);
    if (ch == VK_BACK || ch == VK_SPACE)
        return;  // OnKeyDown handles both
    ReadWindowState(TRUE);
    if (!IsInLiteralRange(m_nStartChar) || !IsInputPosition(m_nStartChar)) {
        OnInvalidPosition();
        return;
    }
    if (!CheckChar(&ch, m_nStartChar)) {
        OnInvalidChar(ch, m_strMask[m_nStartChar]);
        return;
    }
    if (IsPrintableChar(ch)) {
        PutChar(ch);
        UpdateWindowText(FALSE);
    } else if (ch != 127) {  // Ctrl+Backspace is dropped
        TBase::OnChar(nChar, nRepCnt, nFlags);
    }
}

template <class TBase>
void CKitMaskEditT<TBase>::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsMaskActive()) {
        TBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    switch (nChar) {
    case VK_BACK:
        ReadWindowState(FALSE);
        if ((m_nStartChar == 0 && m_nStartChar == m_nEndChar)
            || m_nStartChar > int(m_strLiteral.size())) {
            OnInvalidPosition();
            return;
        }
        if (m_nStartChar == m_nEndChar) {
            --m_nStartChar;
            FindInputPosition(&m_nStartChar, false);
            if (m_bOverType) {
                if (IsInLiteralRange(m_nStartChar) && m_nStartChar < int(m_strDefault.size()))
                    m_strWindowText[m_nStartChar] = m_strDefault[m_nStartChar];
                m_nEndChar = m_nStartChar;
            }
        }
        DeleteSelection();
        UpdateWindowText(TRUE);
        return;
    case VK_SPACE: {
        ReadWindowState(TRUE);
        if (!IsInLiteralRange(m_nStartChar) || !IsInputPosition(m_nStartChar)) {
            OnInvalidPosition();
            return;
        }
        wchar_t ch = L' ';
        if (!IsValidChar(&ch, m_nStartChar))
            ch = m_chPrompt;
        PutChar(ch);
        UpdateWindowText(TRUE);
        return;
    }
    case VK_END:
    case VK_RIGHT:
    case VK_DOWN: {
        TBase::OnKeyDown(nChar, nRepCnt, nFlags);
        ReadWindowState(FALSE);
        int found = m_nEndChar;
        FindInputPosition(&found, true);
        if (found < m_nEndChar) {
            m_nEndChar = found;
            if (!shift)
                m_nStartChar = found;
        }
        UpdateWindowText(TRUE);
        return;
    }
    case VK_HOME:
    case VK_LEFT:
    case VK_UP: {
        TBase::OnKeyDown(nChar, nRepCnt, nFlags);
        ReadWindowState(FALSE);
        int found = m_nStartChar;
        FindInputPosition(&found, false);
        if (found > m_nStartChar) {
            m_nStartChar = found;
            if (!shift)
                m_nEndChar = found;
        }
        UpdateWindowText(TRUE);
        return;
    }
    case VK_INSERT:
        if (control)
            OnCopy();
        else if (shift)
            OnPaste();
        else
            m_bOverType = !m_bOverType;
        return;
    case VK_DELETE:
        ReadWindowState(TRUE);
        if (m_nStartChar == m_nEndChar)
            ++m_nEndChar;
        if (m_nStartChar != m_nEndChar && shift)
            OnCopy();  // Shift+Delete cuts
        DeleteSelection();
        UpdateWindowText(TRUE);
        return;
    default:
        TBase::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
}

template <class TBase>
void CKitMaskEditT<TBase>::OnSetFocus(CWnd* pOldWnd)
{
    TBase::OnSetFocus(pOldWnd);
    if (!IsMaskActive())
        return;
    ReadWindowState(FALSE);
    int pos = m_nStartChar;
    FindInputPosition(&pos, true);
    this->SendMessage(EM_SETSEL, WPARAM(pos), LPARAM(pos));
    this->SendMessage(EM_SCROLLCARET);
}

template <class TBase>
LRESULT CKitMaskEditT<TBase>::OnCutMessage(WPARAM, LPARAM) { return OnCut(); }
template <class TBase>
LRESULT CKitMaskEditT<TBase>::OnCopyMessage(WPARAM, LPARAM) { return OnCopy(); }
template <class TBase>
LRESULT CKitMaskEditT<TBase>::OnPasteMessage(WPARAM, LPARAM) { return OnPaste(); }
template <class TBase>
LRESULT CKitMaskEditT<TBase>::OnClearMessage(WPARAM, LPARAM) { return OnClear(); }
template <class TBase>
LRESULT CKitMaskEditT<TBase>::OnUndoMessage(WPARAM, LPARAM) { return OnUndo(); }

template <class TBase>
BOOL CKitMaskEditT<TBase>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case 0xE120: OnClear(); return TRUE;  // ID_EDIT_CLEAR
    case 0xE122: OnCopy(); return TRUE;   // ID_EDIT_COPY
    case 0xE123: OnCut(); return TRUE;    // ID_EDIT_CUT
    case 0xE125: OnPaste(); return TRUE;  // ID_EDIT_PASTE
    case 0xE12A: SelectAll(); return TRUE;  // ID_EDIT_SELECT_ALL
    case 0xE12B: OnUndo(); return TRUE;   // ID_EDIT_UNDO
    default: return TBase::OnCommand(wParam, lParam);
    }
}

template <class TBase>
BOOL CKitMaskEditT<TBase>::PreTranslateMessage(MSG* pMsg)
{
    if (IsMaskActive() && pMsg->message == WM_KEYDOWN) {
        if (::GetKeyState(VK_SUBTRACT) < 0) {
            OnChar(L'-', 1, 0);
            return TRUE;
        }
        if (::GetKeyState(VK_ADD) < 0) {
            OnChar(L'+', 1, 0);
            return TRUE;
        }
        if (::GetKeyState(VK_CONTROL) < 0) {
            switch (pMsg->wParam) {
            case 0x43: case 0x63: OnCopy(); return TRUE;
            case 0x56: case 0x76: OnPaste(); return TRUE;
            case 0x58: case 0x78: OnCut(); return TRUE;
            case 0x5A: case 0x7A: OnUndo(); return TRUE;
            default: break;
            }
        }
    }
    return TBase::PreTranslateMessage(pMsg);
}

BEGIN_TEMPLATE_MESSAGE_MAP(CKitMaskEditT, TBase, TBase)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_CUT, OnCutMessage)
    ON_MESSAGE(WM_COPY, OnCopyMessage)
    ON_MESSAGE(WM_PASTE, OnPasteMessage)
    ON_MESSAGE(WM_CLEAR, OnClearMessage)
    ON_MESSAGE(WM_UNDO, OnUndoMessage)
END_MESSAGE_MAP()
