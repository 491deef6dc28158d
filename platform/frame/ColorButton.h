// ColorButton.h: CMFCColorButton, a push button showing a colour; clicking it
// opens a palette (through the pop-up tracker of ContextMenuManager.h) with
// an optional "Automatic" entry and an "Other…" entry that asks ChooseColor.
// When a colour is chosen the parent gets BN_CLICKED from the button.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Button.h"

class CMFCColorButton : public CButton {
    DECLARE_DYNAMIC(CMFCColorButton)
public:
    CMFCColorButton();
    ~CMFCColorButton() override;

    COLORREF GetColor() const { return m_Color; }
    void SetColor(COLORREF color);
    // (COLORREF)-1 stands for the automatic colour.
    COLORREF GetAutomaticColor() const { return m_ColorAutomatic; }
    void EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bEnable = TRUE);
    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    void SetColumnsNumber(int nColumns) { m_nColumns = nColumns; }

    // The palette's entries: command ids as the tracker returns them.
    enum { idFirstColor = 1, idAutomatic = 100, idOther = 101 };
    static int GetPaletteSize();
    static COLORREF GetPaletteColor(int nIndex);
    static LPCTSTR GetPaletteName(int nIndex);

    // Opens the palette below the button; TRUE (and the parent told) when a
    // colour was chosen.
    BOOL ShowPalette();

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnClicked();
    DECLARE_MESSAGE_MAP()

    COLORREF m_Color;
    COLORREF m_ColorAutomatic;
    CString m_strOtherText;
    CString m_strAutoColorText;
    BOOL m_bEnabledInCustomize;
    BOOL m_bAltColorDlg;
    int m_nColumns;
    BOOL m_bNotifying;  // our own BN_CLICKED is on its way to the parent
};
