// KitCommandBarEditCtrl.h: the edit windows of fields on bars —
// CKitCommandBarEditCtrl (a rich edit when the library loads, else the
// system EDIT class, with cut, copy and paste as commands) and
// CKitControlEditCtrl, the one bound to a CKitControlEdit.
#pragma once
#include <windows.h>

#include <richedit.h>

#include "platform/ui/Edit.h"

class CKitCommandBar;
class CKitControl;
class CKitControlEdit;

// Answered 1 by every edit window that stands in a bar.
const UINT WM_EDIT_ISINBAREDIT = 0x2A48;

class CKitCommandBarEditCtrl : public CEdit {
public:
    CKitCommandBarEditCtrl() = default;

    // Copy, cut and paste commands, and their command-UI state.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // New virtual operations, in slot order.
    // The cut/copy/paste popup bar at a screen point, its choice carried
    // out; FALSE when none was shown (no platform command strings, no popup
    // bars).
    virtual BOOL ShowEditContextMenu(CKitControl* pControl, CPoint point);
    virtual BOOL CreateEdit(DWORD dwStyle, CKitCommandBar* pParent);

    BOOL IsComposing() const { return m_bComposing; }
    // On a composited frame each paint forces the field's pixels opaque.
    void SetMakeOpaque(BOOL bOpaque) { m_bMakeOpaque = bOpaque; }
    BOOL IsMakeOpaque() const { return m_bMakeOpaque; }
    BOOL IsIgnoreChange() const { return m_bIgnoreChange; }
    void SetIgnoreChange(BOOL bIgnore) { m_bIgnoreChange = bIgnore; }
    // TRUE for a rich edit window (whose text and colours go by its messages).
    BOOL IsRichEdit() const { return m_bRichEdit; }
    BOOL IsRichEdit20() const { return m_bRichEdit20; }
    // The window's whole text (a rich edit's read to its terminating zero).
    CString ReadText() const;
    // Sets the text; with bQuiet the window reports no change, else one.
    void ReplaceText(const CString& strText, BOOL bQuiet);
    // The default character format and the back colour of a rich edit (a
    // system EDIT window takes none).
    void ApplyCharFormat(CHARFORMAT2W& format);
    // The keys the window edits with (Backspace, Delete, the arrows and
    // paging keys, Ctrl+C, V, X and Z) go to it at once, so that no
    // accelerator or bar navigation takes them. TRUE when it took the key.
    BOOL HandleEditingKey(UINT nChar, LPARAM lParam);
    // TRUE while HandleEditingKey hands a key to the window.
    BOOL IsHandingEditingKey() const { return m_bHandingEditingKey; }

    // Whether a command is available now (the rules of the popup and of
    // command-UI updates).
    BOOL IsCommandEnabled(UINT nID) const;
    void ExecuteCommand(UINT nID);

protected:
    afx_msg LRESULT OnImeStartComposition(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnImeEndComposition(WPARAM wParam, LPARAM lParam);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPaint();
    afx_msg LRESULT OnIsInBarEdit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bComposing = FALSE;
    BOOL m_bMakeOpaque = FALSE;
    BOOL m_bIgnoreChange = FALSE;
    BOOL m_bRichEdit = FALSE;
    BOOL m_bRichEdit20 = FALSE;
    BOOL m_bHandingEditingKey = FALSE;
};

class CKitControlEditCtrl : public CKitCommandBarEditCtrl {
public:
    CKitControlEditCtrl() = default;
    void SetControl(CKitControlEdit* pControl) { m_pControl = pControl; }
    CKitControlEdit* GetControl() const { return m_pControl; }

    // Every message is first offered to the bar's hook (which takes keys
    // and the wheel while the bar tracks); one it handles goes no further.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg BOOL OnEditChange();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CKitControlEdit* m_pControl = nullptr;
};

// The rich-edit library of the process: "RICHED20.DLL" (class
// "RichEdit20W"), else "RICHED32.DLL" ("RICHEDIT"); no module when neither
// loads. Loaded on first use.
struct KitRichEditLibrary {
    HINSTANCE Module = nullptr;
    const wchar_t* ClassName = L"";
    BOOL IsRichEdit20 = FALSE;
};
const KitRichEditLibrary& AFXAPI GetRichEditLibrary();
