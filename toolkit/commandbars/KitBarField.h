// KitBarField.h: what the two controls with a typing field of their own (the
// edit control and the combo box's edit) share — the text kept while the
// field's window comes and goes and the hint an empty field shows, and the
// steps of making, showing, colouring and leaving that window.
#pragma once

#include <windows.h>

#include <richedit.h>

#include "platform/core/CString.h"

class CKitCommandBar;
class CKitCommandBarEditCtrl;
class CKitControl;
class CKitControlAction;
class CKitControlComboBoxAutoCompleteWnd;
class CKitPaintManager;
class CWnd;

// The field's text and hint. The window's text is read once after each
// change it reports (MarkStale) and kept here, so it outlives the window.
class CKitBarFieldText {
public:
    // The window's text (read when stale), else the kept text.
    CString GetText(const CKitCommandBarEditCtrl* pEdit) const;
    // Keeps the text and puts it in the window when it differs; with bQuiet
    // the window reports no change of its own.
    void SetText(CKitCommandBarEditCtrl* pEdit, const CString& strText, BOOL bQuiet);
    void MarkStale() { m_bStale = TRUE; }

    // The field's own hint, else its action's.
    CString GetHint(const CKitControlAction* pAction) const;
    const CString& GetOwnHint() const { return m_strHint; }
    CString& OwnHint() { return m_strHint; }
    void SetOwnHint(LPCTSTR lpszHint) { m_strHint = lpszHint; }
    // The field shows exactly its (non-empty) hint.
    BOOL IsShowingHint(const CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction) const;
    // The text, or empty when the field shows its hint.
    CString GetTypedText(const CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction) const;
    // The text, or the hint when the text is empty.
    void SetTextOrHint(CKitCommandBarEditCtrl* pEdit, const CKitControlAction* pAction, const CString& strText,
                       BOOL bQuiet);

private:
    CString m_strHint;
    mutable CString m_strText;
    mutable BOOL m_bStale = TRUE;
};

// Makes the field's window on the bar, enabled as its control, with its text
// limit; FALSE when it could not be made (tried again at the next placement).
BOOL KitCreateFieldWindow(CKitCommandBarEditCtrl* pEdit, DWORD dwEditStyle, CKitCommandBar* pBar, BOOL bEnabled,
                          int nTextLimit);
// The paint manager's icon font and no margins.
void KitApplyFieldFont(CKitCommandBarEditCtrl* pEdit, CKitPaintManager* pPaintManager);
// Shows the window when its control is on a bar window and visible, else hides it.
void KitShowFieldWindow(const CKitCommandBarEditCtrl* pEdit, const CKitControl* pControl);
// The hide flags for a layout mode: no field on vertically docked bars.
DWORD KitFieldHideFlagsForMode(DWORD dwHideFlags, DWORD dwMode);
// The default character format: grey text when disabled or showing the hint.
void KitFieldCharFormat(CKitControl* pControl, BOOL bGrey, CHARFORMAT2W* pFormat);
// Switches the shell's auto-complete on for the window; null when the flags
// are 0, there is no window or the shell fails.
CKitControlComboBoxAutoCompleteWnd* KitCreateFieldAutoComplete(const CKitCommandBarEditCtrl* pEdit, DWORD dwFlags);
// The bar remembers where the focus came from (the losing window, else the
// site window), once per focus visit, so it can go back there.
void KitRememberFocusReturn(CKitCommandBar* pBar, CWnd* pLosingFocus);
// When the field's window has the focus, it goes back where it came from (or
// to the site window).
void KitReturnFieldFocus(const CKitCommandBarEditCtrl* pEdit, CKitCommandBar* pBar);
