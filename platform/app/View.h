// View.h: CView, the window that shows a document: painting through
// OnPrepareDC and OnDraw, the initial update, updates from the document,
// activation in its frame, and command routing to its document.
#pragma once
#include <windows.h>

#include "platform/ui/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CCreateContext;

// Printing is not supported; the type is kept for OnPrepareDC's signature.
class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    // ---- Attributes -----------------------------------------------------------------
    // The document (null for a view outside a document, e.g. in a dialog).
    CDocument* GetDocument() const { return m_pDocument; }

    // ---- Overridables ----------------------------------------------------------------
    // Paints the view; pDC is prepared by OnPrepareDC.
    virtual void OnDraw(CDC* pDC) = 0;
    // Before drawing: sets up the DC (mapping, origin). The base does nothing.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // After the document is loaded or made new: OnUpdate(null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed: the base invalidates the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    // View → document → its template.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // A window class with a double-click-aware arrow cursor and the window
    // colour as background unless the caller chose one.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Views are made with new by their frame and delete themselves.
    void PostNcDestroy() override;

    // ---- Implementation ------------------------------------------------------------
    CDocument* m_pDocument;

protected:
    CView();
    ~CView() override;

    // Joins the document of the creation context (lpCreateParams).
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // Leaves the document and the frame's active view.
    afx_msg void OnDestroy();
    // CPaintDC, OnPrepareDC, OnDraw.
    afx_msg void OnPaint();
    // A click makes this the frame's active view.
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    friend class CDocument;
};
