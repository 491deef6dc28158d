// PopupWindowBatches.cpp: CPopupWindowBatches (see PopupWindowBatches.h).
#include "porttree/PopupWindowBatches.h"

#include "porttree/PortHelpText.h"

// The callback holds this object's address, so the object must not move while m_idle can call it.
CPopupWindowBatches::CPopupWindowBatches() : m_idle([this] { return RunBatch(); }) {}

CPopupWindowBatches::~CPopupWindowBatches()
{
    Stop();
    // Stop leaves the timer armed while retired pop-ups remain, so it is disarmed here before they
    // are deleted without a time limit.
    m_idle.Disarm();
    for (CPortHelpText* popup : m_retired) {
        if (popup->m_hWnd)
            popup->DestroyWindow();
        delete popup;
    }
    m_retired.clear();
}

// Both pointers are kept, not copied, and the parent must outlive their use as well as the list.
void CPopupWindowBatches::Start(const PopupList* popups, CWnd* parent)
{
    m_popups = popups;
    m_parent = parent;
    if (Pending())
        m_idle.Arm();
}

void CPopupWindowBatches::Stop()
{
    m_popups = nullptr;
    m_parent = nullptr;
    // Retired pop-ups still need batches, so the timer stops only when there are none.
    if (m_retired.empty())
        m_idle.Disarm();
}

// Ownership passes here. The pop-up must already be off its list and be retired only once, or it
// would be used after deletion or deleted twice.
void CPopupWindowBatches::Retire(CPortHelpText* popup)
{
    if (!popup)
        return;
    if (popup->m_hWnd && popup->IsWindowVisible())
        popup->ShowWindow(SW_HIDE);
    m_retired.push_back(popup);
    m_idle.Arm();
}

void CPopupWindowBatches::EnsureWindow(CPortHelpText* popup, CWnd* parent)
{
    if (popup && !popup->m_hWnd && parent && parent->m_hWnd)
        popup->CreatePopup(parent);
}

bool CPopupWindowBatches::Pending() const
{
    if (!m_retired.empty())
        return true;
    if (!m_popups || !m_parent || !m_parent->m_hWnd)
        return false;
    for (INT_PTR i = 0; i < m_popups->GetSize(); ++i)
        if ((*m_popups)[i] && !(*m_popups)[i]->m_hWnd)
            return true;
    return false;
}

bool CPopupWindowBatches::RunBatch(DWORD budgetMs)
{
    const DWORD start = ::GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps. The limit is checked between
    // pop-ups, so one already begun is finished even if it overruns.
    auto timeLeft = [&] { return ::GetTickCount() - start < budgetMs; };
    // The pop-ups in use first, then the ones that went.
    if (m_popups && m_parent && m_parent->m_hWnd) {
        for (INT_PTR i = 0; i < m_popups->GetSize() && timeLeft(); ++i)
            EnsureWindow((*m_popups)[i], m_parent);
    }
    while (!m_retired.empty() && timeLeft()) {
        CPortHelpText* popup = m_retired.back();
        // Taken off the list before its window goes, so a nested call during destruction cannot
        // find it again.
        m_retired.pop_back();
        if (popup->m_hWnd)
            popup->DestroyWindow();
        delete popup;
    }
    // A pop-up whose window could not be made still counts as pending and is tried again in the
    // next batch.
    const bool done = !Pending();
    if (done)
        m_idle.Disarm();
    return done;
}
