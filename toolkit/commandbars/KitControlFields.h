// KitControlFields.h: the control kinds with a field of their own — edit
// (CKitControlEdit, its window in KitCommandBarEditCtrl.h), combo box (in
// KitControlCombo.h; the gallery is in KitControlGallery.h). The paint
// manager measures their label and drop-down button and writes those
// widths back.
#pragma once

#include <windows.h>

#include <richedit.h>

#include "toolkit/commandbars/KitBarField.h"
#include "toolkit/commandbars/KitControl.h"

class CKitControlEditCtrl;
class CKitControlComboBoxAutoCompleteWnd;

// What an edit field reports to its site (besides ControlNotifyExecute when
// a spin changed its text).
const int KIT_EDIT_SETFOCUS = 0x100;
const int KIT_EDIT_KILLFOCUS = 0x200;
const int KIT_EDIT_CHANGED = 0x300;
const int KIT_EDIT_SPINUP = 0x1008;
const int KIT_EDIT_SPINDOWN = 0x1009;
const int KIT_EDIT_BUDDYBUTTON = 0x100A;

// The record of a spin request: a nonzero answer means the site spun.
struct NMKITSPINBUTTON : NMKITCONTROL {
    int nDelta;  // the signed step
};

// A text field on a bar: the control draws the frame, label, icon, spin and
// buddy buttons; an edit window made at the first placement takes the
// typing. An empty, unfocused field shows its hint in grey; the text at
// focus time comes back with Escape.
class CKitControlEdit : public CKitControl {
    DECLARE_DYNCREATE(CKitControlEdit)
public:
    CKitControlEdit();
    ~CKitControlEdit() override;

    // Overrides.
    void OnEnabledChanged() override;
    void SetFocused(BOOL bFocused) override;
    BOOL IsFocused() const override { return m_bFocused; }
    void SetRect(CRect rcControl) override;
    BOOL IsCaptionVisible() const override;
    BOOL IsEqual(CKitControl* pOther) const override;
    void SetHideFlags(DWORD dwFlags) override;
    void OnCalcDynamicItems(DWORD dwMode) override;
    void ExchangeProperties(CKitPropExchange* pPX) override;
    void OnMnemonicKey() override;
    void MarkWindowStale() override { m_bWindowStale = TRUE; }
    void Copy(CKitControl* pControl, BOOL bRecursive = FALSE) override;
    void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
    BOOL IsFocusable() const override;
    int HandleKeyDown(UINT nChar, LPARAM lParam) override;
    void SetParent(CKitCommandBar* pParent) override;
    void OnMouseMove(CPoint point) override;
    void OnMouseHover() override;
    BOOL OnSetSelected(int bSelected) override;
    BOOL IsCustomizeResizable() const override { return TRUE; }
    int GetCustomizeMinWidth() const override { return m_nLabelWidth + 10; }
    void OnRemoved() override;
    void OnActionChanged(int nProperty) override;
    void OnActionChanging(int nProperty) override;
    CKitControl* Clone(BOOL bRecursive = FALSE) override;
    // The paint manager's field, then the field's icon left of its text.
    void Draw(CDC* pDC) override;

    // New virtual operations, in slot order.
    virtual CKitControlEditCtrl* CreateEditControl();
    virtual void DrawEditIcon(CDC* pDC, int x, int top, int right, int bottom);
    virtual void OnEditSetFocus(CWnd* pLosingFocus);
    virtual void OnEditKillFocus();
    virtual void AdjustEditRect(RECT* pRect);
    virtual void OnEditChanged();
    virtual void GetEditCharFormat(CHARFORMAT2W* pFormat);
    virtual void Spin(int nStep, int nDirection);

    // Text.
    CString GetEditText() const;
    void SetEditText(const CString& strText);
    CString GetEditHint() const;
    void SetEditHint(LPCTSTR lpszHint);
    // The text, or empty when the field shows exactly the hint.
    CString GetTypedText() const;
    // The text, or the hint when the text is empty.
    void SetEditTextOrHint(const CString& strText);

    // Settings.
    BOOL GetShowLabel() const { return m_bShowLabel; }
    void ShowLabel(BOOL bShow) { m_bShowLabel = bShow; }
    void SetReadOnly(BOOL bReadOnly);
    BOOL GetReadOnly() const { return m_bReadOnly; }
    // Stores the flags and, when the window exists and the flags are not 0,
    // switches the shell's auto-complete on for it (off when the shell fails).
    void SetShellAutoComplete(DWORD dwFlags);
    DWORD GetShellAutoCompleteFlags() const { return m_dwShellAutoCompleteFlags; }
    void SetEditStyle(DWORD dwStyle) { m_dwEditStyle = dwStyle; }
    DWORD GetEditStyle() const { return m_dwEditStyle; }
    void ShowSpinButtons(BOOL bShow) { m_bShowSpinButtons = bShow; }
    BOOL IsSpinButtonsVisible() const { return m_bShowSpinButtons; }
    void SetEditIconId(int nId) { m_nEditIconId = nId; }
    int GetEditIconId() const { return m_nEditIconId; }
    void SetTextLimit(int nLimit) { m_nTextLimit = nLimit; }
    int GetTextLimit() const { return m_nTextLimit; }
    void SetBuddyButtonId(int nId) { m_nBuddyButtonId = nId; }
    int GetBuddyButtonId() const { return m_nBuddyButtonId; }
    void RecreateWindow() { m_bRecreateWindow = TRUE; }

    // Geometry (empty rectangles when the feature is off).
    CRect GetSpinButtonRect() const;
    CRect GetBuddyButtonRect() const;

    int GetLabelWidth() const { return m_nLabelWidth; }
    // Marks the layout changed when the width changes.
    void SetLabelWidth(int nWidth);
    BOOL IsLayoutChanged() const { return m_bDelayReposition; }
    CKitControlEditCtrl* GetEditCtrl() const { return m_pEdit; }
    HWND GetEditHwnd() const;

    // The edit window's reports (called by CKitControlEditCtrl).
    void MarkTextStale() { m_text.MarkStale(); }
    void ApplyEditColors();

protected:
    BOOL m_bShowLabel;
    int m_nLabelWidth;
    BOOL m_bDelayReposition;

private:
    BOOL IsEditShowingHint() const;
    void UpdateEditVisibility();
    void DestroyEditWindow();
    void TrackSpinButtons(CPoint point);
    void TrackBuddyButton();

    CKitControlEditCtrl* m_pEdit;
    BOOL m_bReadOnly;
    BOOL m_bWindowStale;
    BOOL m_bRecreateWindow;
    CKitBarFieldText m_text;
    BOOL m_bFocused;
    CString m_strTextBeforeEdit;
    DWORD m_dwShellAutoCompleteFlags;
    DWORD m_dwEditStyle;
    BOOL m_bShowSpinButtons;
    int m_nEditIconId;
    int m_nTextLimit;
    int m_nBuddyButtonId;
    CKitControlComboBoxAutoCompleteWnd* m_pAutoComplete;
};

#include "toolkit/commandbars/KitControlCombo.h"
