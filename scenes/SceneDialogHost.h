// SceneDialogHost.h: CSceneDialogHost, what the scene dialogs ask of the main
// window — its modal wait box, the scene panel, the quick-scene bar's button
// texts and the scene call of the current wall. The main window stands
// above this subsystem, so it registers its own host (derived from this
// class) once it exists. Until then the base class serves: the wait box is
// the own controls' real wait box, the scene call goes to the store of the
// view's work mode, the quick-scene texts are kept here, and there is no
// scene panel to refresh.
#pragma once

#include "platform/core/CString.h"

#include <atomic>
#include <mutex>

class CWaittingMsg;

inline constexpr int kQuickSceneButtons = 10;

class CSceneDialogHost {
public:
    CSceneDialogHost() = default;
    virtual ~CSceneDialogHost() = default;
    CSceneDialogHost(const CSceneDialogHost&) = delete;
    CSceneDialogHost& operator=(const CSceneDialogHost&) = delete;

    // show: runs the modal wait box with "text" until a hide (from any
    // thread) ends it. Hide before the box is up ends it as it opens.
    virtual void ShowWaitMessage(bool show, const CString& text);
    // Replaces the wait box's text (any thread).
    virtual void ShowWaitResult(const CString& text);
    virtual void RefreshScenePanel() {}
    // Quick-scene button index (0..9) gets the text, shown with its image.
    virtual void SetQuickSceneText(int index, const CString& text);
    virtual CString GetQuickSceneText(int index);
    // Calls the scene on the current wall through the store of the work mode.
    virtual void CallScene(int number);

private:
    std::mutex m_lock;
    CWaittingMsg* m_waitBox = nullptr;
    std::atomic<bool> m_hide{false};
    CString m_quickScenes[kQuickSceneButtons];
};

CSceneDialogHost* GetSceneDialogHost();
// Makes "host" the one in use (null: the built-in one); returns the previous.
CSceneDialogHost* SetSceneDialogHost(CSceneDialogHost* host);
