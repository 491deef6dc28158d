// DlgEchoMainWnd.h: the echo window CDlgEchoMainWnd — a floating copy of
// the current wall with one live-video child CDlgEchoChild per window whose
// input a record card previews — and the echo settings dialog CDlgEchoSet
// ("SMNR" region of the current wall; re-opens the echo window).
#pragma once

#include "preview/PreviewLayout.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialog.h"

#include <windows.h>

#include <functional>
#include <vector>

class CDlgEchoMainWnd;

class CDlgEchoChild : public CDialog {
    DECLARE_DYNAMIC(CDlgEchoChild)
public:
    CDlgEchoChild(CDlgEchoMainWnd* echo, int port, int kind, int card);

    CRect m_rect;   // in the echo window's client at the reference size
    int m_port;
    int m_card;
    CRect m_client;
    int m_kind;
    std::vector<HWND> m_parts;
    int m_bound = 0;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// One window of the current wall as the echo window sees it.
struct EchoSource {
    int port = 0;    // the input port (low 16 bits of the window's source)
    CRect rect;      // the window's rectangle on the wall view, used as screen coordinates
};

class CDlgEchoMainWnd : public CDialog {
    DECLARE_DYNAMIC(CDlgEchoMainWnd)
public:
    CDlgEchoMainWnd(int left, int top, int right, int bottom, CWnd* pParent = nullptr);
    ~CDlgEchoMainWnd() override;

    const std::vector<CDlgEchoChild*>& Children() const { return m_children; }
    // Waits for the binding thread started by the last show (if any).
    void WaitForBinding();

    CRect m_rect;
    std::vector<CDlgEchoChild*> m_children;
    CRect m_client;
    int m_refWidth = 0, m_refHeight = 0;
    bool m_initialised = false;

    // The windows of the current wall, in order (the wall view's unless a
    // test puts its own in).
    static std::function<std::vector<EchoSource>()> sourceQuery;
    // The pause around the wait box's final text (1000 ms).
    static DWORD resultPause;

    afx_msg void OnClose();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override {}
    void OnOK() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    friend DWORD WINAPI EchoWorkerThread(LPVOID echo);
    void StackChildren();
    HANDLE m_worker = nullptr;
    // Set once the window is going away: no binding starts after it.
    bool m_closing = false;
};

DWORD WINAPI EchoWorkerThread(LPVOID echo);

class CDlgEchoSet : public CDialog {
    DECLARE_DYNAMIC(CDlgEchoSet)
public:
    explicit CDlgEchoSet(CWnd* pParent = nullptr);

    CComboBox m_walls;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnWholeScreen();
    DECLARE_MESSAGE_MAP()

private:
    void SetRegion(int x, int y, int width, int height);
};
