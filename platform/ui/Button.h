// Button.h: CButton, the push button, check box, radio button and group box
// control. Each member is the message it sends.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include "platform/ui/Wnd.h"

// A thin typed layer over a BUTTON window: the accessors keep nothing themselves but query or
// message the control and cast its reply, so they need a window that has been created. Owner
// drawing runs the other way, from OnChildNotify to DrawItem, which a derived class overrides.
class CImageList;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // BST_* state bits; SetState(TRUE) shows the button pushed.
    UINT GetState() const { return UINT(SendMessage(BM_GETSTATE)); }
    // Changes only the highlight; unlike Click, it neither alters the check state nor notifies the
    // parent.
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, WPARAM(bHighlight)); }
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    // Takes BST_UNCHECKED (0), BST_CHECKED (1) or, for three-state buttons, BST_INDETERMINATE (2).
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, WPARAM(nCheck)); }
    // The BS_ bits fill the low word of the window style: 0x50000003 (WS_CHILD, WS_VISIBLE,
    // BS_AUTOCHECKBOX) gives 3.
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // The reply is the icon set before, or null, so a caller that owns the old icon can destroy
    // it.
    HICON SetIcon(HICON hIcon)
    { return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    { return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap))); }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    HCURSOR SetCursor(HCURSOR hCursor)
    { return reinterpret_cast<HCURSOR>(SendMessage(BM_SETIMAGE, IMAGE_CURSOR, reinterpret_cast<LPARAM>(hCursor))); }
    HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(SendMessage(BM_GETIMAGE, IMAGE_CURSOR)); }
    // The BCM_ messages need version 6 of the common controls; without it the button does not know
    // them and the result is FALSE.
    BOOL GetIdealSize(LPSIZE psize) const { return BOOL(SendMessage(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(psize))); }
    BOOL SetImageList(PBUTTON_IMAGELIST pbuttonImagelist)
    { return BOOL(SendMessage(BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pbuttonImagelist))); }
    BOOL GetImageList(PBUTTON_IMAGELIST pbuttonImagelist) const
    { return BOOL(SendMessage(BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(pbuttonImagelist))); }
    BOOL SetTextMargin(RECT* pmargin) { return BOOL(SendMessage(BCM_SETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(pmargin))); }
    BOOL GetTextMargin(RECT* pmargin) const
    { return BOOL(SendMessage(BCM_GETTEXTMARGIN, 0, reinterpret_cast<LPARAM>(pmargin))); }
    void Click() { SendMessage(BM_CLICK); }

    // Owner-drawn buttons (BS_OWNERDRAW) draw here; the parent's
    // WM_DRAWITEM is reflected to it.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
