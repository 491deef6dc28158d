// popup_script.h: the visible popup bars, and steps run from a thread timer
// while a popup bar's own loop runs (the loop does not return to the test
// until the popup closes). Each step is retried until it answers true. A
// watchdog closes every menu after 5 s, so a fault fails the test instead
// of hanging it.
#pragma once
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "toolkit/commandbars/KitInputManagers.h"

namespace toolkittest {

// The visible popup bar windows of this thread, in creation order.
inline std::vector<HWND> VisiblePopups()
{
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            wchar_t name[32] = {};
            ::GetClassNameW(hWnd, name, 32);
            if (::lstrcmpW(name, L"KitPopupBar") == 0 && ::IsWindowVisible(hWnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

class PopupScript {
public:
    void Add(std::function<bool()> step) { m_steps.push_back(std::move(step)); }
    void Start()
    {
        s_pActive = this;
        m_nStart = ::GetTickCount();
        m_nTimer = ::SetTimer(nullptr, 0, 30, &PopupScript::Tick);
    }
    void Stop()
    {
        ::KillTimer(nullptr, m_nTimer);
        s_pActive = nullptr;
    }
    bool Finished() const { return m_nNext == m_steps.size(); }
    bool TimedOut() const { return m_bTimedOut; }
    size_t Next() const { return m_nNext; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        PopupScript* pScript = s_pActive;
        if (pScript == nullptr)
            return;
        if (::GetTickCount() - pScript->m_nStart > 5000) {
            pScript->m_bTimedOut = true;
            CKitMouseManager::GetInstance()->CloseAllTracked();
            return;
        }
        // A step that pumps must not run itself again meanwhile.
        if (pScript->m_bBusy || pScript->m_nNext >= pScript->m_steps.size())
            return;
        pScript->m_bBusy = true;
        if (pScript->m_steps[pScript->m_nNext]())
            ++pScript->m_nNext;
        pScript->m_bBusy = false;
    }

    static inline PopupScript* s_pActive = nullptr;
    std::vector<std::function<bool()>> m_steps;
    size_t m_nNext = 0;
    UINT_PTR m_nTimer = 0;
    DWORD m_nStart = 0;
    bool m_bTimedOut = false;
    bool m_bBusy = false;
};

}  // namespace toolkittest
