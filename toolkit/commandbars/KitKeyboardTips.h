// KitKeyboardTips.h: CKitCommandBarKeyboardTip, the small window that labels
// a control (or another bar of the site) with the keys that reach it while a
// bar shows keyboard tips. The shown tips, their level and the typed prefix
// belong to the site (CKitCommandBarSite::ShowKeyboardTips); a bar says which
// tips it has (CKitCommandBar::CreateKeyboardTips, where a derived bar such
// as the ribbon builds its own and adds them with AddKeyboardTip) and what
// choosing one does (OnKeyboardTipChosen).
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/ui/Wnd.h"

class CCmdTarget;
class CKitCommandBar;
class CKitCommandBarSite;

class CKitCommandBarKeyboardTip : public CWnd {
public:
    // Alignment of the tip around its anchor: no horizontal bit puts the
    // left edge at x (the right edge in a right-to-left site).
    enum Alignment : DWORD {
        alignCentreX = 0x1,
        alignRight = 0x2,
        alignCentreY = 0x4,
        alignBottom = 0x8,
    };

    // The anchor is in the owner bar's client coordinates for a control, in
    // screen coordinates for a bar. The tip keeps a reference on its owner.
    CKitCommandBarKeyboardTip(CKitCommandBarSite* pSite, CCmdTarget* pOwner, LPCTSTR lpszCaption, int x, int y,
        DWORD dwAlignment, BOOL bEnabled);
    ~CKitCommandBarKeyboardTip() override;
    CKitCommandBarKeyboardTip(const CKitCommandBarKeyboardTip&) = delete;
    CKitCommandBarKeyboardTip& operator=(const CKitCommandBarKeyboardTip&) = delete;

    // The keys shown; a text set before the tips show is kept as given.
    CString GetTipText() const { return m_strTip; }
    void SetTipText(LPCTSTR lpszText) { m_strTip = lpszText; }
    CString GetCaption() const { return m_strCaption; }
    // A text a bar kind forces in place of the caption's access key.
    CString GetPresetText() const { return m_strPreset; }
    void SetPresetText(LPCTSTR lpszText) { m_strPreset = lpszText; }
    CCmdTarget* GetOwner() const { return m_pOwner; }
    CPoint GetAnchor() const { return CPoint(m_x, m_y); }
    DWORD GetAlignment() const { return m_dwAlignment; }
    BOOL IsEnabled() const { return m_bEnabled; }
    // A hidden tip takes part in the naming but gets no window.
    BOOL IsTipVisible() const { return m_bVisible; }
    void SetTipVisible(BOOL bVisible) { m_bVisible = bVisible; }
    BOOL IsExplicit() const { return m_bExplicit; }
    CKitCommandBarSite* GetSite() const { return m_pSite; }

protected:
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    friend class CKitCommandBarSite;

    CString m_strTip;
    CString m_strCaption;
    CString m_strPreset;
    CCmdTarget* m_pOwner;
    int m_x;
    int m_y;
    BOOL m_bEnabled;
    BOOL m_bVisible = TRUE;
    CKitCommandBarSite* m_pSite;
    DWORD m_dwAlignment;
    BOOL m_bExplicit = FALSE;
};
