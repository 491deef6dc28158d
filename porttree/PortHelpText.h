// PortHelpText.h: CPortHelpText, the small borderless pop-up that shows what
// is known about one port while the mouse rests on it — number and name,
// the input signal (or the output's type and options), the port's type as
// its features, its RTSP address and, while the record cards stream, a live
// picture of the port. It only reads the port managers.
#pragma once

#include "platform/ui/Dialog.h"
#include "platform/ui/Static.h"

#include <atomic>
#include <memory>

class CInputManager;
class CVideoBackgroundWnd;

class CPortHelpText : public CDialog {
    DECLARE_DYNAMIC(CPortHelpText)
public:
    // The manager chosen by default: the matrix inputs while the wall view
    // is in work mode 1, else the wall inputs.
    explicit CPortHelpText(CWnd* pParent = nullptr);
    // Source kind 1: matrix inputs; 2: wall inputs; else the default.
    CPortHelpText(int sourceKind, CWnd* pParent);
    // Selector 1: wall inputs; 2: matrix inputs; else the default.
    CPortHelpText(int selector, int portIndex, int portKind, CWnd* pParent);
    ~CPortHelpText() override;

    // Kind 1 an input, 2 an output; (-1, -1) shows "Error".
    void SetPort(int portIndex, int portKind);
    // Binds the live picture (once per pop-up) and shows the video window.
    void StartPreview();
    // Creates the hidden window from its template with the parent given.
    BOOL CreatePopup(CWnd* pParent);
    void LayoutRects();

    // ---- Attributes
    int GetPortIndex() const { return m_nPortIndex; }
    int GetPortKind() const { return m_nPortKind; }
    int GetPreviewStarted() const { return m_previewStarted->load(); }
    CInputManager* GetPortManager() const { return m_pPortManager; }
    CVideoBackgroundWnd* GetVideoWindow() { return m_pVideoWnd; }
    // The layout rectangles (x, y, width, height).
    RECT GetLayoutRect(int index) const;

    // The texts painted (also for tests).
    CString TitleText() const;
    // The value of the input row "Input: " and whether it is the no-signal text.
    CString InputSignalValue(bool* noSignal = nullptr) const;
    CString OutputTypeValue() const;

    // Statics 5556 to 5559 inside the video window (a split picture's parts).
    static constexpr UINT kFirstPartId = 5556;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct LayoutRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    friend unsigned __stdcall PortHelpTextThread(void* parameter);
    struct PartBinding;

    // Takes the pop-up's windows off the preview channels before they go,
    // once a binding thread can no longer add them: a channel would
    // otherwise keep drawing into a dead (or reused) window handle.
    void ReleasePreview();

    void DrawTitle(void* graphics);
    void DrawTitleBar(void* graphics);
    void DrawInputRows(void* graphics);
    void DrawPortRows(void* graphics);
    void PlaceVideoParts();
    // While shown, the pop-up looks every kWatchMs whether the window it was
    // made for still shows the port under the pointer, and goes when it does
    // not.
    bool OwnerStillShowsThePort() const;
    bool PointerOnOwner() const;
    bool m_watchPointer = false;
    // The window the pop-up was made for (the tree, the page or the strip).
    HWND ShownFor() const;
    HWND m_hShownFor = nullptr;
    static constexpr UINT_PTR kWatchTimer = 0x5A5E;
    static constexpr UINT kWatchMs = 150;
    int PortNumber() const;

    LayoutRect m_rects[10];
    // The video window: the wall's video child with no window of its own
    // (id 0), so the pointer on it is the pointer on the pop-up.
    CVideoBackgroundWnd* m_pVideoWnd = nullptr;
    CStatic m_parts[4];
    int m_nPortIndex = -1;
    int m_nPortKind = -1;
    int m_nDisplayAreaCount = 0;
    int m_nPreviewChannel = -1;
    // Preview started: shared with a binding thread, which may outlive the pop-up.
    std::shared_ptr<std::atomic<int>> m_previewStarted = std::make_shared<std::atomic<int>>(0);
    CInputManager* m_pPortManager = nullptr;
    // The split picture's binding thread, shared with it (null when none).
    std::shared_ptr<PartBinding> m_partBinding;
};
