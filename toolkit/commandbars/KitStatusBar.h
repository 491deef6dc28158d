// KitStatusBar.h: CKitStatusBar, CKitStatusBarPane and CKitStatusBarSwitch,
// what the paint manager reads of a status bar while it draws one (the
// window that lays the panes out and hit-tests them is its owner's); and
// CKitMessageBar with CKitMessageBarButton, the same for a message bar,
// which also lays out its message box from its margins and buttons.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

class CFont;
class CKitImageManager;
class CKitImageManagerIcon;
class CKitMarkupContext;
class CKitMarkupUIElement;
class CKitStatusBar;

// Pane style: the pane draws no border, and its background reaches its edges.
const UINT KIT_SBPS_NOBORDERS = 0x100;

// One item of a switch pane (a row of small image buttons).
struct CKitStatusBarSwitch {
    int nImageId = 0;   // the image in the status bar's image manager
    int nWidth = 0;     // set when the pane is measured
    BOOL bChecked = FALSE;
    BOOL bHot = FALSE;
    BOOL bPressed = FALSE;
    BOOL bEnabled = TRUE;
};

class CKitStatusBarPane {
public:
    CKitStatusBarPane(CKitStatusBar* pStatusBar, int nIndex);
    ~CKitStatusBarPane();
    CKitStatusBarPane(const CKitStatusBarPane&) = delete;
    CKitStatusBarPane& operator=(const CKitStatusBarPane&) = delete;

    CKitStatusBar* GetStatusBar() const { return m_pStatusBar; }
    int GetIndex() const { return m_nIndex; }

    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    BOOL IsChecked() const { return m_bChecked; }
    void SetChecked(BOOL bChecked) { m_bChecked = bChecked; }
    BOOL IsPressed() const { return m_bPressed; }
    void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
    // A pane that acts as a button (hot, pressed and checked boxes).
    BOOL IsButton() const { return m_bButton; }
    void SetButton(BOOL bButton) { m_bButton = bButton; }
    BOOL IsVisible() const { return m_bVisible; }
    void SetVisible(BOOL bVisible) { m_bVisible = bVisible; }
    // The pane's place in the bar's client area.
    CRect GetRect() const { return m_rc; }
    void SetRect(const CRect& rc) { m_rc = rc; }

    // 0 left, 1 centre, 2 right.
    int GetAlignment() const { return m_nAlignment; }
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
    // -1: none (background) or the paint manager's (text colours).
    COLORREF GetBackgroundColor() const { return m_clrBackground; }
    void SetBackgroundColor(COLORREF clr) { m_clrBackground = clr; }
    COLORREF GetTextColor() const { return m_clrText; }
    void SetTextColor(COLORREF clr) { m_clrText = clr; }
    COLORREF GetTextGrayColor() const { return m_clrTextGray; }
    void SetTextGrayColor(COLORREF clr) { m_clrTextGray = clr; }
    UINT GetStyle() const { return m_nStyle; }
    void SetStyle(UINT nStyle) { m_nStyle = nStyle; }
    // Space kept free inside the pane on each side.
    CRect GetPadding() const { return m_rcPadding; }
    void SetPadding(const CRect& rc) { m_rcPadding = rc; }
    // Null: the paint manager's status font. Not owned.
    CFont* GetFont() const { return m_pFont; }
    void SetFont(CFont* pFont) { m_pFont = pFont; }
    const CString& GetText() const { return m_strText; }
    void SetText(LPCWSTR lpszText) { m_strText = lpszText != nullptr ? lpszText : L""; }
    // The text as markup (null: plain text); the pane takes the caller's
    // reference.
    CKitMarkupUIElement* GetMarkupElement() const { return m_pMarkup; }
    void SetMarkupElement(CKitMarkupUIElement* pElement);
    // The pane keeps a reference on its image.
    CKitImageManagerIcon* GetImage() const { return m_pImage; }
    void SetImage(CKitImageManagerIcon* pImage);

    // A switch pane's items, left to right (empty for other panes).
    std::vector<CKitStatusBarSwitch>& GetSwitches() { return m_arrSwitches; }

private:
    CKitStatusBar* m_pStatusBar;
    int m_nIndex;
    BOOL m_bEnabled = TRUE;
    BOOL m_bChecked = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bButton = FALSE;
    BOOL m_bVisible = TRUE;
    CRect m_rc = CRect(0, 0, 0, 0);
    int m_nAlignment = 0;
    COLORREF m_clrBackground = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTextGray = COLORREF(-1);
    UINT m_nStyle = 0;
    CRect m_rcPadding = CRect(0, 0, 0, 0);
    CFont* m_pFont = nullptr;
    CString m_strText;
    CKitMarkupUIElement* m_pMarkup = nullptr;
    CKitImageManagerIcon* m_pImage = nullptr;
    std::vector<CKitStatusBarSwitch> m_arrSwitches;
};

class CKitStatusBar {
public:
    CKitStatusBar();
    ~CKitStatusBar();
    CKitStatusBar(const CKitStatusBar&) = delete;
    CKitStatusBar& operator=(const CKitStatusBar&) = delete;

    void GetClientRect(LPRECT lpRect) const { *lpRect = m_rcClient; }
    void SetClientRect(const CRect& rc) { m_rcClient = rc; }

    // A new pane at the end; the bar owns it.
    CKitStatusBarPane* AddPane();
    int GetPaneCount() const { return static_cast<int>(m_arrPanes.size()); }
    // Null out of range.
    CKitStatusBarPane* GetPane(int nIndex) const;

    CKitStatusBarPane* GetHotPane() const { return m_pHotPane; }
    void SetHotPane(CKitStatusBarPane* pPane) { m_pHotPane = pPane; }
    // Disabled panes still show their text.
    BOOL GetDrawDisabledText() const { return m_bDrawDisabledText; }
    void SetDrawDisabledText(BOOL bDraw) { m_bDrawDisabledText = bDraw; }
    // The last pane of the bar's first (light) part.
    int GetSplitPane() const { return m_nSplitPane; }
    void SetSplitPane(int nPane) { m_nSplitPane = nPane; }
    // The bar takes the caller's reference on its markup context.
    CKitMarkupContext* GetMarkupContext() const { return m_pMarkupContext; }
    void SetMarkupContext(CKitMarkupContext* pContext);
    // The bar keeps a reference on its image manager.
    CKitImageManager* GetImageManager() const { return m_pImageManager; }
    void SetImageManager(CKitImageManager* pImageManager);

private:
    CRect m_rcClient = CRect(0, 0, 0, 0);
    std::vector<std::unique_ptr<CKitStatusBarPane>> m_arrPanes;
    CKitStatusBarPane* m_pHotPane = nullptr;
    BOOL m_bDrawDisabledText = FALSE;
    int m_nSplitPane = 0;
    CKitMarkupContext* m_pMarkupContext = nullptr;
    CKitImageManager* m_pImageManager = nullptr;
};

class CKitMessageBarButton {
public:
    CKitMessageBarButton(UINT nId, const CRect& rc) : m_nId(nId), m_rc(rc) {}

    // SC_CLOSE marks the close button.
    UINT GetId() const { return m_nId; }
    CRect GetRect() const { return m_rc; }
    void SetRect(const CRect& rc) { m_rc = rc; }
    BOOL IsPressed() const { return m_bPressed; }
    void SetPressed(BOOL bPressed) { m_bPressed = bPressed; }
    BOOL IsHot() const { return m_bHot; }
    void SetHot(BOOL bHot) { m_bHot = bHot; }

private:
    UINT m_nId;
    CRect m_rc;
    BOOL m_bPressed = FALSE;
    BOOL m_bHot = FALSE;
};

// The strip above a document that shows one message and a few buttons.
// The message box is laid out from the client rectangle, the bar's inner
// margins and its buttons, so it follows the bar whenever either changes.
class CKitMessageBar {
public:
    CKitMessageBar() = default;
    CKitMessageBar(const CKitMessageBar&) = delete;
    CKitMessageBar& operator=(const CKitMessageBar&) = delete;

    void GetClientRect(LPRECT lpRect) const { *lpRect = m_rcClient; }
    void SetClientRect(const CRect& rc) { m_rcClient = rc; }
    // Space kept free inside the client rectangle around the message box
    // (left, top, right, bottom).
    CRect GetMargins() const { return m_rcMargins; }
    void SetMargins(const CRect& rc) { m_rcMargins = rc; }

    // A new button at the end; the bar owns it.
    CKitMessageBarButton* AddButton(UINT nId, const CRect& rc);
    int GetButtonCount() const { return static_cast<int>(m_arrButtons.size()); }
    // Null out of range.
    CKitMessageBarButton* GetButton(int nIndex) const;
    // The first button with the id, or null.
    CKitMessageBarButton* FindButton(UINT nId) const;

    // The box that holds the message: the client rectangle less the
    // margins, and less 18 pixels more on the right while the bar has a
    // close button (SC_CLOSE), whose cross stands there.
    CRect GetMessageRect() const;

private:
    CRect m_rcClient = CRect(0, 0, 0, 0);
    CRect m_rcMargins = CRect(0, 0, 0, 0);
    std::vector<std::unique_ptr<CKitMessageBarButton>> m_arrButtons;
};

