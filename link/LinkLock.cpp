// LinkLock.cpp: the device link's lock and its deferred message boxes.
#include "link/LinkLock.h"

#include "app/UpperWindows.h"
#include "platform/ui/Wnd.h"
#include "platform/core/MessageBox.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

struct PendingBox {
    HWND owner;
    CString text;
    CString caption;
    bool hasCaption;
    UINT type;
};

// Plain thread-locals only: MinGW may free a thread's storage before it runs
// the destructor of a thread_local object. The list lives only while the
// thread holds the lock with boxes waiting.
thread_local int t_depth = 0;
thread_local std::vector<PendingBox>* t_pending = nullptr;

} // namespace

CLinkLock::CLinkLock()
{
    InitializeCriticalSection(&m_section);
}

CLinkLock::~CLinkLock()
{
    DeleteCriticalSection(&m_section);
}

void CLinkLock::Lock()
{
    EnterCriticalSection(&m_section);
    ++t_depth;
}

bool CLinkLock::TryLock()
{
    if (!TryEnterCriticalSection(&m_section))
        return false;
    ++t_depth;
    return true;
}

void CLinkLock::Unlock()
{
    --t_depth;
    LeaveCriticalSection(&m_section);
    if (t_depth > 0 || !t_pending)
        return;
    std::unique_ptr<std::vector<PendingBox>> boxes(std::exchange(t_pending, nullptr));
    for (const PendingBox& box : *boxes)
        AfxShowMessageBox(box.owner, box.text, box.hasCaption ? static_cast<LPCWSTR>(box.caption) : nullptr,
                          box.type);
}

bool IsLinkHeldByThisThread()
{
    return t_depth > 0;
}

int ShowLinkMessageBox(HWND owner, const CString& text, LPCWSTR caption, UINT type)
{
    if (t_depth == 0)
        return AfxShowMessageBox(owner, text, caption, type);
    if (!t_pending)
        t_pending = new std::vector<PendingBox>;
    t_pending->push_back({owner, text, CString(caption ? caption : L""), caption != nullptr, type});
    return IDOK;
}

HWND GetLinkOwnerWindow()
{
    // By handle only: the link sits below the main window's class.
    return GetMainWindowHandle();
}
