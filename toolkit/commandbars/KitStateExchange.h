// KitStateExchange.h: storing and reading back the state of command bars and
// their controls through a property exchange. CKitCommandBarList is the list
// of bars of one save or load (numbered before saving, searched by bar id when
// popups re-link after loading); KitLoadCommandBarState reads one bar into a
// scratch copy first, so a damaged store never touches the live bar.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/core/Object.h"

class CKitCommandBar;
class CKitPropExchange;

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

// Writes a bar's state; FALSE when the store failed (the bar is unchanged).
BOOL AFXAPI KitSaveCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX);
// Reads a bar's state into a scratch bar of the same class and, only when the
// whole read succeeded, copies it into pBar. FALSE for a damaged store, which
// leaves pBar as it was.
BOOL AFXAPI KitLoadCommandBarState(CKitCommandBar* pBar, CKitPropExchange* pPX);
