// KitRibbonTab.h: CKitRibbonTab, one tab of the ribbon's tab row (an item
// of the tab control) that owns its groups, with its id, context colour and
// caption, and the context header its run of context tabs shares.
#pragma once
#include <windows.h>

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"
#include "toolkit/controls/KitTabManager.h"

class CKitCommandBar;
class CKitPropExchange;
class CKitRibbonBar;
class CKitRibbonGroup;
class CKitRibbonGroups;

// One run of adjacent tabs sharing a context colour and caption.
class CKitRibbonTabContextHeader {
public:
    class CKitRibbonTab* m_pFirstTab = nullptr;
    class CKitRibbonTab* m_pLastTab = nullptr;
    CString m_strCaption;
    int m_nColor = 0;
    CRect m_rcHeader;
};

class CKitRibbonTab : public CKitTabManagerItem {
    DECLARE_DYNCREATE(CKitRibbonTab)
public:
    CKitRibbonTab();
    ~CKitRibbonTab() override;

    // Virtual operations after those of the tab item.
    void SetVisible(BOOL bVisible) override;
    void OnRemoved() override;
    virtual void Copy(CKitRibbonTab* pSource);
    // "Caption", "ToolTip", "ContextColor", "ContextCaption", "Id",
    // "Visible", "Selected" and the section "Groups".
    virtual void ExchangeProperties(CKitPropExchange* pPX);

    CKitRibbonGroups* GetGroups() const { return m_pGroups; }
    CKitRibbonGroup* FindGroup(int nId) const;
    CKitRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
    CKitCommandBar* GetHostBar() const { return m_pHostBar; }
    void SetRibbonBar(CKitRibbonBar* pRibbon, CKitCommandBar* pHost)
    {
        m_pRibbonBar = pRibbon;
        m_pHostBar = pHost;
    }
    int GetId() const { return m_nId; }
    void SetId(int nId) { m_nId = nId; }
    int GetContextColor() const { return m_nContextColor; }
    CString GetContextCaption() const { return m_strContextCaption; }
    void SetContextTab(int nColor, LPCTSTR lpszCaption)
    {
        m_nContextColor = nColor;
        m_strContextCaption = lpszCaption;
    }
    CKitRibbonTabContextHeader* GetContextHeader() const { return m_pContextHeader; }
    void SetContextHeader(CKitRibbonTabContextHeader* pHeader) { m_pContextHeader = pHeader; }
    CString GetKeyboardTip() const { return m_strKeyboardTip; }
    void SetKeyboardTip(LPCTSTR lpszTip) { m_strKeyboardTip = lpszTip; }
    // Whether its tab control shows it as the selected tab.
    BOOL IsSelectedTab() const;

    // Command routing: (-2, id 1) redraws the ribbon without animation.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

public:
    CKitRibbonGroups* m_pGroups;
    CKitRibbonBar* m_pRibbonBar;
    CKitCommandBar* m_pHostBar;
    int m_nId;
    int m_nContextColor;
    CString m_strContextCaption;
    CKitRibbonTabContextHeader* m_pContextHeader;
    CString m_strKeyboardTip;
};
