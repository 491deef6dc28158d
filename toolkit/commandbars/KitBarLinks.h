// KitBarLinks.h: the cycle check of popup links — whether linking a popup
// control to a bar would close a cycle of bars (the popup lies in that bar, or
// in a bar reached from it through linked or pending popups), for one popup
// or for every pending popup of a list, and CKitBarLinkPass, a scope in which
// the links of a whole list are restored with the bars' cycles worked out
// once. A store that asks for such a link is damaged; followed, every walk
// through the popups (comparing, finding, copying) would go round for ever.
//
// Each check is one walk over the bars with the list's ids looked up in an
// index, and a pass or the check of a list works out the strongly connected
// bars once: a store of thousands of bars is refused or taken in linear time
// (each check once walked every bar for every popup, with a linear search at
// each step).
#pragma once

#include <windows.h>

#include <optional>
#include <unordered_map>
#include <vector>

class CKitCommandBar;
class CKitCommandBarList;
class CKitControl;

// Whether linking pPopup to pBar would close a cycle (pList names the bars of
// pending popups; null: only linked popups are followed).
BOOL KitIsCyclicPopupLink(const CKitControl* pPopup, CKitCommandBar* pBar, const CKitCommandBarList* pList);
// Whether any pending popup of the list's bars would link into a cycle.
BOOL KitHasCyclicPopupLinks(const CKitCommandBarList& bars);

// While it lives, the cycle checks of popups lying in the bars reachable
// from "bars" against that list are answered from the bars' strongly
// connected components, worked out at its start. Linking a pending popup to
// the bar its id names leaves the graph as it was; a link that replaces
// another bar calls Changed, and the checks walk again.
class CKitBarLinkPass {
public:
    explicit CKitBarLinkPass(const CKitCommandBarList& bars);
    ~CKitBarLinkPass();
    CKitBarLinkPass(const CKitBarLinkPass&) = delete;
    CKitBarLinkPass& operator=(const CKitBarLinkPass&) = delete;

    // The graph changed: the passes of this thread no longer answer.
    static void Changed();
    // The answer of the pass of this thread for that list; empty when there
    // is none or it cannot tell.
    static std::optional<bool> Closes(const CKitControl* pPopup, CKitCommandBar* pBar,
                                      const CKitCommandBarList* pList);

private:
    std::optional<bool> Answer(const CKitControl* pPopup, CKitCommandBar* pBar) const;
    CKitCommandBar* Target(CKitControl* pControl) const;
    int Intern(CKitCommandBar* pBar, std::vector<CKitCommandBar*>& queue);
    void FindComponents();

    const CKitCommandBarList& m_bars;
    std::unordered_map<UINT, CKitCommandBar*> m_byId;          // the list's bars by id, the first of each
    std::unordered_map<const CKitCommandBar*, int> m_index;   // the bars reached, numbered
    std::unordered_map<const CKitControl*, int> m_owner;      // the bar each of their controls lies in
    std::vector<std::vector<int>> m_next;                     // the bars each opens
    std::vector<int> m_component;
    bool m_valid = true;
    CKitBarLinkPass* m_pOuter;
};
