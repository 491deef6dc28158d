// KitMaskEdit.h: CKitMaskEditT, the masked input field over a platform edit
// control — the window half of the mask (keys, characters, clipboard, undo),
// with the text model in MaskEditCore.h. Without a mask, or when read-only,
// every message behaves as in the plain edit.
#pragma once

#include <windows.h>

#include <string>

#include "platform/core/CString.h"
#include "platform/ui/Edit.h"
#include "toolkit/controls/MaskEditCore.h"

// The beep of a refused key; tests replace it to see that it was called.
// Answers the previous procedure.
typedef BOOL (WINAPI* KitMessageBeepProc)(UINT);
KitMessageBeepProc KitSetMessageBeepProc(KitMessageBeepProc proc);
BOOL KitMessageBeep(UINT type);

// Upper- or lower-cases one character through the system's string functions.
wchar_t KitConvertCase(wchar_t ch, bool upper);

template <class TBase>
class CKitMaskEditT : public TBase, public CKitMaskEditCore {
public:
    CKitMaskEditT() = default;

    // ---- Virtual operations ------------------------------------------------------
    // FALSE (nothing changed) when mask and literal differ in length.
    virtual BOOL SetEditMask(LPCTSTR lpszMask, LPCTSTR lpszLiteral, LPCTSTR lpszDefault = nullptr);
    int CheckChar(wchar_t* ch, int pos) override;
    int IsAlphaChar(wchar_t ch) override;
    void OnInvalidPosition() override { KitMessageBeep(UINT(-1)); }
    virtual void OnInvalidChar(wchar_t /*ch*/, wchar_t /*maskChar*/) { KitMessageBeep(UINT(-1)); }

    // ---- Operations --------------------------------------------------------------------
    BOOL IsMaskActive() const;
    void SetUseMask(BOOL bUseMask) { m_bUseMask = bUseMask; }
    void SetPromptChar(wchar_t ch) { m_chPrompt = ch; }
    void SetOverType(BOOL bOverType) { m_bOverType = bOverType; }
    BOOL IsModified() const { return m_bModified; }
    void SelectAll();
    BOOL OnCopy();
    BOOL OnClear();
    BOOL OnCut();
    BOOL OnPaste();
    BOOL OnUndo();
    BOOL CopyToClipboard(const std::wstring& text);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Reads selection and text from the window; with bAdjust both ends are
    // moved onto input positions.
    void ReadWindowState(BOOL bAdjust);
    // Writes the working text and selection to the window; see the .inl.
    void UpdateWindowText(BOOL bSaveUndo);
    CString WindowText() const;

    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnCutMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnCopyMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnPasteMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnClearMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnUndoMessage(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()
};

#include "toolkit/controls/KitMaskEdit.inl"

// The one instantiation the toolkit uses.
typedef CKitMaskEditT<CEdit> CKitMaskEdit;
