// KitRichToolTips.h: the tip windows that show a tool's text as more than
// plain text: markup (drawn through the markup caption functions), rich
// text (the windowless rich-text renderer) and HTML (the platform's
// WebBrowser control in a child window). Each replaces only the size
// calculation and the content drawing of the toolkit tip window.
#pragma once

#include <ole2.h>

#include "toolkit/controls/KitToolTipContext.h"
#include "toolkit/drawing/RichRender.h"

class CKitMarkupContext;
class CKitMarkupUIElement;
struct IWebBrowser2;

class CKitToolTipContext::CMarkupToolTip : public CKitToolTipContextToolTip {
public:
    explicit CMarkupToolTip(CKitToolTipContext* pContext);
    ~CMarkupToolTip() override;
    CSize CalcTipSize(TOOLITEM* pItem) override;
    void DrawContent(CDC* pDC, TOOLITEM* pItem, CRect rc) override;
    CKitMarkupUIElement* m_pElement;
    CKitMarkupContext* m_pMarkupContext;
};

class CKitToolTipContext::CRichEditToolTip : public CKitToolTipContextToolTip {
public:
    explicit CRichEditToolTip(CKitToolTipContext* pContext);
    CSize CalcTipSize(TOOLITEM* pItem) override;
    void DrawContent(CDC* pDC, TOOLITEM* pItem, CRect rc) override;
    CKitRichRender m_render;
};

class CKitToolTipContext::CHTMLToolTip : public CKitToolTipContextToolTip {
public:
    // The control's client site and document host (their lifetime is the
    // window object's: AddRef and Release answer 1).
    class XOleClientSite : public IOleClientSite {
    public:
        explicit XOleClientSite(CHTMLToolTip* pOwner) : m_pOwner(pOwner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer**) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE ShowObject() override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
        CHTMLToolTip* m_pOwner;
    };

    explicit CHTMLToolTip(CKitToolTipContext* pContext);
    ~CHTMLToolTip() override;
    CSize CalcTipSize(TOOLITEM* pItem) override;
    void DrawContent(CDC*, TOOLITEM*, CRect) override {}
    // Creates the control and loads the empty page with the tip's font and
    // colour; false (and no control) on failure or when the page does not
    // complete within the wait.
    BOOL CreateBrowser();
    void DestroyBrowser();

    // How long the first size calculation waits for the page, in ms.
    static DWORD s_nPageWaitMilliseconds;

    CWnd m_wndHost;
    IWebBrowser2* m_pBrowser;
    XOleClientSite m_xOleClientSite;
    IUnknown* m_pDocHostUIHandler;  // the IDocHostUIHandler answering the document
};
