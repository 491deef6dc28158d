// KitStateExchange.h: storing and reading back the state of command bars and
// their controls through a property exchange. CKitCommandBarList is the list
// of bars of one save or load (numbered before saving, searched by bar id when
// popups re-link after loading); KitLoadCommandBarState reads one bar into a
// scratch copy first, so a damaged store never touches the live bar. The
// menu bar's own keys are written against the tool bar, through
// CKitDocumentMenus.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/Object.h"

class CKitCommandBar;
class CKitControls;
class CKitPropExchange;
class CKitToolBar;
struct CKitPropExchangeParam;

// Bars of one save or load; the list holds a reference on each.
class CKitCommandBarList {
public:
    CKitCommandBarList() = default;
    ~CKitCommandBarList();
    CKitCommandBarList(const CKitCommandBarList&) = delete;
    CKitCommandBarList& operator=(const CKitCommandBarList&) = delete;

    BOOL Contains(const CKitCommandBar* pBar) const;
    void Add(CKitCommandBar* pBar);  // takes a reference of its own
    CKitCommandBar* FindBarId(UINT nBarId) const;
    int GetCount() const { return static_cast<int>(m_arrBars.size()); }
    CKitCommandBar* GetAt(int nIndex) const { return m_arrBars[static_cast<size_t>(nIndex)]; }

private:
    std::vector<CKitCommandBar*> m_arrBars;
};

// Most controls one stored collection may name, and most entries of a stored
// document-template map: a count above them is damage, not a layout.
const DWORD KIT_MAX_STORED_CONTROLS = 0x4000;
const DWORD KIT_MAX_STORED_TEMPLATES = 0x1000;

// The document menus of a menu bar as its state sees them: each has a menu
// id, a control collection and whether it changed from its originals.
class CKitDocumentMenus {
public:
    virtual ~CKitDocumentMenus() = default;
    virtual int GetCount() const = 0;
    virtual UINT GetId(int nIndex) const = 0;
    virtual CKitControls* GetControls(int nIndex) const = 0;
    // Filled by PrepareForStore.
    virtual BOOL IsChanged(int nIndex) const = 0;
    // Before writing: the bar goes back to its default menu, and each
    // document menu learns whether it changed.
    virtual void PrepareForStore() = 0;
    // The controls of the menu with this id, made (empty) when it has none.
    virtual CKitControls* FindOrAdd(UINT nId) = 0;
};

// The menu bar's state on top of the tool bar's: its menu resource, then
// the changed document menus ("Count", then "MDIMenu0", "MDIMenu1"… each
// with "Id" and the menu's controls). pMenus may be null (no document menus).
void AFXAPI KitExchangeMenuBarProperties(CKitToolBar* pBar, CKitPropExchange* pPX, UINT& nResourceId,
    CKitDocumentMenus* pMenus);
// The menu bar's numbering and re-linking: the tool bar's, then the controls
// of each document menu.
void AFXAPI KitCollectMenuBarForSave(CKitToolBar* pBar, int* pNextId, CKitCommandBarList* pList,
    CKitPropExchangeParam* pParam, CKitDocumentMenus* pMenus);
void AFXAPI KitNotifyMenuBarControls(CKitToolBar* pBar, CKitCommandBarList* pList, CKitDocumentMenus* pMenus);

// Writes a bar's state; FALSE when the store failed (the bar is unchanged).
BOOL AFXAPI KitSaveCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX);
// Reads a bar's state into a scratch bar of the same class and, only when the
// whole read succeeded, copies it into pBar (a tool bar takes it through
// CKitToolBar::ApplyLoadedState, which may keep its own buttons). FALSE for a damaged store (one
// whose popup names the bar that holds it among them), which leaves pBar as
// it was.
BOOL AFXAPI KitLoadCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX);

// Writes every bar of the list in its order (numbered first by their
// CollectForSave); FALSE when the store failed.
BOOL AFXAPI KitSaveCommandBarsState(const CKitCommandBarList& bars, CKitPropExchange* pPX);
// Reads as many bars as the list holds, each into a scratch bar of its live
// bar's class. Only when every one of them read does each live bar take its
// copy, and then the popups re-link to the live bars by bar id. FALSE for a
// damaged or short store, or one whose popups link bars into a cycle (a
// popup that opens the bar holding it, itself or through other bars); it
// leaves every bar as it was.
BOOL AFXAPI KitLoadCommandBarsState(const CKitCommandBarList& bars, CKitPropExchange* pPX);
