// PreviewFrameServices.h: what the preview windows need of the main window
// (the wait box, the preview bindings, the preview stop and the source
// tree, the single-signal and echo window pointers it keeps). The main
// window's layer sits above this one, so it registers an implementation at
// start-up; until then the base answers (nothing happens, no window is kept).
#pragma once

#include "platform/core/CString.h"

#include <windows.h>

class CDlgSignalShow;
class CDlgEchoMainWnd;

class CPreviewFrameServices {
public:
    virtual ~CPreviewFrameServices() = default;

    // Clears the video-bound flags of the preview and wall windows.
    virtual void ClearPreviewBindings() {}
    virtual BOOL ShowWaitMessage(BOOL /*show*/, const CString& /*text*/) { return TRUE; }
    virtual void ShowWaitResult(const CString& /*text*/) {}
    // Ends every record-card preview, and refills the source tree.
    virtual void StopRecordPreview() {}
    virtual void FillSourceTree() {}

    // The single-signal window the main window keeps (null when none).
    virtual CDlgSignalShow* GetSignalShow() { return m_signalShow; }
    virtual void SetSignalShow(CDlgSignalShow* dialog) { m_signalShow = dialog; }
    // The echo window the main window keeps (null when none).
    virtual CDlgEchoMainWnd* GetEchoWindow() { return m_echoWindow; }
    virtual void SetEchoWindow(CDlgEchoMainWnd* window) { m_echoWindow = window; }

protected:
    CDlgSignalShow* m_signalShow = nullptr;
    CDlgEchoMainWnd* m_echoWindow = nullptr;
};

// The registered services (the base until one is registered); answers the
// previous registration so tests can put it back. Null registers the base.
CPreviewFrameServices* SetPreviewFrameServices(CPreviewFrameServices* services);
CPreviewFrameServices& GetPreviewFrameServices();

// The main window's completion for the single-signal window's release:
// ends the dialog the services keep (EndDialog with 0).
void EndSignalShowDialog();
