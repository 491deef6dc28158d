// MFCButton.h: CMFCButton, a push button that draws a picture beside its
// label (owner-drawn), with a tip of its own. The label keeps its mnemonic,
// so the button stays reachable by Tab and by its access key; the tip reads
// the label without the access key unless a text of its own is given.
#pragma once

#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Button.h"

class CMFCButton : public CButton {
    DECLARE_DYNAMIC(CMFCButton)
public:
    CMFCButton();
    ~CMFCButton() override;
    CMFCButton(const CMFCButton&) = delete;
    CMFCButton& operator=(const CMFCButton&) = delete;

    // The picture beside the label; magenta (255, 0, 255) pixels are
    // transparent. With bAutoDestroy the button deletes the bitmap.
    void SetImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE);
    // The picture from the bitmap resource uiBmpResId.
    void SetImage(UINT uiBmpResId);
    HBITMAP GetImage() const { return m_hBitmap; }
    // A tip text of its own; null or empty: the label's.
    void SetTooltip(LPCTSTR lpszToolTipText);
    // The text the tip shows now.
    CString GetTooltipText() const;
    HWND GetToolTipCtrl() const { return m_hWndTip; }

    // The label without its access key: "Add(&A)" reads "Add", "&Save" "Save".
    static CString LabelWithoutAccessKey(const CString& label);

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ClearImage();
    void CreateTip();
    void UpdateTip();
    // Draws the picture (greyed when disabled) at x, y.
    void DrawImage(HDC hdc, int x, int y, bool disabled) const;

    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hBitmapDisabled = nullptr;  // made from the picture, always ours
    BOOL m_bAutoDestroy = FALSE;
    SIZE m_imageSize{0, 0};
    CString m_strTip;
    HWND m_hWndTip = nullptr;
};
