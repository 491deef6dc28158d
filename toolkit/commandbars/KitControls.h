// KitControls.h: CKitControls, the ordered controls of one command bar —
// creating controls by type and from menu items, inserting and removing,
// finding, keyboard stepping, copying and comparing, the original controls a
// customized bar is compared with, and the flow and column layouts — and
// CKitBarWalkStep, which keeps walks through popups from going round a
// bar cycle. What a collection stores and reads back is in
// KitStateExchange.cpp.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/CString.h"
#include "platform/core/CmdTarget.h"
#include "platform/core/Geometry.h"

class CDC;
class CMenu;
class CKitCommandBar;
class CKitCommandBarSite;
class CKitControl;
class CKitOriginalControls;
class CKitPropExchange;

// One bar entered by a walk that follows popups into their bars (comparing,
// finding, deep copies) on this thread. A popup may name a bar that holds
// it, itself or through other bars; such a walk goes into each bar once
// and never into a bar it is already inside, so it always ends.
class CKitBarWalkStep {
public:
    explicit CKitBarWalkStep(const CKitCommandBar* pBar);
    ~CKitBarWalkStep();
    CKitBarWalkStep(const CKitBarWalkStep&) = delete;
    CKitBarWalkStep& operator=(const CKitBarWalkStep&) = delete;
    // FALSE when the walk already was inside the bar: do not go in again.
    BOOL IsEntered() const { return m_bEntered; }

private:
    BOOL m_bEntered;
};

class CKitControls : public CCmdTarget {
    DECLARE_DYNCREATE(CKitControls)
public:
    CKitControls();
    ~CKitControls() override;

    // Virtual operations, in slot order.
    virtual void Remove(CKitControl* pControl);
    virtual void Copy(CKitControls* pSource, BOOL bRecursive = FALSE);
    virtual void ExchangeProperties(CKitPropExchange* pPX);
    virtual BOOL ShouldStore(CKitControl* pControl) const;
    virtual void OnControlAdded(CKitControl* pControl);
    virtual void OnControlRemoved(CKitControl* pControl);
    virtual BOOL IsProtected(CKitControl* /*pControl*/) const { return FALSE; }
    virtual void RefreshIndexes();

    // Creating and inserting.
    CKitControl* Add(int controlType, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
        BOOL bTemporary = FALSE);
    CKitControl* Add(CKitControl* pControl, int nId, LPCTSTR lpszParameter = nullptr, int nBefore = -1,
        BOOL bTemporary = FALSE);
    CKitControl* Add(CKitControl* pControl);
    CKitControl* InsertAt(CKitControl* pControl, int nBefore);
    CKitControl* AddClone(CKitControl* pClone, int nBefore = -1, BOOL bRecursive = FALSE);
    CKitControl* AddMenuItem(CMenu* pMenu, int nIndex);
    void RemoveAll();
    void Remove(int nIndex);
    CKitControl* ChangeType(int nIndex, int controlType);
    CKitControl* ChangeType(CKitControl* pControl, int controlType);

    // Finding.
    int GetCount() const { return static_cast<int>(m_arrControls.size()); }
    CKitControl* GetAt(int nIndex) const;
    CKitControl* GetFirst() const { return GetAt(0); }
    CKitControl* Find(int controlType = 0, int nId = -1, BOOL bVisible = FALSE, BOOL bRecursive = FALSE) const;
    CKitControl* FindById(int nId) const { return Find(0, nId, FALSE, FALSE); }
    int GetNext(int nIndex, int nDirection = +1, BOOL bKeyboard = TRUE, BOOL bSkipTemporary = FALSE,
        BOOL bCountScrolled = TRUE) const;
    CKitControl* GetVisibleAt(int nIndex, BOOL bStrict = TRUE) const;
    int GetVisibleCount(BOOL bStrict = TRUE) const;
    CKitControl* HitTest(CPoint point) const;

    // Owner and site.
    CKitCommandBarSite* GetSite() const;
    void SetSite(CKitCommandBarSite* pSite) { m_pSite = pSite; }
    CKitCommandBar* GetParent() const { return m_pParent; }
    void SetParent(CKitCommandBar* pParent);

    // Originals and comparison.
    void CreateOriginalControls();
    CKitOriginalControls* GetOriginalControls() const { return m_pOriginalControls; }
    void SetOriginalControls(CKitOriginalControls* pOriginalControls);
    CKitControls* Clone(BOOL bRecursive = FALSE);
    BOOL IsChanged() const;
    BOOL Compare(const CKitControls* pOther) const;
    BOOL IsOriginalControls() const { return m_bOriginalControls; }

    // Layout (KitControlsLayout.cpp). The flow layout of bars; the column
    // layout of popups (always committed).
    CSize CalcLayout(CDC* pDC, int nLength, DWORD dwMode, CRect rcBorders, int nRowThickness = 0);
    CSize CalcPopupLayout(CDC* pDC, int nMaxHeight, int nFixedWidth, CRect rcBorders);
    void SetColumnWidth(int nFrom, int nTo, int nWidth);

protected:
    // A new control of a type for an id (null for an unknown type).
    CKitControl* CreateControl(int controlType, int nId, BOOL bTemporary, BOOL bFromMenu, LPCTSTR lpszText);
    // Links the site's action for the id or gives the control the id.
    void AttachId(CKitControl* pControl, int nId, LPCTSTR lpszCaption);
    void RemoveAt(int nIndex);

    CKitCommandBar* m_pParent;
    std::vector<CKitControl*> m_arrControls;
    CKitCommandBarSite* m_pSite;
    CKitOriginalControls* m_pOriginalControls;
    BOOL m_bOriginalControls;
};

// The controls of a bar as first built.
class CKitOriginalControls : public CKitControls {
    DECLARE_DYNCREATE(CKitOriginalControls)
public:
    CKitOriginalControls() { m_bOriginalControls = TRUE; }
};

// Ids of the toolkit's own commands and of the list placeholders: they never
// get an action.
BOOL AFXAPI IsToolkitCommandId(int nId);
