// SceneDialogHost.cpp: CSceneDialogHost (see SceneDialogHost.h).
#include "scenes/SceneDialogHost.h"

#include "controls/WaittingMsg.h"
#include "scenes/BaseSceneManager.h"
#include "scenes/MartixSceneManager.h"

namespace {

// The wait box that ends as it opens when a hide came first.
class CSceneWaitBox : public CWaittingMsg {
public:
    explicit CSceneWaitBox(std::atomic<bool>& hide) : m_hide(hide) {}

protected:
    // The flag is checked after the base call, when the window exists and EndDialog can work on
    // it.
    BOOL OnInitDialog() override
    {
        BOOL result = CWaittingMsg::OnInitDialog();
        if (m_hide.load())
            EndDialog(0);
        return result;
    }

private:
    std::atomic<bool>& m_hide;
};

CSceneDialogHost g_builtInHost;
std::atomic<CSceneDialogHost*> g_host{nullptr};

} // namespace

// Showing blocks the calling thread until the box ends; hiding only leaves a request. The hide
// sets the flag first and then looks for a window: a box still opening finds the flag in
// OnInitDialog, and one already up gets the posted WM_CLOSE. Posting does not wait for the box's
// thread while the lock is held.
void CSceneDialogHost::ShowWaitMessage(bool show, const CString& text)
{
    if (!show) {
        m_hide = true;
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_waitBox != nullptr && m_waitBox->m_hWnd != nullptr)
            ::PostMessageW(m_waitBox->m_hWnd, WM_CLOSE, 0, 0);
        return;
    }
    CSceneWaitBox box(m_hide);
    box.SetMessageText(text);
    {
        // Clears the flag an earlier hide left set, which would otherwise end this box as it
        // opens.
        std::lock_guard<std::mutex> lock(m_lock);
        m_hide = false;
        m_waitBox = &box;
    }
    // The lock is not held here, so that other threads can hide the box or change its text while
    // it runs.
    box.DoModal();
    std::lock_guard<std::mutex> lock(m_lock);
    // The box is a local object, so the pointer must be cleared before it goes out of scope.
    m_waitBox = nullptr;
}

// With no box registered the text is dropped, not kept for the next one.
void CSceneDialogHost::ShowWaitResult(const CString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_waitBox != nullptr) {
        m_waitBox->SetMessageText(text);
        if (m_waitBox->m_hWnd != nullptr)
            ::InvalidateRect(m_waitBox->m_hWnd, nullptr, TRUE);
    }
}

void CSceneDialogHost::SetQuickSceneText(int index, const CString& text)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (index >= 0 && index < kQuickSceneButtons)
        m_quickScenes[index] = text;
}

// An index outside the bar gives an empty text; the setter ignores it.
CString CSceneDialogHost::GetQuickSceneText(int index)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return index >= 0 && index < kQuickSceneButtons ? m_quickScenes[index] : CString();
}

void CSceneDialogHost::CallScene(int number)
{
    if (SceneViewWorkMode() == 1)
        GetMartixSceneManager()->CallScene(number);
    else
        GetBaseSceneManager()->CallScene(number, SceneViewCurWall());
}

CSceneDialogHost* GetSceneDialogHost()
{
    CSceneDialogHost* host = g_host.load();
    return host != nullptr ? host : &g_builtInHost;
}

// Only the pointer is stored, so a host must stay alive while it is registered. The result is
// never null and can be passed back to restore the earlier host.
CSceneDialogHost* SetSceneDialogHost(CSceneDialogHost* host)
{
    CSceneDialogHost* previous = g_host.exchange(host);
    return previous != nullptr ? previous : &g_builtInHost;
}
