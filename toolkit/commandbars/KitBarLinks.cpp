// KitBarLinks.cpp: the cycle check of popup links (see KitBarLinks.h).
#include "toolkit/commandbars/KitBarLinks.h"

#include "toolkit/commandbars/KitCommandBar.h"
#include "toolkit/commandbars/KitControl.h"
#include "toolkit/commandbars/KitControlPopup.h"
#include "toolkit/commandbars/KitControls.h"
#include "toolkit/commandbars/KitStateExchange.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace {

// The pass of this thread, innermost first.
thread_local CKitBarLinkPass* t_pPass = nullptr;

// The list's bars by id, as FindBarId finds them: the first of each id.
std::unordered_map<UINT, CKitCommandBar*> IndexById(const CKitCommandBarList* pList)
{
    std::unordered_map<UINT, CKitCommandBar*> byId;
    if (pList == nullptr)
        return byId;
    byId.reserve(static_cast<size_t>(pList->GetCount()));
    for (int i = 0; i < pList->GetCount(); ++i)
        byId.emplace(pList->GetAt(i)->GetBarID(), pList->GetAt(i));
    return byId;
}

// The bar a control opens, or the one its pending id names.
CKitCommandBar* TargetOf(CKitControl* pControl, const std::unordered_map<UINT, CKitCommandBar*>& byId)
{
    if (CKitCommandBar* pBar = pControl->GetCommandBar())
        return pBar;
    auto* pPopup = dynamic_cast<CKitControlPopup*>(pControl);
    if (pPopup == nullptr || pPopup->GetPendingBarId() == 0)
        return nullptr;
    auto found = byId.find(pPopup->GetPendingBarId());
    return found != byId.end() ? found->second : nullptr;
}

// Every control of the bar, its original controls too.
template <class Visit> void ForEachControl(CKitCommandBar* pBar, Visit visit)
{
    for (CKitControls* pControls = pBar->GetControls(); pControls != nullptr;
         pControls = pControls->GetOriginalControls())
        for (int i = 0; i < pControls->GetCount(); ++i)
            visit(pControls->GetAt(i));
}

} // namespace

BOOL KitIsCyclicPopupLink(const CKitControl* pPopup, CKitCommandBar* pBar, const CKitCommandBarList* pList)
{
    if (std::optional<bool> known = CKitBarLinkPass::Closes(pPopup, pBar, pList))
        return *known ? TRUE : FALSE;
    std::unordered_map<UINT, CKitCommandBar*> byId;
    bool indexed = false;
    std::unordered_set<CKitCommandBar*> visited{pBar};
    std::vector<CKitCommandBar*> toVisit{pBar};
    while (!toVisit.empty()) {
        CKitCommandBar* pVisit = toVisit.back();
        toVisit.pop_back();
        bool found = false;
        ForEachControl(pVisit, [&](CKitControl* pControl) {
            if (found || pControl == pPopup) {
                found = true;
                return;
            }
            // The index is made only when a pending id is first looked up.
            if (!indexed && pControl->GetCommandBar() == nullptr && dynamic_cast<CKitControlPopup*>(pControl)) {
                byId = IndexById(pList);
                indexed = true;
            }
            CKitCommandBar* pNext = TargetOf(pControl, byId);
            if (pNext != nullptr && visited.insert(pNext).second)
                toVisit.push_back(pNext);
        });
        if (found)
            return TRUE;
    }
    return FALSE;
}

BOOL KitHasCyclicPopupLinks(const CKitCommandBarList& bars)
{
    CKitBarLinkPass pass(bars);
    const std::unordered_map<UINT, CKitCommandBar*> byId = IndexById(&bars);
    for (int i = 0; i < bars.GetCount(); ++i) {
        BOOL cyclic = FALSE;
        ForEachControl(bars.GetAt(i), [&](CKitControl* pControl) {
            auto* pPopup = dynamic_cast<CKitControlPopup*>(pControl);
            if (cyclic || pPopup == nullptr || pPopup->GetPendingBarId() == 0)
                return;
            auto target = byId.find(pPopup->GetPendingBarId());
            cyclic = target != byId.end() && KitIsCyclicPopupLink(pPopup, target->second, &bars);
        });
        if (cyclic)
            return TRUE;
    }
    return FALSE;
}

CKitBarLinkPass::CKitBarLinkPass(const CKitCommandBarList& bars)
    : m_bars(bars), m_byId(IndexById(&bars)), m_pOuter(t_pPass)
{
    // Every bar reached from the list, each with the bars its controls open.
    std::vector<CKitCommandBar*> queue;
    for (int i = 0; i < bars.GetCount(); ++i)
        Intern(bars.GetAt(i), queue);
    for (size_t at = 0; at < queue.size(); ++at) {
        const int from = static_cast<int>(at);
        ForEachControl(queue[at], [&](CKitControl* pControl) {
            // A control in two bars (never made so) is left to the walk.
            auto [owner, added] = m_owner.emplace(pControl, from);
            if (!added && owner->second != from)
                owner->second = -1;
            if (CKitCommandBar* pNext = Target(pControl)) {
                int to = Intern(pNext, queue);
                m_next[static_cast<size_t>(from)].push_back(to);
            }
        });
    }
    FindComponents();
    t_pPass = this;
}

CKitBarLinkPass::~CKitBarLinkPass()
{
    t_pPass = m_pOuter;
}

void CKitBarLinkPass::Changed()
{
    for (CKitBarLinkPass* pPass = t_pPass; pPass != nullptr; pPass = pPass->m_pOuter)
        pPass->m_valid = false;
}

std::optional<bool> CKitBarLinkPass::Closes(const CKitControl* pPopup, CKitCommandBar* pBar,
                                            const CKitCommandBarList* pList)
{
    for (CKitBarLinkPass* pPass = t_pPass; pPass != nullptr; pPass = pPass->m_pOuter)
        if (&pPass->m_bars == pList)
            return pPass->Answer(pPopup, pBar);
    return std::nullopt;
}

// Linking the popup (lying in bar X) to pBar closes a cycle exactly when
// pBar reaches X; the graph holds the edge from X to pBar already (the
// popup's own), so that is when both are strongly connected.
std::optional<bool> CKitBarLinkPass::Answer(const CKitControl* pPopup, CKitCommandBar* pBar) const
{
    if (!m_valid)
        return std::nullopt;
    auto owner = m_owner.find(pPopup);
    auto target = m_index.find(pBar);
    if (owner == m_owner.end() || owner->second < 0 || target == m_index.end() ||
        Target(const_cast<CKitControl*>(pPopup)) != pBar)
        return std::nullopt;
    return m_component[static_cast<size_t>(owner->second)] == m_component[static_cast<size_t>(target->second)];
}

CKitCommandBar* CKitBarLinkPass::Target(CKitControl* pControl) const
{
    return TargetOf(pControl, m_byId);
}

int CKitBarLinkPass::Intern(CKitCommandBar* pBar, std::vector<CKitCommandBar*>& queue)
{
    auto [entry, added] = m_index.emplace(pBar, static_cast<int>(queue.size()));
    if (added) {
        queue.push_back(pBar);
        m_next.emplace_back();
    }
    return entry->second;
}

// Tarjan's strongly connected components, without recursion (a chain of
// thousands of bars would be as deep).
void CKitBarLinkPass::FindComponents()
{
    const size_t count = m_next.size();
    std::vector<int> order(count, -1), low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::pair<int, size_t>> calls;  // a bar and the next of its edges to follow
    m_component.assign(count, -1);
    int counter = 0, components = 0;
    auto enter = [&](int bar) {
        order[static_cast<size_t>(bar)] = low[static_cast<size_t>(bar)] = counter++;
        stack.push_back(bar);
        onStack[static_cast<size_t>(bar)] = true;
        calls.emplace_back(bar, 0);
    };
    for (size_t start = 0; start < count; ++start) {
        if (order[start] != -1)
            continue;
        enter(static_cast<int>(start));
        while (!calls.empty()) {
            const size_t bar = static_cast<size_t>(calls.back().first);
            const size_t edge = calls.back().second;
            if (edge < m_next[bar].size()) {
                ++calls.back().second;
                const size_t next = static_cast<size_t>(m_next[bar][edge]);
                if (order[next] == -1)
                    enter(static_cast<int>(next));
                else if (onStack[next])
                    low[bar] = std::min(low[bar], order[next]);
                continue;
            }
            if (low[bar] == order[bar]) {
                int member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[static_cast<size_t>(member)] = false;
                    m_component[static_cast<size_t>(member)] = components;
                } while (static_cast<size_t>(member) != bar);
                ++components;
            }
            calls.pop_back();
            if (!calls.empty()) {
                const size_t caller = static_cast<size_t>(calls.back().first);
                low[caller] = std::min(low[caller], low[bar]);
            }
        }
    }
}
